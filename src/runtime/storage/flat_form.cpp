#include "runtime/storage/flat_form.h"

#include <cstring>
#include <string>

#include "runtime/files/text_encoding.h"

namespace rp::runtime {
namespace {

constexpr std::uint32_t kStorageType = 1;
constexpr std::uint32_t kMemoryRootType = 3;
constexpr std::uint32_t kUnicodeHeaderLength = 130;
constexpr std::uint32_t kAnsiHeaderLength = 65;
// The fewest bytes a storage entry can take: type, name length, a one-byte name, count.
constexpr std::size_t kSmallestEntry = 13;

// Hands the form to the sink: the entries' fields gathered in pieces, the stream data as it stands.
class Emitter {
 public:
  explicit Emitter(const FlatSink& sink) : sink_(sink) {}

  void U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) pending_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void Units(std::u16string_view text) {
    for (char16_t unit : text) {
      pending_.push_back(static_cast<std::uint8_t>(unit));
      pending_.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
  }
  void Name(std::u16string_view name) {
    U32(static_cast<std::uint32_t>(2 * (name.size() + 1)));
    Units(name);
    Units(std::u16string_view(u"\0", 1));
  }
  void Data(std::span<const std::uint8_t> bytes) {
    Flush();
    if (!bytes.empty()) ok_ = ok_ && sink_(bytes);
  }
  // False when the sink refused bytes.
  bool Finish() {
    Flush();
    return ok_;
  }

 private:
  void Flush() {
    if (!pending_.empty()) ok_ = ok_ && sink_(pending_);
    pending_.clear();
  }
  const FlatSink& sink_;
  std::vector<std::uint8_t> pending_;
  bool ok_ = true;
};

bool PutStorage(Emitter& out, const RPStorage& storage, std::uint32_t type, int depth) {
  if (depth > kFlatMaxDepth) return false;
  out.U32(type);
  out.Name(storage.Name());
  out.U32(static_cast<std::uint32_t>(storage.Storages().size()));
  for (const auto& stream : storage.Streams()) {
    out.U32(kFlatStreamTag);
    out.Name(stream->Name());
    out.U32(stream->Size());
    out.Data(stream->Bytes());
  }
  for (const auto& child : storage.Storages()) {
    if (!PutStorage(out, *child, kStorageType, depth + 1)) return false;
  }
  return true;
}

class FlatReader {
 public:
  FlatReader(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner)
      : bytes_(bytes), owner_(std::move(owner)) {}

  StgResult Read(RPStorage& root) {
    std::uint32_t headerLength = 0;
    if (!U32(headerLength)) return kStgFail;
    if (headerLength == kUnicodeHeaderLength) {
      if (Left() < headerLength) return kStgFail;
      for (std::size_t i = 0; i < kFlatIdentification.size(); ++i) {
        const char16_t unit = static_cast<char16_t>(bytes_[at_ + 2 * i] | (bytes_[at_ + 2 * i + 1] << 8));
        if (unit != kFlatIdentification[i]) return kStgFail;
      }
    } else if (headerLength == kAnsiHeaderLength) {
      ansi_ = true;
      if (Left() < headerLength) return kStgFail;
    } else {
      return kStgFail;
    }
    at_ += headerLength;
    std::uint32_t rootType = 0;
    std::u16string rootName;
    std::uint32_t count = 0;
    // The root entry's type and name are not used: the root keeps its own name.
    if (!U32(rootType) || !Name(rootName, true) || !Count(count)) return kStgFail;
    std::uint32_t tag = 0;
    if (!Body(root, count, 1, tag)) return kStgFail;
    return ended_ || tag == kFlatEndMarker ? kStgOk : kStgFail;
  }

 private:
  std::size_t Left() const { return bytes_.size() - at_; }

  bool U32(std::uint32_t& value) {
    if (Left() < 4) return false;
    value = static_cast<std::uint32_t>(bytes_[at_]) | static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
            static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }

