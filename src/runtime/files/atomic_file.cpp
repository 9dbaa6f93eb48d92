#include "runtime/files/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/files/file.h"
#include "runtime/files/pending_files.h"
#include "runtime/files/write_budget.h"

namespace rp::runtime {
namespace {

thread_local std::optional<FileFailure> lastFailure;

// The saves kept aside while this thread defers them.
struct DeferredSaves {
  std::string target;
  std::vector<AtomicFile> kept;
};
thread_local DeferredSaves deferred;

std::string BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The process's file-creation mask, read without changing it: setting it to learn it would, for that moment, let
// files that other threads create be written by anyone. 022 when the system does not tell.
mode_t CurrentUmask() {
  constexpr mode_t kUsual = 022;
  const std::optional<std::string> status = ReadWholeFile("/proc/self/status");
  if (!status) {
    return kUsual;
  }
  const std::size_t at = status->find("\nUmask:");
  if (at == std::string::npos) {
    return kUsual;
  }
  mode_t mask = 0;
  std::size_t i = status->find_first_not_of(" \t", at + 8);
  const std::size_t first = i;
  for (; i < status->size() && (*status)[i] >= '0' && (*status)[i] <= '7'; ++i) {
    mask = (mask << 3) | static_cast<mode_t>((*status)[i] - '0');
  }
  return i == first ? kUsual : (mask & 0777);
}

// Makes a directory entry durable: the rename itself is flushed with the directory.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The hidden name beside `target` that a save is written under: a dot, the name and six characters ("XXXXXX" for
// mkostemp, random ones when `random`). A long name is cut (at a character's start) so that the hidden name stays
// within the longest name a folder holds.
std::string HiddenName(std::string_view target, bool random) {
  const std::string name = BaseName(target);
  const std::string directory = shPathDirectory(target);
  std::string hidden = directory.empty() ? std::string() : directory + (directory.back() == '/' ? "" : "/");
  constexpr std::size_t kLongestName = NAME_MAX;
  constexpr std::size_t kAdded = std::char_traits<char>::length("..XXXXXX");
  std::size_t kept = std::min(name.size(), kLongestName - kAdded);
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  hidden += "." + name.substr(0, kept) + ".";
  if (!random) {
    return hidden + "XXXXXX";
  }
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int i = 0; i < 6; ++i) hidden += kLetters[pick(generator)];
  return hidden;
}

// Whether a file without a name can be given one: through its descriptor's entry in /proc.
bool CanLinkUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// Holds every signal for as long as it lives: a file made and noted for removal in between is never left by a
// signal, which is taken once the note is made.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

std::optional<AtomicFile> AtomicFile::Begin(std::string_view target) {
  lastFailure.reset();
  const std::string name = BaseName(target);
  if (name.empty() || name == "." || name == "..") {
    lastFailure = FileFailure{EISDIR, std::string(target)};
    return std::nullopt;
  }
  // A device or a pipe (a terminal, a printer port, standard output) cannot be renamed over: the bytes go straight
  // into it, and a failure to take them (a full device) fails the save as on a disk. Other kinds of special file
  // are no target.
  struct stat info {};
  if (::stat(std::string(target).c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
      lastFailure = FileFailure{EINVAL, std::string(target)};
      return std::nullopt;
    }
    const int fd = ::open(std::string(target).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      lastFailure = FileFailure{errno, std::string(target)};
      return std::nullopt;
    }
    return AtomicFile(std::string(target), std::string(), fd, -1, Kind::Direct);
  }
  // A file without a name: nothing to remove whatever ends the process. File systems without them get a hidden
  // file beside the target.
  if (CanLinkUnnamedFiles()) {
    const std::string directory = shPathDirectory(target);
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      return AtomicFile(std::string(target), std::string(), fd, -1, Kind::Unnamed);
    }
  }
  std::string temporary = HiddenName(target, false);
  int fd = -1;
  int made = 0;
  int pending = -1;
  {
    const SignalsHeld held;
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    made = errno;
    pending = fd >= 0 ? RegisterPendingFile(temporary) : -1;
  }
  if (fd < 0) {
    lastFailure = FileFailure{made, std::string(target)};
    return std::nullopt;
  }
  return AtomicFile(std::string(target), std::move(temporary), fd, pending, Kind::Named);
}

void DeferSaves(std::string_view target) {
  deferred.target = target;
}

