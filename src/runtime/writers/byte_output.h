#pragma once
// The buffered output of the row writers: bytes, or UTF-16 text in an encoding, into an AtomicFile. Nothing reaches
// the target before Commit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime {

class ByteOutput {
 public:
  // Starts a save of `target`; nothing when the private file cannot be made.
  static std::optional<ByteOutput> Begin(std::string_view target);

  // Appends bytes; false once a write to the file has failed.
  bool Write(std::string_view bytes);
  // Writes the buffered bytes and renames the file over the target; false, with the target untouched, on failure.
  bool Commit();

 private:
  explicit ByteOutput(AtomicFile file) : file_(std::move(file)) {}
  bool Flush();
  AtomicFile file_;
  std::string buffer_;
  bool failed_ = false;
};

// The records of a binary worksheet (a 16-bit type, a 16-bit length, the data) gathered in memory and written to
// a ByteOutput in pieces.
class RecordOutput {
 public:
  explicit RecordOutput(ByteOutput bytes) : bytes_(std::move(bytes)) {}

  void Record(std::uint16_t type, std::string_view data);
  // Writes what is gathered once it passes 16 KiB; false once a write has failed.
  bool Flush() { return out_.size() < 16 * 1024 || Drain(); }
  // Writes what is gathered.
  bool Drain();
  // Appends the end record, writes the rest and renames the file over the target.
  bool Finish(std::uint16_t endRecord);

 private:
  ByteOutput bytes_;
  std::string out_;
};

// UTF-16 text encoded into a ByteOutput. UTF-16 files start with their byte-order mark; code page 1252 and UTF-8
// files have none.
class TextOutput {
 public:
  TextOutput(ByteOutput& bytes, TextEncoding encoding);

  void Write(std::u16string_view text) { buffer_.append(text); }
  void Write(char16_t c) { buffer_.push_back(c); }
  // Writes ASCII text.
  void WriteAscii(std::string_view text) { buffer_.append(text.begin(), text.end()); }
  // Encodes what is buffered once enough has gathered; false when the file refused it.
  bool FlushWhenFull() { return buffer_.size() < kChunk || Flush(); }
  bool Flush();

 private:
  static constexpr std::size_t kChunk = 32 * 1024;
  ByteOutput& bytes_;
  TextEncoding encoding_;
  std::u16string buffer_;
  std::string encoded_;  // the UTF-8 bytes of a flush, its room kept from one to the next
  bool ok_ = true;
};

}  // namespace rp::runtime
