/*
 * Makes the records through which scripts and hosts refer to a control, a column or an object in
 * it. References made for scripts are handed to the script runtime, which keeps them by hold and
 * release, while control roots live in a map here until the host destroys them. Both kinds carry
 * the window, or the instance pointer when there is no window. A data store object carries an
 * instance handle instead, which is resolved again when a root is made from it.
 */
#include "engine/control/object_ref.h"

#include <fmt/format.h>

#include <map>
#include <memory>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/name_generation.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/script/script_objects.h"

namespace rp {
namespace {

// The control roots that hosts hold; the references themselves are script objects.
std::map<RPObjectRef*, std::unique_ptr<RPObjectRef>>& Roots() {
  static std::map<RPObjectRef*, std::unique_ptr<RPObjectRef>> roots;
  return roots;
}

std::u16string ToUtf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The cast to unsigned keeps a minus sign out of the name: 3 gives "#3" and -1 gives "#65535".
std::u16string ColumnName(std::int16_t column) {
  return ToUtf16(fmt::format("#{}", static_cast<unsigned long>(static_cast<std::uint16_t>(column))));
}

}  // namespace

// The name comes from the object if it has one, then from the column number, then from a generated
// name; with neither object nor column the reference stands for the whole control. Returns 0 when
// the instance has no script.
ScriptObjectHandle rpNewObjectRef(RPInstance& instance, RPObjectRecord* object, std::int16_t column) {
  if (instance.script == nullptr) {
    return 0;
  }
  auto reference = std::make_unique<RPObjectRef>();
  reference->object = object;
  reference->columnNumber = column;
  reference->window = instance.window;
  if (!instance.window) {
    reference->instance = &instance;
  }
  if (object != nullptr) {
    switch (object->kind) {
      case ObjectKind::Ole:
        reference->flags |= static_cast<std::uint16_t>(ObjectRefFlag::Ole);
        break;
      case ObjectKind::Column:
        reference->flags |= static_cast<std::uint16_t>(ObjectRefFlag::Column);
        break;
      case ObjectKind::Compute:
        reference->flags |= static_cast<std::uint16_t>(ObjectRefFlag::Compute);
        break;
      default:
        break;
    }
    if (object->name.empty()) {
      // The "#" name goes into the reference only; the object itself stays unnamed.
      if (column != 0) {
        reference->name = ColumnName(column);
      } else {
        // The name is free among the instance's object and column names and stays on the object.
        reference->name = rpGenUniqueObjectName(instance, object, nullptr);
      }
    } else {
      reference->name = object->name;
    }
  } else if (column != 0) {
    reference->name = ColumnName(column);
    reference->flags |= static_cast<std::uint16_t>(ObjectRefFlag::Column);
  } else {
    reference->name = u"recordpane";
  }
  return rpAdoptObjectRef(std::move(reference));
}

// Ownership passes to the script object, so the caller must not keep the raw pointer as its own.
ScriptObjectHandle rpAdoptObjectRef(std::unique_ptr<RPObjectRef> record) {
  return runtime::NewScriptObject(kObjectRefClass, std::shared_ptr<RPObjectRef>(std::move(record)));
}

void rpHoldObjectRef(ScriptObjectHandle reference) {
  runtime::HoldScriptObject(reference);
}

int rpReleaseObjectRef(runtime::ScriptContext* /*script*/, ScriptObjectHandle reference) {
  return runtime::ReleaseScriptObject(reference);
}

const RPObjectRef* ObjectRefRecord(ScriptObjectHandle reference) {
  return static_cast<const RPObjectRef*>(runtime::ScriptObjectRecord(reference, kObjectRefClass));
}

std::uint32_t ScriptObjectClass(ScriptObjectHandle object) {
  return runtime::ScriptObjectClassOf(object);
}

// Has no record, only the instance's handle as its word, which rpCreateObjectStorage reads back
// when it is called without a window.
ScriptObjectHandle rpNewDataStoreObject(RPInstance& instance) {
  return runtime::NewScriptObject(kDataStoreClass, nullptr, HandleOfInstance(&instance));
}

RPObjectRef* rpCreateObjectStorage(platform::Hwnd window, std::uintptr_t hostObject,
                                   runtime::ScriptContext* /*script*/) {
  RPInstance* instance = nullptr;
  if (!window) {
    const InstanceHandle dataStore = runtime::ScriptObjectWord(hostObject, kDataStoreClass);
    if (dataStore == 0) {
      return nullptr;
    }
    instance = ResolveInstance(dataStore);
  } else if (platform::IsWindow(window)) {
    instance = reinterpret_cast<RPInstance*>(platform::GetWindowLongPtr(window, 0));
  }
  // The pointer read from the window's extra bytes may be null or stale, so it must be found live
  // before it is dereferenced.
  if (instance == nullptr || !IsLiveInstance(instance)) {
    return nullptr;
  }
  return rpCreateObjectStorage(*instance, hostObject);
}

RPObjectRef* rpCreateObjectStorage(RPInstance& instance, std::uintptr_t hostObject) {
  auto root = std::make_unique<RPObjectRef>();
  root->window = instance.window;
  if (!instance.window) {
    root->instance = &instance;
  }
  instance.events.hostObject = hostObject;
  // Taken before the move, which leaves root empty. The same address is the map key by which
  // rpDestroyObjectStorage finds the record.
  RPObjectRef* result = root.get();
  Roots().emplace(result, std::move(root));
  return result;
}

// Erasing the entry deletes the record. A null or unknown pointer changes nothing, and the answer
// is 1 in every case.
int rpDestroyObjectStorage(RPObjectRef* root) {
  if (root != nullptr) {
    Roots().erase(root);
  }
  return 1;
}

}  // namespace rp
