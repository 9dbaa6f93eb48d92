// The recordpane program, run as a host runs it: its exit codes, its help and what it prints.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/draw/picture.h"
#include "platform/text/font.h"
#include "program_run.h"
#include "runtime/files/atomic_file.h"
#include "support/ws_service.h"

extern char** environ;

namespace {

using rp::test::NumberedRows;
using rp::test::ProgramRun;
using rp::test::ReadAll;
using rp::test::RunCommand;
using rp::test::RunProgram;

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Definition() {
  const std::string path = ::testing::TempDir() + "cli_test.rps";
  std::ofstream(path) << "release 10;\nrecordpane(units=0)\n";
  return path;
}

TEST(RecordpaneProgram, BadUsageExitsWithTwo) {
  const std::string file = Definition();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--describe", "x"},                 // no definition
      {""},                                // an empty file name
      {file, "--bogus"},                   // unknown step
      {file, "--describe"},                // missing operand
      {file, "--set", "1", "a"},           // too few operands
      {"--db", "x.sqlite", "--retrieve"},  // the SQL form needs --from-sql SQL STYLE
  };
  for (const auto& args : cases) {
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args);
    EXPECT_TRUE(run.out.empty()) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("recordpane:"), std::string::npos) << testing::PrintToString(args);
  }
}

TEST(RecordpaneProgram, AnEmptyStatementIsNamedAsSuch) {
  const ProgramRun run = RunProgram({"--db", "x.sqlite", "--from-sql", "", "style(type=grid)", "--count"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("the statement of --from-sql is empty"), std::string::npos) << run.err;
}

TEST(RecordpaneProgram, HelpExplainsWithExamples) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {Definition(), "--describe", "x", "--help"}}) {
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Usage: recordpane DEFINITION STEP..."), std::string::npos);
    EXPECT_NE(run.out.find("Examples:"), std::string::npos);
    for (const char* step :
         {"--describe REQUEST", "--set ROW COLUMN VALUE", "--type ROW COLUMN TEXT", "--echo-sql", "--query SQL",
          "--save-as TYPE FILE", "--show", "print.preview.zoom", "print.columns",
          // every save type by name
          "excel (1)", "text (2)", "csv (3)", "sylk (4)", "wks (5)", "wk1 (6)", "dif (7)", "dbase2 (8)", "dbase3 (9)",
          "sql (10)", "tqr (12)", "htmltable (14)", "excel5 (15)", "html (16)", "xml (17)", "xslfo (18)", "pdf (19)",
          "excel8 (20)", "xlsx (22)", "xlsb (23)", "--save-text FILE SEPARATOR QUOTE LINE-END KEEP-BREAKS"}) {
      EXPECT_NE(run.out.find(step), std::string::npos) << step;
    }
  }
}

TEST(RecordpaneProgram, OperandsAreTakenAsTheyStand) {
  // An operand that looks like a step or is empty is still an operand: the usage is good, so it is no exit 2.
  const ProgramRun run = RunProgram({Definition(), "--describe", "--help", "--modify", "", "--describe", "-x"});
  EXPECT_NE(run.exitCode, 2) << run.err;
}

TEST(RecordpaneProgram, AFailedStepOrDefinitionExitsWithOneAndAMessage) {
  const std::string missing = ::testing::TempDir() + "no_such_definition.rps";
  const std::string shop = std::string(RECORDPANE_SOURCE_DIR) + "/examples/shop.sql";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{missing, "--describe", "x"},
        {Definition(), "--retrieve"},
        {::testing::TempDir()},
        // a style that cannot be read whole gives a definition other than the one asked for
        {"--db", shop, "--from-sql", "select * from product", "style(type=gird)", "--count"}}) {
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(args);
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(run.err.empty());
  }
}

