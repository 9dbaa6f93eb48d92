/*
 * Checks how rpSortKeyCompare orders two rows under one sort key. A key comes either from
 * ColumnKey, which wraps a bare column number, or from Holder, which compiles an expression
 * through the fixture's compile_. Compare then takes two row indexes and returns the order
 * together with the null flag, so that a test can tell equal values from two nulls. Two tests
 * overwrite items in rows_ before they compare.
 */
#include "engine/expr/sort_key_compare.h"

#include <gtest/gtest.h>

#include "eval_fixture.h"

namespace rp::test {
namespace {

class SortKeyTest : public EvalTest {
 protected:
  // The expression text reaches the compiler through compile_, so it must be set before the call;
  // request picks the kind of value that the key compares.
  AttrRef Holder(const char* text, std::int16_t request) {
    compile_.currentText = U16(text);
    AttrRef holder = rpCompileExpression(compile_, request, false);
    EXPECT_NE(holder, nullptr) << text;
    return holder;
  }
  // A column sort key over column `column`.
  static AttrRef ColumnKey(std::int16_t opcode, std::int16_t column) {
    auto key = std::make_shared<RPAttrValue>(opcode);
    key->expression = std::make_unique<RPExprNode>(op::kColumnNumber);
    key->expression->column = column;
    return key;
  }
  struct Outcome {
    int order;
    bool nullInvolved;
    bool operator==(const Outcome&) const = default;
  };
  Outcome Compare(const RPAttrValue& key, std::int32_t a, std::int32_t b, bool codePoint = false) {
    bool nulls = false;
    const int order = rpSortKeyCompare(Context(), key, a, b, &nulls, codePoint);
    return {order, nulls};
  }
};

TEST_F(SortKeyTest, ColumnKeysCompareStoredItemsWithNullsFirst) {
  // Row 1 holds nulls in every column but the name.
  struct Key {
    std::int16_t opcode;
    std::int16_t column;
  };
  for (const Key& k :
       {Key{op::kSortKeyNumber, 2}, Key{op::kSortKeyDecimal, 3}, Key{op::kSortKeyDate, 4}, Key{op::kSortKeyDateTime, 5},
        Key{op::kSortKeyTime, 6}, Key{op::kSortKeyLong, 7}, Key{op::kSortKeyULong, 8}, Key{op::kSortKeyReal, 9}}) {
    SCOPED_TRACE(k.opcode);
    const AttrRef key = ColumnKey(k.opcode, k.column);
    // Two nulls tie just as a present value ties with itself; the flag alone tells the two cases
    // apart.
    EXPECT_EQ(Compare(*key, 1, 1), (Outcome{0, true}));
    EXPECT_EQ(Compare(*key, 1, 0).order, -1);
    EXPECT_EQ(Compare(*key, 0, 1).order, 1);
    EXPECT_EQ(Compare(*key, 0, 0), (Outcome{0, false}));
  }
  // Present values: 1000 before 2500; 12.50 after -3.25; 1990 before 2000.
  EXPECT_EQ(Compare(*ColumnKey(op::kSortKeyNumber, 2), 0, 2), (Outcome{-1, false}));
  EXPECT_EQ(Compare(*ColumnKey(op::kSortKeyDecimal, 3), 0, 2).order, 1);
  EXPECT_EQ(Compare(*ColumnKey(op::kSortKeyDate, 4), 0, 2).order, -1);
  // The unsigned column compares 4294967295 as the largest value, not as -1.
  rows_.rows[2].items[8] = std::uint32_t{1};
  // Row 0 holds 4294967295; read as signed it would be -1 and sort before the 1 now in row 2,
  // giving -1 instead of 1.
  EXPECT_EQ(Compare(*ColumnKey(op::kSortKeyULong, 8), 0, 2).order, 1);
}

TEST_F(SortKeyTest, TextOrderByDirection) {
  rows_.rows[0].items[1] = TextRef(u"b");
  rows_.rows[2].items[1] = TextRef(u"B");
  const AttrRef column = ColumnKey(op::kSortKeyString, 1);
  const AttrRef holder = Holder("name", 37);
  for (const AttrRef& key : {column, holder}) {
    EXPECT_EQ(Compare(*key, 2, 0, true).order, -1);  // code-point order: "B" first
    EXPECT_EQ(Compare(*key, 2, 0, false).order, 1);  // linguistic order: lower case first
    EXPECT_EQ(Compare(*key, 0, 0).order, 0);
  }
}

TEST_F(SortKeyTest, HolderKeysEvaluateTheExpressionForEachRow) {
  const AttrRef number = Holder("salary * -1", 35);
  // Salaries 1000 and 2500 become -1000 and -2500, so row 0 sorts after row 2, the reverse of the
  // plain column.
  EXPECT_EQ(Compare(*number, 0, 2), (Outcome{1, false}));
  EXPECT_EQ(Compare(*number, 1, 2), (Outcome{-1, true}));
  EXPECT_EQ(Compare(*number, 1, 1), (Outcome{0, true}));
  // The row seen is the only row: an offset to another row has no value.
  const AttrRef next = Holder("salary[1]", 35);
  // Both sides are null, hence a tie with the flag set, although the salaries differ.
  EXPECT_EQ(Compare(*next, 0, 2), (Outcome{0, true}));
  const AttrRef date = Holder("born", 41);
  EXPECT_EQ(Compare(*date, 0, 2).order, -1);
  EXPECT_EQ(Compare(*date, 1, 0), (Outcome{-1, true}));
  const AttrRef decimal = Holder("price", 299);
  EXPECT_EQ(Compare(*decimal, 0, 2).order, 1);
  // A whole-number holder never orders rows.
  const AttrRef whole = Holder("salary", 36);
  EXPECT_EQ(Compare(*whole, 0, 2).order, 0);
}

}  // namespace
}  // namespace rp::test
