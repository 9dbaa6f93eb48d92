// Putting the run-time sort and the query-mode criteria into both forms of retrieve statement.
#include <gtest/gtest.h>

#include "engine/data/retrieve_clause_edit.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

TEST(RetrieveClauseEdit, CloseParenSkipsQuotedText) {
  const std::u16string text = u"(a 'x)' b) with text)";
  EXPECT_EQ(rpFindCloseParen(text), 10u);
  EXPECT_EQ(rpFindCloseParen(u"(a 'it''s)' b)"), 14u);
  EXPECT_EQ(rpFindCloseParen(u"(NAME = \"x)~\")\" b)"), 18u);
  EXPECT_EQ(rpFindCloseParen(u") (a)"), std::nullopt);  // the depth goes below zero and never comes back to it
  EXPECT_EQ(rpFindCloseParen(u"(a (b)"), std::nullopt);
}

TEST(RetrieveClauseEdit, SortTextReplacesTheSort) {
  struct Case {
    std::u16string statement, sort, expected;
  };
  const std::vector<Case> cases = {
      {u"select dept, name from emp order by name", u"dept", u"select dept, name from emp order by dept"},
      {u"select dept from emp", u"dept desc", u"select dept from emp order by dept desc"},
      {u"select (select x from y order by x) from emp", u"dept",
       u"select (select x from y order by x) from emp order by dept"},
      {u"select dept from emp", u"", u"select dept from emp"},
      // The clauses after the sort list stay after the new one.
      {u"select id from emp order by name limit 5", u"id", u"select id from emp order by id limit 5"},
      {u"select id from emp limit 5 offset 2", u"id", u"select id from emp order by id limit 5 offset 2"},
      {u"select id from emp for update", u"id", u"select id from emp order by id for update"},
      {u"KFSELECT(TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\")) ORDER(NAME=\"emp.id\" ASC=yes) ARG(NAME=\"a\")",
       u"ORDER(NAME=\"emp.name\" ASC=no)",
       u"KFSELECT(TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\")) ORDER(NAME=\"emp.name\" ASC=no)"},
      {u"kfselect(TABLE(NAME=\"emp\") COMPUTE(NAME=\"border(x)\"))", u"ORDER(NAME=\"emp.id\" ASC=yes)",
       u"kfselect(TABLE(NAME=\"emp\") COMPUTE(NAME=\"border(x)\")) ORDER(NAME=\"emp.id\" ASC=yes)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpSqlApplyOrderBy(c.statement, c.sort), c.expected) << runtime::Utf16ToUtf8(c.statement);
  }
}

TEST(RetrieveClauseEdit, CriteriaRestrictPlainSql) {
  struct Case {
    std::u16string statement, criteria;
    std::optional<std::u16string> expected;
  };
  const std::vector<Case> cases = {
      {u"select a from t order by a", u"a > 1", u"select a from t  where a > 1 order by a"},
      {u"select a from t", u"a > 1", u"select a from t where a > 1"},
      {u"select a from t where b = 2", u"a > 1", u"select a from t where b = 2 and a > 1 "},
      {u"select a from t where b = 2 group by a", u"a > 1", u"select a from t where b = 2 and a > 1  group by a"},
      // An existing "or" is grouped, or the criteria would restrict only its second half.
      {u"select a from t where b = 2 or c = 3 order by a", u"a > 1",
       u"select a from t where (b = 2 or c = 3) and a > 1  order by a"},
      // A line comment at the end of the condition must not swallow the criteria.
      {u"select a from t where b = 2 -- or c\n order by a", u"a > 1 or a < 0",
       u"select a from t where b = 2 -- or c\n and (a > 1 or a < 0) \n order by a"},
      {u"select a from t where b = 2 or c = 3 -- note\n", u"a > 1",
       u"select a from t where (b = 2 or c = 3 -- note\n) and a > 1 \n"},
      {u"select a from t where (b = 2 or c = 3)", u"a > 1", u"select a from t where (b = 2 or c = 3) and a > 1 "},
      {u"select a from t", u"", u"select a from t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpSqlAddWhereClause(c.statement, c.criteria), c.expected) << runtime::Utf16ToUtf8(c.statement);
  }
}

TEST(RetrieveClauseEdit, CriteriaEnterTheStructuredSyntax) {
  const std::u16string where = u"WHERE(EXP1=\"emp.id\" OP=\">\" EXP2=\"0\")";
  const std::u16string criteria = u"WHERE(EXP1=\"emp.pay\" OP=\"<\" EXP2=\"9\")";
  const std::u16string head = u"KFSELECT(TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\")";
  struct Case {
    std::u16string statement;
    std::optional<std::u16string> expected;
  };
  const std::vector<Case> cases = {
      // The last where clause gets its logic back, and exactly one ")" closes the select clause again.
      {head + u" " + where + u")",
       head + u" WHERE(EXP1=\"emp.id\" OP=\">\" EXP2=\"0\" LOGIC = \" and \") " + criteria + u")"},
      {head + u" " + where + u") ORDER(NAME=\"emp.id\" ASC=yes)",
       head + u" WHERE(EXP1=\"emp.id\" OP=\">\" EXP2=\"0\" LOGIC = \" and \") " + criteria +
           u") ORDER(NAME=\"emp.id\" ASC=yes)"},
      {head + u" " + where + u" GROUP(NAME=\"emp.id\"))",
       head + u" WHERE(EXP1=\"emp.id\" OP=\">\" EXP2=\"0\" LOGIC = \" and \") " + criteria +
           u" GROUP(NAME=\"emp.id\"))"},
      // A nested argument's value does not end the where clauses.
      {head + u" " + where + u") NEST x = (ORDER(y)) ARG(NAME=\"a\")",
       head + u" WHERE(EXP1=\"emp.id\" OP=\">\" EXP2=\"0\" LOGIC = \" and \") " + criteria +
           u") NEST x = (ORDER(y)) ARG(NAME=\"a\")"},
      // Without where clauses the criteria go before the parenthesis that closes the select clause.
      {head + u")", head + u" " + criteria + u" )"},
      {head + u") ORDER(NAME=\"emp.id\" ASC=yes)", head + u" " + criteria + u" ) ORDER(NAME=\"emp.id\" ASC=yes)"},
      {head + u" GROUP(NAME=\"emp.id\"))", head + u"  " + criteria + u" GROUP(NAME=\"emp.id\"))"},
      // Unbalanced statements cannot take criteria.
      {u"KFSELECT(TABLE(NAME=\"emp\") " + where + u" NEST x = (ORDER(y)", std::nullopt},
      {u"KFSELECT(TABLE(NAME=\"emp\") WHERE(EXP1=\"a\" ", std::nullopt},
      {u"KFSELECT(", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpSqlAddWhereClause(c.statement, criteria), c.expected) << runtime::Utf16ToUtf8(c.statement);
  }
}

}  // namespace
}  // namespace rp
