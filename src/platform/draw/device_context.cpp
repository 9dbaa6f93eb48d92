// The device context's targets, state, coordinates, clip and read-back. Shapes, blits, layers and paged documents
// live in their own files; text lives in the text module.

#include "platform/draw/device_context.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/draw/device_context_impl.h"
#include "platform/draw/raster_ops.h"
#include "platform/draw/system_colour.h"

namespace rp::platform {
namespace {

// Shared by all contexts in the process. Until a lookup is set, system colours resolve to 0, which
// is black.
SystemColourLookup g_systemColours = nullptr;

// Larger rasters are refused: Cairo's own limit is 32767 a side, and 2^28 pixels is a gigabyte.
constexpr int kMaxRasterSide = 32767;
// The side limit alone would still admit over a thousand million pixels. A raster of 20000 x 20000
// passes the sides but, at 400 million pixels, fails this limit of about 268 million.
constexpr std::int64_t kMaxRasterPixels = std::int64_t{1} << 28;

}  // namespace

void SetSystemColourLookup(SystemColourLookup lookup) {
  g_systemColours = lookup;
}

Colour ResolveColour(Colour colour) {
  // Checked before the flag and the mask, so that "no colour" comes back unchanged and callers can
  // still tell it from a real one.
  if (colour == kNoColour) return kNoColour;
  // The low byte is the system colour's index. The answer is masked so that stray high bits cannot
  // enter a pixel value.
  if (colour & kSystemColourFlag) return g_systemColours ? (g_systemColours(colour & 0xFF) & 0xFFFFFF) : 0;
  return colour & 0xFFFFFF;
}

// --- Impl -------------------------------------------------------------------------------------------------------

DeviceContext::Impl::~Impl() {
  // Goes from the newest layer down, releasing each context before its surface. `cr` is not
  // destroyed here because it is only an alias: CreateRaster sets it to baseCr, which is released
  // below.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (it->cr) cairo_destroy(it->cr);
    if (it->surface) cairo_surface_destroy(it->surface);
  }
  if (baseCr) cairo_destroy(baseCr);
  if (surface) cairo_surface_destroy(surface);
  if (measureCr) cairo_destroy(measureCr);
  if (measureSurface) cairo_surface_destroy(measureSurface);
}

void DeviceContext::Impl::Record(std::string name, std::vector<std::string> arguments) {
  // On other targets the call is dropped, so callers can record without asking for the kind.
  if (kind == TargetKind::Recorder) recorded.push_back({std::move(name), std::move(arguments)});
}

Point DeviceContext::Impl::ToDevice(Point p) const {
  // Worked in 64 bits because the differences may not fit an int. With window origin 30 and
  // viewport origin 5, x = 100 gives 75; in a right-to-left layout 200 wide it then becomes 199 -
  // 75 = 124.
  const std::int64_t x = static_cast<std::int64_t>(p.x) - state.windowOrigin.x + state.viewportOrigin.x;
  const std::int64_t y = static_cast<std::int64_t>(p.y) - state.windowOrigin.y + state.viewportOrigin.y;
  const std::int64_t mx = state.rightToLeft ? state.mirrorWidth - 1 - x : x;
  auto clamp = [](std::int64_t v) {
    // Half the int range on either side means that the difference of two converted points, such as
    // a rectangle's width, still fits an int.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
  };
  return {clamp(mx), clamp(y)};
}

Point DeviceContext::Impl::ToLogical(Point p) const {
  // Undoes ToDevice in reverse order, the mirror first: 124 in a layout 200 wide gives 75, and
  // then 75 - 5 + 30 = 100. It cannot recover a point that ToDevice had to clamp.
  const std::int64_t dx = state.rightToLeft ? static_cast<std::int64_t>(state.mirrorWidth) - 1 - p.x : p.x;
  return {static_cast<int>(dx - state.viewportOrigin.x + state.windowOrigin.x),
          static_cast<int>(static_cast<std::int64_t>(p.y) - state.viewportOrigin.y + state.windowOrigin.y)};
}

