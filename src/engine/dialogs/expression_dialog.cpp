// The expression editor: "Modify Expression", one expression text edited for its caller, with the function
// templates, the columns and operator buttons that insert text at the caret, and Verify.

#include <optional>
#include <string>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/dialog_conventions.h"
#include "engine/dialogs/expression_editing.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "platform/controls/button_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/static_control.h"
#include "platform/draw/device_context.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// The window property under which the dialog's block is kept. Opening, each later lookup and both
// ways of ending the dialog must use the same name.
constexpr std::u16string_view kProperty = u"CMPDILOG";
// kHelp must stay the highest id: ExpressionProcedure drops every command above it, so a control
// numbered 123 would never be answered.
constexpr int kEdit = 110, kVerify = 111, kColumns = 112, kFunctions = 113, kHelp = 122;

// In the order they stand, two a row.
constexpr RPOperatorButton kOperators[] = {{114, u"+", u" + "}, {115, u"-", u" - "}, {117, u"*", u" * "},
                                           {118, u"/", u" / "}, {116, u"(", u" ( "}, {119, u")", u" ) "}};
// The order is edit, functions, columns, operators. The first three are plain ints, so swapping
// two of them still compiles but sends a list's command to the wrong insert routine.
constexpr RPExpressionPickers kPickers = {kEdit, kFunctions, kColumns, kOperators};

// The state one run of the dialog works on. RunExpressionDialog owns it on its stack and reads
// `text` back after the run, so nothing may keep a pointer to it longer.
struct RPExprDlgBlock {
  RPInstance* instance = nullptr;
  RPTableRecord* table = nullptr;
  std::optional<std::u16string> caption;
  std::optional<std::u16string> text;  // in: the caller's; out: the new one
  // A blank edit counts as "no expression" when set; otherwise it is refused with a notice.
  bool nullAllowed = false;
  // Selects the kind the text must compile to: boolean when set, any kind when not.
  bool booleanOnly = false;
};

// Each rectangle is left, top, right, bottom: Verify at {290, 16, 343, 30} is 53 wide and 14 high.
// The Functions list is sorted, while Columns has no LBS_SORT and so keeps the order in which
// Initialise adds its rows. The operator buttons start at x 290 and 319, and the second column
// ends at 319 + 24 = 343, flush with the command buttons.
platform::DialogTemplate ExpressionTemplate() {
  using namespace platform;
  const std::u16string button(kButtonClassName), edit(kEditClassName), list(kListBoxClassName), label(kStaticClassName);
  DialogTemplate t;
  t.caption = u"Modify Expression";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.rect = {0, 0, 350, 181};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  t.items = {
      {label, u"&Expression:", -1, SS_LEFT, {7, 6, 120, 15}},
      {edit,
       u"",
       kEdit,
       WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
       {7, 16, 283, 86}},
      {button, u"&Verify", kVerify, WS_TABSTOP, {290, 16, 343, 30}},
      {button, u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, {290, 34, 343, 48}},
      {button, u"Cancel", IDCANCEL, WS_TABSTOP, {290, 52, 343, 66}},
      {button, u"&Help", kHelp, WS_TABSTOP, {290, 70, 343, 84}},
      {label, u"Functions:", -1, SS_LEFT, {7, 93, 120, 102}},
      {list, u"", kFunctions, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, {7, 103, 175, 174}},
      {label, u"Columns:", -1, SS_LEFT, {181, 93, 283, 102}},
      {list, u"", kColumns, WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, {181, 103, 283, 174}},
  };
  // Two operator buttons a row, below the command buttons.
  rpAddOperatorButtons(t, kOperators, 290, 103);
  return t;
}

