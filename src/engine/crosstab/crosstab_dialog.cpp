/*
 * Lets the user drag source columns into the Columns, Rows and Values lists and regenerates the
 * crosstab from them. rpCrosstabDialog compiles the stored lists over the described source table
 * and runs the dialog; its message handlers share one RPCrosstabDlgBlock, which carries the
 * compiled lists in and the joined texts out. On OK, rpCrosstabApplyDefinition compiles those
 * texts while the instance's expression context is still swapped for one over the source columns.
 * The source table is owned by the instance's crosstab source data, so the block's pointer to it
 * is valid only until that is reset.
 */
#include "engine/crosstab/crosstab_dialog.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/control/engine_startup.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/crosstab/crosstab_redefine.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/column_name_list.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/dialog_conventions.h"
#include "engine/dialogs/dialog_list.h"
#include "engine/dialogs/expression_editing.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/controls/button_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr std::u16string_view kProperty = u"CRFDILOG";
constexpr int kColumnsList = 111, kRowsList = 112, kValuesList = 113, kSourceList = 114, kHelp = 110;
constexpr int kRebuildBox = 118;
constexpr int kLists[] = {kColumnsList, kRowsList, kValuesList, kSourceList};
// The Source Data list is missing here on purpose: items are dragged out of it, but it takes no
// drops and does not count when OK is enabled.
constexpr int kDropLists[] = {kColumnsList, kRowsList, kValuesList};
// Enter pressed in a list.
constexpr unsigned kEnterPressed = 2308;
// A window-style bit of the list controls: the window text names the object they show.
constexpr std::uint32_t kShowsNamedObject = 0x80;
// The longest part of a source column's name that the Source Data list shows.
constexpr std::size_t kLongestSourceName = 149;

platform::DialogTemplate CrosstabTemplate() {
  using namespace platform;
  // The rectangles below give left, top, right and bottom edges, not widths and heights: OK at
  // {314, 7, 361, 21} is 47 wide and 14 high.
  const std::u16string button(kButtonClassName), label(kStaticClassName), control(kControlClass);
  // As in the sort dialog, the lists take no keyboard focus: they would swallow the dialog's own keys.
  const std::uint32_t listStyle = WS_BORDER | WS_VSCROLL | kShowsNamedObject;
  DialogTemplate t;
  t.caption = u"Crosstab Definition";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.rect = {0, 0, 368, 196};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  // Source Data down the left; Columns across the top of the definition, Rows and Values side by side below it, as
  // the crosstab itself lays them out.
  t.items = {
      {label, u"Source Data", -1, SS_LEFT, {7, 5, 100, 14}},
      {control, u"typ(crosstab)", kSourceList, listStyle, {7, 15, 100, 172}},
      {label, u"Columns", -1, SS_LEFT, {107, 5, 307, 14}},
      {control, u"typ(crosstab)", kColumnsList, listStyle, {107, 15, 307, 78}},
      {label, u"Rows", -1, SS_LEFT, {107, 84, 204, 93}},
      {control, u"typ(crosstab)", kRowsList, listStyle, {107, 94, 204, 172}},
      {label, u"Values", -1, SS_LEFT, {210, 84, 307, 93}},
      {control, u"typ(crosstab)", kValuesList, listStyle, {210, 94, 307, 172}},
      {button, u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, {314, 7, 361, 21}},
      {button, u"Cancel", IDCANCEL, WS_TABSTOP, {314, 25, 361, 39}},
      {button, u"&Help", kHelp, WS_TABSTOP, {314, 43, 361, 57}},
      {button,
       u"&Rebuild columns at runtime",
       kRebuildBox,
       WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX,
       {7, 178, 194, 190}},
  };
  return t;
}

RPCrosstabPart& PartOf(RPObjectRecord& crosstab) {
  return crosstab.KindPart<RPCrosstabPart>();
}

// The texts of a compiled list's items.
std::vector<std::u16string> ItemTexts(const AttrRef& list) {
  std::vector<std::u16string> texts;
  // A list that is not there gives no texts rather than an error.
  if (list == nullptr) return texts;
  for (const auto& child : list->children) {
    if (const auto* item = dynamic_cast<const RPAttrValue*>(child.get())) texts.push_back(item->source);
  }
  return texts;
}

