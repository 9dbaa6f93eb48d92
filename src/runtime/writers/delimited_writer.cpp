// Delimited text: one line per row, ended by CR LF, fields separated by TAB (text and clipboard) or by a comma
// (CSV, RFC 4180). A field is enclosed in double quotes, each double quote in it doubled, when it holds the
// separator, CR or LF, or when it begins with a double quote (CSV also for a double quote anywhere). An empty
// field is a null value.

#include <optional>

#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

namespace {

class DelimitedWriter final : public RowWriter {
 public:
  DelimitedWriter(DataFormat format, WriterSetup setup, std::optional<ByteOutput> bytes)
      : RowWriter(std::move(setup)),
        format_(format),
        separator_(format == DataFormat::Csv ? u',' : u'\t'),
        bytes_(std::move(bytes)) {
    if (bytes_) {
      text_.emplace(*bytes_, Setup().encoding);
    }
  }

 private:
  // A file in code page 1252 holds only its characters.
  bool AcceptColumn(int /*index*/, WriterColumn& column) override { return FitsEncoding(-1, column.heading, column); }

  bool FitsEncoding(std::int64_t row, std::u16string_view text, const WriterColumn& column) {
    return format_ == DataFormat::Clipboard || Setup().encoding != TextEncoding::Ansi ||
           FitsCodePage(row, column.heading, text, false, "a code page 1252 file");
  }

  bool BeginRows() override {
    if (Setup().Has(WriterOption::HeaderRow) && ColumnCount() > 0) {
      for (int c = 0; c < ColumnCount(); ++c) {
        AppendField(Column(c).heading);
        line_.push_back(c + 1 < ColumnCount() ? separator_ : u'\r');
      }
      line_.push_back(u'\n');
    }
    return Drain();
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      if (!FitsEncoding(row, *text, Column(column))) {
        return false;
      }
      AppendField(*text);
    } else {
      AppendCellText(line_, value, Column(column).kind);
    }
    if (column + 1 < ColumnCount()) {
      line_.push_back(separator_);
    }
    return true;
  }

  bool EndRow(std::int64_t /*row*/) override {
    line_.append(u"\r\n");
    return line_.size() < kLineChunk || Drain();
  }

  bool Finish() override {
    if (!Drain()) {
      return false;
    }
    if (format_ == DataFormat::Clipboard) {
      return Setup().textSink(std::move(clipboard_));
    }
    return text_->Flush() && bytes_->Commit();
  }

  bool NeedsQuotes(std::u16string_view text) const {
    if (!text.empty() && text.front() == u'"') {
      return true;
    }
    for (char16_t c : text) {
      if (c == separator_ || c == u'\r' || c == u'\n' || (c == u'"' && format_ == DataFormat::Csv)) {
        return true;
      }
    }
    return false;
  }

  void AppendField(std::u16string_view text) {
    if (!NeedsQuotes(text)) {
      line_.append(text);
      return;
    }
    line_.push_back(u'"');
    for (char16_t c : text) {
      if (c == u'"') {
        line_.push_back(u'"');
      }
      line_.push_back(c);
    }
    line_.push_back(u'"');
  }

  // Moves the gathered lines to the file, or to the clipboard text.
  bool Drain() {
    if (format_ == DataFormat::Clipboard) {
      clipboard_.append(line_);
      line_.clear();
      return true;
    }
    text_->Write(line_);
    line_.clear();
    return text_->FlushWhenFull();
  }

  static constexpr std::size_t kLineChunk = 16 * 1024;
  DataFormat format_;
  char16_t separator_;
  std::optional<ByteOutput> bytes_;
  std::optional<TextOutput> text_;
  std::u16string line_;
  std::u16string clipboard_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeDelimitedWriter(DataFormat format, WriterSetup setup) {
  std::optional<ByteOutput> bytes;
  if (format != DataFormat::Clipboard) {
    bytes = ByteOutput::Begin(setup.fileName);
    if (!bytes) {
      return nullptr;
    }
  }
  return std::make_unique<DelimitedWriter>(format, std::move(setup), std::move(bytes));
}

}  // namespace rp::runtime
