// The flat doors of the blob data objects (recordpane/blob.h): one function per operation of a blob or an
// iterator, over the runtime's DataBlob and DataBlobIterator.
//
// The handles a host holds are checked against the tables of live blobs and iterators below, so a released handle
// is refused without touching its memory. An iterator keeps its blob, the length and the Unicode flag it was made
// with, and its position; each read looks at the blob's bytes as they are then, cut to that length (the length
// never shrinks), so a write that moved the bytes cannot leave it reading freed memory, and once the blob is gone it
// reads nothing.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/host_records.h"
#include "engine/control/host_text.h"
#include "recordpane/blob.h"
#include "runtime/blob/data_blob.h"

// Lets a C host build and read binary blobs through counted handles. Apart from creation, the
// functions reach their object through OnBlob or OnIterator, which take one shared mutex, look the
// handle up and run a small piece of work on it. Reads and moves go on through Reading, which sets
// up a runtime iterator for the one call and stores the position it reached. An iterator holds no
// reference on its blob; the blob's last release cuts the link instead. The mutex is not
// recursive, so such work must not call another exported function.
struct RPMIBlobTag {
  std::atomic<std::uint32_t> references{1};
  rp::runtime::DataBlob blob;
};

// The count is a plain integer because it is touched only under g_blobsMutex.
struct RPMIBlobIterTag {
  std::uint32_t references = 1;
  RPMIBlobTag* blob = nullptr;  // null once the blob is gone
  std::uint32_t length = 0;
  bool unicode = false;
  std::uint32_t position = 0;
};

namespace {

using rp::runtime::BlobResult;
using rp::runtime::DataBlobIterator;

// One mutex guards both tables and the objects in them, because releasing a blob must also change
// its iterators.
std::mutex g_blobsMutex;
std::unordered_set<RPMIBlobTag*> g_blobs;
std::unordered_set<RPMIBlobIterTag*> g_iterators;

// Runs `work` on a live blob under the lock; `failure` for any other handle or when the work throws.
template <class Result, class Work>
Result OnBlob(RPMIBlob blob, Result failure, Work&& work) {
  // Guarded stands outside the lock, so the mutex is already free again when an exception is
  // turned into `failure`.
  return rp::Guarded(failure, [&]() -> Result {
    std::lock_guard lock(g_blobsMutex);
    // The handle is only compared as an address until the table has confirmed it.
    if (blob == nullptr || !g_blobs.contains(blob)) return failure;
    return work(*blob);
  });
}

// The same for a live iterator. Its blob may be gone already, so work that needs the bytes must
// test `blob` for null.
template <class Result, class Work>
Result OnIterator(RPMIBlobIter iterator, Result failure, Work&& work) {
  return rp::Guarded(failure, [&]() -> Result {
    std::lock_guard lock(g_blobsMutex);
    if (iterator == nullptr || !g_iterators.contains(iterator)) return failure;
    return work(*iterator);
  });
}

// The iterator's reads and moves: over the bytes its blob holds now, cut to its length, from its position; the
// position it reaches is kept.
template <class Work>
std::uint32_t Reading(RPMIBlobIter iterator, Work&& work) {
  return OnIterator(iterator, std::uint32_t{RP_MIBLOB_E_HANDLE}, [&](RPMIBlobIterTag& held) -> std::uint32_t {
    // Stays empty when the blob is gone; the reader then works over no bytes and no separate error
    // path is needed.
    std::span<const std::uint8_t> bytes;
    if (held.blob != nullptr) {
      bytes = held.blob->blob.Bytes();
      // first() must not be asked for more than the span holds, hence the minimum. With a length
      // of 10, a blob now holding 6 bytes gives 6 to read, and one grown to 20 still gives 10.
      bytes = bytes.first(std::min<std::size_t>(bytes.size(), held.length));
    }
    DataBlobIterator reader(bytes, held.unicode, held.position);
    const BlobResult result = work(reader);
    // Stored whatever the result was, so after a failed read the position is the one the runtime
    // reader reports.
    held.position = reader.Position();
    return result;
  });
}

// Must run with g_blobsMutex held, as it enters the iterator in the table; both callers come
// through OnBlob. The new iterator carries one reference, owned by the host.
RPMIBlobIter NewIterator(RPMIBlobTag& blob, const DataBlobIterator& reader) {
  auto* made = new RPMIBlobIterTag;
  made->blob = &blob;
  made->length = reader.Length();
  made->unicode = blob.blob.IsUnicode();
  made->position = reader.Position();
  g_iterators.insert(made);
  return made;
}

// A block of `size` bytes that rpStgFree takes back.
std::uint8_t* HandOutBlock(std::size_t size) {
  // The block is made of 16-bit units, so an odd size is rounded up: 5 bytes take 3 units, 4 bytes
  // take 2.
  const std::u16string units((size + 1) / 2, u'\0');
  return reinterpret_cast<std::uint8_t*>(rp::HandOutText(units));
}

// A missing output is refused with the handle error before Reading starts, so the position does
// not move and no value is lost.
template <class Value, class Read>
std::uint32_t ReadInto(RPMIBlobIter iterator, Value* out, Read&& read) {
  if (out == nullptr) return RP_MIBLOB_E_HANDLE;
  return Reading(iterator, [&](DataBlobIterator& reader) { return read(reader, *out); });
}

}  // namespace

