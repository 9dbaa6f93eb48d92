/*
 * Works out the box of a graph and paints its border and contents. An object that sizes to the
 * display takes its box from the nested child's area, the preview page or the window pane, in that
 * order; other objects use their ordinary window rectangle. The painter tests the clip twice,
 * around the border and then inside it, before handing the graph to the presentation. For a graph
 * that fills the display it also swaps the clip region during that call and puts the old one back.
 */
#include "engine/paint/objects/graph_painter.h"

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/paint_context.h"
#include "platform/window/system_metrics.h"

namespace rp {

using platform::Rect;

Rect rpSizeToDisplayRect(RPPaintService& service, RPGob& gob, bool oleObject) {
  RPInstance& instance = service.Instance();
  const RPViewOffsets& view = instance.view;
  const int left = view.marginLeft;
  const int top = view.marginTop;
  if (gob.Record() == nullptr) return service.ObjectWindowRect(gob);
  if (instance.state2.Has(State2::NestedChildInstance)) {
    // A nested child's display is its rectangle in the parent; the child paints from its own top-left corner.
    if (instance.nestedLink == nullptr || instance.nestedLink->visible.Width() <= 0)
      return service.ObjectWindowRect(gob);
    return {0, 0, instance.nestedLink->visible.Width(), instance.nestedLink->visible.Height()};
  }
  const RPObjectRecord& object = *gob.Record();
  if (instance.state.Has(State::PrintPreview)) {
    // In print preview the corner is converted to window coordinates from the object's band, and
    // the page size less its margins is then laid out from there.
    const int x = rpObjXToWindow(instance, 0, 0, true);
    const int y = rpBandYToWindow(instance, object.band, 0, true);
    return {x, y, x + view.pageWidth - view.marginRight - left, y + view.pageHeight - view.marginBottom - top};
  }
  // Without a split there is one pane, and its box is the client area moved by the left and top
  // margins.
  if (view.splitX == 0) return {left, top, left + view.clientWidth, top + view.clientHeight};
  if (service.Context().rightPane) {
    // The right pane starts just past the split bar, taken as five quarters of the frame width.
    // With a frame of 4, left 0 and splitX 200, x is 5 + 0 + 200 - 1 = 204. In a client area 600
    // wide the graph then runs from 204 to 600, while the OLE object keeps its full width and runs
    // to 804.
    const int x = platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4 + left + view.splitX - 1;
    if (oleObject) return {x, top, x + view.clientWidth, top + view.clientHeight};
    return {x, top, view.clientWidth, view.clientHeight};
  }
  return {left, top, left + view.splitX, oleObject ? top + view.clientHeight : view.clientHeight};
}

std::optional<platform::Size> rpGraphDisplaySize(const RPInstance& instance, const RPObjectRecord& object) {
  if (!object.flags.Has(ObjectFlag::SizeToDisplay)) return std::nullopt;
  platform::Size size{instance.view.clientWidth, instance.view.clientHeight};
  if (instance.state2.Has(State2::NestedChildInstance)) {
    if (instance.nestedLink == nullptr) return std::nullopt;
    size = {instance.nestedLink->visible.Width(), instance.nestedLink->visible.Height()};
  }
  // A zero or negative side gives no size at all, so callers never receive an empty box.
  if (size.cx <= 0 || size.cy <= 0) return std::nullopt;
  return size;
}

namespace {

class RPGraphPainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) return 0;
    RPInstance& instance = service.Instance();
    RPPaintContext& context = service.Context();
    if (context.dc == nullptr) return 0;
    const bool offscreen = rpPaintsOffscreen(instance);
    const bool fills = record->flags.Has(ObjectFlag::SizeToDisplay);
    const Rect rect = fills ? rpSizeToDisplayRect(service, gob, false) : service.ObjectWindowRect(gob);
    const auto border = static_cast<std::int16_t>(rpNumber(instance, record->KindPart<RPGraphPart>().border));
    // The border value is needed before this test, because the test covers the rectangle grown by
    // the border. Nothing has been drawn yet when it returns 0.
    if (!offscreen && !context.NeedsPaint(service.InflateRectByBorder(border, rect))) return 0;
    if (!fills) service.DrawBorder(context, record, rect, border, nullptr);
    // By now the border may have been drawn, so the result is 1 even when the inside is clean or
    // the paint guard holds the graph back. The guard is asked before a nested child's graphs are
    // destroyed below.
    if ((!offscreen && !context.NeedsPaint(rect)) || rpGraphPaintGuarded(*record)) return 1;
    // A nested child shows another parent row each time: its graph is built anew for it.
    if (service.Instance().state2.Has(State2::NestedChildInstance)) rpDestroyObjectGraphs(instance, *record);
    RPPainterStateScope keep(context);
    // A graph that fills the display is not held to its band: it keeps to its own rectangle.
    std::optional<platform::Region> bandClip;
    if (fills) {
      // The band's clip is kept as an optional, so that the same state, with or without a region,
      // can be selected again after painting.
      bandClip = context.dc->ClipRegion();
      platform::Region own(rect);
      // Replacing the clip would also lose the limit to the update region, so that region is
      // intersected again when there is one.
      context.dc->SelectClipRegion(context.updateRegion ? own.Intersect(*context.updateRegion) : own);
    }
    // The reference context is passed on only for offscreen painting; on the window the graph gets
    // null.
    service.Presentation().PaintGraphObject(*record, *context.dc, rect, offscreen ? context.referenceDc : nullptr);
    if (fills) context.dc->SelectClipRegion(bandClip);
    return 1;
  }
};

}  // namespace

std::unique_ptr<IRPObjectPainter> rpMakeGraphPainter() {
  return std::make_unique<RPGraphPainter>();
}

}  // namespace rp
