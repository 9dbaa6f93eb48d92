#pragma once
// The runtime of nested reports. A report object shows a child Recordpane once for every parent row, yet the
// engine builds one child instance per report object and keeps, for every parent row, an entry with that row's
// rows of the child. Whoever works with the child for a parent row acquires it: the row's saved buffers are
// switched into the child and its use count goes up; the matching release takes them out again when the count
// returns to 0. Storing writes the child's current buffers back into the row's entry.
//
// An acquire made while the child's own fetch loop runs hands the child back untouched and is not counted; only a
// counted acquire may be released (RPNestedReport and RPInstanceScope keep track), so the use count never wraps.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/nested_row_state.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPBandRecord;
struct RPObjectRecord;

// The parent row's entry list of a band; null without one unless `create` is set. Null for row -1 or a row
// beyond the Primary rows.
RPNestedEntryList* rpNestedEntryList(RPInstance& parent, NestedBand band, std::int32_t row, bool create);
// Whether the parent's Primary row keeps entry lists (without them rpNestedEntryList answers null for every band
// unless asked to create one).
bool rpRowHasNestedEntries(const RPInstance& parent, std::int32_t row);
// Marks every entry of the instance's rows, and of the children below them, to be measured again.
void rpMarkNestedReportsStale(RPInstance& instance);
// Frees the nested-report entries of every Primary row (with the rows they own); the children are made again
// for the rows where they are next needed. A child showing a freed entry's rows lets go of them.
void rpDiscardRowObjects(RPInstance& parent);
// Before rows move (sort, filter, insert, delete): frees the entries as rpDiscardRowObjects does, unless the
// children hold rows read from a report file, which nothing could retrieve again; those entries move with their
// rows, and each learns its new row when it is next looked up.
void rpRowsAboutToMove(RPInstance& parent);
// The row's entry of report `number0` (0-based) in the band, or null (no list, list too short, empty slot).
RPNestedRowEntry* rpGetNestedRowEntry(RPInstance& parent, int number0, std::int32_t row, NestedBand band);
// Makes (or gives back) the row's entry of report `number0` for `child`, growing the list with empty slots.
RPNestedRowEntry* rpMakeNestedRowEntry(RPInstance& parent, int number0, std::int32_t row, NestedBand band,
                                       RPInstance& child);

// The band code under which the parent keeps the entries of a report object of `band`.
NestedBand rpNestedBandOf(const RPInstance& parent, const RPBandRecord* band);
// Moves the rows the child holds now (just retrieved, or none) into the entry, which owns them from now on; the
// child's buffers are left empty.
void rpCaptureNestedRows(RPInstance& child, RPNestedRowEntry& entry);

// Installs the row's state in the child and answers the child, or null: no entry or child, or the child is held
// for another row. `counted` tells whether the use count went up (not while the child's fetch loop runs).
RPInstance* rpAcquireNestedChild(RPInstance& parent, int number0, std::int32_t row, NestedBand band,
                                 bool* counted = nullptr);
// Counts one acquire down; at 0 the child's buffers are emptied (the rows stay with the entry). Nothing when the
// child holds no row.
void rpReleaseNestedChild(RPInstance& child);
// Writes the child's buffers into the entry of parent row 0 (rpStoreNestedChild) or of `row`
// (rpStoreNestedChildRow, which then releases the chain above the child; -1 does nothing).
void rpStoreNestedChild(RPInstance& child);
void rpStoreNestedChildRow(RPInstance& child, std::int32_t row);
// For a nested-report child installed for a parent row (its rows are that row's entry's): that entry; null for any
// other instance.
RPNestedRowEntry* rpInstalledNestedEntry(RPInstance& child);
// Writes the buffers of a child installed for a parent row back into that row's entry, after an operation that
// changed them. Nothing for any other instance.
void rpStoreInstalledNestedChild(RPInstance& child);
// Writes the buffers of a child installed for a parent row back into that row's entry when the scope ends, however
// it ends (rpStoreInstalledNestedChild): for an operation that changes the child's rows.
class RPNestedChildStore {
 public:
  explicit RPNestedChildStore(RPInstance& child) : child_(child) {}
  RPNestedChildStore(const RPNestedChildStore&) = delete;
  RPNestedChildStore& operator=(const RPNestedChildStore&) = delete;
  ~RPNestedChildStore() { rpStoreInstalledNestedChild(child_); }

