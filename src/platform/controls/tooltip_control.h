#pragma once
// The "tooltips_class32" window class: a pop-up that shows a tool's text near the pointer after the initial delay
// and hides it after the auto-pop delay, when the pointer leaves the tool or presses a button. It never takes the
// focus or activation and stands above other windows. Tools added with TTF_SUBCLASS are watched through their
// window's procedure; others need TTM_RELAYEVENT. The tooltip must be created as a pop-up (WS_POPUP) owned by the
// tool's window; it is destroyed with its owner.

#include <cstdint>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"

namespace rp::platform {

inline constexpr std::u16string_view kTooltipClassName = u"tooltips_class32";

inline constexpr std::uint32_t TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2, TTS_NOANIMATE = 0x10, TTS_NOFADE = 0x20,
                               TTS_BALLOON = 0x40, TTS_CLOSE = 0x80;
inline constexpr unsigned TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10, TTF_TRACK = 0x20,
                          TTF_ABSOLUTE = 0x80, TTF_TRANSPARENT = 0x100;
inline constexpr unsigned TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3;
inline constexpr unsigned TTM_ACTIVATE = 0x0401, TTM_SETDELAYTIME = 0x0403, TTM_RELAYEVENT = 0x0407,
                          TTM_GETTOOLCOUNT = 0x040D, TTM_TRACKACTIVATE = 0x0411, TTM_TRACKPOSITION = 0x0412,
                          TTM_SETTIPBKCOLOR = 0x0413, TTM_SETTIPTEXTCOLOR = 0x0414, TTM_GETDELAYTIME = 0x0415,
                          TTM_GETTIPBKCOLOR = 0x0416, TTM_GETTIPTEXTCOLOR = 0x0417, TTM_SETMAXTIPWIDTH = 0x0418,
                          TTM_GETMAXTIPWIDTH = 0x0419, TTM_POP = 0x041C, TTM_SETTITLEW = 0x0421, TTM_POPUP = 0x0422,
                          TTM_ADDTOOLW = 0x0432, TTM_DELTOOLW = 0x0433, TTM_NEWTOOLRECTW = 0x0434,
                          TTM_UPDATETIPTEXTW = 0x0439;

// A tool, passed by pointer in lParam of TTM_ADDTOOLW, TTM_DELTOOLW, TTM_NEWTOOLRECTW and TTM_UPDATETIPTEXTW.
// `rect` is in the client coordinates of `hwnd`; with TTF_IDISHWND `id` is a window handle (ToParam) and the tool
// is that window's whole client area. The text is copied.
struct ToolInfo {
  unsigned size = sizeof(ToolInfo);
  unsigned flags = 0;
  Hwnd hwnd;
  std::uintptr_t id = 0;
  Rect rect;
  const char16_t* text = nullptr;
  LParam lParam = 0;
};

bool RegisterTooltipClass();

}  // namespace rp::platform
