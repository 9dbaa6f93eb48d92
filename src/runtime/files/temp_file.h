#pragma once
// Private temporary files and directories: made with mode 0600 / 0700 under a name nobody can guess, and removed
// when their owner goes, whatever happened in between; a process that ends on a signal removes them from its
// handler (pending_files.h).

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rp::runtime {

// The directory for temporary files: $TMPDIR when set and not empty, else "/tmp".
std::string TemporaryDirectoryRoot();

// Creates a file from `pattern`, a path ending in "XXXXXX" that it fills in, with mode 0600, and records it among
// the files that a process ending on a signal removes, every signal held in between: a signal never finds the file
// made and not recorded. Answers the descriptor (close-on-exec; -1 when no file could be made) and the slot, which
// the caller releases (ReleasePendingFile) once the file is renamed or removed.
std::pair<int, int> CreatePendingFile(std::string& pattern);

class TempFile {
 public:
  // Creates an empty file "<prefix>XXXXXX" in `directory` (the temporary root when empty); nothing on failure.
  static std::optional<TempFile> Create(std::string_view prefix = "rp", std::string_view directory = {});
  // Creates a file that has no name from the start (its Path() is empty): only the descriptor reaches it, and the
  // system removes it when the descriptor closes, even if the process dies first. For swap files.
  static std::optional<TempFile> CreateAnonymous(std::string_view directory = {});
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  const std::string& Path() const { return path_; }
  // The open descriptor, read and write; it stays open until the file is removed.
  int Descriptor() const { return fd_; }
  // Closes and removes the file now; later calls do nothing.
  void Remove();

 private:
  TempFile(std::string path, int fd, int pending) : path_(std::move(path)), fd_(fd), pending_(pending) {}
  std::string path_;
  int fd_ = -1;
  int pending_ = -1;  // the slot of a named file among the pending files
};

class TempDirectory {
 public:
  // Creates a directory "<prefix>XXXXXX" in `directory` (the temporary root when empty); nothing on failure.
  static std::optional<TempDirectory> Create(std::string_view prefix = "rp", std::string_view directory = {});
  TempDirectory(TempDirectory&& other) noexcept;
  TempDirectory& operator=(TempDirectory&& other) noexcept;
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  ~TempDirectory();

  const std::string& Path() const { return path_; }
  // Removes the directory and everything in it now (symbolic links are removed, not followed).
  void Remove();
  // Leaves the directory on disk, for the user to look into: it is no longer removed. Answers its path.
  std::string Keep();

 private:
  TempDirectory(std::string path, int pending) : path_(std::move(path)), pending_(pending) {}
  std::string path_;
  int pending_ = -1;  // the slot of the directory among the pending files
};

}  // namespace rp::runtime
