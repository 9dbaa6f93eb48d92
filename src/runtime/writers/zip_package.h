#pragma once
// Zip packages written by minizip: entries one after the other, each deflated, in a file that is complete only
// once Close succeeds.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rp::runtime {

class ZipPackage {
 public:
  // Creates the package file `path`; nothing when it cannot be made.
  static std::optional<ZipPackage> Create(const std::string& path);
  ZipPackage(ZipPackage&& other) noexcept : zip_(std::exchange(other.zip_, nullptr)) {}
  ZipPackage& operator=(ZipPackage&&) = delete;
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;
  // A package that was not closed is closed as it stands.
  ~ZipPackage();

  // Starts the entry `name`, ending the one before; `large` gives it the 64-bit sizes of entries over 4 GiB.
  bool BeginEntry(const std::string& name, bool large = false);
  bool Write(std::string_view bytes);
  // Ends the open entry and writes the directory; false when anything failed. Later calls fail.
  bool Close();

  // A whole entry at once.
  bool Entry(const std::string& name, std::string_view bytes) { return BeginEntry(name) && Write(bytes); }

 private:
  explicit ZipPackage(void* zip) : zip_(zip) {}
  void* zip_;
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace rp::runtime
