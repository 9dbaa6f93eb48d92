#include "runtime/blob/byte_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace rp::runtime {

ByteStream::ByteStream(std::uint32_t start) : position_(start) {}

std::uint8_t* ByteStream::Reserve(std::size_t count) {
  const std::size_t end = static_cast<std::size_t>(position_) + count;
  // A blob's positions and lengths are 32-bit: a write that would run past them is refused whole.
  if (end > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("blob larger than 4 GiB");
  }
  if (end > bytes_.size()) {
    bytes_.resize(end, 0);
  }
  std::uint8_t* at = bytes_.data() + position_;
  position_ = static_cast<std::uint32_t>(end);
  return at;
}

std::uint32_t ByteStream::PutShort(std::uint16_t value) {
  std::uint8_t* at = Reserve(2);
  at[0] = static_cast<std::uint8_t>(value >> 8);
  at[1] = static_cast<std::uint8_t>(value);
  return position_;
}

std::uint32_t ByteStream::PutLong(std::uint32_t value) {
  std::uint8_t* at = Reserve(4);
  for (int i = 0; i < 4; ++i) {
    at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  }
  return position_;
}

std::uint32_t ByteStream::PutString(std::optional<std::u16string_view> text) {
  if (!text) {
    return PutLong(0xFFFFFFFFu);
  }
  if (text->size() >= std::numeric_limits<std::uint32_t>::max() / 2) {
    throw std::length_error("text too long");
  }
  const std::uint32_t count = static_cast<std::uint32_t>(text->size()) + 1;
  PutLong(count);
  std::uint8_t* at = Reserve(std::size_t{count} * 2);
  for (const char16_t unit : *text) {
    *at++ = static_cast<std::uint8_t>(unit >> 8);
    *at++ = static_cast<std::uint8_t>(unit);
  }
  at[0] = 0;
  at[1] = 0;
  return position_;
}

void ByteStream::PutBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return;
  }
  std::copy(bytes.begin(), bytes.end(), Reserve(bytes.size()));
}

std::uint32_t ByteStream::PutByte(std::uint8_t value) {
  *Reserve(1) = value;
  return position_;
}

std::uint32_t ByteStream::PutDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::uint8_t* at = Reserve(8);
  for (int i = 0; i < 8; ++i) {
    at[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  }
  return position_;
}

std::uint32_t ByteStream::PutDecimal(const Decimal& value) {
  std::uint16_t words[8];
  std::memcpy(words, &value, sizeof words);
  for (const std::uint16_t word : words) {
    PutShort(word);
  }
  return position_;
}

std::uint32_t ByteStream::PutDateTime(const DateTime& value) {
  PutLong(value.microseconds);
  PutShort(static_cast<std::uint16_t>(value.year));
  for (const std::uint8_t part : {value.month, value.day, value.hour, value.minute, value.second}) {
    PutByte(part);
  }
  return position_;
}

std::uint32_t ByteStream::PutCountedBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("blob larger than 4 GiB");
  }
  PutLong(static_cast<std::uint32_t>(bytes.size()));
  PutBytes(bytes);
  return position_;
}

}  // namespace rp::runtime