// Memory that runs out while the rows arrive fails the retrieve saying so, and at which row. The program runs with
// a preloaded library that refuses the large allocations after the first few: the rows' blocks among them.
TEST(RecordpaneProgram, ARetrieveThatRunsOutOfMemorySaysAtWhichRow) {
  struct Environment {
    const char* name;
    std::optional<std::string> saved;
    Environment(const char* n, const std::string& value) : name(n) {
      if (const char* given = std::getenv(name); given != nullptr) saved = given;
      setenv(name, value.c_str(), 1);
    }
    ~Environment() {
      if (saved) {
        setenv(name, saved->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  };
  const std::string script = ::testing::TempDir() + "cli_memory_retrieve.sql";
  std::ofstream(script) << "create table t(x integer);\n";
  const std::vector<std::string> args = {
      "--db",
      script,
      "--from-sql",
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < 20000) select x from c",
      "style(type=grid)",
      "--retrieve",
      "--count"};
  {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The sanitizers' runtime lets a library be loaded ahead of it.
    const Environment order("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
    const Environment preload("LD_PRELOAD", RP_LARGE_ALLOCATION_LIMIT);
    const Environment limit("RP_LARGE_ALLOCATIONS", "3");
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string said = "--retrieve: the retrieve failed: Select Error: Row ";
    const std::size_t at = run.err.find(said);
    ASSERT_NE(at, std::string::npos) << run.err;
    const std::size_t number = at + said.size();
    const std::size_t end = run.err.find(": memory ran out.", number);
    ASSERT_NE(end, std::string::npos) << run.err;
    const int row = std::stoi(run.err.substr(number, end - number));
    EXPECT_GT(row, 1) << run.err;
    EXPECT_LT(row, 20000) << run.err;
  }
  // With memory enough, the same retrieve brings every row.
  const ProgramRun whole = RunProgram(args);
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_EQ(whole.out.substr(0, 6), "20000 ") << whole.out;
}

// The database's reason, whether the statement fails at once or after its first rows have arrived.
TEST(RecordpaneProgram, AFailedRetrieveGivesTheDatabasesReason) {
  const std::string script = ::testing::TempDir() + "cli_failing_retrieve.sql";
  std::ofstream(script) << "create table t(x integer); insert into t values (1), (2), (3), (4), (5), (6);\n";
  const std::string path = ::testing::TempDir() + "cli_missing_table.rps";
  std::ofstream(path) << "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                         "table(column=(type=long name=id dbname=\"gone.id\") retrieve=\"select id from gone\")\n";
  const ProgramRun missing = RunProgram({path, "--db", script, "--retrieve"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("the retrieve failed: Select Error: no such table: gone"), std::string::npos)
      << missing.err;
  const ProgramRun late =
      RunProgram({"--db", script, "--from-sql",
                  "select x, case when x = 5 then abs(-9223372036854775807 - 1) else x end as y from t",
                  "style(type=grid)", "--retrieve"});
  EXPECT_EQ(late.exitCode, 1);
  EXPECT_NE(late.err.find("the retrieve failed: Select Error: integer overflow"), std::string::npos) << late.err;
}

// A --db file that is not there fails naming it, and no empty database is left in its place; a retrieve without
// any database says to give one.
TEST(RecordpaneProgram, ADatabaseFileThatIsNotThereIsNotMade) {
  const std::string definition = ::testing::TempDir() + "cli_no_database.rps";
  std::ofstream(definition) << "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                               "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t\")\n";
  const std::string missing = ::testing::TempDir() + "cli_no_such_database.db";
  std::filesystem::remove(missing);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{definition, "--db", missing, "--retrieve"},
        {"--db", missing, "--from-sql", "select 1 as a", "style(type=grid)", "--count"}}) {
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot open " + missing + ": there is no database file of that name"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
  const ProgramRun without = RunProgram({definition, "--retrieve"});
  EXPECT_EQ(without.exitCode, 1);
  // The program's own line leads; the engine's message follows it.
  EXPECT_NE(without.err.find("--retrieve: no database was given (--db TARGET gives one), so the retrieve failed: "
                             "Database transaction information not available. Call SetTrans or SetTransObject "
                             "function."),
            std::string::npos)
      << without.err;
}

TEST(RecordpaneProgram, AConnectionThatFailsShowsItsTargetWithoutThePassword) {
  const std::string missingDriver = ::testing::TempDir() + "no_such_odbc_driver.so";
  const std::string definition = ::testing::TempDir() + "cli_password.rps";
  std::ofstream(definition) << "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                               "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t\")\n";
  for (const std::string& target :
       std::vector<std::string>{"odbc:Driver=" + missingDriver + ";Uid=clerk;Pwd={s3cr}}et;x};Database=shop",
                                "odbc:Driver=" + missingDriver + ";password=s3cret;Uid=clerk", "odbc:PWD=s3cret"}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{definition, "--db", target, "--retrieve"},
          {"--db", target, "--from-sql", "select 1", "style(type=grid)", "--count"}}) {
      const ProgramRun run = RunProgram(args);
      EXPECT_EQ(run.exitCode, 1) << target;
      EXPECT_NE(run.err.find("cannot open odbc:"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("=***"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("s3cr"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("et;x}"), std::string::npos) << run.err;
    }
  }
}

TEST(RecordpaneProgram, AnUpdateTheDatabaseRefusesGivesItsReason) {
  const std::string script = ::testing::TempDir() + "cli_refusing.sql";
  std::ofstream(script) << "create table t(id integer primary key, n integer); insert into t values (1, 5);\n"
                           "create trigger positive before update on t when new.n < 0\n"
                           "begin select raise(abort, 'n may not be negative'); end;\n";
  const std::string path = ::testing::TempDir() + "cli_refusing.rps";
  std::ofstream(path) << "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                         "table(column=(type=long name=id dbname=\"t.id\" key=yes)\n"
                         " column=(type=long name=n dbname=\"t.n\" update=yes)\n"
                         " retrieve=\"select id, n from t\" update=\"t\" updatewhere=0)\n";
  const ProgramRun run = RunProgram({path, "--db", script, "--retrieve", "--set", "1", "n", "-1", "--update"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the update failed: n may not be negative"), std::string::npos) << run.err;
}

// A decimal column reads a number the database keeps as a double as the database's own text of it (15 significant
// digits) rounded to the column's places: half away from zero from that text, an exponent read, a whole number and
// a number's text in a numeric column read as well; a text that is no number stops the retrieve and is named.
TEST(RecordpaneProgram, ADecimalColumnReadsStoredNumbersAsTheDatabaseWritesThem) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_stored_numbers.sql";
  std::ofstream(script)
      << "create table n (id integer primary key, amount decimal(12,2), kept real, loose);\n"
         "insert into n values (1, 2.675, 2.675, 2.675), (2, 0.125, 0.125, -0.125), (3, 1e-7, 1e-7, 1e-7),\n"
         "  (4, 1e20, 1e20, -1e20), (5, 42, 42, 42), (6, -9007199254740993, 9007199254740993, 12345678901234.56),\n"
         "  (7, 0.1 + 0.2, 1.0 / 3, 2.0 / 3), (8, '12.345', ' 7.5', '0.00499999999999999'),\n"
         "  (9, null, -0.0, 999999999999999.9);\n";
  const std::string path = dir + "cli_stored_numbers.rps";
  std::ofstream(path) << "release 11.5;\ntable(column=(type=long name=id dbname=\"n.id\" key=yes)\n"
                         " column=(type=decimal(2) name=amount dbname=\"n.amount\")\n"
                         " column=(type=decimal(4) name=kept dbname=\"n.kept\")\n"
                         " column=(type=decimal(2) name=loose dbname=\"n.loose\")\n"
                         " retrieve=\"select id, amount, kept, loose from n order by id\")\n";
  std::vector<std::string> args = {path, "--db", script, "--retrieve"};
  for (int row = 1; row <= 9; ++row) {
    for (const char* column : {"amount", "kept", "loose"}) {
      args.insert(args.end(), {"--get", std::to_string(row), column});
    }
  }
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "2.68\n2.675\n2.68\n"
            "0.13\n0.125\n-0.13\n"
            "0\n0\n0\n"
            "100000000000000000000\n100000000000000000000\n-100000000000000000000\n"
            "42\n42\n42\n"
            "-9007199254740993\n9007199254740990\n12345678901234.6\n"
            "0.3\n0.3333\n0.67\n"
            "12.35\n7.5\n0\n"
            "null!\n0\n1000000000000000\n");

  std::ofstream(script) << "create table n (id integer primary key, amount decimal(12,2), kept real, loose);\n"
                           "insert into n values (1, 2.5, 1, 1), (2, 'abc', 2, 2);\n";
  const ProgramRun refused = RunProgram({path, "--db", script, "--retrieve", "--count"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("Row 2: the value abc does not fit column amount."), std::string::npos) << refused.err;
}

// SQLite keeps a date as whatever the column is declared: dates in a column declared TEXT are read into a date
// column as dates, in either form the layer reads, and a text that is no date is refused with its row.
TEST(RecordpaneProgram, DatesKeptAsTextAreReadAsDates) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_text_dates.sql", path = dir + "cli_text_dates.rps";
  std::ofstream(script) << "create table d (id integer primary key, day text, moment text, clock text);\n"
                           "insert into d values (1, '2020-01-31', '2021-02-03 04:05:06', '07:08:09'),"
                           " (2, null, '2022-12-31', '07:08:09'), (3, '1999-12-01', null, '23:59:59');\n";
  std::ofstream(path) << "release 11.5;\ntable(column=(type=long name=id dbname=\"d.id\" key=yes)\n"
                         " column=(type=date name=day dbname=\"d.day\")\n"
                         " column=(type=datetime name=moment dbname=\"d.moment\")\n"
                         " column=(type=time name=clock dbname=\"d.clock\")\n"
                         " retrieve=\"select id, day, moment, clock from d order by id\")\n";
  std::vector<std::string> args = {path, "--db", script, "--retrieve"};
  for (int row = 1; row <= 3; ++row) {
    for (const char* column : {"day", "moment", "clock"})
      args.insert(args.end(), {"--get", std::to_string(row), column});
  }
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "2020-01-31\n2021-02-03 04:05:06\n07:08:09\n"
            "null!\n2022-12-31 00:00:00\n07:08:09\n"
            "1999-12-01\nnull!\n23:59:59\n")
      << run.out;

  std::ofstream(script, std::ios::app) << "insert into d values (4, 'soon', null, null);\n";
  const ProgramRun refused = RunProgram({path, "--db", script, "--retrieve", "--count"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("Row 4: the value soon does not fit column day."), std::string::npos) << refused.err;
}

// A shown number has at most 15 significant figures; the rows read and saved keep every figure of their value.
TEST(RecordpaneProgram, ShownNumbersLoseTheNoiseOfBinaryArithmeticAndStoredOnesKeepIt) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_shown_numbers.sql", path = dir + "cli_shown_numbers.rps";
  const std::string csv = dir + "cli_shown_numbers.csv";
  std::ofstream(script) << "create table n (id integer primary key, x real);\n"
                           "insert into n values (1, 0.1), (2, 0.2), (3, 0.1 + 0.2);\n";
  std::ofstream(path) << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\nsummary(height=20)\n"
                         "table(column=(type=long name=id dbname=\"n.id\" key=yes)"
                         " column=(type=number name=x dbname=\"n.x\") retrieve=\"select id, x from n order by id\")\n"
                         "compute(name=total band=summary x=\"10\" y=\"2\" width=\"200\" height=\"16\""
                         " expression=\"sum(x for all)\")\n"
                         "compute(name=mean band=summary x=\"220\" y=\"2\" width=\"200\" height=\"16\""
                         " expression=\"avg(x for all)\")\n";
  const ProgramRun run = RunProgram({path, "--db", script, "--retrieve", "--get", "3", "x", "--get", "1", "total",
                                     "--get", "1", "mean", "--save-as", "csv", csv});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // sqlite3: 0.1 + 0.2 is 0.30000000000000004; the sum 0.6000000000000001 and the mean 0.20000000000000004 show
  // as 0.6 and 0.2.
  EXPECT_EQ(run.out, "0.30000000000000004\n0.6\n0.2\n");
  const std::string rows = ReadFile(csv);
  EXPECT_NE(rows.find("3,0.30000000000000004"), std::string::npos) << rows;
}

TEST(RecordpaneProgram, ADefinitionThatIsNeitherUtf8NorUtf16IsRefused) {
  const std::string path = ::testing::TempDir() + "cli_latin1.rps";
  std::ofstream(path, std::ios::binary) << "release 10;\xE9\xFF\n";
  const ProgramRun run = RunProgram({path});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("neither UTF-8 nor UTF-16"), std::string::npos) << run.err;
}

TEST(RecordpaneProgram, DefinitionsAreReadInUtf8OrUtf16) {
  const std::string text =
      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"t.id\"))\n";
  std::string little = "\xFF\xFE", big = "\xFE\xFF";
  for (const char c : text) {
    little += c;
    little += '\0';
    big += '\0';
    big += c;
  }
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, little, big}) {
    const std::string path = ::testing::TempDir() + "cli_encoding.rps";
    std::ofstream(path, std::ios::binary) << bytes;
    const ProgramRun run = RunProgram({path});
    EXPECT_EQ(run.err.find("neither UTF-8 nor UTF-16"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("incorrect syntax"), std::string::npos) << run.err;
  }
}

// A long answer reaches the terminal in pieces: a character outside the basic plane stays whole wherever the answer
// is cut.
TEST(RecordpaneProgram, ALongAnswerKeepsEveryCharacterWhole) {
  const std::string face = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
  const struct {
    std::size_t before;  // ASCII units before the pair
    const char* text;    // what follows it
  } cases[] = {{65535, "b\xC3\xA9"},
               {65534, "b"},
               {131071, "\xED\x9F\xBF"},
               {3, "c"},
               // Runs of ASCII between characters of two, three and four bytes.
               {5,
                "\xC3\xA9"
                "abcdefghi"
                "\xE2\x9C\x93"
                "xy\xC3\xA9z"
                "\xF0\x9F\x98\x80"
                "abcd"}};
  for (const auto& c : cases) {
    const std::string text = std::string(c.before, 'a') + face + c.text;
    const std::string path = ::testing::TempDir() + "cli_long_answer.rps";
    std::ofstream(path, std::ios::trunc)
        << "release 11.5;\nrecordpane(units=1)\nheader(height=22)\ndetail(height=20)\n"
           "table(column=(type=long name=id dbname=\"id\") retrieve=\"select 1 as id\")\n"
           "text(name=t band=header x=\"2\" y=\"3\" width=\"60\" height=\"16\" text=\""
        << text << "\")\n";
    const ProgramRun run = RunProgram({path, "--describe", "t.text"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out == text + "\n") << "pair after " << c.before << " units: " << run.out.size() << " bytes, "
                                        << run.out.substr(std::min(run.out.size(), c.before));
  }
}

TEST(RecordpaneProgram, ABadDefinitionNamesItsLineAndColumn) {
  const std::string path = ::testing::TempDir() + "cli_broken.rps";
  std::ofstream(path) << "release 10.5;\nrecordpane(units=1\n";
  const ProgramRun run = RunProgram({path, "--describe", "recordpane.units"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Line "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Column "), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
  // The line named is shown below the message, with a mark under the column (a tab before it stays a tab, a
  // character outside ASCII takes one place).
  std::ofstream(path, std::ios::trunc) << "release 11.5;\r\nrecordpane(units=1)\r\n"
                                          "table(column=(type=long name=id dbname=\"t.id\")\r\n"
                                          "\tretrieve=\"select 'é' from t\" updatewherr=0)\r\n";
  const ProgramRun marked = RunProgram({path, "--describe", "recordpane.units"});
  EXPECT_EQ(marked.exitCode, 1);
  EXPECT_NE(marked.err.find("Line 4"), std::string::npos) << marked.err;
  EXPECT_NE(marked.err.find("\n  \tretrieve=\"select 'é' from t\" updatewherr=0)\n  \t" + std::string(40, ' ') + "^\n"),
            std::string::npos)
      << marked.err;
}

// The storage figures count what the object's rows, their texts and its objects hold: a row is one block, a text
// item another of its own (a count, a length and its units with the terminator, two bytes each); nothing is kept
// free, and the total is what is held.
TEST(RecordpaneProgram, TheStorageFiguresCountTheRowsTextsAndObjectsHeld) {
  const std::string path = ::testing::TempDir() + "cli_storage.rps";
  std::ofstream(path)
      << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
         "table(column=(type=char(20) name=name dbname=\"name\") column=(type=long name=n dbname=\"n\"))\n"
         "text(name=t band=detail x=\"1\" y=\"1\" width=\"50\" height=\"10\" text=\"x\")\n";
  const std::string figures = "recordpane.storage recordpane.storagefull";
  const ProgramRun run =
      RunProgram({path, "--describe", figures, "--insert", "0", "--describe", figures, "--set", "1", "name", "abc",
                  "--describe", figures, "--set", "1", "name", "abcdefg", "--describe", figures});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct Figures {
    long storage, total, count, alloc, free;
  };
  std::vector<Figures> seen;
  std::istringstream lines(run.out);
  std::string storage, full;
  while (std::getline(lines, storage) && std::getline(lines, full)) {
    Figures f{};
    ASSERT_EQ(
        std::sscanf(full.c_str(), "Total:%ld,Count:%ld,Alloc:%ld,Free:%ld", &f.total, &f.count, &f.alloc, &f.free), 4)
        << full;
    f.storage = std::stol(storage);
    seen.push_back(f);
  }
  ASSERT_EQ(seen.size(), 4u) << run.out;
  for (const Figures& f : seen) {
    EXPECT_EQ(f.free, 0);
    EXPECT_EQ(f.total, f.alloc);
    EXPECT_EQ(f.storage, f.total);
  }
  EXPECT_EQ(seen[0].count, 1) << "the text object, no rows";
  EXPECT_EQ(seen[1].count, 2) << "a new row";
  EXPECT_GT(seen[1].alloc, seen[0].alloc);
  EXPECT_EQ(seen[2].count, 3) << "its text";
  EXPECT_EQ(seen[2].alloc - seen[1].alloc, 8 + 2 * 4);
  EXPECT_EQ(seen[3].count, 3) << "the text replaced";
  EXPECT_EQ(seen[3].alloc - seen[2].alloc, 2 * 4);
}

// A row's block is its header and the room of its values: the rarely used parts of a row (its originals, its views'
// layout records, the id of its last change blob) take one pointer of the header, and the bits of the items fill
// no padding of their own. The block of a new row is the growth of the storage figures when it is inserted.
TEST(RecordpaneProgram, ARowTakesItsHeaderAndTheRoomOfItsValues) {
  struct Case {
    const char* columns;
    long mostBytes;  // 24 of header, the slots, two bits a column, to 8 bytes
  };
  const Case cases[] = {
      {"column=(type=long name=n dbname=\"n\")", 32},
      {"column=(type=long name=id dbname=\"id\") column=(type=char(12) name=region dbname=\"region\") "
       "column=(type=long name=qty dbname=\"qty\") column=(type=char(24) name=customer dbname=\"customer\") "
       "column=(type=decimal(2) name=price dbname=\"price\")",
       72},
      // The shape of a sales table: three texts, two whole numbers, a decimal, a double and a date.
      {"column=(type=long name=id dbname=\"id\") column=(type=char(12) name=region dbname=\"region\") "
       "column=(type=char(24) name=customer dbname=\"customer\") column=(type=char(24) name=product "
       "dbname=\"product\") column=(type=long name=qty dbname=\"qty\") column=(type=decimal(2) name=price "
       "dbname=\"price\") column=(type=number name=discount dbname=\"discount\") column=(type=date name=sold "
       "dbname=\"sold\")",
       96},
  };
  int at = 0;
  for (const Case& c : cases) {
    const std::string path = ::testing::TempDir() + "cli_row_block" + std::to_string(at++) + ".rps";
    std::ofstream(path) << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(" << c.columns << ")\n";
    const ProgramRun run = RunProgram(
        {path, "--describe", "recordpane.storagefull", "--insert", "0", "--describe", "recordpane.storagefull"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    long before = 0, after = 0, count = 0, alloc = 0, free = 0;
    std::istringstream lines(run.out);
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first) && std::getline(lines, second)) << run.out;
    ASSERT_EQ(std::sscanf(first.c_str(), "Total:%ld,Count:%ld,Alloc:%ld,Free:%ld", &before, &count, &alloc, &free), 4);
    ASSERT_EQ(std::sscanf(second.c_str(), "Total:%ld,Count:%ld,Alloc:%ld,Free:%ld", &after, &count, &alloc, &free), 4);
    EXPECT_GT(after, before) << c.columns;
    EXPECT_LE(after - before, c.mostBytes) << c.columns;
  }
}

// The program's own settings (prompts off) do not count as a change of the definition; a user's modify does.
TEST(RecordpaneProgram, OnlyTheUsersModifyMarksTheDefinitionChanged) {
  const std::string path = ::testing::TempDir() + "cli_modified.rps";
  std::ofstream(path) << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                         "table(column=(type=long name=id dbname=\"t.id\") sort=\"1d\")\n";
  const ProgramRun run = RunProgram({path, "--describe", "recordpane.table.sort recordpane.syntax.modified", "--modify",
                                     "recordpane.color=5", "--describe", "recordpane.syntax.modified"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "id D\nno\nyes\n");
}

// A new table definition brings the retrieve of its own source, also where the old one had none.
TEST(RecordpaneProgram, ANewTableDefinitionRetrievesFromItsOwnSource) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_new_table.sql", definition = dir + "cli_new_table.rps";
  std::ofstream(script) << "create table Track(id integer, Name text);\n"
                           "insert into Track values (1, 'Überall'), (2, 'Two');\n";
  std::ofstream(definition) << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                               "table(column=(type=long name=id dbname=\"Track.id\"))\n";
  const ProgramRun run = RunProgram({definition, "--db", script, "--modify",
                                     "table(column=(type=long name=id dbname=\"Track.id\") column=(type=char(20) "
                                     "name=name dbname=\"Track.Name\") retrieve=\"select id, Name from Track\")",
                                     "--retrieve", "--count", "--get", "1", "name"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "2 0 0\nÜberall\n");
}

// A 64-bit integer that a double cannot hold (2^53 + 1) stays in the where clause as it stands, so its row stays
// updatable; a generated definition compares every updatable column.
TEST(RecordpaneProgram, AWideIntegerKeepsItsRowUpdatable) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_wide_integer.sql";
  std::ofstream(script) << "create table \"Track\"(\"TrackId\" integer primary key, \"Bytes\" bigint, "
                           "\"Name\" text);\n"
                           "insert into \"Track\" values (1, 9007199254740993, 'Intro');\n";
  const ProgramRun run =
      RunProgram({"--db", script, "--from-sql", "select \"TrackId\", \"Bytes\", \"Name\" from \"Track\"",
                  "style(type=grid)", "--retrieve", "--get", "1", "Bytes", "--set", "1", "Name", "Outro", "--echo-sql",
                  "--update", "--query", "select \"Bytes\", \"Name\" from \"Track\""});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "9007199254740993\n"
            "UPDATE Track SET Name = 'Outro' WHERE TrackId = 1 AND Bytes = 9007199254740993 AND Name = 'Intro'\n"
            "9007199254740993\tOutro\n");
}

// After a new table definition the computed fields and group sorts work on the new columns: their aggregates are
// bound again, their column references follow the columns' new numbers, and a computed field whose column is gone
// goes with it, so that the definition written back compiles.
TEST(RecordpaneProgram, ANewTableDefinitionCarriesComputedFieldsAndGroupSortsOver) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_redefined.sql", definition = dir + "cli_redefined.rps";
  std::ofstream(script) << "create table t(id integer, name text);\n"
                           "insert into t values (1, 'Apple'), (2, 'banana'), (3, null);\n";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name dbname=\"t.name\")\n"
         " retrieve=\"select id, name from t\")\n"
         "group(level=1 header.height=10 trailer.height=5 by=(\"id\") sort=\"name d\")\n"
         "compute(name=total band=detail x=\"50\" y=\"3\" width=\"80\" height=\"16\" expression=\"sum(id)\")\n"
         "compute(name=shout band=detail x=\"150\" y=\"3\" width=\"80\" height=\"16\" "
         "expression=\"upper(name)\")\n";
  const std::string swapped =
      "table(column=(type=char(20) name=name dbname=\"t.name\") column=(type=long name=id dbname=\"t.id\")"
      " retrieve=\"select name, id from t\")";
  const ProgramRun run =
      RunProgram({definition, "--db", script, "--modify", swapped, "--retrieve", "--group-calc", "--describe",
                  "evaluate('total', 1) evaluate('shout', 3)", "--get", "1", "id", "--get", "3", "id"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "6\nAPPLE\n3\n1\n");  // groups by name descending: null, banana, Apple

  const std::string idOnly = "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t\")";
  const ProgramRun narrowed = RunProgram({definition, "--modify", idOnly, "--describe", "recordpane.syntax"});
  ASSERT_EQ(narrowed.exitCode, 0) << narrowed.err;
  EXPECT_EQ(narrowed.out.find("name=shout"), std::string::npos) << narrowed.out;
  EXPECT_NE(narrowed.out.find("name=total"), std::string::npos) << narrowed.out;
  const std::string written = dir + "cli_redefined_written.rps";
  std::ofstream(written) << narrowed.out;
  const ProgramRun again = RunProgram({written, "--db", script, "--retrieve", "--describe", "evaluate('total', 1)"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "6\n");
}

TEST(RecordpaneProgram, ADescribeThatStopsAtAnItemFailsWithTheAnswer) {
  const std::string path = ::testing::TempDir() + "cli_describe.rps";
  std::ofstream(path) << "release 11.5;\nrecordpane(units=1)\nheader(height=40)\ndetail(height=20)\n"
                         "table(column=(type=char(40) name=title dbname=\"books.title\"))\n"
                         "text(name=t band=header x=\"8\" y=\"8\" width=\"300\" height=\"24\" text=\"Wow!\")\n";
  struct Case {
    std::string request, answer;  // an empty answer: the request fails
  };
  const Case cases[] = {
      {"t.x t.text", "8\n\"Wow!\""},
      {"evaluate('~'wow!~'', 1)", "wow!"},  // an answer of its own that ends in "!"
      {"t.nosuch", ""},
      {"t.x nosuch.x", ""},
      {"t.x evaluate('nosuch', 1)", ""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram({path, "--describe", c.request});
    if (c.answer.empty()) {
      EXPECT_EQ(run.exitCode, 1) << c.request;
      EXPECT_TRUE(run.out.empty()) << c.request;
      EXPECT_NE(run.err.find("cannot be answered"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("!"), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.exitCode, 0) << c.request << ": " << run.err;
      EXPECT_EQ(run.out, c.answer + "\n") << c.request;
    }
  }
}

// A new zoom lays the rows out again from the first row, wherever the view stood.
TEST(RecordpaneProgram, AZoomShowsTheRowsFromTheTop) {
  const std::string path = ::testing::TempDir() + "cli_zoom.rps";
  std::string rows;
  for (int row = 1; row <= 200; ++row) rows += (row > 1 ? ", " : "") + std::to_string(row);
  std::ofstream(path) << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                         "table(column=(type=long name=n dbname=\"t.n\"))\ndata("
                      << rows << ")\n";
  const ProgramRun run = RunProgram({path, "--modify", "recordpane.verticalscrollposition=1000", "--describe",
                                     "recordpane.firstrowonpage", "--modify", "recordpane.zoom=150", "--describe",
                                     "recordpane.firstrowonpage recordpane.verticalscrollposition recordpane.zoom"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "51\n1\n0\n150\n");
}

TEST(RecordpaneProgram, SnapshotPaintsTheControlIntoAPngFile) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string png = ::testing::TempDir() + "cli_snapshot.png";
  std::remove(png.c_str());
  const ProgramRun run =
      RunProgram({examples + "grid.rps", "--db", examples + "shop.sql", "--retrieve", "--snapshot", png});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string bytes = ReadFile(png);
  ASSERT_GT(bytes.size(), 1000u) << "a painted window, not an empty picture";
  EXPECT_EQ(bytes.substr(1, 3), "PNG");

  const ProgramRun refused = RunProgram({examples + "grid.rps", "--snapshot", "/no/such/folder/x.png"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("snapshot"), std::string::npos);
}

// A pipe (here the program's standard output, named by a link) takes the picture, the printed pages and the rows
// as they are made: it cannot be renamed over, and its link stays where it is.
TEST(RecordpaneProgram, APipeTakesTheSnapshotThePrintAndTheSavedRows) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string out = "/proc/self/fd/1";
  const ProgramRun run = RunProgram({examples + "grid.rps", "--db", examples + "shop.sql", "--retrieve", "--save-as",
                                     "csv", out, "--snapshot", out, "--print", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::size_t png = run.out.find("\x89PNG");
  const std::size_t pdf = run.out.find("%PDF-");
  EXPECT_EQ(run.out.rfind("id,", 0), 0u) << run.out.substr(0, 80);
  EXPECT_NE(run.out.find("Ada Lindqvist"), std::string::npos);
  ASSERT_NE(png, std::string::npos);
  ASSERT_NE(pdf, std::string::npos);
  EXPECT_LT(png, pdf);
  EXPECT_NE(run.out.find("%%EOF", pdf), std::string::npos);
}

// A long HTML page goes to a file while it is made and is written again when a late band adds a class to the style
// sheet in front; a pipe cannot be written again, so it takes the page whole, the same as the file.
TEST(RecordpaneProgram, APipeTakesALongHtmlPageWhoseSummaryAddsAClass) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_pipe_page.sql", definition = dir + "cli_pipe_page.rps";
  {
    std::ofstream sql(script);
    sql << "create table item (id integer primary key, name varchar(40));\n";
    for (int i = 1; i <= 3000; ++i) sql << "insert into item values (" << i << ", 'Item number " << i << "');\n";
  }
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=20)\nsummary(height=24)\n"
         "table(column=(type=long name=id dbname=\"item.id\" key=yes) column=(type=char(40) name=name "
         "dbname=\"item.name\") retrieve=\"select id, name from item order by id\")\n"
         "column(name=id band=detail id=1 x=\"2\" y=\"2\" width=\"60\" height=\"16\")\n"
         "column(name=name band=detail id=2 x=\"64\" y=\"2\" width=\"200\" height=\"16\")\n"
         "compute(name=total band=summary x=\"2\" y=\"4\" width=\"60\" height=\"16\" expression=\"count(id for all)\" "
         "font.face=\"DejaVu Serif\" font.height=\"-10\" font.weight=\"700\")\n"
         "htmltable(generateCSS=\"yes\")\nhtmlgen(objectName=\"items\" generateJavaScript=\"no\")\n";
  const std::string file = dir + "cli_pipe_page.html";
  std::remove(file.c_str());
  const ProgramRun saved = RunProgram({definition, "--db", script, "--retrieve", "--save-as", "htmltable", file});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const std::optional<std::string> page = rp::runtime::ReadWholeFile(file);
  ASSERT_TRUE(page.has_value());
  ASSERT_GT(page->size(), 300000u);  // long enough to go to the file in pieces
  ASSERT_NE(page->find(">3000</TD>"), std::string::npos);
  const ProgramRun piped =
      RunProgram({definition, "--db", script, "--retrieve", "--save-as", "htmltable", "/proc/self/fd/1"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_TRUE(piped.out == *page) << piped.out.size() << " bytes against " << page->size();
}

// On the screen the groups page the rows: pages as high as the detail area (600 - 31 - 30 = 539 pixels). Groups
// of three 40-pixel rows under a 40-pixel header take 160 pixels; the fourth group starts at 480 and does not fit
// the first page, so the rest of that page, window y 511 .. 570, stays empty where its header would stand.
TEST(RecordpaneProgram, ASnapshotOfAGroupedScreenLeavesTheRestOfAPageEmpty) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_screen_pages.sql", definition = dir + "cli_screen_pages.rps";
  {
    std::ofstream sql(script);
    sql << "create table item (id integer primary key, grp integer, name varchar(20));\n";
    for (int i = 1; i <= 15; ++i)
      sql << "insert into item values (" << i << ", " << (i - 1) / 3 << ", 'item" << i << "');\n";
  }
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=30)\ndetail(height=40)\nfooter(height=30)\n"
         "table(column=(type=long name=id dbname=\"item.id\") column=(type=long name=grp dbname=\"item.grp\") "
         "column=(type=char(20) name=name dbname=\"item.name\") retrieve=\"select id, grp, name from item order by "
         "id\")\n"
         "group(level=1 header.height=40 trailer.height=0 by=(\"grp\"))\n"
         "compute(name=grp_c band=header.1 x=\"10\" y=\"10\" width=\"200\" height=\"20\" "
         "expression=\"'Group ' + string(grp)\")\n"
         "column(name=name band=detail id=3 x=\"30\" y=\"10\" width=\"200\" height=\"20\")\n";
  const std::string png = dir + "cli_screen_pages.png";
  std::remove(png.c_str());
  const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--snapshot", png, "--describe",
                                     "evaluate('page()', 9)", "--describe", "evaluate('page()', 10)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "1\n2\n");
  const auto picture = rp::platform::Picture::LoadFile(png);
  ASSERT_NE(picture, nullptr);
  const auto inked = [&](int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < 300; ++x) count += picture->PixelAt(0, {x, y}) != rp::platform::Rgb(255, 255, 255) ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(inked(471, 511), 0) << "the last row of the first page";
  EXPECT_EQ(inked(512, 568), 0) << "the rest of the page";
}

// Text drawn at a zoom keeps its spaces: in a print preview at any zoom the gap between two words leaves at least a
// space's width of clear pixel columns (the font's size at the zoom as the preview takes it, 10 points truncated to
// whole pixels), where the letters of a word stand a column or less apart.
TEST(RecordpaneProgram, APreviewAtAZoomKeepsTheSpacesBetweenWords) {
  const std::string dir = ::testing::TempDir() + "cli_preview_spaces/";
  std::filesystem::create_directories(dir);
  const std::string definition = dir + "words.rps";
  std::ofstream(definition) << "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=40)\n"
                               "table(column=(type=long name=id dbname=\"id\") retrieve=\"select 1 as id\")\n"
                               "text(name=words band=header x=\"20\" y=\"10\" width=\"300\" height=\"18\" "
                               "text=\"Rye crackers\" font.face=\"Liberation Sans\" font.height=\"-10\" "
                               "color=\"255\" background.mode=\"1\")\n";
  const std::string script = dir + "one.sql";
  std::ofstream(script) << "select 1;\n";
  for (const int zoom : {56, 40, 75, 150}) {
    SCOPED_TRACE(zoom);
    const std::string png = dir + "words" + std::to_string(zoom) + ".png";
    const ProgramRun run = RunProgram(
        {definition, "--db", script, "--retrieve", "--modify",
         "recordpane.print.preview=yes recordpane.print.preview.zoom=" + std::to_string(zoom), "--snapshot", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto picture = rp::platform::Picture::LoadFile(png);
    ASSERT_NE(picture, nullptr);
    const rp::platform::Size size = picture->SourceSize();
    // The columns that hold some of the red text's ink, antialiased or not.
    std::vector<bool> inked(static_cast<std::size_t>(size.cx), false);
    for (int x = 0; x < size.cx; ++x) {
      for (int y = 0; y < size.cy && !inked[x]; ++y) {
        const rp::platform::Colour c = picture->PixelAt(0, {x, y});
        inked[x] = rp::platform::RedOf(c) - rp::platform::GreenOf(c) > 20;
      }
    }
    const auto first = std::find(inked.begin(), inked.end(), true);
    ASSERT_NE(first, inked.end());
    const auto last = std::find(inked.rbegin(), inked.rend(), true).base();
    int widest = 0;
    for (auto at = first; at != last;) {
      const auto clear = std::find(at, last, false);
      const auto next = std::find(clear, last, true);
      widest = std::max(widest, static_cast<int>(next - clear));
      at = next;
    }
    const auto font = rp::platform::Font::Create({.face = u"Liberation Sans", .height = -(13 * zoom / 100)});
    const int space = static_cast<int>(std::lround(font->Advance(u" ")));
    EXPECT_GE(widest, std::max(space, 1)) << png;
  }
}

TEST(RecordpaneProgram, TheOrderEntryExampleEditsProductsThroughItsDropDown) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  // The product column shows the drop-down child's names, and a typed name stores the product's id.
  const ProgramRun run =
      RunProgram({examples + "order-entry.rps", "--db", examples + "shop.sql", "--retrieve", "--describe",
                  "evaluate('lookupdisplay(product)', 3)", "--type", "2", "product", "Avocado", "--get", "2", "product",
                  "--update", "--query", "select product from orders where id = 2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Espresso beans\n15\n15\n");
}

// A grouped report over `rows` numbered items in groups of ten, with the page number in its footer and the
// total in its summary.
std::string PagedReport(int rows, const std::string& name, const std::string& groupOptions) {
  const std::string script = ::testing::TempDir() + name + ".sql";
  {
    std::ofstream sql(script);
    sql << "create table item (id integer primary key, grp integer, name varchar(20));\n";
    for (int i = 1; i <= rows; ++i)
      sql << "insert into item values (" << i << ", " << (i - 1) / 10 << ", 'item" << i << "');\n";
  }
  const std::string definition = ::testing::TempDir() + name + ".rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=20)\nsummary(height=30)\n"
         "footer(height=30)\n"
         "table(column=(type=long name=id dbname=\"item.id\") column=(type=long name=grp dbname=\"item.grp\") "
         "column=(type=char(20) name=name dbname=\"item.name\") "
         "retrieve=\"select id, grp, name from item order by id\")\n"
         "group(level=1 header.height=24 trailer.height=0 by=(\"grp\") "
      << groupOptions
      << ")\n"
         "text(name=title band=header x=\"10\" y=\"5\" width=\"200\" height=\"18\" text=\"Inventory\")\n"
         "compute(name=grp_c band=header.1 x=\"10\" y=\"3\" width=\"200\" height=\"18\" "
         "expression=\"'Group ' + string(grp)\")\n"
         "column(name=name band=detail id=3 x=\"30\" y=\"1\" width=\"200\" height=\"18\")\n"
         "compute(name=total band=summary x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Total ' + string(sum(id for all))\")\n"
         "compute(name=pageno band=footer x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n";
  return definition + "\n" + script;
}

// The text of each page of a PDF, as pdftotext reads it back.
std::vector<std::string> PdfPages(const std::string& pdf) {
  const ProgramRun text = RunCommand("pdftotext", {"-layout", pdf, "-"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  std::vector<std::string> pages(1);
  for (const char c : text.out) {
    if (c == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += c;
    }
  }
  while (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

std::size_t Occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const char after = at + word.size() < text.size() ? text[at + word.size()] : ' ';
    if (after < '0' || after > '9') ++count;
  }
  return count;
}

// A definition in pixels of a header and a detail band of the heights given, a column in the detail band, the
// objects given and three rows.
std::string SizedBandsDefinition(const std::string& headerHeight, const std::string& detailHeight,
                                 const std::string& objects) {
  return "release 11.5;\nrecordpane(units=1)\nheader(height=" + headerHeight + ")\ndetail(height=" + detailHeight +
         ")\ntable(column=(type=long name=a dbname=\"a\"))\n"
         "column(name=a band=detail id=1 x=\"0\" y=\"0\" width=\"100\" height=\"18\")\n" +
         objects + "data(1, 2, 3)\n";
}

// Sizes and positions beyond what a page can hold: a band is drawn at most as high as a window coordinate reaches
// and an object no further right, so a print stays a few pages a row, and no sum of them wraps around.
TEST(RecordpaneProgram, HugeSizesAndPositionsStayWithinWhatAPageHolds) {
  const auto definition = [](const std::string& detailHeight, const std::string& objects) {
    return SizedBandsDefinition("20", detailHeight, objects);
  };
  const std::string far = "x=\"2147483000\" y=\"2147483000\" width=\"2147483000\" height=\"2147483000\"";
  struct Case {
    const char* what;
    std::string definition;
    std::vector<std::string> steps;  // FILE stands for the output file
    const char* extension;
  };
  const Case cases[] = {
      {"the tallest detail band, printed", definition("2147483647", ""), {"--print", "FILE"}, "pdf"},
      {"a detail band of a million pixels, printed", definition("1000000", ""), {"--print", "FILE"}, "pdf"},
      {"an object far right and down, printed",
       definition("20", "text(name=t band=header " + far + " text=\"A\")\n"),
       {"--print", "FILE"},
       "pdf"},
      {"an object far right and down, as an HTML table",
       definition("20", "text(name=t band=header " + far + " text=\"A\")\n"),
       {"--save-as", "htmltable", "FILE"},
       "html"},
      {"the largest negative font height and a line across every coordinate",
       definition("20",
                  "text(name=t band=header x=\"0\" y=\"0\" width=\"100\" height=\"18\" text=\"A\" "
                  "font.height=\"-2147483648\")\n"
                  "line(name=l band=header x1=\"-2147483648\" y1=\"0\" x2=\"2147483647\" y2=\"0\")\n"),
       {"--snapshot", "FILE"},
       "png"},
      {"the largest negative font height, as XSL-FO",
       definition("20",
                  "text(name=t band=header x=\"0\" y=\"0\" width=\"100\" height=\"18\" text=\"A\" "
                  "font.height=\"-2147483648\")\n"),
       {"--save-as", "xslfo", "FILE"},
       "fo"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string base = ::testing::TempDir() + "cli_huge_" + std::to_string(++n);
    const std::string rps = base + ".rps", out = base + "." + c.extension;
    std::ofstream(rps) << c.definition;
    std::remove(out.c_str());
    std::vector<std::string> args = {rps};
    for (const std::string& step : c.steps) args.push_back(step == "FILE" ? out : step);
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
    if (run.exitCode != 0) continue;
    ASSERT_TRUE(std::ifstream(out).good()) << c.what;
    if (std::string(c.extension) != "pdf") continue;
    // A row 32767 pixels high fills some 40 pages; three rows, or the sheets across to the largest x, stay within
    // a few hundred.
    const ProgramRun info = RunCommand("pdfinfo", {out});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const std::size_t at = info.out.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info.out;
    EXPECT_LE(std::stoi(info.out.substr(at + 6)), 200) << c.what;
  }
}

// A size held at the largest window coordinate is said once on standard error, naming what was held and the size
// asked for; the output is made all the same, and a definition within the limits draws without a word.
TEST(RecordpaneProgram, SaysWhichSizeWasHeldAtTheLargestWindowCoordinate) {
  const auto definition = [](const std::string& headerHeight, const std::string& detailHeight, const std::string& x) {
    return SizedBandsDefinition(
        headerHeight, detailHeight,
        "text(name=t band=header x=\"" + x + "\" y=\"0\" width=\"100\" height=\"18\" text=\"A\")\n");
  };
  const std::string held = " pixels; it is held at 32767 pixels, the largest window coordinate.";
  struct Case {
    const char* what;
    std::string definition;
    const char* step;
    const char* extension;
    std::vector<std::string> said;  // each once, and nothing else
  };
  const Case cases[] = {
      {"a tall detail band, drawn",
       definition("20", "2147483647", "0"),
       "--snapshot",
       "png",
       {"the height of the detail band is 2147483647" + held}},
      {"a tall header band, drawn",
       definition("40000", "20", "0"),
       "--snapshot",
       "png",
       {"the height of the header band is 40000" + held}},
      {"a tall detail band and a text far right, printed",
       definition("20", "1000000", "2147483000"),
       "--print",
       "pdf",
       {"the height of the detail band is 1000000" + held, "the width of the report is 2147483100" + held}},
      {"sizes within the limits, printed", definition("20", "32767", "32000"), "--print", "pdf", {}},
      {"sizes within the limits, drawn", definition("20", "20", "0"), "--snapshot", "png", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string base = ::testing::TempDir() + "cli_held_" + std::to_string(++n);
    const std::string rps = base + ".rps", out = base + "." + c.extension;
    std::ofstream(rps) << c.definition;
    std::remove(out.c_str());
    const ProgramRun run = RunProgram({rps, c.step, out});
    EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
    EXPECT_TRUE(std::ifstream(out).good()) << c.what;
    std::string expected, said;
    for (const std::string& line : c.said) expected += "recordpane: warning: " + line + "\n";
    // The program's own lines: the sanitizers' report of suppressed leaks may follow them.
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("recordpane:")) said += line + "\n";
    }
    EXPECT_EQ(said, expected) << c.what;
  }
}

TEST(RecordpaneProgram, PrintsEveryRowOnceWithPageNumbersIntoAPdf) {
  struct Case {
    int rows;
    std::string groupOptions;
    int minPages;
  };
  // 43 rows fill the first page to its end: the summary gets a page of its own.
  for (const Case& c : {Case{5, "", 1}, Case{43, "", 2}, Case{150, "", 3}, Case{60, "newpage=yes", 6}}) {
    const std::string paths = PagedReport(c.rows, "cli_print_" + std::to_string(c.rows), c.groupOptions);
    const std::string definition = paths.substr(0, paths.find('\n'));
    const std::string script = paths.substr(paths.find('\n') + 1);
    const std::string pdf = ::testing::TempDir() + "cli_print_" + std::to_string(c.rows) + ".pdf";
    std::remove(pdf.c_str());
    const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--print", pdf});
    if (run.err.find("cannot turn prompts off") != std::string::npos) GTEST_SKIP() << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_GE(static_cast<int>(pages.size()), c.minPages) << c.rows;
    std::string all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      all += pages[p];
      const std::string footer = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
      EXPECT_NE(pages[p].find(footer), std::string::npos) << "rows " << c.rows << " page " << p + 1 << "\n" << pages[p];
      EXPECT_NE(pages[p].find("Inventory"), std::string::npos) << "the header repeats on every page";
      if (pages[p].find("item") != std::string::npos) {
        EXPECT_NE(pages[p].find("Group"), std::string::npos) << "a page that continues a group repeats its header";
      }
    }
    for (int i = 1; i <= c.rows; ++i) {
      EXPECT_EQ(Occurrences(all, "item" + std::to_string(i)), 1u) << "rows " << c.rows << " item" << i;
    }
    EXPECT_EQ(Occurrences(all, "Total " + std::to_string(c.rows * (c.rows + 1) / 2)), 1u) << c.rows;
    if (c.groupOptions == "newpage=yes") {
      for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(Occurrences(pages[p], "Group"), 1u) << p;
    }
  }
}

// A footer that sizes itself to four lines of notes below the page number stands whole at the bottom of every page:
// the rows fill only what it leaves of the page.
TEST(RecordpaneProgram, AnAutoSizingFooterStandsWholeOnEveryPage) {
  const std::string paths = PagedReport(150, "cli_print_tall_footer", "");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  std::string text = ReadFile(definition);
  const std::string fixed = "footer(height=30)";
  ASSERT_NE(text.find(fixed), std::string::npos);
  text.replace(text.find(fixed), fixed.size(), "footer(height=30 height.autosize=yes)");
  std::ofstream(definition) << text
                            << "compute(name=notes band=footer x=\"10\" y=\"26\" width=\"300\" height=\"18\" "
                               "height.autosize=yes expression=\"'one~r~ntwo~r~nthree~r~nlast note'\")\n";
  const std::string pdf = ::testing::TempDir() + "cli_print_tall_footer.pdf";
  std::remove(pdf.c_str());
  const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_GE(pages.size(), 3u);
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size())), std::string::npos)
        << p + 1;
    EXPECT_EQ(Occurrences(pages[p], "last note"), 1u) << "page " << p + 1 << "\n" << pages[p];
  }
  for (int i = 1; i <= 150; ++i) EXPECT_EQ(Occurrences(all, "item" + std::to_string(i)), 1u) << "item" << i;
}

// The "Page n of m" numbers of each sheet, in sheet order (a sheet of newspaper columns shows one per column).
std::vector<std::vector<int>> FooterPages(const std::vector<std::string>& sheets, int* of) {
  std::vector<std::vector<int>> numbers;
  for (const std::string& sheet : sheets) {
    numbers.emplace_back();
    for (std::size_t at = sheet.find("Page "); at != std::string::npos; at = sheet.find("Page ", at + 1)) {
      int page = 0, count = 0;
      if (std::sscanf(sheet.c_str() + at, "Page %d of %d", &page, &count) == 2) {
        numbers.back().push_back(page);
        *of = count;
      }
    }
  }
  return numbers;
}

TEST(RecordpaneProgram, PrintsThePageRangeTheCopiesAndTheNewspaperColumnsAsked) {
  const std::string paths = PagedReport(150, "cli_print_jobs", "");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  const auto print = [&](const std::string& request, const std::string& tag) {
    const std::string pdf = ::testing::TempDir() + "cli_print_jobs_" + tag + ".pdf";
    std::remove(pdf.c_str());
    std::vector<std::string> args{definition, "--db", script, "--retrieve"};
    if (!request.empty()) args.insert(args.end(), {"--modify", request});
    args.insert(args.end(), {"--print", pdf});
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 0) << request << ": " << run.err;
    return PdfPages(pdf);
  };
  int pages = 0;
  const std::vector<std::vector<int>> all = FooterPages(print("", "all"), &pages);
  if (all.empty()) GTEST_SKIP() << "the program did not print";
  ASSERT_GE(pages, 4);
  std::vector<int> everyPage, evenPages;
  for (int p = 1; p <= pages; ++p) {
    everyPage.push_back(p);
    if (p % 2 == 0) evenPages.push_back(p);
  }
  // A file takes one copy, so the engine makes both, collated or not, as the whole document twice.
  std::vector<int> twice = everyPage;
  twice.insert(twice.end(), everyPage.begin(), everyPage.end());
  struct Case {
    std::string request;
    std::vector<int> sheets;  // the page number on each sheet
  };
  const Case cases[] = {
      {"recordpane.print.page.range='2-3'", {2, 3}},
      {"recordpane.print.page.range='1,3-4'", {1, 3, 4}},
      {"recordpane.print.page.rangeinclude=1", evenPages},
      {"recordpane.print.copies=2 recordpane.print.collate=yes", twice},
      {"recordpane.print.copies=2 recordpane.print.collate=no", twice},
  };
  int tag = 0;
  for (const Case& c : cases) {
    int of = 0;
    std::vector<int> sheets;
    for (const std::vector<int>& numbers : FooterPages(print(c.request, std::to_string(++tag)), &of)) {
      ASSERT_EQ(numbers.size(), 1u) << c.request;
      sheets.push_back(numbers.front());
    }
    EXPECT_EQ(sheets, c.sheets) << c.request;
    EXPECT_EQ(of, pages) << c.request;
  }
  // Two newspaper columns put two pages side by side: half the sheets, every row once, the columns' footers
  // numbering sheets. Without a column width the page is split in two.
  for (const std::string& width : {std::string(" recordpane.print.columns.width=380"), std::string()}) {
    const std::vector<std::string> sheets =
        print("recordpane.print.columns=2" + width, width.empty() ? "columns" : "columns_width");
    const std::string request = "columns 2" + width;
    int of = 0;
    const std::vector<std::vector<int>> numbers = FooterPages(sheets, &of);
    ASSERT_EQ(static_cast<int>(sheets.size()), (pages + 1) / 2) << request;
    EXPECT_EQ(of, (pages + 1) / 2) << request;
    std::string text;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
      text += sheets[s];
      ASSERT_FALSE(numbers[s].empty()) << request;
      EXPECT_EQ(numbers[s].front(), static_cast<int>(s) + 1) << request;
    }
    for (int i = 1; i <= 150; ++i) EXPECT_EQ(Occurrences(text, "item" + std::to_string(i)), 1u) << request << i;
  }
}

TEST(RecordpaneProgram, PrintsAReportWiderThanThePaperOnSheetsLeftToRight) {
  const std::string paths = PagedReport(60, "cli_print_wide", "");
  const std::string script = paths.substr(paths.find('\n') + 1);
  const std::string definition = ::testing::TempDir() + "cli_print_wide_across.rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=20)\nfooter(height=30)\n"
         "table(column=(type=long name=id dbname=\"item.id\") column=(type=char(20) name=name dbname=\"item.name\") "
         "retrieve=\"select id, name from item order by id\")\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"1\" width=\"200\" height=\"18\")\n"
         "compute(name=far band=detail x=\"1000\" y=\"1\" width=\"200\" height=\"18\" "
         "expression=\"'far ' + string(id)\")\n"
         "compute(name=across band=footer x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Across ' + string(pageacross()) + ' of ' + string(pagecountacross())\")\n";
  const std::string pdf = ::testing::TempDir() + "cli_print_wide.pdf";
  std::remove(pdf.c_str());
  const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--print", pdf});
  if (run.err.find("cannot turn prompts off") != std::string::npos) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> sheets = PdfPages(pdf);
  ASSERT_GE(sheets.size(), 2u);
  ASSERT_EQ(sheets.size() % 2, 0u) << "every page takes two sheets";
  std::string left, right;
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    (s % 2 == 0 ? left : right) += sheets[s];
    if (s % 2 == 0) {
      EXPECT_NE(sheets[s].find("Across 1 of 2"), std::string::npos) << s;
    }
  }
  for (int i = 1; i <= 60; ++i) {
    EXPECT_EQ(Occurrences(left, "item" + std::to_string(i)), 1u) << i;
    EXPECT_EQ(Occurrences(right, "far " + std::to_string(i)), 1u) << i;
    EXPECT_EQ(Occurrences(left, "far " + std::to_string(i)), 0u) << i;
  }
}

// Prints `definition` over `script` into a PDF and answers its pages; empty when the run cannot start.
std::vector<std::string> PrintPages(const std::string& definition, const std::string& script, const std::string& name) {
  const std::string pdf = ::testing::TempDir() + name + ".pdf";
  std::remove(pdf.c_str());
  const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--print", pdf});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.exitCode == 0 ? PdfPages(pdf) : std::vector<std::string>{};
}

// Customers with their orders in a nested report: customer c has c * c orders of 1 piece at 1.00, so that the
// last customers' orders run over a page.
std::string NestedReport(int customers, const std::string& name) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + name + ".sql";
  {
    std::ofstream sql(script);
    sql << "create table customer (id integer primary key, name varchar(20));\n"
           "create table orders (id integer primary key, customer integer, item varchar(20), amount integer);\n";
    int order = 0;
    for (int c = 1; c <= customers; ++c) {
      sql << "insert into customer values (" << c << ", 'cust" << c << "');\n";
      for (int i = 0; i < c * c; ++i) {
        ++order;
        sql << "insert into orders values (" << order << ", " << c << ", 'order" << order << "', 1);\n";
      }
    }
  }
  std::ofstream(dir + name + "-lines.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=18)\nsummary(height=20)\n"
         "footer(height=0)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=char(20) name=item "
         "dbname=\"orders.item\") "
         "column=(type=long name=amount dbname=\"orders.amount\") "
         "retrieve=\"select id, item, amount from orders where customer = :c order by id\" "
         "arguments=((\"c\", number)))\n"
         "text(name=h band=header x=\"0\" y=\"2\" width=\"100\" height=\"16\" text=\"Item\")\n"
         "compute(name=p band=header x=\"100\" y=\"2\" width=\"300\" height=\"16\" "
         "expression=\"'on page ' + string(page()) + ' rows ' + string(count(id for page)) + ' first ' + "
         "string(id)\")\n"
         "column(name=item band=detail id=2 x=\"0\" y=\"1\" width=\"200\" height=\"16\")\n"
         "compute(name=t band=summary x=\"0\" y=\"2\" width=\"300\" height=\"16\" "
         "expression=\"'Subtotal ' + string(sum(amount for all))\")\n";
  const std::string definition = dir + name + ".rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=50 height.autosize=yes)\n"
         "summary(height=30)\nfooter(height=30)\n"
         "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
         "dbname=\"customer.name\") retrieve=\"select id, name from customer order by id\")\n"
         "text(name=title band=header x=\"10\" y=\"5\" width=\"200\" height=\"18\" text=\"Customers\")\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"2\" width=\"200\" height=\"18\")\n"
         "report(name=lines band=detail x=\"30\" y=\"22\" width=\"400\" height=\"26\" height.autosize=yes "
         "dataobject=\""
      << name
      << "-lines\" nest_arguments=((\"id\")))\n"
         "compute(name=total band=summary x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Customers ' + string(rowcount())\")\n"
         "compute(name=pageno band=footer x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n";
  return definition + "\n" + script;
}

TEST(RecordpaneProgram, PrintsNestedReportsWithEveryChildRowOnce) {
  for (const int customers : {3, 8}) {
    const std::string name = "cli_nested_" + std::to_string(customers);
    const std::string paths = NestedReport(customers, name);
    const std::vector<std::string> pages =
        PrintPages(paths.substr(0, paths.find('\n')), paths.substr(paths.find('\n') + 1), name);
    ASSERT_FALSE(pages.empty()) << customers;
    std::string all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      all += pages[p];
      const std::string footer = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
      EXPECT_NE(pages[p].find(footer), std::string::npos) << customers << " page " << p + 1 << "\n" << pages[p];
      // A child continued from the page before is headed by its header bands again, which count the parent's
      // pages and the child's rows on the page.
      if (pages[p].find("order") != std::string::npos) {
        EXPECT_NE(pages[p].find("Item"), std::string::npos) << customers << " page " << p + 1 << "\n" << pages[p];
        EXPECT_NE(pages[p].find("on page " + std::to_string(p + 1)), std::string::npos)
            << customers << " page " << p + 1;
        std::size_t counted = 0, shown = 0;
        for (std::size_t at = pages[p].find(" rows "); at != std::string::npos; at = pages[p].find(" rows ", at + 1))
          counted += std::stoul(pages[p].substr(at + 6));
        for (std::size_t at = pages[p].find("order"); at != std::string::npos; at = pages[p].find("order", at + 1))
          shown += at + 5 < pages[p].size() && std::isdigit(static_cast<unsigned char>(pages[p][at + 5])) ? 1 : 0;
        EXPECT_EQ(counted, shown) << customers << " page " << p + 1 << "\n" << pages[p];
        // The header evaluates for the first row of the child on the page: the order right below it.
        for (std::size_t at = pages[p].find(" first "); at != std::string::npos;
             at = pages[p].find(" first ", at + 1)) {
          const std::string first = "order" + std::to_string(std::stoul(pages[p].substr(at + 7)));
          std::size_t next = pages[p].find("order", at);
          while (next != std::string::npos &&
                 (next + 5 >= pages[p].size() || !std::isdigit(static_cast<unsigned char>(pages[p][next + 5]))))
            next = pages[p].find("order", next + 1);
          ASSERT_NE(next, std::string::npos) << customers << " page " << p + 1 << "\n" << pages[p];
          const std::size_t end = next + first.size();
          EXPECT_TRUE(pages[p].compare(next, first.size(), first) == 0 &&
                      (end >= pages[p].size() || !std::isdigit(static_cast<unsigned char>(pages[p][end]))))
              << customers << " page " << p + 1 << ": " << first << "\n"
              << pages[p];
        }
      }
    }
    int order = 0;
    for (int c = 1; c <= customers; ++c) {
      EXPECT_EQ(Occurrences(all, "cust" + std::to_string(c)), 1u) << "cust" << c;
      EXPECT_EQ(Occurrences(all, "Subtotal " + std::to_string(c * c)), 1u) << "cust" << c << "\n" << all;
      for (int i = 0; i < c * c; ++i) {
        ++order;
        EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), 1u) << "order" << order;
      }
    }
    EXPECT_NE(all.find("Customers " + std::to_string(customers)), std::string::npos) << customers;
    // 8 customers have 204 order lines: the last children run over several pages.
    if (customers == 8) {
      EXPECT_GE(pages.size(), 4u);
    }
  }
}

// A child longer than the rest of its page breaks between its rows: every row of it stands whole between the page's
// header and its footer, and the page it continues on starts with the child's header bands.
TEST(RecordpaneProgram, ANestedChildLongerThanAPageBreaksBetweenItsRows) {
  const std::string name = "cli_nested_long";
  const std::string paths = NestedReport(8, name);
  const std::string pdf = ::testing::TempDir() + name + ".pdf";
  const ProgramRun run = RunProgram(
      {paths.substr(0, paths.find('\n')), "--db", paths.substr(paths.find('\n') + 1), "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ProgramRun boxes = RunCommand("pdftotext", {"-bbox", pdf, "-"});
  ASSERT_EQ(boxes.exitCode, 0) << boxes.err;
  struct Word {
    std::string text;
    double top, bottom;
  };
  std::vector<std::vector<Word>> pages;
  std::istringstream lines(boxes.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    const std::size_t y = line.find("yMin=\""), y2 = line.find("yMax=\""), open = line.find('>');
    const std::size_t close = line.find("</word>");
    if (pages.empty() || y == std::string::npos || y2 == std::string::npos || close == std::string::npos) continue;
    pages.back().push_back(
        {line.substr(open + 1, close - open - 1), std::stod(line.substr(y + 6)), std::stod(line.substr(y2 + 6))});
  }
  ASSERT_GE(pages.size(), 4u);
  int rows = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    double footer = 1e9, firstRow = 1e9, childHeader = 1e9;
    for (const Word& w : pages[p]) {
      if (w.text == "Page") footer = std::min(footer, w.top);
      if (w.text.rfind("order", 0) == 0) firstRow = std::min(firstRow, w.top);
      if (w.text == "Item") childHeader = std::min(childHeader, w.top);
    }
    ASSERT_LT(footer, 1e9) << "page " << p + 1;
    for (const Word& w : pages[p]) {
      if (w.text.rfind("order", 0) != 0) continue;
      ++rows;
      EXPECT_LE(w.bottom, footer) << w.text << " runs into the footer of page " << p + 1;
    }
    if (firstRow < 1e9) {
      EXPECT_LT(childHeader, firstRow) << "page " << p + 1 << " starts with the child's header";
    }
  }
  EXPECT_EQ(rows, 204) << "every order once";
}

// A child's footer closes each part of it on a page: at the bottom of the page the child goes on from, and below
// its last rows on its last page, as its header bands head each part.
TEST(RecordpaneProgram, ANestedChildsFooterClosesEachPageItIsOn) {
  const std::string name = "cli_nested_footer";
  const std::string paths = NestedReport(8, name);
  const std::string lines = ::testing::TempDir() + name + "-lines.rps";
  std::string child = ReadFile(lines);
  ASSERT_NE(child.find("footer(height=0)"), std::string::npos);
  child.replace(child.find("footer(height=0)"), 16, "footer(height=20)");
  child +=
      "compute(name=f band=footer x=\"0\" y=\"2\" width=\"300\" height=\"16\" "
      "expression=\"'Lines end ' + string(page())\")\n";
  std::ofstream(lines) << child;
  const std::vector<std::string> pages =
      PrintPages(paths.substr(0, paths.find('\n')), paths.substr(paths.find('\n') + 1), name);
  ASSERT_GE(pages.size(), 4u);
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    EXPECT_EQ(Occurrences(pages[p], "Lines end " + std::to_string(p + 1)), Occurrences(pages[p], "Item"))
        << "page " << p + 1 << "\n"
        << pages[p];
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size())),
              std::string::npos);
  }
  for (int order = 1; order <= 204; ++order)
    EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), 1u) << "order" << order;
}

