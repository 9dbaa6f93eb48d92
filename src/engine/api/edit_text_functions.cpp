/*
 * Script functions that work on the editor of a control by sending it edit messages. Each call
 * wraps its ScriptCall in an EditTextCall, which takes the control first and then the further
 * arguments in script order, asks for the editor, and sets the return value. A null argument is
 * remembered and turns the result into null, whatever value the function passes. All arguments
 * must be read before the editor is requested, because that request is what stops the work when
 * one was null. Editor positions and lines count from 0, those of the script from 1.
 */
#include "engine/api/edit_text_functions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/edit_messages.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/script/script_call.h"

namespace rp {
namespace {

using platform::Hwnd;
using runtime::ScriptCall;
using runtime::ScriptType;
using runtime::ScriptValue;

// Chooses between Boolean and Integer in Return. ReturnText sets a String without looking at it.
enum class ResultKind { Integer, Boolean, Text };

// One call: the control, the further arguments, and the editor when every argument was given.
class EditTextCall {
 public:
  EditTextCall(ScriptCall& call, ResultKind kind) : call_(call), kind_(kind) {
    const std::optional<runtime::ScriptObject> control = call.NextObject();
    null_ = !control;
    if (control) control_ = *control;
  }
  // Arguments come from the call in sequence, so the order of Text and Number calls must match the
  // script's parameters. Once null_ is set, no later argument clears it.
  std::optional<std::u16string> Text() {
    std::optional<std::u16string> text = call_.NextString();
    null_ = null_ || !text;
    return text;
  }
  std::int32_t Number() {
    const ScriptValue* value = call_.NextReference();
    const std::optional<double> number = value != nullptr ? value->ToDouble() : std::nullopt;
    null_ = null_ || !number;
    // The fraction is cut off, not rounded: 2.9 gives 2 and -2.9 gives -2. The 0 for a null is a
    // filler, since null_ already decides the result.
    return number ? static_cast<std::int32_t>(*number) : 0;
  }
  // The editor of the control; null when an argument was null or there is no editor.
  Hwnd Editor() const {
    if (null_) return {};
    const std::uintptr_t window = call_.Context().ObjectWindow(control_);
    if (window == 0) return {};
    const Hwnd control = Hwnd::FromParam(window);
    const auto editor = platform::SendMessage(control, RPM_GETEDITHWND);
    const Hwnd found = Hwnd::FromParam(static_cast<std::uintptr_t>(editor));
    // The answer is tested because a control may have no editor at the moment, and callers rely on
    // an empty handle for that.
    return platform::IsWindow(found) ? found : Hwnd{};
  }
  // Unlike Editor, this tests neither for null arguments nor for a live window, so the caller has
  // to.
  Hwnd Control() const { return Hwnd::FromParam(call_.Context().ObjectWindow(control_)); }

  // Hands the result back: null with the initial value when an argument was null.
  int Return(std::int32_t value) {
    // Null wins over the value: RP_Copy with a null control passes -1, yet the script gets a null
    // Integer. An Integer is narrowed to 16 bits, so 40000 would arrive as -25536.
    if (kind_ == ResultKind::Boolean) {
      call_.SetReturnValue(null_ ? ScriptValue::Null(ScriptType::Boolean) : ScriptValue::Boolean(value != 0 ? 1 : 0));
    } else {
      call_.SetReturnValue(null_ ? ScriptValue::Null(ScriptType::Integer)
                                 : ScriptValue::Whole(ScriptType::Integer, static_cast<std::int16_t>(value)));
    }
    return 1;
  }
  int ReturnText(std::u16string text) {
    call_.SetReturnValue(null_ ? ScriptValue::Null(ScriptType::String) : ScriptValue::Text(std::move(text)));
    return 1;
  }

