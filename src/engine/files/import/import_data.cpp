#include "engine/files/import/import_data.h"
#include "engine/gobs/graph_cache.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iterator>
#include <span>
#include <vector>

#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/accept_text.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_text.h"
#include "engine/data/nested_report.h"
#include "engine/data/new_row.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/row_sort.h"
#include "engine/data/shared_texts.h"
#include "engine/data/table_record.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/clipboard.h"
#include "platform/window/message_box.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/progress/step_progress.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/threads/read_ahead.h"

namespace rp {
namespace {

// The current-column value for no column.
constexpr std::uint16_t kNoEntry = 65535;

bool IsLineEnd(char16_t c) {
  return c == u'\r' || c == u'\n';
}

// The line (from 1) of the character at `offset`: CR, LF and CR LF each end a line.
template <class Text>
std::size_t LineOf(const Text& text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

// The current-column value of a column: its place in the tab order (the last one that shows it), or kNoEntry.
std::uint16_t TabEntryOf(const RPTableRecord& table, std::int16_t column) {
  std::uint16_t entry = kNoEntry;
  const RPObjectRecord* object = table.columns[static_cast<std::size_t>(column)].columnObject;
  for (std::size_t i = 0; i < table.tabOrder.size(); ++i) {
    if (table.tabOrder[i] == object) {
      entry = static_cast<std::uint16_t>(i);
    }
  }
  return entry;
}

// Switches the table's current row and column (its tab entry) for the time of a conversion.
class CurrentItemScope {
 public:
  CurrentItemScope(RPTableRecord& table, std::int32_t row, std::uint16_t entry)
      : table_(table), row_(table.currentRow), entry_(table.currentEntry) {
    table.currentRow = row;
    table.currentEntry = entry;
  }
  ~CurrentItemScope() {
    table_.currentRow = row_;
    table_.currentEntry = entry_;
  }
  CurrentItemScope(const CurrentItemScope&) = delete;
  CurrentItemScope& operator=(const CurrentItemScope&) = delete;

 private:
  RPTableRecord& table_;
  std::int32_t row_;
  std::uint16_t entry_;
};

// Asks whether to go on after a rejected field: true for Yes.
bool AskToContinue(RPInstance& instance) {
  const std::u16string caption =
      !instance.messageTitle.empty()
          ? instance.messageTitle
          : runtime::MessageText(runtime::string_id::kRecordpaneError159).value_or(u"Recordpane Error");
  const std::u16string text =
      runtime::MessageText(runtime::string_id::kItemValidationErrorOnIMPORTContinueIMPORT).value_or(u"");
  return platform::MessageBox(platform::Hwnd{}, text, caption,
                              platform::MB_TASKMODAL | platform::MB_YESNO | platform::MB_ICONQUESTION) ==
         platform::IDYES;
}

// The view catches up with the imported rows: layout, the rows on screen, the scroll bars and a repaint, and the
// editor when the rows came into an empty buffer.
void CatchUpView(RPInstance& instance, bool wasEmpty) {
  if (instance.presentation == nullptr) {
    return;
  }
  instance.presentation->InvalidateLayout();
  rpComputeVisibleRows(instance);
  RPScrollService(instance).UpdateScrollBars();
  RPRenderingEngine* engine = rpRenderer(instance);
  if (engine != nullptr) {
    engine->Invalidate(instance.window, nullptr, true);
  }
  const RPTableRecord* table = instance.table.get();
  if (wasEmpty && table != nullptr && table->currentEntry != kNoEntry) {
    instance.presentation->RefreshEditControl(table->currentRow, static_cast<std::int16_t>(table->currentEntry), false,
                                              false, -1, false);
  }
  if (engine != nullptr) {
    engine->Update(instance.window);
  }
  rpRichTextRelayout(instance);
}

// Why a field was refused: the source row, the column and the value (cut when long).
std::string RefusalReason(std::int32_t sourceRow, const RPColumnDef& column, const std::optional<std::u16string>& text,
                          bool converted) {
  constexpr std::size_t kShown = 40;
  std::string value = "null";
  if (text) {
    const bool cut = text->size() > kShown;
    std::size_t length = std::min(text->size(), kShown);
    if (cut && length > 0 && (*text)[length - 1] >= 0xD800 && (*text)[length - 1] <= 0xDBFF) {
      --length;  // not half a character
    }
    value = "\"" + runtime::Utf16ToUtf8(text->substr(0, length)) + (cut ? "..." : "") + "\"";
  }
  return fmt::format("row {}, column \"{}\": the value {} {}", sourceRow, runtime::Utf16ToUtf8(column.name), value,
                     converted ? "fails the column's validation" : "does not fit the column");
}

}  // namespace

std::u16string_view rpLastPathComponent(std::u16string_view name) {
  const std::size_t slash = name.rfind(u'/');
  return slash == std::u16string_view::npos ? name : name.substr(slash + 1);
}

std::uint16_t rpImportKindOfExtension(std::u16string_view name) {
  const std::u16string_view last = rpLastPathComponent(name);
  const std::size_t dot = last.rfind(u'.');
  if (dot == std::u16string_view::npos) {
    return 0;
  }
  const std::u16string extension = runtime::shLowerText(last.substr(dot));
  if (extension == u".txt") {
    return 0x0108;
  }
  if (extension == u".dbf") {
    return 0x0208;
  }
  if (extension == u".xml") {
    return 0x0408;
  }
  if (extension == u".csv") {
    return 0x0808;
  }
  return 0;
}

bool rpIsImportableColumn(const RPInstance& instance, int column) {
  if (instance.table == nullptr || column < 1 || column >= instance.table->ColumnCount()) {
    return false;
  }
  const RPColumnDef& def = instance.table->columns[static_cast<std::size_t>(column)];
  return def.compute == nullptr && def.type != ColumnType::Blob && !def.IsDropped();
}

int rpImportColumnCount(const RPInstance* instance) {
  if (instance == nullptr) {
    return 3;
  }
  int count = 0;
  const int columns = instance->table != nullptr ? instance->table->ColumnCount() : 0;
  for (int c = 1; c < columns; ++c) {
    count += rpIsImportableColumn(*instance, c) ? 1 : 0;
  }
  return count;
}

RPImportData::RPImportData(RPInstance* instance, const RPImportSpec& request) : instance_(instance) {
  messagesOn_ = instance == nullptr || !instance->state2.Has(State2::NoMessageBoxes);
  if (request.flags & import_flag::kFile) {
    sourceKind_ = SourceKind::File;
  } else if (request.flags & import_flag::kText) {
    sourceKind_ = SourceKind::Text;
  } else if (request.flags & import_flag::kClipboard) {
    sourceKind_ = SourceKind::Clipboard;
  }
  source_ = request.source.value_or(u"");
  if (sourceKind_ == SourceKind::Text && source_.starts_with(u"\uFEFF")) {
    source_.erase(0, 1);
  }
  startRow_ = request.startRow;
  endRow_ = request.endRow <= 0 ? INT32_MAX : request.endRow;
  startColumn_ = request.startColumn <= 0 ? std::int16_t{1} : request.startColumn;
  destinationColumn_ = request.destinationColumn < 1 ? std::int16_t{1} : request.destinationColumn;
  columnCount_ = static_cast<std::int16_t>(rpImportColumnCount(instance));
  const int fitting = startColumn_ - destinationColumn_ + columnCount_;
  endColumn_ = static_cast<std::int16_t>(request.endColumn > 0 && request.endColumn <= fitting ? request.endColumn
                                                                                               : fitting + 1);
  if (request.flags & import_flag::kCsv) {
    separator_ = u',';
    format_ = import_flag::kCsv;
  } else if (request.flags & import_flag::kXml) {
    format_ = import_flag::kXml;
  }
  if (instance != nullptr && instance->presentation != nullptr) {
    const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
    decimalSeparator_ = regional.decimalSeparator;
    thousandsSeparator_ = regional.thousandSeparator;
  }
  currentRow_ = startRow_;
}

int RPImportData::NextColumn(std::int16_t& column) {
  column = column == 0 ? destinationColumn_ : static_cast<std::int16_t>(column + 1);
  return 0;
}

int RPImportData::LoadSourceText() {
  bytesRead_ = 0;
  fileBytes_ = -1;
  if (sourceKind_ == SourceKind::Clipboard) {
    std::optional<std::u16string> text = platform::GetClipboardText();
    if (!text) {
      return import_code::kNoSource;
    }
    text_ = std::move(*text);
    if (text_.starts_with(u"\uFEFF")) {
      text_.erase(0, 1);
    }
  } else if (sourceKind_ == SourceKind::Text) {
    text_ = source_;  // a copy: the caller keeps its own text
  } else if (sourceKind_ == SourceKind::File) {
    const std::string path = runtime::Utf16ToUtf8(source_);
    int failure = 0;
    const std::optional<runtime::DetectedMark> encoding = FileEncoding(path, failure);
    if (!encoding) {
      return failure;
    }
    text_.clear();
    sourceFile_.open(path, std::ios::binary);
    if (!sourceFile_.is_open() || !sourceFile_.seekg(static_cast<std::streamoff>(encoding->length))) {
      return import_code::kNoSource;
    }
    decoder_.emplace(encoding->encoding);
    readFailed_ = false;
    droppedLines_ = 0;
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, unknown);
    fileBytes_ = unknown ? -1 : static_cast<std::int64_t>(size);
    bytesRead_ = static_cast<std::int64_t>(encoding->length);
  } else {
    return import_code::kBadRequest;
  }
  position_ = 0;
  return 0;
}

void RPImportData::EndSourceText() {
  text_.clear();
  text_.shrink_to_fit();
  position_ = std::u16string::npos;
  decoder_.reset();
  sourceFile_.close();
  piece_ = std::string();
}

std::optional<runtime::DetectedMark> RPImportData::FileEncoding(const std::string& path, int& failure) {
  // The whole file is read once before any row: a read that stops before the end (a read error, a directory) is a
  // failure, never a short import, and the encoding is that of all its bytes. UTF-8 (marked, or unmarked and well
  // formed) or code page 1252 (no UTF-8 sequence at all); a file with UTF-8 sequences and a byte that is no UTF-8
  // is neither, and reading it as either would change its text.
  failure = import_code::kNoSource;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  piece_.resize(kPieceBytes);
  std::optional<runtime::DetectedMark> mark;
  runtime::StreamingUtf8Scan scan;
  std::uint64_t textBytes = 0;
  for (bool first = true;; first = false) {
    file.read(piece_.data(), static_cast<std::streamsize>(piece_.size()));
    if (file.bad()) {
      return std::nullopt;
    }
    std::string_view bytes(piece_.data(), static_cast<std::size_t>(file.gcount()));
    if (first) {
      mark = runtime::DetectByteOrderMark(bytes);
      bytes.remove_prefix(mark ? mark->length : 0);
    }
    textBytes += bytes.size();
    if (!mark || mark->encoding == runtime::TextEncoding::Utf8) {
      scan.Feed(bytes);
    }
    if (file.eof()) {
      break;
    }
  }
  if (mark && mark->encoding != runtime::TextEncoding::Utf8) {
    // A UTF-16 file that ends with half a unit was cut short: its last character is not what it held.
    if (textBytes % 2 != 0) {
      Fail("the file ends inside a character: its UTF-16 text is cut short");
      failure = import_code::kBadFile;
      return std::nullopt;
    }
    return mark;
  }
  const runtime::Utf8Scan found = scan.Finish();
  if (found.firstBad == std::string_view::npos) {
    return runtime::DetectedMark{runtime::TextEncoding::Utf8, mark ? mark->length : 0};
  }
  if (!mark && !found.sequences) {
    return runtime::DetectedMark{runtime::TextEncoding::Ansi, 0};
  }
  // The line of the byte is counted on the whole text, read again only for this message.
  const std::optional<std::string> whole = runtime::ReadWholeFile(path);
  if (whole) {
    const std::string_view body = std::string_view(*whole).substr(mark ? mark->length : 0);
    if (found.firstBad < body.size()) {
      Fail(fmt::format("line {}: the byte 0x{:02X} is no UTF-8, though the file holds UTF-8 text",
                       LineOf(body, found.firstBad), static_cast<unsigned char>(body[found.firstBad])));
      failure = import_code::kBadFile;
    }
  }
  return std::nullopt;
}

bool RPImportData::ReadMore(std::size_t at) {
  while (decoder_ && at >= text_.size()) {
    sourceFile_.read(piece_.data(), static_cast<std::streamsize>(piece_.size()));
    if (sourceFile_.bad()) {
      readFailed_ = true;
      decoder_.reset();
      return false;
    }
    const auto count = static_cast<std::size_t>(sourceFile_.gcount());
    bytesRead_ += static_cast<std::int64_t>(count);
    decoder_->Feed(std::string_view(piece_.data(), count), text_);
    if (sourceFile_.eof()) {
      decoder_->Finish(text_);
      decoder_.reset();
    }
  }
  return at < text_.size();
}

void RPImportData::DropReadText() {
  // Called at a row start: the text before it ends with a whole line end.
  constexpr std::size_t kKept = 1 << 17;
  if (sourceKind_ != SourceKind::File || position_ == std::u16string::npos || position_ < kKept) {
    return;
  }
  droppedLines_ = LineAt(position_) - 1;
  text_.erase(0, position_);
  position_ = 0;
}

std::size_t RPImportData::FieldEnd(std::size_t at) {
  for (;;) {
    const char16_t* const text = text_.data();
    const std::size_t size = text_.size();
    while (at < size && text[at] != separator_ && !IsLineEnd(text[at])) {
      ++at;
    }
    if (at < size || !ReadMore(at)) {
      return at;
    }
  }
}

std::size_t RPImportData::LineAt(std::size_t offset) const {
  // CR, LF and CR LF each end a line: every LF counts, and every CR that no LF follows. Counted without a branch,
  // in one pass over the text that the compiler can widen.
  const std::size_t end = std::min(offset, text_.size());
  const char16_t* const text = text_.data();
  std::size_t breaks = 0;
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < end; ++i) {
    breaks += static_cast<std::size_t>(text[i] == u'\n') + static_cast<std::size_t>(text[i] == u'\r');
  }
  // A CR LF pair was counted twice; the character after the last one counted may lie beyond `end`.
  const std::size_t pairEnd = std::min(end, text_.size() - (text_.empty() ? 0 : 1));
  for (std::size_t i = 0; i < pairEnd; ++i) {
    pairs += static_cast<std::size_t>(text[i] == u'\r') & static_cast<std::size_t>(text[i + 1] == u'\n');
  }
  return droppedLines_ + 1 + breaks - pairs;
}

