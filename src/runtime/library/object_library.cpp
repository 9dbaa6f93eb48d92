/*
 * Keeps a library as a directory whose regular files are its entries, each with an optional
 * comment in a hidden file beside it. A library is opened first, and then one entry at a time is
 * opened through shLibEntryCreate, read or written, and closed. Writing goes through an AtomicFile
 * that shLibEntryClose commits, so its result tells whether the entry was stored. The calls for
 * information, comments and deletion work by name and need no open entry. In the calls that return
 * a status, 0 is success, -1 an invalid name or a failed close, -2 a failed file operation and -3
 * a state or mode that forbids the call.
 */
#include "runtime/library/object_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/files/text_encoding.h"

namespace rp::runtime {
namespace {

// Follows symbolic links, so a link to a directory counts as one. A path that cannot be examined
// counts as no directory.
bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The leading dot makes this a name that IsValidLibraryEntryName rejects, so comment files cannot
// be opened or listed as entries: "main" has its comment in ".main.comment".
std::string CommentPath(const ObjectLibrary& library, std::string_view name) {
  return library.Path() + "/." + std::string(name) + ".comment";
}

// A comment file that is missing or cannot be read gives an empty text, so callers cannot tell
// this from an entry without a comment.
std::u16string ReadComment(const ObjectLibrary& library, std::string_view name) {
  const auto bytes = ReadWholeFile(CommentPath(library, name));
  return bytes ? Utf8ToUtf16(*bytes) : std::u16string();
}

// The name must have been checked by the caller, as it goes straight into the path. Anything but a
// regular file gives false and leaves `info` untouched.
bool FillInfo(const ObjectLibrary& library, std::string_view name, LibraryEntryInfo& info) {
  struct stat st {};
  const std::string path = library.Path() + "/" + std::string(name);
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return false;
  }
  info.name = std::string(name);
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.modified = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
  info.comment = ReadComment(library, name);
  return true;
}

}  // namespace

// Names become part of a path, so a "/" or a leading dot is refused. The test for ".." covers the
// whole name and also refuses "a..b". A zero character would end the path early in the system
// calls.
bool IsValidLibraryEntryName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::unique_ptr<ObjectLibrary> shLibOpen(std::string_view path, LibraryMode mode) {
  std::string p(path);
  // Keeps the last character, so that "/" itself remains a path.
  while (p.size() > 1 && p.back() == '/') {
    p.pop_back();
  }
  if (p.empty()) {
    return nullptr;
  }
  if (!IsDirectory(p)) {
    // Only ReadWrite creates a missing directory, and only its last level: mkdir fails when the
    // parent does not exist.
    if (mode != LibraryMode::ReadWrite || ::mkdir(p.c_str(), 0777) != 0) {
      return nullptr;
    }
  }
  auto library = std::unique_ptr<ObjectLibrary>(new ObjectLibrary());
  library->path_ = std::move(p);
  library->mode_ = mode;
  return library;
}

std::unique_ptr<ObjectLibrary> shLibOpenFrom(const ObjectLibrary& /*context*/, std::string_view path) {
  return shLibOpen(path, LibraryMode::Read);
}

// The library returned already has the entry open for reading, so the caller reads at once and
// must not open it again. The order of `libraries` decides between equal names, and those that
// cannot be opened are passed over.
std::unique_ptr<ObjectLibrary> shLibFindEntry(const std::vector<std::string>& libraries, std::string_view name) {
  if (!IsValidLibraryEntryName(name)) {
    return nullptr;
  }
  for (const std::string& path : libraries) {
    auto library = shLibOpen(path, LibraryMode::Read);
    if (library && shLibEntryCreate(*library, name, LibraryMode::Read) == 0) {
      return library;
    }
  }
  return nullptr;
}

