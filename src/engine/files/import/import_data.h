#pragma once
// Import of outside rows: the request, the reader contract that every source kind implements (text, dBASE, XML),
// and the driver that turns a reader's field texts into the values of the destination columns.

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files/text_encoding.h"

namespace rp {

struct RPInstance;

// The bits of an import request's flags word.
namespace import_flag {
inline constexpr std::uint16_t kClipboard = 0x0001, kText = 0x0002, kByExtension = 0x0004, kFile = 0x0008;
inline constexpr std::uint16_t kTab = 0x0100, kDbf = 0x0200, kXml = 0x0400, kCsv = 0x0800;
}  // namespace import_flag

// What to import: the source (a file name, or the text itself for a text source), the flags, and the ranges
// (1-based; an end of 0 or less means no limit).
struct RPImportSpec {
  std::optional<std::u16string> source;
  std::uint16_t flags = 0;
  std::int32_t startRow = 1;
  std::int32_t endRow = 0;
  std::int16_t startColumn = 1;
  std::int16_t endColumn = 0;
  std::int16_t destinationColumn = 1;
};

// Codes of the readers and the driver.
namespace import_code {
inline constexpr int kEndOfRows = -1, kEndOfRow = -2, kBadRequest = -3, kRejected = -4, kCannotOpen = -5;
inline constexpr int kBadFile = -7, kBadVersion = -10, kXmlFailure = -11, kTemplateFailure = -12;
inline constexpr int kTooLarge = -15, kNewRow = -100;
// A file that cannot be opened or read, or a clipboard without text.
inline constexpr int kNoSource = -2;
}  // namespace import_code

// The last component of a path.
std::u16string_view rpLastPathComponent(std::u16string_view name);
// The type word that a file's extension asks for (the last component's text from its last period, in any case:
// .txt 0x0108, .dbf 0x0208, .xml 0x0408, .csv 0x0808); 0 for another or no extension.
std::uint16_t rpImportKindOfExtension(std::u16string_view name);

// The number of columns of the instance's table that take imported values (no computed column, no blob column,
// no dropped column); 3 without an instance.
int rpImportColumnCount(const RPInstance* instance);
// Whether the 1-based table column takes imported values.
bool rpIsImportableColumn(const RPInstance& instance, int column);

class RPImportData {
 public:
  // `instance` may be null (a graph's import runs its own loop over the contract).
  RPImportData(RPInstance* instance, const RPImportSpec& request);
  virtual ~RPImportData() = default;
  RPImportData(const RPImportData&) = delete;
  RPImportData& operator=(const RPImportData&) = delete;

  // Moves to the next destination column: 0 becomes the destination column, any other column grows by one.
  // Answers 0, or kNewRow (XML templates) at the first field of a new row.
  virtual int NextColumn(std::int16_t& column);
  // Opens the source and positions on the start row: 0, or a negative code.
  [[nodiscard]] virtual int Open() = 0;
  virtual void Close() = 0;
  // 0: the next row is current; kEndOfRows when there is none.
  virtual int NextRow();
  // The next field of the current row into `text` (null skips it; nullopt in `text` stands for null):
  // 0, or kEndOfRow when the row has no more fields.
  virtual int NextField(std::optional<std::u16string>* text);
  virtual int SkipToStartColumn();
  virtual int SkipToStartRow();

  // Runs the whole import: the number of rows imported, or the first negative code. Rows imported before a
  // failure stay, marked new and modified.
  [[nodiscard]] int ImportRows();

  std::int32_t StartRow() const { return startRow_; }
  std::int32_t EndRow() const { return endRow_; }

 protected:
  enum class SourceKind { File = 8, Text = 2, Clipboard = 1, None = 0x80 };
  enum class NumberMode { Regional, Neutral };

  // Makes the source text (file or clipboard) ready for the text form: a clipboard or given text whole, a file's
  // text piece by piece as reading goes on.
  [[nodiscard]] int LoadSourceText();
  // Ends the reading of the source text.
  void EndSourceText();
  // Whether the text form has a character at `at`, decoding more of a file when reading has come that far.
  bool Has(std::size_t at) { return at < text_.size() || ReadMore(at); }
  // Leaves the reason of a failure of the reading as the instance's message text, or, while rows are read ahead,
  // with the row that failed.
  void Fail(const std::string& reason);
  // The format's number notation for the driver.
  virtual NumberMode Numbers() const { return NumberMode::Regional; }
  // Whether the rows may be read on a thread of their own, ahead of the driver that stores them: the reader then
  // touches nothing but its own source while it reads.
  virtual bool ReadsAhead() const { return false; }

  RPInstance* instance_;
  bool messagesOn_ = true;
  SourceKind sourceKind_ = SourceKind::None;
  std::u16string source_;
  std::int32_t startRow_;
  std::int32_t endRow_;
  std::int16_t startColumn_;
  std::int16_t endColumn_;
  std::int16_t destinationColumn_;
  std::int16_t columnCount_;
  char16_t separator_ = u'\t';
  std::uint16_t format_ = import_flag::kTab;
  char16_t decimalSeparator_ = 0;
  char16_t thousandsSeparator_ = 0;
  std::int32_t currentRow_ = 0;

  // The text form: the loaded text and where reading stands (npos: no position). A file's text holds only what
  // reading has come to: the rows already read are dropped, their lines counted.
  std::u16string text_;
  std::size_t position_ = std::u16string::npos;

 private:
  // How many bytes a file is read by at a time.
  static constexpr std::size_t kPieceBytes = 1 << 18;
  // Decodes pieces of the file until text_ reaches `at` or the file ends: whether it reached it.
  bool ReadMore(std::size_t at);
  // Where the text from `at` reaches the separator, a line end or the end of the text.
  std::size_t FieldEnd(std::size_t at);
  // At the start of a row: drops the text read before it once it is long.
  void DropReadText();
  // The line (from 1) of the file or text of the character at `offset` in text_.
  std::size_t LineAt(std::size_t offset) const;
  // The encoding of the file being opened and the length of its byte-order mark; nothing, with the failure's
  // code, for a file that cannot be read or holds no text of one encoding.
  std::optional<runtime::DetectedMark> FileEncoding(const std::string& path, int& failure);

  // Leaves the reason of a failure as the instance's message text.
  void LeaveReason(const std::string& reason);

  struct RowBlock;
  struct ColumnPlan;
  // Reads the next rows into `block` as the driver takes them (the start column skipped, each field's
  // destination column found and its value read where its column allows), until the block is full, the end row
  // is read or the source answers anything but 0: whether more rows follow. `rowsLeft` counts down the rows the
  // request still takes.
  bool ReadRows(RowBlock& block, std::span<const ColumnPlan> plans, std::int64_t& rowsLeft);

  // Where a failure's reason goes while rows are read ahead: it is left as the instance's message only once the
  // driver comes to the row that failed.
  std::string* heldFailure_ = nullptr;

  std::ifstream sourceFile_;
  std::optional<runtime::StreamingTextDecoder> decoder_;
  std::string piece_;
  bool readFailed_ = false;
  std::size_t droppedLines_ = 0;
  // The bytes of the file read so far, and its size (-1 for a text that is no file), for the progress.
  std::int64_t bytesRead_ = 0;
  std::int64_t fileBytes_ = -1;
};

}  // namespace rp
