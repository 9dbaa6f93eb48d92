#pragma once
// The instance: the compiled object of one Recordpane. It holds every setting of the definition, the band and group
// records and the table record, and owns the presentation object and, once a window exists, the control object.
// Hosts hold it through a handle that is checked against the table of live instances.
//
// Fields are grouped by who uses them; the compiled form writes the stored ones through its own field list.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/cell_range.h"
#include "engine/core/dependencies.h"
#include "engine/core/edit_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/host_event_state.h"
#include "engine/core/instance_flags.h"
#include "engine/core/object_pictures.h"
#include "engine/core/report_file_info.h"
#include "engine/core/view_offsets.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_node.h"
#include "platform/window/window_types.h"
#include "runtime/value/date_time.h"

struct RPOleActivationRecord;

namespace rp {

class RPRecordpane;
class RPRecordpaneCtrl;
struct RPExprContext;
struct RPGroupRecord;
struct RPTreeSettings;
class RPTree;
struct RPAggregateList;
class RPAggregateCache;
class RPExprObjectNames;
struct RPEditRecord;
struct RPRichTextSettings;
class RPRichTextEdit;
struct RPGeneratorSettings;
struct RPTemplateLists;
struct RPNestedLink;
struct RPPageTable;
struct RPLabelSettings;
class RPGridLayout;
class RPRenderer;
struct RPPaintState;
class RPScreenRenderer;
class RPRenderingEngine;
struct RPLayoutState;
struct RPCrosstabSourceData;

namespace runtime {
class DisplayFormat;
class ScriptContext;
struct DateNames;
}  // namespace runtime

}  // namespace rp

// The view objects that an instance owns are destroyed by the folders that define them, which the model does not
// include.
template <>
struct std::default_delete<rp::RPRecordpaneCtrl> {
  void operator()(rp::RPRecordpaneCtrl* control) const noexcept;
};
template <>
struct std::default_delete<rp::RPGridLayout> {
  void operator()(rp::RPGridLayout* layout) const noexcept;
};
template <>
struct std::default_delete<rp::RPLayoutState> {
  void operator()(rp::RPLayoutState* layout) const noexcept;
};
template <>
struct std::default_delete<rp::RPCrosstabSourceData> {
  void operator()(rp::RPCrosstabSourceData* data) const noexcept;
};
template <>
struct std::default_delete<rp::RPPageTable> {
  void operator()(rp::RPPageTable* pages) const noexcept;
};
template <>
struct std::default_delete<rp::RPPaintState> {
  void operator()(rp::RPPaintState* state) const noexcept;
};
template <>
struct std::default_delete<rp::RPRichTextEdit> {
  void operator()(rp::RPRichTextEdit* edit) const noexcept;
};
template <>
struct std::default_delete<rp::RPScreenRenderer> {
  void operator()(rp::RPScreenRenderer* renderer) const noexcept;
};

namespace rp {

// Unit codes of a definition.
enum class Units : std::int16_t { Engine = 0, Pixels = 1, ThousandthsInch = 2, ThousandthsCm = 3 };

// The presentation style ("processing" code).
enum class PresentationStyle : std::int16_t {
  Tabular = 0,  // also form and group
  Grid = 1,
  Label = 2,
  Graph = 3,
  Crosstab = 4,
  Composite = 5,
  Ole = 6,
  RichText = 7,
  Tree = 8,
  GridTree = 9,
};
constexpr bool IsGridStyle(PresentationStyle s) {
  return s == PresentationStyle::Grid || s == PresentationStyle::Crosstab || s == PresentationStyle::GridTree;
}

// The print settings of the definition.
struct RPPrintSettings {
  std::u16string documentName;
  std::u16string printerName;
  std::u16string fileName;
  std::u16string pageRange;
  std::int32_t marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;  // units
  std::int32_t columnWidth = 0;
  std::int16_t orientation = 0, paperSize = 0, paperSource = 0, copies = 0, quality = 0, colourMode = 0, duplex = 0,
               scale = 0, columns = 0, pageRangeInclude = 0;
  FlagWord<PrintFlag> flags;
  std::int32_t customPageWidth = 0, customPageLength = 0;
  // The printer of the last printer context made or chosen in the print dialog: driver, device and port.
  std::u16string driver, device, port;
  // While a print job runs: when it started, which now() answers on every page.
  std::optional<runtime::DateTime> jobTime;
  // A rich-text object printed into a caller's context: its pages go on in the caller's document, which later
  // prints take as it stands, until the control that fills it says it is done.
  bool callerPagesToCome = false;
};

// Device resolutions in pixels per inch. While printing (and in preview) the printer's stand in conversions.
struct RPResolution {
  std::int16_t printerDpiX = 96, screenDpiX = 96, printerDpiY = 96, screenDpiY = 96;
};

struct RPInstance {
  RPInstance();
  RPInstance(const RPInstance&) = delete;
  RPInstance& operator=(const RPInstance&) = delete;
  ~RPInstance();

