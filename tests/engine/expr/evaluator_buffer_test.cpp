// The evaluators over the table's own Primary buffer, in both storage modes: items, originals, row offsets, row
// states and sort keys read through the buffer.

#include <gtest/gtest.h>

#include "engine/core/band_record.h"
#include "engine/data/data_buffer.h"
#include "engine/data/storage_mode.h"
#include "engine/expr/sort_key_compare.h"
#include "eval_fixture.h"

namespace rp::test {
namespace {

// Runs expression texts and sort keys against rows kept in the table's primary buffer, once with
// memory storage and once with disk storage. SetUp lays out a row column and six typed columns,
// gives them to the compile context, makes the buffers and stores three rows; the middle one has
// an empty name and nulls elsewhere. evaluate() compiles a text and renders its value for a row
// counted from 0, while the sort key test hands its own context and keys straight to the
// comparison.
class EvalOverBuffers : public ::testing::TestWithParam<StorageMode> {
 protected:
  void SetUp() override {
    auto table = std::make_unique<RPTableRecord>();
    const std::pair<const char*, ColumnType> columns[] = {
        {"name", ColumnType::Char}, {"salary", ColumnType::Number}, {"price", ColumnType::Decimal},
        {"born", ColumnType::Date}, {"qty", ColumnType::Long},      {"big", ColumnType::ULong}};
    table->columns.resize(std::size(columns) + 1);
    // Column 0 is the row column, so the named columns have numbers 1 to 6. ModifyItem and the
    // sort keys below count the same way: 2 is salary.
    table->columns[0].type = ColumnType::Row;
    for (std::size_t c = 0; c < std::size(columns); ++c) {
      table->columns[c + 1].name = U16(columns[c].first);
      table->columns[c + 1].type = columns[c].second;
    }
    rpFillExprContext(compile_, table->columns);
    rpMakeBuffers(*table);
    // The mode is switched before the first row is stored, so the rows are written in the mode
    // under test.
    if (GetParam() == StorageMode::Disk) {
      ASSERT_TRUE(rpSetStorageMode(*table, StorageMode::Disk));
    }
    RPDataBuffer& primary = *table->primary;
    const std::vector<RPItemValue> rows[] = {
        {TextRef(u"Ann"), 1000.0, Dec("12.50"), Date(1990, 5, 17), std::int32_t{-7}, std::uint32_t{0xFFFFFFFF}},
        {TextRef(u""), {}, {}, {}, {}, {}},
        {TextRef(u"Bob"), 2500.0, Dec("-3.25"), Date(2000, 1, 1), std::int32_t{3}, std::uint32_t{1}}};
    for (std::int32_t r = 0; r < 3; ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        ASSERT_EQ(primary.StoreItemAt(r, static_cast<int>(c + 1), rows[r][c]), ItemAccess::Done);
    }
    // Row() counts from 0 and the expression functions from 1, so this is the row that isrownew(2)
    // asks about.
    primary.Row(1)->header.status.Set(RowStatus::New);
    ASSERT_EQ(primary.ModifyItem(0, 2, 1200.0), ItemAccess::Done);  // saves 1000 as the original
    // The record keeps this address when its ownership moves to instance_ on the next line.
    table_ = table.get();
    instance_.table = std::move(table);
  }

  std::string evaluate(std::string_view text, std::int32_t row) {
    compile_.currentText = U16(text);
    AttrRef holder = rpCompileExpression(compile_, 175, false);
    if (holder == nullptr) return "compile error";
    RPEvalContext context;
    context.instance = &instance_;
    context.table = table_;
    context.row = row;
    return EvalTest::Render(holder->expression.get(), context);
  }

