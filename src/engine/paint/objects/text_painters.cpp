/*
 * Paints computed fields and text objects, along with the pictures that bitmap fields name. Both
 * painters follow one path: find the window rectangle, test whether it needs paint, select font
 * and colours inside a state scope, derive the text flags and hand everything to rpDrawObjectText.
 * A computed field first evaluates its expression and may branch off to the picture routine, which
 * shares the instance's picture store between paints so that animations can move on.
 */
#include "engine/paint/objects/text_painters.h"
#include "engine/core/host_call_in.h"

#include "engine/paint/control_paint.h"
#include "engine/paint/objects/selected_cell.h"

#include "engine/core/instance.h"
#include "engine/core/object_walk.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/object_geometry.h"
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

constexpr int kBorderLowered = 5;
constexpr int kThemeReadOnly = 6;

std::uint32_t HighlightText() {
  return kColourSystemIndex | platform::COLOR_HIGHLIGHTTEXT;
}

// An object without a font counts as unrotated.
int EscapementOf(RPInstance& instance, const std::shared_ptr<RPFontRecord>& font) {
  return font ? rpNumber(instance, font->escapement) : 0;
}

// A computed field or text is drawn selected in a selected cell of its row, with one row across and outside
// print preview.
bool IsObjectSelected(RPInstance& instance, const RPObjectRecord& record) {
  // The row test comes first, so the selection is never asked about a negative row.
  return instance.evaluationRow >= 0 && rpIsCellSelected(instance, record, instance.evaluationRow) &&
         instance.rowsPerDetail <= 1 && !rpInPrintPreview(instance);
}

bool Underlined(RPInstance& instance, const std::shared_ptr<RPFontRecord>& font) {
  return font && font->underline && rpNumber(instance, font->underline) != 0;
}

// Whether a compiled expression is a call of bitmap().
bool CallsBitmap(const AttrRef& expression) {
  if (!expression || !expression->expression) {
    return false;
  }
  const RPExprNode& node = *expression->expression;
  // The value kind counts as well as the opcode, so an expression that yields a bitmap without
  // being a direct bitmap() call is also painted as a picture.
  return node.opcode == op::kBitmap || node.valueKind == ValueKind::Bitmap;
}

