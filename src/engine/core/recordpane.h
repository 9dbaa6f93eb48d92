#pragma once
// The presentation object of an instance (RPRecordpane): it owns the band objects, the group objects and the
// table object, made from the instance's records once a compile has read every clause, and writes the whole
// definition back as text.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/answer.h"
#include "engine/core/band.h"
#include "engine/core/group.h"
#include "engine/core/object.h"
#include "engine/core/text_ref.h"
#include "engine/core/web_host_callbacks.h"
#include "engine/data/table_outcome.h"
#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"

struct RPImportRequest;
struct RPValueTable;

namespace rp {
class RPPaintService;
class RPEditService;
class RPDocumentPages;
namespace platform {
class DeviceContext;
class Font;
namespace embed {
class RPContainer;
}
}  // namespace platform
}  // namespace rp

// The edit service likewise.
template <>
struct std::default_delete<rp::RPEditService> {
  void operator()(rp::RPEditService* service) const noexcept;
};

// The paint service is destroyed by the folder that defines it, which the model does not include.
template <>
struct std::default_delete<rp::RPPaintService> {
  void operator()(rp::RPPaintService* service) const noexcept;
};

namespace rp {

struct RPInstance;
struct RPPaintContext;
class RPTable;
struct RPRetrieveArgValues;
struct RPSaveAsChoice;
class RPGob;
class RPSettingsObjects;
namespace runtime {
class ScriptContext;
class RPStorage;
}  // namespace runtime
class RPObjectNameLookup;
enum class RPSection : std::int16_t;
struct RPBlobValue;
struct RPObjectRecord;
struct RPTableRecord;
struct RPTransaction;

// The table's own connection settings, in their stored order.
enum class ConnectionSetting : int {
  Dbms,
  LogId,
  LogPassword,
  Server,
  Database,
  UserId,
  DatabasePassword,
  DbParameter
};

class RPRecordpane : public RPVisualObject {
 public:
  explicit RPRecordpane(RPInstance& instance);
  ~RPRecordpane() override;

  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  // Appends the whole definition: the release statement, the "recordpane(" clause, then every part's clause.
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  // Destroys one object: its name leaves the name table, its record leaves its band record and the object leaves
  // its band object, which deletes it. A null object does nothing.
  void DestroyGob(RPModifyContext& context, RPGob* gob);
  // The success status of a modify verb loop that applied nothing of its own: 0.
  static int ModifyNothing(RPModifyContext& /*context*/) { return 0; }
  // Starts a new describe answer and appends the rows of the Primary buffer (the definition's own rows while it
  // holds none) as a "data(" clause. Refused when an item could not be read back; the answer is then unfinished.
  RPAnswer DescribeDataSyntax(RPSyntaxOutput& output);

  RPInstance& Instance() const { return instance_; }

  // The grid layout of a grid-like style, made anew (keeping the columns' memberships of the old one unless it is
  // stale) and arranged into the definition; nothing for other styles. Defined beside the grid layout.
  void RebuildGridLayout();
  // After a modify moved a column in the detail band: the grid columns are re-sorted by position and arranged.
  // Defined beside the grid's column order.
  void RefreshGridService();
  // After a modify changed a width or a visibility: the grid columns are arranged again. Defined beside the
  // grid's column order.
  void ArrangeGridColumns();
  // After a modify of `object`'s visible attribute: whether the columns of a grid-like style must be arranged again,
  // because a leading object's visibility no longer matches its column's (an object stacked in a hidden column is
  // hidden again). False for other styles and without a grid layout. Defined beside the grid layout.
  bool GridVisibilityChanged(RPObjectRecord& object);
  // Before `object` is destroyed: the grid layout lets go of it. Defined beside the grid layout.
  void GridObjectDestroyed(const RPObjectRecord& object);
  // The grid layout no longer matches the definition: the next rebuild assigns every object anew. Defined beside
  // the grid layout.
  void MarkGridLayoutStale();
  // The grid column drag of the mouse handlers: follows window x (mode 0) or ends at it (mode 1, before
  // GridDragEnd, which applies the new width or column order). Defined beside the grid drag.
  void GridColumnDrag(int x, int mode);
  void GridDragEnd();
  // Drops what layout measured, after a change of geometry. Defined beside the layout.
  void InvalidateLayout();
  // Recomputes the rows on screen (rpComputeVisibleRows). Defined beside the rows on screen.
  void ComputeVisibleRows();
  // The window rectangle of a detail row, or of the item of a column, table blob or ink picture in it for `pane`
  // (rpGetRowRect, rpGetItemRect); false for a row not shown. Defined beside the rows on screen.
  bool RowWindowRect(platform::Rect& rect, std::int32_t row);
  bool ItemWindowRect(platform::Rect& rect, std::int32_t row, RPObjectRecord& object, int pane);
  // After a pointer attribute changed: chooses the pointer again for the point under the mouse cursor
  // (rpUpdatePointerAtCursor). Defined beside the pointer.
  void UpdatePointerAtCursor();
  // The screen context that a print run measures its text against, so that it breaks lines where the screen does
  // (rpRetakeScreenContext, rpReleaseScreenContext): taken afresh, or released. Defined beside the screen context.
  void RetakeScreenContext();
  void ReleaseScreenContext();
  // Print preview: lays the rows out in the pages of the print settings and shows the current page; leaving it,
  // gives the window its unpaged view back.
  void RecalcPrintMetrics();
  // Prints to paper without the print dialog (rpPrint): -1 for a nested report's child. Defined beside the driver.
  int Print(bool cancelDialog, platform::DeviceContext* callerDc);
  // Prints with the print dialog; a window-less object that has no window prints through a print proxy instead
  // (without the dialog). -1 for a nested report's child. Defined beside the print proxy.
  int PrintOrProxy(bool cancelDialog, platform::DeviceContext* callerDc);
  // Asks the user for the file, the type and the encoding to save the rows to. True when a file was chosen, which
  // `choice` then holds; false when the dialog was cancelled or could not run. Defined beside the dialog.
  bool SaveAsDialog(RPSaveAsChoice& choice);
  // The sort and filter texts asked of the user in the built-in dialogs of the control, for a sort or filter set
  // without a text: none when there is no control, the user cancelled or (sort only) prompts are suppressed.
  // Defined beside the dialogs.
  std::optional<std::u16string> AskSortText();
  std::optional<std::u16string> AskFilterText();

