/*
 * Takes the generator, export and import settings of a definition through their whole life: read
 * from clauses, described, modified, written back and compiled again. The fixture compiles one
 * definition that holds every settings clause, and its tests talk to that instance through request
 * strings, as a host would. The free-standing tests compile their own small definitions for clause
 * order, refusals, missing records and the copying between the two instances of a crosstab. The
 * check that recurs is the round trip: the written text must compile, and the instance made from
 * it must write the same text again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/compile.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "engine/core/syntax_output.h"
#include "engine/core/template_lists.h"
#include "runtime/syntax/tokenizer.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;
using testing::Write;

// Compiles without any settings clause, so a refusal in these tests can be put down to the clause
// appended to it. The closing line break lets that clause start on a line of its own. As a raw
// literal it ends at the first closing parenthesis that is directly followed by a double quote, so
// the text must not contain that pair.
constexpr std::string_view kHead = R"(release 11.5;
recordpane(units=1 processing=0)
detail(height=60)
table(column=(type=char(10) name=a dbname="t.a") retrieve="select a from t")
)";

// Every settings clause, each attribute set once.
constexpr std::string_view kSettings =
    R"(htmltable(border="1" cellPadding="2" cellSpacing="0" generateCSS="1" noWrap="0" width="640" styleSheet="td { }")
htmlgen(browser="Firefox" clientComputedFields="1" clientEvents="0" clientFormatting="1" clientScriptable="0" clientValidation="1" commonJSFile="common.js" dateJSFile="date.js" encodeSelfLinkArgs="1" firstOnPage="0" generateDDRPFrames="1" generateJavaScript="1" htmlVersion="4.0" netscapeLayers="0" numberJSFile="number.js" objectName="orders" pageSize="20" pagingMethod=1 resourceBase="/res" selfLink="page.html" selfLinkArgs="a='1'|b='2'" stringJSFile="string.js" tabIndexBase="10" userJSFile="user.js")
xhtmlgen(browser="Chrome") cssgen(publishPath="/css" resourceBase="/rc" sessionSpecific="1")
xmlgen(publishPath="/xml" resourceBase="/rx" inline="0" paging=3)
xsltgen(publishPath="/xsl" resourceBase="/rs")
jsgen(publishPath="/js" resourceBase="/rj")
export.xml(useTemplate="orders" headGroups="0" includewhitespace="1" metadatatype=1 savemetadata=0 template=(name="orders" comment="first" encoding="UTF-8" publicid="p" systemid="s" internalsubset="i" xml="<a/>" options="o") template=(name="second" xml="<b/>"))
import.xml(useTemplate="second" trace=yes tracefile="trace.log")
export.pdf(method=1 distill.customPostScript="1	some text" xslfop.print="0")
export.xhtml(useTemplate="page" template=(name="page" comment="c" xhtml="<p/>") template=(xhtml="<q/>"))
)";

std::string Definition(std::string_view settings) {
  return std::string(kHead) + std::string(settings);
}

// Holds one compiled instance that the helpers query and change. GoogleTest builds a new fixture
// for each test, so a modify in one test is not seen by the next, but within a test the changes
// add up.
class Settings : public ::testing::Test {
 protected:
  // The ASSERT leaves only this function. When the compile fails during SetUp, GoogleTest skips
  // the test body; when a test calls Load itself, the body runs on with the instance it had
  // before.
  void Load(std::string_view settings) {
    auto compiled = Compile(Definition(settings));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = std::move(compiled.instance);
  }
  void SetUp() override { Load(kSettings); }

  std::string Describe(std::string_view request) const {
    auto answer = instance_->presentation->DescribeRequest(U(request));
    return answer ? A(*answer) : std::string("<none>");
  }
  // "" when applied, else the error text.
  std::string Modify(std::string_view request) const {
    // The method can be const because the change is made in the object that instance_ points to,
    // not in the fixture.
    auto error = instance_->presentation->ModifyRequest(U(request));
    return error ? A(*error) : std::string();
  }
  // The settings clauses of the written definition: everything from the first settings clause on.
  std::string WrittenSettings() const {
    // Relies on htmltable being the first settings clause in the written text. A definition
    // without that clause gives an empty string here, even if other settings clauses are written.
    const std::string text = Write(*instance_);
    const std::size_t at = text.find("htmltable(");
    return at == std::string::npos ? std::string() : text.substr(at);
  }

  // Owned by the fixture. It is null until Load succeeds, and a test may move a recompiled
  // instance into it so that the helpers then read that one.
  std::unique_ptr<RPInstance> instance_;
};

// Several attributes may stand in one request, parted by blanks, and their answers come back
// joined by line breaks. An empty answer keeps its place: the three names ending in
// masterobjectname give "no", "no" and nothing, hence the trailing line break. One name that
// cannot be answered turns the whole reply into "!", even though htmlgen.browser would answer
// Firefox by itself.
TEST_F(Settings, DescribesEveryObjectsAttributes) {
  // Numbers in the clause come back as names where the attribute has them: pagingMethod=1 is
  // answered as Callback! and savemetadata=0 as MetaDataInternal!. Templates are counted from 1,
  // so template[3] is out of range in a list of two. A value that carries an expression behind a
  // tab is answered inside double quotes.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"recordpane.htmltable.border recordpane.htmltable.width recordpane.htmltable.nowrap", "1\n640\n0"},
      {"recordpane.htmlgen.browser recordpane.htmlgen.pagesize recordpane.htmlgen.userjsfile", "Firefox\n20\nuser.js"},
      {"recordpane.htmlgen.pagingmethod recordpane.htmlgen.selflink", "Callback!\npage.html"},
      {"recordpane.htmlgen.selflinkargs", "a='1'|b='2'"},
      {"recordpane.htmlgen.hostedweb recordpane.htmlgen.displayonly recordpane.htmlgen.masterobjectname", "no\nno\n"},
      {"recordpane.xhtmlgen.browser recordpane.cssgen.sessionspecific recordpane.cssgen.publishpath",
       "Chrome\n1\n/css"},
      {"recordpane.xmlgen.inline recordpane.xsltgen.resourcebase recordpane.jsgen.publishpath", "0\n/rs\n/js"},
      {"recordpane.export.xml.usetemplate recordpane.export.xml.headgroups", "orders\n0"},
      {"recordpane.export.xml.metadatatype recordpane.export.xml.savemetadata", "XMLSchema!\nMetaDataInternal!"},
      {"recordpane.export.xml.templatecount recordpane.export.xml.template[2].name", "2\nsecond"},
      {"recordpane.export.xml.template[1].encoding recordpane.export.xml.template[1].xml", "UTF-8\n<a/>"},
      {"recordpane.export.xml.template[2].comment", ""},
      {"recordpane.import.xml.usetemplate recordpane.import.xml.trace recordpane.import.xml.tracefile",
       "second\nyes\ntrace.log"},
      {"recordpane.export.pdf.method recordpane.export.pdf.xslfop.print", "XSLFOP!\n0"},
      {"recordpane.export.pdf.distill.custompostscript", "\"1\tsome text\""},
      {"recordpane.export.xhtml.templatecount recordpane.export.xhtml.template[1].xhtml", "2\n<p/>"},
      {"recordpane.export.xhtml.template[2].name recordpane.export.xhtml.usetemplate", "\npage"},
      // The style sheet is answered by the table-only generation: an object without objects writes its column
      // names as the table's one row, behind the style element of a page that generates CSS.
      {"recordpane.htmltable.stylesheet",
       "<STYLE ID=\"orders_stylesheet\" TYPE=\"text/css\">\r\n<!--\r\n-->\r\n</STYLE>\r\n\r\n<TR><TH>a</TH></TR>"},
      // Not answered: names the tables do not hold, a malformed or missing template and the run-time rows that
      // give no answer.
      {"recordpane.export.pdf.color", "!"},
      {"recordpane.export.xml.template[3].name", "!"},
      {"recordpane.export.xml.template[1].colour", "!"},
      {"recordpane.export.xml.template(", "!"},
      {"recordpane.htmlgen.rendergobsinzeroheightband recordpane.htmlgen.browser", "!"},
      {"recordpane.htmlgen.treeviewplusiconurl", "!"},
  };
  for (const auto& [request, answer] : cases) {
    EXPECT_EQ(Describe(request), answer) << request;
  }
}

TEST_F(Settings, ModifiesAndRefusesAsEachAttributeAllows) {
  // One step of the walk: the change to request, whether it must be taken, and then an attribute
  // to describe with the answer expected after the change.
  struct Case {
    std::string_view change;
    bool applied;
    std::string_view describe;
    std::string_view answer;
  };
  // The rows run in order on one instance and build on each other, so moving or removing one can
  // break those behind it. Method starts as 1, goes to Distill! and back by name, then to Distill!
  // by the number 0; the refused 2 and pdf! must leave that last value standing. Names are matched
  // without regard to case, as xslfop! is answered XSLFOP!.
  const Case cases[] = {
      {"recordpane.export.pdf.method=Distill!", true, "recordpane.export.pdf.method", "Distill!"},
      {"recordpane.export.pdf.method=xslfop!", true, "recordpane.export.pdf.method", "XSLFOP!"},
      {"recordpane.export.pdf.method=0", true, "recordpane.export.pdf.method", "Distill!"},
      {"recordpane.export.pdf.method=2", false, "recordpane.export.pdf.method", "Distill!"},
      {"recordpane.export.pdf.method=pdf!", false, "recordpane.export.pdf.method", "Distill!"},
      {"recordpane.export.pdf.xslfop.print=1", true, "recordpane.export.pdf.xslfop.print", "1"},
      {"recordpane.export.xml.metadatatype=xmldtd!", true, "recordpane.export.xml.metadatatype", "XMLDTD!"},
      {"recordpane.export.xml.metadatatype=3", false, "recordpane.export.xml.metadatatype", "XMLDTD!"},
      {"recordpane.export.xml.savemetadata=MetaDataExternal!", true, "recordpane.export.xml.savemetadata",
       "MetaDataExternal!"},
      {"recordpane.export.xml.headgroups='2'", true, "recordpane.export.xml.headgroups", "2"},
      {"recordpane.export.xml.headgroups=", false, "recordpane.export.xml.headgroups", "2"},
      {"recordpane.export.xml.usetemplate='second'", true, "recordpane.export.xml.usetemplate", "second"},
      // A plain name that no template bears is refused; a name with an expression is always taken.
      {"recordpane.export.xml.usetemplate='nothing'", false, "recordpane.export.xml.usetemplate", "second"},
      {"recordpane.export.xml.usetemplate='x\tif(1=1,~'a~',~'b~')'", true, "recordpane.export.xml.usetemplate",
       "\"x\tif(1=1,'a','b')\""},
      {"recordpane.export.xml.template='x'", false, "recordpane.export.xml.templatecount", "2"},
      {"recordpane.export.xml.templatecount=5", false, "recordpane.export.xml.templatecount", "2"},
      {"recordpane.export.xhtml.usetemplate='page'", true, "recordpane.export.xhtml.usetemplate", "page"},
      {"recordpane.export.xhtml.usetemplate='missing'", false, "recordpane.export.xhtml.usetemplate", "page"},
      {"recordpane.export.xhtml.template='x'", false, "recordpane.export.xhtml.templatecount", "2"},
      {"recordpane.import.xml.usetemplate='orders'", true, "recordpane.import.xml.usetemplate", "orders"},
      {"recordpane.import.xml.usetemplate='missing'", false, "recordpane.import.xml.usetemplate", "orders"},
      {"recordpane.import.xml.trace=no", true, "recordpane.import.xml.trace", "no"},
      {"recordpane.import.xml.trace=maybe", false, "recordpane.import.xml.trace", "no"},
      {"recordpane.import.xml.tracefile='other.log'", true, "recordpane.import.xml.tracefile", "other.log"},
      {"recordpane.import.xml.tracefile=other", false, "recordpane.import.xml.tracefile", "other.log"},
      {"recordpane.htmltable.width=800", true, "recordpane.htmltable.width", "800"},
      {"recordpane.htmltable.stylesheet='x'", false, "recordpane.htmltable.border", "1"},
      {"recordpane.htmlgen.pagingmethod=XMLClientSide!", true, "recordpane.htmlgen.pagingmethod", "XMLClientSide!"},
      {"recordpane.htmlgen.pagingmethod=3", false, "recordpane.htmlgen.pagingmethod", "XMLClientSide!"},
      {"recordpane.htmlgen.browser='Lynx'", true, "recordpane.htmlgen.browser", "Lynx"},
      {"recordpane.htmlgen.displayonly=yes", true, "recordpane.htmlgen.displayonly", "yes"},
      {"recordpane.htmlgen.displayonly=perhaps", false, "recordpane.htmlgen.displayonly", "yes"},
      {"recordpane.htmlgen.masterobjectname='master'", true, "recordpane.htmlgen.masterobjectname", "master"},
      {"recordpane.htmlgen.masterobjectname=master", false, "recordpane.htmlgen.masterobjectname", "master"},
      {"recordpane.htmlgen.selflink='other.html'", true, "recordpane.htmlgen.selflink", "other.html"},
      {"recordpane.htmlgen.selflinkargs=\"c='3'\"", true, "recordpane.htmlgen.selflinkargs", "c='3'"},
      {"recordpane.htmlgen.selflinkargs=\"c=\"", false, "recordpane.htmlgen.selflinkargs", "c='3'"},
      {"recordpane.htmlgen.selflinkargs=5", false, "recordpane.htmlgen.selflinkargs", "c='3'"},
      {"recordpane.cssgen.publishpath='/other'", true, "recordpane.cssgen.publishpath", "/other"},
      {"recordpane.xhtmlgen.browser=yes", true, "recordpane.xhtmlgen.browser", "yes"},
      {"recordpane.xmlgen.paging=1", false, "recordpane.xmlgen.inline", "0"},
      {"recordpane.jsgen.colour=1", false, "recordpane.jsgen.publishpath", "/js"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Modify(c.change).empty(), c.applied) << c.change;
    // Checked after refusals too, which proves that a refused change has not left a half-applied
    // value. Where the refused attribute has no plain answer of its own, the row describes a
    // neighbour instead, such as border for stylesheet.
    EXPECT_EQ(Describe(c.describe), c.answer) << c.change;
  }
}

TEST_F(Settings, RunTimeRowsOfTheHtmlGeneratorAreNeverWritten) {
  // The reference is const, yet the run-time record behind its pointer can still be changed, which
  // the test uses to plant a value.
  const RPHTMLGenSettings& html = *instance_->generators->htmlGen;
  EXPECT_EQ(html.runtime->cachedPageSize, -1);
  // Any value other than -1 will do here; without it the reset checked below could not be told
  // from the initial state.
  html.runtime->cachedPageSize = 7;
  // Both assignments travel in one request, and the empty string says that both were applied.
  ASSERT_EQ(Modify("recordpane.htmlgen.pagesize=30 recordpane.htmlgen.rendergobsinzeroheightband=no"), "");
  EXPECT_EQ(html.runtime->cachedPageSize, -1);  // a new page size resets the generator's page word
  // The attribute and the field have opposite senses: rendering set to no means that skipping is
  // true.
  EXPECT_TRUE(html.runtime->skipZeroHeightBandObjects);
  ASSERT_EQ(Modify("recordpane.htmlgen.hostedweb=yes recordpane.htmlgen.treeviewplusiconurl='plus.png'"), "");
  // Read from the record directly, because describe gives no answer for this attribute although
  // modify accepts it.
  EXPECT_EQ(*html.runtime->treeViewPlusIconUrl, u"plus.png");
  const std::string written = WrittenSettings();
  EXPECT_EQ(written.find("hostedWeb"), std::string::npos);
  // Searches for the value rather than the keyword, so the icon would be noticed under whatever
  // name it was written.
  EXPECT_EQ(written.find("plus.png"), std::string::npos);
  // The page size set in the same request as a run-time row does reach the text, which shows that
  // the rows are told apart one by one and not by request.
  EXPECT_NE(written.find("pageSize=\"30\" pagingMethod=1 "), std::string::npos) << written;
}

TEST_F(Settings, WritesEveryClauseInItsOrderAndCompilesToTheSameText) {
  const std::string written = WrittenSettings();
  // Compared character by character, so the double blanks, the blank before a closing parenthesis
  // and the CR LF line ends all count. The order is that of the writer, not of the source: the
  // first template was read with its name in front but is written with comment first. The paging=3
  // given to xmlgen is read without complaint and does not appear in the output.
  const std::string_view expected =
      "htmltable(border=\"1\" cellPadding=\"2\" cellSpacing=\"0\" generateCSS=\"1\" noWrap=\"0\" width=\"640\"  "
      "styleSheet=\"td { }\" )\r\n"
      "htmlgen(browser=\"Firefox\" clientComputedFields=\"1\" clientEvents=\"0\" clientFormatting=\"1\" "
      "clientScriptable=\"0\" clientValidation=\"1\" commonJSFile=\"common.js\" dateJSFile=\"date.js\" "
      "encodeSelfLinkArgs=\"1\" firstOnPage=\"0\" generateDDRPFrames=\"1\" generateJavaScript=\"1\" "
      "htmlVersion=\"4.0\" netscapeLayers=\"0\" numberJSFile=\"number.js\" objectName=\"orders\" pageSize=\"20\" "
      "pagingMethod=1 resourceBase=\"/res\" selfLink=\"page.html\"  selfLinkArgs=\"a='1'|b='2'\" "
      "stringJSFile=\"string.js\" tabIndexBase=\"10\" userJSFile=\"user.js\" )\r\n"
      "xhtmlgen(browser=\"Chrome\" ) "
      "cssgen(publishPath=\"/css\" resourceBase=\"/rc\" sessionSpecific=\"1\" )\r\n"
      "xmlgen(publishPath=\"/xml\" resourceBase=\"/rx\" inline=\"0\" )\r\n"
      "xsltgen(publishPath=\"/xsl\" resourceBase=\"/rs\" )\r\n"
      "jsgen(publishPath=\"/js\" resourceBase=\"/rj\" )\r\n"
      "export.xml(useTemplate=\"orders\" headGroups=\"0\" includewhitespace=\"1\" metadatatype=1 savemetadata=0 "
      " template=(comment=\"first\" encoding=\"UTF-8\" internalsubset=\"i\" name=\"orders\" publicid=\"p\" "
      "systemid=\"s\" xml=\"<a/>\"options=\"o\" ) template=(name=\"second\" xml=\"<b/>\"))\r\n"
      "import.xml(useTemplate=\"second\"  trace=yes tracefile=\"trace.log\" )\r\n"
      "export.pdf(method=1 distill.customPostScript=\"1\tsome text\" xslfop.print=\"0\" )\r\n"
      "export.xhtml(useTemplate=\"page\"  template=(comment=\"c\" name=\"page\" xhtml=\"<p/>\") "
      "template=(xhtml=\"<q/>\"))\r\n";
  EXPECT_EQ(written, expected);

  auto again = Compile(Write(*instance_));
  ASSERT_TRUE(again.instance) << again.error;
  // This compares the whole definition, head included, whereas the comparison above covers just
  // the settings part.
  EXPECT_EQ(Write(*again.instance), Write(*instance_));
}

// Puts quotes, tildes, a backslash and unbalanced parentheses into quoted values and follows them
// through compile, describe, modify and write. If the writer failed to escape one of them, the
// text could end early or close its clause, and the second compile would fail or give another
// value.
TEST_F(Settings, HostileTextsSurviveTheWrittenForm) {
  // Long enough to show that a template name is carried whole through reading, describing and
  // writing.
  const std::string longName(600, 'n');
  const std::string hostile = "say ~\"hi~\" ~~ back\\slash ) (";  // escaped: say "hi" ~ back\slash ) (
  // Replaces the instance that SetUp compiled, so nothing of the full settings text is left in
  // this test.
  Load("export.xml(template=(name=\"" + hostile + "\" xml=\"<a b=~\"1~\"/>\"))\n" + "import.xml(tracefile=\"" +
       hostile + "\")\n" + "export.xhtml(template=(name=\"" + longName + "\" xhtml=\"~~\"))\n" +
       "htmlgen(objectName=\"" + hostile + "\" selfLinkArgs=\"a='~\"x~\"'\")\n" + "htmltable(styleSheet=\"" + hostile +
       "\")\n");
  // The same text after reading: a tilde before a quote or another tilde is dropped, while the
  // backslash is an ordinary character.
  const std::string plain = "say \"hi\" ~ back\\slash ) (";
  EXPECT_EQ(Describe("recordpane.export.xml.template[1].name"), plain);
  EXPECT_EQ(Describe("recordpane.export.xml.template[1].xml"), "<a b=\"1\"/>");
  EXPECT_EQ(Describe("recordpane.import.xml.tracefile"), plain);
  EXPECT_EQ(Describe("recordpane.export.xhtml.template[1].name"), longName);
  EXPECT_EQ(Describe("recordpane.htmlgen.selflinkargs"), "a='\"x\"'");
  // In a request the value stands in single quotes, so here it is the single quote that needs the
  // tilde. The stored text becomes 'quote' and ~, with its own quotes kept.
  ASSERT_EQ(Modify("recordpane.import.xml.tracefile='~'quote~' and ~~'"), "");

  const std::string written = Write(*instance_);
  auto again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error << "\n" << written;
  EXPECT_EQ(Write(*again.instance), written);
  // From here on Describe asks the recompiled instance, so the remaining checks cover what
  // survived the written form and not what the first compile stored.
  instance_ = std::move(again.instance);
  EXPECT_EQ(Describe("recordpane.import.xml.tracefile"), "'quote' and ~");
  EXPECT_EQ(Describe("recordpane.htmlgen.objectname"), plain);
  EXPECT_EQ(Describe("recordpane.htmlgen.selflinkargs"), "a='\"x\"'");
  EXPECT_EQ(Describe("recordpane.export.xhtml.template[1].xhtml"), "~");
}

// A "htmlgen(" clause may stand before the table clause: its self-link arguments are parsed into pairs all the same,
// their values waiting for the finishing pass, and a malformed text is refused as it is behind the table clause.
TEST(SettingsClauses, ParseSelfLinkArgumentsReadBeforeTheTable) {
  // Splits the head at the table clause so that another clause can be put between its two halves.
  // It depends on "table(" first occurring in kHead at that clause; an htmltable clause added
  // ahead of it would move the cut.
  const std::string head(kHead.substr(0, kHead.find("table(")));
  const std::string table(kHead.substr(kHead.find("table(")));
  // The value of b is an expression, string(2), and not a plain literal. That gives the finishing
  // pass something to compile, which the flag check at the end looks for.
  auto compiled = Compile(head + "htmlgen(selfLink=\"page.html\" selfLinkArgs=\"a='1'|b='string(2)'\")\n" + table);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const RPHTMLGenSettings* gen = rpGeneratorSettingsOf(*compiled.instance).htmlGen.get();
  ASSERT_TRUE(gen != nullptr && gen->selfLink != nullptr);
  // The pairs keep the order of the text, a before b, and later lines index them by position. The
  // ASSERT stops the test before it could reach past a shorter list.
  ASSERT_EQ(gen->selfLink->pairs.size(), 2u);
  EXPECT_EQ(gen->selfLink->pairs[0].first, u"a");
  EXPECT_EQ(gen->selfLink->pairs[1].first, u"b");
  ASSERT_TRUE(gen->selfLink->pairs[1].second != nullptr);
  // While a value waits for the finishing pass its node carries this flag; once the value has been
  // compiled the flag must be gone.
  EXPECT_FALSE(gen->selfLink->pairs[1].second->flags.Has(ExprNodeFlag::LiteralPlaceholder)) << "compiled at the end";
  EXPECT_FALSE(Compile(head + "htmlgen(selfLinkArgs=\"a=\")\n" + table).instance);
}

TEST(SettingsClauses, RefuseWhatTheyDoNotHold) {
  // Each clause is compiled by itself, so one refusal cannot hide that another clause was
  // accepted. Being changeable at run time does not make an attribute valid here: hostedWeb and
  // displayOnly can be modified but are refused in a clause. In the same way templatecount can be
  // described but not set.
  const std::string_view refused[] = {
      "htmlgen(hostedWeb=\"1\")",                        // a run-time row
      "htmlgen(displayOnly=\"1\")",                      // likewise
      "htmlgen(pagingMethod=)",                          // no number
      "htmlgen(selfLinkArgs=\"a=\")",                    // pairs that do not parse
      "htmltable(styleSheet=td)",                        // a plain text needs quotes
      "jsgen(colour=\"1\")",                             // not in the table
      "xmlgen(paging=)",                                 //
      "export.xml(templatecount=1)",                     //
      "export.xml(useTemplate=\"a\" bogus=\"1\")",       // an error right before ")" still fails
      "export.xml(metadatatype=)",                       //
      "export.xml(template=(name=\"a\" colour=\"b\"))",  // an incomplete template group
      "export.xml(template=(name=\"a\")",                // no ")" behind the group
      "export.xhtml(templatecount=1)",                   //
      "export.xhtml(template=(xml=\"x\"))",              // not an XHTML template text
      "import.xml(trace=maybe)",                         //
      "import.xml(tracefile=name)",                      //
      "export.pdf(method=)",                             //
      "export.pdf(print=\"1\")",                         //
  };
  for (std::string_view clause : refused) {
    auto compiled = Compile(Definition(std::string(clause) + "\n"));
    EXPECT_FALSE(compiled.instance) << clause;
    // A refusal must also bring a message, since that text is what tells the caller why no
    // instance came back.
    EXPECT_FALSE(compiled.error.empty()) << clause;
  }
}

TEST(SettingsClauses, AreWrittenOnlyOnceTheirRecordsExist) {
  // An empty clause is enough to create its record, and the writer goes by the record: jsgen() is
  // written although it holds no value.
  auto compiled = Compile(Definition("jsgen()\n"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  std::string written = Write(instance);
  EXPECT_NE(written.find("jsgen()\r\n"), std::string::npos);
  // This search would also hit xhtmlgen(, so it shows both clauses to be missing.
  EXPECT_EQ(written.find("htmlgen("), std::string::npos);
  // A known attribute whose record does not exist answers "?", in contrast to the "!" given for a
  // name that is not answered at all.
  EXPECT_EQ(A(*instance.presentation->DescribeRequest(u"recordpane.htmlgen.browser")), "?");
  // The optional holds an error text, so having a value means refusal: a modify does not create
  // the missing record.
  EXPECT_TRUE(instance.presentation->ModifyRequest(u"recordpane.htmlgen.browser='x'").has_value());

  instance.presentation->EnsureHelperObjects();
  instance.presentation->EnsureHelperObjects();  // the second call makes nothing
  written = Write(instance);
  // The clauses as they look when their records were made without any text. Values held as plain
  // numbers are written even at their default, such as pagingMethod=0 and metadatatype=0, while
  // attributes that were never set leave no trace.
  const std::string_view clauses[] = {"htmltable()\r\n",      "htmlgen(pagingMethod=0 )\r\n",
                                      "xhtmlgen() cssgen()",  "xmlgen()\r\n",
                                      "xsltgen()\r\njsgen()", "export.xml(metadatatype=0 savemetadata=0 )\r\n",
                                      "import.xml()\r\n",     "export.pdf(method=0 )\r\nexport.xhtml()\r\n"};
  std::size_t at = 0;
  for (std::string_view clause : clauses) {
    // Each search starts behind the previous hit, so the loop proves the order of the clauses as
    // well as their presence. A clause written too early would not be found.
    const std::size_t found = written.find(clause, at);
    ASSERT_NE(found, std::string::npos) << clause << "\n" << written;
    at = found + clause.size();
  }
  // With the record in place a yes/no row has a real default and answers no, whereas headgroups,
  // which holds nothing yet, still answers "?".
  EXPECT_EQ(A(*instance.presentation->DescribeRequest(u"recordpane.htmlgen.hostedweb")), "no");
  EXPECT_EQ(A(*instance.presentation->DescribeRequest(u"recordpane.export.xml.headgroups")), "?");
  EXPECT_EQ(A(*instance.presentation->DescribeRequest(u"recordpane.export.xhtml.template")), "?!");
  // Clauses without any attributes have to be readable too, or a definition written after the
  // helper objects were made could not be compiled again.
  auto again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error;
  EXPECT_EQ(Write(*again.instance), written);
}

TEST(SettingsClauses, AttributeNamesListTheListedKeywords) {
  auto compiled = Compile(Definition(""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // The names come as one text parted by tabs. Searching with a tab on both sides matches whole
  // names only; the last name searched for has just the leading tab, so it would also match at the
  // end of the list.
  const std::string names = A(*compiled.instance->presentation->DescribeRequest(u"recordpane.attributes"));
  for (std::string_view name :
       {"\thtmltable.border\t", "\thtmlgen.hostedweb\t", "\texport.xml.templatecount\t", "\timport.xml.tracefile\t",
        "\texport.pdf.distill.custompostscript\t", "\txsltgen.resourcebase"}) {
    EXPECT_NE(names.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(names.find("htmlgen.displayonly"), std::string::npos);  // not listed
  // The list has an order of its own. Here export.pdf comes before cssgen, while the written
  // definition puts cssgen ahead of the export clauses.
  EXPECT_LT(names.find("htmlgen."), names.find("export.xml."));
  EXPECT_LT(names.find("export.pdf."), names.find("cssgen."));
}

TEST(SettingsClauses, ImportTakesTheExportTemplatesAndTraceDefaults) {
  // The clauses are placed so that import.xml is read both before and after export.xml. The second
  // import clause adds the trace flag and has to leave alone the file name that the first one set.
  auto compiled = Compile(Definition(
      "import.xml(tracefile=\"t.log\")\nexport.xml(template=(name=\"a\" xml=\"<a/>\"))\nimport.xml(trace=yes)\n"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const RPTemplateLists& lists = *compiled.instance->templates;
  EXPECT_TRUE(lists.importTrace);
  EXPECT_EQ(lists.traceFileName, u"t.log");  // a clause without tracefile= keeps the name
  // No import clause names a template, so the one found here can only come from the export.xml
  // clause.
  ASSERT_EQ(lists.importList->templates.size(), 1U);
  EXPECT_EQ(*lists.importList->templates[0].name, u"a");
  auto cleared = Compile(Definition("import.xml(trace=yes)\nimport.xml()\n"));
  ASSERT_TRUE(cleared.instance) << cleared.error;
  EXPECT_FALSE(cleared.instance->templates->importTrace);  // a clause without trace= clears the flag
}

TEST(SettingsClauses, CrosstabSecondInstanceGetsItsOwnCopies) {
  // Two compiles of the same text give two independent instances with equal values, so any
  // difference found later was made by the modifies below.
  auto first = Compile(Definition(kSettings));
  auto second = Compile(Definition(kSettings));
  ASSERT_TRUE(first.instance && second.instance);
  // The text was compiled with processing=0, so the style is set by hand. Just the first instance
  // is switched; the second takes part through the context alone.
  first.instance->presentationStyle = PresentationStyle::Crosstab;
  RPSettingsObjects& objects = first.instance->presentation->SettingsObjects();

  // Calls one settings object directly instead of sending a request string, because the test has
  // to supply the second instance in the context itself. The value starts with the equals sign, as
  // the tokenizer is handed over at the point behind the attribute name.
  auto modify = [&](std::u16string_view prefix, std::u16string_view attribute, std::u16string_view value) {
    runtime::Tokenizer tokens{std::u16string(value)};
    RPModifyContext context;
    context.tokenizer = &tokens;
    context.instance = first.instance.get();
    context.crosstabSecond = second.instance.get();
    const RPAnswer result = objects.Find(prefix)->Modify(context, attribute);
    // For htmlgen a change that is done must raise the flag and a refused one must not. For
    // another prefix the right side is always true, so the line simply demands success. The flag
    // does not promise a copy: it is expected for resourcebase as well, whose value stays /res in
    // the second instance.
    EXPECT_EQ(result == RPAnswer::Done, context.crosstabSecondChanged || prefix != u"htmlgen") << A(attribute);
    return result;
  };
  ASSERT_EQ(modify(u"htmltable", u"width", u"='800'"), RPAnswer::Done);
  ASSERT_EQ(modify(u"htmlgen", u"browser", u"='Lynx'"), RPAnswer::Done);
  ASSERT_EQ(modify(u"htmlgen", u"resourcebase", u"='/mine'"), RPAnswer::Done);
  ASSERT_EQ(modify(u"htmlgen", u"masterobjectname", u"='m'"), RPAnswer::Done);
  ASSERT_EQ(modify(u"htmlgen", u"displayonly", u"=yes"), RPAnswer::Done);
  ASSERT_EQ(modify(u"htmlgen", u"rendergobsinzeroheightband", u"=no"), RPAnswer::Done);

  const RPGeneratorSettings& mine = *first.instance->generators;
  const RPGeneratorSettings& theirs = *second.instance->generators;
  EXPECT_EQ(theirs.htmlTable->width->source, u"800");
  // Compares the pointers, not the texts, which are both 800. If the two instances shared one
  // value, a later change to either would show in the other.
  EXPECT_NE(theirs.htmlTable->width, mine.htmlTable->width);  // a copy of its own
  EXPECT_EQ(theirs.htmlGen->browser->source, u"Lynx");
  // The first instance now holds /mine, so the old /res shows that this attribute stays private to
  // the instance that was modified.
  EXPECT_EQ(theirs.htmlGen->resourceBase->source, u"/res");  // not copied
  EXPECT_EQ(*theirs.htmlGen->runtime->masterObjectName, u"m");
  EXPECT_TRUE(theirs.htmlGen->runtime->displayOnly);
  EXPECT_FALSE(theirs.htmlGen->runtime->skipZeroHeightBandObjects);  // not copied
  EXPECT_TRUE(mine.htmlGen->runtime->skipZeroHeightBandObjects);

  // A refused run-time change leaves both instances as they were.
  EXPECT_EQ(modify(u"htmlgen", u"displayonly", u"=perhaps"), RPAnswer::Refused);
  // The earlier yes is still there, so the refused word neither cleared the flag nor reached the
  // second instance.
  EXPECT_TRUE(theirs.htmlGen->runtime->displayOnly);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(SettingsClauses, TheExampleDefinitionCompilesAndWritesItselfBack) {
  // The path is built from a macro that has to expand to a string naming the source directory, so
  // the test does not depend on the directory it is started from.
  std::ifstream file(std::string(RECORDPANE_SOURCE_DIR) + "/examples/export-settings.rps");
  ASSERT_TRUE(file) << "the example definition is missing";
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of reading the file.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  testing::Compiled compiled = testing::Compile(text);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& presentation = *compiled.instance->presentation;
  EXPECT_EQ(testing::A(*presentation.DescribeRequest(
                u"recordpane.export.xml.template[2].options recordpane.htmlgen.pagingmethod recordpane.xmlgen.inline")),
            "indent\nCallback!\n1");
  // The first text may differ from the example in layout and order, so the written form is
  // compared with its own second writing and not with the file.
  const std::string written = testing::Write(*compiled.instance);
  testing::Compiled again = testing::Compile(written);
  ASSERT_TRUE(again.instance) << again.error << "\n" << written;
  EXPECT_EQ(testing::Write(*again.instance), written);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// Every listed attribute of every settings object that holds a value goes through the clause, describe, modify,
// the written form and a second compile. The attributes with a shape of their own are walked by the tables above.
TEST(SettingsClauses, EveryValueAttributeWalksThroughClauseDescribeModifyAndWrite) {
  auto bare = Compile(Definition(""));
  ASSERT_TRUE(bare.instance) << bare.error;
  // Taking the names from the engine itself means that a newly listed attribute joins the walk
  // without being added here by hand.
  const std::string names = A(*bare.instance->presentation->DescribeRequest(u"recordpane.attributes"));
  // Left out because setting them to "1" and then '0' would not fit: some take numbers or names
  // without quotes, some must match a template, and others cannot be set at all.
  const std::string_view ownShape[] = {
      "htmltable.stylesheet",     "htmlgen.pagingmethod",     "htmlgen.selflinkargs",    "htmlgen.hostedweb",
      "export.xml.usetemplate",   "export.xml.metadatatype",  "export.xml.savemetadata", "export.xml.template",
      "export.xml.templatecount", "import.xml.usetemplate",   "import.xml.trace",        "import.xml.tracefile",
      "export.pdf.method",        "export.xhtml.usetemplate", "export.xhtml.template",   "export.xhtml.templatecount",
  };
  const std::string_view prefixes[] = {"htmltable.",  "htmlgen.",      "xhtmlgen.",  "cssgen.",
                                       "xmlgen.",     "xsltgen.",      "jsgen.",     "export.xml.",
                                       "export.pdf.", "export.xhtml.", "import.xml."};
  // Guards against a loop that passes because it skipped everything. The expected sum is 43;
  // export.xhtml and import.xml add nothing, as their listed attributes all have a shape of their
  // own. Listing another plain attribute changes the sum, which must then be updated.
  int walked = 0;
  std::size_t at = 0;
  while (at < names.size()) {
    // The last name has no tab behind it, so find gives npos and min turns that into the end of
    // the text. The next start then lies beyond the size, which ends the loop.
    const std::size_t end = std::min(names.find('\t', at), names.size());
    const std::string name = names.substr(at, end - at);
    at = end + 1;
    // Matches at position 0 only, so xhtmlgen.browser is not mistaken for an htmlgen attribute.
    const auto prefix = std::find_if(std::begin(prefixes), std::end(prefixes),
                                     [&](std::string_view p) { return name.rfind(p, 0) == 0; });
    if (prefix == std::end(prefixes) ||
        std::find(std::begin(ownShape), std::end(ownShape), name) != std::end(ownShape)) {
      continue;
    }
    // The prefix includes its dot, which is dropped here. For export.xml.headgroups the prefix has
    // 11 characters, giving the clause export.xml and the attribute headgroups. Cutting at the
    // first dot instead would split export.xml in two.
    const std::string clause = name.substr(0, prefix->size() - 1);
    const std::string attribute = name.substr(prefix->size());
    // A fresh instance for each name keeps the attributes apart, and it shows that each can stand
    // alone in its clause.
    auto compiled = Compile(Definition(clause + "(" + attribute + "=\"1\")\n"));
    ASSERT_TRUE(compiled.instance) << name << ": " << compiled.error;
    RPRecordpane& presentation = *compiled.instance->presentation;
    const std::u16string path = U("recordpane." + name);
    EXPECT_EQ(A(*presentation.DescribeRequest(path)), "1") << name;
    // The new value differs from the one in the clause, so the answers that follow cannot come
    // from the text first compiled.
    EXPECT_FALSE(presentation.ModifyRequest(path + u"='0'").has_value()) << name;
    EXPECT_EQ(A(*presentation.DescribeRequest(path)), "0") << name;
    const std::string written = Write(*compiled.instance);
    auto again = Compile(written);
    ASSERT_TRUE(again.instance) << name << ": " << again.error << "\n" << written;
    // Only the modified value may come back from the written text; a "1" here would mean that the
    // writer had used the original clause.
    EXPECT_EQ(A(*again.instance->presentation->DescribeRequest(path)), "0") << name;
    EXPECT_EQ(Write(*again.instance), written) << name;
    ++walked;
  }
  // htmltable, htmlgen, xhtmlgen, cssgen, xmlgen, xsltgen, jsgen, export.xml, export.pdf
  EXPECT_EQ(walked, 6 + 22 + 1 + 3 + 3 + 2 + 2 + 2 + 2) << names;
}

}  // namespace
}  // namespace rp
