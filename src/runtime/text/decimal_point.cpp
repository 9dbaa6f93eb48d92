#include "runtime/text/decimal_point.h"

#include <clocale>
#include <cstring>
#include <cwchar>

namespace rp::runtime {
namespace {

void ReplaceFirst(std::u16string& text, char16_t from, char16_t to) {
  if (from == to) {
    return;
  }
  if (const std::size_t at = text.find(from); at != std::u16string::npos) {
    text[at] = to;
  }
}

}  // namespace

char16_t LocaleDecimalPoint() {
  const std::lconv* conventions = std::localeconv();
  const char* point = conventions != nullptr ? conventions->decimal_point : nullptr;
  if (point == nullptr || point[0] == '\0') {
    return u'.';
  }
  // The point is a multibyte character of the locale's encoding (U+066B, U+2396 ...): decode all of it.
  std::mbstate_t state{};
  wchar_t wide = 0;
  const std::size_t length = std::strlen(point);
  const std::size_t used = std::mbrtowc(&wide, point, length, &state);
  if (used == 0 || used != length || static_cast<unsigned long>(wide) > 0xFFFF) {
    return u'.';
  }
  return static_cast<char16_t>(wide);
}

void rpLocaleDecimalToDot(std::u16string& number, char16_t decimalPoint) {
  ReplaceFirst(number, decimalPoint, u'.');
}

void rpDotToLocaleDecimal(std::u16string& number, char16_t decimalPoint) {
  ReplaceFirst(number, u'.', decimalPoint);
}

}  // namespace rp::runtime
