// The scroll model and the scroll bars that show it: the detail area, the horizontal panes, the vertical row mode
// and in-row mode, the split of the window and the vertical position property.

#include <algorithm>
#include <cmath>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/page_table.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

std::int32_t FrameWidth() {
  return platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4;
}

bool HasRows(const RPInstance& instance) {
  return instance.table && instance.table->primary && instance.table->primary->RowCount() > 0;
}

const RPSplitPaneWindows* Panes(const RPInstance& instance) {
  return instance.control ? &instance.control->SplitPanes() : nullptr;
}

// The vertical bar: the child bar of a split control, else the window's own.
struct BarRef {
  platform::Hwnd window;
  int code;
};
BarRef VerticalBar(const RPInstance& instance) {
  const RPSplitPaneWindows* panes = Panes(instance);
  if (panes != nullptr && panes->verticalBar) return {panes->verticalBar, platform::SB_CTL};
  return {instance.window, platform::SB_VERT};
}
BarRef FirstHorizontalBar(const RPInstance& instance) {
  const RPSplitPaneWindows* panes = Panes(instance);
  if (panes != nullptr && panes->firstBar) return {panes->firstBar, platform::SB_CTL};
  return {instance.window, platform::SB_HORZ};
}

void SetPage(const BarRef& bar, std::int32_t visible, std::int32_t maximum) {
  platform::ScrollInfo info;
  info.mask = platform::SIF_PAGE;
  info.page = static_cast<unsigned>(rpScrollBarPage(visible, maximum));
  platform::SetScrollInfo(bar.window, bar.code, info, true);
}

int BarPage(const BarRef& bar) {
  platform::ScrollInfo info;
  info.mask = platform::SIF_PAGE;
  return platform::GetScrollInfo(bar.window, bar.code, info) ? static_cast<int>(info.page) : 0;
}

std::int32_t ClientWidthLessBar(const RPInstance& instance) {
  const std::int32_t width = platform::GetClientRect(instance.window).Width();
  return std::max(width - platform::GetSystemMetrics(platform::SM_CXVSCROLL), 0);
}

void InvalidateWhole(RPInstance& instance, bool erase) {
  rpRenderer(instance)->Invalidate(instance.window, nullptr, erase);
}

std::int32_t SummaryHeight(const RPInstance& instance) {
  return instance.summary ? rpBandHeightPixels(instance, instance.summary.get()) : 0;
}

}  // namespace

int rpScrollBarPage(std::int32_t visible, std::int32_t maximum) {
  if (maximum <= 0 || visible <= 0) return 0;
  const double page =
      double{static_cast<double>(visible)} * kScrollScale / (double{static_cast<double>(visible)} + maximum);
  return static_cast<std::uint16_t>(static_cast<int>(page));
}

int rpScrollBarPosition(std::int32_t position, std::int32_t maximum, int page) {
  if (maximum <= 0) return 0;
  const int range = kScrollScale - page;
  const double bar = static_cast<double>(range) * position / maximum;
  return std::clamp(static_cast<int>(bar), 0, std::max(range, 0));
}

std::int32_t rpScrollPositionFromThumb(int thumb, std::int32_t maximum, int page) {
  const int range = kScrollScale - page;
  if (maximum <= 0 || range <= 0) return 0;
  const double position = static_cast<double>(maximum) * thumb / range + 0.99999;
  return static_cast<std::int32_t>(std::clamp(position, 0.0, static_cast<double>(maximum)));
}

void rpSetScrollBarRange(platform::Hwnd window, int bar, int minimum, int maximum, bool redraw) {
  int low = 0, high = 0;
  platform::GetScrollRange(window, bar, low, high);
  if (low != minimum || high != maximum) {
    platform::ScrollInfo info;
    info.mask = platform::SIF_RANGE;
    info.min = minimum;
    info.max = maximum;
    platform::SetScrollInfo(window, bar, info, redraw);
  }
  platform::ShowScrollBar(window, bar, minimum != maximum);
}

