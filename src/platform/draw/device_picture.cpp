// Pictures drawn by a device context: the frame's source pixels scaled into the destination rectangle.

#include <fmt/format.h>

#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/draw/device_context_impl.h"
#include "platform/draw/picture_impl.h"

namespace rp::platform {

// The recording and the metafile both come before the visibility test and PrepareDraw, so a
// picture lying wholly outside the drawable area is still handed to the metafile, with its full
// box rather than the visible part.
void DeviceContext::DrawPicture(const Picture& picture, const Rect& destination, int frame) {
  impl_->Record("DrawPicture", {fmt::format("{}", destination.left), fmt::format("{}", destination.top),
                                fmt::format("{}", destination.right), fmt::format("{}", destination.bottom),
                                fmt::format("{}", frame)});
  const PictureFrame* source = picture.impl().Frame(frame);
  if (!source || picture.SourceSize().cx <= 0 || picture.SourceSize().cy <= 0) return;
  const Rect d = impl_->ToDevice(destination);
  // Corners given in reverse order, or swapped by a mirrored context, are sorted here, so the
  // scale factors below are positive and the picture is not flipped.
  const Rect box{std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
                 std::max(d.top, d.bottom)};
  if (box.IsEmpty()) return;
  WritePictureToMetafile(*impl_, source->surface, picture.SourceSize(), box);
  // Only the visible part reaches Cairo, whose fixed-point coordinates cannot hold huge ones.
  const Rect visible = impl_->DrawableArea().Bounds().Intersect(box);
  if (visible.IsEmpty()) return;
  cairo_t* cr = impl_->PrepareDraw();
  if (!cr) return;
  cairo_save(cr);
  cairo_rectangle(cr, visible.left, visible.top, visible.Width(), visible.Height());
  cairo_clip(cr);
  // The translation comes before the scale, so the offset stays in device pixels. A 16-pixel
  // source in a 32-pixel box has scale 2, and its column 4 starts at box.left + 8.
  cairo_translate(cr, box.left, box.top);
  cairo_scale(cr, static_cast<double>(box.Width()) / picture.SourceSize().cx,
              static_cast<double>(box.Height()) / picture.SourceSize().cy);
  cairo_set_source_surface(cr, source->surface, 0, 0);
  // Padding repeats the border pixels, so filtering at the edge does not blend in transparent
  // ones.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace rp::platform
