#pragma once
// Rows of the three buffers: the row header with its status word and originals, the per-view layout record, and
// the row's items.
//
// Storage. A row is one slot of a block of its table's row store (or, when too wide for a block, an allocation of its
// own): its header, then a fixed area whose layout the table decides once (RPRowLayout), then the item bits.
// Numbers, 4-byte values, date-times and decimals stand inside the fixed area, a text is a TextRef, a blob a shared
// RPBlobValue (item_value.h). Under disk storage every non-blob slot holds the 32-bit offset of the value's record in
// the swap file instead. Per-row data that is rarely used (originals, the layout records of the views, group caches)
// is made on demand.
//
// The bits come in two arrays of one bit per column: "present" (the item has a value) and "swapped" (under disk
// storage the slot holds a swap-file offset; clear when the value stayed in memory because the file could not
// take it). row_record.h reads and writes slots.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/core/text_ref.h"
#include "engine/data/column_type.h"
#include "engine/data/group_break.h"
#include "engine/data/item_value.h"
#include "engine/data/nested_row_state.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {

struct RPInstance;
class RPRowStore;

enum class RowStatus : std::uint16_t {
  New = 0x8000,         // not retrieved from the database
  Modified = 0x4000,    // an item changed since retrieval or the last successful update
  Deleted = 0x2000,     // being or been deleted; aggregates, edit acceptance and renderers skip it
  KeyChanged = 0x1000,  // a key column of a row that is not new changed
  Written = 0x0800,     // the update sent its change in the current update
};

// What a host reads as the status of a row.
enum class HostRowStatus : int { NotModified = 0, DataModified = 1, New = 2, NewModified = 3 };

enum class RowViewFlag : std::uint16_t {
  Selected = 0x8000,
  FixedHeight = 0x4000,     // fixedHeight holds the height the user gave the row
  PositionScaled = 0x0020,  // y and height were laid out in printer pixels and scaled to the screen (print preview)
};

// The layout record of a row in one view (the owning instance is view 0; each sharing client has its own).
struct RPRowView {
  std::int32_t y = 0;                        // top in pixels within the view's detail area
  std::int32_t height = 0;                   // pixels; below 1: the row takes no room
  std::int32_t pageNumber = 0;               // within its page-count group; 0 while no page is assigned
  std::int32_t firstPageOfGroup = 0;         // its absolute page number, from 1; 0 while no page is assigned
  std::int32_t layoutKey = 0;                // equal for rows laid on one line (rows across)
  std::int16_t printColumn = 0;              // the newspaper column pagination placed the row in, from 0
  std::unique_ptr<RPGroupBreak> groupBreak;  // made by the regroup
  // Made by pagination for a row that starts a page inside a group run whose headers size themselves: the
  // headers' heights (units) as repeated above the row.
  std::unique_ptr<RPGroupBreak> splitEntry;
  bool hasGroupY = false;  // with groups: groupY is the laid-out position
  std::int32_t groupY = 0;
  RPInstance* instance = nullptr;  // the view's instance
  std::unique_ptr<RPNestedRowState> nested;
  FlagWord<RowViewFlag, std::uint16_t> flags;
  std::int32_t fixedHeight = 0;     // units, valid with FixedHeight
  std::int32_t computedHeight = 0;  // pixels at the zoom the instance last laid out with

  ~RPRowView();
};

// The layout records of a row, indexed by view number (a null slot: not made yet). The array is made with the first
// record, which most rows of a large table never need.
class RPRowViews {
 public:
  using Slot = std::unique_ptr<RPRowView>;

  std::size_t size() const { return slots_ != nullptr ? slots_->size() : 0; }
  bool empty() const { return size() == 0; }
  Slot& operator[](std::size_t at) { return (*slots_)[at]; }
  const Slot& operator[](std::size_t at) const { return (*slots_)[at]; }
  Slot* begin() { return slots_ != nullptr ? slots_->data() : nullptr; }
  Slot* end() { return begin() + size(); }
  void resize(std::size_t count) {
    if (slots_ == nullptr) {
      if (count == 0) return;
      slots_ = std::make_unique<std::vector<Slot>>();
    }
    slots_->resize(count);
  }
  // Removes the slot; the later ones move down one place.
  void erase(Slot* at) { slots_->erase(slots_->begin() + (at - slots_->data())); }

