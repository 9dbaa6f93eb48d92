// Importing files of many rows through the recordpane program: the rows come in as the file holds them, however
// long it is, and a file that goes wrong far in names the line or the row and column where it does.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "runtime/files/atomic_file.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunProgram;

constexpr const char* kHeading = "id,name,price,born,amt\r\n";

std::string Write(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string Definition() {
  return Write("cli_import_rows.rps",
               "release 11.5;\ndetail(height=80)\n"
               "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\") "
               "column=(type=number name=price dbname=\"t.price\") column=(type=date name=born dbname=\"t.born\") "
               "column=(type=decimal(2) name=amt dbname=\"t.amt\"))\n");
}

// Rows 1 to `count` as a CSV save writes them: every seventh name a quoted text with a line break and a doubled
// quote, every eleventh one of non-ASCII characters, every thirteenth row's price null beside an empty name.
std::string Rows(int count) {
  std::string rows;
  for (int i = 1; i <= count; ++i) {
    std::string name = fmt::format("n{}", i);
    if (i % 7 == 3) name = fmt::format("\"a\r\nb\"\"{}\"", i % 100);
    if (i % 11 == 5) name = fmt::format("\xc3\xa9\xe2\x82\xac{}", i % 1000);
    const std::string price = i % 13 == 0 ? "" : fmt::format("{}.5", i);
    if (i % 13 == 0) name.clear();
    rows += fmt::format("{},{},{},2020-01-{:02d},{}.25\r\n", i, name, price, i % 28 + 1, i);
  }
  return rows;
}

// A file far longer than what is read at a time, whose quoted line breaks fall across every boundary of what is
// read, comes back byte for byte when the imported rows are saved; a second import adds its rows behind the first.
TEST(ImportProgram, ManyRowsComeInAsTheFileHoldsThem) {
  const std::string definition = Definition();
  const std::string rows = Rows(30000);
  const std::string csv = Write("cli_import_rows.csv", rows);
  const std::string saved = ::testing::TempDir() + "cli_import_saved.csv";
  std::remove(saved.c_str());
  ProgramRun run = RunProgram({definition, "--import", csv, "--count", "--save-as", "csv", saved});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "30000 0 0\n");
  EXPECT_TRUE(rp::runtime::ReadWholeFile(saved) == kHeading + rows) << "the saved rows differ from the imported file";

  // Line feeds alone, a byte-order mark, and the same file twice.
  std::string lf = "\xef\xbb\xbf";
  for (const char c : Rows(3000)) {
    if (c != '\r') lf += c;
  }
  const std::string lfFile = Write("cli_import_lf.csv", lf);
  run = RunProgram({definition, "--import", lfFile, "--import", lfFile, "--count", "--get", "3", "name", "--get",
                    "3003", "name", "--get", "6000", "id", "--get", "2998", "amt"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "6000 0 0\na\nb\"3\na\nb\"3\n3000\n2998.25\n");
}

// The file goes wrong at a row far beyond the first ones: the import fails with the line or the row and column
// where it does.
TEST(ImportProgram, AFileThatGoesWrongFarInNamesWhere) {
  const std::string definition = Definition();
  const std::string rows = Rows(20000);
  // The start of line `line` (from 1) of `rows`, whose quoted line breaks make lines of their own.
  const auto lineStart = [&](int line) {
    std::size_t at = 0;
    for (int l = 1; l < line; ++l) at = rows.find("\r\n", at) + 2;
    return at;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"a quoted field left open", rows + "20001,\"open\r\n1,a\r\n",
       "line 22398: the quoted field that begins there is not closed"},
      {"a text too long for its column",
       rows.substr(0, lineStart(19000)) + "17000,name too long,1,2020-01-01,1\r\n" + rows.substr(lineStart(19000)),
       "row 16966, column \"name\": the value \"name too long\" does not fit the column"},
      {"a text that is no number", rows.substr(0, lineStart(5001)) + "x\r\n" + rows.substr(lineStart(5001)),
       "row 4466, column \"id\": the value \"x\" does not fit the column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string csv = Write("cli_import_wrong.csv", c.bytes);
    const ProgramRun run = RunProgram({definition, "--import", csv, "--count"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot import " + csv + ": " + c.reason + "\n"), std::string::npos) << run.err;
  }
}

}  // namespace