  RPInstance instance_;
  RPTableRecord* table_ = nullptr;
  RPExprContext compile_;
};

TEST_P(EvalOverBuffers, ItemsOriginalsAndRowStates) {
  struct Case {
    const char* text;
    std::int32_t row;
    const char* expected;
  };
  // Offsets count from the context row: salary[2] on row 0 reads row 2, while salary[1] on row 2
  // leaves the table and gives null. qty + big is -7 + 4294967295 = 4294967288, which a signed
  // 32-bit sum could not hold.
  const Case cases[] = {{"name + '/' + string(salary)", 0, "Ann/1200"},
                        {"salary.original", 0, "1000"},
                        {"salary.original", 2, "2500"},
                        {"price * dec('2')", 0, "25.00"},
                        {"string(born, 'yyyy')", 0, "1990"},
                        {"qty + big", 0, "4294967288"},
                        {"name", 1, ""},
                        {"isnull(salary)", 1, "true"},
                        {"salary[-1]", 0, "null"},
                        {"salary[1]", 2, "null"},
                        {"salary[2]", 0, "2500"},
                        {"rowcount()", 0, "3"},
                        {"isrowmodified()", 0, "true"},
                        {"isrowmodified()", 2, "false"},
                        {"isrownew(2)", 0, "true"},
                        {"salary > 1100 and name = 'Ann'", 0, "true"},
                        {"salary", 3, "null"}};
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.text, c.row), c.expected) << c.text << " row " << c.row;
}

TEST_P(EvalOverBuffers, SortKeysCompareStoredItemsWithNullsFirst) {
  RPEvalContext context;
  context.instance = &instance_;
  context.table = table_;
  for (std::int16_t column : {2, 3, 4, 5, 6}) {
    // Indexed by column number; the two zeros fill the places of the row column and name, which
    // the loop skips.
    const std::int16_t opcodes[] = {
        0, 0, op::kSortKeyNumber, op::kSortKeyDecimal, op::kSortKeyDate, op::kSortKeyLong, op::kSortKeyULong};
    RPAttrValue key(opcodes[column]);
    key.expression = std::make_unique<RPExprNode>(op::kColumnNumber);
    key.expression->column = column;
    bool nulls = false;
    EXPECT_EQ(rpSortKeyCompare(context, key, 1, 0, &nulls, false), -1) << column;
    EXPECT_TRUE(nulls);
    EXPECT_EQ(rpSortKeyCompare(context, key, 1, 1, &nulls, false), 0) << column;
    // The sign depends on the column: salary rises from 1200 to 2500, price falls from 12.50 to
    // -3.25. So the test asks for inequality and no more.
    EXPECT_NE(rpSortKeyCompare(context, key, 0, 2, &nulls, false), 0) << column;
    // The flag was true after the first comparison, so a later call must write false and not
    // merely leave it alone.
    EXPECT_FALSE(nulls);
  }
  compile_.currentText = u"salary * 2";
  AttrRef holder = rpCompileExpression(compile_, 35, false);
  ASSERT_NE(holder, nullptr);
  bool nulls = false;
  // A computed key: 1200 * 2 = 2400 sorts before 2500 * 2 = 5000, and so does the null product of
  // row 1.
  EXPECT_EQ(rpSortKeyCompare(context, *holder, 0, 2, &nulls, false), -1);
  EXPECT_EQ(rpSortKeyCompare(context, *holder, 1, 2, &nulls, false), -1);
  EXPECT_TRUE(nulls);
}

TEST_P(EvalOverBuffers, RowHeight) {
  EXPECT_EQ(evaluate("rowheight()", 0), "null");  // no detail band: nothing to measure by
  instance_.detail = std::make_unique<RPBandRecord>();
  instance_.detail->height = 80;
  EXPECT_EQ(evaluate("rowheight()", 0), "80");
  EXPECT_EQ(evaluate("rowheight()", 3), "null");
  auto& views = table_->primary->Row(0)->header.MakeViews();
  views.resize(1);
  views[0] = std::make_unique<RPRowView>();
  views[0]->flags.Set(RowViewFlag::FixedHeight);
  views[0]->fixedHeight = 33;
  // A view with the fixed height flag overrides the band's 80; row 2 was given no view and still
  // answers 80.
  EXPECT_EQ(evaluate("rowheight()", 0), "33");
  EXPECT_EQ(evaluate("rowheight()", 2), "80");
}

INSTANTIATE_TEST_SUITE_P(BothModes, EvalOverBuffers, ::testing::Values(StorageMode::Memory, StorageMode::Disk));

}  // namespace
}  // namespace rp::test
