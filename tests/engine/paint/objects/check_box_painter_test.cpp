/*
 * Checks check boxes in two layers: plain functions that turn an item into a state, a click into
 * the next value and a cell into a label rectangle, and the painting built on them. Painting is
 * judged through a recorder, whose list of calls is searched by name, or through a raster, whose
 * pixels are read back. Style() supplies the column style for the tests that need one.
 */
#include "engine/paint/objects/check_box_painter.h"

#include <gtest/gtest.h>

#include "engine/gobs/column_gob.h"
#include "platform/text/font.h"

namespace rp {
namespace {

using platform::Rect;

// An absent `off` or `other` means the style has no such value, which is different from an empty
// string: the click test passes u"" to get an other value that exists but is skipped.
RPColumnCheckBoxRecord Style(std::optional<std::u16string> off, std::optional<std::u16string> other = std::nullopt) {
  RPColumnCheckBoxRecord style;
  style.text = u"Active";
  style.on = u"Y";
  style.off = std::move(off);
  style.other = std::move(other);
  return style;
}

TEST(CheckBox, StateOfTheItem) {
  const auto twoState = Style(u"N");
  const auto threeState = Style(u"N", u"?");
  const auto noOff = Style(std::nullopt);
  struct Case {
    // Points at the styles declared above, so these must be named locals that outlive the table.
    const RPColumnCheckBoxRecord* style;
    bool three;
    std::optional<std::u16string_view> item;
    RPCheckState state;
  };
  const Case cases[] = {
      {&twoState, false, u"Y", RPCheckState::On},
      {&twoState, false, u"N", RPCheckState::Off},
      {&twoState, false, u"x", RPCheckState::Off},  // no match: off when there is an off value
      {&twoState, false, u"y", RPCheckState::Off},  // compared exactly
      {&noOff, false, u"x", RPCheckState::On},      // else on
      {&threeState, true, u"?", RPCheckState::Other},
      {&threeState, false, u"?", RPCheckState::Off},
      {&twoState, false, std::nullopt, RPCheckState::Off},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpCheckBoxState(*c.style, c.three, c.item), c.state);
  }
}

// Matching here ignores case, unlike the exact comparison for the state: "n" is taken as the off
// value and moves on to "?". A null item matches nothing and starts the cycle at the on value.
TEST(CheckBox, ClicksCycleTheValue) {
  const auto threeState = Style(u"N", u"?");
  const auto emptyOther = Style(u"N", u"");
  const auto noOff = Style(std::nullopt);
  using V = std::optional<std::u16string>;
  EXPECT_EQ(rpCheckBoxNextValue(threeState, true, u"Y"), V(u"N"));
  EXPECT_EQ(rpCheckBoxNextValue(threeState, true, u"n"), V(u"?"));  // case does not matter
  EXPECT_EQ(rpCheckBoxNextValue(threeState, true, u"?"), V(u"Y"));
  EXPECT_EQ(rpCheckBoxNextValue(emptyOther, true, u"N"), V(u"Y"));   // an empty other value is skipped
  EXPECT_EQ(rpCheckBoxNextValue(noOff, false, u"Y"), std::nullopt);  // checked without an off value: nothing
  EXPECT_EQ(rpCheckBoxNextValue(threeState, true, std::nullopt), V(u"Y"));
}

TEST(CheckBox, LabelRectangle) {
  const Rect cell{10, 10, 210, 40};
  EXPECT_EQ(rpCheckBoxTextRect(cell, u"", 14, 50, 13, 0, false), std::nullopt);
  // The label starts after the 13-pixel box and a 6-pixel gap: 10 + 13 + 6 = 29, and 29 + 50 = 79.
  // Its height is the text's 14 pixels, not the cell's 30.
  EXPECT_EQ(rpCheckBoxTextRect(cell, u"Active", 14, 50, 13, 0, false), (Rect{29, 10, 79, 24}));
  // With the text on the left, box and gap are taken from the right end, so a 500-pixel text is
  // cut at 210 - 13 - 6 = 191.
  EXPECT_EQ(rpCheckBoxTextRect(cell, u"Active", 14, 500, 13, check_flags::kLeftText, false), (Rect{10, 10, 191, 24}));
  EXPECT_EQ(rpCheckBoxTextRect(cell, u"Active", 14, 50, 13, 0, true), (Rect{160, 10, 210, 24}));
}

TEST(CheckBox, LabelLessCentredBoxSitsInTheMiddle) {
  auto dc = platform::DeviceContext::CreateRecorder();
  RPCellPaint paint{.dc = *dc, .printing = true, .opaque = false};
  RPColumnCheckBoxRecord style = Style(u"N");
  style.text.reset();
  rpPaintCheckBox(paint, style, 0x4 | check_flags::kScale, u"Y", false, true, {0, 0, 100, 20}, 13);
  bool boxSeen = false;
  for (const auto& call : dc->Recorded()) {
    if (call.name == "Rectangle") {
      // Centred across the cell: (100 - 13) / 2 = 43, and 43 + 13 = 56. Vertically the box stays
      // at the top.
      EXPECT_EQ(call.arguments, (std::vector<std::string>{"43", "0", "56", "13"}));
      boxSeen = true;
    }
  }
  // Without this the test would pass when no rectangle is drawn at all, since the loop would then
  // compare nothing.
  EXPECT_TRUE(boxSeen);
}

TEST(CheckBox, PrintedBoxScalesToThePrinter) {
  // 13 pixels at 96 dpi are ceil(13 * 600 / 96) = 82 pixels at 600 dpi, with a pen of 600 / 96 = 6 pixels.
  auto dc = platform::DeviceContext::CreateRecorder(600);
  RPCellPaint paint{.dc = *dc, .printing = true};
  rpDrawCheckBox(paint, 0, RPCheckState::On, 80, {100, 100, 900, 200}, 0, true, false, false);
  ASSERT_FALSE(dc->Recorded().empty());
  bool framed = false;
  for (const auto& call : dc->Recorded()) {
    if (call.name == "Rectangle") {
      // The box covers 100 to 182; half of the 6-pixel pen is 3, which gives 103 and 182 - 3 =
      // 179.
      EXPECT_EQ(call.arguments, (std::vector<std::string>{"103", "103", "179", "179"}));  // inset by half a pen
      framed = true;
    }
  }
  EXPECT_TRUE(framed);
}

TEST(CheckBox, ScreenBoxShowsTheMarkOnlyWhenOn) {
  for (const auto state : {RPCheckState::On, RPCheckState::Off}) {
    auto dc = platform::DeviceContext::CreateRaster(120, 20);
    dc->SelectFont(platform::Font::Create({.face = u"Liberation Sans", .height = -11}));
    RPCellPaint paint{.dc = *dc, .textColour = 0, .backgroundColour = 0xFFFFFF};
    rpPaintCheckBox(paint, Style(u"N"), 0x4, state == RPCheckState::On ? u"Y" : u"N", false, false, {0, 0, 120, 20},
                    13);
    // The point (5, 7) from the box's corner lies on the stroke of the mark, so it is ink when on
    // and background when off.
    EXPECT_EQ(dc->GetPixel({5, 7}), state == RPCheckState::On ? 0u : 0xFFFFFFu);
  }
}

TEST(CheckBox, ClassicOnStateIsACrossOrACheckMark) {
  // The scaled classic box (drawn on the screen, not 3-D): an X of two lines, or with the platform flag a tick.
  for (const bool checkMark : {false, true}) {
    auto dc = platform::DeviceContext::CreateRecorder();
    RPCellPaint paint{.dc = *dc, .textColour = 0, .backgroundColour = 0xFFFFFF, .checkMark = checkMark};
    rpDrawCheckBox(paint, check_flags::kScale, RPCheckState::On, 12, {0, 0, 40, 12}, 0, true, false, false);
    int lines = 0, ticks = 0;
    for (const auto& call : dc->Recorded()) {
      lines += call.name == "LineTo" ? 1 : 0;
      ticks += call.name == "Polyline" ? 1 : 0;
    }
    // Exact counts also demand that the frame is drawn with neither LineTo nor Polyline.
    EXPECT_EQ(lines, checkMark ? 0 : 2) << checkMark;
    EXPECT_EQ(ticks, checkMark ? 1 : 0) << checkMark;
  }
}

}  // namespace
}  // namespace rp
