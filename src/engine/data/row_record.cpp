#include "engine/data/row_record.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "engine/data/table_record.h"
#include "runtime/memory/aligned_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#define RP_ROW_STORE_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RP_ROW_STORE_POISONS 1
#endif
#endif
#ifdef RP_ROW_STORE_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace rp {
namespace {

constexpr std::size_t kRowAlignment = alignof(std::max_align_t);
// Rows are sized and placed in blocks to the alignment of the widest slot and of the header.
constexpr std::uint32_t kSlotAlignment = 8;
static_assert(alignof(TextRef) <= kSlotAlignment && alignof(double) <= kSlotAlignment &&
              alignof(std::shared_ptr<RPBlobValue>) <= kSlotAlignment && alignof(RPRowRecord) <= kSlotAlignment);
// A block is aligned to its size, so that a row's address gives its block.
constexpr std::size_t kBlockBytes = 64 * 1024;
// Rows wider than this get an allocation of their own: a block holds at least 15.
constexpr std::uint32_t kWidestBlockRow = 4096;

// Under the address sanitizer the room of a block that holds no row cannot be read or written, so that a row used
// after it was freed is caught as with an allocation of its own.
void Unreachable(void* room, std::size_t bytes) {
#ifdef RP_ROW_STORE_POISONS
  ASAN_POISON_MEMORY_REGION(room, bytes);
#else
  (void)room;
  (void)bytes;
#endif
}
void Reachable(void* room, std::size_t bytes) {
#ifdef RP_ROW_STORE_POISONS
  ASAN_UNPOISON_MEMORY_REGION(room, bytes);
#else
  (void)room;
  (void)bytes;
#endif
}

std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

struct SlotShape {
  std::uint32_t size = 0;
  std::uint32_t alignment = 4;
};

// Every slot takes at least 4 bytes aligned to 4, so that under disk storage it can hold an offset.
SlotShape ShapeOf(ColumnType type) {
  switch (type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      return {sizeof(TextRef), alignof(TextRef)};
    case ColumnType::Number:
      return {sizeof(double), alignof(double)};
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      return {sizeof(runtime::DateTime), 4};
    case ColumnType::Decimal:
      return {sizeof(runtime::Decimal), 4};
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      return {4, 4};
    case ColumnType::Blob:
    case ColumnType::Blob2:
      return {sizeof(std::shared_ptr<RPBlobValue>), alignof(std::shared_ptr<RPBlobValue>)};
    default:
      return {0, 1};
  }
}

std::uint8_t* Bytes(RPRowRecord& row) {
  return reinterpret_cast<std::uint8_t*>(&row);
}
const std::uint8_t* Bytes(const RPRowRecord& row) {
  return reinterpret_cast<const std::uint8_t*>(&row);
}

void SetBit(RPRowRecord& row, std::uint32_t at, int column, bool on) {
  std::uint8_t& byte = Bytes(row)[at + column / 8];
  const auto mask = static_cast<std::uint8_t>(1u << (column % 8));
  byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

void* SlotAt(RPRowRecord& row, const RPRowLayout& layout, int column) {
  return Bytes(row) + layout.fixedAt + layout.offset[column];
}
const void* SlotAt(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  return Bytes(row) + layout.fixedAt + layout.offset[column];
}

template <class T>
T ReadPlain(const void* slot) {
  T value;
  std::memcpy(&value, slot, sizeof(T));
  return value;
}

// Ends the life of the in-memory object of a resident slot (texts and blobs own memory).
void DestroyResident(RPRowRecord& row, const RPRowLayout& layout, int column) {
  void* slot = SlotAt(row, layout, column);
  const ColumnType type = layout.types[column];
  if (IsTextType(type)) {
    std::launder(static_cast<TextRef*>(slot))->~TextRef();
  } else if (IsBlobType(type)) {
    using Blob = std::shared_ptr<RPBlobValue>;
    std::launder(static_cast<Blob*>(slot))->~Blob();
  }
  std::memset(slot, 0, ShapeOf(type).size);
}

// The innermost scope that frees blocks together; null when none is open. Rows are made and freed on the thread
// that runs the controls.
thread_local RPRowStore::FreeingTogether* freeingTogether = nullptr;

}  // namespace

struct RPRowStore::Block {
  RPRowStore* store = nullptr;  // null once the store went
  Block* previous = nullptr;    // in the store's list that holds the block
  Block* next = nullptr;
  unsigned char* freeSlots = nullptr;  // freed slots, each holding the next one's address in its first bytes
  std::uint32_t slotBytes = 0;
  std::uint32_t used = 0;      // slots holding a row
  std::uint32_t fresh = 0;     // slots from this one on were never handed out
  std::uint32_t capacity = 0;  // slots in the block

