// Dot paths through the program, on the shop's orders: what a script reads and writes, and how its errors end a
// step or go on. Every figure was checked against sqlite3 on the same database.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunProgram;

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
const std::string kGrid = kExamples + "grid.rps";
const std::string kShop = kExamples + "shop.sql";

// The grid of orders, retrieved, then the steps.
ProgramRun OnOrders(std::vector<std::string> steps) {
  std::vector<std::string> args = {kGrid, "--db", kShop, "--retrieve"};
  args.insert(args.end(), steps.begin(), steps.end());
  return RunProgram(args);
}

struct ReadCase {
  const char* path;
  const char* out;         // the printed lines; empty when the step fails
  const char* error = "";  // the start of the failure's number, "run-time error N"
};

TEST(PropertyPath, ReadsFollowTheGrammarOfThePath) {
  const ReadCase cases[] = {
      // A column with no, one and two indices (either order).
      {"customer.primary[3]", "Bruno Keller\n"},
      {"customer.primary[4,2]", "Ada Lindqvist\nBruno Keller\nBruno Keller\n"},
      {"qty.primary[5]", "3\n"},
      {"ordered.primary[1]", "2026-11-02\n"},
      // Data with one, two and four indices; one index through "data" itself gives the row flat.
      {"data[2]", "2\nAda Lindqvist\nSourdough loaf\n1\n2026-11-02\n1\n"},
      {"data.primary[1]", "1\tAda Lindqvist\tGreen tea\t2\t2026-11-02\t1\n"},
      {"data[2,3]", "Sourdough loaf\n"},
      {"data[3,3,1,2]", "Ada Lindqvist\tGreen tea\nAda Lindqvist\tSourdough loaf\nBruno Keller\tEspresso beans\n"},
      {"data[11,1,99,1]", "11\n12\n"},  // a rectangle past the last row is cut to it
      // Keywords: "recordpane" is a reference, its attributes are texts.
      {"recordpane", "recordpane\n"},
      {"recordpane.units", "1\n"},
      {"customer_t.text", "Customer\n"},
      {"customer.primary.selected", ""},                     // no row selected: an empty array
      {"data.delete.original", "", "run-time error 20539"},  // accepted; the Deleted buffer is empty
      // Refusals and failures.
      {"nosuch", "", "run-time error 20536"},
      {"data.primary.primary", "", "run-time error 20539"},
      {"data.original.delete", "", "run-time error 20539"},
      {"customer.filter.selected", "", "run-time error 20539"},
      {"data[1,2,3]", "", "run-time error 20538"},
      {"customer.primary[0]", "", "run-time error 20560"},
      {"customer.primary[2,0]", "", "run-time error 20560"},
      {"data[0,1]", "", "run-time error 20560"},
      {"data[1,0]", "", "run-time error 20559"},
      {"data[1,7]", "", "run-time error 20559"},
      {"data[1,0,2,2]", "", "run-time error 20559"},
      {"data.primary[13]", "", "run-time error 20560"},
      // An item of a row beyond the rows: a number column's read fails as a numeric read, any other as no property.
      {"qty.primary[13]", "", "run-time error 20506"},
      {"data[13,4]", "", "run-time error 20506"},
      {"customer.primary[13]", "", "run-time error 20539"},
      {"ordered.delete[1]", "", "run-time error 20539"},
      {"customer_t.nosuch", "", "run-time error 20539"},
      {"a..b", "", "is no dot path"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.path);
    const ProgramRun run = OnOrders({"--property", c.path});
    if (*c.error == 0) {
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out, c.out);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
  }
}

TEST(PropertyPath, ANestedReportsRowIsEnteredByItsIndexAndObject) {
  const ProgramRun run =
      RunProgram({kExamples + "customer-orders.rps", "--db", kShop, "--retrieve", "--property",
                  "orders[2].object.data.primary", "--set-property", "orders[2].object.data[1,3]", "7", "--property",
                  "orders[2].object.qty.primary[1]", "--property", "orders[0].object"});
  EXPECT_EQ(run.exitCode, 1);
  // Bruno Keller, the second customer by name, ordered 3, 4 and 12.
  EXPECT_EQ(run.out, "3\tEspresso beans\t1\t9.9\n4\tAged cheddar\t2\t9.5\n12\tApple juice\t3\t6.45\n7\n");
  EXPECT_NE(run.err.find("run-time error 20538"), std::string::npos) << run.err;
}

