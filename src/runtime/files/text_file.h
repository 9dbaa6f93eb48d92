#pragma once
// Text files: read in pieces as UTF-16 with the encoding found from the byte-order mark, written whole in one of
// the four encodings through a save beside the target.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/file.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime {

class TextFileReader {
 public:
  // Opens `path`. A byte-order mark decides the encoding (and is skipped); without one the first 64 KiB decide:
  // well-formed UTF-8 is read as UTF-8, anything else as `fallback`.
  bool Open(std::string_view path, TextEncoding fallback = TextEncoding::Ansi);
  bool IsOpen() const { return file_.IsOpen(); }
  TextEncoding Encoding() const { return decoder_.Encoding(); }

 private:
  friend int shReadTextChunk(TextFileReader&, std::u16string&, std::size_t);
  File file_;
  StreamingTextDecoder decoder_{TextEncoding::Ansi};
  std::string head_;     // bytes read to find the encoding, not yet decoded
  std::u16string text_;  // decoded, not yet handed out
  bool atEnd_ = false;
};

// Replaces `chunk` by the next piece of the file, at most `capacity` code units (a surrogate pair is never split
// unless `capacity` is 1). Answers the count, 0 at the end of the file, -1 when the reader is not open.
int shReadTextChunk(TextFileReader& reader, std::u16string& chunk, std::size_t capacity);

// Writes a text file in pieces, beside its target: the target is replaced only by Commit, so an abandoned or failed
// write leaves the old file whole. A surrogate pair split between two pieces is encoded as one character.
class TextFileWriter {
 public:
  // Starts the file, with the byte-order mark of `encoding` when `withMark` is set. False when it cannot be made.
  bool Open(std::string_view path, TextEncoding encoding, bool withMark = true);
  // False when the bytes could not all be written; the file is then spoilt and Commit fails.
  bool Write(std::u16string_view text);
  // The bytes written so far, the byte-order mark among them (a high surrogate that waits for its partner is not
  // yet written).
  std::uint64_t Written() const { return save_ ? save_->Size() : 0; }
  // Puts `text` in place of the bytes written from offset `from` to offset `to`, the bytes before and after them
  // kept: those after them move where they stand. False when that fails; the file is then spoilt.
  bool Replace(std::uint64_t from, std::uint64_t to, std::u16string_view text);
  // Whether Replace can work: not for a device or a pipe, which take the bytes as they come.
  bool CanReplace() const { return save_ && !save_->Direct(); }
  bool Commit();

 private:
  std::optional<AtomicFile> save_;
  TextEncoding encoding_ = TextEncoding::Utf8;
  char16_t pendingHigh_ = 0;
  std::string bytes_;  // the encoded text of a write, its room kept for the next
};

// Writes `text` as the whole content of `path` in `encoding`, with its byte-order mark when `withMark` is set (code
// page 1252 has none). False, with any old file whole, when the save fails.
bool shWriteTextToFile(std::string_view path, std::u16string_view text, TextEncoding encoding, bool withMark = true);

}  // namespace rp::runtime
