/*
 * Holds the keys of a graph's category axis and finds, inserts, replaces, deletes and sorts them.
 * Beside the keys it keeps counts by type, a count of keys without identity, and flags telling
 * whether the sort order and the identity table still hold; lookups read these to choose between
 * binary search, table and scan. An insertion finds its place first, then stores a clone. Code
 * that stores a key pairs it with Counted and then Stored, and code that removes one counts it out
 * and drops the table.
 */
#include "engine/graph/category_list.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "engine/graph/graph.h"
#include "engine/graph/merge_sort.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

// Appends the raw bytes of a value. The width is fixed by the type, so equal values of one type
// give equal strings.
template <class T>
void AppendBytes(std::string& identity, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  identity.append(bytes, sizeof(T));
}

}  // namespace

BGRCategoryList::BGRCategoryList(BGRGraph& graph) : graph_(&graph) {}

// The counts and flags are taken over whole, so the keys go straight into the array without being
// counted again. The identity table is not copied; the first lookup that needs it builds it.
BGRCategoryList::BGRCategoryList(const BGRCategoryList& source, BGRGraph& graph)
    : graph_(&graph),
      sort_(source.sort_),
      typeCounts_(source.typeCounts_),
      withoutIdentity_(source.withoutIdentity_),
      ordered_(source.ordered_) {
  for (std::int32_t n = 1; n <= source.Count(); ++n) {
    if (const BGRValue* key = source.At(n)) keys_.SetAt(n, key->Clone());
  }
}

BGRCategoryList::~BGRCategoryList() = default;

// The leading type byte keeps keys of different types apart even when their content bytes agree.
// The two zeros differ in their sign bit, so without the step to plain 0 they would get different
// identities.
std::optional<std::string> BGRCategoryList::Identity(const BGRValue& value) {
  std::string identity;
  const BGRDataType type = value.DataType();
  identity.push_back(static_cast<char>(type));
  switch (type) {
    case BGRDataType::String: {
      const std::u16string* text = value.GetText();
      if (text == nullptr) return std::nullopt;
      return TextIdentity(*text);
    }
    case BGRDataType::Number: {
      double number = 0;
      value.GetDouble(number);
      if (std::isnan(number)) return std::nullopt;
      if (number == 0) number = 0;  // -0 equals 0
      AppendBytes(identity, number);
      return identity;
    }
    default:
      break;
  }
  runtime::DateTime record;
  if (value.GetDateTime(record) != 0) return std::nullopt;
  if (record.HasDate()) {
    AppendBytes(identity, record.year);
    identity.push_back(static_cast<char>(record.month));
    identity.push_back(static_cast<char>(record.day));
  }
  if (record.HasTime()) {
    identity.push_back(static_cast<char>(record.hour));
    identity.push_back(static_cast<char>(record.minute));
    identity.push_back(static_cast<char>(record.second));
    AppendBytes(identity, record.microseconds);
  }
  // A date-time without either part equals every date-time.
  if (record.IsNull()) return std::nullopt;
  return identity;
}

std::string BGRCategoryList::TextIdentity(std::u16string_view text) {
  std::string identity(1, static_cast<char>(BGRDataType::String));
  identity.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  return identity;
}

bool BGRCategoryList::Sorted() const {
  return sort_ == BGRSort::Ascending || sort_ == BGRSort::Descending;
}

// Requiring one type to account for the full count also rules out empty positions, which are
// counted under no type; that is why the binary search can use keys without a null test. Three
// strings and one number give 3 against 4, so false. An empty list answers true.
bool BGRCategoryList::Searchable() const {
  if (!Sorted() || !ordered_ || withoutIdentity_ != 0) return false;
  for (std::int32_t count : typeCounts_) {
    if (count != 0) return count == Count();
  }
  return true;
}

// Answers Count() + 1 when every key comes before the value, so callers check the range before
// reading the key. In a descending list 9, 5, 2 the value 4 gives 3, since 9 and 5 compare
// greater.
std::int32_t BGRCategoryList::LowerBound(const BGRValue& value) const {
  // The keys stand in order: those before `value` in the list's direction come first.
  const int before = sort_ == BGRSort::Descending ? 1 : -1;
  return keys_.PartitionPoint([&](const BGRValue* key) { return key->Compare(value) == before; });
}

