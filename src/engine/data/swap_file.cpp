#include "engine/data/swap_file.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/files/write_budget.h"

namespace rp {
namespace {

constexpr char kMagic[4] = {'R', 'P', 'T', 'M'};

// std::tmpfile: created mode 0600 under a name nobody can guess and removed at once, so the file goes with the
// handle.
class TemporaryFileMedium final : public RPSwapMedium {
 public:
  explicit TemporaryFileMedium(std::FILE* file) : file_(file) {}
  TemporaryFileMedium(const TemporaryFileMedium&) = delete;
  TemporaryFileMedium& operator=(const TemporaryFileMedium&) = delete;
  ~TemporaryFileMedium() override { std::fclose(file_); }

  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    // A write that the disk takes only in part fails whole: its records stay in memory (RPSwapFile::Flush).
    const std::size_t room = runtime::TakeWriteRoom(size);
    return Seek(offset) && std::fwrite(data, 1, room, file_) == size && std::fflush(file_) == 0;
  }
  bool ReadAt(std::uint64_t offset, void* data, std::size_t size) override {
    return Seek(offset) && std::fread(data, 1, size, file_) == size;
  }
  bool Truncate(std::uint64_t size) override {
    // A temporary file cannot be cut through stdio; the records beyond `size` are simply never read again.
    return Seek(size);
  }

 private:
  bool Seek(std::uint64_t offset) {
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()) &&
           std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0;
  }
  std::FILE* file_;
};

std::size_t FixedRecordSize(ColumnType type) {
  return static_cast<std::size_t>(FixedValueSize(type));
}

}  // namespace

std::unique_ptr<RPSwapMedium> rpMakeTemporarySwapMedium() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    return nullptr;
  }
  return std::make_unique<TemporaryFileMedium>(file);
}

std::unique_ptr<RPSwapFile> RPSwapFile::Open(std::unique_ptr<RPSwapMedium> medium) {
  if (medium == nullptr || !medium->Truncate(0) || !medium->WriteAt(0, kMagic, sizeof kMagic)) {
    return nullptr;
  }
  return std::unique_ptr<RPSwapFile>(new RPSwapFile(std::move(medium)));
}

bool RPSwapFile::Append(const void* data, std::size_t size, std::uint64_t& at) {
  if (at + size > std::numeric_limits<std::uint32_t>::max()) {
    return false;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  tail_.insert(tail_.end(), bytes, bytes + size);
  at += size;
  return true;
}

bool RPSwapFile::Flush() {
  if (tail_.empty()) {
    return true;
  }
  if (!medium_->WriteAt(tailAt_, tail_.data(), tail_.size())) {
    return false;
  }
  tailAt_ += static_cast<std::uint32_t>(tail_.size());
  tail_.clear();
  return true;
}

std::uint32_t RPSwapFile::Write(ColumnType type, const RPItemValue& value) {
  assert(!IsNullItem(value) && !IsBlobType(type) && "a null item or a blob stays in memory");
  std::uint64_t at = writeAt_;
  const std::uint32_t start = writeAt_;
  bool written = false;
  if (IsTextType(type)) {
    const auto* text = std::get_if<TextRef>(&value);
    if (text == nullptr || text->Length() > (std::numeric_limits<std::uint32_t>::max() - 8) / 2) {
      return 0;
    }
    const auto byteCount = static_cast<std::uint32_t>(text->Length() * sizeof(char16_t));
    written = Append(&byteCount, sizeof byteCount, at) && Append(text->View().data(), byteCount, at);
  } else {
    const std::size_t size = FixedRecordSize(type);
    if (size == 0 || IsNullItem(value) || !ItemFitsType(value, type)) {
      return 0;
    }
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_trivially_copyable_v<T> && !std::is_same_v<T, std::monostate>) {
            if (sizeof(T) == size) {
              written = Append(&v, sizeof(T), at);
            }
          }
        },
        value);
  }
  if (!written) {
    tail_.resize(start - tailAt_);
    return 0;
  }
  writeAt_ = static_cast<std::uint32_t>(at);
  if (tail_.size() >= kTailBytes) {
    Flush();
  }
  return start;
}

bool RPSwapFile::ReadBytes(std::uint64_t offset, void* data, std::size_t size) {
  if (offset >= tailAt_) {
    const std::uint64_t from = offset - tailAt_;
    if (from + size > tail_.size()) {
      return false;
    }
    std::memcpy(data, tail_.data() + from, size);
    return true;
  }
  return offset + size <= tailAt_ && medium_->ReadAt(offset, data, size);
}

bool RPSwapFile::Read(ColumnType type, std::uint32_t offset, RPItemValue& value) {
  if (offset < kFirstRecord || offset >= writeAt_) {
    return false;
  }
  const std::uint64_t left = writeAt_ - offset;
  if (IsTextType(type)) {
    std::uint32_t byteCount = 0;
    if (left < sizeof byteCount || !ReadBytes(offset, &byteCount, sizeof byteCount)) {
      return false;
    }
    if (byteCount % 2 != 0 || byteCount > left - sizeof byteCount) {
      return false;
    }
    std::u16string units(byteCount / 2, u'\0');
    if (byteCount != 0 && !ReadBytes(offset + sizeof byteCount, units.data(), byteCount)) {
      return false;
    }
    value = TextRef(units);
    return true;
  }
  const std::size_t size = FixedRecordSize(type);
  if (size == 0 || size > left) {
    return false;
  }
  auto readInto = [&](auto result) {
    if (!ReadBytes(offset, &result, sizeof result)) {
      return false;
    }
    value = result;
    return true;
  };
  switch (type) {
    case ColumnType::Number:
      return readInto(double{});
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      return readInto(runtime::DateTime{});
    case ColumnType::Decimal:
      return readInto(runtime::Decimal{});
    case ColumnType::Real:
      return readInto(float{});
    case ColumnType::Long:
      return readInto(std::int32_t{});
    case ColumnType::ULong:
      return readInto(std::uint32_t{});
    default:
      return false;
  }
}

bool RPSwapFile::Truncate() {
  tail_.clear();
  if (!medium_->Truncate(kFirstRecord)) {
    return false;
  }
  writeAt_ = kFirstRecord;
  tailAt_ = kFirstRecord;
  return true;
}

}  // namespace rp
