// SQL: a CREATE TABLE statement named after the file (its last path component without the extension), then one
// INSERT statement per row. Names are quoted identifiers and texts are string literals, each with its quote
// character doubled; dates, times and date-times are ISO literals; a null is NULL. A text holding U+0000, which
// no string literal can carry, fails its value.

#include <fmt/format.h>

#include <optional>

#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

namespace {

void AppendQuoted(std::u16string& out, std::u16string_view text, char16_t quote) {
  out.push_back(quote);
  for (char16_t c : text) {
    if (c == quote) {
      out.push_back(quote);
    }
    out.push_back(c);
  }
  out.push_back(quote);
}

// The table's name: the last path component without its extension; "data" when nothing is left.
std::u16string TableName(std::string_view fileName) {
  std::string_view name = fileName.substr(fileName.find_last_of('/') + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  return name.empty() ? u"data" : Utf8ToUtf16(name);
}

std::string SqlType(const WriterColumn& column) {
  switch (column.kind) {
    case ColumnKind::String:
      return fmt::format("VARCHAR({})", std::max(column.width, 1));
    case ColumnKind::Number:
      return "DOUBLE PRECISION";
    case ColumnKind::Decimal:
      return fmt::format("DECIMAL(31,{})", std::min(column.width, kDecimalMaxScale));
    case ColumnKind::DateTime:
      return "TIMESTAMP";
    case ColumnKind::Date:
      return "DATE";
    case ColumnKind::Time:
      return "TIME";
  }
  return "VARCHAR(1)";
}

class SqlWriter final : public RowWriter {
 public:
  SqlWriter(WriterSetup setup, ByteOutput bytes)
      : RowWriter(std::move(setup)), bytes_(std::move(bytes)), text_(*bytes_, Setup().encoding) {
    AppendQuoted(table_, TableName(Setup().fileName), u'"');
  }

 private:
  bool AcceptColumn(int /*index*/, WriterColumn& column) override {
    return !column.heading.empty() && column.heading.find(u'\0') == std::u16string::npos &&
           (Setup().encoding != TextEncoding::Ansi ||
            FitsCodePage(-1, column.heading, column.heading, false, "a code page 1252 file"));
  }

  bool BeginRows() override {
    if (ColumnCount() == 0) {
      return false;  // a table needs a column
    }
    std::u16string statement = u"CREATE TABLE " + table_ + u" (";
    for (int c = 0; c < ColumnCount(); ++c) {
      AppendQuoted(statement, Column(c).heading, u'"');
      statement.push_back(u' ');
      const std::string type = SqlType(Column(c));
      statement.append(type.begin(), type.end());
      statement.append(c + 1 < ColumnCount() ? u", " : u");\n");
    }
    text_.Write(statement);
    return true;
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    line_.append(column == 0 ? u"INSERT INTO " + table_ + u" VALUES (" : u", ");
    if (std::holds_alternative<std::monostate>(value)) {
      line_.append(u"NULL");
    } else if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      if (text->find(u'\0') != std::u16string_view::npos) {
        return Refuse(row, Column(column).heading, "a NUL character (U+0000) cannot stand in a string literal");
      }
      if (Setup().encoding == TextEncoding::Ansi &&
          !FitsCodePage(row, Column(column).heading, *text, false, "a code page 1252 file")) {
        return false;
      }
      AppendQuoted(line_, *text, u'\'');
    } else if (std::holds_alternative<DateTime>(value)) {
      line_.push_back(u'\'');
      AppendCellText(line_, value, Column(column).kind);
      line_.push_back(u'\'');
    } else {
      AppendCellText(line_, value, Column(column).kind);
    }
    return true;
  }

  bool EndRow(std::int64_t /*row*/) override {
    line_.append(u");\n");
    text_.Write(line_);
    line_.clear();
    return text_.FlushWhenFull();
  }

  bool Finish() override { return text_.Flush() && bytes_->Commit(); }

  std::optional<ByteOutput> bytes_;
  TextOutput text_;
  std::u16string table_;
  std::u16string line_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeSqlWriter(WriterSetup setup) {
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<SqlWriter>(std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
