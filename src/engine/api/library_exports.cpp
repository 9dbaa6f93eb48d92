// The library doors: objects read from the entries of object libraries.

#include <string>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/script_host.h"
#include "engine/control/engine_startup.h"
#include "engine/core/definition_ops.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/files/compiled/compiled_blocks.h"
#include "engine/files/compiled/library_entry.h"
#include "recordpane/recordpane.h"
#include "runtime/files/text_encoding.h"
#include "runtime/library/object_library.h"

using namespace rp;

extern "C" {

RP_API ::RPObject rpLoadLibrary(const RPChar* const* libraries, int count, const RPChar* entry,
                                RPScriptContext* scriptContext) {
  return Guarded(::RPObject{nullptr}, [&] {
    EngineState();
    const std::u16string_view entryName = HostText(entry);
    if (libraries == nullptr || count <= 0 || entryName.empty()) return ::RPObject{nullptr};
    std::vector<std::u16string> names;
    for (int i = 0; i < count; ++i) {
      if (libraries[i] != nullptr) names.emplace_back(HostText(libraries[i]));
    }
    std::unique_ptr<RPInstance> instance =
        RPRecordpane::LoadFromLibraries(names, entryName, ScriptContextOf(scriptContext));
    if (instance == nullptr) return ::RPObject{nullptr};
    instance->librarySearch = std::move(names);
    instance->loadedEntry = std::u16string(entryName);
    return reinterpret_cast<::RPObject>(AdoptInstance(std::move(instance)));
  });
}

RP_API int16_t rpSaveLibrary(::RPObject object, const RPChar* library, const RPChar* entry) {
  return Guarded(int16_t{0}, [&]() -> int16_t {
    RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
    const std::u16string_view libraryName = HostText(library);
    if (instance == nullptr || libraryName.empty()) return 0;
    const InstanceEntry entered(instance);
    const std::optional<std::string> entryName = rpCompiledEntryName(runtime::Utf16ToUtf8(HostText(entry)));
    if (!entryName || !runtime::IsValidLibraryEntryName(*entryName)) return 0;
    // A composite object, or one with nested reports, is written as its definition compiles afresh: its records
    // then hold none of the state its children left in them. The definition's own rows go with it.
    std::unique_ptr<RPInstance> fresh;
    if (instance->presentationStyle == PresentationStyle::Composite || instance->state2.Has(State2::HasNestedReports)) {
      const std::optional<std::u16string> syntax = DescribeRequest(*instance, u"recordpane.syntax");
      std::u16string error;
      fresh = syntax ? CompileDefinition(*syntax, error, instance->script) : nullptr;
      if (fresh == nullptr) return 0;
      // Rows the object still keeps apart are lent to the copy; once they went into the Primary buffer, the copy
      // carries the definition's own.
      if (fresh->table && instance->table) {
        const RPTableRecord& table = *instance->table;
        fresh->table->storedRows = table.storedRows.empty() ? table.definitionRows : table.storedRows;
      }
    }
    const std::optional<std::vector<std::string>> blocks = rpWriteInstanceBlocks(fresh ? *fresh : *instance);
    if (!blocks) return 0;
    return static_cast<int16_t>(rpWriteLibraryEntry(*blocks, runtime::Utf16ToUtf8(libraryName), *entryName));
  });
}

RP_API ::RPObject rpLoadMemory(const void* image, int64_t length) {
  return Guarded(::RPObject{nullptr}, [&] {
    EngineState();
    if (image == nullptr || length <= 0) return ::RPObject{nullptr};
    const std::string_view bytes(static_cast<const char*>(image), static_cast<std::size_t>(length));
    // A memory image is taken by its version; its letters are not compared.
    std::optional<RPCompiledBlocks> blocks = rpReadCompiledBlocks(bytes, false);
    if (!blocks) return ::RPObject{nullptr};
    std::unique_ptr<RPInstance> instance = rpReadInstanceBlocks(std::move(*blocks), {}, nullptr);
    if (instance == nullptr) return ::RPObject{nullptr};
    return reinterpret_cast<::RPObject>(AdoptInstance(std::move(instance)));
  });
}

}  // extern "C"
