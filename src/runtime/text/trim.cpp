/*
 * Trims by scanning back from the end, then resizing once.
 */
#include "runtime/text/trim.h"

namespace rp::runtime {

std::size_t shTrimRight(std::u16string& text, TrimMode mode) {
  std::size_t end = text.size();
  // `end > 0` comes first, so an empty or all-blank text stops at 0.
  while (end > 0 && (text[end - 1] == u' ' || (mode == TrimMode::WhiteSpace && text[end - 1] == u'\t'))) {
    --end;
  }
  text.resize(end);
  return end;
}

}  // namespace rp::runtime
