#pragma once
// Pagination (RPPaginator): one walk over the rows of the Primary buffer that gives every row its position, decides
// where pages break, numbers the pages of every row and, in device output, print preview and unpaged output,
// builds the instance's page table. It runs inside the layout visitor's detail-band visit, on the caller's stack.
//
// Positions are pixels of the layout device. A page break moves the rest of the page into the layout: a row that
// starts a page stands at the page's start y plus what heads the page (repeated group headers, a nested child's
// header bands), so that page p of an entry is the band [start y + p x page height, + page height). In print preview
// the run lays out in printer pixels (device output switched on for the run) and stores the rows' positions scaled
// to the screen; the page table keeps printer pixels and the scale.
//
// A nested child laid out for a parent row that is being paginated continues on the parent's page: its positions
// are the parent's, its pages break with the parent's page height, each page it continues on is headed by its
// header bands, and its rows keep clear of its footer. What it occupies in the parent row is left in its nested
// print state.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"

namespace rp {

struct RPInstance;
struct RPBandRecord;
struct RPObjectRecord;
struct RPPageEntry;
struct RPPageTable;
struct RPGroupBreak;
struct RPRowView;
class RPLayout;
class RPSlidingObject;

enum class NestedPrintFlag : std::uint16_t {
  DoesNotFit = 0x0100,    // set by a child for its parent: the child's first row does not fit where it stands
  Paginating = 0x0800,    // a pagination run of this instance is in progress
  Positioned = 0x4000,    // the parent page y and parent total y fields are valid
  PrintPreview = 0x8000,  // the run is a print-preview run
};

// The shared state of a nested pagination: written by a parent's run for the row it places, read by the run of the
// child laid out for that row. Kept in the instance's layout state.
struct RPNestedPrintState {
  std::int32_t topOffset = 0;     // height of the child's header area, which heads each of its pages
  std::int32_t parentTotalY = 0;  // total y of the parent where the current row's detail starts
  std::int32_t parentPageY = 0;   // page y of the parent there
  std::int32_t parentPageHeight = 0;
  RPInstance* root = nullptr;
  RPInstance* parent = nullptr;
  RPObjectRecord* hosting = nullptr;  // the report object of the parent that the child is laid out for
  // The band of the parent whose report objects are placed where the parent page y and total y say: null for the
  // detail band (a row's detail top), else the band (the summary after the last row) whose top they give.
  const RPBandRecord* band = nullptr;
  std::int32_t reportY = 0;         // y of the report object within the parent row, pixels
  std::int32_t occupiedHeight = 0;  // the height the child occupies in the parent row, written by its run
  std::int32_t startY = 0;          // total y (parent pixels) at which the child's layout starts
  std::int32_t summaryHeight = -1;  // the child's summary placed over the pages, written by its run; -1: none
  std::int32_t row = -1;            // the parent row being placed
  float scale = 1.0f;               // the parent run's print scale factor
  FlagWord<NestedPrintFlag, std::uint16_t> flags;
};

// The instance's nested print state, made when missing.
RPNestedPrintState& rpNestedPrintState(RPInstance& instance);
// The instance's nested print state, or null.
RPNestedPrintState* rpFindNestedPrintState(RPInstance& instance);

// Answers whether rows break into pages for `pageHeight`: never for a height of 0 or less; always for a group with
// newpage, in device output and in print preview; on the screen only with groups, unless the gray page line is
// hidden and (every group suppresses its repeated header, or a tree is defined).
bool rpPageBreaksActive(const RPInstance& instance, std::int32_t pageHeight);

// The height the rows of one page fill: in print preview the printer pixels of the preview's rows area (the
// preview's page height is its whole sheet, rulers and margins included), elsewhere the instance's page height.
std::int32_t rpPaginationHeight(const RPInstance& instance);

class RPPaginator {
 public:
  // `layout` measures the bands; null: the paginator measures through a visitor of its own.
  RPPaginator(RPInstance& instance, RPLayout* layout);
  ~RPPaginator();
  RPPaginator(const RPPaginator&) = delete;
  RPPaginator& operator=(const RPPaginator&) = delete;

  // The walk. `mode` nonzero first refreshes the heights of the auto-sizing header, summary and footer bands and
  // answers 0 without rows. Answers the total y: the laid-out height of all rows.
  std::int32_t Run(int mode);
  // Only the first part of a walk of nonzero mode: the heights of the auto-sizing header, summary and footer bands.
  void RefreshAutoSizingBands();

 private:
  void Setup();
  void DeviceMetrics();
  // Starts page `pageIndex` with first row `firstRow` at total y `totalY`; null when no table is kept.
  RPPageEntry* AddPageEntry(std::int32_t firstRow, std::int32_t pageIndex, std::int32_t totalY);
  void EndOfRun();
  std::int32_t Finish();

