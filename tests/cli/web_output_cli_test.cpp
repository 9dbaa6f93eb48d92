// The HTML table and page saves and the laid-out text of the program, read back by a spreadsheet program we did
// not write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HasProgram(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    if (std::filesystem::exists(std::string(dir) + name)) return true;
  }
  return false;
}

// Splits a line of quoted or plain fields separated by commas; quotes are taken off and doubled ones kept once.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

std::vector<std::vector<std::string>> Rows(const std::string& text, bool dropEmpty) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields = Fields(line);
    if (dropEmpty) std::erase(fields, std::string());
    rows.push_back(std::move(fields));
  }
  return rows;
}

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

// A cell as the spreadsheet program shows it: numbers without trailing zeros, dates with "/" or "-".
std::string Normalized(std::string cell) {
  char* end = nullptr;
  const double number = std::strtod(cell.c_str(), &end);
  if (!cell.empty() && end == cell.c_str() + cell.size()) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", number);
    return text;
  }
  std::replace(cell.begin(), cell.end(), '/', '-');
  return cell;
}

// Whether the sheet row holds the laid-out row's texts in their order; a text the sheet shows as a control (a
// check box holds no text) may be missing, once.
bool HoldsInOrder(const std::vector<std::string>& sheet, const std::vector<std::string>& texts) {
  if (sheet.empty()) return false;
  std::size_t t = 0;
  int skipped = 0;
  for (const std::string& cell : sheet) {
    while (t < texts.size() && Normalized(texts[t]) != Normalized(cell)) {
      ++t;
      ++skipped;
    }
    if (t == texts.size()) return false;
    ++t;
  }
  return skipped + static_cast<int>(texts.size() - t) <= 1;
}