Rect DeviceContext::Impl::ToDevice(const Rect& r) const {
  if (!state.rightToLeft) {
    const Point a = ToDevice(Point{r.left, r.top}), b = ToDevice(Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
  }
  // Pixels left..right-1 map to width-right..width-left-1.
  const Point a = ToDevice(Point{r.right - 1, r.top}), b = ToDevice(Point{r.left - 1, r.bottom});
  // Mirroring swaps the roles of the edges. In a layout 200 wide, 10 to 30 becomes 170 to 190:
  // still 20 wide, with left below right.
  return {a.x, a.y, b.x, b.y};
}

Region DeviceContext::Impl::DrawableArea() const {
  const Region surfaceArea(Rect{0, 0, size.cx, size.cy});
  // No clip means the whole surface, while an empty clip region means that nothing can be drawn.
  // The two must not be confused.
  return state.clip ? state.clip->Intersect(surfaceArea) : surfaceArea;
}

cairo_t* DeviceContext::Impl::PrepareDraw() {
  // Waiting glyphs were drawn earlier, so they must reach the target before whatever the caller is
  // about to draw, or the painting order would change.
  pendingGlyphs.Flush();
  return ClipForDrawing();
}

cairo_t* DeviceContext::Impl::PrepareTextDraw(GlyphBatch*& batch) {
  // A non-null batch tells the caller to add its glyphs there; null means to draw at once on the
  // returned context. Glyphs are gathered only on paged targets and only under a clip that the
  // batch accepts.
  batch = nullptr;
  if (kind != TargetKind::Paged || !pendingGlyphs.Takes(state.clip)) return PrepareDraw();
  // Glyphs wait for `cr` under this clip: nothing has drawn on it since the last text put the clip there.
  if (cr && pendingGlyphs.HeldFor(cr)) {
    batch = &pendingGlyphs;
    return cr;
  }
  // The clip goes on before the batch is opened for it. If it leaves no drawable area, no batch is
  // opened and the caller gets null.
  cairo_t* drawing = ClipForDrawing();
  if (drawing) {
    pendingGlyphs.Open(state.clip);
    batch = &pendingGlyphs;
  }
  return drawing;
}

cairo_t* DeviceContext::Impl::ClipForDrawing() {
  if (!cr) return nullptr;
  // The clip put there last was not empty: the same one still is.
  if (cr == clippedCr && size == clippedSize && state.clip == clippedFor) return cr;
  const Region area = DrawableArea();
  // Returns before the remembered values are changed, which is why a match above proves that the
  // area was not empty.
  if (area.IsEmpty()) return nullptr;
  // cairo_clip can only narrow the clip already in force, so without the reset a wider clip would
  // never take effect.
  cairo_reset_clip(cr);
  if (state.clip) {
    for (const Rect& r : area.Rects()) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr);
  }
  // The early return above relies on these three values describing the clip now on `cr`. Code that
  // changes Cairo's clip elsewhere must put it back, for instance with cairo_save and
  // cairo_restore.
  clippedCr = cr;
  clippedFor = state.clip;
  clippedSize = size;
  return cr;
}

cairo_surface_t* DeviceContext::Impl::PixelSurface() {
  // While a layer is open, its surface is the one being drawn on, so pixel access has to follow
  // it.
  cairo_surface_t* target = layers.empty() ? surface : layers.back().surface;
  if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
    return nullptr;
  }
  // Finishes pending drawing before the memory is touched directly. After writing to it, callers
  // must call MarkDirty.
  cairo_surface_flush(target);
  return cairo_image_surface_get_data(target) ? target : nullptr;
}

void DeviceContext::Impl::MarkDirty(cairo_surface_t* pixels) const {
  if (pixels) cairo_surface_mark_dirty(pixels);
}

// Cairo wants channels from 0 to 1, so 255 becomes 1.0. System colours are resolved here, at the
// time of drawing, and so follow the current lookup.
void DeviceContext::Impl::SetSourceColour(cairo_t* cr, Colour colour, double alpha) {
  const Colour c = ResolveColour(colour);
  cairo_set_source_rgba(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0, alpha);
}

// --- Targets ----------------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<DeviceContext::Impl> NewImpl(TargetKind kind, int dpiX, int dpiY) {
  auto impl = std::make_unique<DeviceContext::Impl>();
  impl->kind = kind;
  impl->dpiX = dpiX > 0 ? dpiX : 96;
  impl->dpiY = dpiY > 0 ? dpiY : 96;
  // One pixel is enough for a context that only measures, and it is there even for targets without
  // a surface of their own.
  impl->measureSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  impl->measureCr = cairo_create(impl->measureSurface);
  return impl;
}

}  // namespace

