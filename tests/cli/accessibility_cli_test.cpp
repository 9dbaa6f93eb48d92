// The control's accessible children through the program: one per object and row, in band order, with the names,
// values and states a screen reader hears.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunProgram;

// A header text with an accelerator marker over four edit columns, the third a password, and a line (no child).
constexpr char kDefinition[] = R"(release 11.5;
recordpane(units=1 color=16777215 processing=1)
header(height=20)
detail(height=22)
summary(height=0)
footer(height=0)
table(column=(type=long name=id dbname="id")
 column=(type=char(20) name=who dbname="who")
 column=(type=char(20) name=pin dbname="pin")
 column=(type=long name=qty dbname="qty"))
text(name=title_t band=header x="4" y="2" width="200" height="16" text="&Orders")
column(name=id band=detail id=1 x="4" y="3" width="40" height="16" tabsequence=10 edit.limit=0)
column(name=who band=detail id=2 x="50" y="3" width="100" height="16" tabsequence=20 edit.limit=0)
column(name=pin band=detail id=3 x="160" y="3" width="60" height="16" tabsequence=30 edit.password=yes edit.limit=0)
column(name=qty band=detail id=4 x="230" y="3" width="40" height="16" tabsequence=40 edit.limit=0)
line(band=detail x1="0" y1="21" x2="300" y2="21")
)";

class Accessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("accessibility-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rps"))
                .string();
    std::ofstream(path_) << kDefinition;
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // Three rows with a text holding "&" and a secret, then the steps.
  ProgramRun OnThreeRows(std::vector<std::string> steps) const {
    std::vector<std::string> args = {path_, "--insert", "0",        "--insert", "0", "--insert", "0",   "--set",
                                     "1",   "who",      "Ada & Co", "--set",    "1", "pin",      "1234"};
    args.insert(args.end(), steps.begin(), steps.end());
    return RunProgram(args);
  }

  std::string path_;
};

std::vector<std::vector<std::string>> Lines(const std::string& out) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    lines.push_back(fields);
  }
  return lines;
}

TEST_F(Accessibility, AGridOfThreeRowsHasTheHeaderTextThenFourChildrenPerRow) {
  const ProgramRun run = OnThreeRows({"--accessibility"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 13u) << run.out;
  // id, role, name, value, state, location, default action.
  EXPECT_EQ(lines[0][0], "1");
  EXPECT_EQ(lines[0][1], "41");
  EXPECT_EQ(lines[0][2], "title_t");
  EXPECT_EQ(lines[0][3], "Orders");  // the text without its marker
  const char* names[] = {"id", "who", "pin", "qty"};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(lines[i].size(), 7u);
    EXPECT_EQ(lines[i][0], std::to_string(i + 1));
    EXPECT_EQ(lines[i][1], "42");
    EXPECT_EQ(lines[i][2], names[(i - 1) % 4]);
    EXPECT_FALSE(lines[i][5].empty());  // every row on screen has a place
  }
  EXPECT_EQ(lines[2][3], "Ada & Co");
  // The password is never read out, and says it is protected.
  EXPECT_EQ(lines[3][3], "");
  EXPECT_EQ(lines[3][4], "0x20000000");
  EXPECT_EQ(lines[2][4], "0x0");
}

TEST_F(Accessibility, TheChildListFollowsInsertedRows) {
  const ProgramRun run = OnThreeRows({"--accessibility", "--insert", "0", "--accessibility"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 13u + 17u);
}

// Rows beyond the window still have their places, one row height apart, and say that they are off the screen.
TEST_F(Accessibility, RowsBelowTheWindowHaveTheirPlaces) {
  std::vector<std::string> steps;
  for (int i = 0; i < 40; ++i) {
    steps.insert(steps.end(), {"--insert", "0"});
  }
  steps.push_back("--accessibility");
  const ProgramRun run = OnThreeRows(steps);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u + 4u * 43u);
  int previousTop = 0;
  for (std::size_t row = 0; row < 43; ++row) {
    SCOPED_TRACE(row);
    const auto& fields = lines[1 + 4 * row];
    ASSERT_EQ(fields.size(), 7u);
    ASSERT_FALSE(fields[5].empty());
    const int top = std::stoi(fields[5].substr(fields[5].find(',') + 1));
    if (row > 0) {
      EXPECT_EQ(top - previousTop, 22);
    }
    previousTop = top;
  }
  EXPECT_EQ(lines.back()[4], "0x18000");
}

