/*
 * Builds a table from the described columns of a result set and checks the types, names and sizes
 * it gets, then the bindings made from it. Column 0 is the row column, so the described columns
 * start at 1. The second test covers how names are made from database names that are qualified,
 * empty or otherwise unfit.
 */
#include "engine/data/described_columns.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

TEST(DescribedColumns, TypesNamesAndBindingsFollowTheDescription) {
  const std::pair<std::int16_t, ColumnType> types[] = {
      {1, ColumnType::Char},  {14, ColumnType::Char},    {16, ColumnType::Number},    {21, ColumnType::Real},
      {22, ColumnType::Long}, {19, ColumnType::ULong},   {25, ColumnType::Decimal},   {7, ColumnType::Date},
      {8, ColumnType::Time},  {9, ColumnType::DateTime}, {18, ColumnType::Timestamp}, {30, ColumnType::Blob}};
  for (const auto& [code, type] : types) {
    EXPECT_EQ(rpColumnTypeFromDbType(code, false), type) << code;
  }
  EXPECT_EQ(rpColumnTypeFromDbType(2, true), ColumnType::Char);  // a string type wins over the blob flag
  EXPECT_EQ(rpColumnTypeFromDbType(3, true), ColumnType::Blob);

  const RPDescribedColumn described[] = {{u"Total", 9, 25, 2, false},
                                         {u"total", 9, 3, 0, false},
                                         {u"TOTAL", 21, 1, 0, false},
                                         {u"stamp", 27, 18, 0, false},
                                         {u"picture", 0, 30, 0, false}};
  auto table = rpTableFromDescription(nullptr, nullptr, described);
  ASSERT_EQ(table->ColumnCount(), 6);
  // Names are lowered before they are compared, so Total, total and TOTAL collide, and the later
  // ones get _1 and _2 in order.
  EXPECT_EQ(table->columns[1].name, u"total");
  EXPECT_EQ(table->columns[2].name, u"total_1");
  EXPECT_EQ(table->columns[3].name, u"total_2");
  EXPECT_EQ(table->columns[1].decimals, 2);
  // The column was described with 21 and keeps 20, which is also the byte count of its binding.
  EXPECT_EQ(table->columns[3].size, 20);
  EXPECT_EQ(table->columns[0].type, ColumnType::Row);
  EXPECT_EQ(table->blobColumns, 1);

  const auto bindings = rpColumnBindings(*table, 1, table->ColumnCount());
  ASSERT_TRUE(bindings.has_value());
  ASSERT_EQ(bindings->size(), 4u);  // the blob is not bound
  // Binding 0 belongs to column 1, as the row column is outside the requested range.
  EXPECT_EQ((*bindings)[0].bytes, 160);
  EXPECT_EQ((*bindings)[0].scale, 2);
  EXPECT_EQ((*bindings)[2].bytes, 20);
  EXPECT_EQ((*bindings)[3].bytes, 64);
  table->columns[2].type = ColumnType::Row;  // a type that cannot be bound
  // A blob is just left out, but a type that cannot be bound fails the whole call. Starting at
  // column 3 avoids column 2 and succeeds.
  EXPECT_FALSE(rpColumnBindings(*table, 1, table->ColumnCount()).has_value());
  EXPECT_TRUE(rpColumnBindings(*table, 3, table->ColumnCount()).has_value());
}

TEST(DescribedColumns, MadeNamesComeFromTheNameGeneratorWithItsNameMode) {
  const RPDescribedColumn described[] = {{u"t.Order Id", 9, 22, 0, false},
                                         {u"9lives", 9, 22, 0, false},
                                         {u"", 9, 22, 0, false},
                                         {u"owner.t.a", 9, 22, 0, false},
                                         {u"column", 9, 22, 0, false}};
  // Mode 0 keeps only the last part of a qualified name, while mode 2 also keeps the part before
  // it: owner.t.a gives a or t_a. An empty name is made from its position, and a leading digit is
  // replaced.
  const struct {
    std::int16_t nameMode;
    std::u16string_view names[5];
  } cases[] = {
      {0, {u"order_id", u"clives", u"column_0003", u"a", u"column_c"}},
      {2, {u"t_order_id", u"clives", u"column_0003", u"t_a", u"column_c"}},
  };
  for (const auto& c : cases) {
    auto table = rpTableFromDescription(nullptr, nullptr, described, c.nameMode);
    ASSERT_EQ(table->ColumnCount(), 6);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(table->columns[static_cast<std::size_t>(k + 1)].name, c.names[k]) << c.nameMode << " " << k;
      // The database name keeps the described text unchanged, even when it is empty.
      EXPECT_EQ(table->columns[static_cast<std::size_t>(k + 1)].dbName, described[k].name);
    }
  }
}

}  // namespace
}  // namespace rp