void RPImportData::Fail(const std::string& reason) {
  if (heldFailure_ != nullptr) {
    *heldFailure_ = reason;
  } else {
    LeaveReason(reason);
  }
}

void RPImportData::LeaveReason(const std::string& reason) {
  if (instance_ != nullptr) {
    instance_->messageText = runtime::Utf8ToUtf16(reason);
  }
}

int RPImportData::SkipToStartRow() {
  for (std::int32_t line = 1; line < startRow_ && position_ != std::u16string::npos; ++line) {
    if (const int code = NextRow(); code != 0 && code != import_code::kEndOfRows) {
      return code;
    }
  }
  if (position_ == std::u16string::npos || !Has(position_)) {
    position_ = std::u16string::npos;
    return readFailed_ ? import_code::kNoSource : import_code::kEndOfRows;
  }
  if (IsLineEnd(text_[position_]) && !Has(position_ + 1)) {
    return import_code::kEndOfRows;
  }
  return 0;
}

int RPImportData::NextRow() {
  if (position_ == std::u16string::npos) {
    return import_code::kEndOfRows;
  }
  // The row may hold quoted fields across line ends: they are walked field by field.
  while (Has(position_) && !IsLineEnd(text_[position_])) {
    if (const int code = NextField(nullptr); code != 0) {
      return code;
    }
  }
  if (!Has(position_)) {
    position_ = std::u16string::npos;
    return readFailed_ ? import_code::kNoSource : import_code::kEndOfRows;
  }
  if (text_[position_] == u'\r') {
    ++position_;
  }
  if (Has(position_) && text_[position_] == u'\n') {
    ++position_;
  }
  if (!Has(position_)) {
    position_ = std::u16string::npos;
    return readFailed_ ? import_code::kNoSource : import_code::kEndOfRows;
  }
  DropReadText();
  return 0;
}

