#pragma once
// The control object: the window side of one Recordpane. It joins the control window, the instance and the
// presentation object, dispatches the window's messages (HandleMessage) and holds what the window side keeps
// between messages: the last click, the system key of a running event, the object timers, the child window it
// owns, the mode word and the guard flag. It is made at WM_CREATE (or by rpCreateRecordpaneCtrl for an instance
// that needs one without a window), owned by the instance once linked, and named by the window property
// "Recordpane_Control_Property".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control/tracking_line.h"
#include "platform/draw/device_context.h"
#include "platform/window/window_system.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPBandRecord;
struct RPHitResult;
struct RPInstance;
struct RPObjectRecord;
struct RPTableRecord;
struct RPTransaction;
class RPRecordpane;

// A timer that the paint service started for an object (timer ids 100 and up: entry index = id - 100).
struct RPObjectTimer {
  RPObjectRecord* object = nullptr;
  std::int32_t row = 0;
  bool fired = false;
  bool redrawn = false;
};

inline constexpr std::uintptr_t kFirstObjectTimerId = 100;
inline constexpr std::uintptr_t kObjectTimerId = 1;  // the timer of time-dependent objects
// The timer of drag mode: while the button is held it moves the current row on past the window's edges.
inline constexpr std::uintptr_t kAutoScrollTimerId = 2;
inline constexpr unsigned kAutoScrollMilliseconds = 100;

// The child windows of a split control, by their control ids: the horizontal scroll bars of the first and the
// second pane (1, 2), the vertical bar of the second pane (3), the black separator between the panes (4) and the
// corner between the bars (5). Null where a window does not exist.
struct RPSplitPaneWindows {
  platform::Hwnd firstBar, secondBar, verticalBar, separator, corner;
  bool splitCursor = false;  // the pointer shown over the separator is loaded
};
inline constexpr int kFirstPaneBarId = 1, kSecondPaneBarId = 2, kSecondPaneVerticalBarId = 3, kSeparatorId = 4,
                     kCornerId = 5;

// The child windows of the query-sort line: the criteria edit child (id 9), the static child that shows the sort
// order (id 7) and the drop-down list box that offers the orders.
struct RPQuerySortWindows {
  platform::Hwnd edit, label, list;
};
inline constexpr int kQuerySortEditId = 9, kQuerySortLabelId = 7;

// How many units of wheel rotation make one notch.
inline constexpr int kWheelDelta = 120;

class RPRecordpaneCtrl {
 public:
  RPRecordpaneCtrl() = default;
  RPRecordpaneCtrl(const RPRecordpaneCtrl&) = delete;
  RPRecordpaneCtrl& operator=(const RPRecordpaneCtrl&) = delete;
  // Destroys the current child window.
  virtual ~RPRecordpaneCtrl();

  // WM_CREATE: links the window and the instance named by the creation record. Answers the message result: 0, or
  // the default procedure's when no instance stands behind the record (the window then lives without one).
  platform::LResult OnCreate(platform::Hwnd window, const platform::CreateStruct& create);
  // Links a control object made without WM_CREATE.
  void Attach(platform::Hwnd window, RPInstance& instance);
  // Whether an instance owns this control object.
  bool Linked() const { return instance_ != nullptr; }

  // Rows that a host inserted or deleted by message are laid out (the groups, the rows on screen, the scroll model)
  // once, before the next message of another kind or the next export that may read them (while
  // redraw is on) reaches the control: a host that adds or removes rows one by one pays for one layout, not one
  // after every row. Does nothing when no change waits.
  void CatchUpInsertedRows();
  // While the control handles a host's delete by message at the outermost level: marks the rows (with `regroup`
  // also the groups) to be caught up by CatchUpInsertedRows, drops what layout measured, invalidates the window and
  // answers true. False at any other time: the caller catches up at once.
  bool RowsWait(bool regroup);

  // The dispatcher of the control window (called inside the window procedure's recovery point).
  platform::LResult HandleMessage(unsigned message, platform::WParam wParam, platform::LParam lParam);
  // The second-level dispatcher of ten custom messages; 0 for any other.
  platform::LResult HandleMessageGroup(unsigned message, platform::WParam wParam, platform::LParam lParam);

