#pragma once
// The documents of a Recordpane's OLE objects in the "olestg" storage of a report file: one stream per object,
// "ole_<n>" for object n of the top-level Recordpane and "ole_<n>_<c>" for those of child object c, holding a
// 32-bit byte count and that many bytes. Object n is the n-th OLE object (from 1) in the order the bands are
// walked (background, headers, detail, summary, footer, group headers and trailers, foreground).

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/storage/storage.h"

namespace rp {

struct RPInstance;

// The stream name of object `number`; `child` kTopLevelObject for the top-level Recordpane.
std::u16string rpOleStreamName(std::int32_t number, std::uint16_t child);

// Writes a stream for every OLE object that holds a document. False when a stream cannot be made or written.
[[nodiscard]] bool rpSaveOleObjects(runtime::RPStorage& olestg, RPInstance& instance, std::uint16_t child);
// Gives every OLE object whose stream is there and whole the document it holds; a missing or damaged stream
// leaves its object as it was.
void rpLoadOleObjects(const runtime::RPStorage& olestg, RPInstance& instance, std::uint16_t child);

// The documents into the existing "olestg" of a report file, which is then committed. 0; -5 without a file name or
// an instance; -8 when the file cannot be opened, has no "olestg", or a stream or the file cannot be written.
[[nodiscard]] std::int16_t rpSaveOle(std::u16string_view path, RPInstance* instance);
// The documents of a report file's "olestg" into the instance's OLE objects; a missing file or storage does
// nothing.
void rpLoadDataOle(std::u16string_view path, RPInstance& instance);

}  // namespace rp
