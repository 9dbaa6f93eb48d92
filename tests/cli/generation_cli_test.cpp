// Definitions generated from a statement, as a user keeps and names them: the described syntax is a definition
// of its own, and the generated columns are named after the database's.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
