#include "engine/files/compiled/library_entry.h"

#include <array>
#include <cstdint>
#include <memory>

#include "runtime/library/object_library.h"

namespace rp {

namespace {

constexpr std::size_t kLongestEntryName = 255;

// The whole entry, or nothing when it is missing or cannot be read to its end.
std::optional<std::string> ReadWholeEntry(runtime::ObjectLibrary& library, const std::string& name) {
  runtime::LibraryEntryInfo info;
  if (runtime::shLibEntryInfo(library, name, info) != 0) {
    return std::nullopt;
  }
  if (runtime::shLibEntryCreate(library, name, runtime::LibraryMode::Read) != 0) {
    return std::nullopt;
  }
  std::string bytes(info.size, '\0');
  const std::size_t got = bytes.empty() ? 0 : runtime::shLibEntryRead(library, bytes.data(), bytes.size());
  runtime::shLibEntryClose(library);
  if (got != bytes.size()) {
    return std::nullopt;
  }
  return bytes;
}

void PutLittle32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

}  // namespace

int rpWriteLibraryEntry(const std::vector<std::string>& blocks, std::string_view libraryPath,
                        std::string_view entryName) {
  std::unique_ptr<runtime::ObjectLibrary> library = runtime::shLibOpen(libraryPath, runtime::LibraryMode::ReadWrite);
  if (library == nullptr) {
    return 0;
  }
  if (runtime::shLibEntryCreate(*library, entryName, runtime::LibraryMode::ReadWrite) != 0) {
    runtime::shLibClose(std::move(library));
    return 0;
  }
  std::string head(kCompiledTag);
  head.push_back('\0');
  PutLittle32(head, static_cast<std::uint32_t>(blocks.size()));
  bool whole = runtime::shLibEntryWrite(*library, head.data(), head.size()) == head.size();
  std::string piece;
  for (std::size_t i = 0; whole && i < blocks.size(); ++i) {
    piece.clear();
    PutLittle32(piece, static_cast<std::uint32_t>(blocks[i].size()));
    piece.append(blocks[i]);
    whole = runtime::shLibEntryWrite(*library, piece.data(), piece.size()) == piece.size();
  }
  // A short write abandons the entry: closing the library without closing the entry keeps the old one whole.
  if (whole) {
    whole = runtime::shLibEntryClose(*library) == 0;
  }
  runtime::shLibClose(std::move(library));
  return whole ? 1 : 0;
}

std::optional<std::string> rpCompiledEntryName(std::string_view objectName) {
  if (objectName.empty()) {
    return std::nullopt;
  }
  std::string name(objectName);
  if (name.find('.') == std::string::npos) {
    name += ".rpo";
  }
  if (name.size() > kLongestEntryName) {
    return std::nullopt;
  }
  return name;
}

std::optional<std::string> rpCompanionEntryName(std::string_view objectName) {
  if (objectName.empty()) {
    return std::nullopt;
  }
  std::string name(objectName.substr(0, objectName.find('.')));
  name += ".bin";
  if (name.size() > kLongestEntryName) {
    return std::nullopt;
  }
  return name;
}

std::optional<RPLibraryEntry> rpReadLibraryEntry(const std::vector<std::string>& libraries,
                                                 std::string_view objectName) {
  const std::optional<std::string> entry = rpCompiledEntryName(objectName);
  const std::optional<std::string> companion = rpCompanionEntryName(objectName);
  if (!entry || !companion || !runtime::IsValidLibraryEntryName(*entry)) {
    return std::nullopt;
  }
  for (const std::string& path : libraries) {
    std::unique_ptr<runtime::ObjectLibrary> library = runtime::shLibOpen(path, runtime::LibraryMode::Read);
    if (library == nullptr) {
      continue;
    }
    runtime::LibraryEntryInfo info;
    if (runtime::shLibEntryInfo(*library, *entry, info) != 0) {
      runtime::shLibClose(std::move(library));
      continue;
    }
    std::optional<std::string> bytes = ReadWholeEntry(*library, *entry);
    if (!bytes) {
      runtime::shLibClose(std::move(library));
      return std::nullopt;
    }
    RPLibraryEntry found;
    found.library = path;
    if (runtime::shLibEntryInfo(*library, *companion, info) == 0) {
      std::optional<std::string> data = ReadWholeEntry(*library, *companion);
      if (!data) {
        runtime::shLibClose(std::move(library));
        return std::nullopt;
      }
      found.companion = std::move(*data);
    }
    runtime::shLibClose(std::move(library));
    std::optional<RPCompiledBlocks> blocks = rpReadCompiledBlocks(*bytes);
    if (!blocks) {
      return std::nullopt;
    }
    found.blocks = std::move(*blocks);
    return found;
  }
  return std::nullopt;
}

}  // namespace rp
