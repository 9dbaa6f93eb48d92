// XML web pages as the program describes them: the stylesheet and data they publish, applied by an XSLT processor
// we did not write, give the rows of the XHTML page of the same definition.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The page of a definition described in a folder of its own, which its files go to.
ProgramRun Describe(const std::string& definition, const std::string& database, const std::string& folder,
                    const std::string& what) {
  std::filesystem::create_directories(folder);
  return RunCommand("/usr/bin/env",
                    {"-C", folder, "ASAN_OPTIONS=detect_leaks=0", RECORDPANE_PROGRAM, definition, "--db", database,
                     "--retrieve", "--modify", rp::test::kPageFilesHere, "--describe", what});
}

// The one file of the folder with that extension, or empty.
std::string FileWith(const std::string& folder, const std::string& extension) {
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == extension) found = entry.path().string();
  }
  return found;
}

// One line per detail row of a page (an element whose id names a detail row): the texts it shows, the values of
// its edit fields, checked boxes and selected options, each followed by "|".
const char* const kRowsStylesheet =
    R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:template match="/">
  <xsl:for-each select="//*[contains(@id,'_detail_')]">
    <xsl:for-each select=".//text()[normalize-space()][not(ancestor::option)][not(ancestor::script)]
        | .//input[@type='text' or @type='password']/@value | .//input[@checked]/@value | .//option[@selected]/@value">
      <xsl:value-of select="normalize-space()"/><xsl:text>|</xsl:text>
    </xsl:for-each>
    <xsl:text>&#10;</xsl:text>
  </xsl:for-each>
</xsl:template>
</xsl:stylesheet>
)xsl";

ProgramRun Xsltproc(const std::string& stylesheet, const std::string& document) {
  return RunCommand("/usr/bin/xsltproc", {stylesheet, document});
}

// The rows of a page text (several top-level elements are taken as one document).
std::string Rows(const std::string& folder, std::string page) {
  if (page.starts_with("<?xml")) page.erase(0, page.find("?>") + 2);
  WriteFile(folder + "/rows.xsl", kRowsStylesheet);
  WriteFile(folder + "/whole.xml", "<page>" + page + "</page>");
  const ProgramRun rows = Xsltproc(folder + "/rows.xsl", folder + "/whole.xml");
  EXPECT_EQ(rows.exitCode, 0) << rows.err;
  return rows.out;
}

struct Transformed {
  std::string stylesheet, data, output;
};

