// Showing a graph: the picture kept between paints, painted again only when the graph changed, and the direct paint
// onto targets that must not receive a picture (paper, metafiles, off-screen paints).

#include <memory>
#include <utility>

#include "engine/graph/chart_handle.h"
#include "engine/graph/graph.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/painter_tools.h"
#include "platform/window/clipboard.h"
#include "platform/window/input.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

using platform::DeviceContext;

// The wait cursor while a show runs; the previous cursor comes back.
class WaitCursor {
 public:
  WaitCursor() : previous_(platform::SetCursor(platform::SystemCursor::Wait)) {}
  ~WaitCursor() { platform::SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  platform::SystemCursor previous_;
};

// The painter context's two contexts for the while of a scope.
class PainterTargets {
 public:
  PainterTargets(BGRGraph& graph, DeviceContext* reference, DeviceContext* target)
      : painter_(graph.Painter()), reference_(painter_.referenceDc), target_(painter_.targetDc) {
    painter_.referenceDc = reference;
    painter_.targetDc = target;
  }
  ~PainterTargets() {
    painter_.referenceDc = reference_;
    painter_.targetDc = target_;
  }
  PainterTargets(const PainterTargets&) = delete;
  PainterTargets& operator=(const PainterTargets&) = delete;

 private:
  BGRPainterContext& painter_;
  DeviceContext* reference_;
  DeviceContext* target_;
};

// A new size drops the picture; the automatic text sizes follow the size.
void AdoptSize(BGRGraph& graph, int cx, int cy) {
  bgrSetDefaultTextHeight(graph);
  if (cy != graph.height) bgrSetGraphHeight(graph, cy);
  if (cx != graph.width) bgrSetGraphWidth(graph, cx);
}

// Whether a picture can be kept for a target: paper, metafiles and recordings are drawn onto directly.
bool KeepsPicture(const DeviceContext& dc) {
  return dc.Target() == platform::TargetKind::Raster || dc.Target() == platform::TargetKind::Measure ||
         dc.Target() == platform::TargetKind::Recorder;
}

// A screen-like context for a picture that no caller's context serves.
std::unique_ptr<DeviceContext> ScreenContext() {
  return DeviceContext::CreateRaster(1, 1, 96);
}

}  // namespace

void bgrSetGraphWidth(BGRGraph& graph, std::int32_t width) {
  graph.SetWidth(width);
  bgrSizeAutomaticTexts(graph);
  bgrDropBitmap(graph);
}

void bgrSetGraphHeight(BGRGraph& graph, std::int32_t height) {
  graph.SetHeight(height);
  bgrSizeAutomaticTexts(graph);
  bgrDropBitmap(graph);
}

void bgrDropBitmap(BGRGraph& graph) {
  graph.bitmap.reset();
  graph.MarkDirty();
}

int bgrUpdateGraph(BGRGraph& graph, DeviceContext& dc) {
  if (!graph.bitmap && KeepsPicture(dc) && graph.width > 0 && graph.height > 0) {
    std::unique_ptr<DeviceContext> picture = dc.CreateCompatible(graph.width, graph.height);
    if (picture && picture->DeviceSize().cx == graph.width && picture->DeviceSize().cy == graph.height) {
      picture->SetMonochrome(dc.IsMonochrome());
      graph.bitmap = std::move(picture);
    }
  }
  if (!graph.bitmap) {
    graph.MarkDirty();
    return -1;
  }
  {
    const PainterTargets targets(graph, &dc, graph.bitmap.get());
    bgrPaint(graph);
  }
  graph.dirty = false;
  return 0;
}

void bgrShowGraphDirect(BGRGraph& graph, DeviceContext& reference, DeviceContext& target, int x, int y, int cx,
                        int cy) {
  bgrDestroyD3DChart(graph);
  AdoptSize(graph, cx, cy);
  const platform::Point origin = target.ViewportOrigin();
  target.SetViewportOrigin({origin.x + x, origin.y + y});
  {
    const PainterTargets targets(graph, &reference, &target);
    bgrPaint(graph);
  }
  target.SetViewportOrigin(origin);
  bgrDestroyD3DChart(graph);
}

void bgrShowGraph(BGRGraph& graph, DeviceContext& dc, int x, int y, int cx, int cy) {
  if (graph.bitmap && (cx != graph.width || cy != graph.height)) {
    bgrDropBitmap(graph);
    bgrReleaseD3DChart(graph);
  }
  AdoptSize(graph, cx, cy);
  const WaitCursor wait;
  if (!graph.bitmap || graph.dirty) bgrUpdateGraph(graph, dc);
  if (graph.bitmap) {
    dc.BitBlt({x, y, x + graph.width, y + graph.height}, *graph.bitmap, {0, 0});
  } else {
    bgrShowGraphDirect(graph, dc, dc, x, y, cx, cy);
  }
}

std::string bgrGraphPicturePng(BGRGraph& graph, DeviceContext* dc) {
  std::unique_ptr<DeviceContext> screen;
  if (dc == nullptr) {
    screen = ScreenContext();
    dc = screen.get();
  }
  if ((!graph.bitmap || graph.dirty) && bgrUpdateGraph(graph, *dc) < 0) return {};
  return graph.bitmap ? graph.bitmap->EncodePng().value_or(std::string{}) : std::string{};
}

int bgrCopyGraphToClipboard(BGRGraph& graph) {
  // The picture is made for the context of the graph's window when it has one.
  const platform::Hwnd window = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(graph.window));
  DeviceContext* windowDc = graph.window != 0 ? platform::GetDC(window) : nullptr;
  const std::string png = bgrGraphPicturePng(graph, windowDc);
  if (windowDc != nullptr) platform::ReleaseDC(window, windowDc);
  if (png.empty()) return -1;
  // Placing the picture can fail after the clipboard was reached: that is a failure too.
  return platform::SetClipboardPicture(png) ? 0 : -2;
}

int bgrBeginBitmapPaint(BGRGraph& graph) {
  if (!graph.bitmap) return -1;
  graph.Painter().referenceDc = graph.bitmap.get();
  graph.Painter().targetDc = graph.bitmap.get();
  return 0;
}

void bgrEndBitmapPaint(BGRGraph& graph) {
  graph.Painter().referenceDc = nullptr;
  graph.Painter().targetDc = nullptr;
}

}  // namespace rp
