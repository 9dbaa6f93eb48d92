#include "engine/layout/grid_drag.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/name_generation.h"
#include "engine/core/object_pictures.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

std::u16string Text(std::string_view utf8) {
  return runtime::Utf8ToUtf16(std::string(utf8));
}

// The name a column contributes to a selection range: its object name, "#n" for an unnamed column object, nothing
// for an unnamed computed field.
std::u16string RangeName(RPObjectRecord& object) {
  if (!object.name.empty()) return object.name;
  if (object.kind == ObjectKind::Column && object.part != nullptr) {
    return Text(fmt::format("#{}", object.KindPart<RPColumnPart>().column));
  }
  return {};
}

// A press on the heading of the grabbed column selects the column from the first row to the last.
void SelectGrabbedColumn(RPInstance& instance, RPGridLayout& grid) {
  if (grid.grabbed < 0 || static_cast<std::size_t>(grid.grabbed) >= grid.InUse()) return;
  const auto grabbed = static_cast<std::size_t>(grid.grabbed);
  RPObjectRecord* leading = grid.ObjectAt(grabbed);
  if (leading == nullptr) return;
  if (leading->name.empty()) rpGenUniqueObjectName(instance, leading, nullptr);
  const std::int32_t rows = RowCount(instance);
  const std::u16string item = Text(fmt::format("1/{}/", rows)) + leading->name;
  std::u16string text = item;
  if (instance.cellSelection && rows > 0) {
    const bool shift = platform::GetKeyState(platform::VK_SHIFT) < 0;
    const bool ctrl = platform::GetKeyState(platform::VK_CONTROL) < 0;
    if (shift) {
      // The first range reaches over every row; the column range runs from its first column to the grabbed one.
      std::size_t anchor = grabbed;
      if (!instance.cellSelection->empty()) {
        RPSelectionRange& first = instance.cellSelection->front();
        first.firstRow = 0;
        first.secondRow = rows - 1;
        if (first.objects) {
          const auto column = std::find_if(first.objects->begin(), first.objects->end(),
                                           [](const RPObjectRecord* o) { return o->kind == ObjectKind::Column; });
          if (column != first.objects->end()) {
            const std::int32_t at = grid.ColumnOf(*column);
            if (at >= 0 && static_cast<std::size_t>(at) < grid.InUse()) anchor = static_cast<std::size_t>(at);
          }
        }
      }
      text = instance.presentation->FormatSelection();
      if (!text.empty()) text += u';';
      text += item;
      if (anchor != grabbed) {
        for (std::size_t c = std::min(anchor, grabbed); c <= std::max(anchor, grabbed); ++c) {
          text += u'/';
          if (RPObjectRecord* object = grid.ObjectAt(c)) text += RangeName(*object);
        }
      }
    } else if (ctrl) {
      text = instance.presentation->FormatSelection();
      if (!text.empty()) text += u';';
      text += item;
    }
  }
  instance.presentation->ParseSelection(text);
  if (instance.window) platform::UpdateWindow(instance.window);
}

// The drop mark of a heading drag at window x: a vertical line over the client height with a short stroke across
// its top and its bottom. Drawn a second time (not-XOR), it goes.
void DrawDropMark(platform::DeviceContext& dc, int x, int height) {
  const int pen = platform::GetSystemMetrics(platform::SM_CXFRAME) - platform::GetSystemMetrics(platform::SM_CXBORDER);
  const int stroke = platform::GetSystemMetrics(platform::SM_CXSIZE);
  const platform::Pen old = dc.SelectPen({platform::PenStyle::InsideFrame, pen, 0xC1C1C1});
  dc.MoveTo({x, 0});
  dc.LineTo({x, height});
  for (const int y : {pen / 2, height - pen / 2}) {
    dc.MoveTo({x - stroke / 2, y});
    dc.LineTo({x - stroke / 2 + stroke, y});
  }
  dc.SelectPen(old);
}

// The resize line at window x, in the inverting raster mode with the context's pen.
void DrawResizeLine(platform::DeviceContext& dc, int x, int height) {
  dc.MoveTo({x, 0});
  dc.LineTo({x, height});
}

