/*
 * Parses small code-table strings and checks the entries, the lookups in both directions and the
 * limits on what a part may hold. An entry is a display text, a TAB and a data text, closed by a
 * slash. The last test takes the other way in: it compiles a definition and asks for the table by
 * column number, so it also covers when that table is kept and when it is built anew.
 */
#include "engine/data/code_table.h"

#include <gtest/gtest.h>

#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::U;

struct Parsed {
  std::string values;
  std::vector<std::pair<std::string, std::string>> entries;  // display, data
};

TEST(CodeTable, ReadsDisplayAndDataParts) {
  const Parsed cases[] = {
      {"A\t1/B\t2/", {{"A", "1"}, {"B", "2"}}},
      {"/A\t1/B\t2", {{"A", "1"}, {"B", "2"}}},            // one leading slash, no closing slash
      {"Yes/No/", {{"Yes", "Yes"}, {"No", "No"}}},         // without a TAB the display text is the data
      {"a//b\tx//y/c\t3/", {{"a/b", "x/y"}, {"c", "3"}}},  // a doubled slash is one slash of the text
      {"Empty\t/", {{"Empty", ""}}},
      {"", {}},
  };
  for (const Parsed& c : cases) {
    // The cases share the same assertion lines, so a failure needs the input text beside it to
    // tell which one broke.
    SCOPED_TRACE(c.values);
    const RPCodeTable table = rpParseCodeTable(U(c.values), false, nullptr);
    // This has to stop the test, because the loop below indexes the parsed entries by the expected
    // count.
    ASSERT_EQ(table.entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(table.entries[i].display, U(c.entries[i].first));
      EXPECT_EQ(table.DataOf(table.entries[i]), U(c.entries[i].second));
    }
  }
}

TEST(CodeTable, LooksUpBothWaysAndKeepsTheFirstOfADuplicate) {
  // Entries 0 and 2 both show "Red". Data "X" still finds its text through entry 2, while the
  // display text "Red" gives "R", the data of entry 0.
  const RPCodeTable table = rpParseCodeTable(u"Red\tR/Green\tG/Red\tX/None\tnull!/", false, nullptr);
  EXPECT_EQ(rpCodeTableDataToDisplay(&table, u"G"), u"Green");
  EXPECT_EQ(rpCodeTableDataToDisplay(&table, u"X"), u"Red");
  // Unknown data gives no text at all, unlike an unknown display text, which comes back unchanged.
  EXPECT_EQ(rpCodeTableDataToDisplay(&table, u"?"), std::nullopt);
  EXPECT_EQ(rpCodeTableDisplayToData(&table, u"Red"), u"R");
  EXPECT_EQ(rpCodeTableDisplayToData(&table, u"None"), std::nullopt);  // "null!" stands for null
  EXPECT_EQ(rpCodeTableDisplayToData(&table, u"Blue"), u"Blue");       // not found: the text itself
  EXPECT_EQ(rpCodeTableDisplayToData(nullptr, u"Blue"), u"Blue");
  EXPECT_TRUE(table.IsFirstOfItsTexts(0));
  EXPECT_FALSE(table.IsFirstOfItsTexts(2));  // a list shows "Red" once
  // An index past the four entries answers false.
  EXPECT_FALSE(table.IsFirstOfItsTexts(9));
}

TEST(CodeTable, CutsLongPartsAndSurvivesHostileText) {
  const std::u16string longText(2000, u'x');
  // The second entry is three TABs and a doubled slash: the first TAB ends an empty display text,
  // the other two stay in the data, and the doubled slash becomes one.
  const RPCodeTable table = rpParseCodeTable(longText + u"\t" + longText + u"/\t\t\t//", false, nullptr);
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[0].display.size(), kCodeTablePartLimit);
  EXPECT_EQ(table.entries[0].value.size(), kCodeTablePartLimit);
  // A second TAB in a part belongs to the data text.
  EXPECT_EQ(table.entries[1].display, u"");
  EXPECT_EQ(table.entries[1].value, u"\t\t/");
}

TEST(CodeTable, AMidnightDateTimeAlsoMatchesItsOtherForm) {
  const RPCodeTable table =
      rpParseCodeTable(u"New year\t2024-01-01 00:00:00/Noon\t2024-01-01 12:00:00/", true, nullptr);
  // Two entries become three, since the midnight one gets a second entry right after it. Noon has
  // a time of day and gets none.
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.entries[1].display, u"New year");
  EXPECT_EQ(table.entries[1].value, u"1/1/2024");
  EXPECT_EQ(rpCodeTableDataToDisplay(&table, u"1/1/2024"), u"New year");
  EXPECT_EQ(rpCodeTableDataToDisplay(&table, u"2024-01-01 00:00:00"), u"New year");
}

TEST(CodeTable, TheColumnBuildsItsTableOnFirstUseAndAgainWhenTheValuesChange) {
  auto compiled = testing::Compile(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
      "table(column=(type=char(10) name=a dbname=\"a\" values=\"One\t1/Two\t2/\") "
      "column=(type=char(10) name=b dbname=\"b\") column=(type=char(10) name=c dbname=\"c\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"10\" name=a ddlb.sorted=yes)\n"
      "column(band=detail id=2 x=\"60\" y=\"0\" width=\"50\" height=\"10\" name=b edit.autoselect=yes)\n"
      "column(band=detail id=3 x=\"120\" y=\"0\" width=\"50\" height=\"10\" name=c ddlb.sorted=yes)\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const RPCodeTable* first = rpColumnCodeTable(instance, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->entries.size(), 2u);
  // The same pointer shows that the second call did not build a new table.
  EXPECT_EQ(rpColumnCodeTable(instance, 1), first);
  // Writing the field is enough, with no call to drop the old table. The pointer taken earlier is
  // not used after this.
  instance.table->columns[1].values = u"Three\t3/";
  ASSERT_NE(rpColumnCodeTable(instance, 1), nullptr);
  EXPECT_EQ(rpColumnCodeTable(instance, 1)->entries.size(), 1u);
  EXPECT_EQ(rpColumnCodeTable(instance, 2), nullptr);  // a plain edit without the code-table option
  ASSERT_NE(rpColumnCodeTable(instance, 3), nullptr);  // a drop-down list gets an empty one
  EXPECT_TRUE(rpColumnCodeTable(instance, 3)->entries.empty());
  // Column numbers start at 1, so 0 and 99 both lie outside the three columns and give null.
  EXPECT_EQ(rpColumnCodeTable(instance, 0), nullptr);
  EXPECT_EQ(rpColumnCodeTable(instance, 99), nullptr);
}

}  // namespace
}  // namespace rp
