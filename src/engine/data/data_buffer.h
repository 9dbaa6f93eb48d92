#pragma once
// The Primary buffer of a table: the rows that are shown and updated.

#include "engine/data/table_record.h"

namespace rp {

class RPDataBuffer {
 public:
  virtual ~RPDataBuffer() = default;
  StorageMode storageMode = StorageMode::Memory;
  // TODO: the rows arrive with the row buffers.
};

}  // namespace rp