// The Source Data line of a source column: its name; a name that begins with a digit is shown as "#" and the name
// up to its first "=".
std::u16string SourceLine(const RPColumnDef& column) {
  // The name is cut before the label is made, so a name beginning with a digit can show 150
  // characters: the "#" and 149 of its own.
  return rpCrosstabSourceColumnLabel(std::u16string_view(column.name).substr(0, kLongestSourceName));
}

void AppendItem(const RPDialogList& list, std::u16string_view text) {
  const std::int32_t row = list.InsertRow(0);
  if (row > 0) list.SetItem(row, 1, text);
}

// Each definition list needs at least one row, because an empty text compiles to null and the
// redefinition would be refused.
bool AllListsHoldRows(platform::Hwnd dialog) {
  for (const int id : kDropLists) {
    if (RPDialogList(dialog, id).RowCount() < 1) return false;
  }
  return true;
}

// Has to run after each change in the number of rows, as at the end of Initialise and Drop; an
// edit in place keeps the count and needs no update.
void UpdateOk(platform::Hwnd dialog) {
  if (platform::IsWindow(dialog))
    platform::EnableWindow(platform::GetDlgItem(dialog, platform::IDOK), AllListsHoldRows(dialog));
}

void Initialise(platform::Hwnd dialog, RPCrosstabDlgBlock& block) {
  using namespace platform;
  const RPDialogList source(dialog, kSourceList);
  if (block.sourceTable != nullptr) {
    // Column 0 is skipped, as in rpCrosstabDefinitionLists. The window is tested before each row,
    // so filling stops as soon as the dialog is gone.
    for (int number = 1; number < block.sourceTable->ColumnCount() && IsWindow(dialog); ++number) {
      AppendItem(source, SourceLine(block.sourceTable->columns[static_cast<std::size_t>(number)]));
    }
  }
  if (!IsWindow(dialog)) return;
  rpPrepareDropMarks(dialog, kLists, kDropLists, kRowsList, block.drag.pixelsPerInch);
  const std::pair<int, const AttrRef*> lists[] = {
      {kColumnsList, &block.columnsList}, {kRowsList, &block.rowsList}, {kValuesList, &block.valuesList}};
  for (const auto& [id, list] : lists) {
    const RPDialogList target(dialog, id);
    for (const std::u16string& text : ItemTexts(*list)) {
      if (!IsWindow(dialog)) return;
      AppendItem(target, text);
    }
    target.Refresh();
  }
  source.Refresh();
  if (!IsWindow(dialog)) return;
  // The template creates this box disabled; the mark set here is what ReadLists later reads into
  // block.dynamic.
  SendMessage(GetDlgItem(dialog, kRebuildBox), BM_SETCHECK, BST_CHECKED, 0);
  UpdateOk(dialog);
}

void InsertItem(const RPDialogList& list, std::int32_t before, std::u16string_view text) {
  const std::int32_t row = list.InsertRow(before);
  if (row > 0) list.SetItem(row, 1, text);
}

