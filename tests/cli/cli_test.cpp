// The recordpane program, run as a host runs it: its exit codes, its help and what it prints.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Runs a program with the arguments as given (no shell), collecting both outputs.
ProgramRun RunCommand(std::string program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  ProgramRun run;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned == 0) {
    run.out = ReadAll(out[0]);
    run.err = ReadAll(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(out[0]);
  close(err[0]);
  return run;
}

ProgramRun RunProgram(const std::vector<std::string>& args) {
  return RunCommand(RECORDPANE_PROGRAM, args);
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

TEST(RecordpaneProgram, HelpExplainsWithExamples) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {Definition(), "--describe", "x", "--help"}}) {
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Usage: recordpane DEFINITION STEP..."), std::string::npos);
    EXPECT_NE(run.out.find("Examples:"), std::string::npos);
    for (const char* step : {"--describe REQUEST", "--set ROW COLUMN VALUE", "--type ROW COLUMN TEXT", "--echo-sql",
                             "--query SQL", "--save-as TYPE FILE", "--show"}) {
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
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{missing, "--describe", "x"}, {Definition(), "--retrieve"}}) {
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(args);
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(run.err.empty());
  }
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

TEST(RecordpaneProgram, ABadDefinitionNamesItsLineAndColumn) {
  const std::string path = ::testing::TempDir() + "cli_broken.rps";
  std::ofstream(path) << "release 10.5;\nrecordpane(units=1\n";
  const ProgramRun run = RunProgram({path, "--describe", "recordpane.units"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Line "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Column "), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

TEST(RecordpaneProgram, SnapshotPaintsTheControlIntoAPngFile) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string png = ::testing::TempDir() + "cli_snapshot.png";
  std::remove(png.c_str());
  const ProgramRun run =
      RunProgram({examples + "grid.rps", "--db", examples + "shop.sql", "--retrieve", "--snapshot", png});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::ifstream file(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u) << "a painted window, not an empty picture";
  EXPECT_EQ(bytes.substr(1, 3), "PNG");

  const ProgramRun refused = RunProgram({examples + "grid.rps", "--snapshot", "/no/such/folder/x.png"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("snapshot"), std::string::npos);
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

TEST(RecordpaneProgram, PrintsEveryRowOnceWithPageNumbersIntoAPdf) {
  struct Case {
    int rows;
    std::string groupOptions;
    int minPages;
  };
  for (const Case& c : {Case{5, "", 1}, Case{150, "", 3}, Case{60, "newpage=yes", 6}}) {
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
    }
    for (int i = 1; i <= c.rows; ++i) {
      EXPECT_EQ(Occurrences(all, "item" + std::to_string(i)), 1u) << "rows " << c.rows << " item" << i;
    }
    EXPECT_NE(all.find("Total " + std::to_string(c.rows * (c.rows + 1) / 2)), std::string::npos) << c.rows;
    if (c.groupOptions == "newpage=yes") {
      for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(Occurrences(pages[p], "Group"), 1u) << p;
    }
  }
}

TEST(RecordpaneProgram, APrintThatCannotBeWrittenFails) {
  const std::string paths = PagedReport(3, "cli_print_refused", "");
  const std::string definition = paths.substr(0, paths.find('\n'));
  const std::string script = paths.substr(paths.find('\n') + 1);
  for (const std::string& target : {std::string("/no/such/folder/x.pdf"), std::string()}) {
    const ProgramRun run = RunProgram({definition, "--db", script, "--retrieve", "--print", target});
    EXPECT_EQ(run.exitCode, 1) << target;
    EXPECT_NE(run.err.find("print"), std::string::npos) << run.err;
  }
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
            "DELETE FROM t WHERE id = 2 \n"
            "UPDATE t SET name = 'it''s' WHERE id = 1 \n"
            "1\tit's\t2020-01-02\n"
            "1\tnull!\n")
      << run.err;
  const ProgramRun bad = RunProgram({definition, "--db", script, "--query", "select id from nowhere"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("nowhere"), std::string::npos) << bad.err;
}

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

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
      {{"--save-as", "pdf", out}, 1, "earlier"},
      {{"--save-as", "19", out}, 1, "earlier"},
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
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every example, written to a library as its compiled form and opened from there, describes and paints as the
// definition it was compiled from.
TEST(RecordpaneProgram, EveryExampleMakesTheRoundTripThroughALibrary) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string library = ::testing::TempDir() + "cli_compiled_library";
  std::filesystem::remove_all(library);
  int seen = 0;
  for (const auto& file : std::filesystem::directory_iterator(examples)) {
    if (file.path().extension() != ".rps") continue;
    ++seen;
    const std::string source = file.path().string();
    const std::string name = file.path().stem().string();
    SCOPED_TRACE(name);
    const ProgramRun saved = RunProgram({source, "--save-library", library, name});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::string compiled = library + "/" + name + ".rpo";
    for (const char* request : {"recordpane.syntax", "recordpane.objects"}) {
      const ProgramRun before = RunProgram({source, "--describe", request});
      const ProgramRun after = RunProgram({compiled, "--describe", request});
      EXPECT_EQ(after.exitCode, before.exitCode) << after.err;
      EXPECT_EQ(after.out, before.out) << request;
    }
    // The rows the definition carries come along.
    EXPECT_EQ(RunProgram({compiled, "--count"}).out, RunProgram({source, "--count"}).out);
    const std::string pngBefore = library + "/" + name + ".before.png";
    const std::string pngAfter = library + "/" + name + ".after.png";
    const ProgramRun paintedBefore =
        RunProgram({source, "--db", examples + "shop.sql", "--retrieve", "--snapshot", pngBefore});
    const ProgramRun paintedAfter =
        RunProgram({compiled, "--db", examples + "shop.sql", "--retrieve", "--snapshot", pngAfter});
    EXPECT_EQ(paintedAfter.exitCode, paintedBefore.exitCode) << paintedAfter.err;
    if (paintedBefore.exitCode != 0) {
      // A definition without a database table paints its own rows.
      RunProgram({source, "--snapshot", pngBefore});
      RunProgram({compiled, "--snapshot", pngAfter});
    }
    const std::string bytes = FileBytes(pngBefore);
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_TRUE(bytes == FileBytes(pngAfter)) << "the compiled object paints differently";
  }
  EXPECT_GE(seen, 8);

  const ProgramRun missing = RunProgram({library + "/nosuch.rpo", "--describe", "recordpane.units"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("nosuch.rpo"), std::string::npos);
  std::filesystem::remove_all(library);
}
