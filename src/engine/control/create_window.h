#pragma once
// Giving a compiled instance its control window, and freeing an instance.

#include <cstdint>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;

// The engine bits of the style argument.
inline constexpr std::uint32_t kStyleHScroll = 0x1;
inline constexpr std::uint32_t kStyleWindowless = 0x400;
inline constexpr std::uint32_t kStyleRightToLeft = 0x800;

struct RPCreateWindowArgs {
  std::uint32_t exStyle = 0;
  bool useExStyle = false;  // rpCreateWindowEx: the extended style is the host's
  std::u16string_view windowName;
  std::uint32_t style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  platform::Hwnd parent;
  std::intptr_t id = 0;
};

// Creates the control window of a live instance that has none yet. A window-less instance gets none while the
// data-store window behaviour is 0: it is set up for window-less use and the null handle is answered. The rich-text
// style gets the window of its document.
platform::Hwnd rpCreateControlWindow(RPInstance& instance, const RPCreateWindowArgs& args);

// Frees an instance: its control window, when it is alive, loses its link first and lives on without instance.
// Answers 1, or 0 when the instance was not live.
int rpFreeInstance(RPInstance& instance);

}  // namespace rp