  // A name: its byte length, then the text with its terminator and no other zero unit.
  bool Name(std::u16string& name, bool mayBeEmpty) {
    std::uint32_t length = 0;
    if (!U32(length) || length > Left()) return false;
    const std::uint8_t* text = bytes_.data() + at_;
    if (ansi_) {
      if (length < 1 || text[length - 1] != 0) return false;
      const std::string_view bytes(reinterpret_cast<const char*>(text), length - 1);
      if (bytes.find('\0') != std::string_view::npos) return false;
      name = Cp1252ToUtf16(bytes);
    } else {
      if (length < 2 || length % 2 != 0 || text[length - 2] != 0 || text[length - 1] != 0) return false;
      name.clear();
      for (std::uint32_t i = 0; i + 2 < length; i += 2) {
        const char16_t unit = static_cast<char16_t>(text[i] | (text[i + 1] << 8));
        if (unit == 0) return false;
        name.push_back(unit);
      }
    }
    at_ += length;
    return mayBeEmpty || !name.empty();
  }

  // A number of sub-storages: each needs an entry of its own in the bytes left.
  bool Count(std::uint32_t& count) {
    if (!U32(count) || count > Left() / kSmallestEntry) return false;
    pending_ += count;
    return true;
  }

  // Reads the streams and sub-storages of `storage` after its count; `tag` receives the word that follows its
  // subtree (the type of the next entry at an outer level), unless the end marker ended the whole read.
  bool Body(RPStorage& storage, std::uint32_t count, int depth, std::uint32_t& tag) {
    if (!U32(tag)) return false;
    while (tag == kFlatStreamTag) {
      std::u16string name;
      std::uint32_t size = 0;
      if (!Name(name, false) || !U32(size) || size > Left()) return false;
      auto stream = std::make_shared<RPStream>(std::move(name));
      if (owner_ != nullptr && depth == 1) {
        stream->Share(owner_, bytes_.subspan(at_, size));
      } else {
        stream->Assign(std::vector<std::uint8_t>(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                                 bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size)));
      }
      at_ += size;
      if (!storage.AdoptStream(std::move(stream)) || !U32(tag)) return false;
      if (tag == kFlatEndMarker) {
        // The last entry of the file: no storage that a count announced may be missing.
        ended_ = true;
        return pending_ == 0;
      }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      // The tag read last is this sub-storage's type; the end marker cannot be one.
      if (tag == kFlatEndMarker || depth >= kFlatMaxDepth) return false;
      --pending_;
      std::u16string name;
      std::uint32_t childCount = 0;
      if (!Name(name, false) || !Count(childCount)) return false;
      auto child = std::make_shared<RPStorage>(std::move(name));
      RPStorage& made = *child;
      if (!storage.AdoptStorage(std::move(child))) return false;
      if (!Body(made, childCount, depth + 1, tag)) return false;
      if (ended_) return true;
    }
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::shared_ptr<const void> owner_;  // what keeps `bytes_`, when the root's streams share them
  std::size_t at_ = 0;
  bool ansi_ = false;
  bool ended_ = false;
  std::uint64_t pending_ = 0;  // sub-storages announced by counts and not begun yet
};

}  // namespace

StgResult rpFlatWriteStorage(const RPStorage& root, const FlatSink& sink) {
  Emitter out(sink);
  out.U32(kUnicodeHeaderLength);
  out.Units(kFlatIdentification);
  if (!PutStorage(out, root, root.Form() == StorageForm::Memory ? kMemoryRootType : kStorageType, 1)) {
    return kStgFail;
  }
  out.U32(kFlatEndMarker);
  return out.Finish() ? kStgOk : kStgFail;
}

std::vector<std::uint8_t> rpFlatImage(const RPStorage& root) {
  std::vector<std::uint8_t> image;
  const StgResult written = rpFlatWriteStorage(root, [&image](std::span<const std::uint8_t> bytes) {
    image.insert(image.end(), bytes.begin(), bytes.end());
    return true;
  });
  if (written != kStgOk) image.clear();
  return image;
}

StgResult rpFlatReadStorage(RPStorage& root, std::span<const std::uint8_t> image, std::shared_ptr<const void> owner) {
  FlatReader reader(image, std::move(owner));
  const StgResult result = reader.Read(root);
  if (!StgSucceeded(result)) root.Clear();  // a damaged file leaves nothing behind
  return result;
}

}  // namespace rp::runtime
