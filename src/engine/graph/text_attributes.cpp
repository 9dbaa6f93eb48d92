// The exchange record of a text object.

#include <algorithm>
#include <optional>
#include <string>

#include "engine/graph/display_attributes.h"
#include "engine/graph/text.h"
#include "recordpane/graph.h"

namespace rp {

namespace {

// The result points into the string's own buffer, so it is good only until that string is changed
// or destroyed.
const RPChar* AsHostText(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Null and empty text both give an empty string. A caller that must tell them apart tests the
// pointer itself, as SetDisplayAttributes does.
std::u16string FromHostText(const RPChar* text) {
  std::u16string result;
  if (text == nullptr) return result;
  for (; *text != 0; ++text) result += static_cast<char16_t>(*text);
  return result;
}

}  // namespace

// The record borrows `format` and `displayExpression` from this object: the caller neither frees
// them nor uses them after the text has changed.
void BGRText::GetDisplayAttributes(::BGRTextAttributes& record) const {
  record.alignment = static_cast<std::uint32_t>(alignment);
  record.autosize = autosize;
  // An autosized text reports height 0 whatever height it stores. The text page therefore asks
  // BGR_GetFontHeight for the height it shows.
  record.font.height = autosize != 0 ? 0 : font.height;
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
  // Clearing the whole array first ends the name with a zero, because at most kFaceNameLength - 1
  // units are copied over it.
  std::fill(std::begin(record.font.faceName), std::end(record.font.faceName), RPChar{0});
  const std::size_t faceLength = std::min<std::size_t>(font.faceName.size(), BGRLogFont::kFaceNameLength - 1);
  std::copy_n(font.faceName.begin(), faceLength, record.font.faceName);
  record.format = AsHostText(format);
  record.displayExpression = AsHostText(displayExpression);
  record.textColor = attributes ? attributes->Color(BGRColourRole::Foreground) : 0;
  record.backColor = attributes ? attributes->Color(BGRColourRole::Background) : 0;
  record.pattern = static_cast<std::uint16_t>(attributes ? attributes->Pattern() : 0);
}

// A null `format` or `displayExpression` leaves the current one in place, while an empty string
// counts as a new value.
void BGRText::SetDisplayAttributes(const ::BGRTextAttributes& record, std::optional<BGRDataType> newDataType) {
  // The record's texts may point into this very text object (a record read, changed and given back): copied first.
  const std::optional<std::u16string> newFormat =
      record.format ? std::optional<std::u16string>(FromHostText(record.format)) : std::nullopt;
  const std::optional<std::u16string> expression =
      record.displayExpression ? std::optional<std::u16string>(FromHostText(record.displayExpression)) : std::nullopt;
  // A code above Right becomes Left, for example the 99 that bgrAlignmentOfName gives for an
  // unknown name.
  alignment = record.alignment <= static_cast<std::uint32_t>(BGRAlignment::Right)
                  ? static_cast<BGRAlignment>(record.alignment)
                  : BGRAlignment::Left;
  autosize = record.autosize;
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
  font.faceName.clear();
  // The count limit stops the read inside the array even when the name has no closing zero.
  for (int i = 0; i < BGRLogFont::kFaceNameLength - 1 && record.font.faceName[i] != 0; ++i) {
    font.faceName += static_cast<char16_t>(record.font.faceName[i]);
  }
  if (newFormat) SetValueFormat(&*newFormat, newDataType, true);
  if (expression && *expression != displayExpression) SetDisplayExpression(&*expression);
  // A new object replaces the shared one, so another holder of the old pointer sees no change. The
  // record has no shade, so the present shade is carried over.
  attributes = std::make_shared<BGRDisplayAttributes>(
      record.textColor, record.backColor, attributes ? attributes->Color(BGRColourRole::Shade) : 0, record.pattern);
}

}  // namespace rp
