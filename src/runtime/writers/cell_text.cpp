#include "runtime/writers/cell_text.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <cmath>

#include "runtime/text/text_basics.h"

namespace rp::runtime {

namespace {

// Appends ASCII text to UTF-16 text or to bytes.
template <class Text>
void AppendAscii(Text& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

template <class Text>
using Unit = typename Text::value_type;

// Appends the `width` last digits of `value`, which has no more.
template <class Text>
void AppendDigits(Text& out, unsigned value, int width) {
  Unit<Text> digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<Unit<Text>>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

template <class Text>
void AppendDate(Text& out, const DateTime& value) {
  const int year = value.year + 1900;
  if (year < 0 || year > 9999 || value.month > 98 || value.day > 99) {
    AppendAscii(out, fmt::format("{:04d}-{:02d}-{:02d}", year, value.month + 1, value.day));
    return;
  }
  AppendDigits(out, static_cast<unsigned>(year), 4);
  out.push_back('-');
  AppendDigits(out, value.month + 1u, 2);
  out.push_back('-');
  AppendDigits(out, value.day, 2);
}

template <class Text>
void AppendTime(Text& out, const DateTime& value) {
  if (value.hour > 99 || value.minute > 99 || value.second > 99) {
    AppendAscii(out, fmt::format("{:02d}:{:02d}:{:02d}", value.hour, value.minute, value.second));
  } else {
    AppendDigits(out, value.hour, 2);
    out.push_back(':');
    AppendDigits(out, value.minute, 2);
    out.push_back(':');
    AppendDigits(out, value.second, 2);
  }
  if (value.microseconds != 0) {
    unsigned fraction = value.microseconds % 1000000;
    int width = 6;
    for (; width > 0 && fraction % 10 == 0; --width) {
      fraction /= 10;  // trailing zeros dropped
    }
    out.push_back('.');
    AppendDigits(out, fraction, width);
  }
}

// Appends the digits of `value` (no sign), at least `width` of them with zeros in front.
template <class Text>
void AppendWhole(Text& out, std::uint64_t value, int width) {
  Unit<Text> digits[24];
  int count = 0;
  do {
    digits[sizeof digits / sizeof digits[0] - 1 - count++] = static_cast<Unit<Text>>('0' + value % 10);
    value /= 10;
  } while (value != 0 || count < width);
  out.append(digits + sizeof digits / sizeof digits[0] - count, static_cast<std::size_t>(count));
}

// The shortest text of a number of at most 15 significant digits and at most kPlaces places, from 10^-4 to
// below 10^7, appended; false, appending nothing, for any other. Two decimals of at most 15 significant digits
// never read as the same double, so the decimal of kPlaces places whose quotient reads back as the value is the
// only one of so few digits that does, and its digits without trailing zeros are the shortest form. Those
// magnitudes are written in fixed notation.
template <class Text>
bool AppendFewPlaces(Text& out, double value) {
  constexpr int kPlaces = 8;
  constexpr double kScale = 1e8;
  constexpr std::uint64_t kWholeScale = 100000000;
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4) || !(magnitude < 1e7)) {
    return false;
  }
  const double scaled = std::nearbyint(magnitude * kScale);
  if (scaled / kScale != magnitude) {
    return false;
  }
  const auto units = static_cast<std::uint64_t>(scaled);
  std::uint64_t fraction = units % kWholeScale;
  int places = kPlaces;
  for (; places > 0 && fraction % 10 == 0; --places) fraction /= 10;
  if (value < 0) out.push_back('-');
  AppendWhole(out, units / kWholeScale, 1);
  if (places > 0) {
    out.push_back('.');
    AppendWhole(out, fraction, places);
  }
  return true;
}

// The text shDecToText gives a decimal whose digits fit 64 bits, appended without making a text of its own;
// false, appending nothing, for a wider one.
template <class Text>
bool AppendNarrowDecimal(Text& out, const Decimal& value) {
  if (value.IsNull() || value.Scale() > kDecimalMaxScale) {
    return true;  // no text
  }
  if (value.magnitude[4] != 0 || value.magnitude[5] != 0 || value.magnitude[6] != 0) {
    return false;
  }
  std::uint64_t digits = 0;
  for (int word = 3; word >= 0; --word) digits = digits << 16 | value.magnitude[static_cast<std::size_t>(word)];
  if (value.IsNegative() && digits != 0) out.push_back('-');
  const int scale = value.Scale();
  if (scale == 0) {
    AppendWhole(out, digits, 1);
    return true;
  }
  // Every place is written, zeros in front of a number smaller than its last place included. 64 bits hold at
  // most 20 digits: a decimal of more places than that is below 1.
  constexpr int kMostDigits = 20;
  if (scale >= kMostDigits) {
    out.push_back('0');
    out.push_back('.');
    out.append(static_cast<std::size_t>(scale - kMostDigits), '0');
    AppendWhole(out, digits, kMostDigits);
    return true;
  }
  std::uint64_t unit = 1;
  for (int place = 0; place < scale; ++place) unit *= 10;
  AppendWhole(out, digits / unit, 1);
  out.push_back('.');
  AppendWhole(out, digits % unit, scale);
  return true;
}

}  // namespace

namespace {

template <class Text>
void AppendNumber(Text& out, double value) {
  // A whole number below 10^15 in size is its digits in the shortest form too (no double near it is closer to a
  // shorter text), and needs no search for them. Negative zero keeps its sign through the general form.
  constexpr double kWholeLimit = 1e15;
  if (value > -kWholeLimit && value < kWholeLimit && (value != 0 || !std::signbit(value)) &&
      value == static_cast<double>(static_cast<std::int64_t>(value))) {
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
    AppendAscii(out, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    return;
  }
  if (AppendFewPlaces(out, value)) {
    return;
  }
  if (!std::isfinite(value) || value == 0) {
    char buffer[64];
    const auto end = fmt::format_to_n(buffer, sizeof buffer, FMT_COMPILE("{}"), value);
    AppendAscii(out, std::string_view(buffer, end.out));
    return;
  }
  // The shortest digits that read back as the value, laid out as the general form lays them: fixed notation for
  // a decimal exponent from -4 to 15, "1.5e+16" or "-1e-07" outside it.
  char scientific[32];
  const char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
  const std::string_view text(scientific, static_cast<std::size_t>(end - scientific));
  const std::size_t e = text.find('e');
  const std::size_t first = value < 0 ? 1 : 0;
  char digits[24];
  std::size_t count = 0;
  for (std::size_t i = first; i < e; ++i) {
    if (text[i] != '.') digits[count++] = text[i];
  }
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), end, exponent);
  char laid[48];
  std::size_t at = 0;
  if (value < 0) laid[at++] = '-';
  if (exponent < -4 || exponent >= 16) {
    laid[at++] = digits[0];
    if (count > 1) {
      laid[at++] = '.';
      for (std::size_t i = 1; i < count; ++i) laid[at++] = digits[i];
    }
    laid[at++] = 'e';
    laid[at++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) laid[at++] = static_cast<char>('0' + magnitude / 100);
    laid[at++] = static_cast<char>('0' + magnitude / 10 % 10);
    laid[at++] = static_cast<char>('0' + magnitude % 10);
  } else if (exponent < 0) {
    laid[at++] = '0';
    laid[at++] = '.';
    for (int i = -1; i > exponent; --i) laid[at++] = '0';
    for (std::size_t i = 0; i < count; ++i) laid[at++] = digits[i];
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    for (std::size_t i = 0; i < std::max(whole, count); ++i) {
      if (i == whole) laid[at++] = '.';
      laid[at++] = i < count ? digits[i] : '0';
    }
  }
  AppendAscii(out, std::string_view(laid, at));
}

// The text of a number, decimal or date cell; nothing for another.
template <class Text>
void AppendValueText(Text& out, const CellValue& value, ColumnKind kind) {
  if (const auto* number = std::get_if<double>(&value)) {
    AppendNumber(out, *number);
  } else if (const auto* decimal = std::get_if<Decimal>(&value)) {
    if (!AppendNarrowDecimal(out, *decimal)) {
      const std::u16string digits = shDecToText(*decimal);
      for (const char16_t c : digits) out.push_back(static_cast<Unit<Text>>(c));  // ASCII
    }
  } else if (const auto* date = std::get_if<DateTime>(&value)) {
    const bool withDate = date->HasDate() && kind != ColumnKind::Time;
    const bool withTime = date->HasTime() && kind != ColumnKind::Date;
    if (withDate) {
      AppendDate(out, *date);
    }
    if (withDate && withTime) {
      out.push_back(' ');
    }
    if (withTime) {
      AppendTime(out, *date);
    }
  }
}

}  // namespace

