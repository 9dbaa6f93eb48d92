#include "engine/core/compile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/group_record.h"
#include "engine/core/recordpane_variants.h"
#include "engine/data/filter_buffer.h"
#include "engine/expr/expr_context.h"
#include "platform/window/message_box.h"
#include "runtime/script/script_context.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;
using testing::Write;

constexpr std::string_view kEverything = R"(
release 10.5;
recordpane(units=1 timer_interval=30 processing=1 color=16777215 brushmode=2 gradient.angle=45
  picture.file="C:\pics\back~ground.png" picture.mode=3 print.documentname="Orders ~"2024~"" print.printername="Laser"
  print.margin.left=10 print.orientation=2 print.paper.size=9 print.prompt=yes print.preview.outline=no
  print.columns=2 print.columns.width=500 grid.lines=1 grid.columnmove=no hidegrayline=yes row.resize=3
  pointer="Arrow!")
header(height=40 pointer="HourGlass!")
header[3](height=12)
summary(height=20)
footer(height=8 height.autosize=yes)
detail(height=-4)
table(column=(type=char(10) key=yes update=yes name=a dbname="t.a")
  column=(type=number updatewhereclause=no name=n dbname="t.n" initial="0" validation="n > 0" validationmsg="'positive'")
  column=(type=datetime name=dt dbname="t.dt")
  column=(type=date name=d dbname="t.d")
  column=(type=time name=tm dbname="t.tm")
  column=(type=timestamp name=ts dbname="t.ts")
  column=(type=blob name=b dbname="t.b" binaryhex=yes)
  column=(type=decimal(2) identity=yes criteria.dialog=yes name=dc dbname="t.dc")
  column=(type=real name=r dbname="t.r" values="one	1/two	2/")
  column=(type=long name=l dbname="t.l")
  column=(type=ulong name=ul dbname="t.ul")
  column=(type=unsignedlong name="Odd Name" dbname="t.odd")
  retrieve="select a from t where a = :x and b = ':notme' /* :nor */" language="sql"
  update="t" updatewhere=1 updatekeyinplace=yes retrieve.asneeded=yes data.storage=disk
  insert.method.type=sp insert.method="ins_t" insert.method.arguments=(("p", COLUMN=("a", NEW, IN)), ("q", EXPRESSION=("n * 2")), ("u", UNUSED))
  delete.method.type=SQL
  arguments=(("x", string), ("y", numberlist, "extra"))
  sort="a A, n D" filter="n > 1")
group(level=2 header.height=10 trailer.height=5 by=(1) sort="a A")
group(level=1 header.height=7 header.height.autosize=yes trailer.height=3 by=("a" "n") header.suppress=yes newpage=yes resetpagecount=yes header.pointer="Cross!")
)";

TEST(Compile, EveryBandGroupPropertyAndColumnTypeRoundTrips) {
  auto first = Compile(kEverything);
  ASSERT_TRUE(first.instance) << first.error;
  const std::string written = Write(*first.instance);
  auto second = Compile(written);
  ASSERT_TRUE(second.instance) << second.error << "\n" << written;
  EXPECT_EQ(Write(*second.instance), written);
  // The attribute texts were compiled, not kept as placeholders.
  for (const auto* instance : {first.instance.get(), second.instance.get()}) {
    const RPTableRecord& table = *instance->table;
    ASSERT_EQ(table.sortKeys.size(), 2u);
    EXPECT_TRUE(table.sortKeys[1].key->expression);
    EXPECT_TRUE(table.columns[2].validation->expression);
    EXPECT_TRUE(table.filter->filter->expression);
    ASSERT_EQ(instance->groups[0]->by.size(), 2u);
    EXPECT_EQ(instance->groups[0]->by[1].expression->opcode, 35);
    EXPECT_FALSE(instance->mousePointer->flags.Has(ExprNodeFlag::LiteralPlaceholder));
  }
}

constexpr std::string_view kTable = "table(column=(type=long name=a dbname=\"a\"))";

std::string Definition(std::string_view release, std::string_view body = {}) {
  return std::string(release) + "\n" + std::string(body.empty() ? kTable : body);
}

