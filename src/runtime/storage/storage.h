#pragma once
// Structured storage: a tree of named storages that hold named streams of bytes. The tree lives in memory; its
// root is backed by one of the forms a report file takes on disk, or by nothing (a memory image):
//
// - the flat form (flat_form.h): the engine's own byte-by-byte layout of the tree;
// - the compound-file form (compound_file.h): a standard compound document;
// - memory: the tree turns into a flat image in a block of bytes (storage_files.h).
//
// Opening a file reads the whole tree into memory and closes the file; Commit writes the whole tree again from the
// start of a fresh file beside the target, which replaces the target only when everything was written. So the load
// and save code works on one interface whatever the form, and a failed Commit leaves the old file whole.
//
// Names are compared exactly (case-sensitive, unit by unit). No two streams and no two sub-storages of one storage
// share a name; creating an element under a name that exists replaces it, and the new one goes to the end of the
// list. Elements are shared: a caller that still holds a replaced element keeps it, detached from the tree.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rp::runtime {

// Results of the storage operations, in the codes that storage callers test.
using StgResult = std::uint32_t;
inline constexpr StgResult kStgOk = 0;
inline constexpr StgResult kStgFalse = 1;  // the byte store could not grow; nothing was written
inline constexpr StgResult kStgFail = 0x80004005;
inline constexpr StgResult kStgNotImplemented = 0x80004001;
inline constexpr StgResult kStgInvalidArgument = 0x80070057;
inline constexpr StgResult kStgInvalidFunction = 0x80030001;
inline constexpr StgResult kStgFileNotFound = 0x80030002;
inline constexpr StgResult kStgInvalidPointer = 0x80030009;
inline constexpr StgResult kStgInvalidParameter = 0x80030057;
inline constexpr StgResult kStgInvalidName = 0x800300FC;

inline bool StgSucceeded(StgResult result) {
  return (result & 0x80000000u) == 0;
}

// What backs a root: its type word in the flat form is 1 for a file and 3 for memory.
enum class StorageForm : std::uint8_t { FlatFile, CompoundFile, Memory };

class RPStorage;

class RPStream {
 public:
  explicit RPStream(std::u16string name) : name_(std::move(name)) {}
  RPStream(const RPStream&) = delete;
  RPStream& operator=(const RPStream&) = delete;

  const std::u16string& Name() const { return name_; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(Bytes().size()); }
  std::span<const std::uint8_t> Bytes() const {
    return shared_ != nullptr ? view_ : std::span<const std::uint8_t>(bytes_);
  }

  // Copies min(count, size - position) bytes from the read position and moves it on; `read` (when given) receives
  // the number. At or beyond the end: 0 bytes and kStgOk. A null buffer is kStgInvalidPointer.
  StgResult Read(void* buffer, std::uint32_t count, std::uint32_t* read);
  // Appends the bytes at the end, whatever the read position; `written` (when given) receives the count. kStgFalse,
  // with nothing written, when the stream would pass 4 GiB or memory runs out.
  StgResult Write(const void* data, std::uint32_t count, std::uint32_t* written);
  // Write for a whole block that the caller gives up: the same result, without a copy when the stream is empty.
  StgResult Append(std::vector<std::uint8_t>&& bytes);
  // The data becomes `size` bytes long (new bytes are zero); the read position is kept within it.
  StgResult SetSize(std::uint64_t size);
  // Hands the first min(count, size) bytes to `target`'s Write.
  StgResult CopyTo(RPStream& target, std::uint64_t count, std::uint64_t* read, std::uint64_t* written) const;
  // Read position back to 0 (opening a stream does this).
  void Rewind() { position_ = 0; }
  // Takes over a whole byte block (the readers of the file forms).
  void Assign(std::vector<std::uint8_t> bytes) {
    bytes_ = std::move(bytes);
    shared_.reset();
    view_ = {};
    position_ = 0;
  }
  // Holds `bytes`, a stretch of a block that `owner` keeps (a whole file read at once), in place of a copy of its
  // own: the stream copies them only when it is changed.
  void Share(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes) {
    bytes_.clear();
    shared_ = std::move(owner);
    view_ = bytes;
    position_ = 0;
  }
  // Hands the whole byte block over, leaving the stream empty.
  std::vector<std::uint8_t> TakeBytes() {
    Own();
    position_ = 0;
    return std::exchange(bytes_, {});
  }

 private:
  // Makes shared bytes the stream's own, before they change.
  void Own();
  std::u16string name_;
  std::vector<std::uint8_t> bytes_;
  std::shared_ptr<const void> shared_;  // while set, the bytes are `view_`, which it keeps
  std::span<const std::uint8_t> view_;
  std::uint32_t position_ = 0;
};

class RPStorage {
 public:
  // A root of the given form; `name` is its file path (UTF-8 in the form names) or its label.
  static std::shared_ptr<RPStorage> NewRoot(std::u16string name, StorageForm form);
  explicit RPStorage(std::u16string name) : name_(std::move(name)) {}
  RPStorage(const RPStorage&) = delete;
  RPStorage& operator=(const RPStorage&) = delete;

  const std::u16string& Name() const { return name_; }
  bool IsRoot() const { return isRoot_; }
  StorageForm Form() const { return form_; }
  // The form the next Commit writes (a root opened from one form may be committed as another).
  void SetForm(StorageForm form) { form_ = form; }

  // A new empty stream (replacing one of that name). An empty name is kStgInvalidParameter.
  StgResult CreateStream(std::u16string_view name, std::shared_ptr<RPStream>& out);
  // The stream of that name with its read position at 0; kStgFileNotFound when there is none.
  StgResult OpenStream(std::u16string_view name, std::shared_ptr<RPStream>& out) const;
  // A new empty sub-storage (replacing one of that name, with everything below it). An empty name is
  // kStgInvalidName.
  StgResult CreateStorage(std::u16string_view name, std::shared_ptr<RPStorage>& out);
  StgResult OpenStorage(std::u16string_view name, std::shared_ptr<RPStorage>& out) const;
  // Copies every stream, then every sub-storage with its subtree, into `destination` (creating or replacing each).
  // Copying into itself is kStgFail.
  StgResult CopyTo(RPStorage& destination) const;
  // Roots backed by a file: writes the whole tree in the root's form over the file named by the root, from its
  // start. kStgFail for a child, or when the file cannot be written whole (the old file then stays as it was);
  // kStgNotImplemented for a memory root.
  StgResult Commit();

  // The elements in list order (creation order, a replaced element at the end).
  const std::vector<std::shared_ptr<RPStream>>& Streams() const { return streams_; }
  const std::vector<std::shared_ptr<RPStorage>>& Storages() const { return storages_; }

  // Adds an element read from a file: false when the name is taken (a damaged file).
  bool AdoptStream(std::shared_ptr<RPStream> stream);
  bool AdoptStorage(std::shared_ptr<RPStorage> storage);
  // Drops every element.
  void Clear();

 private:
  std::u16string name_;
  bool isRoot_ = false;
  StorageForm form_ = StorageForm::Memory;
  std::vector<std::shared_ptr<RPStream>> streams_;
  std::vector<std::shared_ptr<RPStorage>> storages_;
  std::unordered_map<std::u16string, std::shared_ptr<RPStream>> streamIndex_;
  std::unordered_map<std::u16string, std::shared_ptr<RPStorage>> storageIndex_;
};

}  // namespace rp::runtime
