/*
 * Looks up the built-in markers by number or name and draws them as shapes. A symbol number is its
 * position in the table of Symbols() plus one, so reordering the table changes what stored numbers
 * draw. Polygons are kept as corners in a unit box and scaled to the size asked, while boxes and
 * circles go straight to the device context. Drawing selects its own pen and brush into the target
 * and puts the former ones back at the end.
 */
#include "engine/graph/marker_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/settings/profile.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using platform::Point;
using platform::Rect;

enum class Outline { Box, Circle, Polygon };

// A corner as fractions of the box, u to the right and v downwards from the top left.
struct UnitPoint {
  double u, v;
};

// One built-in marker: its name, whether it is an outline, and its outline in a unit box (polygons only).
struct MarkerSymbol {
  std::u16string_view name;
  bool hollow;
  Outline outline;
  std::vector<UnitPoint> points;
};

std::vector<UnitPoint> StarPoints() {
  std::vector<UnitPoint> points;
  for (int i = 0; i < 10; ++i) {
    double radius = i % 2 == 0 ? 0.5 : 0.2;
    double angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
    points.push_back({0.5 + radius * std::cos(angle), 0.55 - radius * std::sin(angle)});
  }
  return points;
}

// The x and the plus as twelve-cornered polygons whose bars are a third of the box wide.
const std::vector<UnitPoint> kPlus = {{1 / 3.0, 0},       {2 / 3.0, 0},       {2 / 3.0, 1 / 3.0}, {1, 1 / 3.0},
                                      {1, 2 / 3.0},       {2 / 3.0, 2 / 3.0}, {2 / 3.0, 1},       {1 / 3.0, 1},
                                      {1 / 3.0, 2 / 3.0}, {0, 2 / 3.0},       {0, 1 / 3.0},       {1 / 3.0, 1 / 3.0}};
const std::vector<UnitPoint> kCross = {{0, 0.2}, {0.2, 0}, {0.5, 0.3}, {0.8, 0}, {1, 0.2}, {0.7, 0.5},
                                       {1, 0.8}, {0.8, 1}, {0.5, 0.7}, {0.2, 1}, {0, 0.8}, {0.3, 0.5}};
const std::vector<UnitPoint> kUp = {{0.5, 0}, {1, 1}, {0, 1}};
const std::vector<UnitPoint> kDown = {{0, 0}, {1, 0}, {0.5, 1}};
const std::vector<UnitPoint> kDiamond = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};

// Built once, on the first call, by copying the corner lists above; that call must therefore come
// after this file's globals are initialised.
const std::array<MarkerSymbol, 13>& Symbols() {
  static const std::array<MarkerSymbol, 13> symbols = {{
      {u"BGRHOLBX", true, Outline::Box, {}},
      {u"BGRSOLX", false, Outline::Polygon, kCross},
      {u"BGRSOLST", false, Outline::Polygon, StarPoints()},
      {u"BGRHOLUP", true, Outline::Polygon, kUp},
      {u"BGRHOLDN", true, Outline::Polygon, kDown},
      {u"BGRHOLCR", true, Outline::Circle, {}},
      {u"BGRHOLDM", true, Outline::Polygon, kDiamond},
      {u"BGRSOLBX", false, Outline::Box, {}},
      {u"BGRSOLDN", false, Outline::Polygon, kDown},
      {u"BGRSOLUP", false, Outline::Polygon, kUp},
      {u"BGRSOLDM", false, Outline::Polygon, kDiamond},
      {u"BGRSOLCR", false, Outline::Circle, {}},
      {u"BGRSOLPL", false, Outline::Polygon, kPlus},
  }};
  return symbols;
}

constexpr platform::Colour kBlack = 0x000000;

}  // namespace

bool bgrIsMarkerSymbol(std::int32_t symbol) {
  return symbol >= 1 && symbol <= static_cast<std::int32_t>(Symbols().size());
}

std::int32_t bgrMarkerSymbolOfName(std::u16string_view name) {
  const auto& symbols = Symbols();
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (runtime::shEqualsKeyword(name, symbols[i].name)) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

int bgrDrawMarkerSymbol(const platform::DeviceContext& reference, platform::DeviceContext& target, std::int32_t symbol,
                        int x, int y, int width, int height, std::uint32_t colour) {
  if (!bgrIsMarkerSymbol(symbol) || width <= 0 || height <= 0) return -1;
  // The check above keeps the index inside the table.
  const MarkerSymbol& marker = Symbols()[symbol - 1];
  // The text-colour word has to be recognised before masking, because without its top byte it
  // would be plain white, 0xFFFFFF.
  platform::Colour drawn = colour == kBGRMarkerTextColour ? reference.TextColour() : colour & 0xFFFFFF;
  if (reference.IsMonochrome() || target.IsMonochrome()) drawn = kBlack;

  // An outline grows with the marker, as a stretched bitmap's strokes would; it stays inside the box.
  int stroke = marker.hollow ? std::max(1, (std::min(width, height) + 4) / 8) : 1;
  // Right and bottom are reckoned from the left and top, so odd sizes lose no pixel to the
  // halving: width 7 at x = 10 runs from 7 to 14.
  Rect box{x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
  platform::Pen pen{platform::PenStyle::Solid, marker.hollow ? stroke : 0, drawn};
  platform::Brush brush{marker.hollow ? platform::BrushStyle::Null : platform::BrushStyle::Solid, drawn};
  // Selecting answers the pen that was in use, which is kept for the restore at the end.
  platform::Pen oldPen = target.SelectPen(pen);
  platform::Brush oldBrush = target.SelectBrush(brush);

  // A wide pen is centred on a polygon's outline, which therefore runs half a stroke inside the box.
  double inset = marker.hollow ? (stroke - 1) / 2.0 : 0.0;
  double left = box.left + inset, top = box.top + inset;
  // The 1 taken off puts the far corners on the last pixel inside the box. A hollow marker of 20
  // by 20 has stroke 3 and inset 1, so its corners span 17, from 1 to 18, and the pen reaches 0 to
  // 19. Tiny markers are held at a span of 0 instead of turning inside out.
  double spanX = std::max(0.0, width - 1 - 2 * inset), spanY = std::max(0.0, height - 1 - 2 * inset);
  // Boxes and circles keep a wide outline inside their box by the pen's own rule.
  if (marker.outline != Outline::Polygon && marker.hollow) {
    // This replaces the pen selected above. Its answer is dropped on purpose, since oldPen already
    // holds the target's own pen.
    target.SelectPen({platform::PenStyle::InsideFrame, stroke, drawn});
  }
  switch (marker.outline) {
    case Outline::Box:
      target.Rectangle(box);
      break;
    case Outline::Circle:
      target.Ellipse(box);
      break;
    case Outline::Polygon: {
      std::vector<Point> points;
      points.reserve(marker.points.size());
      for (const UnitPoint& p : marker.points) {
        // Rounding to the nearest pixel, rather than truncating, keeps symmetrical shapes from
        // leaning to the top left.
        points.push_back(
            {static_cast<int>(std::lround(left + p.u * spanX)), static_cast<int>(std::lround(top + p.v * spanY))});
      }
      target.Polygon(points, true);
      break;
    }
  }
  target.SelectBrush(oldBrush);
  target.SelectPen(oldPen);
  return 0;
}

}  // namespace rp