TEST(Compile, ReleaseStatements) {
  const std::string kWrongRelease = "Recordpane syntax has incorrect release number.";
  const std::pair<std::string_view, bool> cases[] = {
      {"release 10.5;", true}, {"release 11;", true},  {"RELEASE 2;", true},
      {"release 11.5;", true}, {"release 12;", false}, {"release 11", false},
      {"release 2.5;", false}, {"release;", false},    {"", false},
      {"release 13;", false},  {"release 011;", true},
  };
  for (const auto& [release, accepted] : cases) {
    auto compiled = Compile(Definition(release));
    EXPECT_EQ(compiled.instance != nullptr, accepted) << release << ": " << compiled.error;
    if (!accepted) {
      EXPECT_EQ(compiled.error, kWrongRelease) << release;
    }
  }
}

TEST(Compile, ThePresentationStyleChoosesThePresentationObject) {
  enum class Kind { Plain, Label, Crosstab, RichText };
  const std::pair<int, Kind> cases[] = {
      {0, Kind::Plain}, {1, Kind::Plain}, {2, Kind::Label},    {3, Kind::Plain}, {4, Kind::Crosstab},
      {5, Kind::Plain}, {6, Kind::Plain}, {7, Kind::RichText}, {8, Kind::Plain}, {9, Kind::Plain},
  };
  for (const auto& [style, kind] : cases) {
    auto compiled = Compile("release 11.5;\nrecordpane(processing=" + std::to_string(style) +
                            ")\ntable(column=(type=long name=a dbname=\"t.a\"))\n");
    ASSERT_NE(compiled.instance, nullptr) << style << ": " << compiled.error;
    RPRecordpane* presentation = compiled.instance->presentation.get();
    ASSERT_NE(presentation, nullptr) << style;
    EXPECT_EQ(dynamic_cast<RPLabelRP*>(presentation) != nullptr, kind == Kind::Label) << style;
    EXPECT_EQ(dynamic_cast<RPCrosstabRP*>(presentation) != nullptr, kind == Kind::Crosstab) << style;
    EXPECT_EQ(dynamic_cast<RPRichTextRP*>(presentation) != nullptr, kind == Kind::RichText) << style;
  }
}

TEST(Compile, HeaderLinesBeforeTheReleaseAreSkipped) {
  auto compiled = Compile("$KFExport one\r\n$KFExport two\n" + Definition("release 9;"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  EXPECT_TRUE(Write(*compiled.instance).starts_with("release 11.5;\r\n"));

  EXPECT_EQ(Compile("$KFExport without line feed").error, "Recordpane syntax has incorrect release number.");
  EXPECT_FALSE(Compile("$kfexport lower case\n" + Definition("release 9;")).instance);
  std::u16string error = u"untouched";
  EXPECT_EQ(rpCompile(u"", &error), nullptr);
  EXPECT_EQ(error, u"untouched");
}

TEST(Compile, BadDefinitionsNameTheLineAndColumn) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"release 9;\nrecordpane(units=1)", "Line 2  Column 20: incorrect syntax."},  // no table: the end
      {"release 9;\n"
       "table(column=(type=long name=a dbname=\"a\"))\nbogus(x=1)",
       "Line 3  Column 6: incorrect syntax."},
      {"release 9;\ndetail[2](height=1)\n", "Line 2  Column 11: incorrect syntax."},
      {"release 9;\ntablecolumn(name=a)", "Line 2  Column 13: incorrect syntax."},
      {"release 9;\nrecordpane(processing=10)", "Line 2  Column 25: incorrect syntax."},
      {"release 9;\nrecordpane(units=4)", "Line 2  Column 19: incorrect syntax."},
      {"release 9;\nrecordpane(print.copies=-1)", "Line 2  Column 27: incorrect syntax."},
      {"release 9;\nrecordpane(units 1)", "Line 2  Column 18: incorrect syntax."},
      {"release 9;\nrecordpane(label.shape=star)", "Line 2  Column 28: incorrect syntax."},
      {"release 9;\ndetail(height=1 text=\"x\")", "Line 2  Column 25: incorrect syntax."},
      {"release 9;\nrecordpane(processing=7)\ndetail(height.autosize=yes)", "Line 3  Column 27: incorrect syntax."},
      {"release 9;\ndetail(height=1", "Line 2  Column 16: incorrect syntax."},
      {"release 9;\ndetail height=1)", "Line 2  Column 8: incorrect syntax."},
      {"release 9;\ntable(column=(type=long name=a dbname=\"a\"))\ntext(band=detail)",
       "Line 3  Column 17: incorrect syntax."},
  };
  for (const auto& [text, error] : cases) {
    auto compiled = Compile(text);
    EXPECT_FALSE(compiled.instance) << text;
    EXPECT_EQ(compiled.error, error) << text;
  }
}

