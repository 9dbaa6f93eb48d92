#pragma once
// Small cursor files written byte by byte, for the tests of cursors made from files.

#include <cstdint>
#include <string>

namespace rp::testing {

// A 2 x 2 cursor (.cur) of opaque red pixels with its hot spot at (hotX, hotY).
inline std::string CursorFileBytes(int hotX, int hotY) {
  std::string bytes(22 + 40 + 16 + 8, '\0');
  auto put16 = [&](std::size_t at, int v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put16(2, 2);  // a cursor directory
  put16(4, 1);  // one image
  bytes[6] = bytes[7] = 2;
  put16(10, hotX);
  put16(12, hotY);
  put16(14, 40 + 16 + 8);
  put16(18, 22);
  put16(22, 40);  // the bitmap header
  put16(26, 2);   // width
  put16(30, 4);   // height of the colour and mask bitmaps together
  put16(34, 1);   // planes
  put16(36, 32);  // bits per pixel
  for (std::size_t pixel = 0; pixel < 4; ++pixel) {
    bytes[62 + pixel * 4 + 2] = '\xff';  // blue, green, red, alpha
    bytes[62 + pixel * 4 + 3] = '\xff';
  }
  return bytes;
}

// An animated cursor (.ani) whose frames are `frame`, twice.
inline std::string AnimatedCursorBytes(const std::string& frame) {
  auto chunk = [](const std::string& id, const std::string& body) {
    std::string out = id;
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out += body;
    if (body.size() % 2 != 0) out += '\0';
    return out;
  };
  const std::string header = chunk("anih", std::string(36, '\0'));
  const std::string frames = chunk("LIST", "fram" + chunk("icon", frame) + chunk("icon", frame));
  return chunk("RIFF", "ACON" + header + frames);
}

}  // namespace rp::testing