  // After a change of the current row, the scroll position or the tree: lays out again, recomputes the rows on
  // screen and repaints the whole window (a nested child's parent instead). Defined beside the tree operations.
  void RefreshView();
  // The tree style's operations; rows and levels count from 1. Each answers -16 without a tree, 0 when the host
  // refused the "before" event, -5 when the tree has no such node, else 1; the view is refreshed and the "after"
  // event raised (row and level, or -1 for every row or level, as the event arguments).
  int ExpandTreeNode(std::int32_t row, std::int32_t level);
  int CollapseTreeNode(std::int32_t row, std::int32_t level);
  int ExpandAllTreeNodes();
  int CollapseAllTreeNodes();
  int ExpandTreeNodeChildren(std::int32_t row, std::int32_t level);
  int CollapseTreeNodeChildren(std::int32_t row, std::int32_t level);
  int ExpandTreeLevel(std::int32_t level);
  int CollapseTreeLevel(std::int32_t level);
  // Whether the node of (row, level) is expanded: 0, -16 without a tree, -5 without such a node.
  int GetTreeNode(std::int32_t row, std::int32_t level, bool& expanded) const;
  // Selects the node; with `events` the host may refuse (0) and hears of the selection. The strips of the old and
  // the new selected node are repainted.
  int SelectTreeNode(std::int32_t row, std::int32_t level, bool events);
  // Moves the selection to the previous or next shown node, when the host allows it: true when it moved.
  bool SelectPriorTreeNode();
  bool SelectNextTreeNode();

  // Makes the band, group and table objects over the instance's records, and the name tables; Destroy drops them.
  void Create();
  void Destroy();
  // Makes the header band objects again, over the instance's header band records as they now stand.
  void RemakeHeaderBands();
  // Makes the group objects again, over the instance's group records as they now stand.
  void RemakeGroups();
  // After the definition changed: makes the name tables again, resolves the sparse names, and resets the table's
  // current entry, tab order and rows on screen.
  void Rebuild();
  // Makes the service objects that are missing; called when a window is created or a window-less object is set
  // up. A second call makes nothing.
  void EnsureHelperObjects();

  // Describe requests: one answer per item, answers separated by line feeds, "!" directly behind the answers of
  // the items before the first failing one. Nothing when the instance is the definition of a nested report
  // without a child to answer for.
  std::optional<std::u16string> DescribeRequest(std::u16string_view request);
  // The core of a describe request on `instance`; nothing only for a null instance. The answer is never absent
  // for an instance: a request that answers nothing gives an empty text.
  static std::optional<std::u16string> GetDescribe(RPInstance* instance, std::u16string_view request);
  // The whole object, definition and rows, saved into a memory image (the flat form of a storage holding a report
  // file save): the image's length, or -1; `saveResult` receives the result of the save into the storage.
  [[nodiscard]] int SaveStateToBlob(std::string& image, int& saveResult);
  // A new instance loaded from a memory image (its definition; the rows stay in the image's storage, which the
  // copy keeps and hands out through `storage` when given, for rpLoadDataStorage), related to `old` (may be null)
  // as rpRelateStateCopy says: 1, 2 or 3, or -1 with `copy` (and `storage`) null.
  [[nodiscard]] static int LoadStateFromBlob(RPInstance* old, std::string_view image, runtime::ScriptContext* script,
                                             std::unique_ptr<RPInstance>& copy,
                                             std::shared_ptr<runtime::RPStorage>* storage = nullptr);
  // `instance` takes the rows that a storage of a memory image holds (SaveStateToBlob's), with their states: it
  // finds its child objects in the storage (rpFindChildrenIn), and the rows replace its own unless it has no table
  // (rpLoadDataStorage). 0, else the failing block's result.
  [[nodiscard]] static std::int16_t LoadRowsFromStateImage(RPInstance& instance,
                                                           const std::shared_ptr<runtime::RPStorage>& storage);
  // Answers every item of the output's token stream: true when all were answered, false after appending "!".
  bool DescribeItem(RPSyntaxOutput& output);

  // Modify requests: applies the items one by one (not atomically) and then brings the instance up to date once.
  // Nothing when every item was applied, else the error text of the first failing item (the items before it
  // stay applied).
  std::optional<std::u16string> ModifyRequest(std::u16string_view request);
  // Applies the items of the context's token stream, up to the first that fails, which stores its error text in the
  // context (an item may also end the request early without an error).
  void ModifyVerb(RPModifyContext& context);

  // Table operations behind the exported functions. Buffers take at most `length` characters: a shorter text is
  // terminated, a text as long as the buffer or longer fills it without a terminator. Rows and columns count
  // from 1. Defined beside the table.

  // The connection settings exist only for a SQL or procedure source; otherwise each answers -5.
  int GetConnectionSetting(ConnectionSetting setting, char16_t* buffer, int length) const;
  int GetConnectionSettingLength(ConnectionSetting setting) const;
  int SetConnectionSetting(ConnectionSetting setting, std::u16string_view text);
  // Copies the last database error text; answers the last database error code.
  int GetDBError(char16_t* buffer, int length) const;
  int GetDBErrorLength() const;
  // 1 cancelled; -3 without an active transaction; -7 when the transaction reports an error after the cancel.
  int DBCancel();
  // Lets go of the host's transactions, cancelling a running retrieval first.
  void ResetTrans();
  // The column number of a column name (lower-cased, cut at a tab) or of a column object; 0 unknown; -5 no name.
  int GetColumnNumber(const char16_t* name);
  // The readable text of a stored rich value (plain text as it stands), as the object's hidden rich-text window
  // makes it; the window is made on first use. Empty without the rich-text module.
  std::u16string RtfPlainText(std::u16string_view value);
  // The same as a text value (an expression's result), written where the value keeps it: a long note's text is
  // made once, not made and then copied.
  TextRef RtfPlainTextValue(std::u16string_view value);
  // A cell's stored rich value as that window measures and draws it (RPRichTextEdit::MeasureCell, PaintCell): its
  // height in pixels laid out `width` pixels wide for a device of the resolution given, and its paint into `cell` at
  // `zoom` percent, text of the automatic colour in `textColour`. Height 0 and nothing drawn without the rich-text
  // module. Defined beside the hidden window.
  std::int32_t RichTextCellHeight(std::u16string_view value, std::int32_t row, int column, int width, int dpiX,
                                  int dpiY);
  void PaintRichTextCell(platform::DeviceContext& dc, std::u16string_view value, const platform::Rect& cell,
                         platform::Colour textColour, int zoom);
  // The rich-text presentation's document: its pages painted into `area` of the target from the current page on
  // (rpPaintRichTextDocument), defined beside the document's window; and its pages laid out on the instance's paper
  // and margins at their printed size (RPRichTextPages), which makes the instance's page count the number of pages
  // found, defined beside the pages.
  int PaintRichTextDocument(platform::DeviceContext& target, const platform::Rect& area);
  std::unique_ptr<RPDocumentPages> RichTextPages();
  // The validation rule's source: 0, or -2 for a column not in 1 .. count - 1.
  int GetColumnValidation(int column, char16_t* buffer, int length) const;
  int GetColumnValidationLength(int column) const;
  // An empty text frees the rule; otherwise it is compiled and replaces the old one: 0; -2 bad column or crosstab;
  // -5 nested-report child; -7 the rule does not compile (the old one stays).
  int SetColumnValidation(int column, std::u16string_view rule);
  // Code-table entry `entry` (from 1) as its display text, a tab and its data value: 0; -2 bad column; -4 no code
  // table; -15 entry out of range; -5 rich text or a bad buffer.
  int GetColumnValue(int column, char16_t* buffer, int length, int entry) const;
  // Its length, as long as the texts are; 0 when the entry holds neither part; the codes of GetColumnValue.
  int GetColumnValueLength(int column, int entry) const;
  // The first row from `start` to `end` (either direction, inclusive) for which the expression is true; 0 none;
  // -5 no text or a text that does not compile. The compiled expression is kept for the same text.
  int Find(const char16_t* expression, int start, int end);
  // `result` 1 when the column has a code table: 0; -2 bad column; -5 rich text.
  int HasCodeTable(int column, int& result) const;
  // The first row from `row` on (1-based) where a run of group `level` (from 1; 0 counts as 1) or of an outer
  // group begins; 0 none.
  int FindGroupChange(int row, int level) const;
  // The column object's display format: 0; -2 column not in 1 .. count - 1; -4 no column object; -5 a null
  // buffer or a length below 1.
  int GetColumnFormat(int column, char16_t* buffer, int length) const;
  int GetColumnFormatLength(int column) const;
  // The low 16 bits of the column object's edit-style word, which hold its style code (0 without one); -2; -4.
  int GetColumnEditStyleCode(int column) const;
  // The current row (from 1, plus the current object's row within the record) and column (0 without a current
  // entry): 0; -3 for a nested-report child, without rows or without objects in tab order.
  int GetCurrentRowCol(int& row, int& column) const;
  // The text of the current item (the pending edit text): 0; -3 no current item; -6 no text.
  int GetCurrentText(char16_t* buffer, int length) const;
  int GetCurrentTextLength() const;
  // Makes the text the current item's pending edit text: 0; -3 no current item, a crosstab or rich-text
  // presentation, or a nested-report child.
  int SetCurrentText(std::u16string_view text);
  // The 1-based row of the first modified row of buffer `buffer` (0 Primary, 1 Deleted, 2 Filter) after skipping
  // `start` rows; 0 none; -5 bad buffer, negative start, or query mode.
  int GetNextModifiedRow(int start, int buffer) const;
  // Recomputes the aggregates and regroups when the instance has groups: 0; -5 for a rich-text presentation.
  int GroupCalc();
  // Sets or clears the selected mark of row `row` (from 1; 0 every row): 0; -1 row beyond the last; -5 rich-text
  // presentation or nested-report child.
  int SelectRow(int row, bool select, bool redraw);
  // Stores both event masks.
  void SetEventFlags(std::uint32_t first, std::uint32_t second);

