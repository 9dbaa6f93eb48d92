/*
 * Runs the search expressions built for a drop-down list against real rows, so what counts is the
 * row that Find returns and not the expression's text. The two builders differ on purpose:
 * type-ahead takes a dot literally, the prefix search as any character.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/recordpane.h"
#include "engine/data/drop_down_search.h"
#include "engine/data/item_operations.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;

class DropDownSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled_ = Compile(
        "release 11.5;\ntable(column=(type=char(20) name=name dbname=\"name\") "
        "column=(type=long name=code dbname=\"code\"))");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    compiled_.instance->state2.Set(State2::NoMessageBoxes);
    const std::pair<std::u16string, std::u16string> rows[] = {
        {u"AXC", u"10"}, {u"a.c", u"20"}, {u"x'~y", u"300"}, {u"x'", u"31"}};
    for (const auto& [name, code] : rows) {
      // Rows are added at the end, so the expected numbers below are positions in this list,
      // counted from 1.
      const std::int32_t row = Pane().InsertRow(0, 0, 0);
      ASSERT_GT(row, 0);
      rpSetItemFromText(*compiled_.instance->table, row, 1, &name, 0);
      rpSetItemFromText(*compiled_.instance->table, row, 2, &code, 0);
    }
  }
  RPRecordpane& Pane() { return *compiled_.instance->presentation; }
  // Gives the first matching row among the four, or 0 when none matches.
  int First(const std::u16string& expression) { return Pane().Find(expression.c_str(), 1, 4); }

  testing::Compiled compiled_;
};

TEST_F(DropDownSearch, TypeAheadMatchesEveryTypedCharacterAsItself) {
  // "a." passes over AXC and finds a.c in row 2, whereas the prefix search below finds AXC in row
  // 1.
  const std::pair<std::u16string_view, int> cases[] = {{u"a.", 2}, {u"ax", 1}, {u"A", 1}, {u"x'~", 3},
                                                       {u"x'", 3}, {u"^", 0},  {u"$", 0}, {u"b", 0}};
  for (const auto& [typed, row] : cases) {
    EXPECT_EQ(First(rpDropDownTypeAheadExpression(u"name", true, typed)), row)
        << std::string(typed.begin(), typed.end());
  }
  // The codes are 10, 20, 300 and 31, so "3" matches the start of 300. A comparison as numbers
  // would find nothing.
  EXPECT_EQ(First(rpDropDownTypeAheadExpression(u"code", false, u"3")), 3) << "a number is found by its text";
}

TEST_F(DropDownSearch, PrefixSearchKeepsTheDotAWildcardAndTheTextInsideItsLiteral) {
  const std::pair<std::u16string_view, int> cases[] = {{u"a.", 1}, {u"A.C", 1}, {u"x'", 3}, {u"x'~", 3}, {u"b", 0}};
  for (const auto& [typed, row] : cases) {
    EXPECT_EQ(First(rpDropDownPrefixExpression(u"name", true, typed)), row) << std::string(typed.begin(), typed.end());
  }
  // A tilde before a quote would end the literal if it were not escaped; the rest must not become expression code.
  const std::u16string hostile = rpDropDownPrefixExpression(u"name", true, u"~') or (1=1) or ('");
  // If the typed text left its literal, 1=1 would hold for every row and Find would return 1.
  EXPECT_EQ(First(hostile), 0) << std::string(hostile.begin(), hostile.end());
}

}  // namespace
}  // namespace rp
