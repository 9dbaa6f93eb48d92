#pragma once
// The Deleted buffer of a table: the rows deleted since the last update.

#include "engine/data/table_record.h"

namespace rp {

class RPDeleteBuffer {
 public:
  virtual ~RPDeleteBuffer() = default;
  StorageMode storageMode = StorageMode::Memory;
  // TODO: the rows arrive with the row buffers.
};

}  // namespace rp