platform::Size rpViewClientSize(const RPInstance& instance, platform::Size client) {
  const RPSplitPaneWindows* panes = Panes(instance);
  if (panes == nullptr) return client;
  const auto shown = [](platform::Hwnd bar) { return bar && platform::IsWindowVisible(bar); };
  if (shown(panes->firstBar) || shown(panes->secondBar)) {
    client.cy = std::max(client.cy - platform::GetSystemMetrics(platform::SM_CYHSCROLL), 0);
  }
  if (shown(panes->verticalBar)) {
    client.cx = std::max(client.cx - platform::GetSystemMetrics(platform::SM_CXVSCROLL), 0);
  }
  return client;
}

bool RPScrollService::Alive() const {
  return IsLiveInstance(instance_);
}

void RPScrollService::SetBarPosition(platform::Hwnd bar, int code, std::int32_t position, std::int32_t maximum) {
  const BarRef ref{bar, code};
  const int thumb = rpScrollBarPosition(position, maximum, BarPage(ref));
  if (platform::GetScrollPos(bar, code) != thumb) platform::SetScrollPos(bar, code, thumb, true);
}

void RPScrollService::UpdateScrollBars() {
  RPInstance& instance = *instance_;
  if (instance.style.Has(InstanceStyle::Windowless) || instance.style.Has(InstanceStyle::NestedChild) ||
      !instance.window || instance.state3.Has(State3::ScrollBarsUpdating)) {
    return;
  }
  const ScopedFlag running(instance.state3, State3::ScrollBarsUpdating);
  const bool grid = IsGridStyle(instance.presentationStyle);
  const std::int32_t rowHeight = rpBandHeightPixels(instance, instance.detail.get());
  const RPSplitPaneWindows* panes = Panes(instance);

  if (panes != nullptr) {
    if (instance.style.Has(InstanceStyle::SplitVScroll) && panes->verticalBar) {
      const bool both = instance.style.Has(InstanceStyle::SplitHScroll) && panes->firstBar;
      rpSetScrollBarRange(instance.window, both ? platform::SB_BOTH : platform::SB_VERT, 0, 0, false);
    } else if (instance.style.Has(InstanceStyle::SplitHScroll) && panes->firstBar) {
      rpSetScrollBarRange(instance.window, platform::SB_HORZ, 0, 0, false);
    }
  }

  bool heightChanged = false;
  std::int32_t reportWidth = 0;
  for (int pass = 0; pass < 2; ++pass) {
    reportWidth = rpUnitsToPixelsX(instance, instance.widestObjectExtent) + (grid ? 1 : 0);
    if (!instance.state.Has(State::PrintPreview)) {
      instance.view.previewScrollY = instance.view.pageOffsetY = instance.view.previewScrollX = 0;
    }
    instance.view.hScrollMax = instance.view.hScrollMax2 = reportWidth;
    const bool fixedRows =
        !(instance.detail && instance.detail->heightAutosize) && !instance.state2.Has(State2::VariableRowHeight);
    const bool changed = UpdateHorzScroll(fixedRows, rowHeight);
    if (pass == 0) heightChanged = changed;
    if (changed && instance.presentation) {
      instance.presentation->PaintSetClientSize(instance.view.clientWidth, instance.view.clientHeight);
    }
    bool reshaped = false;
    if (instance.state.Has(State::PrintPreview)) {
      reshaped = UpdateVertScrollPreview();
    } else if ((instance.detail && instance.detail->heightAutosize) || instance.state2.Has(State2::VariableRowHeight)) {
      reshaped = UpdateVertScrollRows(rowHeight);
    } else if (instance.view.detailAreaHeight < rowHeight) {
      reshaped = UpdateVertScrollInRow(rowHeight);
    } else {
      reshaped = UpdateVertScrollRows(rowHeight);
    }
    if (!reshaped) break;
  }
  if (panes == nullptr || !panes->firstBar) return;
  PlaceSplitChildren(reportWidth, heightChanged);
}

