// The metafile target of the device context: its factory, the state its records draw with, and the end of the
// picture. The drawing calls themselves hand their shapes to the writer where they are drawn on other targets.

#include <algorithm>
#include <utility>

#include "platform/draw/device_context.h"
#include "platform/draw/device_context_impl.h"
#include "platform/draw/raster_ops.h"
#include "platform/draw/system_colour.h"

namespace rp::platform {
namespace {

// Longest side, in pixels, that still gets a writer; 32767 passes and 32768 does not.
constexpr int kMaxMetafileSide = 32767;

}  // namespace

// A size outside 1 to kMaxMetafileSide still gives a context, but one without a writer. Callers
// see the failure when FinishMetafile returns nullopt.
std::unique_ptr<DeviceContext> DeviceContext::CreateMetafile(int width, int height, int dpi,
                                                             std::u16string description) {
  auto impl = MakeDeviceContextImpl(TargetKind::Metafile, dpi, dpi);
  if (width > 0 && height > 0 && width <= kMaxMetafileSide && height <= kMaxMetafileSide) {
    impl->size = {width, height};
    // The same size later bounds the clip in MetafileState, so the writer and the clip agree on
    // the picture's edges.
    impl->metafile = std::make_unique<EmfWriter>(impl->size, impl->dpiX, impl->dpiY, std::move(description));
  }
  return MakeDeviceContext(std::move(impl));
}

// Builds a fresh copy of the drawing state for each record, with its colours resolved now. The
// context's own state stays as it was set. Without a clip, out.clip keeps its default value.
EmfDrawState DeviceContext::Impl::MetafileState() const {
  EmfDrawState out;
  out.pen = state.pen;
  out.pen.colour = ResolveColour(state.pen.colour);
  out.brush = state.brush;
  out.brush.colour = ResolveColour(state.brush.colour);
  out.textColour = ResolveColour(state.textColour);
  out.backgroundColour = ResolveColour(state.backgroundColour);
  out.backgroundMode = state.backgroundMode;
  // The clip is cut to the picture, as it is to a surface.
  if (state.clip) out.clip = state.clip->Intersect(Region(Rect{0, 0, size.cx, size.cy}));
  return out;
}

bool DeviceContext::IsMonochrome() const {
  return impl_->monochrome;
}

void DeviceContext::SetMonochrome(bool monochrome) {
  impl_->monochrome = monochrome;
}

// Has no effect on other targets, or once FinishMetafile has released the writer.
void DeviceContext::SetMetafileAnisotropic(Size windowExtent) {
  if (impl_->metafile) impl_->metafile->SetAnisotropic(windowExtent);
}

// Works once: the writer is released at the end, so a second call returns nullopt, as does a call
// on a target that is not a metafile.
std::optional<std::string> DeviceContext::FinishMetafile() {
  if (!impl_->metafile) return std::nullopt;
  // An open transparency layer is ended, so that what it holds is kept.
  while (!impl_->layers.empty()) EndLayer();
  // Must follow the loop above, because ending the outermost layer writes its pixels through this
  // same writer.
  std::string bytes = impl_->metafile->Finish();
  impl_->metafile.reset();
  return bytes;
}

}  // namespace rp::platform

