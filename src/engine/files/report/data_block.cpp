#include "engine/files/report/data_block.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/retrieve_statement.h"
#include "engine/data/row_freeing.h"
#include "engine/data/row_record.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "runtime/files/text_encoding.h"
#include "runtime/writers/ordered_work.h"

namespace rp {
namespace {

constexpr std::uint32_t kNoValue = 0xFFFFFFFF;
constexpr std::uint32_t kNullOriginal = 0xFFFFFFFE;
constexpr std::uint16_t kSingleValue = 0xFFFF;
constexpr std::size_t kDescriptionNameUnits = 262;
constexpr std::size_t kOldDescriptionNameUnits = 41;
constexpr std::size_t kTimestampBytes = 64;
constexpr std::int32_t kRowColumnSize = 26;
// The most columns a crosstab's source block may describe.
constexpr std::uint32_t kMaxBlockColumns = 32767;
// The last version whose decimal items are texts.
constexpr int kLastTextDecimalVersion = 104;

// The value with its bytes in the other order.
template <class T>
T Swapped(T value) {
  std::uint8_t raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);
  std::reverse(std::begin(raw), std::end(raw));
  std::memcpy(&value, raw, sizeof value);
  return value;
}

// ---- Writing ----

class BlockWriter {
 public:
  BlockWriter() = default;
  // A writer that lays its bytes out in the room `bytes` already has (its content is dropped).
  explicit BlockWriter(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) { bytes_.clear(); }
  // Room for `bytes` more bytes, so that a large block is laid out without moving it as it grows.
  void Reserve(std::size_t bytes) { bytes_.reserve(used_ + bytes); }
  void U8(std::uint8_t v) { *Grow(1) = v; }
  void U16(std::uint16_t v) {
    std::uint8_t* at = Grow(2);
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
  }
  void U32(std::uint32_t v) {
    std::uint8_t* at = Grow(4);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void Bytes(std::span<const std::uint8_t> b) {
    if (b.empty()) return;
    std::memcpy(Grow(b.size()), b.data(), b.size());
  }
  // A value whose bytes are those of `value` as it is held in memory.
  template <class T>
  void Raw(const T& value) {
    U32(static_cast<std::uint32_t>(sizeof value));
    std::memcpy(Grow(sizeof value), &value, sizeof value);
  }
  // A text value: its units low byte first and a terminator.
  void Text(std::u16string_view text) {
    U32(static_cast<std::uint32_t>(2 * text.size() + 2));
    Units(text, text.size() + 1);
  }
  // The units of `text` in a field of `units` units, the rest of it zero.
  void Units(std::u16string_view text, std::size_t units) {
    std::uint8_t* at = Grow(2 * units);
    std::memset(at, 0, 2 * units);
    for (std::size_t i = 0; i < std::min(text.size(), units); ++i) {
      at[2 * i] = static_cast<std::uint8_t>(text[i]);
      at[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
  }
  void NoValue() { U32(kNoValue); }
  void Header(bool hasArguments, std::uint32_t columns) {
    Bytes(std::span(reinterpret_cast<const std::uint8_t*>("DAT110"), 6));
    U8(0);
    U8(hasArguments ? 1 : 0);
    U32(columns);
  }
  // A row of `columns` items that all hold no value.
  void NoValues(std::size_t columns) { std::memset(Grow(4 * columns), 0xFF, 4 * columns); }
  // The bytes written, handed over.
  std::vector<std::uint8_t> Take() {
    bytes_.resize(used_);
    used_ = 0;
    return std::move(bytes_);
  }
  // Hands the bytes written so far on as a piece once they are a few megabytes, and begins the next piece there.
  void HandFullPiece(const RPBlockPieces& pieces) {
    if (used_ >= kPieceBytes) HandPiece(pieces);
  }
  void HandPiece(const RPBlockPieces& pieces) {
    if (used_ == 0) return;
    bytes_.resize(used_);
    used_ = 0;
    pieces(std::exchange(bytes_, {}));
    bytes_.reserve(kPieceBytes + kStretch);
  }
  // Hands the block to the stream in one piece: false unless the stream took every byte.
  bool Flush(runtime::RPStream& stream) {
    bytes_.resize(used_);
    const std::uint64_t before = stream.Size();
    const std::uint64_t size = bytes_.size();
    return stream.Append(std::move(bytes_)) == runtime::kStgOk && stream.Size() == before + size;
  }

 private:
  // The bytes written so far are the first `used_` of `bytes_`; the vector is made longer a stretch at a time, so
  // that each value costs no resize of its own and the reserved room is touched only as it is written.
  static constexpr std::size_t kStretch = 64 * 1024;
  static constexpr std::size_t kPieceBytes = 4 * 1024 * 1024;

 public:
  // Room for the first piece of a block of `bytes` handed on in pieces.
  static std::size_t FirstPiece(std::size_t bytes) { return std::min(bytes, kPieceBytes + kStretch); }

 private:
  // `n` more bytes at the end; where they begin.
  std::uint8_t* Grow(std::size_t n) {
    if (n > bytes_.size() - used_) Lengthen(n);
    std::uint8_t* at = bytes_.data() + used_;
    used_ += n;
    return at;
  }
  void Lengthen(std::size_t n) { bytes_.resize(std::max(used_ + n, std::min(bytes_.capacity(), used_ + kStretch))); }
  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

// A timestamp's stored form, a fixed field: the text cut to leave room for its terminator.
void WriteTimestamp(BlockWriter& block, std::u16string_view text) {
  block.U32(static_cast<std::uint32_t>(kTimestampBytes));
  block.Units(text.substr(0, kTimestampBytes / 2 - 1), kTimestampBytes / 2);
}

// Writes the stored form of an item of a column of type `type` (docs/report-files.md): its length and bytes, or
// the no-value length for null and for a type that stores no value. False when a document cannot be read.
bool WriteItem(BlockWriter& block, const RPItemValue& value, ColumnType type) {
  if (IsNullItem(value)) {
    block.NoValue();
    return true;
  }
  switch (type) {
    case ColumnType::Char:
      block.Text(std::get<TextRef>(value).View());
      return true;
    case ColumnType::Timestamp:
      WriteTimestamp(block, std::get<TextRef>(value).View());
      return true;
    case ColumnType::Number:
      block.Raw(std::get<double>(value));
      return true;
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      block.Raw(std::get<runtime::DateTime>(value));
      return true;
    case ColumnType::Decimal:
      block.Raw(std::get<runtime::Decimal>(value));
      return true;
    case ColumnType::Real:
      block.Raw(std::get<float>(value));
      return true;
    case ColumnType::Long:
      block.Raw(std::get<std::int32_t>(value));
      return true;
    case ColumnType::ULong:
      block.Raw(std::get<std::uint32_t>(value));
      return true;
    case ColumnType::Blob:
    case ColumnType::Blob2: {
      // The blob record: its size, then the bytes.
      const auto& blob = std::get<std::shared_ptr<RPBlobValue>>(value);
      if (blob == nullptr) {
        block.NoValue();
        return true;
      }
      // A document whose temporary file can no longer be read fails the save rather than vanish from the file.
      const std::optional<std::vector<std::uint8_t>> bytes = blob->Document();
      if (!bytes) return false;
      const auto size = static_cast<std::uint32_t>(bytes->size());
      block.U32(static_cast<std::uint32_t>(sizeof size + bytes->size()));
      block.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(&size), sizeof size));
      block.Bytes(*bytes);
      return true;
    }
    default:
      block.NoValue();
      return true;
  }
}

// The bytes a row's items are expected to take in a block, beyond their lengths: what the block reserves ahead.
// Texts are reckoned at a few units, however wide their column; column 0 holds no value.
std::size_t ExpectedItemBytes(const RPTableRecord& table, std::span<const int> columns) {
  constexpr std::size_t kExpectedTextUnits = 16;
  std::size_t bytes = 0;
  for (const int c : columns) {
    if (c == 0) continue;
    switch (table.columns[static_cast<std::size_t>(c)].type) {
      case ColumnType::Char:
        bytes += 2 * kExpectedTextUnits + 2;
        break;
      case ColumnType::Timestamp:
        bytes += kTimestampBytes;
        break;
      case ColumnType::Number:
        bytes += sizeof(double);
        break;
      case ColumnType::DateTime:
      case ColumnType::Date:
      case ColumnType::Time:
        bytes += sizeof(runtime::DateTime);
        break;
      case ColumnType::Decimal:
        bytes += sizeof(runtime::Decimal);
        break;
      default:
        bytes += 4;
        break;
    }
  }
  return bytes;
}

// Writes the stored form of an item as a row holds it (rpVisitResidentSlot hands it over): the bytes of WriteItem,
// a text read where it lies, without a reference of its own. For the items of HeldRows, which hold no blob.
struct HeldItemWriter {
  BlockWriter& block;
  ColumnType type;
  void operator()(const TextRef& text) {
    if (type == ColumnType::Char) {
      block.Text(text.View());
    } else if (type == ColumnType::Timestamp) {
      WriteTimestamp(block, text.View());
    } else {
      WriteItem(block, RPItemValue(text), type);
    }
  }
  // Only a blob's document can fail to be read.
  template <class Held>
  void operator()(const Held& value) {
    WriteItem(block, RPItemValue(value), type);
  }
};

// A row's state (with `rowState`) and its column 0, which holds no value: what every row of a data block begins with.
void WriteRowStart(BlockWriter& block, const RPRowHeader& header, bool rowState) {
  if (rowState) {
    block.U16(header.status.Bits());
    block.U32(header.id);
    block.U32(header.ExchangedId());
    block.U32(header.changeCount);
    block.U32(1);  // the row-generation word: readers set it to 1 whatever it holds
  }
  block.U32(kNoValue);
}

// The rows of a block whose items all lie in the rows themselves (no swap file) and hold no blob: their bytes are
// made from the rows where they lie, so that several threads can make them at once while the rows stay as they are
// (or until their bytes are in the block, when they are freed on the way).
struct HeldRows {
  const RPDataBuffer* buffer = nullptr;
  const RPRowLayout* layout = nullptr;
  std::vector<int> columns;  // the block's columns after column 0
  std::vector<ColumnType> types;
  bool rowState = false;
};

void WriteHeldRows(BlockWriter& block, const HeldRows& rows, std::int32_t first, std::int32_t count) {
  for (std::int32_t r = first; r < first + count; ++r) {
    const RPRowRecord& row = *rows.buffer->Row(r);
    WriteRowStart(block, row.header, rows.rowState);
    for (std::size_t i = 0; i < rows.columns.size(); ++i) {
      HeldItemWriter item{block, rows.types[i]};
      rpVisitResidentSlot(row, *rows.layout, rows.columns[i], item);
    }
  }
}

// A stretch of a block's rows whose bytes a thread makes (into the room `bytes` has from an earlier stretch).
struct RowBytes {
  const HeldRows* rows = nullptr;
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::size_t expected = 0;  // bytes reserved ahead
  std::vector<std::uint8_t> bytes;
};

void MakeRowBytes(RowBytes& stretch) {
  BlockWriter block(std::move(stretch.bytes));
  block.Reserve(stretch.expected);
  WriteHeldRows(block, *stretch.rows, stretch.first, stretch.count);
  stretch.bytes = block.Take();
}

// The rows' bytes are made a stretch of this many at a time, by up to this many threads, at most this many stretches
// ahead of the one being put into the block; fewer rows than two stretches are made on the caller's thread.
constexpr std::int32_t kWrittenStretchRows = 2048;
constexpr int kWritingThreads = 3;
constexpr std::size_t kWrittenStretchesAhead = 2 * kWritingThreads;

// Writes the rows of `rows` into the block, `rowBytes` expected of each. `written` (first row, count) is told of
// each run of rows once its bytes are in the block, in row order; no thread reads those rows after that.
// With `pieces`, each stretch's bytes go on as a piece of their own after those the block holds, not copied.
void WriteAllHeldRows(BlockWriter& block, const HeldRows& rows, std::int32_t count, std::size_t rowBytes,
                      const RPBlockPieces* pieces, const std::function<void(std::int32_t, std::int32_t)>& written) {
  if (count < 2 * kWrittenStretchRows) {
    WriteHeldRows(block, rows, 0, count);
    if (written) written(0, count);
    return;
  }
  runtime::OrderedWork<RowBytes> work(kWritingThreads, MakeRowBytes);
  const std::int32_t stretches = (count + kWrittenStretchRows - 1) / kWrittenStretchRows;
  std::vector<std::vector<std::uint8_t>> spare;
  std::int32_t handed = 0;
  for (std::int32_t k = 0; k < stretches; ++k) {
    for (; handed < stretches && static_cast<std::size_t>(handed) <= k + kWrittenStretchesAhead; ++handed) {
      RowBytes stretch{&rows,
                       handed * kWrittenStretchRows,
                       std::min(kWrittenStretchRows, count - handed * kWrittenStretchRows),
                       0,
                       {}};
      stretch.expected = static_cast<std::size_t>(stretch.count) * rowBytes;
      if (!spare.empty()) {
        stretch.bytes = std::move(spare.back());
        spare.pop_back();
      }
      work.Hand(std::move(stretch));
    }
    RowBytes made = work.TakeOldest();
    if (pieces != nullptr) {
      block.HandPiece(*pieces);
      (*pieces)(std::move(made.bytes));
    } else {
      block.Bytes(made.bytes);
    }
    if (written) written(made.first, made.count);
    if (pieces == nullptr) spare.push_back(std::move(made.bytes));
  }
}

// ---- Reading ----

class BlockReader {
 public:
  explicit BlockReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool swap = false;  // the block was written in the other byte order

  std::size_t Left() const { return bytes_.size() - at_; }
  bool U8(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = bytes_[at_++];
    return true;
  }
  // `swappable`: the number follows the block's byte order.
  bool U16(std::uint16_t& v, bool swappable) {
    if (Left() < 2) return false;
    v = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    if (swappable && swap) v = Swapped(v);
    return true;
  }
  bool U32(std::uint32_t& v, bool swappable) {
    if (Left() < 4) return false;
    v = static_cast<std::uint32_t>(bytes_[at_]) | static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
        static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24;
    at_ += 4;
    if (swappable && swap) v = Swapped(v);
    return true;
  }
  // The next `n` bytes (at most Left()), without moving on.
  std::span<const std::uint8_t> Ahead(std::size_t n) const { return bytes_.subspan(at_, std::min(n, Left())); }
  bool Bytes(std::size_t n, std::span<const std::uint8_t>& out) {
    if (Left() < n) return false;
    out = bytes_.subspan(at_, n);
    at_ += n;
    return true;
  }
  bool Skip(std::size_t n) {
    std::span<const std::uint8_t> passed;
    return Bytes(n, passed);
  }
  // A value: its length (never swapped) and bytes; `out` stays empty and `present` false for no value.
  bool Value(bool& present, std::span<const std::uint8_t>& out) {
    std::uint32_t length = 0;
    if (!U32(length, false)) return false;
    present = length != kNoValue;
    out = {};
    return !present || Bytes(length, out);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

template <class T>
T FromBytes(std::span<const std::uint8_t> bytes, bool swap) {
  T value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return swap ? Swapped(value) : value;
}

// Whether the bytes are a text of the block's form that ends with its terminator and holds no other.
bool StoredTextFits(std::span<const std::uint8_t> bytes, TQRTextForm form) {
  if (form == TQRTextForm::Ansi) {
    return !bytes.empty() && bytes.back() == 0 &&
           std::find(bytes.begin(), bytes.end() - 1, std::uint8_t{0}) == bytes.end() - 1;
  }
  if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes[bytes.size() - 2] != 0 || bytes.back() != 0) return false;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 2) {
    if ((bytes[i] | bytes[i + 1]) == 0) return false;
  }
  return true;
}

// The text of bytes that StoredTextFits, made in place as the item's own.
TextRef FittingStoredText(std::span<const std::uint8_t> bytes, TQRTextForm form) {
  if (form == TQRTextForm::Ansi) {
    return TextRef(
        runtime::Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1)));
  }
  return TextRef::Written(bytes.size() / 2 - 1, [&](char16_t* units, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  });
}

// A text of the block's form that must end with its terminator and hold no other; nothing otherwise.
std::optional<std::u16string> StoredText(std::span<const std::uint8_t> bytes, TQRTextForm form) {
  if (!StoredTextFits(bytes, form)) return std::nullopt;
  return std::u16string(FittingStoredText(bytes, form).View());
}

// A text in a fixed field, up to its first terminator, which the field must hold.
std::optional<std::u16string> FieldText(std::span<const std::uint8_t> field, TQRTextForm form) {
  if (form == TQRTextForm::Ansi) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    if (end == field.end()) return std::nullopt;
    return runtime::Cp1252ToUtf16(
        std::string_view(reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())));
  }
  std::u16string text;
  for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
    const auto unit = static_cast<char16_t>(field[i] | field[i + 1] << 8);
    if (unit == 0) return text;
    text.push_back(unit);
  }
  return std::nullopt;
}