// A report object that keeps its height frames its child: the child's footer stands at the bottom of the object,
// however many rows the child has, and the rows that do not fit are cut above it.
TEST(RecordpaneProgram, AFixedHeightReportShowsItsChildsFooterAtItsBottom) {
  const std::string name = "cli_nested_fixed_footer";
  const std::string paths = NestedReport(3, name);
  const std::string lines = ::testing::TempDir() + name + "-lines.rps";
  const std::string definition = paths.substr(0, paths.find('\n'));
  const auto edit = [](const std::string& path, const std::string& from, const std::string& to,
                       const std::string& add) {
    std::string text = ReadFile(path);
    ASSERT_NE(text.find(from), std::string::npos) << path;
    text.replace(text.find(from), from.size(), to);
    std::ofstream(path) << text << add;
  };
  edit(lines, "footer(height=0)", "footer(height=18)",
       "compute(name=f band=footer x=\"0\" y=\"1\" width=\"300\" height=\"16\" expression=\"'Closing'\")\n");
  // 120 pixels: the child's header, its footer and 82 pixels of rows and summary between them.
  edit(definition, "height=\"26\" height.autosize=yes", "height=\"120\"", "");
  const std::string pdf = ::testing::TempDir() + name + ".pdf";
  const ProgramRun run =
      RunProgram({definition, "--db", paths.substr(paths.find('\n') + 1), "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ProgramRun boxes = RunCommand("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  ASSERT_EQ(boxes.exitCode, 0) << boxes.err;
  std::vector<double> customers, footers;
  std::istringstream words(boxes.out);
  for (std::string line; std::getline(words, line);) {
    const std::size_t y = line.find("yMin=\""), open = line.find('>'), close = line.find("</word>");
    if (y == std::string::npos || close == std::string::npos) continue;
    const std::string word = line.substr(open + 1, close - open - 1);
    if (word.rfind("cust", 0) == 0) customers.push_back(std::stod(line.substr(y + 6)));
    if (word == "Closing") footers.push_back(std::stod(line.substr(y + 6)));
  }
  ASSERT_EQ(customers.size(), 3u);
  ASSERT_EQ(footers.size(), 3u) << "one order, four and nine: every child closed by its footer";
  // The name stands 2 pixels into the row, the object 22 pixels; the footer's text 1 pixel into its band, which
  // ends with the object: 22 + 120 - 18 + 1 - 2 = 123 pixels, 92.25 points, below the name.
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(footers[c] - customers[c], 92.25, 1.0) << "cust" << c + 1;
}

// A report object that keeps its height frames the nesting below it too: a grandchild in an auto-sizing summary of
// the child, cut by that frame, still ends with its footer at the bottom of what shows of it (above the child's own
// footer).
TEST(RecordpaneProgram, AGrandchildCutByItsParentsFrameShowsItsFooter) {
  const std::string dir = ::testing::TempDir() + "cli_nested_framed/";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "root.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=140)\nfooter(height=20)\n"
         "table(column=(type=long name=id dbname=\"id\"))\n"
         "column(name=id band=detail id=1 x=\"10\" y=\"2\" width=\"50\" height=\"16\")\n"
         "report(name=c band=detail x=\"10\" y=\"20\" width=\"400\" height=\"110\" dataobject=\"child\")\n"
         "data(1 2)\n";
  std::ofstream(dir + "child.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=18)\n"
         "summary(height=30 height.autosize=yes)\nfooter(height=20)\n"
         "table(column=(type=char(20) name=item dbname=\"item\"))\n"
         "column(name=item band=detail id=1 x=\"0\" y=\"1\" width=\"200\" height=\"16\")\n"
         "report(name=g band=summary x=\"20\" y=\"2\" width=\"300\" height=\"20\" height.autosize=yes "
         "dataobject=\"grand\")\n"
         "text(name=f band=footer x=\"0\" y=\"2\" width=\"200\" height=\"16\" text=\"Parted\")\n"
         "data(\"c1\" \"c2\")\n";
  std::ofstream(dir + "grand.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=18)\ndetail(height=18)\nfooter(height=18)\n"
         "table(column=(type=char(20) name=item dbname=\"item\"))\n"
         "column(name=item band=detail id=1 x=\"0\" y=\"1\" width=\"200\" height=\"16\")\n"
         "text(name=f band=footer x=\"0\" y=\"1\" width=\"200\" height=\"16\" text=\"Closing\")\n"
         "data(\"g1\" \"g2\" \"g3\" \"g4\" \"g5\" \"g6\" \"g7\" \"g8\")\n";
  const std::string pdf = dir + "framed.pdf";
  const ProgramRun run = RunProgram({dir + "root.rps", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Occurrences(pages[0], "Closing"), 2u) << pages[0];
  EXPECT_EQ(Occurrences(pages[0], "Parted"), 2u) << pages[0];
  EXPECT_EQ(Occurrences(pages[0], "g8"), 0u) << "the grandchild's rows are cut above its footer\n" << pages[0];
  std::filesystem::remove_all(dir);
}

// With KF_NoPageBreakForNestedReport set, a parent row that does not fit its page stays there and its child goes on
// over the next page, unless the child's first row would not fit: then the row moves to the next page, so that no
// customer is left at a page's bottom without its orders.
TEST(RecordpaneProgram, WithoutPageBreaksForNestedReportsAParentRowMovesOnlyWhenItsChildsFirstRowDoesNotFit) {
  const std::string name = "cli_nested_nobreak";
  const std::string paths = NestedReport(8, name);
  const std::string definition = paths.substr(0, paths.find('\n'));
  std::string text = ReadFile(definition);
  // The report lower in a taller row: some rows reach the page end with room for the child's header only.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"detail(height=50", "detail(height=168"},
                                 {"x=\"30\" y=\"22\"", "x=\"30\" y=\"140\""}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  std::ofstream(definition) << text;
  ::setenv("KF_NoPageBreakForNestedReport", "1", 1);
  const std::vector<std::string> pages = PrintPages(definition, paths.substr(paths.find('\n') + 1), name);
  ::unsetenv("KF_NoPageBreakForNestedReport");
  ASSERT_FALSE(pages.empty());
  std::string all;
  int firstOrder = 1;
  bool cut = false;
  for (int c = 1; c <= 8; ++c) {
    const std::string customer = "cust" + std::to_string(c);
    const std::string first = "order" + std::to_string(firstOrder),
                      last = "order" + std::to_string(firstOrder + c * c - 1);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      if (Occurrences(pages[p], customer) == 0) continue;
      EXPECT_EQ(Occurrences(pages[p], first), 1u) << customer << " without its first order on page " << p + 1 << "\n"
                                                  << pages[p];
      cut = cut || Occurrences(pages[p], last) == 0;
    }
    firstOrder += c * c;
  }
  EXPECT_TRUE(cut) << "some parent row stays on its page and its child goes on over the next";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    const std::string footer = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
    EXPECT_NE(pages[p].find(footer), std::string::npos) << "page " << p + 1;
  }
  for (int order = 1; order < firstOrder; ++order)
    EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), 1u) << "order" << order;
}

// A child in an auto-sizing summary, group trailer or group header band starts where its band does and goes on
// over the pages it needs: every order once, each page headed by the child's header bands and numbered among the
// parent's.
TEST(RecordpaneProgram, ANestedChildInTheSummaryOrATrailerGoesOnOverThePages) {
  struct Case {
    std::string band, group;
    int firstCustomer;  // the orders of the customers from this one on are shown
  };
  for (const Case& c : {Case{"summary", "", 8},
                        Case{"trailer.1",
                             "group(level=1 header.height=0 trailer.height=30 "
                             "trailer.height.autosize=yes by=(\"name\"))\n",
                             1},
                        Case{"header.1",
                             "group(level=1 header.height=30 header.height.autosize=yes trailer.height=0 "
                             "by=(\"name\"))\n",
                             1}}) {
    const std::string name = "cli_nested_" + c.band.substr(0, c.band.find('.'));
    const std::string paths = NestedReport(8, name);
    const std::string definition = ::testing::TempDir() + name + "-band.rps";
    std::ofstream(definition)
        << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=20)\n"
           "summary(height=30 height.autosize=yes)\nfooter(height=30)\n"
           "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
           "dbname=\"customer.name\") retrieve=\"select id, name from customer order by id\")\n"
        << c.group
        << "text(name=title band=header x=\"10\" y=\"5\" width=\"200\" height=\"18\" text=\"Customers\")\n"
           "column(name=name band=detail id=2 x=\"10\" y=\"1\" width=\"200\" height=\"18\")\n"
           "report(name=lines band="
        << c.band << " x=\"30\" y=\"4\" width=\"400\" height=\"26\" height.autosize=yes dataobject=\"" << name
        << "-lines\" nest_arguments=((\"id\")))\n"
           "compute(name=pageno band=footer x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
           "expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n";
    const std::vector<std::string> pages = PrintPages(definition, paths.substr(paths.find('\n') + 1), name);
    ASSERT_GE(pages.size(), 2u) << c.band << ": 64 orders of 18 pixels run over a page";
    std::string all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      all += pages[p];
      const std::string footer = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
      EXPECT_NE(pages[p].find(footer), std::string::npos) << c.band << " page " << p + 1 << "\n" << pages[p];
      const std::size_t firstOrder = pages[p].find("order");
      if (firstOrder == std::string::npos) continue;
      EXPECT_LT(pages[p].find("Item"), firstOrder) << c.band << " page " << p + 1 << " starts with the child's header";
      EXPECT_NE(pages[p].find("on page " + std::to_string(p + 1)), std::string::npos) << c.band << " page " << p + 1;
    }
    int order = 0;
    for (int customer = 1; customer <= 8; ++customer) {
      EXPECT_EQ(Occurrences(all, "cust" + std::to_string(customer)), 1u) << c.band << " " << customer;
      const bool shown = customer >= c.firstCustomer;
      EXPECT_EQ(Occurrences(all, "Subtotal " + std::to_string(customer * customer)), shown ? 1u : 0u)
          << c.band << " " << customer;
      for (int i = 0; i < customer * customer; ++i) {
        ++order;
        EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), shown ? 1u : 0u) << c.band << " " << order;
      }
    }
  }
}

// A nested child whose group has newpage starts on a fresh page: each customer with its orders on a page of its
// own (the last one's 64 orders on two).
TEST(RecordpaneProgram, ANestedChildWithANewpageGroupStartsOnAFreshPage) {
  const std::string name = "cli_nested_newpage";
  const std::string paths = NestedReport(8, name);
  const std::string lines = ::testing::TempDir() + name + "-lines.rps";
  std::string text = ReadFile(lines);
  const std::string table = "number)))\n";
  const std::size_t at = text.find(table);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + table.size(), "group(level=1 header.height=0 trailer.height=0 newpage=yes by=(\"amount\"))\n");
  std::ofstream(lines) << text;
  const std::vector<std::string> pages =
      PrintPages(paths.substr(0, paths.find('\n')), paths.substr(paths.find('\n') + 1), name);
  ASSERT_EQ(pages.size(), 9u);
  for (std::size_t p = 0; p < 8; ++p) {
    const std::string customer = "cust" + std::to_string(p + 1);
    EXPECT_EQ(Occurrences(pages[p], customer), 1u) << "page " << p + 1 << "\n" << pages[p];
    EXPECT_NE(pages[p].find("on page " + std::to_string(p + 1)), std::string::npos) << "page " << p + 1;
  }
}

// A child in a fixed header or footer band is confined to its object there: the rows that fit are shown whole on
// every page, and the first row that does not fit is not shown at all (rather than cut at the object's bottom).
TEST(RecordpaneProgram, ANestedChildInAFixedHeaderOrFooterShowsOnlyTheRowsThatFit) {
  const std::string name = "cli_nested_fixed";
  const std::string paths = NestedReport(8, name);
  const std::string definition = ::testing::TempDir() + name + "-bands.rps";
  // The lines of customer 8 (orders 141 on): 20 pixels of header and 18 per row; four rows fit the header's
  // object, two the footer's.
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=110)\ndetail(height=20)\nsummary(height=0)\n"
         "footer(height=70)\n"
         "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
         "dbname=\"customer.name\") retrieve=\"select id, name from customer, (select 1 union select 2 union "
         "select 3 union select 4 union select 5 union select 6) order by id\")\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"1\" width=\"200\" height=\"18\")\n"
         "report(name=head band=header x=\"30\" y=\"4\" width=\"400\" height=\"100\" dataobject=\""
      << name
      << "-lines\" nest_arguments=((\"8\")))\n"
         "report(name=foot band=footer x=\"30\" y=\"2\" width=\"400\" height=\"60\" dataobject=\""
      << name << "-lines\" nest_arguments=((\"8\")))\n";
  const std::vector<std::string> pages = PrintPages(definition, paths.substr(paths.find('\n') + 1), name);
  ASSERT_GE(pages.size(), 2u) << "48 rows of 20 pixels run over a page";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const struct {
      int order;
      std::size_t times;
    } expected[] = {{141, 2}, {142, 2}, {143, 1}, {144, 1}, {145, 0}};
    for (const auto& e : expected) {
      EXPECT_EQ(Occurrences(pages[p], "order" + std::to_string(e.order)), e.times)
          << "page " << p + 1 << " order" << e.order << "\n"
          << pages[p];
    }
  }
}

// A parent of `customers` customers whose group of one customer holds the orders of the customer in a `band` of
// fixed height: 20 pixels of the child's header and seven rows of 18 fill its object.
std::string FixedGroupBandReport(const std::string& name, const std::string& band) {
  const std::string definition = ::testing::TempDir() + name + "-group.rps";
  const bool header = band.rfind("header", 0) == 0;
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=20)\nsummary(height=0)\n"
         "footer(height=30)\n"
         "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
         "dbname=\"customer.name\") retrieve=\"select id, name from customer order by id\")\n"
      << "group(level=1 header.height=" << (header ? 156 : 0) << " trailer.height=" << (header ? 0 : 156)
      << " by=(\"id\"))\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"1\" width=\"200\" height=\"18\")\n"
         "report(name=lines band="
      << band << " x=\"30\" y=\"4\" width=\"400\" height=\"146\" dataobject=\"" << name
      << "-lines\" nest_arguments=((\"id\")))\n"
         "compute(name=pageno band=footer x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n";
  return definition;
}

// A child in a group header or trailer of fixed height is laid out for its group's row where the band stands on
// the page: each customer's first seven orders once, the rest of them nowhere, and the child's header counts the
// parent's pages.
TEST(RecordpaneProgram, ANestedChildInAFixedGroupBandShowsItsRowsWhereTheBandStands) {
  for (const std::string band : {"header.1", "trailer.1"}) {
    const std::string name = "cli_nested_fixed_" + band.substr(0, band.find('.'));
    const std::string paths = NestedReport(8, name);
    const std::vector<std::string> pages =
        PrintPages(FixedGroupBandReport(name, band), paths.substr(paths.find('\n') + 1), name);
    ASSERT_GE(pages.size(), 2u) << band << ": eight bands of 176 pixels run over a page";
    std::string all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      all += pages[p];
      const std::string number = std::to_string(p + 1);
      EXPECT_NE(pages[p].find("Page " + number + " of " + std::to_string(pages.size())), std::string::npos)
          << band << " page " << number;
      // Every child header on the page says its page.
      std::size_t headers = 0;
      for (std::size_t at = pages[p].find("on page "); at != std::string::npos; at = pages[p].find("on page ", at + 1))
        ++headers;
      EXPECT_GT(headers, 0u) << band << " page " << number;
      EXPECT_EQ(Occurrences(pages[p], "on page " + number), headers) << band << " page " << number << "\n" << pages[p];
    }
    int order = 0;
    for (int customer = 1; customer <= 8; ++customer) {
      EXPECT_EQ(Occurrences(all, "cust" + std::to_string(customer)), 1u) << band << " " << customer;
      for (int i = 0; i < customer * customer; ++i) {
        ++order;
        EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), i < 7 ? 1u : 0u) << band << " " << order;
      }
    }
  }
}

