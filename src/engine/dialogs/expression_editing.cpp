/*
 * Turns a choice in a list or a click on an operator button into text at the caret of an
 * expression edit. A dialog hands its command to rpExpressionPickerCommand, which passes it by
 * control id to the function, column or operator routine, and all three end in rpDlgInsertText.
 * Column rows depend on their item data: the dialog must store the column number there when it
 * fills the list, because rpInsertSelectedColumn reads it back. No state is kept here between
 * calls; it lives in the controls. The rest helps build and fill the dialogs and test their text.
 */
#include "engine/dialogs/expression_editing.h"

#include "engine/core/instance.h"
#include "engine/data/column_type.h"
#include "engine/data/table_record.h"
#include "engine/expr/function_templates.h"
#include "platform/controls/button_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
#include "platform/text/font_alias.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr int kBlobType = 7;

// Everything above 0x7F counts as a letter, so a name beginning with an accented character is
// inserted by name. Digits, "#" and "_" do not count.
bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c > 0x7F;
}

}  // namespace

// The numbers returned index table.columns directly, and entry 0 is never listed. With a count of
// 4 and a compute expression on column 2, the result is 1, 3.
std::vector<int> rpEditorColumns(const RPTableRecord& table) {
  std::vector<int> columns;
  for (int i = 1; i < table.ColumnCount(); ++i) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(i)];
    if (column.compute || column.IsDropped() || static_cast<int>(column.type) == kBlobType) continue;
    columns.push_back(i);
  }
  return columns;
}

// A line "_total" for column 5 gives " #5 ", since "_" is not a letter. An empty line also falls
// back to the number.
std::u16string rpColumnInsertText(std::u16string_view line, int column) {
  if (!line.empty() && IsLetter(line.front())) return u" " + std::u16string(line) + u" ";
  return u" #" + runtime::shNumberText(column) + u" ";
}

void rpFillFunctionsList(platform::Hwnd dialog, int listId) {
  const platform::Hwnd list = platform::GetDlgItem(dialog, listId);
  for (const std::u16string& text : rpFunctionTemplates(0)) {
    if (!platform::IsWindow(list)) return;
    platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LParam>(text.c_str()));
  }
}

void rpDlgInsertText(platform::Hwnd dialog, int editId, std::u16string_view text) {
  const platform::Hwnd edit = platform::GetDlgItem(dialog, editId);
  if (!platform::IsWindow(edit)) return;
  // Read before the replacement, because `start` is where the new text will begin and the
  // selection is different afterwards.
  std::uint32_t start = 0, end = 0;
  platform::SendMessage(edit, platform::EM_GETSEL, reinterpret_cast<platform::WParam>(&start),
                        reinterpret_cast<platform::LParam>(&end));
  // The message takes a terminated string, which a view does not promise.
  const std::u16string inserted(text);
  // The 1 makes the insertion undoable in the edit.
  platform::SendMessage(edit, platform::EM_REPLACESEL, 1, reinterpret_cast<platform::LParam>(inserted.c_str()));
  if (!platform::IsWindow(edit)) return;
  // Selects the arguments so that typing replaces them. For "left( s, n )" inserted at 10, "(" is
  // at 4 and ")" at 11, so 15 to 21 is selected. "now()" has nothing between and " ( " has no
  // close, so both leave the caret after the text.
  const std::size_t open = inserted.find(u'(');
  const std::size_t close = open == std::u16string::npos ? open : inserted.find(u')', open + 1);
  if (close != std::u16string::npos && close > open + 1) {
    const auto from = static_cast<platform::WParam>(start + open + 1);
    platform::SendMessage(edit, platform::EM_SETSEL, from, static_cast<platform::LParam>(from + (close - open - 1)));
    platform::SendMessage(edit, platform::EM_SCROLLCARET);
  }
  if (platform::IsWindow(edit)) platform::SetFocus(edit);
}

