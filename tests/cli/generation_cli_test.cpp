// Definitions generated from a statement, as a user keeps and names them: the described syntax is a definition
// of its own, and the generated columns are named after the database's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/draw/picture.h"
#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunProgram;

const std::string kShop = std::string(RECORDPANE_SOURCE_DIR) + "/examples/shop.sql";

TEST(GeneratedDefinition, ItsDescribedSyntaxIsADefinitionThatRetrievesTheSameRows) {
  const ProgramRun generated = RunProgram(
      {"--db", kShop, "--from-sql", "select * from product", "style(type=grid)", "--describe", "recordpane.syntax"});
  ASSERT_EQ(generated.exitCode, 0) << generated.err;
  const std::string kept = ::testing::TempDir() + "generation_cli_kept.rps";
  std::ofstream(kept, std::ios::binary) << generated.out;
  const ProgramRun run = RunProgram({kept, "--db", kShop, "--retrieve", "--count", "--get", "2", "name"});
  std::remove(kept.c_str());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "15 0 0\nEspresso beans\n");
}

TEST(GeneratedDefinition, ColumnsAreNamedAfterTheDatabasesColumns) {
  struct Case {
    const char* statement;
    const char* style;
    const char* column;
    const char* value;  // in the first row
  };
  const Case cases[] = {
      {"select id, name from product", "style(type=grid)", "name", "Green tea"},
      {"select id, name from product", "style(type=grid table_qualify_names=yes)", "product_name", "Green tea"},
      {"select c.name, p.name from product p join category c on c.id = p.category order by p.id", "style(type=grid)",
       "product_name", "Green tea"},
      {"select c.name, p.name from product p join category c on c.id = p.category order by p.id", "style(type=tabular)",
       "category_name", "Beverages"},
      {"select id, name, price * 2 as double_price from product", "style(type=grid)", "compute_0003", "6.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.statement) + " " + c.style);
    const ProgramRun run =
        RunProgram({"--db", kShop, "--from-sql", c.statement, c.style, "--retrieve", "--get", "1", c.column});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(c.value) + "\n");
  }
}