// The y of the first word `text` on the first page of `pdf` (points), or -1.
double WordTop(const std::string& pdf, const std::string& text) {
  const ProgramRun boxes = RunCommand("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  std::istringstream lines(boxes.out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t y = line.find("yMin=\""), open = line.find('>'), close = line.find("</word>");
    if (y != std::string::npos && close != std::string::npos && line.substr(open + 1, close - open - 1) == text)
      return std::stod(line.substr(y + 6));
  }
  return -1;
}

// A nested report with a border takes the border's height below the child into its row: the next parent row
// stands that much lower than without the border.
TEST(RecordpaneProgram, ANestedReportsBorderTakesItsRoomBelowTheChild) {
  std::map<std::string, double> gap;
  for (const std::string border : {"0", "1"}) {
    const std::string name = "cli_nested_border_" + border;
    const std::string paths = NestedReport(3, name);
    const std::string definition = paths.substr(0, paths.find('\n'));
    std::string text = ReadFile(definition);
    const std::size_t at = text.find("height.autosize=yes dataobject");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "border=\"" + border + "\" ");
    std::ofstream(definition) << text;
    const std::string pdf = ::testing::TempDir() + name + ".pdf";
    const ProgramRun run =
        RunProgram({definition, "--db", paths.substr(paths.find('\n') + 1), "--retrieve", "--print", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double second = WordTop(pdf, "cust2"), third = WordTop(pdf, "cust3");
    ASSERT_GT(second, 0) << border;
    ASSERT_GT(third, second) << border;
    gap[border] = third - second;
  }
  // The shadow box reaches 4 pixels below its rectangle: 3 points at 96 pixels an inch.
  EXPECT_NEAR(gap["1"] - gap["0"], 3.0, 1.0);
}

// A child sized to its rows in a band of fixed height fills the band: its footer stands at the band's bottom, level
// with a mark there, whether the child has one row or more than the band holds.
TEST(RecordpaneProgram, AChildInABandOfFixedHeightShowsItsFooterAtTheBandsBottom) {
  for (const std::string band : {"header", "trailer.1", "summary"}) {
    for (const std::string customer : {"1", "3"}) {
      const std::string name = "cli_nested_framed_" + band.substr(0, band.find('.')) + "_" + customer;
      const std::string paths = NestedReport(3, name);
      const std::string lines = ::testing::TempDir() + name + "-lines.rps";
      std::string child = ReadFile(lines);
      ASSERT_NE(child.find("footer(height=0)"), std::string::npos);
      child.replace(child.find("footer(height=0)"), 16, "footer(height=18)");
      std::ofstream(lines) << child
                           << "compute(name=f band=footer x=\"0\" y=\"1\" width=\"300\" height=\"16\" "
                              "expression=\"'Closing'\")\n";
      const auto height = [&band](const std::string& which) { return band == which ? "150" : "30"; };
      const std::string definition = ::testing::TempDir() + name + "-framed.rps";
      std::ofstream(definition)
          << "release 11.5;\nrecordpane(units=1)\nheader(height=" << height("header")
          << ")\ndetail(height=20)\nsummary(height=" << height("summary") << ")\nfooter(height=0)\n"
          << "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
             "dbname=\"customer.name\") retrieve=\"select id, name from customer order by id\")\n"
          << "group(level=1 header.height=0 trailer.height=" << height("trailer.1") << " by=(\"id\"))\n"
          << "column(name=name band=detail id=2 x=\"10\" y=\"1\" width=\"200\" height=\"18\")\n"
             "report(name=framed band="
          << band << " x=\"30\" y=\"4\" width=\"400\" height=\"30\" height.autosize=yes dataobject=\"" << name
          << "-lines\" nest_arguments=((\"" << customer << "\")))\n"
          << "text(name=mark band=" << band << " x=\"500\" y=\"133\" width=\"100\" height=\"16\" text=\"Mark\")\n";
      const std::string pdf = ::testing::TempDir() + name + ".pdf";
      const ProgramRun run =
          RunProgram({definition, "--db", paths.substr(paths.find('\n') + 1), "--retrieve", "--print", pdf});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      const double closing = WordTop(pdf, "Closing"), mark = WordTop(pdf, "Mark");
      ASSERT_GT(mark, 0) << band << " " << customer;
      EXPECT_NEAR(closing, mark, 0.5) << band << ", customer " << customer
                                      << ": one order or nine, the footer stands at the band's bottom";
    }
  }
}

// Writes the definition DIR/NAME.rps of customers, each with the nested report NAME-orders of its orders (argument:
// the customer's id), and answers its path.
std::string CustomersWithOrders(const std::string& dir, const std::string& name) {
  const std::string definition = dir + name + ".rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=50 height.autosize=yes)\n"
         "summary(height=0)\nfooter(height=30)\n"
         "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
         "dbname=\"customer.name\") retrieve=\"select id, name from customer order by id\")\n"
         "text(name=title band=header x=\"10\" y=\"5\" width=\"200\" height=\"18\" text=\"Customers\")\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"2\" width=\"200\" height=\"18\")\n"
         "report(name=orders band=detail x=\"30\" y=\"22\" width=\"400\" height=\"26\" height.autosize=yes "
         "dataobject=\""
      << name
      << "-orders\" nest_arguments=((\"id\")))\n"
         "compute(name=pageno band=footer x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n";
  return definition;
}

// A grandchild that goes on over a page starts that page with its header bands, below those of the child that
// holds it: every part once, and every page with parts shows the grandchild's header above the first of them.
TEST(RecordpaneProgram, AContinuedGrandchildRepeatsItsHeaderBelowItsParents) {
  const std::string dir = ::testing::TempDir();
  const std::string name = "cli_grandchild";
  const std::string script = dir + name + ".sql";
  int parts = 0;
  {
    std::ofstream sql(script);
    sql << "create table customer (id integer primary key, name varchar(20));\n"
           "create table orders (id integer primary key, customer integer, item varchar(20));\n"
           "create table part (id integer primary key, orderid integer, label varchar(20));\n";
    int order = 0;
    for (int c = 1; c <= 4; ++c) {
      sql << "insert into customer values (" << c << ", 'cust" << c << "');\n";
      for (int i = 0; i < 3 * c; ++i) {
        ++order;
        sql << "insert into orders values (" << order << ", " << c << ", 'order" << order << "');\n";
        // Order 5 has more parts than a page holds.
        for (int k = 0; k < (order == 5 ? 70 : order % 3 == 0 ? 2 : 0); ++k) {
          ++parts;
          sql << "insert into part values (" << parts << ", " << order << ", 'part" << parts << "');\n";
        }
      }
    }
  }
  std::ofstream(dir + name + "-parts.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=18)\ndetail(height=16)\nsummary(height=0)\n"
         "footer(height=18)\n"
         "table(column=(type=long name=id dbname=\"part.id\") column=(type=char(20) name=label dbname=\"part.label\") "
         "retrieve=\"select id, label from part where orderid = :o order by id\" arguments=((\"o\", number)))\n"
         "text(name=h band=header x=\"0\" y=\"1\" width=\"100\" height=\"16\" text=\"Part\")\n"
         "column(name=label band=detail id=2 x=\"0\" y=\"0\" width=\"200\" height=\"16\")\n"
         "compute(name=f band=footer x=\"0\" y=\"1\" width=\"200\" height=\"16\" "
         "expression=\"'Parts end ' + string(page())\")\n";
  std::ofstream(dir + name + "-orders.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=40 height.autosize=yes)\n"
         "summary(height=0)\nfooter(height=18)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=char(20) name=item "
         "dbname=\"orders.item\") retrieve=\"select id, item from orders where customer = :c order by id\" "
         "arguments=((\"c\", number)))\n"
         "text(name=h band=header x=\"0\" y=\"2\" width=\"100\" height=\"16\" text=\"Item\")\n"
         "column(name=item band=detail id=2 x=\"0\" y=\"1\" width=\"200\" height=\"16\")\n"
         "report(name=parts band=detail x=\"30\" y=\"20\" width=\"300\" height=\"18\" height.autosize=yes "
         "dataobject=\""
      << name
      << "-parts\" nest_arguments=((\"id\")))\n"
         "compute(name=f band=footer x=\"0\" y=\"1\" width=\"200\" height=\"16\" "
         "expression=\"'Items end ' + string(page())\")\n";
  const std::string definition = CustomersWithOrders(dir, name);
  const std::vector<std::string> pages = PrintPages(definition, script, name);
  ASSERT_GE(pages.size(), 3u);
  std::string all;
  bool continued = false;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    const std::size_t firstPart = pages[p].find("part");
    if (firstPart == std::string::npos) continue;
    EXPECT_LT(pages[p].find("Part"), firstPart) << "page " << p + 1 << "\n" << pages[p];
    EXPECT_LT(pages[p].find("Item"), pages[p].find("Part")) << "page " << p + 1 << "\n" << pages[p];
    continued = continued || pages[p].find("order") > firstPart;
    // Each part of a child or a grandchild on the page is closed by its footer, the grandchild's above the child's.
    const std::string number = std::to_string(p + 1);
    EXPECT_EQ(Occurrences(pages[p], "Parts end " + number), Occurrences(pages[p], "Part\n")) << "page " << number;
    EXPECT_EQ(Occurrences(pages[p], "Items end " + number), Occurrences(pages[p], "Item\n")) << "page " << number;
    EXPECT_LT(pages[p].rfind("Parts end"), pages[p].rfind("Items end")) << "page " << number;
  }
  EXPECT_TRUE(continued) << "some page starts with the parts of an order from the page before";
  for (int part = 1; part <= parts; ++part) EXPECT_EQ(Occurrences(all, "part" + std::to_string(part)), 1u) << part;
}

// A grouped child continued on the next page repeats the header of the group its first row there stands in, in
// the room its layout left above that row.
TEST(RecordpaneProgram, AContinuedChildRepeatsItsGroupHeaderOnTheNextPage) {
  const std::string dir = ::testing::TempDir();
  const std::string name = "cli_nested_group_repeat";
  const std::string script = dir + name + ".sql";
  {
    std::ofstream sql(script);
    sql << "create table customer (id integer primary key, name varchar(20));\n"
           "create table orders (id integer primary key, customer integer, grp integer, item varchar(20));\n";
    for (int c = 1, order = 0; c <= 2; ++c) {
      sql << "insert into customer values (" << c << ", 'cust" << c << "');\n";
      for (int i = 0; i < 70; ++i, ++order)
        sql << "insert into orders values (" << order + 1 << ", " << c << ", " << i / 25 << ", 'order" << order + 1
            << "');\n";
    }
  }
  std::ofstream(dir + name + "-orders.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=18)\nsummary(height=0)\n"
         "footer(height=0)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=long name=grp dbname=\"orders.grp\") "
         "column=(type=char(20) name=item dbname=\"orders.item\") "
         "retrieve=\"select id, grp, item from orders where customer = :c order by grp, id\" "
         "arguments=((\"c\", number)))\n"
         "group(level=1 header.height=18 trailer.height=18 by=(\"grp\"))\n"
         "text(name=h band=header x=\"0\" y=\"2\" width=\"100\" height=\"16\" text=\"Item\")\n"
         "compute(name=g band=header.1 x=\"0\" y=\"1\" width=\"200\" height=\"16\" expression=\"'Group ' + "
         "string(grp)\")\n"
         "column(name=item band=detail id=3 x=\"20\" y=\"1\" width=\"200\" height=\"16\")\n";
  const std::string definition = CustomersWithOrders(dir, name);
  const std::vector<std::string> pages = PrintPages(definition, script, name);
  ASSERT_GE(pages.size(), 4u) << "each customer's 70 orders take two pages";
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    const std::size_t first = pages[p].find("order");
    if (first == std::string::npos) continue;
    const int order = std::stoi(pages[p].substr(first + 5));
    const std::string group = "Group " + std::to_string((order - 1) % 70 / 25);
    const std::size_t header = pages[p].rfind(group, first);
    EXPECT_NE(header, std::string::npos) << "page " << p + 1 << "\n" << pages[p];
    if (header != std::string::npos) {
      EXPECT_EQ(pages[p].find("order", header), first) << "page " << p + 1 << "\n" << pages[p];
      EXPECT_LT(pages[p].find("Item"), header) << "page " << p + 1 << "\n" << pages[p];
    }
  }
  for (int order = 1; order <= 140; ++order) EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), 1u) << order;
}

// A grandchild in the auto-sizing summary of a child goes on over the pages from where that summary starts: each
// customer's 70 parts once, every page with parts headed by the grandchild's header.
TEST(RecordpaneProgram, AGrandchildInAChildsSummaryGoesOnOverThePages) {
  const std::string dir = ::testing::TempDir();
  const std::string name = "cli_grandchild_summary";
  const std::string script = dir + name + ".sql";
  {
    std::ofstream sql(script);
    sql << "create table customer (id integer primary key, name varchar(20));\n"
           "create table orders (id integer primary key, customer integer, item varchar(20));\n"
           "create table part (id integer primary key, customer integer, label varchar(20));\n";
    for (int c = 1; c <= 2; ++c) {
      sql << "insert into customer values (" << c << ", 'cust" << c << "');\n";
      for (int i = 1; i <= 3; ++i) sql << "insert into orders values (" << 3 * c + i << ", " << c << ", 'item');\n";
      for (int k = 1; k <= 70; ++k)
        sql << "insert into part values (" << 70 * (c - 1) + k << ", " << c << ", 'part');\n";
    }
  }
  std::ofstream(dir + name + "-parts.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=18)\ndetail(height=16)\nsummary(height=0)\n"
         "footer(height=0)\n"
         "table(column=(type=long name=id dbname=\"part.id\") column=(type=char(20) name=label dbname=\"part.label\") "
         "retrieve=\"select id, label from part where customer = :c order by id\" arguments=((\"c\", number)))\n"
         "text(name=h band=header x=\"0\" y=\"1\" width=\"100\" height=\"16\" text=\"Part\")\n"
         "compute(name=label band=detail x=\"0\" y=\"0\" width=\"200\" height=\"16\" "
         "expression=\"'part' + string(id)\")\n";
  std::ofstream(dir + name + "-orders.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=20)\n"
         "summary(height=30 height.autosize=yes)\nfooter(height=0)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=long name=customer "
         "dbname=\"orders.customer\") retrieve=\"select id, customer from orders where customer = :c order by id\" "
         "arguments=((\"c\", number)))\n"
         "text(name=h band=header x=\"0\" y=\"2\" width=\"100\" height=\"16\" text=\"Item\")\n"
         "report(name=parts band=summary x=\"30\" y=\"4\" width=\"300\" height=\"18\" height.autosize=yes "
         "dataobject=\""
      << name << "-parts\" nest_arguments=((\"customer\")))\n";
  const std::string definition = CustomersWithOrders(dir, name);
  const std::vector<std::string> pages = PrintPages(definition, script, name);
  ASSERT_GE(pages.size(), 2u);
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    const std::size_t firstPart = pages[p].find("part");
    if (firstPart != std::string::npos) {
      EXPECT_LT(pages[p].find("Part"), firstPart) << "page " << p + 1;
    }
  }
  for (int part = 1; part <= 140; ++part) EXPECT_EQ(Occurrences(all, "part" + std::to_string(part)), 1u) << part;
}

// A child with two print columns fills both before its rows go on on the next page: each order once, side by side,
// on fewer pages than in one column.
TEST(RecordpaneProgram, ANestedChildWithPrintColumnsFillsThemBeforeTheNextPage) {
  const std::string name = "cli_nested_columns";
  const std::string paths = NestedReport(8, name);
  const std::string definition = paths.substr(0, paths.find('\n')), script = paths.substr(paths.find('\n') + 1);
  const std::size_t oneColumn = PrintPages(definition, script, name).size();
  const std::string child = ::testing::TempDir() + name + "-lines.rps";
  std::string text = ReadFile(child);
  const std::string head = "recordpane(units=1)";
  ASSERT_NE(text.find(head), std::string::npos);
  text.replace(text.find(head), head.size(), "recordpane(units=1 print.columns=2 print.columns.width=220)");
  std::ofstream(child) << text;
  const std::string pdf = ::testing::TempDir() + name + ".pdf";
  const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  EXPECT_LT(pages.size(), oneColumn);
  std::string all;
  for (const std::string& page : pages) all += page;
  for (int order = 1; order <= 204; ++order)
    EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), 1u) << "order" << order;
  // Some line holds two orders: one in each column.
  bool sideBySide = false;
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) {
    int orders = 0;
    for (std::size_t at = line.find("order"); at != std::string::npos; at = line.find("order", at + 1))
      orders += at + 5 < line.size() && line[at + 5] >= '0' && line[at + 5] <= '9' ? 1 : 0;
    sideBySide = sideBySide || orders == 2;
  }
  EXPECT_TRUE(sideBySide) << all;
}

// The columns of a sheet's grey pixels (`pgm`, as pdftoppm writes one in grey) that hold ink: first and last.
std::pair<int, int> InkColumns(const std::string& pgm) {
  std::ifstream file(pgm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  file >> magic >> width >> height >> maximum;
  file.get();
  int first = width, last = -1;
  for (int y = 0; y < height && file; ++y) {
    for (int x = 0; x < width; ++x) {
      if (file.get() < 128) first = std::min(first, x), last = std::max(last, x);
    }
  }
  return {first, last};
}

// A child reaching past the printable width is cut at the right margin of the first sheet, and the sheet across
// that shows the rest of it starts at its left margin: no sheet has ink in its side margins.
TEST(RecordpaneProgram, ANestedChildPastThePrintableWidthKeepsToTheSheetsMargins) {
  const std::string name = "cli_nested_margins";
  const std::string paths = NestedReport(3, name);
  const std::string definition = paths.substr(0, paths.find('\n')), script = paths.substr(paths.find('\n') + 1);
  std::string text = ReadFile(definition);
  // The child starts left of the right margin and ends right of it.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"recordpane(units=1)",
                                                                     "recordpane(units=1 print.margin.left=48 "
                                                                     "print.margin.right=48)"},
                                 {"band=detail x=\"30\"", "band=detail x=\"600\""}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  std::ofstream(definition) << text;
  const std::vector<std::string> sheets = PrintPages(definition, script, name);
  ASSERT_EQ(sheets.size(), 2u) << "one page, two sheets across";
  const std::string prefix = ::testing::TempDir() + name;
  const ProgramRun raster = RunCommand("pdftoppm", {"-r", "30", "-gray", prefix + ".pdf", prefix});
  ASSERT_EQ(raster.exitCode, 0) << raster.err;
  const int width = 255, margin = 48 * 30 / 96;  // a letter sheet at 30 pixels an inch; its side margins
  const auto [left, right] = InkColumns(prefix + "-1.pgm");
  EXPECT_GE(left, margin - 1);
  EXPECT_LE(right, width - margin) << "nothing in the first sheet's right margin";
  const auto [across, acrossRight] = InkColumns(prefix + "-2.pgm");
  EXPECT_GE(across, margin - 1) << "nothing in the left margin of the sheet across";
  EXPECT_LE(acrossRight, width - margin);
}

// A child wider than its report object reaches past the printable width: the sheets across show what it has
// there, for every parent row (a child narrower than its object takes no sheet across).
TEST(RecordpaneProgram, ANestedChildWiderThanItsObjectIsPrintedOnTheSheetsAcross) {
  const std::string name = "cli_nested_wider";
  const std::string paths = NestedReport(3, name);
  const std::string definition = paths.substr(0, paths.find('\n')), script = paths.substr(paths.find('\n') + 1);
  const std::string lines = ::testing::TempDir() + name + "-lines.rps";
  std::string child = ReadFile(lines);
  for (const bool wide : {false, true}) {
    std::ofstream(lines) << child
                         << (wide ? "compute(name=far band=detail x=\"1000\" y=\"1\" width=\"150\" height=\"16\" "
                                    "expression=\"'far ' + item\")\n"
                                  : "");
    const std::vector<std::string> sheets = PrintPages(definition, script, name);
    ASSERT_EQ(sheets.size(), wide ? 2u : 1u) << "one page, and a sheet across for a wide child";
    if (!wide) continue;
    for (int order = 1; order <= 14; ++order) {
      EXPECT_EQ(Occurrences(sheets[0], "order" + std::to_string(order)), 1u) << order;
      EXPECT_EQ(Occurrences(sheets[1], "far order" + std::to_string(order)), 1u) << order << "\n" << sheets[1];
    }
  }
}

// With showbackground a nested report's child shows its own background colour under its rows; without, the paper
// stays white there.
TEST(RecordpaneProgram, ANestedReportShowsItsChildsBackgroundWhenAsked) {
  for (const bool show : {false, true}) {
    const std::string name = std::string("cli_nested_background_") + (show ? "on" : "off");
    const std::string paths = NestedReport(2, name);
    const std::string definition = paths.substr(0, paths.find('\n')), script = paths.substr(paths.find('\n') + 1);
    const auto edit = [](const std::string& file, const std::string& from, const std::string& to) {
      std::string text = ReadFile(file);
      ASSERT_NE(text.find(from), std::string::npos) << from;
      text.replace(text.find(from), from.size(), to);
      std::ofstream(file) << text;
    };
    edit(::testing::TempDir() + name + "-lines.rps", "recordpane(units=1)", "recordpane(units=1 color=65535)");
    if (show) edit(definition, "height.autosize=yes dataobject=", "height.autosize=yes showbackground=yes dataobject=");
    ASSERT_FALSE(PrintPages(definition, script, name).empty());
    const std::string prefix = ::testing::TempDir() + name;
    const ProgramRun raster = RunCommand("pdftoppm", {"-r", "20", prefix + ".pdf", prefix});
    ASSERT_EQ(raster.exitCode, 0) << raster.err;
    std::ifstream ppm(prefix + "-1.ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    ppm >> magic >> width >> height >> maximum;
    ppm.get();
    int yellow = 0;
    for (int i = 0; i < width * height && ppm; ++i) {
      const int r = ppm.get(), g = ppm.get(), b = ppm.get();
      yellow += r > 200 && g > 200 && b < 100;
    }
    if (show) {
      EXPECT_GT(yellow, 50) << "the child's background";
    } else {
      EXPECT_EQ(yellow, 0);
    }
  }
}

// A graph that fills the display of a nested child fills the child's rectangle in the parent, not its own box.
TEST(RecordpaneProgram, AGraphFillingANestedChildsDisplayFillsTheChildsRectangle) {
  const std::string name = "cli_nested_filling_graph";
  const std::string paths = NestedReport(2, name);
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + name + "-graph.rps")
      << "release 11.5;\nrecordpane(units=1)\ndetail(height=0)\nsummary(height=150)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=long name=amount "
         "dbname=\"orders.amount\") retrieve=\"select id, amount from orders where customer = :c order by id\" "
         "arguments=((\"c\", number)))\n"
         "graph(name=g band=summary x=\"0\" y=\"0\" width=\"100\" height=\"60\" graphtype=\"7\" sizetodisplay=1 "
         "category=\"id\" values=\"sum(amount for graph)\" series=\"'Orders'\" color=\"0\" backcolor=\"16777215\")\n";
  const std::string definition = dir + name + "-parent.rps";
  std::ofstream(definition) << "release 11.5;\nrecordpane(units=1)\ndetail(height=200)\n"
                               "table(column=(type=long name=id dbname=\"customer.id\") "
                               "retrieve=\"select id from customer order by id\")\n"
                               "report(name=chart band=detail x=\"30\" y=\"20\" width=\"400\" height=\"160\" "
                               "dataobject=\""
                            << name << "-graph\" nest_arguments=((\"id\")))\n";
  ASSERT_FALSE(PrintPages(definition, paths.substr(paths.find('\n') + 1), name).empty());
  const std::string prefix = dir + name;
  const ProgramRun raster = RunCommand("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", prefix + ".pdf", prefix});
  ASSERT_EQ(raster.exitCode, 0) << raster.err;
  std::ifstream ppm(prefix + "-1.ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  ppm >> magic >> width >> height >> maximum;
  ppm.get();
  int left = width, right = -1;
  for (int i = 0; i < width * height && ppm; ++i) {
    const int r = ppm.get(), g = ppm.get(), b = ppm.get();
    if (r > 200 && g < 60 && b < 60) {
      left = std::min(left, i % width);
      right = std::max(right, i % width);
    }
  }
  // 400 pixels of the child are 300 points; the graph's own box would be 75.
  EXPECT_GT(right - left, 150) << "the bars spread over the child's width";
}

// The report's criteria select the child's rows, for every parent row, together with the nest arguments.
TEST(RecordpaneProgram, NestedReportCriteriaSelectTheChildRows) {
  const std::string name = "cli_nested_criteria";
  const std::string paths = NestedReport(3, name);
  const std::string definition = paths.substr(0, paths.find('\n'));
  std::string text = ReadFile(definition);
  const std::size_t at = text.find("nest_arguments=");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, "criteria=\"~torder3\" ");  // on the item column
  std::ofstream(definition) << text;
  const std::vector<std::string> pages = PrintPages(definition, paths.substr(paths.find('\n') + 1), name);
  ASSERT_FALSE(pages.empty());
  std::string all;
  for (const std::string& page : pages) all += page;
  // Customer 1 has order 1, customer 2 orders 2 to 5, customer 3 orders 6 to 14: only customer 2 shows a row.
  for (int order = 1; order <= 14; ++order) {
    EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), order == 3 ? 1u : 0u) << "order" << order;
  }
  EXPECT_EQ(Occurrences(all, "Subtotal 1"), 1u) << all;
}

// A composite report with newpage starts its child on a page of its own, below the report before it; the first
// report starts the composite's first page.
TEST(RecordpaneProgram, ACompositeReportWithNewpageStartsOnItsOwnPage) {
  const std::string name = "cli_composite";
  const std::string paths = NestedReport(2, name);
  const std::string dir = ::testing::TempDir();
  const std::string definition = dir + name + "-all.rps";
  const auto report = [&](const char* object, const char* customer, const char* more) {
    return std::string("report(name=") + object + " band=detail x=\"10\" y=\"" + (object[1] == '2' ? "80" : "10") +
           "\" width=\"400\" height=\"60\" height.autosize=yes dataobject=\"" + name + "-lines\" nest_arguments=((\"" +
           customer + "\")) " + more + ")\n";
  };
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1 processing=5)\nheader(height=30)\n"
         "detail(height=200)\nfooter(height=20)\ntable(column=(type=char(10) name=a dbname=\"a\"))\n"
      << report("r1", "1", "newpage=yes") << report("r2", "2", "newpage=yes slideup=allabove");
  const std::string pdf = dir + name + ".pdf";
  const ProgramRun run =
      RunProgram({definition, "--db", paths.substr(paths.find('\n') + 1), "--insert", "0", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Occurrences(pages[0], "order1"), 1u) << pages[0];
  EXPECT_EQ(Occurrences(pages[0], "order2"), 0u) << pages[0];
  for (const char* order : {"order2", "order3", "order4", "order5"}) {
    EXPECT_EQ(Occurrences(pages[1], order), 1u) << order << "\n" << pages[1];
  }
}

