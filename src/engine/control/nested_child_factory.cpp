// The making of a nested report's shared child: loaded once per report object by its data object name, set up
// without a window, given the selection criteria and the parent's transaction, and retrieved for each parent row
// with the arguments of that row. Each row keeps its rows in its own entry.

#include <string>
#include <vector>

#include "engine/control/instance_lifecycle.h"
#include "engine/core/band_record.h"
#include "engine/core/definition_ops.h"
#include "engine/core/group_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/tab_order.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_children.h"
#include "engine/data/nested_report.h"
#include "engine/data/own_connection.h"
#include "engine/data/query_mode.h"
#include "engine/data/regroup.h"
#include "engine/data/row_items.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_retrieve.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/string_table.h"

namespace rp {

namespace {

RPInstance& RootOf(RPInstance& parent) {
  return parent.nestedLink != nullptr && parent.nestedLink->root != nullptr ? *parent.nestedLink->root : parent;
}

// The link that carries the root's marks (recursion seen); a top-level root gets one without parent.
RPNestedLink& RootLink(RPInstance& root) {
  if (root.nestedLink == nullptr) root.nestedLink = std::make_unique<RPNestedLink>();
  return *root.nestedLink;
}

// The criteria text, one criteria row per line and one column per tab, goes into the child's query mode rows; the
// retrieve then runs with the condition they make. False when query mode cannot take them.
bool ApplyCriteria(RPInstance& child, std::u16string_view criteria) {
  if (!rpSetQueryMode(child, true)) return false;
  bool accepted = true;
  std::int32_t row = 0;
  while (!criteria.empty() && accepted) {
    const std::size_t end = criteria.find(u'\n');
    std::u16string_view line = criteria.substr(0, end);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    int column = 1;
    while (accepted) {
      const std::size_t tab = line.find(u'\t');
      const std::u16string_view cell = line.substr(0, tab);
      if (!cell.empty()) accepted = rpQuerySetCriterion(child, cell, column, row) == 0;
      if (tab == std::u16string_view::npos) break;
      line.remove_prefix(tab + 1);
      ++column;
    }
    ++row;
    if (end == std::u16string_view::npos) break;
    criteria.remove_prefix(end + 1);
  }
  return rpSetQueryMode(child, false) && accepted;
}

// Retrieves the child for the parent's current row with the row's arguments. The child's buffers switch to no
// row's entry meanwhile.
void RetrieveChild(RPInstance& parent, RPInstance& child, RPReportPart& part) {
  RPTableRecord& table = *child.table;
  RPRetrieveArgValues values;
  if (part.nestArguments.has_value() && !table.retrieveArgs.empty()) {
    std::optional<RPArgValues> built = rpBuildNestedRetrieveArgs(parent, table.retrieveArgs, *part.nestArguments);
    if (!built) return;  // message 39 was shown
    values.values = std::move(*built);
  }
  RPInstance& root = RootOf(parent);
  RPTableRecord* rootTable = root.table.get();
  RPTransaction* transaction = rootTable != nullptr ? rootTable->hostTransaction : nullptr;
  // Without one, a transaction the root keeps in use for its nested reports while it retrieves (one of its own
  // connection settings) serves this retrieve only: it is released when the root's retrieve ends.
  RPTransaction* const borrowed =
      transaction == nullptr && rootTable != nullptr ? rootTable->activeTransaction : nullptr;
  if (borrowed != nullptr) transaction = borrowed;
  if (transaction == nullptr && rootTable != nullptr) {
    // The root's host may attach a transaction to the root's table when told that it has none.
    NotifyHost(root, static_cast<HostEvent>(kEventNoTransaction));
    transaction = rootTable->hostTransaction;
  }
  if (transaction == nullptr) return;  // no database to retrieve from
  table.hostTransaction = transaction;
  RPNestedLink& link = *child.nestedLink;
  link.flags.Set(NestedLinkFlag::OwnRetrieval);
  // A child whose retrieve fails has told its host (the database error event) and shows no rows.
  (void)rpTableRetrieve(child, false, values.empty() ? nullptr : &values);
  link.flags.Clear(NestedLinkFlag::OwnRetrieval);
  if (borrowed != nullptr && table.hostTransaction == borrowed) table.hostTransaction = nullptr;
}

// The rows the creating parent row's entry keeps, made again in the child's Primary buffer item by item, with
// their aggregates and groups.
void CopyOwnRows(RPInstance& child, const RPNestedRowEntry& creating) {
  RPTableRecord& table = *child.table;
  rpMakeBuffers(table);
  if (creating.primary == nullptr) return;
  const RPDataBuffer& from = *creating.primary;
  for (std::int32_t i = 0; i < from.RowCount(); ++i) {
    const std::int32_t made = table.primary->AppendNewRow();
    if (made < 0) break;
    rpCopyRowItems(*table.primary, made, from, i);
  }
  rpMarkAggregatesDirty(child);
  if (!child.groups.empty()) rpRegroupNow(child);
}

}  // namespace

bool RPRecordpane::CreateNestedChildren(RPObjectRecord& record, std::int32_t row, bool retrieve) {
  RPInstance& parent = Instance();
  if (record.kind != ObjectKind::Report || record.part == nullptr || parent.table == nullptr ||
      parent.table->primary == nullptr || row < 0 || row >= parent.table->primary->RowCount() ||
      parent.table->flags.Has(TableFlag::RetrievingMore)) {
    return false;
  }
  auto& part = record.KindPart<RPReportPart>();
  if (part.nestedNumber == 0) return false;
  RPInstance& root = RootOf(parent);
  if (RootLink(root).flags.Has(NestedLinkFlag::RecursionDetected)) return false;
  if (retrieve && root.nestedLink->flags.Has(NestedLinkFlag::RootCancelled)) return false;
  const NestedBand band = rpNestedBandOf(parent, record.band);
  const int number0 = part.nestedNumber - 1;
  if (RPNestedRowEntry* entry = rpGetNestedRowEntry(parent, number0, row, band); entry && entry->child) return true;
  if (part.refusal != 0) return false;

  const std::int32_t savedRow = std::exchange(parent.evaluationRow, row);
  struct RestoreRow {
    RPInstance& instance;
    std::int32_t row;
    ~RestoreRow() { instance.evaluationRow = row; }
  } restore{parent, savedRow};

  std::optional<std::uint16_t> pending;
  bool ownRows = false;
  if (part.child == nullptr) {
    // A definition that nests itself loads a fresh child per level: the depth bound ends it.
    if (!rpNestedDepthAllowed(parent)) {
      rpReportNestedRecursion(parent, part.dataObject);
      return false;
    }
    std::unique_ptr<RPInstance> made = LoadNestedDefinition(part.dataObject);
    if (made == nullptr) {
      part.refusal = static_cast<std::uint16_t>(NestedEntryFlag::LoadFailed);
      rpShowNestedMessage(parent, runtime::string_id::kLoadOfTheNestedReportFailed, part.dataObject);
      return false;
    }
    if (made->presentationStyle == PresentationStyle::RichText) {
      part.refusal = static_cast<std::uint16_t>(NestedEntryFlag::Refused);
      rpShowNestedMessage(parent, runtime::string_id::kRTFReportCannotBeUsedAsA, part.dataObject);
      return false;
    }
    RPInstance& child = *made;
    // Its own nested reports are looked for where it was found.
    child.libraryList = parent.libraryList;
    child.drawingCacheSwitch = parent.drawingCacheSwitch;
    child.style.Set(InstanceStyle::NestedChild);
    rpSetUpWindowless(child);
    child.state2.Set(State2::NestedChildInstance);
    rpBuildColumnTabOrder(child);  // a nested report's objects take no tab stops
    if (parent.state2.Has(State2::NoMessageBoxes)) child.state2.Set(State2::NoMessageBoxes);
    child.nestedLink = std::make_unique<RPNestedLink>();
    RPNestedLink& link = *child.nestedLink;
    link.root = &root;
    link.report = &record;
    link.nestedNumber = part.nestedNumber;
    link.band = static_cast<std::uint16_t>(band);
    link.parentRow = row;
    // A definition that came with rows of its own keeps them: they serve its first parent row, and copies of them
    // every later one, without a retrieval.
    if (child.table != nullptr && child.table->primary != nullptr && child.table->primary->RowCount() > 0) {
      ownRows = true;
      part.childOwnRows = true;
    }
    // The criteria go in while the child is on its own: query mode refuses a child attached to a parent.
    if (retrieve && !ownRows && !part.criteria.empty()) {
      RPTableRecord* rootTable = root.table.get();
      child.table->hostTransaction = rootTable != nullptr ? rootTable->hostTransaction : nullptr;
      if (!ApplyCriteria(child, part.criteria)) {
        part.refusal = static_cast<std::uint16_t>(NestedEntryFlag::CriteriaRefused);
        pending = runtime::string_id::kCannotApplyCriteria;
      }
    }
    link.parent = &parent;
    if (child.presentationStyle == PresentationStyle::Crosstab && part.nestArguments.has_value() &&
        !child.table->retrieveArgs.empty() && parent.presentationStyle != PresentationStyle::Composite) {
      part.refusal = static_cast<std::uint16_t>(NestedEntryFlag::Refused);
      pending = runtime::string_id::kCrosstabNestedReportHasArguments;
    }
    RootLink(root).index.insert_or_assign(&record, RPNestedIndexRecord{record.band, rpNestedDepth(child, 0), 0});
    part.child = &child;
    part.creatingRow = row;
    parent.state2.Set(State2::HasNestedReports);
    parent.nestedChildren.push_back(std::move(made));
  }
  RPInstance& child = *part.child;
  RPNestedRowEntry* entry = rpMakeNestedRowEntry(parent, number0, row, band, child);
  if (entry == nullptr) return false;
  entry->report = &record;
  if (part.refusal != 0) entry->flags.AddBits(part.refusal);
  const RPNestedRowEntry* creating =
      row != part.creatingRow ? rpGetNestedRowEntry(parent, number0, part.creatingRow, band) : nullptr;
  // Rows kept in the report file the root came from are taken as they were saved.
  const bool savedRows =
      retrieve && part.refusal == 0 && child.table != nullptr && LoadNestedRowsFromFile(child, part.nestedNumber, row);
  if (savedRows) {
  } else if (ownRows) {
    entry->flags.Set(NestedEntryFlag::OwnRows);
  } else if (creating != nullptr && creating->flags.Has(NestedEntryFlag::OwnRows) && child.table != nullptr) {
    entry->flags.Set(NestedEntryFlag::OwnRows);
    CopyOwnRows(child, *creating);
  } else if (part.childOwnRows && child.table != nullptr) {
    // The entry that kept the definition's rows went with the parent's rows (a sort, a filter, a new retrieval):
    // they are made again, and this row's entry keeps them for the rows after it.
    if (rpReloadDefinitionRows(child) > 0) {
      entry->flags.Set(NestedEntryFlag::OwnRows);
      part.creatingRow = row;
    }
  } else if (retrieve && part.refusal == 0 && child.table != nullptr) {
    RetrieveChild(parent, child, part);
  }
  rpCaptureNestedRows(child, *entry);
  if (pending) rpShowNestedMessage(parent, *pending, part.dataObject);
  return !pending;
}

}  // namespace rp
