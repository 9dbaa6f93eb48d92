/*
 * Checks the tables that describe opcodes, and the context and holders that the compiler builds
 * on. Node sizes and result kinds are read both from compiled texts and from nodes made by hand,
 * which reaches opcodes that no text here produces. The remaining tests cover column lookup, the
 * holders for columns and constants, and columns that expressions may not use.
 */
#include <gtest/gtest.h>

#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "expr_fixture.h"

namespace rp::test {
namespace {

TEST_F(ExprTest, NodeSizesFollowTheStoredLayouts) {
  const std::pair<const char*, int> compiled[] = {
      {"case(salary when 1 then 'a' when 2 then 'b' when 3 then 'c')", 40},
      {"salary in (1, 2, 3, 4, 5)", 12},
      {"today()", 4},
      {"getrow()", 6},
      {"arg_count", 6},
      {"salary", 10},
      {"abs(salary)", 8},
      {"'text'", 8},
      {"crosstabsum(1)", 8},
      {"salary + 1", 12},
      {"1", 12},
      {"total", 12},
      {"mid(name, 1, 2)", 16},
      {"sum(salary)", 16},
      {"2001-01-31", 16},
      {"crosstabsum(1, 2, 'x')", 16},
      {"replace(name, 1, 2, 'x')", 20},
      {"12345678901234567.25", 20},
      {"large(salary, salary, 1)", 24},
  };
  for (const auto& [text, size] : compiled) EXPECT_EQ(rpExprNodeSize(Tree(text).get()), size) << text;
  // The IN node stays at 12 however many values it has; the values count in its list child, 28 for
  // these five against 12 for an empty list.
  ExprPtr in = Tree("salary in (1, 2, 3, 4, 5)");
  EXPECT_EQ(rpExprNodeSize(in->children[1].get()), 28);

  const std::pair<int, int> holders[] = {{34, 20}, {35, 36}, {36, 28}, {37, 24}, {38, 28},  {39, 40},
                                         {40, 40}, {41, 40}, {42, 16}, {43, 28}, {247, 16}, {299, 52}};
  for (const auto& [opcode, size] : holders) {
    RPAttrValue holder(static_cast<std::int16_t>(opcode));
    EXPECT_EQ(rpExprNodeSize(&holder), size) << opcode;
  }
  // Reserved opcodes and codes outside the table fall back to 52. The decimal holder 299 has that
  // size too, so 52 alone does not mark a node as unknown.
  for (int reserved : {52, 62, 64, 65, 66, 68, 69, 70, 80, 81, 82, 175, 219, 227, 304, 305, 322, 340, -1, 32000}) {
    RPExprNode node(static_cast<std::int16_t>(reserved));
    EXPECT_EQ(rpExprNodeSize(&node), 52) << reserved;
  }
  EXPECT_EQ(rpExprNodeSize(nullptr), 0);
  RPExprNode call(op::kUserNumber);
  call.children.resize(2);
  EXPECT_EQ(rpExprNodeSize(&call), 20);
  RPExprNode empty(op::kExpressionList);
  EXPECT_EQ(rpExprNodeSize(&empty), 12);
}

TEST_F(ExprTest, ResultKindsFollowTheOpcodeOrTheNode) {
  EXPECT_EQ(rpExprResultKind(nullptr), ValueKind::None);
  RPExprNode outside(340);
  EXPECT_EQ(rpExprResultKind(&outside), ValueKind::None);
  RPExprNode empty(op::kExpressionList);
  EXPECT_EQ(rpExprResultKind(&empty), ValueKind::None);

  // A list reports the kind of its first entry: "born, name" is DateTime although a string
  // follows. Without entries there is nothing to report, hence None above.
  context_.currentText = u"born, name";
  AttrRef list = rpCompileExpression(context_, op::kExpressionList, false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->children[0]->opcode, op::kHolderDateTime);
  EXPECT_EQ(rpExprResultKind(list.get()), ValueKind::DateTime);

  ExprPtr kase = Tree("case(name when 'a' to 'c' then 1)");
  // Child 2 is the value list of the first WHEN, and its first entry is the range, which takes its
  // kind from its bounds.
  const RPExprNode* range = kase->children[2]->children[0].get();
  EXPECT_EQ(range->opcode, op::kCaseRange);
  EXPECT_EQ(rpExprResultKind(range), ValueKind::String);

  // Every opcode has a layout or is reserved, and the reserved ones carry no kind.
  int reserved = 0;
  for (int code = 0; code <= op::kLastOpcode; ++code) {
    if (rpExprLayout(code) == ExprLayout::Reserved) {
      ++reserved;
      // PERCENT and CUMPCT have no layout because they are rewritten into divisions, but they are
      // exempt from the kind check. They still count towards the 20.
      if (code != op::kPercent && code != op::kCumPct) {
        EXPECT_EQ(rpOpcodeResultKind(code), ValueKind::None) << code;
      }
    }
  }
  EXPECT_EQ(reserved, 20);  // 52, 60 to 70, 79 to 82, 175, 304, 305, 322
}

TEST_F(ExprTest, ContextFindsNamesWithoutRegardToCaseAndMakesColumnHolders) {
  EXPECT_EQ(Narrow(table_[1].name), "Name");  // the descriptor keeps its name; lookups ignore case
  EXPECT_EQ(context_.columnCount, 11);
  EXPECT_EQ(context_.FindColumn(u"name"), 1);
  EXPECT_EQ(context_.columns[1].width, 20);

  const struct {
    int column;
    const char* text;
    const char* shape;
  } cases[] = {{1, "Name", "37(25)"},  {2, "salary", "35(24)"}, {3, "price", "299(285)"}, {4, "born", "41(26)"},
               {5, "stamp", "41(28)"}, {6, "start", "41(27)"},  {8, "emp_id", "35(24)"},  {9, "#9", "37(25)"}};
  for (const auto& c : cases) {
    AttrRef holder = rpExprNewColumnRef(context_, c.column);
    ASSERT_NE(holder, nullptr) << c.column;
    EXPECT_EQ(Narrow(holder->source), c.text);
    EXPECT_EQ(Shape(holder.get()), c.shape);
  }
  // Null is the refusal, and index 0 is refused as well because 0 is what FindColumn returns for
  // an unknown name.
  EXPECT_EQ(rpExprNewColumnRef(context_, 7), nullptr);  // a timestamp
  EXPECT_EQ(rpExprNewColumnRef(context_, 0), nullptr);
  EXPECT_EQ(rpExprNewColumnRef(context_, 11), nullptr);
  EXPECT_EQ(rpExprNewColumnRef(context_, 3)->constantDecimal.scale, 2);
}

TEST_F(ExprTest, ConstantHoldersSetResultTypeAndWidth) {
  // The holder normally keeps the requested opcode; 175 is reserved in the table and comes back as
  // 247.
  const struct {
    std::int16_t request;
    std::int16_t opcode;
    ColumnType type;
    int width;
  } cases[] = {{34, 34, ColumnType::Char, 10},     {36, 36, ColumnType::Number, 8},  {37, 37, ColumnType::Char, 10},
               {43, 43, ColumnType::Char, 10},     {182, 182, ColumnType::Char, 10}, {175, 247, ColumnType::Number, 8},
               {299, 299, ColumnType::Decimal, 8}, {41, 41, ColumnType::Number, 8}};
  context_.currentText = u"some text";
  for (const auto& c : cases) {
    // Creating a holder also writes resultType and resultWidth into the context and takes its
    // source from currentText, so each call overwrites the previous result.
    AttrRef holder = rpExprNewConstant(context_, c.request);
    EXPECT_EQ(holder->opcode, c.opcode);
    EXPECT_EQ(context_.resultType, c.type) << c.request;
    EXPECT_EQ(context_.resultWidth, c.width) << c.request;
    EXPECT_EQ(Narrow(holder->source), "some text");
    EXPECT_EQ(holder->expression, nullptr);
  }
  AttrRef boolean = rpExprNewConstant(context_, 34);
  EXPECT_EQ(boolean->constantLong, 1);
  EXPECT_TRUE(boolean->shared);
}

}  // namespace
}  // namespace rp::test