  // Sends a message to the control's window procedure directly, without the queue (window-less objects too).
  platform::LResult SendMessage(unsigned message, platform::WParam wParam = 0, platform::LParam lParam = 0);

  // Applies a new style word: the split-pane children follow the split bits and the whole window is invalidated.
  // -5 when the window has no instance; else 0.
  int SetStyle(std::uint32_t style);
  // Creates or removes the split-pane child windows as the style asks: with the split-panes style and the
  // horizontal split bit, the two horizontal bars, the separator and the split pointer, and with the vertical split
  // bit also the second pane's vertical bar and the corner; otherwise none of them, and the split position is 0.
  void UpdateSplitScrollBars();
  const RPSplitPaneWindows& SplitPanes() const { return splitPanes_; }

  // Creates the child windows of the query-sort line (the previous list box is replaced) and fills the list with
  // the sort orders. Answers the last message result; -1 when a child window could not be made.
  platform::LResult CreateQuerySortControls();
  // The three windows, which the instance keeps (null where one does not exist).
  RPQuerySortWindows QuerySortWindows() const;

  // The built-in dialogs (defined in the dialogs' folder). The sort dialog answers the sort text the user built;
  // none when the instance suppresses prompts or the user cancelled. The filter dialog, which asks nothing about
  // prompts, answers the checked filter text (empty: no filter), none when cancelled.
  std::optional<std::u16string> SortDialog();
  // The crosstab definition dialog of a crosstab: 0 when it did not run (no window, no crosstab, prompts
  // suppressed, no source to show) or was cancelled; else the apply step's answer (0 success, 1 failure).
  std::int32_t CrosstabDialog();
  std::optional<std::u16string> FilterDialog();
  // The expression editor, owned by `owner` (null: the control's top-level parent), captioned by `caption` when
  // given, editing `text` in place: 1 OK (`text` holds the new text, none for an allowed empty one), 0 Cancel or
  // prompts suppressed, -1 when the dialog could not run. The second form takes only true/false expressions.
  std::int16_t ModifyExpressionDialog(platform::Hwnd owner, std::optional<std::u16string_view> caption,
                                      std::optional<std::u16string>& text, bool nullAllowed);
  std::int16_t ModifyExpressionDialog2(platform::Hwnd owner, std::optional<std::u16string_view> caption,
                                       std::optional<std::u16string>& text, bool nullAllowed);

  // WM_MOUSEWHEEL: the visible line count from the detail band's height and the area the rows are shown in, then
  // ZoomByWheel. Answers 0.
  platform::LResult OnMouseWheel(platform::WParam wParam, platform::LParam lParam);
  // Ctrl (unless `direct`) zooms by 10 percent per event through the zoom property ("recordpane.zoom", in print
  // preview "recordpane.print.preview.zoom") and keeps the top row; otherwise each full notch of the rotation
  // (with the remainder of earlier events; `direct` counts one notch) scrolls by a page or by the wheel's lines.
  // The part below a notch is kept for the next event unless `direct`. Answers 0.
  platform::LResult ZoomByWheel(platform::LParam lParam, platform::WParam wParam, int visibleLines, bool direct);
  // WM_KEYDOWN after the key event: the navigation keys go to the scroll service, Enter first asks the host
  // (event 2308), Escape puts the current item's text back into the editor. Answers 1 when the key was handled.
  platform::LResult OnKeyDown(unsigned key);
  // Makes the column whose accelerator is `character` current, or runs the action of the button whose label
  // carries it as its mnemonic (compared upper-cased, whole characters). True when one matched.
  [[nodiscard]] bool ActivateMnemonic(char16_t character);
  // WM_CHAR on the control itself: with the editor hidden, a character on the current cell makes the row current
  // again (which shows the editor) and goes on into the editor as its key down, character and key up; a space
  // toggles a check box, or without a current column reports a click on the current row (event 1281); other
  // characters are tried as mnemonics. Answers 1 when the key went to the editor or a mnemonic matched.
  platform::LResult OnChar(platform::LParam keyData, char16_t character);
  // WM_MOVE: the current drop-down list closes and its window goes back under its cell; event 2321.
  platform::LResult OnMove();
  // WM_ENABLE: every child window of the control is enabled or disabled with it.
  void OnEnable(bool enable);
  // WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and WM_CTLCOLORSTATIC from `child`: the in-place editor gets the current
  // cell's text and background colours in `dc`, the lists the current record's brush colour. Answers non-zero
  // when the colours in `dc` are to be used, 0 for the child's defaults.
  platform::LResult OnCtlColor(platform::Hwnd child, platform::DeviceContext& dc, unsigned message);
  // The drag of a detail row's lower edge: begins at window y over `row`; each move is accepted unless it would
  // make the row's height negative (answers whether it was); the release gives the row the height of the last
  // accepted position, as a height of its own, and repaints. EndRowResize answers the repaint's result.
  void BeginRowResize(int y, std::int32_t row);
  bool TrackRowResize(int y);
  int EndRowResize(int y);
  bool RowResizing() const { return rowResize_.has_value(); }
  // The tracking line of an edge drag (row edge, print-preview margin): begins at (x, y) and moves with the mouse.
  void BeginTrackLine(int x, int y);
  void MoveTrackLine(int x, int y);
  RPTrackLineState& TrackLine() { return trackLine_; }

