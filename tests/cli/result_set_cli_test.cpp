// The --result-set step: each example's rows survive the control rebuilt from a result set of them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "program_run.h"

namespace {

using rp::test::RunProgram;

// The rows of a CSV file, without its heading line (which names the database columns).
std::string Rows(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = all.find('\n');
  return end == std::string::npos ? std::string() : all.substr(end + 1);
}

TEST(ResultSetStep, EachExampleKeepsItsRowsInTheRebuiltControl) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string before = ::testing::TempDir() + "result_set_before.csv";
  const std::string after = ::testing::TempDir() + "result_set_after.csv";
  for (const char* example :
       {"tabular", "group", "grid", "gridtree", "order-entry", "product-notes", "presentation-objects"}) {
    const std::string definition = examples + example + ".rps";
    const bool own = std::string(example) == "presentation-objects";  // rows of its own, no database
    std::vector<std::string> plain = {definition};
    if (!own) plain.insert(plain.end(), {"--db", examples + "shop.sql", "--retrieve"});
    std::vector<std::string> rebuilt = plain;
    plain.insert(plain.end(), {"--save-as", "csv", before});
    rebuilt.insert(rebuilt.end(), {"--result-set", "primary", "--save-as", "csv", after, "--info"});
    ASSERT_EQ(RunProgram(plain).exitCode, 0) << example;
    const auto run = RunProgram(rebuilt);
    ASSERT_EQ(run.exitCode, 0) << example << run.err;
    EXPECT_FALSE(Rows(before).empty()) << example;
    EXPECT_EQ(Rows(after), Rows(before)) << example;
    // The rebuilt object is a grid of the columns alone.
    EXPECT_NE(run.out.find("region\tdetail\t0\t0\n"), std::string::npos) << example << run.out;
  }
}

TEST(ResultSetStep, AnUnknownBufferIsAFailedStep) {
  const std::string definition = std::string(RECORDPANE_SOURCE_DIR) + "/examples/presentation-objects.rps";
  const auto run = RunProgram({definition, "--result-set", "Primary"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("unknown buffer \"Primary\""), std::string::npos) << run.err;
}

}  // namespace
