/*
 * Reads numbers out of UTF-16 text and writes floating-point values back as text. One scanner
 * splits a text into views of its sign, digits and exponent. The validity checks, the normalized
 * reading form and the conversion to double all build on those parts, while the unsigned integer
 * reader and the separator replacement walk the text themselves. The views point into the caller's
 * text, so that text must outlive the parts. Code that consumes the parts needs the same thousands
 * separator the scan used, because the integer digits still contain it.
 */
#include "runtime/value/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>

namespace rp::runtime {
namespace {

// ASCII digits only. The narrowing casts and the `- u'0'` arithmetic further down depend on this.
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Scans a number from the start of `text`. With `whole` set only blanks may follow it; otherwise it stops before the
// first character that cannot continue the number (an exponent mark without digits is left unread).
std::optional<NumberTextParts> Scan(std::u16string_view text, char16_t decimalSeparator, char16_t thousandsSeparator,
                                    bool whole) {
  // When both separators are the same character it counts as the decimal separator, and grouping
  // is off.
  const bool grouping = thousandsSeparator != kNoGrouping && thousandsSeparator != decimalSeparator;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && IsNumberBlank(text[i])) {
    ++i;
  }

  NumberTextParts parts;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    parts.negative = text[i] == u'-';
    ++i;
  }

  const std::size_t integerStart = i;
  std::size_t digitCount = 0;
  std::size_t groupLength = 0;
  bool grouped = false;
  while (i < n) {
    if (IsDigit(text[i])) {
      ++groupLength;
      ++digitCount;
      // A separator is taken only between digits, so in "1,x" the number ends before the comma.
      // The first group may have one to three digits and later ones exactly three: "1,234,567"
      // passes, "1234,567" fails here and "12,34" fails at the check after the loop. Bad grouping
      // rejects the text even when `whole` is false.
      ++i;
    } else if (grouping && text[i] == thousandsSeparator && groupLength > 0 && i + 1 < n && IsDigit(text[i + 1])) {
      if (grouped ? groupLength != 3 : groupLength > 3) {
        return std::nullopt;
      }
      grouped = true;
      groupLength = 0;
      ++i;
    } else {
      break;
    }
  }
  if (grouped && groupLength != 3) {
    return std::nullopt;
  }
  parts.integerDigits = text.substr(integerStart, i - integerStart);

  if (i < n && text[i] == decimalSeparator) {
    const std::size_t fractionStart = ++i;
    while (i < n && IsDigit(text[i])) {
      ++i;
    }
    parts.fractionDigits = text.substr(fractionStart, i - fractionStart);
  }
  // One digit on either side of the point is enough: "5." and ".5" are numbers, a lone "." or sign
  // is not.
  if (digitCount + parts.fractionDigits.size() == 0) {
    return std::nullopt;
  }

  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) {
      negativeExponent = text[j] == u'-';
      ++j;
    }
    if (j < n && IsDigit(text[j])) {
      // Starts right after the mark, so `exponentText` keeps its sign.
      const std::size_t exponentStart = i + 1;
      std::int64_t exponent = 0;
      for (; j < n && IsDigit(text[j]); ++j) {
        // Stops accumulating at the limit, so a very long exponent cannot overflow, yet the loop
        // still consumes its digits. `exponentText` keeps them all.
        if (exponent < kExponentLimit) {
          exponent = std::min(exponent * 10 + (text[j] - u'0'), kExponentLimit);
        }
      }
      parts.exponent = negativeExponent ? -exponent : exponent;
      parts.exponentText = text.substr(exponentStart, j - exponentStart);
      i = j;
    }
  }
  parts.end = i;

  if (whole) {
    while (i < n && IsNumberBlank(text[i])) {
      ++i;
    }
    if (i != n) {
      return std::nullopt;
    }
  }
  return parts;
}

