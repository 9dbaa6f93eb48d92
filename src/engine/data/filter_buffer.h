#pragma once
// The Filter buffer of a table: the rows that fail the filter, and the compiled filter itself.

#include "engine/data/table_record.h"

namespace rp {

class RPFilterBuffer {
 public:
  virtual ~RPFilterBuffer() = default;
  StorageMode storageMode = StorageMode::Memory;
  AttrRef filter;  // the filter expression (boolean); null when none
  // TODO: the rows arrive with the row buffers.
};

}  // namespace rp
