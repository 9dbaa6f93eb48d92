#pragma once
// The names, labels and texts that crosstab generation derives from the crosstab's lists: whether a field can stand
// as a column name, the base name and label of a value's columns, the aggregate values and their function names,
// and the names that a generated crosstab gives its columns, each numbered until it is free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

struct RPAttrValue;
struct RPTableRecord;

// True when the text cannot stand as a column name: longer than 390 characters, empty, not beginning with a
// letter, or holding any of ( + ) * - / : % = ' or a double quote.
bool rpCrosstabIsComplexName(std::u16string_view text);

// The base name of a value's columns: a plain value text as it stands; for "f(argument for crosstab)" the argument
// up to its first blank when it is a plain name; "val" in every other case.
std::u16string rpCrosstabValueName(std::u16string_view value);

// The label of a value's columns: `given` when there is one; a single blank for a value without "("; else the
// function name, " of " and the argument (or "val" when the argument is no plain name), in label form.
std::u16string rpCrosstabValueLabel(const std::u16string* given, std::u16string_view value);

// A value text up to, not including, its first "(" (the whole text when it has none).
std::u16string_view rpCrosstabFunctionName(std::u16string_view value);

// True for a value of at least 6 characters that begins with "sum(", "max(", "min(", "count(" or "avg(": the
// values that get subtotal and grand-total columns.
bool rpCrosstabIsAggregateValue(std::u16string_view value);

// The function of the crosstab call that totals a value: "sum" for a count (a total of counts is their sum), else
// the value's function name.
std::u16string rpCrosstabTotalFunction(std::u16string_view value);

// The placeholder that heads a dynamic crosstab's columns for a column field: "@" and its text, or "@col" for a
// field that is no plain name.
std::u16string rpCrosstabPlaceholder(std::u16string_view field);

// The computations list of the style text: one quoted name per value, in list order: its function name for an
// aggregate value, "none" for any other (no totals); two double quotes when no value is an aggregate value.
std::u16string rpCrosstabComputationsList(const std::vector<std::u16string>& values);

// The names taken so far by the columns of one generated crosstab, compared without regard to case.
class RPCrosstabNameSet {
 public:
  // `base` when it is free, else the first free "base_1", "base_2", ...; the name is taken. A name that would reach
  // 512 characters falls back to `fallback` numbered the same way.
  std::u16string Take(std::u16string_view base, std::u16string_view fallback);

 private:
  bool Taken(std::u16string_view name) const;
  std::vector<std::u16string> folded_;
};

// The source column (1-based) of a row field or value in `table`: 0 for a count; else the first column that the
// expression refers to whose type matches the kind of the expression's value (a number matches any numeric
// column). 0 when none matches.
std::int16_t rpCrosstabSourceColumn(const RPTableRecord& table, const RPAttrValue& field);

}  // namespace rp
