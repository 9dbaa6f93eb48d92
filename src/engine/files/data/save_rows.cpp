/*
 * Turns a save type into a writer format, then streams the table's primary buffer through a row
 * writer one cell at a time. Checks that need only the table and the request come first, so a
 * refused save never begins a writer. After that the order is fixed: set up the writer, define
 * every column, put the cells row by row, end the writer. The list of column numbers gathered at
 * the start drives both the definitions and the cells, which keeps the two in step. Any failure
 * yields -1.
 */
#include "engine/files/data/save_rows.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "runtime/progress/step_progress.h"
#include "runtime/text/case_mapping.h"
#include "runtime/value/number_text.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/row_writer.h"

namespace rp {

namespace {

using runtime::CellValue;
using runtime::ColumnKind;
using runtime::DataFormat;
using runtime::WriterColumn;
using runtime::WriterOption;

// The most rows an Excel 2007 workbook is given.
constexpr std::int32_t kMaxWorkbookRows = 999999;

// Maps a save type to its writer format; no value means that another output handles the type. Both
// the type query and the save go through here, so they cannot disagree.
std::optional<DataFormat> FormatOf(int type) {
  switch (type) {
    case 1:
      return DataFormat::Excel2;
    case 2:
      return DataFormat::Text;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      // Types 3 to 10 are cast straight across, so those DataFormat enumerators must keep the
      // numbers of the save types.
      return static_cast<DataFormat>(type);
    case 11:
      return DataFormat::Clipboard;
    case 15:
      return DataFormat::Excel5;
    case 20:
      return DataFormat::Excel8;
    case 22:
      return DataFormat::Xlsx;
    case 23:
      return DataFormat::Xlsb;
    default:
      // Types such as 0, -3 or 24 become text, while a gap inside the range, such as 12 or 21,
      // falls through to no value.
      if (type < 1 || type > 23) {
        return DataFormat::Text;
      }
      return std::nullopt;  // the report file, metafile, HTML, XML, XSL-FO and PDF outputs
  }
}

// Besides the dropped, timestamp and blob columns, those of type Row are left out too.
bool IsExportable(const RPColumnDef& column) {
  return !column.IsDropped() && column.type != ColumnType::Timestamp && !IsBlobType(column.type) &&
         column.type != ColumnType::Row;
}

// `number` is the column's place in the table, not in the file: if column 2 is skipped, an unnamed
// third column is still headed "col_3".
WriterColumn DescribeColumn(const RPColumnDef& column, int number) {
  WriterColumn described;
  std::u16string_view heading = !column.dbName.empty() ? column.dbName : column.name;
  // "sales.orders.id" is headed "id"; a name that ends with a period leaves nothing and takes the
  // numbered heading.
  if (const std::size_t dot = heading.find_last_of(u'.'); dot != std::u16string_view::npos) {
    heading = heading.substr(dot + 1);
  }
  described.heading = heading.empty() ? runtime::Utf8ToUtf16(fmt::format("col_{}", number)) : std::u16string(heading);
  switch (column.type) {
    case ColumnType::Char:
      described.kind = ColumnKind::String;
      // A size of 21 gives a width of 20; the floor keeps a size of 0 from giving -1.
      described.width = std::max(column.size - 1, 0);
      break;
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      // The cast relies on ColumnKind and ColumnType giving these three types the same numbers.
      described.kind = static_cast<ColumnKind>(column.type);
      described.width = column.size;
      break;
    case ColumnType::Decimal:
      described.kind = ColumnKind::Decimal;
      // For a decimal, the width carries the number of decimals, not a length.
      described.width = column.decimals;
      break;
    default:
      described.kind = ColumnKind::Number;
      described.width = 8;
      break;
  }
  return described;
}

// The cell of a value a row holds; a text stays valid while the item does.
template <class T>
CellValue CellOfHeld(const T& value) {
  if constexpr (std::is_same_v<T, TextRef>) {
    return value.View();
  } else if constexpr (std::is_same_v<T, float>) {
    return runtime::shRealAsDouble(value);  // 37.62, not the digits of the double it widens to
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>) {
    // A double holds every 32-bit integer exactly, so nothing is rounded.
    return static_cast<double>(value);
  } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, runtime::DateTime> ||
                       std::is_same_v<T, runtime::Decimal>) {
    return value;
  } else {
    // Any other alternative of the item ends here as an empty cell, so a new value type needs a
    // branch of its own or its values vanish without an error.
    return std::monostate{};
  }
}

CellValue CellOf(const RPItemValue& item) {
  return std::visit([](const auto& value) { return CellOfHeld(value); }, item);
}

bool SqlSourceOfTheSameDbms(const RPTableRecord& table) {
  return (table.sourceKind == SourceKind::Sql || table.sourceKind == SourceKind::Procedure) &&
         runtime::shFoldText(table.connection.dbms) == runtime::shFoldText(u"zelvix");
}

}  // namespace

bool rpIsRowSaveType(int type) {
  return FormatOf(type).has_value();
}

