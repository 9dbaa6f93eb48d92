#pragma once
// Object libraries. A library is a directory and each entry a file in it, named as the entry. An entry may carry a
// comment, kept in the hidden file ".<entry>.comment" beside it. Entries are written beside their file and renamed
// over it when closed, so a failed write leaves the old entry whole.
//
// Entry names are plain file names: an empty name, a name with "/" or ".." or a NUL, and a name that starts with
// "." (kept for the library's own files) are refused.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files/atomic_file.h"
#include "runtime/files/file.h"

namespace rp::runtime {

enum class LibraryMode : int { Read = 1, ReadWrite = 3 };

struct LibraryEntryInfo {
  std::string name;
  std::uint64_t size = 0;
  std::chrono::system_clock::time_point modified;
  std::u16string comment;
};

class ObjectLibrary {
 public:
  const std::string& Path() const { return path_; }
  LibraryMode Mode() const { return mode_; }
  bool HasOpenEntry() const { return entryReader_.IsOpen() || entryWriter_.has_value(); }

 private:
  friend std::unique_ptr<ObjectLibrary> shLibOpen(std::string_view, LibraryMode);
  friend int shLibEntryCreate(ObjectLibrary&, std::string_view, LibraryMode);
  friend std::size_t shLibEntryRead(ObjectLibrary&, void*, std::size_t);
  friend std::size_t shLibEntryWrite(ObjectLibrary&, const void*, std::size_t);
  friend int shLibEntryClose(ObjectLibrary&);
  std::string EntryPath(std::string_view name) const { return path_ + "/" + std::string(name); }

  std::string path_;
  LibraryMode mode_ = LibraryMode::Read;
  File entryReader_;
  std::optional<AtomicFile> entryWriter_;
};

// Whether `name` may name an entry (rules above).
bool IsValidLibraryEntryName(std::string_view name);

// Opens the library at `path`. For reading the directory must exist; for writing a missing directory is made
// (its parent must exist). Null when the path is no usable directory.
std::unique_ptr<ObjectLibrary> shLibOpen(std::string_view path, LibraryMode mode);
// Opens another library for reading in the context of an open one (a search over several libraries).
std::unique_ptr<ObjectLibrary> shLibOpenFrom(const ObjectLibrary& context, std::string_view path);
// Searches `libraries` in order and answers the first library that holds `name`, with the entry open for reading;
// null when none has it (or the name is refused).
std::unique_ptr<ObjectLibrary> shLibFindEntry(const std::vector<std::string>& libraries, std::string_view name);

// Opens entry `name` on the library: for reading it must exist; for writing (a library opened for writing) it is
// created or replaced when closed. One entry is open at a time. Answers 0 on success, -1 for a refused name, -2
// when the entry is missing or cannot be opened, -3 when the mode is not allowed or an entry is already open.
int shLibEntryCreate(ObjectLibrary& library, std::string_view name, LibraryMode mode);
// Bytes read from the open entry (fewer than asked only at its end).
std::size_t shLibEntryRead(ObjectLibrary& library, void* buffer, std::size_t size);
// Bytes written to the open entry; anything short of `size` is a failure and spoils the entry.
std::size_t shLibEntryWrite(ObjectLibrary& library, const void* data, std::size_t size);
// Closes the open entry; a written entry takes the place of the old one. 0 on success, -1 on failure (the old
// entry is then whole) or when no entry is open.
int shLibEntryClose(ObjectLibrary& library);
// Information about an entry: 0 and `info` filled, or -1 for a refused name and -2 for a missing entry.
int shLibEntryInfo(const ObjectLibrary& library, std::string_view name, LibraryEntryInfo& info);
// Sets an entry's comment (an empty comment removes it). 0, or -1 / -2 as above, -3 when not open for writing.
int shLibEntrySetComment(ObjectLibrary& library, std::string_view name, std::u16string_view comment);
// Removes an entry and its comment. 0, or -1 / -2 / -3 as above.
int shLibEntryDelete(ObjectLibrary& library, std::string_view name);
// The entries of the library in the order of their names (byte order); directories and hidden files are skipped.
std::vector<LibraryEntryInfo> shLibEntries(const ObjectLibrary& library);
// Closes the library; an entry still being written is abandoned (the old entry stays whole).
void shLibClose(std::unique_ptr<ObjectLibrary> library);

}  // namespace rp::runtime
