#include "engine/data/table_retrieve.h"
#include "engine/gobs/graph_cache.h"

#include "engine/core/dependencies.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/own_connection.h"
#include "engine/data/query_mode.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/retrieve_ws.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table.h"
#include "engine/data/view_catch_up.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "platform/window/window_system.h"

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

// Marks the table's retrieve as running for the lifetime of the scope, whichever way it ends.
class RunningRetrieve {
 public:
  explicit RunningRetrieve(RPInstance& instance) : instance_(instance) { instance_.table->retrieveRunning = true; }
  RunningRetrieve(const RunningRetrieve&) = delete;
  RunningRetrieve& operator=(const RunningRetrieve&) = delete;
  // A dynamic crosstab puts a new result table in place of the one that began the retrieve.
  ~RunningRetrieve() {
    if (instance_.table != nullptr) instance_.table->retrieveRunning = false;
  }

 private:
  RPInstance& instance_;
};

// A nested child retrieves the rows of the parent row it is installed for. The row's entry lets go of its saved
// rows for the retrieve, so that the child may discard them, and takes the child's rows when the scope ends.
class NestedChildRetrieve {
 public:
  explicit NestedChildRetrieve(RPInstance& child) : child_(child) {
    RPNestedRowEntry* entry = rpInstalledNestedEntry(child);
    if (entry == nullptr) {
      return;
    }
    for (RPDataBuffer* saved : {entry->primary.get(), static_cast<RPDataBuffer*>(entry->filter.get()),
                                static_cast<RPDataBuffer*>(entry->deleted.get())}) {
      if (saved != nullptr) saved->Forget();
    }
  }
  NestedChildRetrieve(const NestedChildRetrieve&) = delete;
  NestedChildRetrieve& operator=(const NestedChildRetrieve&) = delete;
  ~NestedChildRetrieve() { rpStoreInstalledNestedChild(child_); }

 private:
  RPInstance& child_;
};

// Connects the driver for the nested reports while the scope lasts (when `connect` is set): the table keeps the
// transaction in use for them. At the end an own transaction is released and the table forgets the one in use.
class NestedReportsConnection {
 public:
  NestedReportsConnection(RPInstance& instance, RPRetrieveBase& driver, bool connect)
      : instance_(instance), driver_(connect ? &driver : nullptr) {
    // A connection that fails leaves each nested retrieve to fail and report on its own.
    if (driver_ != nullptr) (void)driver_->Connect(instance_);
  }
  NestedReportsConnection(const NestedReportsConnection&) = delete;
  NestedReportsConnection& operator=(const NestedReportsConnection&) = delete;
  ~NestedReportsConnection() {
    if (driver_ != nullptr) driver_->Disconnect(instance_);
  }

 private:
  RPInstance& instance_;
  RPRetrieveBase* driver_;
};

// Makes (and retrieves) the child of a report object for the first row.
int RetrieveChildrenOfFirstRow(RPRecordpane& presentation, RPGob& gob, void* /*argument*/) {
  if (RPObjectRecord* record = gob.Record(); record != nullptr && record->kind == ObjectKind::Report) {
    presentation.CreateNestedChildren(*record, 0, true);
  }
  return 0;
}

// An unbound source makes its single row of null items in the composite style; elsewhere it retrieves nothing.
int RetrieveUnbound(RPInstance& instance, RPTableRecord& table, RPRetrieveBase& driver, bool interactive) {
  if (instance.presentationStyle != PresentationStyle::Composite) {
    return 0;
  }
  if (table.flags.Has(TableFlag::Retrieving)) {
    driver.CloseCursor(instance);
    table.flags.Set(TableFlag::Interactive, interactive);
  }
  table.flags.Clear(TableFlag::CancelRequested);
  // The nested reports retrieve on the transaction this table keeps in use for them: the host's, or one of its own
  // connection settings, which serves them while the retrieve runs and is released at its end.
  const bool forNested = instance.state2.Has(State2::HasNestedReports) &&
                         (table.hostTransaction != nullptr || rpHasOwnConnectionSettings(table));
  const NestedReportsConnection connection(instance, driver, forNested);
  if (forNested && (table.activeTransaction == nullptr || table.flags.Has(TableFlag::CancelRequested))) {
    return 0;
  }
  // The one row, every item null, made when there is none; rows the host kept (retrieve start answered 2) keep
  // their values.
  rpMakeBuffers(table);
  if (table.primary->RowCount() == 0 && table.primary->AppendNewRow() < 0) {
    return 0;
  }
  table.firstRowOnScreen = 0;
  table.lastRowOnScreen = 0;
  table.flags.Set(TableFlag::UnboundStartingRow);
  // An own transaction is gone once the retrieve ends: the children of the row retrieve on it now.
  if (forNested && table.hostTransaction == nullptr && instance.presentation != nullptr) {
    instance.presentation->ForEachGobOfKind(&RetrieveChildrenOfFirstRow, nullptr, static_cast<int>(ObjectKind::Report));
  }
  return 1;
}

