#pragma once
// The "static" window class: a text (left, centred or right, wrapped at blanks unless SS_LEFTNOWORDWRAP or
// SS_SIMPLE; "&x" marks a mnemonic unless SS_NOPREFIX) or a filled or framed rectangle. Colours come from the parent
// through WM_CTLCOLORSTATIC as for the edit control. Mouse input passes through to the parent unless SS_NOTIFY, with
// which a click sends STN_CLICKED.
//
// SS_BITMAP shows a picture that STM_SETIMAGE gives (wParam IMAGE_BITMAP, lParam a `const Picture*` that the caller
// keeps alive while it is shown, or null for none; the answer is the previous one). The control takes the
// picture's size unless SS_CENTERIMAGE centres the picture in the control or SS_REALSIZECONTROL stretches it to fit.

#include <cstdint>
#include <string_view>

namespace rp::platform {

inline constexpr std::u16string_view kStaticClassName = u"static";

inline constexpr std::uint32_t SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_BLACKRECT = 0x4, SS_GRAYRECT = 0x5,
                               SS_WHITERECT = 0x6, SS_BLACKFRAME = 0x7, SS_GRAYFRAME = 0x8, SS_WHITEFRAME = 0x9,
                               SS_SIMPLE = 0xB, SS_LEFTNOWORDWRAP = 0xC, SS_BITMAP = 0xE, SS_TYPEMASK = 0x1F,
                               SS_REALSIZECONTROL = 0x40, SS_NOPREFIX = 0x80, SS_NOTIFY = 0x100, SS_CENTERIMAGE = 0x200,
                               SS_SUNKEN = 0x1000;
inline constexpr unsigned STN_CLICKED = 0, STN_DBLCLK = 1;
inline constexpr unsigned STM_SETIMAGE = 0x0172, STM_GETIMAGE = 0x0173;
inline constexpr unsigned IMAGE_BITMAP = 0;

bool RegisterStaticClass();

}  // namespace rp::platform
