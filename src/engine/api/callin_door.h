#pragma once
// The door of a call-in slot: the handle is resolved on every call, the instance is entered for the call, and the
// work runs at a recovery point. No exception leaves a slot.

#include <cstdint>
#include <optional>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "recordpane/callin.h"
#include "recordpane/types.h"
#include "recordpane/window.h"

namespace rp::callin {

inline constexpr std::int32_t kNoObject = RP_CALLIN_NO_OBJECT;
inline constexpr std::int32_t kAbandoned = -1;

template <class T, class V>
void Put(T* out, V value) {
  if (out != nullptr) *out = static_cast<T>(value);
}

// The live instance of a host's handle (with its presentation object when `presentation` is asked for), or null.
inline RPInstance* SlotInstance(::RPObject object, bool presentation = true) {
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  if (instance == nullptr || (presentation && instance->presentation == nullptr)) return nullptr;
  return instance;
}

// The display format of the object that shows a table column, evaluated for the current row; null for a column
// without one (or a computed field), which then shows through its type's default format.
inline std::shared_ptr<const runtime::DisplayFormat> ColumnDisplayFormat(RPInstance& instance, int column) {
  if (instance.table == nullptr || column < 1 || static_cast<std::size_t>(column) >= instance.table->columns.size()) {
    return nullptr;
  }
  const RPColumnDef& def = instance.table->columns[static_cast<std::size_t>(column)];
  const RPObjectRecord* object = def.columnObject;
  const auto* part = object != nullptr ? dynamic_cast<const RPColumnPart*>(object->part.get()) : nullptr;
  return part != nullptr ? rpEvalFormatAttr(instance, part->format.get(), def.type) : nullptr;
}

// The object kept by a live control window, or null.
inline ::RPObject WindowObject(RPHwnd window) {
  if (window == 0 || !platform::IsWindow(WindowOf(window))) return nullptr;
  RPInstance* instance = rpWindowInstance(WindowOf(window));
  return instance != nullptr && IsLiveInstance(instance) ? reinterpret_cast<::RPObject>(HandleOfInstance(instance))
                                                         : nullptr;
}

inline RPHwnd WindowHandle(const RPInstance& instance) {
  return instance.window ? static_cast<RPHwnd>(instance.window.ToParam()) : RPHwnd{0};
}

inline bool IsRichText(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::RichText;
}

// Runs slot(instance, presentation) for a live object and answers its return value; `noObject` without one.
template <class Slot>
std::int32_t Enter(::RPObject object, std::int32_t noObject, Slot&& slot, bool presentation = true) {
  return Guarded(std::int32_t{0}, [&]() -> std::int32_t {
    InstanceEntry entry(SlotInstance(object, presentation));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return noObject;
    return RunHostCall(
        *instance, [&]() -> std::int32_t { return slot(*instance); }, std::int32_t{1});
  });
}

// A slot's answer after Enter with the mark -1 for no object: then `noObject` into *out and 0.
template <class Out, class Value>
std::int32_t Answer(std::int32_t handled, Out* out, Value noObject) {
  if (handled != -1) return handled;
  Put(out, noObject);
  return 0;
}

// The item operations of a host see the data rows, also in query mode; -5 without a table.
template <class Work>
int OnItems(RPInstance& instance, Work&& work) {
  if (instance.table == nullptr) return -5;
  const RPQueryModeOff dataRows(instance);
  return work(*instance.table);
}

// Slots 0 and the destructor of an interface, and a slot whose operation is not built (not handled, nothing
// written).
template <class Interface>
std::int32_t ReleaseInterface(Interface* self) {
  if (self != nullptr) self->table->Destroy(self, 1);
  return 1;
}
template <class Interface>
std::int32_t DestroyInterface(Interface* self, std::int32_t flag) {
  if ((flag & 1) != 0) delete self;
  return 1;
}
template <class Interface, class... Arguments>
std::int32_t Unhandled(Interface*, Arguments...) {
  return 0;
}

// The common slot: the operation's result (widened) into *out and 1; without object -13 into *out and 0.
template <class Out, class Work>
std::int32_t Report(::RPObject object, Out* out, Work&& work) {
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    Put(out, kAbandoned);
    Put(out, work(instance, *instance.presentation));
    return 1;
  });
  return Answer(handled, out, kNoObject);
}

// A slot whose row says "no object: 0": as Report, but nothing is written without an object.
template <class Out, class Work>
std::int32_t ReportOrZero(::RPObject object, Out* out, Work&& work) {
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    Put(out, work(instance, *instance.presentation));
    return 1;
  });
}

// The control message that stands for an operation in the rich-text presentation, and what the slot writes when
// the rich-text object has no window (nothing when unset).
struct Redirect {
  unsigned message;
  RPWParam wParam = 0;
  RPLParam lParam = 0;
  std::optional<std::int32_t> windowless = std::nullopt;
};

// As Report, with the rich-text presentation answering through its window.
template <class Out, class Work>
std::int32_t Redirected(::RPObject object, Out* out, const Redirect& redirect, Work&& work) {
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    if (IsRichText(instance)) {
      if (instance.window) {
        Put(out, rpwSendMessage(WindowHandle(instance), redirect.message, redirect.wParam, redirect.lParam));
      } else if (redirect.windowless) {
        Put(out, *redirect.windowless);
      }
      return 1;
    }
    Put(out, kAbandoned);
    Put(out, work(instance, *instance.presentation));
    return 1;
  });
  return Answer(handled, out, kNoObject);
}

// The child Recordpane behind the object named `name` (a drop-down column's, or a composite report's made already)
// and its control window; none for another name. 1, or 0 without an object (nothing written). The semantic and
// external tables share it.
std::int32_t FindNestedChild(::RPObject object, const RPChar* name, ::RPObject* child, RPHwnd* childWindow);

}  // namespace rp::callin