 private:
  std::unique_ptr<std::vector<Slot>> slots_;
};

// An original value saved at the first change of an item of a row that is not new; always in memory.
struct RPOriginalValue {
  RPItemValue value;  // null when the item had no value
};

using RPOriginalValues = std::vector<std::unique_ptr<RPOriginalValue>>;

// What few rows of a large table need, made with the first of it: the originals, the layout records of the views and
// the id of the last change blob.
struct RPRowExtras {
  std::unique_ptr<RPOriginalValues> originals;  // per column; null: none saved
  RPRowViews views;                             // indexed by view number
  std::uint32_t exchangedId = 0;                // the id under which the row last went through a change blob
};

// 24 bytes: a row of a large table is mostly its header and items.
struct RPRowHeader {
  std::unique_ptr<RPRowExtras> extras;  // null: no originals, no views, exchanged under no id
  FlagWord<RowStatus, std::uint16_t> status;
  // A row made in a positioned buffer gets its record of view 0 when something first asks for it: until then the
  // row takes no memory for it, and pendingY and pendingHeight hold the position and height it was made with (a
  // height is at most the largest window coordinate, 32767).
  std::uint16_t viewPending : 1 = 0;
  std::uint16_t pendingHeight : 15 = 0;
  std::uint32_t id = 0;           // unique in the table while the row exists
  std::uint32_t changeCount = 0;  // +1 for every stored change and reselect
  std::int32_t pendingY = 0;

  // The originals saved; null when none are.
  RPOriginalValues* Originals() const { return extras != nullptr ? extras->originals.get() : nullptr; }
  // Saves room for `count` originals, none saved yet (replacing any saved before).
  RPOriginalValues& MakeOriginals(std::size_t count) {
    Extras().originals = std::make_unique<RPOriginalValues>(count);
    return *extras->originals;
  }
  void DropOriginals() {
    if (extras != nullptr) extras->originals.reset();
  }
  // The layout records of the views; none made yet when the row has no extras.
  const RPRowViews& Views() const {
    // The analyzer follows callers' row pointers without the checks that their indexes are rows.
    // NOLINTNEXTLINE(clang-analyzer-core.uninitialized.UndefReturn)
    return extras != nullptr ? extras->views : kNoViews;
  }
  // The same, to add records to.
  RPRowViews& MakeViews() { return Extras().views; }
  std::uint32_t ExchangedId() const { return extras != nullptr ? extras->exchangedId : 0; }
  void SetExchangedId(std::uint32_t id) {
    if (id != 0 || extras != nullptr) Extras().exchangedId = id;
  }

  HostRowStatus HostStatus() const {
    const bool modified = status.Has(RowStatus::Modified);
    if (status.Has(RowStatus::New)) return modified ? HostRowStatus::NewModified : HostRowStatus::New;
    return modified ? HostRowStatus::DataModified : HostRowStatus::NotModified;
  }

 private:
  RPRowExtras& Extras() {
    if (extras == nullptr) extras = std::make_unique<RPRowExtras>();
    return *extras;
  }
  inline static const RPRowViews kNoViews{};
};
static_assert(sizeof(RPRowHeader) == 24);

// Where each column's slot lies in a row's fixed area; made by the table when its columns change.
struct RPRowLayout {
  std::vector<ColumnType> types;      // per column, 0 included
  std::vector<std::uint32_t> offset;  // per column: byte offset of the slot in the fixed area
  std::uint32_t fixedBytes = 0;
  std::uint32_t presentBitsAt = 0;  // byte offsets from the start of the row
  std::uint32_t swappedBitsAt = 0;
  std::uint32_t fixedAt = 0;
  std::uint32_t rowBytes = 0;  // the whole row
  // Where the rows are allocated; shared by every copy of the table's layout, so that it stays while rows made for
  // an earlier layout of the table remain.
  std::shared_ptr<RPRowStore> store;

  int ColumnCount() const { return static_cast<int>(types.size()); }
};

// One row: its header, then the bits and the fixed area that the table's RPRowLayout places.
struct RPRowRecord {
  RPRowHeader header;
};

}  // namespace rp
