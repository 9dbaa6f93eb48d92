#pragma once
// The "scrollbar" window class: a bar of its own (SBS_VERT or horizontal) with the window system's scroll-bar
// logic. It answers the SBM_ messages (SetScrollInfo with SB_CTL reaches it through them) and sends its parent
// WM_VSCROLL or WM_HSCROLL (the request in the low word of wParam, the thumb position in the high word, the bar in
// lParam) while pressed; arrows and page areas repeat while held. The parent moves the position.

#include <cstdint>
#include <string_view>

namespace rp::platform {

inline constexpr std::u16string_view kScrollBarClassName = u"scrollbar";
inline constexpr std::uint32_t SBS_HORZ = 0x0, SBS_VERT = 0x1;

bool RegisterScrollBarClass();

}  // namespace rp::platform
