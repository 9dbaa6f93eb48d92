// The grid definition made over the columns of an existing table.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "platform/text/font.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

// The made text is compiled again, which proves that it is valid syntax as well as showing what it
// contains. The third source column has no name, so the grid can't depend on every column having
// one.
TEST(GridFromColumns, AGridOfTheTablesColumnsThatCompiles) {
  testing::Compiled source = testing::Compile(
      "release 11.5;\ntable(column=(type=long name=id dbname=\"emp.id\") "
      "column=(type=char(20) name=name dbname=\"emp.name\") column=(type=decimal(2) dbname=\"emp.pay\"))\n");
  ASSERT_TRUE(source.instance) << source.error;
  // The statement is required, and a null one gives an empty optional. The font may be null.
  EXPECT_FALSE(RPRecordpane::GridSyntaxFromColumns(*source.instance, nullptr, nullptr)) << "nothing without a source";

  const std::u16string statement = u"select id, name, pay from emp";
  const std::optional<std::u16string> made = RPRecordpane::GridSyntaxFromColumns(*source.instance, &statement, nullptr);
  ASSERT_TRUE(made);
  const std::string text = A(*made);
  // With no font passed, the texts fall back to Tahoma.
  EXPECT_NE(text.find("font.face=\"Tahoma\""), std::string::npos) << text;
  testing::Compiled grid = testing::Compile(text);
  ASSERT_TRUE(grid.instance) << grid.error << "\n" << text;
  EXPECT_EQ(grid.instance->presentationStyle, PresentationStyle::Grid);
  const RPTableRecord& table = *grid.instance->table;
  // The count is one more than the three source columns, which sit at indexes 1 to 3.
  ASSERT_EQ(table.ColumnCount(), 4);
  const struct {
    int column;
    ColumnType type;
  } columns[] = {{1, ColumnType::Long}, {2, ColumnType::Char}, {3, ColumnType::Decimal}};
  for (const auto& c : columns) {
    EXPECT_EQ(table.columns[static_cast<std::size_t>(c.column)].type, c.type) << c.column;
  }
  // The database name is made from the column's number; the source's "emp.id" is not carried over.
  EXPECT_EQ(A(table.columns[1].dbName), "column_1");
  // The statement must survive being written into the syntax and parsed out again unchanged.
  EXPECT_EQ(A(table.retrieveStatement), A(statement));
}

TEST(GridFromColumns, TheTextsAndColumnsTakeTheGivenFont) {
  testing::Compiled source = testing::Compile("release 11.5;\ntable(column=(type=long name=id dbname=\"id\"))\n");
  ASSERT_TRUE(source.instance) << source.error;
  platform::FontDescription description;
  description.face = u"Liberation Serif";
  // The height is written as three quarters of this value, -16 becoming -12, which is the step
  // from pixels to points at 96 dpi. The minus sign is kept.
  description.height = -16;
  description.italic = true;
  // The low bits hold the pitch and the high four bits the family, so 0x12 has to come out as
  // pitch 2 and family 1.
  description.pitchAndFamily = 0x12;  // variable pitch, roman
  const auto font = platform::Font::Create(description);
  const std::u16string statement = u"select id from t";
  const std::optional<std::u16string> made =
      RPRecordpane::GridSyntaxFromColumns(*source.instance, &statement, font.get());
  ASSERT_TRUE(made);
  const std::string text = A(*made);
  // Each property is looked for on its own, so this test doesn't fix their order in the text.
  for (const char* expected : {"font.face=\"Liberation Serif\"", "font.height=\"-12\"", "font.italic=\"1\"",
                               "font.family=\"1\"", "font.pitch=\"2\""}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

// Pitch (1 fixed, 2 variable) and family (1 roman, 2 swiss, 3 modern) are those of the font as drawn: the
// description's bits, else the face that draws it.
TEST(GridFromColumns, PitchAndFamilyAreThoseOfTheFontAsDrawn) {
  testing::Compiled source = testing::Compile("release 11.5;\ntable(column=(type=long name=id dbname=\"id\"))\n");
  ASSERT_TRUE(source.instance) << source.error;
  // A zero leaves both values to the face. In the last row 0x31 splits into pitch 1 and family 3,
  // and these win over the variable, swiss values that Tahoma gives in the first row.
  const struct {
    const char16_t* face;
    int pitchAndFamily;
    const char* pitch;
    const char* family;
  } cases[] = {
      {u"Tahoma", 0, "2", "2"},           // a dialog's font, asking for nothing
      {u"Courier New", 0, "1", "3"},      // drawn by a monospaced face
      {u"Times New Roman", 0, "2", "1"},  // drawn by a serif face
      {u"Tahoma", 0x31, "1", "3"},        // fixed pitch, modern asked for
  };
  const std::u16string statement = u"select id from t";
  for (const auto& c : cases) {
    platform::FontDescription description;
    description.face = c.face;
    description.height = -11;
    description.pitchAndFamily = c.pitchAndFamily;
    const auto font = platform::Font::Create(description);
    const std::string text =
        A(RPRecordpane::GridSyntaxFromColumns(*source.instance, &statement, font.get()).value_or(u""));
    EXPECT_NE(text.find(std::string("font.pitch=\"") + c.pitch + "\""), std::string::npos) << A(c.face) << text;
    EXPECT_NE(text.find(std::string("font.family=\"") + c.family + "\""), std::string::npos) << A(c.face) << text;
  }
  // Without a font: Tahoma, variable and swiss.
  const std::string plain = A(RPRecordpane::GridSyntaxFromColumns(*source.instance, &statement, nullptr).value_or(u""));
  // This search spans both properties, so it also requires the family to follow the pitch
  // directly.
  EXPECT_NE(plain.find("font.pitch=\"2\" font.family=\"2\""), std::string::npos) << plain;
}

}  // namespace
}  // namespace rp
