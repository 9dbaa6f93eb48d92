// A dynamic crosstab run through the program: its cells after a retrieve are the database's own totals, and a
// second retrieve over fewer column groups leaves nothing of the dropped ones.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunProgram;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

// Per category: the value columns of the three column groups (month by shipped state), the subtotal of each
// month and the grand totals, as the database computes them. Nulls print as the program prints them; a month
// without orders shows an empty subtotal (its format has an empty section for zero).
const char* const kTotalsQuery =
    "with o as (select c.name as category, substr(o.ordered, 1, 7) as month, o.shipped as shipped, o.qty as qty "
    "from orders o join product p on p.id = o.product join category c on c.id = p.category) "
    "select category, "
    "coalesce(cast(sum(case when month = '2026-11' and shipped = 0 then qty end) as text), 'null!'), "
    "coalesce(cast(sum(case when month = '2026-11' and shipped = 1 then qty end) as text), 'null!'), "
    "coalesce(cast(sum(case when month = '2026-12' and shipped = 0 then qty end) as text), 'null!'), "
    "coalesce(cast(sum(case when month = '2026-11' then qty end) as text), ''), "
    "coalesce(cast(sum(case when month = '2026-12' then qty end) as text), ''), sum(qty) "
    "from o group by category order by category";

TEST(DynamicCrosstab, CellsSubtotalsAndTotalsAreTheDatabasesTotals) {
  const std::vector<std::string> cells = {"category", "qty", "qty_1", "qty_2", "sum_qty", "sum_qty_1", "grand_sum_qty"};
  std::vector<std::string> args = {kExamples + "crosstab-dynamic.rps",
                                   "--db",
                                   kExamples + "shop.sql",
                                   "--retrieve",
                                   "--query",
                                   kTotalsQuery,
                                   "--count"};
  for (int row = 1; row <= 4; ++row) {
    for (const std::string& cell : cells) {
      args.insert(args.end(), {"--get", std::to_string(row), cell});
    }
  }
  const ProgramRun run = RunProgram(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u + 1u + 4u * cells.size()) << run.out;
  EXPECT_EQ(lines[4], "4 0 0");
  for (std::size_t row = 0; row < 4; ++row) {
    std::string got;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) got += '\t';
      got += lines[5 + row * cells.size() + c];
    }
    EXPECT_EQ(got, lines[row]) << "row " << row + 1;
  }
}

TEST(DynamicCrosstab, ASecondRetrieveWithFewerGroupsLeavesNothingOfTheDroppedOnes) {
  const ProgramRun run = RunProgram({kExamples + "crosstab-dynamic.rps",
                                     "--db",
                                     kExamples + "shop.sql",
                                     "--retrieve",
                                     "--get",
                                     "2",
                                     "qty_2",
                                     "--get",
                                     "2",
                                     "sum_qty_1",
                                     "--query",
                                     "delete from orders where ordered >= '2026-12'",
                                     "--retrieve",
                                     "--count",
                                     "--get",
                                     "2",
                                     "sum_qty",
                                     "--get",
                                     "2",
                                     "grand_sum_qty",
                                     "--get",
                                     "2",
                                     "qty_2"});
  // The last step fails: the third group's column is gone with its objects.
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out << run.err;
  EXPECT_EQ(lines[0], "3");
  EXPECT_EQ(lines[1], "3");
  EXPECT_EQ(lines[2], "4 0 0");
  EXPECT_EQ(lines[3], "7");
  EXPECT_EQ(lines[4], "7");
  EXPECT_NE(run.err.find("qty_2"), std::string::npos) << run.err;
}

// A source whose first row holds nulls in the value expressions still pivots: the type of an expression column
// comes from the first row that has a value in it, and the null adds nothing to the totals.
TEST(DynamicCrosstab, AFirstSourceRowWithNullValuesStillPivots) {
  for (const char* example : {"crosstab-dynamic", "crosstab-static"}) {
    SCOPED_TRACE(example);
    const ProgramRun run = RunProgram({kExamples + example + ".rps", "--db", kExamples + "shop.sql", "--query",
                                       "insert into orders values (0, 1, 1, null, '2026-11-02', 1)", "--retrieve",
                                       "--count", "--get", "2", "grand_sum_qty", "--get", "2", "grand_sum_revenue"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"4 0 0", "10", "37.55"})) << run.err;
  }
}

