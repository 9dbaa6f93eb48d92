#include "runtime/text/format_control_codes.h"

namespace rp::runtime {
namespace {

constexpr char16_t kLiteralStart = 23;
constexpr char16_t kLiteralEnd = 24;
constexpr char16_t kNextIsCode6 = 26;

// The canonical code of a part code, or 0 for a character that stays.
char16_t CanonicalCode(char16_t c) {
  switch (c) {
    case 1:
    case 3:
    case 4:
      return 2;
    case 5:
    case 7:
    case 8:
      return 6;
    case 9:
      return 10;
    case 11:
    case 13:
    case 14:
      return 12;
    case 15:
      return 16;
    case 17:
      return 18;
    case 19:
    case 20:
    case 21:
    case 22:
      return u' ';
    default:
      return 0;
  }
}

}  // namespace

bool rpNormalizeControlChars(std::u16string& format) {
  bool rewritten = false;
  for (std::size_t i = 0; i < format.size() && format[i] != u'\0'; ++i) {
    const char16_t c = format[i];
    if (c == kLiteralStart) {
      while (i + 1 < format.size() && format[i + 1] != u'\0' && format[i + 1] != kLiteralEnd) {
        ++i;
      }
      continue;
    }
    if (c == kNextIsCode6) {
      if (i + 1 < format.size() && format[i + 1] != u'\0') {
        format[++i] = 6;
      }
      continue;
    }
    if (const char16_t canonical = CanonicalCode(c)) {
      format[i] = canonical;
      rewritten = true;
    }
  }
  return rewritten;
}

}  // namespace rp::runtime
