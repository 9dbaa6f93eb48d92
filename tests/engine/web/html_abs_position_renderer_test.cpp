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

// Netscape sizes a picture by its WIDTH and HEIGHT in screen pixels, also where the page is laid out in
// thousandths of an inch; the other browsers take the size from the picture's positioned style.
TEST(HtmlAbsPositionRenderer, NetscapeSizesPicturesInScreenPixels) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=2 color=16777215)\ndetail(height=1000)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\nhtmlgen(htmlVersion=\"4.0\")\n"
      "bitmap(band=detail x=\"0\" y=\"0\" width=\"1000\" height=\"500\" filename=\"logo.png\" name=logo)\n"
      "data(1)\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  ASSERT_EQ(rpBringUpRows(*compiled.instance), 1);
  auto netscape = std::make_unique<RPHTMLGenArgs>(*compiled.instance, false);
  netscape->isNetscape = true;
  netscape->isInternetExplorer = false;
  netscape->browserVersion = 6;
  netscape->tagWriter.reset();
  netscape->tagWriter = rpMakeHTMLTagWriter(*netscape);
  RPHTMLAbsPositionRenderer renderer(std::move(netscape));
  std::u16string out;
  RPRenderJob(renderer, *compiled.instance).Run(&out, false);
  const std::string page = Utf8(out);
  EXPECT_NE(page.find("HEIGHT=48 WIDTH=96"), std::string::npos) << page;
  const std::string other = Render(*compiled.instance);
  EXPECT_NE(other.find("width:1.000in; height:0.500in"), std::string::npos) << other;
}

// A grid whose host resolves its resources is a positioned page that draws the grid's column lines itself: one
// framed division per grid column in every band but the footer, the first band's at 0, later ones 2 pixels
// higher and 2 pixels taller so that their borders meet.
TEST(HtmlAbsPositionRenderer, AGridWithAResourceCallbackFramesItsColumns) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=1 processing=1 htmlrp=yes)\nheader(height=20)\ndetail(height=20)\n"
      "footer(height=20)\nsummary(height=0)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\"))\n"
      "text(band=header x=\"0\" y=\"0\" height=\"20\" width=\"40\" text=\"A\" name=a_t)\n"
      "text(band=header x=\"40\" y=\"0\" height=\"20\" width=\"60\" text=\"B\" name=b_t)\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"40\" name=a)\n"
      "column(band=detail id=2 x=\"40\" y=\"0\" height=\"20\" width=\"60\" name=b)\n"
      "text(band=footer x=\"0\" y=\"0\" height=\"20\" width=\"40\" text=\"F\" name=f_t)\n"
      "htmlgen(objectName=\"g\" htmlVersion=\"4.0\" generateJavaScript=\"no\")\n"
      "data(\"x\", \"y\", \"z\", \"w\")\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  rpBringUpRows(instance);
  instance.presentation->webHost.resource = [](std::u16string_view name, std::u16string& resolved) {
    resolved = name;
    return true;
  };
  const std::string page = A(instance.presentation->DescribeRequest(u"recordpane.data.html").value_or(u"<no answer>"));
  const auto frames = [&](const std::string& band) {
    const auto from = page.find("<SPAN ID=\"g_" + band + "\"");
    const auto to = page.find("     <SPAN", from);
    const std::string part = page.substr(from, to - from);
    static const std::regex kFrame(R"(<DIV [^>]*top:(-?\d+px); width:\d+px; height:(\d+px))");
    std::string tops;
    for (std::sregex_iterator m(part.begin(), part.end(), kFrame), end; m != end; ++m) {
      tops += (*m)[1].str() + " " + (*m)[2].str() + " ";
    }
    return tops;
  };
  EXPECT_EQ(frames("header"), "0px 18px 0px 18px ") << page;
  EXPECT_EQ(frames("detail_0"), "-2px 20px -2px 20px ") << page;
  EXPECT_EQ(frames("detail_1"), "-2px 20px -2px 20px ") << page;
  EXPECT_EQ(frames("footer"), "") << page;
}

// Three rows across: a column of across position n shows row + n. Past the end of the page's rows it is left
// out; the row it shows gets its row script once, in front of its first column.
TEST(HtmlAbsPositionRenderer, RowsAcrossShowTheirOwnRowsAndTheirScriptsOnce) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=1 rows_per_detail=3)\ndetail(height=20)\n"
      "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"40\" height=\"20\" name=a1 row_in_detail=1)\n"
      "column(band=detail id=1 x=\"50\" y=\"0\" width=\"40\" height=\"20\" name=a2 row_in_detail=2)\n"
      "column(band=detail id=2 x=\"100\" y=\"0\" width=\"40\" height=\"20\" name=b2 row_in_detail=2)\n"
      "column(band=detail id=1 x=\"150\" y=\"0\" width=\"40\" height=\"20\" name=a3 row_in_detail=3)\n"
      "htmlgen(htmlVersion=\"4.0\" objectName=\"n\")\n"
      "data(\"r0\", \"b0\", \"r1\", \"b1\", \"r2\", \"b2\", \"r3\", \"b3\", \"r4\", \"b4\")\n");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  ASSERT_EQ(rpBringUpRows(*compiled.instance), 5);
  auto arguments = std::make_unique<RPHTMLGenArgs>(*compiled.instance, false);
  arguments->webControl = arguments->inputForm = true;
  RPHTMLAbsPositionRenderer renderer(std::move(arguments));
  renderer.SetTemplateText(u"#s RowCreation $N.rows[$R] = new HTRP_RowClass(#es\n");
  std::u16string out;
  RPRenderJob(renderer, *compiled.instance).Run(&out, false);
  const std::string page = Utf8(out);
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (auto at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
    return n;
  };
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(count("n.rows[" + std::to_string(row) + "] = "), 1u) << row << page;
  }
  // The first line shows rows 0 to 2; the second rows 3 and 4, and nothing for the third place.
  for (const char* shown : {"a1_0", "a2_1", "b2_1", "a3_2", "a1_3", "a2_4", "b2_4"}) {
    EXPECT_NE(page.find(std::string("NAME=\"") + shown + "\""), std::string::npos) << shown << page;
  }
  EXPECT_EQ(page.find("NAME=\"a3_5\""), std::string::npos) << page;
  // Seven fields, and the posting form's action and page state.
  EXPECT_EQ(count("<INPUT "), 9u) << page;
  EXPECT_EQ(count("TYPE=\"hidden\""), 2u) << page;
}

}  // namespace
}  // namespace rp::testing
