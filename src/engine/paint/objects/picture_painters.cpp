#include "engine/paint/objects/picture_painters.h"
#include "engine/core/host_call_in.h"

#include "engine/core/object_walk.h"

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/objects/builtin_bitmaps.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "engine/paint/objects/object_text_rules.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/system_metrics.h"

namespace rp {

using platform::Rect;
namespace dt = platform::draw_text;

namespace {

constexpr std::int16_t kBorderRaisedOther = 7;
constexpr std::int16_t kBorderLoweredOther = 8;

// Advances an animated picture kept under (object, row) when its timer has fired; answers the frame to draw.
int AnimatedFrame(RPPictureStore& store, const RPObjectRecord* object, std::int32_t row,
                  const std::shared_ptr<const platform::Picture>& picture) {
  const int index = store.AddAnimatedPicture(object, row, picture, {});
  RPAnimatedPictureEntry* entry = store.Entry(index);
  if (entry == nullptr) {
    return 0;
  }
  if (entry->frameDue) {
    entry->frameDue = false;
    RPPictureStore::AdvanceFrame(*entry);
  } else if (entry->frameDelay == 0) {
    entry->frameDelay = picture->FrameDelay(entry->frame);
  }
  return entry->frame;
}

// Loads `request` with the part's transparent colour, page and rotation, and keeps the picture as the object's.
template <class Part>
std::shared_ptr<const platform::Picture> LoadObjectPicture(RPInstance& instance, RPPictureStore& store,
                                                           const RPObjectRecord* object, const Part& part,
                                                           RPPictureLoadRequest& request) {
  if (part.transparentColour) {
    request.transparentColour = rpResolveColour(static_cast<std::uint32_t>(rpNumber(instance, part.transparentColour)));
  }
  request.page = rpNumber(instance, part.page);
  request.rotation = rpNumber(instance, part.rotation);
  std::shared_ptr<const platform::Picture> picture = rpLoadPicture(request);
  store.KeepObjectPicture(object, picture);
  return picture;
}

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
      // While printing, the host's resource callback may name the picture to load.
      request.fileName = rpText(instance, part.filename);
      if (instance.state.Has(State::Printing)) request.fileName = rpResourceName(&instance, request.fileName);
      request.libraryList = instance.libraryList;
      request.webLoad = instance.webLoadCallback;
      request.width = rect.Width();
      request.height = rect.Height();
      picture = LoadObjectPicture(instance, store, record, part, request);
    }
    if (picture) {
      const int frame =
          !rpIsPrinting(instance) && picture->IsAnimated() ? AnimatedFrame(store, record, -1, picture) : 0;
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

class RPButtonPainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) {
      return 0;
    }
    auto& part = record->KindPart<RPButtonPart>();
    RPInstance& instance = service.Instance();
    // Buttons appear on paper and in print preview only when asked for.
    if ((rpIsPrinting(instance) && !instance.state3.Has(State3::PrintButtons)) ||
        (rpInPrintPreview(instance) && !instance.state3.Has(State3::PrintPreviewButtons))) {
      return 0;
    }
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    const bool offscreen = rpPaintsOffscreen(instance);
    const bool printing = rpIsPrinting(instance);
    // States: the button the control holds as clicked (a press or a mnemonic), in this row, is focused while
    // the control has the keyboard focus, and pressed while the mouse holds it down over it.
    const bool disabled = part.enabled == 0;
    const RPRecordpane::ButtonHold hold =
        printing ? RPRecordpane::ButtonHold{}
                 : service.Presentation().PressedButtonState(*record, instance.evaluationRow);
    const bool held = hold.held;
    const bool focused = held && !disabled && instance.state.Has(State::Focus);
    const bool pressed = held && hold.shown;
    // Rectangle and clip test.
    const Rect rect = service.ObjectWindowRect(gob);
    if (!offscreen && !context.NeedsPaint(rect)) {
      return 0;
    }
    RPPainterStateScope keep(context);
    // The face and its areas.
    platform::Point unit{1, 1};
    const RPBorderMargins margins = service.GetBorderMargins(kBorderRaisedOther, &unit);
    Rect face{rect.left + margins.left, rect.top + margins.top, rect.right - margins.right,
              rect.bottom - margins.bottom};
    RPButtonAreas areas = rpButtonAreas(face, unit);
    // Font, background mode and colour.
    if (part.font) {
      service.SelectFont(*part.font, context, false, false);
    }
    const RPBackgroundValues background = service.EvaluateBackground(part.background);
    service.SetBackground(background, context, nullptr, {});
    const bool opaqueFace = dc.GetBackgroundMode() == platform::BackgroundMode::Opaque || background.brushMode >= 1;
    const RPCtrlDrawService* theme = rpActiveTheme(instance);
    // 6, 7. The face: themed or classic.
    if (theme != nullptr) {
      int state = theme_state::kPushNormal;
      if (disabled) {
        state = theme_state::kPushDisabled;
      } else if (pressed) {
        state = theme_state::kPushPressed;
      } else if (theme->hotColumn == record && theme->hotRow == instance.evaluationRow) {
        state = theme_state::kPushHot;
      }
      const Rect content = theme->GetPushButtonContentRect(dc, state, rect);
      areas = {content, content, content, content};
      if (instance.state3.Has(State3::ShowBackColorOnXp)) {
        {
          RPClipScope clip(dc);
          dc.ExcludeClipRect(content);
          theme->DrawPushButton(dc, state, rect);
        }
        if (opaqueFace && !service.PaintBackgroundBlock(background, dc, content, {})) {
          dc.FillSolidRect(content, dc.BackgroundColour());
        }
      } else {
        theme->DrawPushButton(dc, state, rect);
      }
    } else if (opaqueFace && !service.PaintBackgroundBlock(background, dc, rect, {})) {
      dc.FillSolidRect(rect, dc.BackgroundColour());
    }
    // The picture: built in, or loaded once from its file.
    const Rect& pictureArea = pressed ? areas.pressedPicture : areas.picture;
    bool hasPicture = false;
    if (part.defaultPicture != 0) {
      const int resource = rpButtonPictureResource(rpNumber(instance, part.action));
      hasPicture = resource != 0 && rpDrawBuiltInPicture(dc, PictureBox(pictureArea, dc), resource);
    } else {
      RPPictureStore& store = rpPictureStore(instance);
      std::shared_ptr<const platform::Picture> picture = store.SharedObjectPicture(record);
      const std::u16string fileName = rpText(instance, part.fileName);
      if (!picture && !fileName.empty()) {
        RPPictureLoadRequest request{.fileName = fileName,
                                     .width = pictureArea.Width(),
                                     .height = pictureArea.Height(),
                                     .libraryList = instance.libraryList,
                                     .webLoad = instance.webLoadCallback};
        picture = LoadObjectPicture(instance, store, record, part, request);
      }
      if (picture) {
        const int frame = !printing && picture->IsAnimated() ? AnimatedFrame(store, record, -1, picture) : 0;
        dc.DrawPicture(*picture, pictureArea, frame);
      }
      hasPicture = !fileName.empty();
      if (rpIsExpression(part.fileName) || rpIsExpression(part.page) || rpIsExpression(part.rotation) ||
          rpIsExpression(part.transparentColour)) {
        store.ReleaseObjectPicture(record);
      }
    }
    // The disabled look over the picture.
    if (disabled && hasPicture) {
      DisabledWash(dc, pictureArea);
    }
    // 10, 11. Colour and text. A selected button (one row across, outside print preview) keeps the text colour
    // the row set.
    const bool selected = instance.rowsPerDetail <= 1 && !rpInPrintPreview(instance) &&
                          rpIsCellSelected(instance, *record, instance.evaluationRow);
    int blur = 0;
    int transparency = 0;
    if (!selected) {
      service.SetTextColour(static_cast<std::uint32_t>(rpNumber(instance, part.colour)), context);
      blur = rpNumber(instance, part.effects.blur);
      transparency = rpNumber(instance, part.effects.transparency);
    }
    const std::u16string text = rpText(instance, part.text);
    const unsigned flags = rpButtonTextFlags(rpNumber(instance, part.hTextAlign), rpNumber(instance, part.vTextAlign));
    const Rect& textArea = pressed ? areas.pressedText : areas.text;
    // The text: etched when disabled.
    const bool opaque = dc.GetBackgroundMode() == platform::BackgroundMode::Opaque;
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    if (disabled && opaque && !offscreen) {
      Rect shadow = textArea.Offset(2, 2);
      const platform::Colour previous = dc.SetTextColour(platform::Rgb(255, 255, 255));
      dc.DrawText(text, shadow, flags);
      dc.SetTextColour(platform::GetSysColor(platform::COLOR_GRAYTEXT));
      Rect area = textArea;
      dc.DrawText(text, area, flags);
      dc.SetTextColour(previous);
    } else {
      rpDrawObjectText(service, context,
                       {.text = text,
                        .rect = textArea,
                        .flags = flags,
                        .blur = blur,
                        .transparency = transparency,
                        .fitted = record->flags.Has(ObjectFlag::HeightAutosize),
                        .useReference = false});
    }
    if (opaque) {
      dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
    }
    // 13, 14. Focus and the classic frame.
    if (focused && !disabled) {
      dc.DrawFocusRect(textArea);
    }
    if (theme == nullptr) {
      service.DrawBorder(context, record, face, pressed ? kBorderLoweredOther : kBorderRaisedOther, nullptr);
    }
    return 1;
  }

 private:
  // A built-in picture's box: its own size at the context's resolution, centred in the area.
  static Rect PictureBox(const Rect& area, const platform::DeviceContext& dc) {
    const int side = (kBuiltInBitmapSize * dc.DpiX() + 48) / 96;
    const int left = area.left + (area.Width() - side) / 2;
    const int top = area.top + (area.Height() - side) / 2;
    return {left, top, left + side, top + side};
  }
  // The disabled look: every other pixel of the area washed with the button face.
  static void DisabledWash(platform::DeviceContext& dc, const Rect& area) {
    const platform::Pattern8x8 checker{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const platform::Colour face = platform::GetSysColor(platform::COLOR_BTNFACE);
    const platform::Colour text = dc.SetTextColour(face);
    const platform::Colour back = dc.SetBackgroundColour(face);
    const auto mode = dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.FillRect(area, platform::Brush{.style = platform::BrushStyle::Pattern, .colour = face, .pattern = checker});
    dc.SetBackgroundMode(mode);
    dc.SetBackgroundColour(back);
    dc.SetTextColour(text);
  }
};

}  // namespace

std::unique_ptr<IRPObjectPainter> rpMakeButtonPainter() {
  return std::make_unique<RPButtonPainter>();
}

std::unique_ptr<IRPObjectPainter> rpMakeBitmapPainter() {
  return std::make_unique<RPBitmapPainter>();
}

}  // namespace rp
