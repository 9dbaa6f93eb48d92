#pragma once
// Row writers: save a table of rows into a file of one data format, cell by cell. A writer is begun with the shape
// of the table, is told each column, then takes the values row by row, column by column, and ends. Nothing reaches
// the target file before End succeeds: the bytes go to a private file beside it that is renamed over it, so a save
// that fails at any step leaves an earlier file whole.
//
// Data that a format cannot hold (too many rows or columns, a text too long for its field, a number too wide for
// its field or with more places than its field keeps, a line break in a one-line cell, a character outside the
// format's code page) fails the value or the definition, never a corrupt file and never a text written other than
// it stands; the refusal of a cell or heading leaves its reason (FailureReason).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/files/text_encoding.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

// The kinds of the columns.
enum class ColumnKind : int { String = 1, Number = 2, DateTime = 3, Date = 4, Time = 5, Decimal = 6 };

// The data-format codes.
enum class DataFormat : int {
  Excel2 = 1,      // Excel 2.x worksheet (BIFF2)
  Text = 2,        // tab-separated text
  Csv = 3,         // comma-separated values, RFC 4180
  Sylk = 4,        // symbolic link
  Wks = 5,         // Lotus 1-2-3 release 1A worksheet
  Wk1 = 6,         // Lotus 1-2-3 release 2 worksheet
  Dif = 7,         // data interchange format
  DBase2 = 8,      // dBASE II table
  DBase3 = 9,      // dBASE III table
  Sql = 10,        // CREATE TABLE and INSERT statements
  Excel5 = 11,     // Excel 5 workbook (BIFF5 in a compound file)
  Xml = 12,        // an XML document of one element per row
  Excel8 = 13,     // Excel 97 workbook (BIFF8 in a compound file)
  Clipboard = 15,  // tab-separated text handed to the setup's text sink
  Xlsx = 16,       // Excel 2007 workbook (Office Open XML)
  Xlsb = 17        // Excel 2007 binary workbook
};

// The option bits of a save.
enum class WriterOption : std::uint32_t {
  HeaderRow = 0x1,      // the first row holds the column headings
  DbmsMatches = 0x2,    // the data source is a server select of the same database system
  ExcelChosen = 0x4,    // Excel 5 or 8 was chosen in the save dialog
  DelimitedText = 0x8,  // the format is delimited text
};

struct WriterSetup {
  std::string fileName;  // the target; unused by the clipboard format
  std::int64_t rowCount = 0;
  int columnCount = 0;
  std::uint32_t options = 0;  // WriterOption bits
  TextEncoding encoding = TextEncoding::Utf8;
  // Receives the whole text of the clipboard format at End; its result is End's.
  std::function<bool(std::u16string text)> textSink;

  bool Has(WriterOption option) const { return (options & static_cast<std::uint32_t>(option)) != 0; }
};

// One cell. A null cell is std::monostate. A text is only read during PutValue.
using CellValue = std::variant<std::monostate, std::u16string_view, double, Decimal, DateTime>;

struct WriterColumn {
  std::u16string heading;
  int width = 0;  // characters for a string, decimal places for a decimal
  ColumnKind kind = ColumnKind::String;
  // For a number column, the most decimal places its values need at 15 significant digits, and the characters the
  // widest of them then takes, when the caller has counted them (a format of fixed places needs them before the
  // rows); -1 and 0 when not counted.
  int places = -1;
  int numberWidth = 0;
};

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  // Adds the next column; false when all columns are defined or the format cannot hold this one.
  bool DefineColumn(WriterColumn column);
  // Writes the next cell, after all columns are defined; false when the rows are complete, the value does not suit
  // the column's kind or the format cannot hold it. A failure spoils the save: End then fails.
  bool PutValue(const CellValue& value);
  // Finishes the file and puts it in place. False when any earlier step failed, fewer cells came than announced, or
  // the file could not be written; the target then keeps its earlier content. Later calls return false.
  bool End();

  const WriterSetup& Setup() const { return setup_; }
  // Why the save failed, when a cell or heading was refused: the row (or the heading), the column and what the
  // format cannot hold. Empty otherwise.
  const std::u16string& FailureReason() const { return failure_; }

 protected:
  explicit RowWriter(WriterSetup setup) : setup_(std::move(setup)) {}

  // Whether the format accepts `column` as column `index`; it may adjust the column (a cut heading).
  virtual bool AcceptColumn(int index, WriterColumn& column) = 0;
  // Called once, when the last column is defined: writes what precedes the rows.
  virtual bool BeginRows() = 0;
  // Writes one cell of row `row` (0 for the first data row) and column `column`.
  virtual bool WriteCell(std::int64_t row, int column, const CellValue& value) = 0;
  // Called after the last cell of each row.
  virtual bool EndRow(std::int64_t /*row*/) { return true; }
  // Writes what follows the rows and puts the file in place.
  virtual bool Finish() = 0;

  const WriterColumn& Column(int index) const { return columns_[static_cast<std::size_t>(index)]; }

  // Refuses what a cell holds, in data row `row` (0 for the first; -1 for the heading row) of the column headed
  // `heading`: records the reason and answers false.
  bool Refuse(std::int64_t row, std::u16string_view heading, std::string_view what);
  // Whether `text` can be written in code page 1252 and, with `oneLine`, in a one-line cell (no line break or other
  // control character but TAB); refuses it otherwise, naming the first character that cannot.
  bool FitsCodePage(std::int64_t row, std::u16string_view heading, std::u16string_view text, bool oneLine,
                    std::string_view format);
  // Whether a decimal in `value` survives as the double of a number cell of `format`: the double must give the
  // decimal back (a 64-bit key of 19 digits does not); refuses it otherwise. True for every other value.
  bool FitsNumberCell(std::int64_t row, int column, const CellValue& value, std::string_view format);
  int ColumnCount() const { return setup_.columnCount; }

 private:
  WriterSetup setup_;
  std::vector<WriterColumn> columns_;
  std::int64_t row_ = 0;
  int column_ = 0;
  bool begun_ = false;
  bool failed_ = false;
  bool ended_ = false;
  std::u16string failure_;
};

// What a format can hold: rows and columns, 0 where it sets no limit. A format that writes the heading row as a
// row of its own counts it among the rows.
struct FormatCapacity {
  std::string_view name;  // as a reader names a file of the format: "a Lotus 1-2-3 release 2 worksheet"
  std::int64_t rows = 0;
  int columns = 0;
  bool headingIsRow = true;
};
FormatCapacity CapacityOf(DataFormat format);
// A count as a reader reads it, its thousands set apart by commas: "1,048,576".
std::string CountText(std::int64_t count);

// Begins a writer of `format`; nothing when the format is unknown, the shape is negative or the format cannot hold
// it (too many rows or columns: `refusal`, when given, then says what the format holds and what there is), or when
// no file name is given for a file format.
std::unique_ptr<RowWriter> BeginRowWriter(DataFormat format, WriterSetup setup, std::u16string* refusal = nullptr);

}  // namespace rp::runtime
