// The filter editor: "Specify Filter", the Recordpane's filter as a true/false expression over its columns, checked
// before it is handed back.

#include <optional>
#include <string>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/dialog_conventions.h"
#include "engine/dialogs/expression_editing.h"
#include "engine/dialogs/filter_check.h"
#include "platform/controls/button_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// Names the property that ties the block to the dialog window; opening, lookup and ending must
// agree on it.
constexpr std::u16string_view kProperty = u"FLTDILOG";
// FilterProcedure ignores ids above kHelp, so a new control needs a number below it or a new upper
// bound.
constexpr int kEdit = 103, kVerify = 104, kFunctions = 105, kColumns = 106, kHelp = 114;

// The order sets the place on the dialog, two a row, while clicks are matched by id. The ids
// therefore need not ascend.
constexpr RPOperatorButton kOperators[] = {{107, u"<", u" < "},   {108, u">", u" > "}, {110, u"<=", u" <= "},
                                           {109, u">=", u" >= "}, {112, u"(", u" ( "}, {113, u")", u" ) "}};
constexpr RPExpressionPickers kPickers = {kEdit, kFunctions, kColumns, kOperators};

// Shared by FilterDialog, which owns it on its stack, and the procedure, which reaches it through
// the window property.
struct RPFilterDlgBlock {
  RPInstance* instance = nullptr;
  RPTableRecord* table = nullptr;
  // Stays without a value until OK accepts a text. An accepted blank edit stores an empty string,
  // which is not the same as no value.
  std::optional<std::u16string> result;
};

// The operator buttons begin at y 87, level with the two lists, and take three rows 18 apart. The
// Columns list is left unsorted, so its rows stand in column order.
platform::DialogTemplate FilterTemplate() {
  using namespace platform;
  const std::u16string button(kButtonClassName), edit(kEditClassName), list(kListBoxClassName), label(kStaticClassName);
  DialogTemplate t;
  t.caption = u"Specify Filter";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.rect = {0, 0, 350, 163};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  t.items = {
      {edit,
       u"",
       kEdit,
       WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
       {7, 7, 283, 70}},
      {button, u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, {290, 7, 343, 21}},
      {button, u"Cancel", IDCANCEL, WS_TABSTOP, {290, 25, 343, 39}},
      {button, u"&Verify", kVerify, WS_TABSTOP, {290, 43, 343, 57}},
      {button, u"&Help", kHelp, WS_TABSTOP, {290, 61, 343, 75}},
      {label, u"Functions:", -1, SS_LEFT, {7, 77, 120, 86}},
      {list, u"", kFunctions, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, {7, 87, 175, 156}},
      {label, u"Columns:", -1, SS_LEFT, {181, 77, 283, 86}},
      {list, u"", kColumns, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {181, 87, 283, 156}},
  };
  rpAddOperatorButtons(t, kOperators, 290, 87);
  return t;
}

// A named column by its name; one without a name by its number and the last part of its database name.
std::u16string ColumnLine(const RPColumnDef& column, int number) {
  // For an unnamed column 4 with the database name "orders.id" the line is "#4=id". Without a dot,
  // the part after the last ")" is taken, and with neither the whole name is. The text after "="
  // only helps the reader: the line starts with "#", so " #4 " is what gets inserted.
  if (!column.name.empty()) return column.name;
  std::u16string_view dbName = column.dbName;
  if (const std::size_t dot = dbName.rfind(u'.'); dot != std::u16string_view::npos) {
    dbName = dbName.substr(dot + 1);
  } else if (const std::size_t close = dbName.rfind(u')'); close != std::u16string_view::npos) {
    dbName = dbName.substr(close + 1);
  }
  std::u16string line = u"#";
  for (const char c : std::to_string(number)) line.push_back(static_cast<char16_t>(c));
  return line + u"=" + std::u16string(dbName);
}

