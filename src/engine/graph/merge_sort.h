#pragma once
// The graph's sort: a stable merge sort that asks only whether one element goes before another. Its comparisons
// need not be an order: keys of two kinds answer "before" both ways, and a scatter compare answers "before" for
// equal rows, where a sort that relies on a strict order is undefined. Every run of the sort on the same input
// gives the same result.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace rp {

// Sorts `items` so that an element moves ahead of an earlier one only when `before(later, earlier)` holds.
template <class T, class Before>
void bgrMergeSort(std::vector<T>& items, Before&& before) {
  std::size_t count = items.size();
  if (count < 2) return;
  std::vector<T> buffer(count);
  std::vector<T>* from = &items;
  std::vector<T>* to = &buffer;
  for (std::size_t width = 1; width < count; width *= 2) {
    for (std::size_t start = 0; start < count; start += 2 * width) {
      std::size_t middle = std::min(start + width, count);
      std::size_t end = std::min(start + 2 * width, count);
      std::size_t left = start, right = middle, out = start;
      while (left < middle && right < end) {
        if (before((*from)[right], (*from)[left])) {
          (*to)[out++] = std::move((*from)[right++]);
        } else {
          (*to)[out++] = std::move((*from)[left++]);
        }
      }
      while (left < middle) (*to)[out++] = std::move((*from)[left++]);
      while (right < end) (*to)[out++] = std::move((*from)[right++]);
    }
    std::swap(from, to);
  }
  if (from != &items) items = std::move(*from);
}

}  // namespace rp