int RPImportData::NextField(std::optional<std::u16string>* text) {
  if (position_ == std::u16string::npos || !Has(position_) || IsLineEnd(text_[position_])) {
    if (text != nullptr) {
      text->reset();
      return import_code::kEndOfRow;
    }
    return 0;
  }
  // The field is written into the caller's text, which keeps its room from one field to the next.
  std::u16string* field = nullptr;
  if (text != nullptr) {
    if (!text->has_value()) {
      text->emplace();
    }
    field = &**text;
    field->clear();
  }
  std::size_t at = position_;
  if (text_[at] == u'"' && (format_ == import_flag::kTab || format_ == import_flag::kCsv)) {
    ++at;
    while (Has(at)) {
      // The run up to the next quote is the field's as it stands; a doubled quote is one quote of it.
      std::size_t quote = text_.find(u'"', at);
      for (std::size_t searched = text_.size(); quote == std::u16string::npos && Has(searched);
           searched = text_.size()) {
        quote = text_.find(u'"', searched);
      }
      quote = std::min(quote, text_.size());
      if (field != nullptr) {
        field->append(text_, at, quote - at);
      }
      at = quote;
      if (at == text_.size()) {
        if (readFailed_) {
          return import_code::kNoSource;
        }
        // A text that ends inside a quoted field was cut short: what it holds is not the field.
        Fail(fmt::format("line {}: the quoted field that begins there is not closed", LineAt(position_)));
        return import_code::kBadFile;
      }
      if (Has(at + 1) && text_[at + 1] == u'"') {
        if (field != nullptr) {
          *field += u'"';
        }
        at += 2;
        continue;
      }
      ++at;
      break;
    }
    // What follows the closing quote up to the separator or the line end is dropped.
    at = FieldEnd(at);
  } else {
    const std::size_t start = at;
    at = FieldEnd(at);
    if (field != nullptr) {
      field->assign(text_, start, at - start);
    }
  }
  position_ = Has(at) && text_[at] == separator_ ? at + 1 : at;
  return 0;
}

