// The crosstab row functions over one row of a pivoted table: which columns count is the presentation's answer,
// given here by a presentation that carries fixed value numbers and header texts.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/recordpane.h"
#include "eval_fixture.h"

namespace rp::test {
namespace {

// Answers the crosstab column tests from fixed value numbers and first-level header texts.
class PivotedPresentation : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;
  bool IsCrosstabColumnKind(std::int32_t column, std::int32_t valueNumber) const override {
    const auto it = valueNumbers.find(column);
    return it != valueNumbers.end() && valueNumber != 0 && it->second == valueNumber;
  }
  bool MatchColumnValueText(std::int32_t column, std::int32_t valueNumber, std::int32_t levels,
                            std::u16string_view text) const override {
    const auto it = headers.find(column);
    return IsCrosstabColumnKind(column, valueNumber) && levels == 1 && it != headers.end() && it->second == text;
  }
  std::map<std::int32_t, std::int32_t> valueNumbers;
  std::map<std::int32_t, std::u16string> headers;
};

// Columns: 1 region (char), 2 to 4 the qty of east, west and north (numbers), 5 and 6 the price of east and west
// (decimals), 7 a text column that also carries value number 1, 8 a long and 9 a real of value number 3.
class CrosstabFunctions : public ::testing::Test {
 protected:
  CrosstabFunctions() {
    const ColumnType types[] = {ColumnType::Char,   ColumnType::Number,  ColumnType::Number,
                                ColumnType::Number, ColumnType::Decimal, ColumnType::Decimal,
                                ColumnType::Char,   ColumnType::Long,    ColumnType::Real};
    auto table = std::make_unique<RPTableRecord>();
    table->columns.emplace_back().type = ColumnType::Row;
    int number = 1;
    for (const ColumnType type : types) {
      RPColumnDef& column = table->columns.emplace_back();
      column.name = u"c" + U16(std::to_string(number++));
      column.type = type;
      column.size = 16;
    }
    rpFillExprContext(compile_, table->columns);
    instance_.table = std::move(table);
    MemoryRows::Row row;
    row.items = {{1, TextRef(u"shop")}, {2, 5.0}, {4, 7.0}, {5, Dec("1.25")}, {6, Dec("2.5")}, {7, TextRef(u"9")},
                 {8, std::int32_t{-4}}, {9, 0.5f}};
    rows_.rows = {row, MemoryRows::Row{}};
  }

  PivotedPresentation& Pivot() {
    auto presentation = std::make_unique<PivotedPresentation>(instance_);
    PivotedPresentation& pivot = *presentation;
    instance_.presentation = std::move(presentation);
    pivot.valueNumbers = {{2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 1}, {8, 3}, {9, 3}};
    pivot.headers = {{2, u"east"}, {3, u"west"}, {4, u"north"}, {5, u"east"}, {6, u"west"}};
    return pivot;
  }

  std::string evaluate(std::string_view text, std::int32_t row = 0) {
    compile_.currentText = U16(text);
    RPExprError error;
    AttrRef holder = rpCompileExpression(compile_, 175, false, &error);
    if (holder == nullptr) return "compile error " + std::to_string(error.id);
    RPEvalContext context;
    context.instance = &instance_;
    context.table = instance_.table.get();
    context.row = row;
    context.rows = &rows_;
    return EvalTest::Render(holder->expression.get(), context);
  }
  void ExpectValues(std::initializer_list<std::pair<const char*, const char*>> cases, std::int32_t row = 0) {
    for (const auto& [text, expected] : cases) EXPECT_EQ(evaluate(text, row), expected) << text;
  }

  RPInstance instance_;
  RPExprContext compile_;
  MemoryRows rows_;
};

TEST_F(CrosstabFunctions, AggregateTheRowsColumnsOfOneValueNumberPassingNullsAndTexts) {
  Pivot();
  // Value 1: 5, null and 7 in number columns; the text column of value 1 is never taken.
  ExpectValues({{"crosstabsum(1)", "12"},
                {"crosstabavg(1)", "6"},
                {"crosstabcount(1)", "2"},
                {"crosstabmin(1)", "5"},
                {"crosstabmax(1)", "7"},
                // Decimal columns count in the number forms; long and real columns too.
                {"crosstabsum(2)", "3.75"},
                {"crosstabsum(3)", "-3.5"},
                {"crosstabmax(3)", "0.5"},
                // The DEC forms take decimal columns only.
                {"crosstabsumdec(2)", "3.75"},
                {"crosstabavgdec(2)", "1.875"},
                {"crosstabmindec(2)", "1.25"},
                {"crosstabmaxdec(2)", "2.5"},
                {"crosstabsumdec(1)", "0.00"},
                {"crosstabmaxdec(1)", "null"},
                // The long forms take only the columns whose header reads the text.
                {"crosstabsum(1, 1, 'north')", "7"},
                {"crosstabcount(1, 1, 'west')", "0"},
                {"crosstabavg(1, 1, 'west')", "null"},
                {"crosstabsumdec(2, 1, 'west')", "2.50"},
                {"crosstabsum(1, 2, 'north')", "0"},
                // A value number that no column carries.
                {"crosstabsum(9)", "0"},
                {"crosstabmin(9)", "null"},
                {"crosstabmax(9)", "null"}});
}

TEST_F(CrosstabFunctions, ARowOfNullsAndARowOutsideTheRows) {
  Pivot();
  ExpectValues({{"crosstabsum(1)", "0"},
                {"crosstabcount(1)", "0"},
                {"crosstabavg(1)", "null"},
                {"crosstabsumdec(2)", "0.00"},
                {"crosstabmindec(2)", "null"}},
               1);
  for (const char* text : {"crosstabsum(1)", "crosstabcount(1)", "crosstabmax(1)", "crosstabsumdec(2)",
                           "crosstabavgdec(2)", "crosstabsum(1, 1, 'east')"}) {
    EXPECT_EQ(evaluate(text, 2), "null") << text;
    EXPECT_EQ(evaluate(text, -1), "null") << text;
  }
}

TEST_F(CrosstabFunctions, APresentationThatIsNoCrosstabCarriesNoValueColumn) {
  instance_.presentation = std::make_unique<RPRecordpane>(instance_);
  ExpectValues({{"crosstabsum(1)", "0"},
                {"crosstabcount(1)", "0"},
                {"crosstabavg(1)", "null"},
                {"crosstabmin(1)", "null"},
                {"crosstabmax(1)", "null"},
                {"crosstabsumdec(2)", "0.00"},
                {"crosstabavgdec(2)", "null"},
                {"crosstabmindec(2)", "null"},
                {"crosstabmaxdec(2)", "null"}});
}

}  // namespace
}  // namespace rp::test
