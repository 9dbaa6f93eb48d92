// WM_VSCROLL and WM_HSCROLL, and the absolute position code.

#include <algorithm>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/view_metrics.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/messages.h"
#include "platform/window/window_scroll_bars.h"

namespace rp {
namespace {

using platform::SB_BOTTOM;
using platform::SB_LINEDOWN;
using platform::SB_LINEUP;
using platform::SB_PAGEDOWN;
using platform::SB_PAGEUP;
using platform::SB_THUMBPOSITION;
using platform::SB_THUMBTRACK;
using platform::SB_TOP;

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

int BarPage(platform::Hwnd window, int code) {
  platform::ScrollInfo info;
  info.mask = platform::SIF_PAGE;
  return platform::GetScrollInfo(window, code, info) ? static_cast<int>(info.page) : 0;
}

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The vertical model of one scroll request in row mode: the rows, the position and the area.
struct RowView {
  RPInstance& instance;
  RPRowGeometry& rows;
  std::int32_t first, last, count, across;
  std::int64_t position, area;
  bool stepping;  // rows differ in height: line moves step over rows of no height

  std::int64_t Top(std::int32_t row) { return rows.Span(row).top; }

  std::int64_t LineUp() {
    if (first >= 1 && (stepping || instance.state2.Has(State2::VariableRowHeight))) {
      if (first <= across) return -position;
      std::int32_t r = first - across;
      while (r > across && Top(r) == Top(r + across)) r -= across;
      return Top(r) - position;
    }
    if (first >= 1) return Top(first - across) - position;
    return -instance.view.vLineStep;
  }

  std::int64_t LineDown() {
    std::int32_t r = first + across;
    if (r - 1 < count - 2 && (stepping || instance.state2.Has(State2::VariableRowHeight))) {
      while (r <= count - 2 && Top(r) == Top(r - across)) r += across;
      return Top(std::min(r, count - 1)) - position;
    }
    if (first + across - 1 >= count - 1) return instance.view.vLineStep;
    r = std::min(first + across, count - 1);
    // Grouped rows of a detail band without height stand at one top: the line is the next top.
    if (!instance.groups.empty() && instance.detail && rpBandHeightPixels(instance, instance.detail.get()) == 0) {
      while (r <= count - 2 && Top(r) == Top(r - across)) r += across;
    }
    if (r == 1 && Top(1) == 0 && !stepping) return instance.view.vLineStep;
    return Top(r) - position;
  }

  std::int64_t PageUp() {
    if (count == 0 || first <= 0) return -std::max<std::int64_t>(area, instance.view.vLineStep);
    std::int32_t target = 0;
    for (std::int32_t r = first - across; r >= 0; r -= across) {
      if (position - Top(r) > area) {
        target = r == first - across ? r : r + across;
        break;
      }
    }
    return Top(target) - position;
  }

  std::int64_t PageDown() {
    if (count == 0) return std::max<std::int64_t>(area, instance.view.vLineStep);
    std::int32_t r = std::clamp(last + 1, 0, count - 1);
    std::int32_t reach = r;
    for (std::int32_t next = r + across; next <= count - 1 && Top(next) - position <= area; next += across) {
      reach = next;
    }
    if (Top(reach) > position) return Top(reach) - position;
    return std::min<std::int64_t>(area, instance.view.vScrollMax - position);
  }