// Per page of a PDF, the top (points from the page's top) of the first word `word` on it; -1 on a page without it.
std::vector<double> WordTops(const std::string& pdf, const std::string& word) {
  const ProgramRun boxes = RunCommand("pdftotext", {"-bbox", pdf, "-"});
  EXPECT_EQ(boxes.exitCode, 0) << boxes.err;
  std::vector<double> tops;
  std::istringstream lines(boxes.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) tops.push_back(-1);
    const std::size_t y = line.find("yMin=\"");
    if (tops.empty() || tops.back() >= 0 || y == std::string::npos) continue;
    if (line.find(">" + word + "</word>") != std::string::npos) tops.back() = std::stod(line.substr(y + 6));
  }
  return tops;
}

// In a composite report a report object without trail_footer stands its child's footer at the bottom of every page
// the child is on, and fills the page it ends on: the report after it starts on the next page.
TEST(RecordpaneProgram, ACompositeReportWithoutTrailFooterEndsEachPageWithItsFooter) {
  const std::string name = "cli_composite_footer";
  const std::string paths = NestedReport(8, name);
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + name + "-foot.rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=18)\nfooter(height=20)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=char(20) name=item "
         "dbname=\"orders.item\") retrieve=\"select id, item from orders where customer = :c order by id\" "
         "arguments=((\"c\", number)))\n"
         "text(name=h band=header x=\"0\" y=\"2\" width=\"100\" height=\"16\" text=\"Item\")\n"
         "column(name=item band=detail id=2 x=\"0\" y=\"1\" width=\"200\" height=\"16\")\n"
         "text(name=f band=footer x=\"0\" y=\"2\" width=\"200\" height=\"16\" text=\"Lines footer\")\n";
  const std::string definition = dir + name + "-all.rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1 processing=5)\nheader(height=30)\ndetail(height=200 "
         "height.autosize=yes)\nfooter(height=20)\n"
         "table(column=(type=char(10) name=a dbname=\"a\"))\n"
         "report(name=r1 band=detail x=\"10\" y=\"10\" width=\"400\" height=\"60\" height.autosize=yes dataobject=\""
      << name
      << "-foot\" nest_arguments=((\"8\")) trail_footer=no)\n"
         "report(name=r2 band=detail x=\"10\" y=\"80\" width=\"400\" height=\"60\" height.autosize=yes dataobject=\""
      << name << "-lines\" nest_arguments=((\"2\")) slideup=allabove)\n";
  const std::string pdf = dir + name + ".pdf";
  const ProgramRun run =
      RunProgram({definition, "--db", paths.substr(paths.find('\n') + 1), "--insert", "0", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_GE(pages.size(), 3u) << "customer 8's 64 orders take two pages, customer 2's follow on a third";
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    const bool last = p + 1 == pages.size();
    EXPECT_EQ(Occurrences(pages[p], "Lines footer"), last ? 0u : 1u) << "page " << p + 1 << "\n" << pages[p];
    EXPECT_EQ(Occurrences(pages[p], "Subtotal 4"), last ? 1u : 0u) << "page " << p + 1 << "\n" << pages[p];
  }
  for (int order = 141; order <= 204; ++order) {
    EXPECT_EQ(Occurrences(all, "order" + std::to_string(order)), 1u) << "order" << order;
  }
  // At the bottom of the page (letter paper is 792 points tall) also where the child's rows end high up.
  const std::vector<double> tops = WordTops(pdf, "footer");
  ASSERT_EQ(tops.size(), pages.size());
  for (std::size_t p = 0; p + 1 < tops.size(); ++p) EXPECT_GT(tops[p], 700) << "page " << p + 1;
}

// Writes a child over a customer's orders whose row is 300 pixels tall, its first and last words far apart: "orderN"
// at its top, "tail of N" at its bottom.
void WriteTallOrders(const std::string& path) {
  std::ofstream(path)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=300)\nfooter(height=0)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=char(20) name=item "
         "dbname=\"orders.item\") retrieve=\"select id, item from orders where customer = :c order by id\" "
         "arguments=((\"c\", number)))\n"
         "text(name=h band=header x=\"0\" y=\"2\" width=\"100\" height=\"16\" text=\"Tall\")\n"
         "column(name=item band=detail id=2 x=\"0\" y=\"1\" width=\"200\" height=\"16\")\n"
         "compute(name=e band=detail x=\"0\" y=\"280\" width=\"200\" height=\"16\" "
         "expression=\"'tail of ' + string(id)\")\n";
}

// In a composite report a child that follows another one down the page starts its first row on the next page when
// the row does not fit below the child before it: the row is not cut at the page end. The first child's first row
// stays at its object's top, as the composite's only row cannot move.
TEST(RecordpaneProgram, ACompositeChildBelowAnotherStartsItsFirstRowOnTheNextPageWhenItDoesNotFit) {
  const std::string name = "cli_composite_follow";
  const std::string paths = NestedReport(6, name);
  const std::string dir = ::testing::TempDir();
  WriteTallOrders(dir + name + "-tall.rps");
  const std::string definition = dir + name + "-all.rps";
  const auto report = [&](const char* object, const char* child, const char* customer, const char* more) {
    return std::string("report(name=") + object + " band=detail x=\"10\" y=\"" + (more[0] ? "80" : "10") +
           "\" width=\"400\" height=\"60\" height.autosize=yes dataobject=\"" + name + child +
           "\" nest_arguments=((\"" + customer + "\")) " + more + ")\n";
  };
  std::ofstream(definition) << "release 11.5;\nrecordpane(units=1 processing=5)\nheader(height=30)\n"
                               "detail(height=200 height.autosize=yes)\nfooter(height=20)\n"
                               "table(column=(type=char(10) name=a dbname=\"a\"))\n"
                            << report("r1", "-lines", "6", "") << report("r2", "-tall", "2", "slideup=allabove");
  const std::string pdf = dir + name + ".pdf";
  const ProgramRun run =
      RunProgram({definition, "--db", paths.substr(paths.find('\n') + 1), "--insert", "0", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_GE(pages.size(), 2u);
  // Customer 6's 36 orders fill most of the first page; customer 2's orders 2 and 3 follow, one row a page.
  EXPECT_EQ(Occurrences(pages[0], "order56"), 1u) << pages[0];
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const char* order : {"2", "3"}) {
      EXPECT_EQ(Occurrences(pages[p], std::string("order") + order),
                Occurrences(pages[p], std::string("tail of ") + order))
          << order << " and its row's end on one page: page " << p + 1 << "\n"
          << pages[p];
    }
  }
  std::string all;
  for (const std::string& page : pages) all += page;
  EXPECT_EQ(Occurrences(all, "tail of 2"), 1u) << all;
  EXPECT_EQ(Occurrences(all, "tail of 3"), 1u) << all;
}

// A parent row at the top of its page holds its report object low in the row: the child's first row, which does not
// fit below it but fits a page, starts the next page whole rather than being cut at this one's end.
TEST(RecordpaneProgram, AChildsFirstRowThatDoesNotFitBelowItsObjectStartsTheNextPageWhole) {
  const std::string name = "cli_nested_low";
  const std::string paths = NestedReport(3, name);
  const std::string dir = ::testing::TempDir();
  WriteTallOrders(dir + name + "-tall.rps");
  const std::string definition = dir + name + "-low.rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=730 height.autosize=yes)\n"
         "footer(height=30)\n"
         "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
         "dbname=\"customer.name\") retrieve=\"select id, name from customer where id > 1 order by id\")\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"2\" width=\"200\" height=\"18\")\n"
         "report(name=lines band=detail x=\"30\" y=\"700\" width=\"400\" height=\"26\" height.autosize=yes "
         "dataobject=\""
      << name << "-tall\" nest_arguments=((\"id\")))\n";
  const std::vector<std::string> pages = PrintPages(definition, paths.substr(paths.find('\n') + 1), name);
  ASSERT_FALSE(pages.empty());
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    for (int order = 2; order <= 14; ++order) {
      const std::string id = std::to_string(order);
      EXPECT_EQ(Occurrences(pages[p], "order" + id + "\n"), Occurrences(pages[p], "tail of " + id + "\n"))
          << "order" << id << " and its row's end on one page: page " << p + 1 << "\n"
          << pages[p];
    }
  }
  for (int order = 2; order <= 14; ++order)
    EXPECT_EQ(Occurrences(all, "tail of " + std::to_string(order) + "\n"), 1u) << order << "\n" << all;
}

// A definition with nested reports is shown in print preview: its pages are laid out for the rows retrieved, by
// the first paint.
TEST(RecordpaneProgram, APreviewShownAfterARetrieveHasThePagesOfItsRows) {
  const std::string name = "cli_nested_preview";
  const std::string paths = NestedReport(8, name);
  const std::string png = ::testing::TempDir() + name + ".png";
  const ProgramRun run = RunProgram({paths.substr(0, paths.find('\n')), "--db", paths.substr(paths.find('\n') + 1),
                                     "--retrieve", "--snapshot", png, "--describe", "evaluate('pagecount()', 1)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GE(std::stoi(run.out), 4) << run.out;
}

// A nested definition saved with rows of its own shows them under every parent row, retrieved for none.
TEST(RecordpaneProgram, ANestedDefinitionWithRowsOfItsOwnShowsThemUnderEveryParentRow) {
  const std::string name = "cli_nested_own_rows";
  const std::string paths = NestedReport(3, name);
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + name + "-kept.rps")
      << "release 11.5;\nrecordpane(units=1)\ndetail(height=18)\n"
         "table(column=(type=char(20) name=item dbname=\"item\"))\n"
         "column(name=item band=detail id=1 x=\"0\" y=\"1\" width=\"200\" height=\"16\")\n"
         "data(\"kept alpha\" \"kept beta\")\n";
  const std::string definition = paths.substr(0, paths.find('\n'));
  std::string text = ReadFile(definition);
  const std::string from = name + "-lines\" nest_arguments=((\"id\"))";
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), name + "-kept\"");
  std::ofstream(definition) << text;
  const std::vector<std::string> pages = PrintPages(definition, paths.substr(paths.find('\n') + 1), name);
  ASSERT_FALSE(pages.empty());
  std::string all;
  for (const std::string& page : pages) all += page;
  EXPECT_EQ(Occurrences(all, "kept alpha"), 3u) << all;
  EXPECT_EQ(Occurrences(all, "kept beta"), 3u) << all;
}

TEST(RecordpaneProgram, ADefinitionThatNestsItselfStopsAtTheDepthBound) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_self.sql";
  std::ofstream(script) << "create table t (id integer primary key, name varchar(20));\n"
                           "insert into t values (1, 'level');\n";
  const std::string definition = dir + "cli_self.rps";
  std::ofstream(definition) << "release 11.5;\nrecordpane(units=1)\ndetail(height=20 height.autosize=yes)\n"
                               "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name "
                               "dbname=\"t.name\") retrieve=\"select id, name from t\")\n"
                               "column(name=name band=detail id=2 x=\"0\" y=\"0\" width=\"100\" height=\"18\")\n"
                               "report(name=self band=detail x=\"10\" y=\"20\" width=\"300\" height=\"20\" "
                               "height.autosize=yes dataobject=\"cli_self\")\n";
  const std::vector<std::string> pages = PrintPages(definition, script, "cli_self");
  ASSERT_FALSE(pages.empty());
  std::string all;
  for (const std::string& page : pages) all += page;
  // The top level and the levels below it down to the bound, then no more.
  const std::size_t levels = Occurrences(all, "level");
  EXPECT_GT(levels, 2u);
  EXPECT_LE(levels, 17u);
}

// A retrieve's memory beyond the same retrieve over one row: the retrieve of `definition` over the rows of `many`,
// whose peak is measured against one over those of `one`.
struct RetrieveMemory {
  ProgramRun many;
  long onePeakKb = 0;
  long beyondOneKb = 0;
};
RetrieveMemory MemoryBeyondOneRow(const std::string& definition, const std::string& one, const std::string& many,
                                  const std::vector<std::string>& then) {
  const rp::test::FreeingAtOnce measured;
  const ProgramRun single = RunProgram({definition, "--db", one, "--retrieve", "--count"});
  EXPECT_EQ(single.exitCode, 0) << single.err;
  std::vector<std::string> args{definition, "--db", many, "--retrieve", "--count"};
  args.insert(args.end(), then.begin(), then.end());
  RetrieveMemory result{RunProgram(args), single.peakKb, 0};
  EXPECT_EQ(result.many.exitCode, 0) << result.many.err;
  result.beyondOneKb = result.many.peakKb - single.peakKb;
  return result;
}

// A definition of `levels` groups nested in one another, each breaking at every row of the table t (ids 1 ..),
// with bands of no height; the outermost sorts its groups by `sort` when it is given.
std::string NestedGroupsDefinition(const std::string& dir, int levels, const std::string& sort = "") {
  const std::string definition = dir + "groups" + std::to_string(levels) + (sort.empty() ? "" : "s") + ".rps";
  std::ofstream out(definition);
  out << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t order by id\")\n";
  for (int level = 1; level <= levels; ++level) {
    out << "group(level=" << level << " header.height=0 trailer.height=0 by=(\"id\")"
        << (level == 1 && !sort.empty() ? " sort=\"" + sort + "\"" : "") << ")\n";
  }
  out << "column(name=id band=detail id=1 x=\"2\" y=\"2\" width=\"60\" height=\"16\")\n";
  return definition;
}

// A script that makes the table t with the ids 1 to `count`.
std::string NestedGroupsRows(const std::string& dir, int count) {
  return NumberedRows(dir, count, "id integer primary key", "i");
}

// Retrieves the rows 1 to `rows` under `levels` nested groups, and against the same over one row, expects the
// program to hold less than `boundMb` more at its peak; the last row is still in its place with its value (with
// the outermost groups sorted by id descending, the first row holds the last id).
void ExpectNestedGroupsCostLessThan(const std::string& name, int levels, int rows, long boundMb,
                                    bool sortedDescending = false) {
  const std::string dir = ::testing::TempDir() + name + "/";
  std::filesystem::create_directories(dir);
  const std::string definition = NestedGroupsDefinition(dir, levels, sortedDescending ? "id D" : "");
  const rp::test::FreeingAtOnce measured;
  const ProgramRun one = RunProgram({definition, "--db", NestedGroupsRows(dir, 1), "--retrieve", "--count"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  const std::string last = std::to_string(rows);
  const ProgramRun many = RunProgram({definition, "--db", NestedGroupsRows(dir, rows), "--retrieve", "--count", "--get",
                                      sortedDescending ? "1" : last, "id"});
  ASSERT_EQ(many.exitCode, 0) << many.err;
  EXPECT_EQ(many.out, last + " 0 0\n" + last + "\n");
  EXPECT_LT(many.peakKb - one.peakKb, boundMb * 1024) << many.peakKb << " against " << one.peakKb;
}

// Groups nested thousands deep, each breaking at every row: the retrieve keeps in memory what the rows and the
// groups need, not a record per row and group (what the rows' group breaks and the runs' results would hold).
TEST(RecordpaneProgram, ThousandsOfNestedGroupsCostMemoryForTheRowsAndTheGroupsNotTheirProduct) {
  // 400 rows by 5,000 groups are two million pairs: the start rows of the runs, kept by a few readers, cost some
  // bytes a pair; a record or a slot a pair costs many times that.
  ExpectNestedGroupsCostLessThan("cli_deep_groups", 5000, 400, 64);
}

// The row layout keeps one number a line for the group levels that break there, and the lines of the runs only
// for levels whose bands have a height: 10,000 levels of no height over 2,000 rows (twenty million pairs) cost the
// runs' own list of starts, not copies of it per level.
TEST(RecordpaneProgram, TheRowLayoutOfDeepGroupsKeepsNoListPerLevelOfNoHeight) {
  // The runs' starts are 4 bytes a pair, 80 MB; copies of them for the layout as many again each.
  ExpectNestedGroupsCostLessThan("cli_deeper_groups", 10000, 2000, 250);
}

// Every level's runs follow from one number a row, the outermost level that breaks there (an outer break breaks
// every inner level too): 10,000 levels over 5,000 rows (fifty million pairs) cost the rows, whether the groups
// are only laid out or also sorted, where a row's run start at every level would cost 200 MB.
TEST(RecordpaneProgram, DeepGroupsKeepTheirRunsInMemoryForTheRowsNotTheRowsTimesTheLevels) {
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "in order");
    ExpectNestedGroupsCostLessThan(sorted ? "cli_deepest_sorted_groups" : "cli_deepest_groups", 10000, 5000, 48,
                                   sorted);
  }
}

// A retrieve holds a row in the room of its values and a repeated text once, however late it repeats: 200,000 rows
// whose customers cycle through 50,021 names (none repeats before the cycle ends), with numbers between the texts.
// The same definition over one row is the measure; the last row is in its place with its values.
TEST(RecordpaneProgram, ARetrieveHoldsRepeatedTextsOnceAndRowsWithoutPadding) {
  const std::string dir = ::testing::TempDir() + "cli_row_memory/";
  std::filesystem::create_directories(dir);
  const std::string definition = dir + "rows.rps";
  std::ofstream(definition)
      << "release 11.5;\ntable(column=(type=long name=id dbname=\"t.id\") column=(type=char(12) name=region "
         "dbname=\"t.region\") column=(type=long name=qty dbname=\"t.qty\") column=(type=char(24) name=customer "
         "dbname=\"t.customer\") column=(type=decimal(2) name=price dbname=\"t.price\") "
         "retrieve=\"select id, region, qty, customer, price from t\")\n";
  const auto rows = [&](int count) {
    return NumberedRows(dir, count,
                        "id integer primary key, region varchar(12), qty integer, customer varchar(24), "
                        "price decimal(10,2)",
                        "i, 'Region ' || char(65 + i % 20), i % 50, "
                        "'Customer number ' || printf('%06d', i * 7919 % 50021), i / 100.0");
  };
  const RetrieveMemory memory = MemoryBeyondOneRow(definition, rows(1), rows(200000),
                                                   {"--get", "200000", "customer", "--get", "200000", "price"});
  EXPECT_EQ(memory.many.out, "200000 0 0\nCustomer number 035098\n2000\n");
  // The rows take 88 bytes each, their customers 50,021 texts, and the database that the script makes holds the
  // rows as well: some 41 MB under the sanitizer, where a text per row would add some 19 MB more.
  EXPECT_LT(memory.beyondOneKb, 50 * 1024) << memory.many.peakKb << " against " << memory.onePeakKb;
}

// A report file of a nesting that repeats itself (a definition that nests itself, two that nest each other)
// holds the levels down to the bound and stops there with the warning, as a print does; it is a file that opens
// again with its rows. Each level has three rows, so a save that went on below the bound would not end.
TEST(RecordpaneProgram, AReportFileOfANestingThatRepeatsItselfStopsAtTheDepthBound) {
  const std::string dir = ::testing::TempDir() + "cli_nest_save/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = dir + "rows.sql";
  std::ofstream(script) << "create table t (id integer primary key, name varchar(20));\n"
                           "insert into t values (1, 'one'), (2, 'two'), (3, 'three');\n";
  const auto write =
      [&](const std::string& name, const std::string& nests) {
        std::ofstream(dir + name + ".rps")
            << "release 11.5;\nrecordpane(units=1)\ndetail(height=20 height.autosize=yes)\n"
               "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name dbname=\"t.name\") "
               "retrieve=\"select id, name from t\")\n"
               "column(name=name band=detail id=2 x=\"0\" y=\"0\" width=\"100\" height=\"18\")\n"
               "report(name=below band=detail x=\"10\" y=\"20\" width=\"300\" height=\"20\" height.autosize=yes "
               "dataobject=\""
            << nests << "\")\n";
      };
  write("itself", "itself");
  write("first", "second");
  write("second", "first");
  for (const std::string name : {"itself", "first"}) {
    SCOPED_TRACE(name);
    const std::string file = dir + name + ".tqr";
    const ProgramRun save = RunCommand("timeout", {"300", RECORDPANE_PROGRAM, dir + name + ".rps", "--db", script,
                                                   "--retrieve", "--save-as", "tqr", file});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_NE(save.err.find("Detected recursion of the nested report"), std::string::npos) << save.err;
    EXPECT_LT(std::filesystem::file_size(file), 4u << 20);
    const ProgramRun open = RunCommand("timeout", {"300", RECORDPANE_PROGRAM, file, "--count", "--get", "3", "name"});
    EXPECT_EQ(open.exitCode, 0) << open.err;
    EXPECT_EQ(open.out, "3 0 0\nthree\n");
  }
}

// The customer numbers of the first line of a page that shows any, left to right.
std::vector<int> FirstLineOfLabels(const std::string& page) {
  std::istringstream lines(page);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<int> numbers;
    for (std::size_t at = line.find("cust"); at != std::string::npos; at = line.find("cust", at + 4)) {
      numbers.push_back(std::atoi(line.c_str() + at + 4));
    }
    if (!numbers.empty()) return numbers;
  }
  return {};
}

TEST(RecordpaneProgram, PrintsLabelsOneRowPerCell) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_labels.sql";
  {
    std::ofstream sql(script);
    sql << "create table customer (id integer primary key, name varchar(20));\n";
    for (int c = 1; c <= 50; ++c) sql << "insert into customer values (" << c << ", 'cust" << c << "');\n";
  }
  struct Case {
    const char* sheet;
    std::size_t pages;  // 0: not counted
    std::vector<int> firstLine;
  };
  // 3 x 8 labels a sheet: 50 rows fill two sheets and two labels of a third, along the rows or down the columns.
  // A sheet of no rows or no columns holds one label.
  const Case cases[] = {
      {"label.rows=8 label.columns=3", 3, {1, 2, 3}},
      {"label.rows=8 label.columns=3 label.topdown=yes", 3, {1, 9, 17}},
      {"label.rows=0 label.columns=3 label.topdown=yes", 0, {1}},
      {"label.rows=8 label.columns=0", 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    const std::string definition = dir + "cli_labels.rps";
    // Every tenth label shows a mark of its own visibility; an object hidden by its own shows on none.
    std::ofstream(definition)
        << "release 11.5;\nrecordpane(units=1 processing=2 label.width=220 label.height=100 " << c.sheet
        << " label.rows.spacing=10 label.columns.spacing=10)\n"
           "header(height=0)\ndetail(height=100)\nsummary(height=0)\nfooter(height=0)\n"
           "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
           "dbname=\"customer.name\") retrieve=\"select id, name from customer order by id\")\n"
           "column(name=name band=detail id=2 x=\"10\" y=\"10\" width=\"200\" height=\"18\")\n"
           "compute(name=no band=detail x=\"10\" y=\"40\" width=\"200\" height=\"18\" "
           "expression=\"'number ' + string(id)\")\n"
           "text(name=mark band=detail x=\"10\" y=\"70\" width=\"100\" height=\"18\" text=\"TENTH\" "
           "visible=\"0~tif(mod(id, 10) = 0, 1, 0)\")\n"
           "text(name=never band=detail x=\"120\" y=\"70\" width=\"90\" height=\"18\" text=\"HIDDEN\" "
           "visible=\"0\")\n";
    const std::vector<std::string> pages = PrintPages(definition, script, "cli_labels");
    ASSERT_FALSE(pages.empty());
    if (c.pages != 0) {
      EXPECT_EQ(pages.size(), c.pages);
    }
    std::string all;
    for (const std::string& page : pages) all += page;
    for (int n = 1; n <= 50; ++n) {
      EXPECT_EQ(Occurrences(all, "cust" + std::to_string(n)), 1u) << "cust" << n;
      EXPECT_EQ(Occurrences(all, "number " + std::to_string(n)), 1u) << "number " << n;
    }
    EXPECT_EQ(Occurrences(all, "TENTH"), 5u) << all;
    EXPECT_EQ(Occurrences(all, "HIDDEN"), 0u) << all;
    EXPECT_EQ(FirstLineOfLabels(pages[0]), c.firstLine) << pages[0];
    if (c.pages == 3) {
      EXPECT_EQ(Occurrences(pages[2], "number"), 2u) << pages[2];
    }
  }
}

// A button is left off the paper unless print.buttons asks for it.
TEST(RecordpaneProgram, PrintsButtonsOnlyWhenAsked) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  for (const bool asked : {false, true}) {
    const std::string pdf = ::testing::TempDir() + "cli_print_buttons_" + std::to_string(asked) + ".pdf";
    std::remove(pdf.c_str());
    const ProgramRun run =
        RunProgram({examples + "stock.rps", "--db", examples + "shop.sql", "--retrieve", "--modify",
                    std::string("recordpane.print.buttons=") + (asked ? "yes" : "no"), "--print", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("Green tea"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("Update") != std::string::npos, asked) << pages[0];
  }
}

// Labels generated from a statement show every row, with or without label sizes in the style text; a style text
// that is not valid stops the run before anything is printed.
TEST(RecordpaneProgram, PrintsLabelsGeneratedFromAStatement) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_generated_labels.sql";
  {
    std::ofstream sql(script);
    sql << "create table customer (id integer primary key, name varchar(20), city varchar(20));\n";
    for (int c = 1; c <= 7; ++c) {
      sql << "insert into customer values (" << c << ", 'cust" << c << "', 'town" << c << "');\n";
    }
  }
  const std::string pdf = dir + "cli_generated_labels.pdf";
  const std::string select = "select id, name, city from customer order by id";
  for (const std::string style :
       {"style(type=label)", "style(type=label) recordpane(units=2 label.columns=2 label.rows=2)",
        "style(type=label) recordpane(units=2 label.width=2000 label.height=800 label.columns=3)"}) {
    std::remove(pdf.c_str());
    const ProgramRun run = RunProgram({"--db", script, "--from-sql", select, style, "--retrieve", "--print", pdf});
    ASSERT_EQ(run.exitCode, 0) << style << ": " << run.err;
    std::string all;
    for (const std::string& page : PdfPages(pdf)) all += page;
    for (int c = 1; c <= 7; ++c) {
      EXPECT_EQ(Occurrences(all, "cust" + std::to_string(c)), 1u) << style << ": cust" << c << "\n" << all;
      EXPECT_EQ(Occurrences(all, "town" + std::to_string(c)), 1u) << style << ": town" << c;
    }
  }
  for (const std::string style : {"style(type=bogus)", "style(type=label) recordpane(units=5)"}) {
    std::remove(pdf.c_str());
    const ProgramRun run = RunProgram({"--db", script, "--from-sql", select, style, "--retrieve", "--print", pdf});
    EXPECT_EQ(run.exitCode, 1) << style;
    EXPECT_NE(run.err.find("Style string '" + style + "' is not valid."), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(pdf)) << style;
  }
}

TEST(RecordpaneProgram, APrintThatCannotBeWrittenFails) {
  const std::string paths = PagedReport(3, "cli_print_refused", "");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  const std::string folder = ::testing::TempDir() + "cli_print_refused_folder";
  std::filesystem::create_directories(folder);
  for (const auto& [target, reason] : std::vector<std::pair<std::string, std::string>>{
           {"/no/such/folder/x.pdf", "the folder /no/such/folder does not exist"},
           {"", "no file name was given"},
           {folder, "it is a folder"}}) {
    const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--print", target});
    EXPECT_EQ(run.exitCode, 1) << target;
    EXPECT_NE(run.err.find("cannot print to " + target + ": " + reason), std::string::npos) << run.err;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is left as it was";
}

// A page range that is malformed or holds no page stops the print with the reason, and the file printed before at
// the same path stays as it was; a good range still prints its pages only.
TEST(RecordpaneProgram, APageRangeThatCannotBePrintedFailsAndKeepsTheEarlierFile) {
  const std::string paths = PagedReport(150, "cli_print_range", "");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  const std::string pdf = ::testing::TempDir() + "cli_print_range.pdf";
  const auto print = [&](const std::string& range) {
    return RunProgram({definition, "--db", script, "--retrieve", "--modify",
                       "recordpane.print.page.range='" + range + "'", "--print", pdf});
  };
  std::remove(pdf.c_str());
  ASSERT_EQ(print("2-3, 1").exitCode, 0);
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("Page 1 of"), std::string::npos) << pages[0];
  const std::string before = ReadFile(pdf);
  struct Case {
    std::string range, reason;
  };
  for (const Case& c : {Case{"3-1", "holds no page"}, Case{"0", "holds no page"}, Case{"x", "is not valid"},
                        Case{"2-", "is not valid"}, Case{"1,", "is not valid"}, Case{"1 2", "is not valid"}}) {
    const ProgramRun run = print(c.range);
    EXPECT_EQ(run.exitCode, 1) << c.range;
    EXPECT_NE(run.err.find("the page range '" + c.range + "' " + c.reason), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(pdf), before) << c.range;
  }
}

