// The HTML table page: the spacer row of column widths, cells that span columns and rows, hidden objects keeping
// their cells, the grid page and the page numbers while a page is written.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "engine/web/web_page_fixture.h"
#include "platform/window/system_metrics.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

std::unique_ptr<RPInstance> Make(std::string_view style, std::string_view extra = "") {
  const std::string text =
      "release 11.5;\nrecordpane(units=2 " + std::string(style) +
      ")\nheader[1](height=500)\ndetail(height=750)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name dbname=\"t.name\"))\n"
      "text(band=header[1] x=\"0\" y=\"0\" height=\"250\" width=\"1000\" text=\"Id\" name=h1)\n"
      "text(band=header[1] x=\"1000\" y=\"0\" height=\"250\" width=\"1000\" text=\"Name\" name=h2)\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"750\" width=\"2000\" name=id)\n"
      "column(band=detail id=2 x=\"2000\" y=\"0\" height=\"250\" width=\"1000\" name=name visible=\"0\")\n"
      "text(band=detail x=\"2000\" y=\"250\" height=\"250\" width=\"1000\" text=\"x\" name=d1)\n" +
      std::string(extra) + "data(1, \"Ann & <Bo>\", 2, \"Cy\")\n";
  return CompileWithRows(text);
}

std::string Page(RPInstance& instance, std::string_view request = "recordpane.data.htmltable") {
  return A(instance.presentation->DescribeRequest(U(request)).value_or(u"<no answer>"));
}

TEST(HtmlTablePage, LaysTheBandsOutAsTableRows) {
  auto instance = Make("");
  ASSERT_NE(instance, nullptr);
  const std::string page = Page(*instance);
  // A row of empty cells carries the widths of the three layout columns (8 units of 1/8 inch, x 11).
  EXPECT_NE(page.find("<TR><TD WIDTH=88><TD WIDTH=88><TD WIDTH=88></TR>"), std::string::npos) << page;
  // The id spans two columns and three rows, once per data row; its other positions write nothing.
  EXPECT_EQ(Count(page, "COLSPAN=2 ROWSPAN=3>"), 2u) << page;
  // The invisible name keeps its cell, hidden, with its value escaped.
  EXPECT_NE(page.find("visibility:hidden;'>Ann &amp; &lt;Bo&gt;</TD>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TH ALIGN=left>Id</TH>"), std::string::npos) << page;
  EXPECT_FALSE(instance->state3.Has(State3::GeneratingWeb));
}

TEST(HtmlTablePage, AGridPageHasNoSpacerRowAndAPageHasItsTitle) {
  auto grid = Make("processing=1");
  ASSERT_NE(grid, nullptr);
  const std::string page = Page(*grid);
  EXPECT_EQ(page.find("<TR><TD WIDTH="), std::string::npos) << page;
  EXPECT_EQ(Count(page, "Cy"), 1u);
}

TEST(HtmlTablePage, PageNumbersCountWebPagesWhileAPageIsWritten) {
  // A computed field shows page() and pageCount(): the web page size decides, two rows a page.
  auto instance = Make("",
                       "compute(band=detail x=\"3000\" y=\"0\" height=\"250\" width=\"1000\" "
                       "expression=\"string(page()) + '/' + string(pageCount())\" name=p)\n"
                       "htmlgen(pageSize=\"1\")\n");
  ASSERT_NE(instance, nullptr);
  const std::string page = Page(*instance);
  EXPECT_NE(page.find(">1/2<"), std::string::npos) << page;
  EXPECT_NE(page.find(">2/2<"), std::string::npos) << page;
}