int shLibEntryCreate(ObjectLibrary& library, std::string_view name, LibraryMode mode) {
  if (!IsValidLibraryEntryName(name)) {
    return -1;
  }
  // Checked before either mode, since the reader and the writer are held by the library itself and
  // a second entry would displace the first.
  if (library.HasOpenEntry()) {
    return -3;
  }
  if (mode == LibraryMode::Read) {
    return shFileOpen(library.entryReader_, library.EntryPath(name)) ? 0 : -2;
  }
  if (library.mode_ != LibraryMode::ReadWrite) {
    return -3;
  }
  library.entryWriter_ = AtomicFile::Begin(library.EntryPath(name));
  return library.entryWriter_ ? 0 : -2;
}

std::size_t shLibEntryRead(ObjectLibrary& library, void* buffer, std::size_t size) {
  return shFileRead(library.entryReader_, buffer, size);
}

// Reports all or nothing: `size` when the write succeeded, 0 when it failed or no entry is open
// for writing.
std::size_t shLibEntryWrite(ObjectLibrary& library, const void* data, std::size_t size) {
  if (!library.entryWriter_) {
    return 0;
  }
  return library.entryWriter_->Write(std::string_view(static_cast<const char*>(data), size)) ? size : 0;
}

int shLibEntryClose(ObjectLibrary& library) {
  if (library.entryReader_.IsOpen()) {
    return shFileClose(library.entryReader_) ? 0 : -1;
  }
  if (!library.entryWriter_) {
    return -1;
  }
  const bool ok = library.entryWriter_->Commit();
  // The writer is dropped even when the commit failed, so the library can open another entry
  // afterwards.
  library.entryWriter_.reset();
  return ok ? 0 : -1;
}

int shLibEntryInfo(const ObjectLibrary& library, std::string_view name, LibraryEntryInfo& info) {
  if (!IsValidLibraryEntryName(name)) {
    return -1;
  }
  return FillInfo(library, name, info) ? 0 : -2;
}

int shLibEntrySetComment(ObjectLibrary& library, std::string_view name, std::u16string_view comment) {
  if (!IsValidLibraryEntryName(name)) {
    return -1;
  }
  if (library.Mode() != LibraryMode::ReadWrite) {
    return -3;
  }
  LibraryEntryInfo info;
  // Serves as the test that the entry exists, so that no comment is stored for a missing one.
  if (!FillInfo(library, name, info)) {
    return -2;
  }
  const std::string path = CommentPath(library, name);
  // An empty comment is kept as no file at all. Removing one that was never there is a success,
  // hence the test for ENOENT.
  if (comment.empty()) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : -2;
  }
  return WriteFileAtomically(path, Utf16ToUtf8(comment)) ? 0 : -2;
}

int shLibEntryDelete(ObjectLibrary& library, std::string_view name) {
  if (!IsValidLibraryEntryName(name)) {
    return -1;
  }
  if (library.Mode() != LibraryMode::ReadWrite) {
    return -3;
  }
  // The entry goes first, so a failure here leaves its comment in place. The comment must follow,
  // or a later entry of the same name would show it; the result of that removal does not affect
  // the status.
  if (!shDeleteFile(library.Path() + "/" + std::string(name))) {
    return -2;
  }
  ::unlink(CommentPath(library, name).c_str());
  return 0;
}

std::vector<LibraryEntryInfo> shLibEntries(const ObjectLibrary& library) {
  std::vector<LibraryEntryInfo> entries;
  std::error_code error;
  // If the directory cannot be opened, the iterator given `error` is at its end and the list stays
  // empty.
  for (const auto& item : std::filesystem::directory_iterator(library.Path(), error)) {
    const std::string name = item.path().filename().string();
    LibraryEntryInfo info;
    if (IsValidLibraryEntryName(name) && FillInfo(library, name, info)) {
      entries.push_back(std::move(info));
    }
  }
  // The directory yields its files in no particular order, so sorting by name gives callers a
  // stable list.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

// Takes over the library and destroys it. A null pointer has no effect.
void shLibClose(std::unique_ptr<ObjectLibrary> library) {
  library.reset();
}

}  // namespace rp::runtime