void RPScrollService::PlaceSplitChildren(std::int32_t reportWidth, bool heightChanged) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  const RPSplitPaneWindows& panes = *Panes(instance);
  if (heightChanged) rpComputeVisibleRows(instance);
  const int fw = FrameWidth();
  const int barHeight = platform::GetSystemMetrics(platform::SM_CYHSCROLL);
  const int barWidth = platform::GetSystemMetrics(platform::SM_CXVSCROLL);
  const std::int32_t client = platform::GetClientRect(instance.window).Width();
  view.clientWidth =
      static_cast<std::int16_t>(std::max(client - (instance.state2.Has(State2::VScrollShown) ? barWidth : 0), 0));
  const std::int32_t room =
      view.splitX != 0 ? std::max(reportWidth - view.splitX, 0) : std::max(reportWidth - view.clientWidth, 0);
  // The bars are made disabled: one that is shown has something to scroll and takes the mouse while the control
  // does.
  const bool enabled = platform::IsWindowEnabled(instance.window);
  const auto place = [&](platform::Hwnd child, bool show, int x, int y, int w, int h) {
    if (!child) return;
    if (show) platform::MoveWindow(child, x, y, std::max(w, 0), std::max(h, 0), true);
    if (child != panes.separator && child != panes.corner) platform::EnableWindow(child, show && enabled);
    platform::ShowWindow(child, show ? platform::SW_SHOW : platform::SW_HIDE);
  };
  place(panes.separator, room >= 1, view.splitX, view.clientHeight, fw, barHeight);
  if (view.splitX == 0) {
    place(panes.firstBar, room >= 1, fw, view.clientHeight, view.clientWidth - fw, barHeight);
    place(panes.secondBar, false, 0, 0, 0, 0);
  } else {
    place(panes.firstBar, true, 0, view.clientHeight, view.splitX, barHeight);
    place(panes.secondBar, true, view.splitX + fw, view.clientHeight, view.clientWidth - fw - view.splitX, barHeight);
  }
  const bool vertical = view.vScrollMax != 0;
  place(panes.verticalBar, vertical, view.clientWidth, 0, barWidth, view.clientHeight);
  place(panes.corner, vertical && room >= 1, view.clientWidth, view.clientHeight, barWidth, barHeight);
}

bool RPScrollService::UpdateHorzScroll(bool fixedRows, std::int32_t rowHeight) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  const RPSplitPaneWindows* panes = Panes(instance);
  const bool childBars = panes != nullptr && panes->firstBar;
  const std::int16_t oldClientHeight = view.clientHeight;
  const std::int32_t oldArea = view.detailAreaHeight;

  const std::int32_t height = platform::GetClientRect(instance.window).Height();
  view.clientHeight = static_cast<std::int16_t>(std::clamp(height, 0, 32767));
  std::int32_t area = height;
  if (const std::int32_t headers = rpSumHeaderHeights(instance); area - headers > 0) area -= headers;
  if (const std::int32_t footer = rpBandHeightPixels(instance, instance.footer.get()); area - footer > 0) {
    area -= footer;
  }
  if (instance.groups.empty() && fixedRows && rowHeight > 0 && area > rowHeight) area -= area % rowHeight;
  view.detailAreaHeight = area;

  const std::int32_t total = view.hScrollMax;
  const bool hBar = instance.style.Has(InstanceStyle::SplitHScroll);  // the window style's WS_HSCROLL
  if ((!instance.style.Has(InstanceStyle::DropDownChild) && view.clientWidth < 1) ||
      (total <= view.clientWidth && !childBars)) {
    view.hScrollPos = view.hScrollMax = 0;
    if (hBar) rpSetScrollBarRange(instance.window, platform::SB_HORZ, 0, 0, true);
    instance.state2.Clear(State2::HScrollRangeSet);
  } else if (!hBar) {
    view.hScrollMax = std::max(total - view.clientWidth, 0);
    view.hScrollPos = std::min(view.hScrollPos, view.hScrollMax);
    instance.state2.Clear(State2::HScrollRangeSet);
  } else {
    const bool pinned = instance.style.Has(InstanceStyle::RightToLeft) &&
                        instance.presentationStyle != PresentationStyle::Tree &&
                        instance.presentationStyle != PresentationStyle::GridTree;
    view.paneWidth = view.splitX != 0 ? view.splitX : view.clientWidth;
    view.hScrollMax = std::max(total - view.paneWidth, 0);
    view.hScrollPos = std::clamp(view.hScrollPos, 0, view.hScrollMax);
    if (pinned) view.hScrollPos = view.hScrollMax;
    const BarRef first = FirstHorizontalBar(instance);
    const bool newRange = !instance.state2.Has(State2::HScrollRangeSet);
    if (newRange) {
      rpSetScrollBarRange(first.window, first.code, 0, kScrollScale, false);
      instance.state2.Set(State2::HScrollRangeSet);
    }
    SetPage(first, view.paneWidth, view.hScrollMax);
    const int thumb = rpScrollBarPosition(view.hScrollPos, view.hScrollMax, BarPage(first));
    if (newRange || platform::GetScrollPos(first.window, first.code) != thumb) {
      platform::SetScrollPos(first.window, first.code, thumb, true);
    }
    const int barHeight = platform::GetSystemMetrics(platform::SM_CYHSCROLL);
    if (childBars && view.hScrollMax > 0 && view.detailAreaHeight > barHeight) {
      view.clientHeight = static_cast<std::int16_t>(view.clientHeight - barHeight);
      view.detailAreaHeight -= barHeight;
    }
    if (panes != nullptr && panes->secondBar) {
      if (view.splitX != 0) {
        view.paneWidth2 = view.clientWidth - FrameWidth() - view.splitX;
        view.hScrollMax2 = std::max(total - view.paneWidth2, 0);
        view.hScrollPos2 = std::clamp(view.hScrollPos2, 0, view.hScrollMax2);
      } else {
        view.paneWidth2 = view.clientWidth;
        view.hScrollMax2 = view.hScrollPos2 = 0;
      }
      if (pinned) view.hScrollPos2 = view.hScrollMax2;
      if (newRange) rpSetScrollBarRange(panes->secondBar, platform::SB_CTL, 0, kScrollScale, false);
      if (view.splitX != 0) {
        const BarRef second{panes->secondBar, platform::SB_CTL};
        SetPage(second, view.paneWidth2, view.hScrollMax2);
        SetBarPosition(second.window, second.code, view.hScrollPos2, view.hScrollMax2);
      }
    }
  }
  return view.clientHeight != oldClientHeight || view.detailAreaHeight != oldArea;
}

