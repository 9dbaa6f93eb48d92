#pragma once
// A picture loaded from a PNG, JPEG, BMP, GIF (with its animation), ICO or TIFF file. It keeps its frames at their
// source resolution and is scaled when drawn (DeviceContext::DrawPicture), so one picture serves every size.
//
// Nothing in a file is trusted: the format is told by the file's first bytes (any other format is refused), and
// a file larger than kMaxFileBytes, a frame wider or taller than kMaxSide or holding more than kMaxPixels, or more
// than kMaxFrames frames is refused before its pixels are decoded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {

enum class PictureFormat { Png, Jpeg, Bmp, Gif, Ico, Tiff };

struct PictureLoadOptions {
  // Pixels of exactly this colour become transparent.
  std::optional<Colour> transparentColour;
};

class Picture {
 public:
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = 40'000'000;
  static constexpr int kMaxFrames = 1000;

  // Answers the picture, or null with a reason in `error` when given.
  static std::shared_ptr<const Picture> LoadFile(const std::string& path, const PictureLoadOptions& options = {},
                                                 std::string* error = nullptr);
  static std::shared_ptr<const Picture> LoadBytes(const std::uint8_t* data, std::size_t size,
                                                  const PictureLoadOptions& options = {}, std::string* error = nullptr);

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  PictureFormat Format() const;
  Size SourceSize() const;
  int FrameCount() const;
  bool IsAnimated() const { return FrameCount() > 1; }
  // How long the frame stays before the next one, in milliseconds; 0 for a still picture or the last frame of an
  // animation that does not loop on.
  int FrameDelay(int frame) const;
  // The colour of a source pixel of a frame, or kNoColour where it is transparent (alpha below half) or outside.
  Colour PixelAt(int frame, Point p) const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  explicit Picture(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rp::platform
