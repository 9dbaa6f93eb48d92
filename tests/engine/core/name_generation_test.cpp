#include "engine/core/name_generation.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

std::string Show(const std::optional<std::u16string>& name) {
  return name ? A(*name) : "<none>";
}

TEST(NameGeneration, MakeColumnNameSanitises) {
  // A leading digit or underscore is replaced by c, so "2nd value" gives cnd_value and "_x" gives
  // cx. "Column" gains a suffix, while an empty text has no name at all.
  const std::pair<std::string, std::string> cases[] = {
      {"2nd value", "cnd_value"},
      {"Column", "column_c"},
      {"a-b$c", "a_b$c"},
      {"EMP_ID", "emp_id"},
      {"_x", "cx"},
      {"", "<none>"},
      {"a b", "a_b"},
  };
  for (const auto& [text, name] : cases) {
    EXPECT_EQ(Show(rpMakeColumnName(U(text))), name) << text;
  }
  EXPECT_EQ(rpMakeColumnName(u"\u00dc-x"), u"\u00fc_x");  // Latin-1 letters are letters
  const std::u16string longText(5000, u'x');
  EXPECT_EQ(rpMakeColumnName(longText)->size(), kMaxColumnNameLength);
}

TEST(NameGeneration, TableNamesFromNumbersAndSelectColumns) {
  EXPECT_EQ(Show(rpGenXTableName(false, 0, 1, nullptr, 7)), "column_0007");
  // The index counts from 0 but its suffix from 1, behind the _t mark: index 0 of 3 ends in _1. An
  // index of -1 adds no number.
  EXPECT_EQ(Show(rpGenXTableName(true, 0, 3, nullptr, 7)), "column_0007_t_1");
  EXPECT_EQ(Show(rpGenXTableName(false, -1, 3, nullptr, 7)), "column_0007");
  // A negative number keeps four digits behind its sign, which becomes "_".
  EXPECT_EQ(Show(rpGenXTableName(false, 0, 1, nullptr, -7)), "column__0007");
  EXPECT_EQ(Show(rpGenXTableName(false, 0, 1, nullptr, -32768)), "column__32768");
  const std::u16string base = u"Total Sales";
  EXPECT_EQ(Show(rpGenXTableName(false, 1, 2, &base, 0)), "total_sales_2");

  RPSelectColumn salary{u"emp.salary", false, false, u"emp"};
  EXPECT_EQ(Show(rpGenTableName(false, 0, 1, salary, 0, 1)), "salary");
  EXPECT_EQ(Show(rpGenTableName(false, 0, 1, salary, 2, 1)), "emp_salary");
  RPSelectColumn computed{u"a+b", true, false, u""};
  EXPECT_EQ(Show(rpGenTableName(false, 0, 1, computed, 0, 12)), "compute_0012");
  RPSelectColumn unnamed{std::nullopt, false, false, u""};
  EXPECT_EQ(Show(rpGenTableName(true, 0, 1, unnamed, 0, 3)), "column_0003_t");
}

TEST(NameGeneration, LongNamesAreFormedWholeThenCut) {
  const std::u16string table(2000, u't');
  const std::u16string column(2000, u'c');
  RPSelectColumn wide{table + u"." + column, false, false, table};
  // The table name alone passes the limit, so the cut leaves no trace of the column or the
  // suffixes.
  const auto name = rpGenTableName(true, 4, 9, wide, 2, 1);
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, std::u16string(390, u't'));
  const std::u16string base(1500, u'b');
  EXPECT_EQ(rpGenXTableName(true, 0, 2, &base, 0)->size(), 390u);
}

TEST(NameGeneration, UniqueSuffixedNamesSkipTakenAndShortenTheBase) {
  std::set<std::u16string> taken = {u"name_1", u"name_2"};
  auto isTaken = [&](std::u16string_view n) { return taken.count(std::u16string(n)) != 0; };
  EXPECT_EQ(Show(rpGenUniqueSuffixedName(u"Name", isTaken, false)), "name_3");
  // The finished name is what gets looked up: name_1 is taken but name_1_t is free, so the number
  // stays 1.
  EXPECT_EQ(Show(rpGenUniqueSuffixedName(u"name", isTaken, true)), "name_1_t");
  const auto cut = rpGenUniqueSuffixedName(std::u16string(600, u'a'), isTaken, true);
  ASSERT_TRUE(cut);
  // The suffix is kept whole and the base gives way: 390 - 4 = 386.
  EXPECT_EQ(*cut, std::u16string(386, u'a') + u"_1_t");
  EXPECT_EQ(*rpGenUniqueSuffixedName(std::u16string(389, u'a'), isTaken, false), std::u16string(388, u'a') + u"_1");
}

TEST(NameGeneration, UniqueObjectNamesCountOnFromTheCounter) {
  auto compiled = testing::Compile("release 11;\ntable(column=(type=long name=obj_101 dbname=\"a\"))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // A column already bears obj_101, so the search moves to 102 and leaves the counter one past it.
  std::uint32_t counter = 101;
  EXPECT_EQ(A(rpGenUniqueObjectName(*compiled.instance, nullptr, &counter)), "obj_102");
  EXPECT_EQ(counter, 103u);
  EXPECT_EQ(A(rpGenUniqueObjectName(*compiled.instance, nullptr, &counter)), "obj_103");
  EXPECT_EQ(counter, 104u);
}

}  // namespace
}  // namespace rp
