// The whole-pane paint: the order of the bands, the bands painted once per screen or page and the walk over a
// band's objects; with the separator, tree-line and detail-area helpers that the detail walk uses.

#include <algorithm>
#include "engine/gobs/graph_cache.h"

#include "engine/core/band.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/grid_lines.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/print_preview.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using platform::Rect;

bool ForegroundHas(RPRecordpane& presentation, ObjectKind kind) {
  RPBand* foreground = presentation.ForegroundBand();
  if (foreground == nullptr) {
    return false;
  }
  return foreground->CountGobsOfKind(kind) > 0;
}

// Whether a graph or OLE object of the foreground band that fills the display is being painted.
bool ForegroundPaintsDisplayGraph(RPRecordpane& presentation) {
  RPBand* foreground = presentation.ForegroundBand();
  const RPBandRecord* band = foreground != nullptr ? foreground->Record() : nullptr;
  if (band == nullptr) return false;
  for (const auto& object : band->objects) {
    if (!object || !object->flags.Has(ObjectFlag::SizeToDisplay)) continue;
    if (object->kind == ObjectKind::Ole && object->part != nullptr &&
        object->KindPart<RPOlePart>().state.Has(OleState::Painting)) {
      return true;
    }
    if (rpGraphPaintGuarded(*object)) return true;
  }
  return false;
}

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

}  // namespace

void RPPaintService::SelectClip(std::optional<platform::Region> region) {
  RPPaintContext& context = Context();
  if (context.updateRegion) {
    // A band keeps to the paint's area, clipped or not.
    region = region ? region->Intersect(*context.updateRegion) : context.updateRegion;
  }
  context.clipRegion = std::move(region);
  if (!OffScreen() && context.dc != nullptr) {
    context.dc->SelectClipRegion(context.clipRegion);
  }
}

bool RPPaintService::VisitRecordpane(RPRecordpane& presentation) {
  RPInstance& instance = Instance();
  RPPaintContext& context = Context();
  const bool nested = NestedChild();
  const bool preview = instance.state.Has(State::PrintPreview);
  bool paint = !Aborted();
  if (paint && instance.presentationStyle == PresentationStyle::Crosstab && RowCount(instance) == 0) {
    paint = ForegroundHas(presentation, ObjectKind::Crosstab);
  }
  // A graph that fills the display and is being painted has led back into this paint: nothing is painted again.
  if (paint && !nested && ForegroundPaintsDisplayGraph(presentation)) paint = false;
  if (paint) {
    if (!preview && !nested) {
      MakeBandRegions();
    }
    context.paintRect = context.paintRequest;
    context.textBuffer.reserve(instance.table ? static_cast<std::size_t>(std::max(instance.table->largestColumnSize, 0))
                                              : 0);
    if (preview && !nested && instance.currentPrintColumn <= 1 && context.dc != nullptr) {
      rpPaintPreviewFrame(instance, *context.dc, context.rightPane);
    }
    auto visit = [&](RPBand* band) { return band == nullptr || band->Accept(*this); };
    const auto paintBands = [&] {
      if (!visit(presentation.BackgroundBand())) return;
      for (const auto& header : presentation.HeaderBands()) {
        if (!visit(header.get())) return;
      }
      if (!Aborted() && visit(presentation.DetailBand()) && !Aborted() && visit(presentation.FooterBand()) &&
          !Aborted()) {
        if (IsGridStyle(instance.presentationStyle)) {
          rpPaintGridLines(*this);
        }
        if (!Aborted()) {
          visit(presentation.ForegroundBand());
        }
      }
    };
    if (preview && !nested) {
      // Newspaper columns side by side on the sheet, each kept to its strip.
      rpForEachPreviewColumn(instance, [&](const std::optional<Rect>& strip) {
        if (!strip) {
          paintBands();
          return;
        }
        std::optional<platform::Region> whole = context.updateRegion;
        const platform::Region column(*strip);
        context.updateRegion = whole ? whole->Intersect(column) : column;
        paintBands();
        context.updateRegion = std::move(whole);
      });
    } else {
      paintBands();
    }
    context.textBuffer.clear();
    context.textBuffer.shrink_to_fit();
    if (!nested) {
      ReleaseBandRegions();
    }
  }
  // Animated pictures that asked for a timer get it now; its tick marks the next frame due and redraws the object.
  if (instance.pictures && instance.window) {
    rpPictureStore(instance).StartPendingTimers(instance.window);
  }
  return true;
}

