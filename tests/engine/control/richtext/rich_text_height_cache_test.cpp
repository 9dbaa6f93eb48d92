// The height cache of rich-text cells.
#include <gtest/gtest.h>

#include "engine/control/richtext/rich_text_height_cache.h"

namespace rp {
namespace {

TEST(RichTextHeightCache, KeepsTheVisibleRowsAndResetsWhenTheyLeave) {
  RPRichTextHeightCache cache;
  const RPVisibleRows rows10to14{10, 14};
  EXPECT_EQ(cache.Get(0, 10), 0);  // no cache yet
  cache.Set(1, 12, 40, rows10to14, 3);
  cache.Set(2, 14, 55, rows10to14, 3);
  EXPECT_EQ(cache.Get(1, 12), 40);
  EXPECT_EQ(cache.Get(2, 14), 55);
  EXPECT_EQ(cache.Get(0, 12), 0);
  EXPECT_EQ(cache.Get(1, 15), 0);  // beyond the cache
  // A row that is not visible is not stored, and the cache stays.
  cache.Set(1, 13, 70, RPVisibleRows{12, 12}, 3);
  EXPECT_EQ(cache.Get(1, 13), 0);
  EXPECT_EQ(cache.Get(1, 12), 40);
  // Scrolled on: storing a row outside the cache resets it for the rows visible now.
  const RPVisibleRows rows20to24{20, 24};
  cache.Set(0, 21, 33, rows20to24, 3);
  EXPECT_EQ(cache.Get(0, 21), 33);
  EXPECT_EQ(cache.Get(1, 12), 0);
}

TEST(RichTextHeightCache, AColumnOutsideTheCacheOverwritesNoOtherCell) {
  RPRichTextHeightCache cache;
  const RPVisibleRows rows{0, 3};
  cache.Set(0, 1, 25, rows, 2);
  cache.Set(0, 2, 26, rows, 2);
  // Column 2 of row 0 would be the word of column 0 of row 1; column -1 of row 2 that of column 1 of row 1.
  cache.Set(2, 0, 99, rows, 2);
  cache.Set(-1, 2, 98, rows, 2);
  EXPECT_EQ(cache.Get(0, 1), 25);
  EXPECT_EQ(cache.Get(1, 1), 0);
  EXPECT_EQ(cache.Get(0, 2), 26);
  EXPECT_EQ(cache.Get(2, 0), 0);
}

}  // namespace
}  // namespace rp