extern "C" {

// ---- The blob ----

RP_API RPMIBlob rpMIBlobCreate(void) {
  return rp::Guarded(RPMIBlob{nullptr}, [] {
    auto* made = new RPMIBlobTag;
    // The lock is taken only after the allocation. From the insert on, the other functions accept
    // the handle.
    std::lock_guard lock(g_blobsMutex);
    g_blobs.insert(made);
    return made;
  });
}

RP_API uint32_t rpMIBlobAddRef(RPMIBlob blob) {
  // fetch_add gives the old count, so one is added to answer the new one; a refused handle answers
  // 0, which no live blob can.
  return OnBlob(blob, std::uint32_t{0}, [](RPMIBlobTag& held) { return held.references.fetch_add(1) + 1; });
}

RP_API uint32_t rpMIBlobRelease(RPMIBlob blob) {
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) {
    // fetch_sub gives the count before the subtraction, so 1 means that this was the last
    // reference.
    if (held.references.fetch_sub(1) == 1) {
      // Its iterators stay, reading nothing from now on.
      for (RPMIBlobIterTag* iterator : g_iterators) {
        // Cut before the blob is deleted and under the same lock, so no read can meet a pointer to
        // a deleted blob.
        if (iterator->blob == &held) iterator->blob = nullptr;
      }
      g_blobs.erase(&held);
      // The mutex is a global and not part of the blob, so deleting here, with the lock still
      // held, is sound.
      delete &held;
    }
    // The answer is 0 whether references remain, the blob was deleted or the handle was refused; a
    // host cannot read the count from it.
    return std::uint32_t{0};
  });
}

RP_API uint32_t rpMIBlobGetLength(RPMIBlob blob) {
  return OnBlob(blob, std::uint32_t{0}, [](RPMIBlobTag& held) { return held.blob.Length(); });
}

RP_API RPMIBlobIter rpMIBlobCreateIterator(RPMIBlob blob) {
  return OnBlob(blob, RPMIBlobIter{nullptr},
                [](RPMIBlobTag& held) { return NewIterator(held, held.blob.CreateIterator()); });
}

RP_API RPMIBlobIter rpMIBlobOpenFromHeader(RPMIBlob blob) {
  return OnBlob(blob, RPMIBlobIter{nullptr},
                [](RPMIBlobTag& held) { return NewIterator(held, held.blob.OpenFromHeader()); });
}

RP_API void rpMIBlobRewind(RPMIBlob blob) {
  // OnBlob needs a result to return, so the functions without one pass a 0 that nobody reads.
  OnBlob(blob, 0, [](RPMIBlobTag& held) {
    held.blob.Rewind();
    return 0;
  });
}

RP_API void rpMIBlobRewindAndReserve(RPMIBlob blob, uint32_t n) {
  // Both steps run under one lock, so no other call can write between the rewind and the reserve.
  OnBlob(blob, 0, [&](RPMIBlobTag& held) {
    held.blob.Rewind();
    held.blob.Reserve(n);
    return 0;
  });
}

