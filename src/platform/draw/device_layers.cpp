// Transparency layers: drawing between BeginLayer and EndLayer lands on a layer that is then composited onto
// what lies below at the layer's opacity, optionally blurred.

#include <fmt/format.h>

#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/draw/device_paint.h"

namespace rp::platform {

void DeviceContext::BeginLayer(int opacity, int blurRadius) {
  impl_->Record("BeginLayer", {fmt::format("{}", opacity), fmt::format("{}", blurRadius)});
  DeviceContextLayer layer;
  layer.opacity = std::clamp(opacity, 0, 255);
  layer.blurRadius = std::clamp(blurRadius, 0, 256);
  if (impl_->kind == TargetKind::Raster && impl_->surface) {
    layer.surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(impl_->size.cx, 1), std::max(impl_->size.cy, 1));
    layer.cr = cairo_create(layer.surface);
    impl_->cr = layer.cr;
  } else if (impl_->cr) {
    // Paged: a vector group on the page. A blur needs pixels, and pages have none: it is not applied there.
    cairo_push_group(impl_->cr);
    layer.grouped = true;
  }
  impl_->layers.push_back(layer);
}

void DeviceContext::EndLayer() {
  impl_->Record("EndLayer", {});
  if (impl_->layers.empty()) return;
  DeviceContextLayer layer = impl_->layers.back();
  impl_->layers.pop_back();
  if (layer.surface) {
    cairo_t* below = impl_->layers.empty() ? impl_->baseCr : impl_->layers.back().cr;
    if (layer.blurRadius > 0) {
      cairo_surface_flush(layer.surface);
      BlurPixels(PixelRows::Of(layer.surface), layer.blurRadius);
      cairo_surface_mark_dirty(layer.surface);
    }
    cairo_save(below);
    cairo_reset_clip(below);
    cairo_set_source_surface(below, layer.surface, 0, 0);
    cairo_paint_with_alpha(below, layer.opacity / 255.0);
    cairo_restore(below);
    cairo_destroy(layer.cr);
    cairo_surface_destroy(layer.surface);
    impl_->cr = below;
  } else if (layer.grouped && impl_->cr) {
    cairo_pop_group_to_source(impl_->cr);
    cairo_save(impl_->cr);
    cairo_reset_clip(impl_->cr);
    cairo_paint_with_alpha(impl_->cr, layer.opacity / 255.0);
    cairo_restore(impl_->cr);
    cairo_set_source_rgb(impl_->cr, 0, 0, 0);
  }
}

}  // namespace rp::platform
