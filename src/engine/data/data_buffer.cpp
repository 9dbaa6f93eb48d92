#include "engine/data/data_buffer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_row_state.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/row_freeing.h"
#include "engine/data/row_record.h"
#include "engine/data/row_sharing.h"
#include "engine/data/swap_file.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"

namespace rp {

RPRowView::~RPRowView() = default;

namespace {

// Whether at most one slot in 64 breaks the order `before` with the slot before it.
template <class Before>
bool NearlyInOrder(RPRowRecord* const* first, RPRowRecord* const* end, Before before) {
  const std::size_t allowed = static_cast<std::size_t>(end - first) / 64;
  std::size_t breaks = 0;
  for (RPRowRecord* const* at = first; at != end && at + 1 != end; ++at) {
    if (before(at[1], at[0]) && ++breaks > allowed) return false;
  }
  return true;
}

// Puts the row pointers in the order of their addresses, or near enough, in time linear in their count: rows
// still nearly in the order they were made stand as they are, rows nearly in the opposite order are reversed,
// otherwise a radix sort orders them over the bits in which the addresses differ, in passes of at most twelve bits:
// the few places a pass writes to stay in the cache, where sixteen bits at a time would miss it on every row. A
// comparison sort of ten million rows would cost more than the freeing it speeds up; it serves only when there is no
// room for the radix sort's second array.
void SortByAddress(RPRowRecord** first, RPRowRecord** end) {
  if (NearlyInOrder(first, end, std::less<>())) return;
  // Rows that the filter moved out, the last first: descending but for the few blocks placed out of turn.
  if (NearlyInOrder(first, end, std::greater<>())) {
    std::reverse(first, end);
    return;
  }
  const auto count = static_cast<std::size_t>(end - first);
  constexpr std::size_t kRadixFrom = 1 << 16;
  std::unique_ptr<RPRowRecord*[]> scratch(count >= kRadixFrom ? new (std::nothrow) RPRowRecord*[count] : nullptr);
  if (scratch == nullptr) {
    std::sort(first, end, std::less<>());
    return;
  }
  std::uintptr_t any = 0;
  std::uintptr_t all = ~std::uintptr_t{0};
  for (RPRowRecord** at = first; at != end; ++at) {
    const auto address = reinterpret_cast<std::uintptr_t>(*at);
    any |= address;
    all &= address;
  }
  const std::uintptr_t differ = any ^ all;
  if (differ == 0) return;
  const int low = std::countr_zero(differ);
  const int high = std::numeric_limits<std::uintptr_t>::digits - std::countl_zero(differ);
  constexpr int kWidestDigit = 12;
  const int passes = (high - low + kWidestDigit - 1) / kWidestDigit;
  const int width = (high - low + passes - 1) / passes;
  RPRowRecord** from = first;
  RPRowRecord** to = scratch.get();
  std::vector<std::size_t> counts(std::size_t{1} << width);
  for (int shift = low; shift < high; shift += width) {
    std::fill(counts.begin(), counts.end(), 0);
    const auto digit = [shift, mask = counts.size() - 1](const RPRowRecord* row) {
      return (reinterpret_cast<std::uintptr_t>(row) >> shift) & mask;
    };
    for (std::size_t i = 0; i < count; ++i) ++counts[digit(from[i])];
    std::size_t start = 0;
    for (std::size_t& slot : counts) start += std::exchange(slot, start);
    for (std::size_t i = 0; i < count; ++i) to[counts[digit(from[i])]++] = from[i];
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + count, first);
}

// The deleter of a slot array; one whose array was resized in place (ResizeArray) frees nothing.
struct FreeSlots {
  bool owned = true;
  void operator()(RPRowRecord** array) const {
    if (owned) std::free(array);
  }
};

// A slot array of `capacity` null slots. Its memory comes zeroed from the allocator: a large array is fresh pages
// from the system, which are not touched (nor faulted in) until a slot is written, so room made ahead of the rows,
// or grown by a tenth, costs only the slots used.
std::shared_ptr<RPRowRecord* []> NullSlots(std::uint32_t capacity) {
  void* slots = std::calloc(std::max<std::uint32_t>(capacity, 1), sizeof(RPRowRecord*));
  if (slots == nullptr) throw std::bad_alloc();
  return std::shared_ptr<RPRowRecord*[]>(static_cast<RPRowRecord**>(slots), FreeSlots{});
}

bool HoldsRows(const RPTableRecord& table) {
  for (const RPDataBuffer* buffer :
       {static_cast<const RPDataBuffer*>(table.primary.get()), static_cast<const RPDataBuffer*>(table.deleted.get()),
        static_cast<const RPDataBuffer*>(table.filter.get())}) {
    if (buffer != nullptr && buffer->RowCount() > 0) return true;
  }
  return false;
}

// The y of a row in view 0: its record's, or the one it was made with while that record is still pending.
std::optional<std::int32_t> ViewZeroY(const RPRowRecord& row) {
  const RPRowHeader& header = row.header;
  if (const RPRowViews& views = header.Views(); !views.empty() && views[0] != nullptr) return views[0]->y;
  if (header.viewPending) return header.pendingY;
  return std::nullopt;
}

}  // namespace

RPDataBuffer::RPDataBuffer(RPInstance* instance, RPTableRecord* table) : table_(table), instance_(instance) {}

RPDataBuffer::~RPDataBuffer() = default;

void RPDataBuffer::Reset() {
  ++changes_;
  count_ = 0;
  capacity_ = 0;
  rows_.reset();
}

void RPFilterBuffer::Reset() {
  RPDataBuffer::Reset();
  filterPending = false;
  suffix = false;
}

void RPDataBuffer::AllocRows() {
  const std::uint32_t capacity = InitialCapacity();
  rows_ = NullSlots(capacity);
  capacity_ = capacity;
}

void RPDataBuffer::CopyRowsFrom(const RPDataBuffer& other) {
  ++changes_;
  count_ = other.count_;
  capacity_ = other.capacity_;
  rows_ = other.rows_;
}

void RPFilterBuffer::CopyRowsFrom(const RPDataBuffer& other) {
  RPDataBuffer::CopyRowsFrom(other);
  if (const auto* filterBuffer = dynamic_cast<const RPFilterBuffer*>(&other)) {
    filter = filterBuffer->filter;
    filterPending = filterBuffer->filterPending;
  }
}

void RPDataBuffer::Attach(RPInstance* instance, RPTableRecord* table) {
  instance_ = instance;
  table_ = table;
  if (table != nullptr && Id() != BufferId::Deleted) {
    storageMode = rpRowOwner(*table).storageMode;
  }
}

RPRowRecord* RPDataBuffer::Row(std::int32_t index) const {
  if (index < 0 || index >= count_) {
    return nullptr;
  }
  return rows_[static_cast<std::size_t>(index)];
}

void RPDataBuffer::ResizeArray(std::uint32_t capacity) {
  // An array that no other buffer shows is resized where it lies: a large one keeps its pages, which the system
  // moves without copying them or faulting them in again.
  if (rows_ && rows_.use_count() == 1) {
    if (FreeSlots* deleter = std::get_deleter<FreeSlots>(rows_)) {
      void* resized = std::realloc(rows_.get(), std::max<std::uint32_t>(capacity, 1) * sizeof(RPRowRecord*));
      if (resized == nullptr) throw std::bad_alloc();
      deleter->owned = false;
      rows_.reset();
      auto* slots = static_cast<RPRowRecord**>(resized);
      if (capacity > capacity_) std::fill(slots + capacity_, slots + capacity, nullptr);
      rows_ = std::shared_ptr<RPRowRecord*[]>(slots, FreeSlots{});
      capacity_ = capacity;
      return;
    }
  }
  std::shared_ptr<RPRowRecord*[]> grown = NullSlots(capacity);
  if (rows_) {
    std::copy_n(rows_.get(), std::min(capacity_, capacity), grown.get());
  }
  rows_ = std::move(grown);
  capacity_ = capacity;
}

void RPDataBuffer::Grow() {
  GrowBy(std::max<std::uint32_t>(capacity_ / 10, 100));
}

void RPDataBuffer::GrowBy(std::uint32_t n) {
  ResizeArray(capacity_ + n);
}

std::int32_t RPDataBuffer::AppendRow(RPRowRecord* row) {
  ++changes_;
  if (!rows_) {
    AllocRows();
  }
  const std::int32_t index = count_++;
  if (static_cast<std::uint32_t>(count_) >= capacity_) {
    Grow();
  }
  rows_[static_cast<std::size_t>(index)] = row;
  UpdateBlobIndexes(index, index + 1);
  return index;
}

RPRowRecord* RPDataBuffer::CreateRow(std::int32_t index) {
  assert(index >= 0 && static_cast<std::uint32_t>(index) < capacity_ && "a new row's slot lies below the capacity");
  ++changes_;
  if (instance_ != nullptr && instance_->table != nullptr && instance_->table.get() != table_) {
    table_ = instance_->table.get();
  }
  RPRowRecord* row = rpAllocateRow(Layout());
  rows_[static_cast<std::size_t>(index)] = row;
  if (positioned_) {
    // The record of view 0 is made on demand (View); the row keeps what it would have been made with.
    RPInstance* viewInstance = instance_ != nullptr ? instance_ : table_->instance;
    RPRowHeader& header = row->header;
    header.viewPending = true;
    header.pendingHeight = static_cast<std::uint16_t>(rpDetailHeightPixels(viewInstance));
    if (index > 0 && table_->primary != nullptr) {
      if (const RPRowRecord* previous = table_->primary->Row(index - 1); previous != nullptr) {
        if (const std::optional<std::int32_t> y = ViewZeroY(*previous)) {
          // In 64 bits, held at the largest position: a long run of tall rows reaches no further.
          const std::int64_t below =
              std::int64_t{*y} + (index % rpRowsAcross(viewInstance) == 0 ? header.pendingHeight : 0);
          header.pendingY = static_cast<std::int32_t>(std::min<std::int64_t>(below, INT32_MAX));
        }
      }
    }
  }
  row->header.id = ++table_->nextRowId;
  return row;
}

ItemAccess RPDataBuffer::StoreItemAt(std::int32_t row, int column, RPItemValue value) {
  if (table_ == nullptr || row < 0 || row > count_ || column < 1 || column >= table_->ColumnCount()) {
    return ItemAccess::BadPosition;
  }
  const RPRowLayout* layout = &Layout();
  if (column >= layout->ColumnCount()) {
    return ItemAccess::BadPosition;  // a column added after the rows were laid out
  }
  const ColumnType type = layout->types[static_cast<std::size_t>(column)];
  if (!ItemFitsType(value, type)) {
    return ItemAccess::WrongType;
  }
  if (row == count_) {
    AppendNewRow();
    // Making the first row may lay the table out afresh.
    layout = LayoutAt(row, column);
    if (layout == nullptr || layout->types[static_cast<std::size_t>(column)] != type) {
      return PutItem(row, column, std::move(value));
    }
  }
  ++changes_;
  return PlaceItem(row, column, type, *layout, std::move(value));
}

ItemAccess RPDataBuffer::AppendRowWith(std::span<const int> columns, std::span<RPItemValue> items) {
  // Each item as StoreItemAt stores it: for what the fill below does not handle, and for a row it would refuse.
  const auto storeEach = [&] {
    const std::int32_t row = count_;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (const ItemAccess stored = StoreItemAt(row, columns[k], std::move(items[k])); stored != ItemAccess::Done) {
        return stored;
      }
    }
    return ItemAccess::Done;
  };
  if (table_ == nullptr || columns.empty() || columns.size() != items.size() ||
      (instance_ != nullptr && instance_->table != nullptr && instance_->table.get() != table_) ||
      !table_->clientTables.empty() || table_->blobColumns != 0 || rpShowsSharedRows(*table_)) {
    return storeEach();
  }
  RPTableRecord& owner = rpRowOwner(*table_);
  if (owner.storageMode == StorageMode::Disk && owner.swapFile != nullptr) {
    return storeEach();
  }
  const RPRowLayout& layout = Layout();
  // The columns rise, so that each slot of the fresh row is written once.
  const auto fits = [&] {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const int column = columns[k];
      if (column < 1 || (k > 0 && column <= columns[k - 1]) || column >= table_->ColumnCount() ||
          column >= layout.ColumnCount() || !ItemFitsType(items[k], layout.types[static_cast<std::size_t>(column)])) {
        return false;
      }
    }
    return true;
  };
  if (!fits()) {
    return storeEach();
  }
  const std::int32_t row = AppendNewRow();
  // Making the first row may lay the table out afresh: its items are then stored as into any other row.
  if (row == 0 && !fits()) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (const ItemAccess stored = PutItem(row, columns[k], std::move(items[k])); stored != ItemAccess::Done) {
        return stored;
      }
    }
    return ItemAccess::Done;
  }
  ++changes_;
  RPRowRecord& record = *rows_[static_cast<std::size_t>(row)];
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (!IsNullItem(items[k])) {
      rpFillEmptySlot(record, layout, columns[k], std::move(items[k]));
    }
  }
  return ItemAccess::Done;
}