int RPImportData::SkipToStartColumn() {
  for (int i = 1; i < startColumn_; ++i) {
    const int code = NextField(nullptr);
    if (code == import_code::kEndOfRow) {
      return 0;
    }
    if (code != 0) {
      return code;
    }
  }
  return 0;
}

// How the fields of a column are read ahead of the driver: kept as texts for the driver to read, their value read
// in the column's type already, or (a text column whose texts rows share) checked against its length and hashed.
struct RPImportData::ColumnPlan {
  enum class Reading { Text, Value, SharedText };
  bool importable = false;
  Reading reading = Reading::Text;
  const RPColumnDef* def = nullptr;
  RPNotation notation;
};

// Rows read ahead of the driver, packed narrow: each row a record, each field a 16-byte record naming its
// destination column, and what the fields hold in arrays of their own, one after another as they were read. The
// storing thread reads every line of a block that the reading thread wrote, and the reading thread writes into room
// the storing thread read last: each line crosses between their caches twice, so the fewer lines a row takes the
// faster the rows go. An empty field is left out: it leaves its column at its initial value.
struct RPImportData::RowBlock {
  enum class Kind : std::uint8_t { Null, Text, Value, SharedText };
  // What does not index `values`: a Value field whose text is no value of its column.
  static constexpr std::uint32_t kNoValue = UINT32_MAX;
  struct Field {
    // The field's text, in `texts` after the text of the field before it (none for a null field, nor for a
    // value that needs no text: one that was read and that no validation rule is asked about).
    std::size_t length = 0;
    // A Value field's value in `values` (or kNoValue), a SharedText field's hash in `hashes`.
    std::uint32_t at = 0;
    std::int16_t column = 0;
    Kind kind = Kind::Text;
  };
  // A row's fields and where its texts begin, and how its reading ended: a failure to reach its start column
  // (`skipped`), a failure while its fields were read (`broken`, after the fields read before it) or, once the row
  // was whole, the answer of the step to the next row (`next`). A row that ends any other way than with 0 ends its
  // block, which keeps the reason of its failure.
  struct Row {
    std::size_t firstText = 0;
    std::int64_t bytesRead = 0;
    std::uint32_t firstField = 0;
    std::uint32_t fields = 0;
    int skipped = 0;
    int broken = 0;
    int next = 0;
  };
  std::u16string texts;
  std::vector<Field> fields;
  std::vector<RPItemValue> values;
  std::vector<std::uint64_t> hashes;
  std::vector<Row> rows;
  std::string reason;

