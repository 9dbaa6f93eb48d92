/*
 * Keeps a save in its fixed order and chooses the writer for a format. DefineColumn collects
 * columns and calls BeginRows at the last one, PutValue moves a row and column cursor through the
 * table and hands each value to the format's WriteCell, and End calls Finish only when the
 * announced rows are complete. The three share failed_, which is never cleared once set, so one
 * refused column or cell makes the rest of the save fail. BeginRowWriter compares the table's
 * shape with CapacityOf before it calls a format's factory.
 */
#include "runtime/writers/row_writer.h"

#include <fmt/format.h>

#include <cmath>

#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

bool RowWriter::Refuse(std::int64_t row, std::u16string_view heading, std::string_view what) {
  // The first refusal wins: a later one leaves the recorded reason as it is. The result is false
  // either way, so a caller can return it directly.
  if (failure_.empty()) {
    const std::string where = row < 0 ? fmt::format("the heading of column \"{}\"", Utf16ToUtf8(heading))
                                      : fmt::format("row {}, column \"{}\"", row + 1, Utf16ToUtf8(heading));
    failure_ = Utf8ToUtf16(where + ": " + std::string(what));
  }
  return false;
}

bool RowWriter::FitsCodePage(std::int64_t row, std::u16string_view heading, std::u16string_view text, bool oneLine,
                             std::string_view format) {
  // The first character that cannot stand is named, whichever the reason.
  const std::optional<UnencodableCharacter> found = FindUnencodable(text, TextEncoding::Ansi);
  // The scan stops at the unencodable character, so the earlier of the two problems is reported:
  // with a line break at index 5 and an unencodable character at 3, the loop ends at 3 and the
  // latter is named. Without oneLine the loop does not run.
  for (std::size_t i = 0; oneLine && i < (found ? found->at : text.size()); ++i) {
    const char16_t c = text[i];
    if ((c < 0x20 && c != u'\t') || c == 0x7F) {
      const char* kind = c == u'\r' || c == u'\n' ? "a line break" : "a control character";
      return Refuse(row, heading,
                    fmt::format("{} (U+{:04X}) cannot stand in a one-line cell of {}", kind, unsigned{c}, format));
    }
  }
  if (found) {
    return Refuse(row, heading, UnencodableReason(text, *found, TextEncoding::Ansi, format));
  }
  return true;
}

bool RowWriter::FitsNumberCell(std::int64_t row, int column, const CellValue& value, std::string_view format) {
  const auto* decimal = std::get_if<Decimal>(&value);
  if (decimal == nullptr) {
    return true;
  }
  Decimal back;
  // The round trip decides, not a count of digits: 9007199254740993 (2^53 + 1) has no double of
  // its own, so a different number comes back and the value is refused.
  shDecFromDouble(back, shDecToDouble(*decimal));
  if (shDecCompare(back, *decimal) == 0) {
    return true;
  }
  return Refuse(row, Column(column).heading,
                fmt::format("the number {} has more digits than a number cell of {} keeps",
                            Utf16ToUtf8(shDecToText(*decimal)), format));
}

bool RowWriter::DefineColumn(WriterColumn column) {
  const int index = static_cast<int>(columns_.size());
  // AcceptColumn stands last so that it sees only a column that passed the other tests. It may
  // change the column, which is stored afterwards; until then Column(index) must not be used for
  // it.
  if (failed_ || ended_ || index >= setup_.columnCount || column.width < 0 || !AcceptColumn(index, column)) {
    failed_ = true;
    return false;
  }
  columns_.push_back(std::move(column));
  // The last column is already stored here, so BeginRows can read all of them through Column.
  if (static_cast<int>(columns_.size()) == setup_.columnCount) {
    begun_ = BeginRows();
    failed_ = !begun_;
  }
  return !failed_;
}

bool RowWriter::PutValue(const CellValue& value) {
  // A value beyond the announced rows spoils the save too, although the rows before it were
  // complete.
  if (failed_ || ended_ || !begun_ || row_ >= setup_.rowCount) {
    failed_ = true;
    return false;
  }
  const WriterColumn& column = columns_[static_cast<std::size_t>(column_)];
  if (!ValueSuitsKind(value, column.kind)) {
    const double* number = std::get_if<double>(&value);
    Refuse(row_, column.heading,
           number != nullptr && !std::isfinite(*number) ? "an infinite or undefined number has no form in a saved file"
                                                        : "the value is not of the column's type");
    failed_ = true;
    return false;
  }
  if (!WriteCell(row_, column_, value)) {
    failed_ = true;
    return false;
  }
  // The cursor moves on before EndRow runs, but the post-increment still passes the finished row:
  // with 3 columns, the third value of row 0 resets column_ to 0, sets row_ to 1 and calls
  // EndRow(0).
  if (++column_ == setup_.columnCount) {
    column_ = 0;
    if (!EndRow(row_++)) {
      failed_ = true;
    }
  }
  return !failed_;
}

bool RowWriter::End() {
  if (ended_) {
    return false;
  }
  // Set before anything can fail, so a second End cannot run Finish again.
  ended_ = true;
  // Without columns DefineColumn never reaches BeginRows, so it is called here. As row_ is still
  // 0, only a setup of 0 rows then counts as complete.
  if (setup_.columnCount == 0 && !failed_) {
    begun_ = BeginRows();
    failed_ = !begun_;
  }
  const bool complete = begun_ && row_ == setup_.rowCount && column_ == 0;
  return !failed_ && complete && Finish();
}

