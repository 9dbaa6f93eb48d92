#include "engine/control/engine_startup.h"

#include "engine/control/child_controls.h"
#include "engine/control/win_proc.h"
#include "engine/core/output_hooks.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tooltip_control.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/settings/settings.h"

namespace rp {
namespace {

// Registers the control class, the standard classes of the child windows the control makes itself (scroll bars,
// static and edit children, object tooltips) and its list-box and static child classes. The rich-text class is
// registered by the rich-text presentation that uses it.
void RegisterControlClass() {
  platform::RegisterScrollBarClass();
  platform::RegisterStaticClass();
  platform::RegisterEditClass();
  platform::RegisterTooltipClass();
  platform::WindowClass control;
  control.name = kControlClass;
  control.proc = &ControlWindowProc;
  control.style = platform::CS_GLOBALCLASS | platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
  control.background = platform::kSystemColourFlag | 5;  // the window colour
  control.cursor = platform::SystemCursor::Arrow;
  platform::RegisterClass(control);
  rpRegisterChildControlClasses();
}

RPEngineState& StartOnce() {
  static RPEngineState state = [] {
    RPEngineState s;
    const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
    s.decimalSeparator = regional.decimalSeparator;
    s.thousandSeparator = regional.thousandSeparator;
    const runtime::EngineStartupSettings settings = runtime::ReadEngineStartupSettings();
    s.generateOnKeyPress = settings.htmlGenOnKeyPress;
    s.enhancedGrid = settings.htmlEnhancedGrid;
    s.clipText = settings.htmlClipText;
    s.dynamicEventHook = settings.htmlDynamicEventHook;
    s.rightToLeftNoAlignment = settings.rtlNoAlignment;
    // The thin border is always on once the engine runs, whatever "HTMLThinBorder" says.
    s.thinBorder = true;
    s.defaultKeyboardLayout = platform::GetKeyboardLayout();
    // The graph's default text face, from the settings, as the graph functions start.
    rpStartGraphDefaults();
    return s;
  }();
  return state;
}

}  // namespace

bool SettingIsTrue(std::u16string_view text) {
  return runtime::IsSettingOn(text);
}

RPEngineState& EngineState() {
  RPEngineState& state = StartOnce();
  // The window system forgets classes and atoms when it is reset; the engine registers them again.
  if (!platform::GetClassInfo(kControlClass)) {
    state.propertyAtom = platform::AddAtom(u"rpprop");
    RegisterControlClass();
  }
  return state;
}

const RPEngineState& EngineSettings() {
  return StartOnce();
}

void rpStartGraphDefaults() {
  if (rpOutputHooks().startGraphDefaults != nullptr) rpOutputHooks().startGraphDefaults();
}

}  // namespace rp
