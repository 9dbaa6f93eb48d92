#pragma once
// SpoolFile: bytes that a long output sets aside until it is assembled, kept in an anonymous temporary file in place
// of memory. The file goes when its owner does, even if the process dies first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/temp_file.h"

namespace rp::runtime {

class SpoolFile {
 public:
  // Nothing when no temporary file can be made.
  static std::optional<SpoolFile> Create();

  // The bytes appended so far.
  std::uint64_t Size() const { return size_; }
  // Appends the bytes at the end. False when they could not all be written.
  bool Append(std::string_view bytes);
  // Replaces `into` by the `length` bytes at `offset`. False when they cannot all be read.
  bool Read(std::uint64_t offset, std::size_t length, std::string& into) const;

 protected:
  explicit SpoolFile(TempFile file) : file_(std::move(file)) {}

 private:
  TempFile file_;
  std::uint64_t size_ = 0;
};

}  // namespace rp::runtime
