/*
 * Runs text requests against instances compiled from small definitions written in the tests, and
 * compares the answers, the error texts and the state left behind. A describe request goes item by
 * item and joins the answers with line feeds, up to the first item that fails; a modify request
 * applies its items in order and returns an optional error. Fixtures compile a fresh instance for
 * each test, but requests within one test share it, so the order of cases in a table can matter.
 * Several tests also write the changed instance back to text and compile it again, which ties the
 * requests to the writer and the compiler. The later groups place object records by hand, evaluate
 * expressions over real rows, and reach a nested report's child through its parent row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/nested_report.h"
#include "engine/data/new_row.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_list.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/control_paint.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;

// Many expected answers below are read straight from these values: header heights 40 and 12, group
// heights 10/5 and 7/3, three columns numbered 1 to 3 as a, n and l. The heights differ from one
// another so that an answer shows which band it came from. Changing a number or the column order
// here means changing the tables in the tests too.
constexpr std::string_view kDefinition = R"(release 10.5;
recordpane(units=1 processing=1 timer_interval=30 print.copies=0 print.documentname="Orders ~"Q1~"" grid.lines=2
  print.margin.left=12 hidegrayline=yes)
header(height=40)
header[2](height=12)
summary(height=20)
footer(height=8)
detail(height=60)
table(column=(type=char(10) name=a dbname="t.a") column=(type=number name=n dbname="t.n")
  column=(type=long name=l dbname="t.l")
  retrieve="select a, n, l from t")
group(level=1 header.height=10 trailer.height=5 by=("a"))
group(level=2 header.height=7 trailer.height=3 by=("n"))
)";

// Every test gets its own compiled instance, so a change made by one test is not seen by another,
// while requests inside one test build on each other.
class DescribeModify : public ::testing::Test {
 protected:
  void SetUp() override {
    auto compiled = Compile(kDefinition);
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use instance_
    // without a null check.
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = std::move(compiled.instance);
  }

  std::string Describe(std::string_view request) {
    auto answer = instance_->presentation->DescribeRequest(U(request));
    return answer ? A(*answer) : std::string("<none>");
  }
  // The error text, or "" when every item was applied.
  std::string Modify(std::string_view request) {
    auto error = instance_->presentation->ModifyRequest(U(request));
    return error ? A(*error) : std::string();
  }

  std::unique_ptr<RPInstance> instance_;
};

TEST_F(DescribeModify, AnswersItemsSeparatedByLineFeeds) {
  // Blanks, tabs and line feeds all separate items in a request, but the answer joins them with
  // line feeds only. A number in brackets picks a header band, while a number after a dot picks a
  // group: header[2] is 12 high and header.1 is 10. An item that yields nothing leaves no line
  // feed either, so tree.indent followed by units gives "1" and not "\n1". An unset text such as
  // message.title answers "?", which is not a failure.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"recordpane.units recordpane.processing", "1\n1"},
      {"RECORDPANE.UNITS", "1"},
      {"recordpane.units\nrecordpane.timer_interval\trecordpane.grid.lines", "1\n30\n2"},
      {"", ""},
      {"recordpane.zoom recordpane.print.preview.zoom", "100\n100"},
      {"recordpane.print.documentname", "Orders ~\"Q1~\""},
      {"recordpane.message.title recordpane.picture.file", "?\n?"},
      {"recordpane.hidegrayline recordpane.readonly recordpane.syntax.modified", "yes\nno\nno"},
      {"recordpane.print.margin.left recordpane.column.count", "12\n3"},
      {"recordpane.type recordpane.name", "recordpane\nrecordpane"},
      {"recordpane.detail.height recordpane.header.height recordpane.summary.height", "60\n40\n20"},
      {"recordpane.header[2].height", "12"},
      {"recordpane.header.1.height recordpane.trailer.2.height", "10\n3"},
      {"recordpane.bands", "header[1]\theader[2]\tdetail\tsummary\tfooter\theader.1\ttrailer.1\theader.2\ttrailer.2"},
      {"recordpane.tree.indent recordpane.units", "1"},  // no tree: answered with nothing
  };
  for (const auto& [request, answer] : cases) {
    EXPECT_EQ(Describe(request), answer) << request;
  }
}

TEST_F(DescribeModify, StopsWithABangAtTheFirstFailingItem) {
  // The bang follows the last good answer with no line feed between them, and later items are not
  // answered: units, nosuchobject.x, processing gives "1!". A comma is no separator, so
  // "recordpane.units," still answers the units and then fails at the comma.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"recordpane.units nosuchobject.x recordpane.processing", "1!"},
      {"nosuchobject.x", "!"},
      {"recordpane.units, recordpane.processing", "1!"},
      {"recordpane.nosuch", "!"},
      {"recordpane.grid.color", "!"},        // not listed
      {"recordpane.header[3].height", "!"},  // no such header band
      {"recordpane.header[1.height", "!"},   // malformed band number
      {"recordpane.header.3.height", "!"},   // no third group
      {"recordpane.header.x.height", "!"},   // the header band has no such attribute
      {"recordpane.table.nosuch", "!"},      // neither the table's nor the presentation's
      {"recordpane.crosstab.columns", "!"},  // no crosstab
      {"recordpane", "!"},                   // no dot
      {"units", "!"},                        // a word that is no verb
      {"#0.name", "!"},
      {"#4.name", "!"},                // three columns: #1 to #3
      {"#2 name", "!"},                // no dot
      {"evaluate(\"1 + 1\" 1)", "!"},  // no comma
      {"evaluate(\"1 + 1\", 1", "!"},  // no closing parenthesis
      {"( recordpane.units", "!"},
  };
  for (const auto& [request, answer] : cases) {
    EXPECT_EQ(Describe(request), answer) << request;
  }
}

TEST_F(DescribeModify, AttributeNamesAreOneAnswer) {
  const std::string names = Describe("recordpane.attributes recordpane.units");
  EXPECT_TRUE(names.starts_with("attributes\t")) << names;
  // The tabs on both sides make this match a whole name; without them detail.height would also be
  // found inside detail.height.autosize.
  EXPECT_NE(names.find("\tdetail.height\t"), std::string::npos);
  EXPECT_NE(names.find("\ttable.select\t"), std::string::npos);
  EXPECT_EQ(names.find("grid.color"), std::string::npos);  // not listed
  EXPECT_TRUE(names.ends_with("\n1"));
  // The single line feed is the one between the two items, which shows that the long list of names
  // uses tabs alone and counts as one answer.
  EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 1);
  // Each band's background attributes and the tree's settings are named too.
  for (const char* name : {"\tdetail.gradient.color\t", "\tfooter.brushmode\t", "\tsummary.color\t", "\ttree.indent\t",
                           "\ttree.level.#.expandedtreenodeiconname\t"}) {
    EXPECT_NE(names.find(name), std::string::npos) << name;
  }
}

// The rows as text: items of a row TAB-separated, rows CR LF-separated, nulls as nothing; the preview rulers and
// the split answer what the instance holds.
TEST(DescribeRows, AnswerTheRowsAsTextAndTheViewSettings) {
  auto compiled = Compile(R"(release 11.5;
recordpane(units=1)
table(column=(type=long name=id dbname="t.id") column=(type=char(9) name=nm dbname="t.nm")
  column=(type=number name=x dbname="t.x"))
)");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const std::vector<std::vector<const char16_t*>> rows = {{u"1", u"a b", u"2.5"}, {u"2", nullptr, u"3"}};
  for (const auto& items : rows) {
    // Appending returns a row counted from 0, while setting an item takes rows and columns counted
    // from 1, hence the + 1 here and the - 1 for the vector index below.
    const std::int32_t row = rpAppendNewRow(*instance.table, 0) + 1;
    for (int column = 1; column <= 3; ++column) {
      // A null entry is skipped and not set to an empty text, so the item stays null as the new
      // row made it.
      if (const char16_t* item = items[static_cast<std::size_t>(column - 1)]; item != nullptr) {
        const std::u16string text(item);
        ASSERT_EQ(rpSetItemFromText(*instance.table, row, column, &text, 0), 0);
      }
    }
  }
  // Set directly in the view and not through a request, so the answer 120 must come from the live
  // view state.
  instance.view.splitX = 120;
  auto answer = instance.presentation->DescribeRequest(
      U("recordpane.data recordpane.print.preview.rulers recordpane.horizontalscrollsplit"));
  ASSERT_TRUE(answer);
  // The null in row 2 leaves two tabs in a row, and there is no CR LF after the last row, only the
  // line feed that separates items. The rulers then answer "no" and the split answers 120.
  EXPECT_EQ(A(*answer), "1\ta b\t2.5\r\n2\t\t3\nno\n120");
}

// An unnamed object gets a name when the objects are listed, under which it answers from then on.
TEST(DescribeObjects, AnUnnamedObjectIsNamedWhenListed) {
  auto compiled = Compile(R"(release 11.5;
recordpane(units=1)
table(column=(type=long name=id dbname="t.id"))
text(band=detail text="T" x="1" y="1" width="9" height="9")
)");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& presentation = *compiled.instance->presentation;
  // The listing has to come first, because it is what gives the text object its name; the next
  // request is built from that name.
  auto listed = presentation.DescribeRequest(U("recordpane.visualobjects"));
  ASSERT_TRUE(listed);
  // With one object on the bands the list holds no tab, so the whole answer can be used as the
  // name.
  const std::string name = A(*listed);
  ASSERT_FALSE(name.empty());
  auto text = presentation.DescribeRequest(U(name + ".text"));
  ASSERT_TRUE(text);
  EXPECT_EQ(A(*text), "T");
}

TEST_F(DescribeModify, CutsLongItemWordsAndKeepsTheAnswerUnchangedByDescribe) {
  // The word is 716 characters long and starts with a valid item. It must fail as a whole and not
  // answer for the 16 characters that would be valid alone.
  const std::string longWord = "recordpane.units" + std::string(700, 'x');
  EXPECT_EQ(Describe(longWord), "!");
  // PRINT.COPIES answers at least one and keeps that.
  EXPECT_EQ(Describe("recordpane.print.copies"), "1");
  // The definition asks for 0 copies, yet the field itself holds 1 by now, so the answer and the
  // stored setting agree.
  EXPECT_EQ(instance_->print.copies, 1);
}

TEST_F(DescribeModify, SyntaxAnswerIsTheWholeDefinitionAndCompilesAgain) {
  // The written definition carries release 11.5 although the source text said 10.5, and its lines
  // end in CR LF.
  EXPECT_TRUE(Describe("recordpane.syntax").starts_with("release 11.5;\r\nrecordpane ("));
  // Asking for the units first also checks that the syntax text can follow another answer in the
  // same request.
  const std::string syntax = Describe("recordpane.units recordpane.syntax");
  ASSERT_TRUE(syntax.starts_with("1\nrelease 11.5;\r\n")) << syntax;
  // Skips the two characters "1\n" that belong to the units answer, leaving only the definition.
  auto again = Compile(syntax.substr(2));
  ASSERT_TRUE(again.instance) << again.error;
}

// A crosstab presentation answers its definition's lists and source names, and takes new source names; another
// style, or a crosstab without a definition, has none.
TEST(DescribeCrosstab, AnswersTheDefinitionOfACrosstabPresentation) {
  // The two arguments vary independently: style becomes the processing number, and withDefinition
  // adds or leaves out the crosstab clause. Only style 4 together with the clause gives a
  // presentation that answers crosstab items.
  const auto definition = [](int style, bool withDefinition) {
    return "release 11.5;\nrecordpane(units=1 processing=" + std::to_string(style) +
           ")\ndetail(height=20)\ntable(column=(type=char(10) name=c1 dbname=\"t.a\") column=(type=long name=c2 "
           "dbname=\"t.b\") retrieve=\"select a, b from t\")\n" +
           (withDefinition ? "crosstab(band=foreground columns=\"c1\" rows=\"c2\" values=\"count(c2 for crosstab)\" "
                             "sourcenames=\"a,b\")\n"
                           : "");
  };
  auto crosstab = Compile(definition(4, true));
  ASSERT_TRUE(crosstab.instance) << crosstab.error;
  auto answer = crosstab.instance->presentation->DescribeRequest(
      U("recordpane.crosstab.columns recordpane.crosstab.rows recordpane.crosstab.values "
        "recordpane.crosstab.sourcenames recordpane.crosstab.staticmode"));
  ASSERT_TRUE(answer);
  // Four items are answered on lines of their own; staticmode cannot be answered here and ends the
  // text with a bang right after "a,b".
  EXPECT_EQ(A(*answer), "c1\nc2\ncount(c2 for crosstab)\na,b!");
  // The source names are replaced by a quoted text; the lists wait for the crosstab to be built.
  EXPECT_FALSE(crosstab.instance->presentation->ModifyRequest(u"recordpane.crosstab.sourcenames=\"region,amount\""));
  // The unquoted word is refused. The describe that follows then shows that the refusal left the
  // earlier quoted value in place.
  EXPECT_TRUE(crosstab.instance->presentation->ModifyRequest(u"recordpane.crosstab.sourcenames=region"));
  answer = crosstab.instance->presentation->DescribeRequest(u"recordpane.crosstab.sourcenames");
  ASSERT_TRUE(answer);
  EXPECT_EQ(A(*answer), "region,amount");
  // Each pair takes away one of the two conditions: a crosstab clause under style 0, and style 4
  // without the clause.
  for (const auto& [style, withDefinition] : {std::pair{0, true}, std::pair{4, false}}) {
    auto other = Compile(definition(style, withDefinition));
    ASSERT_TRUE(other.instance) << other.error;
    auto refused = other.instance->presentation->DescribeRequest(U("recordpane.units recordpane.crosstab.columns"));
    ASSERT_TRUE(refused);
    // The units are answered before the crosstab item fails, so the refusal belongs to that item
    // and not to the whole request.
    EXPECT_EQ(A(*refused), "1!") << style;
  }
}

// The definition's own rows as a "data(" clause, which reads back as the same rows.
TEST(DescribeDataSyntax, AnswersTheRowsAsADataClause) {
  // The first row holds a text with a quote inside and a timestamp with microseconds, the second
  // holds a null, which are the values a round trip could most easily damage.
  constexpr std::string_view kRows = R"(release 11.5;
table(column=(type=long name=id dbname="t.id") column=(type=char(9) name=nm dbname="t.nm")
  column=(type=timestamp name=ts dbname="t.ts"))
data(1, "a ~"b", "2024-01-02 03:04:05.000006", 2 null "x")
)";
  auto compiled = Compile(kRows);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  auto answer = compiled.instance->presentation->DescribeRequest(U("recordpane.units recordpane.syntax.data"));
  ASSERT_TRUE(answer);
  // The leading 0 is the units answer, since this definition has no recordpane clause to set it.
  // In the clause each value is followed by a comma, the last one included, except that null is
  // followed by a blank. The quote inside the text is escaped again with a tilde.
  const std::string expected = "0\ndata( 1,\"a ~\"b\",\"2024-01-02 03:04:05.000006\", 2,null \"x\",) ";
  EXPECT_EQ(A(*answer), expected);
  // Keeps the release and table lines from the source and puts the answered clause in place of the
  // original one; substr(2) drops the "0\n" of the units answer.
  auto again = Compile(std::string(kRows.substr(0, kRows.find("data("))) + A(*answer).substr(2));
  ASSERT_TRUE(again.instance) << again.error;
  auto second = again.instance->presentation->DescribeRequest(U("recordpane.units recordpane.syntax.data"));
  ASSERT_TRUE(second);
  // Getting the same text a second time shows that reading back the clause lost nothing, including
  // the trailing comma and the blank after null.
  EXPECT_EQ(A(*second), expected);
}

TEST_F(DescribeModify, AppliesItemsOneByOneAndStopsAtTheFirstFailure) {
  const std::string error = Modify("recordpane.grid.lines=0 recordpane.nosuch=1 recordpane.color=5");
  // Columns count from 1. The first item takes columns 1 to 23, a blank is at 24 and
  // recordpane.nosuch fills 25 to 41, so column 42 is the "=" behind the unknown name.
  EXPECT_EQ(error, "Line 1  Column 42: incorrect syntax.");
  // What was applied before the failure stays: grid.lines went from 2 to 0 and the definition
  // counts as modified. The color item after the failure was not reached, so color still has its
  // default and not 5.
  EXPECT_EQ(Describe("recordpane.grid.lines recordpane.color recordpane.syntax.modified"), "0\n1073741824\nyes");
}

TEST_F(DescribeModify, ChangesThePresentationsProperties) {
  // The entries run in order on one instance and some depend on those before them. Zoom 40000 is
  // compared with the 150 set just above it, and the printer entries form a sequence in which
  // naming 'Office' turns the choice on and naming 'Hall' leaves the later "no" alone.
  const struct {
    std::string_view modify;
    std::string_view describe;
    std::string_view answer;
  } cases[] = {
      {"recordpane.color=255 recordpane.brushmode=9", "recordpane.color recordpane.brushmode", "255\n0"},
      {"recordpane.print.documentname=\"Sales ~\"x~\"\"", "recordpane.print.documentname", "Sales ~\"x~\""},
      {"RECORDPANE.READONLY=yes recordpane.print.prompt=yes", "recordpane.readonly recordpane.print.prompt",
       "yes\nyes"},
      {"recordpane.zoom=150", "recordpane.zoom", "150"},
      {"recordpane.zoom=40000", "recordpane.zoom", "150"},                      // out of range: ignored
      {"recordpane.print.orientation=7", "recordpane.print.orientation", "0"},  // out of range: ignored
      {"recordpane.print.copies=3", "recordpane.print.copies", "3"},
      {"recordpane.timer_interval=0", "recordpane.timer_interval", "60000"},
      {"recordpane.gradient.angle=-45", "recordpane.gradient.angle", "-45"},
      {"recordpane.label.shape=oval recordpane.label.width=300", "recordpane.label.shape recordpane.label.width",
       "oval\n300"},
      {"recordpane.processing=0", "recordpane.processing", "0"},
      {"recordpane.pointer=\"HourGlass!\"", "recordpane.pointer", "\"HourGlass!\""},
      {"recordpane.nouserprompt=yes recordpane.hidegrayline=no", "recordpane.nouserprompt recordpane.hidegrayline",
       "yes\nno"},
      {"recordpane.message.title=\"Orders\"", "recordpane.message.title", "Orders"},
      {"recordpane.help.command=3 recordpane.help.file=\"a ~\"b~\".hlp\"",
       "recordpane.help.command recordpane.help.file", "3\na \"b\".hlp"},
      {"recordpane.help.typeid=\"t0\" recordpane.help.typeid.setsortexpr=\"t8\"",
       "recordpane.help.typeid recordpane.help.typeid.saveas recordpane.help.typeid.setsortexpr", "t0\n\nt8"},
      {"recordpane.replacetabwithspace=yes", "recordpane.replacetabwithspace", "yes"},
      // Without a printer named the value is taken and nothing changes; naming the first printer lets the default
      // stand in, and a later name keeps the choice made since.
      {"recordpane.print.canusedefaultprinter=no", "recordpane.print.canusedefaultprinter", "no"},
      {"recordpane.print.canusedefaultprinter=yes", "recordpane.print.canusedefaultprinter", "no"},
      {"recordpane.print.printername='Office'", "recordpane.print.canusedefaultprinter", "yes"},
      {"recordpane.print.canusedefaultprinter=no", "recordpane.print.canusedefaultprinter", "no"},
      {"recordpane.print.printername='Hall'", "recordpane.print.canusedefaultprinter", "no"},
      {"recordpane.storagepagesize=medium", "recordpane.storagepagesize", "medium"},
      {"recordpane.storagepagesize=\"LARGE\"", "recordpane.storagepagesize", "large"},
      {"recordpane.storagepagesize=default", "recordpane.storagepagesize", "default"},
      {"recordpane.richtext.initialfile='x' recordpane.richtext.initialfile=3", "recordpane.richtext.initialfile",
       "!"},  // taken, changes nothing and is not described
  };
  for (const auto& c : cases) {
    // Out-of-range values are accepted without an error and only leave the setting as it was, so
    // success is checked here and the effect is checked through the describe request. A brushmode
    // of 9, for example, succeeds and answers 0.
    EXPECT_EQ(Modify(c.modify), "") << c.modify;
    EXPECT_EQ(Describe(c.describe), c.answer) << c.modify;
  }
  EXPECT_EQ(Modify("recordpane.pushcutcontroltonextpage=yes"), "");
  // These settings are checked in the instance itself and not through a describe request.
  EXPECT_TRUE(instance_->state3.Has(State3::PushCutObjects));
  // The last item tries a negative height. It does not fail the request, and the 200 set just
  // before it must survive.
  EXPECT_EQ(Modify("recordpane.datastorewidth=300 recordpane.datastoreheight=200 recordpane.datastoreheight=-5"), "");
  EXPECT_EQ(instance_->windowlessWidth, 300);
  EXPECT_EQ(instance_->windowlessHeight, 200);
}

TEST_F(DescribeModify, RefusesBadPropertyChanges) {
  // Collation is on and the other three flags are off, so a bad word that switched a flag in
  // either direction would show up in the comparison at the end.
  const std::string_view flags =
      "recordpane.readonly recordpane.print.collate recordpane.print.preview recordpane.label.topdown";
  const std::string flagsBefore = Describe(flags);
  EXPECT_EQ(flagsBefore, "no\nyes\nno\nno");
  // Each request must return an error. They cover items without "=" or a value, values out of
  // range, texts without quotes, bands, groups and columns that do not exist, and flags given
  // something other than a yes/no word.
  const std::string_view cases[] = {
      "recordpane.units",                     // no "="
      "recordpane.color=",                    // no value
      "recordpane.pointer=\"Arrow!\tif(\"",   // the expression does not compile
      "recordpane.processing=12",             // no such style
      "recordpane.print.custompage.width=0",  // must be above 0
      "recordpane.label.shape=triangle", "recordpane.storagepagesize=huge",
      "recordpane.help.file=plain",  // a text must be quoted
      "recordpane.storagepagesize=", "recordpane.header[9].height=3", "recordpane.trailer.5.height=3", "nosuch.x=1",
      "n.width=1",  // a column without a column object cannot take attributes yet
      "#9.width=1", "* recordpane.units=1", "= 1",
      // A flag takes a yes/no word and nothing else.
      "recordpane.readonly=maybe", "recordpane.print.collate=2", "recordpane.print.canusedefaultprinter=maybe",
      "recordpane.retrieve.asneeded=maybe", "recordpane.label.topdown=maybe",
      "recordpane.pushcutcontroltonextpage=maybe", "recordpane.print.preview=maybe",
      "recordpane.crosstab.sourcenames=\"a,b\"",  // not a crosstab
  };
  for (std::string_view request : cases) {
    EXPECT_NE(Modify(request), "") << request;
  }
  // The refused processing=12 must not have replaced the 1 from the definition.
  EXPECT_EQ(Describe("recordpane.processing recordpane.units"), "1\n1");
  EXPECT_EQ(Describe(flags), flagsBefore);
}

TEST_F(DescribeModify, AnEmptyRequestAppliesNothingAndSucceeds) {
  // Success is the lack of an error. A request of blanks and line feeds holds no items, so it
  // counts as empty too.
  EXPECT_EQ(Modify(""), "");
  EXPECT_EQ(Modify("   \n  "), "");
}

TEST_F(DescribeModify, NoObjectBehindTheHandleIsAnError) {
  // The two kinds of call report failure in opposite ways: modify returns an optional that holds
  // the error text, while describe returns an optional that is empty when there is nobody to
  // answer. Both are tried with an empty window handle and with a null instance.
  EXPECT_TRUE(rpModify(platform::Hwnd{}, u"recordpane.units=1").has_value());
  EXPECT_TRUE(rpModifyInstance(nullptr, u"recordpane.units=1").has_value());
  EXPECT_FALSE(rpDescribe(platform::Hwnd{}, u"recordpane.units").has_value());
  EXPECT_FALSE(rpDescribeInstance(nullptr, u"recordpane.units").has_value());
}

TEST_F(DescribeModify, ChangesBandAndGroupAttributes) {
  struct Case {
    const char* modify;
    const char* describe;
    const char* answer;
  };
  // The entries build on each other in one instance. Setting header[2] to 7 must leave the first
  // header band at 40, and setting the header of group 1 to 33 must leave the header of group 2 at
  // its 7 from the definition. Numbers may be given bare or in quotes.
  const Case kCases[] = {
      {"recordpane.detail.height=50", "recordpane.detail.height", "50"},
      {"recordpane.footer.height='9'", "recordpane.footer.height", "9"},
      {"recordpane.summary.height.autosize=yes", "recordpane.summary.height.autosize", "yes"},
      {"recordpane.detail.height.autosize='yes'", "recordpane.detail.height.autosize", "yes"},
      {"recordpane.detail.pointer='HourGlass!'", "recordpane.detail.pointer", "\"HourGlass!\""},
      {"recordpane.header[2].height=7", "recordpane.header[2].height recordpane.header.height", "7\n40"},
      {"recordpane.header.1.height=33", "recordpane.header.1.height recordpane.header.2.height", "33\n7"},
      {"recordpane.trailer.2.height=4", "recordpane.trailer.2.height", "4"},
      {"recordpane.header.2.height.autosize=yes", "recordpane.header.2.height.autosize", "yes"},
      {"recordpane.header.1.suppress=yes", "recordpane.header.1.suppress", "yes"},
      {"recordpane.trailer.1.pointer='Arrow!'", "recordpane.trailer.1.pointer", "\"Arrow!\""},
      {"recordpane.header.1.color=5", "recordpane.header.1.color", "5"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Modify(c.modify), "") << c.modify;
    EXPECT_EQ(Describe(c.describe), c.answer) << c.modify;
  }
  // The instance keeps the sum of the group header heights, which has to follow a change to one of
  // them: 33 from the request plus 7 from the definition.
  EXPECT_EQ(instance_->groupHeaderHeights, 33 + 7);
  // The pointer requests above must also switch on the tracking state in the instance, not just
  // store the pointer text on the bands.
  EXPECT_TRUE(instance_->state.Has(State::PointerTracking));
  // The changes are part of the written definition.
  auto again = Compile(testing::Write(*instance_));
  ASSERT_TRUE(again.instance) << again.error;
  // The vector counts groups from 0, so groups[0] is the group that requests call header.1.
  EXPECT_EQ(again.instance->groups[0]->header->height, 33);
  EXPECT_TRUE(again.instance->groups[0]->headerSuppress);
  EXPECT_EQ(again.instance->detail->height, 50);

  // These are refused for a negative or non-numeric height, a missing value, a word that is
  // neither yes nor no, an attribute that bands lack, a group that does not exist, or a property
  // of the group such as its sort, level or columns that cannot be changed through its band.
  for (const char* refused :
       {"recordpane.detail.height=-1", "recordpane.detail.height=x", "recordpane.detail.height",
        "recordpane.detail.height.autosize=maybe", "recordpane.detail.text='x'", "recordpane.header.1.sort='a'",
        "recordpane.header.1.level=2", "recordpane.header.1.by=('a')", "recordpane.header.1.newpage=yes",
        "recordpane.header.1.height", "recordpane.header.3.height=1"}) {
    EXPECT_NE(Modify(refused), "") << refused;
  }
  // Still the values set by the accepted requests, so none of the refused heights got through in
  // part.
  EXPECT_EQ(Describe("recordpane.detail.height recordpane.header.1.height"), "50\n33");
}

// Nested reports and labels are shown only as pages: their print preview cannot be turned off.
TEST(ModifyPreview, StaysOnForNestedReportsAndLabels) {
  const std::string table = "detail(height=50)\ntable(column=(type=long name=a dbname=\"t.a\"))\n";
  // turnsOff says whether preview=no is accepted. The label case gets its style from processing=2,
  // and the nested report case needs only a report object on the detail band.
  const struct {
    const char* label;
    std::string definition;
    bool turnsOff;
  } cases[] = {
      {"tabular", "release 11.5;\n" + table, true},
      {"label", "release 11.5;\nrecordpane(processing=2 label.width=100 label.height=50)\n" + table, false},
      {"holds a nested report",
       "release 11.5;\n" + table +
           "report(band=detail dataobject=\"child\" x=\"1\" y=\"12\" height=\"10\" width=\"20\" name=r)\n",
       false},
  };
  for (const auto& c : cases) {
    auto compiled = Compile(c.definition);
    ASSERT_TRUE(compiled.instance) << c.label << ": " << compiled.error;
    RPRecordpane& presentation = *compiled.instance->presentation;
    // Turning the preview on works in all three cases, and it comes first so that the next request
    // really tries to leave the preview.
    EXPECT_FALSE(presentation.ModifyRequest(u"recordpane.print.preview=yes")) << c.label;
    // An error is expected exactly where the preview may not be turned off, hence the negation.
    EXPECT_EQ(presentation.ModifyRequest(u"recordpane.print.preview=no").has_value(), !c.turnsOff) << c.label;
    auto answer = presentation.DescribeRequest(u"recordpane.print.preview");
    ASSERT_TRUE(answer);
    // Where the change was refused the answer must still be "yes", so the error comes without a
    // half-made change.
    EXPECT_EQ(A(*answer), c.turnsOff ? "no" : "yes") << c.label;
  }
}

// A group band whose height changes is laid out again: the rows below it move as if the definition had said so.
TEST(ModifyLayout, AChangedGroupHeaderHeightIsLaidOutAgain) {
  // The definitions differ in nothing but the header height of group 1. The data makes two groups,
  // rows 1 and 2 under "x" and row 3 under "y", so the second group header pushes the third row
  // down once more.
  const auto definition = [](int height) {
    return "release 11.5;\nheader(height=20)\ndetail(height=20)\ntable(column=(type=char(10) name=a dbname=\"t.a\") "
           "column=(type=long name=n dbname=\"t.n\"))\ndata(\"x\", 1, \"x\", 2, \"y\", 3)\n"
           "group(level=1 header.height=" +
           std::to_string(height) + " trailer.height=5 by=(\"a\"))\n";
  };
  const auto rowTops = [](RPInstance& instance) {
    // The view has to be prepared before the row rectangles are read, since this is what brings
    // the layout up to date after a change.
    rpPaintPrepareView(instance, 400, 300);
    std::vector<int> tops;
    for (std::int32_t row = 0; row < 3; ++row) {
      platform::Rect rect;
      // The rows count from 0 here. EXPECT is used because a fatal assertion cannot stand in a
      // lambda that returns a value.
      EXPECT_TRUE(rpGetRowRect(instance, rect, row)) << row;
      tops.push_back(rect.top);
    }
    return tops;
  };
  auto expected = Compile(definition(60));
  auto changed = Compile(definition(10));
  ASSERT_TRUE(expected.instance && changed.instance) << expected.error << changed.error;
  for (RPInstance* instance : {expected.instance.get(), changed.instance.get()}) {
    ASSERT_EQ(rpBringUpRows(*instance), 3);
  }
  // Measured before the change so that a layout with height 10 already exists. Without it the test
  // could pass even if the modify request failed to discard an old layout.
  const std::vector<int> before = rowTops(*changed.instance);
  // The trailer request sets the height it already has, which must be accepted and must not
  // disturb the result.
  for (const char* request : {"recordpane.header.1.height=60", "recordpane.trailer.1.height=5"}) {
    auto error = changed.instance->presentation->ModifyRequest(U(request));
    // The message is only evaluated when the check fails, and the optional holds an error then, so
    // reading it is valid.
    EXPECT_FALSE(error) << A(*error);
  }
  const std::vector<int> after = rowTops(*changed.instance);
  EXPECT_NE(after, before);
  // The changed instance must match one compiled with height 60 from the start, row by row, and
  // not merely differ from what it was before.
  EXPECT_EQ(after, rowTops(*expected.instance));
}

// An object created on a band that the definition never named makes that band, and the written definition keeps
// the object.
TEST_F(DescribeModify, CreatesObjectsOnBandsMadeByTheRequest) {
  for (const char* band : {"background", "foreground"}) {
    SCOPED_TRACE(band);
    const std::string name = std::string("on_") + band;
    EXPECT_EQ(Modify(std::string("create text(band=") + band + " name=" + name +
                     " text=\"x\" x=\"1\" y=\"1\" width=\"9\" height=\"9\")"),
              "");
    ASSERT_NE(instance_->presentation->LookupRecord(testing::U(name)), nullptr);
    // Checks that the band the record points to is one the presentation can find, and not just
    // that the object has a name.
    EXPECT_NE(instance_->presentation->FindBandById(instance_->presentation->LookupRecord(testing::U(name))->band),
              nullptr);
    const std::string written = testing::Write(*instance_);
    // The blank after the name makes sure that the whole name is matched.
    EXPECT_NE(written.find("name=" + name + " "), std::string::npos) << written;
    auto again = Compile(written);
    ASSERT_TRUE(again.instance) << again.error;
    // Writing the compiled copy must give the same text again, so the band made by the request is
    // treated like one that the definition named.
    EXPECT_EQ(testing::Write(*again.instance), written);
  }
}

// A group band named in a created object counts the groups from 1, as describe and the written syntax name them.
TEST_F(DescribeModify, CreatesObjectsOnGroupBandsByTheirNumber) {
  for (const char* band : {"header.1", "trailer.1", "header.2", "trailer.2"}) {
    SCOPED_TRACE(band);
    std::string name = std::string("in_") + band;
    // A dot in a request separates the object from its attribute, so an object named in_header.1
    // could not be addressed; the name becomes in_header_1.
    name[name.find('.')] = '_';
    EXPECT_EQ(Modify(std::string("create text(band=") + band + " name=" + name +
                     " text=\"x\" x=\"1\" y=\"1\" width=\"9\" height=\"3\")"),
              "");
    EXPECT_EQ(Describe(name + ".band"), band);
    EXPECT_NE(testing::Write(*instance_).find("band=" + std::string(band) + " "), std::string::npos);
  }
  // The definition has two groups, so a third trailer cannot take an object.
  EXPECT_NE(Modify("create text(band=trailer.3 name=nowhere text=\"x\")"), "");
}

TEST_F(DescribeModify, ACreatedColumnObjectTakesItsTabStop) {
  // The columns are created with tab sequences 20, 10 and 5, so the order checked below cannot
  // come from the order of creation. The id is the number of the table column: 2 is n, 1 is a, 3
  // is l.
  EXPECT_EQ(Modify("create column(band=detail id=2 x=\"90\" y=\"0\" height=\"20\" width=\"90\" tabsequence=20 name=n)"),
            "");
  EXPECT_EQ(Modify("create column(band=detail id=1 x=\"0\" y=\"0\" height=\"20\" width=\"90\" tabsequence=10 name=a)"),
            "");
  EXPECT_EQ(Modify("create column(band=header id=3 x=\"0\" y=\"0\" height=\"20\" width=\"90\" tabsequence=5 name=l)"),
            "");
  // A reference to the table's own list, so the checks after the later requests see the changed
  // order and not a copy.
  const auto& order = instance_->table->tabOrder;
  ASSERT_EQ(order.size(), 3U);
  EXPECT_EQ(order[0]->name, u"a");
  EXPECT_EQ(order[1]->name, u"n");
  EXPECT_EQ(order[2]->name, u"l");  // outside the detail band: no tab stop
  // Only the first two entries have a tab stop. The column l has the lowest sequence, 5, but
  // stands behind them because it is in the header.
  EXPECT_EQ(instance_->table->tabOrderedCount, 2);

  // A new tab sequence moves the column; a destroyed column leaves its tab stop.
  EXPECT_EQ(Modify("n.tabsequence=5"), "");
  EXPECT_EQ(order[0]->name, u"n");
  EXPECT_EQ(Modify("destroy n"), "");
  // The remaining entries are a and l, of which only a has a tab stop.
  ASSERT_EQ(order.size(), 2U);
  EXPECT_EQ(order[0]->name, u"a");
  EXPECT_EQ(instance_->table->tabOrderedCount, 1);
}

TEST_F(DescribeModify, CreatesAndDestroysTableColumns) {
  // One pair of parentheses: the column definition's own.
  EXPECT_EQ(Modify("create tablecolumn(type=char(5) name=extra dbname=\"t.extra\")"), "");
  EXPECT_EQ(Describe("recordpane.column.count recordpane.table.columns"), "4\na\tn\tl\textra");
  // A second pair of parentheses around the column is an error and must not create a column; the
  // count of 3 after the removal below confirms this.
  EXPECT_NE(Modify("create tablecolumn((type=char(5) name=twice))"), "");
  EXPECT_NE(Modify("create tablecolumn(type=char(5) name=a)"), "");  // the name is taken
  EXPECT_NE(Modify("create nosuchclause(x=1)"), "");
  EXPECT_NE(Modify("create text(name=t1 text=\"x\")"), "");  // object clauses do not read yet

  // Removing keeps the numbers of the other columns; the removed number names nothing afterwards.
  EXPECT_EQ(Modify("destroy column n"), "");
  EXPECT_EQ(Describe("recordpane.column.count recordpane.table.columns"), "3\na\tl\textra");
  // Entry 2 stays in the vector and is only marked as dropped, which is why l keeps entry 3 and
  // its number.
  EXPECT_TRUE(instance_->table->columns[2].IsDropped());
  EXPECT_EQ(instance_->table->columns[3].name, u"l");
  // Destroying a table column that is already gone, was never there or has a number out of range
  // is no error, unlike destroying an unknown object below.
  EXPECT_EQ(Modify("destroy column #2 destroy column nosuch destroy column #99"), "");
  EXPECT_EQ(Describe("#2.name"), "!");
  EXPECT_NE(Modify("destroy nosuchobject"), "");
  EXPECT_NE(Modify("destroy"), "");

  // The next added column takes the removed slot.
  EXPECT_EQ(Modify("create tablecolumn(type=long name=again dbname=\"t.again\")"), "");
  // The new column becomes number 2 again and is not added after extra, so a column number can
  // come to mean another column after a removal and an addition.
  EXPECT_EQ(instance_->table->columns[2].name, u"again");
  EXPECT_EQ(Describe("recordpane.column.count"), "4");
}

TEST_F(DescribeModify, ARemovedColumnsItemsAreReleasedSoItsSlotStartsEmpty) {
  RPDataBuffer& primary = *instance_->table->primary;
  // The buffer is tied to its instance and table first, so that the row and items below go through
  // it directly.
  primary.Attach(instance_.get(), instance_->table.get());
  const std::int32_t row = primary.AppendNewRow();
  ASSERT_EQ(row, 0);
  // The row counts from 0 in the buffer and the column from 1, so this is column n of the first
  // row.
  ASSERT_EQ(primary.PutItem(row, 2, RPItemValue(5.0)), ItemAccess::Done);
  EXPECT_EQ(rpTableRowCount(*instance_), 1);
  EXPECT_EQ(Modify("destroy column n"), "");
  // The new column has the same type as the removed one, so a 5 left behind in the slot would read
  // back as a perfectly valid number.
  EXPECT_EQ(Modify("create tablecolumn(type=number name=again dbname=\"t.again\")"), "");
  ASSERT_EQ(instance_->table->columns[2].name, u"again");
  // Starts with a value that is not null, so that the null found afterwards must have been written
  // by GetItem.
  RPItemValue value(1.0);
  ASSERT_EQ(primary.GetItem(row, 2, value), ItemAccess::Done);
  EXPECT_TRUE(IsNullItem(value));
}

TEST_F(DescribeModify, AColumnWithoutAColumnObjectAnswersItsTableColumnsAttributes) {
  // A column name or number names a column item; without a column object its own attributes are unknown.
  EXPECT_EQ(Describe("recordpane.units n.name"), "1\nn");
  EXPECT_EQ(Describe("recordpane.units #1.name"), "1\na");
  // Attributes that need a column object, such as x, answer "?" and let the request go on, while
  // dbname, coltype and id come from the table column itself.
  EXPECT_EQ(Describe("#2.dbname #2.x #2.accessiblename #3.coltype #2.id #2.visible"), "t.n\n?\n?\nlong\n2\n0");
  EXPECT_EQ(Describe("#2.inkedit.factoid #2.edit.style"), "DEFAULT\n?");
  // An unknown attribute name is a failure, in contrast to the "?" for a known attribute that has
  // no value here.
  EXPECT_EQ(Describe("#2.row_in_detail"), "!");
  // Its table column's attributes change; the database alias and the object's own attributes need an object.
  EXPECT_EQ(Modify("#2.dbname=\"t.other\" n.initial=\"0\" l.criteria.dialog=yes"), "");
  EXPECT_EQ(Describe("#2.dbname #2.initial recordpane.units"), "t.other\n0\n1");
  EXPECT_TRUE(instance_->table->columns[0].flagsB.Has(ColumnFlagB::CriteriaDialog));
  EXPECT_NE(Modify("#2.dbalias=\"x\""), "");
  EXPECT_NE(Modify("#2.x=\"5\""), "");
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// Object records placed by hand, as the object clauses will place them.
class NamedObjects : public DescribeModify {
 protected:
  // The record gets a name and a band but no gob, so it can be found, listed and destroyed but
  // cannot answer attributes. The returned reference points at the record itself and not into the
  // list, so it stays valid when more objects are placed, until that object is destroyed.
  RPObjectRecord& Place(RPBandRecord& band, std::u16string name) {
    auto record = std::make_unique<RPObjectRecord>();
    record->name = std::move(name);
    record->band = &band;
    band.objects.push_back(std::move(record));
    // Adding to the band's list does not touch the name tables, so lookups by name would miss the
    // new record without this call.
    instance_->presentation->RebuildNameTables();
    return *band.objects.back();
  }
};

TEST_F(NamedObjects, NameTablesFindObjectsAndDestroyRemovesThem) {
  RPObjectRecord& title = Place(*instance_->headers.front(), u"title");
  Place(*instance_->detail, u"total");
  RPRecordpane& presentation = *instance_->presentation;
  EXPECT_EQ(presentation.LookupRecord(u"title"), &title);
  // The object sits on the first header band, which is band number 1; the definition has two
  // header bands, so number 3 finds nothing.
  EXPECT_EQ(presentation.FindBandById(title.band), presentation.FindBandByNumber(1));
  EXPECT_EQ(presentation.FindBandByNumber(3), nullptr);
  // The visual objects are only those placed on bands; the list of objects puts the table's
  // columns in front of them.
  EXPECT_EQ(Describe("recordpane.visualobjects recordpane.objects"), "title\ttotal\na\tn\tl\ttitle\ttotal");
  EXPECT_EQ(Describe("recordpane.data recordpane.units"), "1");  // no rows: no answer

  // A record without a gob cannot answer or take a change: honestly "!" and an error.
  EXPECT_EQ(Describe("recordpane.units TITLE.x"), "1!");
  EXPECT_NE(Modify("title.x=1"), "");

  // The all-objects item passes the rest to every named object and ends the request without an error.
  EXPECT_EQ(Modify("*.x=1"), "");

  // Names are matched without regard to case. The record leaves the band's list, which owned it,
  // so the reference title must not be used from here on.
  EXPECT_EQ(Modify("destroy Title"), "");
  EXPECT_EQ(presentation.LookupRecord(u"title"), nullptr);
  EXPECT_TRUE(instance_->headers.front()->objects.empty());
  EXPECT_NE(Modify("destroy title"), "");
  // A destroy item can be followed by another item in the same request, and both take effect.
  EXPECT_EQ(Modify("destroy total recordpane.grid.lines=4"), "");
  EXPECT_TRUE(instance_->detail->objects.empty());
  EXPECT_EQ(Describe("recordpane.grid.lines"), "4");
}

TEST_F(NamedObjects, RebuildResolvesSparseNamesAndCollectsTheColumnObjects) {
  RPObjectRecord& a = Place(*instance_->detail, u"a");
  // The kind is set after the name tables were built, so the record only enters the tab order with
  // the full rebuild below.
  a.kind = ObjectKind::Column;
  Place(*instance_->detail, u"label");
  EXPECT_EQ(Modify("recordpane.sparse=\"a\tlabel\tnosuch\""), "");
  EXPECT_EQ(Describe("recordpane.sparse"), "a\tlabel\tnosuch");
  // Only a and label name objects that exist, so two records are linked, while the stored text
  // keeps all three names for the answer.
  ASSERT_EQ(instance_->sparseColumns.size(), 2U);
  instance_->presentation->Rebuild();
  // Rebuilding resolves the names afresh and must not add the same objects a second time.
  EXPECT_EQ(instance_->sparseColumns.size(), 2U);
  // The object label is no column, so it stays out of the tab order although it is in the sparse
  // list.
  ASSERT_EQ(instance_->table->tabOrder.size(), 1U);
  EXPECT_EQ(instance_->table->tabOrder.front(), &a);
  EXPECT_EQ(instance_->presentation->LookupRecord(u"label")->name, u"label");
  // Destroying an object drops it from the sparse list and the tab order.
  EXPECT_EQ(Modify("destroy a"), "");
  EXPECT_EQ(instance_->sparseColumns.size(), 1U);
  EXPECT_TRUE(instance_->table->tabOrder.empty());
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(ObjectItems, AnObjectAnswersChangesAndIsDestroyedByName) {
  // The text object comes from a real clause here, so unlike the records placed by hand it can
  // answer and change its attributes.
  auto compiled = Compile(R"(release 10.5;
detail(height=60)
table(column=(type=long name=a dbname="a"))
text(band=detail name=t1 text="Hello" x="1" y="2" width="10" height="10")
)");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& presentation = *compiled.instance->presentation;
  // Unlike the fixtures' helper, value() throws when there is no answer at all, which ends the
  // test with a failure.
  auto describe = [&](std::u16string_view request) { return A(presentation.DescribeRequest(request).value()); };
  EXPECT_EQ(describe(u"T1.text t1.x recordpane.objects"), "Hello\n1\na\tt1");
  EXPECT_FALSE(presentation.ModifyRequest(u"t1.x=5").has_value());
  EXPECT_TRUE(presentation.ModifyRequest(u"t1.x 5").has_value());  // the "=" is required
  EXPECT_EQ(describe(u"t1.x"), "5");
  EXPECT_FALSE(presentation.ModifyRequest(u"destroy t1").has_value());
  // Only the table column a is left in the list, and the destroyed name now fails like any unknown
  // object.
  EXPECT_EQ(describe(u"recordpane.objects t1.x"), "a!");
  EXPECT_TRUE(compiled.instance->detail->objects.empty());
  // Both sides must be cleaned up: the record in the instance's band and the gob that the
  // presentation kept for it.
  EXPECT_TRUE(presentation.DetailBand()->Gobs().empty());
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// The custom delimiter is needed because the loop expression contains a closing parenthesis
// followed by a quote, which would end a plain raw string early.
constexpr std::string_view kRowsDefinition = R"def(release 10.5;
recordpane(units=1 processing=1)
detail(height=60)
table(column=(type=char(10) name=a dbname="t.a") column=(type=number name=x dbname="t.x")
  retrieve="select a, x from t")
compute(band=detail x="1" y="2" height="3" width="4" name=loop expression="describe('evaluate(~"loop~", 1)')")
)def";

class DescribeEvaluate : public ::testing::Test {
 protected:
  void SetUp() override {
    auto compiled = testing::Compile(kRowsDefinition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = std::move(compiled.instance);
    instance_->state2.Set(State2::NoMessageBoxes);
    // Rows (a, x): p 1 | q 2 | r 4.
    const std::pair<std::u16string, std::u16string> rows[] = {{u"p", u"1"}, {u"q", u"2"}, {u"r", u"4"}};
    for (const auto& [a, x] : rows) {
      // Position 0 adds the row behind the last one, so the rows stay in the order p, q, r. The
      // result is the new row's number counted from 1 and can be used directly for setting items.
      const std::int32_t row = rpInsertRowAt(*instance_->table, 0, 0);
      ASSERT_GT(row, 0);
      ASSERT_EQ(rpSetItemFromText(*instance_->table, row, 1, &a, 0), 0);
      ASSERT_EQ(rpSetItemFromText(*instance_->table, row, 2, &x, 0), 0);
    }
  }
  std::string Describe(std::string_view request) {
    auto answer = instance_->presentation->DescribeRequest(testing::U(request));
    return answer ? testing::A(*answer) : std::string("<none>");
  }
  // The list may not exist yet when no aggregate was needed, which counts as 0.
  std::size_t TableAggregates() const {
    const auto& list = instance_->table->aggregates;
    return list ? list->aggregates.size() : 0;
  }

  std::unique_ptr<RPInstance> instance_;
};

TEST_F(DescribeEvaluate, AnswersTheValueForTheClampedRow) {
  ASSERT_EQ(rpTableRowCount(*instance_), 3);
  // A value is computed for the row given as second argument: x * 10 in row 2 is 20. An inner
  // describe can use another row, so x * 3 for row 2 gives 6 although the outer request names row
  // 1. A failure inside an inner describe comes back as the text "!" and so is the value of the
  // outer expression.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"evaluate('rowcount()', 1)", "3"},
      {"evaluate('sum(x for all)', 1)", "7"},
      {"evaluate('x * 10', 2)", "20"},
      {"evaluate('a + \"!\"', 3)", "r!"},
      {"evaluate('x', 0)", "1"},   // rows 0 and below mean the first
      {"evaluate('x', 99)", "4"},  // beyond the last: the last
      {"evaluate('1 + 1', 1) recordpane.units", "2\n1"},
      {"evaluate('x +', 1) recordpane.units", "!"},  // does not compile
      {"evaluate('nosuch', 1)", "!"},
      {"recordpane.units evaluate('sum(', 1)", "1!"},
      {"evaluate(\"describe('recordpane.units')\", 1)", "1"},
      {"evaluate(\"describe('evaluate(~\"x * 3~\", 2)')\", 1)", "6"},
      {"evaluate(\"describe('nosuch.units')\", 1)", "!"},
  };
  for (const auto& [request, answer] : cases) {
    EXPECT_EQ(Describe(request), answer) << request;
  }
  // The row used for evaluating must be put back after every kind of request above, including
  // those that failed or were nested.
  EXPECT_EQ(instance_->evaluationRow, 0);
}

// A computed field that describes its own value ends at the nesting bound instead of recursing without end.
TEST_F(DescribeEvaluate, SelfDescribingFieldEnds) {
  // Only the fact that an answer comes back is checked, not its text, since that depends on where
  // the nesting is cut off.
  const std::string answer = Describe("evaluate('loop', 1)");
  EXPECT_NE(answer, "<none>");
  EXPECT_EQ(instance_->evaluationRow, 0);
}

TEST_F(DescribeEvaluate, LeavesTheAggregateListsAsTheyWere) {
  // Taken before the first evaluation, because the point is that evaluating adds nothing lasting
  // to the table's list.
  const std::size_t before = TableAggregates();
  for (int i = 0; i < 5; ++i) {
    // LARGE never shares an entry, so each item would add one if it were kept.
    EXPECT_EQ(Describe("evaluate('large(x, x, 1 for all)', 1) evaluate('sum(x for all)', 2) evaluate('cumulativesum(x "
                       "for all)', 3)"),
              "4\n7\n7");
  }
  EXPECT_EQ(TableAggregates(), before);
  // Two aggregates in one expression, 7 + 3, must be removed again as well.
  EXPECT_EQ(Describe("evaluate('sum(x for all) + count(x for all)', 1)"), "10");
  EXPECT_EQ(TableAggregates(), before);
}

// The shared definition of a nested report is described and modified through the child of a parent row; the
// parent row 0 holds two child rows.
class NestedDefinition : public ::testing::Test {
 protected:
  // The order matters: the child is marked and linked to its parent, an entry is made for the
  // parent row, and only then is the child acquired and filled. Storing before releasing puts the
  // rows into the entry, where later requests find them.
  void SetUp() override {
    auto child = testing::Compile(kRowsDefinition);
    auto parent = testing::Compile(kRowsDefinition);
    ASSERT_TRUE(child.instance && parent.instance);
    child_ = std::move(child.instance);
    parent_ = std::move(parent.instance);
    ASSERT_GT(rpInsertRowAt(*parent_->table, 0, 0), 0);
    child_->state2.Set(State2::NestedChildInstance);
    child_->nestedLink = std::make_unique<RPNestedLink>();
    child_->nestedLink->parent = parent_.get();
    child_->nestedLink->nestedNumber = 1;
    child_->nestedLink->band = static_cast<std::uint16_t>(NestedBand::Detail);
    // The entry counts the parent's rows from 0, while the insert above returned a number counted
    // from 1.
    ASSERT_NE(rpMakeNestedRowEntry(*parent_, 0, 0, NestedBand::Detail, *child_), nullptr);
    ASSERT_EQ(rpAcquireNestedChild(*parent_, 0, 0, NestedBand::Detail), child_.get());
    // Only x is set and column a stays null, so the child has two rows whose sum is 11.
    for (const char16_t* x : {u"5", u"6"}) {
      const std::u16string text = x;
      const std::int32_t row = rpInsertRowAt(*child_->table, 0, 0);
      ASSERT_GT(row, 0);
      ASSERT_EQ(rpSetItemFromText(*child_->table, row, 2, &text, 0), 0);
    }
    rpStoreNestedChild(*child_);
    rpReleaseNestedChild(*child_);
  }
  // Requests go to the child's presentation, but it is the link to the parent row that decides
  // whether there is something to answer.
  std::string Describe(std::string_view request) {
    auto answer = child_->presentation->DescribeRequest(testing::U(request));
    return answer ? testing::A(*answer) : std::string("<none>");
  }
  std::string Modify(std::string_view request) {
    auto error = child_->presentation->ModifyRequest(testing::U(request));
    return error ? testing::A(*error) : std::string();
  }

  // Declared first: the child outlives the parent's entries, which own its rows.
  std::unique_ptr<RPInstance> child_;
  // Members are destroyed in reverse order, so the parent goes before the child.
  std::unique_ptr<RPInstance> parent_;
};

TEST_F(NestedDefinition, AnswersAndChangesForTheParentRowsChild) {
  EXPECT_EQ(Describe("evaluate('rowcount()', 1) evaluate('sum(x for all)', 1)"), "2\n11");
  // The request takes hold of the child for the parent row and must let go of it again; a count
  // left above 0 would mean a missing release.
  EXPECT_EQ(child_->nestedLink->useCount, 0);
  EXPECT_EQ(Modify("recordpane.color=255"), "");
  EXPECT_EQ(child_->nestedLink->useCount, 0);
  // The rows went back into the parent row's entry.
  EXPECT_EQ(Describe("recordpane.color evaluate('rowcount()', 1)"), "255\n2");
}

TEST_F(NestedDefinition, WithoutAChildForTheRowNothingIsAnswered) {
  child_->nestedLink->nestedNumber = 2;  // no entry stands for a second report
  // Without an entry the whole request goes unanswered, which differs from the "!" of a failing
  // item.
  EXPECT_EQ(Describe("recordpane.units"), "<none>");
  EXPECT_NE(Modify("recordpane.color=255"), "");
  // A child that has lost its parent is treated the same way as one without an entry.
  child_->nestedLink->parent = nullptr;
  EXPECT_EQ(Describe("recordpane.units"), "<none>");
  // Building the definition, it answers for itself.
  child_->state2.Set(State2::BuildInProgress);
  EXPECT_EQ(Describe("recordpane.units"), "1");
}

}  // namespace
}  // namespace rp
