/*
 * Swaps a nested child's rows in and out as it stands for one parent row after another. Entries
 * hang off the row views of the parent's primary buffer, by band slot and child number, and hold
 * the child's saved row arrays, retrieval arguments and position. A capture moves the child's rows
 * into an entry, an acquire installs them again and counts the use, a store writes the child's
 * buffers back, and the last release empties the child while the entry keeps the rows. Changes to
 * the child's buffers must therefore be stored before that release. The scope classes tie acquire
 * and release to their lifetime.
 */
#include "engine/data/nested_report.h"

#include <fmt/format.h>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/report_file_info.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/retrieve_statement.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp {

RPNestedRowEntry::RPNestedRowEntry() = default;

// Entry and child can point at the same row arrays, so the order matters: sharing ends, the child
// lets go, and then the arrays are freed. Freeing first would leave an installed child with rows
// that are gone.
RPNestedRowEntry::~RPNestedRowEntry() {
  // A child that shares a master's rows for this row stops: the row goes.
  rpEndNestedSharingOf(*this);
  // A child that still shows these rows lets go of them first: it must not keep rows that are freed.
  if (child != nullptr && child->table != nullptr) {
    RPTableRecord& table = *child->table;
    // Two buffers show the same rows when they hold the same row array. Two empty buffers, with
    // null array ids, do not count as a match.
    const auto shows = [](const RPDataBuffer* installed, const RPDataBuffer* saved) {
      return installed != nullptr && saved != nullptr && saved->RowArrayId() != nullptr &&
             installed->RowArrayId() == saved->RowArrayId();
    };
    if (shows(table.primary.get(), primary.get())) table.primary->Forget();
    if (shows(table.filter.get(), filter.get())) table.filter->Reset();
    if (shows(table.deleted.get(), deleted.get())) table.deleted->Reset();
  }
  for (RPDataBuffer* saved :
       {primary.get(), static_cast<RPDataBuffer*>(filter.get()), static_cast<RPDataBuffer*>(deleted.get())}) {
    if (saved != nullptr) saved->FreeAllRows();
  }
}