  // The top a position snaps to: the top of the line's slot (its group headers included); in the last line the
  // position itself; a line taller than the area keeps the part that shows the position.
  std::int64_t SnapToRow(std::int64_t target) {
    const std::int32_t r = rows.RowAt(target);
    if (r < 0) return target;
    const RPRowSpan span = rows.Span(r);
    std::int64_t top = span.top;
    if (r + across >= count && target > top) top = target;
    if (stepping && span.Bottom() - top > area) top = std::min(span.Bottom() - area, target);
    return top;
  }
};

}  // namespace

platform::LResult RPScrollService::OnVScroll(platform::Hwnd bar, std::int32_t position, unsigned code) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  if (instance.state.Has(State::PrintPreview)) return OnVScrollPreview(position, code);
  const platform::Hwnd barWindow = bar ? bar : instance.window;
  const RPSplitPaneWindows* panes = instance.control ? &instance.control->SplitPanes() : nullptr;
  const int barCode = panes != nullptr && panes->verticalBar ? platform::SB_CTL : platform::SB_VERT;
  const int page = BarPage(barWindow, barCode);
  const bool inRow = instance.state.Has(State::InRowScroll);
  const bool variable =
      (instance.detail && instance.detail->heightAutosize) || instance.state2.Has(State2::VariableRowHeight);
  const bool stepping = (variable && !inRow && instance.groups.empty()) ||
                        (instance.presentationStyle == PresentationStyle::Tree && instance.tree != nullptr);
  if (instance.state3.Has(State3::ScrollByPage)) {
    if (code == SB_LINEUP) code = SB_PAGEUP;
    if (code == SB_LINEDOWN) code = SB_PAGEDOWN;
  }
  const bool live = code != SB_THUMBTRACK || instance.style.Has(InstanceStyle::LiveThumbTracking);
  if (code == SB_THUMBTRACK) instance.state2.Set(State2::ThumbTracking);
  if (code == SB_THUMBPOSITION) instance.state2.Clear(State2::ThumbTracking);

  const std::int32_t count = RowCount(instance);
  const std::int32_t first = instance.table ? instance.table->firstRowOnScreen : -1;
  const std::int32_t last = instance.table ? instance.table->lastRowOnScreen : -1;
  const std::int32_t inRowPosition = view.vScrollPos2;
  std::int64_t d = 0;

  if (inRow) {
    switch (code) {
      case SB_LINEUP:
        d = -view.vLineStep;
        break;
      case SB_LINEDOWN:
        d = view.vLineStep;
        break;
      case SB_PAGEUP:
        d = -std::max(view.detailAreaHeight, view.vLineStep);
        break;
      case SB_PAGEDOWN:
        d = std::max(view.detailAreaHeight, view.vLineStep);
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        if (live) d = std::int64_t{rpScrollPositionFromThumb(position, view.vScrollMax, page)} - inRowPosition;
        break;
      case SB_TOP:
        d = -inRowPosition;
        break;
      case SB_BOTTOM:
        d = std::int64_t{view.vScrollMax} - inRowPosition;
        break;
      case kScrollToPosition:
        d = std::int64_t{position} - inRowPosition;
        break;
      default:
        break;
    }
    d = std::clamp<std::int64_t>(d, -inRowPosition, std::int64_t{view.vScrollMax} - inRowPosition);
    if (d == 0 && code != SB_THUMBPOSITION) return 0;
    rpRenderer(instance)->Update(instance.window);
    view.vScrollPos2 += static_cast<std::int32_t>(d);
    if (view.vScrollMax != 0 && code != SB_THUMBTRACK) {
      SetBarPosition(barWindow, barCode, view.vScrollPos2, view.vScrollMax);
    }
    ScrollView(0, view.vScrollPos2, 0, Clamp32(-d), 0, first, last);
    return 0;
  }

