#pragma once
// The in-place edit service of a presentation object: one editor window lies over the current cell and takes the
// user's typing. The service keeps the instance's table of editor records (engine/core/edit_record.h), chooses
// the window class and styles of each edit style, shares records between columns of equal style and colour,
// moves the current cell, places the editor after each paint, and carries text into and out of the editor.
//
// All state lives in the instance; the service holds only its presentation object. Editors are windows of the
// control window; a window-less instance keeps the editor's text in the record instead. Any host event raised
// here (row focus, item changed, line break) may destroy the control: the operations then end through the
// recovery point of the call that entered the engine.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/text/font.h"
#include "platform/window/window_types.h"

namespace rp {

namespace platform {
class DeviceContext;
}

struct RPInstance;
struct RPObjectRecord;
struct RPPaintContext;
struct RPEditRecord;
struct RPColumnPart;
struct RPCodeTable;
class RPRecordpane;

// The window an edit style gets.
struct RPEditorWindowStyle {
  std::u16string_view className;  // empty: no window (check boxes, radio buttons)
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t companionStyle = 0;  // the drop-down list's or drop-down child's window style
  std::uint32_t companionExStyle = 0;
};

inline constexpr std::u16string_view kEditClass = u"edit";
inline constexpr std::u16string_view kMaskEditClass = u"KFEDIT115";
inline constexpr std::u16string_view kRichEditClass = u"KFRTC115";

// The window class and styles of an editor for the effective edit-style word: `rightToLeft` the column's
// reading order, `alignment` its evaluated alignment (0 left, 1 right, 2 centre).
RPEditorWindowStyle rpEditorWindowStyle(std::uint32_t flags, bool rightToLeft, int alignment);

// The colour of an edit-style colour value: bit 30 the window colour, bit 25 window text, bit 28 the application
// workspace, bit 26 button face (in that order); bit 27 an index (below 128 a system colour; 128 blue, 129 red,
// 130 and 131 purple, others white); else the low 24 bits.
std::uint32_t rpEditResolveColor(std::uint32_t value);

// A column's own keyboard layout and input-method state: kept from what is active now, and made active again.
void rpKeepColumnKeyboard(RPColumnPart& column);
void rpRestoreColumnKeyboard(const RPColumnPart& column);

class RPEditService {
 public:
  explicit RPEditService(RPRecordpane& owner) : owner_(owner) {}

  // Takes every editor down (windows, lists, drop-down children); the records stay as free slots. The columns'
  // record indexes are the caller's to clear.
  void ReleaseEditControls();
  // Gives the column object its editor record, releasing its previous record first with `release`.
  void CreateEditControl(RPObjectRecord& column, bool release);
  // The background colour of the column's editor (for `row`; -1 no particular row).
  std::uint32_t GetEditBackColor(RPObjectRecord& column);
  std::uint32_t GetEditBackColorForRow(RPObjectRecord* column, std::int32_t row);
  void UpdateEditBrush(RPObjectRecord& column, std::int32_t row);
  void SetTextLimit(std::int32_t limit);
  void SetEditRedraw(bool redraw);
  void SyncCurrentEditor();

  // The current cell (row 0-based; column a tab-order index, -1 none).
  void RefreshEditControl(std::int32_t row, std::int16_t column, bool fireEvents, bool notify, std::int32_t previousRow,
                          bool force);
  void MoveEditToCell(std::int32_t row, std::int16_t column, bool notify);
  // Places, shows or hides the editor after a paint: over the current cell inside the detail band, in the
  // column's font; a drop-down's text beside its button, with its list (or child) placed under the cell.
  void PlaceEditControl(RPPaintContext& context);
  // The entries of the current drop-down list; a list the keyboard did not open closes.
  int GetListCount();
  void HideEditControl();
  // Invalidates the four one-pixel strips of the focus frame of a cell (row 0-based, column a tab-order index).
  void InvalidateCellFrame(std::int32_t row, std::int16_t column);
  // A press at (x, y) on the calendar button of the current cell, a date mask with the calendar: the editor goes
  // over the cell and its calendar opens.
  void OpenCalendarAtPoint(int x, int y);
  // Draws the focus frame of the current cell (see RPRecordpane::GetCurrentCellFocusRect) on the screen.
  void DrawCurrentCellFocus(platform::DeviceContext& dc);
  // Where the focus frame of a cell goes: around the label of a check box (around its box without a label) or the
  // chosen radio button, on the text part of a drop-down, one pixel outside any other cell (at least the column font's
  // height high). False when the cell has none (not shown, no such column).
  bool CellFocusFrame(std::int32_t row, std::int16_t column, platform::Rect& rect);
  // The pixel height of a line of the column's font, measured at the screen's resolution; the font itself.
  std::shared_ptr<const platform::Font> ColumnFont(RPObjectRecord& column, int& height);
  void SelectOnEntry();
  int CanEnterLineBreak();
  // F4 or Alt+Up/Down on a drop-down without showlist: 1 handled, 0 not.
  int ToggleDropDownByKey(unsigned key);
  // Up or Down (VK_DOWN moves down) inside a drop-down: a drop-down list selects the next or prior entry, a
  // drop-down child the next or prior row, and the control takes the pick as if the user made it. 0 when the key
  // was used (or there was nothing to move), 1 when the current column is no drop-down and the key is not used.
  int StepDropDownSelection(unsigned key);
  // Opens the current drop-down's list (or child) under the placed cell, above it when it does not fit, or closes
  // it: 1 done, 0 when the current cell has no drop-down that opens or no place yet.
  int ToggleDropDown();
  // Hides the list (or child) of the current drop-down column unless the column always shows it.
  void HideDropDownList();