bool RPScrollService::UpdateVertScrollRows(std::int32_t rowHeight) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  instance.state.Clear(State::InRowScroll);
  view.vScrollPos2 = 0;
  const bool groups = !instance.groups.empty();
  view.vLineStep = groups ? view.detailAreaHeight : rowHeight;
  if (view.vLineStep == 0) view.vLineStep = 10;

  const std::int32_t area = view.detailAreaHeight;
  view.vScrollMax = 0;
  if (HasRows(instance) && area > 0) {
    RPRowGeometry& rows = rpRowGeometry(instance);
    const std::int64_t total = rows.TotalHeight() + SummaryHeight(instance);
    std::int64_t end = area;
    if (total > area) {
      const std::int32_t last = rows.RowCount() - 1;
      const std::int64_t lastTop = rows.Span(last).top;
      end = total;
      if (total - lastTop < area) {
        if (groups) {
          end = (total + area - 1) / area * area;
        } else {
          // The first line whose top lets everything after it fit in the area.
          std::int32_t low = 0, high = rows.LineOfRow(last);
          while (low < high) {
            const std::int32_t mid = low + (high - low) / 2;
            if (total - rows.Span(mid * rows.RowsAcross()).top > area) {
              low = mid + 1;
            } else {
              high = mid;
            }
          }
          end = rows.Span(low * rows.RowsAcross()).top + area;
        }
      }
    }
    view.vScrollMax = static_cast<std::int32_t>(std::min<std::int64_t>(end - area, INT32_MAX));
  }

  const bool vBar = instance.style.Has(InstanceStyle::SplitVScroll);  // the window style's WS_VSCROLL
  if ((instance.style.Has(InstanceStyle::DropDownChild) || view.clientHeight >= 1) && view.vScrollMax > 0) {
    if (!vBar) {
      view.vScrollPos = std::min(view.vScrollPos, view.vScrollMax);
      return false;
    }
    const bool wasShown = instance.state2.Has(State2::VScrollShown);
    if (!wasShown) {
      instance.state2.Set(State2::VScrollShown);
      InvalidateWhole(instance, true);
    }
    const BarRef bar = VerticalBar(instance);
    rpSetScrollBarRange(bar.window, bar.code, 0, kScrollScale, true);
    if (bar.code == platform::SB_CTL) view.clientWidth = static_cast<std::int16_t>(ClientWidthLessBar(instance));
    SetPage(bar, area, view.vScrollMax);
    if (view.vScrollPos > view.vScrollMax) {
      view.vScrollPos = view.vScrollMax;
      rpComputeVisibleRows(instance);
    }
    SetBarPosition(bar.window, bar.code, view.vScrollPos, view.vScrollMax);
    return !wasShown;
  }
  view.vScrollMax = view.vScrollPos = 0;
  const bool disappeared = instance.state2.Has(State2::VScrollShown);
  instance.state2.Clear(State2::VScrollShown);
  if (vBar) {
    const BarRef bar = VerticalBar(instance);
    rpSetScrollBarRange(bar.window, bar.code, 0, 0, true);
    if (bar.code == platform::SB_CTL) {
      view.clientWidth = static_cast<std::int16_t>(platform::GetClientRect(instance.window).Width());
    }
  }
  if (disappeared) rpComputeVisibleRows(instance);
  return disappeared;
}

