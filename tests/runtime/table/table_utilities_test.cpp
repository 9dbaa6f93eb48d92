/*
 * Pins the edge behaviour of three independent helpers: choosing a table size for a count, finding
 * a code by name, and splitting a tab-separated list into column numbers and names. The tests
 * share no state. The lookup test asserts first that its table is sorted, since a binary search
 * gives meaningless answers on an unsorted one.
 */
#include <gtest/gtest.h>

#include <array>

#include "runtime/table/column_ref_list.h"
#include "runtime/table/hash_table_size.h"
#include "runtime/table/name_table.h"

namespace rp::runtime {
namespace {

TEST(HashTableSize, FirstSizeAboveTheCount) {
  // The size is strictly above the count, so 6 gives 7 but 7 gives 13. Negative counts act like 0,
  // and from 16381 up the largest size is returned.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 7},       {-5, 7},        {6, 7},         {7, 13},        {12, 13},       {13, 23},           {1020, 1021},
      {1021, 1531}, {16380, 16381}, {16381, 16381}, {20000, 16381}, {INT32_MIN, 7}, {INT32_MAX, 16381},
  };
  for (const auto& [count, size] : cases) {
    EXPECT_EQ(rpHashTableSize(count), size) << count;
  }
  EXPECT_EQ(HashTableSizes().size(), 22u);
}

TEST(NameTable, BinarySearchIgnoresCase) {
  constexpr std::array<NameCode, 6> kTable = {{
      {u"abs", 1},
      {u"Case", 2},
      {u"date", 3},
      {u"IF", 4},
      {u"mid", 5},
      {u"year", 6},
  }};
  ASSERT_TRUE(IsNameTableSorted(kTable));
  for (const NameCode& entry : kTable) {
    EXPECT_EQ(rpLookupNameTable(entry.name, kTable), entry.code);
  }
  EXPECT_EQ(rpLookupNameTable(u"CASE", kTable), 2);
  EXPECT_EQ(rpLookupNameTable(u"if", kTable), 4);
  EXPECT_EQ(rpLookupNameTable(u"Year", kTable), 6);
  for (std::u16string_view absent : {u"", u"a", u"absx", u"zzz", u"ca", u"\uffff"}) {
    EXPECT_EQ(rpLookupNameTable(absent, kTable), -1);
  }
  EXPECT_EQ(rpLookupNameTable(u"abs", std::span<const NameCode>{}), -1);
  const std::array<NameCode, 2> unsorted = {{{u"b", 1}, {u"A", 2}}};
  EXPECT_FALSE(IsNameTableSorted(unsorted));
  // Sorted means strictly ascending after folding, so "a" and "A" clash as duplicates.
  const std::array<NameCode, 2> duplicate = {{{u"a", 1}, {u"A", 2}}};
  EXPECT_FALSE(IsNameTableSorted(duplicate));
}

TEST(ColumnRefList, NumbersAndNames) {
  EXPECT_EQ(rpSplitColumnRefList(u"2\tsalary\t0", 3), (std::vector<ColumnRef>{{2, u""}, {0, u"salary"}}));
  // With 3 columns, 4 is out of range and dropped, the empty item is skipped, and "1x" counts as
  // column 1 by its leading digit.
  EXPECT_EQ(rpSplitColumnRefList(u"Emp_Name\t3\t4\t\t1x", 3),
            (std::vector<ColumnRef>{{0, u"emp_name"}, {3, u""}, {1, u""}}));
  EXPECT_TRUE(rpSplitColumnRefList(u"", 3).empty());
  EXPECT_TRUE(rpSplitColumnRefList(u"\t\t", 3).empty());
  EXPECT_TRUE(rpSplitColumnRefList(u"99999999999999999999999", 3).empty());  // no overflow into range
  EXPECT_TRUE(rpSplitColumnRefList(std::u16string(512, u'a'), 3).empty());   // longer than any name
  EXPECT_EQ(rpSplitColumnRefList(std::u16string(511, u'a'), 3).size(), 1u);
  EXPECT_TRUE(rpSplitColumnRefList(u"1", 0).empty());
}

}  // namespace
}  // namespace rp::runtime
