#include "runtime/files/held_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

#include "runtime/files/file.h"
#include "runtime/files/temp_file.h"

namespace rp::runtime {
namespace {

// Both outlive every static owner of a held file: they are never destroyed.
std::mutex& FolderLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::weak_ptr<TempDirectory>& CurrentFolder() {
  static auto* folder = new std::weak_ptr<TempDirectory>;
  return *folder;
}

// The private folder, made when no held file keeps one; null when it cannot be made.
std::shared_ptr<TempDirectory> Folder() {
  const std::lock_guard guard(FolderLock());
  if (std::shared_ptr<TempDirectory> folder = CurrentFolder().lock()) return folder;
  std::optional<TempDirectory> made = TempDirectory::Create("rp-items-");
  if (!made) return nullptr;
  auto folder = std::make_shared<TempDirectory>(std::move(*made));
  CurrentFolder() = folder;
  return folder;
}

// FNV-1a over the bytes: tells a file that was changed behind our back from the one written.
std::uint64_t Digest(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

HeldFile::HeldFile(std::shared_ptr<TempDirectory> folder, std::string path, std::size_t size, std::uint64_t digest)
    : folder_(std::move(folder)), path_(std::move(path)), size_(size), digest_(digest) {}

std::shared_ptr<const HeldFile> HeldFile::Write(std::span<const std::uint8_t> bytes) {
  std::shared_ptr<TempDirectory> folder = Folder();
  if (folder == nullptr) return nullptr;
  std::string path = folder->Path() + "/itemXXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  const bool written = shWriteWhole(fd, bytes);
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    return nullptr;
  }
  return std::shared_ptr<const HeldFile>(new HeldFile(std::move(folder), std::move(path), bytes.size(), Digest(bytes)));
}

HeldFile::~HeldFile() {
  ::unlink(path_.c_str());
  // The folder goes with the last file that holds it; the lock keeps a new file from taking it meanwhile.
  const std::lock_guard guard(FolderLock());
  folder_.reset();
}

std::optional<std::vector<std::uint8_t>> HeldFile::Read() const {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::vector<std::uint8_t> bytes;
  bool whole =
      ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) == size_;
  if (whole) {
    bytes.resize(size_);
    std::size_t done = 0;
    while (done < size_) {
      const ssize_t got = ::read(fd, bytes.data() + done, size_ - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    whole = done == size_;
  }
  ::close(fd);
  if (!whole || Digest(bytes) != digest_) return std::nullopt;
  return bytes;
}

std::string HeldFile::FolderPath() {
  const std::lock_guard guard(FolderLock());
  const std::shared_ptr<TempDirectory> folder = CurrentFolder().lock();
  return folder != nullptr ? folder->Path() : std::string();
}

}  // namespace rp::runtime
