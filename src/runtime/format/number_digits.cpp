#include "runtime/format/number_digits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace rp::runtime::format_detail {
namespace {

void TrimZeros(DigitString& value) {
  std::size_t first = value.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    value.digits.clear();
    value.point = 0;
    return;
  }
  value.digits.erase(0, first);
  value.point -= static_cast<int>(first);
  value.digits.erase(value.digits.find_last_not_of('0') + 1);
}

std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

DigitString DigitsOf(double value) {
  DigitString result;
  result.negative = std::signbit(value);
  if (value == 0) {
    result.negative = false;
    return result;
  }
  const double magnitude = std::fabs(value);
  if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
    // A whole number below 10^15: every whole number near it is a double too, so its shortest digits are its own.
    auto whole = static_cast<std::uint64_t>(magnitude);
    char reversed[20];
    int count = 0;
    while (whole != 0) {
      reversed[count++] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    }
    result.point = count;
    while (count > 0) result.digits += reversed[--count];
    TrimZeros(result);
    return result;
  }
  // Shortest scientific form: "d.ddde+XX".
  std::array<char, 64> buffer{};
  const auto [end, status] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') {
      result.digits += c;
    }
  }
  result.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  TrimZeros(result);
  return result;
}

DigitString DigitsOf(const Decimal& value) {
  DigitString result;
  std::array<std::uint32_t, 7> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = value.magnitude[i];
  }
  std::string reversed;
  bool nonzero = true;
  while (nonzero) {
    // Divide the 112-bit magnitude by 10000, most significant word first.
    std::uint32_t remainder = 0;
    nonzero = false;
    for (std::size_t i = words.size(); i-- > 0;) {
      const std::uint32_t current = (remainder << 16) | words[i];
      words[i] = current / 10000;
      remainder = current % 10000;
      nonzero = nonzero || words[i] != 0;
    }
    for (int k = 0; k < 4; ++k) {
      reversed += static_cast<char>('0' + remainder % 10);
      remainder /= 10;
    }
  }
  result.digits.assign(reversed.rbegin(), reversed.rend());
  result.point = static_cast<int>(result.digits.size()) - value.Scale();
  TrimZeros(result);
  result.negative = value.IsNegative() && !result.IsZero();
  result.fromDecimal = true;
  return result;
}

RoundedDigits RoundToPlaces(const DigitString& value, int places) {
  RoundedDigits result;
  const int length = static_cast<int>(value.digits.size());
  auto digitAt = [&](int index) { return index >= 0 && index < length ? value.digits[index] : '0'; };
  std::string all;  // the integer digits, then the places
  for (int i = 0; i < value.point; ++i) {
    all += digitAt(i);
  }
  for (int j = 0; j < places; ++j) {
    all += digitAt(value.point + j);
  }
  if (digitAt(value.point + places) >= '5') {
    std::size_t i = all.size();
    for (; i > 0; --i) {
      if (all[i - 1] != '9') {
        ++all[i - 1];
        break;
      }
      all[i - 1] = '0';
    }
    if (i == 0) {
      all.insert(all.begin(), '1');
    }
  }
  const std::size_t integerLength = all.size() - static_cast<std::size_t>(places);
  result.integer = all.substr(0, integerLength);
  result.fraction = all.substr(integerLength);
  result.integer.erase(0, result.integer.find_first_not_of('0') == std::string::npos
                              ? result.integer.size()
                              : result.integer.find_first_not_of('0'));
  return result;
}

void GeneralText(std::u16string& text, const DigitString& value, char16_t decimalSeparator, bool allowScientific) {
  if (value.IsZero()) {
    text += u'0';
    return;
  }
  const std::string& d = value.digits;
  const int length = static_cast<int>(d.size());
  if (allowScientific && (value.point > 15 || value.point < -4)) {
    text += static_cast<char16_t>(d[0]);
    if (length > 1) {
      text += decimalSeparator;
      text.append(d.begin() + 1, d.end());
    }
    const int exponent = value.point - 1;
    text += exponent < 0 ? u"E-" : u"E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
      text += u'0';
    }
    text += Widen(std::to_string(magnitude));
    return;
  }
  if (value.point <= 0) {
    text += u'0';
    text += decimalSeparator;
    text.append(static_cast<std::size_t>(-value.point), u'0');
    text.append(d.begin(), d.end());
    return;
  }
  for (int i = 0; i < value.point; ++i) {
    text += i < length ? static_cast<char16_t>(d[i]) : u'0';
  }
  if (value.point < length) {
    text += decimalSeparator;
    text.append(d.begin() + value.point, d.end());
  }
}

}  // namespace rp::runtime::format_detail
