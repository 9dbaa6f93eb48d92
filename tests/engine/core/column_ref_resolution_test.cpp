#include "engine/core/column_ref_resolution.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rp {
namespace {

TEST(ColumnRefResolution, NumbersSelectColumnObjectsAndNamesAreLookedUp) {
  // Stand-ins: the resolution only hands the pointers on.
  int slots[4] = {};
  auto* first = reinterpret_cast<RPObjectRecord*>(&slots[0]);
  auto* second = reinterpret_cast<RPObjectRecord*>(&slots[1]);
  auto* salary = reinterpret_cast<RPObjectRecord*>(&slots[2]);
  std::vector<RPColumnDef> columns(4);  // column 0 and three table columns; the third has no object
  columns[1].columnObject = first;
  columns[2].columnObject = second;
  std::vector<std::u16string> asked;
  const ObjectByName find = [&](std::u16string_view name) -> RPObjectRecord* {
    asked.emplace_back(name);
    return name == u"salary" ? salary : nullptr;
  };
  EXPECT_EQ(rpResolveColumnRefList(u"2\tSalary\t0", columns, find), (std::vector<RPObjectRecord*>{second, salary}));
  EXPECT_EQ(asked, std::vector<std::u16string>{u"salary"});  // lower-cased
  EXPECT_EQ(rpResolveColumnRefList(u"3\t1\tnobody\t4", columns, find), std::vector<RPObjectRecord*>{first});
  EXPECT_TRUE(rpResolveColumnRefList(u"1", {}, find).empty());
}

}  // namespace
}  // namespace rp
