// Objects read from object libraries: an entry NAME is the compiled form NAME.rpo or the definition NAME.rps.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/library_list.h"
#include "engine/core/recordpane.h"
#include "engine/files/compiled/compiled_blocks.h"
#include "engine/files/compiled/library_entry.h"
#include "runtime/files/text_encoding.h"
#include "runtime/library/object_library.h"

namespace rp {
namespace {

enum class EntryForm { None, Compiled, Definition };

// Which form of the entry the library holds; the compiled form wins.
EntryForm FormIn(const runtime::ObjectLibrary& library, const std::string& entry) {
  // Only the return code matters, 0 meaning found; the details the call fills in are not used.
  runtime::LibraryEntryInfo info;
  if (runtime::shLibEntryInfo(library, entry + ".rpo", info) == 0) return EntryForm::Compiled;
  if (runtime::shLibEntryInfo(library, entry + ".rps", info) == 0) return EntryForm::Definition;
  return EntryForm::None;
}

// Gives an empty string both for an entry that cannot be opened and for one without bytes; the
// caller treats the two alike.
std::string ReadEntry(runtime::ObjectLibrary& library, const std::string& name) {
  std::string bytes;
  if (runtime::shLibEntryCreate(library, name, runtime::LibraryMode::Read) != 0) return bytes;
  char buffer[8192];
  for (std::size_t got; (got = runtime::shLibEntryRead(library, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  runtime::shLibEntryClose(library);
  return bytes;
}

}  // namespace

// The first library holding either form decides, and a failure there ends the search. Library
// order therefore ranks above form: a definition in the first library wins over a compiled entry
// in the second.
std::unique_ptr<RPInstance> RPRecordpane::LoadFromLibraries(const std::vector<std::u16string>& libraries,
                                                            std::u16string_view entry, runtime::ScriptContext* script) {
  const std::string name = runtime::Utf16ToUtf8(entry);
  // Checked before any library is opened. The two extensions are equally long, so one test covers
  // the length of both names.
  if (!runtime::IsValidLibraryEntryName(name + ".rps")) return nullptr;
  for (const std::u16string& path : libraries) {
    // A library is opened by the name the host gave: the file system's names are not folded.
    std::unique_ptr<runtime::ObjectLibrary> library =
        runtime::shLibOpen(runtime::Utf16ToUtf8(path), runtime::LibraryMode::Read);
    // A library that does not open is passed over and does not fail the load.
    if (library == nullptr) continue;
    switch (FormIn(*library, name)) {
      case EntryForm::None:
        continue;
      case EntryForm::Compiled: {
        // The handle is closed first because the entry is read by library path, not through this
        // handle. Passing a list of just this path keeps that read from going on to later
        // libraries.
        runtime::shLibClose(std::move(library));
        std::optional<RPLibraryEntry> found = rpReadLibraryEntry({runtime::Utf16ToUtf8(path)}, name + ".rpo");
        if (!found) return nullptr;
        return rpReadInstanceBlocks(std::move(found->blocks), std::move(found->companion), script);
      }
      case EntryForm::Definition: {
        const std::u16string text =
            runtime::DecodeTextFile(ReadEntry(*library, name + ".rps"), runtime::TextEncoding::Utf8);
        std::u16string error;
        // Empty text, which includes an entry that could not be read, gives null without a
        // compile.
        return text.empty() ? nullptr : rpCompile(text, &error, script);
      }
    }
  }
  return nullptr;
}

}  // namespace rp
