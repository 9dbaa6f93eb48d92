#include "engine/api/object_ref.h"

#include <fmt/format.h>

#include <map>
#include <memory>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/name_generation.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

struct ScriptObjectEntry {
  std::uint32_t classId = 0;
  int uses = 0;
  std::unique_ptr<RPObjectRef> reference;  // references only
  InstanceHandle dataStore = 0;            // data stores only
};

struct ScriptObjects {
  std::map<ScriptObjectHandle, ScriptObjectEntry> entries;
  ScriptObjectHandle next = 1;
  std::map<RPObjectRef*, std::unique_ptr<RPObjectRef>> roots;
};

ScriptObjects& Objects() {
  static ScriptObjects objects;
  return objects;
}

std::u16string ToUtf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string ColumnName(std::int16_t column) {
  return ToUtf16(fmt::format("#{}", static_cast<unsigned long>(static_cast<std::uint16_t>(column))));
}

}  // namespace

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
  ScriptObjects& objects = Objects();
  const ScriptObjectHandle handle = objects.next++;
  objects.entries.emplace(handle, ScriptObjectEntry{kObjectRefClass, 1, std::move(reference), 0});
  return handle;
}

ScriptObjectHandle rpAdoptObjectRef(std::unique_ptr<RPObjectRef> record) {
  ScriptObjects& objects = Objects();
  const ScriptObjectHandle handle = objects.next++;
  objects.entries.emplace(handle, ScriptObjectEntry{kObjectRefClass, 1, std::move(record), 0});
  return handle;
}

void rpHoldObjectRef(ScriptObjectHandle reference) {
  const auto it = Objects().entries.find(reference);
  if (it != Objects().entries.end()) {
    ++it->second.uses;
  }
}

int rpReleaseObjectRef(runtime::ScriptContext* /*script*/, ScriptObjectHandle reference) {
  auto& entries = Objects().entries;
  const auto it = entries.find(reference);
  if (it == entries.end()) {
    return 0;
  }
  const int left = --it->second.uses;
  if (left < 1) {
    entries.erase(it);
    return 0;
  }
  return left;
}

const RPObjectRef* ObjectRefRecord(ScriptObjectHandle reference) {
  const auto it = Objects().entries.find(reference);
  return it == Objects().entries.end() ? nullptr : it->second.reference.get();
}

std::uint32_t ScriptObjectClass(ScriptObjectHandle object) {
  const auto it = Objects().entries.find(object);
  return it == Objects().entries.end() ? 0 : it->second.classId;
}

ScriptObjectHandle rpNewDataStoreObject(RPInstance& instance) {
  ScriptObjects& objects = Objects();
  const ScriptObjectHandle handle = objects.next++;
  objects.entries.emplace(handle, ScriptObjectEntry{kDataStoreClass, 1, nullptr, HandleOfInstance(&instance)});
  return handle;
}

RPObjectRef* rpCreateObjectStorage(platform::Hwnd window, std::uintptr_t hostObject,
                                   runtime::ScriptContext* /*script*/) {
  RPInstance* instance = nullptr;
  if (!window) {
    const auto it = Objects().entries.find(hostObject);
    if (it == Objects().entries.end() || it->second.classId != kDataStoreClass) {
      return nullptr;
    }
    instance = ResolveInstance(it->second.dataStore);
  } else if (platform::IsWindow(window)) {
    instance = reinterpret_cast<RPInstance*>(platform::GetWindowLongPtr(window, 0));
  }
  if (instance == nullptr || !IsLiveInstance(instance)) {
    return nullptr;
  }
  auto root = std::make_unique<RPObjectRef>();
  root->window = instance->window;
  if (!instance->window) {
    root->instance = instance;
  }
  instance->events.hostObject = hostObject;
  RPObjectRef* result = root.get();
  Objects().roots.emplace(result, std::move(root));
  return result;
}

int rpDestroyObjectStorage(RPObjectRef* root) {
  if (root != nullptr) {
    Objects().roots.erase(root);
  }
  return 1;
}

}  // namespace rp
