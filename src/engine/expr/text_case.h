#pragma once
// Case folding of names and keywords for the expression language. Folding is fixed (ASCII and Latin-1 letters), so
// a compile never depends on the process locale.

#include <string>
#include <string_view>

namespace rp {

char16_t rpFoldCase(char16_t c);
std::u16string rpLowerText(std::u16string_view text);
// Compares as the keyword tables do: case-insensitive, by folded code units; negative, 0 or positive.
int rpCompareNoCase(std::u16string_view a, std::u16string_view b);
inline bool rpEqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return rpCompareNoCase(a, b) == 0;
}
// A letter as the holder texts of column references test it: ASCII and Latin-1 letters and every unit above.
bool rpIsLetter(char16_t c);

}  // namespace rp