// The item of a column of type `type` from its stored bytes; nothing when they do not fit the type.
std::optional<RPItemValue> ItemFromBytes(std::span<const std::uint8_t> bytes, ColumnType type, bool swap,
                                         TQRTextForm form, int version) {
  const auto sized = [&](std::size_t n) { return bytes.size() == n; };
  switch (type) {
    case ColumnType::Char:
      if (!StoredTextFits(bytes, form)) return std::nullopt;
      return RPItemValue(FittingStoredText(bytes, form));
    case ColumnType::Timestamp: {
      if (!sized(kTimestampBytes)) return std::nullopt;
      std::optional<std::u16string> text = FieldText(bytes, form);
      if (!text) return std::nullopt;
      return RPItemValue(TextRef(*text));
    }
    case ColumnType::Number:
      if (!sized(8)) return std::nullopt;
      return RPItemValue(FromBytes<double>(bytes, swap));
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time: {
      if (!sized(sizeof(runtime::DateTime))) return std::nullopt;
      runtime::DateTime value = FromBytes<runtime::DateTime>(bytes, false);
      if (swap) {
        value.microseconds = Swapped(value.microseconds);
        value.year = Swapped(value.year);
      }
      return RPItemValue(value);
    }
    case ColumnType::Decimal: {
      if (version <= kLastTextDecimalVersion) {
        std::optional<std::u16string> text = StoredText(bytes, form);
        runtime::Decimal value;
        if (!text || runtime::shDecFromText(value, *text) != 0) return std::nullopt;
        return RPItemValue(value);
      }
      if (!sized(sizeof(runtime::Decimal))) return std::nullopt;
      std::uint16_t words[8];
      std::memcpy(words, bytes.data(), sizeof words);
      if (swap) {
        for (std::uint16_t& word : words) word = Swapped(word);
      }
      runtime::Decimal value;
      std::memcpy(&value, words, sizeof words);
      return RPItemValue(value);
    }
    case ColumnType::Real:
      if (!sized(4)) return std::nullopt;
      return RPItemValue(FromBytes<float>(bytes, swap));
    case ColumnType::Long:
      if (!sized(4)) return std::nullopt;
      return RPItemValue(FromBytes<std::int32_t>(bytes, swap));
    case ColumnType::ULong:
      if (!sized(4)) return std::nullopt;
      return RPItemValue(FromBytes<std::uint32_t>(bytes, swap));
    case ColumnType::Blob:
    case ColumnType::Blob2: {
      // The blob record: its size must be the bytes that follow it.
      if (bytes.size() < 4 || FromBytes<std::uint32_t>(bytes.first(4), false) != bytes.size() - 4) {
        return std::nullopt;
      }
      auto blob = std::make_shared<RPBlobValue>();
      blob->SetDocument(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.end()));
      return RPItemValue(std::move(blob));
    }
    default:
      return std::nullopt;  // a column type that stores no value
  }
}