// The XML web page of a definition, its stylesheet applied to its data.
Transformed Transform(const std::string& definition, const std::string& database, const std::string& folder) {
  std::filesystem::remove_all(folder);
  const ProgramRun run = Describe(definition, database, folder, "recordpane.data.xmlweb");
  EXPECT_EQ(run.exitCode, 0) << definition << run.err;
  Transformed result;
  const std::string xsl = FileWith(folder, ".xsl");
  const std::string xml = FileWith(folder, ".xml");
  EXPECT_FALSE(xsl.empty() || xml.empty()) << definition << ": no stylesheet or data";
  if (xsl.empty() || xml.empty()) return result;
  // The page's client transform loads the very files that were written.
  EXPECT_NE(run.out.find(std::filesystem::path(xsl).filename().string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(std::filesystem::path(xml).filename().string()), std::string::npos) << run.out;
  result.stylesheet = ReadFile(xsl);
  result.data = ReadFile(xml);
  const ProgramRun applied = Xsltproc(xsl, xml);
  EXPECT_EQ(applied.exitCode, 0) << definition << ": the stylesheet is refused\n" << applied.err;
  result.output = applied.out;
  return result;
}

bool HaveXsltproc() {
  return std::filesystem::exists("/usr/bin/xsltproc");
}

TEST(XmlWebPages, EveryExampleTransformsToTheRowsOfItsXhtmlPage) {
  if (!HaveXsltproc()) GTEST_SKIP() << "no xsltproc";
  const std::string folder = ::testing::TempDir() + "xmlweb_examples";
  for (const char* example : {"tabular.rps",         "form.rps",
                              "group.rps",           "grid.rps",
                              "stock.rps",           "labels.rps",
                              "customer-orders.rps", "composite.rps",
                              "pictures.rps",        "order-entry.rps",
                              "web/positioned.rps",  "web/table.rps",
                              "web/grid.rps",        "web/enhanced-grid.rps",
                              "web/labels.rps",      "web/product-template.rps",
                              "product-notes.rps",   "dd_product.rps",
                              "crosstab-static.rps", "crosstab-dynamic.rps",
                              "handwriting.rps",     "tree.rps",
                              "gridtree.rps"}) {
    SCOPED_TRACE(example);
    const Transformed page = Transform(kExamples + example, kExamples + "shop.sql", folder + "/xml");
    const bool tree = std::string(example).find("tree") != std::string::npos;
    if (tree) {
      // A tree starts collapsed until the client expands it: its group headers show, each with its toggle icon.
      EXPECT_NE(page.output.find(">Bakery<"), std::string::npos) << page.output;
      EXPECT_NE(page.stylesheet.find("<xsl:variable name=\"plusicon\""), std::string::npos);
      EXPECT_NE(page.output.find("src=\"./fn1499plusxp.bmp\""), std::string::npos) << page.output;
      continue;
    }
    std::filesystem::create_directories(folder + "/xhtml");
    const ProgramRun xhtml =
        Describe(kExamples + example, kExamples + "shop.sql", folder + "/xhtml", "recordpane.data.xhtml");
    ASSERT_EQ(xhtml.exitCode, 0) << xhtml.err;
    const std::string expected = Rows(folder, xhtml.out);
    EXPECT_NE(expected, "");
    EXPECT_EQ(Rows(folder, page.output), expected);
  }
}

TEST(XmlWebPages, QuotesAndBracesOfTheDataStayTexts) {
  if (!HaveXsltproc()) GTEST_SKIP() << "no xsltproc";
  const std::string folder = ::testing::TempDir() + "xmlweb_quotes";
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/names.sql",
            "create table t (id integer primary key, who varchar(20));\n"
            "insert into t values (1, 'O''Brien'), (2, 'it''s \"ok\"'), (3, 'x{y}z'), (4, 'O''Brien');\n");
  // A list whose values hold an apostrophe, both quotes, and braces inside: each row selects its own.
  WriteFile(folder + "/names.rps",
            "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
            "table(column=(type=long name=id dbname=\"t.id\" key=yes)\n"
            " column=(type=char(20) name=who dbname=\"t.who\" update=yes\n"
            "  values=\"Mr O'Brien~tO'Brien/Quoted~tit's ~\"ok~\"/Braces~tx{y}z/\")\n"
            " retrieve=\"select id, who from t order by id\" update=\"t\")\n"
            "column(name=id band=detail id=1 x=\"2\" y=\"2\" width=\"40\" height=\"20\")\n"
            "column(name=who band=detail id=2 x=\"50\" y=\"2\" width=\"160\" height=\"20\" tabsequence=10 "
            "ddlb.limit=0)\n"
            "htmlgen(objectName=\"names\")\n");
  const Transformed page = Transform(folder + "/names.rps", folder + "/names.sql", folder + "/out");
  EXPECT_EQ(Rows(folder, page.output), "1|O'Brien|\n2|it's \"ok\"|\n3|x{y}z|\n4|O'Brien|\n");
  // Every option keeps its value as a text.
  EXPECT_NE(page.output.find("<option value=\"x{y}z\""), std::string::npos) << page.output;
  EXPECT_NE(page.output.find("<option value=\"it's &quot;ok&quot;\""), std::string::npos) << page.output;
}

