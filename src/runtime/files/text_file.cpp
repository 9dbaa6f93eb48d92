/*
 * Reads text files as UTF-16 chunks and writes them through a save that replaces the target on
 * commit. Opening a reader settles the encoding from the first bytes and keeps them undecoded;
 * chunk reads then decode them ahead of the rest of the file. Decoded text waits in the reader
 * until a caller's capacity takes it. A writer encodes each piece straight into its save and holds
 * back only a trailing high surrogate, so Commit must come last to flush it.
 */
#include "runtime/files/text_file.h"

#include <algorithm>

namespace rp::runtime {
namespace {

constexpr std::size_t kProbeBytes = 65536;

// The probe may end inside a UTF-8 sequence: it is still UTF-8 when only its last, incomplete sequence fails.
bool LooksLikeUtf8(std::string_view probe, bool complete) {
  if (IsValidUtf8(probe)) {
    return true;
  }
  if (complete) {
    return false;
  }
  // A UTF-8 sequence has at most four bytes, so a cut one leaves at most three at the end. A probe
  // ending in C3, the first byte of "é", passes once that byte is dropped.
  for (std::size_t cut = 1; cut <= 3 && cut <= probe.size(); ++cut) {
    if (IsValidUtf8(probe.substr(0, probe.size() - cut))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool TextFileReader::Open(std::string_view path, TextEncoding fallback) {
  *this = TextFileReader();
  if (!shFileOpen(file_, path)) {
    return false;
  }
  head_.resize(kProbeBytes);
  head_.resize(shFileRead(file_, head_.data(), head_.size()));
  // A read that fills less than the probe is taken as the whole file, so an incomplete last
  // sequence then counts against UTF-8.
  const bool complete = head_.size() < kProbeBytes;
  TextEncoding encoding = fallback;
  if (const auto mark = DetectByteOrderMark(head_)) {
    encoding = mark->encoding;
    head_.erase(0, mark->length);
  } else if (LooksLikeUtf8(head_, complete)) {
    encoding = TextEncoding::Utf8;
  }
  decoder_ = StreamingTextDecoder(encoding);
  return true;
}

int shReadTextChunk(TextFileReader& reader, std::u16string& chunk, std::size_t capacity) {
  chunk.clear();
  if (!reader.IsOpen() || capacity == 0) {
    return -1;
  }
  // The probe bytes were already taken from the file, so they must be decoded before any further
  // read, and only once.
  if (!reader.head_.empty()) {
    reader.decoder_.Feed(reader.head_, reader.text_);
    reader.head_.clear();
  }
  char buffer[16384];
  while (reader.text_.size() < capacity && !reader.atEnd_) {
    const std::size_t n = shFileRead(reader.file_, buffer, sizeof buffer);
    if (reader.file_.ReadFailed()) {
      return -1;
    }
    if (n == 0) {
      // Setting the flag keeps later calls from reading again or finishing the decoder twice; they
      // only hand out what is left in text_.
      reader.atEnd_ = true;
      reader.decoder_.Finish(reader.text_);
    } else {
      reader.decoder_.Feed(std::string_view(buffer, n), reader.text_);
    }
  }
  std::size_t take = std::min(capacity, reader.text_.size());
  // With capacity 4 and "abc" followed by a pair, take drops to 3 and the pair opens the next
  // chunk. A take of 1 is left alone, since answering 0 would mean the end of the file.
  if (take > 1 && take < reader.text_.size()) {
    const char16_t last = reader.text_[take - 1];
    if (last >= 0xD800 && last <= 0xDBFF) {
      --take;  // keep the pair together
    }
  }
  chunk.assign(reader.text_, 0, take);
  reader.text_.erase(0, take);
  return static_cast<int>(take);
}

bool TextFileWriter::Open(std::string_view path, TextEncoding encoding, bool withMark) {
  *this = TextFileWriter();
  save_ = AtomicFile::Begin(path);
  encoding_ = encoding;
  return save_ && (!withMark || save_->Write(ByteOrderMark(encoding)));
}

bool TextFileWriter::Write(std::u16string_view text) {
  if (!save_) {
    return false;
  }
  // Declared outside the branch because `text` may view it until the encoding below is done.
  std::u16string joined;
  if (pendingHigh_ != 0) {
    joined.push_back(pendingHigh_);
    joined.append(text);
    pendingHigh_ = 0;
    text = joined;
  }
  // A high surrogate at the end waits for its partner, so that the pair is encoded as one character.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
    pendingHigh_ = text.back();
    text.remove_suffix(1);
  }
  bytes_.clear();
  AppendEncodedText(bytes_, text, encoding_);
  return save_->Write(bytes_);
}

bool TextFileWriter::Replace(std::uint64_t from, std::uint64_t to, std::u16string_view text) {
  if (!save_) {
    return false;
  }
  bytes_.clear();
  AppendEncodedText(bytes_, text, encoding_);
  if (!save_->Splice(from, to, bytes_)) {
    // A spoilt save keeps nothing beside its target.
    save_->Abandon();
    return false;
  }
  return true;
}

bool TextFileWriter::Commit() {
  if (!save_) {
    return false;
  }
  if (pendingHigh_ != 0) {
    const char16_t lone = pendingHigh_;
    pendingHigh_ = 0;
    if (!save_->Write(EncodeText(std::u16string_view(&lone, 1), encoding_))) {
      return false;
    }
  }
  const bool ok = save_->Commit();
  // Dropping the save makes later calls to Write, Replace and Commit answer false until Open is
  // called again.
  save_.reset();
  return ok;
}

bool shWriteTextToFile(std::string_view path, std::u16string_view text, TextEncoding encoding, bool withMark) {
  auto save = AtomicFile::Begin(path);
  if (!save) {
    return false;
  }
  if (withMark && !save->Write(ByteOrderMark(encoding))) {
    return false;
  }
  return save->Write(EncodeText(text, encoding)) && save->Commit();
}

}  // namespace rp::runtime
