#pragma once
// ROWHEIGHT() of a row whose detail band sizes itself: the height layout gives the row. Defined with layout.

namespace rp {

struct RPEvalContext;

// The height of the detail row of the context's row as layout measures it, in the definition's units. Measuring a
// row evaluates its objects, which may read ROWHEIGHT() again: a read made while one is in progress is null.
double rpEvalMeasuredRowHeight(const RPEvalContext& context);

}  // namespace rp
