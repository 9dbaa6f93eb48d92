// The semantic slots that make Recordpanes: compiled syntax, result sets and saved states, a new control in a template
// window's place, and the control window.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/api/callin_door.h"
#include "engine/api/host_blocks.h"
#include "engine/api/script_host.h"
#include "engine/api/semantic_slots.h"
#include "engine/api/storage_handles.h"
#include "engine/control/richtext/rich_text_window.h"
#include "platform/window/styles.h"
#include "recordpane/callin.h"
#include "recordpane/recordpane.h"
#include "recordpane/resultset.h"
#include "recordpane/window.h"

namespace rp::callin::semantic {

namespace {

// Whether window-less objects get a window (the process-wide setting, read without changing it).
bool WindowlessObjectsGetWindows() {
  const std::int32_t setting = ::rpSetDataStoreHWndBehavior(1);
  ::rpSetDataStoreHWndBehavior(setting);
  return setting != 0;
}

// Where a new control takes a template window's place: its styles, id, parent, rectangle in the parent and the
// window before it in the z-order.
struct Placement {
  std::uint32_t exStyle = 0, style = 0;
  std::int16_t id = 0;
  platform::Hwnd parent, before;
  platform::Rect rect;
};

Placement PlacementOf(platform::Hwnd templateWindow, bool fromOldObject, bool richText, std::uint32_t styleBits) {
  Placement place;
  if (templateWindow) {
    place.exStyle = static_cast<std::uint32_t>(platform::GetWindowLongPtr(templateWindow, platform::GWL_EXSTYLE));
    place.id = static_cast<std::int16_t>(platform::GetWindowLongPtr(templateWindow, platform::GWLP_ID));
    const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(templateWindow, platform::GWL_STYLE));
    place.style = !fromOldObject ? style
                  : richText     ? rpRichTextWindowStyle(templateWindow)
                                 : (style & platform::WS_VISIBLE) | styleBits;
    place.parent = platform::GetParent(templateWindow);
  }
  if ((styleBits & static_cast<std::uint32_t>(InstanceStyle::Windowless)) != 0) {
    place.style |= static_cast<std::uint32_t>(InstanceStyle::Windowless);  // a data store with a window
    return place;
  }
  if (templateWindow) {
    place.before = platform::GetWindow(templateWindow, platform::GW_HWNDPREV);
    const platform::Rect screen = platform::GetWindowRect(templateWindow);
    const platform::Point corner = place.parent ? platform::ScreenToClient(place.parent, {screen.left, screen.top})
                                                : platform::Point{screen.left, screen.top};
    place.rect = {corner.x, corner.y, corner.x + screen.Width(), corner.y + screen.Height()};
  }
  return place;
}

}  // namespace

std::int32_t Compile(Self*, const RPChar* syntax, RPChar* errorText, ::RPObject* out) {
  Put(out, ::rpCompile(syntax, errorText, errorText != nullptr ? RP_CALLIN_TEXT_UNITS : 0, nullptr));
  return 1;
}

std::int32_t CreateFromResultSet(Self*, RPHwnd window, ::RPObject object, void* resultSet, ::RPObject* newObject,
                                 std::int32_t* out) {
  Put(newObject, nullptr);
  Put(out, ::rpCreateFromResultSet(window, object, static_cast<IKF_ResultSet*>(resultSet), newObject));
  return 1;
}

std::int32_t CrosstabDialog(Self*, RPHwnd window, std::int32_t* out) {
  ::RPObject object = WindowObject(window);
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    if (instance.control == nullptr) return 0;
    Put(out, ::rpCrosstabDLG(window));
    return 1;
  });
}

std::int32_t SaveStateToBlob(Self*, ::RPObject object, void** image, std::int32_t* result, std::int32_t* length) {
  return Report(object, result, [&](RPInstance& instance, RPRecordpane& presentation) {
    std::string bytes;
    int saveResult = 0;
    const int code = presentation.SaveStateToBlob(bytes, saveResult);
    if (code >= 0) {
      Put(image, KeepHostBlock(instance, bytes.data(), bytes.size()));
      Put(length, static_cast<std::int32_t>(bytes.size()));
    }
    return code < 0 ? code : saveResult;
  });
}

std::int32_t LoadStateFromBlob(Self*, ::RPObject old, const void* image, std::int32_t length, RPStorageHandle* storage,
                               ::RPObject* newObject, std::int32_t* out) {
  Put(storage, nullptr);
  Put(newObject, nullptr);
  Put(out, -1);
  if (storage == nullptr || newObject == nullptr || out == nullptr || image == nullptr || length < 0) return 0;
  return Guarded(std::int32_t{1}, [&]() -> std::int32_t {
    InstanceEntry entry(SlotInstance(old, false));
    std::unique_ptr<RPInstance> copy;
    std::shared_ptr<runtime::RPStorage> loaded;
    const int result = RPRecordpane::LoadStateFromBlob(
        entry.Instance(), std::string_view(static_cast<const char*>(image), static_cast<std::size_t>(length)), nullptr,
        copy, &loaded);
    *out = result;
    if (copy != nullptr) {
      *newObject = reinterpret_cast<::RPObject>(AdoptInstance(std::move(copy)));
      *storage = NewStorageHandle(std::move(loaded));
    }
    return 1;
  });
}

