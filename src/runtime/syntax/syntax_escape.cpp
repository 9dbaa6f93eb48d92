/*
 * Copies a text unit by unit, putting a tilde ahead of the characters that NeedsEscape picks.
 */
#include "runtime/syntax/syntax_escape.h"

#include <algorithm>

namespace rp::runtime {
namespace {

bool NeedsEscape(char16_t c) {
  return c == u'"' || c == u'\\' || c == u'~';
}

}  // namespace

std::u16string EscapeSyntaxText(std::u16string_view text) {
  std::u16string escaped;
  // One unit more per escaped character, so the loop below never reallocates.
  escaped.reserve(text.size() + static_cast<std::size_t>(std::count_if(text.begin(), text.end(), NeedsEscape)));
  for (const char16_t c : text) {
    if (NeedsEscape(c)) {
      escaped.push_back(u'~');
    }
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace rp::runtime
