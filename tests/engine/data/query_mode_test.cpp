#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cstdio>
#include <string>

#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/data/host_database.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;

class QueryMode : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fmt::format("{}/rp-query-{}.db", ::testing::TempDir(), getpid());
    std::remove(path_.c_str());
    transaction_ = rpOpenHostTransaction(std::u16string(path_.begin(), path_.end()));
    ASSERT_TRUE(Db().ExecSql(u"create table emp (id integer, name text)"));
    ASSERT_TRUE(Db().ExecSql(u"insert into emp values (1, 'O''Brien'), (2, 'Smith'), (3, 'Jones')"));
    compiled_ = Compile(
        "release 11.5;\ntable(column=(type=long name=id dbname=\"emp.id\") "
        "column=(type=char(20) name=name dbname=\"emp.name\") retrieve=\"select id, name from emp\")\n"
        "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
        "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=name)\n");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    compiled_.instance->table->hostTransaction = transaction_.get();
  }
  void TearDown() override {
    if (compiled_.instance) compiled_.instance->table->hostTransaction = nullptr;
    transaction_.reset();
    std::remove(path_.c_str());
  }
  runtime::DbTransaction& Db() { return transaction_->Db(); }
  RPInstance& Instance() { return *compiled_.instance; }
  // How many rows of emp the condition selects, or -1 when the statement fails.
  int Count(const std::u16string& condition) {
    for (int n = 0; n <= 3; ++n) {
      const std::u16string table = u"c" + std::u16string(1, static_cast<char16_t>(u'0' + n));
      Db().ExecSql(u"create table " + table + u" (n integer check (n = " + table.substr(1) + u"))");
      if (Db().ExecSql(u"insert into " + table + u" select count(*) from emp where " + condition)) return n;
    }
    return -1;
  }

  // The text of item (row from 1, column) of the Primary buffer.
  std::u16string Item(std::int32_t row, int column) {
    std::u16string text;
    tblGetItemText(*Instance().table, 0, row, column, text, false);
    return text;
  }

  std::string path_;
  std::unique_ptr<RPTransaction> transaction_;
  testing::Compiled compiled_;
};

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
    EXPECT_EQ(rpQuerySetCriterion(Instance(), c.id, 1, 0), 0);
    EXPECT_EQ(rpQuerySetCriterion(Instance(), c.name, 2, 0), 0);
    const std::optional<std::u16string> where = rpQueryWhereText(Instance());
    ASSERT_TRUE(where);
    EXPECT_EQ(Count(*where), c.rows) << std::string(where->begin(), where->end());
  }
}

TEST_F(QueryMode, RefusesWhatIsNoCriterionAndCellsOutsideTheRows) {
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"Smith", 1, 0), 1) << "a word in a numeric column";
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
  Instance().table->queryCriteria->ShiftForSortRow(true);
  EXPECT_FALSE(rpQueryOrderText(Instance()));
  EXPECT_EQ(rpQuerySetCriterion(Instance(), kDescendingText, 2, 0), 0);
  EXPECT_EQ(rpQueryOrderText(Instance()), u" 2 desc ");
  Instance().state2.Set(State2::QuerySortByName);
  EXPECT_EQ(rpQueryOrderText(Instance()), u"emp.name desc ");
  EXPECT_EQ(rpQueryWhereText(Instance()), u"(((emp.id >  0)))") << "the criterion moved down with the sort row";
}

TEST_F(QueryMode, TheSortRowComesInFrontOfTheCriteriaRows) {
  EXPECT_FALSE(rpQueryToggleSortRow(Instance())) << "query mode is off";
  EXPECT_EQ(rpQuerySetCriterion(Instance(), u"Smith", 2, 0), 0);
  RPRecordpane& pane = *Instance().presentation;
  for (int row = 0; row < kCriteriaRows; ++row) ASSERT_GT(pane.InsertRow(0, 0, 0), 0);
  const std::u16string typed = u"Smith";
  rpSetItemFromText(*Instance().table, 1, 2, &typed, 0);
  Instance().state.Set(State::QueryMode);
  ASSERT_TRUE(rpQueryToggleSortRow(Instance()));
  EXPECT_TRUE(Instance().state2.Has(State2::QuerySort));
  EXPECT_EQ(Item(1, 2), u"(not sorted)");
  EXPECT_EQ(Item(2, 2), u"Smith") << "the typed criterion moved down with its cell";
  EXPECT_EQ(rpCriterionText(Instance().table->queryCriteria->Cell(1, 2)), u"Smith ");
  ASSERT_TRUE(rpQueryToggleSortRow(Instance()));
  EXPECT_FALSE(Instance().state2.Has(State2::QuerySort));
  EXPECT_EQ(Item(1, 2), u"Smith");
  EXPECT_EQ(rpCriterionText(Instance().table->queryCriteria->Cell(0, 2)), u"Smith ");
  Instance().state.Clear(State::QueryMode);
}

TEST(QueryModeUse, OnlyOneSelectWithoutUnionCanBeQueried) {
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"select id from emp", true},
      {u"SELECT id FROM emp WHERE id IN (SELECT id FROM boss)", true},
      {u"select id from emp union select id from boss", false},
      {u"select id from emp; select 1", false},
      {u"update emp set id = 1", false},
      {u"KFSELECT(TABLE(NAME=\"emp\"))", true},
      {u"kfselect(TABLE(NAME=\"emp\") UNION (TABLE(NAME=\"boss\")))", false},
      {u"", false},
  };
  for (const auto& [statement, allowed] : cases) {
    EXPECT_EQ(rpQueryStatementAllows(statement), allowed) << std::string(statement.begin(), statement.end());
  }
}

TEST_F(QueryMode, CanBeUsedOnlyWhereTheTableOwnsItsRows) {
  EXPECT_EQ(rpCanEditQuery(Instance()), 1);
  Instance().presentationStyle = PresentationStyle::Crosstab;
  EXPECT_EQ(rpCanEditQuery(Instance()), 0);
  Instance().presentationStyle = PresentationStyle::Grid;
  Instance().table->flags.Set(TableFlag::RetrievingMore);
  EXPECT_EQ(rpCanEditQuery(Instance()), 0);
  Instance().table->flags.Clear(TableFlag::RetrievingMore);
  Instance().table->retrieveStatement.clear();
  EXPECT_EQ(rpCanEditQuery(Instance()), 0);
}

TEST(QueryMerge, JoinsTheCriteriaToTheStatementsOwnClauses) {
  const std::optional<std::u16string> where = u"(((id >  1)))", order = u" 2 desc ";
  const struct {
    std::u16string_view statement;
    bool withWhere, withOrder;
    std::u16string_view merged;
  } cases[] = {
      {u"select id from emp", true, false, u"select id from emp where (((id >  1))) "},
      {u"select id from emp where a = 1 or b = 2", true, false,
       u"select id from emp where ( a = 1 or b = 2) and (((id >  1))) "},
      {u"select id from emp group by id", true, false, u"select id from emp  where (((id >  1))) group by id"},
      {u"select id from emp order by name", false, true, u"select id from emp order by  2 desc , name"},
      {u"select id from emp limit 5", false, true, u"select id from emp  order by  2 desc  limit 5"},
      {u"select id from emp", false, false, u"select id from emp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        rpQueryMergeIntoStatement(c.statement, c.withWhere ? where : std::nullopt, c.withOrder ? order : std::nullopt),
        c.merged);
  }
}

}  // namespace
}  // namespace rp
