// DIF: the header (TABLE, VECTORS = columns, TUPLES = rows, DATA), then per row a BOT special value followed by one
// value per column: a number as "0,<number>" and "V", a text as "1,0" and the text in double quotes (each double
// quote doubled), a null as an empty text; the EOD special value ends the data. Lines end with CR LF, texts are in
// code page 1252. A text with a line break or another control character fails its value.

#include <fmt/format.h>

#include <optional>

#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

namespace {

class DifWriter final : public RowWriter {
 public:
  DifWriter(WriterSetup setup, ByteOutput bytes)
      : RowWriter(std::move(setup)), bytes_(std::move(bytes)), text_(*bytes_, TextEncoding::Ansi) {}

 private:
  bool AcceptColumn(int /*index*/, WriterColumn& column) override {
    return FitsCodePage(-1, column.heading, column.heading, true, "DIF");
  }

  bool BeginRows() override {
    const bool header = Setup().Has(WriterOption::HeaderRow);
    text_.WriteAscii(
        fmt::format("TABLE\r\n0,1\r\n\"RECORDPANE\"\r\nVECTORS\r\n0,{}\r\n\"\"\r\nTUPLES\r\n0,{}\r\n\"\"\r\n"
                    "DATA\r\n0,0\r\n\"\"\r\n",
                    ColumnCount(), Setup().rowCount + (header ? 1 : 0)));
    if (header && ColumnCount() > 0) {
      text_.WriteAscii("-1,0\r\nBOT\r\n");
      for (int c = 0; c < ColumnCount(); ++c) {
        WriteText(Column(c).heading);
      }
    }
    return text_.FlushWhenFull();
  }

  void WriteText(std::u16string_view text) {
    text_.WriteAscii("1,0\r\n\"");
    for (char16_t c : text) {
      if (c == u'"') {
        text_.Write(u'"');
      }
      text_.Write(c);
    }
    text_.WriteAscii("\"\r\n");
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    if (column == 0) {
      text_.WriteAscii("-1,0\r\nBOT\r\n");
    }
    if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      if (!FitsCodePage(row, Column(column).heading, *text, true, "DIF")) {
        return false;
      }
      WriteText(*text);
    } else if (std::holds_alternative<double>(value) || std::holds_alternative<Decimal>(value)) {
      cell_.assign(u"0,");
      AppendCellText(cell_, value, Column(column).kind);
      cell_.append(u"\r\nV\r\n");
      text_.Write(cell_);
    } else {
      cell_.clear();
      AppendCellText(cell_, value, Column(column).kind);
      WriteText(cell_);
    }
    return text_.FlushWhenFull();
  }

  bool Finish() override {
    text_.WriteAscii("-1,0\r\nEOD\r\n");
    return text_.Flush() && bytes_->Commit();
  }

  std::optional<ByteOutput> bytes_;
  TextOutput text_;
  std::u16string cell_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeDifWriter(WriterSetup setup) {
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<DifWriter>(std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