// A dynamic crosstab answers a describe from its definition, but what it shows (its rows and the rows on its
// page) from its pivoted rows.
TEST(DynamicCrosstab, ItsRowsAndPageAreDescribedFromThePivotedRowsAndItsColumnsFromTheDefinition) {
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--describe",
                  "recordpane.data", "--describe", "recordpane.firstrowonpage recordpane.lastrowonpage", "--describe",
                  "recordpane.column.count"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 7u) << run.out;
  const char* const categories[] = {"Bakery", "Beverages", "Dairy", "Produce"};
  for (std::size_t row = 0; row < 4; ++row) {
    const std::string& line = lines[row];
    // The category, then qty and revenue of each of the three column groups, TAB between them.
    EXPECT_EQ(line.substr(0, line.find('\t')), categories[row]) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
  }
  EXPECT_EQ(lines[4], "1");
  EXPECT_EQ(lines[5], "4");
  // The definition names three columns: the row field and the two values.
  EXPECT_EQ(lines[6], "3");
}

// The crosstab's own settings, changed while its definition takes the request, are the crosstab's too: they are
// what it prints and scrolls with, and they stand once its definition no longer answers.
TEST(DynamicCrosstab, ItsOwnSettingsChangeInTheCrosstabItselfAndItsScrollingThereAlone) {
  const ProgramRun run = RunProgram(
      {kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
       "recordpane.print.orientation=2 recordpane.color=255 recordpane.message.title='Sales' recordpane.font.bias=1 "
       "recordpane.horizontalscrollposition=10000",
       "--describe", "recordpane.horizontalscrollposition recordpane.horizontalscrollmaximum", "--modify",
       "recordpane.print.preview=yes", "--describe", "recordpane.print.preview", "--modify",
       "recordpane.crosstab.staticmode=yes", "--describe",
       "recordpane.print.orientation recordpane.color recordpane.message.title recordpane.font.bias", "--count"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 8u) << run.out;
  // Scrolled as far right as the crosstab goes, and showing its pages.
  EXPECT_NE(lines[0], "0");
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(lines[2], "yes");
  EXPECT_EQ(lines[3], "2");
  EXPECT_EQ(lines[4], "255");
  EXPECT_EQ(lines[5], "Sales");
  EXPECT_EQ(lines[6], "1");
  // The rows were not pivoted away.
  EXPECT_EQ(lines[7], "4 0 0");
}

// Cells are selected in the crosstab as shown; a new definition remakes its objects and leaves nothing selected.
TEST(DynamicCrosstab, SelectedCellsAreTheCrosstabsAndANewDefinitionClearsThem) {
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                  "recordpane.selected='1/2/qty_1'", "--describe", "recordpane.selected recordpane.selected.data",
                  "--modify", "recordpane.crosstab.values=\"sum(qty for crosstab), count(qty for crosstab)\"",
                  "--describe", "recordpane.selected"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0], "1/2/qty_1");
  // Bakery and Beverages in the second column group.
  EXPECT_EQ(lines[1], "7\r");
  EXPECT_EQ(lines[2], "7");
  EXPECT_EQ(lines[3], "");
}

// A new retrieve statement is the one the crosstab retrieves with next, and its definition is written with it.
TEST(DynamicCrosstab, ANewStatementIsTheOneItRetrievesWith) {
  const std::string statement =
      "select c.name as category, substr(o.ordered, 1, 7) as month, case when o.shipped = 1 then 'Shipped' else "
      "'Open' end as state, o.qty as qty, o.qty * p.price as revenue from orders o join product p on p.id = "
      "o.product join category c on c.id = p.category where c.name = 'Dairy'";
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                  "recordpane.table.select=\"" + statement + "\"", "--retrieve", "--count", "--get", "1", "category",
                  "--modify", "recordpane.crosstab.staticmode=yes", "--describe", "recordpane.table.select"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], "1 0 0");
  EXPECT_EQ(lines[1], "Dairy");
  EXPECT_EQ(lines[2], statement);
}

// So are a new sort and filter: the next retrieve sorts and filters the crosstab's rows with them.
TEST(DynamicCrosstab, ANewSortAndFilterAreTheOnesItsNextRetrieveApplies) {
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                  "recordpane.table.sort='category D' recordpane.table.filter=\"category <> 'Dairy'\"", "--retrieve",
                  "--count", "--get", "1", "category", "--get", "3", "category"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], "3 0 1");
  EXPECT_EQ(lines[1], "Produce");
  EXPECT_EQ(lines[2], "Bakery");
}

