#pragma once
// Band geometry: the heights of bands in pixels, the stack of header bands, and the rectangles and clip regions
// in which each band area is painted.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/draw/region.h"
#include "platform/window/window_system.h"

namespace rp {

struct RPInstance;
struct RPBandRecord;
struct RPObjectRecord;

// The number between the brackets of a band name such as "header[2]": true and the number; false (and 0) when a
// bracket is missing or the text is empty.
bool rpParseBracketIndex(std::u16string_view text, std::int32_t& number);

// A band's height in pixels: its measured height when it auto-sizes, else its declared height.
std::int32_t rpBandHeightPixels(const RPInstance& instance, const RPBandRecord* band);
// Below every header band, in every presentation style, lies a one-pixel separator: the grid styles draw their
// header line on it, the others leave it to the window's background. Layout, hit testing and the band rectangles
// of painting all step over it.
inline constexpr std::int32_t kHeaderSeparatorPixels = 1;
// The sum over all header bands of (height + separator).
std::int32_t rpSumHeaderHeights(const RPInstance& instance);
// The same over the header bands before `band`.
std::int32_t rpHeaderBandOffset(const RPInstance& instance, const RPBandRecord* band);
// True when detail rows may differ in height: the detail band auto-sizes, heights are kept per row, or a tree
// hides rows.
bool rpDetailHasVariableHeight(const RPInstance& instance);
// The height in pixels of the detail row `row`: its own height when the user gave it one, the measured height of
// an auto-sizing detail band, 0 for a row that a collapsed tree node hides, else the declared height.
std::int32_t rpDetailRowHeight(RPInstance& instance, std::int32_t row);
// The height in pixels of `band` for `row`: the declared height, grown to hold every visible object's laid-out
// bottom plus the design gap below the lowest object when the band auto-sizes.
std::int32_t rpMeasureBand(RPInstance& instance, RPBandRecord& band, std::int32_t row);

// The pixels a column's border adds below it (0 for the other kinds).
std::int32_t rpBorderAllowance(RPInstance& instance, RPObjectRecord& object);

// The usable display width: in print preview the page width less both margins, while printing the client width
// less the left margin, otherwise the client width.
std::int32_t rpDisplayWidth(const RPInstance& instance);

// Which band area a region is made for.
enum class BandArea : int { Header = 1, Footer = 2, Detail = 3, Foreground = 4, Background = 5, Summary = 6 };

// A band area's rectangle in window coordinates and its clip regions (the second only for a split window).
struct RPBandRegions {
  RPBandRecord* band = nullptr;  // null when the presentation has no such band
  platform::Rect rect;
  platform::Region main;
  std::optional<platform::Region> second;
};

// Computes a band area's rectangle and clip regions, and stores the rectangle in the band record (left, top,
// right, bottom), where rpBandYToWindow finds the band's window top. `header` names the header band for
// BandArea::Header.
RPBandRegions rpSetBandRegions(RPInstance& instance, BandArea area, RPBandRecord* header = nullptr);
// In print preview with rulers: the cursor for a margin line under client point (x, y) that can be dragged, and the
// instance's margin drag mode (11 left, 12 right, 13 top, 14 bottom, through the pointer mode); the class cursor
// (SystemCursor::Arrow) when no margin is hit; SystemCursor::None inside the printable area.
platform::SystemCursor rpPreviewMarginHitTest(RPInstance& instance, int x, int y);
// Lays out the band rectangles of every band for the instance's current window: what hit testing and painting
// read before any band is painted.
void rpLayoutBandRects(RPInstance& instance);

}  // namespace rp