std::int32_t rpSaveRows(RPTableRecord& table, const RPSaveRowsRequest& request, std::u16string* failure) {
  const std::optional<DataFormat> format = FormatOf(request.type);
  if (!format || !table.primary) {
    return -1;
  }
  std::vector<int> columns;
  // Counting starts at 1, so the entry at index 0 is never exported.
  for (int c = 1; c < table.ColumnCount(); ++c) {
    if (IsExportable(table.columns[static_cast<std::size_t>(c)])) {
      columns.push_back(c);
    }
  }
  const std::int32_t rows = table.primary->RowCount();
  if (columns.empty()) {
    if (failure != nullptr) *failure = u"the rows have no column that can be saved";
    return -1;
  }
  // 999,999 rows pass and 1,000,000 are refused; a header row is not counted here.
  if ((*format == DataFormat::Xlsx || *format == DataFormat::Xlsb) && rows > kMaxWorkbookRows) {
    if (failure != nullptr) {
      *failure = runtime::Utf8ToUtf16(fmt::format("an Excel 2007 workbook is given at most {} rows, and there are {}",
                                                  runtime::CountText(kMaxWorkbookRows), runtime::CountText(rows)));
    }
    return -1;
  }
  runtime::WriterSetup setup;
  setup.fileName = request.fileName;
  setup.rowCount = rows;
  setup.columnCount = static_cast<int>(columns.size());
  setup.encoding = request.encoding;
  setup.textSink = request.clipboard;
  if (request.headerRow) {
    setup.options |= static_cast<std::uint32_t>(WriterOption::HeaderRow);
  }
  if (*format == DataFormat::Text || *format == DataFormat::Csv || *format == DataFormat::Dif ||
      *format == DataFormat::Sql) {
    setup.options |= static_cast<std::uint32_t>(WriterOption::DelimitedText);
  }
  if (*format == DataFormat::Sql && SqlSourceOfTheSameDbms(table)) {
    setup.options |= static_cast<std::uint32_t>(WriterOption::DbmsMatches);
  }
  if (*format == DataFormat::Excel5 || *format == DataFormat::Excel8) {
    setup.options |= static_cast<std::uint32_t>(WriterOption::ExcelChosen);
  }
  // `setup` is moved away here, so every option must be set before this call.
  std::unique_ptr<runtime::RowWriter> writer = runtime::BeginRowWriter(*format, std::move(setup), failure);
  if (!writer) {
    return -1;
  }
  RPItemValue item;
  for (int c : columns) {
    WriterColumn described = DescribeColumn(table.columns[static_cast<std::size_t>(c)], c);
    // This costs one extra pass over the rows for each number column, before any row is written.
    if (described.kind == ColumnKind::Number && (*format == DataFormat::DBase2 || *format == DataFormat::DBase3)) {
      // A dBASE number field keeps a fixed number of places: as many as the column's values need.
      described.places = 0;
      int whole = 0;
      for (std::int32_t r = 0; r < rows; ++r) {
        // An item that cannot be read is merely passed over while measuring; the writing loop
        // reads it again and decides whether the save fails.
        if (table.primary->GetItem(r, c, item) == ItemAccess::Done) {
          const CellValue cell = CellOf(item);
          if (const auto* number = std::get_if<double>(&cell)) {
            const runtime::NumberShape shape = runtime::ShapeOfNumber(*number);
            described.places = std::max(described.places, shape.places);
            whole = std::max(whole, shape.whole);
          }
        }
      }
      // The widest whole part and the longest fraction may come from different rows: shapes of 4
      // whole and 0 places, and of 1 whole and 3 places, give 4 + 3 + 1 = 8, the 1 being for the
      // point. Without places no point is counted.
      described.numberWidth = whole + (described.places > 0 ? described.places + 1 : 0);
    }
    if (!writer->DefineColumn(std::move(described))) {
      writer->End();
      if (failure != nullptr) *failure = writer->FailureReason();
      return -1;
    }
  }
  runtime::StepProgress progress(runtime::StepActivity::SavingRows, rows);
  for (std::int32_t r = 0; r < rows; ++r) {
    progress.Advance(r);
    for (int c : columns) {
      // The item is read where the row holds it: a text is not shared once more for the moment it is written.
      bool put = false;
      // `put` stays false unless the visitor runs and the writer takes the cell, so both the read
      // and the write are checked below.
      const ItemAccess read = table.primary->VisitItemOrOriginal(
          r, c, false, [&](const auto& value) { put = writer->PutValue(CellOfHeld(value)); });
      if (read != ItemAccess::Done || !put) {
        writer->End();
        if (failure != nullptr) *failure = writer->FailureReason();
        return -1;
      }
    }
  }
  // Inside the loop the count reported is of the rows before the current one; this call reports
  // the last row as done.
  progress.Advance(rows);
  // The save counts only once the writer has ended well. An empty buffer returns 0, which is a
  // success, so callers must test for -1.
  return writer->End() ? rows : -1;
}

}  // namespace rp
