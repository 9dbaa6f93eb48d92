#include "platform/module/module_table.h"

#include <array>
#include <mutex>

#include "platform/richtext/rich_text_module.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {

struct ModuleExport {
  std::string_view name;
  ModuleProcAddress address;
};

struct BuiltInModule {
  std::u16string_view fileName;
  bool (*load)();
  std::array<ModuleExport, 2> exports;
};

namespace {

const std::array<BuiltInModule, 1>& Modules() {
  static const std::array<BuiltInModule, 1> modules{{
      {richtext::kModuleFileName,
       &richtext::RegisterRtcClass,
       {{{"RTC_WndProc", reinterpret_cast<ModuleProcAddress>(&richtext::RTC_WndProc)},
         {"RTC_SaveToMemory", reinterpret_cast<ModuleProcAddress>(&richtext::RTC_SaveToMemory)}}}},
  }};
  return modules;
}

const BuiltInModule* Find(std::u16string_view fileName) {
  const std::size_t slash = fileName.find_last_of(u"/\\");
  if (slash != std::u16string_view::npos) fileName.remove_prefix(slash + 1);
  for (const BuiltInModule& module : Modules()) {
    if (runtime::shEqualsKeyword(module.fileName, fileName)) return &module;
  }
  return nullptr;
}

}  // namespace

bool ModulePresent(std::u16string_view fileName) {
  return Find(fileName) != nullptr;
}

ModuleHandle LoadModule(std::u16string_view fileName) {
  const BuiltInModule* module = Find(fileName);
  if (module == nullptr) return nullptr;
  // Loaded once: its classes are registered with the window system of the process.
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  return module->load() ? module : nullptr;
}

ModuleProcAddress ModuleProc(ModuleHandle module, std::string_view name) {
  if (module == nullptr) return nullptr;
  for (const ModuleExport& entry : module->exports) {
    if (entry.name == name) return entry.address;
  }
  return nullptr;
}

}  // namespace rp::platform
