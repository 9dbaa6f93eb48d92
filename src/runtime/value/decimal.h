#pragma once
// The 16-byte exact decimal of the run-time library.
//
// Layout (also the bytes that go into files and blobs, little-endian words on this machine):
//   bytes 0-13  seven 16-bit magnitude words, least significant first: an unsigned integer below 2^112
//   byte 14     flags: kDecimalNegative (0x01), kDecimalNull (0x02)
//   byte 15     scale in the low five bits: the number of decimal places, 0 to kDecimalMaxScale
// The value is (-1)^negative * magnitude / 10^scale. Zero is never negative.
//
// Operations never produce a wrong value: a result that does not fit gives the null decimal. A record whose scale
// field exceeds kDecimalMaxScale is unreadable and treated as null; a zero with the negative flag is plain zero.
//
// Result scales (docs/decimal.md has the details). Every operation works out the exact result and, when that has
// more than kDecimalMaxScale places or its digits do not fit into 112 bits, rounds places off (half away from zero,
// always from the exact value) until it fits; a result whose whole part does not fit is null.
//   add, subtract   the larger operand scale
//   multiply        the sum of the operand scales
//   divide          as many places as fit, at most kDecimalMaxScale, rounded; then trailing zeros are trimmed, but
//                   not below the larger operand scale (1/4 = 0.25, 1.00/3 = 0.333...3 with 30 places, 6.00/3 = 2.00)
//   modulo          the larger operand scale; the remainder of the division truncated toward zero, so it has the
//                   dividend's sign (-7.5 mod 2 = -1.5)

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rp::runtime {

struct NumberTextParts;

inline constexpr std::uint8_t kDecimalNegative = 0x01;
inline constexpr std::uint8_t kDecimalNull = 0x02;
inline constexpr std::uint8_t kDecimalScaleMask = 0x1F;
inline constexpr int kDecimalMaxScale = 30;
// The scale of the zero decimal that shDecSetZero makes: fifteen zero bytes and a 16th byte of 2, i.e. 0.00.
inline constexpr std::uint8_t kDecimalClearedScale = 2;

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
// The result has exactly `places` places (at most kDecimalMaxScale; 0 for negative places): a value with fewer places
// is padded with zeros, and null when the padded value does not fit.
void shDecRound(Decimal& result, const Decimal& a, int places);
void shDecTruncate(Decimal& result, const Decimal& a, int places);

// Negative, 0 or positive; a null sorts below every value and equals another null.
int shDecCompare(const Decimal& a, const Decimal& b);

// Conversions. shDecFromDouble takes the shortest decimal text that reads back as the same double.
void shDecFromShort(Decimal& result, std::int16_t value);
void shDecFromLong(Decimal& result, std::int32_t value);
void shDecFromInt64(Decimal& result, std::int64_t value);
void shDecFromULong(Decimal& result, std::uint32_t value);
// Places beyond kDecimalMaxScale are rounded off. Infinities, NaN, the null double (the largest finite double, either
// sign) and values whose whole part does not fit give null.
void shDecFromDouble(Decimal& result, double value);
// As shDecFromDouble, from the shortest text that reads back as the same float.
void shDecFromFloat(Decimal& result, float value);
// The nearest double; the null decimal gives the null double (the largest finite double).
double shDecToDouble(const Decimal& value);
// The nearest float; the null decimal gives the largest finite float.
float shDecToFloat(const Decimal& value);
// The value truncated toward zero. Answer 0 and set `out`; nonzero for null or a value out of range, leaving `out`.
int shDecToInt64(const Decimal& value, std::int64_t& out);
int shDecToLong(const Decimal& value, std::int32_t& out);
int shDecToULong(const Decimal& value, std::uint32_t& out);
// Reads an optional sign, digits, an optional decimal separator and digits, and an optional exponent; leading and
// trailing blanks are allowed. The whole digits may be grouped in threes by the thousands separator: "," or, when the
// decimal separator is ",", "." ("1,234.5"). The scale is the number of places written, less the exponent, at least
// 0 ("1.50" has 2, "1.5e3" has 0, "15e-1" has 1); places beyond kDecimalMaxScale, and places that do not fit into
// 112 bits, are rounded off. Answers 0 on success; 1 for text that is no number, 2 for a whole part that does not
// fit. On failure the result is null.
int shDecFromText(Decimal& result, std::u16string_view text, char16_t decimalSeparator = u'.');
// As shDecFromText, then rounded (once, from the text) to exactly `places` places (0 to kDecimalMaxScale), as a
// column of that scale stores it.
int shDecFromTextWithScale(Decimal& result, std::u16string_view text, int places, char16_t decimalSeparator = u'.');
// As shDecFromTextWithScale, from a text already scanned into its parts (thousands separators in the integer digits
// skipped), for a caller that has scanned it in its own notation.
int shDecFromPartsWithScale(Decimal& result, const NumberTextParts& parts, char16_t thousandsSeparator, int places);
// Plain text with all of its places ("-12.50"); the null decimal gives an empty text.
std::u16string shDecToText(const Decimal& value, char16_t decimalSeparator = u'.');
// Makes the zero decimal (fifteen zero bytes and a 16th byte of kDecimalClearedScale: 0.00), or with `null` set the
// null decimal (Decimal::Null(): only the null flag set).
void shDecSetZero(Decimal& result, int null);

// Reverses the byte order of each magnitude word, for blobs written big-endian. The flag and scale bytes stay.
void shSwapDecimal(Decimal& value);

}  // namespace rp::runtime