// Positions are visited upwards and emplace keeps an existing entry, so equal keys answer with
// their lowest position, as Scan does.
void BGRCategoryList::Reindex() const {
  index_.clear();
  for (std::int32_t n = 1; n <= Count(); ++n) {
    if (const BGRValue* key = keys_.At(n)) {
      if (std::optional<std::string> identity = Identity(*key)) index_.emplace(std::move(*identity), n);
    }
  }
  indexed_ = true;
}

std::int32_t BGRCategoryList::FindByIdentity(const std::string& identity) const {
  if (!indexed_) Reindex();
  auto found = index_.find(identity);
  return found == index_.end() ? -1 : found->second;
}

std::int32_t BGRCategoryList::Scan(const BGRValue& value) const {
  for (std::int32_t n = 1; n <= Count(); ++n) {
    if (const BGRValue* key = keys_.At(n); key != nullptr && key->Compare(value) == 0) return n;
  }
  return -1;
}

std::int32_t BGRCategoryList::FindValue(const BGRValue& value) const {
  if (Count() == 0) return -1;
  std::optional<std::string> identity = Identity(value);
  // A value without identity may equal several keys, and a key without identity is absent from the
  // table; in both cases only the scan finds the first match.
  if (!identity || withoutIdentity_ != 0) return Scan(value);
  if (Searchable()) {
    std::int32_t n = LowerBound(value);
    // The bound tells only where the value would stand, so the key there is still compared.
    return n <= Count() && keys_.At(n)->Compare(value) == 0 ? n : -1;
  }
  return FindByIdentity(*identity);
}

std::int32_t BGRCategoryList::FindText(std::u16string_view text) const {
  if (Count() == 0) return -1;
  // When the table will answer, the identity is built from the text alone and no temporary value
  // object is needed.
  if (withoutIdentity_ == 0 && !Searchable()) return FindByIdentity(TextIdentity(text));
  return FindValue(BGRStringValue(graph_->defaultText, text));
}

std::unique_ptr<BGRValue> BGRCategoryList::CloneKey(const BGRValue& value) const {
  return value.Clone();
}

// Called with 1 for a key coming in and -1 for one going out, while the key still exists. A missed
// call leaves Searchable deciding on wrong counts.
void BGRCategoryList::Counted(const BGRValue& key, int delta) {
  typeCounts_[static_cast<std::size_t>(key.DataType())] += delta;
  if (!Identity(key)) withoutIdentity_ += delta;
}

void BGRCategoryList::Stored(std::int32_t n) {
  const BGRValue* key = keys_.At(n);
  if (indexed_) {
    std::optional<std::string> identity = Identity(*key);
    // An append shifts no position, so the table can simply grow; if an equal key is already
    // there, its earlier position stays. A key stored elsewhere makes the table stale.
    if (n == Count() && identity) {
      index_.emplace(std::move(*identity), n);
    } else if (n != Count()) {
      indexed_ = false;
    }
  }
  // Only the two neighbours need checking, as the rest was in order before. The order is strict,
  // so an equal neighbour breaks it too: in 10, 20, 30, setting position 2 to 35 passes against 10
  // but fails against 30.
  if (Sorted() && ordered_) {
    int before = sort_ == BGRSort::Descending ? 1 : -1;
    if (n > 1 && keys_.At(n - 1)->Compare(*key) != before) ordered_ = false;
    if (n < Count() && key->Compare(*keys_.At(n + 1)) != before) ordered_ = false;
  }
}

std::int32_t BGRCategoryList::SetValueAt(std::int32_t n, const BGRValue& value) {
  if (n < 1) return 0;
  if (n > Count()) n = Count() + 1;
  if (n > BGRSlotArray<BGRValue>::kMaxCount) return 0;
  // The table must go here even when the last key is replaced: Stored would take that for an
  // append and leave the old identity in the table.
  if (const BGRValue* old = keys_.At(n)) {
    Counted(*old, -1);
    indexed_ = false;
  }
  // Cloned before the old key is overwritten, so `value` may be the very key that stands at n.
  std::unique_ptr<BGRValue> key = CloneKey(value);
  Counted(*key, 1);
  keys_.SetAt(n, std::move(key));
  Stored(n);
  graph_->MarkDirty();
  return n;
}

