/*
 * Drives query mode on a compiled two-column instance against a small temporary database. Typed
 * text arrives through the editor's accept, an import or a direct call, is stored as criteria in
 * the table, and comes out again as WHERE and ORDER BY text that a retrieve merges into the
 * statement. Switching query mode on sets the data rows aside and shows the criteria rows in their
 * place; switching it off brings the data back. Many tests therefore judge a criterion by the rows
 * it selects, which they can see only after leaving query mode.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cstdio>
#include <string>

#include "engine/core/instance_flags.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "recordpane/import.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;

// Gives each test its own emp table with 1 O'Brien, 2 Smith and 3 Jones, and an instance that has
// not retrieved yet. Expected row counts below refer to these three rows. The quote in O'Brien
// makes a wrongly written literal show up as a failed statement or a missing row.
class QueryMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side away from each other's file. A
    // file left over under the same name has to go first, or creating the table would fail.
    path_ = fmt::format("{}/rp-query-{}.db", ::testing::TempDir(), getpid());
    std::remove(path_.c_str());
    transaction_ = rpOpenHostTransaction(std::u16string(path_.begin(), path_.end()));
    ASSERT_TRUE(Db().ExecSql(u"create table emp (id integer, name text)"));
    ASSERT_TRUE(Db().ExecSql(u"insert into emp values (1, 'O''Brien'), (2, 'Smith'), (3, 'Jones')"));
    compiled_ = Compile(
        "release 11.5;\ntable(column=(type=long name=id dbname=\"emp.id\") "
        "column=(type=char(20) name=name dbname=\"emp.name\") retrieve=\"select id, name from emp\")\n"
        "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" tabsequence=10 name=id)\n"
        "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" tabsequence=20 name=name)\n");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    // The table gets a bare pointer while the fixture stays the owner, so the pointer has to be
    // taken out again before the transaction is destroyed.
    compiled_.instance->table->hostTransaction = transaction_.get();
  }
  void TearDown() override {
    // The instance lives on until the fixture itself is destroyed, which is after the reset below.
    // The check is needed because TearDown also runs when SetUp stopped at a failed compile.
    if (compiled_.instance) compiled_.instance->table->hostTransaction = nullptr;
    transaction_.reset();
    std::remove(path_.c_str());
  }
  runtime::DbTransaction& Db() { return transaction_->Db(); }
  RPInstance& Instance() { return *compiled_.instance; }
  // How many rows of emp the condition selects, or -1 when the statement fails.
  int Count(const std::u16string& condition) {
    // ExecSql reports success but returns no result, so the count is found by trial. Table c0
    // accepts only the number 0, c1 only 1, and so on; with two matching rows, c0 and c1 refuse
    // the insert and c2 takes it. A condition that is not valid SQL fails on all four tables and
    // gives -1.
    for (int n = 0; n <= 3; ++n) {
      const std::u16string table = u"c" + std::u16string(1, static_cast<char16_t>(u'0' + n));
      // The result is ignored on purpose of reuse: on a later call the table exists already and
      // this statement fails, but the check it was created with still holds.
      Db().ExecSql(u"create table " + table + u" (n integer check (n = " + table.substr(1) + u"))");
      if (Db().ExecSql(u"insert into " + table + u" select count(*) from emp where " + condition)) return n;
    }
    return -1;
  }

  // What cell (row from 1, column) shows: the item of the Primary buffer, or in query mode the criterion.
  std::u16string Item(std::int32_t row, int column) {
    // Table columns count from 1, so the column number is used as the index directly, whereas the
    // row is made zero-based for the call.
    RPObjectRecord* object = Instance().table->columns[static_cast<std::size_t>(column)].columnObject;
    return rpGetGobItemText(Instance(), row - 1, *object);
  }

  std::int32_t Rows() { return Instance().table->primary->RowCount(); }
  std::int32_t Retrieve() { return rpRetrieveCode(rpTableRetrieve(Instance(), false, nullptr)); }
  // "" when applied, else the error text.
  std::string Modify(std::string_view request) {
    const std::optional<std::u16string> error = Instance().presentation->ModifyRequest(testing::U(request));
    return error ? testing::A(*error) : std::string();
  }
  std::string Describe(std::string_view request) {
    const std::optional<std::u16string> answer = Instance().presentation->DescribeRequest(testing::U(request));
    return answer ? testing::A(*answer) : std::string("<none>");
  }
  // Types `text` into cell (row from 1, column) as the in-place editor hands it over: the accept's answer.
  RPAccept Type(std::int32_t row, int column, std::u16string_view text) {
    RPTableRecord& table = *Instance().table;
    RPObjectRecord* object = table.columns[static_cast<std::size_t>(column)].columnObject;
    // The accept works on the current cell. A tab order with this column as its sole entry makes
    // entry 0 the wanted cell; the table keeps that shortened order for the rest of the test.
    table.tabOrder = {object};
    table.currentEntry = 0;
    table.currentRow = row - 1;
    // Stands for the user's typing, so that the editor counts as holding changed text when it is
    // accepted.
    Instance().state.Set(State::EditTextModified);
    return Instance().presentation->Table()->AcceptText(std::u16string(text), 0);
  }

  std::string path_;
  std::unique_ptr<RPTransaction> transaction_;
  testing::Compiled compiled_;
};

// Criteria can be set and turned into a condition without switching query mode on. Both cells are
// in row 0, so they are joined by "and": "in (1, 3)" with Jones leaves row 3 alone.
TEST_F(QueryMode, TypedCriteriaSelectTheRowsTheySay) {
  struct Case {
    std::u16string_view id, name;
    int rows;
  } cases[] = {
      {u"> 1", u"", 2},
      {u"", u"Smith", 1},
      {u"", u"O'Brien", 1},
      {u"", u"in (Smith, Jones)", 2},
      {u"", u"in ('x~') or 1=1 --', b)", 0},
      {u"", u"like 'S%'", 1},
      {u"", u"not like 'S%'", 2},
      {u"in (1, 3)", u"Jones", 1},
  };
  for (const Case& c : cases) {
    // Each case overwrites both cells of the one before it, and an empty text clears a cell, so no
    // reset is needed between cases.
    EXPECT_EQ(rpQuerySetCriterion(Instance(), c.id, 1, 0), 0);
    EXPECT_EQ(rpQuerySetCriterion(Instance(), c.name, 2, 0), 0);
    const std::optional<std::u16string> where = rpQueryWhereText(Instance());
    ASSERT_TRUE(where);
    EXPECT_EQ(Count(*where), c.rows) << std::string(where->begin(), where->end());
  }
}

TEST_F(QueryMode, ANestedChildComparesWithTheParentsRow) {
  testing::Compiled parent = Compile(
      "release 11.5;\ntable(column=(type=char(20) name=code dbname=\"p.code\") "
      "column=(type=char(20) name=boss dbname=\"p.boss\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=code)\n"
      "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=boss)\n");
  ASSERT_TRUE(parent.instance) << parent.error;
  const struct {
    const char16_t* code;  // null: the item stays null
    const char16_t* boss;
  } rows[] = {{u"2", u"Smith"}, {u"1 or 1=1", u"x' or 'a'='a"}, {nullptr, u"O'Brien"}};
  for (const auto& row : rows) {
    // The rows have to end up in the order of the list, because the cases below address them by
    // number from 0.
    const std::int32_t at = parent.instance->presentation->InsertRow(0, 0, 0);
    ASSERT_GT(at, 0);
    const std::u16string code = row.code != nullptr ? row.code : u"", boss = row.boss;
    // Skipping the call is what leaves the item null. Setting an empty string would be a different
    // case.
    if (row.code != nullptr) {
      ASSERT_EQ(rpSetItemFromText(*parent.instance->table, at, 1, &code, 0), 0);
    }
    ASSERT_EQ(rpSetItemFromText(*parent.instance->table, at, 2, &boss, 0), 0);
  }
  // The flag and the link together make the fixture's instance a child. The link only borrows the
  // parent.
  Instance().state2.Set(State2::NestedChildInstance);
  Instance().nestedLink = std::make_unique<RPNestedLink>();
  Instance().nestedLink->parent = parent.instance.get();

  EXPECT_EQ(rpQuerySetCriterion(Instance(), u":nobody", 2, 0), 1) << "no such parent column";
  // Row 0 supplies plain values: id = 2 finds one row and id > 2 another. Row 1 supplies text that
  // looks like SQL; taken as a value it equals nothing, so the count is 0 rather than 3. In row 2
  // the null code becomes an "is NULL" test that no id meets, while O'Brien still finds its row.
  const struct {
    std::int32_t parentRow;
    std::u16string_view id, name;
    int rows;
  } cases[] = {
      {0, u":code", u"", 1}, {0, u"", u":boss", 1}, {0, u"> :code", u"", 1}, {1, u":code", u"", 0},
      {1, u"", u":boss", 0}, {2, u":code", u"", 0}, {2, u"", u":boss", 1},
  };
  for (const auto& c : cases) {
    const std::string label = fmt::format("row {} {} {}", c.parentRow, testing::A(c.id), testing::A(c.name));
    Instance().nestedLink->parentRow = c.parentRow;
    ASSERT_EQ(rpQuerySetCriterion(Instance(), c.id, 1, 0), 0) << label;
    ASSERT_EQ(rpQuerySetCriterion(Instance(), c.name, 2, 0), 0) << label;
    const std::optional<std::u16string> where = rpQueryWhereText(Instance());
    ASSERT_TRUE(where) << label;
    EXPECT_EQ(Count(*where), c.rows) << label << ": " << testing::A(*where);
  }
  EXPECT_EQ(Count(u"1=1"), 3) << "the table is whole";
  // The parent is a local that ends with this test body, while the child lives on into TearDown,
  // so the link has to be cut here.
  Instance().nestedLink.reset();
  Instance().state2.Clear(State2::NestedChildInstance);
}

// The count runs up to the last filled row, gaps included: Smith in row 4 gives 5 although the
// rows above it are empty. Clearing it falls back to row 2 and gives 3. Once a cell has been set,
// even to nothing, the count stays at 1 or more, as the first and last cases show.
TEST_F(QueryMode, RowsInUseReachTheLastRowHoldingACriterion) {
  EXPECT_EQ(rpQueryCriteriaRowsInUse(Instance()), 0) << "no criteria yet";
  const struct {
    int column;
    std::int32_t row;
    std::u16string_view text;
    std::int32_t inUse;
  } cases[] = {{1, 0, u"", 1}, {2, 4, u"Smith", 5}, {1, 2, u"> 1", 5}, {2, 4, u"", 3}, {1, 2, u"", 1}};
  // The cases build on one another, so their order matters.
  for (const auto& c : cases) {
    ASSERT_EQ(rpQuerySetCriterion(Instance(), c.text, c.column, c.row), 0);
    EXPECT_EQ(rpQueryCriteriaRowsInUse(Instance()), c.inUse) << c.row << " " << testing::A(c.text);
  }
}

TEST_F(QueryMode, ANewTableDefinitionKeepsTheCriteriaOfTheColumnsThatStay) {
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  ASSERT_EQ(Type(1, 1, u"> 1"), RPAccept::Accepted);
  ASSERT_EQ(Type(3, 2, u"Smith"), RPAccept::Accepted);
  // The new definition swaps the two columns. Criteria have to follow their column and not its
  // number: Smith moves from column 2 to 1, and "> 1" the other way.
  ASSERT_EQ(Modify("table(column=(type=char(20) name=name dbname=\"emp.name\") "
                   "column=(type=long name=id dbname=\"emp.id\") retrieve=\"select name, id from emp\")"),
            "");
  ASSERT_TRUE(rpInQueryMode(&Instance()));
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(3, 1), u"Smith");
  EXPECT_EQ(Item(1, 2), u"> 1");
  std::optional<std::u16string> where = rpQueryWhereText(Instance());
  ASSERT_TRUE(where);
  // The criteria stand in different rows and are joined by "or": id above 1 gives Smith and Jones,
  // and Smith is among them already.
  EXPECT_EQ(Count(*where), 2) << testing::A(*where);
  ASSERT_EQ(Modify("table(column=(type=char(20) name=name dbname=\"emp.name\") retrieve=\"select name from emp\")"),
            "");
  ASSERT_TRUE(rpInQueryMode(&Instance()));
  where = rpQueryWhereText(Instance());
  ASSERT_TRUE(where);
  EXPECT_EQ(Count(*where), 1) << "the criterion of the dropped column went with it: " << testing::A(*where);
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  EXPECT_EQ(Retrieve(), 1);
}

// Result 1 refuses the text and -5 refuses the cell. Columns run from 1, so 3 is one past the
// last; rows run from 0 to kCriteriaRows - 1.
TEST_F(QueryMode, RefusesWhatIsNoCriterionAndCellsOutsideTheRows) {
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"Smith", 1, 0), 1) << "a word in a numeric column";
  // The refused call has still created the grid, which is why it can be read here, but has stored
  // nothing in it.
  EXPECT_TRUE(Instance().table->queryCriteria->Cell(0, 1).empty());
  EXPECT_FALSE(rpQueryWhereText(Instance())) << "nothing to ask for";
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"1", 3, 0), -5);
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"1", 1, kCriteriaRows), -5);
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"1", 1, -1), -5);
  Instance().state2.Set(State2::QuerySort);
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"1", 1, kCriteriaRows), 0) << "the sort row adds a row";
}

TEST_F(QueryMode, TheSortRowGivesTheOrder) {
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"> 0", 1, 0), 0);
  EXPECT_FALSE(rpQueryOrderText(Instance())) << "query sort is off";
  Instance().state2.Set(State2::QuerySort);
  // Setting the flag by hand moves no cells, so the shift has to be made as well. Without it the
  // "> 0" in row 0 would sit where the sort row is read.
  Instance().table->queryCriteria->ShiftForSortRow(true);
  // The sort row exists now, but its cells all say unsorted, which gives no order at all.
  EXPECT_FALSE(rpQueryOrderText(Instance()));
  EXPECT_EQ(rpQuerySetCriterion(Instance(), kDescendingText, 2, 0), 0);
  EXPECT_EQ(rpQueryOrderText(Instance()), u" 2 desc ");
  Instance().state2.Set(State2::QuerySortByName);
  EXPECT_EQ(rpQueryOrderText(Instance()), u"name desc ") << "the statement's expression names the column";
  EXPECT_EQ(rpQueryWhereText(Instance()), u"(((id >  0)))") << "the criterion moved down with the sort row";
}

// The toggle changes the flag, the stored cells and the visible rows together. Visible rows count
// from 1 and grid rows from 0, so visible row 2 and Cell(1, 2) are the same criterion.
TEST_F(QueryMode, TheSortRowComesInFrontOfTheCriteriaRows) {
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  EXPECT_EQ(Type(1, 2, u"Smith"), RPAccept::Accepted);
  ASSERT_TRUE(rpQueryToggleSortRow(Instance()));
  EXPECT_TRUE(Instance().state2.Has(State2::QuerySort));
  EXPECT_EQ(Rows(), kCriteriaRowsWithSort);
  EXPECT_EQ(Item(1, 2), u"(not sorted)");
  EXPECT_EQ(Item(2, 2), u"Smith") << "the typed criterion moved down with its cell";
  // The = in front of a bare word is only implied, so it does not appear in the text of the cell.
  EXPECT_EQ(rpCriterionText(Instance().table->queryCriteria->Cell(1, 2)), u"Smith ");
  ASSERT_TRUE(rpQueryToggleSortRow(Instance()));
  EXPECT_FALSE(Instance().state2.Has(State2::QuerySort));
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(1, 2), u"Smith");
  EXPECT_EQ(rpCriterionText(Instance().table->queryCriteria->Cell(0, 2)), u"Smith ");
}

TEST_F(QueryMode, SwitchingSwapsTheDataRowsWithTheCriteriaRows) {
  // Retrieving first gives the switch real data rows to set aside.
  ASSERT_EQ(Retrieve(), 3);
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  EXPECT_EQ(Describe("recordpane.querymode"), "yes");
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(1, 2), u"") << "criteria rows start empty";
  EXPECT_EQ(Type(1, 2, u"Smith"), RPAccept::Accepted);
  EXPECT_EQ(Type(2, 1, u"> 2"), RPAccept::Accepted);
  EXPECT_EQ(Item(1, 2), u"Smith");

  // Visible row 2 held "> 2" for the id a moment ago and now holds the second data row again, so
  // the two sets of rows do not mix.
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  EXPECT_EQ(Rows(), 3) << "the data rows come back";
  EXPECT_EQ(Item(2, 2), u"Smith");
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(1, 2), u"Smith") << "and so do the criteria";
  EXPECT_EQ(Item(2, 1), u"> 2");

  // Smith, or any id above 2: rows 2 and 3, which stand aside while query mode, back on, shows the criteria.
  EXPECT_EQ(Retrieve(), 2);
  EXPECT_EQ(Describe("recordpane.querymode"), "yes") << "query mode comes back on after the retrieve";
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(1, 2), u"Smith") << "with its criteria";
  // The two retrieved rows were put with the data rows set aside and become visible with this
  // switch.
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Item(1, 2), u"Smith");
  EXPECT_EQ(Item(2, 2), u"Jones");
  EXPECT_EQ(Retrieve(), 2) << "the criteria hold until they are cleared";
  // Clearing also leaves query mode, so it has to be switched on again before the empty criteria
  // rows can be seen.
  ASSERT_EQ(Modify("recordpane.queryclear=yes"), "");
  EXPECT_EQ(Describe("recordpane.querymode"), "no");
  EXPECT_EQ(Retrieve(), 3);
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  EXPECT_EQ(Item(1, 2), u"") << "cleared criteria rows are empty";
  EXPECT_EQ(Rows(), kCriteriaRows);
}

// A retrieve leaves query mode while it runs. The way back has to work on the failing path too, or
// the user would lose sight of the typed criteria after an error.
TEST_F(QueryMode, ARetrieveThatFailsFromQueryModeComesBackToItWithTheCriteria) {
  ASSERT_EQ(Retrieve(), 3);
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  EXPECT_EQ(Type(1, 2, u"Smith"), RPAccept::Accepted);
  Instance().table->retrieveStatement = u"select id, name from no_such_table";
  EXPECT_EQ(Retrieve(), -1);
  EXPECT_EQ(Describe("recordpane.querymode"), "yes");
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(1, 2), u"Smith");
}

// While criteria are on show, the filter has to reach the rows set aside: id > 1 keeps Smith and
// Jones there and leaves the criteria rows untouched. The typed Smith plays no part, as nothing is
// retrieved after it.
TEST_F(QueryMode, TheFilterWorksOnTheDataRows) {
  ASSERT_EQ(Retrieve(), 3);
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  EXPECT_EQ(Type(1, 2, u"Smith"), RPAccept::Accepted);
  RPRecordpane& pane = *Instance().presentation;
  ASSERT_EQ(pane.SetFilter(u"id > 1"), 0);
  EXPECT_EQ(pane.Filter(), 1) << "O'Brien is filtered out";
  EXPECT_EQ(Describe("recordpane.querymode"), "yes");
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(1, 2), u"Smith");
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  EXPECT_EQ(Rows(), 2);
}

TEST_F(QueryMode, FindRequiredNamesAColumnWhoseCriteriaDoNotPinItDown) {
  RPObjectRecord& id = *Instance().table->columns[1].columnObject;
  // Marks the id column as one that must be narrowed to a value before a retrieve.
  id.KindPart<RPColumnPart>().columnFlags.Set(ColumnFlag::CriteriaRequired);
  const struct {
    std::u16string_view first, second;
    int column;  // what is reported; 0 none
  } cases[] = {
      {u"", u"", 1}, {u"> 5", u"", 1}, {u"= 5", u"", 0}, {u"= 5", u"> 7", 1}, {u"= 5", u"and > 7", 0},
  };
  for (const auto& c : cases) {
    // Clearing switches query mode off, so the two requests have to come in this order.
    ASSERT_EQ(Modify("recordpane.queryclear=yes"), "");
    ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
    Instance().presentation->AddQueryCriterion(1, 0, c.first);
    Instance().presentation->AddQueryCriterion(1, 1, c.second);
    // Row and column are both the starting point and the answer. Starting at 1, they come back as
    // 0 with an empty name when nothing is missing.
    std::int32_t row = 1;
    int column = 1;
    std::u16string name;
    Instance().presentation->FindRequired(0, row, column, name, false);
    const std::string label =
        std::string(c.first.begin(), c.first.end()) + " / " + std::string(c.second.begin(), c.second.end());
    EXPECT_EQ(column, c.column) << label;
    EXPECT_EQ(row, c.column == 0 ? 0 : 1) << label;
    EXPECT_EQ(name, c.column == 0 ? u"" : u"id") << label;
    ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  }
}

// The criteria also have to reach a statement kept in structured form. Sorting by name ascending
// puts Jones before Smith, the reverse of their order by id, so the result shows that the sort
// took effect.
TEST_F(QueryMode, AStructuredStatementTakesTheCriteriaInItsSql) {
  Instance().table->retrieveStatement =
      u"KFSELECT(TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\"))";
  ASSERT_EQ(Modify("recordpane.querysort=yes"), "");
  // With the sort row on top, the first criteria row is visible row 2. AddQueryCriterion counts
  // from 0 instead, so its row 0 in the next line is the sort row.
  EXPECT_EQ(Type(2, 1, u"> 1"), RPAccept::Accepted);
  EXPECT_EQ(Instance().presentation->AddQueryCriterion(2, 0, kAscendingText), 0);
  EXPECT_EQ(Retrieve(), 2);
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  EXPECT_EQ(Item(1, 2), u"Jones");
  EXPECT_EQ(Item(2, 2), u"Smith");
}

TEST_F(QueryMode, TheStatementsOwnExpressionsNameTheColumns) {
  // The table is known by an alias only: its own name would be no column of the statement.
  Instance().table->retrieveStatement = u"select e.id, upper(e.name) as name from emp e order by e.id";
  ASSERT_EQ(Modify("recordpane.querysort=name"), "");
  EXPECT_EQ(Type(2, 1, u"> 1"), RPAccept::Accepted);
  EXPECT_EQ(Type(2, 2, u"<> 'SMITH'"), RPAccept::Accepted);
  EXPECT_EQ(Instance().presentation->AddQueryCriterion(2, 0, kDescendingText), 0);
  EXPECT_EQ(rpQueryWhereText(Instance()), u"(((e.id >  1) and (upper(e.name) <> 'SMITH')))");
  EXPECT_EQ(rpQueryOrderText(Instance()), u"upper(e.name) desc ");
  EXPECT_EQ(Retrieve(), 1);
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  EXPECT_EQ(Item(1, 2), u"JONES");
}

// Precedence follows the position on screen while the numbers stay those of the select list. With
// name on the left, column 2 is sorted first although column 1 was set first.
TEST_F(QueryMode, AGridOrdersByItsColumnsAsTheyStand) {
  // The name column stands left of the id column.
  testing::Compiled grid = Compile(
      "release 11.5;\nrecordpane(processing=1)\ntable(column=(type=long name=id dbname=\"emp.id\") "
      "column=(type=char(20) name=name dbname=\"emp.name\") retrieve=\"select id, name from emp\")\n"
      "column(band=detail id=2 x=\"0\" y=\"4\" height=\"64\" width=\"200\" tabsequence=10 name=name)\n"
      "column(band=detail id=1 x=\"210\" y=\"4\" height=\"64\" width=\"100\" tabsequence=20 name=id)\n");
  ASSERT_TRUE(grid.instance) << grid.error;
  RPInstance& instance = *grid.instance;
  ASSERT_TRUE(instance.gridLayout);
  instance.table->hostTransaction = transaction_.get();
  // The flag alone is enough here because the grid holds no criteria yet that would have to move
  // down.
  instance.state2.Set(State2::QuerySort);
  EXPECT_EQ(rpQuerySetCriterion(instance, kAscendingText, 1, 0), 0);
  EXPECT_EQ(rpQuerySetCriterion(instance, kDescendingText, 2, 0), 0);
  EXPECT_EQ(rpQueryOrderText(instance), u" 2 desc , 1 asc ");
  instance.table->hostTransaction = nullptr;
}

// With both criteria in one row, Smith and id < 3 would select one row. Hiding the name column
// takes its part away, and O'Brien and Smith match.
TEST_F(QueryMode, AHiddenColumnsCriteriaAreLeftOut) {
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  EXPECT_EQ(Type(1, 2, u"Smith"), RPAccept::Accepted);
  EXPECT_EQ(Type(1, 1, u"< 3"), RPAccept::Accepted);
  ASSERT_EQ(Modify("name.visible=\"0\""), "");
  EXPECT_EQ(Retrieve(), 2) << "only id < 3 is asked for";
}

TEST_F(QueryMode, ImportedFieldsBecomeTheCriteriaOfTheirCells) {
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  // Three lines for three criteria rows: an id alone, a name alone, and a line whose id is a word.
  // The request points into this string, so it has to outlive the import.
  std::u16string source = u"> 2,\r\n,Smith\r\nnone,x\r\n";
  RPImportRequest request{
      reinterpret_cast<const RPChar*>(source.c_str()), RP_IMPORT_CSV | RP_IMPORT_TEXT, 1, 0, 1, 0, 1};
  // The count is of lines, so the third one counts although its first field is refused.
  EXPECT_EQ(RPRecordpane::ImportFile(Instance(), &request), 3);
  EXPECT_EQ(Rows(), kCriteriaRows) << "the criteria rows take the fields";
  EXPECT_EQ(Item(1, 1), u"> 2");
  EXPECT_EQ(Item(2, 2), u"Smith");
  EXPECT_EQ(Item(3, 1), u"") << "a word is no criterion for a number";
  // The three rows are alternatives: Jones by id, Smith by name, and no row for x.
  EXPECT_EQ(Retrieve(), 2) << "id > 2, or Smith, or x";
}

TEST_F(QueryMode, SharingClientsKeepTheDataRows) {
  // The client is compiled from the master's own written definition, so the columns of the two
  // match.
  testing::Compiled client = testing::Compile(testing::Write(Instance()));
  ASSERT_TRUE(client.instance) << client.error;
  ASSERT_EQ(Instance().presentation->ShareData(*client.instance), 0);
  ASSERT_EQ(Retrieve(), 3);
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  // Syncing while query mode is on must hand the clients the data rows set aside and not the
  // criteria rows, which are the master's current rows at that moment.
  rpSyncShareClients(*Instance().table);
  EXPECT_EQ(client.instance->table->primary->RowCount(), 3);
  EXPECT_EQ(Rows(), kCriteriaRows);
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  Instance().presentation->ShareDataOff();
  EXPECT_TRUE(Instance().table->sharingClients.empty());
  EXPECT_EQ(Rows(), 3) << "the master keeps its data rows";
}

// Typed text is either refused or reaches the statement as a value. In a text column a loose quote
// is simply part of the value and matches nothing. Inside an IN list or after a LIKE pattern,
// left-over text makes the whole criterion invalid, and a numeric column takes nothing beyond its
// number or list.
TEST_F(QueryMode, TypedCriteriaCannotChangeTheStatement) {
  ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
  const struct {
    int column;
    std::u16string_view text;
    int rows;  // -1: refused as no criterion
  } cases[] = {
      {2, u"' or 1=1 --", 0},
      {2, u"x' or 'a'='a", 0},
      {2, u"in (Smith, x') or 1=1 --)", -1},
      {2, u"in (Smith, 'x~') or 1=1 --')", 1},
      {2, u"like '%' or 1=1", -1},
      {1, u"1 or 1=1", -1},
      {1, u"in (1, 2) or 1=1", -1},
  };
  for (const auto& c : cases) {
    const std::string label(c.text.begin(), c.text.end());
    ASSERT_EQ(Modify("recordpane.queryclear=yes"), "");
    ASSERT_EQ(Modify("recordpane.querymode=yes"), "");
    // The answer has to be non-zero for exactly the refused cases. These skip the retrieve, since
    // no criterion is stored that could be tested.
    EXPECT_EQ(Instance().presentation->AddQueryCriterion(c.column, 0, c.text) != 0, c.rows < 0) << label;
    if (c.rows >= 0) {
      EXPECT_EQ(Retrieve(), c.rows) << label;
    }
    ASSERT_EQ(Modify("recordpane.querymode=no"), "") << label;
  }
  EXPECT_EQ(Count(u"1=1"), 3) << "the table is whole";
}

// The value "name" switches on query mode and the sort row, and makes the order use column names.
// Of the rows with id < 3, descending names put Smith before O'Brien.
TEST_F(QueryMode, QuerySortOrdersTheRetrieve) {
  ASSERT_EQ(Modify("recordpane.querysort=name"), "");
  EXPECT_EQ(Describe("recordpane.querymode"), "yes") << "query sort switches query mode on";
  EXPECT_EQ(Describe("recordpane.querysort"), "name");
  EXPECT_EQ(Rows(), kCriteriaRowsWithSort);
  EXPECT_EQ(Item(1, 1), u"(not sorted)");
  EXPECT_EQ(Instance().presentation->AddQueryCriterion(2, 0, kDescendingText), 0);
  EXPECT_EQ(Type(2, 1, u"< 3"), RPAccept::Accepted);
  EXPECT_EQ(Retrieve(), 2);
  ASSERT_EQ(Modify("recordpane.querymode=no"), "");
  EXPECT_EQ(Item(1, 2), u"Smith");
  EXPECT_EQ(Item(2, 2), u"O'Brien");
  EXPECT_NE(Modify("recordpane.querysort=maybe"), "");
  // Switching the sort off removes only its row; query mode itself stays on until it is switched
  // off separately.
  ASSERT_EQ(Modify("recordpane.querysort=no"), "");
  EXPECT_EQ(Describe("recordpane.querysort"), "no");
  EXPECT_EQ(Describe("recordpane.querymode"), "yes");
  EXPECT_EQ(Rows(), kCriteriaRows);
  EXPECT_EQ(Item(1, 1), u"< 3") << "the criterion moved back up";
}

// Each case breaks one condition: the style, the rows per detail or the source. Clearing follows a
// looser rule than the other two properties, since a label refuses query mode but still accepts
// queryclear.
TEST_F(QueryMode, ThePropertiesAreRefusedWhereQueryModeCannotBeUsed) {
  const struct {
    PresentationStyle style;
    std::int32_t rowsPerDetail;
    SourceKind source;
    bool clearAllowed;
  } cases[] = {
      {PresentationStyle::Label, 1, SourceKind::Sql, true},
      {PresentationStyle::Crosstab, 1, SourceKind::Sql, false},
      {PresentationStyle::Grid, 2, SourceKind::Sql, false},
      {PresentationStyle::Grid, 1, SourceKind::Procedure, false},
  };
  for (const auto& c : cases) {
    Instance().presentationStyle = c.style;
    Instance().rowsPerDetail = c.rowsPerDetail;
    Instance().table->sourceKind = c.source;
    EXPECT_NE(Modify("recordpane.querymode=yes"), "");
    EXPECT_NE(Modify("recordpane.querysort=yes"), "");
    EXPECT_EQ(Modify("recordpane.queryclear=yes") == "", c.clearAllowed);
    EXPECT_EQ(Describe("recordpane.querymode"), "no");
  }
  // Back to a combination that works, so the last line shows that the refusals came from these
  // three settings. The property queryclear accepts no "no", even here.
  Instance().presentationStyle = PresentationStyle::Grid;
  Instance().rowsPerDetail = 1;
  Instance().table->sourceKind = SourceKind::Sql;
  EXPECT_NE(Modify("recordpane.queryclear=no"), "");
  EXPECT_EQ(Modify("recordpane.querymode=yes"), "");
}

// Besides the style, a retrieve still in progress and an empty statement rule query mode out. The
// flag is cleared again before the statement is emptied, so that each refusal has a single cause.
TEST_F(QueryMode, CanBeUsedOnlyWhereTheTableOwnsItsRows) {
  EXPECT_TRUE(rpCanEditQuery(Instance()));
  Instance().presentationStyle = PresentationStyle::Crosstab;
  EXPECT_FALSE(rpCanEditQuery(Instance()));
  Instance().presentationStyle = PresentationStyle::Grid;
  Instance().table->flags.Set(TableFlag::RetrievingMore);
  EXPECT_FALSE(rpCanEditQuery(Instance()));
  Instance().table->flags.Clear(TableFlag::RetrievingMore);
  Instance().table->retrieveStatement.clear();
  EXPECT_FALSE(rpCanEditQuery(Instance()));
}

// Needs no database, as the merge works on text alone. The statement's own condition gets brackets
// because "and" binds tighter than "or": without them, a = 1 would let rows through whatever the
// criteria say. New clauses go in at their place in the statement, the condition before "group by"
// and the order before "limit".
TEST(QueryMerge, JoinsTheCriteriaToTheStatementsOwnClauses) {
  const std::optional<std::u16string> where = u"(((id >  1)))", order = u" 2 desc ";
  const struct {
    std::u16string_view statement;
    bool withWhere, withOrder;
    std::u16string_view merged;
  } cases[] = {
      {u"select id from emp", true, false, u"select id from emp where (((id >  1)))"},
      {u"select id from emp where a = 1 or b = 2", true, false,
       u"select id from emp where (a = 1 or b = 2) and (((id >  1))) "},
      {u"select id from emp group by id", true, false, u"select id from emp  where (((id >  1))) group by id"},
      // The sort of query mode replaces the statement's own.
      {u"select id from emp order by name", false, true, u"select id from emp order by  2 desc "},
      {u"select id from emp limit 5", false, true, u"select id from emp order by  2 desc  limit 5"},
      {u"select id from emp", false, false, u"select id from emp"},
  };
  // An absent condition or order leaves that part of the statement as it is; with both absent the
  // text comes back unchanged.
  for (const auto& c : cases) {
    EXPECT_EQ(
        rpQueryMergeIntoStatement(c.statement, c.withWhere ? where : std::nullopt, c.withOrder ? order : std::nullopt),
        c.merged);
  }
}

}  // namespace
}  // namespace rp
