// The font part of an XHTML cell.

#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/attribute_values.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "platform/text/font_alias.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

std::int32_t Number(RPInstance& instance, const AttrRef& attribute) {
  return attribute != nullptr ? rpEvalNumAttr(instance, attribute.get()) : 0;
}

}  // namespace

void rpXHTMLFontStyle(RPXHTMLRenderer& renderer, RPCellStyle& cell, const RPFontRecord* font,
                      const RPGobBackground* background, RPAttrValue* alignment, std::uint32_t textColour,
                      std::uint32_t defaultBackground) {
  const RPXHTMLGenArgs* args = renderer.Arguments();
  RPInstance* in = renderer.Instance();
  if (args == nullptr || in == nullptr || args->dataIsland) return;
  RPInstance& instance = *in;

  TextRef face;
  std::int32_t family = 0, height = 0, pitch = 0;
  if (font != nullptr) {
    if (font->face != nullptr) face = rpEvalStrAttr(instance, font->face.get());
    height = static_cast<std::int16_t>(Number(instance, font->height));
    family = Number(instance, font->family);
    pitch = Number(instance, font->pitch);
    cell.italic = Number(instance, font->italic) != 0;
    cell.underline = Number(instance, font->underline) != 0;
    cell.strikeOut = Number(instance, font->strikethrough) != 0;
    cell.fontWeight = static_cast<std::int16_t>(Number(instance, font->weight));
  }
  // No height is the default font, which the painter draws 9 points high: a size of 0 would hide the text.
  if (height == 0) height = -9;
  std::int32_t align = alignment != nullptr ? rpEvalNumAttr(instance, alignment) : 0;
  if (align > 3 || align < 0) align = 0;
  cell.alignment = static_cast<std::int16_t>(align);
  cell.textColour = static_cast<std::int32_t>(rpResolveColour(textColour));

  bool transparent = background == nullptr || Number(instance, background->mode) == 1;
  std::uint32_t colour = 0;
  if (!transparent) {
    colour =
        background->colour != nullptr ? static_cast<std::uint32_t>(Number(instance, background->colour)) : 0xFFFFFFu;
    if (rpIsTransparentColour(colour)) transparent = true;
  }
  if (transparent) {
    colour = rpIsTransparentColour(defaultBackground) ? instance.backgroundSettings.colour : defaultBackground;
  }
  std::uint32_t resolved = rpResolveColour(colour);
  // A colour of 0 reads as no background: an opaque black is kept as the next colour to it.
  if (resolved == 0 && !transparent) resolved = 1;
  cell.backgroundColour = static_cast<std::int32_t>(resolved);
  cell.transparentBackground = transparent;

  // The size in points; the font height in output units.
  const std::int32_t dpi = instance.resolution.screenDpiY > 0 ? instance.resolution.screenDpiY : 96;
  std::int32_t points = height > 0 ? rpUnitsToPixelsY(instance, height) * 72 / dpi : -height;
  const bool pixelUnits = instance.units == Units::Pixels;
  std::int32_t fontHeight = pixelUnits ? points * dpi / 72 : points * 1000 / 72;
  // A height in units was converted with the zooms applied; a height in points is scaled here, once.
  if (height <= 0) rpWebZoomFontSize(instance, points, fontHeight);
  cell.fontHeight = fontHeight;
  cell.averageCharWidth = fontHeight * (args->isNetscape ? 90 : 60) / 100;
  if (face.View().empty()) {
    // No face is the face the painter draws then, chosen by family and pitch; the generic family stands behind it
    // for browsers without it.
    int bits = family == 1   ? platform::font_pitch::kRoman
               : family == 2 ? platform::font_pitch::kSwiss
               : family == 3 ? platform::font_pitch::kModern
               : family == 4 ? platform::font_pitch::kScript
               : family == 5 ? platform::font_pitch::kDecorative
                             : platform::font_pitch::kDontCare;
    if (pitch == 1) bits |= platform::font_pitch::kFixed;
    const std::u16string drawn = runtime::Utf8ToUtf16(platform::ResolveFontFamily(u"", bits));
    cell.fontText = rpCssFontText(points, family, pitch, drawn, args->isNetscape);
    if ((family < 1 || family > 5) && pitch != 1) cell.fontText += u", sans-serif";
    return;
  }
  cell.fontText = renderer.CssFontTextOf(points, family, pitch, face.View());
}

const std::u16string& RPXHTMLRenderer::CssFontTextOf(std::int32_t points, std::int32_t family, std::int32_t pitch,
                                                     std::u16string_view face) {
  return fontTexts_.Of(points, family, pitch, face, genArgs_->isNetscape);
}

}  // namespace rp
