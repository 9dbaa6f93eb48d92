/*
 * Turns the host's style arguments into a control window for a live instance, and takes instances
 * out of use again. Rich-text instances go to their own window function, and window-less ones are
 * set up without a window. For the others the instance travels as the creation parameter.
 */
#include "engine/control/create_window.h"

#include "engine/control/engine_startup.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp {

platform::Hwnd rpCreateControlWindow(RPInstance& instance, const RPCreateWindowArgs& args) {
  RPEngineState& engine = EngineState();
  // One control window per instance.
  if (!IsLiveInstance(&instance) || instance.control) {
    return {};
  }
  if (instance.presentationStyle == PresentationStyle::RichText) {
    return rpCreateRichTextWindow(instance, args, args.useExStyle ? args.exStyle : 0);
  }
  std::uint32_t style = args.style | platform::WS_CLIPCHILDREN | platform::WS_CLIPSIBLINGS;
  if ((args.style & kStyleHScroll) != 0) {
    style |= platform::WS_HSCROLL;
  }
  std::uint32_t exStyle = args.useExStyle ? args.exStyle : 0;
  // Mirroring the whole layout reverses what these three bits mean, so the tree styles drop them
  // when they take `WS_EX_LAYOUTRTL`; the other styles add all three.
  constexpr std::uint32_t kRightToLeftBits =
      platform::WS_EX_RIGHT | platform::WS_EX_RTLREADING | platform::WS_EX_LEFTSCROLLBAR;
  const bool rightToLeft = (args.style & kStyleRightToLeft) != 0;
  if (rightToLeft) {
    if (instance.presentationStyle == PresentationStyle::Tree ||
        instance.presentationStyle == PresentationStyle::GridTree) {
      exStyle = (exStyle & ~kRightToLeftBits) | platform::WS_EX_LAYOUTRTL;
    } else {
      exStyle |= kRightToLeftBits;
    }
  } else if ((args.style & kStyleWindowless) != 0 && engine.dataStoreWindows == 0) {
    // Reached only without the right-to-left bit: a request with both bits gets a real window.
    if (!args.useExStyle) {
      instance.style.AssignBits(style);
    }
    rpSetUpWindowless(instance);
    return {};
  }
  const platform::Hwnd window =
      platform::CreateWindowEx(exStyle, kControlClass, args.windowName, style, args.x, args.y, args.width, args.height,
                               args.parent, args.id, reinterpret_cast<platform::LParam>(&instance));
  if (window && args.width != platform::CW_USEDEFAULT && args.width != 0 && args.height != 0) {
    // One real size change, so that the layout runs for the final size.
    platform::MoveWindow(window, args.x, args.y, args.width + 5, args.height, false);
    // A width of 200 goes to 205 and back to 200; moving straight to the size already held would
    // bring no size message.
    platform::MoveWindow(window, args.x, args.y, args.width, args.height, true);
    platform::InvalidateRect(window, nullptr, true);
  }
  return window;
}

int rpFreeInstance(RPInstance& instance) {
  if (!IsLiveInstance(&instance)) {
    return 0;
  }
  // The window goes on receiving messages; it must not reach the instance any more.
  rpDestroyInstance(instance);
  return 1;
}

}  // namespace rp
