// The library doors: objects read from the entries of object libraries.

#include <string>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/recovery.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/library_load.h"
#include "recordpane/recordpane.h"

using namespace rp;

extern "C" {

RP_API RPObject rpLoadLibrary(const RPChar* const* libraries, int count, const RPChar* entry, void* scriptContext) {
  return Guarded(RPObject{nullptr}, [&] {
    EngineState();
    const std::u16string_view entryName = HostText(entry);
    if (libraries == nullptr || count <= 0 || entryName.empty()) return RPObject{nullptr};
    std::vector<std::u16string> names;
    for (int i = 0; i < count; ++i) {
      if (libraries[i] != nullptr) names.emplace_back(HostText(libraries[i]));
    }
    std::unique_ptr<RPInstance> instance =
        rpLoadFromLibraries(names, entryName, static_cast<runtime::ScriptContext*>(scriptContext));
    if (instance == nullptr) return RPObject{nullptr};
    instance->librarySearch = std::move(names);
    instance->loadedEntry = std::u16string(entryName);
    return reinterpret_cast<RPObject>(AdoptInstance(std::move(instance)));
  });
}

}  // extern "C"