  RowView rows{instance,        rpRowGeometry(instance), first,   last, count, std::max(rpRowsAcross(&instance), 1),
               view.vScrollPos, view.detailAreaHeight,   stepping};
  switch (code) {
    case SB_LINEUP:
      d = rows.LineUp();
      break;
    case SB_LINEDOWN:
      d = rows.LineDown();
      break;
    case SB_PAGEUP:
      d = rows.PageUp();
      break;
    case SB_PAGEDOWN:
      d = rows.PageDown();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      if (live) d = rows.SnapToRow(rpScrollPositionFromThumb(position, view.vScrollMax, page)) - view.vScrollPos;
      break;
    case SB_TOP:
      d = -std::int64_t{view.vScrollPos};
      break;
    case SB_BOTTOM:
      d = std::int64_t{view.vScrollMax} - view.vScrollPos;
      break;
    case kScrollToPosition:
      d = rows.SnapToRow(std::clamp(position, 0, view.vScrollMax)) - view.vScrollPos;
      break;
    default:
      break;
  }
  const auto limit = [&view](std::int64_t delta) {
    return std::clamp<std::int64_t>(delta, -std::int64_t{view.vScrollPos},
                                    std::int64_t{view.vScrollMax} - view.vScrollPos);
  };
  d = limit(d);
  if (instance.table && instance.table->flags.Has(TableFlag::RetrieveAsNeeded) && d > 0 &&
      view.vScrollPos + d >= view.vScrollMax) {
    if (rpRetrieveFetchMore(instance, code == SB_BOTTOM) != 0 && Alive()) {
      UpdateScrollBars();
      if (code == SB_BOTTOM) d = std::int64_t{view.vScrollMax} - view.vScrollPos;
      d = limit(d);
    }
  }
  if (d == 0 && code != SB_THUMBPOSITION) return 0;
  rpRenderer(instance)->Update(instance.window);
  view.vScrollPos += static_cast<std::int32_t>(d);
  if (view.vScrollMax != 0 && code != SB_THUMBTRACK) {
    SetBarPosition(barWindow, barCode, view.vScrollPos, view.vScrollMax);
  }
  ScrollView(0, view.vScrollPos, 0, Clamp32(-d), 0, first, last);
  return 0;
}

platform::LResult RPScrollService::OnHScroll(platform::Hwnd bar, std::int32_t position, unsigned code) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  const RPSplitPaneWindows* panes = instance.control ? &instance.control->SplitPanes() : nullptr;
  const bool second = panes != nullptr && bar && bar == panes->secondBar;
  std::int32_t& current = second ? view.hScrollPos2 : view.hScrollPos;
  const std::int32_t maximum = second ? view.hScrollMax2 : view.hScrollMax;
  const std::int32_t width = second ? view.paneWidth2 : (view.paneWidth != 0 ? view.paneWidth : view.clientWidth);
  const bool childBar = panes != nullptr && panes->firstBar;
  const platform::Hwnd barWindow =
      second ? panes->secondBar : (childBar ? panes->firstBar : (bar ? bar : instance.window));
  const int barCode = second || childBar ? platform::SB_CTL : platform::SB_HORZ;
  const int page = BarPage(barWindow, barCode);
  const std::int32_t line = std::max(view.clientWidth / 8, 10);
  std::int64_t d = 0;
  switch (code) {
    case kScrollToPosition:
      d = std::int64_t{std::clamp(static_cast<std::int32_t>(static_cast<std::int16_t>(position)), 0,
                                  std::max(maximum, 0))} -
          current;
      break;
    case platform::SB_LINELEFT:
      d = -line;
      break;
    case platform::SB_LINERIGHT:
      d = line;
      break;
    case platform::SB_PAGELEFT:
      d = -width;
      break;
    case platform::SB_PAGERIGHT:
      d = width;
      break;
    case SB_THUMBTRACK:
      if (!instance.style.Has(InstanceStyle::LiveThumbTracking)) break;
      [[fallthrough]];
    case SB_THUMBPOSITION:
      d = std::int64_t{position != 0 ? rpScrollPositionFromThumb(position, maximum, page) : 0} - current;
      break;
    default:
      break;
  }
  // In the grid styles line, page, first and last scrolls stop at column edges.
  if (IsGridStyle(instance.presentationStyle) && !instance.state.Has(State::PrintPreview) &&
      (code <= platform::SB_PAGERIGHT || code == SB_TOP || code == SB_BOTTOM)) {
    const auto step = static_cast<std::int32_t>(std::clamp<std::int64_t>(d < 0 ? -d : d, 0, INT32_MAX));
    d = rpGridSnapHScroll(instance, static_cast<int>(code), second ? 1 : 0, step, line);
  }
  d = std::clamp<std::int64_t>(d, -std::int64_t{current}, std::int64_t{maximum} - current);
  if (d == 0) return 0;
  rpRenderer(instance)->Update(instance.window);
  current += static_cast<std::int32_t>(d);
  if (maximum != 0) SetBarPosition(barWindow, barCode, current, maximum);
  ScrollView(current, 0, Clamp32(-d), 0, second ? 1 : 0, 0, 0);
  return 0;
}

}  // namespace rp
