// The expressions of a statement's result columns, read from its select list.

#include "runtime/db/select_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rp::runtime {
namespace {

// Columns count from 1, so 0 and 6, just outside the five items of kJoin, both give nothing. A
// star gives nothing either, as one item may then stand for many columns, and so does a statement
// that is not a select.
TEST(SelectList, EachResultColumnHasTheExpressionOfItsItem) {
  constexpr std::u16string_view kJoin =
      u"select o.id, p.name, o.qty * p.price as amount, count(*) n, coalesce(a, 'x, y') from orders o "
      u"join product p on p.id = o.product where o.qty > 1 order by o.id";
  const struct {
    std::u16string_view statement;
    int column;
    // The text comes back as written, without the alias and the blanks before it. The last word of
    // an item is not simply cut off: the "end" of a case expression stays.
    std::optional<std::u16string> expected;
  } cases[] = {
      {kJoin, 1, u"o.id"},
      {kJoin, 3, u"o.qty * p.price"},      // its alias dropped
      {kJoin, 4, u"count(*)"},             // an alias without "as" after a call
      {kJoin, 5, u"coalesce(a, 'x, y')"},  // commas in quotes and parentheses stay inside
      {kJoin, 6, std::nullopt},
      {kJoin, 0, std::nullopt},
      {u"SELECT DISTINCT e.id  emp_id,\n e.name FROM emp e", 1, u"e.id"},
      {u"select e.name from emp e", 1, u"e.name"},
      {u"select * from emp", 1, std::nullopt},
      {u"select e.* from emp e", 1, std::nullopt},
      {u"select case when a then 1 else 2 end from t", 1, u"case when a then 1 else 2 end"},
      {u"update t set a = 1", 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SqlSelectListExpression(c.statement, c.column), c.expected)
        << std::string(c.statement.begin(), c.statement.end()) << " #" << c.column;
  }
}

// Each part loses its own pair of quotes and the dots between parts stay. No dialect is passed, so
// double quotes, brackets and backquotes are all recognised.
TEST(SelectList, QuotesComeOffEachPartOfAName) {
  EXPECT_EQ(SqlUnquotedName(u"\"o\".\"id\""), u"o.id");
  EXPECT_EQ(SqlUnquotedName(u"[dbo].[emp].[id]"), u"dbo.emp.id");
  EXPECT_EQ(SqlUnquotedName(u"`id`"), u"id");
  EXPECT_EQ(SqlUnquotedName(u"plain.name"), u"plain.name");
}

}  // namespace
}  // namespace rp::runtime
