/*
 * Finds the instance that holds the rows first and then switches modes on that one, not on the one
 * passed in, so that constructor and destructor change the same state.
 */
#include "engine/api/property/property_access.h"

#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"

namespace rp::property {
namespace {

RPInstance& RowsInstance(RPInstance& start) {
  RPInstance* master = start.table != nullptr ? start.table->shareMaster : nullptr;
  // A master that has ended or has no table is passed over, and the start instance serves itself.
  return master != nullptr && IsLiveInstance(master) && master->table != nullptr ? *master : start;
}

}  // namespace

AccessScope::AccessScope(RPInstance& start, Access access) : instance_(RowsInstance(start)) {
  if (instance_.state.Has(State::QueryMode)) {
    queryModeOff_.emplace(instance_);
  }
  if (access == Access::Read) {
    // Remembered before it is cleared, so that the destructor sets the mark again only where it
    // was set.
    nestedChildMark_ = instance_.state2.Has(State2::NestedChildInstance);
    instance_.state2.Clear(State2::NestedChildInstance);
  }
}

AccessScope::~AccessScope() {
  if (nestedChildMark_) {
    instance_.state2.Set(State2::NestedChildInstance);
  }
}

std::int32_t BufferRowCount(const RPTableRecord& table, int buffer) {
  // The casts give the conditional one common pointer type.
  const RPDataBuffer* rows = buffer == 1   ? static_cast<const RPDataBuffer*>(table.deleted.get())
                             : buffer == 2 ? static_cast<const RPDataBuffer*>(table.filter.get())
                                           : table.primary.get();
  return rows != nullptr ? rows->RowCount() : 0;
}

}  // namespace rp::property
