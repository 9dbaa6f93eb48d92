#pragma once
// The graph's codes and their names in the string table: data types, text kinds, legend positions, round-to
// units, scale types, sorts, font styles, tic kinds and value types. The property pages fill their lists with the
// names and map a chosen name back to its code; 99 means that no name matched.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

inline constexpr std::int32_t kBgrNoCode = 99;

// The lists of codes, each a block of string ids whose first id names code 0 (or 1 for data types and kinds).
enum class BGRCodeList {
  DataType,        // 2701-2705: 1-5
  TextKind,        // 4501-4509: 1-9
  LegendPosition,  // 2100-2104: 0-4
  RoundToUnit,     // 2800-2809: 0-9
  ScaleType,       // 1900-: 0-2
  Sort,            // 2600-2602: 0-2
  FontStyle,       // 2900-2903: 0-3
  TicType,         // 1800-: 0-3
  ValueType,       // 2000-: 0-3
};

// The code whose name equals `name` exactly (the first in id order); kBgrNoCode when none does.
std::int32_t bgrCodeFromName(BGRCodeList list, std::u16string_view name);
// The name of a code; nothing outside the list.
std::optional<std::u16string_view> bgrNameOfCode(BGRCodeList list, std::int32_t code);

// 0 with the code for the data types 1-5; -1 otherwise.
int bgrCheckDataTypeCode(std::int32_t code, std::int16_t& out);
// The object-syntax type of a data type: 1 "char(255)", 2 "number", 3 "datetime", 4 "date", 5 "time"; nothing
// outside 1-5.
std::optional<std::u16string_view> bgrDataTypeSyntaxName(std::int32_t dataType);
// The text with "~" before every double quote, at most `capacity` - 1 units: 0; -1 for no source; -2 for a
// capacity below 1; -3 when a quote met with one unit of room left is not written.
int bgrEscapeQuotes(const char16_t* source, std::u16string& destination, std::int32_t capacity);

}  // namespace rp
