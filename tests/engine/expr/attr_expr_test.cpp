/*
 * Reads attribute values from source text and checks the holders that come back, first for single
 * attributes and then for the name and value pairs of a link. A compile passes its lists to the
 * reader, so equal constants can become one object and texts that fail can wait as placeholders. A
 * modify has no lists for single values and must succeed at once or report an error. The fixtures
 * keep the state word and the lists for a whole test, so what one read registers is visible to the
 * next, and the order of the reads matters.
 */
#include <gtest/gtest.h>

#include "engine/expr/attr_expr.h"
#include "engine/expr/link_arguments.h"
#include "engine/expr/opcode.h"
#include "expr_fixture.h"

namespace rp::test {
namespace {

class AttrExpr : public ExprTest {
 protected:
  // Reads one attribute value from `syntax` as a compile reads it (with lists) or as a modify does (without).
  AttrRef ReadOrFail(std::string_view syntax, std::int16_t kind, bool& error, bool modify = false) {
    // Each read gets a new tokenizer, while state_ and lists_ carry on from earlier reads in the
    // same test.
    tokens_ = std::make_unique<runtime::Tokenizer>(U(syntax));
    RPAttrReader reader{*tokens_, context_, state_, modify ? nullptr : &lists_};
    if (modify) return rpSyntaxModifyReadValue(reader, error, kind);
    // Registration may hand back an equal holder registered earlier in place of the one just read,
    // so callers must go on with the returned reference.
    return rpSyntaxRegisterReferences(&lists_, rpSyntaxReadAttrExpr(reader, error, kind));
  }
  AttrRef Read(std::string_view syntax, std::int16_t kind, bool modify = false) {
    bool error = false;
    AttrRef holder = ReadOrFail(syntax, kind, error, modify);
    EXPECT_FALSE(error) << syntax;
    return holder;
  }

  std::unique_ptr<runtime::Tokenizer> tokens_;
  FlagWord<State> state_;
  RPAttrCompileLists lists_;
};

TEST_F(AttrExpr, EqualConstantsAreSharedWithinACompile) {
  AttrRef a = Read("\"10\"", op::kHolderWhole);
  AttrRef b = Read("\"10\"", op::kHolderWhole);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_TRUE(a->shared);
  a.reset();  // one object lets go; the other keeps the value
  EXPECT_EQ(b->constantLong, 10);

  // The same text with another unit kind is another value.
  tokens_ = std::make_unique<runtime::Tokenizer>(u"\"20\"");
  // The steps of Read are written out here because the unit kind has to be set between reading and
  // registering; once registered, the holder may be shared with other objects.
  RPAttrReader reader{*tokens_, context_, state_, &lists_};
  bool error = false;
  AttrRef horizontal = rpSyntaxReadAttrExpr(reader, error, op::kHolderWhole);
  horizontal->unitKind = UnitKind::Horizontal;
  horizontal = rpSyntaxRegisterReferences(&lists_, horizontal);
  AttrRef vertical = Read("\"20\"", op::kHolderWhole);
  EXPECT_NE(horizontal.get(), vertical.get());

  // Texts share when both or neither have a constant text; other kinds are never shared.
  EXPECT_EQ(Read("\"abc\"", op::kHolderString).get(), Read("\"abc\"", op::kHolderString).get());
  EXPECT_NE(Read("\"abc\"", op::kHolderString).get(), Read("\"abc\"", op::kHolderString2).get());
  // Both holders are temporaries that live to the end of the full expression, so the second cannot
  // take over the address of a freed first one and look shared.
  EXPECT_NE(Read("\"12:00\"", op::kHolderTime).get(), Read("\"12:00\"", op::kHolderTime).get());
  EXPECT_NE(Read("\"salary\"", op::kAnyKind).get(), Read("\"salary\"", op::kAnyKind).get());
  EXPECT_TRUE(lists_.literals.empty());
}

TEST_F(AttrExpr, ATextThatDoesNotCompileIsAPlaceholderInACompileAndAnErrorInAModify) {
  // The constant 0 before the tab is valid, but later_field is not known yet, so the part after
  // the tab fails and the whole text is kept.
  AttrRef placeholder = Read("\"0\tlater_field + 1\"", op::kHolderWhole);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->flags.Has(ExprNodeFlag::LiteralPlaceholder));
  EXPECT_EQ(Narrow(placeholder->source), "0\tlater_field + 1");
  // The entry keeps the requested kind beside the holder, which is what a later compile of the
  // text needs to ask for the same kind again.
  ASSERT_EQ(lists_.literals.size(), 1u);
  EXPECT_EQ(lists_.literals[0].kind, op::kHolderWhole);
  EXPECT_EQ(lists_.literals[0].holder, placeholder);
  // Placeholders are never shared.
  EXPECT_NE(Read("\"0\tlater_field + 1\"", op::kHolderWhole).get(), placeholder.get());

