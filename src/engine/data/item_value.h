#pragma once
// RPItemValue: the value of one item as readers and writers of items exchange it. The column's type says which
// alternative a value holds; a date, a time and a date-time are all a date-time record, a text and a timestamp a
// TextRef. Null (std::monostate) is "no value"; an empty text is a value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/text_ref.h"
#include "engine/data/column_type.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::platform::embed {
class RPContainer;
}

namespace rp::runtime {
class HeldFile;
}

namespace rp {

// Where a blob item keeps its document.
enum class BlobKeeping : std::uint8_t {
  Memory,  // in the item (plain blob columns)
  File,    // in the item's private temporary file (table-blob documents)
  Ink,     // ink data: over kInkBytesInMemory in a file, else in the item
};

// Ink data up to this many bytes stays in memory; larger ink goes to a temporary file.
inline constexpr std::size_t kInkBytesInMemory = 10240;

// A blob item (column types 7 and 8). Its document, and an ink picture's background image, are in the item or in
// private temporary files that leave with the item; whoever reads them goes through Document() and Background(),
// which say when a file can no longer be read. The blob services keep the row index up to date through the buffer
// that holds the row.
struct RPBlobValue {
  std::int32_t rowIndex = -1;           // 0-based index of the row in its buffer
  BufferId buffer = BufferId::Primary;  // the buffer that holds the row
  // A document of a table-blob or ink-picture column changed since it was read: the update writes it.
  bool modified = false;
  // The document's container while the item is shown; whoever changes the bytes lets it go.
  std::shared_ptr<platform::embed::RPContainer> container;

  // Makes `bytes` the document, kept as `keeping` says. False when a file was asked for and could not be written:
  // the document is then kept in memory.
  bool SetDocument(std::vector<std::uint8_t> bytes, BlobKeeping keeping = BlobKeeping::Memory);
  // The document; an empty one when the item holds none; nothing when its file cannot be read whole.
  std::optional<std::vector<std::uint8_t>> Document() const;
  bool HasDocument() const { return !memory_.empty() || file_ != nullptr; }
  bool DocumentInFile() const { return file_ != nullptr; }
  // Takes a document kept in a file into memory and deletes the file. False when the file cannot be read: it is
  // then kept.
  bool TakeDocumentIntoMemory();
  // Keeps the document as `keeping` says from now on. False when it cannot be read or its file cannot be written
  // (it then stays where it was).
  bool KeepAs(BlobKeeping keeping);
  // Whether the two hold the same document (a file that cannot be read holds none that equals another).
  bool SameDocumentAs(const RPBlobValue& other) const;

  // The background image, always kept in a file; false when it could not be written (then kept in memory).
  bool SetBackground(std::vector<std::uint8_t> bytes);
  std::optional<std::vector<std::uint8_t>> Background() const;
  bool HasBackground() const { return !backgroundMemory_.empty() || backgroundFile_ != nullptr; }

 private:
  std::vector<std::uint8_t> memory_;
  std::shared_ptr<const runtime::HeldFile> file_;
  std::vector<std::uint8_t> backgroundMemory_;
  std::shared_ptr<const runtime::HeldFile> backgroundFile_;
};

using RPItemValue = std::variant<std::monostate, TextRef, double, runtime::DateTime, runtime::Decimal, float,
                                 std::int32_t, std::uint32_t, std::shared_ptr<RPBlobValue>>;

inline bool IsNullItem(const RPItemValue& value) {
  return std::holds_alternative<std::monostate>(value);
}

// Whether the value holds the alternative that the column type asks for (null fits every type).
bool ItemFitsType(const RPItemValue& value, ColumnType type);

// Whether two values of one column are equal: texts by their units, records and decimals field by field.
bool SameItemValue(const RPItemValue& a, const RPItemValue& b);

// The number types: number, decimal, real, long and ulong.
constexpr bool IsNumericType(ColumnType t) {
  return t == ColumnType::Number || t == ColumnType::Decimal || t == ColumnType::Real || t == ColumnType::Long ||
         t == ColumnType::ULong;
}

// A double truncated toward zero to 64 bits, of which the low 32 are kept (so a ulong up to 4294967295 keeps its
// value); nothing for a value outside 64 bits.
std::optional<std::uint32_t> rpTruncatedLowWord(double value);

// A date-time record as a column of the type holds it: a date has a null time, a time a null date, and a
// date-time without a time part is at midnight.
runtime::DateTime rpFitDateTime(runtime::DateTime value, ColumnType to);

}  // namespace rp
