#pragma once
// Compiled objects as entries of object libraries: writing a block stream as an entry, and finding and reading an
// object's entry (and its companion data entry) in a list of libraries.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/compiled/block_stream.h"

namespace rp {

// Writes the blocks as entry `entryName` of the library at `libraryPath` (made when missing): the head, then each
// block's size and bytes. 1 when the whole entry was written; 0 otherwise, and then the entry that was there
// before stays as it was.
int rpWriteLibraryEntry(const std::vector<std::string>& blocks, std::string_view libraryPath,
                        std::string_view entryName);

// The entry name of an object: the name with ".rpo" appended when it holds no dot. Nothing for an empty name or
// one of more than 255 characters with the extension.
std::optional<std::string> rpCompiledEntryName(std::string_view objectName);
// The companion entry of an object: everything from the first dot replaced by ".bin" (appended without a dot).
std::optional<std::string> rpCompanionEntryName(std::string_view objectName);

struct RPLibraryEntry {
  RPCompiledBlocks blocks;
  std::string companion;  // the bytes of the companion entry; empty when there is none
  std::string library;    // the library the entry was found in
};

// The object's blocks from the first library of `libraries` that holds its entry. Nothing when no library holds
// it, the entry cannot be read whole, or it is no valid block stream.
std::optional<RPLibraryEntry> rpReadLibraryEntry(const std::vector<std::string>& libraries,
                                                 std::string_view objectName);

}  // namespace rp
