#include "engine/data/table_retrieve.h"

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/row_removal.h"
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

}  // namespace

std::int32_t rpTableRetrieve(RPInstance& instance, bool redraw, const RPRetrieveArgValues* values) {
  RPTableRecord* table = instance.table.get();
  RPRetrieveBase* driver = DriverOf(instance);
  if (table == nullptr || driver == nullptr) {
    return -1;
  }
  if (values != nullptr && !driver->SetRetrieveArgs(instance, *values)) {
    return -1;
  }
  const std::int32_t start = rpRaiseRetrieveStart(instance);
  if (start == 1) {
    return -9;
  }
  if (!table->retrieveArgs.empty() && (values == nullptr || values->empty())) {
    // TODO: the control object's prompt for retrieval arguments; without one the retrieve has no values.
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
  // TODO: sort, regroup, filter and aggregates are rebuilt here once those operations exist for a retrieve.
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