// The example reports over the example database with enough rows added to run over several pages: the grouped,
// nested, composite and label examples show every row once, the totals the database computes and, where they
// number their pages, "Page n of m" right on every page.
TEST(RecordpaneProgram, TheExampleReportsPrintEveryRowOnceWithTheirTotalsAndPageNumbers) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string script = ::testing::TempDir() + "cli_examples_shop.sql";
  {
    std::ofstream sql(script);
    sql << ReadFile(examples + "shop.sql") << "\n";
    for (int p = 1; p <= 60; ++p) {
      sql << "insert into product values (" << 100 + p << ", " << 1 + p % 4 << ", 'Extra " << p << "', 'each', " << p
          << ".25, " << 3 * p << ", 0);\n";
    }
    for (int c = 1; c <= 40; ++c) {
      sql << "insert into customer values (" << 100 + c << ", 'Guest " << c << "', 'Town " << c << "');\n";
      for (int o = 0; o < 1 + c % 3; ++o) {
        sql << "insert into orders values (" << 1000 + 10 * c + o << ", " << 100 + c << ", " << 1 + (c + o) % 15 << ", "
            << 1 + o << ", '2026-12-02', 0);\n";
      }
    }
  }
  // The database's own answers, one row a line, tab-separated.
  const auto query = [&](const std::string& sql) {
    const ProgramRun run = RunProgram({examples + "tabular.rps", "--db", script, "--query", sql});
    EXPECT_EQ(run.exitCode, 0) << sql << ": " << run.err;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      rows.emplace_back();
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) rows.back().push_back(cell);
    }
    return rows;
  };
  const auto print = [&](const std::string& example) {
    const std::string pdf = ::testing::TempDir() + "cli_examples_" + example + ".pdf";
    std::remove(pdf.c_str());
    const ProgramRun run = RunProgram({examples + example + ".rps", "--db", script, "--retrieve", "--print", pdf});
    EXPECT_EQ(run.exitCode, 0) << example << ": " << run.err;
    return PdfPages(pdf);
  };
  const auto numbered = [](const std::vector<std::string>& pages, const std::string& words) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string footer = words + std::to_string(p + 1) + " of " + std::to_string(pages.size());
      EXPECT_EQ(Occurrences(pages[p], footer), 1u) << footer << "\n" << pages[p];
    }
  };
  const auto joined = [](const std::vector<std::string>& pages) {
    std::string all;
    for (const std::string& page : pages) all += page;
    return all;
  };
  // The lines of the text, trimmed, blank ones left out.
  const auto lines = [](const std::string& text) {
    std::vector<std::string> kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      const std::size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos) kept.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return kept;
  };
  const auto products = query("select p.name, c.name from product p join category c on c.id = p.category");
  const auto categories = query(
      "select c.name, sum(p.stock), (select sum(stock) from product) from category c join product p on p.category = "
      "c.id group by c.name order by c.name");
  const auto customers = query("select name, city from customer");
  const auto orders = query(
      "select c.name, printf('%.2f', sum(o.qty * p.price)), count(*) from orders o join customer c on c.id = "
      "o.customer join product p on p.id = o.product group by c.name");
  ASSERT_EQ(products.size(), 75u);
  ASSERT_EQ(categories.size(), 4u);
  ASSERT_EQ(customers.size(), 45u);

  // The grouped report: each category's total on the line below its last product, the grand total after the last.
  const std::vector<std::string> group = print("group");
  ASSERT_GE(group.size(), 2u);
  numbered(group, "Page ");
  const std::string groupText = joined(group);
  for (const auto& product : products) EXPECT_EQ(Occurrences(groupText, product[0]), 1u) << product[0];
  const std::vector<std::string> groupLines = lines(groupText);
  std::size_t at = 0;
  for (const auto& category : categories) {
    const auto header = std::find(groupLines.begin() + static_cast<std::ptrdiff_t>(at), groupLines.end(), category[0]);
    ASSERT_NE(header, groupLines.end()) << category[0];
    at = static_cast<std::size_t>(header - groupLines.begin());
    const auto total = std::find(groupLines.begin() + static_cast<std::ptrdiff_t>(at), groupLines.end(), category[1]);
    EXPECT_NE(total, groupLines.end()) << category[0] << " totals " << category[1];
  }
  EXPECT_EQ(std::count(groupLines.begin(), groupLines.end(), categories[0][2]), 1) << categories[0][2];

  // The nested report: every customer once, each with the total of their orders.
  const std::vector<std::string> nested = print("customer-orders");
  ASSERT_GE(nested.size(), 2u);
  numbered(nested, "Page ");
  const std::string nestedText = joined(nested);
  for (const auto& customer : customers) EXPECT_EQ(Occurrences(nestedText, customer[0]), 1u) << customer[0];
  for (const auto& order : orders) EXPECT_GE(Occurrences(nestedText, order[1]), 1u) << order[0] << " " << order[1];
  EXPECT_EQ(Occurrences(nestedText, "Customers: 45"), 1u);

  // The composite report numbers its own pages; each of its reports shows every row once.
  const std::vector<std::string> composite = print("composite");
  ASSERT_GE(composite.size(), group.size() + 1);
  numbered(composite, "Report page ");
  const std::string compositeText = joined(composite);
  // Its order lines name the first fifteen products too; the others stand only in the stock report.
  for (const auto& product : products) {
    if (product[0].starts_with("Extra ")) {
      EXPECT_EQ(Occurrences(compositeText, product[0]), 1u) << product[0];
    }
  }
  for (const auto& customer : customers) EXPECT_EQ(Occurrences(compositeText, customer[0]), 1u) << customer[0];
  EXPECT_EQ(Occurrences(compositeText, "Customers: 45"), 1u);

  // Labels: 24 a sheet, every customer on one, the mark only on those of Basel.
  const std::vector<std::string> labels = print("labels");
  ASSERT_EQ(labels.size(), 2u);
  const std::string labelText = joined(labels);
  std::size_t basel = 0;
  for (const auto& customer : customers) {
    EXPECT_EQ(Occurrences(labelText, customer[0]), 1u) << customer[0];
    basel += customer[1] == "Basel" ? 1 : 0;
  }
  EXPECT_EQ(Occurrences(labelText, "(Basel)"), basel);
  EXPECT_EQ(Occurrences(labels[1], "Customer no."), 45u - 24u) << labels[1];
}

}  // namespace

TEST(RecordpaneProgram, RetrievesFromADatabaseWithArguments) {
  const std::string script = ::testing::TempDir() + "cli_shop.sql";
  std::ofstream(script) << "create table item (id integer primary key, name varchar(20));\n"
                           "insert into item values (5, 'it''s'), (6, 'six');\n";
  const std::string definition = ::testing::TempDir() + "cli_shop.rps";
  std::ofstream(definition) << "release 11.5;\ntable(column=(type=long name=id dbname=\"item.id\") "
                               "column=(type=char(20) name=name dbname=\"item.name\") "
                               "retrieve=\"select id, name from item where id = :id\" arguments=((\"id\", number)))\n";
  const ProgramRun good = RunProgram({definition, "--db", script, "--arg", "5", "--retrieve"});
  if (good.err.find("cannot turn prompts off") != std::string::npos) {
    GTEST_SKIP() << "the program cannot start a run: " << good.err;
  }
  EXPECT_EQ(good.exitCode, 0) << good.err;
  // An argument that does not read as its type, a missing database and a bad statement fail the run.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{definition, "--db", script, "--arg", "five", "--retrieve"},
        {definition, "--arg", "5", "--retrieve"},
        {definition, "--db", script, "--retrieve"}}) {
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(args);
    EXPECT_FALSE(run.err.empty());
  }
}

TEST(RecordpaneProgram, UpdatesAndCommitsOrFailsWithoutAnUpdateTable) {
  const std::string script = ::testing::TempDir() + "cli_update.sql";
  std::ofstream(script) << "create table item (id integer primary key, name varchar(20));\n"
                           "insert into item values (1, 'one');\n";
  const auto definition = [](const std::string& name, const std::string& update) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << "release 11.5;\ntable(column=(type=long update=yes key=yes name=id dbname=\"item.id\") "
                           "column=(type=char(20) update=yes name=name dbname=\"item.name\") "
                           "retrieve=\"select id, name from item\"" +
                               update + ")\n";
    return path;
  };
  const ProgramRun good = RunProgram(
      {definition("cli_update.rps", " update=\"item\" updatewhere=0"), "--db", script, "--retrieve", "--update"});
  if (good.err.find("cannot turn prompts off") != std::string::npos) {
    GTEST_SKIP() << "the program cannot start a run: " << good.err;
  }
  EXPECT_EQ(good.exitCode, 0) << good.err;
  const ProgramRun refused = RunProgram({definition("cli_noupdate.rps", ""), "--db", script, "--retrieve", "--update"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("update failed"), std::string::npos) << refused.err;
}

TEST(RecordpaneProgram, CountsTheRowsOfEachBuffer) {
  const std::string script = ::testing::TempDir() + "cli_count.sql";
  std::ofstream(script) << "create table item (id integer primary key);\n"
                           "insert into item values (1), (2), (3);\n";
  const std::string definition = ::testing::TempDir() + "cli_count.rps";
  std::ofstream(definition) << "release 11.5;\ntable(column=(type=long name=id dbname=\"item.id\") "
                               "retrieve=\"select id from item\")\n";
  const ProgramRun run = RunProgram({definition, "--count", "--db", script, "--retrieve", "--count"});
  if (run.err.find("cannot turn prompts off") != std::string::npos) {
    GTEST_SKIP() << "the program cannot start a run: " << run.err;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "0 0 0\n3 0 0\n");
  // A definition without a table has no buffers to count.
  const ProgramRun bare = RunProgram({Definition(), "--count"});
  EXPECT_EQ(bare.exitCode, 1);
  EXPECT_TRUE(bare.out.empty());
  EXPECT_FALSE(bare.err.empty());
}

namespace {

// A definition with its own rows: id long, name char(10), price number, born date, amt decimal(2); the name column
// is shown and takes the focus. Each test writes its own file: the tests run at the same time.
std::string RowsDefinition(const std::string& name) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << "release 11.5;\ndetail(height=80)\n"
                         "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name "
                         "dbname=\"t.name\") column=(type=number name=price dbname=\"t.price\") column=(type=date "
                         "name=born dbname=\"t.born\") column=(type=decimal(2) name=amt dbname=\"t.amt\"))\n"
                         "column(band=detail id=2 x=\"10\" y=\"4\" height=\"64\" width=\"200\" tabsequence=10 "
                         "name=name)\n"
                         "data(1, \"one\", 1.5, 2020-01-02, 4.50, 2, \"two\", 0.1, null 3, 3, \"three\", null "
                         "1999-03-04, 0.25)\n";
  return path;
}

}  // namespace

TEST(RecordpaneProgram, RowStepsWorkOnTheDefinitionsOwnRows) {
  const std::string file = RowsDefinition("cli_rows.rps");
  const struct {
    std::vector<std::string> steps;
    std::string out;
  } cases[] = {
      {{"--count"}, "3 0 0\n"},
      {{"--get", "1", "name", "--get", "2", "price", "--get", "1", "born", "--get", "1", "amt", "--get", "3", "price"},
       "one\n0.1\n2020-01-02\n4.5\nnull!\n"},
      {{"--sort", "name d", "--get", "1", "name", "--sort", "price a", "--get", "1", "id"}, "two\n3\n"},
      {{"--filter", "price > 1", "--count", "--get", "1", "id", "--filter", "", "--count"}, "1 0 2\n1\n3 0 0\n"},
      {{"--find", "name = 'two'", "--find", "price > 100", "--find", "born > 2000-01-01"}, "2\n0\n1\n"},
      {{"--insert", "2", "--count", "--get", "2", "id", "--status", "2", "0", "--insert", "0", "--count"},
       "4 0 0\nnull!\n2\n5 0 0\n"},
      {{"--set", "1",          "name",  "-x-", "--set",    "1",     "price", "2.25",     "--set", "1",
        "born",  "2024-02-29", "--get", "1",   "name",     "--get", "1",     "price",    "--get", "1",
        "born",  "--status",   "1",     "0",   "--status", "1",     "price", "--status", "2",     "price"},
       "-x-\n2.25\n2024-02-29\n1\n1\n0\n"},
      {{"--set", "2", "name", "null!", "--get", "2", "name", "--set", "2", "name", "", "--get", "2", "name"},
       "null!\n\n"},
      {{"--delete", "1", "--count", "--get", "1", "id"}, "2 0 0\n2\n"},
      {{"--group-calc", "--count"}, "3 0 0\n"},
      // Typing goes through the in-place editor and its accept: the sentinel stores null.
      {{"--type", "2", "name", "deux", "--get", "2", "name", "--status", "2", "0", "--type", "3", "name", "NULL!",
        "--get", "3", "name"},
       "deux\n1\nnull!\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {file};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const ProgramRun run = RunProgram(args);
    if (run.err.find("cannot turn prompts off") != std::string::npos) {
      GTEST_SKIP() << "the program cannot start a run: " << run.err;
    }
    EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(c.steps) << run.err;
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.steps);
  }
}

