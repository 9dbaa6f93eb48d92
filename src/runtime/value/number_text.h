#pragma once
// Number texts: recognising, normalising and reading them, and writing doubles in their shortest form.
//
// A number text is: optional blanks, an optional "+" or "-", digits, optionally the decimal separator and more digits
// (at least one digit in all), optionally an exponent ("e" or "E", an optional sign and digits), optional blanks.
// Blanks are space, tab, line feed, vertical tab, form feed and carriage return. The integer digits may be grouped
// by the thousands separator: then the first group has one to three digits and every later group exactly three
// ("1,234,567"); a separator anywhere else makes the text no number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rp::runtime {

// No thousands separator: grouping is not accepted.
inline constexpr char16_t kNoGrouping = 0;

// The parts of a number text, as views into the scanned text.
struct NumberTextParts {
  bool negative = false;
  std::u16string_view integerDigits;   // the digits before the separator, thousands separators included
  std::u16string_view fractionDigits;  // the digits after the separator
  std::u16string_view exponentText;    // the sign and digits after "e", empty without an exponent
  std::int64_t exponent = 0;           // its value, clamped to +-kExponentLimit
  std::size_t end = 0;                 // offset just after the last character of the number (before trailing blanks)
};
inline constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000;

// The digits of scanned parts (integer and fraction digits, thousands separators skipped) as one whole number, and
// whether that number holds at most `mostSignificant` significant digits (at most 19, so that it fits 64 bits).
struct NumberTextDigits {
  std::uint64_t digits = 0;
  int significant = 0;  // counted up to the first beyond `mostSignificant`
  bool fits = true;
};
inline NumberTextDigits NumberDigits(const NumberTextParts& parts, char16_t thousandsSeparator, int mostSignificant) {
  NumberTextDigits result;
  const auto take = [&](char16_t c) {
    if (result.significant > 0 || c != u'0') {
      result.fits = result.fits && ++result.significant <= mostSignificant;
    }
    result.digits = result.digits * 10 + static_cast<std::uint64_t>(c - u'0');
  };
  for (const char16_t c : parts.integerDigits) {
    if (c != thousandsSeparator) {
      take(c);
    }
  }
  for (const char16_t c : parts.fractionDigits) {
    take(c);
  }
  return result;
}

bool IsNumberBlank(char16_t c);

// Splits a whole number text into its parts; nothing when the text is no number. A thousands separator equal to
// the decimal separator, or kNoGrouping, accepts no grouping.
std::optional<NumberTextParts> ScanNumberText(std::u16string_view text, char16_t decimalSeparator,
                                              char16_t thousandsSeparator);

// Whether the whole text is a number text in the given notation.
bool shIsNumberText(std::u16string_view text, char16_t decimalSeparator = u'.', char16_t thousandsSeparator = u',');
// Whether the whole text is a number text in neutral notation: "." separates the places, no grouping.
bool shIsNeutralNumberText(std::u16string_view text);

// The reading form of a number text in the given notation: blanks removed, grouping removed, the decimal separator
// written ".", a leading "+" dropped ("  1.234,50" with "," and "." gives "1234.50"). Text that is no number gives an
// empty text.
std::u16string shNormalizeNumberText(std::u16string_view text, char16_t decimalSeparator, char16_t thousandsSeparator);

// Makes the regional separators of a text canonical, character by character: the decimal separator becomes "." and
// a thousands separator that groups digits (one that shIsNumberText would accept) is removed; every other character
// stays. Unlike shNormalizeNumberText this also rewrites text that is not wholly a number ("12,5 kg" with "," gives
// "12.5 kg"), so a reader that stops at the first foreign character reads the number in front.
std::u16string shNormalizeDecimalText(std::u16string_view text, char16_t decimalSeparator, char16_t thousandsSeparator);

// Reads a number in neutral notation at the start of the text, after optional blanks: sign, digits, ".", digits,
// exponent, as far as they form a number (an "e" without digits after it is not read). Returns the nearest double.
// `end` (when given) receives the position after the last character read, or nullptr when no number was read (the
// result is then 0). Sets errno to ERANGE when the value overflows (the result is then +-HUGE_VAL) or underflows
// to zero or a subnormal; leaves errno alone otherwise.
double shStrToDouble(std::u16string_view text, const char16_t** end = nullptr);
// The nearest double to scanned parts (thousands separators in their integer digits skipped): the value
// shStrToDouble gives for their reading form, with errno set the same way.
double shNumberPartsToDouble(const NumberTextParts& parts, char16_t thousandsSeparator);

// Reads an unsigned 32-bit number: optional blanks, an optional "+", decimal digits, optional blanks, nothing else.
// Answers 0 and sets `value` on success; nonzero for a leading "-", a value above 4294967295 or any other text,
// leaving `value` unchanged.
int shTextToULong(std::u16string_view text, std::uint32_t& value);

// The shortest text that reads back as the same double. Whole numbers below 10^21 in magnitude are written plainly
// ("100000000000000000000"); other values in the shorter of plain and exponent form ("0.1", "1e+300", "1.5e-07").
// Infinities are "inf" and "-inf", NaN "nan"; a negative zero is "-0".
std::u16string shDoubleToText(double value, char16_t decimalSeparator = u'.');
// The same for a 4-byte real: the shortest text that reads back as the same real, so the real nearest 0.1 is "0.1"
// and not the digits of the double it widens to.
std::u16string shRealToText(float value, char16_t decimalSeparator = u'.');
// The double that a real stands for where doubles are written: the one nearest its shortest text (0.1 for the real
// nearest 0.1, not 0.10000000149011612). Infinities and NaN stay as they are.
double shRealAsDouble(float value);

}  // namespace rp::runtime