std::int32_t RPDataBuffer::AppendNewRow() {
  if (table_ == nullptr) {
    return -1;
  }
  if (rpShowsSharedRows(*table_)) {
    // A client's rows are the master's: the master makes the row, and every client, this one too, follows.
    RPDataBuffer* master = rpBufferByNumber(*table_->masterTable, static_cast<int>(Id()), true);
    return master != nullptr ? master->AppendNewRow() : -1;
  }
  if (!rows_) {
    AllocRows();
  }
  const std::int32_t row = count_;
  if (static_cast<std::uint32_t>(row) >= capacity_) {
    Grow();
  }
  CreateRow(row);
  // A nested-report child's parent row takes the row when the child is stored (RPNestedChildStore).
  ++count_;
  if (!table_->clientTables.empty()) {
    rpShareNewRow(*table_, row, Id());
  }
  return row;
}

void RPDataBuffer::RemoveSlot(std::int32_t row) {
  ++changes_;
  if (row < 0 || row >= count_) {
    return;
  }
  RPRowRecord** rows = rows_.get();
  std::move(rows + row + 1, rows + count_, rows + row);
  rows[count_ - 1] = nullptr;
  --count_;
  UpdateBlobIndexes(row, count_);
}

std::int32_t RPDataBuffer::MoveLastRowTo(std::int32_t position, RPRowRecord* row, std::int32_t height) {
  ++changes_;
  const std::int32_t last = count_ - 1;
  assert(last >= 0 && rows_[static_cast<std::size_t>(last)] == row && "the row just appended at the end");
  const std::int32_t to = position - 1;
  if (last < 0 || rows_[static_cast<std::size_t>(last)] != row || to < 0 || to >= last) {
    return last;
  }
  RPRowRecord** rows = rows_.get();
  const int slot = table_->viewNumber;
  if (positioned_) {
    RPRowView& inserted = View(last, slot);
    inserted.y = View(to, slot).y;
    for (std::int32_t i = to; i < last; ++i) {
      View(i, slot).y += height;
    }
  }
  std::move_backward(rows + to, rows + last, rows + last + 1);
  rows[to] = row;
  UpdateBlobIndexes(to, count_);
  return to;
}

