#pragma once
// The categories of a graph: the key values along its category axis, in insertion order or sorted. Category i
// labels data point i of every series, and the list keeps the series' points aligned with its keys when keys are
// inserted, removed or sorted.
//
// Keys are found through an index: a binary search while a sorted list holds keys of one type in order, else a
// table of the keys' identities, else (for keys that equal more than themselves, such as an empty date-time) a
// scan in position order. Each answers what a scan from position 1 would.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/graph/slot_array.h"

namespace rp {

// Sort modes of the series and the categories, numbered as a host reads and sets them: 1 ascending, 2 descending,
// anything else unsorted.
enum class BGRSort : std::int32_t { Unsorted = 0, Ascending = 1, Descending = 2 };

class BGRGraph;
class BGRValue;

class BGRCategoryList {
 public:
  explicit BGRCategoryList(BGRGraph& graph);
  // The copy for a copied graph: every key cloned at its position, the sort mode kept.
  BGRCategoryList(const BGRCategoryList& source, BGRGraph& graph);
  BGRCategoryList& operator=(const BGRCategoryList&) = delete;
  ~BGRCategoryList();

  std::int32_t Count() const { return keys_.Count(); }
  // The key at n, or null outside 1..Count().
  BGRValue* At(std::int32_t n) const { return keys_.At(n); }

  // The first position whose key equals `value` (or the text, as a string key); -1 when none.
  std::int32_t FindValue(const BGRValue& value) const;
  std::int32_t FindText(std::u16string_view text) const;

  // Replaces the key at n with a copy of `value` (past the end: appends at count + 1). The points stay as they
  // are. Answers the position; 0 for n < 1, or when the list holds as many keys as an array can.
  std::int32_t SetValueAt(std::int32_t n, const BGRValue& value);
  std::int32_t SetLabelAt(std::int32_t n, std::u16string_view text);

  // Finds or adds a key. A sorted list puts it in order (n and `unique` do not matter) and never holds a key twice;
  // an unsorted list inserts at n (0 or past the end appends) and, with `unique`, answers the position of an equal
  // key instead. Inserting inside the list inserts an empty point at that position in every series. -1 for n < 0.
  std::int32_t InsertValue(const BGRValue& value, std::int32_t n, bool unique);
  std::int32_t InsertText(std::u16string_view text, std::int32_t n, bool unique);
  // Inserts at n without regard to order: -1 when `unique` finds the key or for n < 0.
  std::int32_t InsertAt(const BGRValue& value, std::int32_t n, bool unique);
  // Readies an empty sorted list for a fill that will insert every one of `keys`, in any order: appends their
  // distinct values in the list's order with one sort, so that each insert then finds its key in place of moving
  // the keys after it. Of keys that are equal, the first stands. Only for keys of one type, string or number, each
  // equal to nothing but itself; for other keys, or a list that is not empty and sorted, nothing changes. Answers
  // whether the keys were added.
  bool AppendInOrder(std::vector<std::unique_ptr<BGRValue>> keys);

  // Removes the key and the point at its position in every series. -1 when not found.
  int DeleteValue(const BGRValue& value);
  int DeleteText(std::u16string_view text);
  // Removes every key and every point of every series; the series stay.
  void Clear();

  BGRSort Sort() const { return sort_; }
  // Whether the mode is ascending or descending.
  bool Sorted() const;
  // Stores the mode and reorders the keys, the points following, unless test or sample data are made instead.
  void SetSort(BGRSort mode);
  // Sorts by the mode: 0, or -1 when the list is unsorted.
  int SortKeys();

 private:
  // The identity of a key for the table: type and content; none for a key that equals more than itself.
  static std::optional<std::string> Identity(const BGRValue& value);
  static std::string TextIdentity(std::u16string_view text);
  // Whether a binary search answers as the scan does.
  bool Searchable() const;
  // The first position from which the key is not before `value` in the list's order.
  std::int32_t LowerBound(const BGRValue& value) const;
  std::int32_t FindByIdentity(const std::string& identity) const;
  std::int32_t Scan(const BGRValue& value) const;
  void Counted(const BGRValue& key, int delta);
  void Stored(std::int32_t n);  // after a key is stored at n: index and order kept or dropped
  void Reindex() const;
  std::unique_ptr<BGRValue> CloneKey(const BGRValue& value) const;

  BGRGraph* graph_;
  BGRSlotArray<BGRValue> keys_;
  BGRSort sort_ = BGRSort::Ascending;
  // Keys by the number of their data type (none at 0) and those without identity.
  std::array<std::int32_t, 6> typeCounts_{};
  std::int32_t withoutIdentity_ = 0;
  // Whether the keys stand in the sort order (a key set at a position may break it).
  bool ordered_ = true;
  // The table from identity to the first position, kept while appends only add to it.
  mutable std::unordered_map<std::string, std::int32_t> index_;
  mutable bool indexed_ = false;
};

}  // namespace rp
