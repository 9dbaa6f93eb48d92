#include "engine/control/engine_startup.h"

#include "engine/control/win_proc.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/settings/regional_settings.h"

namespace rp {
namespace {

char16_t AsciiUpper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
      return false;
    }
  }
  return true;
}

// Registers the control class. The list-box and static child classes and the rich-text class are registered by
// the child controls that use them.
void RegisterControlClass() {
  platform::WindowClass control;
  control.name = kControlClass;
  control.proc = &ControlWindowProc;
  control.style = platform::CS_GLOBALCLASS | platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
  control.background = platform::kSystemColourFlag | 5;  // the window colour
  control.cursor = platform::SystemCursor::Arrow;
  platform::RegisterClass(control);
}

RPEngineState& StartOnce() {
  static RPEngineState state = [] {
    RPEngineState s;
    const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
    s.decimalSeparator = regional.decimalSeparator;
    s.thousandSeparator = regional.thousandSeparator;
    return s;
  }();
  return state;
}

}  // namespace

bool SettingIsTrue(std::u16string_view text) {
  return EqualsNoCase(text, u"YES") || text == u"1" || EqualsNoCase(text, u"TRUE");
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

}  // namespace rp
