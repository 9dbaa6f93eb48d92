#pragma once
// Handwriting as the ink picture keeps it: strokes of points in HIMETRIC units (thousandths of a centimetre) from
// the top-left corner of the object, each with its drawing settings. The byte form is written down in
// docs/ink-format.md; the reader trusts none of its counts.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {
class DeviceContext;
}

namespace rp::platform::embed {

struct InkPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const InkPoint&, const InkPoint&) = default;
};

struct InkStroke {
  Colour colour = 0;              // RGB
  std::uint16_t width = 53;       // pen width, HIMETRIC
  std::uint16_t height = 1;       // pen height, HIMETRIC
  std::uint8_t penTip = 0;        // 0 ball, 1 rectangle
  std::uint8_t transparency = 0;  // 0 opaque .. 255 invisible
  std::uint8_t flags = 0;         // InkFlag bits
  std::vector<InkPoint> points;
  friend bool operator==(const InkStroke&, const InkStroke&) = default;
};

namespace ink_flag {
inline constexpr std::uint8_t kAntialiased = 0x1, kFitToCurve = 0x2, kIgnorePressure = 0x4;
}

inline constexpr std::uint8_t kInkVersion = 1;
inline constexpr std::size_t kMaxInkStrokes = 65535;
inline constexpr std::size_t kMaxInkPoints = 65535;

// Whether the bytes begin as ink of ours does.
bool IsInk(std::span<const std::uint8_t> bytes);
// The strokes, or nothing for bytes that are not whole ink of a version this reader knows.
std::optional<std::vector<InkStroke>> ReadInk(std::span<const std::uint8_t> bytes);
// The byte form; strokes or points beyond the limits are left out.
std::vector<std::uint8_t> WriteInk(const std::vector<InkStroke>& strokes);

// Draws the strokes into `rect`, whose top-left corner is the strokes' origin, with `pixelsPerCm` device pixels to
// the centimetre.
void DrawInk(DeviceContext& dc, const Rect& rect, const std::vector<InkStroke>& strokes, double pixelsPerCm);

}  // namespace rp::platform::embed