// Finishes a drag according to where it began and ended. A numeric column salary dropped from
// Source Data on Values becomes "sum(salary for crosstab)"; dragged on from there to Rows it
// becomes "salary" again. An item of a definition list released outside the three lists has no
// target and is simply removed.
void Drop(platform::Hwnd dialog, RPCrosstabDlgBlock& block) {
  const std::optional<RPDropTarget> target = rpEndListDrag(dialog, block.drag, kDropLists);
  if (!platform::IsWindow(dialog)) return;
  const int fromId = block.drag.fromList;
  const RPDialogList from(dialog, fromId);
  const std::int32_t row = block.drag.row;
  if (target) {
    const RPDialogList to(dialog, target->list);
    if (target->list == fromId) {
      // Dropping a row on its own position changes nothing. Within one list MoveRow does the whole
      // job, so the deletion further down leaves this case out.
      if (target->insertRow != row) from.MoveRow(row, to, target->insertRow, 1);
    } else if (target->list == kValuesList) {
      // The item is wrapped in an aggregate even when it comes from Columns or Rows. Choosing it
      // compiles the item, which works only while the instance's context covers the source
      // columns.
      InsertItem(to, target->insertRow, rpCrosstabValueForItem(*block.instance, from.Item(row, 1)));
    } else if (fromId == kValuesList) {
      if (const auto field = rpCrosstabFieldOfValue(from.Item(row, 1))) InsertItem(to, target->insertRow, *field);
    } else {
      // Between lists the row at the origin is dealt with separately: the deletion below removes
      // it from a definition list, while a Source Data row stays and can be dragged again.
      from.MoveRow(row, to, target->insertRow, 2);
    }
  }
  // Out of a definition list the item moves: it leaves its list unless it was dropped back into it.
  if (platform::IsWindow(dialog) && fromId != kSourceList && !(target && target->list == fromId)) {
    // The insertion went into a different list, so this row number still names the dragged item.
    from.DeleteRow(row);
  }
  if (!platform::IsWindow(dialog)) return;
  rpHideDropMarks(dialog, kDropLists);
  block.drag.row = 0;
  UpdateOk(dialog);
}

// Edits the row last clicked through the control's expression dialog. The text goes in and comes
// back through the same optional, and it is written to the list only for a positive answer;
// without a control the answer is 0 and the row keeps its text.
void EditItem(platform::Hwnd dialog, RPCrosstabDlgBlock& block, int listId) {
  const RPDialogList list(dialog, listId);
  const std::int32_t row = list.ClickedRow();
  if (row < 1 || row > list.RowCount()) return;
  list.SelectRow(row, true);
  std::optional<std::u16string> text = list.Item(row, 1);
  RPRecordpaneCtrl* control = block.instance->control.get();
  const std::int16_t answer =
      control != nullptr ? control->ModifyExpressionDialog(dialog, std::nullopt, text, false) : 0;
  // The expression dialog may have outlived this one, so the window is tested before the list is
  // used again.
  if (!platform::IsWindow(dialog)) return;
  if (answer > 0) list.SetItem(row, 1, text.value_or(std::u16string()));
  list.SelectRow(row, false);
}

// OK: the three lists joined into the block; false when one is empty.
bool ReadLists(platform::Hwnd dialog, RPCrosstabDlgBlock& block) {
  // Tested here as well as in UpdateOk, because Enter in a list posts IDOK without regard to
  // whether the OK button is enabled.
  if (!AllListsHoldRows(dialog)) return false;
  block.columns = rpListJoinItems(RPDialogList(dialog, kColumnsList));
  block.rows = rpListJoinItems(RPDialogList(dialog, kRowsList));
  block.values = rpListJoinItems(RPDialogList(dialog, kValuesList));
  block.dynamic = platform::SendMessage(platform::GetDlgItem(dialog, kRebuildBox), platform::BM_GETCHECK, 0, 0) ==
                  platform::BST_CHECKED;
  // rpCrosstabDialog dereferences all three texts after a positive answer, so success needs each
  // of them to hold a value.
  return block.columns && block.rows && block.values;
}

bool IsList(int id) {
  return id == kColumnsList || id == kRowsList || id == kValuesList || id == kSourceList;
}

// Compiles a definition list with the instance's context; null when it does not compile or has no item.
AttrRef CompileList(RPInstance& instance, std::u16string_view text) {
  // Unlike rpCompileOverCrosstabSource this uses whatever context the instance holds, so a
  // SourceCompileContext must be in force for the names to mean source columns.
  if (text.empty()) return nullptr;
  AttrRef list = rpCompileExprReport(instance, text, op::kExpressionList, false);
  return list != nullptr && !list->children.empty() ? list : nullptr;
}

