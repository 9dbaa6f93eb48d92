#pragma once
// The heights of rich-text cells measured for the rows on screen, per display column, in pixels. The cache covers
// the visible rows it was reset for; a row outside them is never stored, and storing a row outside the cache
// resets it for the rows visible then.

#include <cstdint>
#include <vector>

namespace rp {

struct RPVisibleRows {
  std::int32_t first = 0;  // 0-based
  std::int32_t last = -1;
};

class RPRichTextHeightCache {
 public:
  // Empties the cache and sizes it for the visible rows and `columns` display columns.
  void Reset(RPVisibleRows visible, int columns);
  // The height stored for (column, row), or 0: none stored, a column or a row outside the cache.
  std::int32_t Get(int column, std::int32_t row) const;
  // Stores a height. A row outside the cache resets it for the visible rows first; a row that is not visible and a
  // column outside the cache are not stored.
  void Set(int column, std::int32_t row, std::int32_t height, RPVisibleRows visible, int columns);

 private:
  std::vector<std::int32_t> heights_;
  int columns_ = 0;
  std::int32_t rows_ = 0;
  std::int32_t firstRow_ = 0;
};

}  // namespace rp
