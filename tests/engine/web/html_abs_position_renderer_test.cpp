#include "engine/web/html_abs_position_renderer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/data/stored_rows.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html_writer_test_text.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// A header, a detail band that grows with its wrapped text, and a footer, in pixels on a positioned page.
std::string Definition(std::string_view detail, std::string_view rows) {
  return "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=24)\n" + std::string(detail) +
         "\nfooter(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(400) name=note dbname=\"t.note\") "
         "retrieve=\"select id, note from t\")\n"
         "htmlgen(htmlVersion=\"4.0\")\n"
         "text(band=header x=\"4\" y=\"2\" width=\"100\" height=\"20\" text=\"Notes\" name=t1)\n"
         "column(band=detail id=1 x=\"4\" y=\"2\" width=\"40\" height=\"20\" name=id)\n"
         "column(band=detail id=2 x=\"50\" y=\"2\" width=\"120\" height=\"20\" name=note height.autosize=yes)\n"
         "text(band=footer x=\"4\" y=\"0\" width=\"100\" height=\"18\" text=\"end\" name=t2)\n" +
         std::string(rows) + "\n";
}

// The page of the instance; `netscape4` renders it for Netscape 4, whose positions go into layer rules.
std::string Render(RPInstance& instance, bool netscape4 = false) {
  auto arguments = std::make_unique<RPHTMLGenArgs>(instance, false);
  if (netscape4) {
    arguments->isNetscape = true;
    arguments->browserVersion = 4;
    arguments->html40 = arguments->useStyleSheet = true;
    arguments->tagWriter.reset();
    arguments->tagWriter = rpMakeHTMLTagWriter(*arguments);
  }
  RPHTMLAbsPositionRenderer renderer(std::move(arguments));
  std::u16string page;
  RPRenderJob(renderer, instance).Run(&page, false);
  return Utf8(page);
}

// The top and height of every band element, in writing order.
std::vector<std::pair<std::string, std::string>> BandBoxes(const std::string& page) {
  std::vector<std::pair<std::string, std::string>> boxes;
  const std::regex band(R"re(<SPAN[^>]*position:absolute; top:([-0-9.a-z]+); width:100%; height:([-0-9.a-z]+)")re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), band); it != std::sregex_iterator(); ++it) {
    boxes.emplace_back((*it)[1], (*it)[2]);
  }
  return boxes;
}

constexpr std::string_view kRows =
    "data(1, \"short\", 2, \"a long note that wraps onto a second and a third line\", 3, "
    "\"-24px\")";

TEST(HtmlAbsPositionRenderer, BandsStackAndAGrownRowCarriesItsHeight) {
  Compiled compiled = Compile(Definition("detail(height=24 height.autosize=yes)", kRows));
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  ASSERT_EQ(rpBringUpRows(*compiled.instance), 3);
  const std::string page = Render(*compiled.instance);
  using Box = std::pair<std::string, std::string>;
  // The header, three rows (the second grown with its text) and the footer, each below the one before.
  const std::vector<Box> expected = {
      {"0px", "24px"}, {"24px", "24px"}, {"48px", "44px"}, {"92px", "24px"}, {"116px", "20px"}};
  EXPECT_EQ(BandBoxes(page), expected) << page;
  EXPECT_NE(page.find("<DIV STYLE=\"position:relative; height:136px; width:170px;background-color:#ffffff\" >"),
            std::string::npos)
      << page;
  // Only the band's own placeholder takes its height: a value that spells it stays as it is.
  EXPECT_NE(page.find(">-24px</SPAN>"), std::string::npos) << page;
  EXPECT_EQ(page.find("height:-"), std::string::npos) << page;
  EXPECT_LT(page.find("<DIV STYLE=\"position:relative"), page.find("<SPAN")) << "the container opens the body";
  EXPECT_EQ(page.rfind("</SPAN></DIV>\r\n"), page.size() - std::string("</SPAN></DIV>\r\n\r\n").size());
}

TEST(HtmlAbsPositionRenderer, Netscape4GetsALayerWhoseRulesTakeTheHeights) {
  Compiled compiled = Compile(Definition("detail(height=24 height.autosize=yes)", kRows));
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  ASSERT_EQ(rpBringUpRows(*compiled.instance), 3);
  const std::string page = Render(*compiled.instance, true);
  EXPECT_NE(page.find("<ILAYER BGCOLOR=\"#ffffff\">"), std::string::npos) << page;
  EXPECT_NE(page.find("</ILAYER>"), std::string::npos);
  EXPECT_EQ(page.find("<DIV STYLE=\"position:relative"), std::string::npos);
  EXPECT_EQ(page.find("height:-"), std::string::npos) << page;
  EXPECT_NE(page.find(" {position:absolute; top:72px; width:100%; height:24px}"), std::string::npos) << page;
}

TEST(HtmlAbsPositionRenderer, BandsWithoutHeightOrObjects) {
  // A band below one pixel with objects is written hidden; one without objects is not written.
  Compiled compiled = Compile(Definition("detail(height=0)", kRows));
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  ASSERT_EQ(rpBringUpRows(*compiled.instance), 3);
  const std::string page = Render(*compiled.instance);
  EXPECT_NE(page.find("{;OVERFLOW:hidden;VISIBILITY:hidden}"), std::string::npos) << page;
  EXPECT_NE(page.find("height:0px"), std::string::npos) << page;
  EXPECT_NE(page.find("height:44px;"), std::string::npos) << "header and footer alone: " << page;
}

}  // namespace
}  // namespace rp::testing