// A drop-down child column's "object" enters the child's rows (the products by name); a column without a child
// has no object to enter.
TEST(PropertyPath, ADropDownChildIsEnteredByObject) {
  const ProgramRun run =
      RunProgram({kExamples + "order-entry.rps", "--db", kShop, "--retrieve", "--property",
                  "product.object.data.primary[2]", "--set-property", "product.object.name[2]", "Cider", "--property",
                  "product.object.name.primary[2]", "--get", "2", "product", "--property", "customer.object.data"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "3\tApple juice\t1 l\nCider\n5\n") << run.err;
  EXPECT_NE(run.err.find("customer.object.data: run-time error 20539"), std::string::npos) << run.err;
}

struct WriteCase {
  std::vector<std::string> steps;
  const char* out;
  const char* error = "";
};

TEST(PropertyPath, WritesChangeTheRowsAsTheyShould) {
  const WriteCase cases[] = {
      {{"--set-property", "customer[3]", "Zoë & Co\tLtd'", "--get", "3", "customer"}, "", "run-time error 20537"},
      {{"--set-property", "customer[3]", "'Zoë & Co\tLtd'", "--get", "3", "customer", "--status", "3", "customer"},
       "Zoë & Co\tLtd\n1\n"},
      // Row 15 of 12 appends rows 13 to 15; the rows between carry the initial values.
      {{"--set-property", "qty[15]", "7", "--count", "--get", "15", "qty", "--get", "14", "qty", "--status", "15", "0"},
       "15 0 0\n7\nnull!\n3\n"},
      {{"--set-property", "qty[2]", "abc"}, "", "run-time error 20537"},
      {{"--set-property", "ordered[1]", "2025-05-06 10:11:12", "--get", "1", "ordered"}, "2025-05-06\n"},
      {{"--set-property", "ordered[1]", "10:11:12"}, "", "run-time error 20537"},
      // A scalar for a whole column changes only its first row.
      {{"--set-property", "qty.primary", "9", "--get", "1", "qty", "--get", "2", "qty"}, "9\n1\n"},
      {{"--set-property", "data.primary[2]", "9\tX\tY\t1\t2024-01-01\t1", "--property", "data.primary[2]"},
       "9\tX\tY\t1\t2024-01-01\t1\n"},
      // An array for the whole data replaces the rows.
      {{"--set-property", "data", "1\tA\tB\t2\t2024-01-31\t0\n2\tC\tD\t3\t2024-02-01\t1\n3\tE\tF\t4\t2024-03-01\t0",
        "--count", "--get", "3", "customer", "--status", "2", "0"},
       "3 0 0\nE\n3\n"},
      // A refused element changes nothing, not even the rows before it.
      {{"--on-script-error", "1", "--set-property", "data", "1\tA\tB\t2\t2024-01-31\t0\n2\tC\tD\tx\t2024-02-01\t1",
        "--count", "--get", "1", "customer"},
       "12 0 0\nAda Lindqvist\n"},
      {{"--set-property", "data[1,2,0,2]", "x"}, "", "run-time error 20560"},
      {{"--set-property", "data[1,0,1,2]", "x"}, "", "run-time error 20559"},
      {{"--set-property", "data[1,0]", "x"}, "", "run-time error 20559"},
      {{"--set-property", "customer[0]", "x"}, "", "run-time error 20560"},
      // A single value for the selected rows needs a selected row.
      {{"--set-property", "customer.primary.selected", "x"}, "", "run-time error 20539"},
      // The rows on screen follow at once the rows a write makes or replaces.
      {{"--set-property", "qty[15]", "7", "--describe", "recordpane.lastrowonpage", "--set-property", "data",
        "1\tA\tB\t2\t2024-01-31\t0\n2\tC\tD\t3\t2024-02-01\t1", "--describe", "recordpane.lastrowonpage"},
       "15\n2\n"},
      // Originals: a changed row's original takes the value and its item stays; an unchanged row keeps no
      // originals and stays unchanged; no row is made for one.
      {{"--set", "3", "customer", "New & Co", "--set-property", "customer.original[3]", "Older", "--set-property",
        "data.original[3,4]", "8", "--property", "data.original[3]", "--get", "3", "customer", "--get", "3", "qty"},
       "3\tOlder\tEspresso beans\t8\t2026-11-05\t1\nNew & Co\n1\n"},
      {{"--set-property", "customer.original[4]", "x", "--property", "customer.original[4]", "--status", "4", "0"},
       "Bruno Keller\n0\n"},
      {{"--set-property", "customer.original[13]", "x"}, "", "run-time error 20560"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.steps[1] + " = " + c.steps[2]);
    const ProgramRun run = OnOrders(c.steps);
    if (*c.error == 0) {
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out, c.out);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
  }
}

TEST(PropertyPath, AnAttributeTextIsStoredExactlyAndTouchesNothingElse) {
  // Quotes, tildes and a try at ending the text and adding a modify item of its own.
  const std::string text = "say \"hi\" ~ ~t & ~\" product_t.text=\"owned";
  const ProgramRun run = RunProgram({kGrid, "--describe", "product_t.text", "--set-property", "customer_t.text", text,
                                     "--property", "customer_t.text", "--describe", "product_t.text", "--set-property",
                                     "customer_t.visible", "no", "--describe", "customer_t.visible"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Product\n" + text + "\nProduct\n0\n");
  // Texts that describe answers in quotes (one beginning with a quote, or holding "!" or "?") read back as set.
  for (const std::string other : {"\"hi\" she said ~\"", "Hello!", "Why? ~", "\"", "~\"~"}) {
    SCOPED_TRACE(other);
    const ProgramRun again = RunProgram({kGrid, "--set-property", "customer_t.text", other, "--property",
                                         "customer_t.text", "--property", "customer_t.text.nosuch"});
    EXPECT_EQ(again.out, other + "\n");
    EXPECT_EQ(again.exitCode, 1);  // the text is no reference to go on from
  }
}

TEST(PropertyPath, AModifyThatIsRefusedNamesTheWordAndTheReason) {
  const ProgramRun run = RunProgram({kGrid, "--set-property", "customer_t.x", "'wide'"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("run-time error 20539 (0x503B): x\n("), std::string::npos) << run.err;
}

TEST(PropertyPath, AnErrorHandlerGoesOnWithNullOrItsValue) {
  const ProgramRun withNull = OnOrders({"--on-script-error", "1", "--property", "nosuch", "--property", "data[1,2,3]",
                                        "--set-property", "qty[2]", "abc", "--get", "2", "qty"});
  ASSERT_EQ(withNull.exitCode, 0) << withNull.err;
  EXPECT_EQ(withNull.out, "null!\nnull!\n1\n");
  const ProgramRun withValue = OnOrders({"--on-script-error", "3", "42", "--property", "nosuch"});
  ASSERT_EQ(withValue.exitCode, 0) << withValue.err;
  EXPECT_EQ(withValue.out, "42\n");
  // An assignment cannot go on with a value: the error is raised.
  const ProgramRun assigned = OnOrders({"--on-script-error", "3", "42", "--set-property", "qty[2]", "abc"});
  EXPECT_EQ(assigned.exitCode, 1);
  EXPECT_NE(assigned.err.find("run-time error 20537"), std::string::npos) << assigned.err;
}

}  // namespace

namespace {

TEST(PropertyPath, EveryColumnTypeTakesAndGivesItsOwnKind) {
  const std::string definition = ::testing::TempDir() + "property_path_types.rps";
  std::ofstream(definition) << "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
                               "table(column=(type=ulong name=big dbname=\"t.big\") column=(type=real name=ratio "
                               "dbname=\"t.ratio\")\n column=(type=decimal(3) name=money dbname=\"t.money\") "
                               "column=(type=blob name=picture dbname=\"t.picture\")\n column=(type=datetime "
                               "name=stamp dbname=\"t.stamp\") column=(type=char(40) name=note dbname=\"t.note\"))\n";
  const WriteCase cases[] = {
      // An unsigned long above 2^31 reads back unsigned.
      {{"--set-property", "big[2]", "4000000000", "--property", "big.primary[2]", "--property", "big.primary[1]"},
       "4000000000\nnull!\n"},
      {{"--set-property", "big[1]", "-1"}, "", "run-time error 20537"},
      {{"--set-property", "ratio[1]", "2.5", "--property", "ratio.primary[1]"}, "2.5\n"},
      {{"--set-property", "ratio[1]", "1e300"}, "", "run-time error 20537"},  // no real holds it
      {{"--set-property", "money[1]", "12.345", "--property", "money.primary[1]"}, "12.345\n"},
      // Digits beyond a double's arrive as typed: a 64-bit key, a long amount; a double column takes them too.
      {{"--set-property", "money[1]", "-9223372036854775807", "--property", "money.primary[1]"},
       "-9223372036854775807\n"},
      {{"--set-property", "money[1]", "1234567890123456.789", "--property", "money.primary[1]"},
       "1234567890123456.789\n"},
      {{"--set-property", "ratio[1]", "0.12345678901234567", "--property", "ratio.primary[1]"}, "0.12345679\n"},
      {{"--set-property", "stamp[1]", "2024-02-29 23:59:58.5", "--property", "stamp.primary[1]"},
       "2024-02-29 23:59:58.500000\n"},
      {{"--set-property", "stamp[1]", "2024-02-29", "--property", "stamp.primary[1]"}, "2024-02-29 00:00:00\n"},
      {{"--set-property", "note[1]", "'42'", "--set-property", "note[2]", "null!", "--property", "note.primary"},
       "42\nnull!\n"},
      // A blob item has no value here: its read fails, as a range over it does.
      {{"--set-property", "note[1]", "x", "--property", "picture.primary[1]"}, "", "run-time error 20539"},
      {{"--set-property", "note[1]", "x", "--property", "data.primary[1]"}, "", "run-time error 20539"},
      {{"--set-property", "picture[1]", "x"}, "", "run-time error 20537"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.steps[1] + " = " + c.steps[2]);
    std::vector<std::string> args = {definition};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const ProgramRun run = RunProgram(args);
    if (*c.error == 0) {
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out, c.out);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
  }
  std::remove(definition.c_str());
}

}  // namespace
