#pragma once
// The row buffers of a table, and the Primary buffer, their base (delete_buffer.h and filter_buffer.h hold the
// other two). A table has three: Primary (the rows shown), Deleted (rows deleted since the last successful
// update, kept for its deletions) and Filter (rows the filter hides). Rows are addressed 0-based here and 1-based
// at every door a host uses. Rows move between buffers by pointer; a buffer of a sharing client holds the master's
// row array and owns no row.
//
// Items are read and written through the buffer, which knows the table's storage: under disk storage an item of a
// non-blob column lives in the share master's swap file, and a value that the file cannot take stays in memory.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/data/column_type.h"
#include "engine/data/item_value.h"
#include "engine/data/row.h"
#include "engine/data/row_record.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

// The outcome of reading or storing an item through a buffer.
enum class ItemAccess {
  Done,
  BadPosition,  // no such row or column
  WrongType,    // the value does not fit the column's type
  ReadFailed,   // the swap file could not give the value back; nothing was changed
};

// The original-values mark of the stored forms: no original saved for the item.
inline constexpr std::uint32_t kNoOriginal = 0xFFFFFFFF;

class RPDataBuffer {
 public:
  RPDataBuffer() = default;
  RPDataBuffer(RPInstance* instance, RPTableRecord* table);
  RPDataBuffer(const RPDataBuffer&) = delete;
  RPDataBuffer& operator=(const RPDataBuffer&) = delete;
  // Drops the row array, never the rows: FreeAllRows frees them.
  virtual ~RPDataBuffer();

  // Row count and capacity become 0 and the array goes.
  virtual void Reset();
  // A zeroed array of the initial capacity; the row count stays.
  void AllocRows();
  virtual BufferId Id() const { return BufferId::Primary; }
  virtual std::u16string_view Name() const { return u"Primary"; }
  virtual std::uint32_t InitialCapacity() const { return 100; }
  // Takes the row count, capacity and row array of a buffer of the same kind: the rows are then shared.
  virtual void CopyRowsFrom(const RPDataBuffer& other);

  void Attach(RPInstance* instance, RPTableRecord* table);
  void SetTable(RPTableRecord* table) { table_ = table; }
  RPTableRecord* Table() const { return table_; }
  RPInstance* Instance() const { return instance_; }
  // Rows of a positioned buffer carry screen positions in every view.
  bool Positioned() const { return positioned_; }

  // The table's storage mode as the buffer was given it. Storage always follows the mode of the table that owns
  // the rows (RPTableRecord::storageMode); rpSetStorageMode keeps this copy in step.
  StorageMode storageMode = StorageMode::Memory;

  std::int32_t RowCount() const { return count_; }
  // Grows with every change of the buffer's rows or items (rows added, removed, moved or handed out through
  // Slots, items stored or freed), so that an index over the rows can tell that it is stale.
  std::uint32_t Changes() const { return changes_; }
  std::uint32_t Capacity() const { return capacity_; }
  // The row at a 0-based index; null outside 0 .. row count - 1.
  RPRowRecord* Row(std::int32_t index) const;
  // Asks the memory for the place of the row at a 0-based index in the row array, without waiting for it: a walk
  // in an order of its own reads the place some rows later. Nothing outside the rows.
  void PrefetchPlace(std::int32_t index) const {
    if (index >= 0 && index < count_) __builtin_prefetch(&rows_[static_cast<std::size_t>(index)]);
  }
  // Identifies the array for rpBufferOfRowArray; null without one.
  const void* RowArrayId() const { return rows_.get(); }

