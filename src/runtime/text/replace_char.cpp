#include "runtime/text/replace_char.h"

#include <algorithm>

namespace rp::runtime {

std::u16string rpReplaceCharWithText(std::u16string_view text, char16_t c, std::u16string_view replacement) {
  const auto occurrences = static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
  std::u16string result;
  result.reserve(text.size() - occurrences + occurrences * replacement.size());
  for (char16_t unit : text) {
    if (unit == c) {
      result.append(replacement);
    } else {
      result.push_back(unit);
    }
  }
  return result;
}

}  // namespace rp::runtime