namespace {

// The child's retrieve driver; null without a table or source.
RPRetrieveBase* DriverOf(const RPInstance& child) {
  return child.table != nullptr && child.table->table != nullptr ? child.table->table->Driver() : nullptr;
}

// Keeps the child's last retrieval argument values with the entry: its expressions read them for that row.
void SaveArguments(const RPInstance& child, RPNestedRowEntry& entry) {
  // Without a driver the entry keeps the arguments it already has.
  if (const RPRetrieveBase* driver = DriverOf(child)) {
    entry.arguments = std::make_unique<RPRetrieveArgValues>(driver->RetrieveArgs());
  }
}

// The slot of a band in the per-row state; none for a band code that holds no report objects.
std::optional<std::size_t> SlotOf(NestedBand band) {
  // The numbers index the bands of RPNestedRowState, so two bands must not get the same one, or
  // their children's entries would mix. No band maps to 7.
  switch (band) {
    case NestedBand::Detail:
      return 0;
    case NestedBand::Header:
      return 1;
    case NestedBand::Footer:
      return 2;
    case NestedBand::GroupHeader:
      return 3;
    case NestedBand::GroupTrailer:
      return 4;
    case NestedBand::Foreground:
      return 5;
    case NestedBand::Background:
      return 6;
    case NestedBand::Summary:
      return 8;
  }
  // Reached when a band code cast from the link's integer names none of the bands above. The
  // callers then find no entry list and do nothing.
  return std::nullopt;
}

// A link does not prove nesting: a top-level root marked for recursion carries one without a
// parent, so callers that go up test the parent too.
RPNestedLink* LinkOf(const RPInstance& instance) {
  return instance.nestedLink.get();
}

bool AutoAcquires(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
         instance.nestedLink->parent != nullptr;
}

// Whether an entry point given a sharing client works on its master's rows. A nested child shares them for one
// parent row only: an auto-acquiring child stands for its master when it shares for parent row 0, the row the
// entry point works on; one the host holds for a row, when it shares for that row.
bool WorksOnSharedRows(const RPInstance& client) {
  // Sharing that is not tied to one parent row holds for the whole client. The client's table must
  // exist; it is dereferenced here without a test.
  if (!rpSharesForNestedRow(*client.table)) return true;
  return AutoAcquires(client) ? rpSharesForParentRow(client, 0) : rpShowsSharedRows(*client.table);
}

// The walks up the nesting go by this style bit and not by the state bit of AutoAcquires, so they
// do not depend on whether a level is acquired automatically.
bool IsNestedLevel(const RPInstance& instance) {
  return instance.style.Has(InstanceStyle::NestedChild) && instance.nestedLink != nullptr &&
         instance.nestedLink->parent != nullptr;
}

// Copies the row count, capacity and row array of `from` into `into` (made when missing); the rows are shared.
template <class Buffer>
void SaveInto(std::unique_ptr<Buffer>& into, const RPDataBuffer& from, RPInstance& child) {
  // A buffer made here is kept for later saves. After the copy both buffers point at one row
  // array, so just one of them may free it.
  if (!into) into = std::make_unique<Buffer>(&child, child.table.get());
  into->CopyRowsFrom(from);
}

// Writes the child's buffers back to the entry of parent row `row`; otherwise a new row count or
// array would be lost when the release empties the child. The band comes from the link, as the
// last acquire left it. Link numbers are one-based and entry lists zero-based: child number 3 is
// looked up at index 2.
void Store(RPInstance& child, std::int32_t row) {
  RPNestedLink* link = LinkOf(child);
  if (link == nullptr || link->parent == nullptr || child.table == nullptr) return;
  RPNestedRowEntry* entry =
      rpGetNestedRowEntry(*link->parent, link->nestedNumber - 1, row, static_cast<NestedBand>(link->band));
  if (entry == nullptr) return;
  RPTableRecord& table = *child.table;
  // Rows the child shows of a share master stay the master's: the entry keeps the row's own.
  if (link->sharingEntry != entry && !rpShowsSharedRows(table)) {
    if (table.primary) SaveInto(entry->primary, *table.primary, child);
    if (table.filter) SaveInto(entry->filter, *table.filter, child);
    if (table.deleted) SaveInto(entry->deleted, *table.deleted, child);
  }
  // Marking works downward from where it starts, so it starts at the outermost instance to reach
  // the levels in between as well.
  RPInstance* root = &child;
  while (IsNestedLevel(*root)) root = root->nestedLink->parent;
  rpMarkNestedReportsStale(*root);
  // The root is laid out again and repainted: its paint brings the rows on screen and the scroll bars up to date.
  if (root->presentation != nullptr) root->presentation->InvalidateLayout();
  if (root->window) platform::InvalidateRect(root->window, nullptr, true);
  // Done for a share master's rows too: they stay out of the entry, but the arguments are the
  // child's own.
  SaveArguments(child, *entry);
}

}  // namespace

// Bands are matched by identity, and one that matches nothing counts as the header. The group
// level is not kept: reports in the headers of groups 1 and 2 use the same slot of a row and are
// told apart by their child number.
NestedBand rpNestedBandOf(const RPInstance& instance, const RPBandRecord* band) {
  if (band == instance.detail.get()) return NestedBand::Detail;
  if (band == instance.footer.get()) return NestedBand::Footer;
  if (band == instance.summary.get()) return NestedBand::Summary;
  if (band == instance.background.get()) return NestedBand::Background;
  if (band == instance.foreground.get()) return NestedBand::Foreground;
  for (const auto& group : instance.groups) {
    if (group->header.get() == band) return NestedBand::GroupHeader;
    if (group->trailer.get() == band) return NestedBand::GroupTrailer;
  }
  return NestedBand::Header;
}

// Hands the child's rows over to the entry and leaves the child empty, ready for another parent
// row. The stale mark goes, since the entry now holds the child's latest rows.
void rpCaptureNestedRows(RPInstance& child, RPNestedRowEntry& entry) {
  if (child.table == nullptr) return;
  RPTableRecord& table = *child.table;
  // The three dereferences below need the buffers to exist, also for a child that has no rows yet.
  rpMakeBuffers(table);
  SaveInto(entry.primary, *table.primary, child);
  SaveInto(entry.filter, *table.filter, child);
  SaveInto(entry.deleted, *table.deleted, child);
  SaveArguments(child, entry);
  // The entry holds the same arrays by now. If the child kept them, its next change of rows would
  // work on rows that belong to the entry.
  table.primary->Forget();
  table.filter->Reset();
  table.deleted->Reset();
  entry.flags.Clear(NestedEntryFlag::Stale);
  rpMarkAggregatesDirty(child);
  ++child.rowChanges;
}

