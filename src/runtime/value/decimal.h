#pragma once
// The 16-byte exact decimal of the run-time library.
//
// Layout (also the bytes that go into files and blobs, little-endian words on this machine):
//   bytes 0-13  seven 16-bit magnitude words, least significant first: an unsigned integer below 2^112
//   byte 14     flags: kDecimalNegative (0x01), kDecimalNull (0x02)
//   byte 15     scale in the low five bits: the number of decimal places, 0 to kDecimalMaxScale
// The value is (-1)^negative * magnitude / 10^scale. Zero is never negative.
//
// Operations never produce a wrong value: a result that does not fit gives the null decimal.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rp::runtime {

inline constexpr std::uint8_t kDecimalNegative = 0x01;
inline constexpr std::uint8_t kDecimalNull = 0x02;
inline constexpr std::uint8_t kDecimalScaleMask = 0x1F;
inline constexpr int kDecimalMaxScale = 30;

struct Decimal {
  std::array<std::uint16_t, 7> magnitude{};
  std::uint8_t flags = 0;
  std::uint8_t scale = 0;

  bool IsNull() const { return (flags & kDecimalNull) != 0; }
  bool IsNegative() const { return (flags & kDecimalNegative) != 0; }
  int Scale() const { return scale & kDecimalScaleMask; }
  static Decimal Null();
};
static_assert(sizeof(Decimal) == 16);

// Arithmetic: result, operands. A null operand, a zero divisor or an overflow gives null. Division keeps as many
// places as fit, at most kDecimalMaxScale, rounded half away from zero.
void shDecAdd(Decimal& result, const Decimal& a, const Decimal& b);
void shDecSub(Decimal& result, const Decimal& a, const Decimal& b);
void shDecMul(Decimal& result, const Decimal& a, const Decimal& b);
void shDecDiv(Decimal& result, const Decimal& a, const Decimal& b);
void shDecMod(Decimal& result, const Decimal& a, const Decimal& b);
void shDecNegate(Decimal& result, const Decimal& a);
void shDecAbs(Decimal& result, const Decimal& a);
// Rounds (half away from zero) or truncates to `places` places; negative places round to tens, hundreds ...
void shDecRound(Decimal& result, const Decimal& a, int places);
void shDecTruncate(Decimal& result, const Decimal& a, int places);

// Negative, 0 or positive; a null sorts below every value and equals another null.
int shDecCompare(const Decimal& a, const Decimal& b);

// Conversions. shDecFromDouble takes the shortest decimal text that reads back as the same double.
void shDecFromShort(Decimal& result, std::int16_t value);
void shDecFromLong(Decimal& result, std::int32_t value);
void shDecFromInt64(Decimal& result, std::int64_t value);
void shDecFromDouble(Decimal& result, double value);
// The nearest double; the null decimal gives the null double (the largest finite double).
double shDecToDouble(const Decimal& value);
// Reads an optional sign, digits, an optional decimal separator and digits, and an optional exponent; leading and
// trailing blanks are allowed. Answers 0 on success, nonzero for text that is no number or does not fit.
int shDecFromText(Decimal& result, std::u16string_view text, char16_t decimalSeparator = u'.');
// Plain text with all of its places ("-12.50"); the null decimal gives an empty text.
std::u16string shDecToText(const Decimal& value, char16_t decimalSeparator = u'.');
// Makes the zero decimal, or with `null` set the null decimal.
void shDecSetZero(Decimal& result, int null);

// Reverses the byte order of each magnitude word, for blobs written big-endian.
void shSwapDecimal(Decimal& value);

}  // namespace rp::runtime
