#include "engine/data/view_metrics.h"

#include "engine/core/instance.h"

namespace rp {

std::int32_t rpDetailHeightPixels(const RPInstance* instance) {
  if (instance == nullptr || instance->detail == nullptr) {
    return 0;
  }
  const std::int64_t height = instance->detail->height;
  const std::int64_t dpi = instance->resolution.screenDpiY;
  switch (instance->units) {
    case Units::Pixels:
      return static_cast<std::int32_t>(height);
    case Units::ThousandthsInch:
      return static_cast<std::int32_t>(height * dpi / 1000);
    case Units::ThousandthsCm:
      return static_cast<std::int32_t>(height * dpi / 2540);
    case Units::Engine:
      // TODO: the unit conversion of the layout; until it exists new rows take no room and the layout places them.
      return 0;
  }
  return 0;
}

std::int32_t rpRowsAcross(const RPInstance* instance) {
  // A detail band repeated ROWS_PER_DETAIL times shows as many rows side by side, each copy its row_in_detail.
  // TODO: the label style's rows across.
  return instance != nullptr && instance->rowsPerDetail > 1 ? instance->rowsPerDetail : 1;
}

std::int32_t rpGroupCount(const RPInstance* instance) {
  return instance == nullptr ? 0 : static_cast<std::int32_t>(instance->groups.size());
}

bool rpInQueryMode(const RPInstance* instance) {
  return instance != nullptr && instance->state.Has(State::QueryMode);
}

bool rpQueryModeSwitching(const RPInstance* instance) {
  return instance != nullptr && instance->state.Has(State::QueryModeSwitching);
}

}  // namespace rp
