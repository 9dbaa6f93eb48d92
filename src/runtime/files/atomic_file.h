#pragma once
// Files written aside and put in place of their target whole: until Commit succeeds the target keeps its old
// content, so a failed or abandoned save leaves the old file whole. Where the file system allows, the new file has
// no name until it is whole, so that not even a killed process leaves anything beside the target.

#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace rp::runtime {

class AtomicFile {
 public:
  // Starts a save of `target`: a private file is created in the target's directory, unnamed where the system
  // allows (else under a hidden name, "." and the name and six random characters). A character device or a pipe
  // at the target (after links) is written directly instead, having no old content to keep. Nothing when that
  // fails, or when the target is another kind of special file.
  static std::optional<AtomicFile> Begin(std::string_view target);
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // An uncommitted save is abandoned: the private file is removed, the target untouched.
  ~AtomicFile();

  // Appends bytes; false when not all were written. A failed write spoils the save: Commit then fails. A long file
  // is flushed to the disk while it is written, a stretch at a time on a thread of its own, so that the flush of
  // Commit waits only for the last stretch; a stretch that fails to reach the disk fails the save at Commit.
  bool Write(std::string_view bytes);
  // Puts `bytes` in place of the bytes written from offset `from` to offset `to`, those after them moved to follow:
  // the file is changed where it stands, without a second one. False, with the save spoilt, when that fails; not
  // for a device or a pipe.
  bool Splice(std::uint64_t from, std::uint64_t to, std::string_view bytes);
  // The bytes written so far.
  std::uint64_t Size() const { return written_; }
  // Flushes the bytes to disk and puts the file in place of the target, which takes the old file's permissions (new
  // files get 0666 less the umask); a symbolic link at the target is replaced, not followed. An unnamed file is
  // linked as the target where there is none, else under a hidden name renamed over it. False, with the target
  // untouched, when anything failed. While saves are deferred (DeferSaves) a file flushed whole is kept aside.
  bool Commit();
  // Removes the private file and leaves the target as it was.
  void Abandon();

  const std::string& Target() const { return target_; }
  // Whether the bytes go straight into a device or a pipe: what was written can be neither read back nor replaced.
  bool Direct() const { return direct_; }

 private:
  enum class Kind { Named, Unnamed, Direct };
  AtomicFile(std::string target, std::string temporary, int fd, int pending, Kind kind)
      : target_(std::move(target)),
        temporary_(std::move(temporary)),
        fd_(fd),
        pending_(pending),
        unnamed_(kind == Kind::Unnamed),
        direct_(kind == Kind::Direct) {}
  // Records why the save failed (an errno value) as the thread's last file failure.
  void Failed(int code);
  // Starts flushing the bytes written so far on a thread of their own, unless an earlier flush is still under way.
  void StartFlush();
  // Waits for the flush under way, if any; false, with the save spoilt, when it failed.
  bool AwaitFlush();
  // Writes all of `bytes` at the end of the file, or at offset `at`, adding what each write took to `counted`;
  // false, with the save spoilt, when that fails.
  bool PutAll(std::string_view bytes, std::optional<std::uint64_t> at, std::uint64_t& counted);
  // Writes `bytes` at `offset`, or reads `size` bytes at `offset`; false, with the save spoilt, when that fails.
  bool WriteAt(std::string_view bytes, std::uint64_t offset);
  bool ReadAt(char* into, std::size_t size, std::uint64_t offset);
  // Puts a file flushed whole in place of the target; false, with the file removed, when that fails.
  bool PutInPlace();
  // Links the unnamed file in place of the target; 0, or the errno value of the failure.
  int LinkInPlace();
  friend bool PlaceDeferredSaves(bool place);
  std::string target_;
  std::string temporary_;  // the hidden name of a named file
  int fd_ = -1;
  int pending_ = -1;  // the slot of the hidden name among the pending files (pending_files.h)
  bool unnamed_ = false;
  bool direct_ = false;
  bool failed_ = false;
  // The bytes written, and those of them whose writing to the disk has been started.
  std::uint64_t written_ = 0;
  std::uint64_t started_ = 0;
  // The bytes whose flush was started last, and that flush: 0, or the errno value of its failure.
  std::uint64_t flushed_ = 0;
  std::future<int> flushing_;
};

// Which saves of this thread that commit from now on are kept aside, whole and flushed, in place of being put over
// their target: those of `target` (a path as the saves are given it), for a caller that judges the work which made
// them only after it; none when empty. The files that the work writes and reads on its way are not kept aside.
// Ending it keeps what was kept.
void DeferSaves(std::string_view target);
// Puts every save kept aside in place of its target, in the order they were committed (`place`), or drops them,
// the targets keeping their old content. False when a kept save could not be put in place; the others still are.
bool PlaceDeferredSaves(bool place);

// Why the last save of this thread failed: the system's error code (ENOSPC for a full disk) and the target. None
// when the last save that began has not failed.
struct FileFailure {
  int code = 0;
  std::string target;
};
std::optional<FileFailure> LastFileFailure();
// Records why the save that runs failed, when the file that failed is another than its target (a file of its own
// in the temporary folder): `code` and that file.
void NoteFileFailure(int code, std::string_view file);

// Replaces the content of `target` with `bytes` through an AtomicFile.
bool WriteFileAtomically(std::string_view target, std::string_view bytes);
// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(std::string_view path);

}  // namespace rp::runtime