// Whether the stored bytes of an item of type `type` make one (ItemFromBytes), told without making it where that is
// quick: the rows of a block are all checked before the first is stored.
bool ItemBytesFit(std::span<const std::uint8_t> bytes, ColumnType type, bool swap, TQRTextForm form, int version) {
  switch (type) {
    case ColumnType::Char:
      return StoredTextFits(bytes, form);
    case ColumnType::Number:
      return bytes.size() == sizeof(double);
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      return bytes.size() == sizeof(runtime::DateTime);
    case ColumnType::Decimal:
      if (version > kLastTextDecimalVersion) return bytes.size() == sizeof(runtime::Decimal);
      break;
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      return bytes.size() == 4;
    default:
      break;
  }
  return ItemFromBytes(bytes, type, swap, form, version).has_value();
}

// The state a row carries in a block written with row states.
struct StoredRowState {
  std::uint16_t status = 0;
  std::uint32_t id = 0, exchangedId = 0, changeCount = 0;
};

// Reads one row of a block's row section: its state (with `rowState`), its column 0 (which holds no value), then
// `item(i)` for each further column i of `columns`, which reads that column's values. False when the bytes end,
// column 0 holds a value or `item` fails.
template <class Item>
bool ReadStoredRow(BlockReader& reader, bool rowState, int columns, StoredRowState& state, Item&& item) {
  if (rowState) {
    std::uint32_t generation = 0;
    if (!reader.U16(state.status, true) || !reader.U32(state.id, true) || !reader.U32(state.exchangedId, true) ||
        !reader.U32(state.changeCount, true) || !reader.U32(generation, true)) {
      return false;
    }
  }
  bool present = false;
  std::span<const std::uint8_t> bytes;
  if (!reader.Value(present, bytes) || present) return false;
  for (int i = 1; i < columns; ++i) {
    if (!item(i)) return false;
  }
  return true;
}