  // Row and buffer operations behind the host's doors; buffers 0 Primary, 1 Deleted, 2 Filter, rows from 1.
  // Defined beside the rows.

  // Rows of the Primary, Filter and Deleted buffers (0 for a buffer the table does not have), and the rows of the
  // Primary and Filter buffers together whose data changed.
  int RowCount() const;
  int FilteredCount() const;
  int DeletedCount() const;
  int ModifiedCount() const;
  // The row's id; -1 for a row out of range or a missing buffer; -5 for a bad buffer code or no table.
  std::int32_t GetRowId(std::int32_t row, int buffer) const;
  // The 1-based row holding the id; 0 when none does; -1 for an id below 1 or above the highest issued one; -5 for a
  // bad buffer code or no table.
  std::int32_t GetRowFromRowId(std::int64_t id, int buffer) const;
  // 1 or 0; -1 for a row outside the Primary buffer; 0 for a nested-report child.
  int IsRowSelected(std::int32_t row) const;
  // The first selected Primary row at or after `start` (below 1 counts as 1); 0 when none or for a nested child.
  std::int32_t GetSelectedRow(std::int32_t start) const;
  // Inserts a new row before `before` (0 or past the end appends): its number; 0 for the crosstab style, no table
  // or a refused position.
  std::int32_t InsertRow(std::int32_t before, int level, int flags);
  // Deletes a row of a buffer (0 the current row): the table's answer (1 done, -1 no such row, -5 bad buffer); 0
  // for the crosstab style.
  int DeleteRow(std::int32_t row, int buffer);
  // Applies the current filter again: the Filter buffer's row count; -1 without a table.
  std::int32_t Filter();
  // Frees the rows first .. last of a buffer (the last clamped to the rows there are): 0; -5 for a bad buffer code,
  // a missing buffer or a bad range. The current row stays on its data, or on the row after the freed ones.
  int RowsDiscard(std::int32_t first, std::int32_t last, int buffer);
  // Moves (mode 1; 0 counts as 1) or copies (mode 2) the rows first .. last of a buffer before the row `before` of a
  // buffer of `target` (this object when null); past the end appends. Copies are new and modified in the target; a
  // row that lands in the Deleted buffer is marked deleted, one that leaves it is not. 0, also when nothing had to
  // move; -5 for a bad buffer code or range, or a target whose columns differ.
  int RowsMove(std::int32_t first, std::int32_t last, int sourceBuffer, RPInstance* target, std::int32_t before,
               int targetBuffer, int mode);
  // Frees the Deleted rows, and makes the current values of the other rows their original values: no row is new or
  // modified afterwards.
  void ClearOriginalValues();
  // The change blob (docs/change-blob.md; defined beside the table).
  // The changed rows of the three buffers as a change blob, which `blob` receives; `rowCount` receives the number
  // of row records. Every written row's exchanged id becomes its row id; Deleted rows sent by the last update lose
  // that mark, and then the original values of the whole object are cleared. The blob's length; -1 with an empty
  // blob and a row count of 0 when no row has a nonzero status, or when an item cannot be read back.
  std::int32_t GetChanges(std::vector<std::uint8_t>& blob, std::int32_t& rowCount);
  // Applies a change blob: the rows it names are found by their exchanged id, new rows are made for the others,
  // and each takes the values, originals and status the blob gives it, in the buffer of its section. The blob is
  // read and checked whole first, so that a refused blob changes nothing. 0; -5 no blob or no table; -3 columns
  // that differ from the table's (a date and a date-time count as one type); -1 any other format error.
  int SetChanges(const std::uint8_t* blob, std::uint32_t length);
  // Gives the Primary rows first .. last (1-based; last clamped to the buffer) a height of their own, in the object's
  // units, and lays the rows out again. 0; -1 for a range that holds no row or a negative height.
  int SetDetailHeight(std::int32_t first, std::int32_t last, std::int32_t height);
  // Moves the named object (any case) into another band, painted last with `toFront`, else first: "header",
  // "detail", "footer", "summary", "background" or "foreground" (made on first use), "header.N" or "trailer.N" for
  // group N, "header[N]" for header band N. An unknown band name keeps the object's band but still reorders it.
  // 0; -5 for a nested child or an unknown object.
  int Position(std::u16string_view objectName, std::u16string_view bandName, bool toFront);
  // Frees every row of the three buffers: 0; -1 without a table.
  int ResetRowManager();
  // Reads the updatable columns of a Primary row again from the database, on the table's transaction: 1; -1 when
  // there is no transaction, the row does not exist or the database gave no row; 0 without a table.
  int RowBufferOp(std::int32_t row);
  // The first required column that is empty, from `row` (at least 1) and `column` on (from the last column, the
  // next row), in the Primary (0) or Filter (2) buffer; with `modifiedOnly`, in modified rows and updatable columns
  // only. `row` and `column` receive it (both 0 when there is none, or for another buffer) and `name` its name.
  void FindRequired(int buffer, std::int32_t& row, int& column, std::u16string& name, bool modifiedOnly);

