/*
 * Reads files through a plain descriptor and writes them through an atomic save, with a File
 * holding at most one of the two. Opening or creating refuses a File that already holds either, so
 * shFileClose must come between two uses. Only that call commits a save; destroying the File
 * instead abandons it.
 */
#include "runtime/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace rp::runtime {

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), readFailed_(other.readFailed_), save_(std::move(other.save_)) {
  // A moved-from optional still has a value, so without the reset `other` would go on reporting
  // itself open.
  other.save_.reset();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    readFailed_ = other.readFailed_;
    save_ = std::move(other.save_);
    other.save_.reset();
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool shFileOpen(File& file, std::string_view path) {
  if (file.IsOpen()) {
    return false;
  }
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat info {};
  // Opening a directory read-only succeeds, so it has to be turned away here, before the File
  // takes the descriptor.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  file.fd_ = fd;
  file.readFailed_ = false;
  return true;
}

bool shFileCreate(File& file, std::string_view path) {
  if (file.IsOpen()) {
    return false;
  }
  file.save_ = AtomicFile::Begin(path);
  return file.save_.has_value();
}

std::size_t shFileRead(File& file, void* buffer, std::size_t size) {
  if (file.fd_ < 0) {
    return 0;
  }
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  // One read may bring fewer bytes than asked: for 10 bytes, a read of 4 is followed by one for
  // the remaining 6.
  while (done < size) {
    const ssize_t n = ::read(file.fd_, out + done, size - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      file.readFailed_ = true;
    }
    if (n <= 0) {
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t shFileWrite(File& file, const void* data, std::size_t size) {
  if (!file.save_) {
    return 0;
  }
  // All or nothing: a write that fails midway reports 0, not the part that was taken.
  return file.save_->Write(std::string_view(static_cast<const char*>(data), size)) ? size : 0;
}

bool shFileClose(File& file) {
  if (file.fd_ >= 0) {
    const bool ok = ::close(file.fd_) == 0;
    file.fd_ = -1;
    return ok;
  }
  if (!file.save_) {
    return false;
  }
  const bool ok = file.save_->Commit();
  // Dropped even when Commit failed, which leaves the File free for another open or create.
  file.save_.reset();
  return ok;
}

bool shDeleteFile(std::string_view path) {
  struct stat info {};
  const std::string p(path);
  // lstat looks at a link itself, so a link to a directory is removed and the directory stays.
  if (::lstat(p.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    return false;
  }
  return ::unlink(p.c_str()) == 0;
}

std::string shPathDirectory(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    return {};
  }
  if (slash == 0) {
    return "/";
  }
  // Only the last slash counts: "a/b/" gives "a/b".
  return std::string(path.substr(0, slash));
}

bool shWriteWhole(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero bytes taken counts as failure, as retrying could loop forever.
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace rp::runtime
