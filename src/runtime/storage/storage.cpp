/*
 * Keeps a tree of named streams and sub-storages in memory and writes it out whole on Commit. Each
 * storage holds its elements twice, in a list that gives the order and in an index that finds them
 * by name, and whatever changes one must change the other. Reading moves a stream's position,
 * while writing always adds at the end. A stream may borrow its bytes from a block that someone
 * else keeps, so every change in place first makes them its own. Commit picks the writer by the
 * root's form and reduces its outcome to a result code.
 */
#include "runtime/storage/storage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "runtime/files/atomic_file.h"
#include "runtime/files/file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/compound_file.h"
#include "runtime/storage/flat_form.h"

namespace rp::runtime {

namespace {

// A new element of that name at the end of the list, in place of one of the same name.
template <class Element>
std::shared_ptr<Element> CreateIn(std::vector<std::shared_ptr<Element>>& list,
                                  std::unordered_map<std::u16string, std::shared_ptr<Element>>& index,
                                  std::u16string_view name) {
  // The key is a copy because `name` may view the name of the very element that is dropped below.
  // The list is purged before the index, since `found->second` is the pointer the list is searched
  // for and dies with the index entry.
  std::u16string key(name);
  if (auto found = index.find(key); found != index.end()) {
    std::erase(list, found->second);
    index.erase(found);
  }
  auto element = std::make_shared<Element>(key);
  list.push_back(element);
  index.emplace(std::move(key), element);
  return element;
}

// Clears `out` before looking, so after any failure the caller holds null and not an element from
// an earlier call.
template <class Element>
StgResult FindIn(const std::unordered_map<std::u16string, std::shared_ptr<Element>>& index, std::u16string_view name,
                 std::shared_ptr<Element>& out) {
  out.reset();
  if (name.empty()) return kStgInvalidParameter;
  const auto found = index.find(std::u16string(name));
  if (found == index.end()) return kStgFileNotFound;
  out = found->second;
  return kStgOk;
}

}  // namespace

// Copies the borrowed bytes before letting go of their owner, which may be the last thing keeping
// them alive. If the copy runs out of memory, the stream still borrows as before.
void RPStream::Own() {
  if (shared_ == nullptr) return;
  bytes_.assign(view_.begin(), view_.end());
  shared_.reset();
  view_ = {};
}

StgResult RPStream::Read(void* buffer, std::uint32_t count, std::uint32_t* read) {
  if (buffer == nullptr) return kStgInvalidPointer;
  const std::uint32_t size = Size();
  // Testing the position first keeps the unsigned subtraction from wrapping. With 10 bytes,
  // position 8 and count 5, 2 bytes move; the next call moves 0.
  const std::uint32_t moved = position_ >= size ? 0 : std::min(count, size - position_);
  if (moved > 0) std::memcpy(buffer, Bytes().data() + position_, moved);
  position_ += moved;
  if (read != nullptr) *read = moved;
  return kStgOk;
}

// `data` must not point into this stream's own bytes, because both Own and the insertion can
// release the memory it points to.
StgResult RPStream::Write(const void* data, std::uint32_t count, std::uint32_t* written) {
  if (written != nullptr) *written = 0;
  if (count == 0) return kStgOk;
  if (data == nullptr) return kStgInvalidPointer;
  // Compares with the room left because the sum could wrap: at size 0xFFFFFFF0 the room is 0xF, so
  // a count of 0x10 is refused.
  if (count > std::numeric_limits<std::uint32_t>::max() - Size()) return kStgFalse;
  try {
    Own();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + count);
  } catch (const std::bad_alloc&) {
    return kStgFalse;
  }
  if (written != nullptr) *written = count;
  return kStgOk;
}

// The block is moved from only when the stream is empty; otherwise Write copies it and the
// caller's vector keeps its contents. The limit is tested first so that the cast to 32 bits loses
// nothing.
StgResult RPStream::Append(std::vector<std::uint8_t>&& bytes) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - Size()) return kStgFalse;
  if (Size() != 0) return Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
  Assign(std::move(bytes));
  return kStgOk;
}

StgResult RPStream::SetSize(std::uint64_t size) {
  const auto low = static_cast<std::uint32_t>(size);
  try {
    Own();
    bytes_.resize(low);
  } catch (const std::bad_alloc&) {
    return kStgFail;
  }
  // Cutting 10 bytes to 4 with the position at 9 leaves it at 4, the new end; growing does not
  // move it.
  position_ = std::min(position_, low);
  return kStgOk;
}

StgResult RPStream::CopyTo(RPStream& target, std::uint64_t count, std::uint64_t* read, std::uint64_t* written) const {
  // The minimum is taken in 64 bits before narrowing, so a count of 2^32 + 5 means the whole
  // stream and not 5 bytes.
  const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, Size()));
  // A copy of the bytes first: the target may be this stream.
  const std::vector<std::uint8_t> bytes(Bytes().begin(), Bytes().begin() + n);
  std::uint32_t accepted = 0;
  const StgResult result = target.Write(bytes.data(), n, &accepted);
  // The counts differ when the target refuses the bytes: `read` is still n, `written` is 0.
  if (read != nullptr) *read = n;
  if (written != nullptr) *written = accepted;
  return result;
}

