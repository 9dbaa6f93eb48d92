#pragma once
// Little-endian fields of the binary row formats, and the record framing that the worksheet formats share: a
// 16-bit record type, a 16-bit length of the data and the data.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rp::runtime {

inline void AppendU16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void AppendU32(std::string& out, std::uint32_t value) {
  AppendU16(out, value & 0xFFFF);
  AppendU16(out, value >> 16);
}

// The eight bytes of an IEEE 754 double, as this little-endian machine holds them.
inline void AppendDouble(std::string& out, double value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof bytes);
}

inline void AppendRecord(std::string& out, std::uint16_t type, std::string_view data) {
  AppendU16(out, type);
  AppendU16(out, static_cast<std::uint32_t>(data.size()));
  out.append(data);
}

}  // namespace rp::runtime
