/*
 * Makes uniquely named files and directories and ties each to an owner object that removes it. The
 * named kinds go through MadeAndPending, which creates and records under one signal mask; the
 * owner then holds the path and the slot together. An empty path or a -1 means there is nothing
 * left to give up, which is how moved-from and removed objects pass through Remove without effect.
 * Removal from disk comes before the slot's release, so a signal between the two still finds the
 * entry recorded.
 */
#include "runtime/files/temp_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <utility>

#include "runtime/files/pending_files.h"

namespace rp::runtime {
namespace {

// Makes a file or directory by `make` and records it among the pending files, with every signal held in between: a
// signal that comes meanwhile finds it recorded. Answers make's answer and the slot (-1 when not made).
template <class Make>
auto MadeAndPending(const std::string& path, bool directory, Make&& make) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // Only the calling thread's mask changes; the old one is kept in `before`, so signals that the
  // caller had already blocked stay blocked afterwards.
  pthread_sigmask(SIG_BLOCK, &all, &before);
  const auto made = make();
  const bool ok = [&] {
    // mkdtemp answers a pointer and mkostemp a descriptor, so success is tested by the type of the
    // answer.
    if constexpr (std::is_pointer_v<decltype(made)>) {
      return made != nullptr;
    } else {
      return made >= 0;
    }
  }();
  const int error = errno;
  // `path` refers to the string that make has just filled in, so it must be read after the call:
  // "/tmp/rpXXXXXX" has its real ending by now. The slot can be -1 for a file that was made, when
  // the table is full.
  const int pending = !ok ? -1 : directory ? RegisterPendingDirectory(path) : RegisterPendingFile(path);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // Restored so that the caller sees the errno of make, not of the calls after it.
  errno = error;
  return std::pair{made, pending};
}

std::string Template(std::string_view prefix, std::string_view directory) {
  std::string path = directory.empty() ? TemporaryDirectoryRoot() : std::string(directory);
  // "/tmp" and "/tmp/" both give "/tmp/rpXXXXXX" for the prefix "rp".
  if (path.empty() || path.back() != '/') {
    path.push_back('/');
  }
  path.append(prefix);
  path.append("XXXXXX");
  return path;
}

}  // namespace

std::string TemporaryDirectoryRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp");
}

std::pair<int, int> CreatePendingFile(std::string& pattern) {
  return MadeAndPending(pattern, false, [&] { return ::mkostemp(pattern.data(), O_CLOEXEC); });
}

std::optional<TempFile> TempFile::Create(std::string_view prefix, std::string_view directory) {
  std::string path = Template(prefix, directory);
  const auto [fd, pending] = CreatePendingFile(path);
  if (fd < 0) {
    return std::nullopt;
  }
  return TempFile(std::move(path), fd, pending);
}

std::optional<TempFile> TempFile::CreateAnonymous(std::string_view directory) {
  const std::string dir = directory.empty() ? TemporaryDirectoryRoot() : std::string(directory);
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // File systems without unnamed files: a named one, unlinked at once.
    auto named = Create("rp", dir);
    if (!named) {
      return std::nullopt;
    }
    ::unlink(named->path_.c_str());
    // Cleared so that Remove does not unlink this name later, when another file may bear it.
    named->path_.clear();
    ReleasePendingFile(std::exchange(named->pending_, -1));
    return named;
  }
  return TempFile(std::string(), fd, -1);
}

// Exchanged rather than just moved: `other` must end with an empty path and -1, or its destructor
// would close and remove what now belongs here.
TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      fd_(std::exchange(other.fd_, -1)),
      pending_(std::exchange(other.pending_, -1)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    // The file held so far goes first; overwriting the members would leak its descriptor and leave
    // it on disk.
    Remove();
    path_ = std::exchange(other.path_, {});
    fd_ = std::exchange(other.fd_, -1);
    pending_ = std::exchange(other.pending_, -1);
  }
  return *this;
}

TempFile::~TempFile() {
  Remove();
}

void TempFile::Remove() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  if (!path_.empty()) {
    ::unlink(path_.c_str());
  }
  path_.clear();
  ReleasePendingFile(std::exchange(pending_, -1));
}

std::optional<TempDirectory> TempDirectory::Create(std::string_view prefix, std::string_view directory) {
  std::string path = Template(prefix, directory);
  const auto [made, pending] = MadeAndPending(path, true, [&] { return ::mkdtemp(path.data()); });
  if (made == nullptr) {
    return std::nullopt;
  }
  return TempDirectory(std::move(path), pending);
}

TempDirectory::TempDirectory(TempDirectory&& other) noexcept
    : path_(std::exchange(other.path_, {})), pending_(std::exchange(other.pending_, -1)) {}

TempDirectory& TempDirectory::operator=(TempDirectory&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, {});
    pending_ = std::exchange(other.pending_, -1);
  }
  return *this;
}

std::string TempDirectory::Keep() {
  // With the path emptied as well, the destructor finds nothing to remove.
  ReleasePendingFile(std::exchange(pending_, -1));
  return std::exchange(path_, {});
}

TempDirectory::~TempDirectory() {
  Remove();
}

void TempDirectory::Remove() {
  if (path_.empty()) {
    return;
  }
  // Takes the failure in place of an exception, as the destructor comes through here; the slot is
  // released even if something could not be removed.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
  ReleasePendingFile(std::exchange(pending_, -1));
}

}  // namespace rp::runtime
