#pragma once
// Conversions between the definition's units, device pixels and thousandths of an inch, and the mapping of report
// positions to window coordinates. Everything is computed in 64 bits and truncated toward zero to 32 bits; the
// rounding is the definition format's own and deliberately asymmetric (a negative thousandth may round to 0), so
// values written long ago keep their pixel positions. A zero resolution gives 0 instead of dividing by it.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPBandRecord;

// The window-coordinate limits of a clamped mapping.
inline constexpr std::int32_t kWindowCoordinateMax = 32767;

// Units to device pixels, with the zoom and (in print preview) the preview zoom applied, each as a ceiling.
// While printing, the printer's resolution stands in for the screen's.
std::int32_t rpUnitsToPixelsX(const RPInstance& instance, std::int32_t value);
std::int32_t rpUnitsToPixelsY(const RPInstance& instance, std::int32_t value);
// Device pixels to units, the zooms undone with truncation; a round trip may lose one unit.
std::int32_t rpPixelsToUnitsX(const RPInstance& instance, std::int32_t pixels);
std::int32_t rpPixelsToUnitsY(const RPInstance& instance, std::int32_t pixels);
// Units to thousandths of an inch and back: no resolution, no printing scale, no zoom.
std::int32_t rpUnitsToThousandthsInchX(const RPInstance& instance, std::int32_t value);
std::int32_t rpUnitsToThousandthsInchY(const RPInstance& instance, std::int32_t value);
std::int32_t rpThousandthsInchToUnitsX(const RPInstance& instance, std::int32_t thousandths);
std::int32_t rpThousandthsInchToUnitsY(const RPInstance& instance, std::int32_t thousandths);

// A value limited to -32767 .. 32767.
std::int32_t rpClampWindowCoordinate(std::int64_t value);

// Report x (pixels) to window x in pane 0 (first) or any other (second); clamped when asked.
std::int32_t rpObjXToWindow(const RPInstance& instance, int pane, std::int32_t x, bool clamp);
// Band-relative y (pixels) to window y; a null band is the page itself and does not scroll. The detail and
// summary bands move with vertical scrolling.
std::int32_t rpBandYToWindow(const RPInstance& instance, const RPBandRecord* band, std::int32_t y, bool clamp);

struct RPHorzPages {
  std::int32_t totalWidth = 0;   // pixels
  std::int32_t usableWidth = 0;  // pixels
  std::uint16_t pages = 1;
};
// The report's width, the usable width of a page or the window, and how many pages side by side it needs.
RPHorzPages rpHorzPageCount(const RPInstance& instance);

}  // namespace rp
