// Which column objects take a tab stop, and the order the table keeps them in.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/core/tab_order.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

// Column objects in band order: a (detail, sequence 20), b (detail, 0), c (header, 5), d (detail, 10).
constexpr std::string_view kDefinition =
    "release 11.5;\nheader(height=20)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"a\") column=(type=long name=b dbname=\"b\") "
    "column=(type=long name=c dbname=\"c\") column=(type=long name=d dbname=\"d\"))\n"
    "column(band=header id=3 x=\"0\" y=\"0\" height=\"16\" width=\"40\" tabsequence=5 name=c)\n"
    "column(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"40\" tabsequence=20 name=a)\n"
    "column(band=detail id=2 x=\"50\" y=\"0\" height=\"16\" width=\"40\" tabsequence=0 name=b)\n"
    "column(band=detail id=4 x=\"100\" y=\"0\" height=\"16\" width=\"40\" tabsequence=10 name=d)\n";

std::string TabOrder(RPInstance& instance) {
  instance.presentation->Rebuild();
  const RPTableRecord& table = *instance.table;
  std::string order;
  for (std::size_t i = 0; i < table.tabOrder.size(); ++i) {
    if (i == static_cast<std::size_t>(table.tabOrderedCount)) order += '|';
    order += testing::A(table.tabOrder[i]->name);
  }
  return order;
}

TEST(TabOrder, OnlyDetailColumnsWithASequenceTakeATabStop) {
  const struct {
    const char* label;
    void (*set)(RPInstance&);
    const char* expected;  // tab stops in order, then "|" and the rest
  } cases[] = {
      {"plain", [](RPInstance&) {}, "da|cb"},
      {"window-less", [](RPInstance& i) { i.style.Set(InstanceStyle::Windowless); }, "da|cb"},
      {"drop-down child", [](RPInstance& i) { i.style.Set(InstanceStyle::DropDownChild); }, "|"},
      {"label style", [](RPInstance& i) { i.presentationStyle = PresentationStyle::Label; }, "|"},
      {"nested child", [](RPInstance& i) { i.state2.Set(State2::NestedChildInstance); }, "|"},
  };
  for (const auto& c : cases) {
    testing::Compiled compiled = testing::Compile(kDefinition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    c.set(*compiled.instance);
    std::string order = TabOrder(*compiled.instance);
    if (std::string(c.expected) == "|") {
      EXPECT_EQ(order.front(), '|') << c.label << ": " << order;
    } else {
      EXPECT_EQ(order, c.expected) << c.label;
    }
  }
}

// An object that takes no tab stop where it stands (a label, an instance that holds a nested report, a band other
// than the detail) loses its sequence: describe answers 0 and the definition is written with 0, as for an object
// outside the tab order; a detail column of a plain grid keeps its own.
TEST(TabOrder, AnObjectWithoutATabStopAnswersAndWritesZero) {
  const std::string columns =
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\n"
      "column(band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=a tabsequence=10)\n"
      "column(band=header id=2 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=b tabsequence=20)\n";
  const std::string report =
      "report(band=detail dataobject=\"child\" x=\"1\" y=\"12\" height=\"10\" width=\"20\" name=r)\n";
  const struct {
    const char* label;
    std::string definition;
    const char* a;  // the answer for the detail column
  } cases[] = {
      {"grid", "release 11.5;\nheader(height=20)\ndetail(height=50)\n" + columns, "10"},
      {"label",
       "release 11.5;\nrecordpane(processing=2 label.width=100 label.height=50)\ndetail(height=50)\n" + columns, "0"},
      {"holds a nested report", "release 11.5;\nheader(height=20)\ndetail(height=50)\n" + columns + report, "0"},
  };
  for (const auto& c : cases) {
    testing::Compiled compiled = testing::Compile(c.definition);
    ASSERT_TRUE(compiled.instance) << c.label << ": " << compiled.error;
    RPInstance& instance = *compiled.instance;
    instance.presentation->Rebuild();  // as when the host takes the object
    const auto describe = [&](std::string_view request) {
      auto answer = instance.presentation->DescribeRequest(testing::U(request));
      return answer ? testing::A(*answer) : std::string("<none>");
    };
    EXPECT_EQ(describe("a.tabsequence b.tabsequence"), std::string(c.a) + "\n0") << c.label;
    const std::string written = testing::Write(instance);
    EXPECT_NE(written.find("tabsequence=" + std::string(c.a) + " "), std::string::npos) << c.label;
    EXPECT_EQ(written.find("tabsequence=20"), std::string::npos) << c.label;
  }
  // A report object created later takes the tab stops away as well.
  testing::Compiled compiled = testing::Compile("release 11.5;\nheader(height=20)\ndetail(height=50)\n" + columns);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  instance.presentation->Rebuild();
  EXPECT_EQ(instance.table->tabOrderedCount, 1);
  ASSERT_FALSE(instance.presentation->ModifyRequest(testing::U("create " + report)).has_value());
  EXPECT_EQ(instance.table->tabOrderedCount, 0);
  EXPECT_EQ(testing::A(*instance.presentation->DescribeRequest(u"a.tabsequence")), "0");
}

}  // namespace
}  // namespace rp
