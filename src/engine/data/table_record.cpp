#include "engine/data/table_record.h"

#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/query_criteria.h"
#include "engine/data/row_sharing.h"
#include "engine/data/swap_file.h"
#include "engine/data/ws_connection.h"
#include "engine/expr/aggregate_list.h"

namespace rp {

RPTableRecord::RPTableRecord() = default;

// A client lets go of the master's rows; a master first ends the sharing of its clients, then frees its rows.
RPTableRecord::~RPTableRecord() {
  // The rows that query mode keeps aside go while the table they are laid out for still stands.
  queryCriteria.reset();
  if (masterTable != nullptr) {
    // A nested child's entry keeps its own rows; none are installed in this table again.
    rpForgetNestedSharing(*this);
    rpStopSharing(*masterTable, *this);
  }
  if (!clientTables.empty()) {
    rpStopSharing(*this, *this);
  }
  const bool freed = RPDataBuffer::FreeAllRowsTogether({deleted.get(), filter.get(), primary.get()});
  for (RPDataBuffer* buffer :
       {static_cast<RPDataBuffer*>(deleted.get()), static_cast<RPDataBuffer*>(filter.get()), primary.get()}) {
    if (buffer != nullptr) {
      if (!freed) buffer->FreeAllRows();
      buffer->Reset();
    }
  }
}

}  // namespace rp