void RPDataBuffer::Forget() {
  ++changes_;
  count_ = 0;
  capacity_ = 0;
  rows_.reset();
}

std::span<RPRowRecord*> RPDataBuffer::Slots() {
  ++changes_;
  if (!rows_) {
    return {};
  }
  return {rows_.get(), capacity_};
}

void RPDataBuffer::SetRowCount(std::int32_t count) {
  ++changes_;
  count_ = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(capacity_));
}

const RPRowLayout& RPDataBuffer::Layout() const {
  assert(table_ != nullptr && "the row layout is that of the buffer's table");
  // Every item read asks for the layout: a buffer of a table that owns its rows, while it holds some, has the one
  // its rows were made for, which rpEnsureRowLayout keeps as it stands.
  if (count_ > 0 && table_->masterTable == nullptr && table_->rowLayout.ColumnCount() != 0 &&
      (table_->primary.get() == this || table_->filter.get() == this || table_->deleted.get() == this)) {
    return table_->rowLayout;
  }
  return rpEnsureRowLayout(rpRowOwner(*table_));
}

bool RPDataBuffer::ValidPosition(std::int32_t row, int column) const {
  return table_ != nullptr && row >= 0 && row < count_ && column >= 1 && column < Layout().ColumnCount();
}

const RPRowLayout* RPDataBuffer::LayoutAt(std::int32_t row, int column) const {
  if (table_ == nullptr || row < 0 || row >= count_ || column < 1) {
    return nullptr;
  }
  const RPRowLayout& layout = Layout();
  return column < layout.ColumnCount() ? &layout : nullptr;
}

