/*
 * Paints a group box in a fixed order: measure the caption, derive the rectangles, fill the
 * background, draw the frame with a gap for the caption, then draw the caption text. Every later
 * step works from the one geometry computed at the start, so the gap, the fills and the text line
 * up. With an active theme the frame comes from the theme and the margins are fixed; otherwise the
 * paint service draws the border. Clip changes are confined to inner scopes, and a selected row
 * changes the text colour and suppresses the background.
 */
#include "engine/paint/objects/group_box_painter.h"

#include "engine/core/object_walk.h"

#include "engine/core/instance.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "engine/paint/objects/group_box_geometry.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/system_metrics.h"

namespace rp {

using platform::Rect;
namespace dt = platform::draw_text;

namespace {

constexpr int kThemeNormal = 1;

class RPGroupBoxPainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) {
      return 0;
    }
    auto& part = record->KindPart<RPGroupBoxPart>();
    RPInstance& instance = service.Instance();
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    const bool offscreen = rpPaintsOffscreen(instance);
    const bool printing = rpIsPrinting(instance);
    const RPCtrlDrawService* theme = rpActiveTheme(instance);
    RPPainterStateScope keep(context);

    // Geometry, with the caption measured in the object's font.
    const auto border = static_cast<std::int16_t>(rpNumber(instance, part.border));
    if (part.font) {
      // The font must be in the context before the caption is measured further down, or the
      // rectangles would fit another font's text.
      service.SelectFont(*part.font, context, false, false);
    }
    const std::u16string caption = rpText(instance, part.text);
    RPGroupBoxMeasure measure;
    measure.rect = service.ObjectWindowRect(gob);
    platform::Point indent{8, 0};
    const RPBorderMargins margins = service.GetBorderMargins(border, &indent);
    measure.indent = indent.x;
    if (theme != nullptr) {
      // A themed frame uses one pixel on each side instead of the border style's margins; the
      // indent still comes from the border style.
      measure.marginLeft = measure.marginTop = measure.marginRight = measure.marginBottom = 1;
    } else {
      measure.marginLeft = margins.left;
      measure.marginTop = margins.top;
      measure.marginRight = margins.right;
      measure.marginBottom = margins.bottom;
    }
    measure.caption = caption;
    const double zoom = instance.zoom == 0 || instance.zoom == 100 ? 1.0 : instance.zoom / 100.0;
    const double preview = rpInPrintPreview(instance) && instance.previewZoom != 0 && instance.previewZoom != 100
                               ? instance.previewZoom / 100.0
                               : 1.0;
    // Both zooms count together: 150 % with a preview of 50 % gives 0.75, which is not above 1 and
    // so does not widen the caption. A stored zoom of 0 counts as 100 %.
    measure.zoomFactor = zoom * preview;
    measure.rightToLeft = record->flags.Has(ObjectFlag::RightToLeft);
    // Offscreen painting measures on the reference context when there is one, so the caption's
    // extent follows that device.
    rpMeasureGroupBoxCaption(context.referenceDc != nullptr && offscreen ? *context.referenceDc : dc, measure);
    const RPGroupBoxGeometry g = rpGroupBoxGeometry(measure);