 private:
  ScriptCall& call_;
  ResultKind kind_;
  runtime::ScriptObject control_;
  bool null_ = false;
};

struct Selection {
  std::int32_t start = 0, end = 0;
};
Selection GetSelection(Hwnd editor) {
  // EM_GETSEL packs the start into the low word and the end into the high one: 0x00080003 means
  // start 3 and end 8, a selection of 5 characters.
  const auto packed = static_cast<std::uint32_t>(platform::SendMessage(editor, platform::EM_GETSEL));
  return {static_cast<std::int32_t>(packed & 0xFFFF), static_cast<std::int32_t>(packed >> 16)};
}

// The functions that send one message after reading the selection, and answer its length.
int SelectionThen(ScriptCall& call, unsigned message) {
  EditTextCall c(call, ResultKind::Integer);
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  // Must be read before the message goes out, because clearing or cutting removes the selection
  // whose length is the answer.
  const Selection s = GetSelection(editor);
  platform::SendMessage(editor, message);
  return c.Return(s.end - s.start);
}

}  // namespace

int RP_Clear(ScriptCall& call) {
  return SelectionThen(call, platform::WM_CLEAR);
}
int RP_Copy(ScriptCall& call) {
  return SelectionThen(call, platform::WM_COPY);
}
int RP_Cut(ScriptCall& call) {
  return SelectionThen(call, platform::WM_CUT);
}

int RP_Paste(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  const Selection before = GetSelection(editor);
  platform::SendMessage(editor, platform::WM_PASTE);
  // The caret ends up behind the pasted text, so the distance from the old start is the length
  // pasted. Four characters pasted over 3 to 8 leave the caret at 7, and 7 - 3 gives 4.
  return c.Return(GetSelection(editor).start - before.start);
}

int RP_ReplaceText(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const std::optional<std::u16string> text = c.Text();
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  // Dereferencing text holds because a null text makes Editor return an empty handle, which has
  // already left the function above.
  platform::SendMessage(editor, platform::EM_REPLACESEL, 0, reinterpret_cast<platform::LParam>(text->c_str()));
  // Not undoable: nothing from before the replace is undone either.
  platform::SendMessage(editor, platform::EM_EMPTYUNDOBUFFER);
  platform::SendMessage(editor, platform::EM_SETMODIFY, 1);
  // Repaints the control around the editor, not the editor itself.
  if (const Hwnd control = c.Control(); platform::IsWindow(control)) platform::InvalidateRect(control, nullptr, true);
  return c.Return(static_cast<std::int32_t>(text->size()));
}

int RP_Scroll(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const std::int32_t lines = c.Number();
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(editor, platform::GWL_STYLE));
  // A single-line editor has no lines to scroll and answers -1, like a missing editor.
  if ((style & platform::ES_MULTILINE) == 0) return c.Return(-1);
  platform::SendMessage(editor, platform::EM_LINESCROLL, 0, lines);
  return c.Return(static_cast<std::int32_t>(platform::SendMessage(editor, platform::EM_GETFIRSTVISIBLELINE)) + 1);
}

int RP_SelectText(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const std::int32_t start = c.Number();
  const std::int32_t length = c.Number();
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  // Start 3 and length 4 select from 2 to 6, the third to the sixth character.
  platform::SendMessage(editor, platform::EM_SETSEL, static_cast<platform::WParam>(start - 1), start - 1 + length);
  platform::SendMessage(editor, platform::EM_SCROLLCARET);
  // Read back from the editor, not taken from the argument, so a length reaching past the end of
  // the text answers what was really selected.
  const Selection s = GetSelection(editor);
  return c.Return(s.end - s.start);
}

int RP_Undo(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const Hwnd editor = c.Editor();
  // Nothing to undo answers -1, the same as no editor.
  if (!editor || platform::SendMessage(editor, platform::EM_CANUNDO) == 0) return c.Return(-1);
  platform::SendMessage(editor, platform::EM_UNDO);
  return c.Return(1);
}

int RP_CanUndo(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Boolean);
  const Hwnd editor = c.Editor();
  return c.Return(editor ? static_cast<std::int32_t>(platform::SendMessage(editor, platform::EM_CANUNDO)) : 0);
}

int RP_LineCount(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  // EM_GETLINECOUNT answers 1 even for an empty editor, so empty text is caught first to give 0.
  if (platform::SendMessage(editor, platform::WM_GETTEXTLENGTH) == 0) return c.Return(0);
  return c.Return(static_cast<std::int32_t>(platform::SendMessage(editor, platform::EM_GETLINECOUNT)));
}

int RP_Position(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const Hwnd editor = c.Editor();
  // With nothing selected the start is the caret, so a caret before the first character gives 1.
  return c.Return(editor ? GetSelection(editor).start + 1 : -1);
}

int RP_SelectedStart(ScriptCall& call) {
  return RP_Position(call);
}

