#pragma once
// The flag words of an instance. Bit values are stored in the compiled form and copied between parent and nested
// instances, so each keeps its classic value. A bit is named for what it means; bits not named here are named by
// the code that owns them, in this file.

#include <cstdint>

#include "engine/core/flag_word.h"

namespace rp {

// Window style bits of the object (the low bits of the control's style word are the engine's own).
enum class InstanceStyle : std::uint32_t {
  SplitPanes = 0x1,  // split panes with child scroll bars
  LiveThumbTracking = 0x2,
  // Drag mode: a press captures the mouse and the current row follows the pointer over the rows, scrolling on
  // past the window's top and bottom edges while the button is held; Home and End go to the first and last row;
  // event 2049 reports the end of such a move. A drop-down Recordpane's instance always has it.
  DragMode = 0x4,
  DropDownChild = 0x10,  // the instance of a drop-down Recordpane
  NestedChild = 0x40,
  NoPreviewRulers = 0x100,  // no preview rulers, margin markers or outline
  NoAutoHScroll = 0x200,    // no automatic horizontal scroll to the current cell
  Windowless = 0x400,
  // Right to left, as the host's switch and a created window set it. The tree styles mirror their whole window for
  // it, so their pictures are loaded through an unmirrored screen context and their cell rectangles come back with
  // left and right swapped; every other style reads right to left and keeps its horizontal scroll at the right end.
  RightToLeft = 0x800,
  SplitHScroll = 0x100000,
  SplitVScroll = 0x200000,
  NotifyThroughProperty = 0x80000000,  // the notification target is found through the window property
};

// The first flag word (`stateFlags`).
enum class State : std::uint32_t {
  QueryModeSwitching = 0x1,  // a query-mode switch is in progress
  QueryMode = 0x2,
  PreviewRulers = 0x4,  // "PRINT.PREVIEW.RULERS": rulers are shown in print preview
  NestedLayout1 = 0x8,  // layout flags copied to nested children
  ReadOnly = 0x10,
  ShowNames = 0x20,  // objects show their names, computed fields their source
  NestedLayout2 = 0x40,
  DynamicAttributes = 0x80,  // data-bound attribute expressions present
  SelectedMouse = 0x100,     // "SELECTED.MOUSE"
  LayoutPending = 0x200,     // pagination waits for redraw to come back
  RecomputePending = 0x400,
  RedrawOff = 0x800,
  PrintPreview = 0x1000,
  SyntaxModified = 0x2000,  // the definition changed since it was compiled (the user moved columns, a modify ran)
  HoldsGraphs = 0x4000,     // the definition holds graph objects; their items redraw even while redraw is off
  QueryCriteriaKept = 0x8000,
  SecondPane = 0x10000,
  PointerTracking = 0x20000,  // objects with pointers, movable or resizable objects
  AggregateMet = 0x100000,    // set while registering expressions
  RegisteringColumn = 0x200000,
  SettingEditText = 0x80000,       // the engine writes the editor's text: its change notification is no typing
  DropDownOpenedByKey = 0x400000,  // the drop-down was opened with F4 or Alt+Up/Down
  LastLine = 0x800000,             // the pagination walk has reached the last line of rows
  Focus = 0x1000000,
  MouseCaptured = 0x2000000,
  Printing = 0x4000000,  // output to the printer: units convert with the printer's resolution
  EditTextModified = 0x8000000,
  EditorHidden = 0x10000000,  // the editor is hidden; the next placement shows it
  GraphSampleData = 0x40000000,
  InRowScroll = 0x80000000,
};

// The second flag word (`stateFlags2`).
enum class State2 : std::uint32_t {
  ThumbTracking = 0x2,  // the vertical thumb is being dragged
  CrosstabTableSwap = 0x8,
  CrosstabStaticMode = 0x40,  // "CROSSTAB.STATICMODE": describe and modify go to the crosstab, not its definition copy
  InRowFocusChanged = 0x10,
  InItemChanged = 0x800,  // the item-changed event runs
  PlatformVersion4 = 0x20,
  NoMessageBoxes = 0x80,  // "NOUSERPROMPT", the quiet flag
  OleActiveInPlace = 0x200,
  HasOleObjects = 0x400,
  BandsExceedPage = 0x1000,  // the bands are higher than the page
  // A pagination of an instance with nested reports ended: the children are synchronised before its output.
  NestedReportsToSync = 0x2000,
  BuildInProgress = 0x8000,  // a nested child or crosstab is being built
  NoRepaintAfterRebuild = 0x10000,
  GridColumnMove = 0x20000,      // "GRID.COLUMNMOVE"
  OwnResolution = 0x40000,       // painting into an off-screen or the caller's device context, never paged
  PrintCollate = 0x80000,        // "PRINT.COLLATE"
  VariableRowHeight = 0x800000,  // row heights kept per row
  NestedChildInstance = 0x1000000,
  HasNestedReports = 0x2000000,
  PrintPrompt = 0x10000000,      // "PRINT.PROMPT"
  QuerySortByName = 0x20000000,  // query sort names the columns in ORDER items
  QuerySort = 0x40000000,
  HScrollRangeSet = 0x8000000,  // the horizontal bars have been given their 0..10000 range
  VScrollShown = 0x80000000,    // the vertical scroll bar is shown
};

// The third flag word (`stateFlags3`).
enum class State3 : std::uint32_t {
  PushCutObjects = 0x2,  // "PUSHCUTCONTROLTONEXTPAGE"
  NestedChildBackground = 0x4,
  PrintPreviewBackground = 0x8,  // "PRINT.PREVIEW.BACKGROUND"
  PrintBackground = 0x10,        // "PRINT.BACKGROUND"
  NestedChildRetrieving = 0x20,
  ShowBackColorOnXp = 0x40,  // "SHOWBACKCOLORONXP"
  CrosstabRecordDestroyed = 0x80,
  AggregatesReevaluate = 0x100,     // table-wide aggregates bound now are marked to be evaluated once more
  RetrievePromptCancelled = 0x400,  // a retrieval-argument prompt of this nested tree was cancelled
  PrintPreviewOutline = 0x800,      // "PRINT.PREVIEW.OUTLINE"
  SwitchingLayout = 0x200,          // the engine itself activates a keyboard layout
  ScrollByPage = 0x4000,
  PageFilled = 0x20000,  // of a root: a nested child filled the rest of its page; cleared at the end of every run
  ReplaceTabWithSpace = 0x40000,  // "REPLACETABWITHSPACE"
  LineCommandRunning = 0x80000,   // a line or page move of the scroll engine runs; a scroll-to-row meanwhile is dropped
  GeneratingXslFo = 0x100000,     // an XSL-FO document is being generated: page numbers become FO elements
  GeneratingWeb = 0x1000000,      // an HTML or XHTML page is being generated: no page-break marks
  ExportingText = 0x2000000,      // the laid-out text export runs
  HideGrayLine = 0x200000,        // "HIDEGRAYLINE"
  ScrollBarsUpdating = 0x800000,  // the scroll bars are being brought up to date (re-entry guard)
  HtmlRp = 0x4000000,             // "HTMLRP"
  // A crosstab's definition is being regenerated (a change of its CROSSTAB.* properties, the crosstab dialog): the
  // next calculation rebuilds it as a dynamic one; the rebuild clears it.
  CrosstabDefinitionRebuild = 0x1000,
  CrosstabRebuilding = 0x2000,       // a calculation rebuilds a dynamic crosstab's columns and objects
  PrintPreviewButtons = 0x40000000,  // "PRINT.PREVIEW.BUTTONS"
  PrintButtons = 0x80000000,         // "PRINT.BUTTONS"
};

// The print flag word.
enum class PrintFlag : std::uint32_t {
  CanUseDefaultPrinter = 0x8000000,  // "PRINT.CANUSEDEFAULTPRINTER"
  DriverMakesCopies = 0x10000000,
  OverridePrintJob = 0x20000000,  // "PRINT.OVERRIDEPRINTJOB"
  ClipText = 0x40000000,          // "PRINT.CLIPTEXT"
  CancelRequested = 0x80000000,   // cancel requested or paint aborted
};

}  // namespace rp