std::int32_t CreateRecordpane(Self*, ::RPObject old, RPHwnd templateWindow, const void* image, std::int32_t length,
                              std::int32_t windowless, RPScriptContext* scriptContext, intptr_t hostObject,
                              intptr_t hostValue, RPStorageHandle* storage, ::RPObject* newObject, RPHwnd* window,
                              std::int32_t* result) {
  Put(storage, nullptr);
  Put(newObject, nullptr);
  Put(window, RPHwnd{0});
  Put(result, -1);
  if (storage == nullptr || newObject == nullptr || result == nullptr) return 0;
  if (image == nullptr || length < 0) return 0;
  return Guarded(std::int32_t{1}, [&]() -> std::int32_t {
    InstanceEntry oldEntry(SlotInstance(old, false));
    RPInstance* source = oldEntry.Instance();
    const platform::Hwnd shownTemplate = templateWindow != 0 && platform::IsWindow(WindowOf(templateWindow))
                                             ? WindowOf(templateWindow)
                                             : platform::Hwnd{};
    RPInstance* base = source != nullptr ? source : shownTemplate ? rpWindowInstance(shownTemplate) : nullptr;
    std::unique_ptr<RPInstance> copy;
    std::shared_ptr<runtime::RPStorage> rows;
    *result = RPRecordpane::LoadStateFromBlob(
        base, std::string_view(static_cast<const char*>(image), static_cast<std::size_t>(length)),
        ScriptContextOf(scriptContext), copy, &rows);
    if (copy == nullptr) {
      *result = -1;
      return 1;
    }
    const std::uint32_t styleBits = copy->style.Bits();
    const bool windowlessObject = (styleBits & static_cast<std::uint32_t>(InstanceStyle::Windowless)) != 0;
    const bool withoutWindow = !WindowlessObjectsGetWindows() && (windowlessObject || windowless != 0) &&
                               copy->presentationStyle != PresentationStyle::RichText;
    RPInstance* made = copy.get();
    const auto handle = reinterpret_cast<::RPObject>(AdoptInstance(std::move(copy)));
    // A Recordpane that cannot be brought up with its rows is undone: the caller gets none.
    const auto undo = [&](RPHwnd shown) {
      if (shown != 0) ::rpwDestroyWindow(shown);
      ::rpFree(handle);
      Put(window, RPHwnd{0});
      *result = -1;
      return std::int32_t{1};
    };
    RPHwnd shown = 0;
    platform::Hwnd before;
    if (withoutWindow) {
      made->presentation->Create();
    } else {
      const platform::Hwnd templ = source != nullptr && source->window ? source->window : shownTemplate;
      const Placement place =
          PlacementOf(templ, source != nullptr && source->window, source != nullptr && IsRichText(*source), styleBits);
      before = place.before;
      static constexpr std::array<RPChar, 8> kClass{'k', 'f', 'r', 'p', '1', '1', '5', 0};
      shown = ::rpCreateWindowEx(place.exStyle, kClass.data(), nullptr, place.style, place.rect.left, place.rect.top,
                                 place.rect.Width(), place.rect.Height(),
                                 place.parent ? static_cast<RPHwnd>(place.parent.ToParam()) : RPHwnd{0}, place.id,
                                 nullptr, handle);
      if (shown == 0) return undo(0);
    }
    if (SlotInstance(handle, false) == nullptr) return undo(shown);
    made->style.AddBits(styleBits);
    // The host's script object stands for the new control: its events and errors reach that object.
    if (hostObject != 0) {
      made->events.hostObject = static_cast<std::uintptr_t>(hostObject);
      if (runtime::ScriptContext* script = ScriptContextOf(scriptContext)) {
        script->BindControl(static_cast<std::uintptr_t>(hostObject), hostValue, static_cast<std::uintptr_t>(shown),
                            reinterpret_cast<std::uintptr_t>(handle));
      }
    }
    RPStorageHandle rowStorage = NewStorageHandle(rows);
    if (rowStorage != nullptr && ::rpLoadDataStorage(rowStorage, handle, 1) < 0) {
      ::rpReleaseStorage(rowStorage);
      return undo(shown);
    }
    if (before && shown != 0) {
      platform::SetWindowPos(WindowOf(shown), before, 0, 0, 0, 0,
                             platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOACTIVATE);
    }
    *storage = rowStorage;
    *newObject = handle;
    Put(window, shown);
    return 1;
  });
}

std::int32_t GetControlWindow(Self*, ::RPObject object, RPHwnd* out) {
  // The handle is resolved: a freed or forged one answers window 0.
  RPInstance* instance = SlotInstance(object, false);
  Put(out, instance != nullptr ? WindowHandle(*instance) : RPHwnd{0});
  return instance != nullptr ? 1 : 0;
}

std::int32_t CallWindowProcedure(Self* self, ::RPObject object, std::uint32_t message, RPWParam wParam, RPLParam lParam,
                                 RPLResult* out) {
  RPHwnd window = 0;
  self->table->GetControlWindow(self, object, &window);
  if (window == 0) {
    Put(out, 0);
    return 0;
  }
  Put(out, ::rpWinProc(window, message, wParam, lParam));
  return 1;
}

}  // namespace rp::callin::semantic