bool RPScrollService::UpdateVertScrollPreview() {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  instance.state.Clear(State::InRowScroll);
  const std::int32_t columns = std::max<std::int32_t>(view.printColumns, 1);
  // Every printed page: an entry holding a row taller than a page spans several.
  const std::int64_t entries = instance.pages != nullptr ? instance.pages->PageTotal() : 0;
  const RPHorzPages across = rpHorzPageCount(instance);
  const std::int64_t wide = across.usableWidth > 0 ? std::max<std::int32_t>(across.pages, 1) : 1;
  const std::int64_t sheets = std::max<std::int64_t>((entries + columns - 1) / columns, 1) * wide;
  view.vScrollMax =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(sheets * view.pageHeight - view.clientHeight, 0, INT32_MAX));
  if (!instance.style.Has(InstanceStyle::SplitVScroll)) return false;
  const BarRef bar = VerticalBar(instance);
  if (view.vScrollMax > 0) {
    const bool appeared = !instance.state2.Has(State2::VScrollShown);
    instance.state2.Set(State2::VScrollShown);
    rpSetScrollBarRange(bar.window, bar.code, 0, kScrollScale, true);
    if (bar.code == platform::SB_CTL) view.clientWidth = static_cast<std::int16_t>(ClientWidthLessBar(instance));
    SetPage(bar, view.clientHeight, view.vScrollMax);
    if (!instance.state2.Has(State2::ThumbTracking)) SetPreviewBarPosition();
    if (appeared) InvalidateWhole(instance, true);
    return appeared;
  }
  const bool disappeared = instance.state2.Has(State2::VScrollShown);
  instance.state2.Clear(State2::VScrollShown);
  rpSetScrollBarRange(bar.window, bar.code, 0, 0, true);
  if (bar.code == platform::SB_CTL && disappeared) {
    view.clientWidth = static_cast<std::int16_t>(platform::GetClientRect(instance.window).Width());
  }
  return disappeared;
}

void RPScrollService::SetPreviewBarPosition() {
  RPInstance& instance = *instance_;
  if (!instance.window || !instance.state2.Has(State2::VScrollShown) || instance.view.vScrollMax == 0) return;
  const BarRef bar = VerticalBar(instance);
  SetBarPosition(bar.window, bar.code, PreviewGlobalPosition(), instance.view.vScrollMax);
}