TEST(DynamicCrosstab, NewValuesRemakeTheColumnsUnderNamesOfTheirOwnAndADefinitionThatLooksRight) {
  const std::string csv = ::testing::TempDir() + "crosstab_cli_values.csv";
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                  "recordpane.crosstab.values=\"sum(qty for crosstab), count(qty for crosstab)\"", "--describe",
                  "recordpane.syntax", "--save-as", "csv", csv});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // An empty colour or font paints as black or as nothing: a generated definition leaves such attributes out.
  EXPECT_EQ(run.out.find("=\"\""), std::string::npos) << run.out;
  std::ifstream in(csv);
  std::string header;
  std::getline(in, header);
  std::vector<std::string> names;
  std::istringstream fields(header);
  for (std::string name; std::getline(fields, name, ',');) names.push_back(name);
  // The category, then a sum and a count for each of the three column groups, each under a name of its own.
  EXPECT_EQ(names.size(), 7u) << header;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << header;
  std::remove(csv.c_str());
}

// A condition as a value is a text column of true and false, static and dynamic alike, after the change and after
// the next retrieve (each cell converted to its column's type, never its bytes copied).
TEST(Crosstab, AConditionAsAValueShowsTrueOrFalseInEveryCell) {
  for (const char* example : {"crosstab-dynamic.rps", "crosstab-static.rps"}) {
    std::vector<std::string> args = {kExamples + example,
                                     "--db",
                                     kExamples + "shop.sql",
                                     "--retrieve",
                                     "--modify",
                                     "recordpane.crosstab.values=\"sum(qty for crosstab) > 4, sum(qty for crosstab)\""};
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) args.push_back("--retrieve");
      for (const char* row : {"2", "3"}) {
        for (const char* column : {"val", "val_1", "val_2"}) args.insert(args.end(), {"--get", row, column});
      }
    }
    const ProgramRun run = RunProgram(args);
    ASSERT_EQ(run.exitCode, 0) << example << ": " << run.err;
    // Beverages, then Dairy: November open and shipped, December open.
    const std::string cells = "null!\ntrue\nfalse\nfalse\nfalse\nnull!\n";
    EXPECT_EQ(run.out, cells + cells) << example;
  }
}

// A change of the definition's objects after a retrieve reaches every remade copy, and the retrieves before and
// after it remake the crosstab once each (a change never sets off another rebuild of its own).
TEST(DynamicCrosstab, AChangedTemplateObjectReachesEveryCopyAcrossRetrieves) {
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                  "qty.format='0.0' revenue.color='255'", "--describe", "qty_1.format qty_2.format revenue_1.color",
                  "--get", "2", "qty_1", "--retrieve", "--describe", "qty_2.format", "--count"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "0.0\n0.0\n255\n7\n0.0\n4 0 0\n");
}

// A static crosstab given other column fields takes the header bands of its regenerated definition: no band is
// left over or missing, the bands it had keep the heights they showed, and the rows keep the definition's sort.
TEST(StaticCrosstab, OtherColumnFieldsBringTheirOwnHeaderBands) {
  const auto headers = [](const std::string& syntax) {
    std::vector<std::string> bands;
    for (const std::string& line : Lines(syntax)) {
      if (line.rfind("header[", 0) == 0) bands.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    }
    return bands;
  };
  const ProgramRun fewer = RunProgram({kExamples + "crosstab-static.rps", "--db", kExamples + "shop.sql", "--retrieve",
                                       "--modify", "recordpane.crosstab.columns=\"month\"", "--describe",
                                       "recordpane.syntax", "--get", "1", "category", "--get", "4", "category"});
  ASSERT_EQ(fewer.exitCode, 0) << fewer.err;
  EXPECT_EQ(headers(fewer.out),
            (std::vector<std::string>{"header[1](height=0 )", "header[2](height=20 )", "header[3](height=20 )"}));
  EXPECT_NE(fewer.out.find("\nBakery\nProduce\n"), std::string::npos) << fewer.out;

  const ProgramRun more =
      RunProgram({kExamples + "crosstab-static.rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                  "recordpane.crosstab.columns=\"month\"", "--modify", "recordpane.crosstab.columns=\"month, state\"",
                  "--describe", "recordpane.syntax", "--get", "1", "category"});
  ASSERT_EQ(more.exitCode, 0) << more.err;
  EXPECT_EQ(headers(more.out), (std::vector<std::string>{"header[1](height=0 )", "header[2](height=20 )",
                                                         "header[3](height=20 )", "header[4](height=20 )"}));
  EXPECT_NE(more.out.find("\nBakery\n"), std::string::npos) << more.out;
}