// Looks without making anything, so a plain lookup adds no nested state to a row. A row may have
// fewer views than the table's view number: with two views, view 2 is out of range and the answer
// is no.
bool rpRowHasNestedEntries(const RPInstance& parent, std::int32_t row) {
  const RPTableRecord* table = parent.table.get();
  if (table == nullptr || table->primary == nullptr || row < 0 || row >= table->primary->RowCount()) {
    return false;
  }
  const RPRowHeader& header = table->primary->Row(row)->header;
  const std::uint16_t view = table->viewNumber;
  const RPRowViews& views = header.Views();
  return view < views.size() && views[view] != nullptr && views[view]->nested != nullptr;
}

// Null for an unknown band, a row out of range, or, without `create`, a row that has no nested
// state. A row with state for one band gives an empty list for the others, so callers still check
// the size. The pointer holds until the row's nested state is discarded.
RPNestedEntryList* rpNestedEntryList(RPInstance& parent, NestedBand band, std::int32_t row, bool create) {
  const std::optional<std::size_t> slot = SlotOf(band);
  RPTableRecord* table = parent.table.get();
  if (!slot || table == nullptr || table->primary == nullptr || row < 0 || row >= table->primary->RowCount()) {
    return nullptr;
  }
  // Must come before the lines below, which make the missing state.
  if (!create && !rpRowHasNestedEntries(parent, row)) {
    return nullptr;
  }
  const std::uint16_t view = table->viewNumber;
  RPRowView& rowView = table->primary->View(row, view);
  if (!rowView.nested) rowView.nested = std::make_unique<RPNestedRowState>();
  RPNestedEntryList& list = rowView.nested->bands[*slot];
  // Entries that moved with their row (rpRowsAboutToMove) stand at a new row now.
  for (const auto& entry : list) {
    // Slots can be null, since the list grows to the highest child number used.
    if (entry != nullptr) entry->parentRow = row;
  }
  return &list;
}

namespace {

// Nesting deeper than this is a cycle of definitions: the walk stops there.
constexpr int kMaxNestingDepth = 64;

// Sets flags and frees nothing, so reaching one child through several entries does no harm. Below
// the starting instance the walk sees the rows installed in a child at that moment.
void MarkStale(RPInstance& instance, int depth) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->primary == nullptr || depth > kMaxNestingDepth) return;
  const std::uint16_t view = table->viewNumber;
  for (std::int32_t row = 0; row < table->primary->RowCount(); ++row) {
    const RPRowViews& views = table->primary->Row(row)->header.Views();
    if (view >= views.size() || views[view] == nullptr || views[view]->nested == nullptr) continue;
    for (RPNestedEntryList& list : views[view]->nested->bands) {
      for (auto& entry : list) {
        if (entry == nullptr) continue;
        entry->flags.Set(NestedEntryFlag::Stale);
        // The entries of nested children below are stale too.
        if (entry->child != nullptr && entry->child != &instance) MarkStale(*entry->child, depth + 1);
      }
    }
  }
}

}  // namespace

void rpMarkNestedReportsStale(RPInstance& instance) {
  MarkStale(instance, 0);
}

// Destroys the entries, and with them the saved rows, for this table's view of each row; other
// views of the same rows keep theirs. Entry pointers obtained earlier are invalid afterwards.
void rpDiscardRowObjects(RPInstance& parent) {
  RPTableRecord* table = parent.table.get();
  if (table == nullptr || table->primary == nullptr) return;
  const std::uint16_t view = table->viewNumber;
  for (std::int32_t row = 0; row < table->primary->RowCount(); ++row) {
    const RPRowViews& views = table->primary->Row(row)->header.Views();
    if (view < views.size() && views[view] != nullptr) views[view]->nested.reset();
  }
}

// To be called before the rows change places. Entries whose rows came from the report file are
// kept and travel with their row, and rpNestedEntryList corrects their parentRow at the next
// lookup. Others are dropped.
void rpRowsAboutToMove(RPInstance& parent) {
  if (parent.reportFile != nullptr && parent.reportFile->nestedRowsFromFile) return;
  rpDiscardRowObjects(parent);
}