namespace {

// Why a table of the setup's shape does not fit the format; empty when it fits.
std::string ShapeRefusal(DataFormat format, const WriterSetup& setup) {
  const FormatCapacity capacity = CapacityOf(format);
  const bool heading = capacity.headingIsRow && setup.Has(WriterOption::HeaderRow);
  // The heading uses up a row where the format stores it as one: 1,048,576 data rows fit an Xlsx
  // sheet alone, but with HeaderRow they make 1,048,577 and are refused.
  const std::int64_t rows = setup.rowCount + (heading ? 1 : 0);
  if (capacity.rows > 0 && rows > capacity.rows) {
    return fmt::format("{} holds at most {} rows{}, and there are {}", capacity.name, CountText(capacity.rows),
                       heading ? " (the heading row among them)" : "", CountText(rows));
  }
  if (capacity.columns > 0 && setup.columnCount > capacity.columns) {
    return fmt::format("{} holds at most {} columns, and there are {}", capacity.name, CountText(capacity.columns),
                       CountText(setup.columnCount));
  }
  return {};
}

}  // namespace

std::string CountText(std::int64_t count) {
  std::string digits = std::to_string(count);
  // Works from the right, so an insertion does not shift the places still to come: 1048576 becomes
  // 1048,576 and then 1,048,576. The test for '-' keeps -123 from turning into -,123.
  for (std::size_t at = digits.size(); at > 3 && digits[at - 4] != '-'; at -= 3) {
    digits.insert(at - 3, 1, ',');
  }
  return digits;
}

FormatCapacity CapacityOf(DataFormat format) {
  switch (format) {
    case DataFormat::Excel2:
      return {"an Excel 2.x worksheet", 65535, 256};
    case DataFormat::Wks:
      return {"a Lotus 1-2-3 release 1A worksheet", 2048, 256};
    case DataFormat::Wk1:
      return {"a Lotus 1-2-3 release 2 worksheet", 8192, 256};
    case DataFormat::DBase2:
      // The closing false keeps the heading out of the row count, so HeaderRow takes nothing from
      // the limit.
      return {"a dBASE II table", 65535, 32, false};
    case DataFormat::DBase3:
      return {"a dBASE III table", 0xFFFFFFFFLL, 128, false};
    case DataFormat::Excel5:
      return {"an Excel 5 workbook", 16384, 256};
    case DataFormat::Excel8:
      return {"an Excel 97 workbook", 65536, 256};
    case DataFormat::Xlsx:
      return {"an Excel 2007 workbook", 1048576, 16384};
    case DataFormat::Xlsb:
      return {"an Excel 2007 binary workbook", 1048576, 16384};
    // These leave the switch for the empty capacity, whose zeros ShapeRefusal takes as no limit.
    case DataFormat::Text:
    case DataFormat::Csv:
    case DataFormat::Sylk:
    case DataFormat::Dif:
    case DataFormat::Sql:
    case DataFormat::Xml:
    case DataFormat::Clipboard:
      break;
  }
  return {};
}

std::unique_ptr<RowWriter> BeginRowWriter(DataFormat format, WriterSetup setup, std::u16string* refusal) {
  // These setups yield nothing and leave refusal untouched, so a caller cannot count on a text
  // there.
  if (setup.rowCount < 0 || setup.columnCount < 0 || (format != DataFormat::Clipboard && setup.fileName.empty()) ||
      (format == DataFormat::Clipboard && !setup.textSink)) {
    return nullptr;
  }
  // Must come before the switch, which moves setup away and lets factories such as MakeSqlWriter
  // begin their output.
  if (const std::string refused = ShapeRefusal(format, setup); !refused.empty()) {
    if (refusal != nullptr) *refusal = Utf8ToUtf16(refused);
    return nullptr;
  }
  switch (format) {
    case DataFormat::Text:
    case DataFormat::Csv:
    case DataFormat::Clipboard:
      return MakeDelimitedWriter(format, std::move(setup));
    case DataFormat::Sql:
      return MakeSqlWriter(std::move(setup));
    case DataFormat::Sylk:
      return MakeSylkWriter(std::move(setup));
    case DataFormat::Dif:
      return MakeDifWriter(std::move(setup));
    case DataFormat::Xml:
      return MakeXmlWriter(std::move(setup));
    case DataFormat::DBase2:
    case DataFormat::DBase3:
      return MakeDBaseWriter(format, std::move(setup));
    case DataFormat::Wks:
    case DataFormat::Wk1:
      return MakeLotusWriter(format, std::move(setup));
    case DataFormat::Excel2:
      return MakeExcel2Writer(std::move(setup));
    case DataFormat::Xlsx:
      return MakeXlsxWriter(std::move(setup));
    case DataFormat::Xlsb:
      return MakeXlsbWriter(std::move(setup));
    case DataFormat::Excel5:
    case DataFormat::Excel8:
      return MakeBiffWorkbookWriter(format, std::move(setup));
  }
  return nullptr;
}

}  // namespace rp::runtime