bool RPPaintService::VisitFixedBand(RPBand* band, RPBandRecord* record, int regionKind, bool firstRow, bool abortable) {
  if (band == nullptr || record == nullptr) {
    return true;
  }
  RPInstance& instance = Instance();
  RPPaintContext& context = Context();
  context.currentBand = record;
  // In print preview the band's regions are made for the current page; on the screen they were made for the
  // window at the start of the paint.
  if (instance.state.Has(State::PrintPreview) && !NestedChild()) {
    MakePageRegions(static_cast<BandArea>(regionKind), record);
  }
  const RPBandClip& clip = rpBandClip(instance, record);
  std::optional<platform::Region> region = context.rightPane ? clip.right : clip.left;
  if (!region) {
    // A band without clip regions (the footer on the screen) keeps to its own rectangle, so that its background
    // never covers the bands around it.
    const std::int32_t dy =
        static_cast<std::int16_t>(instance.view.marginTop) - static_cast<std::int16_t>(instance.view.previewScrollY);
    region = platform::Region(Rect{record->left, record->top + dy, record->right, record->bottom + dy});
    if (context.updateRegion) {
      region = region->Intersect(*context.updateRegion);
    }
  }
  SelectClip(std::move(region));
  if (instance.table) {
    const std::int32_t row = firstRow ? instance.table->firstRowOnScreen : instance.table->lastRowOnScreen;
    instance.evaluationRow = std::max(row, 0);
  }
  context.bandY = 0;
  PaintBandObjects(*band);
  return !(abortable && Aborted());
}

void RPPaintService::MakePageRegions(BandArea area, RPBandRecord* band) {
  RPBandRegions regions = rpSetBandRegions(Instance(), area, area == BandArea::Header ? band : nullptr);
  if (regions.band != nullptr) {
    rpSetBandClip(Instance(), regions.band, {std::move(regions.main), std::move(regions.second)});
  }
}

bool RPPaintService::VisitHeaderBand(RPBand& band) {
  return VisitFixedBand(&band, band.Record(), 1, true, false);
}

bool RPPaintService::VisitFooterBand(RPBand& band) {
  return VisitFixedBand(&band, band.Record(), 2, false, false);
}

bool RPPaintService::VisitForegroundBand(RPBand& band) {
  return VisitFixedBand(&band, band.Record(), 4, false, true);
}

bool RPPaintService::VisitBackgroundBand(RPBand& band) {
  return VisitFixedBand(&band, band.Record(), 5, false, true);
}

void RPPaintService::PaintBandObjects(RPBand& band) {
  RPInstance& instance = Instance();
  RPPaintContext& context = Context();
  RPBandRecord* record = band.Record();
  if (record == nullptr) {
    return;
  }
  const std::int32_t dy =
      static_cast<std::int16_t>(instance.view.marginTop) - static_cast<std::int16_t>(instance.view.previewScrollY);
  const Rect rect{record->left, record->top + dy, record->right, record->bottom + dy};
  if (!OffScreen() && !context.NeedsPaint(rect) && instance.presentationStyle != PresentationStyle::Crosstab) {
    return;
  }
  if (record->background.colour) {
    PaintRowBackground(band, false);
  }
  const RPSlidingObject slides;  // every object's slide is computed once for the walk
  for (const auto& gob : band.Gobs()) {
    RPObjectRecord* object = gob->Record();
    if (object == nullptr) {
      continue;
    }
    if (object->visible && (rpEvalNumAttr(instance, object->visible.get()) & 0xFFFF) == 0) {
      continue;
    }
    if (instance.state.Has(State::Printing) && PumpMessages() != 0) {
      break;
    }
    if (instance.currentPrintColumn > 1 && object->flags.Has(ObjectFlag::HideSnaked)) {
      continue;
    }
    gob->Accept(*this);
  }
}