  static constexpr std::size_t kSlotsAt = 64;  // past the fields above, aligned for any row
  unsigned char* Slot(std::uint32_t index) {
    return reinterpret_cast<unsigned char*>(this) + kSlotsAt + std::size_t{index} * slotBytes;
  }
  bool HasRoom() const { return freeSlots != nullptr || fresh < capacity; }
};

static_assert(sizeof(RPRowStore::Block) <= RPRowStore::Block::kSlotsAt &&
              RPRowStore::Block::kSlotsAt % kRowAlignment == 0);

RPRowStore::~RPRowStore() {
  for (Block* list : {withRoom_, full_}) {
    for (Block* block = list; block != nullptr; block = block->next) {
      block->store = nullptr;
    }
  }
}

bool RPRowStore::Holds(std::uint32_t rowBytes) {
  return rowBytes > 0 && rowBytes <= kWidestBlockRow;
}

void RPRowStore::Link(Block* block) {
  Block*& head = block->HasRoom() ? withRoom_ : full_;
  block->previous = nullptr;
  block->next = head;
  if (head != nullptr) head->previous = block;
  head = block;
}

void RPRowStore::Unlink(Block* block) {
  if (block->previous != nullptr) {
    block->previous->next = block->next;
  } else if (withRoom_ == block) {
    withRoom_ = block->next;
  } else {
    full_ = block->next;
  }
  if (block->next != nullptr) block->next->previous = block->previous;
  block->previous = block->next = nullptr;
}

void* RPRowStore::Allocate(std::uint32_t rowBytes) {
  Block* block = withRoom_;
  while (block != nullptr && block->slotBytes != rowBytes) block = block->next;
  if (block == nullptr) {
    // From the system's pages: the allocator would keep a padding page in front of each block it aligns.
    void* room = runtime::AllocateAlignedPages(kBlockBytes);
    block = new (room) Block();
    block->store = this;
    block->slotBytes = rowBytes;
    block->capacity = static_cast<std::uint32_t>((kBlockBytes - Block::kSlotsAt) / rowBytes);
    Unreachable(block->Slot(0), kBlockBytes - Block::kSlotsAt);
    Link(block);
    ++blocks_;
  }
  unsigned char* slot = nullptr;
  if (block->freeSlots != nullptr) {
    slot = block->freeSlots;
    Reachable(slot, rowBytes);
    std::memcpy(&block->freeSlots, slot, sizeof(block->freeSlots));
  } else {
    slot = block->Slot(block->fresh++);
    Reachable(slot, rowBytes);
  }
  ++block->used;
  if (!block->HasRoom()) {
    Unlink(block);
    Link(block);
  }
  return slot;
}

void RPRowStore::Free(void* row) {
  auto* slot = static_cast<unsigned char*>(row);
  auto* block = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~(std::uintptr_t{kBlockBytes} - 1));
  const bool hadRoom = block->HasRoom();
  std::memcpy(slot, &block->freeSlots, sizeof(block->freeSlots));
  block->freeSlots = slot;
  Unreachable(slot, block->slotBytes);
  --block->used;
  RPRowStore* store = block->store;
  if (block->used == 0) {
    if (store != nullptr) {
      store->Unlink(block);
      --store->blocks_;
    }
    Reachable(block->Slot(0), kBlockBytes - Block::kSlotsAt);
    block->~Block();
    if (freeingTogether != nullptr) {
      try {
        freeingTogether->emptied_.push_back(block);
        return;
      } catch (const std::bad_alloc&) {
        // Given back at once, as without the scope.
      }
    }
    runtime::FreeAlignedPages(block, kBlockBytes);
  } else if (!hadRoom && store != nullptr) {
    // Its freed slot is the first to be used again.
    store->Unlink(block);
    store->Link(block);
  }
}

RPRowStore::FreeingTogether::FreeingTogether() : outer_(freeingTogether) {
  freeingTogether = this;
}

RPRowStore::FreeingTogether::~FreeingTogether() {
  freeingTogether = outer_;
  std::sort(emptied_.begin(), emptied_.end(), std::less<>());
  for (std::size_t first = 0; first < emptied_.size();) {
    std::size_t end = first + 1;
    while (end < emptied_.size() &&
           static_cast<unsigned char*>(emptied_[end]) == static_cast<unsigned char*>(emptied_[end - 1]) + kBlockBytes) {
      ++end;
    }
    runtime::FreeAlignedPages(emptied_[first], kBlockBytes, end - first);
    first = end;
  }
}