// A check box beside a row number.
constexpr char kCheckBoxes[] = R"(release 11.5;
recordpane(units=1 color=16777215 processing=1)
detail(height=22)
table(column=(type=long name=id dbname="id")
 column=(type=char(1) name=paid dbname="paid"))
column(name=id band=detail id=1 x="4" y="3" width="40" height="16" tabsequence=10 edit.limit=0)
column(name=paid band=detail id=2 x="50" y="3" width="40" height="16" tabsequence=20
 checkbox.text="&Paid" checkbox.on="Y" checkbox.off="N")
)";

TEST_F(Accessibility, ACheckBoxsDefaultActionFlipsItsItem) {
  std::ofstream(path_) << kCheckBoxes;
  const ProgramRun run =
      RunProgram({path_, "--insert", "0", "--insert", "0", "--set", "1", "paid", "N", "--accessibility",
                  "--accessible-action", "2", "--get", "1", "paid", "--get", "2", "paid", "--accessibility"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u + 2u + 4u) << run.out;
  EXPECT_EQ(lines[1][2], "Paid");  // named by its text, without the marker
  EXPECT_EQ(lines[1][1], "44");
  EXPECT_EQ(lines[1][4], "0x0");
  EXPECT_EQ(lines[1][6], "Check");
  EXPECT_EQ(lines[4][0], "Y");     // flipped
  EXPECT_EQ(lines[5].size(), 1u);  // the other row untouched: still null
  EXPECT_EQ(lines[7][4], "0x10");
  EXPECT_EQ(lines[7][6], "Uncheck");
}

// One column per style that can be read but not edited, each beside the same style without its option.
constexpr char kReadOnlyStyles[] = R"(release 11.5;
recordpane(units=1 color=16777215 processing=1)
detail(height=22)
table(column=(type=char(8) name=a dbname="a") column=(type=char(8) name=b dbname="b")
 column=(type=long name=c dbname="c") column=(type=long name=d dbname="d")
 column=(type=char(8) name=e dbname="e") column=(type=char(8) name=f dbname="f"))
column(name=a band=detail id=1 x="4" y="3" width="40" height="16" tabsequence=10 edit.displayonly=yes)
column(name=b band=detail id=2 x="50" y="3" width="40" height="16" tabsequence=20 edit.limit=0)
column(name=c band=detail id=3 x="100" y="3" width="40" height="16" tabsequence=30 editmask.mask="###"
 editmask.readonly=yes)
column(name=d band=detail id=4 x="150" y="3" width="40" height="16" tabsequence=40 editmask.mask="###")
column(name=e band=detail id=5 x="200" y="3" width="40" height="16" tabsequence=50 inkedit.displayonly=yes)
column(name=f band=detail id=6 x="250" y="3" width="40" height="16" tabsequence=60 inkedit.limit=0)
)";

TEST_F(Accessibility, EachStyleIsReadOnlyByItsOwnOption) {
  std::ofstream(path_) << kReadOnlyStyles;
  const ProgramRun run = RunProgram({path_, "--insert", "0", "--set", "1", "c", "42", "--accessibility"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 6u) << run.out;
  const char* states[] = {"0x40", "0x0", "0x40", "0x0", "0x40", "0x0"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i][4], states[i]);
  }
  EXPECT_EQ(lines[2][3], "42");  // a read-only item is still read out
}

// A crosstab's definition object has a child, but neither a role nor a place: it is never drawn.
TEST_F(Accessibility, ACrosstabDefinitionHasNoRoleAndNoPlace) {
  std::ofstream(path_) << R"rps(release 11.5;
recordpane(units=1 color=16777215 processing=1)
detail(height=22)
table(column=(type=char(8) name=who dbname="who") column=(type=long name=qty dbname="qty"))
column(name=who band=detail id=1 x="4" y="3" width="60" height="16" tabsequence=10 edit.limit=0)
crosstab(band=foreground columns="who" rows="who" values="sum(qty for crosstab)" sourcenames="who, qty"
 crosstabonly=no)
)rps";
  const ProgramRun run = RunProgram({path_, "--insert", "0", "--accessibility"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0][1], "");        // no role
  EXPECT_EQ(lines[0][4], "0x8000");  // invisible, and not merely scrolled away
  EXPECT_EQ(lines[0][5], "");        // no location
  EXPECT_EQ(lines[1][1], "42");
  EXPECT_FALSE(lines[1][5].empty());
}

TEST_F(Accessibility, AChildWithoutADefaultActionOrAnUnknownIdFailsTheStep) {
  for (const char* id : {"2", "99", "x"}) {
    SCOPED_TRACE(id);
    const ProgramRun run = OnThreeRows({"--accessible-action", id});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
