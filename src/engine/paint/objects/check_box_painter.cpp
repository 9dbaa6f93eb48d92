/*
 * Turns a column's item text into a check state, places the box and its label in the cell, and
 * draws both. rpPaintCheckBox runs the whole sequence: it finds the state, fills the background,
 * writes the label, and passes the box to rpDrawCheckBox, which picks a themed, classic, printed
 * or plain drawing. BoxLeft gives the horizontal position to the drawing and to
 * rpCheckBoxGlyphRect, so the two agree for the same arguments. Drawing functions restore the
 * device state on leaving through RPGdiStateScope. rpCheckBoxNextValue supplies the value that
 * follows when the box is toggled.
 */
#include "engine/paint/objects/check_box_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/keyword_table.h"
#include "engine/data/code_table.h"
#include "engine/gobs/column_gob.h"
#include "engine/paint/objects/control_glyphs.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "platform/draw/system_colour.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"

namespace rp {

using platform::Brush;
using platform::Colour;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;
namespace dt = platform::draw_text;

namespace {

// Absent text becomes an empty view. The view points into the optional's string, so the string
// must outlive it.
std::u16string_view TextOf(const std::optional<std::u16string>& text) {
  return text ? std::u16string_view(*text) : std::u16string_view();
}

Colour Sys(int index) {
  return platform::GetSysColor(index);
}

// The left edge of the box in `rect`.
int BoxLeft(const Rect& rect, int size, std::uint32_t flags, bool hasLabel, bool centred) {
  // The left edge is also the lower limit: a box wider than the rectangle starts here and sticks
  // out on the right.
  int x = rect.left;
  if ((flags & check_flags::kLeftText) != 0) {
    x = std::max(x, rect.right - size);
  } else if (!hasLabel && centred) {
    // For a rectangle from 10 to 50 and a box of 13 this gives (50 - 13 + 10) / 2 = 23.
    x = std::max(x, (rect.right - size + x) / 2);
  }
  return x;
}

}  // namespace

// A missing item is compared as kNullCodeValue, so a style can assign a state to null. On is
// tested before Off and Off before Other, which settles styles that use the same value twice. A
// text that matches none counts as Off if the style defines an off value, and as On otherwise.
RPCheckState rpCheckBoxState(const RPColumnCheckBoxRecord& style, bool threeStates,
                             std::optional<std::u16string_view> itemText) {
  const std::u16string_view text = itemText.value_or(kNullCodeValue);
  if (style.on && text == *style.on) {
    return RPCheckState::On;
  }
  if (style.off && text == *style.off) {
    return RPCheckState::Off;
  }
  if (threeStates && style.other && text == *style.other) {
    return RPCheckState::Other;
  }
  return style.off ? RPCheckState::Off : RPCheckState::On;
}

// Steps from on to off, from off to the other value if three states are in use and that value is
// not empty, and from there back to on. An unmatched text also goes to on. The result is empty
// when the item is on and the style has no off value; a missing on value is returned as an empty
// string.
std::optional<std::u16string> rpCheckBoxNextValue(const RPColumnCheckBoxRecord& style, bool threeStates,
                                                  std::optional<std::u16string_view> itemText) {
  const std::u16string_view text = itemText.value_or(kNullCodeValue);
  const std::u16string on(TextOf(style.on));
  if (style.on && runtime::shCompareKeyword(text, *style.on) == 0) {
    return style.off;
  }
  if (style.off && runtime::shCompareKeyword(text, *style.off) == 0) {
    if (threeStates && style.other && !style.other->empty()) {
      return style.other;
    }
    return on;
  }
  return on;
}

// Leaves one and a half boxes beside the label, then limits it to the label's own width. With a
// cell from 0 to 100, a box of 13 and a label 40 wide, the text runs from 19 to 59. An empty label
// has no rectangle.
std::optional<Rect> rpCheckBoxTextRect(const Rect& cell, std::u16string_view label, int textHeight, int labelWidth,
                                       int boxSize, std::uint32_t flags, bool rightToLeft) {
  if (label.empty()) {
    return std::nullopt;
  }
  const bool leftText = (flags & check_flags::kLeftText) != 0;
  Rect text{cell.left, cell.top, cell.right, cell.top + textHeight};
  if (leftText) {
    text.right -= boxSize + boxSize / 2;
  } else {
    text.left += boxSize / 2 + boxSize;
  }
  text.right = std::min(text.right, text.left + labelWidth);
  if (rightToLeft) {
    const int width = text.Width();
    // Right-to-left text moves to the right edge with its width unchanged: the 40-wide label above
    // lands at 60 to 100. With the box on the right, two box widths are kept free, giving 34 to
    // 74.
    text.left = cell.right - width - (leftText ? 2 * boxSize : 0);
    text.right = text.left + width;
  }
  return text;
}

Rect rpCheckBoxGlyphRect(const Rect& cell, int boxSize, std::uint32_t flags, bool hasLabel, bool centred) {
  const int x = BoxLeft(cell, boxSize, flags, hasLabel, centred);
  return {x, cell.top, x + boxSize, cell.top + boxSize};
}

void rpDrawCheckBoxFlat(platform::DeviceContext& dc, Point at, int width, int height, int penWidth,
                        RPCheckState state) {
  RPGdiStateScope keep(dc);
  const int p = std::max(1, penWidth);
  // A wide pen paints to both sides of its line, so the frame is drawn half a pen inside to keep
  // the stroke within the box.
  const int q = p / 2;
  dc.SelectPen(Pen{.style = PenStyle::Solid, .width = p, .colour = Sys(platform::COLOR_3DDKSHADOW)});
  dc.SelectBrush(
      Brush{.colour = Sys(state == RPCheckState::Other ? platform::COLOR_BTNHIGHLIGHT : platform::COLOR_WINDOW)});
  dc.Rectangle({at.x + q, at.y + q, at.x + width - q, at.y + height - q});
  if (state == RPCheckState::Off) {
    return;
  }
  dc.SelectPen(
      Pen{.style = PenStyle::Solid,
          .width = p,
          .colour = Sys(state == RPCheckState::Other ? platform::COLOR_BTNSHADOW : platform::COLOR_WINDOWTEXT)});
  // The diagonals start and end one and a half pens in from the edge, which keeps the X off the
  // frame.
  dc.MoveTo({at.x + p + q, at.y + p + q});
  dc.LineTo({at.x + width - p - q, at.y + height - p - q});
  dc.MoveTo({at.x + p + q, at.y + height - p - q});
  dc.LineTo({at.x + width - p - q, at.y + p + q});
}

void rpDrawCheckBox3D(platform::DeviceContext& dc, Point at, int width, int height, int penWidth, RPCheckState state) {
  RPGdiStateScope keep(dc);
  const int p = std::max(1, penWidth);
  const int q = p / 2;
  const Rect box{at.x, at.y, at.x + width, at.y + height};
  dc.FillSolidRect(box, platform::Rgb(255, 255, 255));
  // Draws a one-pen-wide bevel at the given inset. Bottom and right are filled after top and left,
  // so they own the corners where the colours meet.
  auto edge = [&](int inset, int topLeft, int bottomRight) {
    const Rect r = box.Inflate(-inset, -inset);
    dc.FillSolidRect({r.left, r.top, r.right, r.top + p}, Sys(topLeft));
    dc.FillSolidRect({r.left, r.top, r.left + p, r.bottom}, Sys(topLeft));
    dc.FillSolidRect({r.left, r.bottom - p, r.right, r.bottom}, Sys(bottomRight));
    dc.FillSolidRect({r.right - p, r.top, r.right, r.bottom}, Sys(bottomRight));
  };
  edge(0, platform::COLOR_BTNSHADOW, platform::COLOR_BTNHIGHLIGHT);
  // The second bevel starts one pen further in, exactly where the first ends.
  edge(p, platform::COLOR_3DDKSHADOW, platform::COLOR_3DLIGHT);
  if (state == RPCheckState::Off) {
    return;
  }
  dc.SelectPen(
      Pen{.style = PenStyle::Solid,
          .width = 2 * p,
          .colour = Sys(state == RPCheckState::Other ? platform::COLOR_BTNSHADOW : platform::COLOR_WINDOWTEXT)});
  // The tick keeps clear of both bevels. For a 26 by 26 box with p = 2 and q = 1, it goes from (7,
  // 10) down to (10, 19) and up to (19, 7), relative to the box's corner.
  dc.Polyline({{at.x + 3 * p + q, at.y + height / 2 - p - q},
               {at.x + width / 2 - p - q, at.y + height - 3 * p - q},
               {at.x + width - 3 * p - q, at.y + 3 * p + q}});
}

// Chooses one of three ways to draw. On screen, anything but a scaled flat box gets the themed or
// classic glyph. In print without a theme, a 3D or unscaled box is drawn at printer size. The
// rest, including off-screen painting, gets a plain outlined box of the size passed in.
void rpDrawCheckBox(const RPCellPaint& paint, std::uint32_t flags, RPCheckState state, int size, const Rect& rect,
                    Colour colour, bool hasLabel, bool centred, bool hot, int screenDpi) {
  platform::DeviceContext& dc = paint.dc;
  RPGdiStateScope keep(dc);
  dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
  const int x = BoxLeft(rect, size, flags, hasLabel, centred);
  const bool scaled = (flags & check_flags::kScale) != 0;
  const bool threeD = (flags & check_flags::kThreeD) != 0;
  if (!paint.printing && !paint.offscreen && (!scaled || threeD)) {
    if (paint.theme != nullptr) {
      int part = theme_state::kCheckCheckedNormal;
      if (state == RPCheckState::Off) {
        part = theme_state::kCheckUncheckedNormal;
      } else if (state == RPCheckState::Other) {
        part = theme_state::kCheckMixedNormal;
      }
      // Relies on each hot state directly following its normal state in the theme's numbering.
      part += hot ? 1 : 0;
      // The theme decides the extent of the part, while its left edge was still worked out from
      // `size`.
      const platform::Size s = paint.theme->GetCheckBoxSize(dc, part);
      paint.theme->DrawCheckBoxPart(dc, part, {x, rect.top, x + s.cx, rect.top + s.cy});
    } else {
      // The sunken box has a white face: a white mark (a selected cell's text colour) is drawn black on it.
      const Colour mark = threeD && colour == platform::Rgb(255, 255, 255) ? platform::Rgb(0, 0, 0) : colour;
      rpDrawCheckBoxGlyph(dc, {x, rect.top, x + size, rect.top + size}, state, mark, threeD);
    }
    return;
  }
  if (paint.printing && paint.theme == nullptr && (threeD || !scaled)) {
    const int screen = screenDpi > 0 ? screenDpi : 96;
    // Box sides are rounded up and the pen is rounded down: at 600 dpi against a 96 dpi screen the
    // pen is 6 wide. Below the screen's resolution the division gives 0, which the drawing
    // functions raise to 1.
    const int w = static_cast<int>(std::ceil(static_cast<double>(kDefaultGlyphSize) * dc.DpiX() / screen));
    const int h = static_cast<int>(std::ceil(static_cast<double>(kDefaultGlyphSize) * dc.DpiY() / screen));
    const int pen = dc.DpiX() / screen;
    // The left edge is computed again because the printed box has its own width, and right-aligned
    // or centred placement depends on it.
    const int left = BoxLeft(rect, w, flags, hasLabel, centred);
    if (threeD) {
      rpDrawCheckBox3D(dc, {left, rect.top}, w, h, pen, state);
    } else {
      rpDrawCheckBoxFlat(dc, {left, rect.top}, w, h, pen, state);
    }
    return;
  }
  dc.SelectPen(Pen{.style = PenStyle::Solid, .width = 1, .colour = colour});
  if (state == RPCheckState::Other) {
    // The third state shows as a grey face alone; no mark is drawn over it below.
    dc.SelectBrush(Brush{.colour = platform::Rgb(192, 192, 192)});
  } else {
    dc.SelectBrush(Brush{.colour = paint.backgroundColour});
  }
  dc.Rectangle({x, rect.top, x + size, rect.top + size});
  if (state == RPCheckState::On && paint.checkMark) {
    // A bold tick centred in the box: down from the left third, up to the top right.
    const int t = rect.top;
    dc.SelectPen(Pen{.style = PenStyle::Solid, .width = std::max(1, size / 6), .colour = colour});
    dc.Polyline(
        {{x + size / 4, t + size / 2}, {x + size * 5 / 12, t + size * 3 / 4}, {x + size * 3 / 4, t + size / 4}});
  } else if (state == RPCheckState::On) {
    dc.MoveTo({x, rect.top});
    dc.LineTo({x + size, rect.top + size});
    dc.MoveTo({x, rect.top + size - 1});
    dc.LineTo({x + size - 1, rect.top});
  }
}

void rpPaintCheckBox(const RPCellPaint& paint, const RPColumnCheckBoxRecord& style, std::uint32_t flags,
                     std::optional<std::u16string_view> item, bool rightToLeft, bool centred, const Rect& cell,
                     int boxSize) {
  if (!paint.Meets(cell)) {
    return;
  }
  platform::DeviceContext& dc = paint.dc;
  RPGdiStateScope keep(dc);
  const bool threeStates = (flags & check_flags::kThreeStates) != 0;
  const RPCheckState state = rpCheckBoxState(style, threeStates, item);
  const std::u16string_view label = TextOf(style.text);
  const int s = boxSize;
  Rect labelRect = cell;
  Rect boxRect = cell;
  const bool leftText = (flags & check_flags::kLeftText) != 0;
  if (leftText) {
    // The box's share of the cell is one box plus half a box of spacing, on the right here and on
    // the left in the other branch.
    boxRect.left = boxRect.right - s / 2 - s;
  } else {
    labelRect.left = cell.left + s / 2 + s;
    boxRect.right = boxRect.left + s / 2 + s;
    if (label.empty() && centred) {
      // The box is centred here once; the drawing's own centring then keeps it where it is.
      boxRect.left = std::max(cell.left, (cell.right - s + cell.left) / 2);
      // With a cell from 10 to 50 and a box of 13, the box spans 23 to 36, and BoxLeft then gets
      // (36 - 13 + 23) / 2 = 23 again.
      boxRect.right = boxRect.left + s;
    }
  }
  const Colour previousText = dc.SetTextColour(paint.textColour);
  // A selected cell isn't filled, so whatever is already painted behind it stays visible.
  if (paint.opaque && !paint.selected) {
    // The pen has the background's colour, so the rectangle fills the cell without a visible
    // outline.
    dc.SelectPen(Pen{.style = PenStyle::InsideFrame, .colour = paint.backgroundColour});
    dc.SelectBrush(Brush{.colour = paint.backgroundColour});
    dc.Rectangle(cell);
  }
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  unsigned textFlags = dt::kSingleLine | dt::kNoPrefix;
  if (rightToLeft) {
    textFlags |= dt::kRight | dt::kRtlReading;
    if (leftText) {
      labelRect.right -= 2 * s;
    }
  }
  dc.DrawText(label, labelRect, textFlags);
  dc.SetTextColour(previousText);
  const Rect box{boxRect.left, boxRect.top, boxRect.left + s, boxRect.top + s};
  // The label and the box are tested separately: an update may touch the cell and still miss the
  // box.
  if (!paint.Meets(box)) {
    return;
  }
  const Colour colour = platform::ResolveColour(paint.textColour);
  // The test uses the area with its spacing, so it can apply before the box itself overflows: a
  // cell 15 wide with a box of 13 needs 19 and is clipped.
  const bool sticksOut = boxRect.left < cell.left || boxRect.right > cell.right;
  if (sticksOut && !paint.offscreen) {
    const auto previousClip = dc.ClipRegion();
    platform::Region clip(cell);
    if (previousClip) {
      // The clip already in force is kept as a further limit, so drawing can't spread beyond what
      // the caller allowed; it is selected again once the box is drawn.
      clip = clip.Intersect(*previousClip);
    }
    dc.SelectClipRegion(clip);
    rpDrawCheckBox(paint, flags, state, s, boxRect, colour, !label.empty(), centred, paint.hot);
    dc.SelectClipRegion(previousClip);
  } else {
    rpDrawCheckBox(paint, flags, state, s, boxRect, colour, !label.empty(), centred, paint.hot);
  }
}

}  // namespace rp
