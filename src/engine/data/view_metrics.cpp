#include "engine/data/view_metrics.h"

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/held_size.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/units.h"
#include "engine/gobs/object_record.h"

namespace rp {

std::int32_t rpDetailHeightPixels(const RPInstance* instance) {
  if (instance == nullptr || instance->detail == nullptr) {
    return 0;
  }
  // The conversion the layout measures the band with, so that a new row takes the room the layout gives it. A row
  // is never taller than a window coordinate reaches, whatever the definition says.
  return rpHoldPixels(*instance, u"the height of the detail band",
                      rpUnitsToPixelsY(*instance, instance->detail->height));
}

std::int32_t rpRowsAcross(const RPInstance* instance) {
  if (instance == nullptr) {
    return 1;
  }
  if (instance->presentationStyle == PresentationStyle::Label) {
    // Once the copies are made, one detail band shows a sheet: its copies show the rows after the band's row.
    const auto* detail = instance->detail.get();
    if (!instance->label || detail == nullptr || detail->objects.empty() ||
        !detail->objects.back()->flags.Has(ObjectFlag::LabelCopy)) {
      return 1;
    }
    const std::int32_t count = std::int32_t{instance->label->columns} * instance->label->rows;
    return std::max(count, 1);
  }
  // One detail block shows rows_per_detail rows side by side.
  return std::max(instance->rowsPerDetail, 1);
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