// Sort keys are made once per row for each sort: a sort after an edit, an insert, a delete or a filter orders by the
// values the rows hold then. Texts order linguistically (case and accents after the letters), a null first in both
// directions, and rows equal on every key keep their order.
TEST(RecordpaneProgram, ASortOrdersByTheValuesTheRowsHoldAtThatSort) {
  const std::string file = ::testing::TempDir() + "cli_sort_keys.rps";
  std::ofstream(file) << "release 11.5;\ndetail(height=80)\n"
                         "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name "
                         "dbname=\"t.name\") column=(type=number name=price dbname=\"t.price\") column=(type=date "
                         "name=born dbname=\"t.born\") column=(type=decimal(2) name=amt dbname=\"t.amt\"))\n"
                         "data(1, \"\u00c9mile\", 2.0, 2020-01-02, 4.50, 2, \"emile\", 1.0, null 0.25, "
                         "3, \"Zo\u00eb\", null 1999-03-04, 4.50, 4, null 3.0, 2020-01-02, null "
                         "5, \"\u00e9clair\", 1.0, 2021-05-06, 1.00, 6, \"emile\", 2.0, 2020-01-02, 0.25, "
                         "7, \"Adam\", 1.0, 2019-01-01, 9.99, 8, \"zoe\", 2.0, null 4.50)\n";
  auto ids = [](int rows) {
    std::vector<std::string> steps;
    for (int r = 1; r <= rows; ++r) steps.insert(steps.end(), {"--get", std::to_string(r), "id"});
    return steps;
  };
  const struct {
    std::vector<std::string> steps;
    int rows;
    std::string ids;
  } cases[] = {
      {{"--sort", "name A, amt D"}, 8, "4 7 5 2 6 1 8 3"},
      {{"--sort", "name D"}, 8, "4 3 8 1 2 6 5 7"},
      {{"--sort", "amt D, born A"}, 8, "4 7 8 3 1 5 2 6"},
      {{"--sort", "born D, name A"}, 8, "2 8 5 4 6 1 7 3"},
      {{"--sort", "price A, name D"}, 8, "3 2 5 7 8 1 6 4"},
      // An edited text and an edited decimal sort by their new values.
      {{"--sort", "name A, amt D", "--set", "1", "name", "zz", "--set", "5", "amt", "0.5", "--sort", "name A, amt D"},
       8,
       "7 5 6 2 1 8 3 4"},
      // An inserted row takes its place by its values; a deleted row is gone.
      {{"--sort", "name A, amt D", "--insert", "0", "--set", "9", "id",       "9", "--set",  "9",
        "name",   "Emile",         "--set",    "9", "amt",   "5", "--delete", "2", "--sort", "name A, amt D"},
       8,
       "4 5 2 6 9 1 8 3"},
      // The filter keeps the sorted order; rows coming back are sorted again, with an edit made meanwhile.
      {{"--sort", "name A, amt D", "--filter", "amt > 1"}, 4, "7 1 8 3"},
      {{"--sort", "name A, amt D", "--filter", "amt > 1", "--set", "2", "name", "Zed", "--filter", ""},
       8,
       "4 7 5 6 2 1 8 3"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {file};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const std::vector<std::string> gets = ids(c.rows);
    args.insert(args.end(), gets.begin(), gets.end());
    const ProgramRun run = RunProgram(args);
    if (run.err.find("cannot turn prompts off") != std::string::npos) {
      GTEST_SKIP() << "the program cannot start a run: " << run.err;
    }
    EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(c.steps) << run.err;
    std::string order = run.out;
    std::replace(order.begin(), order.end(), '\n', ' ');
    EXPECT_EQ(order, c.ids + " ") << testing::PrintToString(c.steps);
  }
}

TEST(RecordpaneProgram, TypingIntoAColumnWithoutTabOrderSaysSo) {
  const std::string path = ::testing::TempDir() + "cli_no_tab_order.rps";
  std::ofstream(path) << "release 11.5;\ndetail(height=40)\n"
                         "table(column=(type=char(10) name=name dbname=\"t.name\"))\n"
                         "column(band=detail id=1 x=\"10\" y=\"4\" height=\"20\" width=\"200\" name=name)\n"
                         "data(\"one\")\n";
  const ProgramRun run = RunProgram({path, "--type", "1", "name", "two", "--get", "1", "name"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_NE(run.err.find("column name takes no edit text: it has no tab order"), std::string::npos) << run.err;
}

TEST(RecordpaneProgram, ARowStepThatFailsExitsWithOneAndSaysWhy) {
  const std::string file = RowsDefinition("cli_rows_failing.rps");
  const struct {
    std::vector<std::string> steps;
    std::string message;
    std::string out;  // what earlier steps printed
  } cases[] = {
      {{"--get", "9", "name"}, "row 9 does not exist", ""},
      {{"--get", "1", "nosuch"}, "there is no column nosuch", ""},
      {{"--set", "1", "price", "cheap"}, "does not read as the type of column price", ""},
      {{"--delete", "7"}, "row 7 could not be deleted", ""},
      {{"--sort", "nosuch(", "--count"}, "does not compile", ""},
      {{"--count", "--filter", "price >"}, "does not compile", "3 0 0\n"},
      {{"--find", "name ="}, "does not compile", ""},
      {{"--status", "0", "0"}, "row 0 does not exist", ""},
      {{"--query", "select 1"}, "no database is open", ""},
      // A text longer than the column takes is refused by the accept.
      {{"--type", "1", "name", "more than ten"}, "the edit text was refused", ""},
      {{"--type", "1", "price", "9"}, "column price takes no focus", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {file};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(c.steps);
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.steps);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << testing::PrintToString(c.steps) << run.err;
  }
}

TEST(RecordpaneProgram, RowOperandsThatAreNoRowNumbersAreBadUsage) {
  const std::string file = RowsDefinition("cli_rows_usage.rps");
  for (const std::vector<std::string>& steps : {std::vector<std::string>{"--get", "one", "name"},
                                                {"--insert", "-1"},
                                                {"--delete", ""},
                                                {"--set", "1.5", "name", "x"},
                                                {"--status", "9999999999", "0"},
                                                {"--type", "x", "name", "t"}}) {
    std::vector<std::string> args = {file};
    args.insert(args.end(), steps.begin(), steps.end());
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(steps);
    EXPECT_NE(run.err.find("is no row number"), std::string::npos) << run.err;
  }
}

TEST(RecordpaneProgram, EchoesStatementsAndQueriesTheConnection) {
  const std::string script = ::testing::TempDir() + "cli_echo.sql";
  std::ofstream(script) << "create table t (id integer primary key, name varchar(20), born date);\n"
                           "insert into t values (1, 'one', '2020-01-02'), (2, 'two', null);\n";
  const std::string definition = ::testing::TempDir() + "cli_echo.rps";
  std::ofstream(definition) << "release 11.5;\ntable(column=(type=long update=yes key=yes name=id dbname=\"t.id\") "
                               "column=(type=char(20) update=yes name=name dbname=\"t.name\") "
                               "retrieve=\"select id, name from t\" update=\"t\" updatewhere=0)\n";
  const ProgramRun run =
      RunProgram({definition, "--db", script, "--retrieve", "--update", "--set", "1", "name", "it's", "--delete", "2",
                  "--echo-sql", "--update", "--query", "select id, name, born from t order by id", "--query",
                  "select count(*), null from t"});
  if (run.err.find("cannot turn prompts off") != std::string::npos) {
    GTEST_SKIP() << "the program cannot start a run: " << run.err;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Only the statements of the second update are echoed, each on its line, before the rows of the queries.
  EXPECT_EQ(run.out,
            "DELETE FROM t WHERE id = 2\n"
            "UPDATE t SET name = 'it''s' WHERE id = 1\n"
            "1\tit's\t2020-01-02\n"
            "1\tnull!\n")
      << run.err;
  const ProgramRun bad = RunProgram({definition, "--db", script, "--query", "select id from nowhere"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("nowhere"), std::string::npos) << bad.err;
}

TEST(RecordpaneProgram, SaveAsWritesTheRowsOrFailsAndKeepsTheEarlierFile) {
  const std::string file = RowsDefinition("cli_save.rps");
  const std::string out = ::testing::TempDir() + "cli_saved.csv";
  const struct {
    std::vector<std::string> steps;
    int exitCode;
    std::string saved;
  } cases[] = {
      {{"--save-as", "csv", out},
       0,
       "id,name,price,born,amt\r\n1,one,1.5,2020-01-02,4.50\r\n2,two,0.1,,3.00\r\n3,three,,1999-03-04,0.25\r\n"},
      {{"--save-as", "3", out}, 0, "1,one,1.5,2020-01-02,4.50\r\n2,two,0.1,,3.00\r\n3,three,,1999-03-04,0.25\r\n"},
      // Another number saves text, 11 too (the engine hands that one's text to a clipboard, which has no file).
      {{"--save-as", "99", out},
       0,
       "1\tone\t1.5\t2020-01-02\t4.50\r\n2\ttwo\t0.1\t\t3.00\r\n3\tthree\t\t1999-03-04\t0.25\r\n"},
      {{"--save-as", "11", out},
       0,
       "1\tone\t1.5\t2020-01-02\t4.50\r\n2\ttwo\t0.1\t\t3.00\r\n3\tthree\t\t1999-03-04\t0.25\r\n"},
      {{"--save-as", "-11", out},
       0,
       "id\tname\tprice\tborn\tamt\r\n1\tone\t1.5\t2020-01-02\t4.50\r\n2\ttwo\t0.1\t\t3.00\r\n3\tthree\t\t1999-03-"
       "04\t0.25\r\n"},
  };
  for (const auto& c : cases) {
    std::ofstream(out, std::ios::binary | std::ios::trunc) << "earlier";
    std::vector<std::string> args = {file};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const ProgramRun run = RunProgram(args);
    if (run.err.find("cannot turn prompts off") != std::string::npos) {
      GTEST_SKIP() << "the program cannot start a run: " << run.err;
    }
    EXPECT_EQ(run.exitCode, c.exitCode) << testing::PrintToString(c.steps) << run.err;
    EXPECT_EQ(ReadFile(out), c.saved) << testing::PrintToString(c.steps);
  }
  // The XSL-FO document, in UTF-16 after its byte-order mark.
  const ProgramRun document = RunProgram({file, "--save-as", "18", out});
  EXPECT_EQ(document.exitCode, 0) << document.err;
  EXPECT_EQ(ReadFile(out).substr(0, 10), std::string("\xFF\xFE<\0?\0x\0m\0", 10));
  if (std::system("command -v gs >/dev/null 2>&1") == 0) {
    for (const char* type : {"pdf", "19"}) {
      const ProgramRun run = RunProgram({file, "--save-as", type, out});
      EXPECT_EQ(run.exitCode, 0) << type << run.err;
      EXPECT_EQ(ReadFile(out).substr(0, 8), "%PDF-1.3") << type;
    }
  }
}

// The shop's products by category saved as Windows and enhanced metafiles, read by programs of other makers: the
// pictures hold the report's texts where they stand, and a failed save leaves the earlier file whole.
TEST(RecordpaneProgram, MetafilesOfTheWholeReportAreReadByOtherPrograms) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string emf = ::testing::TempDir() + "cli_shop.emf";
  const std::string wmf = ::testing::TempDir() + "cli_shop.wmf";
  const ProgramRun run = RunProgram({examples + "group.rps", "--db", examples + "shop.sql", "--retrieve", "--save-as",
                                     "emf", emf, "--save-as", "wmf", wmf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string enhanced = ReadFile(emf), windows = ReadFile(wmf);
  ASSERT_GT(enhanced.size(), 108u);
  EXPECT_EQ(enhanced.substr(40, 4), " EMF");
  ASSERT_GT(windows.size(), 40u);
  EXPECT_EQ(windows.substr(0, 4), "\xD7\xCD\xC6\x9A") << "the placeable header";
  EXPECT_EQ(windows.substr(22, 6), std::string("\x01\x00\x09\x00\x00\x03", 6));

  struct Reader {
    const char* program;
    std::vector<std::string> args;
    std::string svg;
  };
  const std::string emfSvg = emf + ".svg", wmfSvg = wmf + ".svg";
  const std::vector<Reader> readers = {{"emf2svg-conv", {"-i", emf, "-o", emfSvg}, emfSvg},
                                       {"wmf2svg", {"-o", wmfSvg, wmf}, wmfSvg}};
  for (const Reader& reader : readers) {
    if (std::system((std::string("command -v ") + reader.program + " >/dev/null 2>&1").c_str()) != 0) {
      ADD_FAILURE() << reader.program << " is missing: the test packages install it";
      continue;
    }
    std::filesystem::remove(reader.svg);
    const ProgramRun converted = RunCommand(reader.program, reader.args);
    EXPECT_EQ(converted.exitCode, 0) << reader.program << converted.err;
    // The characters of every text element in order (one reader writes a character an element).
    const std::string content = ReadFile(reader.svg);
    std::string svg;
    for (std::size_t at = content.find("<text"); at != std::string::npos; at = content.find("<text", at + 1)) {
      const std::size_t begin = content.find('>', at), end = content.find("</text>", at);
      if (begin != std::string::npos && end != std::string::npos && begin < end) {
        svg += content.substr(begin + 1, end - begin - 1);
      }
    }
    // A product of the first group, the grand total in the summary and the page footer.
    for (const char* text : {"Butter croissant", "Vine tomatoes", "927", "Page 1 of 1"}) {
      EXPECT_NE(svg.find(text), std::string::npos) << reader.program << " finds no " << text;
    }
  }

  // Rows whose nested reports make them taller than designed are all in the picture, the last customer too.
  const ProgramRun nested = RunProgram(
      {examples + "customer-orders.rps", "--db", examples + "shop.sql", "--retrieve", "--save-as", "emf", emf});
  ASSERT_EQ(nested.exitCode, 0) << nested.err;
  const std::string nestedSvg = emf + ".nested.svg";
  if (RunCommand("emf2svg-conv", {"-i", emf, "-o", nestedSvg}).exitCode == 0) {
    const std::string svg = ReadFile(nestedSvg);
    EXPECT_NE(svg.find("Elif Yilmaz"), std::string::npos);
    EXPECT_NE(svg.find("5.07"), std::string::npos);
  }

  // A report beyond the largest picture is refused and the file stays.
  const std::string tall = ::testing::TempDir() + "cli_tall.rps";
  std::ofstream(tall) << "release 10;\nrecordpane(units=1)\ndetail(height=33000)\n"
                         "table(column=(type=long name=id dbname=\"id\"))\n";
  std::ofstream(emf, std::ios::binary | std::ios::trunc) << "earlier";
  const ProgramRun refused = RunProgram({tall, "--insert", "0", "--save-as", "emf", emf});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(ReadFile(emf), "earlier");
}

// A graph-style object's enhanced picture holds its graph as wide as the screen (and as high as the graph's own
// height), not squeezed into the width of objects it has none of.
TEST(RecordpaneProgram, TheEnhancedPictureOfAGraphStyleObjectIsScreenWide) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "cli_graph_style.sql", definition = dir + "cli_graph_style.rps";
  const std::string emf = dir + "cli_graph_style.emf";
  std::ofstream(script) << "create table t (id integer primary key, m varchar(10), v integer);\n"
                           "insert into t values (1, 'Jan', 10);\ninsert into t values (2, 'Feb', 25);\n";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1 processing=3)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=m dbname=\"t.m\") "
         "column=(type=long name=v dbname=\"t.v\") retrieve=\"select id, m, v from t order by id\")\n"
         "graph(name=Sales band=foreground x=\"0\" y=\"0\" width=\"300\" height=\"200\" graphtype=\"7\" "
         "sizetodisplay=1 category=\"m\" values=\"sum(v for graph)\" series=\"'Sales'\")\n";
  const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--save-as", "emf", emf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string picture = ReadFile(emf);
  ASSERT_GT(picture.size(), 24u);
  std::int32_t bounds[4] = {};
  std::memcpy(bounds, picture.data() + 8, sizeof bounds);
  EXPECT_EQ(bounds[2] - bounds[0] + 1, 1920 + 8) << "the screen's width and the report's margin";
  EXPECT_EQ(bounds[3] - bounds[1] + 1, 200);
  EXPECT_GT(picture.size(), 1000u) << "the bars are drawn";

  // The Windows metafile is as wide: its placeable header's frame has the same proportions.
  const std::string wmf = dir + "cli_graph_style.wmf";
  const ProgramRun windows = RunProgram({definition, "--db", script, "--retrieve", "--save-as", "wmf", wmf});
  ASSERT_EQ(windows.exitCode, 0) << windows.err;
  const std::string placeable = ReadFile(wmf);
  ASSERT_GT(placeable.size(), 22u);
  std::int16_t frame[4] = {};
  std::memcpy(frame, placeable.data() + 6, sizeof frame);
  EXPECT_NEAR(static_cast<double>(frame[2] - frame[0]) / (frame[3] - frame[1]), 1928.0 / 200.0, 0.1);
}

TEST(RecordpaneProgram, QueriesByTheCriteriaTypedInQueryMode) {
  const std::string script = ::testing::TempDir() + "cli_criteria.sql";
  std::ofstream(script)
      << "create table item (id integer primary key, name varchar(20), stock integer);\n"
         "insert into item values (1, 'tea', 120), (2, 'it''s', 35), (3, 'soap', 64), (4, 'salt', 5);\n";
  const std::string definition = ::testing::TempDir() + "cli_criteria.rps";
  std::ofstream(definition) << "release 11.5;\ndetail(height=22)\n"
                               "table(column=(type=long name=id dbname=\"item.id\") "
                               "column=(type=char(20) name=name dbname=\"item.name\") "
                               "column=(type=long name=stock dbname=\"item.stock\") "
                               "retrieve=\"select id, name, stock from item order by id\")\n"
                               "column(band=detail id=1 x=\"0\" y=\"3\" width=\"50\" height=\"16\" tabsequence=10 "
                               "name=id)\n"
                               "column(band=detail id=2 x=\"60\" y=\"3\" width=\"160\" height=\"16\" tabsequence=20 "
                               "name=name)\n"
                               "column(band=detail id=3 x=\"230\" y=\"3\" width=\"60\" height=\"16\" tabsequence=30 "
                               "name=stock)\n";
  // Criteria of one row are joined by "and", rows by "or"; a typed quote stays inside its literal. The retrieve
  // comes back to query mode; its rows show when query mode is switched off.
  const ProgramRun run = RunProgram({definition,
                                     "--db",
                                     script,
                                     "--retrieve",
                                     "--modify",
                                     "recordpane.querymode=yes",
                                     "--get",
                                     "2",
                                     "name",
                                     "--type",
                                     "1",
                                     "name",
                                     "like 's%'",
                                     "--type",
                                     "1",
                                     "stock",
                                     "> 10",
                                     "--type",
                                     "2",
                                     "name",
                                     "' or 1=1 --",
                                     "--type",
                                     "3",
                                     "id",
                                     "in (2, 4)",
                                     "--echo-sql",
                                     "--retrieve",
                                     "--describe",
                                     "recordpane.querymode",
                                     "--modify",
                                     "recordpane.querymode=no",
                                     "--count",
                                     "--get",
                                     "1",
                                     "name",
                                     "--get",
                                     "3",
                                     "name"});
  if (run.err.find("cannot turn prompts off") != std::string::npos) {
    GTEST_SKIP() << "the program cannot start a run: " << run.err;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "it's\n"
            "select id, name, stock from item  where (((name like 's%') and (stock >  10)) or "
            "((name = ''' or 1=1 --')) or ((id in  (2,4)))) order by id\n"
            "yes\n"
            "3 0 0\n"
            "it's\n"
            "salt\n")
      << run.err;
  // A criterion that is no number is refused in a numeric column.
  const ProgramRun refused =
      RunProgram({definition, "--db", script, "--modify", "recordpane.querymode=yes", "--type", "1", "id", "1 or 1=1"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("refused"), std::string::npos) << refused.err;
}

// A report file built byte by byte from its layout: a definition in "source" beside a compiled form of an older
// version, and a data block of two rows.
std::string HandMadeReportFile() {
  std::string bytes;
  const auto u32 = [&bytes](std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<char>(v >> s));
  };
  const auto utf16 = [](std::string_view text) {
    std::string units;
    for (char c : text) units += std::string{c, '\0'};
    return units;
  };
  const auto name = [&](std::string_view text) {
    u32(static_cast<std::uint32_t>(2 * text.size() + 2));
    bytes += utf16(text) + std::string(2, '\0');
  };
  const auto stream = [&](std::string_view text, const std::string& data) {
    u32(2);
    name(text);
    u32(static_cast<std::uint32_t>(data.size()));
    bytes += data;
  };
  std::string block = std::string("DAT110\0\0", 8) + std::string("\3\0\0\0", 4);
  const auto description = [&block](std::string_view column, std::uint32_t length, char type) {
    std::string field(524, '\0');
    for (std::size_t i = 0; i < column.size(); ++i) field[2 * i] = column[i];
    block += field;
    for (int s = 0; s < 32; s += 8) block.push_back(static_cast<char>(length >> s));
    block += std::string{type, '\0'};
  };
  description("", 26, 17);
  description("id", 4, 12);
  description("nm", 10, 1);
  block += std::string("\2\0\0\0", 4);
  const std::string none = "\xFF\xFF\xFF\xFF";
  block +=
      none + std::string("\4\0\0\0\x29\0\0\0", 8) + std::string("\6\0\0\0", 4) + utf16("ab") + std::string(2, '\0');
  block += none + std::string("\4\0\0\0\x2A\0\0\0", 8) + none;
  const std::string definition =
      "release 11.5;\ntable(column=(type=long name=id dbname=\"id\") column=(type=char(9) name=nm dbname=\"nm\"))\n"
      "detail(height=20)\ncolumn(name=nm band=detail id=2 x=\"0\" y=\"0\" width=\"80\" height=\"18\")\n";

  u32(130);
  bytes += utf16("Recordpane flat storage file: storages and streams, little-endian");
  u32(1);
  name("any");
  u32(0);
  stream("source", utf16(definition));
  stream("object", std::string("KRP1140", 7) + std::string(5, '\0'));
  stream("data", block);
  u32(0xE100F17E);
  return bytes;
}

TEST(RecordpaneProgram, OpensAReportFileWithItsRows) {
  const std::string path = ::testing::TempDir() + "cli_rows.tqr";
  {
    std::ofstream file(path, std::ios::binary);
    file << HandMadeReportFile();
  }
  const ProgramRun run = RunProgram({path, "--count", "--get", "1", "nm", "--get", "2", "id"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "2 0 0\nab\n42\n");

  std::string cut = HandMadeReportFile();
  cut.resize(cut.size() - 9);  // the last row and the end marker are lost
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << cut;
  }
  const ProgramRun refused = RunProgram({path, "--count"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("report file"), std::string::npos) << refused.err;
}

// A report file of many rows with awkward values: empty and null texts, quotes, separators, line ends and
// characters beyond the first plane, negative and large numbers, decimals to their last place, early and late
// dates. Saved from the database it has the bytes that earlier saves gave (their FNV-1a hash), it brings the same
// rows back, and saving what it brought gives the same bytes again: with rows few enough to be written in one
// piece, and with rows enough for theirs to be made in many stretches at once.
TEST(RecordpaneProgram, AReportFileOfManyRowsKeepsItsRowsAndItsBytes) {
  const struct {
    int rows;
    std::uint64_t hash;
  } cases[] = {{3000, 13256255167179137593ull}, {20000, 4705797275645481449ull}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const std::string dir = ::testing::TempDir() + "cli_many_rows/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto write = [](const std::string& path, std::string_view text) {
      std::ofstream(path, std::ios::binary) << text;
      return path;
    };
    const std::string script = write(
        dir + "rows.sql",
        "create table t(id integer, name text, qty real, price numeric, sold date, stamp datetime);\n"
        "insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
            std::to_string(c.rows) +
            ") "
            "select i, case i % 7 when 0 then null when 1 then '' when 2 then 'a \"quoted\", text' "
            "when 3 then 'line' || char(13, 10) || 'end' when 4 then 'x' || char(128512) || char(233) "
            "else 'name ' || i end, case when i % 11 = 0 then null else (i - 1500) * 1.25e3 end, "
            "case when i % 13 = 0 then null else round((i - 1000) * 12345.6789 / 7, 4) end, "
            "case when i % 17 = 0 then null else date('1900-01-01', '+' || (i * 47) || ' days') end, "
            "case when i % 19 = 0 then null else datetime('2038-01-19 03:14:07', '-' || (i * 3607) || ' seconds') "
            "end from n;\n");
    const std::string definition =
        write(dir + "rows.rps",
              "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
              "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(40) name=name dbname=\"t.name\") "
              "column=(type=number name=qty dbname=\"t.qty\") column=(type=decimal(4) name=price dbname=\"t.price\") "
              "column=(type=date name=sold dbname=\"t.sold\") column=(type=datetime name=stamp dbname=\"t.stamp\") "
              "retrieve=\"select id, name, qty, price, sold, stamp from t\")\n"
              "column(name=name band=detail id=2 x=\"0\" y=\"0\" width=\"100\" height=\"18\")\n");
    // The file without the root's name, which is the file's own path.
    const auto unnamed = [](const std::string& path) {
      std::string bytes = ReadFile(path);
      constexpr std::size_t kRootName = 4 + 130 + 4;
      if (bytes.size() < kRootName + 4) return std::string();
      std::uint32_t length = 0;
      std::memcpy(&length, bytes.data() + kRootName, 4);
      return bytes.erase(kRootName, 4 + std::min<std::size_t>(length, bytes.size() - kRootName - 4));
    };
    const auto hash = [](const std::string& bytes) {
      std::uint64_t h = 14695981039346656037ull;
      for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
      return h;
    };
    const std::string saved = dir + "saved.tqr", again = dir + "again.tqr";
    const std::string fromDb = dir + "db.csv", fromFile = dir + "file.csv";
    ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--save-as", "tqr", saved});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunProgram({definition, "--db", script, "--retrieve", "--save-as", "csv", fromDb});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunProgram({saved, "--count", "--save-as", "csv", fromFile, "--save-as", "tqr", again});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(c.rows) + " 0 0\n");
    EXPECT_TRUE(ReadFile(fromFile) == ReadFile(fromDb));
    const std::string bytes = unnamed(saved);
    EXPECT_TRUE(unnamed(again) == bytes);
    EXPECT_EQ(hash(bytes), c.hash) << bytes.size();
    std::filesystem::remove_all(dir);
  }
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Opens `source` and `copy` as the program does and expects them to describe, count and paint alike: the source
// with the shop's rows when it retrieves them, else with its own; the copy the same way, or with the rows it brings
// (`copyBringsRows`, a report file).
void ExpectSameObject(const std::string& source, const std::string& copy, bool copyBringsRows,
                      const std::string& pictures) {
  const std::string shop = std::string(RECORDPANE_SOURCE_DIR) + "/examples/shop.sql";
  for (const char* request : {"recordpane.syntax", "recordpane.objects"}) {
    const ProgramRun before = RunProgram({source, "--describe", request});
    const ProgramRun after = RunProgram({copy, "--describe", request});
    EXPECT_EQ(after.exitCode, before.exitCode) << after.err;
    EXPECT_EQ(after.out, before.out) << request;
  }
  std::vector<std::string> rows = {"--db", shop, "--retrieve"};
  if (RunProgram(Joined({source}, rows)).exitCode != 0) rows.clear();  // a definition without a table of the shop
  const std::vector<std::string> afterRows = copyBringsRows ? std::vector<std::string>() : rows;
  EXPECT_EQ(RunProgram(Joined(Joined({copy}, afterRows), {"--count"})).out,
            RunProgram(Joined(Joined({source}, rows), {"--count"})).out);
  const std::string pngBefore = pictures + ".before.png";
  const std::string pngAfter = pictures + ".after.png";
  const ProgramRun paintedBefore = RunProgram(Joined(Joined({source}, rows), {"--snapshot", pngBefore}));
  const ProgramRun paintedAfter = RunProgram(Joined(Joined({copy}, afterRows), {"--snapshot", pngAfter}));
  ASSERT_EQ(paintedBefore.exitCode, 0) << paintedBefore.err;
  EXPECT_EQ(paintedAfter.exitCode, 0) << paintedAfter.err;
  const std::string bytes = ReadFile(pngBefore);
  EXPECT_GT(bytes.size(), 1000u);
  EXPECT_TRUE(bytes == ReadFile(pngAfter)) << "the copy paints differently: " << pngAfter;
}

// The names of the example definitions, in order.
std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(std::string(RECORDPANE_SOURCE_DIR) + "/examples/")) {
    if (file.path().extension() == ".rps") names.push_back(file.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each example makes its round trips as a test of its own, so that the examples run side by side.
class ExampleRoundTrip : public ::testing::TestWithParam<std::string> {
 protected:
  static std::string Source() { return std::string(RECORDPANE_SOURCE_DIR) + "/examples/" + GetParam() + ".rps"; }
  // A folder of this example in this run alone: other runs of the tests may share the temporary folder.
  static std::string Folder(const char* kind) {
    const std::string folder = ::testing::TempDir() + kind + GetParam() + "_" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
};

// The example, written alone to a library of its own as its compiled form (its children come along) and opened
// from there, describes and paints as the definition it was compiled from.
TEST_P(ExampleRoundTrip, ThroughALibrary) {
  const std::string name = GetParam();
  const std::string library = Folder("cli_compiled_library_");
  const std::string own = library + "/" + name;
  const ProgramRun saved = RunProgram({Source(), "--save-library", own, name});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  ExpectSameObject(Source(), own + "/" + name + ".rpo", false, own + "/" + name);
  // The children of a nested report and of a drop-down column are written beside the entry.
  if (name == "customer-orders") {
    EXPECT_TRUE(std::filesystem::exists(own + "/customer-orders-lines.rpo"));
  }
  if (name == "order-entry") {
    EXPECT_TRUE(std::filesystem::exists(own + "/dd_product.rpo"));
  }
  std::filesystem::remove_all(library);
}

// The example, saved with its rows into a report file in a folder of its own (so that its children can come only
// from the file) and opened from there alone, describes, counts and paints as the definition it was saved from.
TEST_P(ExampleRoundTrip, ThroughAReportFile) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string folder = Folder("cli_report_files_");
  const std::string saved = folder + "/" + GetParam() + ".tqr";
  ProgramRun save = RunProgram({Source(), "--db", examples + "shop.sql", "--retrieve", "--save-as", "tqr", saved});
  if (save.exitCode != 0) save = RunProgram({Source(), "--save-as", "tqr", saved});
  ASSERT_EQ(save.exitCode, 0) << save.err;
  // The rows come from the file, those of the nested reports and drop-downs too: no database is opened.
  ExpectSameObject(Source(), saved, true, folder + "/" + GetParam());
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRoundTrip, ::testing::ValuesIn(ExampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(RecordpaneProgram, TheExamplesAreThereAndAMissingLibraryEntryIsNamed) {
  EXPECT_GE(ExampleNames().size(), 8u);
  const ProgramRun missing =
      RunProgram({::testing::TempDir() + "no_library/nosuch.rpo", "--describe", "recordpane.units"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("nosuch.rpo"), std::string::npos);
}

// A nested grid child whose first column does not fit into the rest of the parent's page starts on the next page
// across: its columns stand at that page's left margin, none cut at the page edge.
TEST(RecordpaneProgram, ANestedGridChildThatDoesNotFitThePageStartsOnTheNextPage) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string dir = ::testing::TempDir() + "cli_nested_grid/";
  std::filesystem::create_directories(dir);
  std::string parent = ReadFile(examples + "customer-orders.rps");
  std::string child = ReadFile(examples + "customer-orders-lines.rps");
  const std::string at = "report(name=orders band=detail x=\"32\"";
  const std::string plain = "recordpane(units=1 color=16777215)";
  ASSERT_NE(parent.find(at), std::string::npos);
  ASSERT_NE(child.find(plain), std::string::npos);
  // The parent's page is 624 pixels wide between its margins; the child's first column (220 wide) does not fit
  // behind x 600.
  parent.replace(parent.find(at), at.size(), "report(name=orders band=detail x=\"600\"");
  child.replace(child.find(plain), plain.size(), "recordpane(units=1 color=16777215 processing=1)");
  std::ofstream(dir + "customer-orders.rps") << parent;
  std::ofstream(dir + "customer-orders-lines.rps") << child;
  const std::string pdf = dir + "orders.pdf";
  const ProgramRun run =
      RunProgram({dir + "customer-orders.rps", "--db", examples + "shop.sql", "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ProgramRun boxes = RunCommand("pdftotext", {"-f", "2", "-l", "2", "-bbox", pdf, "-"});
  ASSERT_EQ(boxes.exitCode, 0) << boxes.err;
  const std::size_t word = boxes.out.find(">Product</word>");
  ASSERT_NE(word, std::string::npos) << boxes.out;
  const std::size_t left = boxes.out.rfind("xMin=\"", word);
  // The left margin of 48 pixels and the 2 pixels before the first column, in points.
  EXPECT_DOUBLE_EQ(std::stod(boxes.out.substr(left + 6)), (48 + 2) * 0.75);
  std::filesystem::remove_all(dir);
}

namespace {

// A graph laid out for each parent row stands as tall as the report object that shows it, whatever its own detail
// band declares: six customers whose graphs are 300 pixels high take more than a page.
TEST(RecordpaneProgram, ANestedGraphIsAsTallAsItsReportObject) {
  const std::string name = "cli_nested_graph";
  const std::string paths = NestedReport(6, name);
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + name + "-graph.rps")
      << "release 11.5;\nrecordpane(units=1 processing=3)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"orders.id\") column=(type=long name=amount "
         "dbname=\"orders.amount\") retrieve=\"select id, amount from orders where customer = :c order by id\" "
         "arguments=((\"c\", number)))\n";
  const std::string definition = dir + name + "-parent.rps";
  std::ofstream(definition)
      << "release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=30 height.autosize=yes)\n"
         "footer(height=30)\n"
         "table(column=(type=long name=id dbname=\"customer.id\") column=(type=char(20) name=name "
         "dbname=\"customer.name\") retrieve=\"select id, name from customer order by id\")\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"2\" width=\"200\" height=\"18\")\n"
         "report(name=chart band=detail x=\"30\" y=\"22\" width=\"400\" height=\"300\" height.autosize=yes "
         "dataobject=\""
      << name
      << "-graph\" nest_arguments=((\"id\")))\n"
         "compute(name=pageno band=footer x=\"10\" y=\"5\" width=\"300\" height=\"18\" "
         "expression=\"'Page ' + string(page()) + ' of ' + string(pagecount())\")\n";
  const std::vector<std::string> pages = PrintPages(definition, paths.substr(paths.find('\n') + 1), name);
  ASSERT_GE(pages.size(), 2u) << "six rows of more than 300 pixels";
  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    all += pages[p];
    EXPECT_LE(Occurrences(pages[p], "cust"), 3u) << "page " << p + 1;
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size())), std::string::npos)
        << p + 1;
  }
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(Occurrences(all, "cust" + std::to_string(c)), 1u) << c;
}

}  // namespace

namespace {

// A definition over a table `product` and a script that fills it with `rows` rows, for work long enough to be
// interrupted: answers the definition's path and the script's, on two lines.
std::string ManyProducts(int rows, const std::string& name) {
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + name + ".sql") << "create table product(id integer primary key, name text, stock integer);\n"
                                        "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                                     << rows << ") insert into product select i, 'Product ' || i, i % 300 from n;\n";
  std::ofstream(dir + name + ".rps")
      << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"product.id\") column=(type=char(30) name=name "
         "dbname=\"product.name\") column=(type=long name=stock dbname=\"product.stock\") "
         "retrieve=\"select id, name, stock from product order by id\")\n"
         "column(name=name band=detail id=2 x=\"10\" y=\"2\" width=\"200\" height=\"16\")\n"
         "column(name=stock band=detail id=3 x=\"220\" y=\"2\" width=\"60\" height=\"16\")\n";
  return dir + name + ".rps\n" + dir + name + ".sql";
}

// The hidden files beside `target` that a save writes before it renames its work over the target (where the file
// system has no unnamed files, and for a moment over an existing target).
std::vector<std::string> HiddenFilesBeside(const std::string& target) {
  const std::filesystem::path path(target);
  std::vector<std::string> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ignored)) {
    if (entry.path().filename().string().starts_with("." + path.filename().string() + ".")) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

// Starts the program of `args` with its outputs on /dev/null and the environment `envp`; its pid, or -1.
pid_t SpawnQuietly(std::vector<std::string> args, char* const* envp) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return started ? pid : -1;
}

// Whether the process `pid` is writing a file in the folder of `target` that is not yet in place: one without a
// name (the system shows it as "#inode (deleted)") or a hidden one beside the target.
bool WritingBeside(pid_t pid, const std::string& target) {
  if (!HiddenFilesBeside(target).empty()) return true;
  const std::string folder = std::filesystem::path(target).parent_path().string() + "/";
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
    const std::string file = std::filesystem::read_symlink(entry.path(), ignored).string();
    if (file.starts_with(folder) && file != target && file.find('/', folder.size()) == std::string::npos) return true;
  }
  return false;
}

}  // namespace

// A signal in the middle of a save, a report-file save, an XML export or a print ends the program by that signal:
// the old file is whole and the file of the save is gone with it.
TEST(RecordpaneProgram, ASignalDuringASaveOrAPrintLeavesTheOldFileAndNothingBesideIt) {
  const std::string paths = ManyProducts(150000, "cli_interrupted");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  const std::string dir = ::testing::TempDir() + "cli_interrupted/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const struct {
    std::vector<std::string> steps;
    int signal;
  } cases[] = {
      {{"--save-as", "tqr", dir + "rows.tqr"}, SIGTERM},
      {{"--save-as", "csv", dir + "rows.csv"}, SIGINT},
      {{"--print", dir + "rows.pdf"}, SIGTERM},
      {{"--save-as", "xml", dir + "rows.xml"}, SIGTERM},
  };
  for (const auto& c : cases) {
    const std::string target = c.steps.back();
    std::ofstream(target) << "earlier";
    std::vector<std::string> args = {RECORDPANE_PROGRAM, definition, "--db", script, "--retrieve"};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const pid_t pid = SpawnQuietly(args, environ);
    ASSERT_GT(pid, 0);
    // The signal comes once the save is under way: its file is open in the target's folder.
    bool underWay = false;
    int status = 0;
    for (int wait = 0; wait < 12000 && !underWay; ++wait) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      underWay = WritingBeside(pid, target);
      if (!underWay) usleep(5000);
    }
    if (underWay) {
      kill(pid, c.signal);
      waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(underWay) << target << ": the save ended before it could be interrupted";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << target << ": status " << status;
    EXPECT_EQ(ReadFile(target), "earlier") << target;
    EXPECT_EQ(HiddenFilesBeside(target), std::vector<std::string>()) << target;
  }
}

namespace {

// The processes, other than this one, that run with `tmpdir` or a folder in it as their temporary directory.
std::vector<pid_t> ProcessesUsing(const std::string& tmpdir) {
  std::vector<pid_t> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    const std::string environment((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (environment.find("TMPDIR=" + tmpdir) != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

// The entries of a folder, by name; none for a folder that is gone.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the steps 20 times, each time with a signal at another moment of the step's work: once, twice in a row (the
// second while the first is being handled), or a kill. Every time the program ends by a signal and the earlier
// file is whole with nothing beside it; after SIGINT and SIGTERM nothing is left in the temporary directory either,
// and no program that it started still runs.
void InterruptTwentyTimes(const std::vector<std::string>& steps) {
  const std::string paths = ManyProducts(20000, "cli_signalled");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  const std::string dir = ::testing::TempDir() + "cli_signalled_" + steps[0].substr(2) + steps[1] + "/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "out");
  const std::string target = dir + "out/" + steps.back();
  const std::vector<std::vector<int>> patterns = {
      {SIGTERM}, {SIGINT}, {SIGINT, SIGTERM}, {SIGTERM, SIGTERM}, {SIGKILL}};
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::vector<int>& signals = patterns[attempt % patterns.size()];
    const std::string tmpdir = dir + "tmp" + std::to_string(attempt);
    std::filesystem::create_directories(tmpdir);
    std::ofstream(target) << "earlier";
    std::vector<std::string> args = {RECORDPANE_PROGRAM, definition, "--db", script, "--retrieve"};
    args.insert(args.end(), steps.begin(), steps.end() - 1);
    args.push_back(target);
    std::vector<std::string> environment = {"TMPDIR=" + tmpdir};
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!std::string_view(*entry).starts_with("TMPDIR=")) environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t pid = SpawnQuietly(args, envp.data());
    ASSERT_GT(pid, 0);
    // The work is under way once it has made something in the temporary directory or beside the target; the
    // signal comes a while after that, longer from one attempt to the next.
    bool underWay = false;
    int status = 0;
    bool ended = false;
    for (int wait = 0; wait < 12000 && !underWay; ++wait) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      underWay = !EntriesOf(tmpdir).empty() || WritingBeside(pid, target);
      if (!underWay) usleep(2000);
    }
    ASSERT_TRUE(underWay && !ended) << target << ": the step ended before it could be interrupted";
    usleep(static_cast<useconds_t>(attempt / patterns.size() * 40000));
    for (const int signal : signals) kill(pid, signal);
    waitpid(pid, &status, 0);
    const std::string what = target + ", attempt " + std::to_string(attempt);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signals.front()) << what << ": status " << status;
    EXPECT_EQ(ReadFile(target), "earlier") << what;
    EXPECT_EQ(EntriesOf(dir + "out"), std::vector<std::string>{steps.back()}) << what;
    if (signals.front() != SIGKILL) {
      EXPECT_EQ(EntriesOf(tmpdir), std::vector<std::string>()) << what;
      EXPECT_EQ(ProcessesUsing(tmpdir), std::vector<pid_t>()) << what;
    } else {
      for (const pid_t left : ProcessesUsing(tmpdir)) kill(left, SIGKILL);
    }
  }
}

}  // namespace