  void SyncGroupBreaks();
  void RowSteps(std::int32_t row);
  void RefreshBandHeights();
  std::int32_t GroupBandUnits(RPBandRecord* band, std::int32_t row);
  // A level's trailer height after the row, in units: what the layout stored for an auto-sizing trailer, else the
  // trailer's own height.
  std::int32_t TrailerUnits(std::size_t level, const RPBandRecord& trailer) const;
  std::int32_t RepeatedHeadersHeight();
  // `repeated`: the headers stand as repeated at the top of a page (else those of the break do).
  std::int32_t GroupHeaderHeights(bool allGroups, bool repeated);
  // Whether the header of `level` is among those repeated at the top of a page for the row.
  bool RepeatedHeaderStands(std::size_t level) const;
  // The header of `level` for the row (units). One that `stands` above the row at `offset` pixels below the row's
  // position lays its nested reports out in the pages from there, when it auto-sizes; `offset` then grows by it.
  std::int32_t GroupHeaderUnits(std::size_t level, bool stands, std::int64_t& offset);
  std::int32_t GroupTrailerHeights();
  // Sums the group bands' heights that are the same for every row, once a run: a break then measures only the
  // bands that size themselves, and sums the rest from these.
  void SumFixedGroupBands();
  // The outermost level of the row's break, or the level count without one.
  std::size_t BreakingLevel() const;
  // Pixels of the fixed headers of the levels above `level` that stand above the row: as repeated at the top of a
  // page when `repeated`, else those from level `from` on.
  std::int64_t FixedHeaderPixelsAbove(std::size_t level, bool repeated, std::size_t from) const;
  // The units of the fixed bands (`sums`, one of the prefix sums below) of the levels from `from` to the end; a
  // tree of type 1 counts only the levels `shown` at the row.
  template <class Shown>
  std::int64_t FixedUnitsFrom(const std::vector<std::int64_t>& sums, std::size_t from, Shown&& shown) const;
  void AddGroupBands();
  void MeasureDetailRow();
  void RemeasureDetailRow();
  // Whether a nested child's first row, at the top of its object below the top of the page's content, goes to
  // the next page: it does not fit the rest of this page (`needed`, as the break computes it) but fits a fresh one.
  bool FirstRowMovesWhole(std::int64_t needed) const;
  void BreakAtRow();
  void BreakAtGroup();
  // True when the row went to the next newspaper column of the page instead.
  bool MakePageBreak(bool nestedChildTest);
  void StartPageContent();
  void MakeSplitEntry();
  void SetTreeNode(std::int32_t level, std::int32_t height, std::int32_t y);
  void SetTreeGroupHeights(float factor);
  void PlaceTreeGroupRows(float factor);
  bool TreeRowHidden() const;
  std::int32_t TreeType() const;

  // Nested reports.
  void NestedChildSetup();
  // The tallest a detail row of a child in its parent's detail band may be: in print preview the parent's page
  // height (printer pixels), else the child's declared detail height.
  std::int32_t NestedAvailableHeight(bool preview) const;
  void PlaceNestedChild();
  void CloseNestedChild();
  void StorePosition();
  // Measures the group bands of the row's break again where the page now starts (headers when `headers`, else
  // trailers): the nested reports in them are laid out from there.
  void ReplaceGroupBands(bool headers);

  std::int32_t Scaled(std::int64_t y) const;
  std::int32_t Pixels(std::int32_t units) const;
  std::int32_t SummaryHeight() const;
  // Whether an auto-sizing summary or group trailer band lays its nested reports out in the pages, from where the
  // band starts: their children break between their rows and go on over the pages they need.
  bool BandInPages(const RPBandRecord* band) const;
  // The height of such a band where it starts on the page: pixels.
  std::int32_t PlaceBandInPages(RPBandRecord& band);
  // Places the summary band after the last row.
  void PlaceSummary();
  // Places the trailers that end at the row, innermost first.
  void PlaceTrailers();
  // Lays out the nested reports of the bands that keep their height for the current row, where each band stands:
  // the header bands for the row that starts a page and the footer for the last row of a page, confined to
  // them; the detail band; the group headers above the row and the trailers below it; the summary after the last
  // row. (Auto-sizing bands lay their children out as they are measured.)
  void PrepareNestedReports();
  void PrepareBandsNestedReports();
  // Those of `band` for `row`, the band's top at `pageY` and `totalY`; nothing for a band that sizes itself.
  void PrepareBandNestedReports(RPBandRecord* band, std::int32_t row, std::int64_t pageY, std::int64_t totalY);
  void PrepareFixedSummaryReports();
  // A row or band that ran past the page end goes on over whole pages: the page index counts them.
  void FoldPages();

  RPInstance& instance_;
  RPLayout* layout_;
  std::unique_ptr<RPLayout> ownLayout_;
  std::unique_ptr<RPSlidingObject> sliding_;
  std::unique_ptr<RPPageTable> table_;

  // Current row.
  std::int32_t row_ = 0;
  std::int32_t rowCount_ = 0;
  RPRowView* view_ = nullptr;
  RPGroupBreak* groupBreak_ = nullptr;

  // Modes.
  bool device_ = false;
  bool preview_ = false;
  bool unpaged_ = false;
  bool groups_ = false;
  bool switchedToDevice_ = false;
  float scale_ = 1.0f;