// For the life of the scope the instance compiles against its crosstab's source columns: the definition lists
// name source columns, not the columns of the result. The table itself stays: the control keeps painting its rows.
class SourceCompileContext {
 public:
  SourceCompileContext(RPInstance& instance, RPTableRecord& source) : instance_(instance) {
    auto context = std::make_unique<RPExprContext>();
    // The new context is filled completely before it is swapped in, so the instance never holds a
    // half-built one.
    rpFillCrosstabSourceContext(*context, instance, source);
    saved_ = std::exchange(instance.exprContext, std::move(context));
  }
  SourceCompileContext(const SourceCompileContext&) = delete;
  SourceCompileContext& operator=(const SourceCompileContext&) = delete;
  // Puts back the very context that was there before, replacing whatever the instance holds by
  // then. That is why rpCrosstabDialog rebuilds the context after this scope has ended and not
  // inside it.
  ~SourceCompileContext() { instance_.exprContext = std::move(saved_); }

 private:
  RPInstance& instance_;
  std::unique_ptr<RPExprContext> saved_;
};

}  // namespace

// Makes a values item from a plain expression: Number and Decimal results are summed, everything
// else is counted. A text that does not compile is treated as a string, so it gives "count(" too.
std::u16string rpCrosstabValueForItem(RPInstance& instance, std::u16string_view item) {
  const AttrRef compiled = rpCompileExprReport(instance, item, op::kAnyKind, false);
  const ValueKind kind = compiled != nullptr ? rpExprResultKind(compiled->expression.get()) : ValueKind::String;
  const bool numeric = compiled != nullptr && (kind == ValueKind::Number || kind == ValueKind::Decimal);
  return std::u16string(numeric ? u"sum(" : u"count(") + std::u16string(item) + u" for crosstab)";
}

// Undoes rpCrosstabValueForItem. For "sum( salary for crosstab)" the parenthesis is at 3, the
// blank at 4 is skipped, the ending matches at 11, and the six characters from 5 are "salary".
// Only the first parenthesis counts, so "sum(round(x, 2) for crosstab)" gives "round(x, 2)".
std::optional<std::u16string> rpCrosstabFieldOfValue(std::u16string_view value) {
  const std::size_t open = value.find(u'(');
  if (open == std::u16string_view::npos) return std::nullopt;
  std::size_t start = open + 1;
  while (start < value.size() && value[start] == u' ') ++start;
  constexpr std::u16string_view kForCrosstab = u" for crosstab)";
  // The bound keeps each compared piece at full length; a value shorter than the ending never
  // enters the loop and gives no field.
  for (std::size_t at = start; at + kForCrosstab.size() <= value.size(); ++at) {
    if (runtime::shEqualsKeyword(value.substr(at, kForCrosstab.size()), kForCrosstab)) {
      return std::u16string(value.substr(start, at - start));
    }
  }
  return std::nullopt;
}

platform::LResult rpCrosstabDlgProc(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
  using namespace platform;
  if (message == WM_INITDIALOG) {
    rpOpenBuiltInDialog<RPCrosstabDlgBlock>(dialog, kProperty, lParam, Initialise);
    return 1;
  }
  RPCrosstabDlgBlock* block = rpDialogBlock<RPCrosstabDlgBlock>(dialog, kProperty);
  // Without a block attached to the window there is no state to work on, so the message is left
  // unhandled.
  if (block == nullptr) return 0;
  const auto drop = [&] { Drop(dialog, *block); };
  // Drag handling comes first: a message it answers must not also be taken as a command below.
  if (const std::optional<LResult> answer = rpListDragMessage(dialog, block->drag, message, wParam, kDropLists, drop)) {
    return *answer;
  }
  const auto [id, code] = rpDialogCommand(wParam);
  if (IsList(id)) {
    const RPDialogList list(dialog, id);
    if (code == RP_EVENT_CLICKED) {
      // A click in any of the four lists, Source Data included, may be the start of a drag.
      rpBeginListDrag(dialog, block->drag, list, kDropLists);
    } else if (code == RP_EVENT_DOUBLE_CLICKED && id != kSourceList) {
      // Source Data is excluded because its rows show column names, not expressions of the
      // definition.
      EditItem(dialog, *block, id);
    } else if (code == kEnterPressed) {
      list.AnswerEvent(1);
      // Posted rather than sent, so the list finishes handling its own event before the dialog
      // closes.
      PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }
    return 1;
  }
  switch (id) {
    case IDOK:
      rpEndAppliedDialog(dialog, kProperty, ReadLists(dialog, *block));
      return 1;
    case IDCANCEL:
      rpEndBuiltInDialog(dialog, kProperty, 0);
      return 1;
    case kHelp:
      rpShowDialogHelp(*block->instance, dialog, DialogHelp::SetCrosstab);
      return 1;
    default:
      return 0;
  }
}

