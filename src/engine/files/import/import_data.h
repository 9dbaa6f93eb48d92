#pragma once
// Import of outside rows: the request, the reader contract that every source kind implements (text, dBASE, XML),
// and the driver that turns a reader's field texts into the values of the destination columns.

#include <cstdint>
#include <optional>
#include <string>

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
  virtual int Open() = 0;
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
  int ImportRows();

  std::int32_t StartRow() const { return startRow_; }
  std::int32_t EndRow() const { return endRow_; }

 protected:
  enum class SourceKind { File = 8, Text = 2, Clipboard = 1, None = 0x80 };
  enum class NumberMode { Regional, Neutral };

  // Loads the whole source text (file or clipboard) for the text form.
  int LoadSourceText();
  // A file's text: UTF-16 or UTF-8 by its byte-order mark, else UTF-8 when well formed, else code page 1252 when it
  // holds no UTF-8 sequence at all. Nothing for a file that holds UTF-8 sequences and a byte that is no UTF-8,
  // with the line of that byte as the failure's reason.
  std::optional<std::u16string> DecodeFileText(std::string_view bytes);
  // Leaves the reason of a failure as the instance's message text.
  void Fail(const std::string& reason);
  // The format's number notation for the driver.
  virtual NumberMode Numbers() const { return NumberMode::Regional; }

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

  // The text form: the loaded text and where reading stands (npos: no position).
  std::u16string text_;
  std::size_t position_ = std::u16string::npos;
};

}  // namespace rp
