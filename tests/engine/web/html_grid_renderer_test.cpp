// The HTML page of a grid: the enhanced layout, one outer cell per grid column holding a table of its objects.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "engine/web/web_page_fixture.h"
#include "platform/window/system_metrics.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Sets the enhanced-grid setting of the process for one scope.
class EnhancedGrid {
 public:
  EnhancedGrid() : saved_(EngineState().enhancedGrid) { EngineState().enhancedGrid = true; }
  ~EnhancedGrid() { EngineState().enhancedGrid = saved_; }

 private:
  bool saved_;
};

std::unique_ptr<RPInstance> Make(std::string_view settings, std::string_view extra = "") {
  const std::string text =
      "release 11.5;\nrecordpane(units=2 processing=1 " + std::string(extra) +
      ")\nheader(height=250)\ndetail(height=250)\nfooter(height=250)\nsummary(height=0)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name dbname=\"t.name\"))\n"
      "text(band=header x=\"0\" y=\"0\" height=\"250\" width=\"1000\" text=\"Id\" name=id_t)\n"
      "text(band=header x=\"1000\" y=\"0\" height=\"250\" width=\"1500\" text=\"Name\" name=name_t)\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"250\" width=\"1000\" name=id)\n"
      "column(band=detail id=2 x=\"1000\" y=\"0\" height=\"250\" width=\"1500\" name=name "
      "visible=\"1~tif(id = 2, 0, 1)\")\n"
      "text(band=footer x=\"0\" y=\"0\" height=\"250\" width=\"1000\" text=\"Total\" name=total_t)\n"
      "htmlgen(" +
      std::string(settings) +
      ")\n"
      "data(1, \"Ann\", 2, \"Bo\")\n";
  return CompileWithRows(text);
}

std::string Page(RPInstance& instance) {
  return A(instance.presentation->DescribeRequest(u"recordpane.data.html").value_or(u"<no answer>"));
}

// The class rule that the element opened by `opening` names, or an empty text.
std::string RuleOf(const std::string& page, const std::string& opening) {
  const auto at = page.find(opening);
  if (at == std::string::npos) return {};
  const auto name = page.find("CLASS=", at);
  if (name == std::string::npos) return {};
  const auto nameEnd = page.find_first_of(" >", name + 6);
  const std::string rule = "." + page.substr(name + 6, nameEnd - name - 6) + "{";
  const auto ruleAt = page.find(rule);
  if (ruleAt == std::string::npos) return {};
  return page.substr(ruleAt, page.find('}', ruleAt) - ruleAt + 1);
}

std::string Hex(platform::Colour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

TEST(HtmlGridPage, TheEnhancedLayoutNeedsHtml40AndGivesEveryGridColumnATableOfItsOwn) {
  EnhancedGrid on;
  auto plain = Make("generateJavaScript=\"no\"");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Page(*plain).find("<TD HEIGHT=100%>"), std::string::npos);

  auto enhanced = Make("htmlVersion=\"4.0\" generateJavaScript=\"no\"");
  ASSERT_NE(enhanced, nullptr);
  const std::string page = Page(*enhanced);
  // Header and two rows, two grid columns each.
  EXPECT_EQ(Count(page, "<TD HEIGHT=100%><TABLE HEIGHT=100% CELLSPACING=1><TR>"), 6u) << page;
  EXPECT_NE(page.find("<TD HEIGHT=100%><TABLE HEIGHT=100% CELLSPACING=1><TR><TH "), std::string::npos) << page;
  // The footer is a table of its own below the main one, led by a row of the layout's column widths.
  EXPECT_NE(page.find("</TABLE>\r\n<TABLE "), std::string::npos) << page;
  EXPECT_NE(page.find("WIDTH=220>\r\n<TR><TD NOWRAP WIDTH=88><TD NOWRAP WIDTH=132></TR>"), std::string::npos) << page;
  // An invisible value keeps its place, hidden.
  EXPECT_NE(page.find("visibility:hidden;'>Bo</TD>"), std::string::npos) << page;
}

TEST(HtmlGridPage, ASelectedRowShowsTheHighlightColourWhenItsBandHasNoColourOfItsOwn) {
  EnhancedGrid on;
  auto instance = Make("htmlVersion=\"4.0\" generateJavaScript=\"no\"", "htmlrp=yes");
  ASSERT_NE(instance, nullptr);
  instance->presentation->SelectRow(2, true, false);
  const std::string page = Page(*instance);
  const std::string highlight = "background-color:" + Hex(platform::GetSysColor(platform::COLOR_HIGHLIGHT));
  EXPECT_NE(RuleOf(page, "<TR ID=\"htmlrp_detail_1\"").find(highlight), std::string::npos) << page;
  EXPECT_EQ(RuleOf(page, "<TR ID=\"htmlrp_detail_0\"").find(highlight), std::string::npos) << page;
}

}  // namespace
}  // namespace rp::testing