// Whether a text object lies in a header band of a stack of several header bands.
bool InStackedHeader(const RPInstance& instance, const RPObjectRecord& object) {
  if (instance.headers.size() < 2) return false;
  return std::any_of(instance.headers.begin(), instance.headers.end(),
                     [&](const auto& band) { return band.get() == object.band; });
}

// Grows the width of one stacked object of the resized column by delta pixels (a line's x2). An attribute that
// would turn negative stops at 0, and delta shrinks by the overshoot.
void GrowStackedObject(RPInstance& instance, RPObjectRecord& object, std::int32_t& delta) {
  switch (object.kind) {
    case ObjectKind::Crosstab:
      return;
    case ObjectKind::Text:
      if (InStackedHeader(instance, object)) return;  // the header stack follows below
      break;
    case ObjectKind::Bitmap:
    case ObjectKind::Button:
      rpReleaseObjectPicture(instance, &object);
      break;
    default:
      break;
  }
  AttrRef* slot = rpGeometrySlot(object, GobGeometry::Width);
  if (slot == nullptr || *slot == nullptr) return;
  std::int32_t pixels = rpGeometryValue(instance, object, GobGeometry::Width) + delta;
  if (pixels < 0) {
    delta -= pixels;
    pixels = 0;
  }
  rpGridSetAttrPixels(instance, *slot, pixels, false);
}

// The grid x (report pixels) of a window x, in the pane the x lies in.
std::int32_t GridX(const RPInstance& instance, int x) {
  const RPViewOffsets& view = instance.view;
  std::int64_t n = std::int64_t{view.previewScrollX} - view.marginLeft + x;
  if (view.splitX != 0 && x > view.splitX) {
    n += std::int64_t{view.hScrollPos2} - view.splitX - platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4;
  } else {
    n += view.hScrollPos;
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
}

void ResizeGrabbedColumn(RPInstance& instance, RPGridLayout& grid) {
  const platform::Hwnd window = instance.window;
  RPCursor wait;
  instance.evaluationRow = 0;
  const auto grabbed = static_cast<std::size_t>(grid.grabbed);
  RPObjectRecord& g = *grid.ObjectAt(grabbed);
  const std::int32_t x = rpGeometryValue(instance, g, GobGeometry::X);
  const std::int32_t w = rpGeometryValue(instance, g, GobGeometry::Width);
  const std::int32_t n = GridX(instance, grid.resizeLine);
  std::int32_t delta = 0;
  if (n >= x) {
    delta = n - (x + w);
  } else if (grabbed > 0 && grid.ObjectAt(grabbed - 1) != nullptr) {
    RPObjectRecord& previous = *grid.ObjectAt(grabbed - 1);
    delta = rpGeometryValue(instance, previous, GobGeometry::X) +
            rpGeometryValue(instance, previous, GobGeometry::Width) - (x + w);
  } else {
    const bool tree = instance.presentationStyle == PresentationStyle::Tree ||
                      instance.presentationStyle == PresentationStyle::GridTree;
    delta = tree ? 2 - w : -(x + w);
  }
  if (delta < 0 && w <= 0) return;
  instance.state.Set(State::SyntaxModified);
  for (RPObjectRecord* object : grid.EntryAt(grabbed).stacked) GrowStackedObject(instance, *object, delta);
  if (instance.headers.size() > 1) {
    // The texts of a stack of headers that reach into the column's old extent grow with it.
    const std::int32_t oldRight = x + rpGeometryValue(instance, g, GobGeometry::Width) - delta;
    for (const auto& band : instance.headers) {
      for (const auto& object : band->objects) {
        if (object->kind != ObjectKind::Text) continue;
        AttrRef* slot = rpGeometrySlot(*object, GobGeometry::Width);
        if (slot == nullptr || *slot == nullptr) continue;
        const std::int32_t ox = rpGeometryValue(instance, *object, GobGeometry::X);
        const std::int32_t ow = rpGeometryValue(instance, *object, GobGeometry::Width);
        if (ox <= oldRight && ox + ow >= x) rpGridSetAttrPixels(instance, *slot, std::int64_t{ow} + delta, false);
      }
    }
  }
  rpGridShiftColumns(instance, delta, grabbed + 1, grid.EntryCount());
  if (instance.state.Has(State::Printing)) grid.Arrange(false);
  instance.widestObjectExtent += rpPixelsToUnitsX(instance, delta);
  instance.view.maxObjectRight = instance.widestObjectExtent;
  rpInvalidateLayout(instance);
  if (instance.presentation) {
    instance.presentation->PaintSetClientSize(instance.view.clientWidth, instance.view.clientHeight);
  }
  if (instance.detail && instance.detail->heightAutosize && g.flags.Has(ObjectFlag::HeightAutosize) && instance.table &&
      instance.table->firstRowOnScreen >= 0 && RowCount(instance) > 0) {
    // The rows take new heights: the first row on screen (with its group headers) stays at the top.
    const RPRowSpan span = rpRowGeometry(instance).Span(instance.table->firstRowOnScreen);
    instance.view.vScrollPos = static_cast<std::int32_t>(std::clamp<std::int64_t>(span.top, 0, INT32_MAX));
  }
  InstanceEntry entry(&instance);
  instance.presentation->UpdateScrollBars();
  if (!entry.Live()) return;
  NotifyHost(instance, HostEvent::ObjectMoved);
  if (!entry.Live()) return;
  NotifyHost(instance, HostEvent::ColumnResized);
  if (!entry.Live() || !window) return;
  instance.presentation->RendererInvalidate(window, nullptr, true);
  platform::UpdateWindow(window);
}

}  // namespace

