#pragma once
// The scroll service of a presentation object: the scroll model (positions, limits, line steps), the scroll bars
// that show it on a 0..10000 scale, the scroll messages, the navigation commands that move the current cell and
// keep it visible, and the split of the window into two horizontal panes.
//
// The service keeps nothing of its own: every value lives in the instance (its view offsets and state words), so
// that painting, hit testing and the exported functions read the same numbers. It is a light handle, made where
// it is needed. Positions are device pixels in report coordinates (0 = top of the first row, left edge of the
// report) and stay 32-bit all the way to the window: no distance is narrowed to 16 bits.
//
// Any host event raised here may destroy the control or enter it again: after each one the service checks that
// the instance is still live before it reads it again.

#include <cstdint>

#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPBandRecord;
struct RPObjectRecord;

// Navigation commands of the scroll engine.
enum class ScrollCommand : std::int16_t {
  None = 0,
  PriorLine = 1,
  NextLine = 2,
  PriorColumn = 3,
  NextColumn = 4,
  FirstColumn = 5,
  FirstRowFirstColumn = 6,
  LastColumn = 7,
  LastRowLastColumn = 8,
  PriorPage = 9,
  NextPage = 10,
  ToRow = 11,     // argument: the 1-based row
  ToColumn = 12,  // argument: the column number
};

// The scroll code of WM_VSCROLL/WM_HSCROLL that sets an absolute position in pixels.
inline constexpr unsigned kScrollToPosition = 1000;

// The 0..10000 scale of every managed scroll bar. For a direction with visible extent `visible` and largest
// position `maximum` > 0: the page, the bar position of a scroll position, and the scroll position of a thumb
// position. With maximum 0 the page and the bar position are 0. Computed in floating point, so that no product
// overflows however many rows there are.
inline constexpr int kScrollScale = 10000;
int rpScrollBarPage(std::int32_t visible, std::int32_t maximum);
int rpScrollBarPosition(std::int32_t position, std::int32_t maximum, int page);
std::int32_t rpScrollPositionFromThumb(int thumb, std::int32_t maximum, int page);

// Sets a bar's range when it differs from (minimum, maximum), and shows the bar when the two differ, hides it
// otherwise.
void rpSetScrollBarRange(platform::Hwnd window, int bar, int minimum, int maximum, bool redraw);

// The part of a control's client area of `client` size that its view takes: less the split-pane scroll bars that
// are shown inside it, so that no row, cell or editor lies under them.
platform::Size rpViewClientSize(const RPInstance& instance, platform::Size client);

// After a scroll of a single-row view: invalidates what `object` shows of the current row (a computed field, table
// blob or ink picture; a column's item in each pane). An object that slides makes the whole window repaint and
// answers 1, which ends the walk; otherwise 0.
int rpRefreshObjectAfterScroll(RPInstance& instance, RPObjectRecord& object, RPObjectRecord* current);

class RPScrollService {
 public:
  explicit RPScrollService(RPInstance& instance) : instance_(&instance) {}

  // Brings the scroll model and the bars up to date after a change of geometry, data, size or style: the detail
  // area, both horizontal panes and the vertical mode (row mode, or in-row mode when the current row's block is
  // taller than the detail area). Does nothing for window-less and nested objects, and when an update is running.
  void UpdateScrollBars();

  // WM_VSCROLL and WM_HSCROLL: the scroll-bar window (null for the window's own bar), the position (32-bit for the
  // vertical code 1000; the thumb position otherwise) and the scroll code. Answer 0.
  platform::LResult OnVScroll(platform::Hwnd bar, std::int32_t position, unsigned code);
  // WM_VSCROLL in print preview: lines and pages move within the page shown, and past its top or bottom turn to
  // the neighbouring page (shown from its bottom going up, from its top going down); top and bottom show the first
  // and the last page.
  // The bar counts the sheets of the preview: dragging the thumb shows the sheet under it and a tip "Page: n" beside
  // the bar, which goes when the thumb is released.
  platform::LResult OnVScrollPreview(std::int32_t position, unsigned code);
  // The vertical position of the preview over all its sheets, pixels: the sheets before the one shown and the
  // offset within it.
  std::int32_t PreviewGlobalPosition() const;
  platform::LResult OnHScroll(platform::Hwnd bar, std::int32_t position, unsigned code);

