// The object-information doors of expression editors, and the host's help viewer of the built-in dialogs.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/host_text.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/dialogs/filter_check.h"
#include "engine/dialogs/help_viewer.h"
#include "engine/expr/function_templates.h"
#include "platform/controls/list_box_control.h"
#include "platform/window/window_system.h"
#include "recordpane/help.h"
#include "recordpane/info.h"

using namespace rp;

extern "C" {

RP_API void rpInfoFunctions(void* /*pool*/, RPHwnd listBox, int16_t range, int32_t* count, RPChar** list) {
  Guarded(0, [&] {
    const platform::Hwnd box = WindowOf(listBox);
    if (listBox == 0 && list == nullptr) return 0;
    const std::vector<std::u16string> templates = rpFunctionTemplates(range);
    for (std::size_t i = 0; i < templates.size(); ++i) {
      if (listBox != 0) {
        platform::SendMessage(box, platform::LB_INSERTSTRING, static_cast<platform::WParam>(-1),
                              reinterpret_cast<platform::LParam>(templates[i].c_str()));
      } else {
        list[i] = reinterpret_cast<RPChar*>(HandOutText(templates[i]));
      }
    }
    if (count != nullptr) *count = static_cast<int32_t>(templates.size());
    return 0;
  });
}

RP_API int32_t rpInfoVerifyFilter(RPObject object, const RPChar* text, RPChar* error, int32_t capacity) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() == nullptr || entry.Instance()->table == nullptr) return -5;
    RPExprError failure;
    const int verified = rpVerifyFilterText(*entry.Instance(), *entry.Instance()->table, HostText(text), failure);
    if (verified == 0 && capacity > 0) CopyMessage(failure.text, error, static_cast<std::size_t>(capacity));
    return verified;
  });
}

RP_API RPHelpViewerFunc rpSetHelpViewer(RPHelpViewerFunc viewer) {
  return rpInstallHelpViewer(viewer);
}

}  // extern "C"
