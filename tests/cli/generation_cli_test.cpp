// Definitions generated from a statement, as a user keeps and names them: the described syntax is a definition
// of its own, and the generated columns are named after the database's.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

}  // namespace
