#pragma once
// The function templates that an expression editor offers: one call of each built-in function with placeholder
// arguments, in alphabetical order; "%s" in an aggregate's template stands for its range.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

inline constexpr std::size_t kFunctionTemplateCount = 124;

// The templates as written, "%s" unfilled.
std::span<const std::u16string_view> rpFunctionTemplateTable();
// The opcode of a template's function: the code of the name before its "(".
std::int16_t rpFunctionTemplateOpcode(std::u16string_view functionTemplate);
// The range text of a range code: "all" for -1, "page" for -2, "crosstab" for -3, "group n" for n of 1 and above,
// and "all" for every other value.
std::u16string rpAggregateRangeText(int range);
// Every template with the range text of `range` in place of its "%s".
std::vector<std::u16string> rpFunctionTemplates(int range);

}  // namespace rp
