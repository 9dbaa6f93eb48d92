/*
 * Compiles small source texts that hold compute fields and checks how a field's expression settles
 * its data type, how that type is stamped on the field's format value, and which attributes can be
 * described, modified or written back. A test joins a table head with field clauses, compiles the
 * result into an instance and looks its fields up by name. Modifies then act on that same
 * instance, so later expectations in a test rest on the earlier modifies. Where the described text
 * can't show a stamp or a shared value, the tests read the compute part of the gob's record
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/modify_context.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/text_gob.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Compiled;
using testing::U;
using testing::Write;

// The expressions below can name two columns: a, a char(10), and b, a number. The text ends in a
// newline, so clauses can be appended directly.
constexpr std::string_view kHead =
    "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=60)\n"
    "table(column=(type=char(10) name=a dbname=\"a\") column=(type=number name=b dbname=\"b\"))\n";

// Supplies band, place and size, so a test spells out only what it is about. The whole value of an
// attribute stands in double quotes, which is why string literals inside an expression use single
// quotes.
std::string Field(std::string_view more) {
  return "compute(band=detail x=\"1\" y=\"2\" height=\"3\" width=\"4\" " + std::string(more) + ")\n";
}

// Returns the output text alone; a caller that needs to tell a refusal from an answer must pass
// result.
std::string Describe(RPInstance& instance, RPGob& gob, std::string_view attribute, RPAnswer* result = nullptr) {
  RPSyntaxOutput output;
  output.instance = &instance;
  const RPAnswer answer = gob.Describe(output, U(attribute));
  if (result != nullptr) {
    *result = answer;
  }
  return A(output.text);
}

// The value is tokenized like source text, so a quoted value must carry its own quotes: "\"1.5\""
// passes a string, while "no" passes a bare word. The context holds only a pointer to the lexer,
// which therefore has to live until the modify returns.
RPAnswer Modify(RPInstance& instance, RPGob& gob, std::string_view attribute, std::string_view value) {
  runtime::Tokenizer lexer(U(value));
  RPModifyContext context;
  context.tokenizer = &lexer;
  context.instance = &instance;
  return gob.Modify(context, U(attribute));
}

// Gives a reference into the gob's own record, not a copy, so expectations see the state after a
// modify and a test can also write to the part. The gob must be a compute field.
RPComputePart& PartOf(RPGob& gob) {
  return gob.Record()->KindPart<RPComputePart>();
}

TEST(Computes, TheDataTypeFollowsTheExpressionAndStampsTheFormat) {
  Compiled compiled = Compile(std::string(kHead) + Field("name=n expression=\"1 + 2\"") +
                              Field("name=t expression=\"'a' + 'b'\" format=\"@@@\"") +
                              Field("name=d expression=\"today()\" accent=\"5\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPGob* number = instance.presentation->LookupName(u"n");
  RPGob* text = instance.presentation->LookupName(u"t");
  RPGob* date = instance.presentation->LookupName(u"d");
  ASSERT_TRUE(number && text && date);
  // Sequence numbers follow the order of the clauses in the source: n comes first and gets 1001, t
  // gets 1002.
  EXPECT_EQ(PartOf(*number).sequence, 1001);
  EXPECT_EQ(PartOf(*text).sequence, 1002);
  EXPECT_EQ(Describe(instance, *number, "format"), "[general]");
  EXPECT_EQ(Describe(instance, *text, "format"), "@@@");
  // The source sets accent, yet the value is read back under the name border.
  EXPECT_EQ(Describe(instance, *date, "border"), "5");
  EXPECT_EQ(Describe(instance, *number, "type"), "compute");
  EXPECT_EQ(Describe(instance, *number, "expression"), "1 + 2");
  EXPECT_EQ(Describe(instance, *text, "expression"), "'a' + 'b'");

  // A modify of the expression to another type restamps the format for the new type.
  ASSERT_EQ(Modify(instance, *text, "expression", "\"2.5 * 2\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, *text, "coltype"), "number");
  // The stamp uses the same codes as rpComputeDataType: 1 for char, 2 for number, 3 for datetime.
  // The field began as char, so a 2 here shows that the modify replaced the old stamp.
  EXPECT_EQ(PartOf(*text).format->unitKind, static_cast<UnitKind>(2));
  ASSERT_EQ(Modify(instance, *text, "expression", "\"'x'\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, *text, "coltype"), "char");
  EXPECT_EQ(PartOf(*text).format->unitKind, static_cast<UnitKind>(1));
  // So does a modify of the format.
  ASSERT_EQ(Modify(instance, *number, "expression", "\"1.5\""), RPAnswer::Done);
  // The new format value arrives without the field's type, so the modify has to stamp it again
  // from the current expression, here the number 1.5.
  ASSERT_EQ(Modify(instance, *number, "format", "\"0.00\""), RPAnswer::Done);
  EXPECT_EQ(PartOf(*number).format->unitKind, static_cast<UnitKind>(2));
  // A lone closing parenthesis is no expression. The refused modify must leave the earlier one in
  // place, as the next expectation checks.
  EXPECT_EQ(Modify(instance, *number, "expression", ")"), RPAnswer::Refused);
  EXPECT_EQ(Describe(instance, *number, "expression"), "1.5");

  // Two fields sharing one format: the one whose type changes gets a stamped format of its own.
  Compiled twins = Compile(std::string(kHead) + Field("name=p expression=\"1 + 1\" format=\"#0\"") +
                           Field("name=q expression=\"2 + 2\" format=\"#0\""));
  ASSERT_TRUE(twins.instance) << twins.error;
  RPGob* p = twins.instance->presentation->LookupName(u"p");
  RPGob* q = twins.instance->presentation->LookupName(u"q");
  ASSERT_TRUE(p && q);
  ASSERT_EQ(Modify(*twins.instance, *p, "expression", "\"'x'\""), RPAnswer::Done);
  EXPECT_EQ(PartOf(*p).format->unitKind, static_cast<UnitKind>(1));
  // Stamping p in place would have turned this 2 into a 1, since both fields were compiled with
  // the same constant "#0".
  EXPECT_EQ(PartOf(*q).format->unitKind, static_cast<UnitKind>(2));
  EXPECT_EQ(Describe(*twins.instance, *p, "format"), "#0");

  // A field without an expression counts as char, code 1, though its type name is a question mark.
  EXPECT_EQ(rpComputeDataType(nullptr), 1);
  EXPECT_EQ(rpComputeTypeName(nullptr), u"?");
}

TEST(Computes, AnExpressionOfDatesIsADateTimeField) {
  // One value kind holds dates and date-times alike: whatever dates the expression yields, the field is a
  // date-time, with the date-time's default format.
  const std::string head =
      "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=60)\n"
      "table(column=(type=date name=d dbname=\"d\") column=(type=datetime name=dt dbname=\"dt\") "
      "column=(type=number name=b dbname=\"b\"))\n";
  // Covers plain columns, functions that take or build dates, and conditionals, including one that
  // mixes a date with a date-time.
  const std::string_view cases[] = {
      "d",
      "relativedate(d, 1)",
      "date(dt)",
      "date(2024, 3, 5)",
      "date('2024-03-05')",
      "if(b > 0, d, date(dt))",
      "dt",
      "relativedate(dt, 1)",
      "if(b > 0, d, dt)",
      "datetime(d)",
      "today()",
  };
  std::string source = head;
  int i = 0;
  for (const std::string_view expression : cases) {
    // The counter makes the names f0, f1 and so on, so the third case, date(dt), becomes field f2.
    source += Field("name=f" + std::to_string(i++) + " expression=\"" + std::string(expression) + "\"");
  }
  Compiled compiled = Compile(source);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // Restarting the counter pairs each expression with the field compiled from it.
  i = 0;
  for (const std::string_view expression : cases) {
    RPGob* gob = instance.presentation->LookupName(U("f" + std::to_string(i++)));
    ASSERT_NE(gob, nullptr) << expression;
    EXPECT_EQ(Describe(instance, *gob, "coltype"), "datetime") << expression;
    EXPECT_EQ(Describe(instance, *gob, "format"), "[shortdate] [time]") << expression;
    EXPECT_EQ(rpComputeDataType(PartOf(*gob).expression.get()), 3) << expression;
  }
}

TEST(Computes, AFieldNamingALaterFieldIsTypedWhenTheCompileEnds) {
  // The first field's expression compiles only once the second is known: its type and its default format's
  // stamp then follow the value it yields, and the format keeps its text.
  Compiled compiled =
      Compile(std::string(kHead) + Field("name=early expression=\"later + 1\"") +
              Field("name=later expression=\"2.5 * 2\"") + Field("name=stamp expression=\"string(later)\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const std::pair<std::u16string_view, std::string_view> types[] = {
      {u"early", "number"}, {u"later", "number"}, {u"stamp", "char"}};
  for (const auto& [name, type] : types) {
    RPGob* gob = instance.presentation->LookupName(name);
    ASSERT_NE(gob, nullptr);
    EXPECT_EQ(Describe(instance, *gob, "coltype"), type) << A(name);
    // Compares the stamp with the type the expression has now, so a stamp left from before the
    // later field was known would show up here.
    EXPECT_EQ(PartOf(*gob).format->unitKind, static_cast<UnitKind>(rpComputeDataType(PartOf(*gob).expression.get())));
    EXPECT_EQ(Describe(instance, *gob, "format"), "[general]") << A(name);
  }
  // The reference evaluates the later field's value, and a modify may name a field too.
  RPGob& early = *instance.presentation->LookupName(u"early");
  // The field later yields 2.5 * 2 = 5, so early yields 5 + 1 = 6; after the modify below it
  // yields 5 * 3 = 15.
  EXPECT_DOUBLE_EQ(rpEvalNumber(PartOf(early).expression.get(), rpEvalContextFor(instance)), 6.0);
  ASSERT_EQ(Modify(instance, early, "expression", "\"later * 3\""), RPAnswer::Done);
  EXPECT_DOUBLE_EQ(rpEvalNumber(PartOf(early).expression.get(), rpEvalContextFor(instance)), 15.0);
  // A field that comes to name itself evaluates within the nesting bound instead of recursing for ever.
  ASSERT_EQ(Modify(instance, early, "expression", "\"early + 1\""), RPAnswer::Done);
  // The exact result is left open. What counts is that the evaluation returns and no longer gives
  // the 15 of the previous expression.
  EXPECT_NE(rpEvalNumber(PartOf(early).expression.get(), rpEvalContextFor(instance)), 15.0);
}

TEST(Computes, AFormatSharedWithAnExpressionIsCopiedBeforeItIsStamped) {
  // In this C++ literal ~t is two characters, a tilde and a t, not a tab. It parts the plain value
  // #0 from the expression that follows.
  const std::string format = "format=\"#0~tif(1 = 1, '#0', '#0.0')\"";
  Compiled twins = Compile(std::string(kHead) + Field("name=p expression=\"1 + 1\" " + format) +
                           Field("name=q expression=\"2 + 2\" " + format));
  ASSERT_TRUE(twins.instance) << twins.error;
  RPGob* p = twins.instance->presentation->LookupName(u"p");
  RPGob* q = twins.instance->presentation->LookupName(u"q");
  ASSERT_TRUE(p && q);
  // Without a compiled expression in the format, the rest would only repeat the case of a shared
  // constant.
  ASSERT_TRUE(PartOf(*p).format->expression);
  // The compile shares constants only; a shared value that holds an expression is copied all the same.
  PartOf(*q).format = PartOf(*p).format;
  // Both fields now point at one value, so setting the flag through p marks it for q as well. The
  // modify must see the flag and give p a copy before stamping.
  PartOf(*p).format->shared = true;
  ASSERT_EQ(Modify(*twins.instance, *p, "expression", "\"'x'\""), RPAnswer::Done);
  EXPECT_EQ(PartOf(*p).format->unitKind, static_cast<UnitKind>(1));
  EXPECT_EQ(PartOf(*q).format->unitKind, static_cast<UnitKind>(2));
  EXPECT_TRUE(PartOf(*p).format->expression) << "the copy keeps its expression";
  EXPECT_NE(PartOf(*p).format, PartOf(*q).format);
  // The copy differs in its stamp but not in its source text.
  EXPECT_EQ(Describe(*twins.instance, *p, "format"), Describe(*twins.instance, *q, "format"));
}

TEST(Computes, FreeingTheAttributeObjectsKeepsEverySourceText) {
  Compiled compiled =
      Compile(std::string(kHead) + Field("name=f expression=\"a\" color=\"0~tif(a = 'x', 255, 0)\" "
                                         "alignment=\"0~tif(a = 'x', 1, 0)\" html.link=\"'u'~t'u' + a\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPGob& field = *instance.presentation->LookupName(u"f");
  RPComputePart& part = PartOf(field);
  // Makes sure there are expressions to free; otherwise the checks after the call would pass
  // without proving anything.
  ASSERT_TRUE(part.colour->expression && part.alignment->expression && part.htmlLink->link->expression);
  // Taken before the freeing, so that the comparison at the end shows whether any source text was
  // lost with the compiled expressions.
  const std::string before = Write(instance);
  RPModifyContext context;
  context.instance = &instance;
  field.FreeAttributeObjects(context);
  EXPECT_FALSE(part.colour->expression);
  EXPECT_FALSE(part.alignment->expression);
  EXPECT_FALSE(part.htmlLink->link->expression);
  EXPECT_TRUE(part.expression->expression) << "the field's value itself stays compiled";
  EXPECT_EQ(Write(instance), before);
}

TEST(Computes, InTheRichTextStyleAFieldNeedsNoPlaceAndItsWidthHasNoUnit) {
  const std::string head =
      "release 11.5;\nrecordpane(units=1 processing=7)\ndetail(height=60)\n"
      "table(column=(type=char(10) name=a dbname=\"a\"))\n";
  // The clause leaves out x, y and height, which compiles under processing=7. Under the ordinary
  // head a missing x alone makes the compile fail.
  const std::string field = "compute(name=f band=detail expression=\"a\" width=\"80\")\n";
  const std::string text = "text(name=t band=detail x=\"1\" y=\"1\" width=\"80\" height=\"5\" text=\"t\")\n";
  // Before or after a text of the same width: the text's keeps its horizontal unit either way.
  for (const std::string& objects : {field + text, text + field}) {
    Compiled compiled = Compile(head + objects);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance& instance = *compiled.instance;
    RPGob& gob = *instance.presentation->LookupName(u"f");
    EXPECT_EQ(PartOf(gob).width->unitKind, UnitKind::None);
    EXPECT_EQ(Describe(instance, gob, "width"), "80");
    EXPECT_EQ(Describe(instance, gob, "multiline"), "no");  // answered in this style alone
    EXPECT_EQ(instance.presentation->LookupName(u"t")->Record()->KindPart<RPTextPart>().width->unitKind,
              UnitKind::Horizontal);
  }
}

TEST(Computes, ClauseChecksAndTheCrosstabRepeatFlag) {
  EXPECT_FALSE(Compile(std::string(kHead) + Field("")).instance);  // no expression
  // Everything but x is given, so the missing place is what fails the compile.
  EXPECT_FALSE(Compile(std::string(kHead) + "compute(band=detail y=\"2\" height=\"3\" width=\"4\" expression=\"1\")\n")
                   .instance);
  // The type is derived from the expression, so a source may not state it, even where it would
  // agree.
  EXPECT_FALSE(Compile(std::string(kHead) + Field("expression=\"1\" coltype=\"number\"")).instance);
  Compiled compiled = Compile(std::string(kHead) + Field("name=f expression=\"1\" crosstab.repeat=yes"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPGob& field = *instance.presentation->LookupName(u"f");
  // Starts as Done, so a Refused below can only have come from the call.
  RPAnswer result = RPAnswer::Done;
  Describe(instance, field, "crosstab.repeat", &result);
  EXPECT_EQ(result, RPAnswer::Refused);
  Describe(instance, field, "multiline", &result);
  EXPECT_EQ(result, RPAnswer::Refused);  // outside the rich-text presentation
  EXPECT_EQ(Modify(instance, field, "crosstab.repeat", "no"), RPAnswer::Refused);
  EXPECT_EQ(Modify(instance, field, "coltype", "\"char\""), RPAnswer::Refused);
  EXPECT_EQ(Modify(instance, field, "lineremove", "yes"), RPAnswer::Refused);
  // The flag is neither described nor modifiable, so the written source is where it can be seen.
  // It still reads yes after the refused modify to no.
  const std::string written = Write(instance);
  EXPECT_NE(written.find("crosstab.repeat=yes "), std::string::npos) << written;
  // Compiling the written text and writing it again must give the same text, which shows that the
  // flag survives a round trip.
  Compiled again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error;
  EXPECT_EQ(Write(*again.instance), written);
  // The attribute list agrees with the answers above: coltype can be described though not
  // modified, so it is listed, while crosstab.repeat is not.
  const std::string attributes = Describe(instance, field, "attributes");
  EXPECT_NE(attributes.find("coltype"), std::string::npos);
  EXPECT_EQ(attributes.find("crosstab.repeat"), std::string::npos);
}

}  // namespace
}  // namespace rp
