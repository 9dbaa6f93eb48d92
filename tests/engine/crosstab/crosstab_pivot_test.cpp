// The crosstab pivot over a compiled crosstab and its rows: column groups, result rows, cells, the capacity and the
// filling of the result table.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_fixture.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/new_row.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/compile_expression.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;

using Sale = testing::Sale;
using Pivot = testing::CrosstabFixture;
using Texts = std::vector<std::string>;

const std::vector<Sale> kSales = {
    {u"North", u"pear", 2}, {u"South", u"apple", 5},  {u"North", u"apple", 1},
    {u"South", u"pear", 4}, {u"North", u"apple", 10}, {u"East", u"plum", 7},
};

TEST_F(Pivot, GroupsColumnsSortedAndRowsInFirstSeenOrderPerGroup) {
  Make(kSales, "region", "product", "sum(qty for crosstab)");
  Run();
  // Column groups sorted by code point; rows first seen in East (plum), then North (apple, pear).
  EXPECT_EQ(Headers(), (Texts{"East", "North", "South"}));
  EXPECT_EQ(build_.resultRows, 3);
  EXPECT_EQ(Cells(0), (Texts{"plum", "apple", "pear"}));
  EXPECT_EQ(Cells(1), (Texts{"7", "-", "-"}));
  EXPECT_EQ(Cells(2), (Texts{"-", "11", "2"}));
  EXPECT_EQ(Cells(3), (Texts{"-", "5", "4"}));
  EXPECT_EQ(build_.spans.size(), 0u);  // freed after the row phase
  EXPECT_FALSE(build_.overflow);
}

TEST_F(Pivot, RowKeysAreListsOfValuesNotJoinedTexts) {
  // ("a_b", "c") and ("a", "b_c") join to the same "a_b_c" but are two rows.
  Make({{u"x", u"a_b", 1}, {u"y", u"a", 2}, {u"x", u"a", 4}}, "region", "product, if(product = 'a_b', 'c', 'b_c')",
       "sum(qty for crosstab)");
  Run();
  EXPECT_EQ(build_.resultRows, 2);
  EXPECT_EQ(Cells(0), (Texts{"a", "a_b"}));
  EXPECT_EQ(Cells(1), (Texts{"b_c", "c"}));
  EXPECT_EQ(Cells(2), (Texts{"4", "1"}));  // region x
  EXPECT_EQ(Cells(3), (Texts{"2", "-"}));  // region y
}

