#pragma once
// Signed numbers as decimal digit strings, exact at any length: the arithmetic of number masks (spin, rounding to
// the mask's places, conversions to and from the kinds' values).

#include <optional>
#include <string>
#include <string_view>

namespace rp::runtime {

struct DigitNumber {
  bool negative = false;
  std::u16string digits;  // all digits, no leading zeros ("" is zero)
  int scale = 0;          // of them, the fraction digits
};

std::u16string DigitsOf(int value);
// Drops leading zeros.
std::u16string Trimmed(std::u16string s);
// The same number with `scale` fraction digits (only to more digits).
DigitNumber Rescaled(DigitNumber n, int scale);
int Compare(DigitNumber a, DigitNumber b);
DigitNumber Add(DigitNumber a, DigitNumber b);
// Rounds half away from zero to `places` fraction digits (no change when it has fewer).
DigitNumber RoundTo(DigitNumber n, int places);
// Reads "-12.50", "+3", ".5" (blanks around allowed); nothing for any other text.
std::optional<DigitNumber> ParseDigitNumber(std::u16string_view text);
// "-12.5": trailing fraction zeros dropped, "0" for zero.
std::u16string DigitNumberText(const DigitNumber& n);

}  // namespace rp::runtime