std::int32_t BGRCategoryList::SetLabelAt(std::int32_t n, std::u16string_view text) {
  return SetValueAt(n, BGRStringValue(graph_->defaultText, text));
}

std::int32_t BGRCategoryList::InsertAt(const BGRValue& value, std::int32_t n, bool unique) {
  if (n < 0) return -1;
  if (unique && FindValue(value) != -1) return -1;
  // An append leaves the series alone, since no existing point changes its category.
  if (n < 1 || n > Count()) return SetValueAt(Count() + 1, value);
  std::unique_ptr<BGRValue> key = CloneKey(value);
  Counted(*key, 1);
  keys_.Insert(std::move(key), n);
  // Later keys have moved up by one. With the table dropped first, Stored checks only the order.
  indexed_ = false;
  Stored(n);
  for (const auto& series : graph_->series) {
    if (series) series->InsertEmptyItem(n);
  }
  graph_->MarkDirty();
  return n;
}

bool BGRCategoryList::AppendInOrder(std::vector<std::unique_ptr<BGRValue>> keys) {
  if (!Sorted() || Count() != 0 || keys.empty()) return false;
  const BGRDataType type = keys.front()->DataType();
  if (type != BGRDataType::String && type != BGRDataType::Number) return false;
  // Every key is checked before the first is added, so a refusal leaves the list untouched. The
  // pointers must not be null.
  for (const auto& key : keys) {
    if (key->DataType() != type || !Identity(*key)) return false;
  }
  const bool descending = sort_ == BGRSort::Descending;
  bgrMergeSort(keys, [&](const std::unique_ptr<BGRValue>& later, const std::unique_ptr<BGRValue>& earlier) {
    const int c = later->Compare(*earlier);
    return descending ? c > 0 : c < 0;
  });
  // The sort is stable: the first of a run of equal keys is the one given first, which a fill would have kept.
  for (const auto& key : keys) {
    // After the sort equal keys are adjacent, so comparing with the last key added is enough: 3,
    // 1, 3, 2 ascending becomes 1, 2, 3.
    if (Count() == 0 || At(Count())->Compare(*key) != 0) SetValueAt(Count() + 1, *key);
  }
  return true;
}

std::int32_t BGRCategoryList::InsertValue(const BGRValue& value, std::int32_t n, bool unique) {
  if (n < 0) return -1;
  if (!Sorted()) {
    if (unique) {
      if (std::int32_t found = FindValue(value); found != -1) return found;
    }
    if (n >= 1 && n <= Count()) return InsertAt(value, n, false);
    return SetValueAt(Count() + 1, value);
  }
  std::int32_t count = Count();
  // The value must have the type the keys have. An empty list passes as well, with 0 equal to 0,
  // and the value is appended at 1.
  if (Searchable() && Identity(value) && typeCounts_[static_cast<std::size_t>(value.DataType())] == count) {
    std::int32_t at = LowerBound(value);
    if (at <= count && keys_.At(at)->Compare(value) == 0) return at;
    return at <= count ? InsertAt(value, at, false) : SetValueAt(count + 1, value);
  }
  // Walks from the front to the first greater key and takes its place: 20 into 10, 30 goes to
  // position 2. An empty position counts as lying before the value.
  if (sort_ == BGRSort::Ascending) {
    for (std::int32_t i = 1; i <= count; ++i) {
      int c = keys_.At(i) ? keys_.At(i)->Compare(value) : -1;
      if (c > 0) return InsertAt(value, i, false);
      if (c == 0) return i;
    }
    return SetValueAt(count + 1, value);
  }
  // Walks from the back and inserts after the first greater key it meets: 20 into 30, 10 goes to
  // position 2. Empty positions are passed over, and with no greater key the value goes to the
  // front.
  for (std::int32_t i = count; i >= 1; --i) {
    int c = keys_.At(i) ? keys_.At(i)->Compare(value) : -1;
    if (c > 0) return i == count ? SetValueAt(count + 1, value) : InsertAt(value, i + 1, false);
    if (c == 0) return i;
  }
  return count == 0 ? SetValueAt(1, value) : InsertAt(value, 1, false);
}

