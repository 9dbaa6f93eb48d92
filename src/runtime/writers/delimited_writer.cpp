// Delimited text: one line per row, ended by CR LF, fields separated by TAB (text and clipboard) or by a comma
// (CSV, RFC 4180). A field is enclosed in double quotes, each double quote in it doubled, when it holds the
// separator, CR or LF, or when it begins with a double quote (CSV also for a double quote anywhere). An empty
// field is a null value.
//
// The cells are gathered in blocks of rows; threads of the writer's own turn each block into its bytes while the
// caller gives the next rows, and the caller writes the blocks in their order.

#include <optional>
#include <variant>
#include <vector>

#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"
#include "runtime/writers/ordered_work.h"

namespace rp::runtime {

namespace {

// A text cell of a block: where its text stands among the block's texts.
struct BlockText {
  std::size_t at = 0;
  std::size_t size = 0;
};
using BlockCell = std::variant<std::monostate, BlockText, double, Decimal, DateTime>;

// How the rows' lines are made: fixed when the rows begin, and read by the threads apart from the writer.
struct LineForm {
  char16_t separator = u',';
  bool csv = false;
  bool clipboard = false;
  TextEncoding encoding = TextEncoding::Utf8;
  std::vector<ColumnKind> kinds;  // of each column
};

bool NeedsQuotes(const LineForm& form, std::u16string_view text) {
  if (!text.empty() && text.front() == u'"') {
    return true;
  }
  for (char16_t c : text) {
    if (c == form.separator || c == u'\r' || c == u'\n' || (c == u'"' && form.csv)) {
      return true;
    }
  }
  return false;
}

void AppendField(const LineForm& form, std::u16string& line, std::u16string_view text) {
  if (!NeedsQuotes(form, text)) {
    line.append(text);
    return;
  }
  line.push_back(u'"');
  for (char16_t c : text) {
    if (c == u'"') {
      line.push_back(u'"');
    }
    line.push_back(c);
  }
  line.push_back(u'"');
}

// Rows gathered for their bytes: their cells row after row, and what they become.
struct RowBlock {
  const LineForm* form = nullptr;
  std::vector<BlockCell> cells;
  std::u16string texts;  // the texts of the text cells, one after another
  std::u16string lines;  // the rows' lines for the clipboard; for a file, the row being made
  std::string bytes;     // the rows encoded, for a file
};

// Encodes a block's lines for a file.
void Encode(RowBlock& block) {
  if (!block.form->clipboard) {
    AppendEncodedText(block.bytes, block.lines, block.form->encoding);
  }
}

// Whether the bytes of the file are those of ASCII text where the text is ASCII: numbers, decimals and dates are
// then written as bytes straight away.
bool AsciiCompatible(const LineForm& form) {
  return !form.clipboard && (form.encoding == TextEncoding::Utf8 || form.encoding == TextEncoding::Ansi);
}

// The lines of a block's rows, or their bytes: done on the writer's threads, reading only the block and its form.
void Format(RowBlock& block) {
  const LineForm& form = *block.form;
  const std::size_t columns = form.kinds.size();
  const bool ascii = AsciiCompatible(form);
  for (std::size_t i = 0; i < block.cells.size(); ++i) {
    const ColumnKind kind = form.kinds[i % columns];
    const BlockCell& cell = block.cells[i];
    const bool last = i % columns + 1 == columns;
    if (const auto* text = std::get_if<BlockText>(&cell)) {
      AppendField(form, block.lines, std::u16string_view(block.texts).substr(text->at, text->size));
    } else if (ascii) {
      // The row's texts so far go before it.
      if (!block.lines.empty()) {
        Encode(block);
        block.lines.clear();
      }
      std::visit(
          [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (!std::is_same_v<T, BlockText>) AppendCellAscii(block.bytes, value, kind);
          },
          cell);
      if (last) {
        block.bytes.append("\r\n");
      } else {
        block.bytes.push_back(static_cast<char>(form.separator));
      }
      continue;
    } else if (const auto* number = std::get_if<double>(&cell)) {
      AppendCellText(block.lines, *number, kind);
    } else if (const auto* decimal = std::get_if<Decimal>(&cell)) {
      AppendCellText(block.lines, *decimal, kind);
    } else if (const auto* date = std::get_if<DateTime>(&cell)) {
      AppendCellText(block.lines, *date, kind);
    }
    if (!last) {
      block.lines.push_back(form.separator);
    } else {
      block.lines.append(u"\r\n");
    }
    // A file's rows are encoded as they end: the lines then never hold more than a row.
    if (!form.clipboard && last) {
      Encode(block);
      block.lines.clear();
    }
  }
}

class DelimitedWriter final : public RowWriter {
 public:
  DelimitedWriter(DataFormat format, WriterSetup setup, std::optional<ByteOutput> bytes)
      : RowWriter(std::move(setup)), format_(format), bytes_(std::move(bytes)), work_(kFormatters, Format) {
    // UTF-16 files start with their byte-order mark; code page 1252 and UTF-8 files have none. A write that fails
    // fails the commit.
    if (bytes_ && (Setup().encoding == TextEncoding::Utf16LE || Setup().encoding == TextEncoding::Utf16BE)) {
      bytes_->Write(ByteOrderMark(Setup().encoding));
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
    auto form = std::make_unique<LineForm>();
    form->separator = format_ == DataFormat::Csv ? u',' : u'\t';
    form->csv = format_ == DataFormat::Csv;
    form->clipboard = format_ == DataFormat::Clipboard;
    form->encoding = Setup().encoding;
    for (int c = 0; c < ColumnCount(); ++c) form->kinds.push_back(Column(c).kind);
    form_ = std::move(form);
    gathering_.form = form_.get();
    if (Setup().Has(WriterOption::HeaderRow) && ColumnCount() > 0) {
      RowBlock heading;
      heading.form = form_.get();
      for (int c = 0; c < ColumnCount(); ++c) {
        AppendField(*form_, heading.lines, Column(c).heading);
        heading.lines.push_back(c + 1 < ColumnCount() ? form_->separator : u'\r');
      }
      heading.lines.push_back(u'\n');
      Encode(heading);
      return Emit(heading);
    }
    return true;
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      if (!FitsEncoding(row, *text, Column(column))) {
        return false;
      }
      gathering_.cells.emplace_back(BlockText{gathering_.texts.size(), text->size()});
      gathering_.texts.append(*text);
    } else if (const auto* number = std::get_if<double>(&value)) {
      gathering_.cells.emplace_back(*number);
    } else if (const auto* decimal = std::get_if<Decimal>(&value)) {
      gathering_.cells.emplace_back(*decimal);
    } else if (const auto* date = std::get_if<DateTime>(&value)) {
      gathering_.cells.emplace_back(*date);
    } else {
      gathering_.cells.emplace_back(std::monostate{});
    }
    return true;
  }

