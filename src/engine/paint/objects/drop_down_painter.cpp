#include "engine/paint/objects/drop_down_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/units.h"
#include "engine/paint/objects/control_glyphs.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "platform/window/system_metrics.h"

namespace rp {

using platform::Brush;
using platform::Colour;
using platform::Point;
using platform::Rect;
using platform::Size;
namespace dt = platform::draw_text;

namespace {

int Scaled(int value, double scale) {
  return static_cast<int>(std::lround(value * (scale > 0 ? scale : 1.0)));
}

Colour Sys(int index) {
  return platform::GetSysColor(index);
}

}  // namespace

std::uint32_t rpDropDownPainterFlags(std::uint32_t editStyle) {
  if (edit_options::Style(editStyle) != drop_flags::kChild) {
    return editStyle;
  }
  std::uint32_t flags = drop_flags::kChild;
  if ((editStyle & drop_flags::kChildAllowEdit) != 0) flags |= drop_flags::kAllowEdit;
  if ((editStyle & drop_flags::kChildShowList) != 0) flags |= drop_flags::kShowList;
  if ((editStyle & drop_flags::kChildUseAsBorder) != 0) flags |= drop_flags::kUseAsBorder;
  return flags;
}

RPDropDownMetrics rpDropDownButtonMetrics(const Rect& cell, double scaleX, double scaleY) {
  RPDropDownMetrics m;
  m.width = Scaled(platform::GetSystemMetrics(platform::SM_CXVSCROLL), scaleX);
  if (m.width < 2) {
    m.width = 1;
  }
  m.height = std::max(1, cell.Height() - 2);
  if (m.height <= 2) {
    m.marginX = m.marginY = 0;
  } else if (m.height <= 4) {
    m.marginX = m.marginY = 1;
  } else {
    m.marginX = std::max(1, Scaled(2, scaleX));
    m.marginY = std::max(1, Scaled(2, scaleY));
    if (m.height - 2 * m.marginY < 1) {
      m.marginX = m.marginY = (m.height - 1) / 2;
    }
  }
  return m;
}

Rect rpDropDownTextRect(Rect cell, std::uint32_t flags, bool rightToLeft, int minimumHeight,
                        const RPDropDownMetrics& metrics) {
  const bool allowEdit = (flags & drop_flags::kAllowEdit) != 0;
  if (allowEdit && cell.Height() < minimumHeight) {
    cell.bottom = cell.top + minimumHeight;
  }
  if ((flags & drop_flags::kShowList) != 0) {
    return cell;
  }
  const int cut = metrics.width + (allowEdit ? metrics.InnerWidth() / 6 : 0);
  if (rightToLeft) {
    cell.left += cut;
  } else {
    cell.right -= cut;
  }
  return cell;
}

bool rpDropDownHit(const Rect& cell, Point point, std::uint32_t flags, bool rightToLeft, int buttonWidth) {
  if (!cell.Contains(point)) {
    return false;
  }
  if ((flags & drop_flags::kAllowEdit) == 0) {
    return true;
  }
  return rightToLeft ? point.x <= cell.left + buttonWidth : point.x >= cell.right - buttonWidth;
}

Size rpDropDownWorkArea() {
  if (platform::GetSystemMetrics(platform::SM_CMONITORS) > 1) {
    return {platform::GetSystemMetrics(platform::SM_CXVIRTUALSCREEN),
            platform::GetSystemMetrics(platform::SM_CYVIRTUALSCREEN)};
  }
  const Rect area = platform::GetWorkArea();
  return {rpClampWindowCoordinate(std::int64_t{area.right} - area.left),
          rpClampWindowCoordinate(std::int64_t{area.bottom} - area.top)};
}

Rect rpPlaceDropDownList(Rect cell, int listHeight, int minimumHeight, int percent, bool allowEdit, bool rightToLeft,
                         Size workArea) {
  if (allowEdit && minimumHeight > 0) {
    cell.bottom = std::max(cell.bottom, cell.top + minimumHeight);
  }
  int top = 0;
  int bottom = 0;
  if (std::int64_t{cell.bottom} + listHeight + 1 > workArea.cy) {
    top = std::max(0, cell.top - listHeight);
    bottom = top + listHeight + 1;
  } else {
    top = cell.bottom - 1;
    bottom = cell.bottom + listHeight;
  }
  int left = cell.left;
  int width = cell.Width();
  if (percent != 0) {
    width = static_cast<int>(std::int64_t{width} * percent / 100);
    if (rightToLeft) {
      left = std::max(0, cell.right - width);
    } else if (std::int64_t{left} + width > workArea.cx) {
      left = workArea.cx - width;
      if (left < 0) {
        left = 0;
        width = workArea.cx;
      }
    }
  }
  return {left, top, left + width, bottom};
}

Point rpShowDropDownPosition(const Rect& list, const Rect& control, const Rect& edit, bool rightToLeft, Size workArea) {
  int x = edit.left;
  if (list.left < control.left && list.left > edit.left) {
    x = list.left;
  }
  const int height = list.Height();
  int y = 0;
  if (std::int64_t{edit.bottom} + height + 1 > workArea.cy) {
    y = std::max(0, edit.top - 2 - height);
  } else {
    y = edit.bottom;
  }
  if (rightToLeft) {
    x = edit.right - list.Width() + 4;
  }
  if (std::int64_t{x} + list.Width() > workArea.cx) {
    x = workArea.cx - list.Width();
  }
  return {x - 2, y + 1};
}

int rpPaintDropDownButton(const RPCellPaint& paint, std::uint32_t flags, bool rightToLeft, const Rect& cell,
                          const RPDropDownMetrics& metrics, Colour buttonBackground, int step) {
  if ((flags & drop_flags::kShowList) != 0) {
    return rightToLeft ? cell.left : cell.right;
  }
  const bool allowEdit = (flags & drop_flags::kAllowEdit) != 0;
  const int extra = allowEdit ? metrics.InnerWidth() / 6 : 0;
  int edge = 0;
  Rect button;
  if (rightToLeft) {
    edge = cell.left + metrics.width + 1;
    button = {cell.left + 1, cell.top + 1, edge, cell.bottom - 1};
    edge += extra;
  } else {
    edge = cell.right - metrics.width - 1;
    button = {edge, cell.top + 1, cell.right - 1, cell.bottom - 1};
    edge -= extra;
  }
  platform::DeviceContext& dc = paint.dc;
  RPGdiStateScope keep(dc);
  if (paint.theme != nullptr && !paint.printing) {
    paint.theme->DrawDropDownButtonPart(dc, paint.hot ? theme_state::kDropDownHot : theme_state::kDropDownNormal,
                                        button);
    return edge;
  }
  const Rect inner = button.Inflate(-metrics.marginX, -metrics.marginY);
  Rect backing = button;
  if (paint.selected) {
    backing.top += 1;
  } else {
    backing.bottom += 1;
  }
  dc.FillSolidRect(backing.Intersect(cell), buttonBackground);
  dc.FillSolidRect(inner, Sys(platform::COLOR_BTNFACE));
  if (metrics.marginX >= 1 && metrics.marginY >= 1) {
    rpDrawButtonFrame(dc, button, inner, step, false);
  }
  // The arrow: lines of the step's width, each a step lower and a step shorter at both ends.
  const int innerWidth = inner.Width();
  const int innerHeight = inner.Height();
  int b = innerWidth * 2 / 3 < innerHeight * 2 - 1 ? innerWidth * 2 / 3 : innerHeight * 2 - 1;
  b = std::max(2, b < 3 ? 2 : b);
  const int a = std::max(2, (b & ~1) - 1);
  if (b / 2 > 0) {
    const int width = std::max(1, step);
    int x0 = inner.left + (innerWidth - a) / 2;
    int x1 = x0 + a;
    int y = inner.top + (innerHeight - b / 2 + 1) / 2;
    while (x0 < x1) {
      dc.FillSolidRect({x0, y, x1, y + width}, platform::Rgb(0, 0, 0));
      x0 += width;
      x1 -= width;
      y += width;
    }
  }
  return edge;
}

void rpPaintDropDownCell(const RPCellPaint& paint, std::uint32_t flags, bool rightToLeft, bool columnHasBorder,
                         const Rect& cell, std::u16string_view text, const RPDropDownMetrics& metrics,
                         Colour buttonBackground, int step) {
  const Rect widened = cell.Inflate(1, 1);
  if (!paint.Meets(widened)) {
    return;
  }
  platform::DeviceContext& dc = paint.dc;
  RPGdiStateScope keep(dc);
  if ((paint.theme == nullptr || paint.printing) && !columnHasBorder) {
    dc.FrameRect(widened, Brush{.colour = platform::Rgb(0, 0, 0)});
  }
  const int edge = rpPaintDropDownButton(paint, flags, rightToLeft, cell, metrics, buttonBackground, step);
  const bool button = (flags & (drop_flags::kAllowEdit | drop_flags::kShowList)) == 0;
  Rect area{rightToLeft ? edge + 1 : cell.left, cell.top, rightToLeft ? widened.right : edge, cell.bottom};
  area.left += 1 + (button ? 1 : 0);
  area.right -= 1;
  if (paint.opaque && !paint.selected) {
    dc.FillSolidRect(area, paint.backgroundColour);
  }
  const Colour previous = dc.SetTextColour(paint.textColour);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  unsigned textFlags = dt::kNoPrefix;
  if (rightToLeft) {
    textFlags |= dt::kRight | dt::kRtlReading;
  }
  dc.DrawText(text, area, textFlags);
  dc.SetTextColour(previous);
}

}  // namespace rp