// Paints a computed field as text or as a picture. The expression is evaluated after the
// visibility test, so a field outside the area to paint costs no evaluation unless its font is
// underlined.
class RPComputePainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) {
      return 0;
    }
    auto& part = record->KindPart<RPComputePart>();
    if (!part.expression) {
      return 0;
    }
    RPInstance& instance = service.Instance();
    if (rpIsSuppressedOnRow(instance, *record, instance.evaluationRow)) {
      return 1;  // the value repeats the row before
    }
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    const bool offscreen = rpPaintsOffscreen(instance);
    Rect rect = service.ObjectWindowRect(gob);
    const auto border = static_cast<std::int16_t>(rpNumber(instance, part.border));
    // The test uses the rectangle grown by the border, since a frame may need repainting when the
    // content does not. An underlined field is painted even when the test finds nothing to do.
    if (!offscreen && !context.NeedsPaint(service.InflateRectByBorder(border, rect)) &&
        !Underlined(instance, part.font)) {
      return 0;
    }
    const bool names = rpShowsNames(instance);
    int colour = 0;
    // When names are shown, the expression's source stands in for its value, and no format colour
    // is produced.
    std::u16string text = names ? part.expression->source
                                : rpEvalToDisplayText(instance, part.format.get(), part.expression.get(), &colour);
    // Zero means that the format chose no colour; the text colour below then comes from the object
    // itself.
    if (colour < 0) {
      colour = 0;
    }
    if (!names && CallsBitmap(part.expression)) {
      // The picture path ends before the state scope opens, because it selects no font or colours.
      // The border follows the picture so that the picture cannot cover it.
      rpPaintPictureCell(service, record, instance.evaluationRow, text, rect);
      service.DrawBorder(context, record, rect, border, nullptr);
      return 1;
    }
    RPPainterStateScope keep(context);
    if (part.font) {
      service.SelectFont(*part.font, context, false, false);
    }
    const int alignment = rpNumber(instance, part.alignment);
    const int escapement = EscapementOf(instance, part.font);
    const bool selected = IsObjectSelected(instance, *record);
    if (selected) {
      // A selected field skips its own background and keeps a transparent mode, so the highlight
      // already beneath it, or the one filled inside a themed frame below, stays visible.
      service.SetTextColour(HighlightText(), context);
      dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    } else {
      service.SetBackground(service.EvaluateBackground(part.background), context, &rect,
                            rpObjectBackgroundPlacement(rect, alignment, escapement));
      service.SetTextColour(colour != 0 ? static_cast<std::uint32_t>(colour)
                                        : static_cast<std::uint32_t>(rpNumber(instance, part.colour)),
                            context);
    }
    // This has to follow both branches above, since either would overwrite the colours of a cell
    // selection.
    rpPaintSelectedCell(service, *record);
    // Blur and transparency are dropped for a selected field.
    const int blur = selected ? 0 : rpNumber(instance, part.effects.blur);
    const int transparency = selected ? 0 : rpNumber(instance, part.effects.transparency);
    unsigned flags = rpComputeTextFlags(alignment);
    // The text height comes from the font currently in the device context, so SelectFont must have
    // run by now.
    flags = rpShortCellTextFlags(flags, rect.Height(), dc.GetTextMetrics().height, rpIsPrinting(instance));
    if (names) {
      // An expression's source is kept on one line, whatever wrapping the alignment asked for.
      flags = (flags & ~dt::kWordBreak) | dt::kSingleLine;
    }
    const RPCtrlDrawService* theme = rpActiveTheme(instance);
    const bool themedFrame = theme != nullptr && border == kBorderLowered;
    // The theme draws the lowered border itself, one pixel outside the field's rectangle. Other
    // borders, and a lowered one without a theme, go through DrawBorder.
    if (themedFrame) {
      const Rect widened = rect.Inflate(1, 1);
      const Rect content = theme->GetEditContentRect(dc, kThemeReadOnly, widened);
      {
        // Cutting the content out of the clip region limits the theme to the frame and spares the
        // background. The inner scope must close before the text is drawn, or the text would be
        // clipped away too.
        RPClipScope clip(dc);
        dc.ExcludeClipRect(content);
        theme->DrawEditPart(dc, kThemeReadOnly, widened);
      }
      // From here on the text is placed within the frame's content area, not the object's full
      // rectangle.
      rect = content;
      if (selected) {
        dc.FillSolidRect(rect, platform::GetSysColor(platform::COLOR_HIGHLIGHT));
      }
    } else {
      service.DrawBorder(context, record, rect, border, nullptr);
    }
    // Source text is never fitted, even in an autosized field.
    const bool fitted = (record->flags.Has(ObjectFlag::HeightAutosize) || alignment == 3) && !names;
    rpDrawObjectText(service, context,
                     {.text = text,
                      .rect = rect,
                      .flags = flags,
                      .escapement = escapement,
                      .blur = blur,
                      .transparency = transparency,
                      .fitted = fitted,
                      .useReference = false,
                      .frame = themedFrame ? std::int16_t{0} : static_cast<std::int16_t>(border),
                      .object = record});
    return 1;
  }
};

// Paints a static text object. Unlike the computed field it has no themed frame, and its border is
// drawn after the text.
class RPTextPainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr || record->kind != ObjectKind::Text) {
      return 0;
    }
    auto& part = record->KindPart<RPTextPart>();
    RPInstance& instance = service.Instance();
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    const Rect rect = service.ObjectWindowRect(gob);
    const auto border = static_cast<std::int16_t>(rpNumber(instance, part.border));
    if (!rpPaintsOffscreen(instance) && !context.NeedsPaint(service.InflateRectByBorder(border, rect)) &&
        !Underlined(instance, part.font)) {
      return 0;
    }
    RPPainterStateScope keep(context);
    if (part.font) {
      service.SelectFont(*part.font, context, false, false);
    }
    const int alignment = rpNumber(instance, part.alignment);
    const int escapement = EscapementOf(instance, part.font);
    // The background is set even for a selected object; the selected branch below then replaces
    // only the text colour and the background mode.
    service.SetBackground(service.EvaluateBackground(part.background), context, &rect,
                          rpObjectBackgroundPlacement(rect, alignment, escapement));
    const bool selected = IsObjectSelected(instance, *record);
    int blur = 0;
    int transparency = 0;
    if (selected) {
      service.SetTextColour(HighlightText(), context);
      dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    } else {
      service.SetTextColour(static_cast<std::uint32_t>(rpNumber(instance, part.colour)), context);
      blur = rpNumber(instance, part.effects.blur);
      transparency = rpNumber(instance, part.effects.transparency);
    }
    const std::u16string text = rpText(instance, part.text);
    // These flags depend on the selected font's height and on the print settings, and grid
    // presentations are told apart from the rest.
    const unsigned flags = rpTextObjectFlags(
        alignment, rect.Height(), dc.GetTextMetrics().height, rpIsPrinting(instance),
        instance.print.flags.Has(PrintFlag::ClipText), border,
        IsGridStyle(instance.presentationStyle) || instance.presentationStyle == PresentationStyle::GridTree);
    const bool fitted = record->flags.Has(ObjectFlag::HeightAutosize) || alignment == 3;
    rpDrawObjectText(service, context,
                     {.text = text,
                      .rect = rect,
                      .flags = flags,
                      .escapement = escapement,
                      .blur = blur,
                      .transparency = transparency,
                      .fitted = fitted,
                      .useReference = false,
                      .frame = static_cast<std::int16_t>(border),
                      .object = record});
    service.DrawBorder(context, record, rect, border, nullptr);
    return 1;
  }
};

}  // namespace