// A block's rows are made into items a stretch of this many at a time, at most this many stretches ahead of the
// stretch being stored.
constexpr std::uint32_t kStretchRows = 2048;
constexpr std::size_t kStretchesAhead = 2;

// How the items of a block's rows are made: fixed for the block, read by the thread that makes them.
struct RowForm {
  std::vector<ColumnType> types;  // of each block column
  std::vector<bool> pictures;     // whether the column carries an ink picture's background after its value
  bool rowState = false;
  TQRTextForm form = TQRTextForm::Unicode;
  int version = 0;
};

// A stretch of a block's checked rows and the items made of it.
struct MadeRows {
  const RowForm* form = nullptr;
  BlockReader from{std::span<const std::uint8_t>()};  // where the stretch begins
  std::uint32_t rows = 0;
  std::vector<RPItemValue> items;  // row after row, one per block column (column 0 stays null)
  std::vector<StoredRowState> states;
};

// Makes the items of a stretch of rows that the block's check passed: reads nothing but the block's bytes and its
// form, so that it runs apart from the caller.
void MakeRows(MadeRows& made) {
  const RowForm& form = *made.form;
  const int columns = static_cast<int>(form.types.size());
  BlockReader reader = made.from;
  made.items.assign(static_cast<std::size_t>(made.rows) * form.types.size(), RPItemValue());
  made.states.resize(form.rowState ? made.rows : 0);
  for (std::uint32_t r = 0; r < made.rows; ++r) {
    RPItemValue* items = made.items.data() + static_cast<std::size_t>(r) * form.types.size();
    StoredRowState state;
    ReadStoredRow(reader, form.rowState, columns, state, [&](int i) {
      bool present = false;
      std::span<const std::uint8_t> bytes;
      reader.Value(present, bytes);
      RPItemValue& slot = items[i];
      if (present)
        slot = *ItemFromBytes(bytes, form.types[static_cast<std::size_t>(i)], reader.swap, form.form, form.version);
      if (!form.pictures[static_cast<std::size_t>(i)]) return true;
      reader.Value(present, bytes);
      if (!present) return true;
      const std::optional<RPItemValue> picture = ItemFromBytes(bytes, ColumnType::Blob, false, form.form, form.version);
      if (IsNullItem(slot)) slot = std::make_shared<RPBlobValue>();
      std::get<std::shared_ptr<RPBlobValue>>(slot)->SetBackground(
          std::get<std::shared_ptr<RPBlobValue>>(*picture)->Document().value_or(std::vector<std::uint8_t>()));
      return true;
    });
    if (form.rowState) made.states[r] = state;
  }
}

struct ParsedHeader {
  int version = 0;
  bool hasArguments = false;
  std::uint32_t columns = 0;
};

bool ReadHeader(BlockReader& reader, ParsedHeader& header) {
  std::span<const std::uint8_t> bytes;
  if (!reader.Bytes(kBlockHeaderLength, bytes) || std::memcmp(bytes.data(), "DAT", 3) != 0) return false;
  header.version = rpDataVersionFromHeader(bytes);
  reader.swap = bytes[6] != 0;
  header.hasArguments = bytes[7] == 1;
  header.columns = FromBytes<std::uint32_t>(bytes.subspan(8, 4), reader.swap);
  return true;
}

// The size of one column description of a block of `version` written in `form`.
std::size_t DescriptionSize(int version, TQRTextForm form) {
  const bool old = version < 81 && version != 61 && version != 71;
  const std::size_t nameUnits = old ? kOldDescriptionNameUnits : kDescriptionNameUnits;
  return (form == TQRTextForm::Ansi ? nameUnits : 2 * nameUnits) + 6;
}

RPTableRecord* TableOf(RPInstance& instance) {
  return instance.table.get();
}

// The retrieval-argument values the table's driver keeps; null when none were given.
const RPRetrieveArgValues* KeptArguments(RPInstance& instance) {
  RPTableRecord* table = TableOf(instance);
  if (table == nullptr || table->table == nullptr || table->table->Driver() == nullptr) return nullptr;
  const RPRetrieveArgValues& values = table->table->Driver()->RetrieveArgs();
  return values.empty() ? nullptr : &values;
}

