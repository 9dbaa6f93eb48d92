/*
 * Makes a private directory with mkdtemp and ties its life to one object: moving hands the path
 * on, and destruction or Remove deletes the entries and then the directory. An empty path means
 * that nothing is owned.
 */
#include "platform/print/private_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace rp::platform {

std::optional<PrivateDirectory> PrivateDirectory::Create(std::string_view prefix) {
  const char* root = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset.
  std::string path = root != nullptr && root[0] != '\0' ? root : "/tmp";
  path += '/';
  path += prefix;
  path += "XXXXXX";
  // mkdtemp writes the final name over the six X in place, so path holds the real directory
  // afterwards.
  if (::mkdtemp(path.data()) == nullptr) {
    return std::nullopt;
  }
  return PrivateDirectory(std::move(path));
}

PrivateDirectory::PrivateDirectory(PrivateDirectory&& other) noexcept : path_(std::exchange(other.path_, {})) {}

PrivateDirectory& PrivateDirectory::operator=(PrivateDirectory&& other) noexcept {
  if (this != &other) {
    // The directory held so far goes first, or its path would be lost and it would stay on disk.
    Remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

PrivateDirectory::~PrivateDirectory() {
  Remove();
}

std::string PrivateDirectory::File(std::string_view name) const {
  std::string file = path_;
  file += '/';
  file += name;
  return file;
}

void PrivateDirectory::Remove() {
  if (path_.empty()) {
    return;
  }
  // Only this process writes here, and only plain files: remove the entries (links are removed, not followed).
  if (DIR* directory = ::opendir(path_.c_str())) {
    // Names are gathered before the first unlink, so the directory doesn't change while readdir
    // walks it.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") {
        names.emplace_back(name);
      }
    }
    ::closedir(directory);
    for (const std::string& name : names) {
      ::unlink(File(name).c_str());
    }
  }
  ::rmdir(path_.c_str());
  path_.clear();
}

}  // namespace rp::platform
