/*
 * Turns column values into what a workbook cell stores. WorkbookCellOf sorts each value into
 * empty, text or number and sends dates and times through SpreadsheetSerial, falling back to text
 * when that gives no serial number. SharedStrings separately numbers the distinct texts.
 */
#include "runtime/writers/workbook_cells.h"

#include "runtime/writers/cell_text.h"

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
  // 18:00:00 gives 64800 / 86400 = 0.75.
  return (value.hour * 3600.0 + value.minute * 60.0 + value.second + value.microseconds / 1e6) / 86400.0;
}

}  // namespace

std::optional<double> SpreadsheetSerial(const DateTime& value, ColumnKind kind) {
  // A time column drops the date, even when the value has one.
  if (kind == ColumnKind::Time || !value.HasDate()) {
    return FractionOfDay(value);
  }
  if (value.year < 0) {
    return std::nullopt;
  }
  static const DateTime kEpoch = DateOf(1899, 12, 30);
  static const DateTime kMarch1900 = DateOf(1900, 3, 1);
  double days = shDaysBetween(value, kEpoch);
  // 1900-02-28 lies 60 days after the epoch and becomes 59, while 1900-03-01 stays 61; 60 is left
  // to the invented day.
  if (shDaysBetween(value, kMarch1900) < 0) {
    days -= 1;  // the date system counts a February 29, 1900 that never was
  }
  return kind == ColumnKind::DateTime ? days + FractionOfDay(value) : days;
}

WorkbookCell WorkbookCellOf(const CellValue& value, ColumnKind kind, std::u16string& scratch) {
  WorkbookCell cell;
  if (std::holds_alternative<std::monostate>(value)) {
    return cell;
  }
  if (const auto* text = std::get_if<std::u16string_view>(&value)) {
    cell.kind = WorkbookCell::Kind::Text;
    cell.text = *text;
    return cell;
  }
  cell.kind = WorkbookCell::Kind::Number;
  if (const auto* number = std::get_if<double>(&value)) {
    cell.number = *number;
    return cell;
  }
  if (const auto* decimal = std::get_if<Decimal>(&value)) {
    cell.number = shDecToDouble(*decimal);
    return cell;
  }
  const DateTime& moment = std::get<DateTime>(value);
  const std::optional<double> serial = SpreadsheetSerial(moment, kind);
  if (!serial) {
    scratch.clear();
    AppendCellText(scratch, value, kind);
    cell.kind = WorkbookCell::Kind::Text;
    // The cell only views scratch, so it must be used before scratch changes or goes away.
    cell.text = scratch;
    return cell;
  }
  cell.number = *serial;
  // The same test as in SpreadsheetSerial, so a bare fraction is shown as a time.
  if (kind == ColumnKind::Time || !moment.HasDate()) {
    cell.format = kTimeFormatNumber;
  } else {
    cell.format = kind == ColumnKind::DateTime && moment.HasTime() ? kDateTimeFormatNumber : kDateFormatNumber;
  }
  return cell;
}

std::uint32_t SharedStrings::Add(std::u16string_view text) {
  ++total_;
  if (const auto found = index_.find(text); found != index_.end()) {
    return found->second;
  }
  const auto number = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  // The key must view the stored copy, since the caller's text may not outlive the call. Adding a,
  // b, a returns 0, 1, 0, with a total of 3 and 2 unique.
  index_.emplace(texts_.back(), number);
  return number;
}

}  // namespace rp::runtime