RP_API void rpMIBlobRewindToHeader(RPMIBlob blob) {
  OnBlob(blob, 0, [](RPMIBlobTag& held) {
    held.blob.RewindToHeader();
    return 0;
  });
}

RP_API int32_t rpMIBlobGetHeaderMode(RPMIBlob blob) {
  return OnBlob(blob, std::int32_t{0}, [](RPMIBlobTag& held) { return std::int32_t{held.blob.HeaderMode()}; });
}

RP_API void rpMIBlobReserve(RPMIBlob blob, uint32_t n) {
  OnBlob(blob, 0, [&](RPMIBlobTag& held) {
    held.blob.Reserve(n);
    return 0;
  });
}

RP_API uint8_t* rpMIBlobGetWritePointer(RPMIBlob blob, uint32_t n) {
  // The pointer leaves the lock with the answer, so the host must finish with it before a later
  // call moves or frees the bytes.
  return OnBlob(blob, static_cast<std::uint8_t*>(nullptr),
                [&](RPMIBlobTag& held) { return held.blob.WritePointer(n); });
}

RP_API int32_t rpMIBlobAdvance(RPMIBlob blob, uint32_t n) {
  return OnBlob(blob, std::int32_t{0}, [&](RPMIBlobTag& held) {
    held.blob.Advance(n);
    return std::int32_t{0};
  });
}

// Writers.

RP_API uint32_t rpMIBlobPutByte(RPMIBlob blob, uint8_t value) {
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) { return held.blob.Writer().PutByte(value); });
}

RP_API uint32_t rpMIBlobPutBool(RPMIBlob blob, int32_t value) {
  // Any value but 0 counts as true, so 2 and -1 are written like 1.
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) { return held.blob.Writer().PutBool(value != 0); });
}

RP_API uint32_t rpMIBlobPutChar(RPMIBlob blob, RPChar value) {
  // Written by the same call as a 16-bit integer, so the blob does not record which of the two it
  // was.
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) { return held.blob.Writer().PutShort(value); });
}

RP_API uint32_t rpMIBlobPutShort(RPMIBlob blob, int16_t value) {
  // The conversion keeps the bits, so -1 is written as 65535. The call is made outside OnBlob
  // because the called function takes the lock itself.
  return rpMIBlobPutUShort(blob, static_cast<std::uint16_t>(value));
}

RP_API uint32_t rpMIBlobPutUShort(RPMIBlob blob, uint16_t value) {
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) { return held.blob.Writer().PutShort(value); });
}

RP_API uint32_t rpMIBlobPutLong(RPMIBlob blob, int32_t value) {
  return rpMIBlobPutULong(blob, static_cast<std::uint32_t>(value));
}

RP_API uint32_t rpMIBlobPutULong(RPMIBlob blob, uint32_t value) {
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) { return held.blob.Writer().PutLong(value); });
}

RP_API uint32_t rpMIBlobPutInt(RPMIBlob blob, int32_t value) {
  return rpMIBlobPutULong(blob, static_cast<std::uint32_t>(value));
}

RP_API uint32_t rpMIBlobPutDouble(RPMIBlob blob, double value) {
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) { return held.blob.Writer().PutDouble(value); });
}

RP_API uint32_t rpMIBlobPutString(RPMIBlob blob, const RPChar* text) {
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) {
    // A null pointer is written as "no string", which is kept apart from an empty one;
    // rpMIBlobIterReadString hands it back as null.
    return held.blob.Writer().PutString(text != nullptr ? std::optional(rp::HostText(text)) : std::nullopt);
  });
}

RP_API uint32_t rpMIBlobPutDecimal(RPMIBlob blob, const RPDecimal* value) {
  // Tested first because the work below reads through the pointer; nothing is written then.
  if (value == nullptr) return 0;
  return OnBlob(blob, std::uint32_t{0},
                [&](RPMIBlobTag& held) { return held.blob.Writer().PutDecimal(rp::FromHost(*value)); });
}

RP_API uint32_t rpMIBlobPutCountedBytes(RPMIBlob blob, const void* block) {
  if (block == nullptr) return 0;
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) {
    std::uint32_t length = 0;
    // The block starts with its own length, copied out because the address need not be aligned for
    // a 32-bit read. The length leaves out its own four bytes: for 3, the block must hold 7 bytes
    // and the data starts at offset 4.
    std::memcpy(&length, block, sizeof length);
    return held.blob.Writer().PutCountedBytes({static_cast<const std::uint8_t*>(block) + sizeof length, length});
  });
}