// Draws a cell's picture, taking it from the animation store when an entry matches the object, row
// and file name, and loading it otherwise. Only an animated picture painted outside printing gets
// a new entry, so still pictures are loaded on each paint.
void rpPaintPictureCell(RPPaintService& service, const RPObjectRecord* object, std::int32_t row,
                        std::u16string_view fileName, const Rect& rect) {
  RPInstance& instance = service.Instance();
  RPPaintContext& context = service.Context();
  platform::DeviceContext& dc = *context.dc;
  if (!rpPaintsOffscreen(instance) && !context.NeedsPaint(rect)) {
    return;
  }
  RPPictureStore& store = rpPictureStore(instance);
  // Read before an entry can be added below, so it tells whether the store had storage before this
  // paint.
  const bool hadStorage = store.HasStorage();
  int index = store.FindAnimatedPictureOf(object, row, fileName);
  std::shared_ptr<const platform::Picture> picture;
  if (index >= 0) {
    picture = store.Entry(index)->picture;
  } else {
    // While printing, the host's resource callback may name the picture to load.
    picture = rpLoadPicture({.fileName = instance.state.Has(State::Printing) ? rpResourceName(&instance, fileName)
                                                                             : std::u16string(fileName),
                             .width = rect.Width(),
                             .height = rect.Height(),
                             .libraryList = instance.libraryList});
  }
  if (!picture) {
    return;
  }
  // The picture is loaded for the cell's size and drawn over the whole cell.
  const Rect& at = rect;
  if (rpIsPrinting(instance) || !picture->IsAnimated()) {
    // A printed animation shows the frame its stored entry has reached, or frame 0 when it has
    // none.
    const RPAnimatedPictureEntry* entry = index >= 0 ? store.Entry(index) : nullptr;
    dc.DrawPicture(*picture, at, entry != nullptr ? entry->frame : 0);
    return;
  }
  if (index < 0) {
    index = store.AddAnimatedPicture(object, row, picture, fileName);
  }
  RPAnimatedPictureEntry* entry = store.Entry(index);
  if (entry == nullptr) {
    return;
  }
  // A due flag is cleared before the frame advances, so one request moves the picture by one frame
  // and further paints repeat it. Without a due frame, an entry whose delay is still 0 gets the
  // delay of its current frame.
  if (hadStorage && entry->frameDue) {
    entry->frameDue = false;
    RPPictureStore::AdvanceFrame(*entry);
  } else if (entry->frameDelay == 0) {
    entry->frameDelay = picture->FrameDelay(entry->frame);
  }
  dc.DrawPicture(*picture, at, entry->frame);
}

// The escapement counts tenths of a degree, and the sign flips for the background: 900 gives an
// angle of -90.
RPBackgroundPlacement rpObjectBackgroundPlacement(const Rect& rect, int alignment, int escapement) {
  RPBackgroundPlacement placement;
  rpAnchorPointOfRect(alignment, rect, placement.anchorX, placement.anchorY);
  placement.angle = -escapement * 0.1;
  return placement;
}

std::unique_ptr<IRPObjectPainter> rpMakeComputePainter() {
  return std::make_unique<RPComputePainter>();
}

std::unique_ptr<IRPObjectPainter> rpMakeTextPainter() {
  return std::make_unique<RPTextPainter>();
}

}  // namespace rp