  // Capacity grows by max(capacity / 10, 100), or by n.
  void Grow();
  void GrowBy(std::uint32_t n);
  // Stores the row at the end; grows once when the new count reached the capacity. Returns its index.
  std::int32_t AppendRow(RPRowRecord* row);
  // Makes a new row (status 0, a fresh row id, and when positioned the position its view 0 will be made with) in the
  // slot at `index`, which must lie below the capacity, and returns it. The row count is the caller's.
  RPRowRecord* CreateRow(std::int32_t index);
  // Makes a new row at the end (CreateRow) and brings the clients up to date. Its index; -1 for a buffer that has
  // no table yet.
  std::int32_t AppendNewRow();
  // Stores a value, creating the row first when `row` equals the row count. A row beyond that is BadPosition.
  ItemAccess StoreItemAt(std::int32_t row, int column, RPItemValue value);
  // Appends a new row holding items[k] in column columns[k], as StoreItemAt of each at the row count would: the
  // positions, types, layout and storage are looked at once for the row rather than for each item. The items are
  // moved from. Done, or the answer for the first item not stored.
  ItemAccess AppendRowWith(std::span<const int> columns, std::span<RPItemValue> items);
  // Removes the slot; the later rows move down one place. The row record is not freed.
  void RemoveSlot(std::int32_t row);
  // Moves the row just appended at the end to the 1-based position; the rows from there move down a slot and, in a
  // positioned buffer, `height` pixels in the table's own view. A position outside the rows before it leaves the
  // row at the end. Returns the row's 0-based index.
  std::int32_t MoveLastRowTo(std::int32_t position, RPRowRecord* row, std::int32_t height);
  // Row count, capacity and array become 0 without freeing.
  void Forget();
  // For the operations that move row records themselves; clamped to 0 .. capacity.
  void SetRowCount(std::int32_t count);
  // The slots 0 .. capacity - 1 (empty without an array), for operations that reorder the rows in place (the sort,
  // the filter). They call RowsReordered when the rows stand where they belong.
  std::span<RPRowRecord*> Slots();
  // Brings what depends on row positions (blob row indexes) up to date after the slots were reordered.
  void RowsReordered() { UpdateBlobIndexes(0, count_); }

  // The item (read back from the swap file under disk storage). A null item gives Done with a null value.
  ItemAccess GetItem(std::int32_t row, int column, RPItemValue& value) const;
  // With `wantOriginal` and an original saved for the item, the original; otherwise GetItem.
  ItemAccess GetItemOrOriginal(std::int32_t row, int column, bool wantOriginal, RPItemValue& value) const;
  // Hands the item, or its original as GetItemOrOriginal chooses, to `visit` as rpVisitResidentSlot does: an item
  // held in memory is read where it lies, one in the swap file or an original is read into a value first.
  template <class Visit>
  ItemAccess VisitItemOrOriginal(std::int32_t row, int column, bool wantOriginal, Visit&& visit) const {
    const RPRowLayout* layout = LayoutAt(row, column);
    if (layout == nullptr) {
      return ItemAccess::BadPosition;
    }
    const RPRowRecord& record = *rows_[static_cast<std::size_t>(row)];
    if ((!wantOriginal || record.header.Originals() == nullptr) && !rpSlotSwapped(record, *layout, column)) {
      rpVisitResidentSlot(record, *layout, column, visit);
      return ItemAccess::Done;
    }
    RPItemValue value;
    const ItemAccess read = GetItemOrOriginal(row, column, wantOriginal, value);
    if (read == ItemAccess::Done) {
      std::visit(visit, std::as_const(value));
    }
    return read;
  }
  // Stores without bookkeeping: no status, no originals.
  ItemAccess PutItem(std::int32_t row, int column, RPItemValue value);
  // Stores a change made by a user or a host: the key-changed mark, the original saved at the first change of a
  // row that is not new, the modified mark and the change count. A given `original` becomes the item's original
  // (of a row that is not new) in place of the present value.
  ItemAccess ModifyItem(std::int32_t row, int column, RPItemValue value, const RPItemValue* original = nullptr);
  // Makes the item null (its swap-file record stays unused).
  void FreeItem(std::int32_t row, int column);

  void AllocOriginals(std::int32_t row);
  void FreeOriginals(std::int32_t row);
  // Forgets the original of one column; nothing when none is saved.
  void DropOriginal(std::int32_t row, int column);
  bool HasOriginals(std::int32_t row) const;
  bool HasOriginal(std::int32_t row, int column) const;
  // Saves a copy of the current value as the item's original unless one is saved. False when it cannot be read.
  bool SaveOriginal(std::int32_t row, int column);