  void Clear() {
    texts.clear();
    fields.clear();
    values.clear();
    hashes.clear();
    rows.clear();
    reason.clear();
  }
  // Empties the block once its rows are stored, and drops the lines that held them from the caches (see
  // runtime::LeaveCaches): the room goes back to the reader, whose writes into it then need not take each line
  // from this thread's cache.
  void Release() {
    const std::size_t used[] = {texts.size() * sizeof(char16_t), fields.size() * sizeof(Field),
                                values.size() * sizeof(RPItemValue), hashes.size() * sizeof(std::uint64_t),
                                rows.size() * sizeof(Row)};
    Clear();  // first: emptying the values reads them
    const void* const room[] = {texts.data(), fields.data(), values.data(), hashes.data(), rows.data()};
    for (std::size_t i = 0; i < std::size(used); ++i) runtime::LeaveCaches(room[i], used[i]);
  }
};

bool RPImportData::ReadRows(RowBlock& block, std::span<const ColumnPlan> plans, std::int64_t& rowsLeft) {
  // Enough rows for the thread that stores them to take them a block at a time, few enough to stay in the cache.
  constexpr std::size_t kRowsOfBlock = 256;
  constexpr std::size_t kTextsOfBlock = std::size_t{1} << 14;
  const int columns = static_cast<int>(plans.size());
  std::optional<std::u16string> text;
  // A failure's reason stays with the block until the driver comes to the row that failed, which ends the block;
  // once the block is read (or a throw ends it), a failure's reason is left as it comes.
  heldFailure_ = &block.reason;
  struct Unhold {
    std::string*& held;
    ~Unhold() { held = nullptr; }
  } unhold{heldFailure_};
  const auto keepText = [&](RowBlock::Field& read) {
    read.length = text->size();
    block.texts += *text;
  };
  while (rowsLeft > 0 && block.rows.size() < kRowsOfBlock && block.texts.size() < kTextsOfBlock) {
    --rowsLeft;
    RowBlock::Row& row = block.rows.emplace_back();
    row.firstText = block.texts.size();
    row.firstField = static_cast<std::uint32_t>(block.fields.size());
    if (const int code = SkipToStartColumn(); code != 0) {
      row.skipped = code;
      break;
    }
    std::int16_t column = 0;
    for (int field = startColumn_; field <= endColumn_; ++field) {
      const int answer = NextColumn(column);
      if (answer == import_code::kNewRow && field != startColumn_) {
        break;
      }
      while (column > 0 && column < columns && !plans[static_cast<std::size_t>(column)].importable) {
        NextColumn(column);
      }
      if (column < 1 || column >= columns) {
        break;
      }
      const int code = NextField(&text);
      if (code == import_code::kEndOfRow) {
        break;
      }
      if (code != 0) {
        row.broken = code;
        break;
      }
      if (text && text->empty()) {
        continue;
      }
      const ColumnPlan& plan = plans[static_cast<std::size_t>(column)];
      RowBlock::Field& read = block.fields.emplace_back();
      read.column = column;
      if (plan.reading == ColumnPlan::Reading::Value) {
        // A null field is the column's null value; a text that is no value of the column is refused by the driver,
        // which needs its text for that, as a validation rule does.
        std::optional<RPItemValue> value =
            text ? rpTextToItemValue(*plan.def, *text, plan.notation) : std::optional<RPItemValue>(RPItemValue{});
        read.kind = RowBlock::Kind::Value;
        read.at = RowBlock::kNoValue;
        if (value) {
          read.at = static_cast<std::uint32_t>(block.values.size());
          block.values.push_back(std::move(*value));
        }
        if (text && (!value || plan.def->validation)) {
          keepText(read);
        }
        continue;
      }
      if (!text) {
        read.kind = RowBlock::Kind::Null;
        continue;
      }
      keepText(read);
      if (plan.reading == ColumnPlan::Reading::SharedText && rpTextFitsTextColumn(*plan.def, *text)) {
        read.kind = RowBlock::Kind::SharedText;
        read.at = static_cast<std::uint32_t>(block.hashes.size());
        block.hashes.push_back(SharedTexts::HashOf(*text));
      }
    }
    row.fields = static_cast<std::uint32_t>(block.fields.size()) - row.firstField;
    if (row.broken != 0) {
      break;
    }
    row.bytesRead = bytesRead_;
    row.next = NextRow();
    if (row.next != 0) {
      break;
    }
  }
  if (block.rows.empty()) {
    return false;
  }
  const RowBlock::Row& last = block.rows.back();
  return rowsLeft > 0 && last.skipped == 0 && last.broken == 0 && last.next == 0;
}

