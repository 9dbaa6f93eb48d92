// Graph text objects: escapes in their text, rotation, display formats, measuring and clipping.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/graph/display_attributes.h"
#include "engine/graph/text.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/text_output.h"
#include "platform/text/font.h"
#include "recordpane/graph.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"

namespace rp {
namespace {

TEST(GraphText, TildeEscapes) {
  struct Case {
    std::u16string input, expanded;
  };
  // A number takes at most three decimal, two hexadecimal or three octal digits: "~0650" uses 065,
  // which is 65 or "A", and leaves the 0. Lower-case letters are not hexadecimal digits, so "~h4a"
  // gives 4 followed by "a". Octal 777 is 511, more than a byte holds, and gives 0xFF. An unknown
  // letter loses its tilde, a tilde at the end stays, and "~h" without a digit ends the text.
  const Case cases[] = {
      {u"a~nb", u"a\nb"},
      {u"~065", u"A"},
      {u"~h41", u"A"},
      {u"~o101", u"A"},
      {u"~~", u"~"},
      {u"~q", u"q"},
      {u"~f~v", u"\v\v"},
      {u"~t~r~b", u"\t\r\b"},
      {u"~0650", u"A0"},
      {u"~h4g", u"\x04g"},
      {u"~h4a",
       u"\x04"
       u"a"},
      {u"~o777", u"\xFF"},
      {u"~\"x~\"", u"\"x\""},
      {u"end~", u"end~"},
      {u"", u""},
      {u"cut~hhere", u"cut"},
      {u"Grüße ~n€", u"Grüße \n€"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bgrExpandText(c.input), c.expanded) << std::string(c.input.begin(), c.input.end());
  }
  // An empty text still counts as one line, although measuring it gives no height.
  EXPECT_EQ(bgrCountTextLines(u""), 1);
  EXPECT_EQ(bgrCountTextLines(u"one~ntwo~nthree"), 3);
}

TEST(GraphText, RotationIsNormalisedIntoOneTurn) {
  BGRText text;
  // Angles are in tenths of a degree, and the result lies from 0 up to but not including 3600:
  // -900 + 3600 = 2700, and 4500 - 3600 = 900.
  const std::pair<int, int> cases[] = {{-900, 2700}, {3600, 0}, {4500, 900}, {-3600, 0}, {450, 450}};
  for (auto [given, normal] : cases) {
    text.font.escapement = given;
    text.NormalizeRotation();
    EXPECT_EQ(text.font.escapement, normal) << given;
    // The output precision follows the normalised angle, so a full turn, which becomes 0, also
    // sets it back to 0. The same object runs through all cases, so a value left over from the
    // case before would show.
    EXPECT_EQ(text.font.outPrecision, normal != 0 ? 7 : 0) << given;
  }
}

TEST(GraphText, DisplayFormatsFollowTheDataType) {
  BGRText text;
  EXPECT_EQ(text.format, u"[General]");
  EXPECT_EQ(text.dataType, BGRDataType::String);
  // The result tells three outcomes apart: -1 for a missing format, 1 when the format is the one
  // already held, and 0 when a new one is accepted.
  EXPECT_EQ(text.SetValueFormat(nullptr, std::nullopt, true), -1);
  const std::u16string same = text.format;
  EXPECT_EQ(text.SetValueFormat(&same, std::nullopt, true), 1);

  const std::u16string money = u"#,##0.00";
  EXPECT_EQ(text.SetValueFormat(&money, BGRDataType::Number, true), 0);
  EXPECT_EQ(text.format, money);
  const std::u16string unstored = u"0.0";
  // With the last argument false the format is accepted but not stored, so the text still has the
  // money format afterwards.
  EXPECT_EQ(text.SetValueFormat(&unstored, std::nullopt, false), 0);
  EXPECT_EQ(text.format, money);
  EXPECT_TRUE(text.CheckFormat(&money, BGRDataType::Number));
  EXPECT_FALSE(text.CheckFormat(nullptr, std::nullopt));

  const std::u16string general = u"[general]";
  // The general format is recognised in any case of letters. Preparing it rewrites the stored
  // format to suit the data type: "[TIME]" for a time, and "[General]" again once the type is a
  // date. The calls to PreparedFormat must therefore come before the format is compared.
  text.SetValueFormat(&general, BGRDataType::Time, true);
  ASSERT_NE(text.PreparedFormat(), nullptr);
  EXPECT_EQ(text.format, u"[TIME]");
  text.dataType = BGRDataType::Date;
  ASSERT_NE(text.PreparedFormat(), nullptr);
  EXPECT_EQ(text.format, u"[General]");

  const std::u16string expression = u"series";
  EXPECT_EQ(text.SetDisplayExpression(nullptr), -1);
  EXPECT_EQ(text.SetDisplayExpression(&expression), 0);
  // Passes the text's own member, so source and target are the same string; this has to count as
  // unchanged.
  EXPECT_EQ(text.SetDisplayExpression(&text.displayExpression), 1);
}

TEST(GraphText, LinesMeasureByTheirHeightAndWidestLine) {
  BGRText text;
  text.font.height = -13;
  const int lineHeight = bgrTextLineHeight(text);
  ASSERT_GT(lineHeight, 0);
  int width = -1, height = -1;
  // An empty text is answered with 1 instead of 0, and both sizes are still written, replacing the
  // -1 they started with.
  EXPECT_EQ(bgrMeasureTextLines(text, u"", width, height), 1);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  int oneWidth = 0, oneHeight = 0;
  ASSERT_EQ(bgrMeasureTextLines(text, u"Umsatz", oneWidth, oneHeight), 0);
  EXPECT_EQ(oneHeight, lineHeight);
  ASSERT_EQ(bgrMeasureTextLines(text, u"Umsatz~r~nx", width, height), 0);
  EXPECT_EQ(height, 2 * lineHeight);
  EXPECT_EQ(width, oneWidth);  // the carriage return takes no room

  int rotatedWidth = 0, rotatedHeight = 0;
  // A quarter turn swaps the sides: the height of the two lines becomes the width, and the widest
  // line becomes the height. The negative angle is used as it is, without normalising it first.
  text.font.escapement = -900;
  ASSERT_EQ(bgrMeasureRotatedText(text, u"Umsatz~r~nx", rotatedWidth, rotatedHeight), 0);
  EXPECT_EQ(rotatedWidth, height);
  EXPECT_EQ(rotatedHeight, width);
}

TEST(GraphText, PlacingByAlignmentAndAnchoring) {
  BGRText text;
  text.font.height = -13;
  int w = 0, h = 0;
  bgrMeasureTextLines(text, u"Total", w, h);
  struct Case {
    BGRAlignment alignment;
    BGRAnchoring anchoring;
    int x, y;
  };
  // The box is 100 by 100 at (10, 20). Left gives x = 10 + 1 = 11, centre 10 + 50 = 60, and right
  // 10 + 100 - 1 = 109. For y the middle is 20 + 50 + 1 = 71; a text anchored at its bottom goes
  // half its height below that, while one anchored at its top or baseline goes half its height
  // above.
  const Case cases[] = {{BGRAlignment::Left, BGRAnchoring::Bottom, 11, 20 + 50 + 1 + h / 2},
                        {BGRAlignment::Centre, BGRAnchoring::Top, 10 + 50, 20 + 50 + 1 - h / 2},
                        {BGRAlignment::Right, BGRAnchoring::Baseline, 10 + 100 - 1, 20 + 50 + 1 - h / 2}};
  for (const Case& c : cases) {
    text.alignment = c.alignment;
    text.verticalAnchoring = c.anchoring;
    // These go in as the corner of the box and come out as the anchor point, so they must be set
    // again for each case.
    int x = 10, y = 20;
    ASSERT_EQ(bgrPlaceText(text, u"Total", 100, 100, x, y), 0);
    EXPECT_EQ(x, c.x) << static_cast<int>(c.alignment);
    EXPECT_EQ(y, c.y) << static_cast<int>(c.alignment);
  }
  int x = 0, y = 0;
  EXPECT_EQ(bgrShiftToLine(text, 0, x, y), -1);
  ASSERT_EQ(bgrShiftToLine(text, 3, x, y), 0);
  EXPECT_EQ(y, 2 * bgrTextLineHeight(text));
  text.font.escapement = 900;  // upright text: the next line starts to the right
  x = 0;
  y = 0;
  bgrShiftToLine(text, 2, x, y);
  EXPECT_EQ(x, bgrTextLineHeight(text) - 1);  // pi as 3.141592, and truncation toward zero
  EXPECT_EQ(y, 0);
}

TEST(GraphText, ClippingKeepsWhatFitsOnTheFirstLine) {
  BGRText text;
  text.font.height = -13;
  int w = 0, h = 0;
  bgrMeasureTextLines(text, u"Nord", w, h);
  std::u16string clipped = u"Nordwest~nSüd";
  // The room is exactly the width of "Nord", so this shows that a text which just fits is kept
  // whole. The string is both input and result.
  ASSERT_EQ(bgrClipTextToBox(text, 0, 0, 0, 0, w, 40, &clipped), 0);
  EXPECT_EQ(clipped, u"Nord");
  clipped = u"Nord~nSüd";
  // There is ample width here, yet the second line is dropped all the same.
  bgrClipTextToBox(text, 0, 0, 0, 0, 500, 40, &clipped);
  EXPECT_EQ(clipped, u"Nord");
  clipped = u"Nord";
  bgrClipTextToBox(text, 0, 0, 0, 0, 0, 40, &clipped);
  EXPECT_EQ(clipped, u"");
  EXPECT_EQ(bgrClipTextToBox(text, 0, 0, 0, 0, 10, 10, nullptr), -1);

  text.font.escapement = 900;  // upright: the box height is the room
  clipped = u"Nordwest";
  // Width and height change roles for upright text: the 5 does not limit it, and the height w
  // leaves room for "Nord" as the width did above.
  bgrClipTextToBox(text, 0, 0, 0, 0, 5, w, &clipped);
  EXPECT_EQ(clipped, u"Nord");
}

TEST(GraphText, TheExchangeRecordRoundTrips) {
  BGRText text(std::make_shared<BGRDisplayAttributes>(0x0000FF, 0x20000000, 0x808080, 0));
  text.font.height = -16;
  text.font.faceName = u"Liberation Mono";
  text.displayExpression = u"'Umsatz ' + string(value)";
  ::BGRTextAttributes record;
  // The pattern makes any write to the reserved bytes visible after the record is filled.
  std::fill(std::begin(record.reserved), std::end(record.reserved), std::uint8_t{0xAB});
  text.GetDisplayAttributes(record);
  EXPECT_EQ(record.reserved[0], 0xAB);  // left alone
  EXPECT_EQ(record.font.height, 0);     // the text sizes itself
  EXPECT_EQ(record.textColor, 0x0000FFu);
  EXPECT_EQ(record.backColor, 0x20000000u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(record.displayExpression)), text.displayExpression);