  // Whether the item counts as modified: an original saved (row not new), or a new modified row's non-null item.
  bool IsItemModified(std::int32_t row, int column) const;

  // 0-based index of the row with that id; -1 when none.
  std::int32_t FindRowId(std::uint32_t id) const;
  // Rows whose status word is not 0.
  std::int32_t CountChangedRows() const;
  // Frees every row and clears the slots; row count, capacity and array are left for Reset.
  void FreeAllRows();
  // FreeAllRows for several buffers of one table (null ones are passed over) at once, in one pass; false, and
  // nothing freed, for rows that share their arrays or hold nested reports: those go buffer by buffer.
  static bool FreeAllRowsTogether(std::initializer_list<RPDataBuffer*> buffers);

  // The layout record of an existing row in a view slot, made on demand (its height that of the view's detail
  // band).
  RPRowView& View(std::int32_t row, int slot);

 protected:
  RPDataBuffer(RPInstance* instance, RPTableRecord* table, bool positioned)
      : table_(table), instance_(instance), positioned_(positioned) {}

 private:
  const RPRowLayout& Layout() const;
  bool ValidPosition(std::int32_t row, int column) const;
  // The layout when the row and column are a valid position (ValidPosition), else null.
  const RPRowLayout* LayoutAt(std::int32_t row, int column) const;
  ColumnType TypeOf(int column) const;
  // PutItem after its checks: the value fits `type`, the type of valid position (row, column) in `layout`.
  ItemAccess PlaceItem(std::int32_t row, int column, ColumnType type, const RPRowLayout& layout, RPItemValue value);
  void UpdateBlobIndexes(std::int32_t from, std::int32_t to);
  void ResizeArray(std::uint32_t capacity);

  RPTableRecord* table_ = nullptr;
  RPInstance* instance_ = nullptr;
  std::int32_t count_ = 0;
  std::uint32_t capacity_ = 0;
  bool positioned_ = true;
  std::uint32_t changes_ = 0;
  std::shared_ptr<RPRowRecord*[]> rows_;
};

// Buffer 0, 1 or 2 of the table (made when missing for 1 and 2 when `create` is set); null for any other number.
RPDataBuffer* rpBufferByNumber(RPTableRecord& table, int number, bool create = false);
// The buffer of the table that owns the row array: primary, then deleted, then filter; null when none.
RPDataBuffer* rpBufferOfRowArray(RPTableRecord& table, const void* rowArray);
// Makes the three buffers of a table that lack them.
void rpMakeBuffers(RPTableRecord& table);
// The table whose rows and swap file a table uses: its share master's, or its own.
RPTableRecord& rpRowOwner(RPTableRecord& table);
// Makes the current values of the rows of `owner` (a table that owns its rows) their original values: the Deleted
// buffer is emptied, every Primary and Filter row loses its saved originals and the mark of the update that wrote
// it, and a modified row is then neither new, modified nor key-changed. A new row that was never modified stays
// new. The tables that share the rows follow.
void rpClearOriginalValues(RPTableRecord& owner);
// Makes only the rows of `owner` that the running update wrote (RowStatus::Written) saved: such a Deleted row goes,
// such a Primary or Filter row loses its originals and is then neither new, modified, key-changed nor written.
// The other rows stay as they are.
void rpSaveWrittenRows(RPTableRecord& owner);
// The row layout of the table, made for its columns while it holds no row. Columns must not change type while
// rows exist; columns added then have no item in the existing rows.
const RPRowLayout& rpEnsureRowLayout(RPTableRecord& table);
// After column `fresh` was added to the table, or took a dropped column's slot, while rows exist: the layout is made
// for the columns as they are now and every row of the three buffers is laid out again, the items of the other
// columns kept (in memory or in the swap file, with their originals) and column `fresh` empty. Nothing for a table
// that shows another's rows.
void rpRelayoutRowsForColumn(RPTableRecord& table, int fresh);

}  // namespace rp