TEST(RecordpaneProgram, SignalsDuringAPrintLeaveNothingBehind) {
  InterruptTwentyTimes({"--print", "rows.pdf"});
}

TEST(RecordpaneProgram, SignalsDuringAPdfSaveLeaveNothingBehind) {
  InterruptTwentyTimes({"--save-as", "pdf", "rows.pdf"});
}

TEST(RecordpaneProgram, SignalsDuringAWorkbookSaveLeaveNothingBehind) {
  InterruptTwentyTimes({"--save-as", "xlsx", "rows.xlsx"});
}

// A file that the system refuses to take whole (here the file-size limit, as a full disk would) fails the save or
// print with the system's reason, and leaves the earlier file and nothing beside it.
TEST(RecordpaneProgram, ASaveOrPrintTheSystemRefusesGivesTheSystemsReason) {
  const std::string file = RowsDefinition("cli_refused_save.rps");
  const std::string dir = ::testing::TempDir() + "cli_refused_save/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [steps, said] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--print", dir + "rows.pdf"}, "cannot print to " + dir + "rows.pdf: File too large"},
           {{"--save-as", "tqr", dir + "rows.tqr"},
            "cannot save the rows as tqr into " + dir + "rows.tqr: File too large"},
       }) {
    const std::string target = steps.back();
    std::ofstream(target) << "earlier";
    // Files of more than 512 bytes are refused; the signal of a file too large is ignored, so that the write fails.
    std::vector<std::string> args = {"-c", "ulimit -f 1 && trap '' XFSZ && exec \"$0\" \"$@\"", RECORDPANE_PROGRAM,
                                     file};
    args.insert(args.end(), steps.begin(), steps.end());
    const ProgramRun run = RunCommand("sh", args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(HiddenFilesBeside(target), std::vector<std::string>());
  }
  // The other files the program writes say the same reason.
  for (const auto& [steps, said] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--snapshot", dir + "rows.png"}, "cannot write the snapshot " + dir + "rows.png: File too large"},
           {{"--gen-js", dir + "rows.js"}, "cannot write the script file " + dir + "rows.js: File too large"},
           {{"--save-library", dir + "lib", "rows"},
            "cannot write entry rows of library " + dir + "lib: File too large"},
       }) {
    std::vector<std::string> args = {"-c", "ulimit -f 1 && trap '' XFSZ && exec \"$0\" \"$@\"", RECORDPANE_PROGRAM,
                                     file};
    args.insert(args.end(), steps.begin(), steps.end());
    const ProgramRun run = RunCommand("sh", args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
  }
}

// A library entry and the entries of the children it names are written together: when the system refuses one of
// them (here the file-size limit takes the composite's own entry but none of its children's, as a full disk might),
// the step fails and the library holds what it held, the earlier entries and nothing added or beside them.
TEST(RecordpaneProgram, ALibraryEntryWithItsChildrenIsWrittenWholeOrNotAtAll) {
  const std::string composite = std::string(RECORDPANE_SOURCE_DIR) + "/examples/composite.rps";
  const std::string lib = ::testing::TempDir() + "cli_entry_group/";
  const std::vector<std::string> entries = {"customer-orders-lines.rpo", "customer-orders.rpo", "entry.rpo",
                                            "group.rpo"};
  const auto listed = [&] {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(lib)) names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto limited = [&] {
    return RunCommand("sh", {"-c", "ulimit -f 12 && trap '' XFSZ && exec \"$0\" \"$@\"", RECORDPANE_PROGRAM, composite,
                             "--save-library", lib, "entry"});
  };
  for (const bool earlier : {true, false}) {
    std::filesystem::remove_all(lib);
    std::filesystem::create_directories(lib);
    if (earlier) {
      for (const std::string& name : entries) std::ofstream(lib + name) << "earlier " << name;
    }
    const ProgramRun refused = limited();
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find("of library " + lib + ": File too large"), std::string::npos) << refused.err;
    EXPECT_EQ(listed(), earlier ? entries : std::vector<std::string>());
    for (const std::string& name : earlier ? entries : std::vector<std::string>()) {
      EXPECT_TRUE(ReadFile(lib + name) == "earlier " + name) << name << " was replaced";
    }
  }
  const ProgramRun saved = RunProgram({composite, "--save-library", lib, "entry"});
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(listed(), entries);
  const ProgramRun loaded = RunProgram({lib + "entry.rpo", "--describe", "recordpane.objects"});
  EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
}

// A step that writes a file and then fails, on a value that cannot be evaluated (a summary total over a column the
// table does not have), leaves the earlier file as it was and nothing beside it; the same steps with a good total
// put their file in place.
TEST(RecordpaneProgram, AFailedPrintOrSaveLeavesTheEarlierFile) {
  const std::string dir = ::testing::TempDir() + "cli_failed_save/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto definition = [&](const std::string& total) {
    const std::string path = dir + total + ".rps";
    std::ofstream(path) << "release 11.5;\ndetail(height=40)\nsummary(height=30)\n"
                           "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name "
                           "dbname=\"t.name\"))\n"
                           "column(band=detail id=2 x=\"10\" y=\"4\" height=\"20\" width=\"200\" name=name)\n"
                           "compute(name=total band=summary x=\"10\" y=\"4\" height=\"20\" width=\"200\" "
                           "expression=\"sum("
                        << total << " for all)\")\ndata(1, \"one\", 2, \"two\")\n";
    return path;
  };
  const std::string bad = definition("zzz");
  const std::string good = definition("id");
  const std::vector<std::vector<std::string>> cases = {
      {"--print", dir + "rows.pdf"},
      {"--save-as", "pdf", dir + "rows.pdf"},
      {"--save-as", "html", dir + "rows.html"},
      {"--save-text", dir + "rows.txt", "\\t", "\"", "\\n", "no"},
  };
  for (const auto& steps : cases) {
    const std::string target = steps[0] == "--save-as" ? steps[2] : steps[1];
    std::ofstream(target) << "earlier";
    std::vector<std::string> args = {bad};
    args.insert(args.end(), steps.begin(), steps.end());
    const auto failed = rp::test::RunProgram(args);
    EXPECT_EQ(failed.exitCode, 1) << steps[0] << " " << target;
    EXPECT_NE(failed.err.find("\"sum(zzz for all)\" cannot be evaluated"), std::string::npos) << failed.err;
    EXPECT_EQ(ReadFile(target), "earlier") << target;
    args[0] = good;
    const auto saved = rp::test::RunProgram(args);
    EXPECT_EQ(saved.exitCode, 0) << target << ": " << saved.err;
    EXPECT_TRUE(ReadFile(target) != "earlier") << target;
    std::filesystem::remove(target);
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"id.rps", "zzz.rps"}));
}

// A pipe or a device as the target is written into, not replaced by a file: the reader at the other end gets the
// rows, and a device that takes nothing (a full disk) fails the save with the system's reason.
TEST(RecordpaneProgram, ASaveIntoAPipeOrADeviceWritesIntoIt) {
  const std::string file = RowsDefinition("cli_pipe_save.rps");
  const std::string dir = ::testing::TempDir() + "cli_pipe_save/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string pipe = dir + "rows.csv";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opened for reading first, without waiting, so that the program's open finds a reader; the rows fit the pipe.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const ProgramRun run = RunProgram({file, "--save-as", "csv", pipe});
  if (run.err.find("cannot turn prompts off") != std::string::npos) {
    ::close(reader);
    GTEST_SKIP() << "the program cannot start a run: " << run.err;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(reader);
  EXPECT_EQ(got,
            "id,name,price,born,amt\r\n1,one,1.5,2020-01-02,4.50\r\n2,two,0.1,,3.00\r\n3,three,,1999-03-04,0.25\r\n");
  EXPECT_EQ(HiddenFilesBeside(pipe), std::vector<std::string>());

  // Only where the pipe was kept and the device is what it should be: replacing it is the very fault guarded against.
  if (HasFailure()) return;
  struct stat full {};
  if (::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) {
    const ProgramRun refused = RunProgram({file, "--save-as", "csv", "/dev/full"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("No space left on device"), std::string::npos) << refused.err;
    EXPECT_EQ(::stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode));
  }
}

// A name as long as a folder holds (255 bytes; the other ends in a character of two bytes), given in its folder so
// that the path is short enough, is saved over and over, with nothing left beside it.
TEST(RecordpaneProgram, ASaveTakesTheLongestNameAFolderHolds) {
  const std::string file = RowsDefinition("cli_long_name.rps");
  const std::string dir = ::testing::TempDir() + "cli_long_name/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const std::string& name : {std::string(251, 'n') + ".csv", std::string(246, 'n') + "\xc3\xa9.csv"}) {
    const std::string target = dir + name;
    for (int time = 0; time < 2; ++time) {
      const ProgramRun run =
          RunCommand("sh", {"-c", "cd \"$0\" && exec \"$@\"", dir, RECORDPANE_PROGRAM, file, "--save-as", "3", name});
      if (run.err.find("cannot turn prompts off") != std::string::npos) {
        GTEST_SKIP() << "the program cannot start a run: " << run.err;
      }
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(ReadFile(target), "1,one,1.5,2020-01-02,4.50\r\n2,two,0.1,,3.00\r\n3,three,,1999-03-04,0.25\r\n");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{name});
    std::filesystem::remove(target);
  }
}

// Only the steps that the help names print on standard output: an import prints nothing.
TEST(RecordpaneProgram, AnImportPrintsNothing) {
  const std::string file = RowsDefinition("cli_import.rps");
  const std::string csv = ::testing::TempDir() + "cli_import.csv";
  std::ofstream(csv) << "7,seven,7.5,2021-05-06,1.25\n";
  const ProgramRun run = RunProgram({file, "--import", csv, "--count", "--get", "4", "name"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "4 0 0\nseven\n");
}

// A text that holds a NUL is printed whole.
TEST(RecordpaneProgram, GetPrintsATextThatHoldsANulWhole) {
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + "cli_nul.sql") << "create table t(id integer, name text);\n"
                                        "insert into t values (1, 'ab' || char(0) || 'cd');\n";
  std::ofstream(dir + "cli_nul.rps") << "release 11.5;\ndetail(height=20)\n"
                                        "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) "
                                        "name=name dbname=\"t.name\") retrieve=\"select id, name from t\")\n";
  const ProgramRun run =
      RunProgram({dir + "cli_nul.rps", "--db", dir + "cli_nul.sql", "--retrieve", "--get", "1", "name"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::string("ab\0cd\n", 6));
}

// A million rows are more than an Excel 2007 workbook is given: the save says so, and writes nothing.
TEST(RecordpaneProgram, RowsMoreThanAWorkbookHoldsAreRefusedWithItsLimit) {
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + "cli_million.sql") << "create table t(id integer primary key);\n"
                                            "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                                            "1000000) insert into t select i from n;\n";
  std::ofstream(dir + "cli_million.rps") << "release 11.5;\ndetail(height=20)\n"
                                            "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id "
                                            "from t\")\n";
  const std::string target = dir + "cli_million.xlsx";
  std::filesystem::remove(target);
  const ProgramRun run =
      RunProgram({dir + "cli_million.rps", "--db", dir + "cli_million.sql", "--retrieve", "--save-as", "xlsx", target});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot save the rows as xlsx into " + target +
                         ": an Excel 2007 workbook is given at most 999,999 rows, and there are 1,000,000"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(target));
}

// A workbook is assembled in the temporary folder: when that cannot take it, the save says so, once, in words of
// its own, and none of the writer library's lines reach the standard error.
TEST(RecordpaneProgram, AWorkbookThatTheTemporaryFolderCannotHoldSaysWhy) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string dir = ::testing::TempDir() + "cli_xlsx_limited";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string target = ::testing::TempDir() + "cli_xlsx_limited.xlsx";
  std::filesystem::remove(target);
  // Files of at most 1 KiB (the program ignores the signal, so that a longer write fails as on a full disk).
  const ProgramRun run =
      RunCommand("sh", {"-c", "trap '' XFSZ; ulimit -f 2; TMPDIR=$1; export TMPDIR; shift; exec \"$@\"", "sh", dir,
                        RECORDPANE_PROGRAM, examples + "tabular.rps", "--db", examples + "shop.sql", "--retrieve",
                        "--save-as", "xlsx", target});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.find("recordpane: --save-as: cannot save the rows as xlsx into " + target +
                         ": File too large: " + dir + "\n"),
            0u)
      << run.err;
  EXPECT_EQ(run.err.find("[ERROR]"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(target));
}

// Each save type whose file holds fewer rows than there are names what it holds; nothing is written.
TEST(RecordpaneProgram, RowsMoreThanASaveTypeHoldsAreRefusedWithItsLimit) {
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + "cli_limits.sql") << "create table t(id integer primary key);\n"
                                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                                           "16400) insert into t select i from n;\n";
  std::ofstream(dir + "cli_limits.rps") << "release 11.5;\ndetail(height=20)\n"
                                           "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id "
                                           "from t\")\n";
  const struct {
    const char* type;
    const char* said;
  } cases[] = {
      {"wks",
       "a Lotus 1-2-3 release 1A worksheet holds at most 2,048 rows (the heading row among them), and there are "
       "16,401"},
      {"wk1", "a Lotus 1-2-3 release 2 worksheet holds at most 8,192 rows"},
      {"excel5", "an Excel 5 workbook holds at most 16,384 rows (the heading row among them), and there are 16,401"},
  };
  for (const auto& c : cases) {
    const std::string target = dir + "cli_limits." + c.type;
    std::filesystem::remove(target);
    const ProgramRun run =
        RunProgram({dir + "cli_limits.rps", "--db", dir + "cli_limits.sql", "--retrieve", "--save-as", c.type, target});
    EXPECT_EQ(run.exitCode, 1) << c.type;
    EXPECT_NE(run.err.find("cannot save the rows as " + std::string(c.type) + " into " + target + ": " + c.said),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.type;
  }
}

// A run of the program with standard error on a terminal: what the terminal showed, what standard output printed.
struct TerminalRun {
  bool exitedWell = false;
  std::string shown, printed;
};
TerminalRun RunOnTerminal(std::vector<std::string> args) {
  TerminalRun run;
  args.insert(args.begin(), RECORDPANE_PROGRAM);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return run;
  const std::string side = ptsname(terminal);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, terminal);
  posix_spawn_file_actions_addopen(&actions, 2, side.c_str(), O_RDWR | O_NOCTTY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) return run;
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
    run.shown.append(buffer, static_cast<std::size_t>(n));
  run.printed = ReadAll(out[0]);
  close(out[0]);
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// On a terminal, a long step shows its progress on standard error, with the total of a save, and leaves one
// summary line when it ends; elsewhere nothing. The line comes after a second of work: the rows are enough for a
// retrieve to take several seconds on a fast machine.
TEST(RecordpaneProgram, ALongStepShowsItsProgressOnATerminal) {
  const std::string paths = ManyProducts(400000, "cli_progress");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  const std::string saved = ::testing::TempDir() + "cli_progress.csv";
  const TerminalRun run = RunOnTerminal({definition, "--db", script, "--retrieve", "--save-as", "csv", saved,
                                         "--save-as", "csv", saved, "--save-as", "csv", saved, "--count"});
  EXPECT_TRUE(run.exitedWell) << run.shown;
  EXPECT_EQ(run.printed, "400000 0 0\n") << "the progress is no output";
  EXPECT_NE(run.shown.find("\rrecordpane: --retrieve: "), std::string::npos) << run.shown;
  EXPECT_NE(run.shown.find("\rrecordpane: --retrieve: 400,000 rows in "), std::string::npos)
      << "the summary of a step that showed its line: " << run.shown;
  // Each summary is a line of its own that stays; nothing is left on the line after the last.
  const std::size_t last = run.shown.rfind("\rrecordpane: --");
  ASSERT_NE(last, std::string::npos) << run.shown;
  const std::size_t lineEnd = run.shown.find('\n', last);
  EXPECT_NE(lineEnd, std::string::npos) << run.shown;
  EXPECT_NE(run.shown.substr(last, lineEnd - last).find(" in "), std::string::npos) << run.shown.substr(last);
  // A save that shows its line counts its rows against their total.
  const std::size_t save = run.shown.find("\rrecordpane: --save-as: row ");
  if (save != std::string::npos) {
    EXPECT_NE(run.shown.find(" of 400,000, ", save), std::string::npos) << run.shown.substr(save, 200);
  }

  const ProgramRun piped = RunProgram({definition, "--db", script, "--retrieve", "--count"});
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.err.find("--retrieve:"), std::string::npos) << piped.err;
}

// A database that another connection holds locked for a while is waited for, and the wait says so on a terminal.
TEST(RecordpaneProgram, AWaitForALockedDatabaseSaysItWaits) {
  const std::string file = ::testing::TempDir() + "cli_locked.db";
  std::filesystem::remove(file);
  const std::string hold =
      "import sqlite3, sys, time\n"
      "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
      "c.execute('create table t(a integer, b text)')\n"
      "c.execute(\"insert into t values (1, 'x')\")\n"
      "c.execute('begin exclusive')\n"
      "open(sys.argv[1] + '.held', 'w').close()\n"
      "time.sleep(3)\n"
      "c.execute('commit')\n";
  std::filesystem::remove(file + ".held");
  std::thread holder([&] { RunCommand("python3", {"-c", hold, file}); });
  for (int i = 0; i < 200 && !std::filesystem::exists(file + ".held"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  const bool held = std::filesystem::exists(file + ".held");
  const TerminalRun run = RunOnTerminal(
      {"--db", file, "--from-sql", "select a, b from t", "style(type=grid)", "--retrieve", "--get", "1", "b"});
  holder.join();
  if (!held) GTEST_SKIP() << "no python3 to hold the lock";
  EXPECT_TRUE(run.exitedWell) << run.shown;
  EXPECT_EQ(run.printed, "x\n");
  EXPECT_NE(run.shown.find("\rrecordpane: --from-sql: waiting for the database, which another connection holds "
                           "locked, "),
            std::string::npos)
      << run.shown;
  EXPECT_NE(run.shown.find("s of them waiting for a database lock"), std::string::npos) << run.shown;
}

// Without a display --show fails at once with the reason, and the steps before it have run.
TEST(RecordpaneProgram, ShowWithoutADisplayFailsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun run =
      RunCommand("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", RECORDPANE_PROGRAM,
                         RowsDefinition("cli_no_display.rps"), "--count", "--show", "--count"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "3 0 0\n");
  EXPECT_NE(run.err.find("recordpane: --show: no display to open the window on"), std::string::npos) << run.err;
}

// The example definition over the shop service: its customers retrieve, and inserts, updates and deletes reach
// the service's database. A failed call stops the update: what was written before it stays written.
class WebServiceProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shop_ = new rp::testing::ShopService(); }
  static void TearDownTestSuite() { delete shop_; }
  void SetUp() override {
    if (!shop_->Running()) GTEST_SKIP() << shop_->Why();
  }

  // The example, its service at `port` (the shop's own by default).
  static std::string Definition(int port = 0) {
    std::string text = ReadFile(std::string(RECORDPANE_SOURCE_DIR) + "/examples/web-service/customers.rps");
    const std::string address = port == 0 ? shop_->BaseUrl().substr(0, shop_->BaseUrl().size() - 1)
                                          : "http://127.0.0.1:" + std::to_string(port);
    for (std::size_t at; (at = text.find("http://127.0.0.1:8080")) != std::string::npos;) {
      text.replace(at, std::string("http://127.0.0.1:8080").size(), address);
    }
    const std::string path = ::testing::TempDir() + "cli_customers.rps";
    std::ofstream(path) << text;
    return path;
  }

  static rp::testing::ShopService* shop_;
};

rp::testing::ShopService* WebServiceProgram::shop_ = nullptr;

TEST_F(WebServiceProgram, CustomersRetrieveAndTheirChangesReachTheService) {
  const ProgramRun read = RunProgram({Definition(), "--arg", "Zürich", "--retrieve", "--count", "--get", "1", "id",
                                      "--get", "1", "name", "--get", "1", "balance", "--get", "1", "rating"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out, "1 0 0\n9007199254740993\nZoë Müller\n-12.05\nnull!\n");

  const ProgramRun write = RunProgram({Definition(), "--arg",  "Basel",    "--retrieve",
                                       "--set",      "1",      "name",     "Anna Keller-Rüegg",
                                       "--set",      "1",      "joined",   "2024-01-31 08:05:09",
                                       "--delete",   "2",      "--insert", "0",
                                       "--set",      "2",      "id",       "12345678901234",
                                       "--set",      "2",      "name",     "Nöel Ünal",
                                       "--set",      "2",      "city",     "Basel",
                                       "--set",      "2",      "balance",  "3.10",
                                       "--update",   "--count"});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(write.out, "2 0 0\n");
  EXPECT_EQ(shop_->Query("select name || ' ' || joined from customer where id = 1"),
            "Anna Keller-Rüegg 2024-01-31T08:05:09");
  EXPECT_EQ(shop_->Query("select count(*) from customer where id = 7"), "0");
  EXPECT_EQ(shop_->Query("select name || ' ' || balance from customer where id = 12345678901234"), "Nöel Ünal 3.1");

  // A second row of an existing id is refused by the service: the row before it is written, the one after it not.
  const ProgramRun failed =
      RunProgram({Definition(), "--arg", "Basel", "--retrieve", "--set", "1", "visits", "13", "--insert", "2", "--set",
                  "2", "id", "42", "--set", "3", "visits", "99", "--update"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("the update failed: Insert of row 2 (InsertCustomer): SOAP fault"), std::string::npos)
      << failed.err;
  EXPECT_EQ(shop_->Query("select visits from customer where id = 1"), "13");
  EXPECT_EQ(shop_->Query("select visits from customer where id = 12345678901234"), "(null)");
}

// One method of the service per case, its argument given on the command line and its result read back.
TEST_F(WebServiceProgram, ValuesArraysAndStructuresRetrieve) {
  const struct {
    const char* method;
    const char* parameter;  // type:name
    const char* columns;
    const char* argument;
    const char* value;
    bool array;
    const char* out;  // --count and --get 1 of the first column
  } cases[] = {
      {"EchoInt", "System.Int32:value", "column=(type=long name=v dbname=\"v\")", "number", "-42", false,
       "1 0 0\n-42\n"},
      {"EchoDecimal", "System.Decimal:value", "column=(type=decimal(2) name=v dbname=\"v\")", "decimal", "12.345",
       false, "1 0 0\n12.35\n"},
      {"EchoDateTime", "System.DateTime:value", "column=(type=datetime name=v dbname=\"v\")", "datetime",
       "2006-03-04 05:06:07", false, "1 0 0\n2006-03-04 05:06:07\n"},
      {"EchoString", "System.String:value", "column=(type=char(40) name=v dbname=\"v\")", "string", "Łódź 山田", false,
       "1 0 0\nŁódź 山田\n"},
      {"EchoDate", "System.DateTime:value", "column=(type=date name=v dbname=\"v\")", "date", "2024-02-29", false,
       "1 0 0\n2024-02-29\n"},
      {"EchoTime", "System.DateTime:value", "column=(type=time name=v dbname=\"v\")", "time", "23:59:58.5", false,
       "1 0 0\n23:59:58.500000\n"},
      {"EchoUnsignedLong", "System.UInt64:value", "column=(type=decimal(0) name=v dbname=\"v\")", "decimal",
       "18446744073709551615", false, "1 0 0\n18446744073709551615\n"},
      {"CountTo", "System.Int32:count", "column=(type=long name=v dbname=\"v\")", "number", "3", true, "3 0 0\n1\n"},
      {"GetCustomer", "System.Int64:id",
       "column=(type=decimal(0) name=v dbname=\"v\") column=(type=char(40) name=n dbname=\"n\")", "number", "42", false,
       "1 0 0\n42\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string parameter = c.parameter;
    const std::string name = parameter.substr(parameter.find(':') + 1);
    const std::string mark = c.array ? " ArrayDim='1'" : "";
    const std::string path = ::testing::TempDir() + "cli_echo.rps";
    std::ofstream(path) << "release 11.5;\ntable(" << c.columns << " webservice=(assembly=\"" << shop_->WsdlUrl()
                        << "\" namespace=\"urn.recordpane\" classname=\"ShopService\" method=\"" << c.method
                        << "\" methoddefinition=\"<method name='" << c.method << "'><param name='" << name
                        << "'><return name='r'" << mark << "></method>\" inputparms=\"" << parameter
                        << "\" structurename=\"Customer(System.Int64 Id,System.String Name\") arguments=((\"" << name
                        << "\", " << c.argument << ")))";
    const ProgramRun run = RunProgram({path, "--arg", c.value, "--retrieve", "--count", "--get", "1", "v"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(WebServiceProgram, ARefusedConnectionFailsTheRetrieveWithItsReason) {
  const ProgramRun run = RunProgram({Definition(rp::testing::RefusingPort()), "--arg", "Basel", "--retrieve"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the retrieve failed: Connect (GetCustomers): The service description cannot be read: "
                         "Cannot connect to"),
            std::string::npos)
      << run.err;
}

// A computed column of the table clause is no column of the compiled table: the blob columns after it move down, and
// the table blob and the ink picture that show them move with them, so that the written definition reads again.
TEST(RecordpaneProgram, BlobObjectsFollowTheirColumnsPastAComputedColumn) {
  const std::string dir = ::testing::TempDir();
  const std::string definition = dir + "cli_blob_columns.rps";
  std::ofstream(definition)
      << "release 11.5;\ndetail(height=80)\n"
         "table(column=(type=long name=id dbname=\"t.id\") column=(type=number name=twice compute=\"id * 2\")\n"
         " column=(type=blob name=photo dbname=\"t.photo\") column=(type=blob name=sketch dbname=\"t.sketch\")\n"
         " retrieve=\"select id from t\")\n"
         "column(band=detail id=1 name=id x=\"1\" y=\"1\" width=\"50\" height=\"20\")\n"
         "tableblob(name=picture band=detail id=3 x=\"60\" y=\"4\" width=\"30\" height=\"20\" table=\"t\"\n"
         " keyclause=\"id = :id\" clientname=\"'viewer'\" oleclass=\"Paint.Picture\")\n"
         "inkpic(name=note band=detail id=4 x=\"100\" y=\"4\" width=\"100\" height=\"60\" table=\"t\"\n"
         " keyclause=\"id = :id\" backimage=\"back\")\n";
  const std::string copy = dir + "cli_blob_columns_written.rps";
  const ProgramRun written = RunProgram({definition, "--describe", "recordpane.syntax"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  std::ofstream(copy) << written.out;
  for (const std::string& file : {definition, copy}) {
    const ProgramRun run =
        RunProgram({file, "--describe", "recordpane.column.count picture.id note.id #2.name #3.name"});
    ASSERT_EQ(run.exitCode, 0) << file << ": " << run.err;
    EXPECT_EQ(run.out, "3\n2\n3\nphoto\nsketch\n") << file;
  }
}