// Shows the table's present filter and fills both lists. Without a table everything stays empty,
// the Functions list included.
void Initialise(platform::Hwnd dialog, RPFilterDlgBlock& block) {
  using namespace platform;
  rpHideHelpWithoutFile(*block.instance, dialog, kHelp);
  if (block.table == nullptr) return;
  const RPFilterBuffer* filter = block.table->filter.get();
  // Both the buffer and the filter inside it may be missing; the edit then keeps the template's
  // empty text.
  if (filter != nullptr && filter->filter) SetWindowText(GetDlgItem(dialog, kEdit), filter->filter->source);
  const Hwnd columns = GetDlgItem(dialog, kColumns);
  for (const int number : rpEditorColumns(*block.table)) {
    if (!IsWindow(dialog)) return;
    const std::u16string line = ColumnLine(block.table->columns[static_cast<std::size_t>(number)], number);
    const auto index = SendMessage(columns, LB_ADDSTRING, 0, reinterpret_cast<LParam>(line.c_str()));
    // Keeps the column number with the row, since skipped columns make row and column numbers
    // differ.
    SendMessage(columns, LB_SETITEMDATA, static_cast<WParam>(index), number);
  }
  rpFillFunctionsList(dialog, kFunctions);
}

// The edit's text when it is a valid filter (the empty text for one of blanks), else none after its error box.
std::optional<std::u16string> rpFilterCheck(platform::Hwnd dialog, RPFilterDlgBlock& block) {
  std::u16string text = rpDialogItemText(dialog, kEdit);
  // Blank text is a valid answer meaning no condition. It is returned as an empty string before
  // the table is looked at, so it is accepted even without one.
  if (rpIsBlank(text)) return std::u16string();
  // Text that is not blank can't be checked without columns, so it is refused.
  if (block.table == nullptr) return std::nullopt;
  RPExprError error;
  if (rpVerifyFilterText(*block.instance, *block.table, text, error)) return text;
  rpDialogNoticeBox(*block.instance, dialog, error.text);
  return std::nullopt;
}

// OK: the checked filter becomes the dialog's result; false when it does not check.
bool Apply(platform::Hwnd dialog, RPFilterDlgBlock& block) {
  std::optional<std::u16string> text = rpFilterCheck(dialog, block);
  if (!text) return false;
  block.result = std::move(text);
  return true;
}

// The block exists only after WM_INITDIALOG has attached it, hence the null test for everything
// else. Plain messages are answered before wParam is split into id and code, because that split
// has meaning only for commands.
platform::LResult FilterProcedure(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam) {
  using namespace platform;
  if (message == WM_INITDIALOG) {
    rpOpenBuiltInDialog<RPFilterDlgBlock>(dialog, kProperty, lParam, Initialise);
    return 1;
  }
  RPFilterDlgBlock* block = rpDialogBlock<RPFilterDlgBlock>(dialog, kProperty);
  if (block == nullptr) return 0;
  if (const std::optional<LResult> answer = rpDialogPlainMessage(message, wParam)) return *answer;
  const auto [id, code] = rpDialogCommand(wParam);
  if (id > kHelp) return 0;
  switch (id) {
    case IDOK:
      // Apply runs before the dialog is ended, as an argument of the call, so the result is
      // already in the block when the run returns.
      rpEndAppliedDialog(dialog, kProperty, Apply(dialog, *block));
      return 1;
    case IDCANCEL:
      rpEndBuiltInDialog(dialog, kProperty, 0);
      return 1;
    case kVerify:
      // Tests whether a text came back, not whether it has characters, so a blank edit also gets
      // the notice. The check may have shown a box of its own, which is why the window is tested
      // again.
      if (rpFilterCheck(dialog, *block) && IsWindow(dialog)) {
        rpDialogNoticeBox(*block->instance, dialog, rpDialogText(runtime::string_id::kFilterIsOK));
      }
      return 1;
    case kHelp:
      rpShowDialogHelp(*block->instance, dialog, DialogHelp::SetFilter);
      return 1;
    default:
      // What remains are the lists and the operator buttons; an id that none of them owns is
      // answered 0.
      return rpExpressionPickerCommand(dialog, kPickers, id, code);
  }
}

}  // namespace

// Hands back the checked text without setting it on the table. No value means that there was no
// instance or nothing was applied; an empty string means that the user accepted a blank filter.
std::optional<std::u16string> RPRecordpaneCtrl::FilterDialog() {
  if (instance_ == nullptr) return std::nullopt;
  RPFilterDlgBlock block;
  block.instance = instance_;
  block.table = rpDialogSubject(*instance_).table.get();
  // Named so that it stays alive for the whole run, as the block does.
  const platform::DialogTemplate dialogTemplate = FilterTemplate();
  const std::intptr_t answer =
      rpRunBuiltInDialog({*instance_, dialogTemplate, FilterProcedure, &block, platform::Hwnd(), true});
  // Covers both a cancelled dialog, 0, and a negative result.
  if (answer < 1) return std::nullopt;
  return block.result;
}

}  // namespace rp