  // The shared child instances of the nested reports, one per report object that has made one. Declared first so
  // that they outlive the rows whose entries hold their rows.
  std::vector<std::unique_ptr<RPInstance>> nestedChildren;
  // The crosstab's second instance, compiled from the crosstab's own written syntax by whichever needs it first:
  // the templates of a dynamic crosstab's result objects, the definition copy that describe and modify are
  // redirected to, and the crosstab dialog's model. It has its own hidden window and lives as long as this one.
  std::unique_ptr<RPInstance> crosstabSource;
  // A crosstab's source side: the source table and its saved rows while the result table is shown; made by the
  // first swap into the result.
  std::unique_ptr<RPCrosstabSourceData> crosstabSourceData;

  // Window and style.
  platform::Hwnd window;           // null for a window-less object
  platform::Hwnd scrollTipWindow;  // the page tip while the vertical thumb is dragged in print preview
  FlagWord<InstanceStyle> style;
  PresentationStyle presentationStyle = PresentationStyle::Tabular;
  Units units = Units::Engine;

  // Data.
  std::unique_ptr<RPTableRecord> table;  // null until a "table(" clause was read
  std::u16string pendingEditText;        // text for the current item while no editor holds it
  bool hasPendingEditText = false;
  // The text that GetText() answers while validation rules and item events run.
  std::u16string currentEditText;
  bool hasCurrentEditText = false;
  std::int32_t evaluationRow = 0;  // the 0-based row that expressions evaluated for the instance refer to
  // What the last row-and-column hit test found: the row (from 1; 0 none, -1 after a reader reset it) and the item
  // object under the point (null for none).
  std::int32_t hitRow = 0;
  RPObjectRecord* hitObject = nullptr;
  std::int32_t rowManagerArg = 0;  // the host's argument for the next row-manager reset; cleared by the reset
  // +1 for every operation that moves or adds rows (sort, filter, reset); the accept-text code compares it to notice
  // such changes.
  std::uint32_t rowChanges = 0;
  std::uint32_t retrievals = 0;  // +1 at every retrieve
  // The block size the instance's storage is asked to grow by: 8192 (default), 32767 (medium) or 65535 (large).
  std::int32_t storagePageSize = 8192;

  // Bands and groups.
  std::vector<std::unique_ptr<RPBandRecord>> headers;  // in header-index order
  std::unique_ptr<RPBandRecord> footer, detail, summary, background, foreground;
  std::vector<std::unique_ptr<RPGroupRecord>> groups;  // outermost first
  std::int32_t groupHeaderHeights = 0;                 // the sum of the group header heights
  std::int32_t widestObjectExtent = 0;  // the largest x plus width (and border allowance) of an object, in units
  std::unique_ptr<RPTreeSettings> tree;
  std::unique_ptr<RPTree> treeNodes;  // the tree style's nodes of the rows laid out so far
  // The row ids that the rows of treeNodes stood for when rows began to move (rpTreeFollowRows); empty when they
  // follow their positions.
  std::vector<std::uint32_t> treeRowIds;
  // Which objects depend on which columns and global quantities; made on first registration.
  std::unique_ptr<RPDependencyLists> dependencies;

