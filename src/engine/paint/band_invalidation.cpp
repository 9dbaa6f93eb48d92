// Invalidating the part of the window that a new row changes.

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/model_hooks.h"
#include "engine/paint/screen_renderer.h"

namespace rp {

void rpPaintInvalidateBelowLastRow(const RPBandRecord* band, RPInstance& instance) {
  if (band == nullptr || band->objects.empty() || !instance.window || !instance.table || !instance.table->primary ||
      instance.table->primary->RowCount() == 0) {
    return;
  }
  const std::int64_t bottom = static_cast<std::int64_t>(band->bottom) + 1;
  // With groups, where the last row stands is known only once every row is laid out again (runs, their sums, the
  // screen's pages), which a run of inserts would pay for after each row. The band's visible area is painted again
  // instead, from the rows as they stand when the window next paints: the same picture.
  if (!instance.groups.empty()) {
    const platform::Rect area{0, rpClampWindowCoordinate(band->top), instance.view.clientWidth,
                              rpClampWindowCoordinate(bottom)};
    if (area.top < area.bottom) rpRenderer(instance)->Invalidate(instance.window, &area, true);
    return;
  }
  const std::int32_t last = instance.table->primary->RowCount() - 1;
  const std::int64_t top = rpSectionWindowTop(instance, instance.detail.get(), last);
  if (top >= bottom) {
    return;  // the last row lies below the visible area
  }
  const platform::Rect below{0, rpClampWindowCoordinate(top), instance.view.clientWidth,
                             rpClampWindowCoordinate(bottom)};
  rpRenderer(instance)->Invalidate(instance.window, &below, true);
}

}  // namespace rp