// Each data row of the HTML table holds the row's display texts in column order: the laid-out text gives the
// texts of every row, and each of its lines must stand as a row of the sheet.
TEST(WebOutput, ASpreadsheetProgramReadsTheHtmlTableOfTableAndGridDefinitions) {
  if (!HasProgram("ssconvert")) GTEST_SKIP() << "ssconvert is not installed (package gnumeric)";
  const std::string dir = ::testing::TempDir();
  for (const char* definition : {"tabular.rps", "grid.rps"}) {
    SCOPED_TRACE(definition);
    const std::string html = dir + "web_output.htm", text = dir + "web_output.txt", csv = dir + "web_output.csv";
    std::remove(html.c_str());
    const ProgramRun run =
        RunProgram({kExamples + definition, "--db", kExamples + "shop.sql", "--retrieve", "--save-as", "htmltable",
                    html, "--save-text", text, ",", "\"", "\\n", "no", "--count"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string page = ReadFile(html);
    ASSERT_NE(page.find("<TABLE"), std::string::npos) << page.substr(0, 400);
    EXPECT_EQ(page.find("<HTML>"), std::string::npos) << "a table, not a page";
    ASSERT_EQ(RunCommand("ssconvert", {"--import-type=Gnumeric_html:html", html, csv}).exitCode, 0);
    const auto sheet = Rows(ReadFile(csv), true);
    const auto laidOut = Rows(ReadFile(text), true);
    const int primary = std::stoi(run.out.substr(0, run.out.find(' ')));
    ASSERT_GT(primary, 2);
    int matched = 0;
    for (const auto& line : laidOut) {
      for (const auto& row : sheet) {
        if (HoldsInOrder(row, line)) {
          ++matched;
          break;
        }
      }
    }
    // The heading and every data row, at least.
    EXPECT_GE(matched, primary + 1) << ReadFile(csv) << ReadFile(text);
  }
}

// The page the program saves of an example, with the settings changes given.
std::string SavedPage(const std::string& definition, const std::string& type,
                      const std::vector<std::string>& modifies = {}) {
  const std::string page = ::testing::TempDir() + "web_output_saved.html";
  std::remove(page.c_str());
  std::vector<std::string> arguments{kExamples + definition, "--db", kExamples + "shop.sql", "--retrieve"};
  for (const std::string& modify : modifies) {
    arguments.push_back("--modify");
    arguments.push_back(modify);
  }
  for (const std::string& operand : {std::string("--save-as"), type, page}) arguments.push_back(operand);
  const ProgramRun run = RunProgram(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return ReadFile(page);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A label sheet shows three labels across, one customer each, and the sheet's labels past the last customer stay
// empty: nothing of them is drawn, in black or anywhere else, on the positioned page or in the table.
TEST(WebOutput, ALabelSheetShowsEachCustomerOnceInItsOwnLabel) {
  const std::string page = SavedPage("web/labels.rps", "html");
  EXPECT_EQ(Count(page, "background-color:#000000"), 0u) << page;
  const std::regex name(R"re(left:(\d+)px; top:(\d+)px; width:206px; height:20px" >([^<]+)<)re");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), name); it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1].str() + "," + (*it)[2].str() + " " + (*it)[3].str());
  }
  const std::vector<std::string> expected{"12,14 Ada Lindqvist", "258,14 Bruno Keller", "504,14 Chiara Rossi",
                                          "12,122 Dmitri Orlov", "258,122 Elif Yilmaz"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Count(page, "STYLE=\"position:absolute; height:"), 0u) << "an object without a place";
  // Every label frame, border included, lies within the page's width.
  std::smatch container;
  ASSERT_TRUE(std::regex_search(page, container, std::regex(R"re(position:relative; height:\d+px; width:(\d+)px)re")));
  const int width = std::stoi(container[1]);
  const std::regex frame(R"re(<DIV CLASS=\w+ STYLE="position:absolute; left:(\d+)px; top:\d+px; width:(\d+)px)re");
  int frames = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), frame); it != std::sregex_iterator(); ++it, ++frames) {
    EXPECT_LE(std::stoi((*it)[1]) + std::stoi((*it)[2]) + 2, width) << (*it)[0];
  }
  EXPECT_EQ(frames, 24);

  const std::string table = SavedPage("web/labels.rps", "htmltable", {"recordpane.htmlgen.htmlversion='3.2'"});
  ASSERT_NE(table.find("<TABLE"), std::string::npos) << table.substr(0, 400);
  EXPECT_EQ(Count(table, "background-color:#000000"), 0u) << table;
  EXPECT_EQ(Count(table, "Elif Yilmaz"), 1u);
}

// A column whose look is made of constants is written on every row as a column whose look is worked out row by row
// (its visible attribute an expression that always shows it): the same page, byte for byte, also where a row's
// colours differ (the band alternates, a zero stock is red) and for the classes made after the rows.
TEST(WebOutput, AColumnOfConstantLooksIsWrittenAsOneWorkedOutForEachRow) {
  const std::vector<std::string> looks{"stock.color='0'", "stock.format='#,##0;-#,##0;[RED]0'",
                                       "recordpane.detail.color='16777215~tif(mod(getrow(), 2) = 0, 15790320, "
                                       "16777215)'"};
  std::vector<std::string> everyRow = looks;
  for (const char* column : {"name", "unit", "price", "stock"})
    everyRow.push_back(std::string(column) + ".visible='1~t1'");
  for (const std::string type : {"html", "htmltable"}) {
    const std::string constant = SavedPage("web/table.rps", type, looks);
    EXPECT_EQ(constant, SavedPage("web/table.rps", type, everyRow)) << type;
    EXPECT_NE(constant.find("COLOR:#ff0000"), std::string::npos) << type << ": no red stock\n" << constant;
    EXPECT_NE(constant.find("background-color:#f0f0f0"), std::string::npos) << type << ": no other band colour";
  }
}

