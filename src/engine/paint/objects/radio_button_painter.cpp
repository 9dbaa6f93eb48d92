/*
 * Lays out, hit-tests and paints a group of radio buttons inside one cell. Painting and selection
 * share the same grid arithmetic, so a click resolves to the box in which the button was laid out.
 * rpPaintRadioButtons finds the current entry, builds the grid, then for each entry places its
 * text and hangs the button from the text's top edge. An index equal to the entry count stands for
 * "no entry matches" throughout, and so marks no button as selected.
 */
#include "engine/paint/objects/radio_button_painter.h"

#include <algorithm>

#include "engine/paint/objects/control_glyphs.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "platform/draw/system_colour.h"
#include "platform/window/system_metrics.h"

namespace rp {

using platform::Brush;
using platform::Colour;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;
namespace dt = platform::draw_text;

RPRadioGrid rpRadioButtonGrid(int count, int columnsSetting, const Rect& cell) {
  RPRadioGrid grid;
  grid.count = std::max(0, count);
  grid.cell = cell;
  grid.columns = std::max(1, columnsSetting);
  // Rounds up: 5 entries in 2 columns give (5 + 1) / 2 = 3 rows. No entries give 0, which is
  // raised to 1 because the row count is a divisor later.
  grid.rows = std::max(1, (grid.count + grid.columns - 1) / grid.columns);
  grid.rowHeight = std::max(1, cell.Height() / grid.rows);
  grid.columnWidth = std::max(1, cell.Width() / grid.columns);
  return grid;
}

Rect rpRadioButtonBox(const RPRadioGrid& grid, int index) {
  // Columns fill first: with 3 rows, index 4 lands in column 1, row 1. The box is not clipped to
  // the cell; callers do that.
  const int column = index / grid.rows;
  const int row = index % grid.rows;
  const int left = grid.cell.left + column * grid.columnWidth;
  const int top = grid.cell.top + row * grid.rowHeight;
  return {left, top, left + grid.columnWidth, top + grid.rowHeight};
}

int rpRadioButtonAt(const RPRadioGrid& grid, Point point) {
  const int column = (point.x - grid.cell.left) / grid.columnWidth;
  const int row = (point.y - grid.cell.top) / grid.rowHeight;
  // Inverse of rpRadioButtonBox. With 5 entries in 3 rows, the last box of column 1 gives 1 * 3 +
  // 2 = 5, which is no entry, so the result needs a range check.
  return column * grid.rows + row;
}

int rpRadioCurrentIndex(const RPCodeTable& table, std::optional<std::u16string_view> itemText) {
  const std::u16string_view text = itemText.value_or(kNullCodeValue);
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    // When several entries share a data value, the first one wins.
    if (table.DataOf(table.entries[i]) == text) {
      return static_cast<int>(i);
    }
  }
  return static_cast<int>(table.entries.size());
}

std::optional<int> rpRadioSelection(const RPRadioGrid& grid, int current, Point request) {
  const int count = grid.count;
  const bool matched = current >= 0 && current < count;
  int chosen = 0;
  // The special requests are tested before the hit test, since they are negative coordinates that
  // would otherwise be read as a point. Previous and next stop at the ends and do not wrap: of 5
  // buttons, next from 4 gives nothing.
  if (request.x == -1 && request.y == -1) {
    if (matched && current == 0) {
      return std::nullopt;
    }
    chosen = matched ? current - 1 : 0;
  } else if (request.x == -2 && request.y == -2) {
    if (matched && current == count - 1) {
      return std::nullopt;
    }
    chosen = matched ? current + 1 : 0;
  } else if (request.x == -3) {
    chosen = request.y;
  } else {
    chosen = rpRadioButtonAt(grid, request);
  }
  // The one range check for both a direct index and a hit-tested point; it also rejects everything
  // when there are no entries.
  if (chosen == current || chosen < 0 || chosen >= count) {
    return std::nullopt;
  }
  return chosen;
}

Rect rpRadioButtonTextRect(const RPRadioGrid& grid, int index, int textHeight, int textWidth, int buttonSize,
                           std::uint32_t flags, bool rightToLeft) {
  const Rect box = rpRadioButtonBox(grid, index);
  const Rect& cell = grid.cell;
  Rect text;
  // Centred on the row: a box top of 0, row height 20 and text height 14 give 0 + 10 - 7 = 3.
  text.top = std::max(cell.top, box.top + grid.rowHeight / 2 - textHeight / 2);
  text.bottom = std::min(cell.bottom, text.top + textHeight);
  text.left = std::max(cell.left, box.left);
  text.right = std::min(cell.right, box.right);
  const bool leftText = (flags & radio_flags::kLeftText) != 0;
  if (leftText) {
    text.right = std::min(text.right, box.right - 2 * buttonSize);
  } else {
    // Leaves one and a half button sizes for the button: with size 12 in a box from 0 to 50, text
    // starts at 18. With left text it must end by 50 - 24 = 26 instead.
    text.left += buttonSize / 2 + buttonSize;
  }
  text.right = std::min(text.right, text.left + textWidth);
  // Done last, because the mirrored position needs the final clipped width. A width of 20 in that
  // box moves to 30..50, or to 6..26 with left text.
  if (rightToLeft) {
    const int width = text.Width();
    const int edge = std::min(cell.right, box.right);
    text.left = edge - width - (leftText ? 2 * buttonSize : 0);
    text.right = text.left + width;
  }
  return text;
}