void rpGridTrackColumnDrag(RPInstance& instance, int x, bool done) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (x < 0 || grid == nullptr) return;
  if (grid->resizeLine < 0 && grid->heading) {
    InstanceEntry entry(&instance);
    SelectGrabbedColumn(instance, *grid);
    if (!entry.Live() || instance.gridLayout.get() != grid) return;
  } else if (grid->heading && !done && rpGridColumnInsertIndex(instance, x, true) == grid->drop) {
    return;  // the drop position stays: the mark stays
  }
  const platform::Hwnd window = instance.window;
  platform::DeviceContext* dc = window ? platform::GetDC(window) : nullptr;
  const int height = instance.view.clientHeight;
  const auto draw = [&](int at) {
    if (dc == nullptr) return;
    if (grid->heading) {
      DrawDropMark(*dc, at, height);
    } else {
      DrawResizeLine(*dc, at, height);
    }
  };
  const platform::RasterMode mode =
      dc != nullptr ? dc->SetRasterMode(grid->heading ? platform::RasterMode::NotXor : platform::RasterMode::Invert)
                    : platform::RasterMode::CopyPen;
  if (grid->resizeLine >= 0) {
    draw(grid->heading ? rpGridColumnRightEdge(instance, grid->drop) : grid->resizeLine);
  }
  if (!done) {
    if (grid->heading) {
      grid->drop = rpGridColumnInsertIndex(instance, x, false);
      draw(rpGridColumnRightEdge(instance, grid->drop));
    } else {
      draw(x);
    }
    grid->resizeLine = static_cast<std::int16_t>(std::clamp(x, 0, 32767));
  }
  if (dc != nullptr) {
    dc->SetRasterMode(mode);
    platform::ReleaseDC(window, dc);
  }
}

void rpGridEndColumnDrag(RPInstance& instance) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (grid == nullptr || grid->grabbed < 0 || static_cast<std::size_t>(grid->grabbed) >= grid->InUse() ||
      grid->ObjectAt(static_cast<std::size_t>(grid->grabbed)) == nullptr) {
    return;
  }
  if (grid->heading) {
    if (grid->MoveColumn()) {
      instance.state.Set(State::SyntaxModified);
      rpInvalidateLayout(instance);
      InstanceEntry entry(&instance);
      if (instance.window) {
        instance.presentation->RendererInvalidate(instance.window, nullptr, false);
        instance.presentation->RendererUpdate(instance.window);
      }
      if (entry.Live()) NotifyHost(instance, HostEvent::ObjectMoved);
    }
    return;
  }
  if (grid->resizeLine < 0) return;
  ResizeGrabbedColumn(instance, *grid);
}

void RPRecordpane::GridColumnDrag(int x, int mode) {
  rpGridTrackColumnDrag(Instance(), x, mode != 0);
}

void RPRecordpane::GridDragEnd() {
  rpGridEndColumnDrag(Instance());
}

}  // namespace rp
