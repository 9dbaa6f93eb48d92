#pragma once
// The rich-text editor window class "KFRTC115": an edit control (edit_control.h, every edit message and
// notification) whose text keeps a character format for each character, shown formatted.
//
// Contracts beyond the edit control's:
//  - WM_SETTEXT and the creation text take a stored value: rich text, or plain text (a paragraph per line).
//  - WM_GETTEXT and WM_GETTEXTLENGTH answer the stored value: the text set, character for character, while it was
//    neither typed into nor formatted; afterwards the document written as rich text (rtf_writer.h). kGetPlainText
//    and kGetPlainTextLength answer the plain text as the edit holds it (paragraphs end in CR LF), to which the
//    caret and selection positions refer.
//  - Ctrl+B, Ctrl+I and Ctrl+U turn bold, italic and underline on for the selection (off when all of it has it
//    already); without a selection they apply to what is typed next. Typed text takes the format of the character
//    before it (the first character's at the start).
//  - A value that holds pictures or input fields is shown and cannot be changed: the editor is read-only then, so
//    that nothing it cannot write back is lost.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp::platform::richtext {

inline constexpr std::u16string_view kRichEditClassName = u"KFRTC115";

// wParam the capacity of the buffer in lParam (char16_t*), terminator included; answers the characters copied.
inline constexpr unsigned kGetPlainText = 3100;
inline constexpr unsigned kGetPlainTextLength = 3101;

// Properties of an editor: kSetEditorProperty (wParam the property, lParam the value; answers 1, 0 for an unknown
// property) and kGetEditorProperty (wParam the property; answers its value, 0 for an unknown one).
//  - flags, 0 or 1: display only (the edit's ES_READONLY), word wrap (on at first; off, lines break only at
//    paragraph ends), and the tool bar, ruler bar, tab bar and pop-up menu, which are kept and answered but not
//    shown (0 at first);
//  - the background colour (an RGB value; kNoEditorColour, at first, for the system's);
//  - the text limit in characters (the edit's EM_LIMITTEXT; 0 for none);
//  - the scroll bars (0 none, 1 across, 2 down, 3 both), kept and answered (0 at first);
//  - the document name (lParam a text; the answer a pointer to the editor's copy, valid until it is set again).
inline constexpr unsigned kSetEditorProperty = 0xBFE;
inline constexpr unsigned kGetEditorProperty = 0xBFF;
inline constexpr unsigned kEditorDisplayOnly = 0xC49;
inline constexpr unsigned kEditorWordWrap = 0xC4A;
inline constexpr unsigned kEditorToolBar = 0xC4B;
inline constexpr unsigned kEditorRulerBar = 0xC4C;
inline constexpr unsigned kEditorTabBar = 0xC4D;
inline constexpr unsigned kEditorPopupMenu = 0xC4E;
inline constexpr unsigned kEditorBackColour = 0xC4F;
inline constexpr unsigned kEditorTextLimit = 0xC50;
inline constexpr unsigned kEditorScrollBars = 0xC51;
inline constexpr unsigned kEditorDocumentName = 0xC52;
inline constexpr std::int32_t kNoEditorColour = static_cast<std::int32_t>(0x80000000u);

// The text an editor shows: a rich-text editor's plain text, any other window's text.
std::u16string EditorPlainText(Hwnd editor);

// The window procedure of an editor (the class's procedure, rich_text_module.h, hands editors to it).
LResult RichEditWindowProc(Hwnd window, unsigned message, WParam wParam, LParam lParam);

// Registers the class (once; later calls answer true).
bool RegisterRichEditClass();

}  // namespace rp::platform::richtext