  // Text in and out.
  void SetEditText(const std::optional<std::u16string>& text);
  std::optional<std::u16string> GetEditText();
  int GetEditTextLength();
  // The editor's text changed; `byUser` false while the service itself writes it.
  void OnEditorChanged();

  // Drop-down lists: fills the list with the code table's display texts from entry `first`; selects the entry
  // equal to the text (1 found, 0 not); takes the entry the user picked in the list into the editor.
  void FillEditList(const RPCodeTable& codes, platform::Hwnd list, std::size_t first);
  int SelectListText(const std::u16string& text);
  void OnListSelected(platform::Hwnd list);
  // The user typed into a drop-down list column's editor: the list selects the entry equal to the text (at most
  // 512 units), or, without one, shows the first entry that begins with it.
  void FollowTypedTextInList();

  // Query mode (query_mode_editor.cpp). The window that stands in for the current column's editor where query
  // mode cannot use it (a protected or masked column, and every column of the sort row): on the sort row the text
  // of the sort order, else the criteria editor; null outside query mode, for other columns and while the windows
  // do not exist.
  platform::Hwnd QueryModeEditor() const;
  // Loads `text` into that window; the sort row's list selects the order named. `entering` the cell, the criteria
  // editor selects the whole text and takes at most 256 characters.
  void SetQueryModeEditText(platform::Hwnd editor, const std::u16string& text, bool entering);
  // Puts it over `cell` (the sort order beside the drop-down button that the painter draws) and shows it.
  void PlaceQueryModeEditor(const platform::Rect& cell);
  // Whether the current editor is the sort-order text of the sort row's current cell.
  bool OnQuerySortCell() const;
  // Opens the list of sort orders under the placed cell (above it when it does not fit), or closes it: 1 done, 0
  // when the current cell is no sort-row cell or has no place yet.
  int ToggleQuerySortList();
  // The user picked an order in the list: it becomes the cell's text, which is then accepted.
  void OnQuerySortPicked();

  // Whether a cell can take the editor: its width above 0, not protected (outside query mode), visible.
  bool IsEditableCell(std::int32_t row, std::int16_t column);
  // The column object of the current cell; null without one.
  RPObjectRecord* CurrentColumn() const;

 private:
  RPInstance& Instance() const;
  RPEditRecord* CurrentRecord() const;
  std::uint32_t CurrentFlags() const;
  void EnsureEditorWindow(RPObjectRecord& column, RPEditRecord& record, std::int16_t index);
  void ReleaseRecord(RPEditRecord& record);
  void HideCurrent();
  void WriteEditorText(platform::Hwnd editor, std::u16string_view text);
  bool HasWindow() const;
  // The pixel height of a drop-down child's window: `ddrp.lines` rows of the child with its header and footer.
  int DropDownChildHeight(const RPColumnPart& part, const RPEditRecord& record, int lineHeight);
  // Places the list (or child) of a drop-down record under (or above) `cell` for lines of `lineHeight` pixels.
  void PlaceCompanion(const RPColumnPart& part, const RPEditRecord& record, const platform::Rect& cell,
                      const platform::Font& font, int lineHeight);
  // Places the list at the placed cell and shows it through the paint service (which asks the host, and shows
  // nothing while the control lacks the focus): whether it shows. Closing hides it and repaints the cell.
  bool OpenList(const RPEditRecord& record);
  void CloseList(const RPEditRecord& record);

  RPRecordpane& owner_;
};

// The window rectangle where the editor of a cell goes: the column object of tab-order `column` in the row of
// `row` (0-based, the object's row offset added). False when the cell cannot be edited there: no rows, no such
// column, a row not on screen (with `onScreen`), an invisible object, or a cell that a foreground object covers.
// A cell of height 0 is 2 pixels high.
bool rpGetEditCellRect(RPInstance& instance, platform::Rect& rect, std::int32_t row, std::int16_t column,
                       bool onScreen);

}  // namespace rp
