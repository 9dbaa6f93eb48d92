#pragma once
// The storage handles that hosts hold: each names a storage tree until the host releases it.

#include <memory>
#include <unordered_map>

#include "recordpane/report.h"
#include "runtime/storage/storage_files.h"

// A storage handle of the host: the storage tree it names.
struct RPStorageTag {
  std::shared_ptr<rp::runtime::RPStorage> storage;
};

namespace rp {

// The live storage handles.
std::unordered_map<RPStorageTag*, std::unique_ptr<RPStorageTag>>& StorageHandles();
// A new handle of the storage; null for none.
RPStorageHandle NewStorageHandle(std::shared_ptr<runtime::RPStorage> storage);
// The storage a live handle names, or null.
std::shared_ptr<runtime::RPStorage> StorageOf(RPStorageHandle handle);

}  // namespace rp
