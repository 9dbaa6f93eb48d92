#pragma once
// The graph's growable array of owned objects with 1-based positions. A slot may be empty: setting a position past
// the end leaves the positions between empty, and an empty slot is a legal element. Positions outside 1..Count()
// read as empty everywhere. A position past kMaxCount cannot be held: it is refused like a position below 1, so a
// stray position near 2^31 neither takes gigabytes nor lets the count overflow.
//
// The slots lie in blocks of a few hundred, with a Fenwick tree over the blocks' sizes, so that an insert or a
// removal in the middle moves one block and updates the tree in log time: a sorted category list filled one key
// at a time in any order, every series' points moving with it, costs n log n rather than n squared. A read finds
// its block through the tree, or at once when it falls in the block read last or the one after (loops).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace rp {

template <class T>
class BGRSlotArray {
 public:
  using Slot = std::unique_ptr<T>;

  // The highest position an array holds: far past any graph that can be shown, well inside 32 bits.
  static constexpr std::int32_t kMaxCount = 1 << 24;

  BGRSlotArray() = default;
  // A moved-from array is empty.
  BGRSlotArray(BGRSlotArray&& other) noexcept { *this = std::move(other); }
  BGRSlotArray& operator=(BGRSlotArray&& other) noexcept {
    if (this != &other) {
      blocks_ = std::exchange(other.blocks_, {});
      tree_ = std::exchange(other.tree_, std::vector<std::int32_t>(1, 0));
      topStep_ = std::exchange(other.topStep_, 1);
      count_ = std::exchange(other.count_, 0);
      cached_ = std::exchange(other.cached_, false);
      cachedBlock_ = other.cachedBlock_;
      cachedStart_ = other.cachedStart_;
      ++changes_;
      ++other.changes_;
    }
    return *this;
  }

  std::int32_t Count() const { return count_; }
  // Counts the changes of the array (every store, insert, removal, exchange and reassignment), so that a reader may
  // keep something it took from the array for as long as the count stays the same.
  std::uint64_t Changes() const { return changes_; }

  // The object at n, or null outside 1..Count() and for an empty slot.
  T* At(std::int32_t n) const { return InRange(n) ? SlotAt(n).get() : nullptr; }

  // Stores `object` at n, replacing (and destroying) what was there; the count becomes max(count, n). Answers n, or
  // 0 when n < 1 or n > kMaxCount (the object is then destroyed).
  std::int32_t SetAt(std::int32_t n, Slot object) {
    if (n < 1 || n > kMaxCount) return 0;
    if (n > count_) Grow(n);
    SlotAt(n) = std::move(object);
    ++changes_;
    return n;
  }

