#pragma once
// Making, reading and freeing the single allocation of a row (see row.h for its storage). Column numbers run from
// 1 to the layout's column count - 1; column 0 holds no item. These functions check nothing: the buffers do.

#include <cstdint>

#include "engine/data/item_value.h"
#include "engine/data/row.h"

namespace rp {

struct RPTableRecord;

// The layout of the table's columns as they are now.
RPRowLayout rpBuildRowLayout(const RPTableRecord& table);

// A zeroed row for the layout: every item null, status 0, no originals, no views.
RPRowRecord* rpAllocateRow(const RPRowLayout& layout);
// Frees the row with everything it holds in memory (values, originals, views). Swap-file records stay.
void rpDestroyRow(RPRowRecord* row, const RPRowLayout& layout);

// Whether the item has a value, and whether that value lives in the swap file.
bool rpSlotPresent(const RPRowRecord& row, const RPRowLayout& layout, int column);
bool rpSlotSwapped(const RPRowRecord& row, const RPRowLayout& layout, int column);

// The value held in memory (null for an absent or swapped item).
RPItemValue rpReadResidentSlot(const RPRowRecord& row, const RPRowLayout& layout, int column);
// The swap-file offset of a swapped item; 0 otherwise.
std::uint32_t rpSlotSwapOffset(const RPRowRecord& row, const RPRowLayout& layout, int column);

// Replaces the slot by a value held in memory (null clears it). The value must fit the column's type.
void rpWriteResidentSlot(RPRowRecord& row, const RPRowLayout& layout, int column, RPItemValue value);
// Replaces the slot by a swap-file offset (never 0).
void rpWriteSwappedSlot(RPRowRecord& row, const RPRowLayout& layout, int column, std::uint32_t offset);
// Frees what the slot holds in memory and makes it null.
void rpClearSlot(RPRowRecord& row, const RPRowLayout& layout, int column);

}  // namespace rp