RPRowLayout rpBuildRowLayout(const RPTableRecord& table) {
  RPRowLayout layout;
  layout.store = table.rowLayout.store != nullptr ? table.rowLayout.store : std::make_shared<RPRowStore>();
  const auto count = static_cast<std::uint32_t>(table.columns.size());
  layout.types.reserve(count);
  layout.offset.assign(count, 0);
  for (std::uint32_t c = 0; c < count; ++c) {
    layout.types.push_back(c == 0 ? ColumnType::Row : table.columns[c].type);
  }
  // The slots of the widest alignment first, each kind in column order: a slot never waits for padding after one
  // of a narrower alignment, so a row of mixed columns is no wider than its values.
  std::uint32_t at = 0;
  for (const std::uint32_t alignment : {8u, 4u, 2u, 1u}) {
    for (std::uint32_t c = 1; c < count; ++c) {
      const SlotShape shape = ShapeOf(layout.types[c]);
      if (shape.alignment != alignment) continue;
      at = AlignUp(at, shape.alignment);
      layout.offset[c] = at;
      at += shape.size;
    }
  }
  layout.fixedBytes = at;
  // The bits follow the fixed area, whose slots then need no padding before them.
  const std::uint32_t bitBytes = (count + 7) / 8;
  layout.fixedAt = AlignUp(static_cast<std::uint32_t>(sizeof(RPRowRecord)), kSlotAlignment);
  layout.presentBitsAt = layout.fixedAt + layout.fixedBytes;
  layout.swappedBitsAt = layout.presentBitsAt + bitBytes;
  layout.rowBytes = AlignUp(layout.swappedBitsAt + bitBytes, kSlotAlignment);
  return layout;
}

namespace {

bool InStore(const RPRowLayout& layout) {
  return layout.store != nullptr && RPRowStore::Holds(layout.rowBytes);
}

}  // namespace

RPRowRecord* rpAllocateRow(const RPRowLayout& layout) {
  void* room = InStore(layout) ? layout.store->Allocate(layout.rowBytes)
                               : ::operator new(layout.rowBytes, std::align_val_t(kRowAlignment));
  std::memset(room, 0, layout.rowBytes);
  return new (room) RPRowRecord();
}

void rpDestroyRow(RPRowRecord* row, const RPRowLayout& layout) {
  if (row == nullptr) {
    return;
  }
  // Only texts and blobs own memory; the room of every other item goes with the row.
  for (int c = 1; c < layout.ColumnCount(); ++c) {
    const ColumnType type = layout.types[static_cast<std::size_t>(c)];
    if (IsTextType(type) || IsBlobType(type)) rpClearSlot(*row, layout, c);
  }
  row->~RPRowRecord();
  if (InStore(layout)) {
    RPRowStore::Free(row);
  } else {
    ::operator delete(static_cast<void*>(row), std::align_val_t(kRowAlignment));
  }
}

RPItemValue rpReadResidentSlot(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  RPItemValue value;
  rpReadResidentSlot(row, layout, column, value);
  return value;
}

void rpReadResidentSlot(const RPRowRecord& row, const RPRowLayout& layout, int column, RPItemValue& value) {
  rpVisitResidentSlot(row, layout, column, [&value](const auto& held) { value = held; });
}

std::uint32_t rpSlotSwapOffset(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  if (!rpSlotPresent(row, layout, column) || !rpSlotSwapped(row, layout, column)) {
    return 0;
  }
  return ReadPlain<std::uint32_t>(SlotAt(row, layout, column));
}

void rpClearSlot(RPRowRecord& row, const RPRowLayout& layout, int column) {
  if (!rpSlotPresent(row, layout, column)) {
    return;
  }
  if (rpSlotSwapped(row, layout, column)) {
    std::memset(SlotAt(row, layout, column), 0, sizeof(std::uint32_t));
  } else {
    DestroyResident(row, layout, column);
  }
  SetBit(row, layout.presentBitsAt, column, false);
  SetBit(row, layout.swappedBitsAt, column, false);
}

void rpWriteResidentSlot(RPRowRecord& row, const RPRowLayout& layout, int column, RPItemValue value) {
  rpClearSlot(row, layout, column);
  if (IsNullItem(value)) {
    return;
  }
  rpFillEmptySlot(row, layout, column, std::move(value));
}

void rpFillEmptySlot(RPRowRecord& row, const RPRowLayout& layout, int column, RPItemValue&& value) {
  assert(!IsNullItem(value) && "a null value is written by clearing the slot");
  assert(!rpSlotPresent(row, layout, column) && "the slot holds nothing yet");
  assert(ItemFitsType(value, layout.types[static_cast<std::size_t>(column)]) && "a value of the column's type");
  void* slot = SlotAt(row, layout, column);
  std::visit(
      [&](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, TextRef> || std::is_same_v<T, std::shared_ptr<RPBlobValue>>) {
          new (slot) T(std::move(v));
        } else if constexpr (!std::is_same_v<T, std::monostate>) {
          std::memcpy(slot, &v, sizeof(T));
        }
      },
      value);
  SetBit(row, layout.presentBitsAt, column, true);
}

void rpWriteSwappedSlot(RPRowRecord& row, const RPRowLayout& layout, int column, std::uint32_t offset) {
  assert(offset != 0 && "a swap-file offset is never 0");
  rpClearSlot(row, layout, column);
  std::memcpy(SlotAt(row, layout, column), &offset, sizeof(offset));
  SetBit(row, layout.presentBitsAt, column, true);
  SetBit(row, layout.swappedBitsAt, column, true);
}

}  // namespace rp
