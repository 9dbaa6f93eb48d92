// The crosstab pivot over a compiled crosstab and its rows: column groups, result rows, cells, the capacity and the
// filling of the result table.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/new_row.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/compile_expression.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;

struct Sale {
  const char16_t* region;
  const char16_t* product;
  std::optional<double> qty;
};

// A crosstab over region, product and qty; `lists` are the columns, rows and values texts.
class Pivot : public ::testing::Test {
 protected:
  void Make(const std::vector<Sale>& sales, std::string_view columns, std::string_view rows, std::string_view values,
            std::string_view style = "4") {
    compiled_ = Compile("release 11.5;\nrecordpane(units=1 processing=" + std::string(style) +
                        ")\nheader(height=20)\ndetail(height=20)\nsummary(height=0)\n"
                        "table(column=(type=char(40) name=region dbname=\"region\") column=(type=char(40) name=product "
                        "dbname=\"product\") column=(type=number name=qty dbname=\"qty\"))\n"
                        "crosstab(band=foreground columns=\"" +
                        std::string(columns) + "\" rows=\"" + std::string(rows) + "\" values=\"" + std::string(values) +
                        "\")\n");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    RPInstance& instance = *compiled_.instance;
    RPTableRecord& table = *instance.table;
    for (const Sale& sale : sales) {
      const std::int32_t row = rpAppendNewRow(table, 0) + 1;
      tblSetItem(table, 0, row, 1, 1, TextRef(sale.region));
      tblSetItem(table, 0, row, 2, 1, TextRef(sale.product));
      tblSetItem(table, 0, row, 3, 2, sale.qty ? RPItemValue(*sale.qty) : RPItemValue());
    }
    crosstab_ = rpFindCrosstabRecord(instance);
    ASSERT_NE(crosstab_, nullptr);
    auto& part = crosstab_->KindPart<RPCrosstabPart>();
    AttrRef* lists[] = {&part.columns, &part.values, &part.rows};
    const std::string_view texts[] = {columns, values, rows};
    for (int i = 0; i < 3; ++i) {
      *lists[i] = rpCompileExprReport(instance, U(texts[i]), 182, false);
      ASSERT_TRUE(*lists[i]) << texts[i];
    }
    for (auto& element : part.values->children) {
      auto* holder = static_cast<RPAttrValue*>(element.get());
      if (holder->expression) rpExprRebind(instance, holder->expression);
    }
    build_.crosstab = crosstab_;
    build_.aggregateEnd = instance.objectAggregates ? instance.objectAggregates->aggregates.size() : 0;
    const std::size_t R = part.rows->children.size();
    for (std::size_t r = 0; r < R; ++r) {
      RPCrosstabEntry& entry = build_.entries[static_cast<std::size_t>(rpCrosstabAddEntry(build_))];
      entry.valueText = u"row_column";
      entry.valueColumn = static_cast<std::int16_t>(r);
    }
    build_.firstValueEntry = static_cast<std::int32_t>(R);
  }

  void Run(CrosstabBuildMode mode = CrosstabBuildMode::Full) {
    build_.mode = mode;
    std::vector<std::int32_t> rows;
    for (std::int32_t r = 0; r < compiled_.instance->table->primary->RowCount(); ++r) rows.push_back(r);
    rpCrosstabPivot(*compiled_.instance->presentation, build_, rows);
  }

  // The value texts of the value entries.
  std::vector<std::string> Headers() const {
    std::vector<std::string> out;
    for (std::size_t e = static_cast<std::size_t>(build_.firstValueEntry); e < build_.entries.size(); ++e) {
      out.push_back(A(build_.entries[e].valueText));
    }
    return out;
  }

  // Entry e's cells as texts; "-" for an empty cell.
  std::vector<std::string> Cells(std::size_t e) const {
    std::vector<std::string> out;
    for (const RPItemValue& slot : build_.entries[e].slots) {
      if (const auto* text = std::get_if<TextRef>(&slot)) {
        out.push_back(A(text->View()));
      } else if (const auto* number = std::get_if<double>(&slot)) {
        std::string s = std::to_string(*number);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        out.push_back(s);
      } else {
        out.push_back("-");
      }
    }
    return out;
  }

  using Texts = std::vector<std::string>;

  testing::Compiled compiled_;
  RPObjectRecord* crosstab_ = nullptr;
  RPCrosstabBuild build_;
};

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
