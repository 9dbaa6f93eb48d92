#pragma once
// The writing side of a blob (RPByteStream): big-endian integers, counted UTF-16 texts and raw bytes appended at a
// position that the caller may move back to overwrite earlier bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

class ByteStream {
 public:
  // A stream whose first write goes to `start` (a blob with a head of its own starts behind it); the bytes
  // before it are zero.
  explicit ByteStream(std::uint32_t start = 0);

  // Each writer returns the position after the bytes written. Every value goes most significant byte first.
  std::uint32_t PutShort(std::uint16_t value);
  std::uint32_t PutLong(std::uint32_t value);
  // Nothing (a null text): the long 0xFFFFFFFF alone. A text of n units: the long n + 1, then the n units and a
  // terminating 0, two bytes each.
  std::uint32_t PutString(std::optional<std::u16string_view> text);
  // The bytes as they stand; nothing for an empty span.
  void PutBytes(std::span<const std::uint8_t> bytes);
  std::uint32_t PutByte(std::uint8_t value);
  // 1 for true, 0 for false.
  std::uint32_t PutBool(bool value) { return PutByte(value ? 1 : 0); }
  // The IEEE 754 bit pattern, most significant byte first.
  std::uint32_t PutDouble(double value);
  // The decimal's eight 16-bit words in memory order, each most significant byte first.
  std::uint32_t PutDecimal(const Decimal& value);
  // 11 bytes: microseconds (32-bit), year (16-bit), then month, day, hour, minute and second.
  std::uint32_t PutDateTime(const DateTime& value);
  // The length as a long, then the bytes.
  std::uint32_t PutCountedBytes(std::span<const std::uint8_t> bytes);

  // Moves the position, forwards or back; a later write past the length fills the gap with zeros.
  void Seek(std::uint32_t position) { position_ = position; }
  std::uint32_t Position() const { return position_; }
  // The high-water mark: the largest position written so far.
  std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes_.size()); }
  // The bytes from 0 to the length.
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  // The same, to be written in place: valid until the next write that raises the length.
  std::span<std::uint8_t> MutableBytes() { return bytes_; }

 private:
  std::uint8_t* Reserve(std::size_t count);

  std::vector<std::uint8_t> bytes_;
  std::uint32_t position_;
};

}  // namespace rp::runtime
