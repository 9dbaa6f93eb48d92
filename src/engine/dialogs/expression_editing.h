#pragma once
// What the filter and expression dialogs share: the columns they list, the Functions list, text inserted at the
// caret and the dialogs' font.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/text/font.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

// The columns both dialogs list: 1 to count - 1, without a compute expression, not dropped and not of type 7.
std::vector<int> rpEditorColumns(const RPTableRecord& table);

// The text inserted for a column: " name " when its line begins with a letter, else " #n ".
std::u16string rpColumnInsertText(std::u16string_view line, int column);

// Fills list box `listId` with the function templates of range "all".
void rpFillFunctionsList(platform::Hwnd dialog, int listId);

// Replaces the edit's selection by `text`; when the text holds a "(" and a later ")" with characters between them,
// those characters are selected and scrolled into view. The edit gets the focus.
void rpDlgInsertText(platform::Hwnd dialog, int editId, std::u16string_view text);

// LBN_SELCHANGE of a list whose items are texts to insert: inserts the selected item's text (or, for a Columns
// list, the text that its item data names) and clears the list's selection.
void rpInsertSelectedFunction(platform::Hwnd dialog, int listId, int editId);
void rpInsertSelectedColumn(platform::Hwnd dialog, int listId, int editId);

// The edit's text.
std::u16string rpDialogItemText(platform::Hwnd dialog, int id);

// An operator button: its id, its label and the text it inserts (with a blank on each side).
struct RPOperatorButton {
  int id;
  std::u16string_view label, text;
};
// Adds the buttons two a row, 24 by 14 dialog units, from (left, top).
void rpAddOperatorButtons(platform::DialogTemplate& dialogTemplate, std::span<const RPOperatorButton> buttons, int left,
                          int top);
// A click on one of the buttons inserts its text into edit `editId`; false for another command.
bool rpInsertOperator(platform::Hwnd dialog, int editId, std::span<const RPOperatorButton> buttons, int id,
                      unsigned code);

// The controls through which an expression editor inserts text: its edit, the function templates, the columns and the
// operator buttons.
struct RPExpressionPickers {
  int edit;
  int functions;
  int columns;
  std::span<const RPOperatorButton> operators;
};
// A command from one of the pickers: a function or a column chosen, or an operator button clicked, inserts its text
// into the edit. Answers 1 for a command of the two lists, and for an operator button that inserted, else 0.
platform::LResult rpExpressionPickerCommand(platform::Hwnd dialog, const RPExpressionPickers& pickers, int id,
                                            unsigned code);

// Whether a text is empty or only blanks.
bool rpIsBlank(std::u16string_view text);

// Tahoma 8 point at the instance's resolution, normal weight, variable pitch, Swiss family.
std::shared_ptr<const platform::Font> rpDialogFont(const RPInstance& instance);

}  // namespace rp
