// Finding top-level clauses of plain SQL.
#include <gtest/gtest.h>

#include "runtime/db/sql_clause_finder.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime {
namespace {

TEST(SqlClauseFinder, KeywordsCountOnlyAtTopLevelAndAsWholeWords) {
  struct Case {
    std::u16string statement;
    std::u16string keyword;
    // Offset of the first letter of the keyword: "select a from t " has 16 characters, so the
    // clause after it starts at 16. In the case giving 28, the doubled quote does not end the
    // literal, so the first "where" is still inside it.
    std::optional<std::size_t> start;
  };
  const std::vector<Case> cases = {
      {u"select a from t where b = 1", u"where", 16},
      {u"select a from t WHERE\n b = 1", u"where", 16},
      {u"select somewhere from t", u"where", std::nullopt},
      {u"select 'where' from t", u"where", std::nullopt},
      {u"select \"where\" from t", u"where", std::nullopt},
      {u"select a from (select b from u where c) x", u"where", std::nullopt},
      {u"select a from t -- where\n", u"where", std::nullopt},
      {u"select a /* where */ from t", u"where", std::nullopt},
      {u"select 'it''s where' from t where a", u"where", 28},
      {u"select a from t order  \n by a", u"order by", 16},
      {u"select a from t order a", u"order by", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto found = FindSqlClause(c.statement, c.keyword);
    EXPECT_EQ(found ? std::optional<std::size_t>(found->start) : std::nullopt, c.start) << Utf16ToUtf8(c.statement);
  }
  // The end lies just past the text as it is written, not start plus keyword length: "order"
  // starts at 2, two blanks follow it and "by" ends before 11, where 2 + 8 would give 10.
  const auto order = FindSqlClause(u"x order  by y", u"order by");
  ASSERT_TRUE(order);
  EXPECT_EQ(order->end, 11u);
}

// A new where clause must stand before group by, order by or limit, whichever comes first. With no
// such clause at the top level there is no position to give, and an order by within parentheses
// does not count.
TEST(SqlClauseFinder, InsertionPointAndTopLevelOr) {
  EXPECT_EQ(FindWhereInsertionPoint(u"select a from t group by a order by a"), 16u);
  EXPECT_EQ(FindWhereInsertionPoint(u"select a from t limit 5"), 16u);
  EXPECT_EQ(FindWhereInsertionPoint(u"select (select b from u order by b) from t"), std::nullopt);
  // And binds tighter than or, so a condition with a top-level or changes its meaning when another
  // is joined to it by and, unless it is put in parentheses first.
  EXPECT_TRUE(HasTopLevelOr(u" a = 1 OR b = 2"));
  EXPECT_FALSE(HasTopLevelOr(u"(a = 1 or b = 2) and c"));
  EXPECT_FALSE(HasTopLevelOr(u"name = 'x or y' and color = 2"));
  EXPECT_FALSE(HasTopLevelOr(u"orders > 1 and xor_flag = 2"));
}

// A select nested in a condition is still part of one select, while a union or a second statement
// after a semicolon is not. In the KFSELECT form, a UNION counts although it stands within the
// outer parentheses.
TEST(SqlClauseFinder, OnlyOneSelectWithoutUnionIsOneSelect) {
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
    EXPECT_EQ(IsOneSelect(statement), allowed) << Utf16ToUtf8(statement);
  }
}

}  // namespace
}  // namespace rp::runtime