// Writes the stored form of a retrieval-argument value: the no-value length for a list, a missing value or one of
// another type.
void WriteArgumentValue(BlockWriter& block, const RPArgValue& argument) {
  if (argument.isList || argument.elements.size() != 1) return block.NoValue();
  const runtime::DbValue& value = argument.elements.front();
  switch (argument.type) {
    case ArgumentType::String:
      if (const auto* text = std::get_if<std::u16string>(&value)) return block.Text(*text);
      break;
    case ArgumentType::Number:
      if (const auto* number = std::get_if<double>(&value)) return block.Raw(*number);
      if (const auto* whole = std::get_if<std::int64_t>(&value)) return block.Raw(static_cast<double>(*whole));
      break;
    case ArgumentType::DateTime:
    case ArgumentType::Date:
    case ArgumentType::Time:
      if (const auto* moment = std::get_if<runtime::DateTime>(&value)) return block.Raw(*moment);
      break;
    case ArgumentType::Decimal:
      if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) return block.Raw(*decimal);
      break;
  }
  block.NoValue();
}

void WriteArguments(BlockWriter& block, const RPRetrieveArgValues& values) {
  block.U16(static_cast<std::uint16_t>(values.size()));
  for (const RPArgValue& argument : values.values) {
    block.U8(static_cast<std::uint8_t>(argument.type));
    block.U16(argument.isList ? static_cast<std::uint16_t>(argument.elements.size()) : kSingleValue);
    WriteArgumentValue(block, argument);
  }
}

// Reads the retrieval-argument section; false when it is damaged.
bool ReadArguments(BlockReader& reader, TQRTextForm form, RPRetrieveArgValues& values) {
  std::uint16_t count = 0;
  if (!reader.U16(count, true)) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    std::uint16_t elements = 0;
    bool present = false;
    std::span<const std::uint8_t> bytes;
    if (!reader.U8(type) || !reader.U16(elements, true)) return false;
    std::uint32_t length = 0;
    if (!reader.U32(length, true)) return false;
    present = length != kNoValue;
    if (present && !reader.Bytes(length, bytes)) return false;
    RPArgValue argument;
    argument.type = static_cast<ArgumentType>(type);
    argument.isList = elements != kSingleValue;
    runtime::DbValue value;
    if (present) {
      const ColumnType as = static_cast<ColumnType>(type);
      if (type != 1 && type != 2 && type != 3 && type != 4 && type != 5 && type != 10) return false;
      std::optional<RPItemValue> item = ItemFromBytes(bytes, as, reader.swap, form, kDataBlockVersion);
      if (!item) return false;
      if (const auto* text = std::get_if<TextRef>(&*item)) value = std::u16string(text->View());
      if (const auto* number = std::get_if<double>(&*item)) value = *number;
      if (const auto* moment = std::get_if<runtime::DateTime>(&*item)) value = *moment;
      if (const auto* decimal = std::get_if<runtime::Decimal>(&*item)) value = *decimal;
    }
    if (!argument.isList) argument.elements.push_back(std::move(value));
    values.values.push_back(std::move(argument));
  }
  return true;
}

// The table columns a block holds, in block order: column 0 and every column that is not a free slot (a column
// that a modify destroyed). The definition saved beside the blocks has no free slots, so neither do they.
std::vector<int> BlockColumns(const RPTableRecord& table) {
  std::vector<int> columns{0};
  for (int c = 1; c < table.ColumnCount(); ++c) {
    if (!table.columns[static_cast<std::size_t>(c)].IsDropped()) columns.push_back(c);
  }
  return columns;
}

// A crosstab's blocks hold the rows of its source table: whoever writes one installs the source table first
// (RPCrosstabSourceScope), and a crosstab reads a Primary block into a table of the block's own columns.
bool UsableTable(RPInstance& instance) {
  return TableOf(instance) != nullptr;
}

// Puts `stand` in the place of `table` for the life of the scope (nothing when `stand` is null). Release ends the
// swap early and hands the stand-in back.
class ScopedSwap {
 public:
  ScopedSwap(std::unique_ptr<RPTableRecord>& table, std::unique_ptr<RPTableRecord>& stand)
      : table_(table), stand_(stand), active_(stand != nullptr) {
    if (active_) std::swap(table_, stand_);
  }
  ScopedSwap(const ScopedSwap&) = delete;
  ScopedSwap& operator=(const ScopedSwap&) = delete;
  ~ScopedSwap() {
    if (active_) std::swap(table_, stand_);
  }
  std::unique_ptr<RPTableRecord> Release() const {
    if (!active_) return nullptr;
    std::swap(table_, stand_);
    active_ = false;
    return std::move(stand_);
  }

 private:
  std::unique_ptr<RPTableRecord>& table_;
  std::unique_ptr<RPTableRecord>& stand_;
  mutable bool active_;
};

// A column type that a block may describe.
bool DescribableType(std::uint8_t type) {
  switch (static_cast<ColumnType>(type)) {
    case ColumnType::Char:
    case ColumnType::Number:
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::Timestamp:
    case ColumnType::Blob:
    case ColumnType::Decimal:
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      return true;
    default:
      return false;
  }
}

// A new table of the block's described columns (their names, lengths, types and places) that keeps the settings of
// `current` that do not depend on the columns; null when a description is damaged or names a column twice.
std::unique_ptr<RPTableRecord> TableOfDescriptions(const std::vector<std::span<const std::uint8_t>>& descriptions,
                                                   std::size_t nameBytes, TQRTextForm form, RPInstance& instance,
                                                   const RPTableRecord& current) {
  auto fresh = std::make_unique<RPTableRecord>();
  fresh->instance = &instance;
  fresh->hostTransaction = current.hostTransaction;
  fresh->retrieveArgs = current.retrieveArgs;
  fresh->placeholders = current.placeholders;
  fresh->retrieveStatement = current.retrieveStatement;
  fresh->sourceKind = current.sourceKind;
  fresh->columns.resize(descriptions.size());
  fresh->columns[0].type = ColumnType::Row;
  fresh->columns[0].size = kRowColumnSize;
  std::unordered_set<std::u16string> names;
  for (std::size_t c = 1; c < descriptions.size(); ++c) {
    const std::span<const std::uint8_t> description = descriptions[c];
    std::optional<std::u16string> name = FieldText(description.first(nameBytes), form);
    const std::uint8_t type = description[nameBytes + 4];
    if (!name || name->empty() || !names.insert(*name).second || !DescribableType(type)) return nullptr;
    RPColumnDef& column = fresh->columns[c];
    column.name = std::move(*name);
    column.dbName = column.name;
    column.number = static_cast<std::int32_t>(c);
    column.size = static_cast<std::int32_t>(FromBytes<std::uint32_t>(description.subspan(nameBytes, 4), false));
    column.type = static_cast<ColumnType>(type);
    column.decimals = std::min<std::uint8_t>(description[nameBytes + 5], 30);
    if (IsBlobType(column.type)) ++fresh->blobColumns;
  }
  rpMakeBuffers(*fresh);
  return fresh;
}

// An ink picture's column carries two values in a row: the ink, then its background picture.
bool CarriesPicture(const RPColumnDef& column) {
  return rpBlobKeeping(column) == BlobKeeping::Ink;
}