// Only roots made here get the root flag; storages made by CreateStorage lack it, and Commit
// refuses them.
std::shared_ptr<RPStorage> RPStorage::NewRoot(std::u16string name, StorageForm form) {
  auto root = std::make_shared<RPStorage>(std::move(name));
  root->isRoot_ = true;
  root->form_ = form;
  return root;
}

StgResult RPStorage::CreateStream(std::u16string_view name, std::shared_ptr<RPStream>& out) {
  out.reset();
  if (name.empty()) return kStgInvalidParameter;
  out = CreateIn(streams_, streamIndex_, name);
  return kStgOk;
}

StgResult RPStorage::OpenStream(std::u16string_view name, std::shared_ptr<RPStream>& out) const {
  const StgResult found = FindIn(streamIndex_, name, out);
  // The position belongs to the shared stream, so opening it again also rewinds it for everyone
  // already holding it.
  if (out != nullptr) out->Rewind();
  return found;
}

StgResult RPStorage::CreateStorage(std::u16string_view name, std::shared_ptr<RPStorage>& out) {
  out.reset();
  if (name.empty()) return kStgInvalidName;
  out = CreateIn(storages_, storageIndex_, name);
  return kStgOk;
}

StgResult RPStorage::OpenStorage(std::u16string_view name, std::shared_ptr<RPStorage>& out) const {
  return FindIn(storageIndex_, name, out);
}

StgResult RPStorage::CopyTo(RPStorage& destination) const {
  if (&destination == this) return kStgFail;
  // Copies of the lists: the destination may lie inside this tree.
  const auto streams = streams_;
  const auto storages = storages_;
  for (const auto& stream : streams) {
    std::shared_ptr<RPStream> copy;
    if (const StgResult made = destination.CreateStream(stream->Name(), copy); !StgSucceeded(made)) return made;
    // Compared with kStgOk because a target that cannot grow answers kStgFalse, which StgSucceeded
    // would accept.
    if (const StgResult copied = stream->CopyTo(*copy, stream->Size(), nullptr, nullptr); copied != kStgOk) {
      return kStgFail;
    }
  }
  for (const auto& storage : storages) {
    std::shared_ptr<RPStorage> copy;
    if (const StgResult made = destination.CreateStorage(storage->Name(), copy); !StgSucceeded(made)) return made;
    if (copy.get() == storage.get()) return kStgFail;
    if (const StgResult copied = storage->CopyTo(*copy); !StgSucceeded(copied)) return copied;
  }
  return kStgOk;
}

StgResult RPStorage::Commit() {
  if (!isRoot_) return kStgFail;
  const std::string path = Utf16ToUtf8(name_);
  switch (form_) {
    case StorageForm::Memory:
      return kStgNotImplemented;
    case StorageForm::CompoundFile: {
      const std::optional<std::vector<std::uint8_t>> image = rpCompoundImage(*this);
      if (!image) return kStgFail;
      const std::string_view bytes(reinterpret_cast<const char*>(image->data()), image->size());
      return WriteFileAtomically(path, bytes) ? kStgOk : kStgFail;
    }
    case StorageForm::FlatFile: {
      // Every Commit writes a fresh file from its start, which replaces the old one only when it is whole.
      File file;
      if (!shFileCreate(file, path)) return kStgFail;
      const StgResult written = rpFlatWriteStorage(*this, [&file](std::span<const std::uint8_t> bytes) {
        // A short write counts as a refusal, which makes rpFlatWriteStorage return kStgFail.
        return shFileWrite(file, bytes.data(), bytes.size()) == bytes.size();
      });
      // Closed in a statement of its own, so that a failed write cannot skip it through the
      // short-circuiting test below.
      const bool closed = shFileClose(file);
      return written == kStgOk && closed ? kStgOk : kStgFail;
    }
  }
  return kStgFail;
}

// Unlike CreateStream, a taken name keeps the element already there. The index is tried first, so
// a refusal leaves the list untouched.
bool RPStorage::AdoptStream(std::shared_ptr<RPStream> stream) {
  if (!streamIndex_.emplace(stream->Name(), stream).second) return false;
  streams_.push_back(std::move(stream));
  return true;
}

bool RPStorage::AdoptStorage(std::shared_ptr<RPStorage> storage) {
  if (!storageIndex_.emplace(storage->Name(), storage).second) return false;
  storages_.push_back(std::move(storage));
  return true;
}

// Name, root flag and form stay, so a root can be filled again. Elements that callers still hold
// live on outside the tree.
void RPStorage::Clear() {
  streams_.clear();
  storages_.clear();
  streamIndex_.clear();
  storageIndex_.clear();
}

}  // namespace rp::runtime
