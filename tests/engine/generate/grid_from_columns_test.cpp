// The grid definition made over the columns of an existing table.

#include <gtest/gtest.h>

#include <string>

#include "engine/data/table_record.h"
#include "engine/generate/grid_from_columns.h"
#include "platform/text/font.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

TEST(GridFromColumns, AGridOfTheTablesColumnsThatCompiles) {
  testing::Compiled source = testing::Compile(
      "release 11.5;\ntable(column=(type=long name=id dbname=\"emp.id\") "
      "column=(type=char(20) name=name dbname=\"emp.name\") column=(type=decimal(2) dbname=\"emp.pay\"))\n");
  ASSERT_TRUE(source.instance) << source.error;
  EXPECT_FALSE(rpGridSyntaxFromColumns(*source.instance, nullptr, nullptr)) << "nothing without a source";

  const std::u16string statement = u"select id, name, pay from emp";
  const std::optional<std::u16string> made = rpGridSyntaxFromColumns(*source.instance, &statement, nullptr);
  ASSERT_TRUE(made);
  const std::string text = A(*made);
  EXPECT_NE(text.find("font.face=\"Tahoma\""), std::string::npos) << text;
  testing::Compiled grid = testing::Compile(text);
  ASSERT_TRUE(grid.instance) << grid.error << "\n" << text;
  EXPECT_EQ(grid.instance->presentationStyle, PresentationStyle::Grid);
  const RPTableRecord& table = *grid.instance->table;
  ASSERT_EQ(table.ColumnCount(), 4);
  const struct {
    int column;
    ColumnType type;
  } columns[] = {{1, ColumnType::Long}, {2, ColumnType::Char}, {3, ColumnType::Decimal}};
  for (const auto& c : columns) {
    EXPECT_EQ(table.columns[static_cast<std::size_t>(c.column)].type, c.type) << c.column;
  }
  EXPECT_EQ(A(table.columns[1].dbName), "column_1");
  EXPECT_EQ(A(table.retrieveStatement), A(statement));
}

TEST(GridFromColumns, TheTextsAndColumnsTakeTheGivenFont) {
  testing::Compiled source = testing::Compile("release 11.5;\ntable(column=(type=long name=id dbname=\"id\"))\n");
  ASSERT_TRUE(source.instance) << source.error;
  platform::FontDescription description;
  description.face = u"Liberation Serif";
  description.height = -16;
  description.italic = true;
  description.pitchAndFamily = 0x12;  // variable pitch, roman
  const auto font = platform::Font::Create(description);
  const std::u16string statement = u"select id from t";
  const std::optional<std::u16string> made = rpGridSyntaxFromColumns(*source.instance, &statement, font.get());
  ASSERT_TRUE(made);
  const std::string text = A(*made);
  for (const char* expected : {"font.face=\"Liberation Serif\"", "font.height=\"-12\"", "font.italic=\"1\"",
                               "font.family=\"1\"", "font.pitch=\"1\""}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

}  // namespace
}  // namespace rp
