#pragma once
// Image lists: pictures of one size kept in a row, each drawn with a colour that stands for its transparent pixels
// (the mask). List views draw their items' icons from one.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/device_context.h"

namespace rp::platform {

class ImageList {
 public:
  // The list of `width` x `height` pictures; nothing for a size of 0 or beyond 256. It holds any number of pictures,
  // or, with a room, `initial` pictures and `grow` more each time it is full (a grow of 0: it stays at `initial`).
  static std::unique_ptr<ImageList> Create(int width, int height);
  static std::unique_ptr<ImageList> Create(int width, int height, int initial, int grow);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }

  // Adds a copy of the picture's top-left width x height pixels, `transparent` the colour of its see-through
  // pixels (kNoColour: none); answers its index, or -1 when the picture is too small or the list is full and may
  // not grow.
  int Add(const DeviceContext& picture, Colour transparent);
  // Draws picture `index` with its top-left at `at`; a selected one is shaded with the highlight colour. Answers
  // false for an index out of range.
  bool Draw(int index, DeviceContext& dc, Point at, bool selected) const;
  void Clear() { images_.clear(); }

 private:
  ImageList(int width, int height) : width_(width), height_(height) {}
  struct Image {
    std::unique_ptr<DeviceContext> pixels;
    Colour transparent = kNoColour;
  };
  int width_;
  int height_;
  int capacity_ = -1;  // -1: no limit
  int grow_ = 0;
  std::vector<Image> images_;
};

}  // namespace rp::platform
