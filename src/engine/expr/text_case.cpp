/*
 * Tests for letters by code unit ranges alone, without consulting a locale.
 */
#include "engine/expr/text_case.h"

namespace rp {

bool rpIsLetter(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  // 0xD7 and 0xF7 are the multiplication and division signs.
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  return c == 0xAA || c == 0xB5 || c == 0xBA || c > 0xFF;
}

}  // namespace rp
