// What the program says when the engine has something to say: the engine's messages as warnings, and failures
// that name their reason.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;
using rp::test::SpawnCommand;

// The value ends in a slash, so a name is appended to it as it stands: kExamples + "sales.sql".
const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

// A file of the test's own with `text` in it.
std::string Written(const std::string& name, const std::string& text) {
  // TempDir() ends with a path separator, so the name follows directly. Two calls with one name
  // write to one path, and the later text replaces the earlier, so a test that needs several
  // definitions at once must give them different names.
  const std::string path = ::testing::TempDir() + name;
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before its path is handed to a program that reads it.
  std::ofstream(path) << text;
  return path;
}

// The shop's tables with 3,000 months of orders: more column groups than a crosstab holds.
std::string ManyMonths() {
  // Each i from 1 to 3000 makes one order with a month text of its own. For i = 3 that is product
  // 2, ordered 'M000003-01', shipped 1 and qty 3; an even i goes to product 1 and is not shipped.
  return Written("messages_many_months.sql",
                 "create table category(id integer primary key, name text);\n"
                 "create table product(id integer primary key, category integer, price numeric);\n"
                 "create table orders(id integer primary key, product integer, ordered text, shipped integer, "
                 "qty integer);\n"
                 "insert into category values (1, 'Tea'), (2, 'Coffee');\n"
                 "insert into product values (1, 1, 2.5), (2, 2, 3.25);\n"
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000)\n"
                 "insert into orders(product, ordered, shipped, qty) select 1 + (i % 2), printf('M%06d-01', i), "
                 "i % 2, i from n;\n");
}

