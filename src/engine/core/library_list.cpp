/*
 * Splits a library list into names and reads one entry's bytes through the runtime's object
 * library. Names are converted to UTF-8 before the lookup, and list order is kept because the
 * first library holding the entry supplies it.
 */
#include "engine/core/library_list.h"

#include <memory>

#include "runtime/files/text_encoding.h"
#include "runtime/library/object_library.h"

namespace rp {

std::vector<std::u16string> rpSplitLibraryList(std::u16string_view list) {
  std::vector<std::u16string> names;
  std::size_t start = 0;
  // The pass at start == size handles an empty list or a trailing separator; its empty name is
  // dropped, and start then passes the size and ends the loop.
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(u";,", start);
    if (end == std::u16string_view::npos) end = list.size();
    std::u16string_view name = list.substr(start, end - start);
    while (!name.empty() && (name.front() == u' ' || name.front() == u'\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == u' ' || name.back() == u'\t')) name.remove_suffix(1);
    if (!name.empty()) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

std::optional<std::vector<std::uint8_t>> rpReadLibraryFile(std::u16string_view libraryList, std::u16string_view name,
                                                           std::size_t limit) {
  const std::string entry = runtime::Utf16ToUtf8(name);
  if (!runtime::IsValidLibraryEntryName(entry)) return std::nullopt;
  std::vector<std::string> libraries;
  for (const std::u16string& library : rpSplitLibraryList(libraryList))
    libraries.push_back(runtime::Utf16ToUtf8(library));
  std::unique_ptr<runtime::ObjectLibrary> library = runtime::shLibFindEntry(libraries, entry);
  if (library == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[8192];
  bool fits = true;
  for (std::size_t got; fits && (got = runtime::shLibEntryRead(*library, buffer, sizeof buffer)) > 0;) {
    // Checked before appending, so the buffer never outgrows the limit; an entry of exactly that
    // size is accepted.
    fits = bytes.size() + got <= limit;
    if (fits) bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // Closed before the size verdict, so an oversized entry releases its library too.
  runtime::shLibClose(std::move(library));
  if (!fits) return std::nullopt;
  return bytes;
}

}  // namespace rp