bool RPScrollService::UpdateVertScrollInRow(std::int32_t rowHeight) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  instance.state.Set(State::InRowScroll);
  view.vLineStep = view.detailAreaHeight / 5;
  if (view.vLineStep < 2) view.vLineStep = 1;
  const bool vBar = instance.style.Has(InstanceStyle::SplitVScroll);
  if ((instance.style.Has(InstanceStyle::DropDownChild) || view.clientHeight >= 1) && HasRows(instance)) {
    RPRowGeometry& rows = rpRowGeometry(instance);
    const std::int32_t last = rows.RowCount() - 1;
    const std::int32_t current = std::clamp(instance.table->currentRow, 0, last);
    const RPRowSpan span = rows.Span(current);
    std::int64_t block = std::max(rowHeight, span.height) + span.headers + span.trailers;
    if (current == last) block += SummaryHeight(instance);
    view.vScrollMax = static_cast<std::int32_t>(std::clamp<std::int64_t>(block - view.detailAreaHeight, 0, INT32_MAX));
    bool appeared = false;
    if (vBar) {
      const BarRef bar = VerticalBar(instance);
      if (!instance.state2.Has(State2::VScrollShown)) {
        instance.state2.Set(State2::VScrollShown);
        rpSetScrollBarRange(bar.window, bar.code, 0, kScrollScale, true);
        InvalidateWhole(instance, true);
        appeared = true;
      }
      if (view.vScrollMax != 0) SetPage(bar, view.detailAreaHeight, view.vScrollMax);
    }
    view.vScrollPos2 = std::clamp(view.vScrollPos2, 0, view.vScrollMax);
    const std::int64_t lastTop = rows.Span(last).top;
    if (view.vScrollPos > lastTop + view.vScrollMax - 1) view.vScrollPos = static_cast<std::int32_t>(lastTop);
    return appeared;
  }
  instance.state2.Clear(State2::VScrollShown);
  view.vScrollPos2 = view.vScrollPos = view.vScrollMax = 0;
  if (vBar) {
    const BarRef bar = VerticalBar(instance);
    rpSetScrollBarRange(bar.window, bar.code, 0, 0, true);
  }
  return false;
}

void RPScrollService::SetSplit(std::int32_t x) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  if (x < 1) {
    instance.state.Clear(State::SecondPane);
    view.hScrollPos2 = 0;
    x = 1;
  } else if (x >= view.clientWidth) {
    x = 1;
  }
  if (x >= 2 && view.splitX == 0) view.hScrollPos2 = FrameWidth() + x - 1 + view.hScrollPos;
  view.splitX = static_cast<std::int16_t>(x - 1);
  UpdateScrollBars();
  if (instance.presentation) instance.presentation->PaintSetClientSize(view.clientWidth, view.clientHeight);
  rpComputeVisibleRows(instance);
  InvalidateWhole(instance, false);
}

void RPScrollService::TrackSplit(std::int32_t x, bool eraseOnly) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  platform::DeviceContext* dc = instance.window ? platform::GetDC(instance.window) : nullptr;
  if (dc == nullptr) return;
  const platform::RasterMode mode = dc->SetRasterMode(platform::RasterMode::NotXor);
  const platform::Brush brush = dc->SelectBrush({.style = platform::BrushStyle::Solid, .colour = 0x808080});
  const platform::Pen pen = dc->SelectPen({.style = platform::PenStyle::Null});
  const int fw = FrameWidth();
  const auto bar = [&](int at) { dc->Rectangle({at - 1, 0, at - 1 + fw, view.clientHeight + 1}); };
  if (x >= view.clientWidth) x = 0;
  if (view.splitTrackX >= 0) bar(view.splitTrackX);
  view.splitTrackX = -1;
  if (!eraseOnly) {
    view.splitTrackX =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(x, 0, std::max<std::int32_t>(view.clientWidth, 0)));
    bar(view.splitTrackX);
  }
  dc->SelectPen(pen);
  dc->SelectBrush(brush);
  dc->SetRasterMode(mode);
  platform::ReleaseDC(instance.window, dc);
}

bool RPScrollService::HitSplitBox(int x, int y) const {
  const RPInstance& instance = *instance_;
  const RPSplitPaneWindows* panes = Panes(instance);
  if (!instance.style.Has(InstanceStyle::SplitPanes) || instance.state.Has(State::PrintPreview) || panes == nullptr ||
      !panes->separator ||
      (platform::GetWindowLongPtr(panes->separator, platform::GWL_STYLE) & platform::WS_VISIBLE) == 0) {
    return false;
  }
  platform::Rect box = platform::GetWindowRect(panes->separator);
  const platform::Rect control = platform::GetWindowRect(instance.window);
  box.left -= control.left + 1;
  box.right -= control.left - 1;
  box.top -= control.top;
  box.bottom -= control.top;
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

std::int32_t RPScrollService::GetVertPosition() const {
  const RPInstance& instance = *instance_;
  // A preview that has laid out no pages yet stands nowhere.
  if (instance.state.Has(State::PrintPreview) && instance.pages == nullptr) return 0;
  if (instance.state.Has(State::InRowScroll)) return rpPixelsToUnitsY(instance, instance.view.vScrollPos2);
  return rpPixelsToUnitsY(instance, instance.view.vScrollPos);
}

}  // namespace rp