TEST_F(Pivot, TwoColumnFieldsCountGroupEndsAndTwoValuesMakeTwoEntriesPerGroup) {
  Make(kSales, "region, product", "'all'", "sum(qty for crosstab), count(qty for crosstab)");
  build_.headerIncrement = 2;
  Run();
  EXPECT_EQ(Headers(), (Texts{"plum", "plum", "apple", "apple", "pear", "pear", "apple", "apple", "pear", "pear"}));
  // The last entry of each region group counts the group's end; one increment per outer group.
  std::vector<int> ends;
  for (std::size_t e = 1; e < build_.entries.size(); ++e) ends.push_back(build_.entries[e].groupEnds);
  EXPECT_EQ(ends, (std::vector<int>{0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(build_.headerIncrementTotal, 6);
  EXPECT_EQ(A(build_.entries[3].items[0].text), "North");
  EXPECT_EQ(A(build_.entries[3].items[1].text), "apple");
  EXPECT_TRUE(build_.entries[3].items[1].joined.empty());  // only three or more fields join
  EXPECT_EQ(Cells(3), (Texts{"11"}));
  EXPECT_EQ(Cells(4), (Texts{"2"}));  // count of the two North apples
  EXPECT_EQ(rpCrosstabValueIndex(build_, 2), 1);
  EXPECT_EQ(rpCrosstabValueIndex(build_, 3), 2);
}

TEST_F(Pivot, ColumnPhaseAloneMakesPlaceholderEntries) {
  Make(kSales, "region", "product", "sum(qty for crosstab)");
  Run(CrosstabBuildMode::Columns);
  ASSERT_EQ(build_.EntryCount(), 4);
  EXPECT_FALSE(build_.entries[1].hasText);
  EXPECT_EQ(A(build_.entries[1].items[0].text), "@region");
  EXPECT_EQ(build_.resultRows, 0);
}

TEST_F(Pivot, CapacityLeavesGroupsOutAndAlwaysSaysSo) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 320; ++i) names.push_back(u"r" + std::u16string(1, u'a' + i / 26 % 26) + char16_t(u'a' + i % 26));
  std::vector<Sale> sales;
  for (const auto& name : names) sales.push_back({name.c_str(), u"p", 1});
  Make(sales, "region", "product", "sum(qty for crosstab)");
  Run();
  EXPECT_EQ(build_.EntryCount(), 300);
  EXPECT_TRUE(build_.overflow);

  // The final group alone left out is reported as well.
  std::vector<Sale> exact(sales.begin(), sales.begin() + 300);
  build_ = {};
  Make(exact, "region", "product", "sum(qty for crosstab)");
  Run();
  EXPECT_EQ(build_.EntryCount(), 300);
  EXPECT_TRUE(build_.overflow);

  std::vector<Sale> fits(sales.begin(), sales.begin() + 299);
  build_ = {};
  Make(fits, "region", "product", "sum(qty for crosstab)");
  Run();
  EXPECT_EQ(build_.EntryCount(), 300);
  EXPECT_FALSE(build_.overflow);
}

TEST_F(Pivot, NullsSortFirstAndCellsStayTypedInTheCrosstabStyle) {
  Make({{u"b", u"p", 1.5}, {u"", u"p", std::nullopt}, {u"a", u"q", 2}}, "region", "product", "sum(qty for crosstab)");
  Run();
  EXPECT_EQ(Headers(), (Texts{"", "a", "b"}));
  EXPECT_TRUE(std::holds_alternative<double>(build_.entries[3].slots[0]));
  EXPECT_EQ(Cells(1), (Texts{"0", "-"}));  // a group with only a null sums to 0; other rows stay empty

  build_ = {};
  Make(kSales, "region", "product", "sum(qty for crosstab)", "0");
  Run();
  EXPECT_TRUE(std::holds_alternative<TextRef>(build_.entries[2].slots[1]));  // outside the style: texts
}

TEST_F(Pivot, FillsTheResultTableConvertingEachCellToItsColumn) {
  Make(kSales, "region", "product", "sum(qty for crosstab)");
  Run();
  // A result table of a row column and three value columns: char, decimal and (wrongly) char.
  auto result = std::make_unique<RPTableRecord>();
  result->instance = compiled_.instance.get();
  result->columns.resize(5);
  result->columns[0].type = ColumnType::Row;
  const ColumnType types[] = {ColumnType::Char, ColumnType::Number, ColumnType::Decimal, ColumnType::Long};
  for (int c = 1; c < 5; ++c) {
    result->columns[static_cast<std::size_t>(c)].type = types[c - 1];
    result->columns[static_cast<std::size_t>(c)].size = types[c - 1] == ColumnType::Char ? 41 : 16;
    result->columns[static_cast<std::size_t>(c)].name = u"c" + std::u16string(1, char16_t(u'0' + c));
  }
  result->columns[1].name = u"product";
  rpMakeBuffers(*result);
  std::unique_ptr<RPTableRecord> source = std::move(compiled_.instance->table);
  compiled_.instance->table = std::move(result);
  RPTableRecord& table = *compiled_.instance->table;
  EXPECT_TRUE(rpCrosstabFillResultInOrder(*compiled_.instance, build_));
  ASSERT_EQ(table.primary->RowCount(), 3);
  std::u16string text;
  tblGetItemText(table, 0, 2, 1, text, false);
  EXPECT_EQ(A(text), "apple");
  double number = 0;
  EXPECT_EQ(tblGetItemNumber(table, 0, 2, 3, number, false), 0);
  EXPECT_EQ(number, 11);
  bool isNull = false;
  tblIsItemNull(table, 0, 1, 3, false, isNull);
  EXPECT_TRUE(isNull);
  EXPECT_EQ(tblGetRowStatus(table, 0, 1), 0);  // result rows are not new rows

  // A number cell cannot go into a text column: the fill says so.
  table.primary->FreeAllRows();
  table.primary->Reset();
  table.columns[4].type = ColumnType::Char;
  table.columns[4].size = 41;
  EXPECT_FALSE(rpCrosstabFillResultInOrder(*compiled_.instance, build_));
  compiled_.instance->table->primary->FreeAllRows();
  compiled_.instance->table = std::move(source);
}

}  // namespace
}  // namespace rp
