/*
 * Turns encoded image bytes into premultiplied Cairo surfaces, one for each frame, and answers
 * questions about them. LoadFile gathers the bytes and hands them to LoadBytes, which picks a
 * gdk-pixbuf loader by signature, counts the images of a GIF, and lets a size callback veto the
 * decoding. The decoded pixbufs pass through SurfaceOf into an Impl, which owns the surfaces from
 * then on. A Picture is made only when at least one frame came out, so the accessors can rely on
 * frame 0.
 */
#include "platform/draw/picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/draw/picture_impl.h"
#include "platform/draw/raster_ops.h"

namespace rp::platform {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The length is passed rather than measured because several signatures hold zero bytes, at which
// strlen would stop. The size is compared first, so memcmp does not read past a short buffer.
bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

std::optional<PictureFormat> Sniff(const std::uint8_t* data, std::size_t size) {
  if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
  if (StartsWith(data, size, "\xff\xd8\xff", 3)) return PictureFormat::Jpeg;
  if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) return PictureFormat::Gif;
  if (StartsWith(data, size, "BM", 2)) return PictureFormat::Bmp;
  if (StartsWith(data, size, "\0\0\1\0", 4)) return PictureFormat::Ico;
  if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4)) return PictureFormat::Tiff;
  return std::nullopt;
}

// These are gdk-pixbuf's own names for its loaders, so each must match the library's spelling. The
// return after the switch is reached only by a value outside the enumeration.
const char* LoaderName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "png";
    case PictureFormat::Jpeg:
      return "jpeg";
    case PictureFormat::Bmp:
      return "bmp";
    case PictureFormat::Gif:
      return "gif";
    case PictureFormat::Ico:
      return "ico";
    case PictureFormat::Tiff:
      return "tiff";
  }
  return "png";
}

// Counts the images of a GIF by walking its blocks, every length checked against what is left. Answers -1 for a
// stream that is cut short or malformed before its first image.
int CountGifImages(const std::uint8_t* data, std::size_t size) {
  // Thirteen bytes are the six of the signature and the seven of the logical screen descriptor,
  // whose flags lie at offset 10.
  if (size < 13) return -1;
  std::size_t at = 13;
  // Bit 7 says that a table follows and the low three bits give its size, three bytes a colour:
  // flags 0x80 give 3 * 2 = 6 bytes, 0x87 give 3 * 256 = 768, and 0x07 give 0.
  auto colourTable = [](std::uint8_t flags) -> std::size_t {
    return (flags & 0x80) ? 3 * (std::size_t{1} << ((flags & 7) + 1)) : 0;
  };
  // This may carry `at` past the end of a short stream; the loop below is then not entered and the
  // answer is -1.
  at += colourTable(data[10]);
  // Steps `at` over a chain of sub-blocks, each a length byte and that many bytes, up to the zero
  // length that closes the chain. Answers false when the data runs out first. `at` stays at or
  // below `size` throughout, so the unsigned `size - at` cannot wrap.
  auto skipSubBlocks = [&]() -> bool {
    while (at < size) {
      const std::uint8_t n = data[at++];
      if (n == 0) return true;
      if (size - at < n) return false;
      at += n;
    }
    return false;
  };
  int images = 0;
  while (at < size) {
    const std::uint8_t block = data[at++];
    if (block == 0x3B) break;
    if (block == 0x21) {
      if (at >= size) break;
      ++at;  // label
      if (!skipSubBlocks()) break;
    } else if (block == 0x2C) {
      // Nine descriptor bytes follow the separator, with the flags last, and at least the LZW code
      // size must come after them: hence ten.
      if (size - at < 10) break;
      const std::uint8_t flags = data[at + 8];
      at += 9;
      const std::size_t table = colourTable(flags);
      if (size - at < table + 1) break;
      at += table + 1;  // the table and the LZW code size
      ++images;
      // The image is counted before its data is skipped, so one whose data is cut short still
      // counts. The walk stops at kMaxFrames + 1, which is enough for LoadBytes to see that the
      // limit is passed.
      if (images > Picture::kMaxFrames || !skipSubBlocks()) break;
    } else {
      break;
    }
  }
  return images == 0 ? -1 : images;
}

// Carries the verdict of the size callback back to LoadBytes, since the signal handler has no
// return value to give it.
struct SizeCheck {
  bool refused = false;
};

