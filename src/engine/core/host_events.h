#pragma once
// Host event notification. The engine tells its host
// about everything it may react to through NotifyHost: a 16-bit event code, up to eight arguments that the host reads
// (rpGetNotifyArgs) while the event runs, and an answer that the host gives (rpSetRC) while it runs. The target is the
// control's parent window (WM_COMMAND), the window found through the "rpprop" property, or the host's notification
// function.
//
// What an event hands the host from the rooms above the model (object references, the window property that names
// a target) is lent through RPHostEventHooks, which the exported interface installs as the library is loaded.
//
// Events nest: a handler may call the engine, which may raise further events. Each notification saves the
// arguments and the answer of the event around it and puts them back afterwards, so an outer event's arguments
// and an answer already given stay as they were.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/hook_table.h"
#include "engine/core/host_event_state.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Event codes raised from this layer and the control window.
enum class HostEvent : std::uint16_t {
  ItemChanged = 256,
  ItemError = 512,
  DoubleClicked = 1280,
  Clicked = 1281,
  RButtonDblClk = 1282,
  ItemFocusChanged = 1792,
  RowFocusChanged = 2048,
  ScrollEnded = 2049,
  RowFocusChanging = 2050,
  // A move of the keyboard that hit an edge: Tab found no next cell, Shift+Tab no prior cell, a move to the prior
  // line (Shift+Enter, Up) no prior line, a move to the next line (Enter, Down) no next line.
  NoNextCell = 2304,
  NoPriorCell = 2305,
  NoPriorLine = 2306,
  NoNextLine = 2307,
  HScrolled = 2317,
  VScrolled = 2318,
  Resized = 2320,
  Moved = 2321,
  PrintStarted = 2323,  // argument: the pages to print
  PrintingPage = 2324,  // arguments: the page and the copy; a non-zero answer skips the page
  PrintEnded = 2325,    // argument: the sheets printed
  SqlPreview = 2319,
  SystemKey = 2322,
  KeyDown = 2326,
  DropDown = 2327,          // a drop-down list is about to open; a non-zero answer keeps it closed
  GraphBuilt = 2328,        // a graph object built its graph; argument: a reference to the object
  CrosstabProgress = 2338,  // a step of a crosstab calculation starts; argument: its text, while the event runs
  EditChanged = 2316,
  LineBreakQuery = 2308,
  LostFocus = 2309,
  GotFocus = 2310,
  MouseMove = 2311,
  LButtonUp = 2313,
  RButtonDown = 2314,
  RButtonUp = 2315,
  ObjectMoved = 2357,
  ColumnResized = 2358,  // a grid column border was dragged (after 2357)
  HitTest = 2336,
  NcRButtonDown = 2337,
  NcLButtonDown = 2339,
  NcLButtonDblClk = 2340,
  OleInPlaceStarted = 2342,  // an OLE object's server began editing in place
  OleInPlaceEnded = 2343,
  OleAskResult = 2344,     // the server asks the host: its answer is the activation record's event result
  OleTellArgument = 2345,  // the server tells the host the activation record's event argument
  OleOpening = 2352,       // an OLE object is about to be opened by a double click
  OleDeactivated = 2353,
  OleActivated = 2354,
  ButtonClicking = 2355,
  ButtonClicked = 2356,
  WebAction = 3072,  // a posted page asks for an action; argument: its name; the answer 1 refuses it
  TreeNodeExpanding = 3073,
  TreeNodeCollapsing = 3074,
  TreeNodeExpanded = 3075,
  TreeNodeCollapsed = 3076,
  TreeNodeSelecting = 3077,
  TreeNodeSelected = 3078,
  RichTextTooLong = 3088,  // a rich text longer than its column; a nonzero answer but 2 shows no message
};

// Enable bits of the two event masks that this layer tests.
enum class FirstMaskBit : std::uint32_t {
  Resized = 0x8,
  RButtonUp = 0x10,
  RButtonDown = 0x20,
  RButtonDblClk = 0x40,
  EnterKey = 0x80,
  PrintStarted = 0x100,
  PrintingPage = 0x200,
  PrintEnded = 0x800,
  MouseMove = 0x1000,
  CrosstabProgress = 0x2000,
  LButtonUp = 0x4000,
  DoubleClicked = 0x8000,
  Clicked = 0x10000,
  KeyDown = 0x40000,
  ItemError = 0x80000,
  ItemChanged = 0x200000,
  EditChanged = 0x40000000,
  DropDown = 0x1000000,
  ItemFocusChanged = 0x100000,
  HScrolled = 0x400000,
  GraphBuilt = 0x800000,
};
enum class SecondMaskBit : std::uint32_t {
  RichTextTooLong = 0x2000,
  TreeNodeSelected = 0x8000,
  TreeNodeSelecting = 0x10000,
  TreeNodeCollapsed = 0x20000,
  TreeNodeExpanded = 0x40000,
  TreeNodeCollapsing = 0x80000,
  TreeNodeExpanding = 0x100000,
  RowFocusChanging = 0x400000,
  VScrolled = 0x800000,
  ScrollNotifications = 0x8000000,  // the edge events 2304 to 2307
  GotFocus = 0x40000000,
  RowFocusChanged = 0x80000000,
};