  // The current row and column.

  // The current row, 1-based; 0 for a nested child or an empty Primary buffer.
  std::int32_t GetCurrentRow() const;
  // Flag 0: the current column's number; flag 1: its object's id. 0 for a nested child, no rows or no current column.
  int GetCurrentCol(int flag) const;
  // Moves the current cell (column 0 moves only the row), asking the host first: 0; -1 bad row; -2 bad column; -3
  // nested child or crosstab style; -4 the column is not in the tab order.
  int SetCurrentRowCol(std::int32_t row, int column);
  // Makes the 0-based `newRow` current; with `fire`, announces it (event 2048) unless that event is running.
  void ChangeCurrentRow(std::int32_t newRow, std::int32_t oldRow, bool fire);
  // The column's type code; 0 for computed-field ids and bad columns.
  int GetColumnType(int column) const;
  // Makes the column current in the current row: 0; -2 for a column that is not shown in the tab order.
  int SetCurrentColumn(int column, std::int32_t row, int mode);
  int SetColumn(int column, std::int32_t row) { return SetCurrentColumn(column, row, 0); }

  // Stores the host's argument for the next row-manager reset.
  void SetRowManagerArg(std::int32_t value);
  // The row (from 1) and the column number of the item object that the last row-and-column hit test found; 0 when
  // it found none.
  std::int32_t GetHitRow() const;
  int GetHitColumn() const;
  // The month and day names that date formats write ("mmm", "mmmm", "ddd", "dddd"): short month names, month
  // names, short day names (Sunday first), day names. A missing table keeps the English names of its kind; four
  // missing tables drop the instance's names altogether.
  void SetDateNames(const std::array<std::u16string, 12>* shortMonths, const std::array<std::u16string, 12>* months,
                    const std::array<std::u16string, 7>* shortDays, const std::array<std::u16string, 7>* days);
  // Sets or clears the printing mark (drawing in printer coordinates).
  void SetDrawFlag(bool drawing);
  // The instance's message text: empty when no operation left one.
  const std::u16string& GetMessageText() const;
  // The window rectangle of the current cell's in-place editor, one pixel wider on each side: true when the cell
  // can be edited and the rectangle was computed (not while printing, in query mode, without a current
  // column, without columns in the tab order, for a read-only object, or for a read-only column of a grid style).
  bool GetCurrentEditRect(platform::Rect& rect);

  // The current-row indicator (defined with the paint service): kind 0 none (a picture name shows that picture),
  // 1 the focus rectangle, 2 the built-in pointing hand; any other kind names a picture by `pictureName`, and shows
  // nothing without one (this system has no host bitmap handles). `offset` is the picture's x inside the row (-1
  // counts as 0). The previous picture is released. 1; -5 for a nested-report child.
  int SetRowIndicator(std::int32_t offset, std::intptr_t kind, const std::u16string* pictureName);

  // Column settings a host replaces at run time. Defined beside the column objects.

  // Replaces the code of a column that has a presentation object by `code` (0 to 6): 0; -5 a code outside 0 .. 6;
  // -4 no such column or no column object; -7 the code does not compile.
  int SetColumnCode(int column, int code);

  // Replaces the display format of a column that has a presentation object: 0; -5 no text; -2 bad column or a
  // column without object; -7 a format that does not compile (the old one stays).
  int SetColumnFormat(int column, const char16_t* format);
  // Sets entry `entry` (from 1; one past the last or beyond appends) of the column's code table from "display<TAB>
  // value" (a text without tab is both): 0; -5 rich-text style or nested child; -2 crosstab style or bad column;
  // -15 entry below 1.
  int SetColumnValue(int column, int entry, std::u16string_view text);
  // Empties the column's code table: 0; -4 bad column; -2 the column has no code table.
  int ResetColumnValues(int column);

  // Data operations of the host, defined beside the table (engine/data/recordpane_data_ops.cpp). The exported
  // doors run them at a recovery point: a host that destroys the object during an event ends them there.

  // Retrieves the rows (`redraw`: the running retrieve raises the row-retrieved event); an object that shows
  // another's rows retrieves into that one. The table's answer (engine/data/table_retrieve.h); Running while a
  // retrieve of this object runs.
  RPRetrieved Retrieve(bool redraw, const RPRetrieveArgValues* values);
  // Sends the changes with the host's events (engine/data/table_update.h). Then the sharing clients catch up.
  RPUpdateOutcome Update(bool accept, bool resetFlags);
  // Sorts by the sort keys: 1 sorted, 0 nothing to sort.
  int Sort();
  // The sort keys or the filter from a text, applied by Sort and Filter: as rpSetSort and rpSetFilterText.
  int SetSort(std::u16string_view text);
  int SetFilter(std::u16string_view text);
  // Lets `target` show this object's rows: 0; -5 for this object itself, a nested child, tables that differ, or
  // when query mode is on (here or in the target) and cannot be switched off.
  int ShareData(RPInstance& target);
  // Stops this object's sharing, as master or as client (in query mode on the data rows, which query mode then
  // shows no more than before).
  void ShareDataOff();
  // The retrieve statement with its argument references written back as ":name", a structured one converted
  // into the SQL of the table's transaction when it has one: 0; -1 for rows that do not come from a SELECT (the
  // text is then empty). An object that shows another's rows answers that one's statement.
  int GetSQLSelect(std::u16string& statement);
  // Replaces the retrieve statement. Without an update table the text is only stored: 1. Otherwise it is
  // described on the table's transaction and must give as many result columns as the table has data columns,
  // of the same type classes: 1 when replaced; -1 when refused (the reason in the table's last database error).
  int SetSQLSelect(std::u16string_view statement);
  // The statement an update or a reselect is about to send while the host previews it: replaced (0), read, or
  // asked for its buffer code and row. -5 (null for the text) outside statement processing.
  int SQLSetSyntax(std::u16string_view sql);
  const std::u16string* SQLGetSyntax() const;
  int UpdateSQLGetQ() const;
  std::int32_t UpdateSQLGetRow() const;
  // Whether a column takes part in the tab order.
  bool HasTabColumns() const;