// Finds but does not make. Callers pass the one-based number less one, so an unassigned number 0
// arrives as -1 and gives null.
RPNestedRowEntry* rpGetNestedRowEntry(RPInstance& parent, int number0, std::int32_t row, NestedBand band) {
  RPNestedEntryList* list = rpNestedEntryList(parent, band, row, false);
  if (list == nullptr || number0 < 0 || static_cast<std::size_t>(number0) >= list->size()) return nullptr;
  return (*list)[static_cast<std::size_t>(number0)].get();
}

// An entry that exists is returned unchanged, and `child` is then ignored.
RPNestedRowEntry* rpMakeNestedRowEntry(RPInstance& parent, int number0, std::int32_t row, NestedBand band,
                                       RPInstance& child) {
  RPNestedEntryList* list = rpNestedEntryList(parent, band, row, true);
  if (list == nullptr || number0 < 0) return nullptr;
  // Index 2 in an empty list makes it three long and leaves slots 0 and 1 null, which is why
  // lookups test the slot.
  if (list->size() <= static_cast<std::size_t>(number0)) list->resize(static_cast<std::size_t>(number0) + 1);
  auto& slot = (*list)[static_cast<std::size_t>(number0)];
  if (!slot) {
    slot = std::make_unique<RPNestedRowEntry>();
    slot->child = &child;
    slot->parentRow = row;
    slot->band = band;
  }
  return slot.get();
}

// A child in the result does not mean that a release is due: `counted` tells that, and it is set
// only once the use count has gone up. Null means there is no entry, or the child is held for
// another parent row.
RPInstance* rpAcquireNestedChild(RPInstance& parent, int number0, std::int32_t row, NestedBand band, bool* counted) {
  if (counted != nullptr) *counted = false;
  RPNestedRowEntry* entry = rpGetNestedRowEntry(parent, number0, row, band);
  if (entry == nullptr || entry->child == nullptr) return nullptr;
  RPInstance& child = *entry->child;
  RPNestedLink* link = LinkOf(child);
  if (link == nullptr || child.table == nullptr) return nullptr;
  // A re-entry during the child's own fetch loop neither switches buffers nor counts.
  if (child.table->flags.Has(TableFlag::RetrievingMore)) return &child;
  if (link->useCount > 0 && link->parentRow != row) return nullptr;  // held for another parent row
  // One more use would wrap the 16-bit count to 0, and the child would look free while still held.
  if (link->useCount == UINT16_MAX) return nullptr;
  // A child installed for a parent row is in the parent's print job (or not): printing, and the page, print column
  // and page across being printed.
  if (link->useCount == 0) {
    child.state.Set(State::Printing, parent.state.Has(State::Printing));
    if (parent.state.Has(State::Printing)) child.resolution = parent.resolution;
    child.currentPrintPage = parent.currentPrintPage;
    child.currentPrintColumn = parent.currentPrintColumn;
    child.currentPageAcross = parent.currentPageAcross;
  }
  if (parent.state2.Has(State2::OwnResolution)) {
    child.resolution.screenDpiX = parent.resolution.screenDpiX;
    child.resolution.screenDpiY = parent.resolution.screenDpiY;
  }
  // A child with its own retrieval keeps its rows from one parent row to the next, so nothing is
  // installed here, and the release likewise leaves its buffers alone.
  if (!link->flags.Has(NestedLinkFlag::OwnRetrieval)) {
    rpInstallNestedRows(child, *entry);
    // The results and the layout of the installed rows are computed when first read.
    rpMarkAggregatesDirty(child);
    ++child.rowChanges;
    RPRetrieveBase* driver = DriverOf(child);
    if (driver != nullptr && entry->arguments != nullptr) driver->KeepRetrieveArgs(*entry->arguments);
  }
  // Store and rpInstalledNestedEntry find the entry again by the link's band and row, so these
  // must match the entry just installed.
  link->parentRow = entry->parentRow;
  link->height = entry->height;
  link->windowX = entry->x;
  link->yDevice = entry->yDevice;
  link->y = entry->y;
  link->band = static_cast<std::uint16_t>(entry->band);
  // The child keeps no pages of its own for the row: it is laid out whole and the parent's pages cut it; its tree
  // nodes are built again for the rows installed.
  ++link->useCount;
  if (counted != nullptr) *counted = true;
  return &child;
}

