/*
 * Draws a miniature for each graph type with plain polygons, lines and pies, and gathers the
 * miniatures into an image list. An icon id is turned into an entry number, which picks a drawing
 * function and a look; the function paints through an Icon that wraps the raster device context.
 * Coordinates are fixed pixels with y growing downwards, and later shapes cover earlier ones, so
 * the order of the calls creates the depth. The background colour serves as the mask colour when a
 * miniature joins the list.
 */
#include "engine/graph/type_icons.h"

#include <array>
#include <vector>

namespace rp {
namespace {

using platform::Colour;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

// Colour words hold blue in the high byte and red in the low one, so 0x0000FF is red.
constexpr Colour kBlack = 0x000000, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kYellow = 0x00FFFF,
                 kWall = 0xC0C0C0, kFloor = 0x808080;
constexpr std::array<Colour, 3> kSeries = {kRed, kBlue, kGreen};
// How far the depth of a three-dimensional miniature reaches, right and up.
constexpr int kDepth = 4;

// ThreeD adds a wall and a floor to the axes and depth to the shapes; Solid gives depth to columns
// and bars but keeps the flat axes.
enum class Look { Flat, ThreeD, Solid };

// Only refers to the device context, which must outlive it. Pens and brushes stay selected after a
// call, so each method selects what it needs before it draws.
struct Icon {
  DeviceContext& dc;