  // The gob of the object named `name` (lower-cased), or null.
  RPGob* LookupName(std::u16string_view name) const;
  // Enters `record` (and its object, which may be null until it exists) in the name tables under its name.
  void RegisterObject(RPObjectRecord& record, RPGob* gob);
  // Removes the entries of `name`.
  void UnregisterName(std::u16string_view name);
  // The live object over `record`, or null.
  RPGob* FindObjectRecord(const RPObjectRecord* record) const;
  // Removes the object of `record` from the name tables, the table's columns, the tab order and the sparse list,
  // then destroys its gob and the record.
  void DestroyObject(RPObjectRecord* record, RPModifyContext& context);
  // The object record registered under `name` (lower-cased), or null.
  RPObjectRecord* LookupRecord(std::u16string_view name) const;
  // Makes the name tables again from every named object record of every band: the background band, the headers
  // in order, detail, summary, footer, foreground, then each group's header and trailer. The rich-text style
  // makes them from its input fields instead, and announces its computed fields to its window.
  virtual void RebuildNameTables();
  void FreeNameTables();
  // The group object over `record`, or null.
  RPGroup* FindGroupEntry(const RPGroupRecord* record) const;
  // The band object over `record`, or null.
  RPBand* FindBandById(const RPBandRecord* record) const;
  // Makes the band object of a band record named after construction: a header record of the instance that has
  // no band object yet, or the background or foreground record while that band object is missing. Answers the
  // band object made, or null when the record already had one or is not such a record.
  RPBand* EnsureBandObject(const RPBandRecord* record);
  // Every band object, in the order of the object walks: the background band, the header chain, detail, summary,
  // footer, each group's header then trailer, the foreground band.
  std::vector<RPBand*> Bands() const;
  // Header band `number`, counted from 1, or null.
  RPBand* FindBandByNumber(int number) const;
  // Painting (defined with the paint service). Each forwarder does nothing (or answers 0) without a paint service.

  // The paint service; null until EnsureHelperObjects made it.
  RPPaintService* PaintService() const { return paintService_.get(); }
  // Installs the context, lets the whole object accept the paint visitor (all bands are painted) and puts the
  // previous context back. Answers the visit's result (0 without paint service).
  int PaintWithContext(RPPaintContext& context);
  // Installs the context (not restored) and draws the current-row indicator.
  void PaintFocusIndicator(RPPaintContext& context);
  void ReleasePaintResources(bool keepShared);
  void PaintReleaseBandRegions();
  // Records the client size and the band rectangles it gives.
  void PaintSetClientSize(std::int16_t width, std::int32_t height);
  // Has the current renderer invalidate (erasing the background with `erase`) and repaint the control window at
  // once; nothing without a window.
  void RepaintNow(bool erase = false);
  // Has the renderer in use (made on demand) invalidate `rect` of `window` (null: all of it), erasing the
  // background with `erase`, or update the window at once. Each answers the renderer's result.
  bool RendererInvalidate(platform::Hwnd window, const platform::Rect* rect, bool erase);
  bool RendererUpdate(platform::Hwnd window);
  // Drops the control background picture kept for painting, so that the next paint reads its file anew.
  void ReleaseBackgroundPicture();
  // Kills timer 1 of the control window and, with a timer interval, sets it again (at most 60000 milliseconds).
  void RestartObjectTimer();
  // Whether a device context for the instance's printer can be made (it is closed at once). Defined with the
  // printer setup.
  bool PrinterAvailable();
  // After a modify changed `object`: the control takes down a child window it shows for the object (its tooltip).
  // Nothing without a control. Defined with the control.
  void ControlObjectChanged(const RPObjectRecord& object);
  // Whether the control holds button `object` in 0-based `row` as clicked (a press or a mnemonic, not yet
  // released), and whether it shows it pressed (the mouse holds it down over it). Neither without a control.
  // Defined with the control.
  struct ButtonHold {
    bool held = false;
    bool shown = false;
  };
  ButtonHold PressedButtonState(const RPObjectRecord& object, std::int32_t row) const;
  // Paints graph `object` into `box` of `dc` (rpPaintGraphObject), measuring with `reference` (null: `dc` itself).
  // Answers 1, or -1 when the graph cannot be painted. Defined beside the graph's paint.
  int PaintGraphObject(RPObjectRecord& object, platform::DeviceContext& dc, const platform::Rect& box,
                       platform::DeviceContext* reference);
  // With the printing mark, the smaller of the two print scales; else 1.0.
  double GetZoomScale() const;
  // With the printing mark, the printer's resolution over the screen's in that direction; else 1.0.
  double PrintScaleX() const;
  double PrintScaleY() const;
  // Every object of every band evaluates its attribute expressions afresh on the next read.
  void InvalidateAllAttributes();
  // Calls `callback` for every object (kind 0) or every object of `kind`: the background band, the header chain,
  // detail, summary, footer, each group's header then trailer, the foreground band. The first nonzero answer ends
  // the walk and is returned; else 0.
  int ForEachGobOfKind(int (*callback)(RPRecordpane& presentation, RPGob& gob, void* argument), void* argument,
                       int kind);
  int CountObjectsOfKind(int kind);
  // Every object of every band compiles its attribute values again against the instance's expression context, as
  // after the table's columns changed (RPGob::RebindExpressions).
  void RebindObjectExpressions();

  // Scrolling (defined with the scroll service). Axis 0 is vertical, 1 and 2 the horizontal positions of the first
  // and the second pane; values are in the object's units. A position moves the view as the scroll bar's absolute
  // request does (negative counts as 0, beyond the maximum as the maximum); a split position below 1 or beyond the
  // client width removes the split. Without a window nothing moves and every answer is 0.
  void ScrollToPosition(int axis, std::int32_t units);
  void SetSplitPosition(std::int32_t units);
  std::int32_t ScrollPosition(int axis) const;
  std::int32_t ScrollMaximum(int axis) const;
  // Brings the scroll model and the bars up to date after a change of geometry or rows.
  void UpdateScrollBars();
  // The view catches up with rows that moved, appeared or went: drops what layout measured, recomputes the rows on
  // screen and updates the scroll bars. `toTop` returns the view to the first row (the vertical positions cleared,
  // the window scrolled to the top); `repaint` invalidates the window and updates it. Nothing for a nested child.
  void CatchUpRows(bool toTop, bool repaint);
  // While the control handles a host's delete by message at the outermost level, the rows (with `regroup` also the
  // groups) wait for the control's next reader to lay them out, the window is invalidated and the answer is true; a
  // burst of deletes lays out once. False otherwise: the caller catches up at once.
  bool CatchUpRowsLater(bool regroup);

