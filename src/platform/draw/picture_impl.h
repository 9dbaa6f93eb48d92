#pragma once
// The inside of a picture: its frames as Cairo surfaces, for the device contexts of this layer.

#include <cairo.h>

#include <vector>

#include "platform/draw/picture.h"

namespace rp::platform {

struct PictureFrame {
  cairo_surface_t* surface = nullptr;  // owned; ARGB32, premultiplied, the source size
  int delay = 0;                       // milliseconds
};

struct Picture::Impl {
  PictureFormat format = PictureFormat::Png;
  Size size;
  std::vector<PictureFrame> frames;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    for (PictureFrame& f : frames) cairo_surface_destroy(f.surface);
  }
  // The frame to draw: frame numbers wrap, so an animation may be driven by a counter.
  const PictureFrame* Frame(int frame) const {
    if (frames.empty()) return nullptr;
    const int n = static_cast<int>(frames.size());
    return &frames[static_cast<size_t>(((frame % n) + n) % n)];
  }
};

}  // namespace rp::platform
