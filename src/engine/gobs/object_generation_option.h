#pragma once
// What syntax generation's TEXT and COLUMN option groups (engine/generate/) set from a word of an object's
// attribute rows: the generated texts' or columns' setting of that name, or nothing (the word is no option of the
// groups). A row of the text kind, the column kind, the background, the font or the column's edit styles names its
// option; the group that reads the word decides whose setting it is (a text's colour or a column's).

#include <cstdint>

namespace rp {

enum class RPObjectGenerationOption : std::uint8_t {
  None,
  Colour,
  Alignment,
  Border,
  BackgroundColour,
  BackgroundMode,
  // The edit style's yes/no options, of the columns alone.
  AutoHScroll,
  AutoSelect,
  AutoVScroll,
  FocusRectangle,
  // The font description, of either group.
  FontCharset,
  FontFace,
  FontFamily,
  FontHeight,
  FontItalic,
  FontPitch,
  FontStrikethrough,
  FontUnderline,
  FontWeight,
  FontWidth,
};

}  // namespace rp