// The background picture of an ink picture's item as a blob record; no value when it has none. False when the
// picture's file cannot be read.
bool WritePicture(BlockWriter& block, const RPItemValue& value) {
  const auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  if (blob == nullptr || *blob == nullptr || !(*blob)->HasBackground()) {
    block.NoValue();
    return true;
  }
  const std::optional<std::vector<std::uint8_t>> picture = (*blob)->Background();
  if (!picture) return false;
  auto document = std::make_shared<RPBlobValue>();
  document->SetDocument(*picture);
  return WriteItem(block, RPItemValue(std::move(document)), ColumnType::Blob);
}

// What a written block holds: the table, the buffer of `kind` and the columns the block writes.
struct BlockSource {
  RPTableRecord& table;
  RPDataBuffer* buffer;
  std::vector<int> live;
};
// The source of a written block; none when the instance has no usable table or the buffer does not exist.
std::optional<BlockSource> BlockSourceOf(RPInstance& instance, BufferId kind) {
  if (!UsableTable(instance)) return std::nullopt;
  RPTableRecord& table = *TableOf(instance);
  RPDataBuffer* buffer = rpBufferByNumber(table, static_cast<int>(kind), true);
  if (buffer == nullptr) return std::nullopt;
  return BlockSource{table, buffer, BlockColumns(table)};
}

// rpWriteDataBlock; with `freeWritten` each row of a buffer that owns its rows alone is freed once it is written.
// The block goes to `pieces` when there are any, else to the stream whole.
std::int16_t WriteBlock(runtime::RPStream* stream, const RPBlockPieces* pieces, RPInstance& instance, BufferId kind,
                        bool rowState, bool freeWritten) {
  std::optional<BlockSource> source = BlockSourceOf(instance, kind);
  if (!source) return kReportFailed;
  auto& [table, buffer, live] = *source;
  freeWritten = freeWritten && rpOwnsRowsAlone(*buffer);
  const int columns = static_cast<int>(live.size());
  const RPRetrieveArgValues* arguments = kind == BufferId::Primary ? KeptArguments(instance) : nullptr;
  BlockWriter block;
  block.Header(arguments != nullptr, static_cast<std::uint32_t>(columns));
  if (kind == BufferId::Primary) {
    for (const int c : live) {
      const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
      const std::u16string_view name = c == 0 ? std::u16string_view() : std::u16string_view(column.name);
      block.Units(name.substr(0, kDescriptionNameUnits - 1), kDescriptionNameUnits);
      block.U32(static_cast<std::uint32_t>(c == 0 ? kRowColumnSize : column.size));
      block.U8(static_cast<std::uint8_t>(c == 0 ? ColumnType::Row : column.type));
      block.U8(c == 0 ? 0 : column.decimals);
    }
  }
  const std::int32_t rows = buffer->RowCount();
  block.U32(static_cast<std::uint32_t>(rows));
  const std::size_t rowBytes = (rowState ? 18 : 0) + 4 * live.size() + ExpectedItemBytes(table, live);
  const std::size_t expected = static_cast<std::size_t>(rows) * rowBytes;
  block.Reserve(pieces != nullptr ? BlockWriter::FirstPiece(expected) : expected);
  // The bytes made so far go on once they are a piece.
  const auto handFull = [&block, pieces] {
    if (pieces != nullptr) block.HandFullPiece(*pieces);
  };
  const auto finish = [&]() -> std::int16_t {
    if (arguments != nullptr) WriteArguments(block, *arguments);
    if (pieces == nullptr) return block.Flush(*stream) ? kReportOk : kReportFailed;
    block.HandPiece(*pieces);
    return kReportOk;
  };
  // Rows kept whole in memory (no swap file) and without blobs are made from where their items lie, those to be
  // freed a stretch at a time once their bytes are in the block; the others item by item.
  HeldRows held{buffer, nullptr, {}, {}, rowState};
  bool inRows = rpRowOwner(table).swapFile == nullptr;
  for (std::size_t i = 1; i < live.size(); ++i) {
    const ColumnType type = table.columns[static_cast<std::size_t>(live[i])].type;
    held.columns.push_back(live[i]);
    held.types.push_back(type);
    inRows = inRows && !IsBlobType(type);
  }
  if (inRows) {
    if (rows > 0) {
      // An item of a column that the rows do not lay out cannot be read.
      held.layout = &rpEnsureRowLayout(rpRowOwner(table));
      for (const int c : held.columns) {
        if (c >= held.layout->ColumnCount()) return kReportFailed;
      }
    }
    WriteAllHeldRows(block, held, rows, rowBytes, pieces, [&](std::int32_t first, std::int32_t count) {
      if (freeWritten) {
        // The blocks of the stretch's rows go back to the system together.
        const RPRowStore::FreeingTogether together;
        for (std::int32_t r = first; r < first + count; ++r) rpFreeRowNow(*buffer, r);
      }
      handFull();
    });
    return finish();
  }
  for (std::int32_t r = 0; r < rows; ++r) {
    WriteRowStart(block, buffer->Row(r)->header, rowState);
    for (int i = 1; i < columns; ++i) {
      const int c = live[static_cast<std::size_t>(i)];
      RPItemValue value;
      if (buffer->GetItem(r, c, value) != ItemAccess::Done) return kReportFailed;
      const RPColumnDef& def = table.columns[static_cast<std::size_t>(c)];
      if (!WriteItem(block, value, def.type)) return kReportFailed;
      if (CarriesPicture(def) && !WritePicture(block, value)) return kReportFailed;
    }
    if (freeWritten) rpFreeRowNow(*buffer, r);
    handFull();
  }
  return finish();
}

}  // namespace

int rpDataVersionFromHeader(std::span<const std::uint8_t> header) {
  if (header.size() < 7) return 0;
  int version = 0;
  for (std::size_t i = 3; i < 7 && header[i] >= '0' && header[i] <= '9'; ++i)
    version = version * 10 + (header[i] - '0');
  return version;
}

std::int16_t rpWriteDataBlock(runtime::RPStream& stream, RPInstance& instance, BufferId kind, bool rowState) {
  return WriteBlock(&stream, nullptr, instance, kind, rowState, false);
}

std::int16_t rpWriteDataBlockFreeingRows(const RPBlockPieces& pieces, RPInstance& instance) {
  return WriteBlock(nullptr, &pieces, instance, BufferId::Primary, false, true);
}