  // The mouse buttons and moves over the control: a press makes the cell under it current (scrolling a partly
  // shown bottom row into view first) or starts a row-height drag on a row edge; moves track the drag; the
  // release ends it.
  platform::LResult OnLButtonDown(int x, int y);
  platform::LResult OnLButtonUp(int x, int y);
  platform::LResult OnMouseMove(int x, int y);
  // A move over the in-place editor, in the control's client coordinates: handled as a move over the control
  // except that the themed look does not follow it (the edited cell shows no hot state).
  platform::LResult OnEditorMouseMove(int x, int y);
  // A double click: event 1280 (slots 1 and 2 the point, 3 the row, 4 the object); unless the host stops it, a
  // double click on the current cell works its edit style (a check box toggles, radio buttons select, a drop-down
  // list opens or closes). Answers 0.
  platform::LResult OnLButtonDblClk(int x, int y);
  // A right-button message (events 2314 down, 2315 up, 1282 double click): slots 1 and 2 the point, slot 3 the row
  // under it (0 beyond the rows), slot 4 a reference to the object under it. Answers the host's answer.
  platform::LResult OnRButton(std::uint16_t event, int x, int y);
  // The focus arrives from `losing` (may be null): the editor takes it when it is shown; event 2310 on arrival.
  platform::LResult OnSetFocus(platform::Hwnd losing);
  // The focus leaves for `gaining` (may be null). Moving between the control, its editor and its lists keeps the
  // focus inside; leaving for another window accepts the pending edit text, hides the list and fires 2309. The
  // close mode decides what happens to open calendars of masked edits: 0 and 1 close them whenever the focus
  // leaves the control; 2 keeps them while the focus goes to a host's tool bar or text window (
  // a class "KFTxButtonBarNonStatic" or "KFTxTextControl"
  // among the gaining window and its parents).
  platform::LResult OnKillFocus(platform::Hwnd gaining);
  // The close mode, 0, 1 or 2 (0 at the start).
  void SetCloseMode(std::int32_t value) { closeMode_ = value; }
  std::int32_t CloseMode() const { return closeMode_; }

  // The drag of a moveable or resizeable object by the pointer mode in force at the press: begins at window (x, y)
  // over 0-based `row`; each move records the deltas of an accepted rectangle (one that does not turn inside out
  // nor leaves past the window's left or top edge further than it started); the release writes the new geometry
  // of the last accepted rectangle into the object's attributes, in the presentation's units, and fires 2357.
  void BeginObjectDrag(int x, int y, std::int32_t row);
  bool TrackObjectDrag(int x, int y);
  void EndObjectDrag();
  bool ObjectDragging() const { return objectDrag_.has_value(); }

