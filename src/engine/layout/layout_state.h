#pragma once
// The layout state of an instance: the row geometry of its Primary buffer and the hooks through which layout
// measures what it cannot compute itself. Owned by the instance (RPInstance::layout), made on first use.
//
// Everything here is in the current device's pixels: a switch between screen and printer, a zoom or a change of
// the definition (rpInvalidateLayout) drops it, and readers catch up on their next question.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/row_geometry.h"
#include "platform/draw/cursor_file.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPNestedPrintState;

// The measured height in pixels of an auto-sizing object for a row (its text wrapped to its width, a nested
// report's laid-out height ...), or -1 when the object cannot tell. Installed by the painters, which own fonts and
// text layout; without one an auto-sized object keeps its design height.
using RPAutoHeightMeasure = std::function<std::int32_t(RPInstance& instance, RPObjectRecord& object, std::int32_t row)>;
void rpSetAutoHeightMeasure(RPAutoHeightMeasure measure);
const RPAutoHeightMeasure& rpAutoHeightMeasure();
// The width in pixels that an object's text takes in a row, on one line in its font, or -1 when the object's width
// for the row is its width attribute (no text of its own, or aligned other than left). Installed by the painters.
using RPAutoWidthMeasure = RPAutoHeightMeasure;
void rpSetAutoWidthMeasure(RPAutoWidthMeasure measure);
const RPAutoWidthMeasure& rpAutoWidthMeasure();

struct RPLayoutState {
  RPRowGeometry rows;
  // What `rows` was built for; a difference rebuilds it.
  struct Key {
    std::int32_t rowCount = -1;
    std::int32_t detailHeight = -1;
    bool variableHeights = false;
    std::int32_t rowsAcross = 1;
    std::int64_t groupStamp = -1;
    std::uint32_t rowChanges = 0;
    std::uint32_t device = 0;
    std::int32_t treeRows = 0;
    friend bool operator==(const Key&, const Key&) = default;
  } key;
  // What instance.treeNodes was built for; a difference builds it again.
  struct TreeKey {
    std::int32_t rowCount = -1;
    std::int64_t groupStamp = -1;
    const void* settings = nullptr;
    std::int32_t groupCount = -1;
  } treeBuiltFor;
  std::uint32_t generation = 0;  // +1 for every rpInvalidateLayout
  // What the page table of print preview was laid out for (rpMarkPaginated); a difference lays it out again.
  Key paginatedFor;
  // +1 for every pagination run of the instance: each one numbers the rows afresh.
  std::uint32_t paginations = 0;
  // What the rows' page numbers on the screen were counted for (screen_pages.h); a difference counts them again.
  struct ScreenPagesKey {
    Key rows;
    std::int32_t pageHeight = -1;
    bool hideGrayLine = false;
    std::uint32_t paginations = 0;
    std::uint32_t version = 0;  // RPRowGeometry::Version of the rows the pages were set on
    friend bool operator==(const ScreenPagesKey&, const ScreenPagesKey&) = default;
  } screenPagedFor;
  bool screenPaging = false;  // the rows are being numbered for the screen
  // What the auto-sizing header, footer and summary bands were last measured for on the screen: the rows and the
  // aggregates' recomputation count.
  struct BandsKey {
    Key rows;
    std::int64_t aggregates = -1;
    friend bool operator==(const BandsKey&, const BandsKey&) = default;
  } bandsMeasuredFor;
  // The page metrics of print preview are being recomputed (print_preview.h): the pagination that recalculation
  // makes takes them as they are.
  bool recalculatingPrintMetrics = false;
  // The mouse: what it does over the control and the object under it (or being dragged).
  std::int16_t pointerMode = 0;
  RPObjectRecord* pointerObject = nullptr;
  // The cursors made from the cursor files that pointer attributes named, by name.
  std::map<std::u16string, std::shared_ptr<const platform::CursorImage>> fileCursors;
  // The nested print state of pagination (paginator.h); made by the first run that needs it.
  std::unique_ptr<RPNestedPrintState> nestedPrint;
  // The nested pass word: while a pagination run of the instance lays its nested children out where its rows stand,
  // the run's pass number (positive); while the run measures a row or its group bands again after a page break,
  // that number negated (a child is laid out afresh then, never taken from earlier in the pass); 0 outside runs.
  // A child laid out for a row at the same place in the same positive pass is not laid out again.
  std::int32_t nestedPass = 0;
  std::int32_t nestedPassCount = 0;  // the pass numbers handed out so far

  RPLayoutState();
  ~RPLayoutState();
};

// The instance's layout state, made when missing.
RPLayoutState& rpLayoutState(RPInstance& instance);
// The row geometry of the instance's Primary buffer, brought up to date with the buffer and the definition, and on
// a screen paged by its groups standing the rows on the screen's pages (screen_pages.h).
RPRowGeometry& rpRowGeometry(RPInstance& instance);
// The same without catching up the screen's pages: for the pagination of the screen itself.
RPRowGeometry& rpBuiltRowGeometry(RPInstance& instance);
// Whether the row geometry stands as it was last built for the rows, the groups and the definition as they are now,
// without building it: false also while the aggregates that decide the groups wait to be computed, and before the
// first build. Costs no pass over the rows.
bool rpRowGeometryCurrent(RPInstance& instance);
// Drops everything measured: called after a modify of geometry, a zoom, every switch between screen and printer
// pixels, and after tree nodes were expanded or collapsed.
void rpInvalidateLayout(RPInstance& instance);
// Remembers that the instance's pages were laid out for its rows as they stand now.
void rpMarkPaginated(RPInstance& instance);
// Whether the pages were laid out (rpMarkPaginated) for the rows as they stand: false once rows, their heights,
// the groups, the device or the definition changed since, and before the first layout.
bool rpPaginationCurrent(RPInstance& instance);

}  // namespace rp
