// Transparency layers: drawing between BeginLayer and EndLayer lands on a layer that is then composited onto
// what lies below at the layer's opacity, optionally blurred.

#include <fmt/format.h>

#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/draw/device_context_impl.h"
#include "platform/draw/device_paint.h"

namespace rp::platform {
namespace {

// Only what was drawn, and as far around it as three box passes reach, needs the blur.
PixelRows BlurArea(const PixelRows& layer, int radius) {
  const Rect drawn = OpaqueBounds(layer);
  const int reach = 3 * radius + 1;
  return layer.Part(drawn.Inflate(reach, reach));
}

}  // namespace

void DeviceContext::BeginLayer(int opacity, int blurRadius) {
  impl_->Record("BeginLayer", {fmt::format("{}", opacity), fmt::format("{}", blurRadius)});
  impl_->pendingGlyphs.Flush();
  impl_->ForgetClip();
  DeviceContextLayer layer;
  layer.opacity = std::clamp(opacity, 0, 255);
  layer.blurRadius = std::clamp(blurRadius, 0, 256);
  if ((impl_->kind == TargetKind::Raster && impl_->surface) || impl_->Metafile()) {
    // A metafile receives the layer as pixels when it ends.
    layer.surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(impl_->size.cx, 1), std::max(impl_->size.cy, 1));
    layer.cr = cairo_create(layer.surface);
    impl_->cr = layer.cr;
  } else if (impl_->cr) {
    // Paged: a vector group on the page, turned into pixels at the end only when it is blurred.
    cairo_push_group(impl_->cr);
    layer.grouped = true;
  }
  impl_->layers.push_back(layer);
}

void DeviceContext::EndLayer() {
  impl_->Record("EndLayer", {});
  impl_->pendingGlyphs.Flush();
  // The context below, or the group's state popped, has the clip it had when the layer began.
  impl_->ForgetClip();
  if (impl_->layers.empty()) return;
  DeviceContextLayer layer = impl_->layers.back();
  impl_->layers.pop_back();
  if (layer.surface && impl_->kind == TargetKind::Metafile) {
    if (impl_->layers.empty()) {
      WriteLayerToMetafile(*impl_, layer.surface, layer.opacity);
      impl_->cr = nullptr;
    } else {
      cairo_t* below = impl_->layers.back().cr;
      cairo_save(below);
      cairo_reset_clip(below);
      cairo_set_source_surface(below, layer.surface, 0, 0);
      cairo_paint_with_alpha(below, layer.opacity / 255.0);
      cairo_restore(below);
      impl_->cr = below;
    }
    cairo_destroy(layer.cr);
    cairo_surface_destroy(layer.surface);
  } else if (layer.surface) {
    cairo_t* below = impl_->layers.empty() ? impl_->baseCr : impl_->layers.back().cr;
    if (layer.blurRadius > 0 && cairo_surface_status(layer.surface) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(layer.surface);
      BlurPixels(BlurArea(PixelRows::Of(layer.surface), layer.blurRadius), layer.blurRadius);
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
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_save(cr);
    cairo_reset_clip(cr);
    const Rect area = impl_->DrawableArea().Bounds();
    cairo_surface_t* image = nullptr;
    if (layer.blurRadius > 0 && !area.IsEmpty()) {
      // A blur needs pixels: the group is rendered at the page's resolution over the drawable area, blurred, and
      // laid on the page as an image.
      image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.Width(), area.Height());
    }
    if (image && cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      image = nullptr;  // too large to blur: laid on unblurred
    }
    if (image) {
      cairo_t* pixels = cairo_create(image);
      cairo_translate(pixels, -area.left, -area.top);
      cairo_set_source(pixels, group);
      cairo_paint(pixels);
      cairo_destroy(pixels);
      cairo_surface_flush(image);
      BlurPixels(BlurArea(PixelRows::Of(image), layer.blurRadius), layer.blurRadius);
      cairo_surface_mark_dirty(image);
      cairo_set_source_surface(cr, image, area.left, area.top);
    } else {
      cairo_set_source(cr, group);
    }
    cairo_paint_with_alpha(cr, layer.opacity / 255.0);
    cairo_restore(cr);
    if (image) cairo_surface_destroy(image);
    cairo_pattern_destroy(group);
  }
}

}  // namespace rp::platform
