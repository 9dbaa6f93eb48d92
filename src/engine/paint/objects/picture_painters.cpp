#include "engine/paint/objects/picture_painters.h"

#include "engine/core/instance.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/stored_colour.h"

namespace rp {

using platform::Rect;

namespace {

class RPBitmapPainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) {
      return 0;
    }
    auto& part = record->KindPart<RPBitmapPart>();
    RPInstance& instance = service.Instance();
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    const bool offscreen = rpPaintsOffscreen(instance);
    const Rect rect = service.ObjectWindowRect(gob);
    const auto border = static_cast<std::int16_t>(rpNumber(instance, part.border));
    if (!offscreen && !context.NeedsPaint(service.InflateRectByBorder(border, rect))) {
      return 0;
    }
    service.DrawBorder(context, record, rect, border, nullptr);
    if (!offscreen && !context.NeedsPaint(rect)) {
      return 1;
    }
    RPPictureStore& store = rpPictureStore(instance);
    std::shared_ptr<const platform::Picture> picture = store.SharedObjectPicture(record);
    if (!picture) {
      RPPictureLoadRequest request;
      // TODO: while printing the host's resource loader is offered the name first, once host callbacks exist.
      request.fileName = rpText(instance, part.filename);
      request.width = rect.Width();
      request.height = rect.Height();
      if (part.transparentColour) {
        request.transparentColour =
            rpResolveColour(static_cast<std::uint32_t>(rpNumber(instance, part.transparentColour)));
      }
      request.page = rpNumber(instance, part.page);
      request.rotation = rpNumber(instance, part.rotation);
      picture = rpLoadPicture(request);
      store.KeepObjectPicture(record, picture);
    }
    if (picture) {
      int frame = 0;
      if (!rpIsPrinting(instance) && picture->IsAnimated()) {
        const int index = store.AddAnimatedPicture(record, -1, picture, {});
        if (RPAnimatedPictureEntry* entry = store.Entry(index)) {
          if (entry->frameDue) {
            entry->frameDue = false;
            RPPictureStore::AdvanceFrame(*entry);
          } else if (entry->frameDelay == 0) {
            entry->frameDelay = picture->FrameDelay(entry->frame);
          }
          frame = entry->frame;
        }
      }
      const int blur = rpNumber(instance, part.effects.blur);
      if (!rpIsPrinting(instance) && blur >= 1) {
        RPEffectsScope effects(dc, blur, 0);
        dc.DrawPicture(*picture, rect, frame);
      } else {
        dc.DrawPicture(*picture, rect, frame);
      }
    }
    if (rpNumber(instance, part.invert) != 0) {
      dc.InvertRect(rect);
    }
    if (rpIsExpression(part.filename) || rpIsExpression(part.page) || rpIsExpression(part.rotation) ||
        rpIsExpression(part.transparentColour)) {
      store.ReleaseObjectPicture(record);
    }
    return 1;
  }
};

}  // namespace

std::unique_ptr<IRPObjectPainter> rpMakeBitmapPainter() {
  return std::make_unique<RPBitmapPainter>();
}

}  // namespace rp