  // Settings of the "recordpane(" clause.
  RPBackgroundRecord backgroundSettings;
  std::uint32_t gridColour = 0;
  std::int16_t gridLines = 0;
  std::int32_t timerInterval = 0;
  std::int32_t rowsPerDetail = 1;
  std::int16_t fontBias = 0;
  std::int16_t rowResize = 0;
  std::u16string messageTitle;
  // The criteria the user typed last into the criteria dialog (tab-separated rows); none when none were typed.
  std::optional<std::u16string> rememberedCriteria;
  // The file the import dialog answered an ask-only import request with; the request points at it.
  std::u16string chosenImportFile;
  std::u16string messageText;  // the text of the last failure that an operation reports as a message; empty none
  // The values whose text the compile gave up on, with the reason (engine/expr/evaluation_fault.h), and the first
  // evaluation of one of them; empty while none was met.
  std::unordered_map<const RPAttrValue*, std::u16string> uncompiledValues;
  std::u16string evaluationFault;
  // Help: the command and file, and the type ids of the whole object and of its dialogs, in the order of the
  // "HELP.TYPEID" keywords.
  std::int16_t helpCommand = 0;
  std::u16string helpFile;
  std::array<std::u16string, 9> helpTypeIds;
  // The extent a window-less object is painted at, in pixels (0: not set).
  std::int32_t windowlessWidth = 0;
  std::int32_t windowlessHeight = 0;
  std::u16string sparseNames;
  std::vector<RPObjectRecord*> sparseColumns;
  // Per object of sparseColumns: its value repeats the row before on the row being painted, and is not drawn.
  std::vector<bool> sparseSuppressed;
  AttrRef mousePointer;  // its text during a compile, compiled afterwards
  RPPrintSettings print;
  std::unique_ptr<RPLabelSettings> label;
  std::unique_ptr<RPRichTextSettings> richText;
  // The hidden rich-text window that measures, draws and converts rich-text cells; made on first use.
  std::unique_ptr<RPRichTextEdit> richTextEdit;
  // The last text of each kind handed to a rich-text document control: valid until the same question comes again.
  std::array<std::u16string, 4> richTextAnswers;

  // Flag words.
  FlagWord<State> state;
  FlagWord<State2> state2;
  FlagWord<State3> state3;

  // Screen metrics at compile time and the resolutions in force.
  std::int16_t screenCharWidth = 16;
  std::int16_t screenCharHeight = 10;
  RPResolution resolution;
  std::int16_t zoom = 100;         // percent; 0 and 100 mean none
  std::int16_t previewZoom = 100;  // percent
  bool previewZoomFits = false;    // print preview chooses the zoom at which a whole page fits the window
  RPViewOffsets view;              // where the report stands in the window
  // The character cell of a host font (RPM_SETCHARSIZE): its average character width and height, each plus 1.
  std::int16_t charCellWidth = 0, charCellHeight = 0;

  // Expressions and aggregates.
  std::unique_ptr<RPExprContext> exprContext;
  std::unique_ptr<RPAggregateList> objectAggregates;
  std::unique_ptr<RPAggregateList> pageAggregates;
  std::vector<std::unique_ptr<RPAggregateList>> groupAggregates;  // per group level, outermost (level 0) first
  // The results of those lists over the Primary buffer; made on first read (rpInstanceAggregates).
  std::unique_ptr<RPAggregateCache> aggregateCache;
  // The in-place activation record that the host shares, made with the first OLE object painted.
  std::shared_ptr<::RPOleActivationRecord> oleActivation;
  // The object name table as the expression compiler reads it, live; set by the owner of that table.
  const RPExprObjectNames* exprObjectNames = nullptr;
  std::int16_t nextObjectId = 1000;          // ids for objects that need one, up to 32000
  std::int16_t computedFieldCounter = 1000;  // computed fields are numbered from 1001
  // The compute objects a host has asked the id of, at id - 1001; null where none was asked for.
  std::vector<RPObjectRecord*> computedFields;
  std::int32_t namedObjectCount = 0;

