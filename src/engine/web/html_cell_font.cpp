// The font part of a cell: font attributes, text and background colours, alignment and the CSS font text.

#include <fmt/format.h>

#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/attribute_values.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

// The generic family a family code names; fixed pitch without one gives the monospace family.
std::u16string_view GenericFamily(std::int32_t family, std::int32_t pitch) {
  switch (family) {
    case 1:
    case 3:
      return u", serif";
    case 2:
      return u", sans-serif";
    case 4:
      return u", cursive";
    case 5:
      return u", fantasy";
    default:
      return pitch == 1 ? u", monospace" : u"";
  }
}

}  // namespace

namespace {

bool IsConstant(const AttrRef& holder) {
  return holder == nullptr || holder->expression == nullptr;
}

}  // namespace

// Most cells of a page take their font, alignment and background from holders without expressions: what those
// give is kept with the holders and the colours it was asked for, and handed to every cell that asks again. The
// columns of a row ask in turn, so the search starts behind the last look found.
void RPHTMLRenderer::SetCellFont(RPCellStyle& cell, const RPFontRecord* font, const RPGobBackground* background,
                                 RPAttrValue* alignment, std::uint32_t textColour, std::uint32_t colourBeneath) {
  const std::size_t known = cellLooks_.size();
  lastCellLook_ = static_cast<std::size_t>(-1);
  for (std::size_t k = 0; k < known; ++k) {
    const std::size_t i = (nextCellLook_ + k) % known;
    const CellLook& look = cellLooks_[i];
    if (look.font != font || look.background != background || look.alignment != alignment ||
        look.askedTextColour != textColour || look.colourBeneath != colourBeneath) {
      continue;
    }
    nextCellLook_ = i + 1;
    if (font != nullptr) {
      lastCellLook_ = i;
      cell.italic = look.italic;
      cell.underline = look.underline;
      cell.strikeOut = look.strikeOut;
      cell.fontWeight = look.fontWeight;
    }
    cell.alignment = look.cellAlignment;
    cell.textColour = look.textColour;
    cell.backgroundColour = look.backgroundColour;
    cell.transparentBackground = look.transparentBackground;
    cell.fontHeight = look.fontHeight;
    cell.averageCharWidth = look.averageCharWidth;
    cell.fontText = look.fontText;
    return;
  }
  EvaluateCellFont(cell, font, background, alignment, textColour, colourBeneath);
  const bool constant =
      (font == nullptr || (IsConstant(font->face) && IsConstant(font->family) && IsConstant(font->height) &&
                           IsConstant(font->pitch) && IsConstant(font->italic) && IsConstant(font->underline) &&
                           IsConstant(font->strikethrough) && IsConstant(font->weight))) &&
      (alignment == nullptr || alignment->expression == nullptr) &&
      (background == nullptr || (IsConstant(background->mode) && IsConstant(background->colour)));
  constexpr std::size_t kMostKept = 64;
  if (!constant || known >= kMostKept) return;
  if (font != nullptr) lastCellLook_ = cellLooks_.size();
  CellLook& look = cellLooks_.emplace_back();
  look.font = font;
  look.background = background;
  look.alignment = alignment;
  look.askedTextColour = textColour;
  look.colourBeneath = colourBeneath;
  look.italic = cell.italic;
  look.underline = cell.underline;
  look.strikeOut = cell.strikeOut;
  look.fontWeight = cell.fontWeight;
  look.cellAlignment = cell.alignment;
  look.textColour = cell.textColour;
  look.backgroundColour = cell.backgroundColour;
  look.transparentBackground = cell.transparentBackground;
  look.fontHeight = cell.fontHeight;
  look.averageCharWidth = cell.averageCharWidth;
  look.fontText = cell.fontText;
}

std::int32_t RPHTMLRenderer::CellLineHeight(const RPCellStyle& cell) {
  CellLook* look = lastCellLook_ < cellLooks_.size() ? &cellLooks_[lastCellLook_] : nullptr;
  if (look != nullptr && look->lineHeight > 0) return look->lineHeight;
  std::int32_t spaceWidth = 0, lineHeight = 0;
  if (!MeasureText(cell, u" ", spaceWidth, lineHeight) || lineHeight <= 0) lineHeight = cell.fontHeight;
  if (lineHeight <= 0) lineHeight = 1;
  if (look != nullptr) look->lineHeight = lineHeight;
  return lineHeight;
}

