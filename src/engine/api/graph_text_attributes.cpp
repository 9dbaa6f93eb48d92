/*
 * Moves a graph text's settings between the text object and the flat record that the exports
 * exchange. Reading fills the record with plain values and with pointers into the text's own
 * strings; writing copies the values back and passes the format and expression through the text's
 * setters. Because those pointers go stale when the text's strings change, the kept form of the
 * record holds copies to write from.
 */
#include "engine/api/graph_text_attributes.h"

#include <algorithm>
#include <memory>

#include "engine/graph/display_attributes.h"

namespace rp {

void bgrGetTextAttributes(BGRText& text, BGRTextAttributes& record) {
  record.alignment = text.alignment;
  record.autosize = text.autosize;
  const BGRLogFont& font = text.font;
  record.font.height = text.autosize != 0 ? 0 : font.height;
  record.font.width = font.width;
  record.font.escapement = font.escapement;
  record.font.orientation = font.orientation;
  record.font.weight = font.weight;
  record.font.italic = font.italic;
  record.font.underline = font.underline;
  record.font.strikeOut = font.strikeOut;
  record.font.charSet = font.charSet;
  record.font.outPrecision = font.outPrecision;
  record.font.clipPrecision = font.clipPrecision;
  record.font.quality = font.quality;
  record.font.pitchAndFamily = font.pitchAndFamily;
  // The name is cleared first so that it ends in zeros: at most 31 units are copied over it, so
  // "Arial" fills five and a 40-unit name is cut to its first 31.
  std::fill(std::begin(record.font.faceName), std::end(record.font.faceName), 0);
  std::copy_n(font.faceName.begin(), std::min<std::size_t>(font.faceName.size(), 31), record.font.faceName);
  record.format = reinterpret_cast<const RPChar*>(text.format.c_str());
  record.displayExpression = reinterpret_cast<const RPChar*>(text.displayExpression.c_str());
  // A text without a look of its own reads as colours and pattern 0.
  const BGRDisplayAttributes* look = text.attributes.get();
  record.textColor = look ? look->Color(BGRColourRole::Foreground) : 0;
  record.backColor = look ? look->Color(BGRColourRole::Background) : 0;
  record.pattern = static_cast<std::uint16_t>(look ? look->Pattern() : 0);
}

// The record is first copied whole, pointers included, and then each pointer that is set is turned
// to a string held here. A null pointer stays null, which bgrSetTextAttributes takes as "leave
// this one as it is".
BGRKeptTextAttributes::BGRKeptTextAttributes(const BGRTextAttributes& source) : record(source) {
  if (source.format != nullptr) {
    format = reinterpret_cast<const char16_t*>(source.format);
    record.format = reinterpret_cast<const RPChar*>(format.c_str());
  }
  if (source.displayExpression != nullptr) {
    expression = reinterpret_cast<const char16_t*>(source.displayExpression);
    record.displayExpression = reinterpret_cast<const RPChar*>(expression.c_str());
  }
}

void bgrSetTextAttributes(BGRText& text, const BGRTextAttributes& record, std::uint32_t dataType) {
  text.alignment = record.alignment <= bgr_alignment::kRight ? record.alignment : bgr_alignment::kLeft;
  text.autosize = record.autosize;
  BGRLogFont& font = text.font;
  font.height = record.font.height;
  font.width = record.font.width;
  font.escapement = record.font.escapement;
  font.orientation = record.font.orientation;
  font.weight = record.font.weight;
  font.italic = record.font.italic;
  font.underline = record.font.underline;
  font.strikeOut = record.font.strikeOut;
  font.charSet = record.font.charSet;
  font.outPrecision = record.font.outPrecision;
  font.clipPrecision = record.font.clipPrecision;
  font.quality = record.font.quality;
  font.pitchAndFamily = record.font.pitchAndFamily;
  const RPChar* face = record.font.faceName;
  // The search stops after 31 units, so a name that fills the field without a closing zero is
  // still read within bounds.
  font.faceName.assign(face, std::find(face, face + 31, RPChar{0}));
  if (record.format != nullptr) {
    // Copied before the call because the record's pointer may lead into text.format itself, which
    // the setter may replace.
    std::u16string format(reinterpret_cast<const char16_t*>(record.format));
    text.SetValueFormat(&format, dataType, true);
  }
  if (record.displayExpression != nullptr) {
    std::u16string expression(reinterpret_cast<const char16_t*>(record.displayExpression));
    if (expression != text.displayExpression) text.SetDisplayExpression(&expression);
  }
  // The changes go to a fresh copy of the look, so another holder of the old one does not see
  // them. A text without a look starts from the defaults given here.
  auto look = text.attributes ? std::make_shared<BGRDisplayAttributes>(*text.attributes)
                              : std::make_shared<BGRDisplayAttributes>(0, 0xFFFFFF, 0x7F7F7F, 0);
  look->SetColor(BGRColourRole::Foreground, record.textColor);
  look->SetColor(BGRColourRole::Background, record.backColor);
  look->SetFill(record.pattern);
  text.attributes = look;
}

}  // namespace rp
