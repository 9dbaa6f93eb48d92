/*
 * Turns the bytes of a cursor, icon, PNG or X bitmap into one CursorImage. LoadCursorFile reads a
 * file into a buffer and hands it to LoadCursorBytes, which picks a decoder by the leading bytes.
 * An animated cursor is first cut down to the bytes of one frame, which then pass through
 * LoadCursorBytes again. The rest goes to Decode, which runs a gdk-pixbuf loader of the chosen
 * format and repacks its rows as 0xAARRGGBB. A step that fails gives null, so callers get a
 * complete image or none.
 */
#include "platform/draw/cursor_file.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace rp::platform {
namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, std::string_view magic) {
  return size >= magic.size() && std::memcmp(data, magic.data(), magic.size()) == 0;
}

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The first frame of an animated cursor: the first "icon" chunk of its "fram" list, a cursor file of its own.
// Answers {nullptr, 0} when the chunks do not hold one within the data.
std::pair<const std::uint8_t*, std::size_t> FirstAnimatedFrame(const std::uint8_t* data, std::size_t size) {
  // Steps through chunks of a four-byte id, a little-endian length and a body padded to an even
  // size. A body of 5 bytes takes 8 + 5 + 1 = 14. The walk stops with true as soon as `visit`
  // answers true.
  auto walk = [](const std::uint8_t* at, std::size_t left, auto&& visit) -> bool {
    while (left >= 8) {
      const std::uint32_t length = Le32(at + 4);
      // `left` is at least 8 here, so the subtraction cannot wrap, and `visit` only sees bodies
      // that lie wholly within the data.
      if (length > left - 8) return false;
      if (visit(at, at + 8, std::size_t{length})) return true;
      const std::size_t step = 8 + std::size_t{length} + (length & 1);
      // Also ends the walk when the last chunk lacks its pad byte, and keeps `left` from wrapping
      // below zero.
      if (step >= left) return false;
      at += step;
      left -= step;
    }
    return false;
  };
  std::pair<const std::uint8_t*, std::size_t> frame{nullptr, 0};
  // Skips "RIFF", the size and "ACON". The caller has checked that there are at least 12 bytes, so
  // `size - 12` cannot wrap.
  walk(data + 12, size - 12, [&](const std::uint8_t* chunk, const std::uint8_t* body, std::size_t length) {
    // A list's body starts with its four-byte type. The length test comes first so that neither
    // the compare nor `length - 4` below runs past a shorter body.
    if (std::memcmp(chunk, "LIST", 4) != 0 || length < 4 || std::memcmp(body, "fram", 4) != 0) return false;
    return walk(body + 4, length - 4, [&](const std::uint8_t* inner, const std::uint8_t* icon, std::size_t n) {
      if (std::memcmp(inner, "icon", 4) != 0) return false;
      frame = {icon, n};
      return true;
    });
  });
  return frame;
}

struct SizeCheck {
  bool refused = false;
};

// Called by the loader once it knows the dimensions. The flag is what makes Decode give up,
// whatever the loader does after this.
void OnSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  if (width <= 0 || height <= 0 || width > CursorImage::kMaxSide || height > CursorImage::kMaxSide) {
    static_cast<SizeCheck*>(data)->refused = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
}

// None for a missing option, for text without a leading number and for values outside 0 to
// kMaxSide.
std::optional<int> IntOption(GdkPixbuf* pixbuf, const char* key) {
  const gchar* text = gdk_pixbuf_get_option(pixbuf, key);
  if (text == nullptr) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || value < 0 || value > CursorImage::kMaxSide) return std::nullopt;
  return static_cast<int>(value);
}

std::shared_ptr<const CursorImage> Decode(const std::uint8_t* data, std::size_t size, const char* format,
                                          Point fallbackHotSpot) {
  GError* error = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(format, &error);
  if (loader == nullptr) {
    if (error != nullptr) g_error_free(error);
    return nullptr;
  }
  // The pixbuf taken below belongs to the loader, so this owner must live until the pixels are
  // copied. It also releases the loader on the early returns.
  std::unique_ptr<GdkPixbufLoader, void (*)(GdkPixbufLoader*)> owner(loader,
                                                                     [](GdkPixbufLoader* l) { g_object_unref(l); });
  SizeCheck check;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &check);
  const bool written = gdk_pixbuf_loader_write(loader, data, size, nullptr);
  // Closed in a statement of its own because a loader must be closed even after a failed write;
  // joining the two calls with && would skip it.
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pixbuf = written && closed && !check.refused ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf == nullptr || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) return nullptr;
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  // The copy loop reads in[3] when there is alpha and in[2] otherwise, so fewer channels would run
  // into the next pixel.
  if (channels < (alpha ? 4 : 3)) return nullptr;
  auto image = std::make_shared<CursorImage>();
  image->size = {gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf)};
  const std::optional<int> hotX = IntOption(pixbuf, "x_hot"), hotY = IntOption(pixbuf, "y_hot");
  image->hotSpot = hotX && hotY ? Point{*hotX, *hotY} : fallbackHotSpot;
  // Both coordinates fall back together: in a 32 x 32 image, {32, 5} becomes {0, 0}.
  if (image->hotSpot.x >= image->size.cx || image->hotSpot.y >= image->size.cy) image->hotSpot = {0, 0};
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  image->pixels.reserve(static_cast<std::size_t>(image->size.cx) * static_cast<std::size_t>(image->size.cy));
  for (int y = 0; y < image->size.cy; ++y) {
    // Rows are found by the stride, which may be larger than width times channels.
    const guint8* in = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < image->size.cx; ++x, in += channels) {
      const std::uint32_t a = alpha ? in[3] : 255;
      image->pixels.push_back(a << 24 | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2]);
    }
  }
  return image;
}

}  // namespace

std::shared_ptr<const CursorImage> LoadCursorBytes(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0 || size > CursorImage::kMaxFileBytes) return nullptr;
  // The length is given because the magic contains zero bytes, at which a plain literal would end.
  if (StartsWith(data, size, std::string_view("\0\0\2\0", 4))) {
    // A cursor directory: the first entry's planes and bit count words hold its hot spot.
    const Point hotSpot = size >= 22 ? Point{data[10] | data[11] << 8, data[12] | data[13] << 8} : Point{0, 0};
    return Decode(data, size, "ico", hotSpot);
  }
  if (StartsWith(data, size, std::string_view("\0\0\1\0", 4))) return Decode(data, size, "ico", {0, 0});
  if (StartsWith(data, size, "\x89PNG\r\n\x1a\n")) return Decode(data, size, "png", {0, 0});
  if (StartsWith(data, size, "#define")) return Decode(data, size, "xbm", {0, 0});
  if (size >= 12 && StartsWith(data, size, "RIFF") && std::memcmp(data + 8, "ACON", 4) == 0) {
    const auto [frame, length] = FirstAnimatedFrame(data, size);
    // A frame is a cursor or an icon, never another animation.
    if (frame == nullptr || StartsWith(frame, length, "RIFF")) return nullptr;
    // This goes one level deep at most, since a frame that starts with "RIFF" has been turned
    // away.
    return LoadCursorBytes(frame, length);
  }
  return nullptr;
}

std::shared_ptr<const CursorImage> LoadCursorFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return nullptr;
  // The one byte beyond the limit lets the read itself reveal a file that is too long.
  std::vector<std::uint8_t> bytes(CursorImage::kMaxFileBytes + 1);
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get()) || read > CursorImage::kMaxFileBytes) return nullptr;
  return LoadCursorBytes(bytes.data(), read);
}

}  // namespace rp::platform
