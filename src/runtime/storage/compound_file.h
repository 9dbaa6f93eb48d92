#pragma once
// The compound-file form of a storage tree: a standard compound document, whose storages and streams are the
// tree's. Element names are written in UTF-8 to the library that lays out the document; the document holds
// names of at most 31 UTF-16 units. A compound document lists the elements of a storage in its own order, so a
// tree read back from one has its streams and sub-storages in that order.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/storage/storage.h"

namespace rp::runtime {

inline constexpr std::size_t kCompoundMaxName = 31;

// Whether the bytes begin with the signature of a compound document.
bool rpIsCompoundImage(std::span<const std::uint8_t> bytes);
// The whole tree below `root` as a compound document; nothing when a name is too long or the nesting too deep.
std::optional<std::vector<std::uint8_t>> rpCompoundImage(const RPStorage& root);
// Reads a compound document into `root` (which must be empty): kStgFail, with `root` emptied, for a damaged
// document.
StgResult rpCompoundReadStorage(RPStorage& root, std::span<const std::uint8_t> image);

}  // namespace rp::runtime