RP_API uint32_t rpMIBlobPutBytes(RPMIBlob blob, const void* bytes, uint32_t count) {
  // A null pointer is accepted for a count of 0, as there is nothing to read from it.
  if (bytes == nullptr && count != 0) return 0;
  return OnBlob(blob, std::uint32_t{0}, [&](RPMIBlobTag& held) {
    held.blob.Writer().PutBytes({static_cast<const std::uint8_t*>(bytes), count});
    // Answers the blob's position after the write.
    return held.blob.Position();
  });
}

RP_API uint32_t rpMIBlobPutDateTime(RPMIBlob blob, const RPDateTime* value) {
  if (value == nullptr) return 0;
  return OnBlob(blob, std::uint32_t{0},
                [&](RPMIBlobTag& held) { return held.blob.Writer().PutDateTime(rp::FromHost(*value)); });
}

// ---- The iterator ----

RP_API uint32_t rpMIBlobIterAddRef(RPMIBlobIter iterator) {
  return OnIterator(iterator, std::uint32_t{0}, [](RPMIBlobIterTag& held) { return ++held.references; });
}

RP_API uint32_t rpMIBlobIterRelease(RPMIBlobIter iterator) {
  return OnIterator(iterator, std::uint32_t{0}, [](RPMIBlobIterTag& held) {
    if (--held.references == 0) {
      // Taken out of the table before it is deleted, so the handle is refused from then on. The
      // blob needs no word of it, as it keeps no list of its iterators.
      g_iterators.erase(&held);
      delete &held;
    }
    return std::uint32_t{0};
  });
}

RP_API uint32_t rpMIBlobIterGetLength(RPMIBlobIter iterator) {
  // The length fixed when the iterator was made, not what can be read now: it stays the same after
  // the blob is gone.
  return OnIterator(iterator, std::uint32_t{0}, [](RPMIBlobIterTag& held) { return held.length; });
}

RP_API uint32_t rpMIBlobIterGetPosition(RPMIBlobIter iterator) {
  return OnIterator(iterator, std::uint32_t{0}, [](RPMIBlobIterTag& held) { return held.position; });
}

RP_API const uint8_t* rpMIBlobIterGetPointer(RPMIBlobIter iterator) {
  return OnIterator(iterator, static_cast<const std::uint8_t*>(nullptr), [](RPMIBlobIterTag& held) {
    // Points into the blob's own bytes, not at a copy, so it holds only until a write moves them
    // or the blob is released.
    return held.blob != nullptr ? held.blob->blob.Bytes().data() + held.position : nullptr;
  });
}

RP_API uint32_t rpMIBlobIterSeek(RPMIBlobIter iterator, uint32_t offset) {
  return Reading(iterator, [&](DataBlobIterator& reader) { return reader.Seek(offset); });
}

RP_API uint32_t rpMIBlobIterSkip(RPMIBlobIter iterator, uint32_t n) {
  return Reading(iterator, [&](DataBlobIterator& reader) { return reader.Skip(n); });
}

RP_API uint32_t rpMIBlobIterReset(RPMIBlobIter iterator) {
  return Reading(iterator, [](DataBlobIterator& reader) { return reader.Reset(); });
}

RP_API uint32_t rpMIBlobIterReadChar(RPMIBlobIter iterator, RPChar* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, RPChar& out) {
    char16_t unit = 0;
    const BlobResult result = reader.ReadChar(unit);
    // The host's variable is written only on success; a failed read leaves it as it was.
    if (result == rp::runtime::kBlobOk) out = unit;
    return result;
  });
}

RP_API uint32_t rpMIBlobIterReadString(RPMIBlobIter iterator, void* /*pool*/, void* /*group*/, RPChar** text) {
  return ReadInto(iterator, text, [](DataBlobIterator& reader, RPChar*& out) {
    std::optional<std::u16string> read;
    const BlobResult result = reader.ReadString(read);
    // A string stored as absent reads as success with a null pointer, so the host must test the
    // pointer as well as the result. Other text is a new block the host has to free.
    if (result == rp::runtime::kBlobOk) out = read ? rp::HandOutText(*read) : nullptr;
    return result;
  });
}

