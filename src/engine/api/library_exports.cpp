// The library doors: objects read from the entries of object libraries.

#include <string>
#include <vector>

#include "engine/api/definition_ops.h"
#include "engine/api/export_support.h"
#include "engine/api/recovery.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "recordpane/recordpane.h"
#include "runtime/files/text_encoding.h"
#include "runtime/library/object_library.h"

namespace rp {
namespace {

enum class EntryForm { None, Compiled, Definition };

// Which form of the entry the library holds; the compiled form wins.
EntryForm FormIn(const runtime::ObjectLibrary& library, const std::string& entry) {
  runtime::LibraryEntryInfo info;
  if (runtime::shLibEntryInfo(library, entry + ".rpo", info) == 0) return EntryForm::Compiled;
  if (runtime::shLibEntryInfo(library, entry + ".rps", info) == 0) return EntryForm::Definition;
  return EntryForm::None;
}

std::string ReadEntry(runtime::ObjectLibrary& library, const std::string& name) {
  std::string bytes;
  if (runtime::shLibEntryCreate(library, name, runtime::LibraryMode::Read) != 0) return bytes;
  char buffer[8192];
  for (std::size_t got; (got = runtime::shLibEntryRead(library, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  runtime::shLibEntryClose(library);
  return bytes;
}

}  // namespace

std::unique_ptr<RPInstance> rpLoadFromLibraries(const std::vector<std::u16string>& libraries, std::u16string_view entry,
                                                runtime::ScriptContext* script) {
  const std::string name = runtime::Utf16ToUtf8(entry);
  if (!runtime::IsValidLibraryEntryName(name + ".rps")) return nullptr;
  for (const std::u16string& path : libraries) {
    // A library is opened by the name the host gave: the file system's names are not folded.
    std::unique_ptr<runtime::ObjectLibrary> library =
        runtime::shLibOpen(runtime::Utf16ToUtf8(path), runtime::LibraryMode::Read);
    if (library == nullptr) continue;
    switch (FormIn(*library, name)) {
      case EntryForm::None:
        continue;
      case EntryForm::Compiled:
        // TODO: read the compiled form once instances can be rebuilt from it; until then such an entry fails.
        return nullptr;
      case EntryForm::Definition: {
        const std::u16string text =
            runtime::DecodeTextFile(ReadEntry(*library, name + ".rps"), runtime::TextEncoding::Utf8);
        std::u16string error;
        return text.empty() ? nullptr : CompileDefinition(text, error, script);
      }
    }
  }
  return nullptr;
}

}  // namespace rp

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