 private:
  RPInstance& child_;
};
// While the scope lasts, a nested-report child that is installed for no parent row stands for its rows of the
// parent's current row (acquired, and released at the end); any other instance is left as it is.
class RPParentRowChild {
 public:
  explicit RPParentRowChild(RPInstance& instance);
  RPParentRowChild(const RPParentRowChild&) = delete;
  RPParentRowChild& operator=(const RPParentRowChild&) = delete;
  ~RPParentRowChild();

 private:
  RPInstance* acquired_ = nullptr;
};
// For a nested-report child: writes its buffers into its entry of the parent's current row. Nothing for any other
// instance.
void rpStoreNestedChildAtParentRow(RPInstance& child);
// From the instance upward, releases every level that is held (an auto-acquired child with a use count above 0).
void rpReleaseNestedChain(RPInstance& instance);

// The parent of a nested-report child; null for any other instance.
RPInstance* rpNestedParent(const RPInstance& instance);
// The instance whose host hears the events of `instance`: the parent of a nested-report child, else the instance.
RPInstance& rpEventInstance(RPInstance& instance);

// `start` plus the number of nested levels above the instance.
int rpNestedDepth(const RPInstance& instance, int start);
// The keys that name a nested child, innermost level first: the report numbers ("2_1"), or the parent rows from 1
// ("6_4"), each level appended to `key`. A top-level instance gives `key` as it is.
std::optional<std::u16string> rpMakeNestedIndexPath(const RPInstance& instance, std::optional<std::u16string> key);
std::optional<std::u16string> rpMakeNestedRowPath(const RPInstance& instance, std::optional<std::u16string> key);
// Whether the two have a nested ancestor in common other than the root.
bool rpNestedSharesAncestor(const RPInstance& child, const RPInstance& instance);

// Pairs an acquire with its release.
class RPNestedReport {
 public:
  explicit RPNestedReport(bool owns) : owns_(owns) {}
  RPNestedReport(const RPNestedReport&) = delete;
  RPNestedReport& operator=(const RPNestedReport&) = delete;
  virtual ~RPNestedReport();

  // Releases a held child when owning, then acquires for the row; on failure the parent and row stay as they were.
  RPInstance* Attach(RPInstance& parent, int number0, std::int32_t row, NestedBand band);
  // Attaches the child of the report object for the parent row, having the parent make it (and retrieve it) when
  // the row has none yet; null when there is none then.
  RPInstance* AttachOrCreate(RPInstance& parent, RPObjectRecord& report, std::int32_t row);
  // Releases a held child whether owning or not.
  void Detach();
  // Stores the held child into parent row 0.
  void StoreChild();
  // Frees the held child's rows and empties its buffers and the entry it was installed from: 1; 0 without a child.
  int ClearChildData();
  RPInstance* Child() const { return child_; }

 private:
  void Release();

  RPInstance* parent_ = nullptr;
  RPInstance* child_ = nullptr;
  std::int32_t row_ = 0;
  bool owns_ = true;
  bool counted_ = false;  // the held child's acquire counted, so it is released
};

// The instance that a host entry point works on: with `useShareMaster`, the share master of a sharing table (of a
// nested child only when it shares for the parent row worked on); a nested child (while it auto-acquires) acquired
// for parent row 0, or null when it is held for another row.
class RPInstanceScope {
 public:
  RPInstanceScope(RPInstance* instance, bool useShareMaster);
  // The instance that the control window keeps (none for a handle that is no such window).
  RPInstanceScope(platform::Hwnd window, bool useShareMaster);
  RPInstanceScope(const RPInstanceScope&) = delete;
  RPInstanceScope& operator=(const RPInstanceScope&) = delete;
  ~RPInstanceScope();

  RPInstance* Get() const { return instance_; }
  // For entry points that change rows or their state: an auto-acquired child's buffers go back into its entry.
  void StoreNested();
  // Brings the sharing clients up to date after rows were reset or moved.
  void NotifyShareReset();

 private:
  RPInstance* instance_ = nullptr;
  bool counted_ = false;
};

}  // namespace rp
