#pragma once
// The run-time library's file doors. Paths are the machine's, in UTF-8: "/" separates and a name is opened as
// given. A file made with shFileCreate is written beside its target and renamed over it when it is closed, so a save
// that fails at any point leaves the old file whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/files/atomic_file.h"

namespace rp::runtime {

class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // A file still open is closed; a save that was not closed is abandoned.
  ~File();

  bool IsOpen() const { return fd_ >= 0 || save_.has_value(); }
  bool IsForWriting() const { return save_.has_value(); }
  // Whether a read failed (as opposed to reaching the end of the file).
  bool ReadFailed() const { return readFailed_; }

 private:
  friend bool shFileOpen(File&, std::string_view);
  friend bool shFileCreate(File&, std::string_view);
  friend std::size_t shFileRead(File&, void*, std::size_t);
  friend std::size_t shFileWrite(File&, const void*, std::size_t);
  friend bool shFileClose(File&);
  int fd_ = -1;
  bool readFailed_ = false;
  std::optional<AtomicFile> save_;
};

// Opens an existing file for reading. False when it cannot be opened (or `file` is already open).
bool shFileOpen(File& file, std::string_view path);
// Starts writing `path`, created or replaced when the file is closed. False when the directory cannot take it.
bool shFileCreate(File& file, std::string_view path);
// Reads up to `size` bytes; the bytes read (fewer only at the end of the file or on an error).
std::size_t shFileRead(File& file, void* buffer, std::size_t size);
// Writes `size` bytes; the bytes written. Anything short of `size` is a failure and spoils the save.
std::size_t shFileWrite(File& file, const void* data, std::size_t size);
// Closes the file; for a save, puts it in place of the target. False when the save failed (the old file is then
// whole) or the file was not open.
bool shFileClose(File& file);
// Writes every byte of `bytes` to an open descriptor, again after an interrupted write: false when it takes no more.
bool shWriteWhole(int fd, std::span<const std::uint8_t> bytes);
// Removes a file (not a directory). False when there is none or it cannot be removed.
bool shDeleteFile(std::string_view path);
// The directory part of a path, without the separator behind it: "a/b/c.txt" gives "a/b", "/c" gives "/", and a
// name without "/" gives "".
std::string shPathDirectory(std::string_view path);

}  // namespace rp::runtime