ColumnType RPDataBuffer::TypeOf(int column) const {
  assert(column > 0 && column < Layout().ColumnCount() && "a data column of the table");
  return Layout().types[static_cast<std::size_t>(column)];
}

void RPDataBuffer::UpdateBlobIndexes(std::int32_t from, std::int32_t to) {
  if (table_ == nullptr || table_->blobColumns == 0) {
    return;
  }
  const RPRowLayout& layout = Layout();
  for (std::int32_t i = std::max(from, 0); i < std::min(to, count_); ++i) {
    RPRowRecord* row = rows_[static_cast<std::size_t>(i)];
    for (int c = 1; row != nullptr && c < layout.ColumnCount(); ++c) {
      if (IsBlobType(layout.types[static_cast<std::size_t>(c)])) {
        RPItemValue value = rpReadResidentSlot(*row, layout, c);
        if (auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value); held != nullptr && *held != nullptr) {
          (*held)->rowIndex = i;
          (*held)->buffer = Id();
        }
      }
    }
  }
}

ItemAccess RPDataBuffer::GetItem(std::int32_t row, int column, RPItemValue& value) const {
  // As ValidPosition, with the layout looked up once: every shown cell reads its item here.
  if (table_ == nullptr || row < 0 || row >= count_ || column < 1) {
    return ItemAccess::BadPosition;
  }
  const RPRowLayout& layout = Layout();
  if (column >= layout.ColumnCount()) {
    return ItemAccess::BadPosition;
  }
  const RPRowRecord& record = *rows_[static_cast<std::size_t>(row)];
  if (!rpSlotSwapped(record, layout, column)) {
    rpReadResidentSlot(record, layout, column, value);
    return ItemAccess::Done;
  }
  RPSwapFile* swap = rpRowOwner(*table_).swapFile.get();
  RPItemValue read;
  if (swap == nullptr || !swap->Read(TypeOf(column), rpSlotSwapOffset(record, layout, column), read)) {
    return ItemAccess::ReadFailed;
  }
  value = std::move(read);
  return ItemAccess::Done;
}

