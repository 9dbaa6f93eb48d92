#pragma once
// The flat form of a storage tree (docs/report-files.md): a header, the root's storage entry with everything below
// it, and the end marker. Every number is unsigned 32-bit little-endian; there is no padding.
//
//   header        length H (130, or 65 in the older 8-bit form), then the identification text: kFlatIdentification
//                 in UTF-16LE without terminator (8-bit form: 65 bytes, not compared)
//   storage entry type (1; 3 for the root of a memory image), name length, name, number of sub-storages, then the
//                 stream entries, then the sub-storage entries
//   stream entry  type 2, name length, name, data length, data
//   end marker    0xE100F17E
//
// Name lengths count bytes with the terminator (UTF-16LE; 8-bit text in the older form). After a storage's count
// and after every stream entry the next word is 2 (a stream follows), the end marker, or the type of the next
// storage entry in file order.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/storage/storage.h"

namespace rp::runtime {

inline constexpr std::u16string_view kFlatIdentification =
    u"Recordpane flat storage file: storages and streams, little-endian";
static_assert(kFlatIdentification.size() == 65);
inline constexpr std::uint32_t kFlatEndMarker = 0xE100F17E;
inline constexpr std::uint32_t kFlatStreamTag = 2;
// Storages nested deeper than this are refused by the reader and never written.
inline constexpr int kFlatMaxDepth = 64;

// Receives the bytes of the form in order; false when it did not take them all.
using FlatSink = std::function<bool(std::span<const std::uint8_t>)>;

// Writes the whole tree below `root` (header, entries, end marker). The root entry carries type 3 when the root is
// a memory root, else 1. kStgFail when the sink refused bytes or the tree is too deep.
StgResult rpFlatWriteStorage(const RPStorage& root, const FlatSink& sink);
// The same into a block.
std::vector<std::uint8_t> rpFlatImage(const RPStorage& root);

// Reads a whole flat form into `root` (which must be empty). Every length is checked against the bytes left
// before anything is made, names must end with their terminator, nesting is bounded and the end marker must
// follow the last stream; anything else is kStgFail, and `root` is then emptied. Bytes after the end marker are
// not looked at. With `owner`, which keeps the image, the streams of the root itself hold their bytes where they
// lie in the image (RPStream::Share) in place of copies; those of sub-storages are copied all the same, so that a
// sub-storage kept on its own keeps no more than its own bytes.
StgResult rpFlatReadStorage(RPStorage& root, std::span<const std::uint8_t> image,
                            std::shared_ptr<const void> owner = nullptr);

}  // namespace rp::runtime