  // Ink pictures (defined with the ink window, engine/control): places the ink window of the picture over a row
  // (see rpInkPicPosition), takes it down wherever it stands, and finds it (null while none is placed).
  std::int32_t InkPicPosition(RPObjectRecord& object, std::int32_t row, std::int32_t command);
  void InkPicRefreshAll();
  platform::Hwnd InkPicWindow() const;
  // An ink item stops being used (its row or column goes): the ink window comes down when it stands over the item.
  void InkPicResetHeldData(const RPBlobValue& item);
  // Before a new retrieve and at the end: the ink window comes down and every ink item of the Primary buffer lets
  // its container go.
  void InkPicDestroyAll();
  // New ink from the ink control for the Primary row (0-based) of the blob column: the row's item takes it, is
  // marked to be written and its row becomes modified. 1; 0 without table or when the row cannot take it.
  std::int32_t InkPicSetData(std::int32_t row, std::int32_t column, std::span<const std::uint8_t> data);
  // Table blobs and ink pictures (defined with the control, engine/control) draw the object's document for the
  // Primary row (0-based) into `rect` of the context's device context: a table blob through its item's container
  // and control site, an ink picture as its background and strokes. Nothing without a device context.
  void TableBlobPaint(RPPaintContext& context, std::int32_t row, RPObjectRecord& object, const platform::Rect& rect);
  // Table-blob and ink-picture items (defined with the table-blob editing, engine/control). TableBlobReset gives
  // every blob item of the Primary and Deleted buffers (with `withFilter` also of the Filter buffer) the index and
  // buffer of the row that holds it, after rows moved between or within buffers.
  void TableBlobReset(bool withFilter);
  // A table-blob item takes stored bytes as its document, kept in its private file (in memory when no file takes
  // them), and lets its container go: the next paint gives the document to a new one. False for an object that is
  // no table blob.
  bool TableBlobWrite(const RPObjectRecord& object, RPBlobValue& item, std::vector<std::uint8_t> bytes);
  // A table-blob item stops being used (its row or column goes): it lets its container go, and an edit of it under
  // way is forgotten, so that the editor's change comes back to no row and the item's file goes with the item.
  void TableBlobResetHeldData(RPBlobValue& item);
  void InkPicPaint(RPPaintContext& context, std::int32_t row, RPObjectRecord& object, const platform::Rect& rect);

  // OLE objects (defined with their server objects, engine/control). Each answers null (or 0) for a null object.
  // OleObjectName makes the object's server object; PositionOleObject places the object for a paint of `row`
  // and answers the container that draws it (rpOlePrepareObject); OleWindowRect opens the object on a double
  // click (rpOleOpenObject), true when it opened.
  std::shared_ptr<platform::embed::RPContainer> OleObjectName(RPObjectRecord* object);
  std::shared_ptr<platform::embed::RPContainer> PositionOleObject(RPObjectRecord* object, std::int32_t row,
                                                                  const platform::Rect& rect);
  bool OleWindowRect(RPObjectRecord* object);
  // Draws the OLE object's stored document for a paint of `row` into `rect` of the context's device context
  // through its server object, which the object gives up again when it shows a page, a row or a group of rows.
  // Nothing without a device context or a stored document, and while the object is painted or released already.
  void OlePaint(RPPaintContext& context, std::int32_t row, RPObjectRecord& object, const platform::Rect& rect);
  // The host's call to the document edited in place, two values of its server's meaning: true when the server
  // carried it out; false when no object is active in place or its server refused.
  bool OleControlCall(std::int64_t a, std::int64_t b);
  // The path of a new, empty compound file in the temporary directory, which the caller then owns; empty when none
  // can be made.
  std::u16string NewTempStorageName();

  // Editing (defined with the edit service, engine/control). Each forwarder does nothing (or answers 0 or
  // nothing) without an edit service.

  // The edit service; null until EnsureHelperObjects made it.
  RPEditService* EditService() const { return editService_.get(); }
  // The text to accept from the current cell's editor: nothing for a null value.
  std::optional<std::u16string> GetEditText();
  int GetEditTextLength();
  // Puts the current item's edit text (nothing: a null value) into the editor.
  void SetEditText(const std::optional<std::u16string>& text);
  void HideEditControl();
  void CreateEditControl(RPObjectRecord& column, bool release);
  // Takes every in-place editor down; each column gets its editor again when it is next edited.
  void ReleaseEditControls();
  void PlaceEditControl(RPPaintContext& context);
  void RefreshEditControl(std::int32_t row, std::int16_t column, bool fireEvents, bool notify, std::int32_t previousRow,
                          bool force);
  // Moves the editor to the cell (row 0-based, column a tab-order index), accepting the old cell's text first, and
  // repaints the whole control.
  void MoveEditToCell(std::int32_t row, std::int16_t column, bool notify);
  void SetEditTextLimit(std::int32_t limit);
  int CanEnterLineBreak();
  void InvalidateCellFrame(std::int32_t row, std::int16_t column);
  // Opens the calendar of the current masked date cell when (x, y) lies on its button.
  void OpenCalendarAtPoint(int x, int y);
  // Draws the current cell's focus frame into `dc` (the end of a screen paint of the detail band).
  void DrawCurrentCellFocus(platform::DeviceContext& dc);
  // The focus frame of the current cell: 1 and its rectangle; 0 without a current cell or columns, while printing,
  // or while the control lacks the focus.
  int GetCurrentCellFocusRect(platform::Rect& rect);
  // Drop-down forwarders: the data value of entry `row` (from 1) of the column's drop-down child; a display text
  // turned into its data text through the drop-down child or the table column's code table. Nothing for none.
  std::optional<std::u16string> GetDropDownItem(RPObjectRecord& column, std::int32_t row);
  std::optional<std::u16string> DropDownDisplayToData(RPObjectRecord& column, const std::u16string& text);
  std::optional<std::u16string> CodeTableDisplayToData(const std::u16string& text, int tableColumn);
  // The cell-range selection as the recordpane clause's "selected" and "selected.data" read and write it (defined
  // with the control's cell selection). ParseSelection: 1 accepted, 0 refused.
  int ParseSelection(std::optional<std::u16string_view> text);
  std::u16string FormatSelection();
  std::u16string SelectedData();
  // The text a column object shows for Primary row `row` (0-based): a drop-down child's display value, a code
  // table's display text, or the item formatted (defined with the drop-down service).
  std::u16string LookupDisplayText(std::int32_t row, RPObjectRecord& column);
  // The drop-down child row (from 1) whose data column (`which` 0) or display column (1) reads `value`; 0 none.
  std::int32_t DropDownFindDataRow(RPObjectRecord& column, std::u16string_view value, int which);
  // Retrieves the drop-down children of autoretrieve columns (only `column`'s when given) that have no rows yet,
  // with the parent's transaction.
  void ShareDropDownConnection(RPObjectRecord* column, RPTransaction* transaction);
  // The XML document of the rows (kind 0), its XML Schema (1) or its DTD (2) in the encoding of the export
  // settings, appended to `text` (engine/files/render/xml_output.cpp); false, with `text` unchanged, on failure.
  bool GenerateXmlText(int metadataKind, std::u16string& text);
  // The HTML page of the instance (or its plain table with `tableOnly`): the title into `head`, the markup into
  // `body` (engine/web/render_driver.cpp).
  void GenerateHTML(bool tableOnly, bool plainPage, std::u16string& head, std::u16string& body);
  // Applies the page state that a generated page posted back, then carries out the posted action (any case:
  // PAGENEXT, UPDATE ...; empty: only the state is applied), as rpSetHTMLAction documents (engine/web).
  std::int16_t SetHTMLAction(std::u16string_view action, std::u16string_view state);
  // Applies only the posted page state: SetHTMLAction without an action. Refused (0, nothing applied) unless the
  // host runs in a mode that allows web actions or the state is marked as a transfer (all of kClientStateTransfer).
  static constexpr std::uint32_t kClientStateTransfer = 0x01 | 0x40 | 0x80;
  std::int16_t ApplyClientState(std::u16string_view state, std::uint32_t stateFlags);
  // The XHTML page (or, with `xmlWeb`, the XML-web page) appended to `out`; false when none can be made.
  bool GenerateXHTML(bool xmlWeb, std::u16string& out);
  // The XSL-FO document of the instance appended to `text` (engine/web/render_driver.cpp); false, with `text`
  // unchanged, when a value holds a character that no document can hold. A style without one appends nothing.
  bool GenerateXSLFO(std::u16string& text);
  // Query mode: stores the criterion typed into criteria cell (`row` from 0, table column `column`) as
  // rpQuerySetCriterion does; 0 when it is accepted, nonzero when it is refused.
  int AddQueryCriterion(int column, std::int32_t row, std::u16string_view text);