bool PlaceDeferredSaves(bool place) {
  std::vector<AtomicFile> kept = std::exchange(deferred.kept, {});
  bool placed = true;
  for (AtomicFile& save : kept) {
    if (place) {
      placed = save.PutInPlace() && placed;
    } else {
      save.Abandon();
    }
  }
  return placed;
}

std::optional<FileFailure> LastFileFailure() {
  return lastFailure;
}

void NoteFileFailure(int code, std::string_view file) {
  lastFailure = FileFailure{code, std::string(file)};
}

void AtomicFile::Failed(int code) {
  failed_ = true;
  lastFailure = FileFailure{code, target_};
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)),
      pending_(std::exchange(other.pending_, -1)),
      unnamed_(other.unnamed_),
      direct_(other.direct_),
      failed_(other.failed_),
      written_(other.written_),
      started_(other.started_),
      flushed_(other.flushed_),
      flushing_(std::move(other.flushing_)) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
    fd_ = std::exchange(other.fd_, -1);
    pending_ = std::exchange(other.pending_, -1);
    unnamed_ = other.unnamed_;
    direct_ = other.direct_;
    failed_ = other.failed_;
    written_ = other.written_;
    started_ = other.started_;
    flushed_ = other.flushed_;
    flushing_ = std::move(other.flushing_);
  }
  return *this;
}

AtomicFile::~AtomicFile() {
  Abandon();
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) {
    return false;
  }
  // The disk is given each megabyte as it comes, without waiting for it, so that the flush of Commit waits only for
  // the last of them: a file written while it is made (a web page) is mostly on the disk by its end, and a large
  // piece goes a megabyte at a time, the disk writing each while the next is copied. A failure here shows again at
  // that flush.
  constexpr std::size_t kStartEvery = 1u << 20;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, kStartEvery);
    if (!PutAll(piece, std::nullopt, written_)) {
      return false;
    }
    bytes.remove_prefix(piece.size());
    if (written_ - started_ >= kStartEvery) {
      ::sync_file_range(fd_, static_cast<off64_t>(started_), static_cast<off64_t>(written_ - started_),
                        SYNC_FILE_RANGE_WRITE);
      started_ = written_;
    }
    // The disk's own cache too takes long to empty at Commit when it holds much: it is flushed every stretch.
    constexpr std::uint64_t kFlushEvery = std::uint64_t{16} << 20;
    if (!direct_ && written_ - flushed_ >= kFlushEvery) StartFlush();
  }
  return true;
}