// A list of the ids and names of table customer, one row a line.
std::string IdsAndNames(const std::string& objectName) {
  return "release 11.5;\nrecordpane(units=1)\ndetail(height=24)\n"
         "table(column=(type=long name=id dbname=\"customer.id\" key=yes)\n"
         " column=(type=char(30) name=name dbname=\"customer.name\")\n"
         " retrieve=\"select id, name from customer order by id\")\n"
         "column(name=id band=detail id=1 x=\"2\" y=\"2\" width=\"40\" height=\"20\")\n"
         "column(name=name band=detail id=2 x=\"50\" y=\"2\" width=\"160\" height=\"20\")\n"
         "htmlgen(objectName=\"" +
         objectName + "\")\n";
}

// Pages of thousands of rows whose texts need escaping, one row a line and three labels a line whose last line is
// short: the published data gives every row of the XHTML page, in order.
TEST(XmlWebPages, ManyRowsTransformToTheRowsOfTheirXhtmlPage) {
  if (!HaveXsltproc()) GTEST_SKIP() << "no xsltproc";
  const std::string folder = ::testing::TempDir() + "xmlweb_many";
  std::filesystem::create_directories(folder);
  const auto awkward = [](int i) {
    static const char* const kTexts[] = {
        "a & b < c > d", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80", "x]]>y", "q\"uote", "{brace}", "plain"};
    return std::string(kTexts[i % 6]) + " " + std::to_string(i);
  };
  struct Case {
    const char* name;
    std::string definition;  // empty: the labels example
    int rows;
  };
  const Case cases[] = {
      {"list", IdsAndNames("many"), 2500},
      {"labels", "", 3001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string sql = "create table customer (id integer primary key, name varchar(30), city varchar(20));\n";
    for (int i = 1; i <= c.rows; ++i) {
      sql += "insert into customer values (" + std::to_string(i) + ", '" + awkward(i) + "', 'City " +
             std::to_string(i % 5) + "');\n";
    }
    const std::string database = folder + "/" + c.name + ".sql";
    WriteFile(database, sql);
    std::string definition = kExamples + "web/labels.rps";
    if (!c.definition.empty()) {
      definition = folder + "/" + c.name + ".rps";
      WriteFile(definition, c.definition);
    }
    const Transformed page = Transform(definition, database, folder + "/" + c.name + "_xml");
    const std::string xhtmlFolder = folder + "/" + c.name + "_xhtml";
    const ProgramRun xhtml = Describe(definition, database, xhtmlFolder, "recordpane.data.xhtml");
    ASSERT_EQ(xhtml.exitCode, 0) << xhtml.err;
    const std::string expected = Rows(folder, xhtml.out);
    EXPECT_NE(expected.find(awkward(c.rows)), std::string::npos);
    const std::string rows = Rows(folder, page.output);
    EXPECT_EQ(rows, expected);
    EXPECT_NE(page.data.find("<detail row=\"" + std::to_string(c.rows - 1) + "\">"), std::string::npos);
  }
}

// A row whose text holds a character that no XML document can hold, among rows that follow it: the data is not
// published without that character, as if the text were another, and the program says that it was not published.
TEST(XmlWebPages, DataHoldingACharacterNoXmlHoldsIsNotPublishedAltered) {
  const std::string folder = ::testing::TempDir() + "xmlweb_control";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/out");
  std::string sql = "create table customer (id integer primary key, name varchar(30));\n";
  for (int i = 1; i <= 40; ++i) {
    sql += "insert into customer values (" + std::to_string(i) + ", 'n" + std::to_string(i) +
           (i == 5 ? "' || char(1) || 'x');\n" : "x');\n");
  }
  WriteFile(folder + "/control.sql", sql);
  WriteFile(folder + "/control.rps", IdsAndNames("control"));
  const ProgramRun run =
      Describe(folder + "/control.rps", folder + "/control.sql", folder + "/out", "recordpane.data.xmlweb");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(FileWith(folder + "/out", ".xsl").empty());
  const std::string data = FileWith(folder + "/out", ".xml");
  EXPECT_TRUE(data.empty()) << ReadFile(data);
  // The data that could not be published is said, not passed over.
  EXPECT_NE(run.err.find("Unknown DOM exception appending XHTML element."), std::string::npos) << run.err;
}

}  // namespace
