#include "engine/data/table_retrieve.h"

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table.h"

namespace rp {

namespace {

RPRetrieveBase* DriverOf(RPInstance& instance) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->table == nullptr) {
    return nullptr;
  }
  RPRetrieveBase* driver = table->table->Driver();
  if (driver != nullptr) {
    driver->SetTable(*table);
  }
  return driver;
}

// The instance whose prompt state a retrieve follows: the parent of a nested child, else the instance.
RPInstance& PromptOwner(RPInstance& instance) {
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
      instance.nestedLink->parent != nullptr) {
    return *instance.nestedLink->parent;
  }
  return instance;
}

// Clears the cancelled-prompt mark at the start and at the end of a root's retrieve.
class PromptScope {
 public:
  explicit PromptScope(RPInstance& instance) : owner_(PromptOwner(instance)), root_(&owner_ == &instance) {
    if (root_) owner_.state3.Clear(State3::RetrievePromptCancelled);
  }
  PromptScope(const PromptScope&) = delete;
  PromptScope& operator=(const PromptScope&) = delete;
  ~PromptScope() {
    if (root_) owner_.state3.Clear(State3::RetrievePromptCancelled);
  }

 private:
  RPInstance& owner_;
  bool root_;
};

// What the retrieved rows need: the filter, the sort, the groups and the aggregates.
void ArrangeRetrievedRows(RPInstance& instance, RPTableRecord& table) {
  if (table.filter != nullptr && table.filter->filter) rpReapplyFilterSortGroup(instance, false, false);
  if (!table.sortKeys.empty()) rpSortPrimary(instance);
  rpRegroupNow(instance);
  rpRecomputeAggregatesDeferred(instance);
}

// Marks the table's retrieve as running for the lifetime of the scope, whichever way it ends.
class RunningRetrieve {
 public:
  explicit RunningRetrieve(RPTableRecord& table) : table_(table) { table_.retrieveRunning = true; }
  RunningRetrieve(const RunningRetrieve&) = delete;
  RunningRetrieve& operator=(const RunningRetrieve&) = delete;
  ~RunningRetrieve() { table_.retrieveRunning = false; }

 private:
  RPTableRecord& table_;
};

}  // namespace

std::int32_t rpTableRetrieve(RPInstance& instance, bool redraw, const RPRetrieveArgValues* values) {
  const PromptScope prompt(instance);
  RPTableRecord* table = instance.table.get();
  RPRetrieveBase* driver = DriverOf(instance);
  if (table == nullptr || driver == nullptr || table->sourceKind == SourceKind::None) {
    return -1;
  }
  // A retrieve started from a host event of the running one would reset the rows under it.
  if (table->retrieveRunning) {
    return -2;
  }
  const RunningRetrieve running(*table);
  // TODO: switch query mode off for the retrieve and back on afterwards once query mode is built.
  if (values != nullptr && !driver->SetRetrieveArgs(instance, *values)) {
    return -1;
  }
  ++instance.retrievals;
  const std::int32_t start = rpRaiseRetrieveStart(instance);
  if (start == 1) {
    return -9;
  }
  if (!table->retrieveArgs.empty() && (values == nullptr || values->empty())) {
    // TODO: the control object's prompt for retrieval arguments, skipped once a prompt of the same nested tree was
    // cancelled; without a prompt the retrieve has no values.
    rpRaiseRetrieveEnd(instance, *table);
    return -1;
  }
  if (start == 0) {
    rpResetRows(*table);
  }
  table->flags.Set(TableFlag::Interactive, redraw);
  int result = 0;
  if (table->sourceKind == SourceKind::Unbound) {
    // Outside the composite style an unbound source retrieves nothing.
    // TODO: the composite style's single unbound row arrives with nested reports.
    result = 0;
  } else {
    result = driver->Retrieve(instance, nullptr, redraw, redraw, false);
  }
  if (result >= 1) ArrangeRetrievedRows(instance, *table);
  rpPushRowsToClients(*table);
  // TODO: update the scroll bars and the rows on screen, refresh the drop-down owner and the in-place editor, and
  // repaint, once layout and editing exist.
  if (!table->flags.Has(TableFlag::Retrieving)) {
    rpRaiseRetrieveEnd(instance, *table);
    table->flags.Set(TableFlag::Interactive, false);
  }
  if (result < 1) {
    return -1;
  }
  return table->primary ? table->primary->RowCount() : 0;
}

int rpRetrieveFetchMore(RPInstance& instance, bool all) {
  RPRetrieveBase* driver = DriverOf(instance);
  return driver == nullptr ? 0 : driver->FetchMore(instance, all);
}

int rpDbCancel(RPInstance& instance) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr) {
    return 0;
  }
  if (table->flags.Has(TableFlag::RetrievingMore)) {
    table->flags.Set(TableFlag::CancelRequested);
    return 1;
  }
  if (table->flags.Has(TableFlag::Retrieving)) {
    RPRetrieveBase* driver = DriverOf(instance);
    if (driver != nullptr) {
      driver->CloseCursor(instance);
    }
    table->flags.Clear(TableFlag::Retrieving);
    return 1;
  }
  return 0;
}

int rpSetTableTransaction(RPInstance& instance, RPTransaction* transaction) {
  if (instance.table == nullptr) {
    return -1;
  }
  instance.table->hostTransaction = transaction;
  return 1;
}

}  // namespace rp
