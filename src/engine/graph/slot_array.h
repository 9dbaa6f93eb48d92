#pragma once
// The graph's growable array of owned objects with 1-based positions. A slot may be empty: setting a position past
// the end leaves the positions between empty, and an empty slot is a legal element. Positions outside 1..Count()
// read as empty everywhere. A position past kMaxCount cannot be held: it is refused like a position below 1, so a
// stray position near 2^31 neither takes gigabytes nor lets the count overflow.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rp {

template <class T>
class BGRSlotArray {
 public:
  // The highest position an array holds: far past any graph that can be shown, well inside 32 bits.
  static constexpr std::int32_t kMaxCount = 1 << 24;

  BGRSlotArray() = default;
  BGRSlotArray(BGRSlotArray&&) noexcept = default;
  BGRSlotArray& operator=(BGRSlotArray&&) noexcept = default;

  std::int32_t Count() const { return static_cast<std::int32_t>(slots_.size()); }

  // The object at n, or null outside 1..Count() and for an empty slot.
  T* At(std::int32_t n) const { return InRange(n) ? slots_[n - 1].get() : nullptr; }

  // Stores `object` at n, replacing (and destroying) what was there; the count becomes max(count, n). Answers n, or
  // 0 when n < 1 or n > kMaxCount (the object is then destroyed).
  std::int32_t SetAt(std::int32_t n, std::unique_ptr<T> object) {
    if (n < 1 || n > kMaxCount) return 0;
    if (n > Count()) slots_.resize(n);
    slots_[n - 1] = std::move(object);
    return n;
  }

  // 0 appends at count + 1; a position past the end is SetAt; otherwise the objects from n up move one up. Answers
  // the position used, 0 for a negative position or one that cannot be held.
  std::int32_t Insert(std::unique_ptr<T> object, std::int32_t n) {
    if (n < 0) return 0;
    if (n == 0) n = Count() + 1;
    if (n > Count()) return SetAt(n, std::move(object));
    slots_.insert(slots_.begin() + (n - 1), std::move(object));
    return n;
  }

  // Takes the object out of position n and closes the gap (later objects move down). Null outside 1..Count().
  std::unique_ptr<T> RemoveAt(std::int32_t n) {
    if (!InRange(n)) return nullptr;
    std::unique_ptr<T> object = std::move(slots_[n - 1]);
    slots_.erase(slots_.begin() + (n - 1));
    return object;
  }

  // Exchanges two slots; the count rises to max(a, b). -1 when a or b is below 1 or past kMaxCount, else 0.
  int Swap(std::int32_t a, std::int32_t b) {
    if (a < 1 || b < 1 || a > kMaxCount || b > kMaxCount) return -1;
    std::int32_t needed = std::max(a, b);
    if (needed > Count()) slots_.resize(needed);
    std::swap(slots_[a - 1], slots_[b - 1]);
    return 0;
  }

  void Clear() { slots_.clear(); }

  // The slots in position order, for loops.
  auto begin() const { return slots_.begin(); }
  auto end() const { return slots_.end(); }
  std::vector<std::unique_ptr<T>>& Slots() { return slots_; }

 private:
  bool InRange(std::int32_t n) const { return n >= 1 && n <= Count(); }
  std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace rp
