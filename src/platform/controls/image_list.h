#pragma once
// An image list: images of one size, kept in order, each with the pixels that are drawn and those that are left
// clear. List views show their items' images from one.

#include <memory>
#include <vector>

#include "platform/draw/device_context.h"

namespace rp::platform {

class ImageList {
 public:
  // Room for `initial` images of width x height; `grow` more each time it is full (0: it stays at `initial`).
  ImageList(int width, int height, int initial, int grow);

  Size ImageSize() const { return {width_, height_}; }
  int Count() const { return static_cast<int>(images_.size()); }
  // Adds a copy of the top-left image of `icon`, every pixel of `clearColour` left clear. Answers its index, or -1
  // when the list is full and may not grow, or `icon` is smaller than the list's images.
  int AddIcon(const DeviceContext& icon, Colour clearColour);
  // Draws image `index` with its top-left corner at `at`, the clear pixels left as they are; false for an index
  // outside the list.
  bool Draw(DeviceContext& dc, int index, Point at) const;

 private:
  struct Image {
    std::vector<Colour> pixels;  // row-major, width x height
    std::vector<bool> drawn;
  };
  int width_ = 0, height_ = 0, capacity_ = 0, grow_ = 0;
  std::vector<Image> images_;
};

}  // namespace rp::platform
