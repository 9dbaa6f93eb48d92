#pragma once
// The built-in function names of the expression language and the code of each call's untyped form. Synonyms share
// a code; names compare without regard to case.

#include <cstdint>
#include <span>
#include <string_view>

namespace rp {

struct RPFunctionName {
  std::u16string_view name;  // upper case
  std::int16_t code;
};

// Every entry, sorted by name.
std::span<const RPFunctionName> rpFunctionTable();
// The code of a function name; 175 when the name is no built-in function.
std::int16_t rpFindFunction(std::u16string_view name);

}  // namespace rp
