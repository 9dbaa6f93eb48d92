// The page table: page counts per entry, pages before in a page-count group and in all, and finding a row's page.

#include "engine/layout/page_table.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

TEST(PageTable, CountsPagesAndRestartsAtAPageCountReset) {
  // Pages start at rows 0, 10, 20 and 30; a page-count group starts on the third page.
  RPPageTable table;
  table.AddPage(0, 0, 0).lastRow = 9;
  table.AddPage(10, 1, 200).lastRow = 19;
  RPPageEntry& third = table.AddPage(20, 2, 400);
  third.lastRow = 29;
  third.resetsPageCount = true;
  table.AddPage(30, 3, 600).lastRow = 34;
  table.Close(3);

  ASSERT_EQ(table.entries.size(), 4u);
  EXPECT_EQ(table.pageCount, 4);
  struct Expected {
    int pageCount, beforeInGroup, before, pageInGroup;
  };
  const Expected expected[] = {{1, 0, 0, 1}, {1, 1, 1, 2}, {1, 0, 2, 1}, {1, 1, 3, 2}};
  for (std::size_t i = 0; i < 4; ++i) {
    const RPPageEntry& e = table.entries[i];
    EXPECT_EQ(e.pageCount, expected[i].pageCount) << i;
    EXPECT_EQ(e.pagesBeforeInGroup, expected[i].beforeInGroup) << i;
    EXPECT_EQ(e.pagesBefore, expected[i].before) << i;
    EXPECT_EQ(e.PageInGroup(), expected[i].pageInGroup) << i;
    EXPECT_EQ(e.pageIndex, static_cast<int>(i));
  }
}

TEST(PageTable, FindsTheEntryThatHoldsARow) {
  RPPageTable table;
  table.AddPage(0, 0, 0).lastRow = 9;
  table.AddPage(10, 1, 200).lastRow = 19;
  table.Close(1);
  const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, -1}, {-1, -1}};
  for (const auto& [row, page] : cases) {
    const RPPageEntry* found = table.FindPageOfRow(row);
    EXPECT_EQ(found != nullptr ? found->pageIndex : -1, page) << row;
  }
  table.current = 5;
  EXPECT_EQ(table.Current(), nullptr) << "a current entry out of range is none";
  EXPECT_EQ(RPPageTable{}.FindPageOfRow(0), nullptr);
}

}  // namespace
}  // namespace rp
