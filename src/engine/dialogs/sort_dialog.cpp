// The sort editor: "Specify Sort Columns". The Recordpane's columns and named computed fields stand in a Source
// Data list, the sort keys in a Columns list with an Ascending box each; the user drags items between the lists,
// reorders keys, and double-clicks a key to edit its expression. The answer is the sort text: every key followed
// by a blank, its order letter and a blank.

#include <optional>
#include <string>
#include <vector>

#include "engine/control/engine_startup.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/band_walk.h"
#include "engine/core/instance.h"
#include "engine/data/column_type.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/dialog_conventions.h"
#include "engine/dialogs/dialog_list.h"
#include "engine/dialogs/expression_editing.h"
#include "engine/dialogs/list_drag.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/object_record.h"
#include "platform/controls/button_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/input.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"
#include "runtime/text/trim.h"

namespace rp {
namespace {

constexpr std::u16string_view kProperty = u"PSORTDLG";
constexpr int kColumnsList = 111, kSourceList = 112, kDragHint = 113, kEditHint = 114, kHelp = 116;
constexpr int kAscendingLabel = 115;
constexpr int kLists[] = {kColumnsList, kSourceList};
constexpr int kDropLists[] = {kColumnsList};
// A window-style bit of the list controls: the window text names the object they show.
constexpr std::uint32_t kShowsNamedObject = 0x80;
// The width of the Ascending box of a key, in thousandths of an inch, as the list object holds it.
constexpr int kAscendingBoxWidth = 300;
// The longest item text that a drop out of Source Data takes.
constexpr std::size_t kLongestDroppedItem = 389;
constexpr int kBlobType = 7;

struct RPSortDlgBlock {
  RPInstance* instance = nullptr;
  std::vector<std::u16string> keys;
  std::vector<char16_t> orders;
  RPListDrag drag;
  std::shared_ptr<const platform::Font> font;
};

platform::DialogTemplate SortTemplate() {
  using namespace platform;
  const std::u16string button(kButtonClassName), label(kStaticClassName), control(kControlClass);
  // The lists take no focus from the keyboard: a Recordpane control takes every key, Tab, Enter and Escape
  // included, so that the dialog's own keys would stop working while one of them holds the focus.
  const std::uint32_t listStyle = WS_BORDER | WS_VSCROLL | kShowsNamedObject;
  DialogTemplate t;
  t.caption = u"Specify Sort Columns";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.rect = {0, 0, 380, 145};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  t.items = {
      {label, u"Source Data", -1, SS_LEFT, {7, 5, 150, 14}},
      {control, u"typ(crosstab)", kSourceList, listStyle, {7, 15, 150, 118}},
      {label, u"Columns", -1, SS_LEFT, {157, 5, 240, 14}},
      {label, u"Ascending", kAscendingLabel, SS_LEFT, {262, 5, 316, 14}},
      {control, u"typ(sort_expr)", kColumnsList, listStyle, {157, 15, 316, 118}},
      {button, u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, {323, 7, 373, 21}},
      {button, u"Cancel", IDCANCEL, WS_TABSTOP, {323, 25, 373, 39}},
      {button, u"&Help", kHelp, WS_TABSTOP, {323, 43, 373, 57}},
      {label, u"1) Drag and Drop items.", kDragHint, SS_LEFT, {7, 123, 316, 132}},
      {label, u"2) Double-click column to edit expression.", kEditHint, SS_LEFT, {7, 133, 316, 142}},
  };
  return t;
}

// The Source Data line of a table column: its name, or "#n" with its database name as a comment.
std::u16string SourceLine(const RPColumnDef& column, int number) {
  if (!column.name.empty()) return column.name;
  std::u16string line = u"#" + runtime::shNumberText(number);
  if (!column.dbName.empty()) line += u" /* " + column.dbName + u" */";
  return line;
}

void AppendItem(const RPDialogList& list, std::u16string_view text) {
  const std::int32_t row = list.InsertRow(0);
  if (row > 0) list.SetItem(row, 1, text);
}

// The Ascending boxes of the Columns list stand centred under their label.
void AlignAscendingBoxes(platform::Hwnd dialog, const RPDialogList& columns, int pixelsPerInch) {
  using namespace platform;
  const Hwnd label = GetDlgItem(dialog, kAscendingLabel);
  if (!IsWindow(label) || !columns.Exists() || pixelsPerInch <= 0) return;
  const Rect labelRect = GetWindowRect(label);
  const Point listOrigin = ClientToScreen(columns.Window(), {0, 0});
  const int centre = (labelRect.left + labelRect.right) / 2 - listOrigin.x;
  const long x = static_cast<long>(centre) * 1000 / pixelsPerInch - kAscendingBoxWidth / 2;
  columns.Modify(u"ascending.x=" + runtime::shNumberText(x > 0 ? x : 0));
}

void Initialise(platform::Hwnd dialog, RPSortDlgBlock& block) {
  using namespace platform;
  RPInstance& instance = *block.instance;
  rpHideHelpWithoutFile(instance, dialog, kHelp);
  RPInstance& subject = rpDialogSubject(instance);
  RPTableRecord* table = subject.table.get();
  const RPDialogList columns(dialog, kColumnsList);
  const RPDialogList source(dialog, kSourceList);
  columns.Modify(u"recordpane.color=67108864");
  for (std::size_t i = 0; i < block.keys.size() && IsWindow(dialog); ++i) {
    const std::int32_t row = columns.InsertRow(0);
    if (row < 1) continue;
    columns.SetItem(row, 1, block.keys[i]);
    columns.SetItem(row, 2, std::u16string(1, block.orders[i]));
  }
  block.keys.clear();
  block.orders.clear();
  if (table != nullptr) {
    for (int number = 1; number < table->ColumnCount() && IsWindow(dialog); ++number) {
      const RPColumnDef& column = table->columns[static_cast<std::size_t>(number)];
      if (column.compute || column.IsDropped() || static_cast<int>(column.type) == kBlobType) continue;
      AppendItem(source, SourceLine(column, number));
    }
  }
  rpForEachBandRecord(subject, [&](RPBandRecord& band) {
    for (const auto& object : band.objects) {
      if (object->kind == ObjectKind::Compute && !object->name.empty() && IsWindow(dialog)) {
        AppendItem(source, object->name);
      }
    }
  });
  if (!IsWindow(dialog)) return;
  for (const int hint : {kDragHint, kEditHint}) {
    SendMessage(GetDlgItem(dialog, hint), WM_SETFONT, reinterpret_cast<WParam>(block.font.get()), 1);
  }
  rpPrepareDropMarks(dialog, kLists, kDropLists, kColumnsList, block.drag.pixelsPerInch);
  AlignAscendingBoxes(dialog, columns, block.drag.pixelsPerInch);
  columns.Refresh();
  source.Refresh();
}

void Drop(platform::Hwnd dialog, RPSortDlgBlock& block) {
  const std::optional<RPDropTarget> target = rpEndListDrag(dialog, block.drag, kDropLists);
  if (!platform::IsWindow(dialog)) return;
  const RPDialogList from(dialog, block.drag.fromList);
  const RPDialogList columns(dialog, kColumnsList);
  if (target && target->list == kColumnsList) {
    if (block.drag.fromList == kColumnsList) {
      if (target->insertRow != block.drag.row) from.MoveRow(block.drag.row, columns, target->insertRow, 1);
    } else {
      const std::u16string item = from.Item(block.drag.row, 1, kLongestDroppedItem);
      const std::int32_t row = columns.InsertRow(target->insertRow);
      if (row > 0) columns.SetItem(row, 1, item);
    }
  } else if (block.drag.fromList == kColumnsList) {
    // A key dragged out of the Columns list is removed.
    columns.DeleteRow(block.drag.row);
  }
  if (platform::IsWindow(dialog)) rpHideDropMarks(dialog, kDropLists);
  block.drag.row = 0;
}

void EditKey(platform::Hwnd dialog, RPSortDlgBlock& block) {
  const RPDialogList columns(dialog, kColumnsList);
  const std::int32_t row = columns.ClickedRow();
  if (row < 1 || row > columns.RowCount()) return;
  columns.SelectRow(row, true);
  std::optional<std::u16string> text = columns.Item(row, 1);
  RPRecordpaneCtrl* control = block.instance->control.get();
  const std::int16_t answer =
      control != nullptr ? control->ModifyExpressionDialog(dialog, std::nullopt, text, false) : 0;
  if (!platform::IsWindow(dialog)) return;
  if (answer != 0 && answer != -1) columns.SetItem(row, 1, text.value_or(std::u16string()));
  columns.SelectRow(row, false);
}

// A key's expression: its text without the trailing comment that names an unnamed column's database name, and
// without trailing blanks.
std::u16string KeyExpression(std::u16string text) {
  runtime::shTrimRight(text);
  if (text.size() >= 4 && text.ends_with(u"*/")) {
    if (const std::size_t open = text.rfind(u"/*", text.size() - 2); open != std::u16string::npos) {
      text.resize(open);
      runtime::shTrimRight(text);
    }
  }
  return text;
}

// Reads the keys into the block; false (the key in error made current) when one does not compile.
bool ReadKeys(platform::Hwnd dialog, RPSortDlgBlock& block) {
  const RPDialogList columns(dialog, kColumnsList);
  if (columns.AcceptText() < 0) return false;
  const std::int32_t rows = columns.RowCount();
  for (std::int32_t row = 1; row <= rows; ++row) {
    std::u16string text = columns.Item(row, 1);
    if (text.empty()) continue;
    text = KeyExpression(std::move(text));
    if (text.empty()) {
      columns.SetItem(row, 1, u"");
      continue;
    }
    if (!rpCompileExprReport(*block.instance, text, op::kAnyKind, true)) {
      if (!platform::IsWindow(dialog)) return false;
      rpDialogErrorBox(*block.instance, rpDialogText(runtime::string_id::kSortStatementIsInvalid));
      columns.FocusCell(row, 1);
      return false;
    }
    if (!platform::IsWindow(dialog)) return false;
  }
  block.keys.clear();
  block.orders.clear();
  for (std::int32_t row = 1; row <= rows; ++row) {
    std::u16string text = KeyExpression(columns.Item(row, 1));
    if (text.empty()) continue;
    const std::u16string order = columns.Item(row, 2);
    block.keys.push_back(std::move(text));
    block.orders.push_back(order.empty() ? u'a' : order.front());
  }
  return true;
}

platform::LResult SortProcedure(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                platform::LParam lParam) {
  using namespace platform;
  if (message == WM_INITDIALOG) {
    rpOpenBuiltInDialog<RPSortDlgBlock>(dialog, kProperty, lParam, Initialise);
    return 1;
  }
  RPSortDlgBlock* block = rpDialogBlock<RPSortDlgBlock>(dialog, kProperty);
  if (block == nullptr) return 0;
  const auto drop = [&] { Drop(dialog, *block); };
  if (const std::optional<LResult> answer = rpListDragMessage(dialog, block->drag, message, wParam, kDropLists, drop)) {
    return *answer;
  }
  const auto [id, code] = rpDialogCommand(wParam);
  switch (id) {
    case IDOK:
      if (ReadKeys(dialog, *block)) rpEndBuiltInDialog(dialog, kProperty, 1);
      return 1;
    case IDCANCEL:
      rpEndBuiltInDialog(dialog, kProperty, 0);
      return 1;
    case kHelp:
      rpShowDialogHelp(*block->instance, dialog, DialogHelp::SetSort);
      return 1;
    case kColumnsList: {
      const RPDialogList columns(dialog, kColumnsList);
      // A click on the Ascending box toggles it and drags nothing.
      if (code == RP_EVENT_CLICKED && columns.ClickedColumn() <= 1) {
        rpBeginListDrag(dialog, block->drag, columns, kDropLists);
      } else if (code == RP_EVENT_DOUBLE_CLICKED) {
        EditKey(dialog, *block);
      }
      return 1;
    }
    case kSourceList:
      if (code == RP_EVENT_CLICKED) rpBeginListDrag(dialog, block->drag, RPDialogList(dialog, kSourceList), kDropLists);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

std::optional<std::u16string> RPRecordpaneCtrl::SortDialog() {
  if (instance_ == nullptr || rpDialogPromptsRefused(*instance_)) return std::nullopt;
  RPSortDlgBlock block;
  block.instance = instance_;
  if (instance_->table != nullptr) {
    for (const RPSortKey& key : instance_->table->sortKeys) {
      if (!key.key) continue;
      block.keys.push_back(key.key->source);
      const bool descending =
          key.direction == SortDirection::Descending || key.direction == SortDirection::DescendingBinary;
      block.orders.push_back(descending ? u'd' : u'a');
    }
  }
  block.drag.pixelsPerInch = instance_->resolution.screenDpiY;
  block.font = rpDialogFont(*instance_);
  const platform::DialogTemplate dialogTemplate = SortTemplate();
  const std::intptr_t answer =
      rpRunBuiltInDialog({*instance_, dialogTemplate, SortProcedure, &block, platform::Hwnd(), true});
  if (answer < 1) return std::nullopt;
  if (block.keys.empty()) return std::u16string(u" ");
  std::u16string text;
  for (std::size_t i = 0; i < block.keys.size(); ++i) {
    text += block.keys[i] + u" " + block.orders[i] + u" ";
  }
  return text;
}

}  // namespace rp
