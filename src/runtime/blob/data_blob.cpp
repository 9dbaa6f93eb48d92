#include "runtime/blob/data_blob.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace rp::runtime {
namespace {
constexpr std::uint8_t kMagic[6] = {'M', 'I', 'B', 'L', 'O', 'B'};
}

DataBlob::DataBlob() : stream_(0) {
  stream_.PutShort(static_cast<std::uint16_t>(kBlobHeaderLength));
  stream_.PutBytes(kMagic);
  stream_.PutByte(headerByte8_);
  stream_.PutByte(flags_);
}

void DataBlob::Reserve(std::uint32_t n) {
  const std::uint32_t at = stream_.Position();
  if (n == 0) return;
  // Positions and lengths are 32-bit: a reservation past them is refused whole, before anything is made.
  if (at + std::uint64_t{n} > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("blob larger than 4 GiB");
  }
  if (at + std::uint64_t{n} > stream_.Length()) {
    // Writing zeros up to the new end raises the length; the write position is put back.
    stream_.Seek(stream_.Length());
    const std::vector<std::uint8_t> zeros(at + std::uint64_t{n} - stream_.Length(), 0);
    stream_.PutBytes(zeros);
    stream_.Seek(at);
  }
}

void DataBlob::Advance(std::uint32_t n) {
  Reserve(n);
  stream_.Seek(stream_.Position() + n);
}

std::uint8_t* DataBlob::WritePointer(std::uint32_t n) {
  Reserve(n);
  return stream_.MutableBytes().data() + stream_.Position();
}

DataBlobIterator DataBlob::CreateIterator() const {
  return DataBlobIterator(stream_.Bytes(), IsUnicode(), 0);
}

DataBlobIterator DataBlob::OpenFromHeader() {
  const auto bytes = stream_.Bytes();
  headerByte8_ = bytes[8];
  flags_ = bytes[9];
  return DataBlobIterator(bytes, IsUnicode(), kBlobHeaderLength);
}

DataBlobIterator::DataBlobIterator(std::span<const std::uint8_t> bytes, bool unicode, std::uint32_t position)
    : bytes_(bytes), unicode_(unicode), position_(std::min<std::uint32_t>(position, Length())) {}

BlobResult DataBlobIterator::Seek(std::uint32_t offset) {
  if (offset >= bytes_.size()) return kBlobShort;
  position_ = offset;
  return kBlobOk;
}

BlobResult DataBlobIterator::Skip(std::uint32_t n) {
  if (!HasLeft(std::uint64_t{n} + 1)) return kBlobShort;
  return Seek(position_ + n);
}

std::uint64_t DataBlobIterator::Take(int n) {
  std::uint64_t value = 0;
  for (int i = 0; i < n; ++i) value = value << 8 | bytes_[position_++];
  return value;
}

BlobResult DataBlobIterator::ReadByte(std::uint8_t& value) {
  if (!HasLeft(1)) return kBlobShort;
  value = static_cast<std::uint8_t>(Take(1));
  return kBlobOk;
}

BlobResult DataBlobIterator::ReadBool(bool& value) {
  std::uint8_t byte = 0;
  const BlobResult result = ReadByte(byte);
  if (result == kBlobOk) value = byte == 1;
  return result;
}

BlobResult DataBlobIterator::ReadUShort(std::uint16_t& value) {
  if (!HasLeft(2)) return kBlobShort;
  value = static_cast<std::uint16_t>(Take(2));
  return kBlobOk;
}

BlobResult DataBlobIterator::ReadShort(std::int16_t& value) {
  std::uint16_t word = 0;
  const BlobResult result = ReadUShort(word);
  if (result == kBlobOk) value = static_cast<std::int16_t>(word);
  return result;
}

BlobResult DataBlobIterator::ReadULong(std::uint32_t& value) {
  if (!HasLeft(4)) return kBlobShort;
  value = static_cast<std::uint32_t>(Take(4));
  return kBlobOk;
}

BlobResult DataBlobIterator::ReadLong(std::int32_t& value) {
  std::uint32_t word = 0;
  const BlobResult result = ReadULong(word);
  if (result == kBlobOk) value = static_cast<std::int32_t>(word);
  return result;
}

BlobResult DataBlobIterator::ReadChar(char16_t& value) {
  if (!unicode_) return kBlobNotUnicode;
  std::uint16_t unit = 0;
  const BlobResult result = ReadUShort(unit);
  if (result == kBlobOk) value = static_cast<char16_t>(unit);
  return result;
}

BlobResult DataBlobIterator::ReadDouble(double& value) {
  if (!HasLeft(8)) return kBlobShort;
  value = std::bit_cast<double>(Take(8));
  return kBlobOk;
}

BlobResult DataBlobIterator::ReadDecimal(Decimal& value) {
  if (!HasLeft(16)) return kBlobShort;
  std::uint16_t words[8];
  for (std::uint16_t& word : words) word = static_cast<std::uint16_t>(Take(2));
  std::memcpy(&value, words, sizeof words);
  return kBlobOk;
}

BlobResult DataBlobIterator::ReadDateTime(DateTime& value) {
  if (!HasLeft(11)) return kBlobShort;
  value.microseconds = static_cast<std::uint32_t>(Take(4));
  value.year = static_cast<std::int16_t>(Take(2));
  for (std::uint8_t* part : {&value.month, &value.day, &value.hour, &value.minute, &value.second}) {
    *part = static_cast<std::uint8_t>(Take(1));
  }
  return kBlobOk;
}

BlobResult DataBlobIterator::ReadString(std::optional<std::u16string>& text) {
  if (!unicode_) return kBlobNotUnicode;
  std::uint32_t count = 0;
  if (const BlobResult result = ReadULong(count); result != kBlobOk) return result;
  if (count == kBlobNullText) {
    text.reset();
    return kBlobOk;
  }
  // The count includes the terminator; twice it is computed in 64 bits.
  if (count == 0 || !HasLeft(std::uint64_t{count} * 2)) return kBlobShort;
  const std::size_t last = position_ + std::size_t{count} * 2 - 2;
  if (bytes_[last] != 0 || bytes_[last + 1] != 0) return kBlobShort;
  std::u16string units;
  units.reserve(count - 1);
  for (std::uint32_t i = 0; i + 1 < count; ++i) units.push_back(static_cast<char16_t>(Take(2)));
  position_ += 2;
  text = std::move(units);
  return kBlobOk;
}

BlobResult DataBlobIterator::ReadCountedBytes(std::vector<std::uint8_t>& bytes) {
  std::uint32_t n = 0;
  if (const BlobResult result = ReadULong(n); result != kBlobOk) return result;
  return ReadBytes(n, bytes);
}

BlobResult DataBlobIterator::ReadBytes(std::uint32_t n, std::vector<std::uint8_t>& bytes) {
  if (!HasLeft(n)) return kBlobShort;
  bytes.assign(bytes_.begin() + position_, bytes_.begin() + position_ + n);
  position_ += n;
  return kBlobOk;
}

}  // namespace rp::runtime
