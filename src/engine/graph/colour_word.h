#pragma once
// The graph's colour word: a 0x00BBGGRR colour whose top byte may ask for a system colour or for transparency, the
// default series palette, and the shade that goes with a colour.

#include <cstdint>

namespace rp {

namespace bgr_colour_flag {
inline constexpr std::uint32_t kDesktop = 0x80000000;         // system colour 1
inline constexpr std::uint32_t kWindow = 0x40000000;          // system colour 5
inline constexpr std::uint32_t kTransparent = 0x20000000;     // not a system colour: drawn with a clear background
inline constexpr std::uint32_t kAppWorkspace = 0x10000000;    // system colour 12
inline constexpr std::uint32_t kIndexInLowBits = 0x08000000;  // the system colour whose index is the low 16 bits
inline constexpr std::uint32_t kButtonFace = 0x04000000;      // system colour 15
inline constexpr std::uint32_t kWindowText = 0x02000000;      // system colour 8
inline constexpr std::uint32_t kTopByte = 0xFF000000;
}  // namespace bgr_colour_flag

// The system colour index that a word asks for, tested in the order desktop, window text, workspace, window,
// button face, index-in-low-bits (the index taken as a signed 16-bit number); -1 for a word that asks for none.
int bgrSystemColourIndex(std::uint32_t word);

// Whether the system colour index of a word comes from its low 16 bits.
bool bgrIndexInLowBits(std::uint32_t word);

// The word resolved: the system colour it asks for with the word's top byte kept, or the word unchanged. For a
// word with the index in its low bits, `keptIndex` names the index when the low bits already hold a colour.
std::uint32_t bgrResolveColor(std::uint32_t word, int keptIndex = -1);

// The colour with every channel halved, top byte kept: the shade of a palette colour and a default shade.
constexpr std::uint32_t bgrHalvedColour(std::uint32_t colour) {
  return ((colour >> 1) & 0x7F7F7Fu) | (colour & bgr_colour_flag::kTopByte);
}

// The default colour of series number i (taken modulo 14): series 1 is red, series 14 grey.
std::uint32_t bgrDefaultSeriesColor(std::int32_t i);

}  // namespace rp
