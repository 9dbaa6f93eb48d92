/*
 * Compiles attribute texts into holders and reads their values back through the evaluation
 * functions for numbers, texts, dates, formats and mouse pointers. In a text with a tab, the part
 * before it is the constant and the part after it the expression. The expression's value wins when
 * there is one, and the constant stands when the result is null. The tests share the fixture's
 * instance and compile state, so a test that sets an instance flag or installs a converter puts it
 * back before it ends.
 */
#include "engine/expr/attr_eval.h"

#include <gtest/gtest.h>

#include "engine/expr/xslfo_page_marks.h"
#include "eval_fixture.h"

namespace rp::test {
namespace {

class AttrEvalTest : public EvalTest {
 protected:
  AttrEvalTest() {
    // The front-ends read the instance's rows: the fixture's rows through the instance's evaluation row.
  }
  // The compiler reads its input from the compile state, so the text has to be set before the
  // call. The request selects how the text is taken: the tests pass 36 where they read a whole
  // number, 35 for a double, 37 for a text and 38 for a format.
  AttrRef Typed(const char* text, std::int16_t request) {
    compile_.currentText = U16(text);
    AttrRef holder = rpCompileExpression(compile_, request, true);
    EXPECT_NE(holder, nullptr) << text;
    return holder;
  }
};

TEST_F(AttrEvalTest, WholeNumbersFallBackToTheConstantAndConvertByUnit) {
  AttrRef constant = Typed("120", 36);
  constant->evaluate = true;
  EXPECT_EQ(rpEvalNumAttr(instance_, constant.get()), 120);
  EXPECT_FALSE(constant->evaluate);  // a constant is evaluated once
  // No rows reach the front-ends yet, so a column gives no value and the constant stands.
  AttrRef computed = Typed("5\tsalary[1] * 2", 36);
  computed->evaluate = true;
  EXPECT_EQ(rpEvalNumAttr(instance_, computed.get()), 5);
  // The flag stays up because this holder has an expression, whose value may differ at the next
  // reading.
  EXPECT_TRUE(computed->evaluate);
  AttrRef expression = Typed("5\t2 * 21", 36);
  // 2 * 21 gives a value, so 42 is returned and the constant 5 is not used.
  EXPECT_EQ(rpEvalNumAttr(instance_, expression.get()), 42);

  // The test converter makes each path visible in the result: it doubles horizontal values,
  // triples vertical ones and multiplies by ten when the target is not pixels. The call returns
  // the converter it replaces, which is kept for later.
  RPUnitConverter installed =
      rpSetUnitConverter([](const RPInstance&, std::int32_t value, UnitKind axis, UnitTarget target) {
        return value * (axis == UnitKind::Horizontal ? 2 : 3) * (target == UnitTarget::Pixels ? 1 : 10);
      });
  expression->unitKind = UnitKind::Vertical;
  // 42 * 3 is 126 in pixels, and ten times that, 1260, in thousandths.
  EXPECT_EQ(rpEvalNumAttr(instance_, expression.get()), 126);
  EXPECT_EQ(rpEvalNumAttrThousandths(instance_, expression.get()), 1260);
  constant->unitKind = UnitKind::Horizontal;
  EXPECT_EQ(rpAttrUnits(instance_, *constant), 240);
  // Without a unit kind the value bypasses the converter and stays 120; with the horizontal kind
  // it was 240.
  constant->unitKind = UnitKind::None;
  EXPECT_EQ(rpAttrUnits(instance_, *constant), 120);
  // The converter is set apart from any instance, so the former one has to go back or later tests
  // would get these factors.
  rpSetUnitConverter(std::move(installed));
  EXPECT_EQ(rpEvalNumAttr(instance_, nullptr), 0);
}

TEST_F(AttrEvalTest, OtherKindsFallBackToTheirConstants) {
  // The condition is false, so the column is read; it has no value here, and the constant 2.5 is
  // returned.
  AttrRef number = Typed("2.5\tif(1 = 2, 1, salary[1])", 35);
  EXPECT_EQ(rpEvalDoubleAttr(instance_, number.get()), 2.5);
  EXPECT_EQ(rpEvalDoubleAttr(instance_, nullptr), 0.0);
  AttrRef text = Typed("fallback\tif(1 = 1, 'value', 'x')", 37);
  EXPECT_EQ(rpEvalStrAttr(instance_, text.get()).View(), u"value");
  // The evaluated text is also kept in the holder.
  EXPECT_EQ(text->lastText.View(), u"value");
  AttrRef plain = Typed("fallback", 37);
  EXPECT_EQ(rpEvalStrAttr(instance_, plain.get()).View(), u"fallback");
  EXPECT_TRUE(rpEvalStrAttr(instance_, nullptr).IsNull());
  EXPECT_TRUE(rpEvalDateTimeAttr(instance_, nullptr).IsNull());
  // 'x' is no date, so the expression gives null and the constant is used, with midnight as its
  // time.
  AttrRef when = Typed("2000-01-02\tdate('x')", 41);
  EXPECT_EQ(runtime::shDateTimeToText(rpEvalDateTimeAttr(instance_, when.get())), u"2000-01-02 00:00:00");
  // A time value stands although it has no date; a missing one takes the constant.
  AttrRef time = Typed("01:02:03\ttime('10:20:30')", 40);
  EXPECT_EQ(rpEvalDateTimeAttr(instance_, time.get()).hour, 10);
  AttrRef noTime = Typed("01:02:03\ttime('x')", 40);
  EXPECT_EQ(rpEvalDateTimeAttr(instance_, noTime.get()).hour, 1);
}

TEST_F(AttrEvalTest, RegionalFormatsStayDynamic) {
  AttrRef regional = Typed("[shortdate]", 38);
  regional->evaluate = true;
  // A regional format depends on settings outside the holder, so its flag must survive the
  // reading. The fixed format below needs only one evaluation, and its flag is cleared.
  EXPECT_NE(rpEvalFormatAttr(instance_, regional.get(), ColumnType::Date), nullptr);
  EXPECT_TRUE(regional->evaluate);
  AttrRef fixed = Typed("dd/mm/yyyy", 38);
  fixed->evaluate = true;
  EXPECT_NE(rpEvalFormatAttr(instance_, fixed.get(), ColumnType::Date), nullptr);
  EXPECT_FALSE(fixed->evaluate);
}

TEST_F(AttrEvalTest, ToText) {
  // A boolean holder without expression gives its constant; with one, the expression's truth.
  const struct {
    // The expression decides over the constant in both directions: "1" with 1 = 2 shows false, and
    // "0" with 2 > 1 shows true.
    const char* text;
    const char16_t* shown;
  } booleans[] = {{"1\t1 = 1", u"true"}, {"1\t1 = 2", u"false"}, {"TRUE", u"true"},
                  {"yes", u"true"},      {"no", u"false"},       {"0\t2 > 1", u"true"}};
  for (const auto& b : booleans) {
    EXPECT_EQ(rpEvalToText(instance_, Typed(b.text, 34).get()), b.shown) << b.text;
  }
  EXPECT_EQ(rpEvalToText(instance_, Typed("12.5", 35).get()), u"12.5");
  EXPECT_EQ(rpEvalToText(instance_, Typed("abc", 37).get()), u"abc");
  AttrRef time = Typed("00:00:00\ttime('08:05:09.500000')", 40);
  const std::u16string text = rpEvalToText(instance_, time.get());
  // Only the end is compared: the half second stands behind a colon, without its trailing zeros.
  EXPECT_EQ(text.substr(text.size() - 2), u":5") << Narrow8(text);
  EXPECT_EQ(rpEvalToText(instance_, nullptr), u"");
}

}  // namespace
}  // namespace rp::test