ItemAccess RPDataBuffer::GetItemOrOriginal(std::int32_t row, int column, bool wantOriginal, RPItemValue& value) const {
  if (!ValidPosition(row, column)) {
    return ItemAccess::BadPosition;
  }
  if (wantOriginal && HasOriginal(row, column)) {
    value = (*rows_[static_cast<std::size_t>(row)]->header.Originals())[static_cast<std::size_t>(column)]->value;
    return ItemAccess::Done;
  }
  return GetItem(row, column, value);
}

ItemAccess RPDataBuffer::PutItem(std::int32_t row, int column, RPItemValue value) {
  ++changes_;
  const RPRowLayout* layout = LayoutAt(row, column);
  if (layout == nullptr) {
    return ItemAccess::BadPosition;
  }
  const ColumnType type = layout->types[static_cast<std::size_t>(column)];
  if (!ItemFitsType(value, type)) {
    return ItemAccess::WrongType;
  }
  return PlaceItem(row, column, type, *layout, std::move(value));
}

ItemAccess RPDataBuffer::PlaceItem(std::int32_t row, int column, ColumnType type, const RPRowLayout& layout,
                                   RPItemValue value) {
  assert(ValidPosition(row, column) && "an item of an existing row");
  assert(type == layout.types[static_cast<std::size_t>(column)] && ItemFitsType(value, type) &&
         "a value of the column's type");
  RPRowRecord& record = *rows_[static_cast<std::size_t>(row)];
  RPTableRecord& owner = rpRowOwner(*table_);
  if (IsNullItem(value)) {
    rpClearSlot(record, layout, column);
    return ItemAccess::Done;
  }
  if (owner.storageMode == StorageMode::Disk && !IsBlobType(type) && owner.swapFile != nullptr) {
    if (const std::uint32_t offset = owner.swapFile->Write(type, value); offset != 0) {
      rpWriteSwappedSlot(record, layout, column, offset);
      return ItemAccess::Done;
    }
    // The file could not take the value: it stays in memory, where every reader finds it.
  }
  if (auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&value); blob != nullptr && *blob != nullptr) {
    (*blob)->rowIndex = row;
    (*blob)->buffer = Id();
  }
  rpWriteResidentSlot(record, layout, column, std::move(value));
  return ItemAccess::Done;
}

ItemAccess RPDataBuffer::ModifyItem(std::int32_t row, int column, RPItemValue value, const RPItemValue* original) {
  const RPRowLayout* layout = LayoutAt(row, column);
  if (layout == nullptr) {
    return ItemAccess::BadPosition;
  }
  const ColumnType type = layout->types[static_cast<std::size_t>(column)];
  if (!ItemFitsType(value, type)) {
    return ItemAccess::WrongType;
  }
  RPRowHeader& header = rows_[static_cast<std::size_t>(row)]->header;
  const bool isNew = header.status.Has(RowStatus::New);
  if (!isNew && original != nullptr) {
    if (!ItemFitsType(*original, type)) {
      return ItemAccess::WrongType;
    }
    AllocOriginals(row);
    (*header.Originals())[static_cast<std::size_t>(column)] =
        std::make_unique<RPOriginalValue>(RPOriginalValue{*original});
  } else if (!isNew && !SaveOriginal(row, column)) {
    return ItemAccess::ReadFailed;
  }
  if (!isNew && rpRowOwner(*table_).columns[static_cast<std::size_t>(column)].flagsB.Has(ColumnFlagB::Key)) {
    header.status.Set(RowStatus::KeyChanged);
  }
  header.status.Set(RowStatus::Modified);
  // A new row kept no original, so nothing ran since the checks above; any other is checked again as it is stored.
  ItemAccess stored = ItemAccess::Done;
  if (isNew) {
    ++changes_;
    stored = PlaceItem(row, column, type, *layout, std::move(value));
  } else {
    stored = PutItem(row, column, std::move(value));
  }
  ++header.changeCount;
  return stored;
}

void RPDataBuffer::FreeItem(std::int32_t row, int column) {
  ++changes_;
  if (ValidPosition(row, column)) {
    rpClearSlot(*rows_[static_cast<std::size_t>(row)], Layout(), column);
  }
}

void RPDataBuffer::AllocOriginals(std::int32_t row) {
  if (RPRowRecord* record = Row(row); record != nullptr && record->header.Originals() == nullptr) {
    record->header.MakeOriginals(static_cast<std::size_t>(Layout().ColumnCount()));
  }
}

void RPDataBuffer::FreeOriginals(std::int32_t row) {
  if (RPRowRecord* record = Row(row)) {
    record->header.DropOriginals();
  }
}

