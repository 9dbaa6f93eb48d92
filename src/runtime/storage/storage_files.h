#pragma once
// Making and opening storage trees: report files in either form, and memory images.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/storage/storage.h"

namespace rp::runtime {

// A new, empty tree for a flat report file at `path` (UTF-16), written by the root's Commit. An empty path names a
// new file "rpeXXXXXX" in the temporary directory. kStgFail, with `out` null, when no file can be made there.
StgResult KFStgCreateDocfile(std::u16string_view path, std::shared_ptr<RPStorage>& out);
// The same for a compound file.
StgResult rpCreateCompoundFile(std::u16string_view path, std::shared_ptr<RPStorage>& out);
// Reads the report file at `path` whole, in whichever form it is (a compound document by its signature, else the
// flat form), and closes it. The root's Commit later writes the same form. kStgFail, with `out` null, when the
// file cannot be read or is damaged.
StgResult KFStgOpenStorage(std::u16string_view path, std::shared_ptr<RPStorage>& out);

// Commit for a flat-file root whose file is this process's scratch: read back only by the process, which removes it
// before it ends. Written beside the file and renamed over it as Commit writes, so that a failure leaves the old
// file whole, but without waiting for the disk to hold it. kStgFail for another root, or when it cannot be written.
StgResult rpCommitScratchStorage(const RPStorage& root);

// A memory root named `name` ("Temp" when empty).
std::shared_ptr<RPStorage> rpNewTempStorage(std::u16string_view name = {});
// A memory root read from a flat image; null when the image is damaged.
std::shared_ptr<RPStorage> rpStorageFromMemory(std::span<const std::uint8_t> image);
// The flat image of a memory root (its root entry has type 3); empty for any other storage.
std::vector<std::uint8_t> rpStorageToFlatImage(const RPStorage& storage);

}  // namespace rp::runtime
