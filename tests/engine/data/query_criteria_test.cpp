/*
 * Checks three steps of query by example without a database: the parser that turns typed text into
 * tokens, the grid that keeps a token list for a row and column, and the builder that turns the
 * grid into WHERE and ORDER BY text. Parser tests flatten the tokens into one string so that a
 * whole result compares at once. Grid and builder tests write their token lists by hand, so a
 * parser failure does not reach them. The builder's input points at the grid, so a test can change
 * a cell or a flag and simply build again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/criterion_parser.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_text.h"
#include "runtime/db/sql_dialect.h"

namespace rp {
namespace {

// The quoting callback handed to both the parser and the text builder. It wraps the text in single
// quotes and doubles the ones inside, so O'Brien becomes 'O''Brien'.
std::optional<std::u16string> Quote(std::u16string_view text) {
  return runtime::SqlDialect{}.StringLiteral(text);
}

// Tokens as "kind:text" with "=" marked "*" when implied, joined by "|"; "invalid" when the parse failed.
std::u16string Parse(std::u16string_view text, bool numeric, bool earlier = false) {
  RPCriterionContext context;
  context.numeric = numeric;
  context.earlierCriterion = earlier;
  context.quoteString = Quote;
  const RPParsedCriterion parsed = rpParseCriterion(text, context);
  // A failed parse has to leave no tokens behind. The second text equals no expected value below,
  // so partial tokens after a failure make the test fail.
  if (!parsed.valid) return parsed.tokens.empty() ? u"invalid" : u"invalid with tokens";
  std::u16string out;
  for (const RPCriterionToken& token : parsed.tokens) {
    if (!out.empty()) out += u"|";
    // The digit is the enumerator's own number, so the expected strings depend on the order of the
    // enum: 1 for an operator, 2 for and/or, 3 for a value. It works for a single digit only.
    out += static_cast<char16_t>(u'0' + static_cast<int>(token.kind));
    out += token.implied ? u"*" : u":";
    out += token.text;
  }
  return out;
}

// A missing operator becomes an implied =, so Smith reads as 1*=|3:Smith. A word that merely
// starts like an operator stays text: "not available" is a value, "not like" an operator. A single
// quoted value loses its quotes, while the items of a text IN list gain them, as the list later
// goes into the statement as it stands.
TEST(CriterionParser, ReadsLogicOperatorAndValue) {
  struct Case {
    std::u16string_view text;
    // With earlier false there is nothing to join to, so a leading "or" makes the text invalid.
    bool numeric, earlier;
    std::u16string_view tokens;
  } cases[] = {
      {u"or > 5", true, false, u"invalid"},
      {u"or > 5", true, true, u"2:or|1:>|3:5"},
      {u"AND <= 7.5", true, true, u"2:AND|1:<=|3:7.5"},
      {u"Smith", false, false, u"1*=|3:Smith"},
      {u"Smith", true, false, u"invalid"},
      {u"-5", true, false, u"1*=|3:-5"},
      {u"<> 12", true, false, u"1:<>|3:12"},
      {u"5 6", true, false, u"invalid"},
      {u"= abc", true, false, u"invalid"},
      {u"in (1, 2, 3)", true, false, u"1:in|3:(1,2,3)"},
      {u"in (a, 'b')", false, false, u"1:in|3:('a','b')"},
      {u"in (1, 2", true, false, u"invalid"},
      {u"in (1, 2) x", true, false, u"invalid"},
      {u"in 1, 2", true, false, u"invalid"},
      {u"not like 'a%'", false, false, u"1:not like|3:a%"},
      {u"like 'a%' x", false, false, u"invalid"},
      {u"not available", false, false, u"1*=|3:not available"},
      {u"> 'x y'", false, false, u"1:>|3:x y"},
      {u">", false, false, u"invalid"},
      {u"* 3", true, false, u"invalid"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text, c.numeric, c.earlier), c.tokens) << std::string(c.text.begin(), c.text.end());
  }
}

// The tilde keeps the quote after it inside the item, so the first item is x') or 1=1 -- up to its
// real closing quote. The bare b is quoted too.
TEST(CriterionParser, QuotesEveryInListItemSoTypedTextCannotBreakOut) {
  // A quote inside an item is doubled in the literal, so the list stays one list of values.
  EXPECT_EQ(Parse(u"in ('x~') or 1=1 --', b)", false), u"1:in|3:('x'') or 1=1 --','b')");
}

TEST(CriterionParser, ChecksAParentReferenceAgainstTheParentsColumns) {
  RPCriterionContext context;
  context.quoteString = Quote;
  // Having this callback at all is what makes a leading colon a reference to the parent. It knows
  // one column, so :dept_id passes and :nosuch fails the parse.
  context.parentHasColumn = [](std::u16string_view name) { return name == u"dept_id"; };
  EXPECT_TRUE(rpParseCriterion(u":dept_id", context).valid);
  EXPECT_FALSE(rpParseCriterion(u"= :nosuch", context).valid);
  context.numeric = true;
  EXPECT_TRUE(rpParseCriterion(u"> :dept_id", context).valid) << "a numeric column may compare with a parent item";
  context.numeric = false;
  // The column goes back to text first, since a numeric one would take no plain word. Without the
  // callback the colon has no special meaning.
  context.parentHasColumn = nullptr;
  EXPECT_TRUE(rpParseCriterion(u"= :nosuch", context).valid) << "no nested child: an ordinary text";
}

// Builds a cell without the parser. The kind "op" gives an operator and "and" a logic word,
// whatever the text beside it says; any other kind, such as "v", gives a value. No token is marked
// as implied.
RPCriterionTokenList Tokens(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> list) {
  RPCriterionTokenList tokens;
  for (const auto& [kind, text] : list) {
    const CriterionTokenKind k = kind == u"op"    ? CriterionTokenKind::Operator
                                 : kind == u"and" ? CriterionTokenKind::Logic
                                                  : CriterionTokenKind::Value;
    tokens.push_back({k, std::u16string(text), false});
  }
  return tokens;
}

// Result 0 means that equality pins the column down, 1 that it does not. A further row without a
// logic word opens an alternative, so "= 5" followed by "> 7" gives 1. With "and > 7" the second
// row narrows the first instead, and the result stays 0.
TEST(QueryCriteria, RequiredColumnRule) {
  struct Case {
    std::vector<RPCriterionTokenList> rows;
    std::int16_t result;
  } cases[] = {
      {{Tokens({{u"op", u">"}, {u"v", u"5"}})}, 1},
      {{Tokens({{u"op", u"="}, {u"v", u"5"}})}, 0},
      {{Tokens({{u"op", u"="}, {u"v", u"5"}}), Tokens({{u"op", u">"}, {u"v", u"7"}})}, 1},
      {{Tokens({{u"op", u"="}, {u"v", u"5"}}), Tokens({{u"and", u"and"}, {u"op", u">"}, {u"v", u"7"}})}, 0},
      {{}, 1},
  };
  for (const Case& c : cases) {
    RPQueryCriteria criteria(3);
    for (std::size_t row = 0; row < c.rows.size(); ++row) criteria.CellToWrite(static_cast<int>(row), 2) = c.rows[row];
    EXPECT_EQ(rpCheckRequiredColumn(criteria, 2, kCriteriaRows), c.result);
  }
  EXPECT_EQ(rpCheckRequiredColumn(RPQueryCriteria(3), 2, kCriteriaRows), 1) << "no cells at all";
}

// Turning the sort row on moves each criterion down one row, 0 to 1 and 23 to 24, and fills row 0
// with the unsorted mark. Turning it off drops that row and moves the rest back. The trailing
// space in the expected texts comes from rpCriterionText, which ends each token with one.
TEST(QueryCriteria, SortRowShiftsEveryCellAndBack) {
  RPQueryCriteria criteria(3);
  criteria.CellToWrite(0, 1) = Tokens({{u"op", u"="}, {u"v", u"1"}});
  criteria.CellToWrite(23, 2) = Tokens({{u"op", u"="}, {u"v", u"24"}});
  criteria.ShiftForSortRow(true);
  EXPECT_EQ(rpCriterionText(criteria.Cell(0, 1)), u"(not sorted) ");
  EXPECT_EQ(rpCriterionText(criteria.Cell(0, 2)), u"(not sorted) ");
  EXPECT_EQ(rpCriterionText(criteria.Cell(1, 1)), u"= 1 ");
  EXPECT_EQ(rpCriterionText(criteria.Cell(24, 2)), u"= 24 ");
  criteria.ShiftForSortRow(false);
  EXPECT_EQ(rpCriterionText(criteria.Cell(0, 1)), u"= 1 ");
  EXPECT_EQ(rpCriterionText(criteria.Cell(23, 2)), u"= 24 ");
  // The shift back moves the cell rather than copying it, so the row that the sort row had added
  // ends up empty.
  EXPECT_TRUE(criteria.Cell(24, 2).empty());
}

// The search takes column before row, the reverse of Cell and CellToWrite. It looks left in the
// same row first and then in the rows above: from column 1 of row 1 it finds column 3 of row 0,
// but from column 3 of row 1 the cell at column 1 of that row is nearer.
TEST(QueryCriteria, FindsTheNearestEarlierCriterion) {
  RPQueryCriteria criteria(4);
  EXPECT_EQ(rpFindEarlierCriterion(criteria, 2, 0), nullptr);
  criteria.CellToWrite(0, 3) = Tokens({{u"v", u"a"}});
  EXPECT_EQ(rpFindEarlierCriterion(criteria, 2, 0), nullptr) << "a cell to the right does not count";
  EXPECT_EQ(rpFindEarlierCriterion(criteria, 1, 1), &criteria.Cell(0, 3));
  criteria.CellToWrite(1, 1) = Tokens({{u"v", u"b"}});
  EXPECT_EQ(rpFindEarlierCriterion(criteria, 3, 1), &criteria.Cell(1, 1));
}

// Holds a grid of six column slots and a builder input that refers to it. Both live as long as the
// test, so the pointer in the input stays valid.
class QueryText : public ::testing::Test {
 protected:
  QueryText() : criteria_(6) {
    input_.criteria = &criteria_;
    input_.quoteString = Quote;
    input_.columns.resize(6);
    const std::u16string names[] = {u"", u"emp_id", u"salary", u"dept_id", u"name", u"hired"};
    const ColumnType types[] = {ColumnType::Row,  ColumnType::Long, ColumnType::Number,
                                ColumnType::Long, ColumnType::Char, ColumnType::Date};
    // Columns count from 1; slot 0 keeps its defaults and stands for no column.
    for (std::size_t c = 1; c < 6; ++c) input_.columns[c] = {true, types[c], names[c], names[c]};
  }
  void Set(int row, int column, RPCriterionTokenList tokens) { criteria_.CellToWrite(row, column) = std::move(tokens); }

  RPQueryCriteria criteria_;
  RPQueryTextInput input_;
};

TEST_F(QueryText, JoinsCriteriaOfARowByAndAndRowsByOr) {
  EXPECT_FALSE(rpQueryBuildWhere(input_)) << "no criteria, no text";
  Set(0, 1, Tokens({{u"op", u"="}, {u"v", u"10"}}));
  Set(0, 2, Tokens({{u"op", u">"}, {u"v", u"1000"}}));
  Set(1, 3, Tokens({{u"op", u"="}, {u"v", u"100"}}));
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((emp_id =  10) and (salary >  1000)) or ((dept_id =  100)))");
  // The clause form spreads the same brackets over the quoted operands: the first clause opens
  // three, the last closes three. The LOGIC of a clause joins it to the next one, so the last has
  // none.
  input_.structured = true;
  EXPECT_EQ(rpQueryBuildWhere(input_),
            u" WHERE(EXP1 = \"(((emp_id\" OP = \"=\" EXP2 = \"10)\"  LOGIC = \"and\") WHERE(EXP1 = \"(salary\" OP = "
            u"\">\" EXP2 = \"1000))\" LOGIC = \"or\") WHERE(EXP1 = \"((dept_id\" OP = \"=\" EXP2 = \"100)))\")");
  // Column 3 holds the sole criterion of the second row, so hiding it removes the whole
  // alternative together with its "or".
  input_.columns[3].shown = false;
  input_.structured = false;
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((emp_id =  10) and (salary >  1000)))") << "a hidden column adds nothing";
}

// Two escapes stack here. The SQL literal doubles the single quote and leaves double quotes and
// tildes alone; the clause form then puts a tilde before each of those two, so ~x ends as ~~x.
TEST_F(QueryText, WritesTextValuesAsLiteralsInBothForms) {
  Set(0, 4, Tokens({{u"op", u"="}, {u"v", u"O'Brien \"Bob\" ~x"}}));
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((name = 'O''Brien \"Bob\" ~x')))");
  input_.structured = true;
  EXPECT_EQ(rpQueryBuildWhere(input_), u" WHERE(EXP1 = \"(((name\" OP = \"=\" EXP2 = \"'O''Brien ~\"Bob~\" ~~x')))\")");
  // An IN list goes in as it stands, so its items are literals already; the clause form escapes it.
  Set(0, 4, Tokens({{u"op", u"in"}, {u"v", u"('a\"b','c')"}}));
  EXPECT_EQ(rpQueryBuildWhere(input_), u" WHERE(EXP1 = \"(((name\" OP = \"in\" EXP2 = \"('a~\"b','c'))))\")");
}

TEST_F(QueryText, ReplacesParentReferencesInANestedChild) {
  std::u16string parentText = u"20";
  RPParentItem::State state = RPParentItem::State::Text;
  // The lambda captures state and text by reference, so the assignments further down change the
  // parent's answer without setting the callback again.
  input_.parentItem = [&](std::u16string_view name) {
    return name == u"dept_id" ? RPParentItem{state, parentText} : RPParentItem{};
  };
  Set(0, 3, Tokens({{u"op", u"="}, {u"v", u":dept_id"}}));
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((dept_id =  20)))");
  parentText = u"1) or (1=1";
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((dept_id =  '1) or (1=1')))") << "no bare text into a numeric comparison";
  state = RPParentItem::State::Null;
  // A null parent item changes the operator as well, from = to "is", because a comparison with =
  // NULL selects no row in SQL.
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((dept_id is   NULL )))");
  Set(0, 3, Tokens({{u"op", u"="}, {u"v", u":nosuch"}}));
  // A name the parent does not know leaves a placeholder in the text instead of a value.
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((dept_id =   ? )))");
}

// The date callback decides first. When it returns nothing, as for "soon", the builder falls back
// to an ordinary quoted literal.
TEST_F(QueryText, DateValuesBecomeDateLiterals) {
  input_.dateTimeLiteral = [](ColumnType, std::u16string_view text) -> std::optional<std::u16string> {
    if (text == u"2024-02-29") return u"'2024-02-29'";
    return std::nullopt;
  };
  Set(0, 5, Tokens({{u"op", u">"}, {u"v", u"2024-02-29"}}));
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((hired > '2024-02-29')))");
  Set(0, 5, Tokens({{u"op", u">"}, {u"v", u"soon"}}));
  EXPECT_EQ(rpQueryBuildWhere(input_), u"(((hired > 'soon')))");
}

TEST_F(QueryText, OrdersBySortRowCells) {
  input_.querySort = true;
  // The shift has to come before the sort cells are set: done afterwards, it would push them down
  // to row 1, where they would count as criteria.
  criteria_.ShiftForSortRow(true);
  // The order in which columns are visited, and so their precedence in the ORDER BY text.
  const std::vector<int> order = {1, 2, 3, 4, 5};
  EXPECT_FALSE(rpQueryBuildOrder(input_, order)) << "nothing sorted";
  Set(0, 2, Tokens({{u"v", kAscendingText}}));
  Set(0, 5, Tokens({{u"v", kDescendingText}}));
  EXPECT_EQ(rpQueryBuildOrder(input_, order), u" 2 asc , 5 desc ");
  input_.sortByName = true;
  EXPECT_EQ(rpQueryBuildOrder(input_, order), u"salary asc ,hired desc ");
  input_.structured = true;
  EXPECT_EQ(rpQueryBuildOrder(input_, order),
            u" ORDER(NAME = \"salary\" ASC =  yes)  ORDER(NAME = \"hired\" ASC =  no) ");
  // The sort cells are still filled at this point; the flag alone is enough to suppress the order.
  input_.querySort = false;
  EXPECT_FALSE(rpQueryBuildOrder(input_, order));
}

}  // namespace
}  // namespace rp