void RPDataBuffer::DropOriginal(std::int32_t row, int column) {
  if (HasOriginal(row, column)) {
    (*Row(row)->header.Originals())[static_cast<std::size_t>(column)].reset();
  }
}

bool RPDataBuffer::HasOriginals(std::int32_t row) const {
  const RPRowRecord* record = Row(row);
  return record != nullptr && record->header.Originals() != nullptr;
}

bool RPDataBuffer::HasOriginal(std::int32_t row, int column) const {
  if (!ValidPosition(row, column) || !HasOriginals(row)) {
    return false;
  }
  const auto& originals = *Row(row)->header.Originals();
  return static_cast<std::size_t>(column) < originals.size() && originals[static_cast<std::size_t>(column)] != nullptr;
}

bool RPDataBuffer::SaveOriginal(std::int32_t row, int column) {
  if (!ValidPosition(row, column)) {
    return false;
  }
  if (HasOriginal(row, column)) {
    return true;
  }
  RPItemValue current;
  if (GetItem(row, column, current) != ItemAccess::Done) {
    return false;
  }
  AllocOriginals(row);
  auto& originals = *Row(row)->header.Originals();
  originals[static_cast<std::size_t>(column)] = std::make_unique<RPOriginalValue>(RPOriginalValue{std::move(current)});
  return true;
}

bool RPDataBuffer::IsItemModified(std::int32_t row, int column) const {
  const RPRowRecord* record = Row(row);
  if (record == nullptr || !ValidPosition(row, column)) {
    return false;
  }
  if (!record->header.status.Has(RowStatus::New)) {
    return HasOriginal(row, column);
  }
  return record->header.status.Has(RowStatus::Modified) && rpSlotPresent(*record, Layout(), column);
}

std::int32_t RPDataBuffer::FindRowId(std::uint32_t id) const {
  for (std::int32_t i = 0; i < count_; ++i) {
    if (rows_[static_cast<std::size_t>(i)]->header.id == id) {
      return i;
    }
  }
  return -1;
}

std::int32_t RPDataBuffer::CountChangedRows() const {
  std::int32_t changed = 0;
  for (std::int32_t i = 0; i < count_; ++i) {
    changed += rows_[static_cast<std::size_t>(i)]->header.status.Bits() != 0 ? 1 : 0;
  }
  return changed;
}

void RPDataBuffer::FreeAllRows() {
  if (FreeAllRowsTogether({this})) return;
  ++changes_;
  if (!rows_) {
    return;
  }
  const RPRowLayout& layout = Layout();
  for (std::int32_t i = 0; i < count_; ++i) {
    // A blob item's document and container go with the row.
    rpDestroyRow(std::exchange(rows_[static_cast<std::size_t>(i)], nullptr), layout);
  }
}

bool rpOwnsRowsAlone(const RPDataBuffer& buffer) {
  const RPTableRecord* table = buffer.Table();
  const RPInstance* instance = buffer.Instance();
  return table != nullptr && instance != nullptr && table->masterTable == nullptr && table->clientTables.empty() &&
         instance->nestedChildren.empty() && instance->nestedLink == nullptr &&
         !instance->state2.Has(State2::HasNestedReports) && !instance->state2.Has(State2::NestedChildInstance);
}

void rpFreeRowNow(RPDataBuffer& buffer, std::int32_t row) {
  assert(rpOwnsRowsAlone(buffer) && row >= 0 && row < buffer.RowCount() && "a row that the buffer alone owns");
  // A blob item's document and container go with the row.
  rpDestroyRow(std::exchange(buffer.Slots()[static_cast<std::size_t>(row)], nullptr),
               rpEnsureRowLayout(rpRowOwner(*buffer.Table())));
}

bool RPDataBuffer::FreeAllRowsTogether(std::initializer_list<RPDataBuffer*> buffers) {
  // Rows that share their arrays or hold nested reports go one by one in slot order: what they let go of looks at
  // the buffers while they go.
  for (const RPDataBuffer* buffer : buffers) {
    if (buffer != nullptr && !rpOwnsRowsAlone(*buffer)) return false;
  }
  // The rows are freed in the order of their addresses, all buffers' rows together, not buffer by buffer in the
  // order of the slots: after a sort or a filter the slots point all over the heap, and freeing in their order costs
  // the allocator a cache miss per row. Each slot array is sorted in place (its slots are cleared anyway), and the
  // arrays are then merged. An array whose slots are still nearly in address order (rows as they were retrieved,
  // a few blocks placed lower than those before them) is taken as it is: sorting it would cost more than the few
  // jumps back save.
  struct Source {
    RPRowRecord** next;
    RPRowRecord** end;
    const RPRowLayout* layout;
  };
  std::vector<Source> sources;
  for (RPDataBuffer* buffer : buffers) {
    if (buffer == nullptr) continue;
    ++buffer->changes_;
    if (!buffer->rows_ || buffer->count_ <= 0) continue;
    RPRowRecord** first = buffer->rows_.get();
    RPRowRecord** end = first + buffer->count_;
    const RPRowLayout* layout = &buffer->Layout();
    SortByAddress(first, end);
    sources.push_back(Source{first, end, layout});
  }
  // The rows' blocks fall empty one after another: they go back to the system together, once the rows are freed.
  const RPRowStore::FreeingTogether together;
  for (;;) {
    Source* lowest = nullptr;
    for (Source& source : sources) {
      if (source.next != source.end && (lowest == nullptr || std::less<>()(*source.next, *lowest->next))) {
        lowest = &source;
      }
    }
    if (lowest == nullptr) break;
    // A blob item's document and container go with the row.
    rpDestroyRow(std::exchange(*lowest->next++, nullptr), *lowest->layout);
  }
  return true;
}

