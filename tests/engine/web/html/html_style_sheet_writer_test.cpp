/*
 * Checks the writer that turns cell styles into CSS classes. WriteStyleAttributes compares a
 * style's look with those met before, adds a rule to the sheet only for a new look, stores the
 * class in the style and appends the attributes to the body. WriteDocument then puts the finished
 * sheet in front of that body, so it comes after the cells. The tests read the sheet, the body or
 * the whole page, and also cover the declarations per browser, tab indexes and colour formatting.
 */
#include "engine/web/html/html_style_sheet_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/instance.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/html_writer_test_text.h"

namespace rp {
namespace {

using testing::Utf8;

// The number becomes the class suffix in upper-case hex, so 0x2A under the name my_obj gives
// my-obj2A.
RPCellStyle Style(std::uint32_t number) {
  RPCellStyle style;
  rpInitCellStyle(style);
  style.uniqueNumber = number;
  return style;
}

class StyleSheetWriter : public ::testing::Test {
 protected:
  std::string Sheet(const RPHTML32WithStyleSheet& writer) { return Utf8(writer.StyleSheet()); }
  RPInstance instance_;
};

TEST_F(StyleSheetWriter, EqualLooksShareTheRuleOfTheFirst) {
  RPHTML32WithStyleSheet writer(instance_, u"my_obj", true, false, false);
  RPCellStyle first = Style(0x2A);
  // Colours hold blue, green and red from the high byte to the low one, so 0x0000FF is written as
  // #ff0000.
  first.backgroundColour = 0x0000FF;
  RPCellStyle second = Style(0x2B);
  second.backgroundColour = 0x0000FF;
  second.x = 40;                     // position,
  second.rightToLeft = 1;            // direction
  second.widthGivenAsAttribute = 1;  // and a width attribute are not part of the look
  RPCellStyle other = Style(0x2C);
  other.backgroundColour = 0x00FF00;
  writer.WriteStyleAttributes(first, false, false);
  writer.WriteStyleAttributes(second, false, false);
  // With the last argument true the look is not recorded either: the page below has no rule for
  // this green.
  writer.WriteStyleAttributes(other, false, true);  // no class at all
  EXPECT_EQ(Utf8(first.className), "my-obj2A");
  EXPECT_EQ(Utf8(second.className), "my-obj2A");
  // Joining an earlier rule changes className only; the style keeps its own number.
  EXPECT_EQ(second.uniqueNumber, 0x2Au);
  EXPECT_EQ(Utf8(writer.Body()), " CLASS=my-obj2A CLASS=my-obj2A DIR=RTL");
  std::u16string page;
  writer.WriteDocument(page);
  EXPECT_EQ(Utf8(page),
            "<STYLE ID=\"my_obj_stylesheet\" TYPE=\"text/css\">\r\n<!--\r\n"
            ".my-obj2A{;background-color:#ff0000; width:100%}\r\n"
            "-->\r\n</STYLE>\r\n\r\n CLASS=my-obj2A CLASS=my-obj2A DIR=RTL");
}

TEST_F(StyleSheetWriter, DeclarationsFollowTheCellStyle) {
  struct Case {
    bool explorer, netscape, kfStyle;
    void (*setUp)(RPCellStyle&);
    const char* rule;  // the declarations between the braces
  };
  const Case cases[] = {
      {true, false, false, [](RPCellStyle& s) { s.transparentBackground = 1; }, ";background-color:transparent"},
      {false, false, false, [](RPCellStyle& s) { s.transparentBackground = 1; }, ""},
      {true, false, false,
       [](RPCellStyle& s) {
         // A background of -1 leaves out both background-color and the width:100% that came with
         // the painted one above, so the expected text holds only what the case sets.
         s.backgroundColour = -1;
         s.fontText = u"8pt Arial";
         s.textColour = 0x000080;
         s.fontWeight = 700;
         s.italic = 1;
         s.underline = 1;
         s.alignment = 1;
         s.overflowKind = 2;
       },
       ";OVERFLOW:hidden;COLOR:#800000;FONT:8pt Arial;FONT-STYLE:italic;FONT-WEIGHT:bold"
       ";TEXT-DECORATION:underline;TEXT-ALIGN:right"},
      {false, true, false,
       [](RPCellStyle& s) {
         s.backgroundColour = -1;
         // For Netscape the font text is split at its size: 8pt goes to font-size and Arial to
         // font-family, where Explorer gets one FONT declaration.
         s.fontText = u"8pt Arial";
         s.wordBreakKind = 1;
       },
       ";COLOR:#000000;font-size:8pt;font-family:Arial;FONT-STYLE:normal;FONT-WEIGHT:normal;TEXT-DECORATION:none"
       ";TEXT-ALIGN:left;WORD-BREAK:break-all"},
      {false, true, false,
       [](RPCellStyle& s) {
         s.backgroundColour = -1;
         // With no size in front, neither font-size nor font-family is written. The right-to-left
         // direction also drops the default TEXT-ALIGN:left.
         s.fontText = u"Arial";
         s.rightToLeft = 1;
       },
       ";COLOR:#000000;FONT-STYLE:normal;FONT-WEIGHT:normal;TEXT-DECORATION:none"},
      // A face from the data cannot leave its declaration, rule or style element.
      {true, false, false,
       [](RPCellStyle& s) {
         s.backgroundColour = -1;
         s.fontText = u"8pt \"x}body{color:red}</style><script>\"";
       },
       ";COLOR:#000000;FONT:8pt \"x\\7D body\\7B color:red\\7D \\3C /style\\3E \\3C script\\3E \";FONT-STYLE:normal"
       ";FONT-WEIGHT:normal;TEXT-DECORATION:none;TEXT-ALIGN:left"},
      {true, false, true,
       [](RPCellStyle& s) {
         s.backgroundColour = -1;
         s.borderKind = 5;
       },
       ";BORDER-STYLE:solid;BORDER-WIDTH:1px;BORDER-COLOR:#7a96df"},
      {true, false, false,
       [](RPCellStyle& s) {
         s.backgroundColour = -1;
         s.borderKind = 9;
         s.namedBorderWidth = 1;
         s.borderColour = 0x40000000;
         s.hidden = 1;
         s.cursorKind = 10;
       },
       ";BORDER-STYLE:ridge;BORDER-WIDTH:thin;BORDER-COLOR:window;VISIBILITY:hidden;cursor:pointer"},
      {true, false, false,
       [](RPCellStyle& s) {
         s.backgroundColour = -1;
         // Without a font text COLOR is normally left out, as in the border cases above; this flag
         // writes it all the same.
         s.alwaysWriteTextColour = 1;
         s.textColour = 0x123456;
         // Of three BORDER-STYLE values the last is the bottom side, so this kind draws a line
         // under the cell only.
         s.borderKind = 4;
         s.borderWidth = 2;
       },
       ";COLOR:#563412;BORDER-STYLE:none none solid;BORDER-WIDTH:2px"},
  };
  for (const Case& c : cases) {
    RPHTML32WithStyleSheet writer(instance_, u"rp", c.explorer, c.netscape, false);
    // Must come before WriteStyleAttributes, which builds the rule from this setting.
    writer.SetControlsAsKfStyle(c.kfStyle);
    RPCellStyle style = Style(1);
    c.setUp(style);
    writer.WriteStyleAttributes(style, false, false);
    const std::string sheet = Sheet(writer);
    const std::size_t open = sheet.find(".rp1{");
    ASSERT_NE(open, std::string::npos) << sheet;
    // Skips the five characters of the selector and its brace, then reads up to the brace that
    // ends the rule's line.
    EXPECT_EQ(sheet.substr(open + 5, sheet.find("}\r\n", open) - open - 5), c.rule);
    // The KF border is also written back into the caller's style; 0xDF967A is #7a96df in blue,
    // green, red order.
    if (c.kfStyle) {
      EXPECT_EQ(style.borderWidth, 1);
      EXPECT_EQ(style.borderColour, 0xDF967A);
    }
  }
}

TEST_F(StyleSheetWriter, TabIndexAndColours) {
  RPHTML32WithStyleSheet writer(instance_, u"rp", true, false, false);
  RPCellStyle style = Style(3);
  style.tabStop = TabStop::NotInSequence;
  // The second argument asks for TABINDEX. Below, the call that passes false and the one with
  // TabStop::None both write the class alone.
  writer.WriteStyleAttributes(style, true, false);
  style.tabStop = TabStop::Index;
  style.tabOrder = 32766;  // long pages count past 16 bits, through the numbers that once were marks
  writer.WriteStyleAttributes(style, true, false);
  style.tabOrder = 70000;
  writer.WriteStyleAttributes(style, true, false);
  writer.WriteStyleAttributes(style, false, false);
  style.tabStop = TabStop::None;
  writer.WriteStyleAttributes(style, true, false);
  EXPECT_EQ(Utf8(writer.Body()),
            " CLASS=rp3 TABINDEX=-32766 CLASS=rp3 TABINDEX=32766 CLASS=rp3 TABINDEX=70000 CLASS=rp3 CLASS=rp3");

  struct Case {
    std::uint32_t colour;
    bool explorer;
    const char* text;
  };
  // The top byte selects how a colour is read. Explorer gets system names such as buttonface,
  // while another browser gets a fixed value, #ffffff for 0x40000000. In 0x20123456 the top byte
  // drops out and the rest gives #563412.
  const Case cases[] = {
      {0x0000FF, true, "#ff0000"},    {0x04000000, true, "buttonface"}, {0x0800000D, true, "highlight"},
      {0x40000000, false, "#ffffff"}, {0x08000080, true, "#0000ff"},    {0x08000081, false, "#ff0000"},
      {0x08000082, true, "#800080"},  {0x08000099, true, "#ffffff"},    {0x20123456, true, "#563412"}};
  for (const Case& c : cases) {
    RPHTML32WithStyleSheet colours(instance_, u"rp", c.explorer, !c.explorer, false);
    std::u16string text;
    colours.FormatColor(c.colour, text);
    EXPECT_EQ(Utf8(text), c.text) << std::hex << c.colour;
  }
}

// A page with more looks than the writer keeps at hand, its cells taking them in turns: every look keeps the class
// of its first style, and its rule is written once.
TEST_F(StyleSheetWriter, ManyLooksInTurnsKeepTheirFirstClasses) {
  RPHTML32WithStyleSheet writer(instance_, u"p", true, false, false);
  constexpr int kLooks = 11;
  // Builds a fresh style on every call, so a class can only be found again through the look, not
  // through a className left from before.
  const auto ask = [&](int look, std::uint32_t number) {
    RPCellStyle style = Style(number);
    // Gives each look its own grey, for example 0x030303 for look 3.
    style.backgroundColour = 0x010101 * look;
    writer.WriteStyleAttributes(style, false, false);
    return Utf8(style.className);
  };
  const auto firstClass = [](int look) {
    char name[16];
    std::snprintf(name, sizeof name, "p%X", 0x100 + look);
    return std::string(name);
  };
  for (int look = 0; look < kLooks; ++look) EXPECT_EQ(ask(look, 0x100 + look), firstClass(look));
  // Both orders ask with numbers from 0x500 up, so a look that was wrongly taken as new would
  // show: look 5 would get p505 instead of p105. The second order also repeats looks at short and
  // long distances.
  const int orders[][kLooks] = {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {0, 5, 0, 10, 5, 1, 10, 0, 2, 9, 3}};
  for (const auto& order : orders) {
    for (const int look : order) EXPECT_EQ(ask(look, 0x500 + look), firstClass(look)) << look;
  }
  std::u16string page;
  writer.WriteDocument(page);
  const std::string text = Utf8(page);
  std::size_t rules = 0;
  // A rule starts its line with a dot, while the class attributes in the body have none, so only
  // rules are counted.
  for (std::size_t at = text.find("\r\n.p"); at != std::string::npos; at = text.find("\r\n.p", at + 1)) ++rules;
  EXPECT_EQ(rules, static_cast<std::size_t>(kLooks)) << text;
}

}  // namespace
}  // namespace rp
