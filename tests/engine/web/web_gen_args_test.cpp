// The generation arguments: browser identity and its HTML switches, script URLs, names, and which arguments mark
// the instance with their page number.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/web/template_args.h"
#include "engine/web/web_gen_args.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

std::unique_ptr<RPInstance> Make(std::string_view htmlgen = "", std::string_view htmltable = "") {
  const std::string text =
      "release 11.5;\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"50\" name=id)\n"
      "htmltable(" +
      std::string(htmltable) + ")\nhtmlgen(" + std::string(htmlgen) + ")\n";
  Compiled compiled = Compile(text);
  EXPECT_NE(compiled.instance, nullptr) << compiled.error;
  return std::move(compiled.instance);
}

struct Identity {
  bool ie, netscape, opera;
  int version;
  bool script40, styleSheet, html40, script;
};

TEST(WebGenArgs, RecognisesTheBrowserAndSetsItsSwitches) {
  struct Case {
    const char* agent;
    Identity expected;
  };
  // Without a browser the property defaults stand: no style sheet, no HTML 4.0, script on.
  const Case cases[] = {
      {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", {true, false, false, 6, true, true, true, true}},
      {"Mozilla/4.0 (compatible; MSIE 3.02; Windows 95)", {true, false, false, 3, false, true, false, true}},
      {"Mozilla/2.0 (compatible; MSIE 2.0)", {true, false, false, 2, false, false, false, false}},
      {"Mozilla/4.0 (compatible; Opera 7.0)", {false, false, true, 7, false, false, false, true}},
      {"Mozilla/4.0 (compatible; MSIE 6.0; Opera 7.0)", {false, false, true, 7, false, false, false, true}},
      {"Mozilla/5.0 (Windows; U) Netscape/7.1", {false, true, false, 7, true, true, true, true}},
      {"Mozilla/5.0 (X11)", {false, true, false, 6, true, true, true, true}},
      {"Mozilla/4.7 (X11; I)", {false, true, false, 4, true, true, false, true}},
      {"Mozilla/3.0 (Win95; I)", {false, true, false, 3, false, false, false, true}},
      {"Mozilla/4.7 [en]", {false, false, false, 0, false, false, false, true}},
      {"Opera/9.0 (Windows NT 5.1)", {false, false, false, 0, false, false, false, true}},
      // Versions past the rules' ranges leave the switches as the properties set them.
      {"Mozilla/4.0 (compatible; MSIE 10.0; Windows NT 6.1)", {true, false, false, 10, false, false, false, true}},
      {"Mozilla/5.0 (X11) Netscape/10.0", {false, true, false, 10, false, false, false, true}},
  };
  for (const Case& c : cases) {
    auto instance = Make("browser=\"" + std::string(c.agent) + "\"");
    ASSERT_NE(instance, nullptr);
    RPHTMLGenArgs args(*instance, false);
    const Identity got{args.isInternetExplorer, args.isNetscape,    args.isOpera, args.browserVersion,
                       args.javaScript40,       args.useStyleSheet, args.html40,  args.generateJavaScript};
    const Identity& e = c.expected;
    EXPECT_EQ(got.ie, e.ie) << c.agent;
    EXPECT_EQ(got.netscape, e.netscape) << c.agent;
    EXPECT_EQ(got.opera, e.opera) << c.agent;
    EXPECT_EQ(got.version, e.version) << c.agent;
    EXPECT_EQ(got.script40, e.script40) << c.agent;
    EXPECT_EQ(got.styleSheet, e.styleSheet) << c.agent;
    EXPECT_EQ(got.html40, e.html40) << c.agent;
    EXPECT_EQ(got.script, e.script) << c.agent;
  }
}

TEST(WebGenArgs, AnUnknownBrowserWithVersion40WritesHtml40) {
  auto instance = Make("htmlVersion=\"4.0\"");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenArgs args(*instance, false);
  EXPECT_TRUE(args.html40 && args.useStyleSheet && args.javaScript40 && args.generateJavaScript);
  auto netscape = Make("htmlVersion=\"4.0\" browser=\"Mozilla/3.0 (X11)\"");
  ASSERT_NE(netscape, nullptr);
  EXPECT_FALSE(RPHTMLGenArgs(*netscape, false).html40);  // a recognised browser decides alone
}

TEST(WebGenArgs, NamesAndScriptUrls) {
  auto instance = Make(
      "objectName=\"my-pane\" resourceBase=\"http://h/js\" commonJSFile=\"c.js\" "
      "dateJSFile=\"http://cdn//d.js\" numberJSFile=\"/n.js\"");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenArgs args(*instance, false);
  EXPECT_EQ(args.objectName, u"my_pane");
  struct Case {
    std::int32_t (RPWebGenArgs::*make)();
    std::int32_t status;
    std::u16string url;
  };
  const Case cases[] = {
      {&RPWebGenArgs::MakeCommonJSUrl, 0, u"http://h/js/c.js"},
      {&RPWebGenArgs::MakeDateJSUrl, 0, u"http://cdn//d.js"},  // a "//" name stands alone
      {&RPWebGenArgs::MakeNumberJSUrl, 0, u"http://h/js/n.js"},
      {&RPWebGenArgs::MakeStringJSUrl, kNoScriptFile, u"unchanged"},
  };
  for (const Case& c : cases) {
    args.lastUrl = u"unchanged";
    EXPECT_EQ((args.*c.make)(), c.status);
    EXPECT_EQ(args.lastUrl, c.url);
  }
  std::u16string url;
  EXPECT_EQ(args.MakeResourceUrl(u"pic.png", url, 8), kUrlDoesNotFit);
  EXPECT_EQ(args.MakeResourceUrl(u"pic.png", url, 64), 0);
  EXPECT_EQ(url, u"http://h/js/pic.png");
  EXPECT_EQ(RPHTMLGenArgs(*Make(), false).objectName, u"htmlrp");
}

TEST(WebGenArgs, OnlyAPageHandedOutStampsTheInstance) {
  auto instance = Make();
  ASSERT_NE(instance, nullptr);
  const std::uint32_t page = RPHTMLGenArgs(*instance, true).uniqueNumber;
  EXPECT_EQ(instance->webPageNumber, page);
  const std::uint32_t other = RPHTMLGenArgs(*instance, false).uniqueNumber;  // a text export, a drop-down list
  EXPECT_NE(other, page);
  EXPECT_EQ(instance->webPageNumber, page);
}

TEST(WebGenArgs, PagingStateComesFromTheGeneratorWords) {
  auto instance = Make("pageSize=\"5\"");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenRuntime& words = *instance->generators->htmlGen->runtime;
  words.keptBlock = u"node";
  {
    RPHTMLGenArgs args(*instance, false);
    EXPECT_EQ(args.firstRow, 0);  // -1: no page yet, and the kept block is dropped
    EXPECT_EQ(args.pageSize, 5);
  }
  EXPECT_FALSE(words.keptBlock.has_value());
  EXPECT_EQ(words.cachedPageSize, 5);
  words.firstRow = 10;
  words.firstRowCopy = 5;
  words.cachedPageSize = 3;
  RPHTMLGenArgs args(*instance, false);
  EXPECT_EQ(args.firstRow, 10);
  EXPECT_EQ(args.pagingState1, 5);
  EXPECT_EQ(args.pageSize, 3);
}

TEST(TemplateArgs, AnswersConditionsAndArguments) {
  auto instance = Make("objectName=\"pane\" clientEvents=\"0\"");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenArgs gen(*instance, false);
  RPHTMLTemplateArgs args(&gen);
  struct Condition {
    const char* name;
    std::int32_t answer;
  };
  const Condition conditions[] = {{"DynamicEventHook", 0}, {"NOTHOSTEDWEB$N.dataForm", 1},
                                  {"notxmlevents", 0},     {"CLIENTVALIDATION", 1},
                                  {"NOTTREEVIEW", 1},      {"UNKNOWN", 0},
                                  {"AUTOSELECT", 0}};
  for (const Condition& c : conditions) EXPECT_EQ(args.AnswerCondition(U(c.name)), c.answer) << c.name;

  auto value = [&](char16_t c) { return std::u16string(args.ArgumentValue(c).value_or(u"<none>")); };
  EXPECT_EQ(value(u'R'), u"-1");
  EXPECT_EQ(value(u'C'), u"-1");
  EXPECT_EQ(value(u'G'), u"no_name");
  EXPECT_EQ(value(u'5'), u"false");
  EXPECT_EQ(value(u'N'), u"pane");
  EXPECT_EQ(value(u'A'), u"<none>");
  EXPECT_EQ(value(u'?'), u"<none>");
  rpInitObjectInfo(args, 4, 2, u"price", 9);
  args.booleans[1] = true;
  EXPECT_EQ(value(u'R') + value(u'C') + value(u'G') + value(u'I') + value(u'6'), u"42price9true");

  runtime::TemplateExpander expander;
  std::u16string out;
  ASSERT_TRUE(
      expander.ExpandSection(u"#s Cell ID=\"$N_$R_$C\" $$#if CLIENTEVENTS on#eif$# #es\r\n", u"Cell", out, args));
  EXPECT_EQ(out, u" ID=\"pane_4_2\" $# ");
}

// A page asks the same names for every object: answered again and again, among more names than a page uses, in
// any case, after every reset of the object's values, each name keeps its first answer; and the reset leaves
// every value of the object before it behind.
TEST(TemplateArgs, NamesAskedAgainAnswerAsAtFirstAndAResetForgetsTheObject) {
  auto instance = Make("objectName=\"pane\" clientEvents=\"0\"");
  ASSERT_NE(instance, nullptr);
  RPHTMLGenArgs gen(*instance, false);
  RPHTMLTemplateArgs args(&gen);
  const std::pair<const char*, std::int32_t> names[] = {
      {"CLIENTVALIDATION", 1}, {"NOTTREEVIEW", 1},  {"TREEVIEW", 0},         {"notxmlevents", 0}, {"UNKNOWN", 0},
      {"NOTHOSTEDWEB", 1},     {"HOSTEDWEB", 0},    {"XMLWEB", 0},           {"NOTXMLWEB", 1},    {"INPUTFORM", 0},
      {"AUTOSELECT", 0},       {"clientevents", 0}, {"NOTJAVASCRIPT40x", 1}, {"Inputformx", 0}};
  for (int round = 0; round < 3; ++round) {
    for (const auto& [name, answer] : names) {
      EXPECT_EQ(args.AnswerCondition(U(name)), answer) << name << " round " << round;
    }
    rpInitObjectInfo(args, round, -1, u"o", 0);
  }
  args.autoSelect = true;
  EXPECT_EQ(args.AnswerCondition(u"AUTOSELECT"), 1) << "a value of the object, not of the name";

  const auto values = [&] {
    std::u16string all;
    for (const char16_t c : std::u16string_view(u"0123456789ABCDEGISRN")) {
      all += std::u16string(1, c) + u"=" + std::u16string(args.ArgumentValue(c).value_or(u"<none>")) + u" ";
    }
    return all + (args.AnswerCondition(u"AUTOSELECT") != 0 ? u"autoselect" : u"");
  };
  rpInitObjectInfo(args, 3, 4, u"first", 5);
  const std::u16string fresh = values();
  args.action = u"act";
  args.body = u"body";
  args.displayFormat = u"0.00";
  args.editFormat = u"#";
  args.autoSelect = true;
  args.numbers = {1, 2, 3, 4, 5};
  args.booleans = {true, true, true, true, true};
  args.text = u"text";
  rpInitObjectInfo(args, 3, 4, u"first", 5);
  EXPECT_EQ(values(), fresh);
  EXPECT_EQ(fresh,
            u"0=-1 1=-1 2=-1 3=-1 4=-1 5=false 6=false 7=false 8=false 9=false A=<none> B=<none> C=4 D=<none> "
            u"E=<none> G=first I=5 S=<none> R=3 N=pane ");
}

}  // namespace
}  // namespace rp::testing
