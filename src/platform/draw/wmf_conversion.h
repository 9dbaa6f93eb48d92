#pragma once
// Windows metafiles, converted from the enhanced metafiles of the metafile target, and the placeable header that
// files of them begin with. docs/metafiles.md lists the records of both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/geometry.h"

namespace rp::platform {

// The Windows metafile (a memory metafile, its 16-bit records in the pixels of the enhanced one) that plays what
// `emf` holds. The enhanced metafile is read as outside input: nothing when it is not one that this layer writes
// (a wrong signature, a record that runs past the end). Coordinates beyond 16 bits are cut to them; text is written
// in code page 1252, a character it lacks as "?"; bitmaps lose their transparency over white.
std::optional<std::string> ConvertToWindowsMetafile(std::string_view emf);

// The frame of an enhanced metafile, in its units (0.01 mm), from its header; nothing when it has none.
std::optional<Rect> EnhancedMetafileFrame(std::string_view emf);

// The 22-byte placeable header of a Windows metafile file: its bounding box and units per inch, with its checksum.
std::string PlaceableHeader(const Rect& box, int unitsPerInch);

}  // namespace rp::platform
