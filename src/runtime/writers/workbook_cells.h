#pragma once
// What the workbook formats (Excel 5, Excel 97 and the Excel 2007 binary workbook) share: the serial numbers of
// dates and times in the 1900 date system, the number formats of their cells, and the table of shared strings.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/writers/row_writer.h"

namespace rp::runtime {

// The number formats of date, date-time and time cells, by the custom format numbers they are given.
inline constexpr std::uint16_t kDateFormatNumber = 164;
inline constexpr std::uint16_t kDateTimeFormatNumber = 165;
inline constexpr std::uint16_t kTimeFormatNumber = 166;
inline constexpr std::string_view kDateFormat = "yyyy-mm-dd";
inline constexpr std::string_view kDateTimeFormat = "yyyy-mm-dd hh:mm:ss";
inline constexpr std::string_view kTimeFormat = "hh:mm:ss";

// The serial number of a date-time cell read as `kind` asks: days since 1899-12-30 (the 1900 date system, whose
// invented February 29, 1900 shifts January and February 1900 by one), the time of day as the fraction. Nothing
// for a date before 1900, which the date system cannot hold. A time without date is the fraction alone.
std::optional<double> SpreadsheetSerial(const DateTime& value, ColumnKind kind);

// What a workbook cell holds: nothing, a text, or a number shown in a number format (0: the general format).
struct WorkbookCell {
  enum class Kind { Empty, Text, Number } kind = Kind::Empty;
  std::u16string_view text;
  double number = 0;
  std::uint16_t format = 0;
};
// The cell of `value` in a column of `kind`: texts as they stand, numbers and decimals as numbers, dates and times
// as serial numbers in their formats, a date before 1900 as its ISO text, which is kept in `scratch`.
WorkbookCell WorkbookCellOf(const CellValue& value, ColumnKind kind, std::u16string& scratch);

// The cell formats (XF numbers) a workbook gives plain cells and the cells of the three date and time formats.
struct WorkbookXfs {
  std::uint32_t plain, date, dateTime, time;

  // The cell format of a number shown in a number format.
  constexpr std::uint32_t Of(std::uint16_t format) const {
    return format == kDateFormatNumber       ? date
           : format == kDateTimeFormatNumber ? dateTime
           : format == kTimeFormatNumber     ? time
                                             : plain;
  }
};

// The distinct texts of a workbook's text cells, numbered in the order they first appear.
class SharedStrings {
 public:
  // The number of `text`, adding it when it is new.
  std::uint32_t Add(std::u16string_view text);
  // How many text cells were added, and how many distinct texts they hold.
  std::uint32_t Total() const { return total_; }
  std::uint32_t Unique() const { return static_cast<std::uint32_t>(texts_.size()); }
  const std::deque<std::u16string>& Texts() const { return texts_; }

 private:
  std::deque<std::u16string> texts_;  // stable: the index below refers to them
  std::unordered_map<std::u16string_view, std::uint32_t> index_;
  std::uint32_t total_ = 0;
};

}  // namespace rp::runtime