RPRowView& RPDataBuffer::View(std::int32_t row, int slot) {
  assert(row >= 0 && row < count_ && "the view of an existing row");
  RPRowRecord& record = *Row(row);
  auto& views = record.header.MakeViews();
  const auto at = static_cast<std::size_t>(std::max(slot, 0));
  if (views.size() <= at) {
    views.resize(at + 1);
  }
  if (views[at] == nullptr) {
    RPTableRecord& owner = rpRowOwner(*table_);
    RPInstance* viewInstance =
        at == 0 ? owner.instance
                : (at - 1 < owner.clientTables.size() ? owner.clientTables[at - 1]->instance : nullptr);
    auto view = std::make_unique<RPRowView>();
    view->height = rpDetailHeightPixels(viewInstance);
    view->instance = viewInstance;
    if (at == 0 && record.header.viewPending) {
      view->y = record.header.pendingY;
      view->height = record.header.pendingHeight;
    }
    views[at] = std::move(view);
  }
  return *views[at];
}

RPDataBuffer* rpBufferByNumber(RPTableRecord& table, int number, bool create) {
  RPDataBuffer* buffer = nullptr;
  switch (number) {
    case 0:
      buffer = table.primary.get();
      break;
    case 1:
      if (create && table.deleted == nullptr) {
        table.deleted = std::make_unique<RPDeleteBuffer>(table.instance, &table);
      }
      buffer = table.deleted.get();
      break;
    case 2:
      if (create && table.filter == nullptr) {
        table.filter = std::make_unique<RPFilterBuffer>(table.instance, &table);
      }
      buffer = table.filter.get();
      break;
    default:
      return nullptr;
  }
  // A buffer made before its table was known (by the table clause) belongs to the table that holds it.
  if (buffer != nullptr && buffer->Table() == nullptr) {
    buffer->Attach(table.instance, &table);
  }
  return buffer;
}

RPDataBuffer* rpBufferOfRowArray(RPTableRecord& table, const void* rowArray) {
  if (rowArray == nullptr) {
    return nullptr;
  }
  for (RPDataBuffer* buffer :
       {static_cast<RPDataBuffer*>(table.primary.get()), static_cast<RPDataBuffer*>(table.deleted.get()),
        static_cast<RPDataBuffer*>(table.filter.get())}) {
    if (buffer != nullptr && buffer->RowArrayId() == rowArray) {
      return buffer;
    }
  }
  return nullptr;
}

void rpMakeBuffers(RPTableRecord& table) {
  if (table.primary == nullptr) {
    table.primary = std::make_unique<RPDataBuffer>(table.instance, &table);
  }
  for (int number : {0, 1, 2}) {
    rpBufferByNumber(table, number, true);
  }
}

RPTableRecord& rpRowOwner(RPTableRecord& table) {
  return rpShowsSharedRows(table) && table.masterTable != nullptr ? *table.masterTable : table;
}

void rpClearOriginalValues(RPTableRecord& owner) {
  assert(&rpRowOwner(owner) == &owner && "a table that owns its rows");
  if (RPDataBuffer* deleted = owner.deleted.get(); deleted != nullptr && deleted->RowCount() > 0) {
    // Every Deleted row goes: no load leaves a state block behind that would keep the rows from the first one the
    // last update wrote.
    deleted->FreeAllRows();
    deleted->SetRowCount(0);
  }
  for (RPDataBuffer* rows : {owner.primary.get(), static_cast<RPDataBuffer*>(owner.filter.get())}) {
    for (std::int32_t r = 0; rows != nullptr && r < rows->RowCount(); ++r) {
      rows->FreeOriginals(r);
      auto& status = rows->Row(r)->header.status;
      status.Clear(RowStatus::Written);
      if (status.Has(RowStatus::Modified)) {
        status.Clear(RowStatus::New);
        status.Clear(RowStatus::Modified);
        status.Clear(RowStatus::KeyChanged);
        owner.flags.Set(TableFlag::RowStatesChanged);
      }
    }
  }
  rpSyncShareClients(owner);
}

