#pragma once
// Cursors made from files: a cursor (.cur) or icon (.ico) file, an animated cursor (.ani, shown by its first
// frame), an X bitmap (.xbm) or a PNG. The format is told by the file's first bytes; nothing else is read.
//
// Nothing in a file is trusted: a file larger than kMaxFileBytes or an image wider or taller than kMaxSide is
// refused, and every chunk of an animated cursor is checked against what is left.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {

struct CursorImage {
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
  static constexpr int kMaxSide = 256;

  Size size;
  // The point of the image that the cursor position names: a cursor's own hot spot, an X bitmap's x_hot and
  // y_hot, the top-left corner of an icon or a PNG.
  Point hotSpot;
  std::vector<std::uint32_t> pixels;  // row-major, 0xAARRGGBB (not premultiplied), size.cx a row
};

// Null when the file cannot be read or is no cursor.
std::shared_ptr<const CursorImage> LoadCursorFile(const std::string& path);
std::shared_ptr<const CursorImage> LoadCursorBytes(const std::uint8_t* data, std::size_t size);

}  // namespace rp::platform
