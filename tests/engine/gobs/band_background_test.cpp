/*
 * Follows band and group background attributes from a compiled definition through Describe, the
 * written syntax, a second compile and Modify. The helpers make a new context for each call but
 * work on one shared instance, so a change made by Modify is seen by the Describe calls after it.
 * A last case uses a presentation style that takes no band backgrounds and expects the compile to
 * fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/modify_context.h"
#include "engine/gobs/band_background.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;
using testing::Write;

constexpr std::string_view kDefinition =
    "release 11.5;\ndetail(height=60 color=\"255\" gradient.angle=\"45\" brushmode=\"1\")\n"
    "table(column=(type=char(10) name=a dbname=\"a\"))\n"
    "group(level=1 header.height=5 trailer.height=5 header.color=\"16\" header.mode=\"2\" trailer.transparency=\"7\" "
    "by=(\"a\"))\n";

std::string Describe(RPInstance& instance, RPObject& object, std::string_view attribute,
                     RPAnswer expected = RPAnswer::Done) {
  RPSyntaxOutput output;
  output.instance = &instance;
  EXPECT_EQ(object.Describe(output, U(attribute)), expected) << attribute;
  return A(output.text);
}

RPAnswer Modify(RPInstance& instance, RPObject& object, std::string_view attribute, std::string_view value) {
  runtime::Tokenizer lexer(U(value));
  RPModifyContext context;
  context.tokenizer = &lexer;
  context.instance = &instance;
  return object.Modify(context, U(attribute));
}

TEST(BandBackground, BandsAndGroupsReadDescribeModifyAndWriteTheirBackgrounds) {
  auto compiled = Compile(kDefinition);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPBand& detail = *instance.presentation->FindBandById(instance.detail.get());
  RPGroup& group = *instance.presentation->Groups().front();

  EXPECT_EQ(Describe(instance, detail, "color"), "255");
  // Attribute names match in either case. The focus below is a known name that the definition does
  // not set, hence Done with "?".
  EXPECT_EQ(Describe(instance, detail, "GRADIENT.ANGLE"), "45");
  EXPECT_EQ(Describe(instance, detail, "gradient.focus"), "?");
  EXPECT_EQ(Describe(instance, group, "header.color"), "16");
  EXPECT_EQ(Describe(instance, group, "header.mode"), "?");  // read, but kept nowhere
  EXPECT_EQ(Describe(instance, group, "trailer.transparency"), "7");

  const std::string written = Write(instance);
  for (std::string_view piece : {"color=\"255\" gradient.angle=\"45\" brushmode=\"1\" ", "header.color=\"16\" ",
                                 "trailer.transparency=\"7\" "}) {
    EXPECT_NE(written.find(piece), std::string::npos) << piece << "\n" << written;
  }
  EXPECT_EQ(written.find("header.mode"), std::string::npos);
  auto again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error << "\n" << written;
  // A second writing must equal the first, so the written form is stable; the pieces found above
  // show that the values are really in it.
  EXPECT_EQ(Write(*again.instance), written);

  // The value may come with its equals sign in front, as it would stand in a modify request.
  EXPECT_EQ(Modify(instance, detail, "color", "= \"65280\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, detail, "color"), "65280");
  EXPECT_EQ(Modify(instance, detail, "color", ")"), RPAnswer::Refused);
  // The refused bracket leaves the colour from the previous change in place.
  EXPECT_EQ(Describe(instance, detail, "color"), "65280");
  // The clause accepts header.mode, but Modify refuses it, as there is nowhere to keep the value.
  EXPECT_EQ(Modify(instance, group, "header.mode", "\"1\""), RPAnswer::Refused);
  EXPECT_EQ(Modify(instance, group, "trailer.color", "\"9\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, group, "trailer.color"), "9");
}

TEST(BandBackground, TheRichTextStyleRefusesBandBackgrounds) {
  // The same height and colour compile in the definition above; with processing=7 the colour is a
  // syntax error.
  auto compiled = Compile(
      "release 11.5;\nrecordpane(processing=7)\ndetail(height=60 color=\"255\")\n"
      "table(column=(type=char(10) name=a dbname=\"a\"))\n");
  EXPECT_FALSE(compiled.instance);
  EXPECT_NE(compiled.error.find("incorrect syntax"), std::string::npos);
}

}  // namespace
}  // namespace rp