// Runs inside the loader's write or close, once the header has told the dimensions. Both sides may
// pass while the area does not: 16384 x 2441 is 39,993,344 pixels and goes on, 16384 x 2442 is
// 40,009,728 and is refused.
void OnSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* check = static_cast<SizeCheck*>(data);
  if (width <= 0 || height <= 0 || width > Picture::kMaxSide || height > Picture::kMaxSide ||
      static_cast<std::int64_t>(width) * height > Picture::kMaxPixels) {
    check->refused = true;
    // A size of zero makes the format's loader stop before it allocates any pixels.
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
}

// A pixbuf's pixels as a premultiplied ARGB32 surface; pixels of the key colour become transparent.
cairo_surface_t* SurfaceOf(GdkPixbuf* pixbuf, const std::optional<Colour>& key) {
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < (alpha ? 4 : 3)) return nullptr;
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo reports failure through an error surface, not a null pointer, so the status has to be
  // asked before the data is touched.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  unsigned char* out = cairo_image_surface_get_data(surface);
  const int outStride = cairo_image_surface_get_stride(surface);
  // A Colour keeps red in its low byte, while the comparison below builds 0x00RRGGBB, so the key
  // is swapped once here: red, 0x0000FF, becomes 0xFF0000.
  const std::uint32_t keyPixel = key ? ToPixel(*key & 0xFFFFFF) : 0;
  for (int y = 0; y < h; ++y) {
    const guint8* in = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outStride);
    for (int x = 0; x < w; ++x, in += channels) {
      std::uint32_t r = in[0], g = in[1], b = in[2], a = alpha ? in[3] : 255;
      // The key is compared with the source colour, before the channels are scaled by alpha. An
      // alpha of 0 then makes the scaling zero the channels too, as a premultiplied pixel
      // requires.
      if (key && ((r << 16) | (g << 8) | b) == keyPixel) a = 0;
      r = r * a / 255;
      g = g * a / 255;
      b = b * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Cairo must be told that the pixels were written behind its back, or it may go on using what it
  // cached.
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

Picture::Picture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Picture::~Picture() = default;

std::shared_ptr<const Picture> Picture::LoadFile(const std::string& path, const PictureLoadOptions& options,
                                                 std::string* error) {
  // The deleter closes the file on every return below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    SetError(error, "the file cannot be opened");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    // The limit is checked before the chunk is appended, so the buffer never holds more than
    // kMaxFileBytes, even if the file grows while it is read.
    if (bytes.size() + n > kMaxFileBytes) {
      SetError(error, "the file is too large for a picture");
      return nullptr;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  // A read of zero bytes means either the end or an error, and only ferror tells them apart;
  // without it a half-read file would go on to the decoder.
  if (std::ferror(file.get())) {
    SetError(error, "the file cannot be read");
    return nullptr;
  }
  return LoadBytes(bytes.data(), bytes.size(), options, error);
}

std::shared_ptr<const Picture> Picture::LoadBytes(const std::uint8_t* data, std::size_t size,
                                                  const PictureLoadOptions& options, std::string* error) {
  if (!data || size == 0 || size > kMaxFileBytes) {
    SetError(error, "no picture data");
    return nullptr;
  }
  const auto format = Sniff(data, size);
  if (!format) {
    SetError(error, "not a picture format that is read");
    return nullptr;
  }
  // Other formats keep the count of 1, which sends them to the still-image branch below.
  int gifImages = 1;
  if (*format == PictureFormat::Gif) {
    gifImages = CountGifImages(data, size);
    if (gifImages < 1 || gifImages > kMaxFrames) {
      SetError(error, "the GIF stream is malformed or has too many frames");
      return nullptr;
    }
  }
  GError* gerror = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(LoaderName(*format), &gerror);
  if (!loader) {
    SetError(error, gerror ? gerror->message : "no loader for the format");
    if (gerror) g_error_free(gerror);
    return nullptr;
  }
  // The animation and pixbuf fetched from the loader below are borrowed from it, so the loader has
  // to live until their pixels are copied.
  std::unique_ptr<GdkPixbufLoader, void (*)(GdkPixbufLoader*)> owner(loader,
                                                                     [](GdkPixbufLoader* l) { g_object_unref(l); });
  SizeCheck check;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &check);
  const bool written = gdk_pixbuf_loader_write(loader, data, size, &gerror);
  // The loader is closed in any case; its error counts only when the data went in.
  const bool closed = gdk_pixbuf_loader_close(loader, written ? &gerror : nullptr);
  // The refusal is tested by itself and named first, so that it does not depend on how the loader
  // reports a size of zero. The message is copied into a string before the GError is freed.
  if (!written || !closed || check.refused) {
    SetError(error, check.refused ? "the picture's size is out of bounds"
                                  : (gerror ? gerror->message : "the picture cannot be decoded"));
    if (gerror) g_error_free(gerror);
    return nullptr;
  }

  auto impl = std::make_unique<Impl>();
  impl->format = *format;
  GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader);
  if (animation && !gdk_pixbuf_animation_is_static_image(animation) && gifImages > 1) {
    // Walk the animation by its own delays, one step a frame, for as many frames as the stream holds.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal time{0, 0};
    GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &time);
    for (int i = 0; i < gifImages; ++i) {
      GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(iter);
      const int delay = gdk_pixbuf_animation_iter_get_delay_time(iter);
      // The pixbuf belongs to the iterator and may change when it advances, so its pixels are
      // copied first. If a copy fails, the frames gathered so far are kept.
      cairo_surface_t* surface = frame ? SurfaceOf(frame, options.transparentColour) : nullptr;
      if (!surface) break;
      impl->frames.push_back({surface, std::max(delay, 0)});
      // A negative delay means that the frame stays for good; it is stored as 0 and ends the walk.
      if (delay < 0) break;
      // Milliseconds to microseconds: a delay of 100 moves the clock by 100,000.
      g_time_val_add(&time, static_cast<glong>(delay) * 1000);
      gdk_pixbuf_animation_iter_advance(iter, &time);
    }
    g_object_unref(iter);
    G_GNUC_END_IGNORE_DEPRECATIONS
  } else {
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) {
      if (cairo_surface_t* surface = SurfaceOf(pixbuf, options.transparentColour)) {
        impl->frames.push_back({surface, 0});
      }
    }
  }
  if (impl->frames.empty()) {
    SetError(error, "the picture holds no image");
    return nullptr;
  }
  // An animation may have ended after one frame with a delay recorded; a still picture reports 0.
  if (impl->frames.size() == 1) impl->frames[0].delay = 0;
  impl->size = {cairo_image_surface_get_width(impl->frames[0].surface),
                cairo_image_surface_get_height(impl->frames[0].surface)};
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<const Picture>(new Picture(std::move(impl)));
}