void RPHTMLRenderer::EvaluateCellFont(RPCellStyle& cell, const RPFontRecord* font, const RPGobBackground* background,
                                      RPAttrValue* alignment, std::uint32_t textColour, std::uint32_t colourBeneath) {
  RPInstance& instance = *instance_;
  TextRef faceText;
  std::int32_t family = 0, height = 0, pitch = 0;
  if (font != nullptr) {
    if (font->face != nullptr) faceText = rpEvalStrAttr(instance, font->face.get());
    family = EvaluateNumber(font->family.get());
    height = static_cast<std::int16_t>(EvaluateNumber(font->height.get()));
    pitch = EvaluateNumber(font->pitch.get());
    cell.italic = static_cast<std::int16_t>(EvaluateNumber(font->italic.get()));
    cell.underline = static_cast<std::int16_t>(EvaluateNumber(font->underline.get()));
    cell.strikeOut = static_cast<std::int16_t>(EvaluateNumber(font->strikethrough.get()));
    cell.fontWeight = static_cast<std::int16_t>(EvaluateNumber(font->weight.get()));
  }
  // No height is the default font, which the painter draws 9 points high: without a size the inputs would be as
  // many characters wide as the object is units wide.
  if (height == 0) height = -9;

  std::int32_t align = EvaluateNumber(alignment);
  if (align > 3 || align < 0) align = 0;
  cell.alignment = static_cast<std::int16_t>(align);

  cell.textColour = rpResolveColour(textColour);

  // The background: transparent, or the object's colour; a transparent one shows the colour beneath, or the
  // instance's background when that is transparent too.
  bool transparent = background == nullptr || EvaluateNumber(background->mode.get()) == 1;
  if (!transparent) {
    // An object without a background colour has a white one, as it is painted.
    const std::uint32_t colour = background->colour != nullptr
                                     ? static_cast<std::uint32_t>(EvaluateNumber(background->colour.get()))
                                     : 0xFFFFFFu;
    if (rpIsTransparentColour(colour)) {
      transparent = true;
    } else {
      cell.backgroundColour = rpResolveColour(colour);
    }
  }
  if (transparent) {
    cell.backgroundColour = rpIsTransparentColour(colourBeneath) ? rpResolveColour(instance.backgroundSettings.colour)
                                                                 : rpResolveColour(colourBeneath);
  }
  cell.transparentBackground = transparent ? 1 : 0;

  // The size in points, then the font height in output units (screen pixels in pixel units).
  std::int32_t points = 0;
  if (height > 0) {
    Writer().RestoreDeviceResolution();
    const std::int32_t pixels = rpUnitsToPixelsY(instance, height);
    const std::int32_t dpi = instance.resolution.screenDpiY > 0 ? instance.resolution.screenDpiY : 1;
    points = pixels * 72 / dpi;
    Writer().ApplyOutputResolution();
  } else {
    points = -height;
  }
  const bool pixelUnits = instance.units == Units::Pixels;
  if (pixelUnits) Writer().RestoreDeviceResolution();
  const std::int32_t resolution = instance.resolution.screenDpiY;
  std::int32_t fontHeight = points * resolution / 72;
  if (pixelUnits) Writer().ApplyOutputResolution();
  // A height in units was converted with the zooms applied; a height in points is scaled here, once.
  if (height <= 0) rpWebZoomFontSize(instance, points, fontHeight);
  cell.fontHeight = fontHeight;
  cell.averageCharWidth = fontHeight * (genArgs_->isNetscape ? 90 : 60) / 100;

  cell.fontText = CellFontTextOf(points, family, pitch, faceText.View());
}

// "10pt Arial, sans-serif" for Netscape, the face quoted for other browsers; the tag writer escapes the text for
// its style rule. A page has few fonts: each text is made once and found again by its parts.
const std::u16string& RPHTMLRenderer::CellFontTextOf(std::int32_t points, std::int32_t family, std::int32_t pitch,
                                                     std::u16string_view face) {
  return cellFontTexts_.Of(points, family, pitch, face, genArgs_->isNetscape);
}

std::u16string rpCssFontText(std::int32_t points, std::int32_t family, std::int32_t pitch, std::u16string_view face,
                             bool netscape) {
  const std::string size = fmt::format("{}pt ", points);
  std::u16string text(size.begin(), size.end());
  if (netscape) {
    text += face;
  } else {
    text += u'"';
    text += face;
    text += u'"';
  }
  text += GenericFamily(family, pitch);
  return text;
}

}  // namespace rp
