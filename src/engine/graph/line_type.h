#pragma once
// The line-type word of a series, data point or axis line: the pen style in the low byte and the pen width above
// it (style | width << 8). Styles 0-4 are solid, dash, dot, dash-dot and dash-dot-dot, 5 none; 88 means "not set"
// (a data point then uses its series' word) and 99 invalid. The words 5, 88 and 99 carry no width.

#include <cstdint>

namespace rp {

namespace bgr_line_style {
inline constexpr std::int32_t kSolid = 0, kNone = 5, kInherit = 88, kInvalid = 99;
}

// Marker symbols: 0 none, 1-13 the built-in marker bitmaps, 77 a bitmap named by the caller, 88 "the series'
// marker", 99 invalid.
namespace bgr_marker {
inline constexpr std::int32_t kNone = 0, kLastBuiltIn = 13, kNamed = 77, kInherit = 88, kInvalid = 99;
}

constexpr bool bgrLineTypeCarriesNoWidth(std::int32_t style) {
  return style == bgr_line_style::kNone || style == bgr_line_style::kInherit || style == bgr_line_style::kInvalid;
}

// The word of a style and a width; the styles that carry no width are stored alone.
constexpr std::int32_t bgrLineTypeWord(std::int32_t style, std::int16_t width) {
  return bgrLineTypeCarriesNoWidth(style) ? style : static_cast<std::int32_t>(style | (width << 8));
}
constexpr std::int32_t bgrLineTypeStyle(std::int32_t word) {
  return word & 0xFF;
}
constexpr std::int16_t bgrLineTypeWidth(std::int32_t word) {
  return static_cast<std::int16_t>(word >> 8);
}
// A word keeps its style and gains `width`, unless it is one of the words without width.
constexpr std::int32_t bgrLineTypeSetWidth(std::int32_t word, std::int16_t width) {
  return bgrLineTypeCarriesNoWidth(word) ? word : static_cast<std::int32_t>(word | (width << 8));
}

// The built-in marker of a series position: positions above 13 wrap, (position - 1) mod 13 + 1.
constexpr std::int32_t bgrMarkerOfPosition(std::int32_t position) {
  return position < 1 ? 1 : (position - 1) % bgr_marker::kLastBuiltIn + 1;
}

}  // namespace rp
