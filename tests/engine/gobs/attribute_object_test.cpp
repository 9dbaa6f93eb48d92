/*
 * Checks how the attribute objects for graph text, pen, brush and tooltip answer Describe, Modify
 * and WriteSyntax when built directly over their parts, without a compiled definition. A change
 * travels in a Request, which tokenizes one value and reaches Modify together with an attribute
 * name; the answer tells whether the object took it, refused the value or does not own the name.
 * The outcome is then read through Describe, the part's own fields, the context or the written
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/modify_context.h"
#include "engine/core/syntax_output.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/graph_disp.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/tooltip.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

struct Request {
  // The context holds pointers to the lexer and the instance beside it, so a Request must stay
  // where it was built until Modify has returned; a copy would still point into the old one.
  explicit Request(std::string_view value) : lexer(U(value)) {
    instance.exprContext = std::make_unique<RPExprContext>();
    context.tokenizer = &lexer;
    context.instance = &instance;
  }
  RPInstance instance;
  runtime::Tokenizer lexer;
  RPModifyContext context;
};

// The answer is checked here, so callers compare just the text: "?" stands for an owned attribute
// without a value, empty text for a name that is not owned.
std::string Describe(RPObject& object, std::string_view attribute, RPAnswer expected) {
  RPSyntaxOutput output;
  EXPECT_EQ(object.Describe(output, U(attribute)), expected) << attribute;
  return A(output.text);
}

TEST(AttributeObjects, GraphTextDisplayAnswersAsTheOtherAttributeObjectsAndWritesUnderItsPrefix) {
  RPObjectRecord owner;
  RPGraphDispPart part;
  RPGraphDisp display(&owner, &part);
  EXPECT_EQ(Describe(display, "font.face", RPAnswer::Done), "?");
  EXPECT_EQ(Describe(display, "nosuch", RPAnswer::NotMine), "");
  Request face("\"Arial\"");
  EXPECT_EQ(display.Modify(face.context, u"font.face"), RPAnswer::Done);
  Request format("\"0.00\"");
  EXPECT_EQ(display.Modify(format.context, u"FORMAT"), RPAnswer::Done);
  // A lone bracket is no value, so the known attribute refuses it; the next request has a readable
  // value but an unknown name.
  Request bad(")");
  EXPECT_EQ(display.Modify(bad.context, u"alignment"), RPAnswer::Refused);
  Request unknown("\"1\"");
  EXPECT_EQ(display.Modify(unknown.context, u"nosuch"), RPAnswer::NotMine);
  EXPECT_EQ(Describe(display, "font.face", RPAnswer::Done), "Arial");
  RPSyntaxOutput output;
  display.WriteSyntax(output, u"title.dispattr.");
  // Just the two attributes that were set appear, each under the given prefix. FORMAT comes out in
  // lower case, and the refused alignment leaves no trace.
  EXPECT_EQ(A(output.text), "title.dispattr.font.face=\"Arial\" title.dispattr.format=\"0.00\" ");
  RPGraphDispPart empty;
  RPGraphDisp nothing(&owner, &empty);
  RPSyntaxOutput none;
  nothing.WriteSyntax(none, u"legend.dispattr.");
  EXPECT_EQ(A(none.text), "");
}

TEST(AttributeObjects, PenBrushAndTooltipMarkWhatAChangeNeeds) {
  RPObjectRecord owner;
  RPPenPart penPart;
  RPPen pen(&owner, &penPart);
  Request width("\"2\"");
  EXPECT_EQ(pen.Modify(width.context, u"pen.width"), RPAnswer::Done);
  EXPECT_TRUE(penPart.recreate);
  EXPECT_TRUE(width.context.repaint);
  EXPECT_EQ(penPart.width->unitKind, UnitKind::Horizontal);
  Request colour("\"255\"");
  EXPECT_EQ(pen.Modify(colour.context, u"pen.color"), RPAnswer::Done);
  EXPECT_FALSE(colour.context.repaint);
  Request notPen("\"1\"");
  EXPECT_EQ(pen.Modify(notPen.context, u"brush.color"), RPAnswer::NotMine);

  RPBrushPart brushPart;
  RPBrush brush(&owner, &brushPart);
  EXPECT_EQ(Describe(brush, "brush.hatch", RPAnswer::Done), "?");
  Request hatch(")");
  EXPECT_EQ(brush.Modify(hatch.context, u"brush.hatch"), RPAnswer::Refused);
  // A refused value must not mark the brush for recreation.
  EXPECT_FALSE(brushPart.recreate);

  RPTooltip tooltip(&owner, &owner.tooltip);
  // Changed means different from the stored tip: the first hello sets it, the second equals it and
  // reports false, and bye replaces it.
  const std::tuple<std::string_view, bool> tips[] = {{"\"hello\"", true}, {"\"hello\"", false}, {"\"bye\"", true}};
  for (const auto& [value, changed] : tips) {
    Request tip(value);
    EXPECT_EQ(tooltip.Modify(tip.context, u"tooltip.tip"), RPAnswer::Done);
    EXPECT_EQ(tooltip.LastModifyChanged(), changed) << value;
  }
  RPSyntaxOutput output;
  tooltip.WriteSyntax(output);
  EXPECT_EQ(A(output.text), "tooltip.tip=\"bye\" ");
  // Without an owner a tooltip takes nothing.
  RPTooltip orphan(nullptr, nullptr);
  Request any("\"x\"");
  EXPECT_EQ(orphan.Modify(any.context, u"tooltip.tip"), RPAnswer::NotMine);
  EXPECT_EQ(Describe(orphan, "tooltip.tip", RPAnswer::Done), "?");
}

}  // namespace
}  // namespace rp
