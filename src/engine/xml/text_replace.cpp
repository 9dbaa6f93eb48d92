/*
 * Builds the result in a second string, copying the stretch before each match and then the
 * replacement, and moves it into the caller's string at the end.
 */
#include "engine/xml/text_replace.h"

namespace rp {

int rpStrReplace(std::u16string& text, std::u16string_view find, std::u16string_view replacement) {
  if (find.empty()) {
    return 0;
  }
  std::size_t at = text.find(find);
  if (at == std::u16string::npos) {
    return 0;
  }
  // The original stays untouched while matches are sought, so the offsets in at and from remain
  // valid.
  std::u16string replaced;
  replaced.reserve(text.size() + (replacement.size() > find.size() ? replacement.size() - find.size() : 0));
  std::size_t from = 0;
  while (at != std::u16string::npos) {
    replaced.append(text, from, at - from);
    replaced.append(replacement);
    from = at + find.size();
    at = text.find(find, from);
  }
  replaced.append(text, from);
  text = std::move(replaced);
  return 1;
}

}  // namespace rp
