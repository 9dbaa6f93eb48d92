#include "engine/core/screen_metrics.h"

#include <memory>

#include "engine/core/instance.h"
#include "platform/draw/device_context.h"
#include "platform/window/system_metrics.h"

namespace rp {

namespace {

// The screen and its font do not change while the process runs: they are measured once.
const platform::TextMetrics& ScreenFontMetrics() {
  static const platform::TextMetrics metrics =
      platform::DeviceContext::CreateMeasure(platform::kScreenDpi)->GetTextMetrics();
  return metrics;
}

}  // namespace

void rpTakeScreenMetrics(RPInstance& instance) {
  const platform::TextMetrics& metrics = ScreenFontMetrics();
  instance.screenCharHeight = static_cast<std::int16_t>(metrics.height);
  instance.screenCharWidth = static_cast<std::int16_t>(metrics.averageCharWidth);
  constexpr auto dpi = static_cast<std::int16_t>(platform::kScreenDpi);
  instance.resolution = RPResolution{dpi, dpi, dpi, dpi};
}

}  // namespace rp