// A name such as "1st=first" becomes "#1st". Without a "=" the search gives npos and substr keeps
// the whole name; other names, the empty one included, come back unchanged.
std::u16string rpCrosstabSourceColumnLabel(std::u16string_view name) {
  if (!name.empty() && name.front() >= u'0' && name.front() <= u'9') {
    return u"#" + std::u16string(name.substr(0, name.find(u'=')));
  }
  return std::u16string(name);
}

// Both ways of compiling over the source, SourceCompileContext and rpCompileOverCrosstabSource,
// fill their context here, so a name resolves alike in both.
void rpFillCrosstabSourceContext(RPExprContext& context, RPInstance& instance, const RPTableRecord& source) {
  context.instance = &instance;
  context.script = instance.script;
  context.groupCount = static_cast<std::int16_t>(instance.groups.size());
  rpFillExprContext(context, source.columns);
  // This is a pointer into the source table, so the table must stay in place for as long as the
  // context is compiled with.
  context.retrieveArgs = &source.retrieveArgs;
}

// Compiles in a context of its own and leaves the instance's untouched, so it can be called
// outside the dialog. Null stands for an empty text, a failed compilation and a list without items
// alike.
AttrRef rpCompileOverCrosstabSource(RPInstance& instance, const RPTableRecord& source, std::u16string_view text) {
  if (text.empty()) return nullptr;
  RPExprContext context;
  rpFillCrosstabSourceContext(context, instance, source);
  // rpCompileExpression takes no text argument; it is handed over through the context, as a copy
  // of the caller's view.
  context.currentText = std::u16string(text);
  AttrRef list = rpCompileExpression(context, op::kExpressionList, false);
  return list != nullptr && !list->children.empty() ? list : nullptr;
}

// Describes the source on first use and keeps it; the returned pointer is not the caller's to free
// and ends with the next reset of dialogSource. When there is no presentation or the description
// fails, nothing is kept and the next call tries again.
RPTableRecord* rpCrosstabDialogSource(RPInstance& instance) {
  RPCrosstabSourceData& data = rpCrosstabSourceData(instance);
  if (data.dialogSource == nullptr && instance.presentation != nullptr) {
    data.dialogSource = instance.presentation->DescribeCrosstabSource();
  }
  return data.dialogSource.get();
}

// The values come before the rows here, while rpCrosstabRedefine takes columns, rows, values. All
// three are plain text views, so a swapped pair would compile without complaint. The crosstab is
// not touched unless every list compiles.
bool rpCrosstabApplyDefinition(RPCrosstabDlgBlock& block, std::u16string_view columns, std::u16string_view values,
                               std::u16string_view rows) {
  RPInstance& instance = *block.instance;
  AttrRef columnsList = CompileList(instance, columns);
  if (columnsList == nullptr) return false;
  AttrRef rowsList = CompileList(instance, rows);
  if (rowsList == nullptr) return false;
  AttrRef valuesList = CompileList(instance, values);
  if (valuesList == nullptr) return false;
  RPCursor wait;
  if (block.sourceTable == nullptr) return false;
  return rpCrosstabRedefine(instance, std::move(columnsList), std::move(rowsList), std::move(valuesList),
                            *block.sourceTable, block.dynamic);
}

