// The XHTML pages of the examples as the program describes them: documents an XML reader reads, nested reports
// inside their rows, and lines where the definition puts them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The page of the customers with their orders nested, the orders' definition given `childSettings`; made in a
// folder of its own with both definitions.
ProgramRun NestedPage(const std::string& folder, const std::string& childSettings) {
  const std::filesystem::path examples = std::filesystem::path(RECORDPANE_SOURCE_DIR) / "examples";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(examples / "customer-orders.rps", folder + "/customer-orders.rps");
  std::ofstream(folder + "/customer-orders-lines.rps", std::ios::binary)
      << ReadAll(examples / "customer-orders-lines.rps") << childSettings;
  return RunCommand("/usr/bin/env",
                    {"-C", folder, RECORDPANE_PROGRAM, "customer-orders.rps", "--db", (examples / "shop.sql").string(),
                     "--retrieve", "--modify", rp::test::kPageFilesHere, "--describe", "recordpane.data.xhtml"});
}

// The page of a definition over the shop database, made in a folder of its own, which its files go to.
ProgramRun Page(const std::string& definition, const std::string& folder) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  std::filesystem::create_directories(folder);
  return RunCommand("/usr/bin/env",
                    {"-C", folder, RECORDPANE_PROGRAM, examples + definition, "--db", examples + "shop.sql",
                     "--retrieve", "--modify", rp::test::kPageFilesHere, "--describe", "recordpane.data.xhtml"});
}

TEST(XhtmlOutput, ANestedReportShowsInsideItsRow) {
  const ProgramRun run = Page("customer-orders.rps", ::testing::TempDir() + "xhtml_nested");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string& page = run.out;
  // Each customer's orders stand in the customer's row, between the customer and the next one.
  const std::size_t ada = page.find(">Ada Lindqvist<");
  const std::size_t tea = page.find(">Green tea<");
  const std::size_t bruno = page.find(">Bruno Keller<");
  const std::size_t espresso = page.find(">Espresso beans<");
  ASSERT_NE(ada, std::string::npos) << page;
  ASSERT_NE(tea, std::string::npos) << page;
  EXPECT_LT(ada, tea);
  EXPECT_LT(tea, bruno);
  EXPECT_LT(bruno, espresso);
  // The child's document is inside the parent's row element: the row's band division holds it.
  const std::size_t row = page.rfind("id=\"webRP_detail_0\"", tea);
  const std::size_t nextRow = page.find("id=\"webRP_detail_1\"");
  ASSERT_NE(row, std::string::npos) << page;
  EXPECT_LT(tea, nextRow);
}

TEST(XhtmlOutput, ARowsElementsAreNamedByTheirPartAndRow) {
  const ProgramRun run = Page("form.rps", ::testing::TempDir() + "xhtml_row_names");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each card's frame is named by the row; its title, the frame's first part, by the part and then the row.
  for (const std::string row : {"0", "1", "4"}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(CountOf(run.out, "class=\"webRP2_card_" + row + "\""), 1u);
    EXPECT_EQ(CountOf(run.out, "class=\"webRP2_card_0_" + row + "\""), 1u);
  }
  EXPECT_EQ(CountOf(run.out, "class=\"webRP2_card_5\""), 0u) << "a card for each row, no more";
}

