// The exported C interface of the engine. Each export only opens a door: it resolves the handle against the table
// of live instances, enters the instance, calls the engine and converts the result. No exception leaves an export.

#include <cstring>
#include <string>
#include <utility>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/api/script_host.h"
#include "engine/control/create_window.h"
#include "engine/control/engine_startup.h"
#include "engine/control/host_text.h"
#include "engine/control/object_ref.h"
#include "engine/control/win_proc.h"
#include "engine/core/compile.h"
#include "engine/core/definition_ops.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/output_hooks.h"
#include "engine/core/recovery.h"
#include "engine/crosstab/crosstab_dialog.h"
#include "engine/files/render/save_as.h"
#include "engine/graph/text.h"
#include "platform/window/window_system.h"
#include "recordpane/recordpane.h"

namespace rp {
namespace {

constexpr int kNoInstance = -5;

RPChar* HandOut(std::u16string_view text) {
  return HandOutText(text);
}

RPHwnd Handle(platform::Hwnd window) {
  return static_cast<RPHwnd>(window.ToParam());
}

RPInstance* Resolve(RPObject object) {
  return ResolveInstance(reinterpret_cast<InstanceHandle>(object));
}

// The instance behind a window, or (window null) behind an object handle.
RPInstance* ResolveEither(RPHwnd window, RPObject object) {
  if (window != 0) {
    return rpWindowInstance(WindowOf(window));
  }
  return Resolve(object);
}

// What a host's create call says of the window, its extended style aside.
RPCreateWindowArgs CreateArgs(const RPChar* windowName, std::uint32_t style, int x, int y, int width, int height,
                              RPHwnd parent, std::intptr_t id) {
  RPCreateWindowArgs args;
  args.windowName = HostText(windowName);
  args.style = style;
  args.x = x;
  args.y = y;
  args.width = width;
  args.height = height;
  args.parent = WindowOf(parent);
  args.id = id;
  return args;
}

RPHwnd CreateWindowFor(RPObject object, const RPCreateWindowArgs& args) {
  return Guarded(RPHwnd{0}, [&] {
    EngineState();
    InstanceEntry entry(Resolve(object));
    if (entry.Instance() == nullptr) {
      return RPHwnd{0};
    }
    return Handle(rpCreateControlWindow(*entry.Instance(), args));
  });
}

// The model raises host events on its own; what an event hands the host from the control (object references, the
// window property that names a target) is lent to it here, as the library is loaded.
[[maybe_unused]] const bool kHostEventHooksInstalled = [] {
  rpSetHostEventHooks({
      .newObjectRef = [](RPInstance& instance, RPObjectRecord* object, std::int16_t column) -> std::uintptr_t {
        return rpNewObjectRef(instance, object, column);
      },
      .propertyAtom = []() -> std::uint16_t { return EngineState().propertyAtom; },
  });
  return true;
}();

// The control and the model save rows, start the graph's defaults and run the crosstab dialog through the outputs
// that do them.
[[maybe_unused]] const bool kOutputHooksInstalled = [] {
  rpSetOutputHooks({
      .saveAs = rpSaveRows,
      .startGraphDefaults = [] { bgrInitDefaultFont(); },
      .crosstabDialog = rpCrosstabDialog,
  });
  return true;
}();

}  // namespace
}  // namespace rp

using namespace rp;