  // 0 appends at count + 1; a position past the end is SetAt; otherwise the objects from n up move one up. Answers
  // the position used, 0 for a negative position or one that cannot be held.
  std::int32_t Insert(Slot object, std::int32_t n) {
    if (n < 0) return 0;
    if (n == 0) n = count_ + 1;
    if (n > count_) return SetAt(n, std::move(object));
    const auto [block, offset] = Locate(n);
    std::vector<Slot>& slots = blocks_[block];
    slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(offset), std::move(object));
    ++count_;
    ++changes_;
    Resized(block, 1);
    if (slots.size() >= 2 * kBlock) Split(block);
    return n;
  }

  // Takes the object out of position n and closes the gap (later objects move down). Null outside 1..Count().
  Slot RemoveAt(std::int32_t n) {
    if (!InRange(n)) return nullptr;
    const auto [block, offset] = Locate(n);
    std::vector<Slot>& slots = blocks_[block];
    Slot object = std::move(slots[offset]);
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(offset));
    --count_;
    ++changes_;
    if (slots.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
      Rebuild();
    } else {
      Resized(block, -1);
    }
    return object;
  }

  // The first position (1..Count() + 1) at which `before(object)` no longer holds, for an array whose objects it
  // partitions (those it holds for come first): a binary search over the blocks, then inside one.
  template <class Before>
  std::int32_t PartitionPoint(Before before) const {
    std::size_t low = 0, high = blocks_.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (before(blocks_[middle].back().get())) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low == blocks_.size()) return count_ + 1;
    const std::vector<Slot>& block = blocks_[low];
    const auto first =
        std::partition_point(block.begin(), block.end(), [&](const Slot& slot) { return before(slot.get()); });
    return Prefix(low) + static_cast<std::int32_t>(first - block.begin()) + 1;
  }

  // Exchanges two slots; the count rises to max(a, b). -1 when a or b is below 1 or past kMaxCount, else 0.
  int Swap(std::int32_t a, std::int32_t b) {
    if (a < 1 || b < 1 || a > kMaxCount || b > kMaxCount) return -1;
    const std::int32_t needed = std::max(a, b);
    if (needed > count_) Grow(needed);
    std::swap(SlotAt(a), SlotAt(b));
    ++changes_;
    return 0;
  }

  void Clear() {
    blocks_.clear();
    tree_.assign(1, 0);
    count_ = 0;
    cached_ = false;
    ++changes_;
  }

  // Moves every slot out, in position order, leaving the array empty; Assign puts slots back as positions 1..size.
  std::vector<Slot> TakeAll() {
    std::vector<Slot> slots;
    slots.reserve(static_cast<std::size_t>(count_));
    for (std::vector<Slot>& block : blocks_) std::move(block.begin(), block.end(), std::back_inserter(slots));
    Clear();
    return slots;
  }
  void Assign(std::vector<Slot> slots) {
    Clear();
    const std::size_t total = std::min(slots.size(), static_cast<std::size_t>(kMaxCount));
    for (std::size_t from = 0; from < total; from += kBlock) {
      const std::size_t to = std::min(total, from + kBlock);
      blocks_.emplace_back(std::make_move_iterator(slots.begin() + static_cast<std::ptrdiff_t>(from)),
                           std::make_move_iterator(slots.begin() + static_cast<std::ptrdiff_t>(to)));
    }
    count_ = static_cast<std::int32_t>(total);
    Rebuild();
  }

  // The slots in position order, for loops.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Slot;
    using difference_type = std::ptrdiff_t;
    using pointer = const Slot*;
    using reference = const Slot&;

    Iterator() = default;
    Iterator(const std::vector<std::vector<Slot>>* blocks, std::size_t block) : blocks_(blocks), block_(block) {}
    reference operator*() const { return (*blocks_)[block_][offset_]; }
    pointer operator->() const { return &**this; }
    Iterator& operator++() {
      if (++offset_ == (*blocks_)[block_].size()) {
        ++block_;
        offset_ = 0;
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return block_ == other.block_ && offset_ == other.offset_; }

   private:
    const std::vector<std::vector<Slot>>* blocks_ = nullptr;
    std::size_t block_ = 0, offset_ = 0;
  };
  Iterator begin() const { return Iterator(&blocks_, 0); }
  Iterator end() const { return Iterator(&blocks_, blocks_.size()); }

 private:
  // A block splits in two when it reaches twice this many slots.
  static constexpr std::size_t kBlock = 256;

  struct Place {
    std::size_t block, offset;
  };

  bool InRange(std::int32_t n) const { return n >= 1 && n <= count_; }

  Slot& SlotAt(std::int32_t n) const {
    const Place place = Locate(n);
    return const_cast<Slot&>(blocks_[place.block][place.offset]);
  }

  // The block and offset of position n (1..count).
  Place Locate(std::int32_t n) const {
    if (cached_) {
      std::int32_t start = cachedStart_;
      std::size_t block = cachedBlock_;
      if (n >= start) {
        std::int32_t size = static_cast<std::int32_t>(blocks_[block].size());
        if (n >= start + size && block + 1 < blocks_.size()) {
          start += size;
          ++block;
          size = static_cast<std::int32_t>(blocks_[block].size());
        }
        if (n < start + size) {
          cachedBlock_ = block;
          cachedStart_ = start;
          return {block, static_cast<std::size_t>(n - start)};
        }
      }
    }
    // The Fenwick descent: the blocks whose sizes add up to less than n lie before n's block.
    std::size_t index = 0;
    std::int32_t remaining = n;
    for (std::size_t step = topStep_; step != 0; step >>= 1) {
      if (index + step < tree_.size() && tree_[index + step] < remaining) {
        index += step;
        remaining -= tree_[index];
      }
    }
    cached_ = true;
    cachedBlock_ = index;
    cachedStart_ = n - remaining + 1;
    return {index, static_cast<std::size_t>(remaining - 1)};
  }

  // After block b gained (or lost) `delta` slots.
  void Resized(std::size_t block, std::int32_t delta) {
    for (std::size_t i = block + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
    if (cached_ && cachedBlock_ > block) cachedStart_ += delta;
  }

  // The sum of the sizes of the first `blocks` blocks.
  std::int32_t Prefix(std::size_t blocks) const {
    std::int32_t sum = 0;
    for (std::size_t i = blocks; i != 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

  // Adds a block at the end, the tree extended in log time.
  void AppendBlock() {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlock);
    const std::size_t i = blocks_.size();  // its tree index
    const std::size_t low = i & (~i + 1);
    tree_.push_back(Prefix(i - 1) - Prefix(i - low));
    while (topStep_ * 2 < tree_.size()) topStep_ *= 2;
  }

  // Extends the count to n with empty slots.
  void Grow(std::int32_t n) {
    while (count_ < n) {
      if (blocks_.empty() || blocks_.back().size() >= kBlock) AppendBlock();
      std::vector<Slot>& last = blocks_.back();
      const auto room = static_cast<std::int32_t>(kBlock - last.size());
      const std::int32_t added = std::min(room, n - count_);
      last.resize(last.size() + static_cast<std::size_t>(added));
      count_ += added;
      Resized(blocks_.size() - 1, added);
    }
  }

  void Split(std::size_t block) {
    std::vector<Slot>& slots = blocks_[block];
    const auto half = static_cast<std::ptrdiff_t>(slots.size() / 2);
    std::vector<Slot> upper(std::make_move_iterator(slots.begin() + half), std::make_move_iterator(slots.end()));
    slots.erase(slots.begin() + half, slots.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    Rebuild();
  }

  // The tree anew from the blocks' sizes, in linear time.
  void Rebuild() {
    tree_.assign(blocks_.size() + 1, 0);
    for (std::size_t i = 1; i < tree_.size(); ++i) {
      tree_[i] += static_cast<std::int32_t>(blocks_[i - 1].size());
      const std::size_t parent = i + (i & (~i + 1));
      if (parent < tree_.size()) tree_[parent] += tree_[i];
    }
    topStep_ = 1;
    while (topStep_ * 2 < tree_.size()) topStep_ *= 2;
    cached_ = false;
  }

  std::vector<std::vector<Slot>> blocks_;
  // tree_[i] holds the sizes of blocks (i - lowbit(i), i], 1-based; tree_[0] is unused.
  std::vector<std::int32_t> tree_ = std::vector<std::int32_t>(1, 0);
  std::size_t topStep_ = 1;
  std::int32_t count_ = 0;
  std::uint64_t changes_ = 0;
  // The block read last and its first position.
  mutable bool cached_ = false;
  mutable std::size_t cachedBlock_ = 0;
  mutable std::int32_t cachedStart_ = 0;
};

}  // namespace rp