// Switches query mode back on when the retrieve started in it (the instance still live and still out of it).
class BackToQueryMode {
 public:
  BackToQueryMode(RPInstance& instance, bool on, bool redraw) : instance_(instance), on_(on), redraw_(redraw) {}
  BackToQueryMode(const BackToQueryMode&) = delete;
  BackToQueryMode& operator=(const BackToQueryMode&) = delete;
  ~BackToQueryMode() {
    if (on_ && IsLiveInstance(&instance_) && instance_.table != nullptr && !rpInQueryMode(&instance_)) {
      // A destructor has no one to tell: the rows are whole either way, only the mode stays off.
      (void)rpToggleQueryMode(instance_, redraw_ && rpNestedParent(instance_) == nullptr);
    }
  }

 private:
  RPInstance& instance_;
  bool on_;
  bool redraw_;
};

void Repaint(RPInstance& instance) {
  if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
}

// After a retrieve the view shows the first rows again, in the instance and in its sharing clients.
void ShowFromTheTop(RPInstance& instance) {
  instance.view.vScrollPos = 0;
  instance.view.vScrollPos2 = 0;
  rpViewFollowsRows(&instance, true);
}

// The owner's drop-down child column whose editor holds `child`: the first such column of the owner's objects.
struct OwnerColumnSearch {
  const RPInstance* child = nullptr;
  RPObjectRecord* found = nullptr;
};

int MatchOwnerColumn(RPRecordpane& presentation, RPGob& gob, void* argument) {
  auto& search = *static_cast<OwnerColumnSearch*>(argument);
  RPObjectRecord* object = gob.Record();
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return 0;
  const RPColumnPart& part = object->KindPart<RPColumnPart>();
  if ((part.editStyle & edit_options::kStyleMask) != edit_options::kDdrp || part.editRecord < 0) return 0;
  const std::vector<RPEditRecord>& records = presentation.Instance().editRecords;
  if (static_cast<std::size_t>(part.editRecord) >= records.size() ||
      records[static_cast<std::size_t>(part.editRecord)].dropDownChild.get() != search.child) {
    return 0;
  }
  search.found = object;
  return 1;
}

// A drop-down child's new rows change the display values of the owner's column: it is drawn again in every row.
void RedrawDropDownOwner(RPInstance& child) {
  if (!child.style.Has(InstanceStyle::DropDownChild) || child.style.Has(InstanceStyle::Windowless)) return;
  RPInstance* owner = child.dropDownParent;
  if (owner == nullptr || !IsLiveInstance(owner) || !owner->presentation || !owner->window) return;
  OwnerColumnSearch search{.child = &child};
  owner->presentation->ForEachGobOfKind(&MatchOwnerColumn, &search, static_cast<int>(ObjectKind::Column));
  if (search.found != nullptr) rpRedrawObject(*owner, search.found, -1, true);
}

}  // namespace

void rpArrangeRetrievedRows(RPInstance& instance, RPTableRecord& table) {
  if (table.filter != nullptr && table.filter->filter) rpReapplyFilterSortGroup(instance, false, false);
  if (!table.sortKeys.empty()) rpSortPrimary(instance);
  rpRegroupNow(instance);
  rpRecomputeAggregatesDeferred(instance);
  // New rows: the views (and what compares the count, such as accepting text) notice that rows changed.
  ++instance.rowChanges;
  if (!table.clientTables.empty()) rpSyncShareClients(table);
  for (RPTableRecord* client : table.clientTables) {
    if (client->instance != nullptr) ++client->instance->rowChanges;
  }
}

