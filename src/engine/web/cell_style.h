#pragma once
// The cell style: geometry, colours, font, border and flags of one element that a renderer writes. The cell
// preparation fills it for every element; the tag writers read it (and may change it: the first style of a class
// key fixes its rule).

#include <cstdint>
#include <string>

namespace rp {

// How an element takes part in the tab sequence. The tab index itself is a 32-bit value that may take any number
// on a long page; whether it counts is said here, never by a reserved number.
enum class TabStop : std::int8_t {
  None,           // no tab index is written
  Index,          // tabOrder holds the element's tab index
  NotInSequence,  // the object is out of the tab sequence: written read-only / without a tab stop
  ClientDefined,  // the object's client definition is on the page; the client sets its tab index
};

struct RPCellStyle {
  bool rightToLeft = false;
  std::int32_t textColour = 0;        // colour word; -1 none
  std::int32_t backgroundColour = 0;  // colour word; -1 no declaration
  std::uint32_t uniqueNumber = 0;     // numbers generated class names
  // Output units; -1 not set.
  std::int32_t x = -1, y = -1, width = -1, height = -1;
  std::int32_t zOrder = 0;  // 0 none
  std::int32_t fontHeight = -1;
  std::int32_t averageCharWidth = -1;
  std::int32_t borderWidth = -1;      // pixels; -1: namedBorderWidth holds
  std::int32_t namedBorderWidth = 3;  // 0 medium, 1 thin, 2 thick, 3 none
  std::int32_t borderColour = -1;     // -1 none
  std::int32_t codePage = 1252;
  std::int16_t alignment = 0;   // 0 left, 1 right, 2 centre
  std::int16_t fontWeight = 0;  // above 500 bold
  std::int32_t tabOrder = 0;    // meaningful when tabStop is Index
  TabStop tabStop = TabStop::None;
  std::int16_t borderKind = -1;  // -1 unset
  std::int16_t lineCount = -1;   // rows of a text area
  bool italic = false, underline = false, strikeOut = false;
  bool transparentBackground = false;
  bool fixedBand = false;  // set by the table regions to their fixed-band flag
  bool absolutelyPositioned = true;
  bool enabled = true;
  bool readOnly = false;
  bool multiLine = false;
  bool collapseBorders = false;
  bool widthInPercent = false;
  bool hidden = false;
  std::int32_t cursorKind = 0;         // 0 to 24
  std::int32_t overflowKind = 6;       // 1 scroll, 2 hidden, 3 auto, 4 horizontal scroll, 5 vertical scroll, 6 none
  std::int32_t wordBreakKind = 3;      // 1 break-all, 2 keep-all, 3 none
  std::int32_t verticalAlignment = 4;  // 0 baseline, 1 bottom, 3 top, 4 none
  std::u16string fontText;             // CSS font text
  std::u16string className;
  bool widthGivenAsAttribute = false;
  bool alwaysWriteTextColour = false;
  bool keepPageBackground = false;
  bool keepSpaces = false;    // blanks of the value text are kept when it is escaped
  bool classNameSet = false;  // className already holds the class
  bool noCssRule = false;     // no style rule is made for this element
  std::int32_t growth = 0;    // output units an object needs beyond its design height (nested reports)
};

// Resets every field of `style` to the values above, with a fresh unique number.
void rpInitCellStyle(RPCellStyle& style);
// Gives a copy of a style a fresh unique number of its own.
void rpRenumberCellStyle(RPCellStyle& style);
// The border width a page in thin-border mode gives a cell for its border kind: kinds 1 and 3 and a cell without
// a border keep theirs, kinds 2 and 4 take 1 pixel, the others the named thin width under Internet Explorer and
// 2 pixels elsewhere.
void rpSetThinBorderWidth(RPCellStyle& style, bool internetExplorer);

}  // namespace rp