// With two uses, the first release leaves the rows installed and the second empties the child. The
// entry still holds the arrays, so the child just lets go of them.
void rpReleaseNestedChild(RPInstance& child) {
  RPNestedLink* link = LinkOf(child);
  // A release without a use is ignored; decrementing 0 would wrap the count to 65535 and block the
  // child.
  if (link == nullptr || link->useCount == 0) return;
  if (--link->useCount > 0) return;
  if (!link->flags.Has(NestedLinkFlag::OwnRetrieval) && child.table != nullptr) {
    RPTableRecord& table = *child.table;
    if (table.primary) table.primary->Forget();
    if (table.filter) table.filter->Reset();
    if (table.deleted) table.deleted->Reset();
    rpMarkAggregatesDirty(child);
    ++child.rowChanges;
  }
}

// Row 0 is the row for which RPInstanceScope acquires a child.
void rpStoreNestedChild(RPInstance& child) {
  Store(child, 0);
}

void rpStoreNestedChildRow(RPInstance& child, std::int32_t row) {
  // Row -1 stands for no row: nothing is stored and nothing released.
  if (row == -1) return;
  Store(child, row);
  if (RPNestedLink* link = LinkOf(child); link != nullptr && link->parent != nullptr) {
    // Starts at the parent, so the child's own use count stays as it is.
    rpReleaseNestedChain(*link->parent);
  }
}

// The entry whose rows the child shows now; null while it is not held, or when it retrieves for
// itself.
RPNestedRowEntry* rpInstalledNestedEntry(RPInstance& child) {
  const RPNestedLink* link = LinkOf(child);
  // A parent from rpNestedParent implies a link, so the link is read without a test of its own.
  if (rpNestedParent(child) == nullptr || link->useCount == 0 || link->flags.Has(NestedLinkFlag::OwnRetrieval)) {
    return nullptr;
  }
  return rpGetNestedRowEntry(*link->parent, link->nestedNumber - 1, link->parentRow,
                             static_cast<NestedBand>(link->band));
}

// Lets the child stand for the parent's current row while this object lives. A child already in
// use is left alone, since its holder chose the row it stands for.
RPParentRowChild::RPParentRowChild(RPInstance& instance) {
  RPInstance* parent = rpNestedParent(instance);
  const RPNestedLink* link = LinkOf(instance);
  if (parent == nullptr || link->useCount > 0 || parent->table == nullptr || parent->table->currentRow < 0) return;
  bool counted = false;
  RPInstance* child = rpAcquireNestedChild(*parent, link->nestedNumber - 1, parent->table->currentRow,
                                           static_cast<NestedBand>(link->band), &counted);
  if (child == &instance && counted) acquired_ = child;
}

RPParentRowChild::~RPParentRowChild() {
  if (acquired_ != nullptr) rpReleaseNestedChild(*acquired_);
}

// The test matters: a released child has empty buffers, and storing those would replace the rows
// saved in the entry.
void rpStoreInstalledNestedChild(RPInstance& child) {
  if (rpInstalledNestedEntry(child) != nullptr) Store(child, child.nestedLink->parentRow);
}

// Goes by the parent's current row, whether or not the child is installed for it. A negative
// current row finds no entry, so nothing is stored.
void rpStoreNestedChildAtParentRow(RPInstance& child) {
  if (!child.state2.Has(State2::NestedChildInstance) || child.nestedLink == nullptr ||
      child.nestedLink->parent == nullptr || child.nestedLink->parent->table == nullptr) {
    return;
  }
  Store(child, child.nestedLink->parent->table->currentRow);
}

// Gives back one use at each level on the way up. Levels that do not acquire automatically, or are
// not in use, are passed over and the walk goes on.
void rpReleaseNestedChain(RPInstance& instance) {
  for (RPInstance* level = &instance; level != nullptr && level->nestedLink != nullptr;
       level = level->nestedLink->parent) {
    if (AutoAcquires(*level) && level->nestedLink->useCount > 0) rpReleaseNestedChild(*level);
  }
}

