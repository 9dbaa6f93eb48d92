#pragma once
// Documents kept on disk while something holds them: each in a private file (mode 0600) of the process's private
// folder (mode 0700, "rp-items-XXXXXX" in the temporary root), which every held file shares and which goes with the
// last of them. A file is written once, whole, and removed when its holder lets it go; no descriptor stays open.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rp::runtime {

class TempDirectory;

class HeldFile {
 public:
  // Writes `bytes` into a new file of the private folder; null when the file cannot be made or written whole.
  static std::shared_ptr<const HeldFile> Write(std::span<const std::uint8_t> bytes);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // What the file holds; nothing when it is gone, cannot be read, or no longer holds what was written.
  std::optional<std::vector<std::uint8_t>> Read() const;
  const std::string& Path() const { return path_; }
  std::size_t Size() const { return size_; }

  // The private folder while any file is held; empty otherwise.
  static std::string FolderPath();

 private:
  HeldFile(std::shared_ptr<TempDirectory> folder, std::string path, std::size_t size, std::uint64_t digest);
  std::shared_ptr<TempDirectory> folder_;
  std::string path_;
  std::size_t size_ = 0;
  std::uint64_t digest_ = 0;
};

}  // namespace rp::runtime
