/*
 * Supplies the rules for item values, namely type fit, equality and narrowing, and the storage
 * behind blob items. A blob's document and its background each live either in memory or in a held
 * file, and both go through the same two helpers, Keep to store and Kept to read. Reading a file
 * can fail, so readers get an optional and must tell nothing from an empty document.
 */
#include "engine/data/item_value.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/files/held_file.h"

namespace rp {

// Only the held alternative is checked, not its content: a text too long for the column, or a date
// that still has a time, passes.
bool ItemFitsType(const RPItemValue& value, ColumnType type) {
  if (IsNullItem(value)) {
    return true;
  }
  switch (type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      return std::holds_alternative<TextRef>(value);
    case ColumnType::Number:
      return std::holds_alternative<double>(value);
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      return std::holds_alternative<runtime::DateTime>(value);
    case ColumnType::Decimal:
      return std::holds_alternative<runtime::Decimal>(value);
    case ColumnType::Real:
      return std::holds_alternative<float>(value);
    case ColumnType::Long:
      return std::holds_alternative<std::int32_t>(value);
    case ColumnType::ULong:
      return std::holds_alternative<std::uint32_t>(value);
    case ColumnType::Blob:
    case ColumnType::Blob2:
      return std::holds_alternative<std::shared_ptr<RPBlobValue>>(value);
    default:
      return false;
  }
}

bool SameItemValue(const RPItemValue& a, const RPItemValue& b) {
  // Values of different alternatives are never equal, even when the numbers agree: a long 5
  // differs from a double 5.0. This test also makes the std::get below certain to succeed.
  if (a.index() != b.index()) {
    return false;
  }
  return std::visit(
      [&](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        const auto& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return true;
        } else if constexpr (std::is_same_v<T, runtime::DateTime> || std::is_same_v<T, runtime::Decimal>) {
          return std::memcmp(&x, &y, sizeof(T)) == 0;
        } else if constexpr (std::is_same_v<T, std::shared_ptr<RPBlobValue>>) {
          // The same blob, or two null pointers, match without any reading. Otherwise only the
          // documents count; row index, buffer, modified flag and background are ignored.
          return x == y || (x && y && x->SameDocumentAs(*y));
        } else {
          return x == y;
        }
      },
      a);
}

std::optional<std::uint32_t> rpTruncatedLowWord(double value) {
  // The range is checked first because casting a double beyond 64 bits is undefined. Going through
  // the signed type lets negatives wrap: -1.5 becomes -1 and then 4294967295, and 4294967297.9
  // becomes 1.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2233720368547758e18) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

runtime::DateTime rpFitDateTime(runtime::DateTime value, ColumnType to) {
  // A datetime that has a time passes through untouched. For a date the hour carries the null
  // marker and the smaller parts are zeroed, so no remnant of a time stays in the record.
  if (to == ColumnType::Date || (to == ColumnType::DateTime && !value.HasTime())) {
    value.hour = to == ColumnType::Date ? runtime::kNoTime : 0;
    value.minute = value.second = 0;
    value.microseconds = 0;
  }
  if (to == ColumnType::Time) {
    value.year = runtime::kNoDate;
  }
  return value;
}

namespace {

// Keeps `bytes` in a new file when asked; false when the file could not be written.
bool Keep(std::vector<std::uint8_t>& bytes, bool inFile, std::vector<std::uint8_t>& memory,
          std::shared_ptr<const runtime::HeldFile>& file) {
  // Both places are emptied first, so that at most one holds content afterwards. `bytes` must
  // therefore not be the `memory` vector itself.
  file.reset();
  memory.clear();
  // Empty content never gets a file, and counts as success even when a file was asked for.
  if (inFile && !bytes.empty()) {
    file = runtime::HeldFile::Write(bytes);
    if (file != nullptr) return true;
    memory = std::move(bytes);
    return false;
  }
  memory = std::move(bytes);
  return true;
}

std::optional<std::vector<std::uint8_t>> Kept(const std::vector<std::uint8_t>& memory,
                                              const std::shared_ptr<const runtime::HeldFile>& file) {
  // The file takes precedence, and a failed read is passed on as nothing; it does not fall back to
  // the memory.
  if (file != nullptr) return file->Read();
  return memory;
}

}  // namespace

bool RPBlobValue::SetDocument(std::vector<std::uint8_t> bytes, BlobKeeping keeping) {
  // Ink of exactly 10240 bytes stays in memory; 10241 bytes go to a file.
  const bool inFile = keeping == BlobKeeping::File || (keeping == BlobKeeping::Ink && bytes.size() > kInkBytesInMemory);
  return Keep(bytes, inFile, memory_, file_);
}

std::optional<std::vector<std::uint8_t>> RPBlobValue::Document() const {
  return Kept(memory_, file_);
}

bool RPBlobValue::TakeDocumentIntoMemory() {
  if (file_ == nullptr) return true;
  std::optional<std::vector<std::uint8_t>> bytes = file_->Read();
  // Leaving before anything is assigned keeps the file as the document's place when it cannot be
  // read.
  if (!bytes) return false;
  memory_ = std::move(*bytes);
  file_.reset();
  return true;
}

bool RPBlobValue::KeepAs(BlobKeeping keeping) {
  std::optional<std::vector<std::uint8_t>> bytes = Document();
  if (!bytes) return false;
  // SetDocument empties both places, so the old ones are held here; the copied pointer also keeps
  // the old file object alive until it is known whether it must be put back.
  auto file = file_;
  auto memory = memory_;
  if (SetDocument(std::move(*bytes), keeping)) return true;
  file_ = std::move(file);
  memory_ = std::move(memory);
  return false;
}

bool RPBlobValue::SameDocumentAs(const RPBlobValue& other) const {
  // Settles the common cases without reading a file. Past this, contents are compared wherever
  // they are kept, so a document in memory can equal one in a file.
  if (file_ == other.file_ && memory_ == other.memory_) return true;
  const std::optional<std::vector<std::uint8_t>> mine = Document();
  const std::optional<std::vector<std::uint8_t>> theirs = other.Document();
  return mine && theirs && *mine == *theirs;
}

bool RPBlobValue::SetBackground(std::vector<std::uint8_t> bytes) {
  // Empty bytes remove the background, since Keep clears both places and writes no file for them.
  return Keep(bytes, true, backgroundMemory_, backgroundFile_);
}

std::optional<std::vector<std::uint8_t>> RPBlobValue::Background() const {
  return Kept(backgroundMemory_, backgroundFile_);
}

}  // namespace rp