// The reading form of scanned parts, in ASCII: sign, digits without grouping, ".", places, exponent.
template <class String>
String ReadingForm(const NumberTextParts& parts, char16_t thousandsSeparator) {
  // Turns "-.50e+3" into "-0.50e+3" and "5." into "5". The scan admits only ASCII digits and an
  // exponent sign besides the thousands separator, so narrowing to char loses nothing.
  String out;
  if (parts.negative) {
    out.push_back('-');
  }
  if (parts.integerDigits.empty()) {
    out.push_back('0');
  }
  for (char16_t c : parts.integerDigits) {
    if (c != thousandsSeparator) {
      out.push_back(static_cast<typename String::value_type>(c));
    }
  }
  if (!parts.fractionDigits.empty()) {
    out.push_back('.');
    for (char16_t c : parts.fractionDigits) {
      out.push_back(static_cast<typename String::value_type>(c));
    }
  }
  if (!parts.exponentText.empty()) {
    out.push_back('e');
    for (char16_t c : parts.exponentText) {
      out.push_back(static_cast<typename String::value_type>(c));
    }
  }
  return out;
}

locale_t NeutralLocale() {
  // Created once on first use and kept for the life of the process. With it `strtod_l` expects "."
  // whatever locale the process has set.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

bool IsNumberBlank(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::optional<NumberTextParts> ScanNumberText(std::u16string_view text, char16_t decimalSeparator,
                                              char16_t thousandsSeparator) {
  return Scan(text, decimalSeparator, thousandsSeparator, true);
}

bool shIsNumberText(std::u16string_view text, char16_t decimalSeparator, char16_t thousandsSeparator) {
  return ScanNumberText(text, decimalSeparator, thousandsSeparator).has_value();
}

bool shIsNeutralNumberText(std::u16string_view text) {
  return ScanNumberText(text, u'.', kNoGrouping).has_value();
}

std::u16string shNormalizeNumberText(std::u16string_view text, char16_t decimalSeparator, char16_t thousandsSeparator) {
  const auto parts = ScanNumberText(text, decimalSeparator, thousandsSeparator);
  if (!parts) {
    // Empty can only mean that the text is no number, as a successful reading form has at least
    // one digit.
    return {};
  }
  return ReadingForm<std::u16string>(*parts, thousandsSeparator);
}

std::u16string shNormalizeDecimalText(std::u16string_view text, char16_t decimalSeparator,
                                      char16_t thousandsSeparator) {
  // Replaces separators without checking that the text is a number: "1,234.5" becomes "1234.5",
  // but group lengths are not tested, so "1,2" becomes "12", and other characters pass through.
  const bool grouping = thousandsSeparator != kNoGrouping && thousandsSeparator != decimalSeparator;
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == decimalSeparator) {
      out.push_back(u'.');
    } else if (grouping && c == thousandsSeparator && i > 0 && IsDigit(text[i - 1]) && i + 1 < text.size() &&
               IsDigit(text[i + 1])) {
      // a grouping separator: dropped
    } else {
      out.push_back(c);
    }
  }
  return out;
}

double shNumberPartsToDouble(const NumberTextParts& parts, char16_t thousandsSeparator) {
  // Most texts have few digits and a small exponent: their digits as a whole number and the power of ten are both
  // exact doubles, so one multiplication or division rounds once, exactly as the full reading does.
  constexpr int kExactDigits = 15;  // 10^15 < 2^53
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const NumberTextDigits number = NumberDigits(parts, thousandsSeparator, kExactDigits);
  // Each written place lowers the power by one: "1.25" gives the digits 125 and power -2, hence
  // 125 / 100. "1.25e3" gives power 1, hence 125 * 10.
  const std::int64_t power = parts.exponent - static_cast<std::int64_t>(parts.fractionDigits.size());
  if (number.fits && power >= -22 && power <= 22) {
    const double whole = static_cast<double>(number.digits);
    const double value = power < 0 ? whole / kPowers[-power] : whole * kPowers[power];
    return parts.negative ? -value : value;
  }
  std::array<char, 128> small{};
  std::string large;
  const char* form = nullptr;
  // Sign, a leading zero, the point, the exponent mark and the terminating zero, besides the digits.
  const std::size_t length = 5 + parts.integerDigits.size() + parts.fractionDigits.size() + parts.exponentText.size();
  // Too many digits or too large a power for the short way: the reading form is built on the stack
  // when it fits and on the heap otherwise. Both branches must produce the same form. The length
  // also counts thousands separators, so it is an upper bound.
  if (length <= small.size()) {
    std::size_t at = 0;
    const auto put = [&](char16_t c) { small[at++] = static_cast<char>(c); };
    if (parts.negative) {
      put(u'-');
    }
    if (parts.integerDigits.empty()) {
      put(u'0');
    }
    for (const char16_t c : parts.integerDigits) {
      if (c != thousandsSeparator) {
        put(c);
      }
    }
    if (!parts.fractionDigits.empty()) {
      put(u'.');
      for (const char16_t c : parts.fractionDigits) {
        put(c);
      }
    }
    if (!parts.exponentText.empty()) {
      put(u'e');
      for (const char16_t c : parts.exponentText) {
        put(c);
      }
    }
    small[at] = 0;
    form = small.data();
  } else {
    large = ReadingForm<std::string>(parts, thousandsSeparator);
    form = large.c_str();
  }
  // `strtod_l` reports a range error only through errno, so it is cleared first. ERANGE is left
  // for the caller; otherwise the earlier errno comes back. The short way above never touches
  // errno.
  const int savedErrno = errno;
  errno = 0;
  const double value = strtod_l(form, nullptr, NeutralLocale());
  if (errno != ERANGE) {
    errno = savedErrno;
  }
  return value;
}

