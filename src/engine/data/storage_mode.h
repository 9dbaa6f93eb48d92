#pragma once
// Where a table keeps its items: in memory, or (disk storage) the values of its non-blob columns in a swap file
// (swap_file.h). One mode holds for all three buffers of a table; originals are always in memory. A table that
// shares another's rows uses the master's mode and file.

#include <memory>

#include "engine/data/swap_file.h"
#include "engine/data/table_record.h"

namespace rp {

// Opens the swap file of a table under disk storage (on `medium`, or a private temporary file). When none can be
// made the table falls back to memory storage. True when the table then has a swap file.
bool rpSwapFileOpen(RPTableRecord& table, std::unique_ptr<RPSwapMedium> medium = nullptr);
// Closes and removes the swap file; nothing for a table that shares another's rows.
void rpSwapFileClose(RPTableRecord& table);
// Drops every record; used when all rows are discarded.
void rpSwapFileTruncate(RPTableRecord& table);

// Switches the storage of a table with its rows. Memory to disk: every item goes into the file (one that the file
// cannot take stays in memory). Disk to memory: every item is read back and the file is closed. False when the
// file cannot be opened (the table stays in memory) or an item cannot be read back (the table stays on disk, with
// every item it could read back now in memory).
bool rpSetStorageMode(RPTableRecord& table, StorageMode mode, std::unique_ptr<RPSwapMedium> medium = nullptr);

}  // namespace rp
