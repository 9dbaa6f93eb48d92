#pragma once
// Colours as pixels, and the raster operations of pens (binary) and blits (ternary), on 24-bit RGB values.

#include <cstdint>

#include "platform/draw/device_context.h"

namespace rp::platform {

inline constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// 0x00BBGGRR to the 0x00RRGGBB of a Cairo RGB24 or ARGB32 pixel.
constexpr std::uint32_t ToPixel(Colour c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr Colour FromPixel(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// The pixel a pen of colour `pen` leaves on `destination` under the raster mode.
constexpr std::uint32_t ApplyRasterMode(RasterMode mode, std::uint32_t pen, std::uint32_t destination) {
  switch (mode) {
    case RasterMode::Black:
      return 0;
    case RasterMode::NotCopyPen:
      return ~pen & kRgbMask;
    case RasterMode::Invert:
      return ~destination & kRgbMask;
    case RasterMode::Xor:
      return (destination ^ pen) & kRgbMask;
    case RasterMode::NotXor:
      return ~(destination ^ pen) & kRgbMask;
    case RasterMode::Nop:
      return destination & kRgbMask;
    case RasterMode::White:
      return kRgbMask;
    case RasterMode::CopyPen:
      break;
  }
  return pen & kRgbMask;
}

// A ternary raster operation: bits 16-23 of the classic code are the truth table of pattern, source and
// destination (pattern 0xF0, source 0xCC, destination 0xAA), applied bit by bit.
constexpr std::uint32_t ApplyRop3(std::uint32_t rop, std::uint32_t pattern, std::uint32_t source,
                                  std::uint32_t destination) {
  const std::uint32_t table = (rop >> 16) & 0xFF;
  switch (table) {  // the common codes, directly
    case 0xCC:
      return source & kRgbMask;
    case 0xF0:
      return pattern & kRgbMask;
    case 0x66:
      return (source ^ destination) & kRgbMask;
    case 0x88:
      return source & destination & kRgbMask;
    case 0xEE:
      return (source | destination) & kRgbMask;
    case 0x55:
      return ~destination & kRgbMask;
    case 0x00:
      return 0;
    case 0xFF:
      return kRgbMask;
    default:
      break;
  }
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((table >> i) & 1)) continue;
    const std::uint32_t p = (i & 4) ? pattern : ~pattern;
    const std::uint32_t s = (i & 2) ? source : ~source;
    const std::uint32_t d = (i & 1) ? destination : ~destination;
    result |= p & s & d;
  }
  return result & kRgbMask;
}

// The ternary operation that does what a raster mode does, with the pen (or brush) as the pattern.
constexpr std::uint32_t RopOfRasterMode(RasterMode mode) {
  switch (mode) {
    case RasterMode::Black:
      return 0x000042;
    case RasterMode::NotCopyPen:
      return 0x0F0001;
    case RasterMode::Invert:
      return 0x550009;
    case RasterMode::Xor:
      return 0x5A0049;
    case RasterMode::NotXor:
      return 0xA50065;
    case RasterMode::Nop:
      return 0xAA0029;
    case RasterMode::White:
      return 0xFF0062;
    case RasterMode::CopyPen:
      break;
  }
  return 0xF00021;
}

constexpr bool RopUsesSource(std::uint32_t rop) {
  const std::uint32_t t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}

}  // namespace rp::platform