  void Fill(const std::vector<Point>& points, Colour colour) {
    dc.SelectPen({platform::PenStyle::Solid, 0, kBlack});
    platform::Brush brush;
    brush.colour = colour;
    dc.SelectBrush(brush);
    dc.Polygon(points);
  }
  void Box(const Rect& r, Colour colour) {
    Fill({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, colour);
  }
  // A box with its top and right faces in depth.
  void DepthBox(const Rect& r, Colour colour) {
    Fill({{r.left, r.top}, {r.left + kDepth, r.top - kDepth}, {r.right + kDepth, r.top - kDepth}, {r.right, r.top}},
         colour);
    // The side face is darkened by halving each colour channel. The mask removes bits shifted in
    // from the neighbouring channel: 0xFF0000 becomes 0x7F8000 and then 0x7F0000.
    Fill({{r.right, r.top},
          {r.right + kDepth, r.top - kDepth},
          {r.right + kDepth, r.bottom - kDepth},
          {r.right, r.bottom}},
         (colour >> 1) & 0x7F7F7F);
    // The front comes last, so its outline lies whole over the edges it shares with the two depth
    // faces.
    Box(r, colour);
  }
  void Axes(Look look) {
    if (look == Look::ThreeD) {
      Fill({{3, 28}, {3 + kDepth, 28 - kDepth}, {3 + kDepth, 2}, {3, 6}}, kWall);
      Fill({{3, 28}, {3 + kDepth, 28 - kDepth}, {30, 28 - kDepth}, {29 - kDepth, 28}}, kFloor);
    }
    // The axis lines follow the wall and floor, which would otherwise paint over them.
    dc.SelectPen({platform::PenStyle::Solid, 0, kBlack});
    dc.MoveTo({3, 3});
    dc.LineTo({3, 28});
    dc.LineTo({30, 28});
  }
  void Piece(const Rect& r, Colour colour, Look look) {
    if (look == Look::Flat) {
      Box(r, colour);
    } else {
      DepthBox(r, colour);
    }
  }
};

// Each pair of heights is used in two ways. Stacked, the first column runs from 28 to 18 and on to
// 12; side by side, its red part reaches the total at 12 and its blue part the first height at 18.
void Columns(Icon& icon, Look look, bool stacked) {
  icon.Axes(look);
  constexpr std::array<std::array<int, 2>, 3> kHeights = {{{10, 6}, {16, 5}, {8, 9}}};
  for (int c = 0; c < 3; ++c) {
    const int left = 6 + c * 8;
    if (stacked) {
      int bottom = 28;
      for (int s = 0; s < 2; ++s) {
        const int top = bottom - kHeights[c][s];
        icon.Piece({left, top, left + 6, bottom}, kSeries[s], look);
        // The next piece stands on this one and, painted later, hides its top face.
        bottom = top;
      }
    } else {
      icon.Piece({left, 28 - kHeights[c][0] - kHeights[c][1], left + 3, 28}, kSeries[0], look);
      icon.Piece({left + 3, 28 - kHeights[c][0], left + 6, 28}, kSeries[1], look);
    }
  }
}

void Bars(Icon& icon, Look look, bool stacked) {
  icon.Axes(look);
  constexpr std::array<std::array<int, 2>, 3> kLengths = {{{10, 8}, {16, 6}, {7, 10}}};
  for (int c = 0; c < 3; ++c) {
    // Groups go from the bottom upwards, at 27, 19 and 11. A bar's depth reaches up into the next
    // group, whose bars are painted later and cover it.
    const int bottom = 27 - c * 8;
    if (stacked) {
      int left = 3;
      for (int s = 0; s < 2; ++s) {
        const int right = left + kLengths[c][s];
        icon.Piece({left, bottom - 6, right, bottom}, kSeries[s], look);
        // Pieces run from left to right, so the second covers the right face of the first.
        left = right;
      }
    } else {
      icon.Piece({3, bottom - 3, 3 + kLengths[c][0] + kLengths[c][1], bottom}, kSeries[0], look);
      icon.Piece({3, bottom - 6, 3 + kLengths[c][0], bottom - 3}, kSeries[1], look);
    }
  }
}

void Area(Icon& icon, Look look) {
  icon.Axes(look);
  // The blue area is the rear one and moves right and up by d, while its right edge stays at 29.
  // The red front ends at 29 - d, which is 25 in depth, so the shift stays inside the same width.
  const int d = look == Look::ThreeD ? kDepth : 0;
  icon.Fill({{3 + d, 28 - d}, {3 + d, 14 - d}, {12 + d, 8 - d}, {21 + d, 12 - d}, {29, 6 - d}, {29, 28 - d}}, kBlue);
  icon.Fill({{3, 28}, {3, 20}, {12, 16}, {21, 22}, {29 - d, 14}, {29 - d, 28}}, kRed);
}

void Line(Icon& icon, Look look) {
  icon.Axes(look);
  constexpr std::array<std::array<Point, 4>, 2> kLines = {
      {{{{4, 22}, {12, 12}, {20, 18}, {29, 6}}}, {{{4, 14}, {12, 20}, {20, 10}, {29, 16}}}}};
  for (std::size_t s = 0; s < kLines.size(); ++s) {
    const auto& line = kLines[s];
    if (look == Look::ThreeD) {
      // Each stretch between two points becomes a ribbon, the line joined to its copy moved by the
      // depth. Four points give three ribbons.
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Point a = line[i], b = line[i + 1];
        icon.Fill({a, {a.x + kDepth, a.y - kDepth}, {b.x + kDepth, b.y - kDepth}, b}, kSeries[s]);
      }
    } else {
      icon.dc.SelectPen({platform::PenStyle::Solid, 2, kSeries[s]});
      icon.dc.Polyline({line.begin(), line.end()});
    }
  }
}

void Pie(Icon& icon, Look look) {
  // The version with depth uses a flatter ellipse, which leaves room below for the rim.
  const Rect bounds = look == Look::ThreeD ? Rect{2, 6, 30, 24} : Rect{2, 2, 30, 30};
  if (look == Look::ThreeD) {
    icon.dc.SelectPen({platform::PenStyle::Solid, 0, kBlack});
    platform::Brush side;
    side.colour = 0x00007F;
    icon.dc.SelectBrush(side);
    // The same ellipse 5 pixels lower; the slices painted over it leave only a dark rim at the
    // bottom.
    icon.dc.Ellipse({bounds.left, bounds.top + 5, bounds.right, bounds.bottom + 5});
  }
  const Point centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  // Only the direction from the centre matters to Pie, so the points may lie outside the ellipse.
  // The last equals the first, which lets the third slice close the circle.
  const std::array<Point, 4> edges = {Point{centre.x + 20, centre.y}, Point{centre.x - 4, centre.y - 20},
                                      Point{centre.x - 20, centre.y + 10}, Point{centre.x + 20, centre.y}};
  const std::array<Colour, 3> colours = {kRed, kBlue, kYellow};
  for (int i = 0; i < 3; ++i) {
    icon.dc.SelectPen({platform::PenStyle::Solid, 0, kBlack});
    platform::Brush brush;
    brush.colour = colours[i];
    icon.dc.SelectBrush(brush);
    icon.dc.Pie(bounds, edges[i], edges[i + 1]);
  }
}

void Scatter(Icon& icon) {
  icon.Axes(Look::Flat);
  constexpr std::array<Point, 6> kPoints = {{{7, 22}, {11, 16}, {15, 19}, {19, 10}, {23, 13}, {27, 6}}};
  for (std::size_t i = 0; i < kPoints.size(); ++i) {
    const Point p = kPoints[i];
    icon.Box({p.x - 2, p.y - 2, p.x + 2, p.y + 2}, kSeries[i % 2]);
  }
}

}  // namespace

// An id outside the known range gives a null pointer; otherwise the caller owns the new raster.
std::unique_ptr<DeviceContext> bgrDrawTypeIcon(int iconId) {
  const int entry = iconId - kFirstTypeIconId;
  if (entry < 0 || entry >= kTypeIconCount) return nullptr;
  auto dc = DeviceContext::CreateRaster(kTypeIconSide, kTypeIconSide);
  // Whatever the drawing leaves uncovered keeps this colour, which the image list later takes as
  // its mask.
  dc->FillSolidRect({0, 0, kTypeIconSide, kTypeIconSide}, kTypeIconClear);
  Icon icon{*dc};
  switch (entry) {
    case 0:
      Area(icon, Look::Flat);
      break;
    case 1:
      Bars(icon, Look::Flat, false);
      break;
    case 2:
      Columns(icon, Look::Flat, false);
      break;
    case 3:
      Line(icon, Look::Flat);
      break;
    case 4:
      Pie(icon, Look::Flat);
      break;
    case 5:
      Scatter(icon);
      break;
    case 6:
      Area(icon, Look::ThreeD);
      break;
    case 7:
      Bars(icon, Look::ThreeD, false);
      break;
    case 8:
      Columns(icon, Look::ThreeD, false);
      break;
    case 9:
      Line(icon, Look::ThreeD);
      break;
    case 10:
      Pie(icon, Look::ThreeD);
      break;
    case 11:
      Bars(icon, Look::Flat, true);
      break;
    case 12:
      Columns(icon, Look::Flat, true);
      break;
    case 13:
      Bars(icon, Look::Solid, false);
      break;
    case 14:
      Columns(icon, Look::Solid, false);
      break;
    case 15:
      Bars(icon, Look::Solid, true);
      break;
    default:
      Columns(icon, Look::Solid, true);
      break;
  }
  return dc;
}

std::unique_ptr<platform::ImageList> shImageListCreate(int initial) {
  return platform::ImageList::Create(kTypeIconSide, kTypeIconSide, initial, 0);
}

int shImageListAddIcon(platform::ImageList& list, const DeviceContext& icon) {
  return list.Add(icon, kTypeIconClear);
}

// Icons are added in id order, so an image's index is its id less kFirstTypeIconId. One failed
// addition gives up the whole list, as a gap would shift the later indices.
std::unique_ptr<platform::ImageList> bgrTypeImageList() {
  auto list = shImageListCreate(kTypeIconCount);
  if (!list) return nullptr;
  for (int i = 0; i < kTypeIconCount; ++i) {
    // Every id made here is within the range that bgrDrawTypeIcon accepts, so the result can be
    // used without a test for null.
    const auto icon = bgrDrawTypeIcon(kFirstTypeIconId + i);
    if (shImageListAddIcon(*list, *icon) < 0) return nullptr;
  }
  return list;
}

}  // namespace rp
