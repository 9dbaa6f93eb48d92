#include "engine/paint/objects/control_glyphs.h"

#include <algorithm>
#include <utility>

#include "engine/paint/objects/glyph_canvas.h"
#include "platform/window/system_metrics.h"

namespace rp {

using platform::Colour;
using platform::Rect;
using platform::Rgb;

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kGreyFace = Rgb(224, 224, 224);
constexpr Colour kGreyMark = Rgb(128, 128, 128);

Colour Sys(int index) {
  return platform::GetSysColor(index);
}

// The sunken frame of a 13-unit box: shadow and dark shadow above and left, highlight and light below and right.
void SunkenFrame(RPGlyphCanvas& g, int n) {
  g.FillRect(0, 0, n, 1, Sys(platform::COLOR_BTNSHADOW));
  g.FillRect(0, 0, 1, n, Sys(platform::COLOR_BTNSHADOW));
  g.FillRect(1, 1, n - 1, 2, Sys(platform::COLOR_3DDKSHADOW));
  g.FillRect(1, 1, 2, n - 1, Sys(platform::COLOR_3DDKSHADOW));
  g.FillRect(0, n - 1, n, n, Sys(platform::COLOR_BTNHIGHLIGHT));
  g.FillRect(n - 1, 0, n, n, Sys(platform::COLOR_BTNHIGHLIGHT));
  g.FillRect(1, n - 2, n - 1, n - 1, Sys(platform::COLOR_3DLIGHT));
  g.FillRect(n - 2, 1, n - 1, n - 1, Sys(platform::COLOR_3DLIGHT));
}

}  // namespace

void rpDrawCheckBoxGlyph(platform::DeviceContext& dc, const Rect& box, RPCheckState state, Colour ink, bool threeD) {
  if (box.IsEmpty()) {
    return;
  }
  constexpr int n = kDefaultGlyphSize;
  RPGlyphCanvas g(dc, box, n);
  const bool other = state == RPCheckState::Other;
  const int inset = threeD ? 2 : 1;
  g.FillRect(inset, inset, n - inset, n - inset, other ? kGreyFace : kWhite);
  if (threeD) {
    SunkenFrame(g, n);
  } else {
    g.FrameRect(0, 0, n, n, ink);
  }
  if (state == RPCheckState::Off) {
    return;
  }
  // The mark: a stroke three units thick falling from (3, 5) to (5, 7), then rising to (9, 3).
  g.PolygonUnits({{3, 5}, {5, 7}, {9.5, 2.5}, {9.5, 5}, {5, 9.5}, {3, 7.5}}, other ? kGreyMark : ink);
}

void rpDrawRadioButtonGlyph(platform::DeviceContext& dc, const Rect& box, bool selected, Colour ink, bool threeD) {
  if (box.IsEmpty()) {
    return;
  }
  constexpr int n = 12;
  RPGlyphCanvas g(dc, box, n);
  g.Ellipse(1, 1, n - 1, n - 1, kWhite, platform::kNoColour);
  if (threeD) {
    // Two rings, each dark over its upper-left half and light over its lower-right half.
    g.HalfRing(0, n, true, Sys(platform::COLOR_BTNSHADOW));
    g.HalfRing(0, n, false, Sys(platform::COLOR_BTNHIGHLIGHT));
    g.HalfRing(1, n - 1, true, Sys(platform::COLOR_3DDKSHADOW));
    g.HalfRing(1, n - 1, false, Sys(platform::COLOR_3DLIGHT));
  } else {
    g.Ellipse(0, 0, n, n, platform::kNoColour, ink);
  }
  if (selected) {
    g.Ellipse(4, 4, n - 4, n - 4, ink, platform::kNoColour);
  }
}

void rpDrawTreeSign(platform::DeviceContext& dc, const Rect& box, bool collapsed, Colour ink) {
  if (box.IsEmpty()) {
    return;
  }
  constexpr int n = kTreeSignSize;
  RPGlyphCanvas g(dc, box, n);
  g.FillRect(1, 1, n - 1, n - 1, kWhite);
  g.FrameRect(0, 0, n, n, kGreyMark);
  // Strokes one unit thick through the middle of the square.
  const int thick = g.Unit();
  const int middleY = (g.Y(0) + g.Y(n) - thick) / 2;
  const int middleX = (g.X(0) + g.X(n) - thick) / 2;
  dc.FillSolidRect({g.X(2), middleY, g.X(n - 2), middleY + thick}, ink);
  if (collapsed) {
    dc.FillSolidRect({middleX, g.Y(2), middleX + thick, g.Y(n - 2)}, ink);
  }
}

namespace {

// A triangle of odd width, at most two thirds of the box, centred; each row one pixel narrower at both ends,
// the widest row at the bottom (pointing up) or at the top (pointing down).
void Triangle(platform::DeviceContext& dc, const Rect& box, bool up, Colour colour) {
  if (box.IsEmpty()) {
    return;
  }
  int width = std::min(box.Width() * 2 / 3, (box.Height() * 2) - 1);
  width = std::max(3, width - ((width + 1) % 2));
  const int rows = (width + 1) / 2;
  const int left = box.left + (box.Width() - width) / 2;
  const int top = box.top + (box.Height() - rows) / 2;
  for (int row = 0; row < rows; ++row) {
    const int inset = up ? rows - 1 - row : row;
    dc.FillSolidRect({left + inset, top + row, left + width - inset, top + row + 1}, colour);
  }
}

}  // namespace

void rpDrawDropDownArrow(platform::DeviceContext& dc, const Rect& box, Colour colour) {
  Triangle(dc, box, false, colour);
}

void rpDrawSpinArrow(platform::DeviceContext& dc, const Rect& box, bool up, Colour colour) {
  Triangle(dc, box, up, colour);
}

void rpDrawButtonFrame(platform::DeviceContext& dc, const Rect& outer, const Rect& inner, int step, bool pressed) {
  const int rounds = std::max(0, std::min(inner.left - outer.left, inner.top - outer.top));
  const int width = std::max(1, step);
  for (int i = 0; i < rounds; i += width) {
    const Rect r = outer.Inflate(-i, -i);
    const bool first = i == 0;
    Colour light = Sys(first ? platform::COLOR_3DLIGHT : platform::COLOR_BTNHIGHLIGHT);
    Colour dark = Sys(first ? platform::COLOR_3DDKSHADOW : platform::COLOR_BTNSHADOW);
    if (pressed) {
      std::swap(light, dark);
    }
    dc.FillSolidRect({r.left, r.top, r.right, r.top + width}, light);
    dc.FillSolidRect({r.left, r.top, r.left + width, r.bottom}, light);
    dc.FillSolidRect({r.left, r.bottom - width, r.right, r.bottom}, dark);
    dc.FillSolidRect({r.right - width, r.top, r.right, r.bottom}, dark);
  }
}

}  // namespace rp
