#pragma once
// Making, reading and freeing the single allocation of a row (see row.h for its storage). Column numbers run from
// 1 to the layout's column count - 1; column 0 holds no item. These functions check nothing: the buffers do.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <variant>
#include <vector>

#include "engine/data/item_value.h"
#include "engine/data/row.h"

namespace rp {

struct RPTableRecord;

// The rows of one table (the one that owns them: its sharing clients show them). Rows are carved out of blocks that
// hold rows of one size, so that a retrieve makes one allocation for some hundreds of rows; a freed row's slot is
// used again, and a block goes back as a whole once its last row is freed (a reset thus frees blocks). A row finds
// its block from its address, so rows move between the buffers, and stay with saved nested rows, as plain pointers.
// A block lives on when the store goes before its rows; the last row frees it.
class RPRowStore {
 public:
  RPRowStore() = default;
  RPRowStore(const RPRowStore&) = delete;
  RPRowStore& operator=(const RPRowStore&) = delete;
  ~RPRowStore();

  // Whether rows of that size are kept in blocks; wider rows get an allocation of their own.
  static bool Holds(std::uint32_t rowBytes);
  // Uninitialised room for one row of `rowBytes` (Holds), aligned for any row.
  void* Allocate(std::uint32_t rowBytes);
  // Gives back the room of a row that Allocate made, of any store.
  static void Free(void* row);

  // While one lives, the blocks whose last row Free gives back go back to the system together as it ends, each run
  // of blocks that lie side by side in one step: for freeing many rows at once, whose blocks fall empty one after
  // another.
  class FreeingTogether {
   public:
    FreeingTogether();
    FreeingTogether(const FreeingTogether&) = delete;
    FreeingTogether& operator=(const FreeingTogether&) = delete;
    ~FreeingTogether();

   private:
    FreeingTogether* outer_;
    std::vector<void*> emptied_;
    friend class RPRowStore;
  };
  // The blocks the store made that still hold rows.
  std::size_t BlockCount() const { return blocks_; }

  struct Block;

 private:
  void Link(Block* block);
  void Unlink(Block* block);

  Block* withRoom_ = nullptr;  // blocks with a free slot, of every size
  Block* full_ = nullptr;      // blocks without one
  std::size_t blocks_ = 0;
};

// The layout of the table's columns as they are now, allocating in the table's row store.
RPRowLayout rpBuildRowLayout(const RPTableRecord& table);

// A zeroed row for the layout: every item null, status 0, no originals, no views.
RPRowRecord* rpAllocateRow(const RPRowLayout& layout);
// Frees the row with everything it holds in memory (values, originals, views). Swap-file records stay. The layout
// must be the one the row was made for.
void rpDestroyRow(RPRowRecord* row, const RPRowLayout& layout);

// Whether the item has a value, and whether that value lives in the swap file.
inline bool rpSlotPresent(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  assert(column > 0 && column < layout.ColumnCount() && "a slot of one of the layout's data columns");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&row);
  return (bytes[layout.presentBitsAt + static_cast<std::uint32_t>(column) / 8] >> (column % 8) & 1) != 0;
}
inline bool rpSlotSwapped(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  assert(column > 0 && column < layout.ColumnCount() && "a slot of one of the layout's data columns");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&row);
  return (bytes[layout.swappedBitsAt + static_cast<std::uint32_t>(column) / 8] >> (column % 8) & 1) != 0;
}

// Hands the value held in memory to `visit` where its slot holds it, with no item made on the way: a text as its
// TextRef and a blob as its shared pointer (both by reference, valid while the row keeps them), any other value by
// copy, and std::monostate for an absent or swapped item.
template <class Visit>
void rpVisitResidentSlot(const RPRowRecord& row, const RPRowLayout& layout, int column, Visit&& visit) {
  if (!rpSlotPresent(row, layout, column) || rpSlotSwapped(row, layout, column)) {
    visit(std::monostate{});
    return;
  }
  const void* slot =
      reinterpret_cast<const std::uint8_t*>(&row) + layout.fixedAt + layout.offset[static_cast<std::size_t>(column)];
  const auto plain = [slot]<class T>(T value) {
    std::memcpy(&value, slot, sizeof(T));
    return value;
  };
  switch (layout.types[static_cast<std::size_t>(column)]) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      visit(*std::launder(static_cast<const TextRef*>(slot)));
      return;
    case ColumnType::Number:
      visit(plain(double{}));
      return;
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      visit(plain(runtime::DateTime{}));
      return;
    case ColumnType::Decimal:
      visit(plain(runtime::Decimal{}));
      return;
    case ColumnType::Real:
      visit(plain(float{}));
      return;
    case ColumnType::Long:
      visit(plain(std::int32_t{}));
      return;
    case ColumnType::ULong:
      visit(plain(std::uint32_t{}));
      return;
    case ColumnType::Blob:
    case ColumnType::Blob2:
      visit(*std::launder(static_cast<const std::shared_ptr<RPBlobValue>*>(slot)));
      return;
    default:
      visit(std::monostate{});
      return;
  }
}

// The value held in memory (null for an absent or swapped item).
RPItemValue rpReadResidentSlot(const RPRowRecord& row, const RPRowLayout& layout, int column);
// The same, read into `value`.
void rpReadResidentSlot(const RPRowRecord& row, const RPRowLayout& layout, int column, RPItemValue& value);
// The swap-file offset of a swapped item; 0 otherwise.
std::uint32_t rpSlotSwapOffset(const RPRowRecord& row, const RPRowLayout& layout, int column);

// Replaces the slot by a value held in memory (null clears it). The value must fit the column's type.
void rpWriteResidentSlot(RPRowRecord& row, const RPRowLayout& layout, int column, RPItemValue value);
// Writes a value held in memory (not null) into a slot that holds nothing yet, as in a row just made.
void rpFillEmptySlot(RPRowRecord& row, const RPRowLayout& layout, int column, RPItemValue&& value);
// Replaces the slot by a swap-file offset (never 0).
void rpWriteSwappedSlot(RPRowRecord& row, const RPRowLayout& layout, int column, std::uint32_t offset);
// Frees what the slot holds in memory and makes it null.
void rpClearSlot(RPRowRecord& row, const RPRowLayout& layout, int column);

}  // namespace rp
