#pragma once
// The "button" window class: push buttons. A click (press and release over the button, Space, Enter, BM_CLICK or
// its mnemonic in a dialog) sends WM_COMMAND with BN_CLICKED to the parent. The text's "&x" marks the mnemonic.

#include <cstdint>
#include <string_view>

namespace rp::platform {

inline constexpr std::u16string_view kButtonClassName = u"button";

inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_TYPEMASK = 0xF;
inline constexpr unsigned BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3, BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5;
inline constexpr unsigned BST_PUSHED = 0x4, BST_FOCUS = 0x8;
inline constexpr unsigned BN_CLICKED = 0;
// WM_GETDLGCODE answers of buttons.
inline constexpr unsigned DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_BUTTON = 0x2000;

bool RegisterButtonClass();

// The mnemonic of a control text ("&Save" gives 's'), lower-cased; 0 for none.
char16_t MnemonicOf(std::u16string_view text);

}  // namespace rp::platform
