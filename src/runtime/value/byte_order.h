#pragma once
// Byte order of fixed-width integers, for values read from or written to big-endian blobs and files.

#include <bit>
#include <cstdint>

namespace rp::runtime {

constexpr std::uint16_t ByteSwapped16(std::uint16_t value) {
  return __builtin_bswap16(value);
}
constexpr std::uint32_t ByteSwapped32(std::uint32_t value) {
  return __builtin_bswap32(value);
}
constexpr std::uint64_t ByteSwapped64(std::uint64_t value) {
  return __builtin_bswap64(value);
}

// Reverse the byte order of a value in place.
inline void shSwap16(std::uint16_t& value) {
  value = ByteSwapped16(value);
}
inline void shSwap32(std::uint32_t& value) {
  value = ByteSwapped32(value);
}
inline void shSwap64(std::uint64_t& value) {
  value = ByteSwapped64(value);
}

// The value in big-endian order from the machine's order, and back (the same operation).
constexpr std::uint16_t BigEndian16(std::uint16_t value) {
  return std::endian::native == std::endian::big ? value : ByteSwapped16(value);
}
constexpr std::uint32_t BigEndian32(std::uint32_t value) {
  return std::endian::native == std::endian::big ? value : ByteSwapped32(value);
}

}  // namespace rp::runtime