// From start 0 a top-level instance gives 0 and a child of its child gives 2. rpNestedDepthAllowed
// adds one for the child to be made: a parent at 15 may have one, a parent at 16 may not.
int rpNestedDepth(const RPInstance& instance, int start) {
  int depth = start;
  for (const RPInstance* level = &instance; IsNestedLevel(*level); level = level->nestedLink->parent) ++depth;
  return depth;
}

namespace {

// Goes from the instance outward and appends each level, so the innermost number comes first after
// the key. Key "5" for child number 2 inside child number 3 of the root becomes "5_2", then
// "5_2_3". An instance that is not nested gives the key back unchanged, or nothing without one.
template <class Part>
std::optional<std::u16string> Path(const RPInstance& instance, std::optional<std::u16string> key, Part part) {
  for (const RPInstance* level = &instance; IsNestedLevel(*level); level = level->nestedLink->parent) {
    std::u16string text = key ? *key + u"_" : std::u16string();
    runtime::shAppendNumber(text, part(*level->nestedLink));
    key = std::move(text);
  }
  return key;
}

}  // namespace

RPInstance* rpNestedParent(const RPInstance& instance) {
  return AutoAcquires(instance) ? instance.nestedLink->parent : nullptr;
}

// Goes up one level only: for a child of a child this is the middle instance, not the root.
RPInstance& rpEventInstance(RPInstance& instance) {
  RPInstance* parent = rpNestedParent(instance);
  return parent != nullptr ? *parent : instance;
}

std::optional<std::u16string> rpMakeNestedIndexPath(const RPInstance& instance, std::optional<std::u16string> key) {
  return Path(instance, std::move(key), [](const RPNestedLink& link) -> std::uint32_t { return link.nestedNumber; });
}

// Rows are written one-based: parent row 4 appears as 5. The cast comes before the addition, so a
// row of -1 gives 0.
std::optional<std::u16string> rpMakeNestedRowPath(const RPInstance& instance, std::optional<std::u16string> key) {
  return Path(instance, std::move(key),
              [](const RPNestedLink& link) { return static_cast<std::uint32_t>(link.parentRow) + 1; });
}

// The walk for `child` starts at its parent, the one for `instance` at the instance itself, so a
// nested parent counts as shared with its own child. The top-level root is no nested level and
// does not count: two children directly under it give false, two under the same nested child give
// true.
bool rpNestedSharesAncestor(const RPInstance& child, const RPInstance& instance) {
  for (const RPInstance* a = child.nestedLink ? child.nestedLink->parent : nullptr; a != nullptr && IsNestedLevel(*a);
       a = a->nestedLink->parent) {
    for (const RPInstance* b = &instance; IsNestedLevel(*b); b = b->nestedLink->parent) {
      if (a == b) return true;
    }
  }
  return false;
}

// With owns_ off, a use taken by Attach outlives this object and stays in the child's count.
RPNestedReport::~RPNestedReport() {
  if (owns_) Release();
}

// Clearing both fields makes a second call do nothing, so the destructor may follow a Detach.
void RPNestedReport::Release() {
  if (child_ == nullptr) return;
  if (counted_) rpReleaseNestedChild(*child_);
  child_ = nullptr;
  counted_ = false;
}

// The old use goes first: the same child cannot be acquired for row 5 while it is still held for
// row 4.
RPInstance* RPNestedReport::Attach(RPInstance& parent, int number0, std::int32_t row, NestedBand band) {
  if (owns_) Release();
  bool counted = false;
  RPInstance* child = rpAcquireNestedChild(parent, number0, row, band, &counted);
  if (child != nullptr) {
    parent_ = &parent;
    child_ = child;
    row_ = row;
    counted_ = counted;
  }
  return child;
}

RPInstance* RPNestedReport::AttachOrCreate(RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  if (report.kind != ObjectKind::Report || report.part == nullptr) return nullptr;
  const auto& part = report.KindPart<RPReportPart>();
  // Child numbers start at 1; 0 means the report has none, and there is no entry to look for.
  if (part.nestedNumber == 0) return nullptr;
  const NestedBand band = rpNestedBandOf(parent, report.band);
  RPInstance* child = Attach(parent, part.nestedNumber - 1, row, band);
  if (child == nullptr && parent.presentation != nullptr) {
    // Whether a child was made shows in the second attach, which stays null if there is still no
    // entry. The true differs from rpCompositeFirstRowChild, which passes false to make its child
    // without retrieving.
    parent.presentation->CreateNestedChildren(report, row, true);
    child = Attach(parent, part.nestedNumber - 1, row, band);
  }
  return child;
}