int RPPaintService::PaintBandObjectsForRow(RPBand& band, std::int32_t row) {
  RPInstance& instance = Instance();
  instance.evaluationRow = row;
  const RPSlidingObject slides;  // every object's slide is computed once for the row
  for (const auto& gob : band.Gobs()) {
    RPObjectRecord* object = gob->Record();
    if (object == nullptr) {
      continue;
    }
    // A column of a rows-across line shows, and is visible for, the row of its slot.
    const std::int32_t shown = object->kind == ObjectKind::Column && object->part != nullptr
                                   ? row + object->KindPart<RPColumnPart>().rowInDetail
                                   : row;
    const bool visible = rpObjectVisible(instance, *object, shown);
    instance.evaluationRow = row;
    if (!visible) {
      continue;
    }
    if (instance.state.Has(State::Printing) && PumpMessages() != 0) {
      return 0;
    }
    if (instance.currentPrintColumn > 1 && object->flags.Has(ObjectFlag::HideSnaked)) {
      continue;
    }
    gob->Accept(*this);
  }
  return Aborted() ? 0 : 1;
}

namespace {

// Whether band backgrounds show on this target: on paper only with print.background, in print preview only with
// print.preview.background, in a nested child only when its report shows the child's background.
bool BandBackgroundsShown(const RPInstance& instance, bool nestedChild) {
  return !(instance.state.Has(State::Printing) && !instance.state3.Has(State3::PrintBackground)) &&
         !(instance.state.Has(State::PrintPreview) && !instance.state3.Has(State3::PrintPreviewBackground)) &&
         !(nestedChild && !instance.state3.Has(State3::NestedChildBackground));
}

}  // namespace

void RPPaintService::PaintRowBackground(RPBand& band, bool highlight) {
  RPInstance& instance = Instance();
  RPPaintContext& context = Context();
  RPBandRecord* record = band.Record();
  const bool preview = instance.state.Has(State::PrintPreview);
  if (record == nullptr || context.dc == nullptr || !BandBackgroundsShown(instance, NestedChild())) {
    return;
  }
  RPBackgroundValues background = EvaluateBackground(record->background);
  if (highlight && !preview) {
    background.colour = platform::GetSysColor(platform::COLOR_HIGHLIGHT);
    background.brushMode = 0;
    background.transparency = 0;
  } else if (!record->background.colour) {
    return;
  }
  const platform::Region area = context.clipRegion ? *context.clipRegion : platform::Region(context.dc->ClipBox());
  if (rpIsTransparentColour(background.colour)) {
    // In print preview the band's background block (a gradient or picture over no colour) still shows on the page.
    if (preview && !NestedChild()) PaintRegionBackground(background, *context.dc, area);
    return;
  }
  if (!highlight && PaintRegionBackground(background, *context.dc, area)) {
    return;
  }
  context.dc->FillRegion(area, {platform::BrushStyle::Solid, rpResolveColour(background.colour)});
}

void RPPaintService::PaintSummaryBackground(RPBand& band, const Rect& rect) {
  RPPaintContext& context = Context();
  RPBandRecord* record = band.Record();
  if (record == nullptr || !record->background.colour || context.dc == nullptr ||
      !BandBackgroundsShown(Instance(), NestedChild())) {
    return;
  }
  const RPBackgroundValues background = EvaluateBackground(record->background);
  if (rpIsTransparentColour(background.colour) && background.brushMode < 1) {
    return;
  }
  platform::Region area(rect);
  if (context.clipRegion) {
    area = area.Intersect(*context.clipRegion);
  }
  if (!PaintRegionBackground(background, *context.dc, area) && !rpIsTransparentColour(background.colour)) {
    context.dc->FillRegion(area, {platform::BrushStyle::Solid, rpResolveColour(background.colour)});
  }
}