double shStrToDouble(std::u16string_view text, const char16_t** end) {
  // Text after the number is allowed: "12abc" gives 12 with `end` at the "a", and "1e+" gives 1
  // with `end` at the "e". A null `end` result tells a failure from a real zero.
  const auto parts = Scan(text, u'.', kNoGrouping, false);
  if (!parts) {
    if (end != nullptr) {
      *end = nullptr;
    }
    return 0.0;
  }
  if (end != nullptr) {
    *end = text.data() + parts->end;
  }
  return shNumberPartsToDouble(*parts, kNoGrouping);
}

int shTextToULong(std::u16string_view text, std::uint32_t& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsNumberBlank(text[i])) {
    ++i;
  }
  if (i < n && text[i] == u'+') {
    ++i;
  }
  const std::size_t digitsStart = i;
  std::uint64_t result = 0;
  for (; i < n && IsDigit(text[i]); ++i) {
    result = result * 10 + static_cast<std::uint64_t>(text[i] - u'0');
    // Tested after each digit, so `result` is at most 0xFFFFFFFF before the next multiplication
    // and the 64-bit value cannot wrap. "4294967295" is accepted, "4294967296" is not. `value` is
    // written only on success.
    if (result > 0xFFFF'FFFFull) {
      return 1;
    }
  }
  if (i == digitsStart) {
    return 1;
  }
  while (i < n && IsNumberBlank(text[i])) {
    ++i;
  }
  if (i != n) {
    return 1;
  }
  value = static_cast<std::uint32_t>(result);
  return 0;
}

namespace {

// The shortest text that reads back as the same value of its own width.
template <class Floating>
std::u16string ShortestText(Floating value, char16_t decimalSeparator) {
  if (std::isnan(value)) {
    return u"nan";
  }
  if (std::isinf(value)) {
    return value < 0 ? u"-inf" : u"inf";
  }
  std::array<char, 400> buffer{};
  // Plain `to_chars` picks the shorter notation and would write 100000 as "1e+05". Whole values
  // below 1e21 are therefore forced into fixed notation, giving "100000".
  const bool plainWhole = std::fabs(value) < Floating(1e21) && std::trunc(value) == value;
  const auto [last, error] =
      plainWhole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
                 : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::u16string out;
  if (error != std::errc{}) {
    return out;
  }
  for (const char* p = buffer.data(); p != last; ++p) {
    out.push_back(*p == '.' ? decimalSeparator : char16_t(*p));
  }
  return out;
}

}  // namespace

std::u16string shDoubleToText(double value, char16_t decimalSeparator) {
  return ShortestText(value, decimalSeparator);
}

std::u16string shRealToText(float value, char16_t decimalSeparator) {
  return ShortestText(value, decimalSeparator);
}

double shRealAsDouble(float value) {
  if (!std::isfinite(value)) {
    return value;
  }
  // Goes through the float's shortest text, so 0.1f becomes the double 0.1, where a direct cast
  // would give 0.10000000149011612. The temporary text lives until the end of this expression, so
  // no `end` pointer may be taken from it.
  return shStrToDouble(shRealToText(value));
}

}  // namespace rp::runtime