namespace rp::test {
namespace {

TEST_F(AttrEvalTest, DisplayTextFormatsTheValueWithTheFormatHolder) {
  AttrRef money = Typed("#,##0.00", 38);
  // The format holder comes first and the value holder second. Further down, a null format leaves
  // the text as it is, and a null value gives an empty text.
  EXPECT_EQ(rpEvalToDisplayText(instance_, money.get(), Typed("1234.5", 35).get()), u"1,234.50");
  AttrRef day = Typed("yyyy/mm/dd", 38);
  EXPECT_EQ(rpEvalToDisplayText(instance_, day.get(), Typed("2000-01-02\tdate('2000-01-02')", 41).get()),
            u"2000/01/02");
  // A long text is formatted whole.
  const std::string longText(3000, 'x');
  EXPECT_EQ(rpEvalToDisplayText(instance_, nullptr, Typed(longText.c_str(), 37).get()).size(), 3000u);
  EXPECT_EQ(rpEvalToDisplayText(instance_, nullptr, nullptr), u"");
  // A format that cannot be parsed gives a null pointer, which callers must expect.
  EXPECT_EQ(rpEvalFormatAttrTemp(instance_, Typed("not a [format", 38).get(), ColumnType::Number), nullptr);
}

TEST_F(AttrEvalTest, DisplayTextOfPageNumbersWhileGeneratingXslFo) {
  AttrRef page = Typed("0\tpage()", 35);
  AttrRef pageAbs = Typed("0\tpageabs()", 35);
  AttrRef pageCount = Typed("0\tpagecount()", 35);
  AttrRef sum = Typed("0\tpage() + 0", 35);
  // Taken before the flag is set, as the yardstick for the sum and for the state after the flag is
  // cleared.
  const std::u16string plain = rpEvalToDisplayText(instance_, nullptr, page.get());
  instance_.state3.Set(State3::GeneratingXslFo);
  EXPECT_EQ(rpEvalToDisplayText(instance_, nullptr, page.get()), kXslFoPageNumberMark);
  EXPECT_EQ(rpEvalToDisplayText(instance_, nullptr, pageAbs.get()), kXslFoPageNumberMark);
  EXPECT_EQ(rpEvalToDisplayText(instance_, nullptr, pageCount.get()), kXslFoPageCountMark);
  // A mark replaces the number only where the page function is the whole expression. page() + 0 is
  // calculated as usual and shows the plain number.
  EXPECT_EQ(rpEvalToDisplayText(instance_, nullptr, sum.get()), plain);
  instance_.state3.Clear(State3::GeneratingXslFo);
  EXPECT_EQ(rpEvalToDisplayText(instance_, nullptr, page.get()), plain);
}

}  // namespace
}  // namespace rp::test