void RPPaintService::DrawPageBreakSeparator(const Rect& rect, platform::Colour bandColour) {
  using namespace platform;
  DeviceContext& dc = *Context().dc;
  const Colour light = GetSysColor(COLOR_3DLIGHT);
  const Colour shadow = GetSysColor(COLOR_BTNSHADOW);
  const Colour first = bandColour == light ? GetSysColor(COLOR_BTNHIGHLIGHT) : light;
  const Colour second = bandColour == shadow ? GetSysColor(COLOR_3DDKSHADOW) : shadow;
  const Pen previous = dc.CurrentPen();
  for (const auto& [y, colour] : {std::pair{rect.top, first}, std::pair{rect.top + 1, second}}) {
    dc.SelectPen({PenStyle::Solid, 0, colour});
    dc.MoveTo({0, y});
    dc.LineTo({rect.right, y});
  }
  dc.SelectPen(previous);
}

int RPPaintService::DrawTreeConnectLine(int x1, int y1, int x2, int y2, bool leaf) {
  const RPInstance& instance = Instance();
  if (instance.tree && (!instance.tree->showConnectLines || (leaf && !instance.tree->showLeafNodeConnectLines))) {
    return 0;
  }
  platform::DeviceContext& dc = *Context().dc;
  constexpr platform::Colour kLineColour = 0x7A7A7A;
  if (instance.state.Has(State::Printing)) {
    const platform::Pen previous = dc.SelectPen({platform::PenStyle::Solid, 1, kLineColour});
    dc.MoveTo({x1, y1});
    dc.LineTo({x2, y2});
    dc.SelectPen(previous);
    return 1;
  }
  if (x1 != x2) {
    const int y = std::min(y1, y2);
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += 2) {
      dc.SetPixel({x, y}, kLineColour);
    }
  } else {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y += 2) {
      dc.SetPixel({x1, y}, kLineColour);
    }
  }
  return 1;
}

void RPPaintService::GetDetailAreaExtent(std::int32_t& top, std::int32_t& bottom) const {
  const RPInstance& instance = Instance();
  top = instance.detail ? instance.detail->top : 0;
  bottom = instance.detail ? instance.detail->bottom : 0;
  const std::int32_t marginTop = instance.view.marginTop;
  if (instance.state.Has(State::PrintPreview) && !NestedChild()) {
    top = top - instance.view.previewScrollY + marginTop - 1;
    bottom = bottom - instance.view.previewScrollY + marginTop - 1;
  } else if (instance.state.Has(State::Printing) && !NestedChild()) {
    top += marginTop - 1;
    bottom += marginTop - 1;
  }
  // A nested child stays in its own coordinates: its painter moves the device origin to the report object.
  top = std::max(top, 0);
  bottom = std::max(bottom, 0);
}

std::int64_t RPPaintService::SectionTop(const RPBandRecord* band) const {
  const RPInstance& instance = Instance();
  // Group bands and the summary band stand in the detail area, at the context's band y.
  const bool fixedBand = band == nullptr || band == instance.footer.get() || band == instance.background.get() ||
                         band == instance.foreground.get() ||
                         std::ranges::any_of(instance.headers, [band](const auto& h) { return h.get() == band; });
  return rpBandYToWindow(instance, fixedBand ? band : instance.detail.get(), Context().bandY, false);
}

Rect RPPaintService::ObjectWindowRect(RPGob& gob) {
  RPInstance& instance = Instance();
  RPObjectRecord* record = gob.Record();
  if (record == nullptr) {
    return {};
  }
  return rpObjectWindowRect(instance, *record, instance.evaluationRow, Context().rightPane ? 1 : 0,
                            SectionTop(record->band));
}

}  // namespace rp