// The dynamic example over a decimal price as well, written beside the test's other files.
std::string DefinitionWithPrice() {
  std::ifstream in(kExamples + "crosstab-dynamic.rps");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"o.qty * p.price as revenue from",
                                            "o.qty * p.price as revenue, p.price as price from"},
        {"sourcenames = \"category, month, state, qty, revenue\"",
         "sourcenames = \"category, month, state, qty, revenue, price\""}}) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  const std::string path = ::testing::TempDir() + "crosstab_cli_price.rps";
  std::ofstream(path) << text;
  return path;
}

// A value that the previous definition did not have gets its source column's decimal places; each subtotal looks
// like the column of the value it totals, not like the group's last value column.
TEST(DynamicCrosstab, NewValuesKeepTheirPlacesAndEachSubtotalTheLookOfItsValue) {
  const std::string definition = DefinitionWithPrice();
  const ProgramRun run = RunProgram(
      {definition, "--db", kExamples + "shop.sql", "--retrieve", "--modify",
       "recordpane.crosstab.values=\"sum(qty for crosstab), sum(revenue for crosstab), sum(price for crosstab)\"",
       "--get", "2", "price", "--describe", "price.coltype sum_qty.format sum_qty.font.weight sum_revenue.format",
       "--query",
       "select sum(p.price) from orders o join product p on p.id = o.product join category c on c.id = p.category "
       "where c.name = 'Beverages' and o.ordered like '2026-11%' and o.shipped = 0"});
  std::remove(definition.c_str());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 6u) << run.out;
  EXPECT_EQ(lines[0], lines[5]);
  EXPECT_EQ(lines[1], "decimal(2)");
  EXPECT_EQ(lines[2], "#,##0");
  EXPECT_NE(lines[3], "700");
  EXPECT_EQ(lines[4], "#,##0.00");
}

// A title over the subtotal columns stands over every month's subtotal, where the field names over the column
// groups stand once.
TEST(DynamicCrosstab, ATitleOverTheSubtotalsStandsOverEachOfThem) {
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", kExamples + "shop.sql", "--retrieve", "--describe",
                  "heading_5_2.text", "--describe", "heading_5_2.x", "--describe", "sum_qty_1.x"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], "Total");
  EXPECT_EQ(lines[1], lines[2]);
}

// A static crosstab whose column fields change keeps its group, in what it draws from and in what it writes.
TEST(StaticCrosstab, ItsGroupStaysWhenItsColumnFieldsChange) {
  std::ifstream in(kExamples + "crosstab-static.rps", std::ios::binary);
  std::string syntax(std::istreambuf_iterator<char>(in), {});
  const char* const group = "group(level=1 header.height=9 trailer.height=11 by=(\"category\"  ) )";
  syntax.insert(syntax.find("\ntext(") + 1, std::string(group) + "\n");
  const std::string path = ::testing::TempDir() + "grouped_static_crosstab.rps";
  std::ofstream(path, std::ios::binary) << syntax;
  // As it stands, and made dynamic first.
  for (const std::string& kind :
       {std::string("recordpane.crosstab.columns=\"month, state\""), std::string("recordpane.crosstab.dynamic=yes")}) {
    const ProgramRun run = RunProgram({path, "--db", kExamples + "shop.sql", "--retrieve", "--modify", kind, "--modify",
                                       "recordpane.crosstab.columns=\"month\"", "--describe", "recordpane.syntax"});
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(group, 0) == 0; }),
        1)
        << kind << "\n"
        << run.out << run.err;
  }
}