// A decimal column shows every one of its places, thousands grouped, in every style that writes formats; a whole
// decimal (a 64-bit key) keeps its digits ungrouped.
TEST(GeneratedDefinition, DecimalColumnsShowTheirPlaces) {
  const std::string script = ::testing::TempDir() + "generation_cli_places.sql";
  std::ofstream(script) << "CREATE TABLE entry(id BIGINT PRIMARY KEY, amount DECIMAL(12,2), rate NUMERIC(9,4));\n"
                           "INSERT INTO entry VALUES (9007199254740993, 225215.57, 0.0125), (2, 6596.2, 1);\n";
  const std::string text = ::testing::TempDir() + "generation_cli_places.txt";
  for (const char* style : {"style(type=tabular)", "style(type=grid)", "style(type=group) group(1)"}) {
    SCOPED_TRACE(style);
    const ProgramRun run = RunProgram({"--db", script, "--from-sql", "select id, amount, rate from entry order by id",
                                       style, "--retrieve", "--save-text", text, "\\t", "", "\\n", "no"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(text);
    const std::string shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* cell : {"6,596.20\t1.0000\t", "9007199254740993\t", "225,215.57\t0.0125\t"}) {
      EXPECT_NE(shown.find(cell), std::string::npos) << cell << " in\n" << shown;
    }
  }
  std::remove(text.c_str());
  std::remove(script.c_str());
}

// An INTEGER column keeps whole numbers of 64 bits: the generated column holds the widest of them, reads them as
// stored and writes them back as given.
TEST(GeneratedDefinition, IntegerColumnsHoldSixtyFourBits) {
  const std::string script = ::testing::TempDir() + "generation_cli_integers.db";
  std::remove(script.c_str());
  const auto created = rp::test::RunCommand(
      "sqlite3", {script,
                  "CREATE TABLE k(id INTEGER PRIMARY KEY, n INT, small SMALLINT);"
                  "INSERT INTO k VALUES (9007199254740993, -9223372036854775808, 7), (1, 2147483648, 8);"});
  ASSERT_EQ(created.exitCode, 0) << created.err;
  const std::vector<std::string> steps = {"--retrieve", "--get", "1", "id",    "--get", "1", "n",
                                          "--get",      "2",     "n", "--set", "2",     "n", "9223372036854775807",
                                          "--update"};
  std::vector<std::string> args = {"--db", script, "--from-sql", "select id, n, small from k order by id desc",
                                   "style(type=grid)"};
  args.insert(args.end(), steps.begin(), steps.end());
  args.insert(args.end(), {"--query", "select n from k where id = 1"});
  const ProgramRun run = RunProgram(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "9007199254740993\n-9223372036854775808\n2147483648\n9223372036854775807\n");
  std::remove(script.c_str());
}

// A decimal column that SQLite keeps as a double is read as the text SQLite writes for it, of 15 significant
// digits; an update that compares every updatable column still finds the row where the double has more digits.
TEST(GeneratedDefinition, ADecimalKeptAsADoubleFindsItsRowWhenUpdated) {
  const std::string script = ::testing::TempDir() + "generation_cli_doubles.db";
  std::remove(script.c_str());
  const auto created =
      rp::test::RunCommand("sqlite3", {script,
                                       "CREATE TABLE n(id INTEGER PRIMARY KEY, amt NUMERIC(18,4), who TEXT);"
                                       "INSERT INTO n VALUES (1, 123456789012.3456, 'a'), (2, 3.9600000000000004, 'b'),"
                                       " (3, 0.1 + 0.2, 'c'), (4, 9876543210987.654, 'd'), (5, 2.5, 'e');"});
  ASSERT_EQ(created.exitCode, 0) << created.err;
  const struct {
    const char* row;
    const char* shown;
  } cases[] = {{"1", "123456789012.346"}, {"2", "3.96"}, {"3", "0.3"}, {"4", "9876543210987.65"}, {"5", "2.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const ProgramRun run =
        RunProgram({"--db", script, "--from-sql", "select id, amt, who from n order by id", "style(type=grid)",
                    "--modify", "recordpane.table.updatewhere=1", "--retrieve", "--get", c.row, "amt", "--set", c.row,
                    "who", "changed", "--update", "--query", std::string("select who from n where id = ") + c.row});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(c.shown) + "\nchanged\n");
  }
  std::remove(script.c_str());
}

// A column whose type name is none of the common ones is typed as SQLite keeps its values: a name with INT in
// it holds whole numbers, REAL, FLOA or DOUB doubles, BLOB bytes; any other name keeps numbers as numbers and
// other texts as texts. Such columns sort and filter as numbers.
TEST(GeneratedDefinition, OtherTypeNamesAreTypedAsSqliteKeepsTheirValues) {
  const std::string script = ::testing::TempDir() + "generation_cli_affinity.sql";
  std::ofstream(script) << "CREATE TABLE t(id INTEGER PRIMARY KEY, m MEDIUMINT, u UNSIGNED BIG INT, b BOOLEAN, "
                           "r FLOATING, doc JSON);\n"
                           "INSERT INTO t VALUES (1, 9, 9, 1, 0.5, '{\"a\": 1}'), (2, 100, 100, 0, 12.25, '[]'), "
                           "(3, 10, 10, 1, 3, 'x');\n";
  const struct {
    const char* column;
    const char* sort;
    const char* filter;
    const char* shown;  // the column's values in the sort's order, then the count the filter leaves
  } cases[] = {
      {"m", "m a", "m > 50", "9\n10\n100\n1 0 2\n"},
      {"u", "u d", "u < 50", "100\n10\n9\n2 0 1\n"},
      {"b", "b a, id a", "b = 1", "0\n1\n1\n2 0 1\n"},
      {"r", "r a", "r > 1", "0.5\n3\n12.25\n2 0 1\n"},
      {"doc", "doc a", "doc <> 'x'", "[]\n{\"a\": 1}\nx\n2 0 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const ProgramRun run = RunProgram({"--db",
                                       script,
                                       "--from-sql",
                                       "select id, m, u, b, r, doc from t",
                                       "style(type=grid)",
                                       "--retrieve",
                                       "--sort",
                                       c.sort,
                                       "--get",
                                       "1",
                                       c.column,
                                       "--get",
                                       "2",
                                       c.column,
                                       "--get",
                                       "3",
                                       c.column,
                                       "--filter",
                                       c.filter,
                                       "--count"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.shown);
  }
  std::remove(script.c_str());
}

// A generated tabular report as a user reads it: a right-aligned amount stands clear of the text of the column
// after it, and a note with a line break in a one-line cell is shown on that one line, not with the top of its
// second line cut off below it.
TEST(GeneratedReport, CellTextsStandClearAndWhole) {
  const std::string script = ::testing::TempDir() + "generation_cli_report.sql";
  std::ofstream(script) << "CREATE TABLE entry(id INTEGER PRIMARY KEY, amount DECIMAL(12,2), who TEXT, note TEXT);\n"
                           "INSERT INTO entry VALUES (1, 6596.2, 'Hill & Lake', 'Hill' || char(13, 10) || 'Hill'),\n"
                           "  (2, 8818.01, 'Hill & Lake', 'Hill');\n";
  const std::string png = ::testing::TempDir() + "generation_cli_report.png";
  std::remove(png.c_str());
  const ProgramRun run =
      RunProgram({"--db", script, "--from-sql", "select id, amount, who, note from entry order by id",
                  "style(type=tabular) recordpane(units=1)", "--retrieve", "--describe", "recordpane.header.height",
                  "--describe", "recordpane.detail.height", "--describe", "who.x", "--describe", "note.x", "--describe",
                  "note.width", "--snapshot", png});
  std::remove(script.c_str());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int header = 0, detail = 0, whoX = 0, noteX = 0, noteWidth = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %d %d %d %d", &header, &detail, &whoX, &noteX, &noteWidth), 5) << run.out;
  const auto picture = rp::platform::Picture::LoadFile(png);
  std::remove(png.c_str());
  ASSERT_NE(picture, nullptr);
  const auto ink = [&](int x, int y) {
    const rp::platform::Colour c = picture->PixelAt(0, {x, y});
    return c != rp::platform::kNoColour && (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 224;
  };
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row + 1);
    const int top = header + row * detail;
    int amountRight = -1, whoLeft = -1;
    for (int y = top; y < top + detail; ++y) {
      for (int x = 0; x < whoX; ++x) {
        if (ink(x, y)) amountRight = std::max(amountRight, x);
      }
      for (int x = noteX - 1; x >= whoX; --x) {
        if (ink(x, y)) whoLeft = whoLeft < 0 ? x : std::min(whoLeft, x);
      }
    }
    ASSERT_GE(amountRight, 0);
    ASSERT_GE(whoLeft, 0);
    EXPECT_GE(whoLeft - amountRight - 1, 4) << "blank pixels between the amount (to x " << amountRight
                                            << ") and the next column's text (from x " << whoLeft << ")";
  }
  // The rows of the cell that hold ink: the note with a line break inks the same rows as the one-line note.
  std::vector<std::set<int>> inked(2);
  for (int row = 0; row < 2; ++row) {
    const int top = header + row * detail;
    for (int y = top; y < top + detail; ++y) {
      for (int x = noteX; x < noteX + noteWidth; ++x) {
        if (ink(x, y)) inked[static_cast<std::size_t>(row)].insert(y - top);
      }
    }
  }
  EXPECT_FALSE(inked[1].empty());
  EXPECT_EQ(inked[0], inked[1]);
}

}  // namespace