  // The button object pressed and not yet released, with its 0-based row, and whether it is shown pressed (the
  // mouse is over it).
  const RPObjectRecord* PressedButton() const { return pressedButton_; }
  std::int32_t PressedButtonRow() const { return pressedButtonRow_; }
  bool PressedButtonShown() const { return pressedButtonShown_; }
  // The message time of the last left-button press (0 when forgotten).
  std::uint32_t LastPressTime() const { return lastPressTime_; }
  void ForgetLastPress() { lastPressTime_ = 0; }
  // Lets go of a pressed button: it is forgotten, the row under the mouse reset and the window repainted.
  void ReleasePressedButton();
  // WM_SYSCHAR for the control or its editor: a mnemonic is activated; else the host hears of the character
  // (event 2322), whose answer makes the next WM_SYSCOMMAND a no-op; without one `defaultWindow`'s default
  // procedure takes the message.
  platform::LResult OnSystemCharacter(platform::Hwnd defaultWindow, platform::WParam wParam, platform::LParam lParam);
  // WM_SYSCOMMAND of the editor: the no-op that a handled mnemonic asked for is dropped.
  void ClearSystemKeyHandled() { systemKeyHandled_ = false; }

  // WM_SIZE: records the new client size, brings the scroll model up to date, fetches rows when the view reached
  // the end of a retrieve as needed, and reports the size of a visible window (event 2320). Answers 0.
  platform::LResult OnSize(unsigned sizeType, int width, int height);

  // Marks a hover as pending, with the timer that ends it.
  void SetHoverPending(std::uintptr_t timerId);
  // After input: a pending hover ends (the window is repainted, its timer killed); the wheel remainder is dropped.
  void CancelHoverTimer();
  std::int16_t WheelRemainder() const { return wheelRemainder_; }

  // Lets every nested report child that works on `transaction` go of it.
  void ResetNestedTrans(const RPTransaction* transaction);

  // Performs the action of a button object the user released. Answers the action's result.
  std::int32_t PerformButtonAction(RPObjectRecord& button, std::int32_t action, std::int32_t buttonRow,
                                   bool inDetailBand, bool suppressEvents);

  // Applies a modify text without changing the syntax-modified state. Answers the modify's error text (empty on
  // success).
  std::u16string ModifyKeepingSyntaxState(std::u16string_view modify);

  // The one child window the control owns directly.
  void SetCurrentChild(std::int32_t id, platform::Hwnd child);
  int DestroyChild();
  // Closes the pop-ups of the editors: the calendar of every masked edit.
  void OnDestroyEditor();
  std::int32_t DestroyChildIf(std::int32_t id);
  platform::Hwnd CurrentChild() const { return currentChild_; }
  // After a modify changed `object`: a tooltip window shown for it goes, so that the next move over the object
  // shows the tooltip as it is now.
  void ObjectChanged(const RPObjectRecord& object);

  void SetModeWord(std::int32_t value) { modeWord_ = value; }
  std::int32_t ModeWord() const { return modeWord_; }
  void SetGuard() { guard_ = true; }
  void ClearGuard() { guard_ = false; }
  bool Guard() const { return guard_; }

  platform::Hwnd Window() const { return window_; }
  RPInstance* Instance() const { return instance_; }

  // What the mouse handlers record and the right-button messages clear.
  void SetClicked(std::int32_t row, const RPObjectRecord* object) {
    clickedRow_ = row;
    clickedObject_ = object;
  }
  std::int32_t ClickedRow() const { return clickedRow_; }

  // The system character while event 2322 runs; 0 otherwise.
  char16_t SystemChar() const { return systemChar_; }
  // The key and shift state of the last key-down event (bit 0 Shift, bit 1 Ctrl).
  unsigned LastKey() const { return lastKey_; }
  unsigned LastShift() const { return lastShift_; }

  // Paints the whole Recordpane off-screen and copies it to the window: into `dc` over `rect` (the whole client
  // area when null) for WM_PRINT and WM_PRINTCLIENT, else through BeginPaint for WM_PAINT.
  void Paint(platform::DeviceContext* dc, const platform::Rect* rect);
  // Invalidates the thin frame strips around the current row and the current cell, so that the next paint shows
  // the focus frame in its new place. Answers the screen renderer's update.
  int PaintCurrentCellFrame();