// A dynamic crosstab grouped by category, with a total of the first value in the group trailer: new values keep the
// total under that value's columns, totalling each category.
TEST(DynamicCrosstab, NewValuesKeepTheTotalsOfItsGroups) {
  std::ifstream in(kExamples + "crosstab-dynamic.rps", std::ios::binary);
  std::string syntax(std::istreambuf_iterator<char>(in), {});
  syntax.insert(syntax.find("\ntext(") + 1, "group(level=1 header.height=0 trailer.height=16 by=(\"category\"))\n");
  syntax.insert(syntax.find("\ncrosstab(") + 1,
                "compute(name=category_qty band=trailer.1 font.weight=\"700\" x=\"94\" y=\"1\" height=\"14\" "
                "width=\"48\" format=\"#,##0\" expression=\"sum(qty for group 1)\" alignment=\"1\")\n");
  const std::string path = ::testing::TempDir() + "grouped_dynamic_crosstab.rps";
  std::ofstream(path, std::ios::binary) << syntax;
  const ProgramRun run = RunProgram(
      {path, "--db", kExamples + "shop.sql", "--retrieve", "--modify",
       "recordpane.crosstab.values=\"sum(qty for crosstab), count(qty for crosstab), sum(revenue for crosstab)\"",
       "--describe", "category_qty.expression category_qty_1.expression", "--describe",
       "evaluate('sum(qty for group 1)', 3) evaluate('sum(qty_2 for group 1)', 3)", "--get", "3", "qty", "--get", "3",
       "qty_2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 6u) << run.out;
  // The second column group's sum of qty is qty_2 (qty_1 is the first group's count, qty_3 the second's).
  EXPECT_EQ(lines[0], "sum(qty for group 1)");
  EXPECT_EQ(lines[1], "sum(qty_2 for group 1)");
  // Each category is a group of its own row: Dairy's totals are its cells.
  EXPECT_EQ(lines[2], "3");
  EXPECT_EQ(lines[3], "2");
  EXPECT_EQ(lines[4], "3");
  EXPECT_EQ(lines[5], "2");
}

// An object created in a dynamic crosstab goes into its definition, and the crosstab is made again from it: a total
// created in the group trailer under the first value stands under that value in every column group.
TEST(DynamicCrosstab, AnObjectCreatedInItsGroupTrailerIsMadeForEveryColumnGroup) {
  std::ifstream in(kExamples + "crosstab-dynamic.rps", std::ios::binary);
  std::string syntax(std::istreambuf_iterator<char>(in), {});
  syntax.insert(syntax.find("\ntext(") + 1, "group(level=1 header.height=0 trailer.height=16 by=(\"category\"))\n");
  const std::string path = ::testing::TempDir() + "grouped_dynamic_crosstab_create.rps";
  std::ofstream(path, std::ios::binary) << syntax;
  const ProgramRun run =
      RunProgram({path, "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                  "create compute(name=category_qty band=trailer.1 x=\"94\" y=\"1\" height=\"14\" width=\"48\" "
                  "format=\"#,##0\" expression=\"sum(qty for group 1)\" alignment=\"1\")",
                  "--describe", "category_qty.expression category_qty_1.expression category_qty_2.expression",
                  "--describe", "category_qty_2.band", "--describe", "category_qty_2.x", "--describe", "qty_2.x",
                  "--describe", "recordpane.syntax"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 6u) << run.out;
  EXPECT_EQ(lines[0], "sum(qty for group 1)");
  EXPECT_EQ(lines[1], "sum(qty_1 for group 1)");
  EXPECT_EQ(lines[2], "sum(qty_2 for group 1)");
  EXPECT_EQ(lines[3], "trailer.1");
  EXPECT_EQ(lines[4], lines[5]);
  EXPECT_NE(run.out.find("compute(name=category_qty band=trailer.1 "), std::string::npos) << run.out;
}

// A print preview zoomed to fit the window draws the page as the zoom it works out draws it when asked for by
// number, for a static and a dynamic crosstab alike.
TEST(CrosstabPreview, AFitZoomDrawsThePageAsItsZoomDoes) {
  for (const char* example : {"crosstab-static", "crosstab-dynamic"}) {
    SCOPED_TRACE(example);
    const auto snapshot = [&](const std::vector<std::string>& modifies, const char* name) {
      const std::string png = ::testing::TempDir() + "crosstab_preview_" + example + name + ".png";
      std::remove(png.c_str());
      std::vector<std::string> args = {kExamples + example + ".rps", "--db", kExamples + "shop.sql", "--retrieve"};
      for (const std::string& modify : modifies) args.insert(args.end(), {"--modify", modify});
      args.insert(args.end(), {"--snapshot", png});
      const ProgramRun run = RunProgram(args);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      std::ifstream in(png, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto fit = snapshot({"recordpane.print.preview=yes recordpane.print.preview.zoom=-1"}, "fit");
    const auto zoomed = snapshot({"recordpane.print.preview=yes", "recordpane.print.preview.zoom=73"}, "zoomed");
    ASSERT_GT(fit.size(), 1000u);
    EXPECT_TRUE(fit == zoomed) << "the fitted page differs";
  }
}

// The zoom a fit works out is the one described, for a static and a dynamic crosstab alike (a host steps the zoom
// from it); a fit asked for outside the preview has none worked out yet.
TEST(CrosstabPreview, AFitZoomIsDescribedAsTheZoomItWorksOut) {
  for (const char* example : {"crosstab-static", "crosstab-dynamic"}) {
    const ProgramRun run =
        RunProgram({kExamples + example + ".rps", "--db", kExamples + "shop.sql", "--retrieve", "--modify",
                    "recordpane.print.preview.zoom=-1", "--describe", "recordpane.print.preview.zoom", "--modify",
                    "recordpane.print.preview=yes", "--describe", "recordpane.print.preview.zoom"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"-1", "73"})) << example;
  }
}

}  // namespace

// A crosstab whose first crosstab object only defines one for generation (not crosstab-only) pivots by the marked
// one, and names its source columns, describes and changes its source names by that one too.
TEST(Crosstab, ItsSourceNamesAreThoseOfTheObjectItPivotsBy) {
  for (const char* example : {"crosstab-static", "crosstab-dynamic"}) {
    SCOPED_TRACE(example);
    std::ifstream in(kExamples + example + ".rps", std::ios::binary);
    std::string syntax(std::istreambuf_iterator<char>(in), {});
    syntax.insert(syntax.find("\ncrosstab(") + 1,
                  "crosstab(columns=\"revenue\" rows=\"category\" values=\"sum(qty for crosstab)\" sourcenames = "
                  "\"category, period, status, qty, revenue\" crosstabonly=no  band=foreground )\n");
    const std::string path = ::testing::TempDir() + "two_crosstab_objects_" + example + ".rps";
    std::ofstream(path, std::ios::binary) << syntax;
    const ProgramRun run =
        RunProgram({path, "--db", kExamples + "shop.sql", "--describe", "recordpane.crosstab.sourcenames", "--retrieve",
                    "--count", "--get", "3", "qty_1", "--get", "3", "sum_qty", "--modify",
                    "recordpane.crosstab.sourcenames=\"category, period, status, qty, revenue\"", "--describe",
                    "recordpane.crosstab.sourcenames", "--retrieve", "--count"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Dairy: 2 shipped in the first month, 5 in all; renamed, the source has no month to pivot by.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"category, month, state, qty, revenue", "4 0 0", "2", "5",
                                                        "category, period, status, qty, revenue", "0 0 0"}))
        << run.err;
  }
}

// Once it has pivoted its source rows, a crosstab puts them aside as one block and frees them: each row goes as
// soon as it is in the block, so that the rows and their block are never held whole side by side. The measure is
// the same rows retrieved by a plain definition.
TEST(Crosstab, ItsSourceRowsGoAsTheyArePutAsideNotOnceTheirBlockIsWhole) {
  const std::string dir = ::testing::TempDir() + "crosstab_source_memory/";
  std::filesystem::create_directories(dir);
  const std::string source = "select id, region, customer, product, qty from t";
  const std::string crosstab = dir + "crosstab.rps", plain = dir + "plain.rps";
  std::ofstream(crosstab)
      << "release 11.5;\nrecordpane(units=1 processing=4)\nheader(height=20)\ndetail(height=20)\n"
         "table(column=(type=char(16) name=product dbname=\"product\") column=(type=number name=qty dbname=\"qty\") "
         "column=(type=number name=qty_1 dbname=\"qty\") column=(type=number name=qty_2 dbname=\"qty\") "
         "column=(type=number name=qty_3 dbname=\"qty\") retrieve=\""
      << source
      << "\" sort=\"product A\" crosstabdata=\"Region A~tRegion B~tRegion C~tRegion D\")\n"
         "crosstab(band=foreground crosstabonly=yes columns=\"region\" rows=\"product\" "
         "values=\"sum(qty for crosstab)\" sourcenames=\"id, region, customer, product, qty\")\n";
  std::ofstream(plain) << "release 11.5;\ntable(column=(type=number name=id dbname=\"id\") "
                          "column=(type=char(12) name=region dbname=\"region\") column=(type=char(24) name=customer "
                          "dbname=\"customer\") column=(type=char(16) name=product dbname=\"product\") "
                          "column=(type=number name=qty dbname=\"qty\") retrieve=\""
                       << source << "\")\n";
  const auto rows = [&](int count) {
    return rp::test::NumberedRows(dir, count,
                                  "id integer primary key, region varchar(12), customer varchar(24), "
                                  "product varchar(16), qty integer",
                                  "i, 'Region ' || char(65 + i % 4), 'Customer number ' || printf('%06d', i * 7919 % "
                                  "50021), 'Product ' || printf('%03d', i % 50), i % 50");
  };
  // What a process holds whatever its rows (the libraries, the fonts the crosstab measures its cells with) is
  // measured over a few rows and taken off, so that only what the rows cost is compared.
  const rp::test::FreeingAtOnce measured;
  const auto peakKb = [&](const std::string& definition, const std::string& db) {
    const ProgramRun run = RunProgram({definition, "--db", db, "--retrieve", "--count"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.peakKb;
  };
  const std::string few = rows(2000), many = rows(200000);
  const ProgramRun pivoted =
      RunProgram({crosstab, "--db", many, "--retrieve", "--count", "--get", "1", "product", "--get", "2", "qty_1"});
  ASSERT_EQ(pivoted.exitCode, 0) << pivoted.err;
  // Product 001 is every row i = 50k + 1, of Region B when k is even (of Region D when odd): 2,000 rows of qty 1.
  EXPECT_EQ(Lines(pivoted.out), (std::vector<std::string>{"50 0 0", "Product 000", "2000"}));
  const ProgramRun retrieved = RunProgram({plain, "--db", many, "--retrieve", "--count"});
  ASSERT_EQ(retrieved.exitCode, 0) << retrieved.err;
  EXPECT_EQ(retrieved.out, "200000 0 0\n");
  const long crosstabGrowth = pivoted.peakKb - peakKb(crosstab, few);
  const long retrieveGrowth = retrieved.peakKb - peakKb(plain, few);
  // Under the sanitizer the rows take some 30 MB and their block 26 MB. The rows going as the block grows, the
  // crosstab grows some 9 MB more than the plain retrieve (its pivot's own tables); held whole beside their block,
  // the rows would add the block's 26 MB to that.
  EXPECT_LT(crosstabGrowth, retrieveGrowth + 16 * 1024)
      << "the crosstab grew " << crosstabGrowth << " KB, the retrieve " << retrieveGrowth << " KB";
}

// A crosstab whose aggregates read a plain number column is pivoted in one pass, each row taken into its cell as
// it is read; one whose aggregates read an expression is grouped by sorting its rows. Both give the same crosstab:
// the same columns, header values, cells and row order, over nulls, empty texts, a zero beside minus zero, one to
// three column fields and one or two row fields.
TEST(DynamicCrosstab, APivotOfPlainColumnsIsThatOfTheSortedRows) {
  const std::string dir = ::testing::TempDir() + "crosstab_one_pass/";
  std::filesystem::create_directories(dir);
  const std::string db = dir + "sales.sql";
  std::ofstream(db) << "create table s (region varchar(8), product varchar(8), year integer, kind varchar(4), "
                       "amount real, qty integer);\n"
                       "insert into s values ('north', 'pear', 2001, 'a', 0.0, 2), ('south', 'apple', 2002, 'b', "
                       "-0.0, 5), ('north', 'apple', 2001, 'b', 1.5, null), (null, 'pear', 2002, 'a', null, 4), "
                       "('', 'plum', null, 'a', 0.0, 7), ('north', 'apple', 2002, 'a', -0.0, 10), ('south', null, "
                       "2001, 'b', 2.5, 1), ('east', 'plum', 2001, 'a', 1.5, 3), ('north', 'pear', 2001, 'a', 0.0, "
                       "6), ('', 'apple', 2002, 'b', 2.5, null), ('south', 'apple', 2002, 'b', -0.0, 8);\n";
  struct Case {
    const char* columns;
    const char* rows;
    const char* values;  // "@" stands for the aggregated column
  };
  const Case cases[] = {
      {"region", "product", "sum(@ for crosstab)"},
      {"region, kind", "product", "sum(@ for crosstab), count(@ for crosstab)"},
      {"year, region, kind", "product", "max(@ for crosstab)"},
      {"region", "product, kind", "avg(@ for crosstab), min(@ for crosstab)"},
      {"amount", "region", "sum(@ for crosstab) * 2"},
      {"kind", "year, amount", "count(@ for crosstab)"},
      {"if(isnull(region), 'none', region)", "year", "sum(@ for crosstab)"},
  };
  const auto pivot = [&](const Case& c, const std::string& column, const std::string& name) {
    std::string values = c.values;
    for (std::size_t at = values.find('@'); at != std::string::npos; at = values.find('@', at + 1)) {
      values.replace(at, 1, column);
    }
    const std::string definition = dir + name + ".rps", csv = dir + name + ".csv";
    std::ofstream(definition)
        << "release 11.5;\nrecordpane(units=1 processing=4 crosstab.dynamic=yes)\nheader(height=20)\n"
           "detail(height=20)\ntable(column=(type=char(8) name=product dbname=\"product\") column=(type=number "
           "name=qty dbname=\"qty\") retrieve=\"select region, product, year, kind, amount, qty from s\")\n"
           "crosstab(band=foreground crosstabonly=yes columns=\""
        << c.columns << "\" rows=\"" << c.rows << "\" values=\"" << values
        << "\" sourcenames=\"region, product, year, kind, amount, qty\")\n";
    std::remove(csv.c_str());
    const ProgramRun run = RunProgram(
        {definition, "--db", db, "--retrieve", "--count", "--describe", "recordpane.syntax", "--save-as", "csv", csv});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(csv, std::ios::binary);
    // The definition written back names the aggregated column as it was given.
    std::string out = run.out + std::string(std::istreambuf_iterator<char>(in), {});
    for (std::size_t at = out.find(column + " for"); at != std::string::npos; at = out.find(column + " for", at)) {
      out.replace(at, column.size(), "@");
    }
    return out;
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " / " + c.rows + " / " + c.values);
    const std::string name = "case" + std::to_string(index++);
    const std::string read = pivot(c, "qty", name), sorted = pivot(c, "qty + 0", name + "sorted");
    EXPECT_GT(Lines(read).size(), 2u) << read;
    EXPECT_EQ(read, sorted);
  }
}

// While it lives, a crosstab keeps its source rows in a private file of the temporary directory: a signal that ends
// the program during a print removes that file with everything else the program was writing.
TEST(Crosstab, ASignalLeavesNoneOfItsSourceRowsInTheTemporaryDirectory) {
  const std::string dir = ::testing::TempDir() + "crosstab_source_signal/";
  const std::string tmpdir = dir + "tmp";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(tmpdir);
  const std::string crosstab = dir + "crosstab.rps";
  std::ofstream(crosstab) << "release 11.5;\nrecordpane(units=1 processing=4)\nheader(height=20)\ndetail(height=20)\n"
                             "table(column=(type=char(16) name=product dbname=\"product\") column=(type=number "
                             "name=qty dbname=\"qty\") retrieve=\"select region, product, qty from t\" "
                             "sort=\"product A\")\n"
                             "crosstab(band=foreground crosstabonly=yes columns=\"region\" rows=\"product\" "
                             "values=\"sum(qty for crosstab)\" sourcenames=\"region, product, qty\")\n";
  // 20,000 products: the print that follows the pivot runs for a while.
  const std::string rows = rp::test::NumberedRows(dir, 100000, "region varchar(12), product varchar(16), qty integer",
                                                  "'Region ' || char(65 + i % 4), 'Product ' || "
                                                  "printf('%05d', i % 20000), i % 50");
  const char* saved = std::getenv("TMPDIR");
  const std::string before = saved != nullptr ? saved : "";
  setenv("TMPDIR", tmpdir.c_str(), 1);
  const rp::test::SpawnedProgram program =
      rp::test::SpawnCommand(RECORDPANE_PROGRAM, {crosstab, "--db", rows, "--retrieve", "--print", dir + "out.pdf"});
  if (saved != nullptr) {
    setenv("TMPDIR", before.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_GT(program.pid, 0);
  // The source rows are put aside once the pivot has them.
  bool putAside = false;
  for (int wait = 0; wait < 60000 && !putAside; ++wait) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(tmpdir, ignored)) {
      putAside = putAside || entry.path().filename().string().starts_with("rpe");
    }
    if (!putAside) usleep(2000);
  }
  kill(program.pid, SIGTERM);
  int status = 0;
  waitpid(program.pid, &status, 0);
  close(program.out);
  close(program.err);
  ASSERT_TRUE(putAside) << "the crosstab put no source rows aside";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the program ended before the signal: " << status;
  std::vector<std::string> left;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(tmpdir, ignored)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>());
}