void AppendNumberText(std::u16string& out, double value) {
  AppendNumber(out, value);
}

NumberShape ShapeOfNumber(double value) {
  const std::string rounded = fmt::format("{:.15g}", value);
  double back = 0;
  std::from_chars(rounded.data(), rounded.data() + rounded.size(), back);
  char buffer[512];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, back, std::chars_format::fixed);
  if (written.ec != std::errc()) {
    return {};
  }
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t point = std::min(text.find('.'), text.size());
  return {point == text.size() ? 0 : static_cast<int>(text.size() - point - 1), static_cast<int>(point)};
}

std::optional<double> CellNumber(const CellValue& value) {
  if (const auto* d = std::get_if<double>(&value)) {
    return *d;
  }
  if (const auto* decimal = std::get_if<Decimal>(&value)) {
    return shDecToDouble(*decimal);
  }
  return std::nullopt;
}

void AppendCellText(std::u16string& out, const CellValue& value, ColumnKind kind) {
  if (const auto* text = std::get_if<std::u16string_view>(&value)) {
    out.append(*text);
  } else {
    AppendValueText(out, value, kind);
  }
}

void AppendCellAscii(std::string& out, const CellValue& value, ColumnKind kind) {
  AppendValueText(out, value, kind);
}

bool ValueSuitsKind(const CellValue& value, ColumnKind kind) {
  if (std::holds_alternative<std::monostate>(value)) {
    return true;
  }
  switch (kind) {
    case ColumnKind::String:
      return std::holds_alternative<std::u16string_view>(value);
    case ColumnKind::Number:
      return std::holds_alternative<double>(value) && std::isfinite(std::get<double>(value));
    case ColumnKind::Decimal:
      return std::holds_alternative<Decimal>(value) ||
             (std::holds_alternative<double>(value) && std::isfinite(std::get<double>(value)));
    case ColumnKind::DateTime:
      return std::holds_alternative<DateTime>(value) && !std::get<DateTime>(value).IsNull();
    case ColumnKind::Date:
      return std::holds_alternative<DateTime>(value) && std::get<DateTime>(value).HasDate();
    case ColumnKind::Time:
      return std::holds_alternative<DateTime>(value) && std::get<DateTime>(value).HasTime();
  }
  return false;
}

}  // namespace rp::runtime

namespace rp::runtime {

bool IsOneLineText(std::u16string_view text) {
  for (char16_t c : text) {
    if ((c < 0x20 && c != u'\t') || c == 0x7F) {
      return false;
    }
  }
  return true;
}

}  // namespace rp::runtime