TEST(XhtmlOutput, PagesOfTheExamplesAreWellFormed) {
  if (!std::filesystem::exists("/usr/bin/xmllint")) GTEST_SKIP() << "no xmllint";
  const std::string folder = ::testing::TempDir() + "xhtml_examples";
  for (const char* definition : {"tabular.rps", "form.rps", "group.rps", "grid.rps", "stock.rps", "labels.rps",
                                 "customer-orders.rps", "web/positioned.rps"}) {
    const ProgramRun run = Page(definition, folder);
    ASSERT_EQ(run.exitCode, 0) << definition << run.err;
    const std::string file = folder + "/page.xhtml";
    {
      std::FILE* out = std::fopen(file.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(run.out.data(), 1, run.out.size(), out);
      std::fclose(out);
    }
    const ProgramRun lint = RunCommand("/usr/bin/xmllint", {"--noout", file});
    EXPECT_EQ(lint.exitCode, 0) << definition << "\n" << lint.err;
  }
}

TEST(XhtmlOutput, AHardBlankInALabelIsANoBreakSpace) {
  // A label's "&nbsp;" is a hard blank, as on an HTML page: the text shows one no-break space, not the entity's
  // letters; the accelerator mark goes.
  // Made in a folder of its own: the page's files go beside it.
  const std::string folder = ::testing::TempDir() + "xhtml_hard_blank";
  std::filesystem::create_directories(folder);
  const std::string definition = folder + "/label.rps";
  std::ofstream(definition) << "release 11.5;\nrecordpane(units=1)\nheader(height=28)\ndetail(height=24)\n"
                               "table(column=(type=long name=id dbname=\"id\"))\n"
                               "text(name=title_t band=header x=\"2\" y=\"2\" width=\"200\" height=\"20\" "
                               "text=\"Total&nbsp;due &Now\")\n"
                               "column(band=detail id=1 x=\"2\" y=\"2\" height=\"20\" width=\"60\" name=id)\n"
                               "data(1)\n";
  const ProgramRun run =
      RunCommand("/usr/bin/env", {"-C", folder, RECORDPANE_PROGRAM, definition, "--describe", "recordpane.data.xhtml"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(">Total\u00A0due Now<"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("nbsp"), std::string::npos);
}

TEST(XhtmlOutput, TheHeaderRuleStandsWhereTheLineIs) {
  const std::string folder = ::testing::TempDir() + "xhtml_rule";
  const ProgramRun run = Page("web/positioned.rps", folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The rule without the browser's border, in the line's colour and at its place.
  EXPECT_NE(run.out.find("<hr class=\"catalogue_hr1\" style=\"border-style:none;\" />"), std::string::npos) << run.out;
  std::string css;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".css") continue;
    std::FILE* in = std::fopen(entry.path().c_str(), "rb");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) css.append(buffer, n);
    std::fclose(in);
  }
  EXPECT_NE(css.find(".catalogue_hr1{background-color:#a0a0a0;"), std::string::npos) << css;
  EXPECT_NE(css.find(".catalogue_hr1{position:absolute;left:8px;top:33px;width:512px;height:1px;margin:0;}"),
            std::string::npos)
      << css;
}

// Every script a page with nested reports links is a file beside it, and the page's client control is declared
// once: a nested report named as the page shares its control; one with a name of its own gets its own control,
// which posts through the page's form.
TEST(XhtmlOutput, NestedReportsLinkOnlyWrittenScriptsAndDeclareEachControlOnce) {
  struct Case {
    std::string childSettings, childControl;
  };
  for (const Case& c : {Case{"", ""}, Case{"htmlgen(objectName=\"lines\")\n", "lines"}}) {
    const std::string folder = ::testing::TempDir() + "xhtml_nested_scripts";
    const ProgramRun run = NestedPage(folder, c.childSettings);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& page = run.out;
    ASSERT_NE(page.find(">Green tea<"), std::string::npos) << page;
    std::string scripts;
    std::set<std::string> linked;
    const std::regex source("<script[^>]* src=\"([^\"]+)\"");
    for (std::sregex_iterator it(page.begin(), page.end(), source), end; it != end; ++it) {
      const std::string name = (*it)[1];
      ASSERT_TRUE(std::filesystem::exists(folder + "/" + name)) << name << " is linked but was not written";
      if (linked.insert(name).second) scripts += ReadAll(folder + "/" + name);
    }
    EXPECT_EQ(CountOf(page, "id=\"webRP_rowscript\""), 1u) << c.childControl;
    EXPECT_EQ(CountOf(scripts, "var webRP = new HTRP_RecordpaneClass("), 1u) << c.childControl;
    // The page's state is set by its own rows only: five customers.
    EXPECT_EQ(CountOf(scripts, "webRP.rowCount = "), 1u) << c.childControl;
    EXPECT_NE(scripts.find("webRP.rowCount = 5;"), std::string::npos);
    if (c.childControl.empty()) {
      EXPECT_EQ(CountOf(scripts, "new HTRP_RecordpaneClass("), 1u);
    } else {
      EXPECT_EQ(CountOf(scripts, "var lines = new HTRP_RecordpaneClass(\"lines\");"), 1u) << scripts;
      EXPECT_NE(scripts.find("lines.submitForm = HTRP_findForm(\"webRP_submitForm\");"), std::string::npos) << scripts;
    }
  }
}

// A composite's report without a browser of its own writes its page for the composite's browser: an Internet
// Explorer page gives a report that has no background of its own a transparent one.
TEST(XhtmlOutput, ACompositesReportsTakeTheCompositesBrowser) {
  const std::string explorer = "browser=\"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\"";
  const std::string netscape = "browser=\"Mozilla/5.0 (Windows; U) Netscape/7.1\"";
  const struct {
    std::string composite, report;
    std::size_t transparent;  // reports drawn for Internet Explorer
  } cases[] = {
      {"xhtmlgen(" + explorer + ")", "", 1},
      {"htmlgen(" + explorer + ")", "", 1},
      {"xhtmlgen(" + explorer + ")", "xhtmlgen(" + netscape + ")", 0},
      {"", "xhtmlgen(" + explorer + ")", 1},
      {"", "", 0},
  };
  const std::string folder = ::testing::TempDir() + "xhtml_composite_browser";
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/composite.rps")
        << "release 11.5;\nrecordpane(units=1 processing=5 color=16777215)\ndetail(height=80)\n"
           "table(column=(type=char(10) name=unused dbname=\"unused\") unbound=\"yes\")\n"
           "report(name=items band=detail x=\"0\" y=\"4\" width=\"300\" height=\"60\" dataobject=\"items\")\n"
        << c.composite << "\n";
    std::ofstream(folder + "/items.rps")
        << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
           "table(column=(type=char(20) name=item dbname=\"item\"))\n"
           "column(name=item band=detail id=1 x=\"0\" y=\"0\" width=\"200\" height=\"18\")\n"
           "data(\"tea\" \"bread\")\n"
        << c.report << "\n";
    const ProgramRun run =
        RunCommand("/usr/bin/env", {"-C", folder, RECORDPANE_PROGRAM, "composite.rps", "--retrieve", "--modify",
                                    rp::test::kPageFilesHere, "--describe", "recordpane.data.xhtml"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.out.find(">bread<"), std::string::npos) << run.out;
    EXPECT_EQ(CountOf(run.out, "background-color:transparent"), c.transparent)
        << c.composite << " / " << c.report << "\n"
        << run.out;
  }
}

// A described XHTML or XML web page writes its files into a folder of the program's own, which the warning names
// and the page links, never over files of the same names in the folder it runs in; a folder the user names takes
// them instead.
TEST(XhtmlOutput, ADescribedPageWritesItsFilesWhereTheWarningSays) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  for (const char* request : {"recordpane.data.xhtml", "recordpane.data.xmlweb"}) {
    const std::string folder = ::testing::TempDir() + "xhtml_files_" + request;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/tmp");
    for (const char* name : {"webRP2.css", "webRP_control.js"}) std::ofstream(folder + "/" + name) << "mine";
    const ProgramRun run = RunCommand(
        "/usr/bin/env", {"-C", folder, "TMPDIR=" + folder + "/tmp", RECORDPANE_PROGRAM, examples + "tabular.rps",
                         "--db", examples + "shop.sql", "--retrieve", "--describe", request, "--describe", request});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* name : {"webRP2.css", "webRP_control.js"}) EXPECT_EQ(ReadAll(folder + "/" + name), "mine");
    std::smatch named;
    ASSERT_TRUE(std::regex_search(run.err, named, std::regex("files are written to (/[^ ]+)"))) << run.err;
    const std::string written = named[1];
    EXPECT_EQ(written.rfind(folder + "/tmp/", 0), 0u) << written;
    // Both pages went to the one folder, and the page links its files there.
    EXPECT_EQ(CountOf(run.err, written), 2u) << run.err;
    EXPECT_EQ(run.err.find("not specified"), std::string::npos) << run.err;
    const std::regex linked("(?:href|src|loadDocument\\(|loadStylesheet\\()=?\"file://([^\"]+)\"");
    std::size_t links = 0;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), linked), end; it != end; ++it, ++links) {
      const std::string file = (*it)[1];
      EXPECT_EQ(file.rfind(written + "/", 0), 0u) << file;
    }
    EXPECT_GE(links, 2u) << run.out;
    // The second page's files are all there.
    const std::string last = run.out.substr(run.out.find(run.out.substr(0, 40), 1));
    for (std::sregex_iterator it(last.begin(), last.end(), linked), end; it != end; ++it) {
      EXPECT_TRUE(std::filesystem::exists(std::string((*it)[1]))) << (*it)[1];
    }
  }
  // A folder the definition's settings name.
  const std::string folder = ::testing::TempDir() + "xhtml_files_named";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/site");
  const ProgramRun run =
      RunCommand("/usr/bin/env",
                 {"-C", folder, RECORDPANE_PROGRAM, examples + "tabular.rps", "--db", examples + "shop.sql",
                  "--retrieve", "--modify", "recordpane.cssgen.publishPath='site' recordpane.jsgen.publishPath='site'",
                  "--describe", "recordpane.data.xhtml", "--describe", "recordpane.cssgen.publishPath"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder + "/site/webRP_control.js"));
  EXPECT_EQ(run.err.find("files are written to"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.ends_with("\nsite\n")) << run.out.substr(run.out.size() - 40);
}