void rpInsertSelectedFunction(platform::Hwnd dialog, int listId, int editId) {
  const platform::Hwnd list = platform::GetDlgItem(dialog, listId);
  const auto index = static_cast<int>(platform::SendMessage(list, platform::LB_GETCURSEL));
  if (index < 0) return;
  const std::u16string text = platform::ListBoxText(list, index);
  // Clears the row only after its text has been read. Should a change notice follow for the
  // cleared list, the index is negative and the function returns at once.
  platform::SendMessage(list, platform::LB_SETCURSEL, static_cast<platform::WParam>(-1));
  rpDlgInsertText(dialog, editId, text);
}

void rpInsertSelectedColumn(platform::Hwnd dialog, int listId, int editId) {
  const platform::Hwnd list = platform::GetDlgItem(dialog, listId);
  const auto index = static_cast<int>(platform::SendMessage(list, platform::LB_GETCURSEL));
  if (index < 0) return;
  const std::u16string line = platform::ListBoxText(list, index);
  // Must also precede the clearing, which would not hurt the item data but ends the use of this
  // row.
  const auto column = static_cast<int>(platform::SendMessage(list, platform::LB_GETITEMDATA, index));
  platform::SendMessage(list, platform::LB_SETCURSEL, static_cast<platform::WParam>(-1));
  rpDlgInsertText(dialog, editId, rpColumnInsertText(line, column));
}

// A missing control gives the empty text, which rpIsBlank then treats like an empty edit.
std::u16string rpDialogItemText(platform::Hwnd dialog, int id) {
  const platform::Hwnd item = platform::GetDlgItem(dialog, id);
  return platform::IsWindow(item) ? platform::GetWindowText(item) : std::u16string();
}

// Position follows the order in the span, not the ids. Button 3 goes to the second place of the
// second row: x = left + 29, y = top + 18.
void rpAddOperatorButtons(platform::DialogTemplate& dialogTemplate, std::span<const RPOperatorButton> buttons, int left,
                          int top) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int x = left + (i % 2 == 0 ? 0 : 29);
    const int y = top + static_cast<int>(i / 2) * 18;
    dialogTemplate.items.push_back({std::u16string(platform::kButtonClassName),
                                    std::u16string(buttons[i].label),
                                    buttons[i].id,
                                    platform::WS_TABSTOP,
                                    {x, y, x + 24, y + 14}});
  }
}

bool rpInsertOperator(platform::Hwnd dialog, int editId, std::span<const RPOperatorButton> buttons, int id,
                      unsigned code) {
  for (const RPOperatorButton& button : buttons) {
    if (button.id == id && code == platform::BN_CLICKED) {
      rpDlgInsertText(dialog, editId, button.text);
      return true;
    }
  }
  return false;
}

// Any notice from the two lists is answered 1, even one that inserts nothing, such as a focus
// change.
platform::LResult rpExpressionPickerCommand(platform::Hwnd dialog, const RPExpressionPickers& pickers, int id,
                                            unsigned code) {
  if (id == pickers.functions) {
    if (code == platform::LBN_SELCHANGE) rpInsertSelectedFunction(dialog, pickers.functions, pickers.edit);
    return 1;
  }
  if (id == pickers.columns) {
    if (code == platform::LBN_SELCHANGE) rpInsertSelectedColumn(dialog, pickers.columns, pickers.edit);
    return 1;
  }
  return rpInsertOperator(dialog, pickers.edit, pickers.operators, id, code) ? 1 : 0;
}

// Only the space character counts. A lone tab or line break is not blank and goes on to be checked
// as an expression.
bool rpIsBlank(std::u16string_view text) {
  return text.find_first_not_of(u' ') == std::u16string_view::npos;
}

std::shared_ptr<const platform::Font> rpDialogFont(const RPInstance& instance) {
  platform::FontDescription description;
  description.face = u"Tahoma";
  // A negative height asks for the character height without internal leading. Multiplying first
  // keeps the precision: at 96 dpi, 96 * 8 / 72 gives 10, so the height is -10.
  description.height = -(instance.resolution.screenDpiY * 8 / 72);
  description.weight = 400;
  description.pitchAndFamily = platform::font_pitch::kVariable | platform::font_pitch::kSwiss;
  return platform::Font::Create(description);
}

}  // namespace rp
