/*
 * Compiles small expression texts and checks the tree or the error that comes back. The function
 * table test covers the step from a name to an opcode. The ExprTest cases then go through Tree,
 * ShapeOf and ErrorOf, so one text is checked for its root opcode, its result kind, its child
 * layout or its message id. Names such as salary, price, born, start and stamp are columns of
 * different kinds, and the argument kinds pick the opcode variant. Calls to script functions
 * compile only once a script has been placed in the shared context_, which the last test does
 * before its first Tree call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/expr/expr_tree.h"
#include "engine/expr/function_table.h"
#include "engine/expr/opcode.h"
#include "expr_fixture.h"
#include "runtime/script/script_context.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp::test {
namespace {

namespace ids = runtime::string_id;

// is_sorted accepts equal neighbours, so a name entered twice with two codes passes the order
// check. The round trip through rpFindFunction catches it, because one name can return only one of
// the codes.
TEST(FunctionTable, IsSortedAndFindsNamesWithoutRegardToCase) {
  const auto table = rpFunctionTable();
  // The size is pinned, so adding or removing a table entry means changing this number too.
  EXPECT_EQ(table.size(), 135u);
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
  for (const auto& entry : table) EXPECT_EQ(rpFindFunction(runtime::shLowerExprName(entry.name)), entry.code);
  EXPECT_EQ(rpFindFunction(u"CumulativePercent"), op::kCumPct);
  // kAnyKind doubles as the "not found" answer, for an unknown name as well as for an empty one.
  // It can therefore never be the code of a real function.
  EXPECT_EQ(rpFindFunction(u"nosuch"), op::kAnyKind);
  EXPECT_EQ(rpFindFunction(u""), op::kAnyKind);
}

// One row gives the source text, the opcode expected at the root of its tree and the kind the root
// evaluates to. Opcodes are written as plain numbers, so renumbering a constant in opcode.h fails
// here instead of passing unnoticed.
struct CallCase {
  const char* text;
  int opcode;
  ValueKind kind;
};

// One name can stand for several opcodes, and the kinds and count of the arguments decide between
// them. For date, a string gives 160, a datetime column gives 176 and three numeric parts give
// 177.
TEST_F(ExprTest, EveryCallFormCompilesToItsTypedOpcode) {
  using K = ValueKind;
  // Decimal variants need decimals throughout: mod(price, price) is 324 and Decimal, but
  // mod(price, salary) falls back to 115 and Number. IF does the same, with 318 for two decimal
  // branches and 143 for a number beside a decimal. Boolean branches also use 143, so that IF
  // reports Number, not Boolean. Some functions have no decimal form at all: asin(price) stays
  // Number.
  const CallCase cases[] = {
      {"today()", 130, K::DateTime},
      {"now()", 134, K::Time},
      {"gettext()", 147, K::String},
      {"getrow()", 148, K::Number},
      {"page()", 168, K::Number},
      {"pagecount()", 169, K::Number},
      {"pageacross()", 243, K::Number},
      {"pagecountacross()", 244, K::Number},
      {"pageabs()", 276, K::Number},
      {"rowcount()", 190, K::Number},
      {"rowheight()", 208, K::Number},
      {"currentrow()", 270, K::Number},
      {"isselected()", 156, K::Boolean},
      {"isrowmodified(1)", 245, K::Boolean},
      {"isrownew()", 246, K::Boolean},
      {"isexpanded(1, 2)", 338, K::Boolean},
      {"asc(name)", 92, K::Number},
      {"asca(name)", 298, K::Number},
      {"len(name)", 97, K::Number},
      {"lena(name)", 277, K::Number},
      {"lower(name)", 98, K::String},
      {"upper(name)", 107, K::String},
      {"lefttrim(name)", 99, K::String},
      {"righttrim(name)", 104, K::String},
      {"trim(name)", 106, K::String},
      {"wordcap(name)", 188, K::String},
      {"striprtf(name)", 339, K::String},
      {"describe('x')", 181, K::String},
      {"number(name)", 142, K::Number},
      {"integer(name)", 165, K::Number},
      {"long(name)", 163, K::Number},
      {"real(name)", 164, K::Number},
      {"dec(name)", 284, K::Decimal},
      {"isnumber(name)", 149, K::Boolean},
      {"isdate(name)", 154, K::Boolean},
      {"istime(name)", 150, K::Boolean},
      {"bitmap('a.bmp')", 166, K::Bitmap},
      {"abs(salary)", 138, K::Number},
      {"abs(price)", 310, K::Decimal},
      {"acos(1)", 275, K::Number},
      {"asin(price)", 274, K::Number},
      {"atan(1)", 273, K::Number},
      {"ceiling(1)", 108, K::Number},
      {"cos(1)", 109, K::Number},
      {"exp(1)", 110, K::Number},
      {"fact(1)", 111, K::Number},
      {"int(1)", 112, K::Number},
      {"log(1)", 113, K::Number},
      {"logten(1)", 114, K::Number},
      {"pi(1)", 116, K::Number},
      {"rand(1)", 117, K::Number},
      {"sign(1)", 119, K::Number},
      {"sin(1)", 120, K::Number},
      {"sqrt(1)", 121, K::Number},
      {"tan(1)", 122, K::Number},
      {"char(65)", 93, K::String},
      {"chara(65)", 297, K::String},
      {"space(3)", 105, K::String},
      {"mod(salary, 2)", 115, K::Number},
      {"mod(price, salary)", 115, K::Number},
      {"mod(price, price)", 324, K::Decimal},
      {"round(price, 2)", 118, K::Number},
      {"truncate(1, 2)", 123, K::Number},
      {"rgb(1, 2, 3)", 269, K::Number},
      {"left(name, 2)", 96, K::String},
      {"right(name, 2)", 103, K::String},
      {"lefta(name, 2)", 279, K::String},
      {"righta(name, 2)", 280, K::String},
      {"mid(name, 2)", 100, K::String},
      {"mida(name, 2, 3)", 281, K::String},
      {"pos(name, 'a')", 101, K::Number},
      {"lastpos(name, 'a', 2)", 272, K::Number},
      {"posa(name, 'a')", 282, K::Number},
      {"match(name, '^a')", 146, K::Boolean},
      {"fill(name, 3)", 95, K::String},
      {"filla(name, price)", 278, K::String},
      {"replace(name, 1, 2, 'x')", 102, K::String},
      {"replacea(name, 1, 2, 'x')", 283, K::String},
      {"profilestring('a', 'b', 'c', 'd')", 157, K::String},
      {"profileint('a', 'b', 'c', 1)", 158, K::Number},
      {"day(born)", 124, K::Number},
      {"daynumber(stamp)", 125, K::Number},
      {"dayname(born)", 127, K::String},
      {"month(born)", 128, K::Number},
      {"year(born)", 131, K::Number},
      {"daysafter(born, stamp)", 126, K::Number},
      {"relativedate(born, 1)", 129, K::DateTime},
      {"hour(start)", 132, K::Number},
      {"minute(stamp)", 133, K::Number},
      {"second(start)", 136, K::Number},
      {"relativetime(start, 5)", 135, K::Time},
      {"secondsafter(start, start)", 137, K::Number},
      {"date('2001-01-31')", 160, K::DateTime},
      {"date(stamp)", 176, K::DateTime},
      {"date(2001, 1, 31)", 177, K::DateTime},
      {"date(price, price, price)", 177, K::DateTime},
      {"datetime('x')", 161, K::DateTime},
      {"datetime(born, start)", 179, K::DateTime},
      {"datetime(born)", 179, K::DateTime},
      {"time('10:00')", 162, K::Time},
      {"time(stamp)", 178, K::Time},
      {"string(name)", 180, K::String},
      {"string(start)", 141, K::String},
      {"string(stamp)", 140, K::String},
      {"string(price)", 332, K::String},
      {"string(salary, '0.00')", 139, K::String},
      {"string(salary > 1)", 139, K::String},
      {"isnull(name)", 152, K::Boolean},
      {"isnull(born)", 153, K::Boolean},
      {"isnull(start)", 153, K::Boolean},
      {"isnull(salary)", 151, K::Boolean},
      {"if(salary > 1, 1, price)", 143, K::Number},
      {"if(salary > 1, 'a', 'b')", 144, K::String},
      {"if(salary > 1, price, price)", 318, K::Decimal},
      {"if(salary > 1, start, start)", 203, K::Time},
      {"if(salary > 1, born, stamp)", 202, K::DateTime},
      {"if(salary > 1, bitmap('a'), bitmap('b'))", 145, K::Bitmap},
      {"if(salary > 1, salary > 2, salary > 3)", 143, K::Number},
      {"lookupdisplay(name)", 189, K::String},
      {"crosstabsum(1)", 191, K::Number},
      {"crosstabavg(1)", 192, K::Number},
      {"crosstabcount(1)", 193, K::Number},
      {"crosstabmin(1)", 194, K::Number},
      {"crosstabmax(1)", 198, K::Number},
      {"crosstabmaxdec(1)", 311, K::Decimal},
      {"crosstabmindec(1)", 312, K::Decimal},
      {"crosstabsumdec(1)", 313, K::Decimal},
      {"crosstabavgdec(1)", 314, K::Decimal},
      {"crosstabsum(1, 2, 'text')", 228, K::Number},
      {"crosstabavg(1, 2, 'x')", 229, K::Number},
      {"crosstabcount(1, 2, 'x')", 230, K::Number},
      {"crosstabmin(1, 2, 'x')", 231, K::Number},
      {"crosstabmax(1, 2, 'x')", 235, K::Number},
      {"crosstabsumdec(1, 2, 'x')", 327, K::Decimal},
      {"crosstabavgdec(1, 2, 'x')", 328, K::Decimal},
      {"crosstabmindec(1, 2, 'x')", 329, K::Decimal},
      {"crosstabmaxdec(1, 2, 'x')", 330, K::Decimal},
  };
  for (const auto& c : cases) {
    ExprPtr tree = Tree(c.text);
    // A fatal assertion is needed because the next lines dereference the tree. It also ends the
    // whole loop, so rows after a text that does not compile are not checked.
    ASSERT_NE(tree, nullptr) << c.text;
    EXPECT_EQ(tree->opcode, c.opcode) << c.text;
    EXPECT_EQ(rpExprResultKind(tree.get()), c.kind) << c.text;
  }
  // A shape is the opcode followed by its children in parentheses, with "_" for an empty slot.
  // Here 25 is the name column and 29 a number constant, so mid without a length still keeps its
  // third slot, left empty. Code that walks children must expect such null entries.
  EXPECT_EQ(ShapeOf("mid(name, 2)"), "100(25,29,_)");
  EXPECT_EQ(ShapeOf("isselected()"), "156(_)");
  EXPECT_EQ(ShapeOf("datetime(born)"), "179(26,_)");
  // Crosstab arguments do not become children. The two numbers land in column and original and the
  // string in text, all on the node itself.
  ExprPtr crosstab = Tree("crosstabsum(1, 2, 'text')");
  EXPECT_EQ(crosstab->column, 1);
  EXPECT_EQ(crosstab->original, 2);
  EXPECT_EQ(Narrow(crosstab->text), "text");
}

// Aggregates choose their opcode by the kind of the argument: count alone has 55, 56, 57, 58 and
// 325 for number, string, datetime, time and decimal. LARGE and SMALL go by the first argument,
// the value returned, not by the second: large(name, salary, 3) is a String. STDEV of a decimal
// stays Number, while VAR of a decimal is Decimal.
TEST_F(ExprTest, AggregatesTakeTheirVariantRangeAndDistinctList) {
  using K = ValueKind;
  const CallCase cases[] = {
      {"sum(salary)", 53, K::Number},
      {"sum(price)", 300, K::Decimal},
      {"avg(salary)", 54, K::Number},
      {"avg(price)", 302, K::Decimal},
      {"cumsum(price)", 303, K::Decimal},
      {"var(price)", 306, K::Decimal},
      {"varp(price)", 307, K::Decimal},
      {"mode(price)", 308, K::Decimal},
      {"median(price)", 309, K::Decimal},
      {"mode(salary)", 218, K::Number},
      {"median(salary)", 217, K::Number},
      {"stdev(price)", 171, K::Number},
      {"stdevp(salary)", 172, K::Number},
      {"count(salary)", 55, K::Number},
      {"count(name)", 56, K::Number},
      {"count(stamp)", 57, K::Number},
      {"count(start)", 58, K::Number},
      {"count(price)", 325, K::Decimal},
      {"first(name)", 72, K::String},
      {"first(price)", 326, K::Decimal},
      {"last(born)", 77, K::DateTime},
      {"last(price)", 320, K::Decimal},
      {"max(start)", 86, K::Time},
      {"max(price)", 315, K::Decimal},
      {"min(name)", 88, K::String},
      {"min(price)", 316, K::Decimal},
      {"large(name, salary, 3)", 210, K::String},
      {"large(salary, salary, 3)", 209, K::Number},
      {"small(price, salary, 1)", 321, K::Decimal},
      {"small(stamp, salary, 1)", 215, K::DateTime},
      {"large(price, salary, 3)", 319, K::Decimal},
  };
  for (const auto& c : cases) {
    ExprPtr tree = Tree(c.text);
    ASSERT_NE(tree, nullptr) << c.text;
    EXPECT_EQ(tree->opcode, c.opcode) << c.text;
    EXPECT_EQ(rpExprResultKind(tree.get()), c.kind) << c.text;
    // Leaving out the FOR clause gives the same range code as writing "for all".
    EXPECT_EQ(tree->rangeCode, -1) << c.text;
  }
  // Negative codes are fixed ranges and codes from 0 up are group levels counted from zero, so
  // "group 1" is stored as 0 and "group 2" as 1. The word group may be dropped, as in "for 2".
  // Graph, crosstab and object share -3 and cannot be told apart afterwards.
  struct RangeCase {
    const char* text;
    int range;
  } ranges[] = {
      {"sum(salary for all)", -1},      {"sum(salary for page)", -2},   {"sum(salary for graph)", -3},
      {"sum(salary for crosstab)", -3}, {"sum(salary FOR OBJECT)", -3}, {"sum(salary for group 1)", 0},
      {"sum(salary for group 2)", 1},   {"sum(salary for 2)", 1},
  };
  for (const auto& r : ranges) EXPECT_EQ(Tree(r.text)->rangeCode, r.range) << r.text;

  // A null distinct pointer means the word was not written. A bare "distinct" gives a list with no
  // keys, so code must test the pointer and not just whether keys is empty.
  EXPECT_EQ(Tree("sum(salary)")->distinct, nullptr);
  ExprPtr empty = Tree("sum(salary for all distinct)");
  ASSERT_NE(empty->distinct, nullptr);
  EXPECT_TRUE(empty->distinct->keys.empty());
  ExprPtr two = Tree("sum(salary for all distinct name, born)");
  ASSERT_NE(two->distinct, nullptr);
  EXPECT_EQ(two->distinct->keys.size(), 2u);
  EXPECT_EQ(ShapeOf("large(name, salary, 3)"), "210(25,24,29)");

  // PERCENT and CUMPCT are rewritten into divisions by a SUM over the same argument.
  EXPECT_EQ(ShapeOf("percent(salary)"), "51(24,53(24))");
  // The division is 51 and the divisor 53, even for a decimal argument, although sum(price)
  // written by hand compiles to 300. The range goes along to the divisor: "for page" reappears
  // there as -2.
  EXPECT_EQ(ShapeOf("percent(price for page distinct name)"), "51(285,53(285))");
  EXPECT_EQ(Tree("percent(price for page distinct name)")->children[1]->rangeCode, -2);
  EXPECT_EQ(ShapeOf("cumpct(salary)"), "51(59(24),53(24))");
  // Both halves of a cumulative percentage are aggregates, so both must carry the range. Group 1
  // gives 0 on the running sum and on the total; if they differed, the quotient would compare
  // different sets of rows.
  ExprPtr cumpct = Tree("cumulativepercent(salary for group 1)");
  EXPECT_EQ(cumpct->children[0]->rangeCode, 0);
  EXPECT_EQ(cumpct->children[1]->rangeCode, 0);
}

// The children of a CASE are the tested value, the ELSE result or an empty slot, and then pairs of
// a value list (250) and its result. In the first shape 24 is salary, the first 30 is 'b',
// 250(262(29,29)) is "1 to 5" and the last 30 is 'a'.
TEST_F(ExprTest, CaseGathersValueListsAndTypesByItsResults) {
  EXPECT_EQ(ShapeOf("case(salary when 1 to 5 then 'a' else 'b')"), "259(24,30,250(262(29,29)),30)");
  ExprPtr tree = Tree("case(salary when 1 to 5 then 'a' else 'b')");
  EXPECT_EQ(CasePairCount(*tree), 1);
  // The node's valueKind is the kind being compared, here Number from salary, and not the kind of
  // the result. The string results show only in the opcode, 259.
  EXPECT_EQ(tree->valueKind, ValueKind::Number);
  // "is > 5" becomes a comparison node holding just its right operand, since the left one is the
  // tested value in child 0. Mixing a number result with a decimal one gives 258, while decimal
  // results throughout give 317, as the next shape shows.
  EXPECT_EQ(ShapeOf("case(salary when is > 5 then 1 when 1, 2 then price)"),
            "258(24,_,250(265(29)),29,250(29,29),285)");
  EXPECT_EQ(ShapeOf("case(name when 'a' then price else price)"), "317(25,285,250(30),285)");
  EXPECT_EQ(ShapeOf("case(price when 1 then born)"), "260(285,_,250(29),26)");
  EXPECT_EQ(ShapeOf("case(start when is <> 10:00 then start)"), "261(27,_,250(268(32)),27)");
  // The message depends on where the mismatch sits. A wrong kind in the first value of the first
  // WHEN is an invalid argument, but in a later list value or in the upper bound of a range it is
  // kExpressionIsNotValid8. In a second WHEN it surfaces as a missing closing parenthesis.
  const std::pair<const char*, int> errors[] = {
      {"case(salary when 'a' then 1)", ids::kInvalidArgumentToFunction},
      {"case(salary 1 then 2)", ids::kInvalidArgumentToFunction},
      {"case(salary when 1 'x')", ids::kInvalidArgumentToFunction},
      {"case(salary when 1, 'a' then 2)", ids::kExpressionIsNotValid8},
      {"case(salary when 1 to 'a' then 2)", ids::kExpressionIsNotValid8},
      {"case(salary when is like 2 then 2)", ids::kExpressionIsNotValid8},
      {"case(salary when 1 then 2 else 'x')", ids::kInvalidArgumentToFunction},
      {"case(salary when 1 then salary > 1)", ids::kInvalidArgumentToFunction},
      {"case(salary when 1 then 2 when 'a' then 3)", ids::kCloseParenExpectedAfterFunction},
  };
  for (const auto& [text, id] : errors) EXPECT_EQ(ErrorOf(text), id) << text;
}

// Each text must fail with one particular message, usually naming the kind wanted at that
// position. A decimal does not count as a NUMBER here: left(name, price) is refused although price
// is numeric.
TEST_F(ExprTest, CallsRefuseWrongArgumentsWithTheMessageOfTheRequiredKind) {
  // The three parts of date must agree: all numbers or all decimals compile, but a mix is refused
  // whichever kind comes first. Group levels are checked against the context, so 1 and 2 compile
  // while 0 and 3 do not. DISTINCT is accepted only after a FOR range, and CUMPCT does not take it
  // at all. An aggregate is refused anywhere inside another one, even below a plus or as the
  // second argument of large.
  const std::pair<const char*, int> cases[] = {
      {"len", ids::kOpenParenExpectedAfterFunctionName},
      {"len(name", ids::kCloseParenExpectedAfterFunction},
      {"today(1)", ids::kCloseParenExpectedAfterFunction},
      {"len(salary)", ids::kExpectingSTRINGExpression},
      {"len()", ids::kExpectingSTRINGExpression},
      {"left(name 2)", ids::kCommaMissing},
      {"left(name, price)", ids::kExpectingNUMBERExpression},
      {"abs(name)", ids::kExpectingNUMBERExpression},
      {"day(salary)", ids::kExpectingDATETIMEExpression},
      {"hour(salary)", ids::kExpectingTIMEExpression},
      {"relativetime(born, 1)", ids::kExpectingTIMEExpression},
      {"if(salary, 1, 2)", ids::kExpectingTRUEFALSEExpression},
      {"if(salary > 1, 'a', 1)", ids::kIfBranchesMustBeSameType},
      {"isselected(price)", ids::kExpectingNUMBERExpression},
      {"isexpanded(1)", ids::kCommaMissing},
      {"date(salary > 1)", ids::kInvalidArgumentToFunction},
      {"date(2001, price, 1)", ids::kExpectingNUMBERExpression},
      {"date(price, 1, price)", ids::kExpectingNUMBERExpression},
      {"datetime(salary)", ids::kInvalidArgumentToFunction},
      {"datetime(born, born)", ids::kExpectingTIMEExpression},
      {"time(start)", ids::kInvalidArgumentToFunction},
      {"string(salary, 1)", ids::kExpectingSTRINGExpression},
      {"lookupdisplay(salary + 1)", ids::kInvalidArgumentToFunction},
      {"cumcount(salary)", ids::kInvalidArgumentToFunction},
      {"cumavg(salary)", ids::kInvalidArgumentToFunction},
      {"previous(salary)", ids::kInvalidArgumentToFunction},
      {"sum(name)", ids::kExpectingNUMBERExpression},
      {"sum(salary for group 0)", ids::kGroupLevelSpecifiedIsNotValid},
      {"sum(salary for group 3)", ids::kGroupLevelSpecifiedIsNotValid},
      {"sum(salary for group)", ids::kGroupLevelSpecifiedIsNotValid},
      {"sum(salary for foo)", ids::kExpressionIsNotValid8},
      {"sum(salary for all foo)", ids::kInvalidArgumentToFunction},
      {"sum(salary distinct name)", ids::kExpressionIsNotValid8},
      {"sum(salary for all distinct salary > 1)", ids::kInvalidArgumentToFunction},
      {"sum(sum(salary))", ids::kNestedAggregate},
      {"sum(salary + count(name))", ids::kNestedAggregate},
      {"large(name, sum(salary), 1)", ids::kNestedAggregate},
      {"percent(salary for crosstab)", ids::kCrosstabIsNotAllowedWithThePercent},
      {"percent(name)", ids::kExpectingNUMBERExpression},
      {"cumpct(salary for all distinct name)", ids::kCloseParenExpectedAfterFunction},
      {"crosstabsum(salary)", ids::kInvalidArgumentToFunction},
      {"crosstabsum(1, 2)", ids::kInvalidArgumentToFunction},
      {"crosstabsum(1, 2, 3)", ids::kInvalidArgumentToFunction},
      {"crosstabsum(99999)", ids::kInvalidArgumentToFunction},
      {"nosuchfunction(1)", ids::kExpressionIsNotValid8},  // no script machine: no user functions
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(ErrorOf(text), id) << text;
}

TEST_F(ExprTest, UserFunctionsAreFoundInTheHostScript) {
  runtime::ScriptContext script;
  using T = runtime::ScriptType;
  // The callbacks return no value because the checks below look only at the compiled tree: its
  // opcode, kind, size and function names.
  auto none = [](std::span<const runtime::ScriptValue>) { return std::optional<runtime::ScriptValue>(); };
  // The return type selects the call opcode: Double gives 185, String 183, Decimal 337, Time 187
  // and Boolean 186. Object has no matching expression kind, so o() is refused even though the
  // name is found.
  script.GlobalFunctions().Register(u"f", {T::Double}, T::Double, none);
  script.GlobalFunctions().Register(u"g", {T::Double}, T::String, none);
  script.GlobalFunctions().Register(u"d", {T::Date}, T::Decimal, none);
  script.GlobalFunctions().Register(u"t", {}, T::Time, none);
  script.GlobalFunctions().Register(u"b", {T::String, T::Boolean}, T::Boolean, none);
  script.GlobalFunctions().Register(u"o", {}, T::Object, none);
  // The context receives the address of a local, so script has to outlive the compiling done
  // through it. Setting it also changes the message for an unknown name: without a script
  // nosuchfunction(1) gives kExpressionIsNotValid8, with one unknown(1) gives
  // kUserFunctionWasNotFound.
  context_.script = &script;
  const CallCase cases[] = {
      {"F(1)", 185, ValueKind::Number},
      {"g(salary)", 183, ValueKind::String},
      {"d(born)", 337, ValueKind::Decimal},
      {"t()", 187, ValueKind::Time},
      {"b(name, salary > 1)", 186, ValueKind::Boolean},
  };
  for (const auto& c : cases) {
    ExprPtr tree = Tree(c.text);
    ASSERT_NE(tree, nullptr) << c.text;
    EXPECT_EQ(tree->opcode, c.opcode) << c.text;
    EXPECT_EQ(rpExprResultKind(tree.get()), c.kind) << c.text;
  }
  EXPECT_EQ(rpExprNodeSize(Tree("b(name, salary > 1)").get()), 20);
  EXPECT_EQ(ErrorOf("unknown(1)"), ids::kUserFunctionWasNotFound);
  EXPECT_EQ(ErrorOf("f('text')"), ids::kInvalidArgumentToFunction);  // found by name, arguments do not fit
  EXPECT_EQ(ErrorOf("o()"), ids::kInvalidArgumentToFunction);
  EXPECT_EQ(ErrorOf("f(1"), ids::kCloseParenExpectedAfterFunction);
  EXPECT_EQ(ErrorOf("f"), ids::kExpressionIsNotValid8);  // no "(": not a call

  std::vector<std::u16string> names;
  // Names come out with the outer call before the calls in its arguments, in lower case whatever
  // the expression wrote, and with ".fun" appended.
  rpExprListUserFunctions(names, Tree("G(f(1))").get());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(Narrow(names[0]), "g.fun");
  EXPECT_EQ(Narrow(names[1]), "f.fun");
}

}  // namespace
}  // namespace rp::test