    // 2, 3. The background covers the caption and the inside of the frame, never the frame line.
    const bool selected = rpIsCellSelected(instance, *record, instance.evaluationRow) && instance.rowsPerDetail <= 1 &&
                          !rpInPrintPreview(instance);
    {
      // The themed frame is drawn on the inner rectangle itself, so the background stays two
      // pixels inside it.
      const Rect work = theme != nullptr ? g.inner.Inflate(-2, -2) : g.inner;
      RPClipScope clip(dc);
      platform::Region area = platform::Region(g.caption).Union(platform::Region(work));
      if (const auto current = dc.ClipRegion()) {
        // Selecting a region replaces the clip, so the area is first cut to the current one;
        // otherwise the background could spill outside what is being painted.
        area = area.Intersect(*current);
      }
      dc.SelectClipRegion(area);
      if (!selected) {
        // The background is evaluated over the whole adjusted rectangle, while the clip lets only
        // the caption and the inside through.
        service.SetBackground(service.EvaluateBackground(part.background), context, &g.rect, {});
      }
    }
    // The clip test.
    if (!offscreen && !context.NeedsPaint(g.rect)) {
      return 0;
    }
    // Colour and effects.
    int blur = 0;
    int transparency = 0;
    std::uint32_t colour = 0;
    if (selected) {
      // A selected box takes the system highlight text colour on a transparent background, and its
      // blur and transparency stay 0.
      colour = kColourSystemIndex | platform::COLOR_HIGHLIGHTTEXT;
      dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    } else {
      colour = static_cast<std::uint32_t>(rpNumber(instance, part.colour));
      blur = rpNumber(instance, part.effects.blur);
      transparency = rpNumber(instance, part.effects.transparency);
    }
    service.SetTextColour(colour, context);

    // The frame, broken under the caption.
    Rect inner = g.inner;
    if (theme != nullptr) {
      const Rect saved = g.inner;
      {
        RPClipScope clip(dc);
        if (!caption.empty() && dc.IsVisible(g.caption)) {
          // The caption is cut out of the clip so that the theme's frame line does not run through
          // the text. The scope ends before the caption is drawn, which needs that area again.
          dc.ExcludeClipRect(g.caption);
        }
        // Only a colour carrying the window text bit gives way to the theme's text colour; if the
        // theme offers none, the colour set above stays.
        if ((colour & kColourWindowText) != 0) {
          if (const auto themed = theme->GetGroupBoxTextColor(kThemeNormal)) {
            service.SetTextColour(*themed, context);
          }
        }
        theme->DrawGroupBoxPart(dc, kThemeNormal, g.inner);
      }
      inner = theme->GetGroupBoxContentRect(dc, kThemeNormal, g.frame.Inflate(1, 1));
      // The theme's content area is held at least two pixels inside the frame on every side. With
      // the frame's left at 10, a content left of 9 becomes 12, while 15 stays 15.
      inner.left = std::max(inner.left, saved.left + 2);
      inner.top = std::max(inner.top, saved.top + 2);
      inner.right = std::min(inner.right, saved.right - 2);
      inner.bottom = std::min(inner.bottom, saved.bottom - 2);
    } else {
      // Here the border drawing gets the caption rectangle to leave the gap itself; null means an
      // unbroken line.
      service.DrawBorder(context, record, g.inner, border, caption.empty() ? nullptr : &g.caption);
    }

    // The caption.
    if (caption.empty()) {
      return 1;
    }
    unsigned flags = dt::kSingleLine | (measure.rightToLeft ? dt::kRtlReading : 0);
    if (dc.GetBackgroundMode() == platform::BackgroundMode::Opaque) {
      // A transparent background under a theme is not filled on screen, since that would paint
      // over what shows through; printing fills it regardless.
      const bool skipFill = theme != nullptr && rpIsTransparentColour(context.backgroundColour) && !printing;
      if (!skipFill) {
        dc.FillSolidRect(inner, dc.BackgroundColour());
        dc.FillSolidRect(g.caption, dc.BackgroundColour());
      }
    }
    // The text goes into the narrower background rectangle, not the full caption, which leaves a
    // small gap between the frame line and the text at both ends.
    rpDrawObjectText(service, context,
                     {.text = caption,
                      .rect = g.captionBackground,
                      .flags = flags,
                      .blur = blur,
                      .transparency = transparency,
                      .fitted = record->flags.Has(ObjectFlag::HeightAutosize) && !measure.rightToLeft,
                      .useReference = false});
    return 1;
  }
};

}  // namespace

std::unique_ptr<IRPObjectPainter> rpMakeGroupBoxPainter() {
  return std::make_unique<RPGroupBoxPainter>();
}

}  // namespace rp