  // The object timers; the paint service adds them.
  std::vector<RPObjectTimer>& ObjectTimers() { return objectTimers_; }

  // The character cell that RPM_SETCHARSIZE sets.
  std::int16_t CharWidth() const { return charWidth_; }
  std::int16_t CharHeight() const { return charHeight_; }

  // The text RPM_GETTEXT340 hands out, and the counter it answers.
  void SetObjectText(std::u16string text) { objectText_ = std::move(text); }
  std::int32_t objectCounter = 0;

 private:
  platform::LResult Default(unsigned message, platform::WParam wParam, platform::LParam lParam);
  // After rows were added or removed: the rows on screen and the scroll model catch up.
  void RowsReshaped();
  // Whether a host's delete by message may leave the rows to the next reader: at the outermost level, outside print
  // preview, for an object without a tree, nested reports or a parent.
  bool RowsMayWait() const;
  // Whether the message leaves rows that wait to be laid out waiting (CatchUpInsertedRows): the row changes that
  // may wait, the window's destruction, and what the in-place editor tells of text the control gives it.
  bool LeavesRowsWaiting(unsigned message, platform::WParam wParam) const;
  // The messages of rows, buffers and the current cell; nothing for any other message.
  std::optional<platform::LResult> RowMessage(RPRecordpane& presentation, unsigned message, platform::WParam wParam,
                                              platform::LParam lParam);
  platform::LResult OnDestroy(unsigned message, platform::WParam wParam, platform::LParam lParam);
  // A move without a drag: the mouse-move event 2311 (its answer in `answer`), the tooltip of the object under the
  // pointer, the themed hot object and radio button, and the pressed look of a held button. False when the handler
  // ends there: the control is gone, or a radio-button cell has no button geometry.
  bool FollowMouse(int x, int y, std::int32_t& answer);
  // Replaces the tooltip window (the control's current child) by one for the object in 0-based `row` when the
  // object's tooltip is enabled for that row; a disabled tooltip leaves the old window in place.
  void ShowObjectTooltip(RPObjectRecord& object, std::int32_t row, int pane, const RPHitResult& hit);
  // Hands a mouse message of the control to the tooltip window, when one is the current child.
  void RelayToTooltip(unsigned message, platform::WParam wParam, platform::LParam lParam);
  platform::LResult OnKeyDownMessage(platform::WParam wParam, platform::LParam lParam);
  platform::LResult OnTimerMessage(platform::WParam wParam, platform::LParam lParam);
  // The tick of drag mode's timer: with the mouse above the window the row above the current row becomes current,
  // below it the row below (nothing at the first or last row).
  void OnAutoScrollTimer();
  void StopAutoScroll();
  // Ends a grid column drag at window x: the mark goes, the new width or order is applied, the drag state cleared.
  void EndGridColumnDrag(int x);
  platform::LResult OnPrint(platform::WParam wParam);
  platform::LResult OnPaint();
  platform::LResult OnSetRedraw(platform::WParam wParam, platform::LParam lParam);
  platform::LResult OnEditorCommand(platform::WParam wParam, platform::LParam lParam);
  // A child window reached the end of its rows (2306 first, 2307 last): the current cell moves to the prior or
  // next column. When that move hit an edge or there are no rows, event 2304 follows and the answer is 1; else 0.
  platform::LResult OnChildAtEndOfRows(bool prior);
  // Catches up on a recompute that was deferred while drawing was off or the window hidden.
  void CatchUpPendingRecompute();
  platform::LResult HostEventOrDefault(std::uint16_t event, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam);
  platform::LResult CustomMessage(unsigned message, platform::WParam wParam, platform::LParam lParam);
  platform::LResult IsObjectNamed(platform::LParam lParam);
  platform::LResult CopyObjectText(platform::WParam wParam, platform::LParam lParam);
  // RPM_QAHOOK: runs action 1 (describe the "Command" of section "Describe"), 2 (the text of the item at "Row" and
  // "Column" of "Item") or 3 (save the rows to "Filename" of "Save" as "Type" + 1, with a header row when
  // "Headings" is not 0, in Unicode) read from the settings file "tnqarpi.ini", and writes the result text (empty
  // for any other action) into the file named by "Filename" of "Output" as UTF-16 little-endian behind its
  // byte-order mark. 0 when written; -5 when the action's input is missing; -1 without an output name, a save name
  // (or one of 256 characters or more) or when the output could not be written; the item's or the save's
  // negative code as it came (nothing is written then).
  platform::LResult QAHook(int action);
  bool ChildStyle() const;
  // Brings the window up to date with a new style: invalidates it whole, without erasing.
  void RefreshAfterStyleChange();
  platform::LResult OnResetTrans(platform::LParam lParam);

