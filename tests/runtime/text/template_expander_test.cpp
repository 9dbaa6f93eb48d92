#include "runtime/text/template_expander.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rp::runtime {
namespace {

// Answers the conditions it holds (by exact name) and the letters it holds; counts the conditions it was asked.
class Arguments : public TemplateArguments {
 public:
  std::set<std::u16string, std::less<>> trueConditions;
  std::map<char16_t, std::u16string> letters;
  mutable std::vector<std::u16string> asked;

  std::int32_t AnswerCondition(std::u16string_view name) const override {
    asked.emplace_back(name);
    return trueConditions.contains(name) ? 7 : 0;
  }
  std::optional<std::u16string_view> ArgumentValue(char16_t c) const override {
    const auto found = letters.find(c);
    if (found == letters.end()) {
      return std::nullopt;
    }
    return found->second;
  }
};

std::u16string Expand(std::u16string_view text, const Arguments& arguments) {
  std::u16string out;
  TemplateExpander().ExpandText(text, out, arguments);
  return out;
}

// Texts with every kind of code, and what they expand to with YES true, N "dw_1" and R "-1".
struct ExpansionCase {
  std::u16string_view text;
  std::u16string_view expected;
};
constexpr ExpansionCase kExpansionCases[] = {
    {u"$N.row=$R;", u"dw_1.row=-1;"},
    {u"cost $$5 colour $#cc0033", u"cost $5 colour #cc0033"},
    {u"unset [$Q] [$S]", u"unset [] []"},
    {u"ends in $", u"ends in $"},
    {u"a#if YES b#eif c", u"ab c"},
    {u"a#if NO b#eif c", u"a c"},
    {u"#if NO$N.x = 1;#eif#if YES$N.y = 2;#eif", u"dw_1.y = 2;"},  // the name ends where letters end
    {u"#if YES one\ntwo#eif three", u"one\ntwo three"},            // an inline conditional may span lines
    {u"x\n#ifdef YES\nkept $N\n#endif\ny\n", u"x\nkept dw_1\ny\n"},
    {u"x\n  #ifdef NO\ndropped #if YES inner#eif\n  #endif\ny", u"x\ny"},
    {u"#ifdef YES\n#if NO a#eif#if YES b#eif\n#endif", u"b\n"},
    {u"body #es trailing comment", u"body "},
    {u"stray #eif and\n#endif\nend", u"stray  and\nend"},  // ends without a beginning stand for nothing
    {u"#if YES unclosed", u"unclosed"},
    {u"#ifdef YES\nunclosed block", u"unclosed block"},
    {u"#iffy #ifdefx", u"#iffy #ifdefx"},  // not codes: no blank after the keyword
};

Arguments CaseArguments() {
  Arguments arguments;
  arguments.trueConditions = {u"YES"};
  arguments.letters = {{u'N', u"dw_1"}, {u'R', u"-1"}};
  return arguments;
}

TEST(TemplateExpander, ReplacesArgumentsAndKeepsConditionalTextOnlyWhenTrue) {
  const Arguments arguments = CaseArguments();
  for (const auto& c : kExpansionCases) {
    EXPECT_EQ(Expand(c.text, arguments), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// A section is read once and expanded many times: every expansion asks the answers and arguments of its own call,
// as the same text expanded on its own does.
TEST(TemplateExpander, ASectionExpandedAgainTakesTheAnswersOfEachCall) {
  for (const auto& c : kExpansionCases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const std::u16string templateText = u"#s Before x #es\n#s Case\n" + std::u16string(c.text) + u"\n#es\n";
    TemplateExpander expander;
    Arguments first = CaseArguments();
    Arguments second;
    second.trueConditions = {u"NO"};
    second.letters = {{u'N', u"other"}, {u'S', u"s"}};
    for (int round = 0; round < 2; ++round) {
      for (const Arguments* arguments : {&first, &second, &first}) {
        std::u16string section = u"kept:";
        ASSERT_TRUE(expander.ExpandSection(templateText, u"Case", section, *arguments));
        const std::u16string body = templateText.substr(templateText.find(u"Case\n") + 5);
        EXPECT_EQ(section, u"kept:" + Expand(body, *arguments));
      }
    }
    // What a section asks, in order, is what its text asks.
    Arguments counted = CaseArguments();
    std::u16string ignored;
    expander.ExpandSection(templateText, u"Case", ignored, counted);
    Arguments direct = CaseArguments();
    Expand(templateText.substr(templateText.find(u"Case\n") + 5), direct);
    EXPECT_EQ(counted.asked, direct.asked);
  }
}

TEST(TemplateExpander, AsksNoConditionInsideDroppedText) {
  Arguments arguments;
  EXPECT_EQ(Expand(u"#ifdef OUTER\n#if INNER x#eif\n#endif\n", arguments), u"");
  EXPECT_EQ(arguments.asked, std::vector<std::u16string>{u"OUTER"});
}

TEST(TemplateExpander, FindsSectionsByNameInOneAndManyLines) {
  const std::u16string_view templateText =
      u"Commentary: #s is how a section starts; $N is the name.\r\n"
      u"#s QueryModeOn $N.bIsQueryMode=true; #es\r\n"
      u"#s CellControlId ID=\"$N_$R_$C\" #es\r\n"
      u"#s Setup\r\n"
      u"var $N;\r\n"
      u"#ifdef HOSTED\r\n"
      u"hosted($N);\r\n"
      u"#endif\r\n"
      u"#es // Setup\r\n"
      u"between sections\r\n"
      u"#s Empty\r\n"
      u"#es\r\n";
  Arguments arguments;
  arguments.letters = {{u'N', u"dw"}, {u'R', u"0"}, {u'C', u"2"}};
  TemplateExpander expander;
  const struct {
    std::u16string_view section;
    bool hosted;
    std::optional<std::u16string_view> expected;
  } cases[] = {
      {u"QueryModeOn", false, u" dw.bIsQueryMode=true; "},
      {u"CellControlId", false, u" ID=\"dw_0_2\" "},
      {u"Setup", false, u"var dw;\r\n"},
      {u"Setup", true, u"var dw;\r\nhosted(dw);\r\n"},
      {u"Empty", false, u""},
      {u"setup", false, std::nullopt},  // names compare exactly
      {u"Missing", false, std::nullopt},
      {u"", false, std::nullopt},
  };
  for (const auto& c : cases) {
    arguments.trueConditions.clear();
    if (c.hosted) {
      arguments.trueConditions.insert(u"HOSTED");
    }
    std::u16string out = u"<";
    EXPECT_EQ(expander.ExpandSection(templateText, c.section, out, arguments), c.expected.has_value());
    EXPECT_EQ(out, u"<" + std::u16string(c.expected.value_or(u""))) << std::string(c.section.begin(), c.section.end());
  }
}

TEST(TemplateExpander, ReindexesWhenGivenAnotherTemplate) {
  TemplateExpander expander;
  const Arguments arguments;
  std::u16string out;
  const std::u16string first = u"#s A one #es\n";
  const std::u16string second = u"#s B two #es\n";
  EXPECT_TRUE(expander.ExpandSection(first, u"A", out, arguments));
  EXPECT_FALSE(expander.ExpandSection(second, u"A", out, arguments));
  EXPECT_TRUE(expander.ExpandSection(second, u"B", out, arguments));
  EXPECT_EQ(out, u" one  two ");
}

TEST(TemplateExpander, ExpandsLargeAndHostileTemplatesInLinearTime) {
  // Many sections, deep unclosed nesting and a flood of codes: one pass each, nothing recursive.
  std::u16string templateText;
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "S" + std::to_string(i);
    templateText += u"#s " + std::u16string(name.begin(), name.end()) + u" body #es\n";
  }
  std::u16string nested;
  for (int i = 0; i < 200000; ++i) {
    nested += u"#if X $$#ifdef";
  }
  Arguments arguments;
  arguments.trueConditions = {u"X"};
  std::u16string out;
  TemplateExpander expander;
  expander.ExpandText(nested, out, arguments);
  EXPECT_EQ(out.size(), 200000u * 7);  // "$" and "#ifdef", which is text in mid-line
  out.clear();
  EXPECT_TRUE(expander.ExpandSection(templateText, u"S19999", out, arguments));
  EXPECT_EQ(out, u" body ");
}

}  // namespace
}  // namespace rp::runtime
