#pragma once
// A directory of the process's own (mode 0700, a name nobody can guess) for the intermediate files of printing,
// removed with everything in it when its owner goes.
// TODO: use runtime/files/temp_file.h (TempDirectory) when it is on main, and drop this.

#include <optional>
#include <string>
#include <string_view>

namespace rp::platform {

class PrivateDirectory {
 public:
  // Creates "<prefix>XXXXXX" under $TMPDIR (or /tmp); nothing on failure.
  static std::optional<PrivateDirectory> Create(std::string_view prefix);
  PrivateDirectory(PrivateDirectory&& other) noexcept;
  PrivateDirectory& operator=(PrivateDirectory&& other) noexcept;
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  ~PrivateDirectory();

  const std::string& Path() const { return path_; }
  // `name` inside the directory.
  std::string File(std::string_view name) const;
  // Removes the directory and its files now; later calls do nothing.
  void Remove();

 private:
  explicit PrivateDirectory(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace rp::platform