#include "engine/expr/mouse_pointer.h"

namespace rp::test {
namespace {

TEST_F(AttrEvalTest, MousePointers) {
  using Kind = RPPointerChoice::Kind;
  using platform::SystemCursor;
  struct PointerCase {
    const char* text;
    RPPointerChoice expected;
  };
  // A name ending in an exclamation mark selects a built-in pointer, either given directly or as
  // the result of an expression; the last text has none and is taken as a file path. The hyperlink
  // pointer shows the hand but keeps a kind of its own.
  const PointerCase cases[] = {
      {"hyperlink!", {Kind::Hyperlink, SystemCursor::Hand, u""}},
      {"BEAM!", {Kind::System, SystemCursor::IBeam, u""}},
      {"IBeam!", {Kind::System, SystemCursor::IBeam, u""}},
      {"SizeWE!", {Kind::System, SystemCursor::SizeWE, u""}},
      {"x\tif(1 = 1, 'Help!', 'No!')", {Kind::System, SystemCursor::Help, u""}},
      {"pointers/pen.cur", {Kind::File, SystemCursor::None, u"pointers/pen.cur"}},
  };
  for (const PointerCase& c : cases)
    EXPECT_EQ(rpEvalMousePointer(instance_, Typed(c.text, 43).get()), c.expected) << c.text;
  // Without a holder the choice is left to the window class's cursor.
  EXPECT_EQ(rpEvalMousePointer(instance_, nullptr).kind, Kind::ClassCursor);
  EXPECT_EQ(rpMousePointerCode(u"uparrow!"), 5);
  // The exclamation mark is part of the name: without it the lookup finds nothing and returns 0.
  EXPECT_EQ(rpMousePointerCode(u"uparrow"), 0);
}

}  // namespace
}  // namespace rp::test
