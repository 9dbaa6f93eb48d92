/*
 * Checks how RPHTML40 turns cell styles into class names, inline STYLE attributes and style sheet
 * rules, and how browser, units and grid pages change them. The tests set the units on the
 * instance before they build the writer, then write elements and compare the body and, where rules
 * matter, the style sheet. The last test looks at the instance instead, whose resolution the
 * writer changes while it lives.
 */
#include "engine/web/html/html40_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/instance.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/html_writer_test_text.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Utf8;

// The number tells styles apart but does not pick the class: styles 1 and 2 share rp1 below
// because they look alike. A background of -1 means no colour of its own.
RPCellStyle Style(std::uint32_t number) {
  RPCellStyle style;
  rpInitCellStyle(style);
  style.uniqueNumber = number;
  style.backgroundColour = -1;
  return style;
}

TEST(Html40Writer, PositionsEveryElementInOutputUnits) {
  RPInstance instance;
  instance.units = Units::ThousandthsInch;
  RPHTML40 writer(instance, u"rp", true, false, false);
  writer.SetBrowserVersion(6);
  RPCellStyle style = Style(1);
  // In thousandths of an inch 1250 becomes left:1.250in; a position of 0 is still written, as
  // top:0.000in.
  style.x = 1250;
  style.y = 0;
  style.width = 2000;
  style.height = 250;
  // Shows up only on the input, as TABINDEX=-32766; the span written from the same style leaves it
  // out.
  style.tabStop = TabStop::NotInSequence;
  writer.WriteSpanBegin({}, &style, {}, u"rp_detail_1");
  writer.WriteSpanEnd();
  RPCellStyle band = Style(2);
  band.width = 100;
  // Makes the 100 a percentage, width:100%, instead of a length of 0.100in.
  band.widthInPercent = 1;
  band.absolutelyPositioned = 0;
  band.collapseBorders = 1;
  writer.WriteTableBegin(false, &band, -1, -1, -1, -1, -1, {});  // the same look: the same class
  writer.WriteInputText(u"t", 0, 0, u"v", {}, &style, false, {}, {});
  EXPECT_EQ(
      Utf8(writer.Body()),
      "<SPAN ID=\"rp_detail_1\" CLASS=rp1 STYLE=\"position:absolute; left:1.250in; top:0.000in; "
      "width:2.000in; height:0.250in\"></SPAN>"
      "<TABLE CLASS=rp1 STYLE=\"position:relative; width:100%; border-collapse:collapse\">\r\n"
      "<INPUT TYPE=\"text\" NAME=\"t\"  VALUE=\"v\" CLASS=rp1 TABINDEX=-32766 STYLE=\"position:absolute; left:1.250in; "
      "top:0.000in; width:2.000in; height:0.250in\" READONLY>");
  // A width given with the element keeps the class rule from stretching it.
  EXPECT_EQ(style.widthGivenAsAttribute, 1);
}

TEST(Html40Writer, RepeatedPositionsWriteTheirOwnAttributes) {
  // Rows of more positions than the writer keeps texts of, in changing order, each element's attribute its own.
  RPInstance instance;
  instance.units = Units::Pixels;
  RPHTML40 writer(instance, u"rp", true, false, false);
  writer.SetBrowserVersion(6);
  std::string expected;
  for (int row = 0; row < 6; ++row) {
    for (int object = 0; object < 24; ++object) {
      // Odd rows run from right to left. Row 1 starts with column 23: left:230px, top:20px,
      // absolute since 24 % 5 is 4, and height:16px since 24 % 3 is 0.
      const int column = row % 2 == 0 ? object : 23 - object;
      RPCellStyle style = Style(1);
      style.x = column * 10;
      style.y = object == 0 ? row * 20 : 2;  // a band's top changes from row to row
      style.width = 10;
      style.height = (column + row) % 3 == 0 ? 16 : -1;  // the same place, another look
      style.absolutelyPositioned = (column + row) % 5 != 0;
      writer.WriteSpanBegin({}, &style, {}, {});
      expected += "<SPAN CLASS=rp1 STYLE=\"position:" + std::string((column + row) % 5 != 0 ? "absolute" : "relative") +
                  "; left:" + std::to_string(column * 10) + "px; top:" + std::to_string(style.y) + "px; width:10px" +
                  ((column + row) % 3 == 0 ? "; height:16px" : "") + "\">";
    }
  }
  EXPECT_EQ(Utf8(writer.Body()), expected);
}

TEST(Html40Writer, GridPagesGetSizesButNoPositions) {
  RPInstance instance;
  instance.units = Units::Pixels;
  RPHTML40 writer(instance, u"rp", true, false, true);
  RPCellStyle style = Style(1);
  style.x = 10;
  style.y = 5;
  style.height = 18;
  writer.WriteDivBegin({}, &style, {});
  // The semicolon at the start is the separator before the height, with no position in front of
  // it; CSS permits such an empty declaration.
  EXPECT_EQ(Utf8(writer.Body()), "<DIV CLASS=rp1 STYLE=\"; height:18px\">\r\n");
}

