/*
 * Makes picture lists and draws from them: Add copies each picture into a raster of its own, so
 * the source may change or go afterwards, and Draw blits that copy, leaving out the pixels of its
 * transparent colour. Create refuses bad sizes with a null result, which callers must test before
 * use.
 */
#include "platform/controls/image_list.h"

#include <algorithm>

#include "platform/window/system_metrics.h"

namespace rp::platform {

std::unique_ptr<ImageList> ImageList::Create(int width, int height) {
  if (width <= 0 || height <= 0 || width > 256 || height > 256) {
    return nullptr;
  }
  return std::unique_ptr<ImageList>(new ImageList(width, height));
}

std::unique_ptr<ImageList> ImageList::Create(int width, int height, int initial, int grow) {
  auto list = Create(width, height);
  if (list) {
    list->capacity_ = std::max(initial, 0);
    list->grow_ = std::max(grow, 0);
  }
  return list;
}

int ImageList::Add(const DeviceContext& picture, Colour transparent) {
  const Size size = picture.DeviceSize();
  if (size.cx < width_ || size.cy < height_) {
    return -1;
  }
  // A list of 4 with a grow of 2 takes its fifth picture by raising capacity_ to 6. The negative
  // capacity_ of the shorter Create skips this test.
  if (capacity_ >= 0 && Count() >= capacity_) {
    if (grow_ == 0) {
      return -1;
    }
    capacity_ += grow_;
  }
  Image image{DeviceContext::CreateRaster(width_, height_), transparent};
  if (!image.pixels) {
    return -1;
  }
  image.pixels->BitBlt({0, 0, width_, height_}, picture, {0, 0});
  images_.push_back(std::move(image));
  return Count() - 1;
}

bool ImageList::Draw(int index, DeviceContext& dc, Point at, bool selected) const {
  if (index < 0 || index >= Count()) {
    return false;
  }
  const Image& image = images_[static_cast<std::size_t>(index)];
  const Rect target{at.x, at.y, at.x + width_, at.y + height_};
  if (image.transparent == kNoColour) {
    dc.BitBlt(target, *image.pixels, {0, 0});
  } else {
    dc.TransparentBlt(target, *image.pixels, {0, 0, width_, height_}, image.transparent);
  }
  if (selected) {
    // Every other pixel of the picture takes the highlight colour, as a 50% shade.
    const Colour highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (int y = 0; y < height_; ++y) {
      // Starting at y & 1 makes a checkerboard: x = 0, 2, 4 on even rows and 1, 3, 5 on odd ones.
      for (int x = (y & 1); x < width_; x += 2) {
        if (image.pixels->GetPixel({x, y}) != image.transparent) {
          dc.SetPixel({at.x + x, at.y + y}, highlight);
        }
      }
    }
  }
  return true;
}

}  // namespace rp::platform