extern "C" {

RP_API RPObject rpCompile(const RPChar* syntax, RPChar* errorText, size_t errorCapacity,
                          RPScriptContext* scriptContext) {
  return Guarded(RPObject{nullptr}, [&] {
    EngineState();
    const std::u16string_view text = HostText(syntax);
    if (text.empty()) {
      CopyMessage(u"", errorText, errorCapacity);
      return RPObject{nullptr};
    }
    // Without a buffer for the error text, the engine shows it in a message box unless the object is quiet.
    const bool hasBuffer = errorText != nullptr && errorCapacity > 0;
    std::u16string error;
    auto instance = rpCompile(text, hasBuffer ? &error : nullptr, ScriptContextOf(scriptContext));
    if (!instance) {
      CopyMessage(error, errorText, errorCapacity);
      return RPObject{nullptr};
    }
    return reinterpret_cast<RPObject>(AdoptInstance(std::move(instance)));
  });
}

RP_API int rpFree(RPObject object) {
  return Guarded(0, [&] {
    RPInstance* instance = Resolve(object);
    // The child of a nested report is its parent's to free.
    return instance != nullptr && !IsLentInstance(instance) ? rpFreeInstance(*instance) : 0;
  });
}

RP_API int rpValidateInstance(RPObject object, RPHwnd window) {
  return Guarded(0, [&] { return InstanceAlive(Resolve(object), WindowOf(window)) ? 1 : 0; });
}

RP_API void rpStgFree(RPChar* text) {
  FreeHandedText(text);
}

RP_API int rpSetLibrary(RPObject object, const RPChar* libraries) {
  return Guarded(kNoInstance, [&] {
    RPInstance* instance = Resolve(object);
    if (instance == nullptr) {
      return kNoInstance;
    }
    instance->libraryList = std::u16string(HostText(libraries));
    return 0;
  });
}

RP_API RPHwnd rpCreateWindow(const RPChar* /*className*/, const RPChar* windowName, uint32_t style, int x, int y,
                             int width, int height, RPHwnd parent, intptr_t id, void* /*module*/, RPObject object) {
  return CreateWindowFor(object, CreateArgs(windowName, style, x, y, width, height, parent, id));
}

RP_API RPHwnd rpCreateWindowEx(uint32_t exStyle, const RPChar* /*className*/, const RPChar* windowName, uint32_t style,
                               int x, int y, int width, int height, RPHwnd parent, intptr_t id, void* /*module*/,
                               RPObject object) {
  RPCreateWindowArgs args = CreateArgs(windowName, style, x, y, width, height, parent, id);
  args.exStyle = exStyle;
  args.useExStyle = true;
  return CreateWindowFor(object, args);
}

RP_API int32_t rpSetDataStoreHWndBehavior(int32_t behaviour) {
  return Guarded(int32_t{-1}, [&] { return std::exchange(EngineState().dataStoreWindows, behaviour); });
}

RP_API RPLResult rpWinProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return Guarded(RPLResult{-1}, [&] {
    EngineState();
    return ControlWindowProc(WindowOf(window), message, wParam, lParam);
  });
}

RP_API RPChar* rpDescribe(RPHwnd window, const RPChar* request) {
  return Guarded(static_cast<RPChar*>(nullptr), [&]() -> RPChar* {
    InstanceEntry entry(rpWindowInstance(WindowOf(window)));
    if (entry.Instance() == nullptr) {
      return nullptr;
    }
    auto answer = RunHostCall(
        *entry.Instance(), [&] { return DescribeRequest(*entry.Instance(), HostText(request)); },
        std::optional<std::u16string>());
    return answer ? reinterpret_cast<RPChar*>(HandOutText(std::move(*answer))) : nullptr;
  });
}

RP_API RPChar* rpModify(RPHwnd window, const RPChar* request) {
  static constexpr std::u16string_view kNoObject = u"No object stands behind the window.";
  return Guarded(static_cast<RPChar*>(nullptr), [&]() -> RPChar* {
    InstanceEntry entry(rpWindowInstance(WindowOf(window)));
    if (entry.Instance() == nullptr) {
      return HandOut(kNoObject);
    }
    const std::u16string error = RunHostCall(
        *entry.Instance(), [&] { return ModifyRequest(*entry.Instance(), HostText(request)); },
        std::u16string(u"The modify was abandoned: the object was destroyed."));
    return error.empty() ? nullptr : HandOut(error);
  });
}

RP_API int DS_SetNotifyFunc(RPObject object, RPNotifyFunc notify) {
  return Guarded(kNoInstance, [&] {
    RPInstance* instance = Resolve(object);
    if (instance == nullptr) {
      return kNoInstance;
    }
    instance->events.callback = reinterpret_cast<RPHostCallback>(notify);
    return 0;
  });
}

RP_API int rpSetRC(RPHwnd window, int32_t answer, RPObject object) {
  return Guarded(kNoInstance, [&] {
    RPInstance* instance = ResolveEither(window, object);
    if (instance == nullptr) {
      return kNoInstance;
    }
    instance->events.answer = answer;
    return 0;
  });
}

RP_API const intptr_t* rpGetNotifyArgs(RPHwnd window, RPObject object) {
  return Guarded(static_cast<const intptr_t*>(nullptr), [&]() -> const intptr_t* {
    RPInstance* instance = ResolveEither(window, object);
    return instance != nullptr ? instance->events.args.data() : nullptr;
  });
}

RP_API int rpSetEventFlags(RPHwnd window, uint32_t firstMask, uint32_t secondMask, RPObject object) {
  return Guarded(kNoInstance, [&] {
    RPInstance* instance = ResolveEither(window, object);
    if (instance == nullptr) {
      return kNoInstance;
    }
    instance->events.firstMask = firstMask;
    instance->events.secondMask = secondMask;
    return 0;
  });
}

}  // extern "C"
