#include "engine/data/row_record.h"

#include <cstring>
#include <new>

#include "engine/data/table_record.h"

namespace rp {
namespace {

constexpr std::size_t kRowAlignment = alignof(std::max_align_t);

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

bool Bit(const RPRowRecord& row, std::uint32_t at, int column) {
  return (Bytes(row)[at + column / 8] >> (column % 8) & 1) != 0;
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

}  // namespace

RPRowLayout rpBuildRowLayout(const RPTableRecord& table) {
  RPRowLayout layout;
  const auto count = static_cast<std::uint32_t>(table.columns.size());
  layout.types.reserve(count);
  layout.offset.assign(count, 0);
  std::uint32_t at = 0;
  for (std::uint32_t c = 0; c < count; ++c) {
    const ColumnType type = c == 0 ? ColumnType::Row : table.columns[c].type;
    layout.types.push_back(type);
    const SlotShape shape = c == 0 ? SlotShape{} : ShapeOf(type);
    at = AlignUp(at, shape.alignment);
    layout.offset[c] = at;
    at += shape.size;
  }
  layout.fixedBytes = at;
  const std::uint32_t bitBytes = (count + 7) / 8;
  layout.presentBitsAt = static_cast<std::uint32_t>(sizeof(RPRowRecord));
  layout.swappedBitsAt = layout.presentBitsAt + bitBytes;
  layout.fixedAt = AlignUp(layout.swappedBitsAt + bitBytes, kRowAlignment);
  layout.rowBytes = AlignUp(layout.fixedAt + layout.fixedBytes, kRowAlignment);
  return layout;
}

RPRowRecord* rpAllocateRow(const RPRowLayout& layout) {
  void* block = ::operator new(layout.rowBytes, std::align_val_t(kRowAlignment));
  std::memset(block, 0, layout.rowBytes);
  return new (block) RPRowRecord();
}

void rpDestroyRow(RPRowRecord* row, const RPRowLayout& layout) {
  if (row == nullptr) {
    return;
  }
  for (int c = 1; c < layout.ColumnCount(); ++c) {
    rpClearSlot(*row, layout, c);
  }
  row->~RPRowRecord();
  ::operator delete(static_cast<void*>(row), std::align_val_t(kRowAlignment));
}

bool rpSlotPresent(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  return Bit(row, layout.presentBitsAt, column);
}

bool rpSlotSwapped(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  return Bit(row, layout.swappedBitsAt, column);
}

RPItemValue rpReadResidentSlot(const RPRowRecord& row, const RPRowLayout& layout, int column) {
  if (!rpSlotPresent(row, layout, column) || rpSlotSwapped(row, layout, column)) {
    return {};
  }
  const void* slot = SlotAt(row, layout, column);
  switch (layout.types[column]) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      return *std::launder(static_cast<const TextRef*>(slot));
    case ColumnType::Number:
      return ReadPlain<double>(slot);
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      return ReadPlain<runtime::DateTime>(slot);
    case ColumnType::Decimal:
      return ReadPlain<runtime::Decimal>(slot);
    case ColumnType::Real:
      return ReadPlain<float>(slot);
    case ColumnType::Long:
      return ReadPlain<std::int32_t>(slot);
    case ColumnType::ULong:
      return ReadPlain<std::uint32_t>(slot);
    case ColumnType::Blob:
    case ColumnType::Blob2:
      return *std::launder(static_cast<const std::shared_ptr<RPBlobValue>*>(slot));
    default:
      return {};
  }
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
  rpClearSlot(row, layout, column);
  std::memcpy(SlotAt(row, layout, column), &offset, sizeof(offset));
  SetBit(row, layout.presentBitsAt, column, true);
  SetBit(row, layout.swappedBitsAt, column, true);
}

}  // namespace rp