// Each check box of the grid page is one element with one tab index: out of the tab sequence it is -1, in it the
// row's place in the sequence.
TEST(WebOutput, EachCheckBoxOfTheGridPageHasOneTabIndex) {
  struct Case {
    std::vector<std::string> modifies;
    std::string secondRow;
  };
  const Case cases[] = {
      {{}, "NAME=\"shipped_1\"  CHECKED VALUE=\"1\" TABINDEX=-1 DISABLED"},
      {{"shipped.tabsequence=10", "qty.tabsequence=20"}, "NAME=\"shipped_1\"  CHECKED VALUE=\"1\" TABINDEX=2 "}};
  const std::regex box(R"re(<INPUT TYPE="checkbox"[^>]*>)re");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondRow);
    const std::string page = SavedPage("web/grid.rps", "html", c.modifies);
    int boxes = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), box); it != std::sregex_iterator(); ++it, ++boxes) {
      EXPECT_EQ(Count(it->str(), "TABINDEX="), 1u) << it->str();
    }
    EXPECT_GT(boxes, 2);
    EXPECT_NE(page.find(c.secondRow), std::string::npos) << page;
  }
}

// The header's rule is drawn in its pen colour, a grey, where its line stands: a positioned rule takes no margin.
TEST(WebOutput, TheHeaderRuleOfThePositionedPageIsGreyAndInPlace) {
  const std::string page = SavedPage("web/positioned.rps", "html");
  std::smatch rule;
  ASSERT_TRUE(std::regex_search(page, rule, std::regex(R"re(<hr CLASS=(\w+) STYLE="([^"]*)">)re"))) << page;
  EXPECT_NE(rule[2].str().find("top:33px"), std::string::npos) << rule[0];
  EXPECT_NE(rule[2].str().find("margin:0"), std::string::npos) << rule[0];
  std::smatch classRule;
  ASSERT_TRUE(std::regex_search(page, classRule, std::regex("\\." + rule[1].str() + "\\{([^}]*)\\}")));
  EXPECT_EQ(classRule[1], ";background-color:#a0a0a0;COLOR:#a0a0a0;BORDER-STYLE:none");
}

// Objects that keep their opaque background give every cell a class with a background colour. No cell's class
// widens it to the table: one column would take the page and squeeze the others ("In / stock"). Elements that are
// no cells keep filling their container.
TEST(WebOutput, NoTableCellOfAnOpaqueTablePageTakesTheTablesWidth) {
  std::string definition = ReadFile(kExamples + "web/table.rps");
  for (std::size_t at; (at = definition.find(" background.mode=\"1\"")) != std::string::npos;) {
    definition.erase(at, std::string(" background.mode=\"1\"").size());
  }
  const std::string source = ::testing::TempDir() + "web_output_opaque.rps";
  std::ofstream(source, std::ios::binary) << definition;
  for (const char* type : {"htmltable", "html"}) {
    SCOPED_TRACE(type);
    const std::string page = ::testing::TempDir() + "web_output_opaque.html";
    std::remove(page.c_str());
    const ProgramRun run = RunProgram({source, "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                                       "recordpane.htmlgen.htmlversion='3.2'", "--save-as", type, page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string markup = ReadFile(page);
    std::map<std::string, std::string> rules;
    const std::regex rule(R"re(\.(\w+)\{([^}]*)\})re");
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), rule); it != std::sregex_iterator(); ++it) {
      rules[(*it)[1]] = (*it)[2];
    }
    const std::regex cell(R"re(<T[DH] CLASS=(\w+))re");
    int cells = 0, opaque = 0;
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), cell); it != std::sregex_iterator(); ++it) {
      ++cells;
      const std::string& declarations = rules[(*it)[1]];
      if (declarations.find("background-color:#") != std::string::npos) ++opaque;
      EXPECT_EQ(declarations.find("width:100%"), std::string::npos) << (*it)[0] << " {" << declarations << "}";
    }
    EXPECT_GT(opaque, 20) << markup.substr(0, 2000);
    EXPECT_NE(markup.find(">In stock<"), std::string::npos);
    EXPECT_GE(cells, opaque);
  }
}

