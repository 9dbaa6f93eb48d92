// The definition's rows written as a "data(" clause, in the form the clause reads back.

#include <fmt/format.h>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/data/data_buffer.h"
#include "engine/data/data_syntax_writer.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

void WriteDate(RPSyntaxOutput& output, const runtime::DateTime& value) {
  output.Format("{:04d}-{:02d}-{:02d}", value.year + 1900, value.month + 1, value.day);
}
void WriteTime(RPSyntaxOutput& output, const runtime::DateTime& value) {
  output.Format("{:02d}:{:02d}:{:02d}:{:06d}", value.hour, value.minute, value.second, value.microseconds);
}

// A date-time item in the literal form of its column type. A record that has only one part (a date read into a
// date-time column) writes that part, so that it reads back as the same record.
void WriteDateTime(RPSyntaxOutput& output, ColumnType type, const runtime::DateTime& value) {
  const bool date = value.HasDate() && type != ColumnType::Time;
  const bool time = value.HasTime() && type != ColumnType::Date;
  if (!date && !time) {
    output.AppendAscii("null ");
    return;
  }
  if (date) {
    WriteDate(output, value);
  }
  if (date && time) {
    output.Append(u' ');
  }
  if (time) {
    WriteTime(output, value);
  }
  output.Append(u',');
}

struct ItemWriter {
  RPSyntaxOutput& output;
  ColumnType type;

  void operator()(std::monostate) const { output.AppendAscii("null "); }
  void operator()(const TextRef& text) const {
    output.AppendQuoted(text.View());
    output.Append(u',');
  }
  void operator()(const std::shared_ptr<RPBlobValue>&) const { output.AppendAscii("null "); }  // never stored
  void operator()(double value) const { Number(runtime::shDoubleToText(value)); }
  void operator()(float value) const { Number(runtime::shWiden(fmt::format("{}", value))); }  // shortest float text
  void operator()(std::int32_t value) const { Number(runtime::shNumberText(value)); }
  void operator()(std::uint32_t value) const { Number(runtime::shNumberText(value)); }
  void operator()(const runtime::Decimal& value) const {
    if (value.IsNull()) {
      output.AppendAscii("null ");
      return;
    }
    Number(runtime::shDecToText(value));
  }
  void operator()(const runtime::DateTime& value) const { WriteDateTime(output, type, value); }

  void Number(std::u16string_view text) const {
    output.Append(u' ');
    output.Append(text);
    output.Append(u',');
  }
};

}  // namespace

void rpWriteDataClause(RPSyntaxOutput& output, const RPTableRecord& table, const std::vector<RPStoredRow>& rows) {
  output.AppendAscii("data(");
  for (const RPStoredRow& row : rows) {
    for (int i = 1; i < table.ColumnCount() && static_cast<std::size_t>(i) < row.size(); ++i) {
      const RPColumnDef& column = table.columns[static_cast<std::size_t>(i)];
      if (!rpIsDataColumn(column)) continue;
      std::visit(ItemWriter{output, column.type}, row[static_cast<std::size_t>(i)]);
    }
  }
  output.AppendAscii(") ");
}

RPAnswer RPRecordpane::DescribeDataSyntax(RPSyntaxOutput& output) {
  output.NewAnswer();
  if (!instance_.table) {
    output.AppendAscii("data() ");
    return RPAnswer::Done;
  }
  RPTableRecord& table = *instance_.table;
  const RPDataBuffer* primary = table.primary.get();
  if (primary == nullptr || primary->RowCount() == 0) {
    // Rows not loaded into the Primary buffer yet are the definition's own.
    rpWriteDataClause(output, table, table.storedRows);
    return RPAnswer::Done;
  }
  std::vector<RPStoredRow> rows(static_cast<std::size_t>(primary->RowCount()));
  for (std::int32_t r = 0; r < primary->RowCount(); ++r) {
    RPStoredRow& row = rows[static_cast<std::size_t>(r)];
    row.resize(static_cast<std::size_t>(table.ColumnCount()));
    for (int column = 1; column < table.ColumnCount(); ++column) {
      if (!rpIsDataColumn(table.columns[static_cast<std::size_t>(column)])) continue;
      if (primary->GetItem(r, column, row[static_cast<std::size_t>(column)]) != ItemAccess::Done) {
        return RPAnswer::Refused;  // an item the swap file cannot give back: no answer that would lose it
      }
    }
  }
  rpWriteDataClause(output, table, rows);
  return RPAnswer::Done;
}

}  // namespace rp
