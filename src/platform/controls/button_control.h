#pragma once
// The "button" window class: push buttons, check boxes, radio buttons and group boxes. A click (press and release
// over the button, Space, Enter on a push button, BM_CLICK or its mnemonic in a dialog) sends WM_COMMAND with
// BN_CLICKED to the parent; an automatic check box turns its check first (a three-state one goes unchecked, checked,
// indeterminate), an automatic radio button checks itself and clears the automatic radio buttons of its group (the
// siblings from the last WS_GROUP before it to the next WS_GROUP). A group box is a frame with its text at the top;
// it takes no input. The text's "&x" marks the mnemonic. Check boxes, radio buttons and group boxes take their
// colours from the parent through WM_CTLCOLORSTATIC, as statics do.

#include <cstdint>
#include <string_view>

namespace rp::platform {

inline constexpr std::u16string_view kButtonClassName = u"button";

inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                               BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7,
                               BS_AUTORADIOBUTTON = 0x9, BS_TYPEMASK = 0xF, BS_LEFTTEXT = 0x20;
inline constexpr unsigned BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3,
                          BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5;
inline constexpr unsigned BST_UNCHECKED = 0x0, BST_CHECKED = 0x1, BST_INDETERMINATE = 0x2, BST_PUSHED = 0x4,
                          BST_FOCUS = 0x8;
inline constexpr unsigned BN_CLICKED = 0;
// WM_GETDLGCODE answers of buttons.
inline constexpr unsigned DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_RADIOBUTTON = 0x40,
                          DLGC_STATIC = 0x100, DLGC_BUTTON = 0x2000;

bool RegisterButtonClass();

// The mnemonic of a control text ("&Save" gives 's'), lower-cased; 0 for none.
char16_t MnemonicOf(std::u16string_view text);

}  // namespace rp::platform
