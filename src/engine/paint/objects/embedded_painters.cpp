/*
 * Paints the objects that show embedded documents. Each painter settles its object's rectangle,
 * lets one shared helper draw the border and test the clip, and passes the rectangle that comes
 * back to the presentation, which paints the document. The table blob and ink painters first shift
 * the instance's evaluation row by the part's offset, so everything in that call works on the
 * shifted row. rpDrawInkPicture stands apart from the painters: it takes a plain device context,
 * rectangle, part and document, and layers back colour, background picture and ink in that order.
 */
#include "engine/paint/objects/embedded_painters.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/paint/objects/graph_painter.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/paint_context.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/embed/container.h"
#include "platform/embed/ink_strokes.h"

namespace rp {

namespace {

using platform::Rect;
using platform::embed::RPContainer;

// The border drawn and the clip tested as every object does: the inner rectangle when it is to be painted.
std::optional<Rect> PaintedRect(RPPaintService& service, RPGob& gob, const Rect& rect, const AttrRef& borderValue,
                                bool drawBorder) {
  RPInstance& instance = service.Instance();
  RPPaintContext& context = service.Context();
  // An empty result means either that there is no context or that nothing needs painting; callers
  // treat both the same way.
  if (context.dc == nullptr) return std::nullopt;
  const bool offscreen = rpPaintsOffscreen(instance);
  const auto border = static_cast<std::int16_t>(rpNumber(instance, borderValue));
  if (drawBorder) {
    // The first test uses the rectangle grown by the border, because an update may touch the
    // border alone. The border is then drawn, and the second test below decides whether the inside
    // is needed too. Offscreen painting skips both tests.
    if (!offscreen && !context.NeedsPaint(service.InflateRectByBorder(border, rect))) return std::nullopt;
    service.DrawBorder(context, gob.Record(), rect, border, nullptr);
  }
  if (!offscreen && !context.NeedsPaint(rect)) return std::nullopt;
  return rect;
}

class RPOlePainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) return 0;
    auto& part = record->KindPart<RPOlePart>();
    const bool fills = record->flags.Has(ObjectFlag::SizeToDisplay);
    const Rect rect = fills ? rpSizeToDisplayRect(service, gob, true) : service.ObjectWindowRect(gob);
    // An object that fills the display has no border drawn, so only its own rectangle is tested
    // against the clip.
    const std::optional<Rect> inner = PaintedRect(service, gob, rect, part.border, !fills);
    // With nothing to paint inside, an object that fills the display still reports 1, while one
    // with its own size reports 0.
    if (!inner) return fills ? 1 : 0;
    service.Presentation().OlePaint(service.Context(), service.Instance().evaluationRow, *record, *inner);
    return 1;
  }
};

class RPTableBlobPainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) return 1;
    auto& part = record->KindPart<RPTableBlobPart>();
    RPInstance& instance = service.Instance();
    // A label's copy shows the row of its label.
    const ScopedValue<std::int32_t> row(instance.evaluationRow, instance.evaluationRow + part.rowOffset);
    // This runs after the row shift, so the border value is read with the shifted row in place.
    // With evaluationRow 4 and rowOffset 2, the presentation below is given row 6.
    const std::optional<Rect> inner = PaintedRect(service, gob, service.ObjectWindowRect(gob), part.border, true);
    if (inner) service.Presentation().TableBlobPaint(service.Context(), instance.evaluationRow, *record, *inner);
    return 1;
  }
};

// Where a background picture of that source size goes in the object, by the picture size mode: 1 centred,
// 3 stretched over the object, any other at its own size from the top-left corner.
Rect BackgroundRect(const Rect& rect, platform::Size source, std::int32_t mode) {
  if (mode == 3) return rect;
  if (mode == 1) {
    // A source 40 wide in a rectangle from 10 to 110 gives left 10 + 60 / 2 = 40 and right 80. A
    // source 140 wide gives 10 - 20 = -10, so it overhangs both sides equally and relies on the
    // caller's clip.
    const int left = rect.left + (rect.Width() - source.cx) / 2;
    const int top = rect.top + (rect.Height() - source.cy) / 2;
    return {left, top, left + source.cx, top + source.cy};
  }
  return {rect.left, rect.top, rect.left + source.cx, rect.top + source.cy};
}

class RPInkPicturePainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) return 1;
    auto& part = record->KindPart<RPInkPicturePart>();
    RPInstance& instance = service.Instance();
    const ScopedValue<std::int32_t> row(instance.evaluationRow, instance.evaluationRow + part.rowOffset);
    const std::optional<Rect> inner = PaintedRect(service, gob, service.ObjectWindowRect(gob), part.border, true);
    if (inner) service.Presentation().InkPicPaint(service.Context(), instance.evaluationRow, *record, *inner);
    return 1;
  }
};

}  // namespace

void rpDrawInkPicture(platform::DeviceContext& dc, const Rect& rect, const RPInkPicturePart& part,
                      const RPBlobValue* document) {
  // The test is on the whole stored value, so 0 leaves the surface as it was rather than filling
  // it black. The mask keeps the low 24 bits as the colour.
  if (part.backColour != 0) dc.FillSolidRect(rect, static_cast<platform::Colour>(part.backColour) & 0xFFFFFF);
  if (document == nullptr) return;
  // From here on the clip is narrowed to the object, since the picture and the ink may reach
  // beyond it. The early return above comes before the save, so each save is matched by the
  // restore at the end.
  const int saved = dc.Save();
  dc.IntersectClipRect(rect);
  if (const std::optional<std::vector<std::uint8_t>> background = document->Background();
      background && !background->empty()) {
    // Bytes that do not load as a picture are passed over, and the ink is still drawn.
    if (std::shared_ptr<const platform::Picture> picture =
            platform::Picture::LoadBytes(background->data(), background->size())) {
      dc.DrawPicture(*picture, BackgroundRect(rect, picture->SourceSize(), part.pictureSizeMode));
    }
  }
  // Ink whose file can no longer be read is marked like ink of another kind.
  const std::optional<std::vector<std::uint8_t>> ink = document->Document();
  // Three cases are told apart: empty bytes mean there is no ink and nothing is drawn, bytes are
  // parsed as strokes, and a missing value enters the branch only to reach the marker.
  if (!ink || !ink->empty()) {
    if (std::optional<std::vector<platform::embed::InkStroke>> strokes =
            ink ? platform::embed::ReadInk(*ink) : std::nullopt) {
      // The scale is in pixels per centimetre: at 96 dpi, 96 / 2.54 is about 37.8.
      platform::embed::DrawInk(dc, rect, *strokes, dc.DpiX() / 2.54);
    } else {
      // Ink of another kind is kept as it came and marked, never drawn over.
      platform::embed::DrawForeignDocument(dc, rect, u"Ink");
    }
  }
  dc.Restore(saved);
}

std::unique_ptr<IRPObjectPainter> rpMakeOlePainter() {
  return std::make_unique<RPOlePainter>();
}
std::unique_ptr<IRPObjectPainter> rpMakeTableBlobPainter() {
  return std::make_unique<RPTableBlobPainter>();
}
std::unique_ptr<IRPObjectPainter> rpMakeInkPicturePainter() {
  return std::make_unique<RPInkPicturePainter>();
}

}  // namespace rp
