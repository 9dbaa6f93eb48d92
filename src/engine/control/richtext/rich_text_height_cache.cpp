#include "engine/control/richtext/rich_text_height_cache.h"

namespace rp {
namespace {

bool Visible(std::int32_t row, RPVisibleRows visible) {
  return row >= visible.first && row <= visible.last;
}

}  // namespace

void RPRichTextHeightCache::Reset(RPVisibleRows visible, int columns) {
  rows_ = visible.last >= visible.first ? visible.last - visible.first + 1 : 0;
  columns_ = columns > 0 ? columns : 0;
  firstRow_ = visible.first;
  heights_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0);
}

std::int32_t RPRichTextHeightCache::Get(int column, std::int32_t row) const {
  if (heights_.empty() || column < 0 || column >= columns_) return 0;
  // A visible row that the cache does not cover has no word either.
  if (row < firstRow_ || row >= firstRow_ + rows_) return 0;
  return heights_[static_cast<std::size_t>(row - firstRow_) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
}

void RPRichTextHeightCache::Set(int column, std::int32_t row, std::int32_t height, RPVisibleRows visible, int columns) {
  if (row < firstRow_ || row >= firstRow_ + rows_ || heights_.empty()) Reset(visible, columns);
  if (!Visible(row, visible)) return;
  // A column outside the cache has no word of its own: storing it would overwrite another cell's.
  if (column < 0 || column >= columns_) return;
  heights_[static_cast<std::size_t>(row - firstRow_) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column)] = height;
}

}  // namespace rp
