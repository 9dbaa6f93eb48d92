#pragma once
// The checks of an expression editor: whether the context's current text compiles as a filter.

#include "engine/expr/expr_context.h"
#include "engine/expr/expr_parser.h"

namespace rp {

// True when the context's text compiles as a true/false expression without aggregate functions, else false with
// the error: the compiler's own when it left one, else "Expression is not valid." (a failed compile), "Expression
// cannot contain an aggregate function." or "Expression does not evaluate to true/false.". The error's position
// is 0 and its text at most 256 units.
[[nodiscard]] bool rpVerifyFilterExpression(RPExprContext& context, RPExprError& error);

}  // namespace rp
