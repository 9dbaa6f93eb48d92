// The --result-set step: each example's rows survive the control rebuilt from a result set of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::RunProgram;

// The rows of a CSV file, without its heading line (which names the database columns).
std::string Rows(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so Rows gives back nothing for it
  // instead of failing; callers have to check for that.
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = all.find('\n');
  // For "id,name\n1,Ada\n" the first line break is at 7, so "1,Ada\n" is returned. A text without
  // a line break counts as a heading alone and gives no rows.
  return end == std::string::npos ? std::string() : all.substr(end + 1);
}

// Runs the program twice for an example, once saving the rows directly and once after
// --result-set, and compares the two CSV files.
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
    // Copied before the save step is added, so both runs share the definition and the retrieval,
    // and --result-set comes before the second run's save.
    std::vector<std::string> rebuilt = plain;
    plain.insert(plain.end(), {"--save-as", "csv", before});
    rebuilt.insert(rebuilt.end(), {"--result-set", "primary", "--save-as", "csv", after, "--info"});
    // Both file names are used again for the next example, so a failed run must end the test here:
    // the comparison below could otherwise read the rows of the example before.
    ASSERT_EQ(RunProgram(plain).exitCode, 0) << example;
    const auto run = RunProgram(rebuilt);
    ASSERT_EQ(run.exitCode, 0) << example << run.err;
    // Two empty results would compare equal, so the saved rows must first be shown to exist.
    EXPECT_FALSE(Rows(before).empty()) << example;
    EXPECT_EQ(Rows(after), Rows(before)) << example;
    // The rebuilt object is a grid of the columns alone.
    EXPECT_NE(run.out.find("region\tdetail\t0\t0\n"), std::string::npos) << example << run.out;
  }
}

// Buffer names are matched by case: "primary" is accepted in the test above, "Primary" is not.
TEST(ResultSetStep, AnUnknownBufferIsAFailedStep) {
  const std::string definition = std::string(RECORDPANE_SOURCE_DIR) + "/examples/presentation-objects.rps";
  const auto run = RunProgram({definition, "--result-set", "Primary"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("unknown buffer \"Primary\""), std::string::npos) << run.err;
}

// The calls a recording server library wrote, a line each.
std::string Recorded(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the program with the server libraries of `form` where the system looks for libraries.
rp::test::ProgramRun SendWith(const std::string& form, const std::string& record,
                              const std::vector<std::string>& args) {
  // Whatever Recorded reads afterwards can then only come from this run, not from an earlier one
  // with the same file name.
  std::remove(record.c_str());
  const std::string folder = std::string(RP_SERVER_LIBRARIES) + "/" + form;
  const char* before = std::getenv("LD_LIBRARY_PATH");
  // The value is copied before setenv, which may invalidate the pointer from getenv. With an old
  // value "/a" the path becomes "<folder>:/a"; without one the colon is left out, because the
  // loader takes an empty entry as the current directory.
  const std::string kept = before != nullptr ? before : "";
  ::setenv("LD_LIBRARY_PATH", (folder + (kept.empty() ? "" : ":" + kept)).c_str(), 1);
  ::setenv("RP_SERVER_RECORD", record.c_str(), 1);
  auto run = RunProgram(args);
  // An unset variable and an empty one both leave `kept` empty, so the pointer decides whether to
  // restore the value or remove the variable.
  if (before != nullptr) {
    ::setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
  } else {
    ::unsetenv("LD_LIBRARY_PATH");
  }
  ::unsetenv("RP_SERVER_RECORD");
  return run;
}

TEST(SendResultSetStep, TheServerReceivesTheCallsInOrderWithTheirValues) {
  const std::string definition = ::testing::TempDir() + "send_result_set.rps";
  // The data is listed row by row, five values to a row, so these fifteen make three rows.
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1 processing=1)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\n"
         "footer(height=0)\ntable(column=(type=char(6) name=Name dbname=\"name\")\n"
         " column=(type=decimal(2) name=Price dbname=\"price\")\n"
         " column=(type=datetime name=Seen dbname=\"seen\")\n"
         " column=(type=long name=Id dbname=\"id\")\n"
         " column=(type=date name=Born dbname=\"born\"))\n"
         "data(\"Käse€x\", 12.50, 1900-01-01 00:00:00:000000, 1, 1900-03-01,"
         " \"\", null, 1900-03-01 01:02:03:456789, -2147483647, null,"
         " null, -0.01, 1899-12-31 23:59:59:000000, 0, 1899-12-31,)\n";
  const std::string record = ::testing::TempDir() + "send_result_set.txt";
  const auto run = SendWith("whole", record, {definition, "--send-result-set", "primary"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The record is compared whole, so an extra, absent or reordered call fails. Times count 1/300
  // seconds: 01:02:03.456789 is 3723.456789 s, times 300 gives 1117037, and 23:59:59 gives 86399 *
  // 300 = 25919700. "Käse" takes 5 bytes in UTF-8 and the euro sign 3 more, which would pass the
  // column's 6, so the text ends before it.
  EXPECT_EQ(Recorded(record),
            "VorInVorlan\n"
            "VorBeginResults 5\n"
            "VorDescribeCol 1 0 name 0 6 0 0 1\n"
            "VorBindCol 1 0 0 7\n"
            "VorDescribeCol 2 0 price 17 35 16 2 1\n"
            "VorBindCol 2 0 17 35\n"
            "VorDescribeCol 3 0 seen 12 8 0 0 1\n"
            "VorBindCol 3 0 12 8\n"
            "VorDescribeCol 4 0 id 8 4 0 0 1\n"
            "VorBindCol 4 0 8 4\n"
            "VorDescribeCol 5 0 born 0 31 0 0 1\n"
            "VorBindCol 5 0 0 32\n"
            // A text cut to its buffer at a character boundary; a decimal through the conversion library.
            "VorSendData | Käse | 12.50 s2 | day 0 time 0 | 1 | 1900-03-01\n"
            // An empty text goes as null; days 59 and -1.
            "VorSendData | null | null | day 59 time 1117037 | -2147483647 | null\n"
            "VorSendData | null | -0.01 s2 | day -1 time 25919700 | 0 | 1899-12-31\n"
            "VorEndResults 3\n");
}

TEST(SendResultSetStep, AMissingServerAnEntryOrAProgramOutsideItIsAFailedStep) {
  const std::string definition = std::string(RECORDPANE_SOURCE_DIR) + "/examples/presentation-objects.rps";
  const std::string record = ::testing::TempDir() + "send_result_set_failed.txt";
  struct Case {
    // The subfolder of RP_SERVER_LIBRARIES that SendWith puts on the library path.
    const char* form;
    const char* reason;
  };
  for (const Case& c : {Case{"none", "no application server"}, Case{"outside", "no application server"},
                        Case{"missing", "lacks one of its entries"}}) {
    // SendWith restores the environment after each run, so no case finds the libraries of the one
    // before.
    const auto run = SendWith(c.form, record, {definition, "--send-result-set", "primary"});
    EXPECT_EQ(run.exitCode, 1) << c.form;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.form << ": " << run.err;
  }
}

}  // namespace