std::int16_t rpReadDataBlock(runtime::RPStream& stream, RPInstance& instance, BufferId kind, bool rowState,
                             TQRTextForm form) {
  if (!UsableTable(instance)) return kReportFailed;
  const bool crosstab = instance.presentationStyle == PresentationStyle::Crosstab;
  // A crosstab keeps only the source rows of its Primary buffer.
  if (crosstab && kind != BufferId::Primary) return kReportOk;
  std::unique_ptr<RPTableRecord> source;  // a crosstab's table of the block's columns
  BlockReader reader(stream.Bytes());
  ParsedHeader header;
  if (!ReadHeader(reader, header)) return kReportFailed;
  if (crosstab) {
    const std::size_t size = DescriptionSize(header.version, form);
    if (header.columns < 1 || header.columns > kMaxBlockColumns) return kReportFailed;
    std::vector<std::span<const std::uint8_t>> descriptions(header.columns);
    for (auto& description : descriptions) {
      if (!reader.Bytes(size, description)) return kReportFailed;
    }
    source = TableOfDescriptions(descriptions, size - 6, form, instance, *TableOf(instance));
    if (source == nullptr) return kReportFailed;
  }
  RPTableRecord& table = source != nullptr ? *source : *TableOf(instance);
  const std::vector<int> live = BlockColumns(table);
  const int columns = static_cast<int>(live.size());
  if (columns < 1 || header.columns != static_cast<std::uint32_t>(columns)) return kReportFailed;
  if (kind == BufferId::Primary && source == nullptr) {
    const std::size_t size = DescriptionSize(header.version, form);
    const std::size_t nameBytes = size - 6;
    for (const int c : live) {
      std::span<const std::uint8_t> description;
      if (!reader.Bytes(size, description)) return kReportFailed;
      if (c == 0) continue;
      const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
      const auto length = FromBytes<std::uint32_t>(description.subspan(nameBytes, 4), false);
      const auto type = static_cast<ColumnType>(description[nameBytes + 4]);
      const std::uint8_t decimals = description[nameBytes + 5];
      if (type != column.type || length != static_cast<std::uint32_t>(column.size) || decimals != column.decimals ||
          !FieldText(description.first(nameBytes), form)) {
        return kReportFailed;
      }
    }
  }
  std::uint32_t rowCount = 0;
  // Every row needs at least its column-0 length and one length per further column.
  if (!reader.U32(rowCount, false) ||
      rowCount > reader.Left() / (4 * static_cast<std::size_t>(columns) + (rowState ? 18 : 0))) {
    return kReportFailed;
  }
  RowForm rowForm{{}, {}, rowState, form, header.version};
  for (const int c : live) {
    const RPColumnDef& def = table.columns[static_cast<std::size_t>(c)];
    rowForm.types.push_back(def.type);
    rowForm.pictures.push_back(c != 0 && form == TQRTextForm::Unicode && CarriesPicture(def));
  }
  // The whole row section is checked first, and the rows are made from it in a second pass: a damaged block then
  // stores nothing, and no row is held twice on the way.
  std::vector<std::uint32_t> blockIds;
  if (rowState) blockIds.reserve(rowCount);
  std::vector<BlockReader> stretches;  // where every kStretchRows-th row begins
  for (std::uint32_t r = 0; r < rowCount; ++r) {
    if (r % kStretchRows == 0) stretches.push_back(reader);
    StoredRowState state;
    const bool fits = ReadStoredRow(reader, rowState, columns, state, [&](int i) {
      bool present = false;
      std::span<const std::uint8_t> bytes;
      if (!reader.Value(present, bytes)) return false;
      const auto at = static_cast<std::size_t>(i);
      if (present && !ItemBytesFit(bytes, rowForm.types[at], reader.swap, form, header.version)) return false;
      if (!rowForm.pictures[at]) return true;
      if (!reader.Value(present, bytes)) return false;
      return !present || ItemBytesFit(bytes, ColumnType::Blob, false, form, header.version);
    });
    if (!fits) return kReportFailed;
    if (rowState) blockIds.push_back(state.id);
  }
  RPRetrieveArgValues arguments;
  if (kind == BufferId::Primary && header.hasArguments && !ReadArguments(reader, form, arguments)) {
    return kReportFailed;
  }
  // Row ids stay unique in the table: a block may not bring an id twice, nor one that a row already has.
  if (rowState) {
    std::unordered_set<std::uint32_t> ids;
    for (int b = 0; b < 3; ++b) {
      if (const RPDataBuffer* other = rpBufferByNumber(table, b, false)) {
        for (std::int32_t r = 0; r < other->RowCount(); ++r) ids.insert(other->Row(r)->header.id);
      }
    }
    for (const std::uint32_t id : blockIds) {
      if (id == 0 || !ids.insert(id).second) return kReportFailed;
    }
  }

  // Rows are made for the instance's table: a crosstab's table of the block's columns stands there while they are.
  const ScopedSwap standIn(instance.table, source);
  RPDataBuffer* buffer = rpBufferByNumber(table, static_cast<int>(kind), true);
  if (buffer == nullptr) return kReportFailed;
  // Room for the block's rows at once, in a buffer whose rows are its own.
  if (const std::uint64_t wanted = std::uint64_t{rowCount} + static_cast<std::uint32_t>(buffer->RowCount()) + 1;
      rowCount > 0 && !rpShowsSharedRows(table)) {
    if (buffer->Capacity() == 0) buffer->AllocRows();
    if (wanted > buffer->Capacity()) buffer->GrowBy(static_cast<std::uint32_t>(wanted - buffer->Capacity()));
  }
  // The items are made a stretch of rows at a time by a thread of the read's own while the caller stores the
  // stretch before; a block of one stretch is made here.
  std::optional<runtime::OrderedWork<MadeRows>> work;
  if (stretches.size() > 1) work.emplace(1, MakeRows);
  std::size_t handed = 0;
  // The items of a stretch stored go back to be made again for a later one, their room kept.
  std::vector<std::vector<RPItemValue>> spareItems;
  const auto stretch = [&](std::size_t k) {
    MadeRows made;
    made.form = &rowForm;
    made.from = stretches[k];
    made.rows = std::min<std::uint32_t>(kStretchRows, rowCount - static_cast<std::uint32_t>(k) * kStretchRows);
    if (!spareItems.empty()) {
      made.items = std::move(spareItems.back());
      spareItems.pop_back();
    }
    return made;
  };
  const std::vector<int> itemColumns(live.begin() + 1, live.end());
  std::uint32_t largestId = 0;
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    MadeRows made;
    if (work) {
      for (; handed < stretches.size() && handed <= k + kStretchesAhead; ++handed) work->Hand(stretch(handed));
      made = work->TakeOldest();
    } else {
      made = stretch(k);
      MakeRows(made);
    }
    for (std::uint32_t r = 0; r < made.rows; ++r) {
      const std::span<RPItemValue> items = std::span(made.items)
                                               .subspan(static_cast<std::size_t>(r) * static_cast<std::size_t>(columns),
                                                        static_cast<std::size_t>(columns));
      for (int i = 1; i < columns; ++i) {
        RPItemValue& item = items[static_cast<std::size_t>(i)];
        // A table blob's document goes to its temporary file, ink by its size, as a retrieve keeps them.
        if (auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&item); blob != nullptr && *blob != nullptr) {
          const RPColumnDef& def = table.columns[static_cast<std::size_t>(live[static_cast<std::size_t>(i)])];
          const RPObjectRecord* shown = def.columnObject;
          if (shown != nullptr && shown->kind == ObjectKind::TableBlob && instance.presentation) {
            instance.presentation->TableBlobWrite(*shown, **blob,
                                                  (*blob)->Document().value_or(std::vector<std::uint8_t>()));
          } else {
            (*blob)->KeepAs(rpBlobKeeping(def));
          }
        }
      }
      const std::int32_t index = buffer->RowCount();
      if (columns == 1) {
        if (buffer->AppendNewRow() < 0) return kReportFailed;
      } else if (buffer->AppendRowWith(itemColumns, items.subspan(1)) != ItemAccess::Done) {
        return kReportFailed;
      }
      if (buffer->RowCount() != index + 1) return kReportFailed;
      if (rowState) {
        const StoredRowState& state = made.states[r];
        RPRowHeader& header = buffer->Row(index)->header;
        header.status.AssignBits(state.status);
        header.id = state.id;
        header.SetExchangedId(state.exchangedId);
        header.changeCount = state.changeCount;
        largestId = std::max(largestId, state.id);
      }
    }
    spareItems.push_back(std::move(made.items));
  }
  table.nextRowId = std::max(table.nextRowId, largestId);
  if (crosstab) {
    std::unique_ptr<RPTableRecord> filled = standIn.Release();
    return rpCrosstabTakeLoadedSource(instance, std::move(filled), arguments) ? kReportOk : kReportFailed;
  }
  if (!arguments.empty() && table.table != nullptr && table.table->Driver() != nullptr) {
    // Values that no longer match the definition's arguments are not kept.
    (void)table.table->Driver()->SetRetrieveArgs(instance, arguments);
  }
  return kReportOk;
}