  // Carries out a change of position on the window: recomputes the visible rows when the view moved vertically,
  // moves the pixels of every band (ScrollBand) and paints what the move left stale, raises event 2317 (dx: pane 1
  // or 2) and 2318 (dy) with the new positions in the object's units, and invalidates the whole client area. With
  // redraw off only the rows and the events follow. A view of a single fixed-height row refreshes only the objects
  // that show the current row. dx and dy are the pixels the content moves right and down; `firstRow` and `lastRow`
  // the rows on screen before.
  void ScrollView(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, int pane, std::int32_t firstRow,
                  std::int32_t lastRow);
  // Moves the pixels of one band's window rectangle on `dc` by (dx, dy) and invalidates what the move left stale:
  // the detail and summary bands follow both directions, the header and footer bands only the horizontal one; a
  // split window moves only `pane` horizontally (the other pane follows the rows). Foreground and background
  // objects keep their pixels.
  void ScrollBand(platform::DeviceContext& dc, RPBandRecord& band, int dx, int dy, int pane);
  // Selects a clip region of `rect` without the visible foreground and background objects (with their borders) of
  // `pane`; an object that covers the control takes the whole client area. Answers whether a region was selected.
  bool ClipFixedObjects(platform::DeviceContext& dc, int pane, const platform::Rect& rect);
  // When a visible foreground or background object covers the whole control, selects a clip region that keeps
  // nothing of `rect`. Answers whether a region was selected.
  bool ClipWholeAreaObjects(platform::DeviceContext& dc, const platform::Rect& rect);

  // Runs a navigation command and makes the new current cell visible. Answers 1 when the move hit an edge (no
  // prior or next row or column, or no rows), else 0 (also when the move was refused).
  int Command(ScrollCommand command, std::int32_t argument = 0);
  // The commands in print preview: lines move within the page and turn pages at its edges; first, last, prior,
  // next page and the page of a row (1-based argument). Answers 1 for a command with no meaning in preview.
  int PreviewCommand(ScrollCommand command, std::int32_t argument);
  // The custom scroll messages (0x523 to 0x544) as commands. Each answers the first visible row + 1 (0 none).
  std::int32_t CommandForMessage(unsigned message, std::int32_t argument);
  std::int32_t ScrollToRow(std::int32_t row);
  // The navigation keys. Answers 1 when Tab or Shift+Tab could not move, else 0.
  int OnKey(unsigned key, bool shift, bool ctrl, bool alt);

  // Splits the window at x (window pixels); below 1 or at least the client width removes the split.
  void SetSplit(std::int32_t x);
  // Whether a client point lies on the split box (split style only, not in print preview).
  bool HitSplitBox(int x, int y) const;
  // The bar that follows a split drag, drawn in grey in the not-XOR raster mode: the bar drawn before is erased,
  // then, unless `eraseOnly`, the bar is drawn at x (0 when x is not below the client width, limited to the client).
  // A drag starts with no bar drawn (splitTrackX -1).
  void TrackSplit(std::int32_t x, bool eraseOnly);
  // The vertical position in the object's units (in in-row mode the offset inside the row block).
  std::int32_t GetVertPosition() const;

 private:
  // Each answers whether the change reshapes the client area (so the update runs a second pass).
  bool UpdateHorzScroll(bool fixedRows, std::int32_t rowHeight);
  bool UpdateVertScrollRows(std::int32_t rowHeight);
  bool UpdateVertScrollInRow(std::int32_t rowHeight);
  bool UpdateVertScrollPreview();
  // Moves the vertical thumb to the preview's global position.
  void SetPreviewBarPosition();
  // The preview's page tip: made when missing, its text the page number of the sheet shown.
  void ShowPreviewPageTip();
  void PlaceSplitChildren(std::int32_t reportWidth, bool heightChanged);
  // Moves a bar's thumb to the scale position of `position`.
  void SetBarPosition(platform::Hwnd bar, int code, std::int32_t position, std::int32_t maximum);
  std::int32_t FirstVisibleRowPlusOne() const;
  // Whether the instance is still live after a host event.
  bool Alive() const;

  RPInstance* instance_;
};

}  // namespace rp
