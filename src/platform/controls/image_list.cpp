#include "platform/controls/image_list.h"

#include <algorithm>

namespace rp::platform {

ImageList::ImageList(int width, int height, int initial, int grow)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      capacity_(std::max(initial, 0)),
      grow_(std::max(grow, 0)) {}

int ImageList::AddIcon(const DeviceContext& icon, Colour clearColour) {
  const Size size = icon.DeviceSize();
  if (size.cx < width_ || size.cy < height_) return -1;
  if (Count() >= capacity_) {
    if (grow_ == 0) return -1;
    capacity_ += grow_;
  }
  const std::vector<std::uint32_t> source = icon.Pixels();
  Image image;
  image.pixels.reserve(static_cast<std::size_t>(width_) * height_);
  image.drawn.reserve(image.pixels.capacity());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Raster pixels are 0x00RRGGBB; colours 0x00BBGGRR.
      const std::uint32_t p = source[static_cast<std::size_t>(y) * size.cx + x];
      const Colour colour =
          Rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
      image.pixels.push_back(colour);
      image.drawn.push_back(colour != clearColour);
    }
  }
  images_.push_back(std::move(image));
  return Count() - 1;
}

bool ImageList::Draw(DeviceContext& dc, int index, Point at) const {
  if (index < 0 || index >= Count()) return false;
  const Image& image = images_[static_cast<std::size_t>(index)];
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
      if (image.drawn[i]) dc.SetPixel({at.x + x, at.y + y}, image.pixels[i]);
    }
  }
  return true;
}

}  // namespace rp::platform
