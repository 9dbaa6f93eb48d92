/*
 * Gathers small writes into larger pieces on their way to an AtomicFile. Text and records collect
 * in buffers of their own and pass down to a ByteOutput, so a text must be flushed before its
 * ByteOutput commits. A failed write sticks: later bytes are dropped and Commit returns false
 * without renaming.
 */
#include "runtime/writers/byte_output.h"

#include "runtime/writers/little_endian.h"

namespace rp::runtime {

namespace {
constexpr std::size_t kByteChunk = 64 * 1024;
}  // namespace

std::optional<ByteOutput> ByteOutput::Begin(std::string_view target) {
  std::optional<AtomicFile> file = AtomicFile::Begin(target);
  if (!file) {
    return std::nullopt;
  }
  return ByteOutput(std::move(*file));
}

bool ByteOutput::Write(std::string_view bytes) {
  // Only an empty buffer may be bypassed, or the large piece would overtake bytes written earlier.
  if (buffer_.empty() && bytes.size() >= kByteChunk) {
    // A large piece goes to the file as it stands.
    if (!failed_ && !file_.Write(bytes)) {
      failed_ = true;
    }
    return !failed_;
  }
  buffer_.append(bytes);
  return buffer_.size() < kByteChunk ? !failed_ : Flush();
}

bool ByteOutput::Flush() {
  if (!failed_ && !buffer_.empty() && !file_.Write(buffer_)) {
    failed_ = true;
  }
  // Cleared after a failure too, so a failed output does not keep growing.
  buffer_.clear();
  return !failed_;
}

bool ByteOutput::Commit() {
  return Flush() && file_.Commit();
}

TextOutput::TextOutput(ByteOutput& bytes, TextEncoding encoding) : bytes_(bytes), encoding_(encoding) {
  if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
    ok_ = bytes_.Write(ByteOrderMark(encoding));
  }
}

bool TextOutput::Flush() {
  if (ok_ && !buffer_.empty()) {
    if (encoding_ == TextEncoding::Utf8) {
      encoded_.clear();
      AppendUtf8(encoded_, buffer_);
      ok_ = bytes_.Write(encoded_);
    } else {
      ok_ = bytes_.Write(EncodeText(buffer_, encoding_));
    }
  }
  buffer_.clear();
  return ok_;
}

void RecordOutput::Record(std::uint16_t type, std::string_view data) {
  AppendRecord(out_, type, data);
}

bool RecordOutput::Drain() {
  const bool ok = bytes_.Write(out_);
  out_.clear();
  return ok;
}

bool RecordOutput::Finish(std::uint16_t endRecord) {
  // Joins the gathered records before the drain, so it goes out last.
  Record(endRecord, {});
  return Drain() && bytes_.Commit();
}

}  // namespace rp::runtime