  // Page geometry.
  std::int32_t pageHeight_ = 0;
  std::int32_t topOffset_ = 0;
  std::int32_t footerHeight_ = 0;
  std::int32_t detailHeight_ = 0;  // the height found at set-up
  std::int32_t rowHeight_ = 0;
  std::int64_t pageY_ = 0;
  std::int64_t totalY_ = 0;
  std::int64_t pageTop_ = 0;

  // Per row.
  std::int32_t before_ = 0;
  std::int32_t after_ = 0;
  bool rowMoved_ = false;
  bool pageBroke_ = false;
  bool brokePrevious_ = false;
  bool lastLine_ = false;
  bool doesNotFit_ = false;
  std::int32_t tallestOfLine_ = 0;
  bool lineOpen_ = false;  // rows across: the row before left its line open for this one
  std::int32_t across_ = 1;
  std::int32_t lastLineRows_ = 0;

  // Page numbering.
  std::int32_t pageIndex_ = 0;
  std::int32_t groupPage_ = 1;
  std::int32_t pageOffset_ = 0;
  std::int32_t pagesBefore_ = 0;
  bool breaksActive_ = false;

  // Nested reports.
  bool nestedChild_ = false;  // a nested child laid out for a parent row being paginated
  RPNestedPrintState* state_ = nullptr;
  RPNestedPrintState* parentState_ = nullptr;
  RPObjectRecord* hosting_ = nullptr;
  std::int32_t reportY_ = 0;
  std::int64_t parentTotalY_ = 0;
  std::int64_t parentPageY_ = 0;
  bool parentIsNested_ = false;
  bool placedBelowSibling_ = false;  // the root's index holds a report object of the same band above the child's
  std::int32_t ancestorsHeaders_ = 0;
  std::int32_t ancestorsFooters_ = 0;
  std::int32_t ancestorsSummaries_ = 0;
  bool measureAncestors_ = true;
  std::int64_t startY_ = -1;
  std::int32_t columns_ = 1;  // newspaper columns of a child
  std::int32_t column_ = 0;
  std::int64_t columnTopTotal_ = 0, columnTopPage_ = 0;  // where the columns of the current page start
  std::int64_t columnsBottom_ = 0;                       // the lowest total y of the page's columns so far

  // Switches.
  bool noPageBreakSwitch_ = false;
  bool headerAutosizes_ = false;
  bool trailerAutosizes_ = false;
  bool headerSuppresses_ = false;  // a group suppresses its header on the pages after its first
  bool rowTallerThanPage_ = false;

  // The group bands whose height does not depend on the row, summed over the levels once a run. At [k] each sum
  // holds the levels above k: a level whose band sizes itself, or that has none, adds 0.
  struct FixedGroupBands {
    std::vector<std::int64_t> headerUnits, headerPixels;
    // The same over the levels whose header is repeated on every page (no `header.suppress`).
    std::vector<std::int64_t> repeatedHeaderUnits, repeatedHeaderPixels;
    std::vector<std::int64_t> trailerUnits;
    // The levels whose header (trailer) sizes itself, outermost first.
    std::vector<std::size_t> autosizingHeaders, autosizingTrailers;
  };
  FixedGroupBands fixedBands_;

  std::int32_t savedPageHeight_ = 0;
};

// Lays the child of report object `report` out for parent row `row` where the parent's nested print state places
// it; the state's positions and positioned bit are the parent's again afterwards. Nothing for an object hidden in
// the row.
void rpPrepareNestedReport(RPInstance& instance, RPObjectRecord& report, std::int32_t row);

// Lays the rows out for the instance's pages: an RPPaginator run that first measures the auto-sizing header, summary
// and footer bands. Without rows the page table is dropped. Answers the total y.
std::int32_t rpPaginate(RPInstance& instance);

// Measures the auto-sizing header, summary and footer bands for the rows as they stand, for the output the
// instance is in: the room the pages leave for the rows depends on them.
void rpRefreshAutoSizingBands(RPInstance& instance);
// On the screen: the same, when the rows, the definition or the aggregates changed since the bands were last
// measured for the screen. Nothing in print preview, while printing, into an off-screen target or for a nested
// child: their own layouts measure the bands.
void rpRefreshScreenBandHeights(RPInstance& instance);

// The slot of a row as the last pagination run placed it, for the painting of printed and previewed pages: false
// when the rows are not paginated for the instance's current output (screen, or a layout since).
struct RPPagedRow {
  std::int64_t detailTop = 0;  // screen pixels in print preview
  std::int32_t height = 0;
  std::int64_t trailerTop = 0;  // where the trailers that end with the row start
};
bool rpPagedRow(RPInstance& instance, std::int32_t row, RPPagedRow& placed);
// The height of the summary as the last pagination run placed it over the pages (its reports going on over them),
// in the positions the rows keep; -1 when it was not so placed or the rows are not paginated.
std::int32_t rpPagedSummaryHeight(RPInstance& instance);
// Whether the rows of the instance are placed by a pagination run for its current output.
bool rpRowsPaginated(RPInstance& instance);

}  // namespace rp
