#include "runtime/writers/workbook_cells.h"

namespace rp::runtime {

namespace {

DateTime DateOf(int year, int month, int day) {
  DateTime date;
  shDateTimeBuild(date, year, month, day, kNoTime, 0, 0, 0);
  return date;
}

double FractionOfDay(const DateTime& value) {
  if (!value.HasTime()) {
    return 0;
  }
  return (value.hour * 3600.0 + value.minute * 60.0 + value.second + value.microseconds / 1e6) / 86400.0;
}

}  // namespace

std::optional<double> SpreadsheetSerial(const DateTime& value, ColumnKind kind) {
  if (kind == ColumnKind::Time || !value.HasDate()) {
    return FractionOfDay(value);
  }
  if (value.year < 0) {
    return std::nullopt;
  }
  static const DateTime kEpoch = DateOf(1899, 12, 30);
  static const DateTime kMarch1900 = DateOf(1900, 3, 1);
  double days = shDaysBetween(value, kEpoch);
  if (shDaysBetween(value, kMarch1900) < 0) {
    days -= 1;  // the date system counts a February 29, 1900 that never was
  }
  return kind == ColumnKind::DateTime ? days + FractionOfDay(value) : days;
}

std::uint16_t SerialFormatNumber(const DateTime& value, ColumnKind kind) {
  if (kind == ColumnKind::Time || !value.HasDate()) {
    return kTimeFormatNumber;
  }
  return kind == ColumnKind::DateTime && value.HasTime() ? kDateTimeFormatNumber : kDateFormatNumber;
}

std::uint32_t SharedStrings::Add(std::u16string_view text) {
  ++total_;
  if (const auto found = index_.find(text); found != index_.end()) {
    return found->second;
  }
  const auto number = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  index_.emplace(texts_.back(), number);
  return number;
}

}  // namespace rp::runtime