  bool error = false;
  EXPECT_EQ(ReadOrFail("\"0\tlater_field + 1\"", op::kHolderWhole, error, true), nullptr);
  EXPECT_TRUE(error);

  // Once the field exists, the kept text compiles, in place for everyone who holds the placeholder.
  AddCompute("later_field", "salary");
  // held is a second reference to the same object. It shows that the overwrite below changes the
  // contents of the placeholder and not just one reference to it.
  AttrRef held = placeholder;
  rpAttrExprRecompile(context_, placeholder, true);
  ASSERT_NE(placeholder, nullptr);
  // The sum 49 has the compute reference 204 on its left and the constant 29 on its right; a sum
  // over a plain column has 24 in place of 204.
  EXPECT_EQ(Shape(placeholder->expression.get()), "49(204,29)");
  rpAttrExprOverwrite(*lists_.literals[0].holder, *placeholder);
  EXPECT_FALSE(held->flags.Has(ExprNodeFlag::LiteralPlaceholder));
  EXPECT_EQ(Shape(held->expression.get()), "49(204,29)");
  EXPECT_EQ(held->opcode, op::kHolderWhole);
}

TEST_F(AttrExpr, ReadingMarksDynamicAttributesAndNeedsAQuotedText) {
  Read("\"5\"", op::kHolderWhole);
  // This check has to come before the read with an expression, since state_ is not cleared between
  // reads.
  EXPECT_FALSE(state_.Has(State::DynamicAttributes));
  Read("\"5\tif(salary > 1, 1, 2)\"", op::kHolderWhole);
  EXPECT_TRUE(state_.Has(State::DynamicAttributes));

  // A bare 5 is refused in a compile, whereas a modify takes bare numbers such as 42.
  bool error = false;
  EXPECT_EQ(ReadOrFail("5", op::kHolderWhole, error), nullptr);
  EXPECT_TRUE(error);
}

TEST_F(AttrExpr, ModifyValuesTakeNumbersWordsAndTexts) {
  // The sign may stand apart from its digits, so "- 5" gives -5; a sign alone or before a word is
  // among the refused texts below.
  EXPECT_EQ(Read("- 5", op::kHolderWhole, true)->constantLong, -5);
  EXPECT_EQ(Read("42", op::kHolderWhole, true)->constantLong, 42);
  EXPECT_EQ(Read("-1.5", op::kHolderNumber, true)->constantNumber, -1.5);
  EXPECT_EQ(Read("yes", op::kHolderNumber, true)->constantNumber, 1.0);
  EXPECT_EQ(Read("FALSE", op::kHolderWhole, true)->constantLong, 0);
  EXPECT_EQ(Read("TRUE", op::kHolderBoolean, true)->constantLong, 1);
  // For a string the bare word stays text, while the number and boolean kinds turn such words into
  // 1 or 0.
  EXPECT_EQ(Narrow(Read("no", op::kHolderString, true)->constantText.View()), "no");
  EXPECT_EQ(Read("'7\tsalary'", op::kHolderWhole, true)->constantLong, 7);
  EXPECT_EQ(Shape(Read("'salary + 1'", op::kAnyKind, true).get()), "35(49(24,29))");

  const struct {
    const char* syntax;
    std::int16_t kind;
  } refused[] = {{"-", op::kHolderWhole},     {"- x", op::kHolderWhole}, {"maybe", op::kHolderBoolean},
                 {"true", op::kHolderString}, {"yes", op::kHolderTime},  {"", op::kHolderString},
                 {"'abc'", op::kHolderWhole}, {"1.5", op::kHolderWhole}};
  for (const auto& r : refused) {
    // The flag starts afresh for each text, or a true left by one case would hide a later case
    // that fails to set it.
    bool error = false;
    EXPECT_EQ(ReadOrFail(r.syntax, r.kind, error, true), nullptr) << r.syntax;
    EXPECT_TRUE(error) << r.syntax;
  }
}

TEST_F(AttrExpr, RecompileKeepsTheUnitKindAndFreeingLeavesSharedValues) {
  AttrRef holder = Compile("3\tsalary", nullptr, op::kHolderWhole, true);
  holder->unitKind = UnitKind::Vertical;
  // The unit kind is not part of the source text, so the recompile has to carry it over from the
  // old holder.
  rpAttrExprRecompile(context_, holder, true);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->unitKind, UnitKind::Vertical);
  EXPECT_EQ(holder->constantLong, 3);