  bool EndRow(std::int64_t /*row*/) override {
    return (gathering_.cells.size() < kBlockCells && gathering_.texts.size() < kBlockTexts) || HandIn();
  }

  bool Finish() override {
    // The last rows are made here, after the blocks before them: a save of a few rows starts no thread.
    while (work_.Pending() > 0) {
      if (!Emit(work_.TakeOldest())) {
        return false;
      }
    }
    Format(gathering_);
    if (!Emit(std::move(gathering_))) {
      return false;
    }
    if (format_ == DataFormat::Clipboard) {
      return Setup().textSink(std::move(clipboard_));
    }
    return bytes_->Commit();
  }

  // Hands the gathered rows to the threads, and writes the blocks done before them: all that are done, and the
  // oldest ones until no more than kBlocksAhead wait.
  bool HandIn() {
    RowBlock next;
    if (!spare_.empty()) {
      next = std::move(spare_.back());
      spare_.pop_back();
    }
    next.form = form_.get();
    work_.Hand(std::exchange(gathering_, std::move(next)));
    while (work_.Pending() > kBlocksAhead || work_.OldestDone()) {
      if (!Emit(work_.TakeOldest())) {
        return false;
      }
    }
    return true;
  }

  // Moves a block's lines to the file, or to the clipboard text, and keeps its room for a later block.
  bool Emit(RowBlock block) {
    bool ok = true;
    if (format_ == DataFormat::Clipboard) {
      clipboard_.append(block.lines);
    } else {
      ok = bytes_->Write(block.bytes);
    }
    block.cells.clear();
    block.texts.clear();
    block.lines.clear();
    block.bytes.clear();
    if (spare_.size() < kBlocksAhead) spare_.push_back(std::move(block));
    return ok;
  }

  // A block ends at the row that takes its cells or its texts past these.
  static constexpr std::size_t kBlockCells = 4 * 1024;
  static constexpr std::size_t kBlockTexts = 32 * 1024;
  // The threads that make the blocks' bytes (one keeps pace with the caller), and the blocks that may wait for them
  // or for their writing.
  static constexpr int kFormatters = 1;
  static constexpr std::size_t kBlocksAhead = 1;
  DataFormat format_;
  std::unique_ptr<const LineForm> form_;
  std::optional<ByteOutput> bytes_;
  RowBlock gathering_;
  std::vector<RowBlock> spare_;
  std::u16string clipboard_;
  // Last, so that its threads stop before what they read goes.
  OrderedWork<RowBlock> work_;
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