// Cells whose place or width an expression gives move from row to row, back and forth: in the style sheet the
// page writes, the last place rule that names a cell (the one a browser follows) is that cell's
// place, for every row.
TEST(XhtmlOutput, EachCellsLastPlaceRuleIsTheRowsPlace) {
  const std::string folder = ::testing::TempDir() + "xhtml_moving_cells";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  constexpr int kRows = 300;
  std::string data = "data(";
  for (int i = 0; i < kRows; ++i) data += std::to_string(i) + (i + 1 < kRows ? ", " : ")\n");
  std::ofstream(folder + "/moving.rps") << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                                           "table(column=(type=long name=id dbname=\"id\"))\n"
                                           "column(band=detail id=1 x=\"2~tif(mod(id, 7) < 3, 10, 50)\" y=\"2\" "
                                           "height=\"16\" width=\"40\" name=id)\n"
                                           "compute(name=twice band=detail x=\"100\" y=\"2\" height=\"16\" "
                                           "width=\"60~tif(mod(id, 5) = 0, 30, 60)\" "
                                           "expression=\"id * 2\")\n"
                                        << data;
  const ProgramRun run = RunCommand("/usr/bin/env", {"-C", folder, RECORDPANE_PROGRAM, "moving.rps", "--modify",
                                                     rp::test::kPageFilesHere, "--describe", "recordpane.data.xhtml"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string css;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".css") css += ReadAll(entry.path());
  }
  // The place rules in the order written: a later one wins.
  std::map<std::string, std::string> placeOf;
  std::istringstream lines(css);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find('{');
    if (open == std::string::npos || line.compare(open + 1, 9, "position:") != 0) continue;
    std::istringstream selectors(line.substr(0, open));
    for (std::string selector; std::getline(selectors, selector, ',');) {
      placeOf[selector] = line.substr(open + 1, line.find('}') - open - 1);
    }
  }
  const std::regex cell("class=\"([A-Za-z0-9]+_(id|twice)_([0-9]+))\"");
  int cells = 0;
  for (std::sregex_iterator it(run.out.begin(), run.out.end(), cell), end; it != end; ++it, ++cells) {
    const std::string name = (*it)[1];
    const int row = std::stoi((*it)[3]);
    const std::string expected = (*it)[2] == "id"
                                     ? std::string("left:") + (row % 7 < 3 ? "10" : "50") + "px;top:2px;width:40px;"
                                     : std::string("left:100px;top:2px;width:") + (row % 5 == 0 ? "30" : "60") + "px;";
    const auto found = placeOf.find("." + name);
    ASSERT_NE(found, placeOf.end()) << name << "\n" << css;
    EXPECT_NE(found->second.find(expected), std::string::npos) << name << ": " << found->second;
  }
  EXPECT_EQ(cells, 2 * kRows) << run.out.substr(0, 2000);
}

}  // namespace