void AtomicFile::StartFlush() {
  if (flushing_.valid() && flushing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  if (!AwaitFlush()) return;
  const int fd = fd_;
  try {
    flushing_ = std::async(std::launch::async, [fd] { return ::fdatasync(fd) == 0 ? 0 : errno; });
    flushed_ = written_;
  } catch (const std::system_error&) {
    // No thread to be had: Commit flushes it all.
  }
}

bool AtomicFile::AwaitFlush() {
  if (!flushing_.valid()) return true;
  const int code = flushing_.get();
  if (code == 0) return true;
  Failed(code);
  return false;
}

bool AtomicFile::PutAll(std::string_view bytes, std::optional<std::uint64_t> at, std::uint64_t& counted) {
  std::uint64_t put = 0;
  while (put < bytes.size()) {
    const std::size_t room = TakeWriteRoom(bytes.size() - put);
    const char* from = bytes.data() + put;
    const ssize_t n = room == 0 ? -1
                      : at      ? ::pwrite(fd_, from, room, static_cast<off_t>(*at + put))
                                : ::write(fd_, from, room);
    if (n < 0 && room != 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      // No room, or a write that took nothing, is a full disk.
      Failed(n < 0 && room != 0 ? errno : ENOSPC);
      return false;
    }
    put += static_cast<std::uint64_t>(n);
    counted += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool AtomicFile::WriteAt(std::string_view bytes, std::uint64_t offset) {
  std::uint64_t put = 0;
  return PutAll(bytes, offset, put);
}

bool AtomicFile::ReadAt(char* into, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pread(fd_, into, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      Failed(n < 0 ? errno : EIO);
      return false;
    }
    into += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool AtomicFile::Splice(std::uint64_t from, std::uint64_t to, std::string_view bytes) {
  if (fd_ < 0 || failed_ || !AwaitFlush()) {
    return false;
  }
  if (direct_ || from > to || to > written_) {
    Failed(EINVAL);
    return false;
  }
  const std::uint64_t tail = written_ - to;
  const std::uint64_t moved = from + bytes.size();  // where the tail goes
  const std::uint64_t end = moved + tail;
  // The tail moves in pieces, from its far end when it moves towards the end of the file, so that no byte is
  // overwritten before it is read.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(tail, kPiece)), '\0');
  // Each piece moved goes to the disk at once, without waiting for it, as the bytes of Write do.
  const auto move = [&](std::uint64_t at) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, tail - at));
    if (!ReadAt(buffer.data(), size, to + at) || !WriteAt(std::string_view(buffer.data(), size), moved + at)) {
      return false;
    }
    ::sync_file_range(fd_, static_cast<off64_t>(moved + at), static_cast<off64_t>(size), SYNC_FILE_RANGE_WRITE);
    return true;
  };
  if (moved > to) {
    for (std::uint64_t at = tail - tail % kPiece;; at -= kPiece) {
      if (at < tail && !move(at)) return false;
      if (at == 0) break;
    }
  } else if (moved < to) {
    for (std::uint64_t at = 0; at < tail; at += kPiece) {
      if (!move(at)) return false;
    }
    if (::ftruncate(fd_, static_cast<off_t>(end)) != 0) {
      Failed(errno);
      return false;
    }
  }
  if (!WriteAt(bytes, from) || ::lseek(fd_, static_cast<off_t>(end), SEEK_SET) < 0) {
    if (!failed_) Failed(errno);
    return false;
  }
  written_ = end;
  ::sync_file_range(fd_, static_cast<off64_t>(from), static_cast<off64_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
  started_ = written_;
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0 || failed_ || !AwaitFlush()) {
    Abandon();
    return false;
  }
  if (direct_) {
    // Written straight into a device or pipe: it has taken the bytes once they are written.
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0 && errno != EINTR) {
      Failed(errno);
      return false;
    }
    return true;
  }
  struct stat old {};
  const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  int code = 0;
  const auto check = [&code](int result) {
    if (result != 0 && code == 0) code = errno;
  };
  check(::fchmod(fd_, mode));
  check(::fsync(fd_));
  // An unnamed file is reached through its descriptor until it is linked.
  if (!unnamed_) {
    check(::close(fd_));
    fd_ = -1;
  }
  if (code != 0) {
    Failed(code);
    Abandon();
    return false;
  }
  if (!deferred.target.empty() && deferred.target == target_) {
    // What would refuse the file later refuses it now: a folder in the way.
    struct stat existing {};
    if (::lstat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
      Failed(EISDIR);
      Abandon();
      return false;
    }
    deferred.kept.push_back(std::move(*this));
    return true;
  }
  return PutInPlace();
}

bool AtomicFile::PutInPlace() {
  int code = 0;
  if (unnamed_) {
    code = LinkInPlace();
  } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    code = errno;
  }
  if (code != 0) {
    Failed(code);
    Abandon();
    return false;
  }
  temporary_.clear();
  ReleasePendingFile(std::exchange(pending_, -1));
  SyncDirectory(shPathDirectory(target_));
  return true;
}

int AtomicFile::LinkInPlace() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  struct stat existing {};
  if (::lstat(target_.c_str(), &existing) != 0 && errno == ENOENT) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      ::close(std::exchange(fd_, -1));
      unnamed_ = false;
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
  }
  // Over an existing file (or link): under a hidden name beside it, renamed over it; a failure removes the name.
  constexpr int kTries = 100;
  for (int i = 0; i < kTries; ++i) {
    std::string hidden = HiddenName(target_, true);
    int linked = -1;
    int error = 0;
    {
      const SignalsHeld held;
      linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW);
      error = errno;
      if (linked == 0) pending_ = RegisterPendingFile(hidden);
    }
    if (linked != 0) {
      if (error == EEXIST) continue;
      return error;
    }
    temporary_ = std::move(hidden);
    ::close(std::exchange(fd_, -1));
    unnamed_ = false;
    return ::rename(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
  }
  return EEXIST;
}

void AtomicFile::Abandon() {
  if (flushing_.valid()) flushing_.wait();
  flushing_ = {};
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
  }
  temporary_.clear();
  ReleasePendingFile(std::exchange(pending_, -1));
}

bool WriteFileAtomically(std::string_view target, std::string_view bytes) {
  auto file = AtomicFile::Begin(target);
  return file && file->Write(bytes) && file->Commit();
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::string content;
  // A regular file is read into room for its size at once; the read still goes on to the end, wherever that is.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    content.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) {
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

}  // namespace rp::runtime