// What raising an event needs from the rooms above the model. Unset, an event hands the host no object reference
// (0 in its slot) and finds no target through the window property.
struct RPHostEventHooks {
  // A new reference with one use to the object (or, without one, to column `column`; the whole control for 0);
  // 0 when the instance has no script context.
  std::uintptr_t (*newObjectRef)(RPInstance& instance, RPObjectRecord* object, std::int16_t column) = nullptr;
  // The atom of the window property ("rpprop") through which a control may name its notification target.
  std::uint16_t (*propertyAtom)() = nullptr;
};
// Installs the hooks, replacing any installed before.
inline void rpSetHostEventHooks(const RPHostEventHooks& hooks) {
  rpHookTable<RPHostEventHooks>() = hooks;
}
// The hooks installed (each null until then).
inline const RPHostEventHooks& rpHostEventHooks() {
  return rpHookTable<RPHostEventHooks>();
}

bool Enabled(const RPInstance& instance, FirstMaskBit bit);
bool Enabled(const RPInstance& instance, SecondMaskBit bit);

// The control id in the low word of WM_COMMAND's wParam when the target is found through the window property.
inline constexpr int kPropertyTargetId = 10;

// Raises the event with the given arguments (slots 1, 2 ... in order) and answers the host's answer: 0 when there
// is no target, the answer set through rpSetRC otherwise. When the host destroyed the instance during the event,
// the engine operation is abandoned (RPAbandon with the event code) or, with no recovery point open, -1 is answered.
std::int32_t NotifyHost(RPInstance& instance, HostEvent event, std::initializer_list<std::intptr_t> args = {});
std::int32_t NotifyHost(RPInstance& instance, std::uint16_t event, const RPEventArgs& args);

// After the host's code ran outside an event (a message box, say): true when the instance is still alive. Otherwise
// the engine operation is abandoned (RPAbandon with `value`) or, with no recovery point open, false is answered.
bool rpEnterInstance(const RPInstance& instance, std::int32_t value);

// Dispatches the waiting messages of the thread, so that the host's code runs while a long operation goes on (a
// WM_QUIT among them is posted again for the host's own loop). True when a WM_QUIT was seen, or when the instance
// did not survive and no recovery point is open; with one open, the operation is abandoned (1536). Messages for the
// modeless `dialog`, when given, go to it first (keyboard navigation, its default and Cancel buttons).
bool rpPumpHostMessages(RPInstance& instance, platform::Hwnd dialog = {});

// A new value for the item (row, column) is about to be stored: event 256 with the 1-based row, a reference to the
// column's object, the new text and the column's number, while the item-changed event is enabled (otherwise 0).
// Answers the host's answer: 1 refuses the value, 2 keeps the old one without a refusal.
std::int32_t rpFireItemChanged(RPInstance& instance, std::int32_t row, int column, const std::u16string& text);

// A graph object built its graph: event 2328 with a reference to the object, while the event is enabled.
void rpFireGraphBuilt(RPInstance& instance, RPObjectRecord& object);

// After a message pump that ran the host's code (a message box): when the host destroyed the instance meanwhile,
// abandons the engine operation through the recovery point (value 1536). Answers false when it was destroyed and
// no recovery point is open, true when the instance lives on.
bool rpSurvivedMessagePump(RPInstance& instance);

// The current item changed: event 1792 with the 1-based row, a reference to the current column's object (0 without
// a current column) and the column's number. The answer is not used.
// Before it, the control's accessible object (when there is one) raises its focus event for the new cell.
void rpFireAccessibleEvent(RPInstance& instance);

// An item event (256 item changed, 512 item error) for the 0-based Primary `row`: slot 1 the row + 1, slot 2 a
// reference to the column object, slot 3 the text (null for a null value), and for item changed slot 4 the
// column number. Answers the host's answer; 0 when the event's enable bit is clear.
std::int32_t FireItemEvent(RPInstance& instance, HostEvent event, std::int32_t row, RPObjectRecord* columnObject,
                           std::int16_t column, const std::u16string* text);

// A rich text too long for its column (0-based Primary `row`): event 3088 with the row + 1, a reference to the
// column object and the text, while the second mask's bit 0x2000 is set. The host's answer; 0 when not enabled.
std::int32_t FireRichTextTooLong(RPInstance& instance, std::int32_t row, RPObjectRecord* columnObject,
                                 std::int16_t column, const std::u16string& text);

// The current row is about to change (rows 0-based): true when it may, false when the host refused.
[[nodiscard]] bool FireRowFocusChanging(RPInstance& instance, std::int32_t newRow, std::int32_t oldRow);

// Tree-node events. The refusable ones answer true when the action may go ahead, false when the host refused it.
[[nodiscard]] bool FireTreeNodeExpanding(RPInstance& instance, std::int32_t row, std::int32_t level);
[[nodiscard]] bool FireTreeNodeCollapsing(RPInstance& instance, std::int32_t row, std::int32_t level);
[[nodiscard]] bool FireTreeNodeSelecting(RPInstance& instance, std::int32_t row, std::int32_t level);
void FireTreeNodeExpanded(RPInstance& instance, std::int32_t row, std::int32_t level);
void FireTreeNodeCollapsed(RPInstance& instance, std::int32_t row, std::int32_t level);
void FireTreeNodeSelected(RPInstance& instance, std::int32_t row, std::int32_t level);

}  // namespace rp
