#pragma once
// Stored colour values: an RGB value (0x00BBGGRR) in the low 24 bits, or flag bits that name a system colour or a
// transparent background.

#include <cstdint>

#include "platform/draw/geometry.h"

namespace rp {

inline constexpr std::uint32_t kColourWindow = 0x40000000;
inline constexpr std::uint32_t kColourTransparent = 0x20000000;  // also "the window colour" when resolved
inline constexpr std::uint32_t kColourAppWorkspace = 0x10000000;
inline constexpr std::uint32_t kColourSystemIndex = 0x8000000;  // a system colour index in the low bits
inline constexpr std::uint32_t kColourButtonFace = 0x4000000;
inline constexpr std::uint32_t kColourWindowText = 0x2000000;
inline constexpr std::uint32_t kColourRgb = 0xFFFFFF;  // the RGB value's bits

constexpr bool rpIsTransparentColour(std::uint32_t colour) {
  return (colour & kColourTransparent) != 0;
}

// The RGB value of a stored colour. The flag bits are tested in this order: bit 30 the window colour, bit 28 the
// application workspace, bit 29 the window colour, bit 26 the button face, bit 25 the window text, bit 27 a system
// colour index in the low 16 bits (below 128; 128 blue, 129 red, 130 and 131 purple, anything else white).
platform::Colour rpResolveColour(std::uint32_t colour);

}  // namespace rp
