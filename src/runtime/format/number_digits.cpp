/*
 * Turns doubles and decimals into a DigitString, and rounds and writes such strings by working on
 * their characters, so no step after the conversion adds binary error. Both DigitsOf overloads
 * collect digits least significant first and hand them to SetDigits, which strips zeros at both
 * ends and places the decimal point. A double tries two cheap exact routes before the general
 * conversion, while a decimal is split by integer division. RoundToPlaces and RoundToSignificant
 * rely on that stripped form, in which the first digit is nonzero and zero has no digits.
 * GeneralText writes a magnitude without its sign, so its caller has to put the minus.
 */
#include "runtime/format/number_digits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace rp::runtime::format_detail {
namespace {

// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactTens = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Sets the digits of the whole number `reversed` (its `count` digits, least significant first) divided by
// 10^scale, without leading or trailing zeros. Zero leaves them empty.
void SetDigits(DigitString& result, const char* reversed, int count, int scale) {
  // Leading zeros stand at the high end of the reversed array. They have to go before the point is
  // computed, because the point counts from the first digit that is kept.
  while (count > 0 && reversed[count - 1] == '0') {
    --count;
  }
  result.length = 0;
  if (count == 0) {
    result.point = 0;
    return;
  }
  int last = 0;
  while (reversed[last] == '0') {
    ++last;
  }
  // Trailing zeros are dropped from the digits but still counted here, so the value is unchanged:
  // 1250 with scale 2 keeps "125" with point 4 - 2 = 2, which is 0.125 x 10^2 = 12.5.
  result.point = count - scale;
  for (int i = count; i-- > last;) {
    result.buffer[result.length++] = reversed[i];
  }
}

// Twenty characters hold the largest 64-bit value. Zero runs no loop step, so SetDigits gets a
// count of 0 and leaves the result empty.
void SetWholeDigits(DigitString& result, std::uint64_t whole, int scale) {
  char reversed[20];
  int count = 0;
  while (whole != 0) {
    reversed[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  SetDigits(result, reversed, count, scale);
}

// The shortest digits of a magnitude below 10^15 that some whole number n below 10^15 gives as n / 10^k, a
// division that rounds as reading the text "n e-k" does. Two decimals of at most 15 significant digits never read
// as the same double, so no text as short or shorter gives this value: these are the digits of its shortest
// form. False when no small k is found; the caller then takes the general conversion.
bool FewDecimalDigits(double magnitude, DigitString& result) {
  // Starts at 1 because the caller has already handled whole numbers. For 12.5 the first step
  // gives n = 125, and 125 / 10 is the same double, so the digits are "125" with point 2.
  for (std::size_t k = 1; k < kExactTens.size(); ++k) {
    const double scaled = magnitude * kExactTens[k];
    // Beyond this bound n could have more than 15 digits and the argument for the shortest form no
    // longer holds. The sum 0.1 + 0.2 ends here: at k = 15 the candidate reads back as 0.3, a
    // different double, and k = 16 exceeds the bound.
    if (scaled >= 1e15) {
      return false;
    }
    // Adding a half before the truncation picks the nearest whole number, since the product may
    // fall just below it. The division that follows decides whether the candidate is right.
    const auto whole = static_cast<std::uint64_t>(scaled + 0.5);
    if (whole != 0 && static_cast<double>(whole) / kExactTens[k] == magnitude) {
      SetWholeDigits(result, whole, static_cast<int>(k));
      return true;
    }
  }
  return false;
}

// Takes a value that is not negative. The loop tests at its end so that 0 still writes one digit.
void AppendNumber(TextSink& text, int value) {
  char16_t reversed[12];
  int count = 0;
  do {
    reversed[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) {
    text.Put(reversed[--count]);
  }
}

}  // namespace

DigitString DigitsOf(double value) {
  DigitString result;
  result.negative = std::signbit(value);
  // Negative zero also compares equal to 0, so its sign bit is cleared here and it is treated as
  // plain zero.
  if (value == 0) {
    result.negative = false;
    return result;
  }
  const double magnitude = std::fabs(value);
  if (magnitude < 1e15) {
    // A whole number below 10^15: every whole number near it is a double too, so its shortest digits are its own.
    const auto whole = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(whole) == magnitude) {
      SetWholeDigits(result, whole, 0);
      return result;
    }
    if (FewDecimalDigits(magnitude, result)) {
      return result;
    }
  }
  // Shortest scientific form: "d.ddde+XX" or "d.ddde-XXX".
  std::array<char, 64> buffer{};
  const auto [end, status] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = text.find('e');
  char reversed[DigitString::kCapacity];
  int count = 0;
  for (std::size_t i = e; i-- > 0;) {
    if (text[i] != '.') {
      reversed[count++] = text[i];
    }
  }
  int exponent = 0;
  // Skips the "e" and its sign, which the conversion always writes, and reads the exponent's
  // digits.
  for (std::size_t i = e + 2; i < text.size(); ++i) {
    exponent = exponent * 10 + (text[i] - '0');
  }
  if (text[e + 1] == '-') {
    exponent = -exponent;
  }
  // One digit stands before the point in scientific form, so count - 1 digits are decimals. For
  // "1.5e+20" the scale is 2 - 1 - 20 = -19 and the point becomes 2 + 19 = 21, that is 0.15 x
  // 10^21.
  SetDigits(result, reversed, count, count - 1 - exponent);
  return result;
}

DigitString DigitsOf(const Decimal& value) {
  DigitString result;
  const auto& words = value.magnitude;
  if (words[4] == 0 && words[5] == 0 && words[6] == 0) {
    // Below 2^64, as nearly every decimal is.
    const std::uint64_t whole = std::uint64_t{words[0]} | std::uint64_t{words[1]} << 16 |
                                std::uint64_t{words[2]} << 32 | std::uint64_t{words[3]} << 48;
    SetWholeDigits(result, whole, value.Scale());
  } else {
    std::array<std::uint32_t, 7> rest{};
    for (std::size_t i = 0; i < rest.size(); ++i) {
      rest[i] = words[i];
    }
    char reversed[DigitString::kCapacity];
    int count = 0;
    bool nonzero = true;
    // Each pass yields the four lowest remaining digits. A 112-bit number has at most 34 digits,
    // so nine passes write at most 36 characters, which fit the buffer. Zeros that pad the last
    // group are stripped by SetDigits.
    while (nonzero) {
      // Divide the 112-bit magnitude by 10000, most significant word first.
      std::uint32_t remainder = 0;
      nonzero = false;
      for (std::size_t i = rest.size(); i-- > 0;) {
        // The remainder stays below 10000, so shifted by 16 bits and joined with the next word it
        // fits 32 bits.
        const std::uint32_t current = (remainder << 16) | rest[i];
        rest[i] = current / 10000;
        remainder = current % 10000;
        nonzero = nonzero || rest[i] != 0;
      }
      for (int k = 0; k < 4; ++k) {
        reversed[count++] = static_cast<char>('0' + remainder % 10);
        remainder /= 10;
      }
    }
    SetDigits(result, reversed, count, value.Scale());
  }
  result.negative = value.IsNegative() && !result.IsZero();
  result.fromDecimal = true;
  return result;
}

RoundedDigits RoundToPlaces(const DigitString& value, int places) {
  RoundedDigits result;
  const std::string_view digits = value.Digits();
  const int length = static_cast<int>(digits.size());
  // Positions outside the stored digits read as zero on either side. This covers the zeros after
  // the point of a small value and those stripped from the end of a large one.
  auto digitAt = [&](int index) { return index >= 0 && index < length ? digits[index] : '0'; };
  const int integerLength = std::max(value.point, 0);
  result.integer.resize(static_cast<std::size_t>(integerLength));
  for (int i = 0; i < integerLength; ++i) {
    result.integer[static_cast<std::size_t>(i)] = digitAt(i);
  }
  result.fraction.resize(static_cast<std::size_t>(places));
  for (int j = 0; j < places; ++j) {
    result.fraction[static_cast<std::size_t>(j)] = digitAt(value.point + j);
  }
  // The first dropped digit alone decides, as halves go away from zero. For 0.05 (digit "5", point
  // -1) and one place, the kept digit is 0 and the dropped one is 5, giving 0.1.
  if (digitAt(value.point + places) >= '5') {
    bool carry = true;
    for (std::size_t j = result.fraction.size(); carry && j-- > 0;) {
      carry = result.fraction[j] == '9';
      result.fraction[j] = carry ? '0' : static_cast<char>(result.fraction[j] + 1);
    }
    for (std::size_t i = result.integer.size(); carry && i-- > 0;) {
      carry = result.integer[i] == '9';
      result.integer[i] = carry ? '0' : static_cast<char>(result.integer[i] + 1);
    }
    // A carry left over means every kept digit was 9, or there were none before the point: 99.96
    // to one place becomes 100.0, and 0.96 becomes 1.0.
    if (carry) {
      result.integer.insert(result.integer.begin(), '1');
    }
  }
  const std::size_t first = result.integer.find_first_not_of('0');
  result.integer.erase(0, first == std::string::npos ? result.integer.size() : first);
  return result;
}

DigitString RoundToSignificant(const DigitString& value, std::size_t figures) {
  if (value.length <= figures) {
    return value;
  }
  DigitString result = value;
  result.length = figures;
  if (value.buffer[figures] >= '5') {
    std::size_t at = figures;
    // Nines that take the carry would become trailing zeros, so they are cut off instead: "12996"
    // to four figures passes over two nines and becomes "13". The point stays, so the magnitude is
    // kept.
    while (at > 0 && result.buffer[at - 1] == '9') {
      --at;
    }
    if (at == 0) {  // 9.99... became 10
      result.buffer[0] = '1';
      result.length = 1;
      ++result.point;
      return result;
    }
    ++result.buffer[at - 1];
    result.length = at;
  }
  // A cut without rounding up can expose zeros inside the number: "10004" to four figures leaves
  // "1000", which is stored as "1".
  while (result.length > 0 && result.buffer[result.length - 1] == '0') {
    --result.length;
  }
  return result;
}

void GeneralText(TextSink& text, const DigitString& exact, char16_t decimalSeparator, bool allowScientific) {
  // Rounding comes before the choice of form because it can move the point: 999999999999999.9
  // rounds to 10^15 and is then written "1E+15".
  const DigitString value = exact.fromDecimal ? exact : RoundToSignificant(exact, kGeneralFigures);
  if (value.IsZero()) {
    text.Put(u'0');
    return;
  }
  const std::string_view d = value.Digits();
  const int length = static_cast<int>(d.size());
  if (allowScientific && (value.point > 15 || value.point < -4)) {
    text.Put(static_cast<char16_t>(d[0]));
    if (length > 1) {
      text.Put(decimalSeparator);
      text.Put(d.substr(1));
    }
    // The point counts from in front of the first digit, while scientific form puts one digit
    // before the separator, hence one less.
    const int exponent = value.point - 1;
    text.Put(exponent < 0 ? u"E-" : u"E+");
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
      text.Put(u'0');
    }
    AppendNumber(text, magnitude);
    return;
  }
  if (value.point <= 0) {
    text.Put(u'0');
    text.Put(decimalSeparator);
    // A point of -2 with the digit "5" writes two zeros after the separator: 0.005.
    text.PutRepeated(static_cast<std::size_t>(-value.point), u'0');
    text.Put(d);
    return;
  }
  if (value.point >= length) {
    text.Put(d);
    text.PutRepeated(static_cast<std::size_t>(value.point - length), u'0');
    return;
  }
  text.Put(d.substr(0, static_cast<std::size_t>(value.point)));
  text.Put(decimalSeparator);
  text.Put(d.substr(static_cast<std::size_t>(value.point)));
}

}  // namespace rp::runtime::format_detail