std::int16_t rpWriteOriginalValues(runtime::RPStream& stream, RPInstance& instance, BufferId kind) {
  std::optional<BlockSource> source = BlockSourceOf(instance, kind);
  if (!source) return kReportFailed;
  auto& [table, buffer, live] = *source;
  const int columns = static_cast<int>(live.size());
  BlockWriter block;
  block.Header(false, static_cast<std::uint32_t>(columns));
  const std::int32_t rows = buffer->RowCount();
  block.U32(static_cast<std::uint32_t>(rows));
  block.Reserve(static_cast<std::size_t>(rows) * 4 * live.size());
  for (std::int32_t r = 0; r < rows; ++r) {
    const RPOriginalValues* originals = buffer->Row(r)->header.Originals();
    if (originals == nullptr) {
      block.NoValues(live.size());
      continue;
    }
    for (const int c : live) {
      const ColumnType type = table.columns[static_cast<std::size_t>(c)].type;
      const RPOriginalValue* original =
          originals != nullptr && static_cast<std::size_t>(c) < originals->size() ? (*originals)[c].get() : nullptr;
      if (c == 0 || original == nullptr || IsBlobType(type)) {
        block.U32(kNoValue);
      } else if (IsNullItem(original->value)) {
        block.U32(kNullOriginal);
      } else {
        WriteItem(block, original->value, type);
      }
    }
  }
  return block.Flush(stream) ? kReportOk : kReportFailed;
}

std::int16_t rpReadOriginalValues(runtime::RPStream& stream, RPInstance& instance, BufferId kind, TQRTextForm form) {
  if (!UsableTable(instance)) return kReportFailed;
  // A crosstab's rows are pivoted again from its source rows, which keep no originals.
  if (instance.presentationStyle == PresentationStyle::Crosstab) return kReportOk;
  RPTableRecord& table = *TableOf(instance);
  BlockReader reader(stream.Bytes());
  ParsedHeader header;
  const std::vector<int> live = BlockColumns(table);
  const int columns = static_cast<int>(live.size());
  std::uint32_t rowCount = 0;
  if (!ReadHeader(reader, header) || header.columns != static_cast<std::uint32_t>(columns) ||
      !reader.U32(rowCount, false)) {
    return kReportFailed;
  }
  RPDataBuffer* buffer = rpBufferByNumber(table, static_cast<int>(kind), true);
  if (buffer == nullptr || rowCount > static_cast<std::uint32_t>(buffer->RowCount())) return kReportFailed;
  struct Original {
    std::int32_t row;
    int column;
    RPItemValue value;
  };
  std::vector<Original> originals;
  const std::size_t rowLengths = 4 * live.size();
  for (std::uint32_t r = 0; r < rowCount; ++r) {
    // A row without originals is all no-value lengths, passed over at once.
    if (const std::span<const std::uint8_t> ahead = reader.Ahead(rowLengths);
        ahead.size() == rowLengths &&
        std::all_of(ahead.begin(), ahead.end(), [](std::uint8_t byte) { return byte == 0xFF; })) {
      reader.Skip(rowLengths);
      continue;
    }
    for (const int c : live) {
      std::uint32_t length = 0;
      std::span<const std::uint8_t> bytes;
      if (!reader.U32(length, false)) return kReportFailed;
      if (length == kNoValue) continue;
      if (c == 0) return kReportFailed;
      if (length == kNullOriginal) {
        originals.push_back({static_cast<std::int32_t>(r), c, RPItemValue()});
        continue;
      }
      const ColumnType type = table.columns[static_cast<std::size_t>(c)].type;
      if (!reader.Bytes(length, bytes)) return kReportFailed;
      std::optional<RPItemValue> item = ItemFromBytes(bytes, type, reader.swap, form, header.version);
      if (!item || IsBlobType(type) || !ItemFitsType(*item, type)) return kReportFailed;
      originals.push_back({static_cast<std::int32_t>(r), c, std::move(*item)});
    }
  }
  for (Original& original : originals) {
    buffer->AllocOriginals(original.row);
    auto& slots = *buffer->Row(original.row)->header.Originals();
    if (static_cast<std::size_t>(original.column) >= slots.size()) return kReportFailed;
    slots[static_cast<std::size_t>(original.column)] =
        std::make_unique<RPOriginalValue>(RPOriginalValue{std::move(original.value)});
  }
  return kReportOk;
}

}  // namespace rp