// Describing the table form's style sheet answers what the table-only generation writes: the style element where
// the page generates CSS, and the table itself, as the table's describe answers it.
TEST(WebOutput, TheStyleSheetDescribeAnswersTheTableGeneration) {
  for (const char* css : {"1", "0"}) {
    SCOPED_TRACE(css);
    const auto describe = [css](const std::string& request) {
      const ProgramRun run =
          RunProgram({kExamples + "web/table.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                      std::string("recordpane.htmltable.generatecss='") + css + "'", "--describe", request});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      return run.out;
    };
    const std::string styleSheet = describe("recordpane.htmltable.stylesheet");
    EXPECT_EQ(styleSheet, describe("recordpane.data.htmltable"));
    EXPECT_EQ(styleSheet.rfind("<STYLE ID=\"products_stylesheet\"", 0) == 0, css == std::string("1"))
        << styleSheet.substr(0, 200);
    EXPECT_NE(styleSheet.find("<TABLE"), std::string::npos) << styleSheet.substr(0, 400);
    EXPECT_NE(styleSheet.find(">Aged cheddar<"), std::string::npos);
  }
}

// A positioned page shows its graph as a picture that the program writes beside the page, named from the page's
// name and the graph's; the page refers to it by that name as an address. The table layout leaves graphs out.
TEST(WebOutput, APositionedPageShowsItsGraphAsAPictureBesideIt) {
  const std::string dir = ::testing::TempDir() + "web_output_graphs/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string page = dir + "sales & revenue.html";
  const ProgramRun run = RunProgram({kExamples + "graphs/column.rps", "--db", kExamples + "sales.sql", "--retrieve",
                                     "--modify", "recordpane.htmlgen.htmlversion='4.0'", "--save-as", "html", page});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string markup = ReadFile(page);
  EXPECT_NE(markup.find("<IMG SRC=\"sales%20%26%20revenue_revenue.png\""), std::string::npos) << markup;
  const std::string png = ReadFile(dir + "sales & revenue_revenue.png");
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x6c\0\0\x01\x90", 8)) << "620 by 400 pixels, as the graph";
  // Only the page and its picture are left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);

  const ProgramRun table = RunProgram({kExamples + "graphs/column.rps", "--db", kExamples + "sales.sql", "--retrieve",
                                       "--save-as", "htmltable", dir + "table.html"});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(ReadFile(dir + "table.html").find("<IMG"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "table_revenue.png"));
}

// A generated graph fills the display from the background band: asked for, the band shows on an HTML 4.0 page,
// its graph drawn at the size the window shows (the program's window is 800 by 600 pixels).
TEST(WebOutput, AGeneratedGraphOfTheBackgroundShowsAtTheSizeOfTheWindow) {
  const std::string dir = ::testing::TempDir() + "web_output_generated_graph/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto saved = [&](const std::string& name, const std::string& modify) {
    const ProgramRun run =
        RunProgram({"--db", kExamples + "sales.sql", "--from-sql",
                    "select category, sum(revenue) as revenue from sales group by category", "style(type=graph)",
                    "--modify", "gr_1.category='category' gr_1.values='sum(compute_0002 for graph)' " + modify,
                    "--retrieve", "--save-as", "html", dir + name + ".html"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(dir + name + ".html");
  };
  const std::string shown =
      saved("shown", "recordpane.htmlgen.htmlversion='4.0' recordpane.htmlgen.renderbackground=yes");
  EXPECT_NE(
      shown.find("<IMG SRC=\"shown_gr_1.png\" border=\"0\" CLASS=htmlrp3 STYLE=\"position:absolute; left:0.000in; "
                 "top:0.000in; width:8.333in; height:6.250in\">"),
      std::string::npos)
      << shown;
  const std::string png = ReadFile(dir + "shown_gr_1.png");
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\x20\0\0\x02\x58", 8)) << "800 by 600 pixels, as the window";
  // Without the background, and on an HTML 3.2 page, the band stays out.
  EXPECT_EQ(saved("plain", "recordpane.htmlgen.htmlversion='4.0'").find("<IMG"), std::string::npos);
  EXPECT_EQ(saved("old", "recordpane.htmlgen.htmlversion='3.2' recordpane.htmlgen.renderbackground=yes").find("<IMG"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "plain_gr_1.png"));
  EXPECT_FALSE(std::filesystem::exists(dir + "old_gr_1.png"));
}

TEST(WebOutput, TheHtmlPageIsADocumentAndTheTextExportFailsIntoAMissingFolder) {
  const std::string dir = ::testing::TempDir();
  const std::string html = dir + "web_output_page.html";
  const ProgramRun run =
      RunProgram({kExamples + "tabular.rps", "--db", kExamples + "shop.sql", "--retrieve", "--save-as", "html", html});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string page = ReadFile(html);
  // The title stands in the page's head, in front of its body.
  const std::size_t title = page.find("<title>"), body = page.find("<BODY>");
  EXPECT_EQ(page.find("<HTML>\n<HEAD>\n"), 3u) << page.substr(0, 200);  // behind the byte-order mark
  EXPECT_LT(title, page.find("</HEAD>\n<BODY>\n"));
  EXPECT_EQ(page.find("<title>", body), std::string::npos);
  EXPECT_NE(page.find("\n</BODY>\n</HTML>\n"), std::string::npos);

  for (const char* type : {"html", "htmltable"}) {
    const ProgramRun refused = RunProgram({kExamples + "tabular.rps", "--db", kExamples + "shop.sql", "--retrieve",
                                           "--save-as", type, "/no/such/folder/x.html"});
    EXPECT_EQ(refused.exitCode, 1) << type;
  }
  const ProgramRun refused =
      RunProgram({kExamples + "tabular.rps", "--save-text", "/no/such/folder/x.txt", ",", "\"", "\\n", "no"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("laid-out text"), std::string::npos) << refused.err;
}

// The laid-out text is UTF-8 unless --encoding chooses another, and holds every character as it stands; a character
// the chosen encoding cannot hold fails the save, naming its line, object and character, and leaves the file there
// before as it was.
TEST(WebOutput, TheLaidOutTextHoldsEveryCharacterOfItsEncoding) {
  const std::string dir = ::testing::TempDir();
  const std::string definition = dir + "web_output_encoded.rps", text = dir + "web_output_encoded.txt";
  std::ofstream(definition) << "release 11.5;\ndetail(height=20)\n"
                               "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name "
                               "dbname=\"t.name\") retrieve=\"select id, name from t\")\n"
                               "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
                               "column(band=detail id=2 x=\"60\" y=\"0\" height=\"20\" width=\"100\" name=name)\n"
                               "data(1, \"caf\xC3\xA9 \xE5\x8C\x97\xE4\xBA\xAC\", 2, \"\xF0\x9F\x98\x80\")\n";
  const auto save = [&](std::vector<std::string> args) {
    args.insert(args.begin(), definition);
    args.insert(args.end(), {"--save-text", text, ",", "", "\\n", "no"});
    return RunProgram(args);
  };
  ProgramRun run = save({});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(text), "1,caf\xC3\xA9 \xE5\x8C\x97\xE4\xBA\xAC,\n2,\xF0\x9F\x98\x80,\n");
  run = save({"--encoding", "UTF-16LE"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string le = "\xFF\xFE";
  for (const char16_t unit : std::u16string(u"1,caf\u00e9 \u5317\u4eac,\n2,\U0001F600,\n")) {
    le += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  }
  EXPECT_EQ(ReadFile(text), le);

  run = save({"--encoding", "cp1252"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot write the laid-out text into " + text +
                         ": line 1, object \"name\": the character \xE5\x8C\x97 (U+5317) is not in code page 1252"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(text), le) << "the earlier file stays whole";
  run = save({"--encoding", "latin-9"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("unknown encoding latin-9"), std::string::npos) << run.err;
}

}  // namespace