// The public constructor is protected; factories in this layer reach it through this type.
struct DeviceContextFactory : DeviceContext {
  explicit DeviceContextFactory(std::unique_ptr<Impl> impl) : DeviceContext(std::move(impl)) {}
};

std::unique_ptr<DeviceContext> MakeDeviceContext(std::unique_ptr<DeviceContext::Impl> impl) {
  return std::make_unique<DeviceContextFactory>(std::move(impl));
}

std::unique_ptr<DeviceContext::Impl> MakeDeviceContextImpl(TargetKind kind, int dpiX, int dpiY) {
  return NewImpl(kind, dpiX, dpiY);
}

DeviceContext::DeviceContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DeviceContext::~DeviceContext() = default;

std::unique_ptr<DeviceContext> DeviceContext::CreateRaster(int width, int height, int dpi) {
  auto impl = NewImpl(TargetKind::Raster, dpi, dpi);
  // The product is formed in 64 bits, since two large sides would overflow an int. A refused size
  // still yields a context, never null; it has size 0 x 0 and no `cr`, so ClipForDrawing answers
  // null.
  if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide ||
      static_cast<std::int64_t>(width) * height > kMaxRasterPixels) {
    return MakeDeviceContext(std::move(impl));  // no pixels: draws nothing
  }
  const int w = width, h = height;
  impl->size = {w, h};
  impl->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(w, 1), std::max(h, 1));
  // On failure Cairo returns an error surface and not null, and this must be destroyed like any
  // other. Resetting the size makes the context look the same as one refused above.
  if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(impl->surface);
    impl->surface = nullptr;
    impl->size = {};
    return MakeDeviceContext(std::move(impl));
  }
  impl->baseCr = cairo_create(impl->surface);
  cairo_set_antialias(impl->baseCr, CAIRO_ANTIALIAS_NONE);
  // A new image surface is all zeros, which is black in this format, so the white ground has to be
  // painted.
  cairo_set_source_rgb(impl->baseCr, 1, 1, 1);
  cairo_paint(impl->baseCr);
  cairo_set_antialias(impl->baseCr, CAIRO_ANTIALIAS_DEFAULT);
  impl->cr = impl->baseCr;
  return MakeDeviceContext(std::move(impl));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateCompatible(int width, int height) const {
  // Only the resolution is taken over; pens, clip and origins start from their defaults.
  // CreateRaster sets both axes to one value, so the vertical one is corrected afterwards.
  auto dc = CreateRaster(width, height, impl_->dpiX);
  dc->impl_->dpiY = impl_->dpiY;
  return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::CreateMeasure(int dpi) {
  return MakeDeviceContext(NewImpl(TargetKind::Measure, dpi, dpi));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateRecorder(int dpi) {
  return MakeDeviceContext(NewImpl(TargetKind::Recorder, dpi, dpi));
}

TargetKind DeviceContext::Target() const {
  return impl_->kind;
}
int DeviceContext::DpiX() const {
  return impl_->dpiX;
}
int DeviceContext::DpiY() const {
  return impl_->dpiY;
}
Size DeviceContext::DeviceSize() const {
  return impl_->size;
}

// --- State ------------------------------------------------------------------------------------------------------

Pen DeviceContext::SelectPen(const Pen& pen) {
  // Like the other setters built on std::exchange, this hands back the previous value so that the
  // caller can put it back later.
  return std::exchange(impl_->state.pen, pen);
}
Brush DeviceContext::SelectBrush(const Brush& brush) {
  return std::exchange(impl_->state.brush, brush);
}
std::shared_ptr<const Font> DeviceContext::SelectFont(std::shared_ptr<const Font> font) {
  return std::exchange(impl_->state.font, std::move(font));
}
const Pen& DeviceContext::CurrentPen() const {
  return impl_->state.pen;
}
const Brush& DeviceContext::CurrentBrush() const {
  return impl_->state.brush;
}
const std::shared_ptr<const Font>& DeviceContext::CurrentFont() const {
  return impl_->state.font;
}
Colour DeviceContext::SetTextColour(Colour colour) {
  return std::exchange(impl_->state.textColour, colour);
}
Colour DeviceContext::SetBackgroundColour(Colour colour) {
  return std::exchange(impl_->state.backgroundColour, colour);
}
BackgroundMode DeviceContext::SetBackgroundMode(BackgroundMode mode) {
  return std::exchange(impl_->state.backgroundMode, mode);
}
RasterMode DeviceContext::SetRasterMode(RasterMode mode) {
  return std::exchange(impl_->state.rasterMode, mode);
}
unsigned DeviceContext::SetTextAlign(unsigned align) {
  return std::exchange(impl_->state.textAlign, align);
}
Colour DeviceContext::TextColour() const {
  return impl_->state.textColour;
}
Colour DeviceContext::BackgroundColour() const {
  return impl_->state.backgroundColour;
}
BackgroundMode DeviceContext::GetBackgroundMode() const {
  return impl_->state.backgroundMode;
}
RasterMode DeviceContext::GetRasterMode() const {
  return impl_->state.rasterMode;
}
unsigned DeviceContext::GetTextAlign() const {
  return impl_->state.textAlign;
}
int DeviceContext::SetTextCharacterExtra(int extra) {
  return std::exchange(impl_->state.characterExtra, extra);
}
Point DeviceContext::SetViewportOrigin(Point origin) {
  // The stored clip is in device pixels, so moving an origin shifts later drawing but not a clip
  // that is already set. The same holds for the window origin and the layout direction.
  return std::exchange(impl_->state.viewportOrigin, origin);
}
Point DeviceContext::SetWindowOrigin(Point origin) {
  return std::exchange(impl_->state.windowOrigin, origin);
}
Point DeviceContext::ViewportOrigin() const {
  return impl_->state.viewportOrigin;
}
Point DeviceContext::WindowOrigin() const {
  return impl_->state.windowOrigin;
}
void DeviceContext::SetLayoutRightToLeft(bool rightToLeft, int width) {
  impl_->state.rightToLeft = rightToLeft;
  impl_->state.mirrorWidth = width;
}
bool DeviceContext::IsLayoutRightToLeft() const {
  return impl_->state.rightToLeft;
}
Point DeviceContext::LogicalToDevice(Point p) const {
  return impl_->ToDevice(p);
}
Point DeviceContext::DeviceToLogical(Point p) const {
  return impl_->ToLogical(p);
}

int DeviceContext::Save() {
  // Copies the whole state, clip included. The level returned counts from 1, so the first Save
  // gives 1.
  impl_->saved.push_back(impl_->state);
  return static_cast<int>(impl_->saved.size());
}

bool DeviceContext::Restore(int level) {
  const int depth = static_cast<int>(impl_->saved.size());
  // Negative levels count back from the newest: at depth 3, -1 means level 3 and -2 means level 2.
  const int target = level < 0 ? depth + level + 1 : level;  // the level whose saved state comes back
  // Level 0 and levels beyond the stack leave everything unchanged; at depth 3, -4 works out as 0
  // and is refused.
  if (target < 1 || target > depth) return false;
  impl_->state = impl_->saved[static_cast<size_t>(target - 1)];
  // Drops the restored level and those above it, so each saved state can be restored only once.
  // The copy must come before this.
  impl_->saved.resize(static_cast<size_t>(target - 1));
  return true;
}

// --- Clip -------------------------------------------------------------------------------------------------------

namespace {

Region RegionToDevice(const DeviceContext::Impl& impl, const Region& logical) {
  std::vector<Rect> rects;
  rects.reserve(logical.Rects().size());
  for (const Rect& r : logical.Rects()) rects.push_back(impl.ToDevice(r));
  // Rebuilt from the list because mirroring turns round the order of rectangles that lie side by
  // side.
  return Region::FromRects(rects);
}

Region RegionToLogical(const DeviceContext::Impl& impl, const Region& device) {
  std::vector<Rect> rects;
  rects.reserve(device.Rects().size());
  for (const Rect& r : device.Rects()) {
    // The counterpart of the mirrored ToDevice: the last device pixel is the first logical one. In
    // a layout 200 wide, 170 to 190 goes back to 199 - 189 = 10 and 199 - 169 = 30.
    if (impl.state.rightToLeft) {
      const Point a = impl.ToLogical({r.right - 1, r.top}), b = impl.ToLogical({r.left - 1, r.bottom});
      rects.push_back({a.x, a.y, b.x, b.y});
    } else {
      const Point a = impl.ToLogical({r.left, r.top}), b = impl.ToLogical({r.right, r.bottom});
      rects.push_back({a.x, a.y, b.x, b.y});
    }
  }
  return Region::FromRects(rects);
}

}  // namespace

void DeviceContext::SelectClipRegion(const std::optional<Region>& region) {
  // None lifts the clip altogether, whereas an empty region hides everything. The conversion uses
  // the origins and layout in force now.
  if (region) {
    impl_->state.clip = RegionToDevice(*impl_, *region);
  } else {
    impl_->state.clip.reset();
  }
}

void DeviceContext::IntersectClipRect(const Rect& rect) {
  const Region r(impl_->ToDevice(rect));
  // With no earlier clip the rectangle is taken as it is, even where it reaches past the surface;
  // DrawableArea cuts it when drawing.
  impl_->state.clip = impl_->state.clip ? impl_->state.clip->Intersect(r) : r;
}

void DeviceContext::ExcludeClipRect(const Rect& rect) {
  const Region r(impl_->ToDevice(rect));
  // Subtracting needs something to subtract from, so a missing clip is replaced by the full device
  // area.
  const Region base = impl_->state.clip ? *impl_->state.clip : Region(Rect{0, 0, impl_->size.cx, impl_->size.cy});
  impl_->state.clip = base.Subtract(r);
}

std::optional<Region> DeviceContext::ClipRegion() const {
  if (!impl_->state.clip) return std::nullopt;
  return RegionToLogical(*impl_, *impl_->state.clip);
}

Rect DeviceContext::ClipBox() const {
  const Region device = impl_->state.clip ? *impl_->state.clip : Region(Rect{0, 0, impl_->size.cx, impl_->size.cy});
  return RegionToLogical(*impl_, device).Bounds();
}

bool DeviceContext::IsVisible(const Rect& rect) const {
  const Rect device = impl_->ToDevice(rect);
  if (!impl_->state.clip) {
    // Contexts for measuring or recording have size 0 x 0 and no bounds to test against, so
    // without a clip everything counts as visible there.
    return impl_->size == Size{} || !device.Intersect(Rect{0, 0, impl_->size.cx, impl_->size.cy}).IsEmpty();
  }
  return impl_->state.clip->Intersects(device);
}

// --- Read-back --------------------------------------------------------------------------------------------------

std::vector<std::uint32_t> DeviceContext::Pixels() const {
  std::vector<std::uint32_t> pixels;
  // Reads the base surface, not the top layer as PixelSurface does, so drawing in a layer that is
  // still open is absent from the result.
  cairo_surface_t* s = impl_->surface;
  if (impl_->kind != TargetKind::Raster || !s) return pixels;
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  pixels.resize(static_cast<size_t>(impl_->size.cx) * static_cast<size_t>(impl_->size.cy));
  for (int y = 0; y < impl_->size.cy; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    // The top byte of an RGB24 pixel is undefined, so it is masked off to give comparable values.
    for (int x = 0; x < impl_->size.cx; ++x) pixels[static_cast<size_t>(y) * impl_->size.cx + x] = row[x] & kRgbMask;
  }
  return pixels;
}

bool DeviceContext::WritePng(const std::string& path) const {
  if (impl_->kind != TargetKind::Raster || !impl_->surface || path.empty()) return false;
  cairo_surface_flush(impl_->surface);
  // Written beside the target and renamed, so that a failed write leaves an old file whole.
  std::optional<runtime::AtomicFile> file = runtime::AtomicFile::Begin(path);
  if (!file) return false;
  // The lambda captures nothing so that it can turn into Cairo's plain function pointer; the file
  // travels through `closure`. A failed write is reported to Cairo, which then stops.
  const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<runtime::AtomicFile*>(closure)->Write(
               std::string_view(reinterpret_cast<const char*>(data), length))
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
  };
  // Commit runs only when the whole picture was written. Otherwise the file goes out of scope
  // uncommitted.
  return cairo_surface_write_to_png_stream(impl_->surface, write, &*file) == CAIRO_STATUS_SUCCESS && file->Commit();
}

std::optional<std::string> DeviceContext::EncodePng() const {
  if (impl_->kind != TargetKind::Raster || !impl_->surface) return std::nullopt;
  cairo_surface_flush(impl_->surface);
  std::string bytes;
  const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  // Bytes gathered before a failure are thrown away, so the caller never receives part of a
  // picture.
  if (cairo_surface_write_to_png_stream(impl_->surface, write, &bytes) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return bytes;
}

const std::vector<RecordedCall>& DeviceContext::Recorded() const {
  return impl_->recorded;
}

}  // namespace rp::platform