TEST(Compile, RichTextSectionsAndQuietDefinitions) {
  auto rich = Compile(Definition("release 9;",
                                 "recordpane(processing=7 richtext.wordwrap=no)\n"
                                 "detail(height=10 text=\"body ~\"x~\"\")\nheader(text=\"top\")\n"
                                 "table(column=(type=long name=a dbname=\"a\"))"));
  ASSERT_TRUE(rich.instance) << rich.error;
  const std::string written = Write(*rich.instance);
  EXPECT_NE(written.find(" richtext.wordwrap=no"), std::string::npos) << written;
  EXPECT_NE(written.find(" detail(text=\"body ~\"x~\"\")\r\n header(text=\"top\")\r\n footer(text=\"\")\r\n"),
            std::string::npos)
      << written;
  auto again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error;
  EXPECT_EQ(Write(*again.instance), written);

  // A section text changes by modify, escaped in the answer; the summary has none.
  RPRecordpane& presentation = *rich.instance->presentation;
  EXPECT_FALSE(presentation.ModifyRequest(U("recordpane.footer.text='end ~~'")));
  EXPECT_EQ(A(*presentation.DescribeRequest(U("recordpane.footer.text"))), "end ~~");
  EXPECT_TRUE(presentation.ModifyRequest(U("recordpane.summary.text='x'")));

  // Without an error buffer the message is shown in a box, unless the definition or the script context asks for
  // quiet.
  std::vector<std::pair<std::u16string, std::u16string>> shown;
  platform::SetMessageSink([&](const platform::MessageBoxRequest& box) {
    EXPECT_EQ(box.type, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
    shown.emplace_back(box.caption, box.text);
    return platform::IDOK;
  });
  EXPECT_EQ(rpCompile(U("release 9;\nrecordpane(nouserprompt=yes)")), nullptr);
  runtime::ScriptContext quiet;
  quiet.SetNoDialog(true);
  EXPECT_EQ(rpCompile(U("release 9;\ndetail(x=1)"), nullptr, &quiet), nullptr);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(rpCompile(U("release 12;\n")), nullptr);
  platform::SetMessageSink(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(A(shown[0].first), "Recordpane Error");
  EXPECT_EQ(A(shown[0].second), "Recordpane syntax has incorrect release number.");
}

TEST(Compile, HeadersChainByIndex) {
  auto compiled = Compile(
      Definition("release 9;", "header[3](height=3)\nheader[2](height=2)\nheader(height=1)\n" + std::string(kTable)));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const auto& headers = compiled.instance->headers;
  ASSERT_EQ(headers.size(), 3u);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    EXPECT_EQ(headers[i]->headerIndex, static_cast<std::int16_t>(i));
    EXPECT_EQ(headers[i]->height, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(headers[i]->next, i + 1 < headers.size() ? headers[i + 1].get() : nullptr);
  }
  const std::string written = Write(*compiled.instance);
  EXPECT_NE(written.find("header[1](height=1 )\r\nheader[2](height=2 )\r\nheader[3](height=3 )\r\n"), std::string::npos)
      << written;
  // A single header is written without an index.
  auto plain = Compile(Definition("release 9;"));
  EXPECT_NE(Write(*plain.instance).find("\r\nheader(height=0 )\r\n"), std::string::npos);
}

TEST(Compile, GroupsChainByLevelAndNeedByAndLevel) {
  auto compiled = Compile(Definition(
      "release 9;", std::string(kTable) + "\ngroup(level=2 by=(1))\ngroup(level=1 by=(\"a\") sort=\"a D\")"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const auto& groups = compiled.instance->groups;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->level, 0);
  EXPECT_EQ(groups[1]->level, 1);
  EXPECT_TRUE(groups[0]->hasSort);
  EXPECT_EQ(groups[1]->by.front().column, 1);
  for (const char* bad : {"group(by=(1))", "group(level=1)", "group(level=1 by=(0))", "group(level=1 by=(2))",
                          "group(level=1 by=(1) sort=1)", "group(level=1 by=(1) header.pointer=x)"}) {
    EXPECT_FALSE(Compile(Definition("release 9;", std::string(kTable) + "\n" + bad)).instance) << bad;
  }
  // Groups need the table first.
  EXPECT_FALSE(Compile(Definition("release 9;", "group(level=1 by=(\"a\"))\n" + std::string(kTable))).instance);
}

TEST(Compile, RecordpanePropertiesStoreAndDefault) {
  auto compiled =
      Compile(Definition("release 9;",
                         "recordpane(print.copies=0 label.shape=ellipse processing=2 print.printername= units=2 "
                         "crosstab.dynamic=yes crosstab.ignorenew=yes rows_per_detail=2 label.name=\"Av~\"ery\")\n" +
                             std::string(kTable)));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const RPInstance& instance = *compiled.instance;
  EXPECT_EQ(instance.print.copies, 1);
  EXPECT_TRUE(instance.print.printerName.empty());
  EXPECT_EQ(instance.units, Units::ThousandthsInch);
  EXPECT_FALSE(instance.state.Has(State::SelectedMouse));
  EXPECT_TRUE(instance.state2.Has(State2::PrintCollate));
  const std::string written = Write(*compiled.instance);
  EXPECT_NE(written.find(" label.name=\"Av~\"ery\" label.width=0"), std::string::npos) << written;
  EXPECT_NE(written.find(" label.shape=oval "), std::string::npos) << written;
  EXPECT_EQ(written.find("rows_per_detail"), std::string::npos) << written;
  EXPECT_EQ(written.find("print.prompt"), std::string::npos) << written;

  auto grid = Compile(Definition("release 9;", "recordpane(processing=9 rows_per_detail=2)\n" + std::string(kTable)));
  ASSERT_TRUE(grid.instance) << grid.error;
  EXPECT_TRUE(grid.instance->state.Has(State::SelectedMouse));
  const std::string gridWritten = Write(*grid.instance);
  EXPECT_NE(gridWritten.find(" selected.mouse=yes"), std::string::npos);
  EXPECT_NE(gridWritten.find(" rows_per_detail=2)"), std::string::npos) << gridWritten;
}

TEST(Compile, AfterACompileNoObjectNameTableIsLeft) {
  auto compiled = Compile(Definition("release 9;"));
  ASSERT_TRUE(compiled.instance);
  ASSERT_TRUE(compiled.instance->exprContext);
  EXPECT_EQ(compiled.instance->exprContext->objectNames, nullptr);
  EXPECT_TRUE(compiled.instance->presentation);
}

// Every cut of the full definition and random damage to it either compile or fail with a positioned message.
TEST(Compile, DamagedDefinitionsFailCleanly) {
  const std::u16string text = U(kEverything);
  auto check = [](const std::u16string& damaged) {
    std::u16string error;
    auto instance = rpCompile(damaged, &error);
    if (instance) {
      RPSyntaxOutput output;
      output.instance = instance.get();
      instance->presentation->WriteSyntax(output);
      EXPECT_TRUE(rpCompile(output.text, &error)) << A(error);
    } else {
      EXPECT_FALSE(error.empty());
    }
  };
  for (std::size_t cut = 1; cut < text.size(); cut += 7) {
    check(text.substr(0, cut));
  }
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const char16_t kNoise[] = {u'(', u')', u'"', u'~', u'=', u',', u'[', u']', u'-', u'9', u'\0', 0xD800, u'x'};
  for (int round = 0; round < 300; ++round) {
    std::u16string damaged = text;
    for (int hits = 1 + next() % 4; hits > 0; --hits) {
      damaged[next() % damaged.size()] = kNoise[next() % std::size(kNoise)];
    }
    check(damaged);
  }
}

}  // namespace
}  // namespace rp
