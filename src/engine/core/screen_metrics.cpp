#include "engine/core/screen_metrics.h"

#include <memory>

#include "engine/core/instance.h"
#include "platform/draw/device_context.h"
#include "platform/window/system_metrics.h"

namespace rp {

void rpTakeScreenMetrics(RPInstance& instance) {
  const std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::CreateMeasure(platform::kScreenDpi);
  const platform::TextMetrics metrics = screen->GetTextMetrics();
  instance.screenCharHeight = static_cast<std::int16_t>(metrics.height);
  instance.screenCharWidth = static_cast<std::int16_t>(metrics.averageCharWidth);
  constexpr auto dpi = static_cast<std::int16_t>(platform::kScreenDpi);
  instance.resolution = RPResolution{dpi, dpi, dpi, dpi};
}

}  // namespace rp
