/*
 * Compiles texts against the fixture's columns and checks what comes back: the holder and its
 * constant, the tree under it, the error with its position, and the result type and width left in
 * the context. Single expressions, expression lists and sort lists each have their own rule for
 * failure. An expression list is dropped as a whole when one element fails, while a sort list
 * keeps the keys before the failure and reports itself incomplete. An empty text gives no holder
 * and no error, so a null holder alone does not mean that a compile failed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/expr/opcode.h"
#include "expr_fixture.h"
#include "runtime/text/string_table.h"

namespace rp::test {
namespace {

namespace ids = runtime::string_id;

TEST_F(ExprTest, TypedTextsCarryAConstantAndAnOptionalExpression) {
  // The last argument asks for a typed text: a constant, then optionally a tab and an expression.
  // Without it the whole text is one expression.
  AttrRef whole = Compile("120", nullptr, 36, true);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->opcode, 36);
  EXPECT_EQ(whole->constantLong, 120);
  EXPECT_EQ(whole->expression, nullptr);
  EXPECT_TRUE(whole->evaluate);

  AttrRef both = Compile("120\tif(salary > 1, 5, 6)", nullptr, 36, true);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->constantLong, 120);
  // The if is node 143 over the comparison 4(24,29) and its two constant branches, both 29.
  EXPECT_EQ(Shape(both->expression.get()), "143(4(24,29),29,29)");
  EXPECT_EQ(Narrow(both->source), "120\tif(salary > 1, 5, 6)");

  // The fraction is cut off towards zero, so -7.9 gives -7 and not -8.
  EXPECT_EQ(Compile("-7.9", nullptr, 36, true)->constantLong, -7);
  // Blanks after the tab count as no expression, not as a broken one.
  AttrRef trailingTab = Compile("120\t ", nullptr, 36, true);
  ASSERT_NE(trailingTab, nullptr);
  EXPECT_EQ(trailingTab->constantLong, 120);
  EXPECT_EQ(trailingTab->expression, nullptr);
  // Reading a whole number stops at the e, so "12e3" gives 12 and not 12000.
  EXPECT_EQ(Compile("12e3", nullptr, 36, true)->constantLong, 12);
  // A value too large for 32 signed bits is held at the upper limit, 2147483647, and does not wrap
  // round.
  EXPECT_EQ(Compile("99999999999", nullptr, 36, true)->constantLong, 2147483647);
  EXPECT_EQ(Compile("1.5", nullptr, 35, true)->constantNumber, 1.5);
  EXPECT_EQ(Compile("TRUE", nullptr, 34, true)->constantLong, 1);
  EXPECT_EQ(Compile("Yes", nullptr, 34, true)->constantLong, 1);
  EXPECT_EQ(Compile("1", nullptr, 34, true)->constantLong, 1);
  EXPECT_EQ(Compile("no", nullptr, 34, true)->constantLong, 0);
  // For a boolean without an expression, evaluate follows the constant: "no" leaves it false.
  EXPECT_FALSE(Compile("no", nullptr, 34, true)->evaluate);
  EXPECT_EQ(Compile("12:30", nullptr, 40, true)->constantDateTime.hour, 12);
  EXPECT_EQ(Narrow(Compile("plain words", nullptr, 37, true)->constantText.View()), "plain words");
  AttrRef text = Compile("fallback\tname + 'x'", nullptr, 37, true);
  EXPECT_EQ(Narrow(text->constantText.View()), "fallback");
  EXPECT_EQ(Shape(text->expression.get()), "94(25,30)");
  // A decimal expression decides the holder itself: 36 was requested, but price makes it 299.
  EXPECT_EQ(Compile("5\tprice", nullptr, 36, true)->opcode, 299);

  // Each row gives the text, the requested holder, whether the text is typed, and the error
  // expected. A mismatch of kind names the kind that was found in some rows, as salary does for
  // request 37, and the kind that was wanted in others, as "abc" does for 36.
  const struct {
    const char* text;
    std::int16_t request;
    bool typed;
    int id;
  } errors[] = {
      {"abc", 36, true, ids::kExpectingNUMBERExpression},
      {"12px", 35, true, ids::kExpectingNUMBERExpression},
      {"2001-01-01", 39, true, ids::kExpectingDATETIMEExpression},  // the date holder takes neither form
      {"born", 39, false, ids::kExpectingDATETIMEExpression},
      {"name", 41, false, ids::kExpectingSTRINGExpression},
      {"salary", 37, false, ids::kExpectingNUMBERExpression},
      {"salary > 1", 35, false, ids::kExpectingTRUEFALSEExpression},
      {"start", 41, false, ids::kExpectingTIMEExpression},
      {"bitmap('x')", 37, false, ids::kExpectingBITMAPExpression},
      {"x", 175, true, ids::kExpectingBITMAPExpression},  // a constant of no kind
      {"salary salary", 175, false, ids::kExpressionIsNotValid8},
      {"5\tsalary +", 36, true, ids::kExpressionIsNotValid17},
  };
  for (const auto& e : errors) EXPECT_EQ(ErrorOf(e.text, e.request, e.typed), e.id) << e.text;

  RPExprError error;
  EXPECT_EQ(Compile("5\tsalary = name", &error, 36, true), nullptr);
  // The constant and the tab take 2 characters and "salary = name" takes 13, so 15 is the end of
  // the whole text; counted from the expression alone it would be 13.
  EXPECT_EQ(error.position, 15u);  // counted in the whole text
}

TEST_F(ExprTest, HolderFollowsTheKindOfTheExpression) {
  // Request 175 leaves the choice to the expression, so name gives 37 and salary 35. A specific
  // request is kept where the kind fits, as 36 is for salary, but price gives 299 whatever is
  // requested here.
  const struct {
    const char* text;
    std::int16_t request;
    int holder;
  } cases[] = {{"name", 175, 37},      {"price", 175, 299}, {"salary > 1", 175, 34},  {"salary", 175, 35},
               {"start", 175, 40},     {"born", 175, 41},   {"bitmap('a')", 175, 42}, {"price", 36, 299},
               {"price", 35, 299},     {"salary", 36, 36},  {"name", 38, 38},         {"name", 43, 43},
               {"salary > 1", 34, 34}, {"stamp", 41, 41}};
  for (const auto& c : cases) {
    AttrRef holder = Compile(c.text, nullptr, c.request);
    ASSERT_NE(holder, nullptr) << c.text;
    EXPECT_EQ(holder->opcode, c.holder) << c.text;
  }
  // The error starts out filled with old contents, which proves that compiling an empty text
  // clears it and does not merely leave it alone.
  RPExprError error{8, u"old", 3};
  EXPECT_EQ(Compile("", &error), nullptr);
  EXPECT_FALSE(error.IsSet());
  EXPECT_EQ(Compile("   ", &error), nullptr);
  EXPECT_FALSE(error.IsSet());
  // Having no current text at all behaves like an empty one.
  context_.currentText.reset();
  EXPECT_EQ(rpCompileExpression(context_, 175, false, &error), nullptr);
  EXPECT_FALSE(error.IsSet());
}

TEST_F(ExprTest, CompileReportsResultTypeAndWidth) {
  // Widths are upper bounds worked out from the parts. With name at 20 and city at 30, their sum
  // is 50 and 'abc' + name is 23. An if takes its wider branch, here 20 over 4. fill(name, 2000)
  // would need 40000 and is capped at 32000. left with a length that is not constant falls back to
  // 255.
  const struct {
    const char* text;
    ColumnType type;
    int width;
  } cases[] = {
      {"name", ColumnType::Char, 20},
      {"salary", ColumnType::Number, 8},
      {"price", ColumnType::Decimal, 16},
      {"start", ColumnType::Time, 12},
      {"born", ColumnType::DateTime, 12},
      {"salary > 1", ColumnType::Char, 6},
      {"name + city", ColumnType::Char, 50},
      {"'abc' + name", ColumnType::Char, 23},
      {"left(name, 3)", ColumnType::Char, 3},
      {"left(name, salary)", ColumnType::Char, 255},
      {"space(4)", ColumnType::Char, 4},
      {"fill('ab', 3)", ColumnType::Char, 6},
      {"fill('ab', 12345678901234567.5)", ColumnType::Char, 32000},
      {"dayname(born)", ColumnType::Char, 10},
      {"if(salary > 1, 'abcd', name)", ColumnType::Char, 20},
      {"upper(city)", ColumnType::Char, 30},
      {"replace(name, 1, 2, 'xyz')", ColumnType::Char, 23},
      {"fill(name, 2000)", ColumnType::Char, 32000},
      {"describe('x')", ColumnType::Char, 1},
  };
  for (const auto& c : cases) {
    ASSERT_NE(Compile(c.text), nullptr) << c.text;
    // Type and width live in the context and describe the latest compile, so they are checked
    // before the next text is compiled.
    EXPECT_EQ(context_.resultType, c.type) << c.text;
    EXPECT_EQ(context_.resultWidth, c.width) << c.text;
  }
}

TEST_F(ExprTest, ExpressionListsKeepEachElementsText) {
  // A comma is not required between elements: after "salary + 1" the expression cannot go on with
  // city, so a new element starts there.
  context_.currentText = u"name, salary + 1 city,born";
  RPExprError error;
  AttrRef list = rpCompileExpression(context_, op::kExpressionList, false, &error);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->opcode, op::kExpressionList);
  ASSERT_EQ(list->children.size(), 4u);
  const char* texts[] = {"name", "salary + 1", "city", "born"};
  for (std::size_t i = 0; i < 4; ++i) {
    // The cast relies on each child of a list being a holder of its own, with its own source text
    // free of the blanks around it.
    EXPECT_EQ(Narrow(static_cast<const RPAttrValue&>(*list->children[i]).source), texts[i]);
  }
  EXPECT_EQ(Shape(list.get()), "182(37(25),35(49(24,29)),37(25),41(26))");
  // The elements carry no constant; in a number holder that shows as the largest double.
  EXPECT_EQ(static_cast<const RPAttrValue&>(*list->children[1]).constantNumber, std::numeric_limits<double>::max());
  EXPECT_EQ(rpExprNodeSize(list.get()), 28);

  // A single element of an unusable kind discards the list, including the valid name before it.
  context_.currentText = u"name, bitmap('x')";
  EXPECT_EQ(rpCompileExpression(context_, op::kExpressionList, false, &error), nullptr);
  EXPECT_EQ(error.id, ids::kExpectingBITMAPExpression);
  context_.currentText = u"name, )";
  EXPECT_EQ(rpCompileExpression(context_, op::kExpressionList, false, &error), nullptr);
  EXPECT_EQ(error.id, ids::kExpressionIsNotValid8);
  context_.currentText = u"";
  EXPECT_EQ(rpCompileExpression(context_, op::kExpressionList, false, &error), nullptr);
  EXPECT_FALSE(error.IsSet());
}

TEST_F(ExprTest, SortListsReadDirectionsAndStopAtAnUnusableElement) {
  // A direction word may follow each element; salary has none and sorts ascending.
  context_.currentText = u"name d, salary";
  RPSortListResult sorted = rpCompileSortList(context_);
  EXPECT_TRUE(sorted.complete);
  ASSERT_EQ(sorted.keys.size(), 2u);
  EXPECT_EQ(Narrow(sorted.keys[0].key->source), "name");
  EXPECT_EQ(sorted.keys[0].direction, SortDirection::Descending);
  EXPECT_EQ(Narrow(sorted.keys[1].key->source), "salary");
  EXPECT_EQ(sorted.keys[1].direction, SortDirection::Ascending);

  // Case does not matter. An s alone or next to a or d asks for binary order, while the s inside
  // "asc" and "desc" does not.
  const struct {
    const char* word;
    SortDirection direction;
  } words[] = {{"A", SortDirection::Ascending},           {"Ascending", SortDirection::Ascending},
               {"asc", SortDirection::Ascending},         {"i", SortDirection::Ascending},
               {"AI", SortDirection::Ascending},          {"D", SortDirection::Descending},
               {"descending", SortDirection::Descending}, {"desc", SortDirection::Descending},
               {"di", SortDirection::Descending},         {"s", SortDirection::AscendingBinary},
               {"As", SortDirection::AscendingBinary},    {"ds", SortDirection::DescendingBinary}};
  for (const auto& w : words) {
    // The key contains blanks itself, so the word must be split off without cutting the
    // expression, and city shows that reading goes on after the word.
    context_.currentText = u"salary + 1 " + U(w.word) + u", city";
    RPSortListResult result = rpCompileSortList(context_);
    ASSERT_EQ(result.keys.size(), 2u) << w.word;
    EXPECT_EQ(result.keys[0].direction, w.direction) << w.word;
    EXPECT_EQ(Narrow(result.keys[0].key->source), "salary + 1");
  }

  // An element of a kind that cannot be sorted on, or one that does not compile, ends the list: the keys before it
  // are kept and the result says it is incomplete, so that setting the sort can refuse it.
  context_.currentText = u"name, bitmap('x'), city";
  RPSortListResult unusable = rpCompileSortList(context_);
  EXPECT_FALSE(unusable.complete);
  EXPECT_EQ(unusable.keys.size(), 1u);
  context_.currentText = u"name a, nosuch(1), city";
  RPSortListResult broken = rpCompileSortList(context_);
  EXPECT_FALSE(broken.complete);
  EXPECT_EQ(broken.keys.size(), 1u);
  // A semicolon does not separate keys, so it ends the list as incomplete.
  context_.currentText = u"name ; city";
  EXPECT_FALSE(rpCompileSortList(context_).complete);
  context_.currentText = u"";
  RPSortListResult empty = rpCompileSortList(context_);
  // An empty list is complete with no keys, so callers must test complete, not the number of keys,
  // to detect a failure.
  EXPECT_TRUE(empty.complete);
  EXPECT_TRUE(empty.keys.empty());
}

}  // namespace
}  // namespace rp::test