void rpSaveWrittenRows(RPTableRecord& owner) {
  assert(&rpRowOwner(owner) == &owner && "a table that owns its rows");
  if (RPDataBuffer* deleted = owner.deleted.get(); deleted != nullptr && deleted->RowCount() > 0) {
    const RPRowLayout& layout = rpEnsureRowLayout(owner);
    std::int32_t kept = 0;
    std::span<RPRowRecord*> slots = deleted->Slots();
    for (std::int32_t r = 0; r < deleted->RowCount(); ++r) {
      RPRowRecord* row = slots[static_cast<std::size_t>(r)];
      if (row != nullptr && row->header.status.Has(RowStatus::Written)) {
        rpDestroyRow(row, layout);
      } else {
        slots[static_cast<std::size_t>(kept++)] = row;
      }
    }
    for (std::int32_t r = kept; r < deleted->RowCount(); ++r) slots[static_cast<std::size_t>(r)] = nullptr;
    deleted->SetRowCount(kept);
  }
  for (RPDataBuffer* rows : {owner.primary.get(), static_cast<RPDataBuffer*>(owner.filter.get())}) {
    for (std::int32_t r = 0; rows != nullptr && r < rows->RowCount(); ++r) {
      auto& status = rows->Row(r)->header.status;
      if (!status.Has(RowStatus::Written)) continue;
      rows->FreeOriginals(r);
      status.Clear(RowStatus::Written);
      status.Clear(RowStatus::New);
      status.Clear(RowStatus::Modified);
      status.Clear(RowStatus::KeyChanged);
      owner.flags.Set(TableFlag::RowStatesChanged);
    }
  }
  rpSyncShareClients(owner);
}

const RPRowLayout& rpEnsureRowLayout(RPTableRecord& table) {
  RPRowLayout& layout = table.rowLayout;
  const bool sameCount = layout.ColumnCount() == table.ColumnCount();
  // Rows made for a layout keep it: their items are read as they were laid out, and columns beyond it have no
  // item. A new layout is made only while the table holds no row.
  if (layout.ColumnCount() != 0 && HoldsRows(table)) {
    return layout;
  }
  bool sameTypes = sameCount;
  for (int c = 1; sameTypes && c < table.ColumnCount(); ++c) {
    sameTypes = layout.types[static_cast<std::size_t>(c)] == table.columns[static_cast<std::size_t>(c)].type;
  }
  if (!sameTypes) {
    layout = rpBuildRowLayout(table);
  } else if (layout.store == nullptr && !HoldsRows(table)) {
    layout.store = std::make_shared<RPRowStore>();
  }
  return layout;
}

void rpRelayoutRowsForColumn(RPTableRecord& table, int fresh) {
  if (&rpRowOwner(table) != &table) return;
  const RPRowLayout before = table.rowLayout;
  const RPRowLayout after = rpBuildRowLayout(table);
  for (RPDataBuffer* buffer :
       {static_cast<RPDataBuffer*>(table.primary.get()), static_cast<RPDataBuffer*>(table.deleted.get()),
        static_cast<RPDataBuffer*>(table.filter.get())}) {
    if (buffer == nullptr) continue;
    const std::span<RPRowRecord*> slots = buffer->Slots().first(static_cast<std::size_t>(buffer->RowCount()));
    for (RPRowRecord*& slot : slots) {
      if (slot == nullptr) continue;
      RPRowRecord* row = rpAllocateRow(after);
      for (int c = 1; c < std::min(before.ColumnCount(), after.ColumnCount()); ++c) {
        if (c == fresh || before.types[static_cast<std::size_t>(c)] != after.types[static_cast<std::size_t>(c)] ||
            !rpSlotPresent(*slot, before, c)) {
          continue;
        }
        if (rpSlotSwapped(*slot, before, c)) {
          rpWriteSwappedSlot(*row, after, c, rpSlotSwapOffset(*slot, before, c));
        } else {
          rpWriteResidentSlot(*row, after, c, rpReadResidentSlot(*slot, before, c));
        }
      }
      row->header = std::move(slot->header);
      if (RPOriginalValues* originals = row->header.Originals(); originals != nullptr) {
        originals->resize(static_cast<std::size_t>(after.ColumnCount()));
        if (fresh >= 0 && static_cast<std::size_t>(fresh) < originals->size()) (*originals)[fresh].reset();
      }
      rpDestroyRow(std::exchange(slot, row), before);
    }
  }
  table.rowLayout = after;
}

}  // namespace rp
