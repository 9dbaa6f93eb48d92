#include "runtime/files/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace rp::runtime {
namespace {

std::string Template(std::string_view prefix, std::string_view directory) {
  std::string path = directory.empty() ? TemporaryDirectoryRoot() : std::string(directory);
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

std::optional<TempFile> TempFile::Create(std::string_view prefix, std::string_view directory) {
  std::string path = Template(prefix, directory);
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  return TempFile(std::move(path), fd);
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
    named->path_.clear();
    return named;
  }
  return TempFile(std::string(), fd);
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), fd_(std::exchange(other.fd_, -1)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, {});
    fd_ = std::exchange(other.fd_, -1);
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
}

std::optional<TempDirectory> TempDirectory::Create(std::string_view prefix, std::string_view directory) {
  std::string path = Template(prefix, directory);
  if (::mkdtemp(path.data()) == nullptr) {
    return std::nullopt;
  }
  return TempDirectory(std::move(path));
}

TempDirectory::TempDirectory(TempDirectory&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDirectory& TempDirectory::operator=(TempDirectory&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

TempDirectory::~TempDirectory() {
  Remove();
}

void TempDirectory::Remove() {
  if (path_.empty()) {
    return;
  }
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

}  // namespace rp::runtime
