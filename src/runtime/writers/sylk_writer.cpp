// SYLK: an ID record, the bounds record, one C record per non-null cell ("C;Y<row>;X<column>;K<value>", rows and
// columns counted from 1, a text as K"..." with each ";" doubled), and the E record. Lines end with CR LF, texts are
// in code page 1252. A text with a line break or another control character fails its value.

#include <fmt/format.h>

#include <optional>

#include "runtime/text/text_basics.h"
#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

namespace {

class SylkWriter final : public RowWriter {
 public:
  SylkWriter(WriterSetup setup, ByteOutput bytes)
      : RowWriter(std::move(setup)), bytes_(std::move(bytes)), text_(*bytes_, TextEncoding::Ansi) {}

 private:
  std::int64_t FirstDataRow() const { return Setup().Has(WriterOption::HeaderRow) ? 2 : 1; }

  bool AcceptColumn(int /*index*/, WriterColumn& column) override {
    return FitsCodePage(-1, column.heading, column.heading, true, "SYLK");
  }

  bool BeginRows() override {
    const std::int64_t rows = Setup().rowCount + FirstDataRow() - 1;
    text_.WriteAscii(fmt::format("ID;PRECORDPANE;N;E\r\nB;Y{};X{}\r\n", rows, ColumnCount()));
    if (FirstDataRow() == 2) {
      for (int c = 0; c < ColumnCount(); ++c) {
        WriteText(1, c, Column(c).heading);
      }
    }
    return text_.FlushWhenFull();
  }

  void WriteText(std::int64_t row, int column, std::u16string_view text) {
    text_.WriteAscii(fmt::format("C;Y{};X{};K\"", row, column + 1));
    for (char16_t c : text) {
      if (c == u';') {
        text_.Write(u';');
      }
      text_.Write(c);
    }
    text_.WriteAscii("\"\r\n");
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    const std::int64_t y = row + FirstDataRow();
    if (std::holds_alternative<std::monostate>(value)) {
      return true;
    }
    if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      if (!FitsCodePage(row, Column(column).heading, *text, true, "SYLK")) {
        return false;
      }
      WriteText(y, column, *text);
    } else if (std::holds_alternative<DateTime>(value)) {
      cell_.clear();
      AppendCellText(cell_, value, Column(column).kind);
      WriteText(y, column, cell_);
    } else {
      cell_.clear();
      shAppendAscii(cell_, fmt::format("C;Y{};X{};K", y, column + 1));
      AppendCellText(cell_, value, Column(column).kind);
      cell_.append(u"\r\n");
      text_.Write(cell_);
    }
    return text_.FlushWhenFull();
  }

  bool Finish() override {
    text_.WriteAscii("E\r\n");
    return text_.Flush() && bytes_->Commit();
  }

  std::optional<ByteOutput> bytes_;
  TextOutput text_;
  std::u16string cell_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeSylkWriter(WriterSetup setup) {
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<SylkWriter>(std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