void RPNestedReport::Detach() {
  Release();
}

void RPNestedReport::StoreChild() {
  if (child_ != nullptr) rpStoreNestedChild(*child_);
}

// Answers 0 without an attached child or its table, and 1 once the data is cleared. The child's
// buffers and the entry's saved ones can name the same arrays, so the rows are freed through the
// child and the entry then just forgets them.
int RPNestedReport::ClearChildData() {
  if (child_ == nullptr || child_->table == nullptr) return 0;
  RPTableRecord& table = *child_->table;
  // The rows are the installed entry's: the entry forgets them as they are freed.
  RPNestedRowEntry* entry = parent_ != nullptr && child_->nestedLink
                                ? rpGetNestedRowEntry(*parent_, child_->nestedLink->nestedNumber - 1, row_,
                                                      static_cast<NestedBand>(child_->nestedLink->band))
                                : nullptr;
  if (entry != nullptr && child_->nestedLink->sharingEntry == entry) {
    // A share master's rows are not the child's to free: the sharing ends, and the row's own rows go.
    rpEndNestedSharingOf(*entry);
    // Puts the row's own arrays back into the child, so that the loop below frees those and not
    // the master's.
    rpInstallNestedRows(*child_, *entry);
  }
  for (RPDataBuffer* buffer : {static_cast<RPDataBuffer*>(table.deleted.get()),
                               static_cast<RPDataBuffer*>(table.filter.get()), table.primary.get()}) {
    if (buffer == nullptr) continue;
    buffer->FreeAllRows();
    buffer->Reset();
  }
  if (entry != nullptr) {
    for (RPDataBuffer* saved : {entry->primary.get(), static_cast<RPDataBuffer*>(entry->filter.get()),
                                static_cast<RPDataBuffer*>(entry->deleted.get())}) {
      // Forget and not FreeAllRows: a second free would hit rows that the loop above has already
      // released.
      if (saved != nullptr) saved->Forget();
    }
  }
  rpMarkAggregatesDirty(*child_);
  // The pages were laid out for rows that no longer exist.
  child_->pages.reset();
  return 1;
}

// Settles which instance an entry point works on. The step to the share master comes first because
// the master may itself be a nested child that has to be acquired. When the acquire fails,
// instance_ becomes null, and the other methods then do nothing.
RPInstanceScope::RPInstanceScope(RPInstance* instance, bool useShareMaster) : instance_(instance) {
  if (instance_ == nullptr) return;
  if (useShareMaster && instance_->table && instance_->table->shareMaster != nullptr && WorksOnSharedRows(*instance_)) {
    instance_ = instance_->table->shareMaster;
  }
  if (AutoAcquires(*instance_)) {
    const RPNestedLink& link = *instance_->nestedLink;
    instance_ =
        rpAcquireNestedChild(*link.parent, link.nestedNumber - 1, 0, static_cast<NestedBand>(link.band), &counted_);
  }
}

RPInstanceScope::RPInstanceScope(platform::Hwnd window, bool useShareMaster)
    : RPInstanceScope(rpWindowInstance(window), useShareMaster) {}

RPInstanceScope::~RPInstanceScope() {
  // Only a counted acquire is released: one made during the child's fetch loop was not.
  if (instance_ != nullptr && counted_) rpReleaseNestedChild(*instance_);
}

// Has to be called while the scope lives: its destructor may make the last release, and changes
// not stored by then are lost with the child's buffers.
void RPInstanceScope::StoreNested() {
  if (instance_ != nullptr && AutoAcquires(*instance_)) rpStoreNestedChild(*instance_);
}

// After a switch to the share master, instance_ is the master, so its clients are brought up to
// date even when the scope was opened on one of them.
void RPInstanceScope::NotifyShareReset() {
  if (instance_ != nullptr && instance_->table && !instance_->table->sharingClients.empty()) {
    rpSyncShareClients(*instance_->table);
  }
}

}  // namespace rp