std::int32_t BGRCategoryList::InsertText(std::u16string_view text, std::int32_t n, bool unique) {
  return InsertValue(BGRStringValue(graph_->defaultText, text), n, unique);
}

// The removed key is held until it has been counted out. Removal cannot disturb the order of the
// remaining keys, so ordered_ stays; their positions shift, so the table goes.
int BGRCategoryList::DeleteValue(const BGRValue& value) {
  std::int32_t n = FindValue(value);
  if (n == -1) return -1;
  std::unique_ptr<BGRValue> key = keys_.RemoveAt(n);
  if (key) Counted(*key, -1);
  indexed_ = false;
  // Every series loses its slot at the position, empty or not, so that its later points stay under their
  // categories.
  for (const auto& series : graph_->series) {
    if (series) series->points.RemoveAt(n);
  }
  graph_->MarkDirty();
  return 0;
}

int BGRCategoryList::DeleteText(std::u16string_view text) {
  return DeleteValue(BGRStringValue(graph_->defaultText, text));
}

void BGRCategoryList::Clear() {
  keys_.Clear();
  typeCounts_.fill(0);
  withoutIdentity_ = 0;
  index_.clear();
  indexed_ = false;
  ordered_ = true;
  for (const auto& series : graph_->series) {
    if (series) series->DeleteAllItems();
  }
}

void BGRCategoryList::SetSort(BGRSort mode) {
  if (mode == sort_) return;
  sort_ = mode;
  graph_->MarkDirty();
  graph_->DropD3DChart();
  // An answer of 0 skips the sort. With ordered_ cleared, no binary search runs until SortKeys or
  // Clear sets it again.
  if (graph_->RefreshSampleData() == 0) {
    ordered_ = false;
    return;
  }
  SortKeys();
}

// Sorts position numbers rather than the keys, so that one result can be applied to keys and
// points alike. Keys C, A, B ascending give the order 2, 3, 1: the first place takes old key 2 and
// each series' old point 2.
int BGRCategoryList::SortKeys() {
  if (!Sorted()) return -1;
  std::int32_t count = Count();
  std::vector<std::int32_t> order(count);
  std::iota(order.begin(), order.end(), 1);
  bool descending = sort_ == BGRSort::Descending;
  bgrMergeSort(order, [&](std::int32_t later, std::int32_t earlier) {
    const BGRValue* a = keys_.At(later);
    const BGRValue* b = keys_.At(earlier);
    if (a == nullptr || b == nullptr) return false;
    int c = a->Compare(*b);
    return (descending ? -c : c) < 0;
  });
  // One permutation moves the keys and every series' points together. A series shorter than the list comes out
  // as long as the list, its added slots empty.
  std::vector<std::unique_ptr<BGRValue>> keys = keys_.TakeAll();
  std::vector<std::unique_ptr<BGRValue>> sortedKeys(count);
  for (std::int32_t i = 0; i < count; ++i) sortedKeys[i] = std::move(keys[order[i] - 1]);
  keys_.Assign(std::move(sortedKeys));
  for (const auto& series : graph_->series) {
    if (!series || count == 0) continue;
    std::vector<std::unique_ptr<BGRDataItem>> points = series->points.TakeAll();
    if (static_cast<std::int32_t>(points.size()) < count) points.resize(count);
    std::vector<std::unique_ptr<BGRDataItem>> moved(count);
    for (std::int32_t i = 0; i < count; ++i) moved[i] = std::move(points[order[i] - 1]);
    // Only the first `count` slots are overwritten, so points beyond the last key stay where they
    // were.
    std::move(moved.begin(), moved.end(), points.begin());
    series->points.Assign(std::move(points));
  }
  // Equal keys may now stand side by side; LowerBound still answers the first of them.
  ordered_ = true;
  indexed_ = false;
  return 0;
}

}  // namespace rp
