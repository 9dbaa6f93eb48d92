#include "runtime/writers/cell_text.h"

#include <fmt/format.h>

#include <cmath>

namespace rp::runtime {

namespace {

void AppendDate(std::u16string& out, const DateTime& value) {
  AppendAsciiText(out, fmt::format("{:04d}-{:02d}-{:02d}", value.year + 1900, value.month + 1, value.day));
}

void AppendTime(std::u16string& out, const DateTime& value) {
  AppendAsciiText(out, fmt::format("{:02d}:{:02d}:{:02d}", value.hour, value.minute, value.second));
  if (value.microseconds != 0) {
    std::string fraction = fmt::format(".{:06d}", value.microseconds % 1000000);
    while (fraction.back() == '0') {
      fraction.pop_back();
    }
    AppendAsciiText(out, fraction);
  }
}

}  // namespace

void AppendNumberText(std::u16string& out, double value) {
  char buffer[64];
  const auto end = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
  AppendAsciiText(out, std::string_view(buffer, end.out));
}

void AppendCellText(std::u16string& out, const CellValue& value, ColumnKind kind) {
  if (const auto* text = std::get_if<std::u16string_view>(&value)) {
    out.append(*text);
  } else if (const auto* number = std::get_if<double>(&value)) {
    AppendNumberText(out, *number);
  } else if (const auto* decimal = std::get_if<Decimal>(&value)) {
    out.append(shDecToText(*decimal));
  } else if (const auto* date = std::get_if<DateTime>(&value)) {
    const bool withDate = date->HasDate() && kind != ColumnKind::Time;
    const bool withTime = date->HasTime() && kind != ColumnKind::Date;
    if (withDate) {
      AppendDate(out, *date);
    }
    if (withDate && withTime) {
      out.push_back(u' ');
    }
    if (withTime) {
      AppendTime(out, *date);
    }
  }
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