RP_API uint32_t rpMIBlobIterReadByte(RPMIBlobIter iterator, uint8_t* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, std::uint8_t& out) { return reader.ReadByte(out); });
}

RP_API uint32_t rpMIBlobIterReadBool(RPMIBlobIter iterator, int32_t* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, std::int32_t& out) {
    bool flag = false;
    const BlobResult result = reader.ReadBool(flag);
    // Handed out as exactly 1 or 0.
    if (result == rp::runtime::kBlobOk) out = flag ? 1 : 0;
    return result;
  });
}

RP_API uint32_t rpMIBlobIterReadShort(RPMIBlobIter iterator, int16_t* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, std::int16_t& out) { return reader.ReadShort(out); });
}

RP_API uint32_t rpMIBlobIterReadUShort(RPMIBlobIter iterator, uint16_t* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, std::uint16_t& out) { return reader.ReadUShort(out); });
}

RP_API uint32_t rpMIBlobIterReadLong(RPMIBlobIter iterator, int32_t* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, std::int32_t& out) { return reader.ReadLong(out); });
}

RP_API uint32_t rpMIBlobIterReadULong(RPMIBlobIter iterator, uint32_t* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, std::uint32_t& out) { return reader.ReadULong(out); });
}

RP_API uint32_t rpMIBlobIterReadInt(RPMIBlobIter iterator, int32_t* value) {
  // Int and long are written by the same function, so they are read by the same one too.
  return rpMIBlobIterReadLong(iterator, value);
}

RP_API uint32_t rpMIBlobIterReadDouble(RPMIBlobIter iterator, double* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, double& out) { return reader.ReadDouble(out); });
}

RP_API uint32_t rpMIBlobIterReadDecimal(RPMIBlobIter iterator, RPDecimal* value) {
  return ReadInto(iterator, value, [](DataBlobIterator& reader, RPDecimal& out) {
    rp::runtime::Decimal decimal;
    const BlobResult result = reader.ReadDecimal(decimal);
    // Converted only after a good read, so a failure does not overwrite the host's value.
    if (result == rp::runtime::kBlobOk) out = rp::ToHost(decimal);
    return result;
  });
}

RP_API uint32_t rpMIBlobIterReadCountedBytes(RPMIBlobIter iterator, void* /*pool*/, void* /*group*/, void** block) {
  return ReadInto(iterator, block, [](DataBlobIterator& reader, void*& out) {
    std::vector<std::uint8_t> bytes;
    const BlobResult result = reader.ReadCountedBytes(bytes);
    if (result == rp::runtime::kBlobOk) {
      const auto length = static_cast<std::uint32_t>(bytes.size());
      // Four bytes for the length, then the data, then one zero byte. For 3 bytes that is 8: the
      // length at offset 0, the data at 4 to 6 and the zero at 7. The stored length stays 3 and
      // does not count the zero.
      std::uint8_t* made = HandOutBlock(sizeof length + bytes.size() + 1);
      std::memcpy(made, &length, sizeof length);
      // An empty vector may give a null data pointer, which memcpy must not be handed even for 0
      // bytes.
      if (!bytes.empty()) std::memcpy(made + sizeof length, bytes.data(), bytes.size());
      made[sizeof length + bytes.size()] = 0;
      out = made;
    }
    return result;
  });
}

RP_API uint32_t rpMIBlobIterReadBytes(RPMIBlobIter iterator, void* /*pool*/, void* /*group*/, void** block,
                                      uint32_t n) {
  return ReadInto(iterator, block, [&](DataBlobIterator& reader, void*& out) {
    std::vector<std::uint8_t> bytes;
    const BlobResult result = reader.ReadBytes(n, bytes);
    if (result == rp::runtime::kBlobOk) {
      // Unlike the counted form, this block has neither a length in front nor a zero behind; the
      // host knows the size from the `n` it asked for.
      std::uint8_t* made = HandOutBlock(bytes.size());
      if (!bytes.empty()) std::memcpy(made, bytes.data(), bytes.size());
      out = made;
    }
    return result;
  });
}

}  // extern "C"