int RPImportData::ImportRows() {
  if (instance_ != nullptr) {
    instance_->messageText.clear();  // a failure of this import leaves its own
  }
  if (const int code = Open(); code != 0) {
    return code;
  }
  RPInstance* instance = instance_;
  RPTableRecord* table = instance != nullptr ? instance->table.get() : nullptr;
  if (table == nullptr || table->primary == nullptr) {
    Close();
    return import_code::kBadRequest;
  }
  // In query mode each field becomes the criterion of its cell, the source's rows filling the criteria rows from
  // the first one on (behind the sort row); what does not fit is left.
  const bool criteria = instance->state.Has(State::QueryMode) && table->queryCriteria != nullptr;
  std::int32_t nextCriteriaRow = instance->state2.Has(State2::QuerySort) ? 1 : 0;
  const bool wasEmpty = table->primary->RowCount() == 0;
  std::int32_t current = startRow_ - 1;
  int imported = 0;
  int result = 0;
  const int columns = table->ColumnCount();
  RPNotation notation;
  if (Numbers() == NumberMode::Regional) {
    notation.neutral = false;
    notation.decimal = decimalSeparator_;
    notation.thousands = thousandsSeparator_;
  }
  if (!notation.neutral && (notation.decimal == 0 || notation.thousands == 0)) {
    // The regional separators, looked up once for the whole import.
    const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
    notation.decimal = notation.decimal != 0 ? notation.decimal : regional.decimalSeparator;
    notation.thousands = notation.thousands != 0 ? notation.thousands : regional.thousandSeparator;
  }
  // Rows with the same text in a column share its item, as retrieved rows do.
  std::vector<SharedTexts> shared(static_cast<std::size_t>(std::max(columns, 0)));
  // What every field of a column needs, found at its first field: its tab entry and (at its first field that has a
  // text) its code table, null when that has no entries. Neither changes while the rows come in.
  constexpr std::uint32_t kUnknownEntry = UINT32_MAX;
  struct ColumnReading {
    std::uint32_t entry = kUnknownEntry;
    bool codesFound = false;
    const RPCodeTable* codes = nullptr;
  };
  std::vector<ColumnReading> reading(static_cast<std::size_t>(std::max(columns, 0)));
  // Without a validation rule nothing reads a row while its fields come in, so the look-up of a text in its
  // column's shared texts is begun as the field is read and finished once the row's other fields are read: the
  // table of a column of many texts is read from memory meanwhile.
  bool textsWait = !criteria;
  for (int c = 1; c < columns; ++c) {
    textsWait =
        textsWait && !(rpIsImportableColumn(*instance, c) && table->columns[static_cast<std::size_t>(c)].validation);
  }
  // How each column's fields are read ahead. A column whose definition names no code values has its code table
  // (if any) found now; a field of a column without one is read in its column's type as it is read, or, in a text
  // column whose texts wait, hashed for its look-up.
  std::vector<ColumnPlan> plans(static_cast<std::size_t>(std::max(columns, 0)));
  runtime::CurrentRegionalSettings();  // read once here, before the reading ahead asks for them
  for (int c = 1; c < columns; ++c) {
    ColumnPlan& plan = plans[static_cast<std::size_t>(c)];
    RPColumnDef& def = table->columns[static_cast<std::size_t>(c)];
    plan.importable = rpIsImportableColumn(*instance, c);
    plan.def = &def;
    plan.notation = notation;
    if (!plan.importable || criteria || !def.values.empty()) {
      continue;
    }
    ColumnReading& known = reading[static_cast<std::size_t>(c)];
    known.codesFound = true;
    const RPCodeTable* codes = rpColumnCodeTable(*instance, c);
    known.codes = codes != nullptr && !codes->entries.empty() ? codes : nullptr;
    if (known.codes != nullptr) {
      continue;
    }
    if (def.type == ColumnType::Char) {
      plan.reading = textsWait ? ColumnPlan::Reading::SharedText : ColumnPlan::Reading::Text;
    } else if (def.type != ColumnType::Timestamp) {
      plan.reading = ColumnPlan::Reading::Value;
    }
  }
  struct WaitingText {
    int column;
    std::u16string_view text;
    std::uint64_t hash;
  };
  std::vector<WaitingText> waiting;
  std::vector<std::u16string> waitingTexts(static_cast<std::size_t>(std::max(columns, 0)));
  // The text of the field being stored, for a code table, a criterion, a validation rule or the reason of a refusal;
  // its room is kept from one field to the next.
  std::optional<std::u16string> text;
  runtime::StepProgress progress(runtime::StepActivity::ImportingRows, -1, fileBytes_);
  // The rows are read ahead of the loop that stores them, sixteen blocks at most (for rows of a few short fields
  // some 1.5 MB of room, enough for a block's room to be gone from this thread's cache when the reader fills it
  // again); the text reader reads them on a thread of its own.
  std::int64_t rowsLeft = std::int64_t{endRow_} - startRow_ + 1;
  struct ReadBlock {
    RowBlock rows;
    bool last = false;           // no rows follow
    std::exception_ptr failure;  // what the reading threw, after the rows read before it
    bool Ends() const { return last || failure != nullptr; }
  };
  runtime::ReadAhead<ReadBlock, RowBlock> ahead(16, 0, ReadsAhead());
  const auto read = [&] {
    ReadBlock made;
    try {
      made.rows = ahead.Spare();
      made.rows.Clear();
      // The reader counts on a copy of its own: the count lives among the variables the storing thread writes for
      // every row, and a cache line that both threads write has to travel between their caches at each write.
      std::int64_t left = rowsLeft;
      made.last = !ReadRows(made.rows, plans, left);
      rowsLeft = left;
    } catch (...) {
      made.failure = std::current_exception();
    }
    return made;
  };
  RowBlock block;
  bool lastBlock = false;
  std::exception_ptr failure;
  // The next rows into `block`, whose room goes back for a later block: false when none follow. A failure of the
  // reading is thrown once the rows read before it are taken.
  const auto nextBlock = [&] {
    if (failure) {
      std::rethrow_exception(failure);
    }
    if (lastBlock) {
      return false;
    }
    // Emptied here, where its lines were read last, rather than by the reading thread.
    if (ahead.Threaded()) {
      block.Release();
    } else {
      block.Clear();
    }
    ahead.GiveBack(std::move(block));
    ReadBlock next = ahead.Next(read, [] {});
    block = std::move(next.rows);
    lastBlock = next.last;
    failure = next.failure;
    return true;
  };
  std::size_t rowOfBlock = 0;
  bool blockRead = false;
  while (current < endRow_) {
    ++current;
    if (criteria && nextCriteriaRow >= table->primary->RowCount()) {
      break;
    }
    const std::int32_t row = criteria ? nextCriteriaRow++ : rpNewRowInitialValues(*table, 0);
    if (row < 0) {
      result = import_code::kBadRequest;
      break;
    }
    if (!blockRead || rowOfBlock == block.rows.size()) {
      blockRead = true;
      rowOfBlock = 0;
      if (!nextBlock() || block.rows.empty()) {
        break;  // not reached: the reading ends with the row that ends the loop
      }
    }
    // The look-ups of shared texts are begun some rows ahead, their slots first, then the texts of their slots, so
    // that the table of a column of many texts is read from memory while earlier rows are stored.
    constexpr std::size_t kSlotsAhead = 8, kTextsAhead = 4;
    const auto expect = [&](std::size_t at, bool texts) {
      if (at >= block.rows.size()) return;
      const RowBlock::Row& ahead = block.rows[at];
      for (std::size_t f = ahead.firstField; f < ahead.firstField + ahead.fields; ++f) {
        const RowBlock::Field& field = block.fields[f];
        if (field.kind != RowBlock::Kind::SharedText) continue;
        const SharedTexts& sharing = shared[static_cast<std::size_t>(field.column)];
        const std::uint64_t hash = block.hashes[field.at];
        if (texts) {
          sharing.ExpectText(hash);
        } else {
          sharing.Expect(hash);
        }
      }
    };
    if (rowOfBlock == 0) {
      for (std::size_t at = 0; at < kSlotsAhead; ++at) expect(at, false);
    }
    expect(rowOfBlock + kSlotsAhead, false);
    expect(rowOfBlock + kTextsAhead, true);
    const RowBlock::Row& source = block.rows[rowOfBlock++];
    if (source.skipped != 0) {
      if (!block.reason.empty()) {
        LeaveReason(block.reason);
      }
      result = source.skipped;
      break;
    }
    // The row's fields are stored straight into the buffer that holds it; whatever shows the rows is told once the
    // row is whole, and before anything reads it earlier: a validation rule, or a field that is refused.
    RPDataBuffer* into = criteria ? nullptr : rpBufferByNumber(rpRowOwner(*table), 0);
    bool untold = false;
    const auto tell = [&] {
      for (const WaitingText& each : waiting) {
        RPItemValue item{shared[static_cast<std::size_t>(each.column)].Text(each.text, each.hash)};
        untold = (into != nullptr && into->ModifyItem(row, each.column, std::move(item)) == ItemAccess::Done) || untold;
      }
      waiting.clear();
      if (untold) rpMarkSharedRowsChanged(*table);
      untold = false;
    };
    bool stop = false;
    std::size_t textAt = source.firstText;
    for (std::size_t f = source.firstField; f < source.firstField + source.fields && !stop; ++f) {
      const RowBlock::Field& read = block.fields[f];
      const int column = read.column;
      const std::u16string_view fieldText = std::u16string_view(block.texts).substr(textAt, read.length);
      textAt += read.length;
      const auto textOfField = [&] {
        if (read.kind == RowBlock::Kind::Null) {
          text.reset();
        } else {
          text.emplace(fieldText);
        }
      };
      if (criteria) {
        // A text that is no criterion for the column leaves the cell empty, as typing it would.
        const std::u16string typed(fieldText);
        table->queryCriteria->SetText(row, column,
                                      rpQuerySetCriterion(*instance, typed, column, row) == 0 ? typed : u"");
        continue;
      }
      if (read.kind == RowBlock::Kind::SharedText) {
        waiting.push_back({column, fieldText, block.hashes[read.at]});
        continue;
      }
      RPColumnDef& def = table->columns[static_cast<std::size_t>(column)];
      const bool valued = read.kind == RowBlock::Kind::Value && read.at != RowBlock::kNoValue;
      if (valued && !def.validation) {
        // Read in the column's type already, and no rule to ask.
        untold =
            (into != nullptr && into->ModifyItem(row, column, std::move(block.values[read.at])) == ItemAccess::Done) ||
            untold;
        continue;
      }
      ColumnReading& known = reading[static_cast<std::size_t>(column)];
      if (known.entry == kUnknownEntry) {
        known.entry = TabEntryOf(*table, column);
      }
      std::optional<RPItemValue> value;
      if (read.kind == RowBlock::Kind::Value) {
        if (valued) {
          value = std::move(block.values[read.at]);
        }
        if (def.validation || !value) {
          textOfField();
        }
      } else {
        textOfField();
        if (text && !known.codesFound) {
          known.codesFound = true;
          // A code table without entries gives every text back as it stands.
          const RPCodeTable* codes = rpColumnCodeTable(*instance, column);
          known.codes = codes != nullptr && !codes->entries.empty() ? codes : nullptr;
        }
        if (text && known.codes != nullptr) {
          // A display value whose data value is "null!" stands for null.
          text = rpCodeTableDisplayToData(known.codes, *text);
        }
        if (textsWait && text && def.type == ColumnType::Char && rpTextFitsTextColumn(def, *text)) {
          std::u16string& kept = waitingTexts[static_cast<std::size_t>(column)];
          kept.assign(*text);
          waiting.push_back({column, kept, shared[static_cast<std::size_t>(column)].Expect(kept)});
          continue;
        }
      }
      CurrentItemScope scope(*table, row, static_cast<std::uint16_t>(known.entry));
      if (read.kind != RowBlock::Kind::Value) {
        value =
            text ? rpTextToItemValue(def, *text, notation, &shared[static_cast<std::size_t>(column)]) : RPItemValue{};
      }
      if (value && def.validation) tell();
      if (value && (!def.validation || rpPassesValidationRule(*instance, def, row, text))) {
        // The value is read in the column's type already.
        untold = (into != nullptr && into->ModifyItem(row, column, std::move(*value)) == ItemAccess::Done) || untold;
        continue;
      }
      tell();
      if (messagesOn_ && AskToContinue(*instance)) {
        continue;
      }
      LeaveReason(RefusalReason(current, def, text, value.has_value()));
      tblSetRowStatus(*table, 0, row + 1, static_cast<int>(HostRowStatus::NewModified));
      ++imported;
      result = import_code::kRejected;
      stop = true;
    }
    if (!stop && source.broken != 0) {
      // A source that breaks off inside the row: the row holds only part of it and is not kept.
      waiting.clear();
      if (!criteria) {
        rpRemoveRow(*table, row + 1, 0);
      }
      if (!block.reason.empty()) {
        LeaveReason(block.reason);
      }
      result = source.broken;
      break;
    }
    tell();
    if (stop) {
      break;
    }
    if (!criteria) tblSetRowStatus(*table, 0, row + 1, static_cast<int>(HostRowStatus::NewModified));
    ++imported;
    progress.Advance(imported);
    progress.AdvanceBytes(source.bytesRead);
    if (const int next = source.next; next != 0) {
      if (next != import_code::kEndOfRows) {
        result = next;  // a damaged source ends the import with its code; the rows before it stay
        if (!block.reason.empty()) {
          LeaveReason(block.reason);
        }
      }
      break;
    }
  }
  ahead.Pause();
  Close();
  if (!criteria) {
    rpRecomputeAggregatesDeferred(*instance);
    // A nested child installed for a parent row gives the rows back to that row.
    rpStoreInstalledNestedChild(*instance);
    if (!instance->groups.empty()) {
      // The new rows join their runs only once they stand in the sort order.
      rpSortPrimary(*instance);
      rpRecomputeAggregatesDeferred(*instance);
      rpRegroupNow(*instance);
    }
  }
  if (!criteria) rpDestroyGraphs(*instance);
  CatchUpView(*instance, wasEmpty);
  if (result != 0 && result != import_code::kEndOfRows) {
    return result;
  }
  return imported;
}

}  // namespace rp
