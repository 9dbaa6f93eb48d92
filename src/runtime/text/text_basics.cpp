/*
 * Folds and orders names one UTF-16 unit at a time through shFoldExprNameChar, so neither result
 * depends on a locale.
 */
#include "runtime/text/text_basics.h"

#include <algorithm>

namespace rp::runtime {

std::u16string shLowerExprName(std::u16string_view text) {
  std::u16string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), shFoldExprNameChar);
  return lower;
}

int shCompareExprName(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Subtracting as int keeps the sign: "B" against "a" gives 98 - 97 = 1.
    const int d = static_cast<int>(shFoldExprNameChar(a[i])) - static_cast<int>(shFoldExprNameChar(b[i]));
    if (d != 0) return d;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace rp::runtime
