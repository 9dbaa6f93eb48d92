/*
 * Names the numbers that identify keys, as the wParam of key messages carries them. The values are
 * fixed by convention, so code may rely on the consecutive runs among them.
 */
#pragma once
// Virtual key codes with their classic values. Letters and digits are their upper-case ASCII codes ('A', '0').

namespace rp::platform {

inline constexpr unsigned VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04;
inline constexpr unsigned VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14;
inline constexpr unsigned VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                          VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
inline constexpr unsigned VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F;
inline constexpr unsigned VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D;
// The keypad digits run without gaps from 0x60 to 0x69, so digit n is VK_NUMPAD0 + n: 5 is 0x65.
// They differ from the codes of the main row's digits.
inline constexpr unsigned VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C,
                          VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F;
// Consecutive, so function key n is VK_F1 + n - 1: VK_F5 is 0x70 + 4 = 0x74.
inline constexpr unsigned VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75,
                          VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B;
inline constexpr unsigned VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;
// The sided codes are separate from VK_SHIFT, VK_CONTROL and VK_MENU; a comparison with one does
// not match the other.
inline constexpr unsigned VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
                          VK_RMENU = 0xA5;
// Two runs, 0xBA to 0xC0 and 0xDB to 0xDE, so a range test over the whole group would also take in
// the codes between them.
inline constexpr unsigned VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
                          VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
                          VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE;

}  // namespace rp::platform
