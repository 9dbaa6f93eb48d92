#pragma once
// The rules by which the object painters choose their text flags, their value kind and what a cell shows, kept
// apart from the drawing so that each rule reads (and is tested) on its own. Flags are those of
// platform::draw_text (the classic DrawText values, 0x1000 for justified text).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/gobs/edit_style_options.h"
#include "platform/draw/device_context.h"

namespace rp {

// Whether the word's style (its low byte) is `style`.
constexpr bool rpHasEditStyle(std::uint32_t editStyle, std::uint32_t style) {
  return edit_options::Style(editStyle) == style;
}

// The column's base flags: no prefix and word break, without word break for the auto-scrolling edits, and the
// external-leading flag for a column that uses the font's internal leading. A right-to-left column keeps word
// break as well.
unsigned rpColumnBaseTextFlags(std::uint32_t editStyle, bool rightToLeft, bool useInternalLeading);
// The flags of an alignment value: 1 right, 2 centre, 3 justified, anything else left.
unsigned rpAlignmentTextFlags(int alignment);
// A cell lower than one and a half lines (`lineHeight`) is drawn on one line whatever its word-wrap setting (its
// line breaks become blanks), and centred vertically while printing.
unsigned rpShortCellTextFlags(unsigned flags, int rectHeight, int lineHeight, bool printing);
// The margin a cell's text keeps from the side it is aligned to: two pixels at screen resolution, at least one
// device unit.
int rpCellTextMargin(int dpiX);
// Where a left- or right-aligned cell text is laid out: `rect` less `margin` on the side the text is aligned to,
// so that a right-aligned number never touches the left-aligned text of the next cell. Centred and justified
// text, a cell no wider than two margins, and a right-aligned text `textWidth` wide that would not fit beside the
// margin keep the whole rectangle: the margin never costs the leading digits of a number.
platform::Rect rpAlignedTextRect(const platform::Rect& rect, unsigned flags, int textWidth, int margin);
// A computed field's flags by its alignment: 0x812 right, 0x811 centre, 0x1810 justified, else 0x810.
unsigned rpComputeTextFlags(int alignment);
// A text object's flags: its alignment (no no-prefix flag, so "&" marks a mnemonic), one line or word break by
// its height, and, while printing a borderless text outside the grid styles, no clipping unless clip text is on.
unsigned rpTextObjectFlags(int alignment, int rectHeight, int lineHeight, bool printing, bool clipText, int border,
                           bool gridStyle);
// A button's flags: horizontal 0 centre, 1 left, 2 right (else centre); vertical 1 top, 2 bottom, 3 word break,
// else vertically centred on one line.
unsigned rpButtonTextFlags(int horizontal, int vertical);

// The value kinds a column shows beside the table column types: a code-table or drop-down display text, and an
// edit mask's text.
inline constexpr int kDisplayKindLookup = 16;
inline constexpr int kDisplayKindEditMask = 18;
// The kind of value a column shows: the lookup kind for a drop-down list or a code-table edit, and for a
// drop-down child without its arrow; the edit-mask kind for an edit mask with its data; else the column type.
int rpColumnValueKind(std::uint32_t editStyle, bool hasEditMaskData, int columnType);
// The data kind an edit mask reads a value as, by column type: numbers 2, datetime 5, date 3, time 4, decimal 6,
// everything else 1.
int rpEditMaskDataKind(int columnType);

// What a password column shows: one mask character for every character (a surrogate pair is one character).
inline constexpr char16_t kPasswordMask = u'*';
std::u16string rpMaskPassword(std::u16string_view text);

// The four areas of a button face: its picture, the picture when pressed, its text and the text when pressed;
// a pressed button moves its picture and text one unit right and down.
struct RPButtonAreas {
  platform::Rect picture, pressedPicture, text, pressedText;
};
RPButtonAreas rpButtonAreas(const platform::Rect& face, platform::Point unit);

}  // namespace rp