// Items of a table without a retrieve of its own: rows are inserted and set.
std::string Items() {
  // One column for each kind of value the tests set, so that every type's refusal can be provoked
  // from the same definition. The 20 in char(20) is relied on by the test of a value that is too
  // long, and only name has an object in the detail band. A test has to insert a row before it can
  // set one.
  return Written("messages_items.rps",
                 "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                 "table(column=(type=long name=id dbname=\"id\") column=(type=char(20) name=name dbname=\"name\")\n"
                 " column=(type=decimal(2) name=price dbname=\"price\") column=(type=date name=sold dbname=\"sold\")\n"
                 " column=(type=datetime name=stamp dbname=\"stamp\") column=(type=time name=at dbname=\"at\"))\n"
                 "column(name=name band=detail id=2 x=\"0\" y=\"0\" width=\"100\" height=\"16\")\n");
}

// A full crosstab is a warning and not a failure: the exit code stays 0, the counts still go to
// standard output, and the engine's message goes to standard error under the program's own prefix.
TEST(ProgramMessages, ACrosstabThatCannotHoldItsColumnsSaysSoAndStillSucceeds) {
  const ProgramRun run =
      RunProgram({kExamples + "crosstab-dynamic.rps", "--db", ManyMonths(), "--retrieve", "--count"});
  // The error text is streamed into this and most later checks, so a failing run shows what the
  // program really said.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "2 0 0\n");
  EXPECT_NE(run.err.find("recordpane: warning: Crosstab can hold only up to 300 columns.\n"), std::string::npos)
      << run.err;
}

// When a step fails, the engine's message becomes the reason inside the failure line. Printing it
// as a warning as well would say the same thing twice.
TEST(ProgramMessages, AFailureThatSaysTheMessageDoesNotRepeatIt) {
  const std::string definition =
      Written("messages_missing_table.rps",
              "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
              "table(column=(type=long name=id dbname=\"id\") retrieve=\"select id from no_such_table\")\n");
  // The database only has to be readable and lack the table no_such_table, so the one with many
  // months serves here too.
  const ProgramRun run = RunProgram({definition, "--db", ManyMonths(), "--retrieve"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the retrieve failed: Select Error: no such table: no_such_table"), std::string::npos)
      << run.err;
  // The search is for the bare word, so a warning about anything else would fail this check as
  // well.
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
}

// Syntax errors quote the place where reading stopped: the rest of the text, as in "prise a", or
// the whole text after "At the end of" when it breaks off, as in "price > 2 and". Errors of type
// carry no place: name is a real column but no condition, and price > 'x' compares a decimal with
// a string.
TEST(ProgramMessages, ASortOrFilterThatDoesNotCompileSaysWhy) {
  const struct {
    const char* step;
    const char* text;
    const char* said;
  } cases[] = {
      {"--sort", "prise a", "the sort \"prise a\" does not compile: Expression is not valid. At \"prise a\"."},
      {"--sort", "name a, price *", "does not compile: Expression is not valid. At the end of \"name a, price *\"."},
      {"--filter", "price > 2 and", "does not compile: Expression is not valid. At the end of \"price > 2 and\"."},
      {"--filter", "name", "the filter \"name\" does not compile: Expecting STRING expression."},
      {"--filter", "price > 'x'", "does not compile: Expression types must match."},
  };
  for (const auto& c : cases) {
    // Row 0 in --insert makes the first row, so the sort or filter meets a table that is not
    // empty. Steps run in the order of the arguments, so the insert has to come before them.
    const ProgramRun run = RunProgram({Items(), "--insert", "0", c.step, c.text});
    EXPECT_EQ(run.exitCode, 1) << c.text;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

// The values sit on different sides of the limits. 2147483648 is one past the largest 32-bit
// number, and the 20-digit value does not fit in 64 bits either. 1e400 is beyond a double, but
// -1e308 fits in one and has 309 digits, so its refusal has to come from the 33 digits of the
// decimal column.
TEST(ProgramMessages, ANumberBeyondItsColumnsRangeIsNamedWithTheRange) {
  const struct {
    const char* column;
    const char* value;
    const char* range;
  } cases[] = {
      {"id", "2147483648", "a whole number from -2147483648 to 2147483647"},
      {"id", "-99999999999999999999", "a whole number from -2147483648 to 2147483647"},
      {"price", "1e400", "a decimal of at most 33 digits"},
      {"price", "-1e308", "a decimal of at most 33 digits"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram({Items(), "--insert", "0", "--set", "1", c.column, c.value});
    EXPECT_EQ(run.exitCode, 1) << c.value;
    // The message is put together from the case's value, column and range, so it is checked that
    // the program repeats the value as it was typed and not as it was converted.
    EXPECT_NE(run.err.find("--set: \"" + std::string(c.value) + "\" is beyond the range of column " + c.column + ", " +
                           c.range),
              std::string::npos)
        << run.err;
  }
  // A number column refuses a text beyond a double's range, where it stored infinity, and says so.
  const std::string numbers = Written("messages_numbers.rps",
                                      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                                      "table(column=(type=number name=n dbname=\"n\"))\n"
                                      "column(name=n band=detail id=1 x=\"0\" y=\"0\" width=\"100\" height=\"16\")\n");
  // The --get after the failing --set is there to show that the run stops at the failure: were it
  // reached, standard output would not be empty.
  const ProgramRun huge = RunProgram({numbers, "--insert", "0", "--set", "1", "n", "-1e400", "--get", "1", "n"});
  EXPECT_EQ(huge.exitCode, 1);
  EXPECT_EQ(huge.out, "");
  EXPECT_NE(huge.err.find("is beyond the range of column n, a number of at most 1.7976931348623157e308"),
            std::string::npos)
      << huge.err;
  // The counterpart just inside the range: 1e308 is below 1.7976931348623157e308, so it is stored,
  // and it is printed back with an explicit sign in the exponent.
  const ProgramRun largest = RunProgram({numbers, "--insert", "0", "--set", "1", "n", "1e308", "--get", "1", "n"});
  EXPECT_EQ(largest.exitCode, 0) << largest.err;
  EXPECT_EQ(largest.out, "1e+308\n");
}

// The values fail for different reasons. 2024-02-30 has the right form but names a day that
// February lacks, 31.01.2024 has the parts in another order, 25:00 has an hour beyond the day, and
// 1,50 uses a comma. 1.5 is a number, but a long column refuses it instead of rounding it.
TEST(ProgramMessages, AValueThatDoesNotReadAsItsColumnsTypeIsNamedWithItsForm) {
  const struct {
    const char* column;
    const char* value;
    const char* form;
  } cases[] = {
      {"sold", "2024-02-30", "a date: give it as 2024-01-31"},
      {"sold", "31.01.2024", "a date: give it as 2024-01-31"},
      {"stamp", "2024-01-31 25:00", "a date and time: give it as 2024-01-31 08:05:09"},
      {"at", "8 Uhr", "a time: give it as 08:05:09"},
      {"price", "1,50", "a number: give it with \".\" before the fraction"},
      {"id", "1.5", "a whole number"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram({Items(), "--insert", "0", "--set", "1", c.column, c.value});
    EXPECT_EQ(run.exitCode, 1) << c.value;
    // The wording differs from that of a value out of range, "is beyond the range of column", so a
    // user can tell a text that cannot be read from a number that is too large.
    EXPECT_NE(run.err.find("--set: \"" + std::string(c.value) + "\" does not read as the type of column " + c.column +
                           ", " + c.form),
              std::string::npos)
        << run.err;
  }
  // The forms it names are taken.
  const ProgramRun taken = RunProgram({Items(),
                                       "--insert",
                                       "0",
                                       "--set",
                                       "1",
                                       "sold",
                                       "2024-01-31",
                                       "--set",
                                       "1",
                                       "stamp",
                                       "2024-01-31 08:05:09.5",
                                       "--set",
                                       "1",
                                       "at",
                                       "08:05:09",
                                       "--get",
                                       "1",
                                       "sold",
                                       "--get",
                                       "1",
                                       "stamp",
                                       "--get",
                                       "1",
                                       "at"});
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
  // A fraction is printed with six digits, so .5 comes back as .500000, while the time set without
  // a fraction comes back without one.
  EXPECT_EQ(taken.out, "2024-01-31\n2024-01-31 08:05:09.500000\n08:05:09\n");
}

// The definition has one group and no summary, so trailer.2 and header.3 name levels that are not
// there, header[4] is a bracketed form that is no band here, and sumary is misspelled. Each must
// be refused while the definition is read, although --count would not draw the object.
TEST(ProgramMessages, AnObjectOfABandThatIsNotThereNamesTheBandWhereItIsWritten) {
  for (const std::string band : {"trailer.2", "header.3", "header[4]", "sumary"}) {
    const std::string definition =
        Written("messages_band.rps",
                "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                "table(column=(type=long name=id dbname=\"id\"))\n"
                "group(level=1 header.height=20 trailer.height=20 by=(\"id\"))\n"
                "compute(name=n band=" +
                    band + " x=\"0\" y=\"0\" width=\"80\" height=\"16\" expression=\"count(id for all)\")\n");
    const ProgramRun run = RunProgram({definition, "--count"});
    EXPECT_EQ(run.exitCode, 1);
    // The compute is the sixth line of the definition, and "compute(name=n band=" takes 20
    // characters, so the band's name starts at column 21. Changing the text before it in the
    // definition changes these numbers.
    EXPECT_NE(run.err.find("Line 6  Column 21: incorrect syntax. The definition has no band " + band + "."),
              std::string::npos)
        << run.err;
  }
  // The bands it has take the object.
  for (const std::string band : {"trailer.1", "header.1", "summary"}) {
    // Unlike the definition above, this one declares a summary band, without which the third name
    // would be refused too.
    const std::string definition =
        Written("messages_band.rps",
                "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\nsummary(height=20)\n"
                "table(column=(type=long name=id dbname=\"id\"))\n"
                "group(level=1 header.height=20 trailer.height=20 by=(\"id\"))\n"
                "compute(name=n band=" +
                    band + " x=\"0\" y=\"0\" width=\"80\" height=\"16\" expression=\"count(id for all)\")\n");
    // Describing the band of the object shows where it was put, which a successful exit alone
    // would not.
    const ProgramRun run = RunProgram({definition, "--describe", "n.band"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, band + "\n");
  }
}

TEST(ProgramMessages, AGroupByAColumnThatIsNotThereFailsTheCompileWhereItIsWritten) {
  const struct {
    const char* by;
    const char* said;
  } cases[] = {
      {"7",
       "Line 5  Column 54: incorrect syntax. The table has no column 7: a group is by column numbers 1 to 2 and "
       "quoted expressions."},
      {"0", "Line 5  Column 54: incorrect syntax. The table has no column 0"},
      {"1, nmae",
       "Line 5  Column 57: incorrect syntax. A group is by column numbers and quoted expressions, not the "
       "word nmae."},
  };
  for (const auto& c : cases) {
    const std::string definition =
        Written("messages_group_by.rps",
                "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                "table(column=(type=long name=id dbname=\"id\") column=(type=char(9) name=name "
                "dbname=\"name\"))\ngroup(level=1 header.height=20 trailer.height=20 by=(" +
                    std::string(c.by) + "))\n");
    const ProgramRun run = RunProgram({definition, "--count"});
    EXPECT_EQ(run.exitCode, 1) << c.by;
    // The case for column 0 gives only the start of the message, and a search for a part accepts
    // that.
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

// A computed field and a group key whose texts name a column the table does not have compile (their texts keep
// placeholders), but the first step that evaluates them fails, naming the text and why.
TEST(ProgramMessages, AValueWhoseTextNeverCompilesFailsTheStepThatEvaluatesIt) {
  // The third price is null and the second name has a letter outside ASCII. Row 2 supplies the
  // number checked at the end: 3.25 * 2 is 6.5.
  const std::string shop = Written("messages_shop.sql",
                                   "create table item(id integer primary key, name text, price decimal(12,2));\n"
                                   "insert into item values (1, 'Tea', 2.50), (2, 'Café', 3.25), (3, 'Cake', null);\n");
  // Puts the computed field's expression and the group key into an otherwise fixed definition, so
  // a case can break one and keep the other right. Each call overwrites the same file, so its
  // result must be used before the next call; both uses below run the program straight after.
  const auto definition = [](const std::string& compute, const std::string& by) {
    return Written(
        "messages_values.rps",
        "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\nsummary(height=20)\n"
        "table(column=(type=long name=id dbname=\"id\") column=(type=char(20) name=name dbname=\"name\")\n"
        " column=(type=decimal(2) name=price dbname=\"price\") retrieve=\"select id, name, price from item\")\n"
        "group(level=1 header.height=0 trailer.height=20 by=(\"" +
            by +
            "\"))\n"
            "column(name=name band=detail id=2 x=\"0\" y=\"0\" width=\"100\" height=\"16\")\n"
            "compute(name=twice band=detail x=\"110\" y=\"0\" width=\"80\" height=\"16\" expression=\"" +
            compute + "\")\n");
  };
  const std::string png = ::testing::TempDir() + "messages_values.png";
  // Which step is blamed depends on which text is wrong. With a bad computed field the retrieve
  // passes, and the --get or --snapshot that first needs the value fails. With a bad group key the
  // retrieve itself fails, because it needs the key to form the groups.
  const struct {
    std::string compute, by;
    std::vector<std::string> steps;
    std::string said;
  } cases[] = {
      {"prise * 2",
       "name",
       {"--retrieve", "--get", "1", "twice"},
       "--get: The expression \"prise * 2\" cannot be evaluated"},
      {"prise * 2", "name", {"--retrieve", "--snapshot", png}, "--snapshot: The expression \"prise * 2\""},
      {"price * 2", "nmae", {"--retrieve"}, "--retrieve: The expression \"nmae\" cannot be evaluated"},
  };
  for (const auto& c : cases) {
    // The definition is written here, inside the loop, and not when the cases are listed, as all
    // of them share one file name.
    std::vector<std::string> args = {definition(c.compute, c.by), "--db", shop};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 1) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": Expression is not valid."), std::string::npos) << run.err;
    // A value that failed is not printed as null before the failure.
    EXPECT_EQ(run.out, "") << c.said;
  }
  // The same definition with the names right: every value is there.
  const ProgramRun right = RunProgram(
      {definition("price * 2", "name"), "--db", shop, "--retrieve", "--get", "2", "twice", "--snapshot", png});
  EXPECT_EQ(right.exitCode, 0) << right.err;
  EXPECT_EQ(right.out, "6.5\n");
}

// The program adds what the user needs, the unknown word and a near one if there is one, and keeps
// the engine's own answer behind it. Where two items are given, as in "name.width nmae.width",
// only the wrong one is named. titel gets no suggestion, as no property is near enough.
TEST(ProgramMessages, AWordThatIsNotThereIsNamedWithTheNearestOneBesideTheEnginesMessage) {
  const std::string missing = ::testing::TempDir() + "messages_no_such_file.rps";
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  // In the long --modify the tag takes 40,011 characters and a space follows, so name.formt='0'
  // starts at column 40013 and its error, at its twelfth character, is at 40024. In 16 bits with a
  // sign that is 40024 - 65536 = -25512, the number the engine gives.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{Items(), "--modify", "name.formt='0'"},
       "--modify: name has no property formt; nearest: format; the engine answered: Line 1  Column 12: incorrect "
       "syntax.\n  name.formt='0'\n             ^"},
      {{Items(), "--describe", "name.fnt.face"},
       "--describe: an item of \"name.fnt.face\" cannot be answered: name has no property fnt.face; nearest: "
       "font.face; the engine answered: !"},
      {{Items(), "--describe", "name.width nmae.width"},
       "there is no object nmae; nearest: name; the engine answered: "},
      {{Items(), "--describe", "recordpane.unts"}, "recordpane has no property unts; nearest: units"},
      // A word of the definition's own near none of its properties is named when the engine cannot describe it.
      {{Items(), "--modify", "recordpane.titel='x'"},
       "--modify: recordpane has no property titel; the engine answered: Line 1  Column 17: incorrect syntax."},
      {{Items(), "--describe", "recordpane.titel"},
       "--describe: an item of \"recordpane.titel\" cannot be answered: recordpane has no property titel; the engine "
       "answered: !"},
      {{Items(), "--insert", "0", "--set", "1", "name", std::string(21, 'x')},
       "--set: \"" + std::string(21, 'x') +
           "\" is too long for column name: it holds at most 20 characters, the value has 21"},
      {{missing, "--count"}, "cannot read " + missing + ": No such file or directory"},
      {{"--db", examples + "shop.sql", "--from-sql", "select * from product", "style(type=gird)", "--count"},
       "--from-sql: the item \"type=gird\" of the style text is not valid: Style string 'style(type=gird)' is not "
       "valid."},
      {{"--db", examples + "shop.sql", "--from-sql", "select * from product", "style(type=grid grahptype=1)",
        "--count"},
       "the item \"grahptype=1\" of the style text is not valid"},
      // The engine writes a column past 32767 in 16 bits; the program says which it is and shows it.
      {{Items(), "--modify", "name.tag='" + std::string(40000, 'a') + "' name.formt='0'"},
       "Column -25512: incorrect syntax.\n  (that is line 1, column 40024)\n  ..."},
  };
  // An earlier run could have left a file of this name in the temporary directory, and the case
  // that expects it missing would then fail.
  std::filesystem::remove(missing);
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.said;
    // Only the first 2,000 characters are shown, since one case passes a tag of 40,000.
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err.substr(0, 2000);
  }
}

// The retrieve must fail because of the service, and the message must carry the name of the step,
// the method called and the reason the connection failed.
TEST(ProgramMessages, AStepWithoutItsSourceSaysWhichSourceIsMissing) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  // A web-service definition whose service does not answer: its address and why, not a database hint.
  std::ifstream in(examples + "web-service/customers.rps");
  // The extra parentheses around the first argument keep this from being read as the declaration
  // of a function.
  std::string definition((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every occurrence is moved to port 1, where the test counts on nothing listening. The search
  // goes on from the place just changed, and it ends because the new text does not contain the old
  // one.
  for (std::size_t at = definition.find("127.0.0.1:8080"); at != std::string::npos;
       at = definition.find("127.0.0.1:8080", at)) {
    // 14 is the length of the text searched for, so it has to change together with that text.
    definition.replace(at, 14, "127.0.0.1:1");
  }
  const ProgramRun service = RunProgram({Written("messages_service.rps", definition), "--arg", "Paris", "--retrieve"});
  EXPECT_EQ(service.exitCode, 1);
  EXPECT_NE(service.err.find("--retrieve: the retrieve failed: Connect (GetCustomers): The service description "
                             "cannot be read: Cannot connect to http://127.0.0.1:1/?wsdl"),
            std::string::npos)
      << service.err;
  // The hint to give a database would mislead here, as the data comes from a service.
  EXPECT_EQ(service.err.find("--db"), std::string::npos) << service.err;
}

// The program run while another connection holds the database in a transaction of `kind` ("immediate" holds the
// write lock, "exclusive" reads too); a run of exit code -1 when the other connection cannot be made.
ProgramRun WhileLocked(const std::string& db, const std::string& kind, const std::vector<std::string>& args) {
  // With isolation_level=None the module opens no transactions of its own, so the explicit begin
  // alone decides the lock. The word is printed after the begin and flushed at once, as output to
  // a pipe would otherwise wait in a buffer. The sleep outlasts the program's wait for the lock
  // and bounds the holder's life should the test itself die.
  const auto holder =
      SpawnCommand("python3", {"-c",
                               "import sqlite3, sys, time\nc = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                               "c.execute('begin ' + sys.argv[2])\nprint('locked', flush=True)\ntime.sleep(60)\n",
                               db, kind});
  if (holder.pid <= 0) return {};
  char said[8] = {0};
  ProgramRun run;
  // This blocks until the holder reports its lock, so the program cannot start too early. If the
  // script fails, the pipe ends without a byte, the program is not run, and the exit code stays
  // -1.
  if (read(holder.out, said, 6) > 0) run = RunProgram(args);
  kill(holder.pid, SIGTERM);
  // Waiting for the holder's end means its lock is gone and no dead process remains when this
  // returns.
  waitpid(holder.pid, nullptr, 0);
  close(holder.out);
  close(holder.err);
  return run;
}

// The immediate transaction still lets others read, so the retrieve and the set go through and the
// failure falls on --update. The engine's message has several lines, and they must arrive as
// lines, with the refused statement last.
TEST(ProgramMessages, ARefusedUpdateShowsTheEnginesMessageInItsLines) {
  const std::string db = ::testing::TempDir() + "messages_locked.db";
  // A database left by an earlier run already has table t, and creating it again would fail.
  std::filesystem::remove(db);
  ASSERT_EQ(RunCommand("sqlite3", {db,
                                   "create table t (id integer primary key, name text); insert into t "
                                   "values (1, 'one');"})
                .exitCode,
            0);
  const std::string definition =
      Written("messages_locked.rps",
              "release 11.5;\ntable(column=(type=long update=yes key=yes name=id dbname=\"t.id\") "
              "column=(type=char(20) update=yes name=name dbname=\"t.name\") "
              "retrieve=\"select id, name from t\" update=\"t\" updatewhere=0)\n");
  // Another connection holds the write lock while the program updates.
  const ProgramRun run =
      WhileLocked(db, "immediate", {definition, "--db", db, "--retrieve", "--set", "1", "name", "two", "--update"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("--update: the update failed: database is locked\nNo changes made to database.\nUPDATE t"),
            std::string::npos)
      << run.err;
}

// Checks two things about a generation that cannot read the catalog: the failure names --from-sql
// and the lock, not the style text, and the wait for the lock happens once.
TEST(ProgramMessages, AGenerationFromALockedDatabaseNamesItsStep) {
  const std::string db = ::testing::TempDir() + "messages_locked_generation.db";
  std::filesystem::remove(db);
  ASSERT_EQ(RunCommand("sqlite3", {db, "create table t (id integer primary key, name text);"}).exitCode, 0);
  const std::vector<std::string> args = {"--db", db, "--from-sql", "select * from t", "style(type=grid)", "--count"};
  // Takes a starting point and gives the seconds since then, on a clock that changes of the system
  // time do not move.
  const auto seconds = [](auto since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  };
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProgram(args).exitCode, 0);
  // The same command without a lock gives the base time, so the limit below measures the waiting
  // and not the speed of the machine or build.
  const double unlocked = seconds(started);
  // Another connection holds the database whole: not even its tables can be read.
  started = std::chrono::steady_clock::now();
  const ProgramRun run = WhileLocked(db, "exclusive", args);
  const double locked = seconds(started);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("recordpane: --from-sql: database is locked"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("style text"), std::string::npos) << run.err;
  // One wait of five seconds, as a retrieve or an update waits, not one for the catalog and one for the statement.
  EXPECT_LT(locked - unlocked, 7.5) << "unlocked " << unlocked << " s, locked " << locked << " s";
}

// A message must stay readable however long the expression is: it shows the start, then the full
// length. The nested text also checks that deep nesting ends in an ordinary failure, since a
// program killed by a signal would give -1 and not 1.
TEST(ProgramMessages, ATooLongExpressionIsShownByItsStart) {
  // The parentheses balance and price is a column; the text has 20000 + 5 + 20000 = 40005
  // characters.
  const std::string deep = std::string(20000, '(') + "price" + std::string(20000, ')');
  // This one breaks off after an operator and has 5 + 600 + 3 = 608 characters.
  const std::string invalid = "price" + std::string(600, '+') + "1 +";
  for (const char* step : {"--sort", "--filter", "--find"}) {
    for (const std::string& text : {deep, invalid}) {
      const ProgramRun run = RunProgram({Items(), "--insert", "0", step, text});
      EXPECT_EQ(run.exitCode, 1) << step;
      // The limit is below the length of even the shorter text, 608, so neither can have been
      // printed whole.
      EXPECT_LT(run.err.size(), 600u) << step << ": " << run.err.substr(0, 300);
      EXPECT_NE(run.err.find("... (" + std::to_string(text.size()) + " characters)\""), std::string::npos)
          << run.err.substr(0, 300);
    }
  }
}

// With 2,000 rows, 32,767 pixels leave about 16 for each, so rows of 17 pixels would already need
// 34,000. The save must fail with the limit and the number of rows.
TEST(ProgramMessages, AMetafileTooLargeForItsRowsSaysItsLimit) {
  const std::string rows = Written("messages_rows.sql",
                                   "create table t(id integer primary key, name text);\n"
                                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000)\n"
                                   "insert into t select i, 'n' || i from n;\n");
  for (const std::string type : {"wmf", "emf"}) {
    const std::string file = ::testing::TempDir() + "messages_rows." + type;
    const ProgramRun run = RunProgram({"--db", rows, "--from-sql", "select id, name from t", "style(type=grid)",
                                       "--retrieve", "--save-as", type, file});
    EXPECT_EQ(run.exitCode, 1) << type;
    // The text searched for stops before the size of the picture, which depends on the height of
    // the rows.
    EXPECT_NE(run.err.find("metafile is a picture of at most 32,767 pixels a side, and the report's 2,000 rows make "
                           "one "),
              std::string::npos)
        << run.err;
  }
}

}  // namespace

TEST(ProgramMessages, AGraphListThatNamesNoColumnIsRefusedNamingTheWord) {
  std::ifstream file(kExamples + "graphs/column.rps");
  const std::string column((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The cases are all built before the first one runs, so each changed definition needs a file of
  // its own. With a shared name every case would read the text written last.
  int written = 0;
  // Copies the example's text, replaces the first occurrence of `from` and gives the path of the
  // new file. If `from` is not in the example, the test is marked as failed, and the check before
  // the replace keeps it from throwing.
  const auto typo = [&](const std::string& from, const std::string& to) {
    std::string text = column;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return Written("messages_graph_typo_" + std::to_string(++written) + ".rps", text);
  };
  const std::vector<std::string> generated = {"--db", kExamples + "sales.sql", "--from-sql",
                                              "select category, sum(revenue) as revenue from sales group by category",
                                              "style(type=graph)"};
  // The steps go behind the generating arguments, as they work on the graph those make. The shared
  // list is copied, so it stays the same for the next case.
  const auto withGenerated = [&](std::vector<std::string> steps) {
    std::vector<std::string> args = generated;
    args.insert(args.end(), steps.begin(), steps.end());
    return args;
  };
  const std::string columns = "the columns are month, branch, category, revenue, units, profit";
  // A wrong list in a file is reported for the graph alone, while one set by --modify is reported
  // under that step, with the engine's answer added. In the revenue case the value takes 36
  // characters, from gr_1 to the closing quote, so the engine's column 37 is just past its end. A
  // suggestion appears only for near words, such as brnach for branch.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{typo("category=\"month\"", "category=\"genr\""), "--count"},
       "recordpane: graph revenue: the category \"genr\" does not compile: genr is not a column; " + columns +
           " (Expression is not valid.)"},
      {{typo("sum(revenue for graph)", "sum(salse for graph)"), "--count"},
       "recordpane: graph revenue: the values \"sum(salse for graph)\" do not compile: salse is not a column; " +
           columns},
      {{typo("series=\"branch\"", "series=\"brnach\""), "--count"},
       "the series \"brnach\" does not compile: brnach is not a column; nearest: branch; " + columns},
      {{kExamples + "graphs/column.rps", "--modify", "revenue.category='genr'"},
       "recordpane: --modify: graph revenue: the category \"genr\" does not compile: genr is not a column"},
      // A generated graph's column of a computed select item is named by its number, not by the select's name.
      {withGenerated({"--modify", "gr_1.values='sum(revenue for graph)'"}),
       "--modify: graph gr_1: the values \"sum(revenue for graph)\" do not compile: revenue is not a column; the "
       "columns are category, compute_0002 (Expecting NUMBER expression.); the engine answered: Line 1  Column 37: "
       "incorrect syntax."},
      {withGenerated({"--modify", "gr_1.category='category' gr_1.values='sum(compute_002 for graph)'"}),
       "compute_002 is not a column; nearest: compute_0002"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err.substr(0, 2000);
  }
  // Modified with the names there are, the generated graph draws.
  const std::string png = ::testing::TempDir() + "messages_generated_graph.png";
  // Shows that the column name given in the messages, compute_0002, is one that works when it is
  // used.
  const ProgramRun right = RunProgram(withGenerated(
      {"--modify", "gr_1.category='category' gr_1.values='sum(compute_0002 for graph)'", "--snapshot", png}));
  EXPECT_EQ(right.exitCode, 0) << right.err;
  // The program's own messages start with this prefix, so its absence means that no warning came
  // with the success.
  EXPECT_EQ(right.err.find("recordpane:"), std::string::npos) << right.err;
}