TEST(Html40Writer, Netscape4GetsLayerRulesAndNoIds) {
  RPInstance instance;
  instance.units = Units::Pixels;
  instance.backgroundSettings.colour = 0x40000000;
  RPHTML40 writer(instance, u"rp", false, true, false);
  writer.SetBrowserVersion(4);
  RPCellStyle style = Style(1);
  style.x = 3;
  // Even a transparent label gets a background colour in its layer rule, as the sheet below shows.
  style.transparentBackground = 1;
  writer.WriteLabelBegin(u"f", {}, &style, {}, u"id1");
  writer.WriteLabelEnd();
  const std::string body = Utf8(writer.Body());
  const std::string sheet = Utf8(writer.StyleSheet());
  // rfind with position 0 tests for a prefix. It has to stop the test on failure, because substr
  // below throws when "layer" is not found.
  ASSERT_EQ(body.rfind("<LABEL CLASS=rp1 ID=layer", 0), 0u) << body;
  EXPECT_EQ(body.find("for="), std::string::npos);
  // The layer's name is cut out of the body, up to the closing bracket, so the test does not
  // depend on its number; the sheet must use the same name.
  const std::string layer = body.substr(body.find("layer"), body.find('>') - body.find("layer"));
  EXPECT_NE(sheet.find("#" + layer + " {position:absolute; left:3px; background-color:#ffffff}\r\n"), std::string::npos)
      << sheet;
}

TEST(Html40Writer, ButtonsCarryTheirImageInside) {
  RPInstance instance;
  instance.units = Units::Pixels;
  RPHTML40 writer(instance, u"rp", false, false, false);
  writer.SetBrowserVersion(6);
  RPCellStyle button = Style(1);
  button.x = 10;
  button.y = 20;
  button.width = 80;
  button.height = 24;
  writer.WriteButton(u"b", u"Save \"all\"", u"save.png", u" onClick=\"s()\"", button, {});
  const std::string body = Utf8(writer.Body());
  EXPECT_EQ(body.rfind("<BUTTON TYPE=\"button\" NAME=\"b\"  TITLE=\"Save &quot;all&quot;\" CLASS=rp1 STYLE=", 0), 0u)
      << body;
  // Outside Internet Explorer the picture sits 2 pixels in and is 5 pixels smaller.
  EXPECT_NE(body.find("<IMG SRC=\"save.png\" CLASS=rp"), std::string::npos);
  // From the button's 10, 20, 80 and 24: 10 + 2 = 12, 20 + 2 = 22, 80 - 5 = 75 and 24 - 5 = 19.
  EXPECT_NE(body.find("left:12px; top:22px; width:75px; height:19px\"></BUTTON>"), std::string::npos) << body;
  EXPECT_NE(Utf8(writer.StyleSheet()).find(";cursor:pointer"), std::string::npos);

  std::u16string frame;
  // The frame goes into the string passed in.
  writer.WriteCalendarFrame(frame, {});
  EXPECT_NE(Utf8(frame).find(" id=\"htmlrp_calFrame\""), std::string::npos);
}

TEST(Html40Writer, OutputResolutionLastsAsLongAsTheWriter) {
  auto compiled = testing::Compile("release 11.5;\ndetail(height=10)\ntable(column=(type=long name=z dbname=\"z\"))\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // A copy, not a reference, so it keeps the old values while the writer changes the instance.
  const RPResolution before = instance.resolution;
  {
    RPHTML40 writer(instance, u"rp", true, false, false);
    EXPECT_EQ(instance.resolution.screenDpiX, 1000);
    EXPECT_EQ(instance.resolution.printerDpiY, 1000);
    // Puts the device's values back while the writer still lives; the next call switches to the
    // output resolution again.
    writer.RestoreDeviceResolution();
    EXPECT_EQ(instance.resolution.screenDpiY, before.screenDpiY);
    writer.ApplyOutputResolution();
    writer.ApplyOutputResolution();  // twice keeps the saved resolution
    EXPECT_EQ(instance.resolution.screenDpiY, 1000);
  }
  // The writer's destructor has run at the closing brace. Had the second apply saved the 1000
  // already in force, these values would not come back.
  EXPECT_EQ(instance.resolution.screenDpiX, before.screenDpiX);
  EXPECT_EQ(instance.resolution.screenDpiY, before.screenDpiY);
  EXPECT_EQ(instance.resolution.printerDpiX, before.printerDpiX);
  EXPECT_EQ(instance.resolution.printerDpiY, before.printerDpiY);
}

}  // namespace
}  // namespace rp
