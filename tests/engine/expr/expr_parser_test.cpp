/*
 * Checks how texts become trees: operator precedence, the opcode chosen for each kind of operand,
 * name lookup, literal values, error ids and the limits on depth and length. Most tests run a
 * table of texts through the fixture's ShapeOf or ErrorOf and print the text of a failing row.
 * Where a shape cannot show the difference, such as a row offset or an error position, the node or
 * the error is read directly. A last test feeds random texts to the compiler and checks the trees
 * that result.
 */
#include <gtest/gtest.h>

#include "engine/expr/expr_parser.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "expr_fixture.h"
#include "runtime/text/string_table.h"

namespace rp::test {
namespace {

namespace ids = runtime::string_id;

struct ShapeCase {
  const char* text;
  const char* shape;
};

// The shapes show grouping, since parentheses in a text leave no node of their own. In the first
// row 45 is OR and 44 is AND: the root is 44 with the OR inside it, so the text was grouped as (a
// or b) and c, where the usual rules would put OR at the root.
TEST_F(ExprTest, PrecedenceFollowsTheLanguageNotTheUsualRules) {
  // Comparisons after NOT change opcode (= is 3, its negation 2), while BETWEEN, IN and LIKE are
  // wrapped in 46. The left operand picks the variant of IN: a number or decimal gives 249, a
  // string 251, a date 252. LIKE followed by AND compiles here because it stands in parentheses;
  // the bare form is among the error cases further down.
  const ShapeCase cases[] = {
      // AND and OR share one level, left to right.
      {"salary > 1 or salary < 0 and emp_id = 3", "44(45(4(24,29),0(24,29)),3(24,29))"},
      {"salary > 1 and salary < 0 or emp_id = 3", "45(44(4(24,29),0(24,29)),3(24,29))"},
      // "^" is left-associative and below unary minus.
      {"2 ^ 3 ^ 2", "159(159(29,29),29)"},
      {"-2 ^ 2", "159(47(29),29)"},
      {"2 * 3 ^ 2", "48(29,159(29,29))"},
      {"1 + 2 * 3", "49(29,48(29,29))"},
      {"salary - 1 - 2", "50(50(24,29),29)"},
      {"salary / 2 * 3", "48(51(24,29),29)"},
      // Prefix NOT takes the whole rest; NOT-forms negate or wrap.
      {"not salary = 1 and emp_id = 2", "46(44(3(24,29),3(24,29)))"},
      {"salary not = 5", "2(24,29)"},
      {"salary not < 5", "5(24,29)"},
      {"salary not >= 5", "0(24,29)"},
      {"salary not between 1 and 5", "46(254(24,29,29))"},
      {"salary not in (1, 2)", "46(249(24,250(29,29)))"},
      {"name not like 'a%'", "46(248(25,30,_))"},
      {"(name like 'A%') and salary > 0", "44(248(25,30,_),4(24,29))"},
      {"name like 'a!%' escape '!'", "248(25,30,30)"},
      {"salary + 1 between 1 and 5", "254(49(24,29),29,29)"},
      {"salary between 1 and 5 or salary = 0", "45(254(24,29,29),3(24,29))"},
      {"salary in (1, price)", "249(24,250(29,285))"},
      {"price in (1, 2)", "249(285,250(29,29))"},
      {"name in ('a', 'b')", "251(25,250(30,30))"},
      {"born in (2001-01-01)", "252(26,250(31))"},
      {"start between 10:00 and 12:00", "257(27,32,32)"},
      {"price between price and 5", "334(285,285,29)"},
      {"AND_is_no_keyword_here = 1", "error 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeOf(c.text), c.shape) << c.text;
}

// Leaves show the operand kinds: 24 is a number column, 25 a string, 26 a date, 27 a time, 28 a
// datetime and 285 a decimal; 29 to 32 are literals and 335 is a decimal literal.
TEST_F(ExprTest, OperatorsTakeTheVariantOfTheirOperandKinds) {
  // Decimal variants need a decimal on both sides: price + price gives 294, but price + 1 falls
  // back to 49. The long literal in the last row is itself read as a decimal and so gives 294 with
  // price. "^" has no such variant and stays 159. A "+" with a string on either side becomes 94,
  // whatever the other kind is in these rows.
  const ShapeCase cases[] = {
      {"name = 'x'", "271(25,30)"},
      {"'x' = name", "271(25,30)"},
      {"name <> 'x'", "8(25,30)"},
      {"name < city", "6(25,25)"},
      {"price = 1", "3(285,29)"},
      {"price = price", "289(285,285)"},
      {"price >= price", "291(285,285)"},
      {"price + price", "294(285,285)"},
      {"price - price", "295(285,285)"},
      {"price * price", "293(285,285)"},
      {"price / price", "296(285,285)"},
      {"price + 1", "49(285,29)"},
      {"price ^ price", "159(285,285)"},
      {"-price", "292(285)"},
      {"- salary", "47(24)"},
      {"name + 1", "94(25,29)"},
      {"1 + name", "94(29,25)"},
      {"name + born", "94(25,26)"},
      {"start < start", "12(27,27)"},
      {"stamp >= born", "23(28,26)"},
      {"born = 2001-01-31", "21(26,31)"},
      {"emp_id * 2", "48(24,29)"},
      {"12345678901234567.25 + price", "294(335,285)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeOf(c.text), c.shape) << c.text;
}

// First come the opcodes that names resolve to, then the fields a shape leaves out: column number,
// original flag and row offset.
TEST_F(ExprTest, NamesResolveToColumnsComputesAndArguments) {
  // "#n" counts the table's entries from the row at 0, so valid numbers run from 1 to 10, and "#0"
  // and "#11" both fail. Column names match without regard to case. A malformed reference after a
  // known column gives error 31, whereas a name that resolves to nothing gives 8; true and null
  // count as such names. A list argument shows 240, the same opcode as the string argument, even
  // though arg_list is declared as a number.
  const ShapeCase cases[] = {
      {"#2", "24"},
      {"#1", "25"},
      {"colobj", "24"},
      {"NAME", "25"},
      {"total", "204"},
      {"label", "205"},
      {"total * 2", "48(204,29)"},
      {"arg_name", "240"},
      {"arg_count", "239"},
      {"arg_day", "241"},
      {"arg_price", "331"},
      {"arg_list", "240"},
      {"ARG_COUNT + 1", "49(239,29)"},
      {"pending", "error 8"},  // a computed field that still holds a placeholder is no reference
      {"ts", "error 31"},
      {"#0", "error 31"},
      {"#11", "error 31"},
      {"#99999", "error 31"},
      {"#2.original", "24"},
      {"#2.foo", "error 31"},
      {"salary[x]", "error 31"},
      {"salary[1", "error 31"},
      {"emp.salary.foo", "error 8"},
      {"true", "error 8"},
      {"null", "error 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeOf(c.text), c.shape) << c.text;

  // A table prefix is accepted and leaves no trace: "emp.salary" and "salary" expect the same
  // fields. The parts combine, so "#3.original[-2]" gives column 3, original 1 and offset -2.
  struct Reference {
    const char* text;
    int column, original, offset;
  } references[] = {
      {"salary", 2, 0, 0},           {"salary[-1]", 2, 0, -1},          {"salary[2]", 2, 0, 2},
      {"salary.original", 2, 1, 0},  {"emp.salary", 2, 0, 0},           {"emp.salary.original", 2, 1, 0},
      {"#3.original[-2]", 3, 1, -2}, {"Salary.ORIGINAL[ 1 ]", 2, 1, 1},
  };
  for (const auto& r : references) {
    ExprPtr tree = Tree(r.text);
    ASSERT_NE(tree, nullptr) << r.text;
    EXPECT_EQ(tree->column, r.column) << r.text;
    EXPECT_EQ(tree->original, r.original) << r.text;
    EXPECT_EQ(tree->rowOffset, r.offset) << r.text;
  }
  // The marks sit in the context and outlast the trees. No text here names city, column 10, and
  // neither do the two computed fields compiled by the constructor, so it stays unmarked.
  EXPECT_TRUE(context_.columns[2].referenced);
  EXPECT_FALSE(context_.columns[10].referenced);
  // For an argument, rowOffset holds its index in the argument list: arg_day is the third entry,
  // hence 2.
  EXPECT_EQ(Tree("arg_day")->rowOffset, 2);
  // A suffix after a computed field's name is dropped, and the node keeps the bare name.
  EXPECT_EQ(Narrow(Tree("label.x")->text), "label");
}

TEST_F(ExprTest, LiteralsKeepTheirValues) {
  EXPECT_EQ(Tree("1.5")->number, 1.5);
  EXPECT_EQ(Tree("2e3")->number, 2000.0);
  // The tilde escapes the quote after it, so the literal does not end there, and the tilde itself
  // is not kept.
  EXPECT_EQ(Narrow(Tree("'it~'s'")->literal.View()), "it's");
  // These 19 digits are more than a double can carry exactly, so getting the same text back shows
  // that the value never passed through one.
  ExprPtr decimal = Tree("12345678901234567.25");
  ASSERT_EQ(decimal->opcode, op::kLiteralDecimal);
  EXPECT_EQ(Narrow(runtime::shDecToText(decimal->decimal)), "12345678901234567.25");
  ExprPtr date = Tree("2001-01-31");
  EXPECT_EQ(date->opcode, op::kLiteralDate);
  // The year is stored as an offset from 1900: 2001 gives 101.
  EXPECT_EQ(date->dateTime.year, 101);
  EXPECT_EQ(date->dateTime.day, 31);
  EXPECT_EQ(Tree("12:30")->opcode, op::kLiteralTime);
  EXPECT_EQ(Tree("12:30")->dateTime.hour, 12);
  EXPECT_EQ(Tree("2001-01-31 12:30:00")->opcode, op::kLiteralDateTime);
}

// Each text must fail with exactly the given id; a text that compiled would show up as 0.
TEST_F(ExprTest, CompileErrorsNameTheFirstFault) {
  // Some rows are near twins of texts that compile elsewhere. "salary + 1 between 1 and 5" is
  // fine, but a bound such as "salary + 1" is refused. "(name like 'A%') and salary > 0" is fine,
  // but without the parentheses it asks for a TRUE/FALSE expression. Minus takes one operand
  // without a second minus, so "--1" fails.
  struct ErrorCase {
    const char* text;
    int id;
  } cases[] = {
      {"salary = name", ids::kExpressionTypesMustMatch},
      {"(salary > 1) = (salary < 2)", ids::kExpectingNUMBERExpression},
      {"salary +", ids::kExpressionIsNotValid17},
      {"(salary", ids::kMissingClosingParenthesis},
      {"()", ids::kExpressionIsNotValid8},
      {"salary in ()", ids::kExpressionIsNotValid8},
      {"salary in 1, 2", ids::kExpressionIsNotValid8},
      {"salary in (1, 'a')", ids::kExpressionIsNotValid8},
      {"salary in (1, 2", ids::kExpressionIsNotValid8},
      {"name in (1, 2)", ids::kExpressionIsNotValid8},
      {"salary in (salary > 1)", ids::kExpressionIsNotValid8},
      {"salary not foo", ids::kExpressionIsNotValid8},
      {"salary not + 1", ids::kExpressionIsNotValid8},
      {"salary between salary + 1 and 5", ids::kExpressionIsNotValid8},
      {"salary between 1 or 5", ids::kExpressionIsNotValid8},
      {"name between 1 and 5", ids::kExpressionIsNotValid8},
      {"not salary", ids::kExpectingTRUEFALSEExpression},
      {"-name", ids::kExpectingNUMBERExpression},
      {"--1", ids::kExpectingNUMBERExpression},
      {"salary salary", ids::kExpressionIsNotValid8},
      {"1 and 2", ids::kExpectingTRUEFALSEExpression},
      {"name like 1", ids::kExpectingSTRINGExpression},
      {"name like 'A%' and salary > 0", ids::kExpectingTRUEFALSEExpression},
      {"name like 'a' escape", ids::kExpressionIsNotValid8},
      {"name - 1", ids::kExpectingNUMBERExpression},
      {"born ^ 2", ids::kExpectingNUMBERExpression},
      {"born = start", ids::kExpressionTypesMustMatch},
      // The first error stands although a second follows.
      {"salary = name and 1", ids::kExpressionTypesMustMatch},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.id) << c.text;

  // One error object serves several compiles, so each failure has to replace what the previous one
  // left in it.
  RPExprError error;
  EXPECT_EQ(Compile("salary = name", &error), nullptr);
  EXPECT_EQ(Narrow(error.text), "Expression types must match.");
  EXPECT_EQ(Compile("(salary + 1", &error), nullptr);
  // The text has 11 characters, so the missing parenthesis is noticed at its very end.
  EXPECT_EQ(error.position, 11u);
  // The type rule runs when the operator is reduced: here as the second "-" arrives.
  EXPECT_EQ(Compile("salary - name - 1", &error), nullptr);
  EXPECT_EQ(error.id, ids::kExpectingNUMBERExpression);
  // Counting from 0, the second "-" is at 14 and the final "1" at 16: the operator has been read,
  // the operand after it has not.
  EXPECT_EQ(error.position, 16u);
}

// Nesting and operand count have separate limits with separate ids. Both must end in an ordinary
// error: without a bound, recursion over such texts would run out of stack and take the whole test
// program down.
TEST_F(ExprTest, DeepOrLongTextsAreRefusedCleanly) {
  auto repeat = [](std::string_view unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
  };
  // Just inside the limit the text still compiles, and the parentheses vanish from the shape,
  // leaving the lone literal.
  const int fits = kMaxExprNesting - 2;
  EXPECT_EQ(ShapeOf(repeat("(", fits) + "1" + repeat(")", fits)), "29");
  const int deep = 20000;
  // The four texts nest by different means: parentheses, prefix NOT, function arguments and IF
  // branches. Each way down has to count towards the same limit.
  EXPECT_EQ(ErrorOf(repeat("(", deep) + "1" + repeat(")", deep)), kExprTooDeep);
  EXPECT_EQ(ErrorOf(repeat("not ", deep) + "salary > 1"), kExprTooDeep);
  EXPECT_EQ(ErrorOf(repeat("abs(", deep) + "1" + repeat(")", deep)), kExprTooDeep);
  EXPECT_EQ(ErrorOf(repeat("if(salary > 1, ", deep) + "1" + repeat(", 2)", deep)), kExprTooDeep);
  // The first text has kMaxExprOperands + 6 operands and is refused. The second has 1,001 and
  // compiles; as addition groups to the left, its root is the last 49, and checking the first
  // three characters is enough.
  EXPECT_EQ(ErrorOf("1" + repeat(" + 1", kMaxExprOperands + 5)), kExprTooLong);
  EXPECT_EQ(ShapeOf("1" + repeat(" + 1", 1000)).substr(0, 3), "49(");
  RPExprError error;
  Compile(repeat("(", deep), &error);
  EXPECT_EQ(Narrow(error.text), "Expression is nested too deeply.");
}

}  // namespace
}  // namespace rp::test

namespace rp::test {
namespace {

// Texts put together from the language's own pieces in random order: every one either compiles to a tree that
// copies equal, or fails with an error; none is left half-way.
TEST_F(ExprTest, RandomTextsCompileOrFailCleanly) {
  // Pieces are joined with spaces. Many are unfinished on purpose, such as "sum(", "[-" or a lone
  // quote, and some are characters that do not belong in an expression, so that the parser's error
  // paths are reached from many states.
  static const char* const kPieces[] = {"salary",
                                        "name",
                                        "price",
                                        "born",
                                        "start",
                                        "(",
                                        ")",
                                        "+",
                                        "-",
                                        "*",
                                        "/",
                                        "^",
                                        "=",
                                        "<>",
                                        ">=",
                                        "not",
                                        "and",
                                        "or",
                                        "in",
                                        "between",
                                        "like",
                                        "escape",
                                        ",",
                                        "'a'",
                                        "1",
                                        "1.5",
                                        "12345678901234567.5",
                                        "#2",
                                        "#0",
                                        "[",
                                        "[-",
                                        "]",
                                        ".original",
                                        "sum(",
                                        "count(",
                                        "large(",
                                        "percent(",
                                        "case(",
                                        "when",
                                        "then",
                                        "else",
                                        "is",
                                        "to",
                                        "for",
                                        "all",
                                        "page",
                                        "group",
                                        "distinct",
                                        "crosstabsum(",
                                        "if(",
                                        "date(",
                                        "string(",
                                        "mid(",
                                        "total",
                                        "arg_day",
                                        "2001-01-31",
                                        "12:00",
                                        "\t",
                                        "~",
                                        "\"",
                                        "'",
                                        "\x01",
                                        "|",
                                        ";"};
  // A fixed seed makes each run produce the same texts, so a failure repeats. The generator is
  // kept in the test because its unsigned arithmetic wraps in a defined way on every platform.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so the result is taken from the
    // upper half.
    return (seed >> 16) & 0x7fff;
  };
  int compiled = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(next() % 12);
    for (int i = 0; i < count; ++i) text += std::string(kPieces[next() % std::size(kPieces)]) + " ";
    RPExprError error;
    AttrRef holder = Compile(text, &error);
    // What follows holds for compiled texts alone: no error set beside a tree, a copy equal to it,
    // and a definite result kind.
    if (holder == nullptr) continue;
    ++compiled;
    EXPECT_FALSE(error.IsSet()) << text;
    ExprPtr copy = rpExprCopy(holder->expression.get());
    EXPECT_TRUE(rpExprEqual(copy.get(), holder->expression.get())) << text;
    EXPECT_NE(rpExprResultKind(holder.get()), ValueKind::None) << text;
  }
  // Guards against a hollow pass: if nearly all texts failed to compile, the checks in the loop
  // would hardly run.
  EXPECT_GT(compiled, 20);
}

}  // namespace
}  // namespace rp::test
