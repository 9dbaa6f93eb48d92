#include "platform/draw/transparency_layer.h"

#include <algorithm>

#include "platform/draw/device_context_impl.h"

namespace rp::platform {

int TransparencyLayer::OpacityOf(int transparency) {
  const int t = std::clamp(transparency, 0, 100);
  return (255 * (100 - t) + 50) / 100;
}

TransparencyLayer::TransparencyLayer(DeviceContext& target, const Rect& area) : target_(target), area_(area) {
  savedLevel_ = target_.Save();
  target_.IntersectClipRect(area_);
  target_.BeginLayer(255);
  open_ = true;
}

void TransparencyLayer::Compose(int transparency) {
  if (!open_) return;
  open_ = false;
  // The opacity is known only now: it is set on the open layer before the layer is composited.
  auto& layers = target_.impl().layers;
  if (!layers.empty()) layers.back().opacity = OpacityOf(transparency);
  target_.EndLayer();
}

TransparencyLayer::~TransparencyLayer() {
  if (open_) {
    // Dropped: composited at no opacity, which leaves the target as it was.
    auto& layers = target_.impl().layers;
    if (!layers.empty()) layers.back().opacity = 0;
    target_.EndLayer();
  }
  target_.Restore(savedLevel_);
}

}  // namespace rp::platform
