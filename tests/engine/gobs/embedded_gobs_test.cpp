// The object kinds that hold embedded content or another definition: table blob, ink picture, crosstab
// definition, OLE object, button, nested report and graph. The attribute walk of every kind is in gob_test.cpp;
// these are the rules each kind keeps beyond it.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/new_row.h"
#include "engine/expr/aggregate_list.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "platform/draw/system_colour.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Compiled;
using testing::U;
using testing::Write;

// The objects of each test are appended to this head, so it has to end in a line break. Column a
// is number 1 and text, column b is number 2 and a blob, which is why the blob clauses below say
// id=2. It has a header, a detail and a summary band but no footer; a test that needs other bands
// or another processing value passes its own head.
constexpr std::string_view kHead =
    "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=60)\nsummary(height=10)\n"
    "table(column=(type=char(10) name=a dbname=\"a\") column=(type=blob name=b dbname=\"b\"))\n";

// Compiles head and objects as one definition and keeps the result for the whole test. A
// definition that fails to compile leaves the instance null, and Describe, Modify, Written and
// Record dereference it unchecked, so a test asserts Ok() before it uses them.
struct Fixture {
  explicit Fixture(std::string_view objects, std::string_view head = kHead)
      : compiled(Compile(std::string(head) + std::string(objects))) {}
  bool Ok() const { return compiled.instance != nullptr; }
  // Several items separated by spaces go in one request, and the answers come back in the same
  // order, joined by line breaks: "tb.type q.id" gives "tableblob", a break and "2". A value that
  // is not set answers "?".
  std::string Describe(std::string_view request) {
    auto answer = compiled.instance->presentation->DescribeRequest(U(request));
    return answer ? A(*answer) : std::string("<none>");
  }
  // The error text, or "" when every item was applied.
  std::string Modify(std::string_view request) {
    auto error = compiled.instance->presentation->ModifyRequest(U(request));
    return error ? A(*error) : std::string();
  }
  std::string Written() { return Write(*compiled.instance); }
  // Writes the definition, compiles it again and expects the same text; answers the text.
  std::string RoundTrip() {
    // Both sides of the comparison come from the writer, so an attribute the first writing drops
    // would go unnoticed here. That is why the tests also look for single pieces in the returned
    // text. A written text that no longer compiles is reported along with its error.
    const std::string written = Written();
    Compiled again = Compile(written);
    EXPECT_TRUE(again.instance) << again.error << "\n" << written;
    if (again.instance) {
      EXPECT_EQ(Write(*again.instance), written);
    }
    return written;
  }
  // Answers the live record, or null for an unknown name. A reference taken to its kind part
  // follows later modifies, which several tests rely on when they read the same part before and
  // after a request.
  RPObjectRecord* Record(std::u16string_view name) { return compiled.instance->presentation->LookupRecord(name); }

  Compiled compiled;
};

bool Contains(const std::string& text, std::string_view piece) {
  return text.find(piece) != std::string::npos;
}

// The tests edit this text by searching it and replacing fixed lengths, so the order and spelling
// of the attributes matter: oleclass has to stay last, and one space has to follow table="pics".
// The first letter, t here and i in the ink clause, tells the two kinds apart in the loops.
constexpr std::string_view kBlob =
    "tableblob(name=tb band=detail id=2 x=\"1\" y=\"2\" width=\"30\" height=\"20\" table=\"pics\" "
    "keyclause=\"id = :id\" clientname=\"'viewer'\" oleclass=\"Paint.Picture\")\n";
constexpr std::string_view kInk =
    "inkpic(name=ip band=detail id=2 x=\"1\" y=\"2\" width=\"30\" height=\"20\" table=\"pics\" "
    "keyclause=\"id = :id\" backimage=\"back.png\")\n";

TEST(BlobObjects, TheColumnNumberMustNameABlobColumnOfTheTable) {
  const std::string blob(kBlob), ink(kInk);
  for (const std::string& clause : {blob, ink}) {
    const std::size_t at = clause.find("id=2");
    for (std::string_view id : {"1", "0", "3", "-1", "32767"}) {  // a text column, none, the count, below, far out
      // The four characters replaced are exactly "id=2". The key clause spells its id with spaces
      // around the equals sign, so the search cannot land there.
      std::string bad = clause;
      bad.replace(at, 4, "id=" + std::string(id));
      EXPECT_FALSE(Fixture(bad).Ok()) << bad;
    }
    Fixture fixture(clause);
    ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
    // Column numbers start at 1 and index the columns directly, so entry 2 is column b. The column
    // points back at the object that shows it, and destroying the object has to clear that pointer
    // or it would dangle.
    EXPECT_NE(fixture.compiled.instance->table->columns[2].columnObject, nullptr);
    // The column no longer names an object that is gone.
    EXPECT_EQ(fixture.Modify(clause[0] == 't' ? "destroy tb" : "destroy ip"), "");
    EXPECT_EQ(fixture.compiled.instance->table->columns[2].columnObject, nullptr);
  }
}

TEST(BlobObjects, TheIdIsWrittenAsTheColumnsNumberInTheWrittenTable) {
  for (std::string_view clause : {kBlob, kInk}) {
    Fixture fixture(clause);
    ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
    // With column a gone, b moves from number 2 to number 1. Writing the old id=2 would name a
    // column the written table no longer has, and the round trip would fail to compile.
    EXPECT_EQ(fixture.Modify("destroy column a"), "");
    const std::string written = fixture.RoundTrip();
    EXPECT_TRUE(Contains(written, " id=1 ")) << written;
  }
}

TEST(BlobObjects, AnEmptyTableOrKeyClauseIsGivenAndSurvivesTheWrittenText) {
  for (std::string_view clause : {kBlob, kInk}) {
    std::string empty(clause);
    // The six characters are the word pics and its two quotes; an empty pair of quotes takes their
    // place.
    empty.replace(empty.find("\"pics\""), 6, "\"\"");
    Fixture fixture(empty);
    ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error << "\n" << empty;
    const std::string name = clause[0] == 't' ? "tb" : "ip";
    // An empty table is accepted by the clause, yet describes as "?", just like a value that is
    // not set.
    EXPECT_EQ(fixture.Describe(name + ".table"), "?");
    EXPECT_EQ(fixture.Modify(name + ".keyclause=\"\""), "");
    const std::string written = fixture.RoundTrip();
    // Both attributes have to be written even when empty, because the clause does not compile
    // without table, as the last check of the loop shows. Leaving out an empty value would make
    // the written text unreadable.
    EXPECT_TRUE(Contains(written, "table=\"\" keyclause=\"\" ")) << written;
    std::string missing(clause);
    // Thirteen characters: six for table=, six for the quoted name and one for the space after it.
    missing.erase(missing.find("table="), 13);  // table="pics" left out
    EXPECT_FALSE(Fixture(missing).Ok()) << missing;
  }
}

