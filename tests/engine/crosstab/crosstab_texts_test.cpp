// The data texts and header values a build gives its result table, the column tests' comparison texts, and the
// placeholders whose replacements must stay data.

#include "engine/crosstab/crosstab_texts.h"

#include <gtest/gtest.h>

#include "engine/crosstab/crosstab_fixture.h"
#include "engine/expr/attr_eval.h"

namespace rp {
namespace {

using testing::A;
using testing::U;
using Texts = std::vector<std::string>;

// Adds a narrow-text view of the build's data texts to the fixture, which supplies build_, Make
// and Run, so that whole levels can be compared in one EXPECT_EQ.
class CrosstabTexts : public testing::CrosstabFixture {
 protected:
  // Reads whatever build_ holds now, so call it after Run. Element 0 is the innermost header level
  // and the last element the outermost.
  Texts DataTexts() const {
    Texts out;
    for (const std::u16string& text : rpCrosstabDataTexts(build_)) out.push_back(A(text));
    return out;
  }
};

// The innermost level lists its value once per result column, separated by tabs. The level above
// lists each group once, followed by a blank and the number of columns it spans: two quarters with
// two values each make "2001 4".
TEST_F(CrosstabTexts, DataTextsGiveEveryLevelItsValuesAndSpans) {
  // Years and quarters: 2001/Q1, 2001/Q2, 2002/Q1, 2002/Q2; with two values each group spans two columns.
  Make({{u"2001", u"Q1", 1}, {u"2001", u"Q2", 2}, {u"2002", u"Q1", 3}, {u"2002", u"Q2", 4}}, "region, product", "'all'",
       "sum(qty for crosstab), count(qty for crosstab)");
  Run();
  EXPECT_EQ(DataTexts(), (Texts{"Q1\tQ1\tQ2\tQ2\tQ1\tQ1\tQ2\tQ2", "2001 4\t2002 4"}));

  // Empty the build before the fixture is used again, so that the next crosstab starts without the
  // previous one's entries.
  build_ = {};
  // 2002 has no Q2, so no column is made for that pair and the spans differ: 2 for 2001, 1 for
  // 2002.
  Make({{u"2001", u"Q1", 1}, {u"2001", u"Q2", 2}, {u"2002", u"Q1", 3}}, "region, product", "'all'",
       "sum(qty for crosstab)");
  Run();
  EXPECT_EQ(DataTexts(), (Texts{"Q1\tQ2\tQ1", "2001 2\t2002 1"}));

  build_ = {};
  Make(
      {
          {u"a", u"x", 1},
      },
      "region", "product", "sum(qty for crosstab)");
  Run();
  EXPECT_EQ(DataTexts(), (Texts{"a"}));  // one column field: level 0 alone
}

TEST_F(CrosstabTexts, HeaderValuesWithQuotesTildesTabsAndAssignmentsStayData) {
  const char16_t* hostile[] = {u"say \"hi\" ", u"a~b", u"tab\there", u"@x", u"x)=\"y\" \r\n\tz"};
  std::vector<testing::Sale> sales;
  for (const char16_t* value : hostile) sales.push_back({value, u"p", 1});
  Make(sales, "region, product", "product", "sum(qty for crosstab)");
  Run();
  auto result = std::make_unique<RPTableRecord>();
  // Result columns are numbered from 1, so the vector needs one slot more than there are entries.
  // Here the entries are the product row column and five value columns, which is why the loop
  // below starts at 2.
  result->columns.resize(static_cast<std::size_t>(build_.EntryCount()) + 1);
  rpCrosstabSetDataTexts(*result, build_);
  // Each column keeps its own values, item 0 outermost; the tab became a blank.
  std::vector<std::string> outer;
  for (std::size_t c = 2; c < result->columns.size(); ++c) {
    ASSERT_EQ(result->columns[c].headerValues.size(), 2u);
    outer.push_back(A(result->columns[c].headerValues[0]));
    EXPECT_EQ(A(result->columns[c].headerValues[1]), "p");
  }
  // The columns come out in sorted order, not in the order of the sales. Only tabs are replaced;
  // quotes, tildes and the line break remain.
  EXPECT_EQ(outer, (Texts{"@x", "a~b", "say \"hi\" ", "tab here", "x)=\"y\" \r\n z"}));
  ASSERT_EQ(result->crosstabData.size(), 2u);
  // A tab separates the groups in this text, so one left inside a value would read as an extra
  // group. The trailing blank of the "say" value is kept too, hence the two blanks before its
  // span.
  EXPECT_EQ(A(result->crosstabData[1]), "@x 1\ta~b 1\tsay \"hi\"  1\ttab here 1\tx)=\"y\" \r\n z 1");

  // Substituted into an expression, every value compiles back to itself.
  for (const char16_t* value : hostile) {
    const std::u16string word(value);
    // The first case replaces a whole double-quoted placeholder, the second one that sits inside a
    // single-quoted literal, where the blank after the name must survive. Both expect the raw
    // value, tab included.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {rpCrosstabHeaderText(u"'[' + \"@region\" + ']'", value), u"[" + word + u"]"},
        {rpCrosstabSubstitutePlaceholders(value, u"'[' + '@region ' + ']'"), u"[" + word + u" ]"},
    };
    for (const auto& [text, expected] : cases) {
      AttrRef holder = rpCompileExprReport(*compiled_.instance, text, 37, false);
      // Stops the test on a text that does not compile, because the next line evaluates through
      // the holder.
      ASSERT_TRUE(holder) << A(text);
      EXPECT_EQ(A(rpEvalToText(*compiled_.instance, holder.get())), A(expected)) << A(text);
    }
  }
}

TEST_F(CrosstabTexts, ColumnValueTextsCompareOneLevelOrTheJoinedPrefix) {
  RPTableRecord table;
  table.columns.resize(3);
  table.columns[1].headerValues = {u"2001", u"Q1"};
  table.columns[1].crosstabValue = 1;
  table.columns[2].headerValues = {u"EU", u"2001", u"Q1"};
  table.columns[2].crosstabValue = 2;
  struct Case {
    std::int32_t column, levels;
    std::optional<std::string> text;
  };
  // Levels count from 1 at the innermost value. Column 1 gives a single value, so level 2 is
  // "2001"; column 2 gives the values joined from the outermost down, so level 2 drops "Q1" and
  // leaves "EU2001". Level 0, a level beyond the header values and a column without any give no
  // text.
  const Case cases[] = {{1, 1, "Q1"},         {1, 2, "2001"},       {1, 3, std::nullopt},
                        {1, 0, std::nullopt}, {0, 1, std::nullopt}, {2, 1, "EU2001Q1"},
                        {2, 2, "EU2001"},     {2, 3, "EU"},         {2, 4, std::nullopt}};
  for (const Case& c : cases) {
    const auto text = rpCrosstabColumnValueText(table, c.column, c.levels);
    EXPECT_EQ(text ? std::optional<std::string>(A(*text)) : std::nullopt, c.text) << c.column << " " << c.levels;
  }
  EXPECT_TRUE(rpCrosstabMatchColumnValueText(table, 2, 2, 2, u"EU2001"));
  EXPECT_FALSE(rpCrosstabMatchColumnValueText(table, 2, 1, 2, u"EU2001"));  // another value number
  // Level 3 does not exist in column 1, and a missing text must not match an empty one.
  EXPECT_FALSE(rpCrosstabMatchColumnValueText(table, 1, 1, 3, u""));
}

TEST_F(CrosstabTexts, SortAndSparseTextsNameTheRowColumns) {
  build_.text.clear();
  rpCrosstabWriteSortText(build_, {u"region", u"product"});
  // The writers append to build_.text, so the sparse text follows the sort text. It leaves out the
  // last row column, and with a single row column nothing is written.
  rpCrosstabWriteSparseText(build_, {u"region", u"product"});
  EXPECT_EQ(A(build_.text), " recordpane.table.sort = \"region Aproduct A\" recordpane.sparse = \"region\"");
  build_.text.clear();
  rpCrosstabWriteSparseText(build_, {u"region"});
  EXPECT_EQ(build_.text, u"");
}

}  // namespace
}  // namespace rp