  // The built-in dialogs of the control (defined in engine/dialogs). Each opens nothing and answers nothing while the
  // instance suppresses user prompts, without a control window, or when the user cancels.

  // Asks the user for the values of the table's retrieval arguments; "Cancel All" also gives up the retrieves of
  // the whole nested tree (the prompt owner's RetrievePromptCancelled).
  std::optional<RPRetrieveArgValues> RetrievalArgumentsDialog();
  // Asks the user for retrieval criteria in a grid of the columns that ask for them, and answers `statement` with
  // the criteria as conditions (with `keepData`, the criteria as they were typed, tab-separated, instead). An
  // `initialCriteria` text replaces the remembered criteria first when `keepData` is set.
  std::optional<std::u16string> QueryCriteriaDialog(std::u16string_view statement, bool keepData,
                                                    const std::u16string* initialCriteria,
                                                    std::int32_t generationArgument);
  // Asks the user for a file to import: its path.
  std::optional<std::u16string> ImportDialog();

  // Makes the child of nested report `report` for parent row `row` (0-based) when the row has none: the first row
  // loads the report's definition into the one child instance that serves every row; each row then retrieves it
  // with its own arguments (with `retrieve`) and keeps the rows in its entry. True when the row's entry has a child
  // and no failure was reported. Defined with the control window, which sets the child up.
  bool CreateNestedChildren(RPObjectRecord& report, std::int32_t row, bool retrieve);
  // The definition a nested report of this object names by `name`, loaded where its children are looked for: the
  // report file the object came from, then its object libraries. Null when none holds it or it does not compile.
  // Defined beside the report files.
  std::unique_ptr<RPInstance> LoadNestedDefinition(std::u16string_view name);
  // The nested child `child` is being made for row `row` of report `nestedNumber`: it takes the rows that the report
  // file of the top instance kept for it (rpLoadNestedRows). False when there are none or they are damaged. Defined
  // beside the report file's nested rows.
  [[nodiscard]] bool LoadNestedRowsFromFile(RPInstance& child, std::uint16_t nestedNumber, std::int32_t row);
  // The definition of the drop-down child `name` of one of this object's columns: from the report file the object
  // came from, else from the object libraries of the object (else of the nearest drop-down parent that has any).
  // Null when none holds it or it does not compile. Defined beside the report files.
  std::unique_ptr<RPInstance> LoadDropDownDefinition(std::u16string_view name);

  // Work of the outputs for an instance, which may have no presentation yet.
  // Appends rows from tab- or comma-separated text, a dBASE file or an XML document, as the request's type word
  // says: the number of rows imported, or the reader's negative code; -3 for a type word that selects no reader,
  // -8 for a file whose kind is to come from an unknown or missing extension. Without a request the import dialog asks
  // for a file (0 when cancelled); an ask-only request (type bit 0x8000) receives the dialog's answer, its source
  // pointing at a name the instance keeps until the next such answer: 1, or 0 when cancelled. The request's type word
  // receives the kind an extension gave. Defined beside the importers.
  [[nodiscard]] static std::int32_t ImportFile(RPInstance& instance, RPImportRequest* request);
  // Appends the rows of a value table to the Primary buffer, converting each value to its column's type: 0, or
  // -10 a value kind that does not fit its column, -11 a column count that differs from the table's, -12 a date or
  // time text that cannot be read. Every call checks the column count and the value kinds before it resets or
  // appends anything. Defined beside the importers.
  [[nodiscard]] static std::int16_t LoadValueTable(RPInstance& instance, const RPValueTable& values);
  // The instance of entry `entry` from the first of `libraries` (directories, opened by the names given) that holds
  // it; the compiled form (NAME.rpo) wins over the definition (NAME.rps). Null when no library holds it, the name is
  // not a valid entry name, or the entry does not compile. Defined beside the compiled form's reader.
  static std::unique_ptr<RPInstance> LoadFromLibraries(const std::vector<std::u16string>& libraries,
                                                       std::u16string_view entry, runtime::ScriptContext* script);
  // A grid-style object definition with one column ("column_N", labelled with the column's name, else its database
  // name) for every column of the instance's table, its retrieve source `source`, and the texts and columns in
  // `font` (without one, Tahoma of 8 points), for a host that shows the rows in a grid of its own columns. The
  // recordpane takes the button-face colour, the texts the window-text colour and the columns the window's
  // background. Nothing without a source or when generation fails. Defined with the syntax generators.
  static std::optional<std::u16string> GridSyntaxFromColumns(RPInstance& instance, const std::u16string* source,
                                                             const platform::Font* font);

  // Style hooks that the label and crosstab presentations override; the defaults do nothing.
  // Called once when the control window of a label-style object is created.
  virtual void OnLabelWindowCreated() {}
  // Called after a modify request that changed the label style's objects or sheet.
  virtual void RelayoutLabels() {}
  // The visibility that `record` has of its own while the style hides it behind copies of it (a label source);
  // null for an object that shows as it is. Describe answers it and modify changes it in place of the hiding one.
  virtual AttrRef* OwnVisibility(const RPObjectRecord& /*record*/) { return nullptr; }
  // Called by the detail walk for the label style, in print preview or off-screen, after each row.
  virtual void PaintLabelRow(std::int32_t /*row*/, RPPaintContext& /*context*/) {}

