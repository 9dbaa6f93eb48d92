/*
 * Applies a list of names to a column vector whose element 0 takes no name, and checks that a list
 * of the wrong length changes nothing.
 */
#include "engine/data/column_name_list.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

std::vector<std::u16string> Names(const std::vector<RPColumnDef>& columns) {
  std::vector<std::u16string> names;
  for (const RPColumnDef& column : columns) {
    names.push_back(column.name);
  }
  return names;
}

TEST(ColumnNameList, RenamesOnlyWhenTheCountsAgree) {
  std::vector<RPColumnDef> columns(3);
  columns[1].name = u"a";
  columns[2].name = u"b";
  EXPECT_FALSE(rpApplyColumnNameList(columns, {u"x"}));
  EXPECT_FALSE(rpApplyColumnNameList(columns, {u"x", u"y", u"z"}));
  EXPECT_EQ(Names(columns), (std::vector<std::u16string>{u"", u"a", u"b"}));
  EXPECT_TRUE(rpApplyColumnNameList(columns, {u"dept_id", u"salary"}));
  EXPECT_EQ(Names(columns), (std::vector<std::u16string>{u"", u"dept_id", u"salary"}));  // column 0 stays
  // Without even column 0 the empty list is refused.
  std::vector<RPColumnDef> none;
  EXPECT_FALSE(rpApplyColumnNameList(none, {}));
  // With column 0 alone there are zero columns to name, so zero names agree.
  std::vector<RPColumnDef> rowOnly(1);
  EXPECT_TRUE(rpApplyColumnNameList(rowOnly, {}));
}

}  // namespace
}  // namespace rp
