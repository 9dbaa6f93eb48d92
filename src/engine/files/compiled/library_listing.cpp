/*
 * Builds two text lists of a library's entries, in the order the library reports them. Both public
 * functions drive one shared walk, which opens the library for reading, hands each entry to a
 * callback and closes it again; the callback filters by extension and appends to a string it
 * captures by reference. The walk's result keeps apart a library that did not open (no value) and
 * one without matching entries (an empty string).
 */
#include "engine/files/compiled/library_listing.h"

#include <ctime>
#include <memory>

#include "runtime/library/object_library.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// A name of at least one character before the extension.
bool HasExtension(std::string_view name, std::string_view extension) {
  // The match is case-sensitive: "A.RPO" does not count as ".rpo".
  return name.size() > extension.size() && name.ends_with(extension);
}

std::u16string LocalTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return runtime::shWiden(text);
}

template <class Visit>
bool ForEachEntry(std::string_view path, Visit visit) {
  std::unique_ptr<runtime::ObjectLibrary> library = runtime::shLibOpen(path, runtime::LibraryMode::Read);
  if (library == nullptr) return false;
  for (const runtime::LibraryEntryInfo& entry : runtime::shLibEntries(*library)) visit(entry);
  runtime::shLibClose(std::move(library));
  return true;
}

}  // namespace

std::optional<std::u16string> rpLibraryEntryNames(std::string_view library) {
  std::u16string names;
  bool first = true;
  const bool opened = ForEachEntry(library, [&](const runtime::LibraryEntryInfo& entry) {
    if (!HasExtension(entry.name, ".rpo")) return;
    if (!first) names += u'\t';
    first = false;
    // The 4 is the length of ".rpo": "order.rpo" gives "order".
    names += runtime::shWiden(std::string_view(entry.name).substr(0, entry.name.size() - 4));
  });
  return opened ? std::optional(names) : std::nullopt;
}

std::optional<std::u16string> rpLibraryEntryDetails(std::string_view library) {
  // Only the suffix test uses the trimmed name: "x.kfl//" is tested as "x.kfl", while the library
  // is opened by the name as given.
  std::string_view directory = library;
  while (directory.size() > 1 && directory.ends_with('/')) directory.remove_suffix(1);
  const std::string_view extension = runtime::shEndsWithKeyword(directory, ".kfl") ? ".rps" : ".rpo";
  std::u16string details;
  bool first = true;
  const bool opened = ForEachEntry(library, [&](const runtime::LibraryEntryInfo& entry) {
    if (!HasExtension(entry.name, extension)) return;
    if (!first) details += u"\r\n";
    first = false;
    // Both possible extensions have four characters, so one cut fits either.
    details += runtime::shWiden(std::string_view(entry.name).substr(0, entry.name.size() - 4));
    details += u'\t';
    details += LocalTime(entry.modified);
    details += u'\t';
    // A tab or line end left in the comment would read as a field or line separator.
    for (char16_t c : entry.comment) details += c == u'\r' || c == u'\n' || c == u'\t' ? u' ' : c;
  });
  return opened ? std::optional(details) : std::nullopt;
}

}  // namespace rp