// Gives 1 only when OK was pressed and the new definition could not be applied. Applied, cancelled
// and refused runs all give 0, so a caller cannot tell these apart.
std::int32_t rpCrosstabDialog(RPInstance* instance) {
  if (instance == nullptr || !platform::IsWindow(instance->window) ||
      instance->presentationStyle != PresentationStyle::Crosstab || rpDialogPromptsRefused(*instance)) {
    return 0;
  }
  RPObjectRecord* crosstab = rpFindCrosstabRecord(*instance);
  if (crosstab == nullptr) return 0;
  RPCursor wait;
  RPTableRecord* source = rpCrosstabDialogSource(*instance);
  if (source == nullptr) return 0;
  RPCrosstabDlgBlock block;
  block.instance = instance;
  block.crosstab = crosstab;
  block.ownTable = instance->table.get();
  block.sourceTable = source;
  {
    // The source columns go by the names the crosstab knows them by.
    if (auto names = rpCrosstabSourceNames(*crosstab)) rpApplyColumnNameList(source->columns, std::move(*names));
  }
  std::int32_t result = 0;
  {
    // The scope covers the modal run as well as the compilations around it, because a drop on
    // Values compiles the dragged item through the instance.
    SourceCompileContext compileOverSource(*instance, *source);
    const RPCrosstabPart& part = PartOf(*crosstab);
    // A missing list is compiled as empty text, gives null and leads to the error box below.
    block.columnsList = CompileList(*instance, part.columns != nullptr ? part.columns->source : u"");
    block.rowsList = CompileList(*instance, part.rows != nullptr ? part.rows->source : u"");
    block.valuesList = CompileList(*instance, part.values != nullptr ? part.values->source : u"");
    if (block.columnsList == nullptr || block.rowsList == nullptr || block.valuesList == nullptr) {
      rpDialogErrorBox(*instance, rpDialogText(runtime::string_id::kCannotRecreateBaseEnvironment));
      rpCrosstabSourceData(*instance).dialogSource.reset();
      return 0;
    }
    block.drag.pixelsPerInch = instance->resolution.screenDpiY;
    block.font = rpDialogFont(*instance);
    const platform::DialogTemplate dialogTemplate = CrosstabTemplate();
    const std::intptr_t answer =
        rpRunBuiltInDialog({*instance, dialogTemplate, rpCrosstabDlgProc, &block, platform::Hwnd(), true});
    if (!IsLiveInstance(instance)) return 0;
    // On cancel the described source goes, together with the column names applied to it above, and
    // the crosstab keeps its definition.
    if (answer < 1) {
      rpCrosstabSourceData(*instance).dialogSource.reset();
      rpInvalidate(*instance, nullptr, true);
      return 0;
    }
    // A failure is only recorded in the result; the context and the view are still brought up to
    // date below.
    result = rpCrosstabApplyDefinition(block, *block.columns, *block.values, *block.rows) ? 0 : 1;
  }
  if (!IsLiveInstance(instance)) return result;
  // The source is described afresh for the next run: the retrieve statement may change meanwhile.
  rpCrosstabSourceData(*instance).dialogSource.reset();
  // The crosstab compiles against its own columns again, as they now stand.
  if (instance->table != nullptr) rpBuildExprContext(*instance);
  if (instance->presentation != nullptr) {
    // The view starts again at the left edge of the crosstab as it now stands, its editor on the current cell.
    RPRecordpane& pane = *instance->presentation;
    // The layout is dropped first, so that what follows works from the new objects. The visible
    // rows are then computed again after the scroll bars are updated and after the scroll to the
    // left, before the edit control is placed.
    pane.InvalidateLayout();
    rpComputeVisibleRows(*instance);
    RPScrollService scroll(*instance);
    scroll.UpdateScrollBars();
    rpComputeVisibleRows(*instance);
    if (platform::IsWindow(instance->window)) scroll.OnHScroll(platform::Hwnd(), 0, platform::SB_LEFT);
    rpComputeVisibleRows(*instance);
    if (const RPTableRecord* table = instance->table.get();
        table != nullptr && table->currentEntry != kNoCurrentEntry) {
      pane.RefreshEditControl(table->currentRow, static_cast<std::int16_t>(table->currentEntry), false, false, -1,
                              false);
    }
  }
  if (platform::IsWindow(instance->window)) {
    rpInvalidate(*instance, nullptr, true);
    // Paints at once instead of waiting for the message loop to reach the pending paint.
    platform::UpdateWindow(instance->window);
  }
  return result;
}

}  // namespace rp