TEST(BlobObjects, TableBlobClauseRules) {
  // Renaming the keyword turns the clause into one with a template and no oleclass. Either of the
  // two is enough for a table blob; a clause with neither fails.
  std::string templateOnly(kBlob);
  templateOnly.replace(templateOnly.find("oleclass"), 8, "template");
  EXPECT_TRUE(Fixture(templateOnly).Ok());
  std::string neither(kBlob);
  // Erasing to the end also takes the closing parenthesis and the line break, so they are added
  // again when the clause is compiled.
  neither.erase(neither.find("oleclass"));
  EXPECT_FALSE(Fixture(neither + ")\n").Ok());

  std::string numbered(kBlob);
  // Replaces the quoted text expression, ten characters with both pairs of quotes, by the number
  // 5. The clause still compiles, but the client name ends up empty.
  numbered.replace(numbered.find("\"'viewer'\""), 10, "\"5\"");
  Fixture fixture(numbered +
                  "tableblob(name=q band=detail id=2 x=\"1\" y=\"2\" width=\"3\" height=\"4\" "
                  "table=\"t\" keyclause=\"a ~\"q~\" ~~ \\\" clientname=\"'c'\" template=\"f\")\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  EXPECT_EQ(fixture.Describe("tb.clientname"), "?");  // only a text names the client: an empty one
  EXPECT_TRUE(Contains(fixture.Written(), "clientname=\"\" "));
  EXPECT_EQ(fixture.Describe("q.keyclause"), "a ~\"q~\" ~~ ~\\");
  EXPECT_EQ(fixture.Describe("tb.type q.id"), "tableblob\n2");
  fixture.RoundTrip();
  // A modify keeps the client name by the clause's rule, so the written text reads back the same.
  EXPECT_EQ(fixture.Modify("q.clientname=\"5\""), "");
  // The modify reports success although the number is not kept: the previous 'c' is replaced by an
  // empty name, which answers "?".
  EXPECT_EQ(fixture.Describe("q.clientname"), "?");
  EXPECT_EQ(fixture.Modify("q.clientname=\"'c2'\""), "");
  EXPECT_EQ(fixture.Describe("q.clientname"), "'c2'");
  fixture.RoundTrip();
}

TEST(BlobObjects, InkPictureOptions) {
  Fixture fixture(kInk);
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // The clause gives none of the options looked for here, so these are the defaults, and the
  // writer spells them out instead of leaving them out.
  const std::string written = fixture.Written();
  for (std::string_view piece : {"inkpic.dynamicrendering=yes ", "inkpic.highcontrastink=yes ",
                                 "inkpic.inkenabled=yes ", "enabled=yes ", "inkpic.eraserwidth=212 "}) {
    EXPECT_TRUE(Contains(written, piece)) << piece;
  }
  std::string fits(kInk);
  // Adding ink.fittocurve=1 to an otherwise valid clause makes the whole definition fail to
  // compile; it is not skipped.
  fits.insert(fits.find("backimage"), "ink.fittocurve=1 ");
  EXPECT_FALSE(Fixture(fits).Ok());

  // A system colour is stored and written as the colour it stands for.
  platform::SetSystemColourLookup([](int index) -> platform::Colour { return index == 5 ? 0x00123456 : 0; });
  // -2147483643 is 0x80000005: the high bit marks a system colour and the low part is index 5, for
  // which the lookup set above answers 0x00123456. The plain 255 has no high bit and is stored as
  // it is.
  EXPECT_EQ(fixture.Modify("ip.ink.color=-2147483643 ip.inkpic.backcolor=255"), "");
  // The lookup is taken away before the colours are described, so the answer 1193046 can only come
  // from the value stored by the modify. It is shared state, so it must not stay set for later
  // tests either.
  platform::SetSystemColourLookup(nullptr);
  EXPECT_EQ(fixture.Describe("ip.ink.color ip.inkpic.backcolor"), std::to_string(0x00123456) + "\n255");
  // An unreadable value changes nothing; a width of 0 survives the written text.
  EXPECT_FALSE(fixture.Modify("ip.inkpic.marginx=yes").empty());
  // Zero differs from the default of 212, so the writer must not treat it as unset: a clause
  // without the attribute would read back as 212.
  EXPECT_EQ(fixture.Modify("ip.inkpic.eraserwidth=0 ip.inkpic.autoerase=yes"), "");
  const std::string changed = fixture.RoundTrip();
  EXPECT_TRUE(Contains(changed, "inkpic.eraserwidth=0 ")) << changed;
  EXPECT_TRUE(Contains(changed, "inkpic.autoerase=yes ")) << changed;
  // Neither name is an attribute of an ink picture, and the request as a whole answers a single
  // "!" rather than one answer for each item.
  EXPECT_EQ(fixture.Describe("ip.accessiblename ip.template"), "!");
  // Each option name maps to a numeric code, and a name that is no option gets 0, so 0 can be
  // tested as not found.
  EXPECT_EQ(rpInkPictureOptionCode(u"inkpic.marginx"), 32);
  EXPECT_EQ(rpInkPictureOptionCode(u"x"), 0);
}

TEST(CrosstabDefinition, WritesItselfIntoTheForegroundAndRefusesModify) {
  Fixture fixture(
      "crosstab(band=detail columns=\"a\" rows=\"a, 'x'\" values=\"count(a for crosstab)\" "
      "sourcenames=\"a, ~\"b~\"\")\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // The clause asked for the detail band, but the object is kept in the foreground and written
  // with band=foreground. Reading that text again has to give the same text, so the move happens
  // once and is then stable.
  const std::string written = fixture.Written();
  EXPECT_TRUE(Contains(written, "crosstab(columns=\"a\" rows=\"a, 'x'\" ")) << written;
  EXPECT_TRUE(Contains(written, "sourcenames = \"a, ~\"b~\"\" crosstabonly=no  band=foreground )")) << written;
  // Compiled here rather than through RoundTrip, which does not hand out its second instance; the
  // checks below look into the object as it was read back from the written text.
  Compiled again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error;
  EXPECT_EQ(Write(*again.instance), written);
  RPGob* gob = nullptr;
  // A crosstab clause takes no name, as the last check shows, so the object cannot be looked up by
  // one. It is reached through the foreground band, and the loop keeps the last object found
  // there.
  for (const auto& each : again.instance->presentation->FindBandById(again.instance->foreground.get())->Gobs()) {
    gob = each.get();
  }
  ASSERT_NE(gob, nullptr);
  // The tilde escapes are resolved when the clause is read: the part holds plain quotes, and the
  // writer adds the tildes back.
  EXPECT_EQ(gob->Record()->KindPart<RPCrosstabPart>().sourceNames, u"a, \"b\"");
  // Without a name there is no request of the form name.attribute, so the object's Describe is
  // called directly with an output bound to the instance. Refused attributes add nothing to the
  // text, which is why it holds just the rows at the end.
  RPSyntaxOutput output;
  output.instance = again.instance.get();
  EXPECT_EQ(gob->Describe(output, u"sourcenames"), RPAnswer::Refused);
  EXPECT_EQ(gob->Describe(output, u"crosstabonly"), RPAnswer::Refused);
  EXPECT_EQ(gob->Describe(output, u"rows"), RPAnswer::Done);
  EXPECT_EQ(A(output.text), "a, 'x'");
  EXPECT_FALSE(Fixture("crosstab(band=detail columns=\"a\" name=x)\n").Ok());
}

TEST(CrosstabDefinition, OneThatIsNotCrosstabOnlyTakesTheAggregateCountAroundItsValues) {
  for (const auto& [only, expected] : {std::pair{"no", 1}, std::pair{"yes", 0}}) {
    // The graph in the summary binds one aggregate of the object list before the foreground is bound.
    Fixture fixture(std::string("graph(name=g band=summary x=\"1\" y=\"2\" width=\"30\" height=\"20\" "
                                "category=\"a\" values=\"count(a for graph)\")\n") +
                    "crosstab(band=foreground columns=\"a\" rows=\"a\" values=\"count(a for crosstab)\" "
                    "crosstabonly=" +
                    only + ")\n");
    ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
    // With crosstabonly=no both numbers are 1, the graph's aggregate already being in the object
    // list. They are equal, so the crosstab's own count(a for crosstab) adds nothing to that list.
    // With crosstabonly=yes both stay 0 although the graph is there too.
    const auto& part = rpFindCrosstabRecord(*fixture.compiled.instance)->KindPart<RPCrosstabPart>();
    EXPECT_EQ(part.nestBefore, expected) << only;
    EXPECT_EQ(part.nestAfter, expected) << only;
  }
}

// Holds just the name, the band and the four measures, so what an object made from it describes
// beyond these is a default. The measures are needed: the clause without height fails at the end
// of the next test.
constexpr std::string_view kOle = "ole(name=o band=detail x=\"1\" y=\"2\" width=\"30\" height=\"20\")\n";

TEST(OleObject, DefaultsRangesAndTheDragTarget) {
  Fixture fixture(std::string(kOle) +
                  "ole(name=p band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" binaryindex=3 type=7)\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  EXPECT_EQ(fixture.Describe("o.activation o.displaytype o.contentsallowed o.linkupdateoptions o.range o.binaryindex"),
            "1\n1\n2\n0\n0\n0");
  // The clause of p says type=7, yet describing type answers the kind of the object, as it does
  // for other objects. The number given in the clause is not what a request sees.
  EXPECT_EQ(fixture.Describe("o.clientname p.type p.binaryindex"), "?\nole\n3");
  EXPECT_TRUE(fixture.compiled.instance->state2.Has(State2::HasOleObjects));
  RPOlePart& o = fixture.Record(u"o")->KindPart<RPOlePart>();
  RPOlePart& p = fixture.Record(u"p")->KindPart<RPOlePart>();
  // The object without a binaryindex starts with no state bit at all, while p, which gives one, is
  // marked as having stored data.
  EXPECT_EQ(o.state.Bits(), 0);
  EXPECT_TRUE(p.state.Has(OleState::HasStoredData));
  EXPECT_TRUE(Contains(fixture.Written(), "binaryindex=3 "));

  // These run in order on the same object, and a refused value must leave the earlier one in
  // place. Activation accepts 0 but not 2, contentsallowed accepts 2 but not 3. The name, the
  // binary index and the type can be given in the clause but not changed by a modify.
  const std::pair<std::string_view, bool> modifies[] = {
      {"o.activation=2", false},      {"o.displaytype=5", false},
      {"o.contentsallowed=3", false}, {"o.name=x", false},
      {"o.binaryindex=1", false},     {"o.type=1", false},
      {"o.contentsallowed=2", true},  {"o.activation=0", true},
      {"o.range=-2", true},           {"o.clientname=\"doc ~\"1~\"\"", true}};
  for (const auto& [request, ok] : modifies) {
    EXPECT_EQ(fixture.Modify(request).empty(), ok) << request;
  }
  // The client name comes back with bare quotes, unlike the key clause of a table blob, which is
  // described with its escapes. In the written text below the tildes are there again.
  EXPECT_EQ(fixture.Describe("o.activation o.contentsallowed o.range o.clientname"), "0\n2\n-2\ndoc \"1\"");
  // 65537 is 0x10001, and keeping the low 16 bits leaves 1. The range is signed, since the -2 set
  // on the other object above describes as -2. The modify does not fail on the overflow.
  EXPECT_EQ(fixture.Modify("p.range=65537"), "");
  EXPECT_EQ(fixture.Describe("p.range"), "1");  // a range is 16 bits wide, in the clause as in a modify
  // The answer is a list separated by tabs, so a name with a tab on both sides is matched whole.
  // An attribute can be describable and still be missing from the list, as activation is.
  const std::string names = fixture.Describe("o.attributes");
  EXPECT_FALSE(Contains(names, "hidesnaked"));
  EXPECT_FALSE(Contains(names, "activation"));
  EXPECT_TRUE(Contains(names, "\tbinaryindex\t"));

  // A drag target writes a keyword that its clause accepts again.
  p.state.Set(OleState::DragTarget);
  const std::string written = fixture.RoundTrip();
  EXPECT_TRUE(Contains(written, "isdragtarget=yes binaryindex=3 ")) << written;
  EXPECT_TRUE(Contains(written, "clientname=\"doc ~\"1~\"\" ")) << written;
  // Releasing an object without server objects leaves an empty table; without release it marks the rows.
  rpOleGobReleaseOrMark(o, true);
  EXPECT_TRUE(o.servers.empty());
  rpOleGobReleaseOrMark(o, false);
  EXPECT_TRUE(o.state.Has(OleState::RefreshRows));
  EXPECT_FALSE(Fixture("ole(name=o band=detail x=\"1\" y=\"2\" width=\"30\")\n").Ok());
}

TEST(OleObject, ItsTargetsTakeTheirSliceOfTheObjectAggregates) {
  // The detail's OLE object binds its two aggregates before the summary's graph binds its one.
  Fixture fixture(std::string("graph(name=g band=summary x=\"1\" y=\"2\" width=\"30\" height=\"20\" "
                              "category=\"a\" values=\"count(a for graph)\")\n") +
                  "ole(name=o band=detail x=\"1\" y=\"2\" width=\"30\" height=\"20\" groupby=\"a\" "
                  "target=\"a, count(a for object), max(a for object)\")\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  RPInstance& instance = *fixture.compiled.instance;
  RPOlePart& part = fixture.Record(u"o")->KindPart<RPOlePart>();
  ASSERT_NE(instance.objectAggregates, nullptr);
  // The slice is half open: entries 0 and 1 belong to the OLE object and entry 2 to the graph. The
  // graph comes first in the text, so binding follows the bands and not the order of the clauses.
  // Aggregates marked for object and for graph share this one list.
  EXPECT_EQ(part.firstAggregate, 0U);
  EXPECT_EQ(part.endAggregate, 2U);
  EXPECT_EQ(instance.objectAggregates->aggregates.size(), 3U);

  // New targets take a new slice; targets without aggregates an empty one.
  EXPECT_EQ(fixture.Modify("o.target=\"count(a for object)\""), "");
  // The size of the slice is checked and not its position, since new targets may take entries
  // elsewhere in the list. A target without aggregates makes both ends equal, which a loop over
  // the slice handles without a special case.
  EXPECT_EQ(part.endAggregate - part.firstAggregate, 1U);
  EXPECT_EQ(fixture.Modify("o.target=\"a\""), "");
  EXPECT_EQ(part.endAggregate, part.firstAggregate);
}

TEST(Button, EnabledByDefaultAndFlagsDescribedAsDigits) {
  Fixture fixture(
      "button(name=b band=header x=\"1\" y=\"2\" width=\"30\" height=\"20\" text=\"Go\" action=\"10\" "
      "rotation=\"90\" page=\"2\" transparentcolor=\"255\" border=\"1\" font.face=\"Liberation Sans\")\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // Describe answers the flags as 1 and 0, while the writer spells the same flags yes and no, and
  // a modify takes yes or no. A word that is neither, such as maybe, is refused. The colour was
  // not given, so it answers "?".
  EXPECT_EQ(fixture.Describe("b.enabled b.defaultpicture b.suppresseventprocessing b.action b.color b.type"),
            "1\n0\n0\n10\n?\nbutton");
  EXPECT_EQ(fixture.Modify("b.enabled=no b.suppresseventprocessing=yes b.rotation=\"0\""), "");
  EXPECT_FALSE(fixture.Modify("b.enabled=maybe").empty());
  EXPECT_EQ(fixture.Describe("b.enabled b.suppresseventprocessing b.rotation"), "0\n1\n0");
  const std::string written = fixture.RoundTrip();
  // Flags and values at their default or at zero are written too: defaultpicture was never given
  // and rotation was set to 0, and both appear in the text.
  for (std::string_view piece : {" defaultpicture=no ", "suppresseventprocessing=yes ", "enabled=no ",
                                 "rotation=\"0\" ", "page=\"2\" ", "transparentcolor=\"255\" ", "border=\"1\" "}) {
    EXPECT_TRUE(Contains(written, piece)) << piece << "\n" << written;
  }
  EXPECT_EQ(fixture.Modify("b.name=c").empty(), false);
}

// Builds a complete report clause with its line break, so calls can be joined or put after
// "create". The extra attributes go last. The data object child has no definition in these tests;
// the clause compiles with the name alone, and only a modify of dataobject has to load one.
std::string Report(std::string_view name, std::string_view band, std::string_view more = {}) {
  return "report(name=" + std::string(name) + " band=" + std::string(band) +
         " x=\"1\" y=\"2\" width=\"30\" height=\"20\" dataobject=\"child\" " + std::string(more) + ")\n";
}

// The number starts at 1 within its sequence. The row entries are indexed from 0, so callers of
// the entry functions pass this number less one.
std::uint16_t NestedNumber(Fixture& fixture, std::u16string_view name) {
  return fixture.Record(name)->KindPart<RPReportPart>().nestedNumber;
}

TEST(ReportObject, TrailFooterIsAlwaysOnOutsideACompositeReport) {
  Fixture plain(Report("r", "detail", "trail_footer=no"));
  // The no in the clause is read without an error but has no effect here, and a later modify to no
  // succeeds in the same way. A caller cannot tell from the result that the value was not taken.
  ASSERT_TRUE(plain.Ok()) << plain.compiled.error;
  EXPECT_TRUE(Contains(plain.Written(), "trail_footer=yes "));
  EXPECT_EQ(plain.Modify("r.trail_footer=no"), "");
  EXPECT_EQ(plain.Describe("r.trail_footer"), "yes");
  const std::string composite =
      "release 11.5;\nrecordpane(units=1 processing=5)\ndetail(height=60)\n"
      "table(column=(type=char(10) name=a dbname=\"a\"))\n";
  Fixture fixture(Report("r", "detail", "trail_footer=no"), composite);
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // Under the composite head the same clause keeps its no, and the writer has to emit it, since
  // the value depends on the kind of report it is compiled into.
  EXPECT_TRUE(Contains(fixture.Written(), "trail_footer=no "));
  EXPECT_TRUE(fixture.compiled.instance->state2.Has(State2::HasNestedReports));
}

TEST(ReportObject, DescribeAndModifyRules) {
  Fixture fixture(Report("r", "detail") + Report("s", "summary"));
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // An instance holding nested reports shows them in print preview; one without stays on screen.
  EXPECT_TRUE(fixture.compiled.instance->state.Has(State::PrintPreview));
  EXPECT_GT(fixture.compiled.instance->view.pageWidth, 0) << "the preview's page is measured";
  EXPECT_FALSE(Fixture("").compiled.instance->state.Has(State::PrintPreview));
  EXPECT_EQ(fixture.Describe("r.nest_arguments r.type r.criteria r.dataobject"), "?\nreport\n?\nchild");
  EXPECT_TRUE(Contains(fixture.Describe("r.attributes"), "\tnest_arguments\t"));
  // Only a report in the detail band breaks pages; elsewhere the request succeeds and changes nothing.
  EXPECT_EQ(fixture.Modify("s.newpage=yes r.newpage=yes"), "");
  // Both parts of the request are accepted, but only r, in the detail band, has changed; s in the
  // summary still answers no.
  EXPECT_EQ(fixture.Describe("s.newpage r.newpage"), "no\nyes");
  // A data object that does not load leaves the old one.
  // Nor does a device or a directory, which are never read.
  for (const std::string& bad :
       {std::string("no/such/definition.rps"), std::string("/dev/zero"), ::testing::TempDir()}) {
    // Reading /dev/zero would never come to an end, so what kind of file the path names has to be
    // settled before its contents are read. Each refused path must leave child in place, which is
    // checked after the loop.
    EXPECT_FALSE(fixture.Modify("r.dataobject=\"" + bad + "\"").empty()) << bad;
  }
  EXPECT_EQ(fixture.Describe("r.dataobject"), "child");
  const std::string path = ::testing::TempDir() + "nested_child.rps";
  {
    // The inner block closes the stream, and so flushes the text, before the modify loads the
    // file.
    std::ofstream file(path);
    file << "release 11.5;\ndetail(height=10)\ntable(column=(type=char(5) name=z dbname=\"z\"))\n";
  }
  EXPECT_EQ(fixture.Modify("r.dataobject=\"" + path + "\""), "");
  EXPECT_EQ(fixture.Describe("r.dataobject"), path);
  // The file can go at once, because the modify has already loaded it; describing the data object
  // answers the stored path and does not need the file.
  std::remove(path.c_str());
  // An entry of the object's libraries is a data object too.
  EXPECT_FALSE(fixture.Modify("r.dataobject=\"customer-orders-lines\"").empty()) << "no library names it yet";
  // The same name was refused just before, so it is the library list that makes it resolve. The
  // list is UTF-16 like the other texts of the instance, hence the conversion of the path.
  fixture.compiled.instance->libraryList = runtime::Utf8ToUtf16(std::string(RECORDPANE_SOURCE_DIR) + "/examples");
  EXPECT_EQ(fixture.Modify("r.dataobject=\"customer-orders-lines\""), "");
  EXPECT_EQ(fixture.Describe("r.dataobject"), "customer-orders-lines");
  // Criteria of line breaks and tabs only are none.
  EXPECT_EQ(fixture.Modify("r.criteria=\"a > 1\""), "");
  EXPECT_EQ(fixture.Describe("r.criteria"), "a > 1");
  // The value replaces "a > 1" and does not leave it: text made only of a carriage return, a line
  // feed and a tab clears the criteria, so they describe as "?" again.
  EXPECT_EQ(fixture.Modify("r.criteria=\"~r~n~t\""), "");
  EXPECT_EQ(fixture.Describe("r.criteria"), "?");
}

TEST(ReportObject, NestArgumentsAreEscapedWhenWritten) {
  Fixture fixture(Report("r", "detail", "nest_arguments=((\"a\"),(\"'x'\")) criteria=\"a = ~\"1~\"\""));
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  EXPECT_EQ(fixture.Describe("r.nest_arguments"), "((\"a\"),(\"'x'\"))");
  RPGob* gob = fixture.compiled.instance->presentation->LookupName(u"r");
  ASSERT_NE(gob, nullptr);
  // Invalidating the object has to reach the argument expressions as well. An argument left
  // unmarked would keep its old value, and the nested report would be run with it.
  gob->InvalidateAttributes();
  for (const AttrRef& argument : *fixture.Record(u"r")->KindPart<RPReportPart>().nestArguments) {
    EXPECT_TRUE(argument->evaluate);
  }
  // The argument is an expression in quotes, so quotes inside it carry a tilde. Describe answers
  // in the same escaped form, which means its answer can be given back to a modify unchanged.
  EXPECT_EQ(fixture.Modify("r.nest_arguments=((\"'say ~\"hi~\"'\"))"), "");
  EXPECT_EQ(fixture.Describe("r.nest_arguments"), "((\"'say ~\"hi~\"'\"))");
  const std::string written = fixture.RoundTrip();
  EXPECT_TRUE(Contains(written, "nest_arguments=((\"'say ~\"hi~\"'\")) ")) << written;
  // A malformed list keeps the old one; in a clause it fails the clause.
  EXPECT_FALSE(fixture.Modify("r.nest_arguments=((\"a\")").empty());
  EXPECT_EQ(fixture.Describe("r.nest_arguments"), "((\"'say ~\"hi~\"'\"))");
  // The first list lacks its closing parenthesis, the second has one level of parentheses where
  // two are needed, and the third has none at all.
  for (std::string_view bad : {"nest_arguments=((\"a\")", "nest_arguments=(\"a\")", "nest_arguments=a"}) {
    EXPECT_FALSE(Fixture(Report("r", "detail", bad)).Ok()) << bad;
  }
  EXPECT_FALSE(Fixture("report(name=r band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" dataobject=\"\")\n").Ok());
}

TEST(ReportObject, ANewDefinitionEmptiesTheEntriesAndDestroyRemovesThem) {
  const std::string path = ::testing::TempDir() + "nested_other.rps";
  {
    std::ofstream file(path);
    file << "release 11.5;\ndetail(height=10)\ntable(column=(type=char(5) name=z dbname=\"z\"))\n";
  }
  Fixture fixture(Report("r", "detail") + Report("s", "detail"));
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  RPInstance& parent = *fixture.compiled.instance;
  // The entries made below point at this child, which the test owns. It is declared after the
  // fixture and so ends before it; entries still present then would point at a destroyed instance.
  // The test therefore destroys both reports before it returns.
  Compiled child = Compile(std::string(kHead));
  ASSERT_TRUE(child.instance) << child.error;
  RPObjectRecord* r = fixture.Record(u"r");
  RPObjectRecord* s = fixture.Record(u"s");
  // Marks row 1 as the row whose entry created the child. When the entries are emptied, this is
  // the row that gets NoRetrieve, while rows 0 and 2 do not.
  r->KindPart<RPReportPart>().creatingRow = 1;
  for (std::int32_t row = 0; row < 3; ++row) {
    ASSERT_EQ(rpAppendNewRow(*parent.table, 0), row);
    for (RPObjectRecord* report : {r, s}) {
      // An entry is found by the report's number less one, the parent row and the band, so r has
      // index 0 and s index 1. The height of 40 is there to tell an emptied entry from an
      // untouched one.
      RPNestedRowEntry* entry = rpMakeNestedRowEntry(parent, report->KindPart<RPReportPart>().nestedNumber - 1, row,
                                                     NestedBand::Detail, *child.instance);
      ASSERT_NE(entry, nullptr);
      entry->report = report;
      entry->height = 40;
    }
  }
  // A change of the height leaves the entries as they are; one of the position marks them to be measured again.
  EXPECT_EQ(fixture.Modify("r.height=\"25\""), "");
  EXPECT_FALSE(rpGetNestedRowEntry(parent, 1, 0, NestedBand::Detail)->flags.Has(NestedEntryFlag::Stale));
  EXPECT_EQ(fixture.Modify("s.x=\"5\""), "");
  EXPECT_TRUE(rpGetNestedRowEntry(parent, 1, 0, NestedBand::Detail)->flags.Has(NestedEntryFlag::Stale));
  EXPECT_EQ(fixture.Modify("r.dataobject=\"" + path + "\""), "");
  std::remove(path.c_str());
  for (std::int32_t row = 0; row < 3; ++row) {
    // Emptying keeps the entry and what ties it to its place, the report and the parent row, and
    // drops the child and the height measured from it. It applies to r alone: the entries of s
    // keep their height.
    const RPNestedRowEntry* entry = rpGetNestedRowEntry(parent, 0, row, NestedBand::Detail);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->report, r);
    EXPECT_EQ(entry->child, nullptr);
    EXPECT_EQ(entry->height, 0);
    EXPECT_EQ(entry->parentRow, row);
    EXPECT_EQ(entry->flags.Has(NestedEntryFlag::NoRetrieve), row == 1);              // the row that created the child
    EXPECT_EQ(rpGetNestedRowEntry(parent, 1, row, NestedBand::Detail)->height, 40);  // another report's
  }
  // Destroyed, the object leaves no entry behind; the other report's entries move into its place.
  EXPECT_EQ(fixture.Modify("destroy r"), "");
  for (std::int32_t row = 0; row < 3; ++row) {
    // Index 0 now finds s, and index 1 finds nothing. The entries and the report's number have to
    // move together, since the number less one is the index; s therefore has number 1 afterwards.
    const RPNestedRowEntry* entry = rpGetNestedRowEntry(parent, 0, row, NestedBand::Detail);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->report, s);
    EXPECT_EQ(rpGetNestedRowEntry(parent, 1, row, NestedBand::Detail), nullptr);
  }
  EXPECT_EQ(NestedNumber(fixture, u"s"), 1);
  EXPECT_EQ(fixture.Modify("destroy s"), "");  // the entries go before the child they point at
}

// The shared child of the old definition ends with its entries: the next use loads the new one.
TEST(ReportObject, ANewDefinitionEndsTheSharedChild) {
  const std::string path = ::testing::TempDir() + "nested_next.rps";
  {
    std::ofstream file(path);
    file << "release 11.5;\ndetail(height=10)\ntable(column=(type=char(5) name=z dbname=\"z\"))\n";
  }
  Fixture fixture(Report("r", "detail"));
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  RPInstance& parent = *fixture.compiled.instance;
  Compiled made = Compile(std::string(kHead));
  ASSERT_TRUE(made.instance) << made.error;
  // Taken before the owner is moved into the parent's list. Moving the owner does not move the
  // instance, so the pointer stays good until the modify ends the child; after that it must not be
  // followed.
  RPInstance* child = made.instance.get();
  parent.nestedChildren.push_back(std::move(made.instance));
  auto& part = fixture.Record(u"r")->KindPart<RPReportPart>();
  part.child = child;
  // A refusal belongs to the old definition. It is set by hand so that the check below can tell
  // that loading a new definition clears it along with the child.
  part.refusal = static_cast<std::uint16_t>(NestedEntryFlag::Refused);
  for (std::int32_t row = 0; row < 2; ++row) {
    ASSERT_EQ(rpAppendNewRow(*parent.table, 0), row);
    RPNestedRowEntry* entry = rpMakeNestedRowEntry(parent, 0, row, NestedBand::Detail, *child);
    ASSERT_NE(entry, nullptr);
    entry->report = fixture.Record(u"r");
  }
  EXPECT_EQ(fixture.Modify("r.dataobject=\"" + path + "\""), "");
  std::remove(path.c_str());
  EXPECT_EQ(part.child, nullptr);
  EXPECT_EQ(part.refusal, 0);
  // The parent owned the child, so removing it from the list ends it. The report's part and each
  // row entry must have let go of it as well, or they would keep a pointer to a destroyed
  // instance.
  EXPECT_TRUE(parent.nestedChildren.empty());
  for (std::int32_t row = 0; row < 2; ++row) {
    EXPECT_EQ(rpGetNestedRowEntry(parent, 0, row, NestedBand::Detail)->child, nullptr) << row;
  }
}

TEST(ReportObject, ObjectsAreNumberedPerBandKind) {
  const std::string head =
      "release 11.5;\nrecordpane(units=1)\nheader[1](height=20)\nheader[2](height=20)\n"
      "detail(height=60)\nfooter(height=20)\n"
      "table(column=(type=char(10) name=a dbname=\"a\"))\n";
  // The clauses mix the bands on purpose: h1, f1 and h2 take 1, 2 and 3 although d1 stands between
  // them, and d1 and d2 take 1 and 2 in a sequence of their own.
  Fixture fixture(Report("h1", "header[1]") + Report("d1", "detail") + Report("f1", "footer") +
                      Report("h2", "header[2]") + Report("d2", "detail"),
                  head);
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // With a header band the objects of every band but the detail band share one sequence, in clause order.
  const std::pair<std::u16string_view, int> compiled[] = {{u"h1", 1}, {u"f1", 2}, {u"h2", 3}, {u"d1", 1}, {u"d2", 2}};
  for (const auto& [name, number] : compiled) {
    EXPECT_EQ(NestedNumber(fixture, name), number) << A(name);
  }
  // Destroying and creating number them again within their kind, never giving two the same number: the others
  // keep their order (a destroyed object's gap closes) and a created one comes last.
  EXPECT_EQ(fixture.Modify("destroy d1"), "");
  EXPECT_EQ(NestedNumber(fixture, u"d2"), 1);
  // At this point h3 gets number 4, after h1, f1 and h2, and d3 gets 2, after d2. Destroying h1
  // then moves the others down by one, so f1, h2 and h3 end as 1, 2 and 3.
  EXPECT_EQ(fixture.Modify("create " + Report("h3", "header[1]") + " create " + Report("d3", "detail")), "");
  EXPECT_EQ(fixture.Modify("destroy h1"), "");
  const std::pair<std::u16string_view, int> renumbered[] = {{u"f1", 1}, {u"h2", 2}, {u"h3", 3}, {u"d2", 1}, {u"d3", 2}};
  for (const auto& [name, number] : renumbered) {
    EXPECT_EQ(NestedNumber(fixture, name), number) << A(name);
  }
  // One report is left after this, in the footer, so the instance still counts as holding nested
  // reports. The flag goes only with the last one, whatever its band.
  EXPECT_EQ(fixture.Modify("destroy d2 destroy d3 destroy h2 destroy h3"), "");
  EXPECT_TRUE(fixture.compiled.instance->state2.Has(State2::HasNestedReports));
  EXPECT_EQ(fixture.Modify("destroy f1"), "");
  EXPECT_FALSE(fixture.compiled.instance->state2.Has(State2::HasNestedReports));
}

TEST(EmbeddedObjects, FlagsSetByModifyTrackThePointerAndAnUnreadableRoleStays) {
  Fixture fixture("ole(name=o band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" sizetodisplay=1 hidesnaked=1)\n" +
                  Report("r", "detail", "accessiblerole=4") +
                  "button(name=b band=header x=\"1\" y=\"2\" width=\"3\" height=\"4\" accessiblerole=5)\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  RPInstance& instance = *fixture.compiled.instance;
  EXPECT_FALSE(instance.state.Has(State::PointerTracking)) << "read from the clause, neither flag tracks";
  const std::pair<std::string_view, bool> requests[] = {
      {"o.sizetodisplay=1", true}, {"o.hidesnaked=1", true}, {"r.hidesnaked=1", true}, {"o.hidesnaked=0", false}};
  for (const auto& [request, tracks] : requests) {
    // Cleared before each request, so a flag left by the one before cannot pass for a result. Both
    // flags of o are already 1 from the clause, yet setting them to 1 again turns tracking on: the
    // request counts, not a change of value.
    instance.state.Clear(State::PointerTracking);
    EXPECT_EQ(fixture.Modify(request), "") << request;
    EXPECT_EQ(instance.state.Has(State::PointerTracking), tracks) << request;
  }
  // A role that is no number leaves the role as it was, and the modify succeeds.
  for (const auto& [name, role] : {std::pair{u"r", "4"}, std::pair{u"b", "5"}}) {
    RPGob* gob = instance.presentation->LookupName(name);
    ASSERT_NE(gob, nullptr);
    // The object's Modify is called directly with a tokenizer whose only text is the word x, which
    // is no number. The context gets just the tokenizer and the instance.
    runtime::Tokenizer lexer(u"x");
    RPModifyContext context;
    context.tokenizer = &lexer;
    context.instance = &instance;
    EXPECT_EQ(gob->Modify(context, u"accessiblerole"), RPAnswer::Done) << A(name);
    EXPECT_EQ(fixture.Describe(A(name) + ".accessiblerole"), role);
  }
}

// Left open: each use adds its own attributes and the closing parenthesis, or the parenthesis
// alone.
constexpr std::string_view kGraph = "graph(name=g band=detail x=\"1\" y=\"2\" width=\"30\" height=\"20\" ";

TEST(Graph, DefinitionRules) {
  Fixture fixture(std::string(kGraph) +
                  "graphtype=\"17\" new3drendering=\"1\" category.dispattr.font.face=\"Arial\" "
                  "values.maxvaldatetime=\"2020-01-31 08:05:09\" series.label=\"S\" accessiblerole=0)\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // The clause gave only new3drendering, but render3d answers 1 too: both names stand for one
  // flag. The writer uses render3d alone, as the checks on the written text show.
  EXPECT_EQ(fixture.Describe("g.graphtype g.render3d g.new3drendering g.hidesnaked g.type g.range"),
            "17\n1\n1\n0\ngraph\n0");
  EXPECT_EQ(fixture.Describe("g.category.dispattr.font.face g.values.maxvaldatetime g.series.label"),
            "Arial\n2020-01-31 08:05:09\nS");
  // Both names of the flag are listed, and so are the attributes inside the text parts, under
  // their full dotted names. hidesnaked answers a request but is not in the list.
  const std::string names = fixture.Describe("g.attributes");
  EXPECT_TRUE(Contains(names, "\tnew3drendering\t"));
  EXPECT_TRUE(Contains(names, "\trender3d\t"));
  EXPECT_FALSE(Contains(names, "hidesnaked"));
  EXPECT_TRUE(Contains(names, "\tcategory.dispattr.font.face\t"));
  EXPECT_TRUE(Contains(names, "\tpie.dispattr.displayexpression"));
  // A graph's name and band are fixed once it exists, and an attribute the graph does not know is
  // refused at the top level as well as inside a text part.
  for (std::string_view request :
       {"g.name=h", "g.band=header", "g.accessiblename=\"x\"", "g.nosuch=\"1\"", "g.title.dispattr.nosuch=\"1\""}) {
    EXPECT_FALSE(fixture.Modify(request).empty()) << request;
  }
  EXPECT_EQ(fixture.Modify("g.legend.dispattr.textcolor=\"255\" g.values.roundto=\"2.5\" g.range=\"3\""), "");
  const std::string written = fixture.RoundTrip();
  for (std::string_view piece : {"render3d=\"1\" ", "legend.dispattr.textcolor=\"255\" ", " range=3 ",
                                 "values.maxvaldatetime=\"2020-01-31 08:05:09\" ", "values.roundto=\"2.5\" "}) {
    EXPECT_TRUE(Contains(written, piece)) << piece << "\n" << written;
  }
  EXPECT_FALSE(Contains(written, "new3drendering"));
  // A values list with aggregates records the entries they took; one without has an empty range.
  RPGraphPart& part = fixture.Record(u"g")->KindPart<RPGraphPart>();
  EXPECT_EQ(fixture.Modify("g.values=\"count(a for graph), sum(1 for graph)\""), "");
  EXPECT_EQ(part.endAggregate - part.firstAggregate, 2U);
  EXPECT_EQ(fixture.Modify("g.values=\"1, 2\""), "");
  EXPECT_EQ(part.endAggregate, part.firstAggregate);
  // The clause gave a role of 0, and it is left out of the written text.
  EXPECT_FALSE(Contains(written, "accessiblerole"));
  EXPECT_FALSE(Fixture("graph(name=g band=detail x=\"1\" y=\"2\" width=\"30\" graphtype=\"1\")\n").Ok());
  // An unknown attribute fails the whole definition, inside a text part as well as on an axis; it
  // is not skipped.
  EXPECT_FALSE(Fixture(std::string(kGraph) + "title.dispattr.nosuch=\"1\")\n").Ok());
  EXPECT_FALSE(Fixture(std::string(kGraph) + "series.nosuch=\"1\")\n").Ok());
}

TEST(Graph, DescribesAndModifiesAsItsTableSays) {
  Fixture fixture(std::string(kGraph) + "title=\"T\")\n");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  // Unset: visible answers 1, a value "?", the flags 0.
  EXPECT_EQ(fixture.Describe("g.visible g.name g.accessiblerole g.moveable g.sizetodisplay g.legend g.title"),
            "1\ng\n0\n0\n0\n?\nT");
  struct Case {
    std::string_view change;
    bool applied;
    std::string_view describe;
    std::string_view answer;
  };
  // The cases run in order on one graph and build on each other: x is first set to 5, then a
  // request without a value is refused and x must still be 5. A refused case describes the value
  // it tried to change.
  const Case cases[] = {
      {"g.moveable=1", true, "g.moveable", "1"},
      {"g.sizetodisplay=1", true, "g.sizetodisplay", "1"},
      {"g.hidesnaked=1", true, "g.hidesnaked", "1"},
      {"g.render3d=\"1\"", true, "g.new3drendering", "1"},
      {"g.x=\"5\"", true, "g.x", "5"},
      {"g.x=", false, "g.x", "5"},
      {"g.height=", false, "g.height", "20"},
      {"g.type=\"x\"", false, "g.type", "graph"},
      {"g.accessiblerole=3", false, "g.accessiblerole", "0"},
      {"g.series.label=\"S\"", true, "g.series.label", "S"},
      {"g.pie.dispattr.textcolor=\"255\"", true, "g.pie.dispattr.textcolor", "255"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixture.Modify(c.change).empty(), c.applied) << c.change;
    EXPECT_EQ(fixture.Describe(c.describe), c.answer) << c.change;
  }
  // Comes from the cases that set sizetodisplay and hidesnaked; the flag stays on the instance
  // through the later requests.
  EXPECT_TRUE(fixture.compiled.instance->state.Has(State::PointerTracking));
  const std::string written = fixture.RoundTrip();
  for (std::string_view piece : {"moveable=1 ", "sizetodisplay=1 ", "hidesnaked=1 ", "x=\"5\" ", "render3d=\"1\" ",
                                 "series.label=\"S\" ", "pie.dispattr.textcolor=\"255\" "}) {
    EXPECT_TRUE(Contains(written, piece)) << piece << "\n" << written;
  }
}

TEST(EmbeddedObjects, ModifyCreatesAndDestroysThem) {
  // Starts from the head without objects and adds each kind through a create request, so the
  // clause goes through the modify path and not through the compile of a definition.
  Fixture fixture("");
  ASSERT_TRUE(fixture.Ok()) << fixture.compiled.error;
  const std::pair<std::string, std::string_view> kinds[] = {
      {std::string(kBlob), "tableblob"},
      {std::string(kInk), "inkpic"},
      {"button(name=bt band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"Go\")\n", "button"},
      {Report("rp", "detail"), "report"},
      {std::string(kGraph) + ")\n", "graph"}};
  for (const auto& [clause, type] : kinds) {
    SCOPED_TRACE(type);
    // Cuts the name out of the clause, from after the first name= up to the next space:
    // "button(name=bt band" gives bt.
    const std::size_t at = clause.find("name=") + 5;
    const std::string name = clause.substr(at, clause.find(' ', at) - at);
    EXPECT_EQ(fixture.Modify("create " + clause), "");
    EXPECT_EQ(fixture.Describe(name + ".type"), type);
    const std::string written = fixture.RoundTrip();
    EXPECT_TRUE(Contains(written, std::string(type) + "(name=" + name + " ")) << written;
    EXPECT_EQ(fixture.Modify("destroy " + name), "");
    EXPECT_EQ(fixture.Record(U(name)), nullptr);
    // The space after the name keeps a longer name with the same beginning from matching.
    EXPECT_FALSE(Contains(fixture.Written(), "name=" + name + " "));
  }
  // The OLE object and the crosstab definition come only from a definition.
  EXPECT_FALSE(fixture.Modify("create " + std::string(kOle)).empty());
}

TEST(Graph, ValueMappings) {
  // The values 1, 2, 3 and 14 map to one less, 15 and 16 to themselves, and 17 to 14. Values
  // outside the range, 0 and 18 here, do not fail: they give 1, the same type as the value 2.
  const std::pair<int, int> types[] = {{1, 0}, {2, 1}, {3, 2}, {14, 13}, {15, 15}, {16, 16}, {17, 14}, {0, 1}, {18, 1}};
  for (const auto& [value, type] : types) {
    EXPECT_EQ(rpGraphTypeFromSyntax(value), type) << value;
  }
  // Values 1 and 5 map to one less, and 0 has a style of its own, 5. Values beyond either end give
  // 0, the same style as the value 1.
  const std::pair<int, int> lines[] = {{0, 5}, {1, 0}, {5, 4}, {6, 0}, {-1, 0}};
  for (const auto& [value, style] : lines) {
    EXPECT_EQ(rpGraphLineStyleFromSyntax(value), style) << value;
  }
  // Values 1 to 4 map to one less; a value out of range, 9 here, gives 2, the same as the value 3.
  const std::pair<int, int> tics[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {9, 2}};
  for (const auto& [value, tic] : tics) {
    EXPECT_EQ(rpGraphTicFromSyntax(value), tic) << value;
  }
}

}  // namespace
}  // namespace rp