  BGRText other;
  // An alignment outside the known values, which is expected to fall back to Left.
  record.alignment = 7;
  // With autosize off, the height in the record is taken over; while the text sized itself, the
  // record carried 0.
  record.autosize = 0;
  record.font.height = -20;
  record.textColor = 0x00FF00;
  other.SetDisplayAttributes(record, BGRDataType::Number);
  EXPECT_EQ(other.alignment, BGRAlignment::Left);
  EXPECT_EQ(other.font.height, -20);
  EXPECT_EQ(other.font.faceName, u"Liberation Mono");
  EXPECT_EQ(other.displayExpression, text.displayExpression);
  EXPECT_EQ(other.dataType, BGRDataType::Number);
  EXPECT_EQ(other.attributes->Color(BGRColourRole::Foreground), 0x00FF00u);
  EXPECT_EQ(text.attributes->Color(BGRColourRole::Foreground), 0x0000FFu);  // the source keeps its own
}

TEST(GraphText, OutputPreparesTheContextAndRestoresIt) {
  auto dc = platform::DeviceContext::CreateMeasure(96);
  // Unusual colours, so that the checks after the block can tell restored values from defaults.
  dc->SetTextColour(0x123456);
  dc->SetBackgroundColour(0x654321);
  const auto before = dc->CurrentFont();
  // The high byte marks the background as transparent. The lower 24 bits still reach the context
  // as the background colour, 0xFFFFFF.
  BGRText text(std::make_shared<BGRDisplayAttributes>(0x0000FF, 0x20FFFFFF, 0, 0));
  text.font.escapement = 450;
  text.alignment = BGRAlignment::Right;
  text.verticalAnchoring = BGRAnchoring::Baseline;
  {
    // The two empty options take alignment and anchoring from the text itself. The object changes
    // the context when it is built and puts back mode, colours and font when the block ends, so
    // the checks must stay inside the block.
    BGRTextOutput output(text, *dc, std::nullopt, std::nullopt, true);
    EXPECT_EQ(dc->GetBackgroundMode(), platform::BackgroundMode::Transparent);
    EXPECT_EQ(dc->TextColour(), 0x0000FFu);
    EXPECT_EQ(dc->BackgroundColour(), 0xFFFFFFu);
    EXPECT_EQ(dc->GetTextAlign(), platform::text_align::kRight | platform::text_align::kBaseline);
    EXPECT_EQ(dc->CurrentFont()->Description().escapement, 450);
    EXPECT_EQ(dc->CurrentFont()->Description().orientation, 450);
  }
  EXPECT_EQ(dc->GetBackgroundMode(), platform::BackgroundMode::Opaque);
  EXPECT_EQ(dc->TextColour(), 0x123456u);
  EXPECT_EQ(dc->BackgroundColour(), 0x654321u);
  EXPECT_EQ(dc->CurrentFont(), before);
  text.textColourOverride = 0x00AA00;
  // Given options win over the text's own Right and Baseline, and the override wins over the
  // foreground colour. With the last argument false the characters are not turned: the orientation
  // is 0, although the text still has an escapement of 450.
  BGRTextOutput output(text, *dc, BGRAlignment::Centre, BGRAnchoring::Bottom, false);
  EXPECT_EQ(dc->TextColour(), 0x00AA00u);
  EXPECT_EQ(dc->GetTextAlign(), platform::text_align::kCenter | platform::text_align::kBottom);
  EXPECT_EQ(dc->CurrentFont()->Description().orientation, 0);
}

TEST(GraphText, TheDefaultFaceIsDrawnByItsStandIn) {
  bgrInitDefaultFont(true);
  EXPECT_EQ(bgrGetDefaultFont().faceName, u"Tahoma");
  BGRText text;
  // Compared through the same resolver, because the family actually used depends on the fonts of
  // the machine and need not be called Tahoma.
  EXPECT_EQ(bgrMakeTextFont(text)->Family(), platform::ResolveFontFamily(u"Tahoma"));
  EXPECT_NE(bgrMakeTextFont(text)->Family(), "");
}

TEST(GraphText, TheGraphSettingsNameTheDefaultFace) {
  auto dir = runtime::TempDirectory::Create();
  ASSERT_TRUE(dir);
  const std::string path = dir->Path() + "/settings.ini";
  ASSERT_TRUE(runtime::WriteFileAtomically(path, "[Graph]\nFontName=Times New Roman With A Very Long Face Name\n"));
  ::setenv(runtime::kSettingsFileVariable, path.c_str(), 1);
  // The order matters: the variable must name the file before the settings are reloaded, and the
  // default font has to be set up again after that to pick up the new face.
  runtime::ReloadSettings();
  bgrInitDefaultFont(true);
  // Copied before the settings are put back, since setting up the default font again replaces the
  // face. Restoring comes before the comparison, so a mismatch cannot leave the long name behind
  // for later tests.
  const std::u16string face = bgrGetDefaultFont().faceName;
  ::unsetenv(runtime::kSettingsFileVariable);
  runtime::ReloadSettings();
  bgrInitDefaultFont(true);
  EXPECT_EQ(face, u"Times New Roman With A Very Lon");  // 31 units kept
  BGRText text;
  text.font.faceName = u"Times New Roman";
  EXPECT_EQ(bgrMakeTextFont(text)->Family(), platform::ResolveFontFamily(u"Times New Roman"));
}

}  // namespace
}  // namespace rp