// A look given by expressions is the row's own: the first row's look is not handed to the next.
TEST(HtmlTablePage, ALookGivenByExpressionsFollowsItsRow) {
  auto instance = Make("",
                       "column(band=detail id=2 x=\"3000\" y=\"0\" height=\"250\" width=\"1000\" name=shown "
                       "font.face=\"Liberation Sans\" font.weight=\"400~tif(id = 2, 700, 400)\" "
                       "font.italic=\"0~tif(id = 2, 1, 0)\" alignment=\"0~tif(id = 2, 1, 0)\" "
                       "color=\"0~tif(id = 2, 255, 0)\")\n"
                       "htmltable(generateCSS=\"1\")\n");
  ASSERT_NE(instance, nullptr);
  const std::string page = Page(*instance);
  const std::size_t cy = page.rfind(">Cy</TD>");
  ASSERT_NE(cy, std::string::npos) << page;
  // The shown name of each row, the last cell of its row: its start tag.
  const auto cellOf = [&page](std::size_t end) {
    const std::size_t start = page.rfind("<TD", end);
    return page.substr(start, end - start);
  };
  const std::string first = cellOf(page.rfind(">Ann &amp; &lt;Bo&gt;</TD>"));
  const std::string second = cellOf(cy);
  EXPECT_EQ(first.find("ALIGN=right"), std::string::npos) << first;
  EXPECT_NE(second.find("ALIGN=right"), std::string::npos) << second;
  const auto classOf = [](const std::string& cell) {
    const std::size_t at = cell.find("CLASS=");
    return cell.substr(at, cell.find_first_of(" >", at) - at);
  };
  EXPECT_NE(classOf(first), classOf(second)) << first << "\n" << second;
  EXPECT_NE(page.find("FONT-STYLE:italic;FONT-WEIGHT:bold"), std::string::npos) << page;
  EXPECT_NE(page.find("FONT-STYLE:normal;FONT-WEIGHT:normal"), std::string::npos) << page;
  EXPECT_NE(page.find("COLOR:#ff0000"), std::string::npos) << page;
}

// The style sheet's describe answers the table as the table-only generation writes it: behind its style element
// when the page generates CSS.
TEST(HtmlTablePage, TheStyleSheetIsThatOfThePage) {
  auto styled = Make("", "htmltable(generateCSS=\"1\")\n");
  ASSERT_NE(styled, nullptr);
  const std::string sheet = Page(*styled, "recordpane.htmltable.stylesheet");
  EXPECT_EQ(sheet.rfind("<STYLE", 0), 0u) << sheet;
  EXPECT_NE(sheet.find("{"), std::string::npos) << sheet;
  auto plain = Make("", "htmltable(generateCSS=\"0\")\n");
  ASSERT_NE(plain, nullptr);
  const std::string table = Page(*plain, "recordpane.htmltable.stylesheet");
  EXPECT_EQ(table.rfind("<TABLE", 0), 0u) << table;
  EXPECT_NE(table.find(">Ann &amp; &lt;Bo&gt;</TD>"), std::string::npos) << table;
}

// A text of a header band keeps its run of blanks ("&nbsp;" between two blanks); one of the detail band does not,
// on the table page and on the positioned page alike.
TEST(HtmlTablePage, HeaderTextsKeepTheirBlanks) {
  const std::string texts =
      "text(band=header[1] x=\"2000\" y=\"0\" height=\"250\" width=\"1000\" text=\"No.   &Total\" name=h3)\n"
      "text(band=detail x=\"3000\" y=\"0\" height=\"250\" width=\"1000\" text=\"a   b\" name=d2)\n";
  for (const std::string_view version : {"3.2", "4.0"}) {
    SCOPED_TRACE(version);
    auto instance = Make("", texts + "htmlgen(htmlVersion=\"" + std::string(version) + "\")\n");
    ASSERT_NE(instance, nullptr);
    const std::string page = Page(*instance, "recordpane.data.html");
    EXPECT_NE(page.find(">No. &nbsp; Total<"), std::string::npos) << page;
    EXPECT_EQ(Count(page, ">a   b<"), 2u) << page;
  }
}

// A selected row of a control page shows the highlight colour, also in an instance that holds nested reports
// (only a nested child's own rows do not).
TEST(HtmlTablePage, ASelectedRowIsHighlightedInAnInstanceWithNestedReports) {
  const platform::Colour colour = platform::GetSysColor(platform::COLOR_HIGHLIGHT);
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  for (const bool nested : {false, true}) {
    auto instance =
        Make("htmlrp=yes", std::string(nested ? "report(band=detail dataobject=\"child\" x=\"3000\" y=\"0\" "
                                                "height=\"250\" width=\"500\" name=r)\n"
                                              : "") +
                               "htmltable(generateCSS=\"1\")\n");
    ASSERT_NE(instance, nullptr);
    instance->presentation->SelectRow(2, true, false);
    const std::string page = Page(*instance, "recordpane.data.html");
    // The class whose rule carries the highlight colour, and the rows that name it: the three of the second row.
    const auto rule = page.find(std::string("{;background-color:") + hex);
    ASSERT_NE(rule, std::string::npos) << (nested ? "nested: " : "") << page;
    const std::string name = page.substr(page.rfind('.', rule) + 1, rule - page.rfind('.', rule) - 1);
    EXPECT_EQ(Count(page, "<TR CLASS=" + name + ">"), 3u) << page;
  }
}

}  // namespace
}  // namespace rp::testing