  // Default display formats, made when a window is created.
  std::shared_ptr<const runtime::DisplayFormat> numberFormat, dateTimeFormat, dateFormat, timeFormat;
  // The month and day names that the instance's date formats write, as the host set them; null: the English ones.
  std::unique_ptr<runtime::DateNames> dateNames;

  // Editing.
  std::vector<RPEditRecord> editRecords;  // the editor table; column objects keep their record's index
  RPEditState edit;

  // Host.
  runtime::ScriptContext* script = nullptr;  // the host's script context given to the compile; may be null
  RPHostEventState events;
  // Not 0: a computed field whose expression waits for the host's functions is never compiled again for a page.
  std::int32_t keepHostExpressions = 0;
  std::int32_t recoveryDepth = 0;  // recovery points open on the instance; 0 when no engine operation can unwind
  std::u16string libraryList;      // where pictures are loaded from (rpSetLibrary)
  // Switches the host keeps in the instance for its own use: the drawing-object cache switch (a nested child takes
  // its parent's) and the web-load callback value.
  std::int16_t drawingCacheSwitch = 0;
  std::intptr_t webLoadCallback = 0;
  // The libraries an instance made by rpLoadLibrary was looked for in (as given), and the entry it came from.
  std::vector<std::u16string> librarySearch;
  std::u16string loadedEntry;
  // The cell ranges the user drew or the host set (rows by objects).
  RPCellSelection cellSelection;
  // A drop-down child: the name it was loaded by, and the instance whose column shows it.
  std::u16string dropDownName;
  RPInstance* dropDownParent = nullptr;
  // Made by the first load from a report file; null for an instance that came from elsewhere.
  std::unique_ptr<RPReportFileInfo> reportFile;
  char16_t decimalSeparator = u'.';

  // Generation and export settings, and the renderers.
  std::unique_ptr<RPGeneratorSettings> generators;
  // The unique number of the last web page handed out for the instance; a posted page that names another is
  // foreign.
  std::uint32_t webPageNumber = 0;
  std::unique_ptr<RPTemplateLists> templates;

  // Nesting and pages.
  std::unique_ptr<RPNestedLink> nestedLink;  // set on the shared child of a nested report
  std::unique_ptr<RPPageTable> pages;
  std::int16_t currentPrintColumn = 0;  // from 1 while a page of several print columns is printed, else 0
  std::int32_t currentPrintPage = 0;    // from 1 while a page is printed, else 0
  std::int16_t currentPageAcross = 0;   // from 0: the sheet across of the page being printed
  // The height of everything the instance's last pagination run laid out (its total y, layout pixels); 0 while a
  // run is under way. A nested child's runs leave it alone: they lay the child out inside its parent.
  std::int32_t laidOutHeight = 0;
  // 1 from the moment a print job has laid out its pages until it ends: meanwhile the control shows the window as
  // it was when the job started. A pagination run sets it afresh (1 only for a print-preview run that leaves the
  // instance in device output), so a job sets it after its own layout.
  std::int32_t printJobActive = 0;
  std::unique_ptr<RPGridLayout> gridLayout;
  std::unique_ptr<RPLayoutState> layout;  // row geometry and measuring caches, in the current device's pixels
  // The pictures painting keeps per object, and the animated pictures with their timers; made on first use.
  std::unique_ptr<RPPictureStore> pictures;

  // Painting: the caches, band clip regions, client size and row indicator (made on first use), and the output
  // engines: the instance's own screen renderer and the engine in use (the screen renderer, or a data renderer
  // while an export runs).
  std::unique_ptr<RPPaintState> paintState;
  std::unique_ptr<RPScreenRenderer> screenRenderer;
  RPRenderingEngine* renderer = nullptr;

  // The presentation object (made last by a compile) and the control object (made at window creation).
  std::unique_ptr<RPRecordpane> presentation;
  std::unique_ptr<RPRecordpaneCtrl> control;
};

}  // namespace rp