  RPInstance* instance_ = nullptr;
  RPRecordpane* presentation_ = nullptr;
  platform::Hwnd window_;
  std::int32_t currentChildId_ = 0;
  platform::Hwnd currentChild_;
  std::int32_t modeWord_ = 1;
  std::int32_t closeMode_ = 0;
  bool guard_ = false;

  std::int32_t clickedRow_ = -1;
  const RPObjectRecord* clickedObject_ = nullptr;
  char16_t systemChar_ = 0;
  bool systemKeyHandled_ = false;
  unsigned lastKey_ = 0;
  unsigned lastShift_ = 0;
  bool leftButtonDown_ = false;
  bool captured_ = false;
  bool selectionDrag_ = false;          // the captured press draws a cell range
  bool splitDrag_ = false;              // the captured press drags the split bar
  std::uintptr_t autoScrollTimer_ = 0;  // drag mode's timer while the button is held; 0 when none
  std::uint32_t clockRedrawTick_ = 0;   // when timer 1 last redrew the objects that show the clock
  bool hoverPending_ = false;
  bool rowsReshapePending_ = false;  // rows were inserted or deleted by message since the rows were last laid out
  bool regroupPending_ = false;      // ... and the groups wait to be found again
  bool rowsMayWait_ = false;         // a host's delete by message runs at the outermost level
  std::uintptr_t hoverTimerId_ = 0;
  std::int16_t wheelRemainder_ = 0;
  struct RowResizeDrag {
    std::int32_t row = -1;
    std::int16_t startY = 0;
    int lineY = 0;  // the last accepted position
  };
  std::optional<RowResizeDrag> rowResize_;
  RPTrackLineState trackLine_;
  struct ObjectDrag {
    RPObjectRecord* object = nullptr;
    int startX = 0, startY = 0;
    std::int32_t row = 0;
    platform::Rect start;                                   // the object's window rectangle at the press
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // accepted deltas: start minus current, per edge
  };
  std::optional<ObjectDrag> objectDrag_;
  std::optional<platform::Rect> trackingFrame_;  // the frame last drawn by the object drag
  // The object whose tooltip window was made last, and its row.
  const RPObjectRecord* tooltipOwner_ = nullptr;
  std::int32_t tooltipRow_ = -1;
  // The column last found under the pointer: no hit test is made while the pointer stays inside its rectangle.
  struct HotCache {
    RPObjectRecord* object = nullptr;
    RPBandRecord* band = nullptr;
    std::int32_t row = -1;
    platform::Rect rect;
    std::int32_t sectionTop = 0;
  };
  HotCache hotCache_;
  bool themeDetached_ = false;  // the move comes from the editor: the themed look does not follow it
  RPObjectRecord* pressedButton_ = nullptr;
  std::int32_t pressedButtonRow_ = -1;
  bool pressedButtonShown_ = false;
  bool pressing_ = false;  // a press is being handled
  std::uint32_t lastPressTime_ = 0;
  RPSplitPaneWindows splitPanes_;
  std::vector<RPObjectTimer> objectTimers_;
  std::int16_t charWidth_ = 16;
  std::int16_t charHeight_ = 10;
  std::u16string objectText_;
};

// Creates the Primary, Deleted and Filter buffers that the table lacks.
void rpEnsureRowBuffers(RPTableRecord& table);

// The control object of a window's live instance, or null.
RPRecordpaneCtrl* rpCtrlFromWindow(platform::Hwnd window);

}  // namespace rp
