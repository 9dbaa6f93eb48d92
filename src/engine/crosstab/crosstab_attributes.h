#pragma once
// What a crosstab result object takes over when its template changes. The result keeps its position, a computed
// field its expression and a text its text; of the other attribute values it takes those of its kind's groups:
//   bitmap                          tooltip, effects
//   column, computed field, text    font, colour, background, tooltip, effects, alignment, border, format, HTML
//                                   link and the kind's other appearance values
//   line, rectangle, ellipse, ...   background, pen, brush, tooltip
//   button                          background, tooltip, effects, font
//   graph, nested report and the kinds without a result copy: nothing but the pointer
// and the pointer of every kind. A constant value is shared; a value with an expression is compiled again against
// the crosstab's columns, its names of value columns pointed at the value columns of the result's own column
// group. The "@" placeholders of a value are filled in with the header values of the result's column group, as the
// rebuild fills them in.

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Gives `result` (an object of the crosstab instance made from `source`) the current values of `source` (a
// template object of the crosstab's definition copy, of the same kind) as above.
void rpCrosstabModifyResult(RPInstance& crosstab, RPObjectRecord& result, RPObjectRecord& source);

}  // namespace rp
