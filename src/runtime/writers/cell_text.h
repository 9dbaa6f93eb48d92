#pragma once
// The plain texts of cell values shared by the row writers: numbers in their shortest exact form, decimals as
// they stand, dates, times and date-times in ISO 8601 form ("2004-02-09", "13:05:00", "2004-02-09 13:05:00",
// with ".ffffff" when there are microseconds, trailing zeros dropped).

#include <optional>
#include <string>

#include "runtime/writers/row_writer.h"

namespace rp::runtime {

// Appends the text of `value` to `out`; a null value appends nothing. A date-time cell is written as its kind
// asks: only the date of a Date column, only the time of a Time column.
void AppendCellText(std::u16string& out, const CellValue& value, ColumnKind kind);

// Appends the text of a number, decimal or date cell as AppendCellText gives it, which is ASCII, as its bytes; a
// null or text cell appends nothing.
void AppendCellAscii(std::string& out, const CellValue& value, ColumnKind kind);

// The number a double or decimal cell holds; nothing for a cell of another kind.
std::optional<double> CellNumber(const CellValue& value);

// Appends the shortest text that reads back as `value`, in fixed notation where that is not absurdly long.
void AppendNumberText(std::u16string& out, double value);

// The places a number needs in fixed notation at 15 significant digits, and the characters before its point: what
// a field of fixed places must keep for it.
struct NumberShape {
  int places = 0;
  int whole = 0;
};
NumberShape ShapeOfNumber(double value);

// Whether `value` is acceptable in a column of `kind`: a text for a string column, a number for a number column,
// a decimal or a number for a decimal column, a date-time record holding the parts the kind needs.
bool ValueSuitsKind(const CellValue& value, ColumnKind kind);

}  // namespace rp::runtime

namespace rp::runtime {

// Whether `text` holds no CR, LF or other control character but TAB: what a one-line cell of a line-based format
// can carry.
bool IsOneLineText(std::u16string_view text);

}  // namespace rp::runtime