  AttrRef untyped = Compile("salary > 1");
  rpAttrExprRecompile(context_, untyped, false);
  EXPECT_EQ(untyped->opcode, op::kHolderBoolean);

  AttrRef gone = Compile("name");
  // The changed source lacks its right operand, so the recompile fails and clears the reference
  // passed to it.
  gone->source = u"name +";
  rpAttrExprRecompile(context_, gone, false);
  EXPECT_EQ(gone, nullptr);

  AttrRef first = Read("\"9\"", op::kHolderWhole);
  AttrRef second = Read("\"9\"", op::kHolderWhole);
  // Freeing drops the reference of one holder; the shared 9 stays alive through second.
  rpAttrExprFree(first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second->constantLong, 9);
}

}  // namespace
}  // namespace rp::test

namespace rp::test {
namespace {

class LinkArguments : public ExprTest {
 protected:
  bool Parse(std::u16string_view text, bool modify = false) {
    // The pair list arrives as a separate text, so the tokenizer the reader is built with stays
    // empty.
    runtime::Tokenizer unused(u"");
    RPAttrReader reader{unused, context_, state_, &lists_};
    bool error = false;
    if (modify) {
      rpSyntaxModifyNameValueList(reader, error, text, link_);
    } else {
      rpSyntaxParseNameValueList(reader, error, text, link_);
    }
    return !error;
  }
  FlagWord<State> state_;
  RPAttrCompileLists lists_;
  RPHtmlLink link_;
};

TEST_F(LinkArguments, PairsAreNamesAndQuotedExpressions) {
  // A bar separates the pairs, and single quotes serve for texts inside a double-quoted
  // expression.
  EXPECT_TRUE(Parse(u"id=\"emp_id\"|who=\"name + 'x'\""));
  ASSERT_EQ(link_.pairs.size(), 2u);
  EXPECT_EQ(Narrow(link_.pairs[0].first), "id");
  EXPECT_EQ(Shape(link_.pairs[0].second.get()), "35(24)");
  EXPECT_EQ(Shape(link_.pairs[1].second.get()), "37(94(25,30))");

  EXPECT_TRUE(Parse(u"later=\"not_yet + 1\""));  // a placeholder in a compile
  EXPECT_TRUE(link_.pairs.back().second->flags.Has(ExprNodeFlag::LiteralPlaceholder));

  // In order: a bar with no pair after it, no name, no equals sign, an unquoted value, a stray
  // word after the value, and a semicolon as separator.
  for (const char16_t* bad : {u"id=\"emp_id\"|", u"=\"1\"", u"id \"1\"", u"id=1", u"id=\"1\" x", u"id=\"1\";"}) {
    link_.pairs.clear();
    EXPECT_FALSE(Parse(bad)) << Narrow(bad);
  }
  link_.pairs.clear();
  EXPECT_TRUE(Parse(u""));
  EXPECT_TRUE(link_.pairs.empty());

  // A modify replaces the pairs and refuses a value that does not compile.
  EXPECT_TRUE(Parse(u"a=\"1\"", true));
  EXPECT_EQ(link_.pairs.size(), 1u);
  // The failed modify has already replaced the old pair: one pair remains, with a null expression.
  EXPECT_FALSE(Parse(u"a=\"not_yet + 1\"", true));
  ASSERT_EQ(link_.pairs.size(), 1u);
  EXPECT_EQ(link_.pairs[0].second, nullptr);
}

}  // namespace
}  // namespace rp::test
