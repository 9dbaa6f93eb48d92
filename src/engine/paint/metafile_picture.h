#pragma once
// Pictures of the whole Recordpane, every row and every band, as metafiles: the enhanced metafile that the save
// types and the renderers use, and the Windows metafile of the clipboard's picture.

#include <cstdint>
#include <optional>
#include <string>

namespace rp {

struct RPInstance;

// A picture and its size in screen pixels.
struct RPMetafileBits {
  std::string bytes;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The size of a picture too large to be made, in screen pixels.
struct RPMetafileSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// The largest side of a picture, in pixels.
inline constexpr std::int32_t kMaxMetafileSide = 32767;

// The enhanced metafile of the instance, `width` x `height` pixels (both nonzero), else as wide as the report plus
// 8 and as high as its bands and rows (or as a size-to-display graph). Nothing without a presentation object, or
// when the larger side exceeds 32767 pixels (then `tooLarge`, when given, holds the size). The instance is as it
// was afterwards, except that a composite Recordpane keeps the report width it was given.
std::optional<RPMetafileBits> rpEnhancedMetaFile(RPInstance& instance, std::int32_t width, std::int32_t height,
                                                 RPMetafileSize* tooLarge = nullptr);
// The same picture as a Windows metafile in the anisotropic mapping mode, its window extent the picture's size.
std::optional<RPMetafileBits> rpWindowsMetaFile(RPInstance& instance, std::int32_t width, std::int32_t height);

}  // namespace rp
