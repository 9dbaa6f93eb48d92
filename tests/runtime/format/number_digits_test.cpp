/*
 * Checks that DigitsOf finds the same shortest decimal digits, decimal point and sign as the
 * standard library's conversion. ShortestOf turns the scientific text of std::to_chars into the
 * digits-and-point form, and SameAsStandard compares the two for one value. The test feeds it
 * chosen edge values, then random decimal texts with neighbouring doubles, then doubles made of
 * random bits. A fixed seed makes a failing run repeatable.
 */
#include "runtime/format/number_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace rp::runtime::format_detail {
namespace {

// The digits and point of the standard conversion's shortest scientific form, trailing zeros dropped.
struct Shortest {
  std::string digits;
  // The value reads as 0.digits times ten to the power of point: 12.5 is "125" with point 2, and
  // 0.00123 is "123" with point -2.
  int point = 0;
};

// The sign is dropped here and compared separately by the caller.
Shortest ShortestOf(double value) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string text(buffer, written.ptr);
  const std::size_t e = text.find('e');
  Shortest result;
  for (char c : text.substr(0, e)) {
    if (c != '.') result.digits += c;
  }
  // For zero nothing but "0" is found, npos + 1 wraps to 0 and the digits end up empty, so
  // SameAsStandard deals with zero before coming here.
  result.digits.erase(result.digits.find_last_not_of('0') + 1);
  // The exponent counts from after the first digit, the point from before it, hence the 1:
  // "1.25e+01" gives point 2.
  result.point = std::stoi(text.substr(e + 1)) + 1;
  return result;
}

// Compares the digits of `value` with the standard conversion; false, with a failure noted, when they differ.
bool SameAsStandard(double value) {
  const DigitString digits = DigitsOf(value);
  // Zero is settled first because -0.0 has its sign bit set but must be reported as not negative.
  if (value == 0) {
    EXPECT_TRUE(digits.IsZero()) << value;
    EXPECT_FALSE(digits.negative) << value;
    return digits.IsZero() && !digits.negative;
  }
  const Shortest expected = ShortestOf(value);
  const bool same =
      digits.Digits() == expected.digits && digits.point == expected.point && digits.negative == std::signbit(value);
  // The hexadecimal form shows the exact double, which a rounded decimal in the message could
  // hide.
  EXPECT_TRUE(same) << std::hexfloat << value << std::defaultfloat << ": " << digits.Digits() << " point "
                    << digits.point << ", expected " << expected.digits << " point " << expected.point;
  return same;
}

double Read(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(ShortestDigits, AreTheStandardConversionsForEveryKindOfDouble) {
  for (double value : {0.13,
                       7.13,
                       -7.13,
                       0.5,
                       2.5,
                       -0.5,
                       1.005,
                       4.35,
                       0.07,
                       0.1,
                       0.3,
                       0.1 + 0.2,
                       1.0 / 3,
                       -2.0 / 3,
                       999999999999999.0,
                       999999999999999.9,
                       99999999999999.99,
                       123456789012345.6,
                       1e15,
                       1e15 + 2,
                       9007199254740993.0,
                       1e-7,
                       0.000123,
                       1.5e-22,
                       1e-22,
                       1e-23,
                       5e-324,
                       2.2250738585072014e-308,
                       std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::min(),
                       0.0,
                       -0.0}) {
    SameAsStandard(value);
  }
  // Decimal texts of 1 to 17 digits with up to 24 places, as prices, rates and measures have them; each with its
  // neighbours, which need more digits; then doubles of any bits.
  std::mt19937_64 random(20261231);
  // The count ends both loops after ten failures, so a broken conversion does not flood the log.
  int failures = 0;
  for (int i = 0; i < 60000 && failures < 10; ++i) {
    const int length = 1 + static_cast<int>(random() % 17);
    std::string text;
    for (int k = 0; k < length; ++k) {
      text += static_cast<char>('0' + random() % 10);
    }
    // The digits are read as a whole number and scaled down: "1234" with "e-2" is 12.34.
    text += "e-" + std::to_string(random() % 25);
    const double value = (random() & 1) != 0 ? -Read(text) : Read(text);
    for (double near : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)}) {
      failures += SameAsStandard(near) ? 0 : 1;
    }
  }
  for (int i = 0; i < 60000 && failures < 10; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    // Copying the bytes reinterprets the bits without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    // Random bits also form infinities and NaNs, which have no digits to compare.
    if (std::isfinite(value)) {
      failures += SameAsStandard(value) ? 0 : 1;
    }
  }
}

}  // namespace
}  // namespace rp::runtime::format_detail