  // Crosstab hooks. The crosstab presentation (defined with the crosstab) answers them; every other style keeps
  // these defaults.
  // Turns the rows just retrieved into the table `result` (whose columns are the result columns) and installs it as
  // the instance's table.
  virtual void CrosstabCalcData(std::unique_ptr<RPTableRecord> result);
  // Whether `column` (from 1) of the current table and `valueNumber` are nonzero and the column carries that
  // crosstab value number.
  virtual bool IsCrosstabColumnKind(std::int32_t /*column*/, std::int32_t /*valueNumber*/) const { return false; }
  // Whether the column carries `valueNumber` and its header values of `levels` levels read `text`.
  virtual bool MatchColumnValueText(std::int32_t /*column*/, std::int32_t /*valueNumber*/, std::int32_t /*levels*/,
                                    std::u16string_view /*text*/) const {
    return false;
  }
  // Frees the instance's current table record (a crosstab result table) with its rows and everything it owns.
  virtual void FreeCrosstabTable() {}
  // Frees every row of the current table's Primary buffer.
  virtual void FreeResultRows() {}
  // Swaps `table` in as the instance's table. Into the result (`back` false): the current (source) table and its
  // rows are put aside first. Back (`back` true): the current table is freed. Answers the installed record; a
  // style without crosstab leaves `table` with the caller and answers null.
  virtual RPTableRecord* SwapTable(std::unique_ptr<RPTableRecord>& /*table*/, bool /*back*/) { return nullptr; }
  // `text` with every "@" word replaced by `replacement`; nothing when the style substitutes no placeholders.
  virtual std::optional<std::u16string> SubstitutePlaceholder(std::u16string_view /*replacement*/,
                                                              std::u16string_view /*text*/) const {
    return std::nullopt;
  }
  // A new table record describing the result columns of the retrieve statement, for the crosstab dialog; null
  // when it cannot be described.
  virtual std::unique_ptr<RPTableRecord> DescribeCrosstabSource();
  // Gives `result` the current attributes of its template `source`; `reference` is the first result object made
  // from the same template, or null for that first one.
  virtual void ModifyCrosstabGob(RPObjectRecord& /*result*/, RPObjectRecord& /*source*/,
                                 RPObjectRecord* /*reference*/) {}
  // Tells the host (event 2338) which step of a crosstab calculation starts: the string-table text `id`.
  virtual void NotifyProgress(std::int32_t /*id*/) {}
  // A crosstab loads its saved source rows again and pivots them into its result, as after a change of its
  // definition. False, and the crosstab as it was, when it keeps no source rows or they cannot be read. Defined with
  // the crosstab.
  bool ReloadCrosstabSource();
  // A crosstab given new column-field, row-field and value lists (texts over its source columns) is regenerated
  // and pivots its kept rows again, a dynamic one (`dynamic`) or one that stays static with the columns of those
  // rows: true; false when a list does not compile or the regeneration fails, the old definition then standing.
  // Defined with the crosstab.
  [[nodiscard]] bool RedefineCrosstab(std::u16string_view columns, std::u16string_view rows, std::u16string_view values,
                                      bool dynamic);

  RPBand* BackgroundBand() const { return background_.get(); }
  // The background band, made without a band record when the presentation has none.
  RPBand& EnsureBackgroundBand();
  RPBand* ForegroundBand() const { return foreground_.get(); }
  RPBand* DetailBand() const { return detail_.get(); }
  RPBand* FooterBand() const { return footer_.get(); }
  RPBand* SummaryBand() const { return summary_.get(); }
  RPTable* Table() const { return table_.get(); }
  // The property objects of the export, import and web-generation clauses.
  RPSettingsObjects& SettingsObjects() const { return *settings_; }
  const std::vector<std::unique_ptr<RPHeaderBand>>& HeaderBands() const { return headers_; }
  const std::vector<std::unique_ptr<RPGroup>>& Groups() const { return groups_; }

  // The host's callbacks of web generation (set through the external interface).
  RPWebHostCallbacks webHost;
  bool HasResourceCallback() const { return static_cast<bool>(webHost.resource); }

 private:
  void WriteRecordpaneClause(RPSyntaxOutput& output) const;
  // Makes the paint service (defined with it).
  void MakePaintService();
  // Makes the edit service (defined with it).
  void MakeEditService();
  // The presentation's own properties ("recordpane." paths), one answer or one change.
  RPAnswer DescribeProperty(RPSyntaxOutput& output, std::u16string_view path);
  RPAnswer ModifyProperty(RPModifyContext& context, std::u16string_view path);
  // An own property of the crosstab whose definition copy this is: changed in the crosstab, and first in the copy
  // when `inCopyToo`.
  RPAnswer ModifyCrosstabProperty(RPModifyContext& context, std::u16string_view path, bool inCopyToo);
  // The member object that answers for a section of a property path (`rest` is what follows the section's own
  // name): a band, the table, or a generator or export settings object; null for any other section or when the
  // member does not exist.
  RPObject* SectionMember(RPSection section, std::u16string_view path, std::u16string_view rest) const;

  RPInstance& instance_;
  std::vector<std::unique_ptr<RPHeaderBand>> headers_;
  std::unique_ptr<RPDetailBand> detail_;
  std::unique_ptr<RPFooterBand> footer_;
  std::unique_ptr<RPSummaryBand> summary_;
  std::unique_ptr<RPBackgroundBand> background_;
  std::unique_ptr<RPForegroundBand> foreground_;
  std::vector<std::unique_ptr<RPGroup>> groups_;
  std::unique_ptr<RPTable> table_;
  std::unique_ptr<RPSettingsObjects> settings_;
  std::unique_ptr<RPPaintService> paintService_;
  std::unique_ptr<RPEditService> editService_;
  std::unordered_map<std::u16string, RPObjectRecord*> recordNames_;
  // recordNames_ as expressions look names up in it: the instance's live lookup while this object exists.
  std::unique_ptr<RPObjectNameLookup> exprNames_;
  std::unordered_map<const RPObjectRecord*, RPGob*> gobsByRecord_;
  std::unordered_map<std::u16string, RPGob*> gobNames_;
  bool retrieveBusy_ = false;  // a retrieve of this object runs
  // Set while an all-objects item ("*.") applies its rest to each object; a nested one is refused, so that a
  // request of many such items cannot multiply into an unbounded number of requests.
  bool applyingToAllObjects_ = false;
  friend class RPModifyItems;
};

// Makes the instance's presentation object over its records.
void rpCreatePresentation(RPInstance& instance);

// The describe request of the control window's instance; nothing when the window holds none.
std::optional<std::u16string> rpDescribe(platform::Hwnd window, std::u16string_view request);
// The modify request of the control window's instance: nothing when every item was applied, else the error text.
// A window without an instance is an error too: nothing was applied.
std::optional<std::u16string> rpModify(platform::Hwnd window, std::u16string_view request);
// The same for an instance handle (checked against the live instances).
std::optional<std::u16string> rpDescribeInstance(RPInstance* instance, std::u16string_view request);
std::optional<std::u16string> rpModifyInstance(RPInstance* instance, std::u16string_view request);

// What a property path resolves to: the answer, whether every item was answered, and the object record and column
// number that answered last.
struct RPPropertyPath {
  std::u16string answer;
  bool answered = true;
  RPObjectRecord* object = nullptr;
  std::int16_t column = 0;
};
std::optional<RPPropertyPath> rpPropertyPathResolve(RPInstance* instance, std::u16string_view path);

}  // namespace rp
