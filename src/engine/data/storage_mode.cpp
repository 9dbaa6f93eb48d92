/*
 * Moves a table's row values between memory and a swap file, and opens, empties and closes that
 * file. Opening, emptying and switching act on the table that rpRowOwner gives. A switch converts
 * the rows slot by slot and copies the new mode to the sharing tables and the buffers only after
 * the pass over the rows. Being swapped is a property of the single slot, so one row can hold
 * resident and swapped values side by side.
 */
#include "engine/data/storage_mode.h"

#include <vector>

#include "engine/data/data_buffer.h"
#include "engine/data/row_record.h"
#include "engine/data/swap_file.h"

namespace rp {
namespace {

// Deleted, Primary, Filter: the order in which a switch converts the rows.
template <class Visit>
bool ForEachRow(RPTableRecord& table, Visit visit) {
  for (int number : {1, 0, 2}) {
    RPDataBuffer* buffer = rpBufferByNumber(table, number);
    for (std::int32_t i = 0; buffer != nullptr && i < buffer->RowCount(); ++i) {
      if (!visit(*buffer->Row(i))) {
        return false;
      }
    }
  }
  return true;
}

// The owner and the tables that share its rows, with the copies their buffers keep.
void SetModeEverywhere(RPTableRecord& owner, StorageMode mode) {
  std::vector<RPTableRecord*> tables = owner.clientTables;
  tables.push_back(&owner);
  for (RPTableRecord* table : tables) {
    table->storageMode = mode;
    for (int number : {0, 1, 2}) {
      if (RPDataBuffer* buffer = rpBufferByNumber(*table, number)) {
        buffer->storageMode = mode;
      }
    }
  }
}

}  // namespace

bool rpSwapFileOpen(RPTableRecord& table, std::unique_ptr<RPSwapMedium> medium) {
  RPTableRecord& owner = rpRowOwner(table);
  // The owner's mode has to be Disk before the call; otherwise no file is opened and the medium
  // goes unused.
  if (owner.storageMode != StorageMode::Disk) {
    owner.storageMode = StorageMode::Memory;
    return false;
  }
  if (owner.swapFile != nullptr) {
    return true;
  }
  owner.swapFile = RPSwapFile::Open(medium != nullptr ? std::move(medium) : rpMakeTemporarySwapMedium());
  if (owner.swapFile == nullptr) {
    owner.storageMode = StorageMode::Memory;
    return false;
  }
  return true;
}

void rpSwapFileClose(RPTableRecord& table) {
  if (table.masterTable != nullptr) {
    return;
  }
  table.swapFile.reset();
}

void rpSwapFileTruncate(RPTableRecord& table) {
  RPTableRecord& owner = rpRowOwner(table);
  if (owner.storageMode == StorageMode::Disk && owner.swapFile != nullptr) {
    owner.swapFile->Truncate();
  }
}

bool rpSetStorageMode(RPTableRecord& table, StorageMode mode, std::unique_ptr<RPSwapMedium> medium) {
  RPTableRecord& owner = rpRowOwner(table);
  if (owner.storageMode == mode) {
    return true;
  }
  const RPRowLayout& layout = rpEnsureRowLayout(owner);
  if (mode == StorageMode::Disk) {
    // Set ahead of the open, which refuses an owner in any other mode. A failed open puts the mode
    // back to Memory, and no row has been touched by then.
    owner.storageMode = StorageMode::Disk;
    if (!rpSwapFileOpen(owner, std::move(medium))) {
      return false;
    }
    RPSwapFile& swap = *owner.swapFile;
    ForEachRow(owner, [&](RPRowRecord& row) {
      for (int c = 1; c < layout.ColumnCount(); ++c) {
        const ColumnType type = layout.types[static_cast<std::size_t>(c)];
        if (IsBlobType(type) || !rpSlotPresent(row, layout, c) || rpSlotSwapped(row, layout, c)) {
          continue;
        }
        // Offset 0 means that the file did not take the value: the slot stays resident and the
        // switch goes on.
        if (const std::uint32_t offset = swap.Write(type, rpReadResidentSlot(row, layout, c)); offset != 0) {
          rpWriteSwappedSlot(row, layout, c, offset);
        }
      }
      return true;
    });
    SetModeEverywhere(owner, StorageMode::Disk);
    return true;
  }
  RPSwapFile* swap = owner.swapFile.get();
  const bool readBack = ForEachRow(owner, [&](RPRowRecord& row) {
    for (int c = 1; c < layout.ColumnCount(); ++c) {
      // Passes over values that never went into the file and those that an earlier, failed switch
      // already read back, so a repeated switch converts only what is left.
      if (!rpSlotSwapped(row, layout, c)) {
        continue;
      }
      RPItemValue value;
      if (swap == nullptr ||
          !swap->Read(layout.types[static_cast<std::size_t>(c)], rpSlotSwapOffset(row, layout, c), value)) {
        return false;
      }
      rpWriteResidentSlot(row, layout, c, std::move(value));
    }
    return true;
  });
  if (!readBack) {
    return false;
  }
  // Swapped slots hold offsets into the file, so it is closed only after each of them has been
  // read back.
  rpSwapFileClose(owner);
  SetModeEverywhere(owner, StorageMode::Memory);
  return true;
}

}  // namespace rp
