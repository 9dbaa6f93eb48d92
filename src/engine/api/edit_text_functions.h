#pragma once
// The edit-text functions of the host's script: sixteen functions that work on the text of a control's in-place
// editor (clear, copy, cut, paste, replace, scroll, select, undo, and line counts, positions and selected text).
// Each takes the call (its first argument the control, further arguments as listed), hands one result back through
// the call, and answers 1. A null argument gives a null result; a control without window or without an open
// editor gives the initial result (-1, false or an empty text). Positions and lines count from 1.

#include <span>
#include <string_view>

namespace rp::runtime {
class ScriptCall;
}

namespace rp {

using RPEditTextFunction = int (*)(runtime::ScriptCall& call);

int RP_Clear(runtime::ScriptCall& call);           // characters that were selected
int RP_Copy(runtime::ScriptCall& call);            // characters selected
int RP_Cut(runtime::ScriptCall& call);             // characters selected
int RP_Paste(runtime::ScriptCall& call);           // characters inserted
int RP_ReplaceText(runtime::ScriptCall& call);     // (text): its length; not undoable
int RP_Scroll(runtime::ScriptCall& call);          // (lines): the first visible line; -1 for a single-line editor
int RP_SelectText(runtime::ScriptCall& call);      // (start, length): the length selected
int RP_Undo(runtime::ScriptCall& call);            // 1 when undone
int RP_CanUndo(runtime::ScriptCall& call);         // boolean
int RP_LineCount(runtime::ScriptCall& call);       // 0 for an empty text
int RP_Position(runtime::ScriptCall& call);        // the selection start
int RP_SelectedStart(runtime::ScriptCall& call);   // the selection start
int RP_SelectedLength(runtime::ScriptCall& call);  // the selection's length
int RP_SelectedLine(runtime::ScriptCall& call);    // the caret's line
int RP_SelectedText(runtime::ScriptCall& call);    // text: the selected characters
int RP_TextLine(runtime::ScriptCall& call);        // text: the caret's line; leaves the caret at the selection start

struct RPEditTextFunctionEntry {
  std::u16string_view name;
  RPEditTextFunction function;
};
// The functions by name, for the host's script binding.
std::span<const RPEditTextFunctionEntry> rpEditTextFunctions();

}  // namespace rp