PictureFormat Picture::Format() const {
  return impl_->format;
}
Size Picture::SourceSize() const {
  return impl_->size;
}
int Picture::FrameCount() const {
  return static_cast<int>(impl_->frames.size());
}
// Numbers outside the range answer 0 here and do not wrap, unlike those given to Impl::Frame.
int Picture::FrameDelay(int frame) const {
  if (frame < 0 || frame >= FrameCount()) return 0;
  return impl_->frames[static_cast<size_t>(frame)].delay;
}

Colour Picture::PixelAt(int frame, Point p) const {
  if (frame < 0 || frame >= FrameCount()) return kNoColour;
  cairo_surface_t* s = impl_->frames[static_cast<size_t>(frame)].surface;
  if (p.x < 0 || p.y < 0 || p.x >= cairo_image_surface_get_width(s) || p.y >= cairo_image_surface_get_height(s)) {
    return kNoColour;
  }
  const auto* row = reinterpret_cast<const std::uint32_t*>(
      cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(p.y) * cairo_image_surface_get_stride(s));
  const std::uint32_t px = row[p.x];
  const std::uint32_t a = px >> 24;
  if (a < 128) return kNoColour;
  // Undoes the premultiplication, rounding to nearest. SurfaceOf truncates, so a translucent
  // channel may come back slightly lower: 200 at alpha 128 is stored as 100 and read as 199.
  // Opaque pixels come back exactly.
  auto unpremultiply = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return Rgb(static_cast<int>(unpremultiply((px >> 16) & 0xFF)), static_cast<int>(unpremultiply((px >> 8) & 0xFF)),
             static_cast<int>(unpremultiply(px & 0xFF)));
}

}  // namespace rp::platform