void rpDrawRadioButton(const RPCellPaint& paint, std::uint32_t flags, bool selected, int size, const Rect& rect,
                       Colour colour, bool hot) {
  platform::DeviceContext& dc = paint.dc;
  RPGdiStateScope keep(dc);
  dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
  int x = rect.left;
  if ((flags & radio_flags::kLeftText) != 0) {
    // The same two button sizes that rpRadioButtonTextRect keeps free, but never further left than
    // the rectangle.
    x = std::max(x, rect.right - 2 * size);
  }
  const bool scaled = (flags & radio_flags::kScale) != 0;
  const bool threeD = (flags & radio_flags::kThreeD) != 0;
  // The plain circles below therefore also serve offscreen painting without a theme.
  if (!paint.printing && (paint.theme != nullptr || !paint.offscreen) && (!scaled || threeD)) {
    if (paint.theme != nullptr) {
      // Adding 1 relies on the theme numbering each hot state directly after its normal one.
      const int state =
          (selected ? theme_state::kRadioCheckedNormal : theme_state::kRadioUncheckedNormal) + (hot ? 1 : 0);
      const platform::Size part = paint.theme->GetRadioButtonSize(dc, state);
      paint.theme->DrawRadioButtonPart(dc, state, {x + 3, rect.top, x + 3 + part.cx, rect.top + part.cy});
    } else {
      rpDrawRadioButtonGlyph(dc, {x + 3, rect.top, x + 3 + size, rect.top + size}, selected, colour, threeD);
    }
    return;
  }
  dc.SelectPen(Pen{.style = PenStyle::Solid, .width = 1, .colour = colour});
  dc.SelectBrush(Brush{.colour = paint.backgroundColour});
  dc.Ellipse({x + 3, rect.top, x + 3 + size, rect.top + size});
  if (selected) {
    dc.SelectBrush(Brush{.colour = colour});
    // Inset by 3 on every side of the outer circle: for size 12 that one spans x + 3 to x + 15 and
    // the dot x + 6 to x + 12.
    dc.Ellipse({x + 6, rect.top + 3, x + size, rect.top + size - 3});
  }
}

void rpPaintRadioButtons(const RPCellPaint& paint, const RPCodeTable& table, std::optional<std::u16string_view> item,
                         int columnsSetting, std::uint32_t flags, bool rightToLeft, const Rect& cell, int buttonSize) {
  const int count = static_cast<int>(table.entries.size());
  if (count < 2 || !paint.Meets(cell)) {
    return;
  }
  platform::DeviceContext& dc = paint.dc;
  RPGdiStateScope keep(dc);
  const int current = rpRadioCurrentIndex(table, item);
  const Colour previousText = dc.SetTextColour(paint.textColour);
  const bool filled = paint.opaque && !paint.selected;
  if (filled) {
    dc.SelectPen(Pen{.style = PenStyle::InsideFrame, .colour = paint.backgroundColour});
    dc.SelectBrush(Brush{.colour = paint.backgroundColour});
    dc.Rectangle(cell);
  }
  Colour buttonColour = platform::ResolveColour(paint.textColour);
  // On a selected row whose text colour equals the background the buttons would vanish, so they
  // take the highlight colour.
  if (paint.selected && buttonColour == platform::ResolveColour(paint.backgroundColour)) {
    buttonColour = platform::GetSysColor(platform::COLOR_HIGHLIGHT);
  }
  const RPRadioGrid grid = rpRadioButtonGrid(count, columnsSetting, cell);
  const int textHeight = dc.GetTextMetrics().height;
  unsigned textFlags = dt::kSingleLine | dt::kNoPrefix;
  if (rightToLeft) {
    textFlags |= dt::kRight | dt::kRtlReading;
  }
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  for (int i = 0; i < count; ++i) {
    const std::u16string& display = table.entries[static_cast<std::size_t>(i)].display;
    Rect text =
        rpRadioButtonTextRect(grid, i, textHeight, dc.GetTextExtent(display).cx, buttonSize, flags, rightToLeft);
    // A row pushed below the cell's bottom edge has no height left after clipping; its text and
    // button are both skipped.
    if (text.bottom <= text.top) {
      continue;
    }
    // An empty text box drops only the text, so an entry with no display text still gets its
    // button.
    if (!text.IsEmpty()) {
      dc.DrawText(display, text, textFlags);
    }
    const Rect box = rpRadioButtonBox(grid, i);
    const Rect button{box.left, text.top, box.right, text.top + buttonSize};
    if (paint.Meets(button)) {
      rpDrawRadioButton(paint, flags, i == current, buttonSize, button, buttonColour, paint.hot && i == paint.hotIndex);
    }
  }
  dc.SetTextColour(previousText);
}

}  // namespace rp