RPRetrieved rpTableRetrieve(RPInstance& instance, bool redraw, const RPRetrieveArgValues* values) {
  // A table that shows another's rows retrieves through the one that owns them.
  if (instance.table != nullptr && instance.table->shareMaster != nullptr && instance.table->shareMaster != &instance &&
      rpShowsSharedRows(*instance.table)) {
    return rpTableRetrieve(*instance.table->shareMaster, redraw, values);
  }
  const PromptScope prompt(instance);
  RPTableRecord* table = instance.table.get();
  RPRetrieveBase* driver = DriverOf(instance);
  if (table == nullptr || driver == nullptr || table->sourceKind == SourceKind::None) {
    return {RPRetrieveOutcome::Failed};
  }
  // A retrieve started from a host event of the running one would reset the rows under it.
  if (table->retrieveRunning) {
    return {RPRetrieveOutcome::Running};
  }
  // A retrieve from query mode fetches the rows that the criteria select into the data rows, which come back for
  // it; on every way out query mode comes back on, with the criteria rows on screen and the retrieved rows aside.
  const bool fromQueryMode = rpInQueryMode(&instance);
  if (fromQueryMode && !rpSetQueryMode(instance, false)) {
    return {RPRetrieveOutcome::Failed};
  }
  const BackToQueryMode backToQueryMode(instance, fromQueryMode, redraw);
  // The data rows are not shown while they arrive: the criteria come back over them.
  const bool drawn = redraw && !fromQueryMode;
  const RunningRetrieve running(instance);
  const NestedChildRetrieve nested(instance);
  if (values != nullptr && !driver->SetRetrieveArgs(instance, *values)) {
    return {RPRetrieveOutcome::Failed};
  }
  ++instance.retrievals;
  const std::int32_t start = rpRaiseRetrieveStart(instance);
  if (start == 1) {
    return {RPRetrieveOutcome::Refused};
  }
  if (!table->retrieveArgs.empty() && (values == nullptr || values->empty())) {
    // The user is asked for the values, unless a prompt of the same nested tree was given up with "Cancel All".
    std::optional<RPRetrieveArgValues> asked;
    if (!PromptOwner(instance).state3.Has(State3::RetrievePromptCancelled) && instance.presentation) {
      asked = instance.presentation->RetrievalArgumentsDialog();
      if (!rpSurvivedMessagePump(instance)) return {RPRetrieveOutcome::Failed};
    }
    if (!asked || !driver->SetRetrieveArgs(instance, *asked)) {
      rpRaiseRetrieveEnd(instance, *table);
      return {RPRetrieveOutcome::Failed};
    }
  }
  // The ink window and the ink items' containers go before the rows are read anew.
  if (start == 0 && table->blobColumns != 0 && instance.presentation) instance.presentation->InkPicDestroyAll();
  if (start == 0) {
    // A web-service source keeps its rows until its call has succeeded: a failed call leaves them as they were.
    if (driver->GetKind() == RetrieveDriverKind::WebService) {
      static_cast<RPRetrieveWS*>(driver)->DiscardRowsOnSuccess(true);
    } else {
      rpResetRows(*table);
    }
  }
  table->flags.Set(TableFlag::Interactive, redraw);
  int result = 0;
  if (table->sourceKind == SourceKind::Unbound) {
    result = RetrieveUnbound(instance, *table, *driver, redraw);
  } else {
    result = driver->Retrieve(instance, nullptr, drawn, redraw, false);
  }
  // A crosstab's retrieve ends in its result table, which a dynamic crosstab makes anew.
  table = instance.table.get();
  if (table == nullptr) return {RPRetrieveOutcome::Failed};
  if (result >= 1) rpArrangeRetrievedRows(instance, *table);
  rpPushRowsToClients(*table);
  // A nested child is shown by its parent, which lays out the rows stored for it.
  if (rpNestedParent(instance) == nullptr) {
    ShowFromTheTop(instance);
    for (RPTableRecord* client : table->clientTables) {
      if (client->instance != nullptr) ShowFromTheTop(*client->instance);
    }
  }
  rpDestroyGraphs(instance);
  rpOleRefreshObjects(instance, false);
  RedrawDropDownOwner(instance);
  if (!table->flags.Has(TableFlag::Retrieving)) {
    rpRaiseRetrieveEnd(instance, *table);
    table->flags.Set(TableFlag::Interactive, false);
  }
  if (result < 1) {
    // A web-service failure has its own outcome.
    return {result == kWebServiceFailureReported ? RPRetrieveOutcome::WebServiceFailed : RPRetrieveOutcome::Failed};
  }
  return RPRetrieved::Rows(table->primary ? table->primary->RowCount() : 0);
}

int rpRetrieveFetchMore(RPInstance& instance, bool all) {
  // The open retrieve of a sharing client is its master's.
  if (instance.table != nullptr && instance.table->shareMaster != nullptr && instance.table->shareMaster != &instance &&
      rpShowsSharedRows(*instance.table)) {
    return rpRetrieveFetchMore(*instance.table->shareMaster, all);
  }
  RPRetrieveBase* driver = DriverOf(instance);
  if (driver == nullptr) {
    return 0;
  }
  const int result = driver->FetchMore(instance, all);
  // The new rows are drawn where they show, here and in the sharing clients.
  if (result != 0 && instance.table != nullptr && rpNestedParent(instance) == nullptr) {
    Repaint(instance);
    for (RPTableRecord* client : instance.table->clientTables) {
      if (client->instance != nullptr) Repaint(*client->instance);
    }
  }
  return result;
}

int rpDbCancel(RPInstance& instance) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr) {
    return 0;
  }
  // A fetch of the table, or of a nested child of its rows (whose events reach this instance's host), stops after
  // its current row.
  if (table->flags.Has(TableFlag::RetrievingMore) || table->nestedFetches > 0) {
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
