#include "engine/paint/objects/object_visit.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/sparse_values.h"
#include "engine/expr/attr_eval.h"
#include "engine/paint/objects/auto_height_measure.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/objects/object_text_rules.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/screen_context.h"
#include "engine/paint/screen_renderer.h"
#include "engine/paint/stored_colour.h"

namespace rp {

namespace dt = platform::draw_text;

bool rpPaintsOffscreen(const RPInstance& instance) {
  return instance.state2.Has(State2::OwnResolution);
}

bool rpIsPrinting(const RPInstance& instance) {
  return instance.state.Has(State::Printing);
}

bool rpInPrintPreview(const RPInstance& instance) {
  return instance.state.Has(State::PrintPreview);
}

bool rpShowsNames(const RPInstance& instance) {
  return instance.state.Has(State::ShowNames);
}

const RPCtrlDrawService* rpActiveTheme(RPInstance& instance) {
  if (rpIsPrinting(instance)) {
    return nullptr;
  }
  RPRenderingEngine* engine = instance.renderer;
  return engine != nullptr ? engine->ThemePainter() : nullptr;
}

bool rpIsRowSelected(const RPInstance& instance, std::int32_t row) {
  if (!instance.table || !instance.table->primary) {
    return false;
  }
  const RPRowRecord* record = instance.table->primary->Row(row);
  if (record == nullptr || record->header.Views().empty() || !record->header.Views()[0]) {
    return false;
  }
  return record->header.Views()[0]->flags.Has(RowViewFlag::Selected);
}

bool rpIsSuppressedOnRow(RPInstance& instance, const RPObjectRecord& object, std::int32_t row) {
  const auto& list = instance.sparseColumns;
  const auto found = std::ranges::find(list, &object);
  if (found == list.end() || instance.state.Has(State::QueryMode)) {
    return false;
  }
  const std::int32_t kept = instance.evaluationRow;
  rpComputeSuppressedValues(instance, row);
  instance.evaluationRow = kept;
  const auto index = static_cast<std::size_t>(found - list.begin());
  return index < instance.sparseSuppressed.size() && instance.sparseSuppressed[index];
}

std::int32_t rpNumber(RPInstance& instance, const AttrRef& attribute) {
  return attribute ? rpEvalNumAttr(instance, attribute.get()) : 0;
}

std::u16string rpText(RPInstance& instance, const AttrRef& attribute) {
  if (!attribute) {
    return {};
  }
  return std::u16string(rpEvalStrAttr(instance, attribute.get()).View());
}

bool rpIsExpression(const AttrRef& attribute) {
  return attribute && attribute->expression != nullptr;
}

RPClipScope::RPClipScope(platform::DeviceContext& dc) : dc_(dc), saved_(dc.ClipRegion()) {}

RPClipScope::~RPClipScope() {
  dc_.SelectClipRegion(saved_);
}

RPPainterStateScope::RPPainterStateScope(RPPaintContext& context) : context_(context), device_(*context.dc) {}

RPPainterStateScope::~RPPainterStateScope() {
  // The device context's own state is put back by `device_`, destroyed after this body.
  context_.pen = nullptr;
  context_.brush = nullptr;
  context_.backgroundColour = kColourNotSet;
  context_.backgroundMode = kModeNotSet;
  context_.textColour = kColourNotSet;
}

RPEffectsScope::RPEffectsScope(platform::DeviceContext& dc, int blur, int transparency) : dc_(dc) {
  const int t = std::clamp(transparency, 0, 100);
  const int b = std::max(0, blur);
  if (t > 0 || b > 0) {
    dc_.BeginLayer(255 * (100 - t) / 100, b);
    active_ = true;
  }
}

RPEffectsScope::~RPEffectsScope() {
  if (active_) {
    dc_.EndLayer();
  }
}

void rpDrawObjectText(RPPaintService& service, RPPaintContext& context, const RPObjectText& out) {
  platform::DeviceContext& dc = *context.dc;
  RPInstance& instance = service.Instance();
  const bool offscreen = rpPaintsOffscreen(instance);
  const bool opaque = dc.GetBackgroundMode() == platform::BackgroundMode::Opaque;
  platform::Rect rect = out.rect;
  // A fitted text is laid out in its whole height, as its auto size was measured.
  platform::Rect padding = rpFramedTextPadding(service, out.frame, rect, dc.GetTextMetrics().height);
  if (out.fitted) {
    padding.top = padding.bottom = 0;
  }
  RPRenderingEngine* engine = rpRenderer(instance);
  if (opaque && out.escapement != 0 && !offscreen && engine != nullptr) {
    RPEffectsScope effects(dc, out.blur, out.transparency);
    engine->DrawTextRotated(dc, out.text, rect, out.flags, out.escapement);
    return;
  }
  if (opaque) {
    dc.FillSolidRect(rect, dc.BackgroundColour());
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  rect = {rect.left + padding.left, rect.top + padding.top, rect.right - padding.right, rect.bottom - padding.bottom};
  if (out.alignedMargin && out.escapement == 0 && padding.left == 0 && padding.right == 0 && !out.text.empty()) {
    platform::Rect measured = rect;
    dc.DrawText(out.text, measured, (out.flags & ~dt::kEndEllipsis) | dt::kCalcRect, rpLineBreakContext(instance));
    rect = rpAlignedTextRect(rect, out.flags, measured.Width(), rpCellTextMargin(dc.DpiX()));
  }
  if (offscreen) {
    dc.DrawText(out.text, rect, out.flags, context.referenceDc);
  } else if (out.escapement != 0 && engine != nullptr) {
    RPEffectsScope effects(dc, out.blur, out.transparency);
    engine->DrawTextRotated(dc, out.text, rect, out.flags, out.escapement);
  } else if (out.fitted && !out.rightToLeft) {
    RPEffectsScope effects(dc, out.blur, out.transparency);
    const platform::DeviceContext* layout = out.useReference ? context.referenceDc : nullptr;
    double correction = 0.0;
    if (out.object != nullptr) {
      const platform::TextMetrics metrics = dc.GetTextMetrics();
      correction = rpPreviewPitchCorrection(
          instance, *out.object,
          metrics.height + ((out.flags & dt::kExternalLeading) != 0 ? metrics.externalLeading : 0));
    }
    dc.DrawText(out.text, rect, out.flags, layout != nullptr ? layout : rpLineBreakContext(instance), 8, correction);
  } else {
    RPEffectsScope effects(dc, out.blur, out.transparency);
    dc.DrawText(out.text, rect, out.flags | (out.rightToLeft ? dt::kRtlReading : 0), rpLineBreakContext(instance));
  }
  if (opaque) {
    dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
  }
}

platform::Rect rpFramedTextPadding(RPPaintService& service, std::int16_t code, const platform::Rect& rect,
                                   int lineHeight) {
  constexpr std::int16_t kUnderline = 4;
  if (code < 1 || code > 8 || code == kUnderline) {
    return {};
  }
  // Scaled as the frames themselves are: by the zoom and, while printing, the printer's resolution.
  platform::Point room{2, 1};
  service.GetBorderMargins(code, &room);
  platform::Rect padding;
  if (rect.Width() > 2 * room.x) {
    padding.left = padding.right = room.x;
  }
  if (rect.Height() >= lineHeight + 2 * room.y) {
    padding.top = padding.bottom = room.y;
  }
  return padding;
}

}  // namespace rp