namespace rp::platform {
namespace {

// The largest picture written for one call; a larger one is written at this size and scaled up by the reader.
constexpr int kMaxBitmapSide = 4096;

// A premultiplied 0xAARRGGBB pixel with its colour divided out again.
std::uint32_t Unpremultiplied(std::uint32_t p) {
  // Alpha 0 returns early because the division below would be by zero; alpha 255 needs no change.
  const std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  if (a == 255) return p;
  // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The
  // cap at 255 keeps a channel larger than its alpha from spilling into the neighbouring channel's
  // bits.
  auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
  return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Puts the edges in ascending order, so that a rectangle running from 30 to 10 becomes 10 to 30
// and its width is not negative.
Rect Normal(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

}  // namespace

// Hands the source pixels over at their own size together with the destination box; no scaling is
// done here. A source that is not held in an image surface writes nothing.
void WriteBlitToMetafile(DeviceContext::Impl& target, const Rect& destination, const DeviceContext::Impl& source,
                         const Rect& sourceRect, std::optional<Colour> key) {
  EmfWriter* emf = target.Metafile();
  if (!emf) return;
  // While the source has an open layer, its latest drawing is on the innermost one, so that is
  // read instead of the base surface.
  cairo_surface_t* surface = source.layers.empty() ? source.surface : source.layers.back().surface;
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
  const Rect s = Normal(source.ToDevice(sourceRect)).Intersect(Rect{0, 0, source.size.cx, source.size.cy});
  const Rect d = Normal(target.ToDevice(destination));
  if (s.IsEmpty() || d.IsEmpty()) return;
  // Cairo may hold back drawing; it has to be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return;
  const int stride = cairo_image_surface_get_stride(surface);
  const bool argb = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  const std::uint32_t keyPixel = key ? ToPixel(ResolveColour(*key)) : 0;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(s.Width()) * s.Height());
  // Without a key, an RGB24 source is opaque throughout, so the writer is told to ignore alpha.
  bool alpha = key.has_value() || argb;
  for (int y = 0; y < s.Height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(s.top + y) * stride);
    for (int x = 0; x < s.Width(); ++x) {
      std::uint32_t p = row[s.left + x];
      if (argb) {
        p = Unpremultiplied(p);
      } else {
        // Cairo leaves the top byte of RGB24 pixels undefined, so it is replaced with full alpha.
        p = (p & kRgbMask) | 0xFF000000u;
      }
      // Compared after the colour is divided out, so a half-transparent pixel matches by its real
      // colour. The match is exact, and a matching pixel becomes fully transparent.
      if (key && (p & kRgbMask) == keyPixel) p = 0;
      pixels[static_cast<std::size_t>(y) * s.Width() + x] = p;
    }
  }
  emf->Bitmap(target.MetafileState(), d, s.Width(), s.Height(), pixels, alpha);
}

// The box is already in device coordinates, unlike the destination of WriteBlitToMetafile. The
// picture stays the caller's; only the scaled copy is destroyed here.
void WritePictureToMetafile(DeviceContext::Impl& target, cairo_surface_t* picture, Size pictureSize,
                            const Rect& deviceBox) {
  EmfWriter* emf = target.Metafile();
  if (!emf || !picture || pictureSize.cx <= 0 || pictureSize.cy <= 0) return;
  // The picture is written as large as it is drawn (its own size at most), so that the reader scales it once.
  const Rect box = Normal(deviceBox);
  // A 6000 wide picture is written 200 wide for a box of 200, and 4096 wide for a box of 9000.
  const int width = std::clamp(std::min(box.Width(), std::max(pictureSize.cx, 1)), 1, kMaxBitmapSide);
  const int height = std::clamp(std::min(box.Height(), std::max(pictureSize.cy, 1)), 1, kMaxBitmapSide);
  // Has to look at the box itself, since the clamps above have already raised an empty side to 1.
  if (box.IsEmpty()) return;
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports failure through an error surface, not a null pointer, and that surface is
  // released as well.
  if (cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(scaled);
    return;
  }
  cairo_t* cr = cairo_create(scaled);
  // Set before the source, because Cairo fixes a source to the transformation in force when it is
  // set.
  cairo_scale(cr, static_cast<double>(width) / pictureSize.cx, static_cast<double>(height) / pictureSize.cy);
  cairo_set_source_surface(cr, picture, 0, 0);
  // Repeats the edge pixels, so that filtering at the border does not blend in transparency from
  // outside the picture.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(scaled);
  const unsigned char* data = cairo_image_surface_get_data(scaled);
  const int stride = cairo_image_surface_get_stride(scaled);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = Unpremultiplied(row[x]);
  }
  // The pixels have been copied out by now; data and row are invalid after this.
  cairo_surface_destroy(scaled);
  emf->Bitmap(target.MetafileState(), box, width, height, pixels, true);
}

// Expects opacity in 0 to 255, which BeginLayer ensures by clamping. The layer remains the
// caller's to destroy.
void WriteLayerToMetafile(DeviceContext::Impl& target, cairo_surface_t* layer, int opacity) {
  EmfWriter* emf = target.Metafile();
  if (!emf || !layer) return;
  cairo_surface_flush(layer);
  const unsigned char* data = cairo_image_surface_get_data(layer);
  if (!data) return;
  const int stride = cairo_image_surface_get_stride(layer);
  const int w = cairo_image_surface_get_width(layer), h = cairo_image_surface_get_height(layer);
  // Only what was drawn is written.
  Rect drawn{w, h, 0, 0};
  // The bounds start inside out, so the first drawn pixel sets all four edges and an untouched
  // layer stays empty.
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      if (row[x] >> 24) {
        // Right and bottom are exclusive: a single pixel at (5, 3) gives the bounds 5, 3, 6, 4.
        drawn.left = std::min(drawn.left, x);
        drawn.right = std::max(drawn.right, x + 1);
        drawn.top = std::min(drawn.top, y);
        drawn.bottom = std::max(drawn.bottom, y + 1);
      }
    }
  }
  if (drawn.IsEmpty()) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(drawn.Width()) * drawn.Height());
  for (int y = 0; y < drawn.Height(); ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(drawn.top + y) * stride);
    for (int x = 0; x < drawn.Width(); ++x) {
      const std::uint32_t p = Unpremultiplied(row[drawn.left + x]);
      // The colour is no longer multiplied by alpha, so only alpha is scaled, with rounding: alpha
      // 200 at opacity 128 gives (25600 + 127) / 255 = 100.
      const std::uint32_t a = ((p >> 24) * static_cast<std::uint32_t>(opacity) + 127) / 255;
      pixels[static_cast<std::size_t>(y) * drawn.Width() + x] = (p & kRgbMask) | (a << 24);
    }
  }
  // The layer's pixels are device pixels: no clip or origin applies again.
  EmfDrawState state = target.MetafileState();
  emf->Bitmap(state, drawn, drawn.Width(), drawn.Height(), pixels, true);
}

}  // namespace rp::platform