int RP_SelectedLength(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  const Selection s = GetSelection(editor);
  return c.Return(s.end - s.start);
}

int RP_SelectedLine(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Integer);
  const Hwnd editor = c.Editor();
  if (!editor) return c.Return(-1);
  // For -1 the message takes the line where the selection starts, or the caret's line when nothing
  // is selected.
  return c.Return(static_cast<std::int32_t>(
                      platform::SendMessage(editor, platform::EM_LINEFROMCHAR, static_cast<platform::WParam>(-1))) +
                  1);
}

int RP_SelectedText(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Text);
  const Hwnd editor = c.Editor();
  if (!editor) return c.ReturnText({});
  // The selection counts the characters the editor shows: a rich-text editor's plain text, not its stored form.
  const std::u16string text = platform::richtext::EditorPlainText(editor);
  const Selection s = GetSelection(editor);
  const auto start = static_cast<std::size_t>(std::max(0, s.start));
  // The start is tested first because substr throws when it lies beyond the text. An end beyond
  // the text needs no test, as substr stops there.
  if (start >= text.size() || s.end <= s.start) return c.ReturnText({});
  return c.ReturnText(text.substr(start, static_cast<std::size_t>(s.end - s.start)));
}

int RP_TextLine(ScriptCall& call) {
  EditTextCall c(call, ResultKind::Text);
  const Hwnd editor = c.Editor();
  if (!editor) return c.ReturnText({});
  const std::int32_t start = GetSelection(editor).start;
  // The selection is collapsed to its start because EM_LINELENGTH with -1 counts unselected
  // characters when something is selected. The script's selection is not restored afterwards.
  platform::SendMessage(editor, platform::EM_SETSEL, static_cast<platform::WParam>(start), start);
  platform::SendMessage(editor, platform::EM_SCROLLCARET);
  const auto length = static_cast<std::size_t>(std::max<platform::LResult>(
      0, platform::SendMessage(editor, platform::EM_LINELENGTH, static_cast<platform::WParam>(-1))));
  // EM_GETLINE reads the room of its buffer from the first character.
  std::vector<char16_t> buffer(std::max<std::size_t>(length + 1, 2), 0);
  buffer[0] = static_cast<char16_t>(std::min<std::size_t>(length + 1, 0xFFFF));
  const auto line = platform::SendMessage(editor, platform::EM_LINEFROMCHAR, static_cast<platform::WParam>(-1));
  const auto copied = platform::SendMessage(editor, platform::EM_GETLINE, static_cast<platform::WParam>(line),
                                            reinterpret_cast<platform::LParam>(buffer.data()));
  // EM_GETLINE adds no terminator, so the text is cut by count. The cap at length keeps the count
  // within the line measured before.
  const std::size_t count = std::min(static_cast<std::size_t>(std::max<platform::LResult>(0, copied)), length);
  platform::SendMessage(editor, platform::EM_SETSEL, static_cast<platform::WParam>(start), start);
  platform::SendMessage(editor, platform::EM_SCROLLCARET);
  return c.ReturnText(std::u16string(buffer.data(), count));
}

std::span<const RPEditTextFunctionEntry> rpEditTextFunctions() {
  // Static, so the returned span stays valid after the call. The size must follow the list: an
  // extra entry does not compile, while a missing one leaves an empty entry at the end.
  static constexpr std::array<RPEditTextFunctionEntry, 16> kFunctions = {{
      {u"RP_Clear", &RP_Clear},
      {u"RP_Copy", &RP_Copy},
      {u"RP_Cut", &RP_Cut},
      {u"RP_Paste", &RP_Paste},
      {u"RP_ReplaceText", &RP_ReplaceText},
      {u"RP_Scroll", &RP_Scroll},
      {u"RP_SelectText", &RP_SelectText},
      {u"RP_Undo", &RP_Undo},
      {u"RP_CanUndo", &RP_CanUndo},
      {u"RP_LineCount", &RP_LineCount},
      {u"RP_Position", &RP_Position},
      {u"RP_SelectedStart", &RP_SelectedStart},
      {u"RP_SelectedLength", &RP_SelectedLength},
      {u"RP_SelectedLine", &RP_SelectedLine},
      {u"RP_SelectedText", &RP_SelectedText},
      {u"RP_TextLine", &RP_TextLine},
  }};
  return kFunctions;
}

}  // namespace rp