namespace rp::test {
namespace {

// Hidden columns keep their place, so indexes do not shift.
TEST(ExprContext, HiddenColumnsLeaveTheColumnsBehindThemReachable) {
  std::vector<RPColumnDef> columns(5);
  columns[0].type = ColumnType::Row;
  columns[1].name = u"pic";
  columns[1].type = ColumnType::Blob;
  columns[2].name = u"gone";
  columns[2].type = ColumnType::Number;
  columns[2].flagsB.Set(ColumnFlagB::FreeSlot);
  columns[3].name = u"Amount";
  columns[3].type = ColumnType::Number;
  columns[4].name = u"twice";
  columns[4].type = ColumnType::Number;
  columns[4].compute = std::make_shared<RPAttrValue>(op::kHolderNumber);
  RPExprContext context;
  rpFillExprContext(context, columns);
  // The two counted are the row entry and Amount. Amount still has index 3, so columnCount is no
  // upper bound for column indexes.
  EXPECT_EQ(context.columnCount, 2);  // the dropped, computed and blob columns are not counted
  EXPECT_EQ(context.FindColumn(u"amount"), 3);
  EXPECT_EQ(context.FindColumn(u"gone"), 0);
  EXPECT_EQ(context.FindColumn(u"twice"), 0);

  // A "#n" reference uses the real index, so #3 is Amount. Hidden columns fail either way, but
  // with 31 when given by number and 8 when given by name.
  const std::pair<const char*, int> cases[] = {{"amount + 1", 0}, {"#3", 0}, {"#2", 31}, {"#1", 31}, {"gone", 8}};
  for (const auto& [text, id] : cases) {
    context.currentText = U(text);
    RPExprError error;
    AttrRef holder = rpCompileExpression(context, op::kAnyKind, false, &error);
    EXPECT_EQ(error.id, id) << text;
    // A holder is returned exactly when the error id stays 0.
    EXPECT_EQ(holder == nullptr, id != 0) << text;
  }
  EXPECT_EQ(rpExprNewColumnRef(context, 2), nullptr);
}

}  // namespace
}  // namespace rp::test