// An unnamed column 3 is shown as "#3". Since that line doesn't begin with a letter,
// rpColumnInsertText later inserts it by its number.
std::u16string ColumnLine(const RPColumnDef& column, int number) {
  if (!column.name.empty()) return column.name;
  std::u16string text = u"#";
  for (const char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// Fills the controls from the block before the user sees them. Each stretch of window messages is
// followed by a test that the dialog still exists, because the handles below are useless once it
// is gone.
void Initialise(platform::Hwnd dialog, RPExprDlgBlock& block) {
  using namespace platform;
  rpHideHelpWithoutFile(*block.instance, dialog, kHelp);
  if (block.text) SetWindowText(GetDlgItem(dialog, kEdit), *block.text);
  if (block.caption) SetWindowText(dialog, *block.caption);
  if (!IsWindow(dialog)) return;
  const Hwnd columns = GetDlgItem(dialog, kColumns);
  // Without a table the Columns list stays empty, but the function templates are still offered.
  if (block.table != nullptr) {
    auto measure = DeviceContext::CreateMeasure(block.instance->resolution.screenDpiY);
    // The rows are measured in the dialog's own font and at the screen's resolution, so that the
    // widths match what the list draws.
    measure->SelectFont(rpDialogFont(*block.instance));
    int widest = 0;
    for (const int number : rpEditorColumns(*block.table)) {
      const std::u16string line = ColumnLine(block.table->columns[static_cast<std::size_t>(number)], number);
      const auto index = SendMessage(columns, LB_ADDSTRING, 0, reinterpret_cast<LParam>(line.c_str()));
      if (!IsWindow(dialog)) return;
      // The row number can't stand for the column, because rpEditorColumns leaves some out: row 0
      // may be column 2. The real number travels as item data and is read back on insertion.
      SendMessage(columns, LB_SETITEMDATA, static_cast<WParam>(index), number);
      widest = std::max(widest, measure->GetTextExtent(line).cx);
    }
    // A list box doesn't work out its scroll width from its rows. Without this message the
    // horizontal bar would not cover names wider than the list.
    SendMessage(columns, LB_SETHORIZONTALEXTENT, static_cast<WParam>(widest));
  }
  rpFillFunctionsList(dialog, kFunctions);
}

// Reads the edit: 1 when its text may be kept (stored in `text`), else 0.
int rpExprCheck(std::optional<std::u16string>& text, platform::Hwnd dialog, RPExprDlgBlock& block, bool verify) {
  std::u16string typed = rpDialogItemText(dialog, kEdit);
  // Blank text never reaches the compiler. It resets `text`, so an accepted blank hands the caller
  // an empty optional and not a string of spaces.
  if (rpIsBlank(typed)) {
    text.reset();
    if (block.nullAllowed) return 1;
    rpDialogNoticeBox(*block.instance, dialog, rpDialogText(runtime::string_id::kNULLExpressionIsNotValid));
    return 0;
  }
  // Stored before the compile, so `text` is filled even when the answer is 0. Callers must look at
  // the answer first.
  text = typed;
  const AttrRef compiled =
      rpCompileExprReport(*block.instance, typed, block.booleanOnly ? op::kHolderBoolean : op::kAnyKind, true);
  if (!compiled) return 0;
  // Only Verify announces success; OK passes on silently. The dialog is tested again because the
  // notice needs it as owner.
  if (verify && platform::IsWindow(dialog)) {
    rpDialogNoticeBox(*block.instance, dialog, rpDialogText(runtime::string_id::kExpressionIsOK));
  }
  return 1;
}

// Handles the messages in a fixed order: opening, then the block lookup, then the plain messages,
// and only what is left is read as a command. A message that comes before the block is attached is
// answered 0.
platform::LResult ExpressionProcedure(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                      platform::LParam lParam) {
  using namespace platform;
  if (message == WM_INITDIALOG) {
    rpOpenBuiltInDialog<RPExprDlgBlock>(dialog, kProperty, lParam, Initialise);
    return 1;
  }
  RPExprDlgBlock* block = rpDialogBlock<RPExprDlgBlock>(dialog, kProperty);
  if (block == nullptr) return 0;
  if (const std::optional<LResult> answer = rpDialogPlainMessage(message, wParam)) return *answer;
  const auto [id, code] = rpDialogCommand(wParam);
  if (id > kHelp) return 0;
  switch (id) {
    case IDOK: {
      // The check writes to a local, so a refused text leaves the block as it was.
      std::optional<std::u16string> text;
      const bool applied = rpExprCheck(text, dialog, *block, false) != 0;
      // Must come before the dialog is ended, since the block is what RunExpressionDialog reads
      // afterwards.
      if (applied) block->text = std::move(text);
      rpEndAppliedDialog(dialog, kProperty, applied);
      return 1;
    }
    case IDCANCEL:
      rpEndBuiltInDialog(dialog, kProperty, 0);
      return 1;
    case kVerify: {
      // Verify needs somewhere to put the text but drops it: the block changes only through OK.
      std::optional<std::u16string> text;
      rpExprCheck(text, dialog, *block, true);
      return 1;
    }
    case kHelp:
      rpShowDialogHelp(*block->instance, dialog, DialogHelp::SetSortExpression);
      return 1;
    default:
      return rpExpressionPickerCommand(dialog, kPickers, id, code);
  }
}

// Runs the dialog and answers above 0 when a text was applied, 0 when it was cancelled or could
// not be asked for, and -1 on a negative result. The caller's `text` is replaced only in the first
// case; with nullAllowed, a blank edit then leaves it without a value.
std::int16_t RunExpressionDialog(RPInstance* instance, platform::Hwnd owner, std::optional<std::u16string_view> caption,
                                 std::optional<std::u16string>& text, bool nullAllowed, bool booleanOnly) {
  if (instance == nullptr || rpDialogPromptsRefused(*instance)) return 0;
  RPExprDlgBlock block;
  block.instance = instance;
  block.table = rpDialogSubject(*instance).table.get();
  if (caption) block.caption.emplace(*caption);
  block.text = text;
  block.nullAllowed = nullAllowed;
  block.booleanOnly = booleanOnly;
  const platform::DialogTemplate dialogTemplate = ExpressionTemplate();
  const std::intptr_t answer =
      rpRunBuiltInDialog({*instance, dialogTemplate, ExpressionProcedure, &block, owner, false});
  if (answer > 0) text = std::move(block.text);
  // Every negative result is folded into -1 before the value is narrowed to 16 bits.
  return static_cast<std::int16_t>(answer < 0 ? -1 : answer);
}

}  // namespace

// Accepts an expression of any kind.
std::int16_t RPRecordpaneCtrl::ModifyExpressionDialog(platform::Hwnd owner, std::optional<std::u16string_view> caption,
                                                      std::optional<std::u16string>& text, bool nullAllowed) {
  return RunExpressionDialog(instance_, owner, caption, text, nullAllowed, false);
}

// Differs from ModifyExpressionDialog only in its last argument: the text must compile to a
// boolean.
std::int16_t RPRecordpaneCtrl::ModifyExpressionDialog2(platform::Hwnd owner, std::optional<std::u16string_view> caption,
                                                       std::optional<std::u16string>& text, bool nullAllowed) {
  return RunExpressionDialog(instance_, owner, caption, text, nullAllowed, true);
}

}  // namespace rp
