#include "engine/paint/row_placement.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/view_metrics.h"
#include "engine/paint/paint_state.h"

namespace rp {
namespace {

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

}  // namespace

// TODO: these read the shared row geometry (group headers and trailers, variable heights) once it is merged; until
// then rows stand at the detail band's fixed height, line after line.
RPRowPlacement rpPaintRowPlacement(RPInstance& instance, std::int32_t row) {
  const std::int32_t height = rpDetailHeightPixels(&instance);
  const std::int32_t across = std::max(rpRowsAcross(&instance), 1);
  RPRowPlacement placement;
  placement.slotTop = static_cast<std::int64_t>(row / across) * height;
  placement.detailTop = placement.slotTop;
  placement.height = height;
  return placement;
}

bool rpPaintRowRect(RPInstance& instance, platform::Rect& rect, std::int32_t row) {
  if (row < 0 || row >= RowCount(instance) || !instance.detail) {
    return false;
  }
  const RPRowPlacement placement = rpPaintRowPlacement(instance, row);
  const std::int32_t across = std::max(rpRowsAcross(&instance), 1);
  const std::int32_t top =
      rpBandYToWindow(instance, instance.detail.get(),
                      static_cast<std::int32_t>(std::min<std::int64_t>(placement.detailTop, INT32_MAX)), true);
  const std::int32_t bottom = rpBandYToWindow(
      instance, instance.detail.get(),
      static_cast<std::int32_t>(std::min<std::int64_t>(placement.detailTop + placement.height, INT32_MAX)), true);
  const std::int32_t width = instance.view.clientWidth;
  const std::int32_t cell = across > 1 ? width / across : width;
  const std::int32_t left = rpObjXToWindow(instance, 0, 0, true) + (row % across) * cell;
  rect = {left, top, across > 1 ? left + cell : std::max<std::int32_t>(width, left), bottom};
  return true;
}

void rpPaintUpdateVisibleRows(RPInstance& instance) {
  if (!instance.table) {
    return;
  }
  RPTableRecord& table = *instance.table;
  const std::int32_t count = RowCount(instance);
  if (count == 0) {
    table.firstRowOnScreen = table.lastRowOnScreen = -1;
    return;
  }
  const std::int32_t height = std::max(rpDetailHeightPixels(&instance), 1);
  const std::int32_t across = std::max(rpRowsAcross(&instance), 1);
  const std::int64_t scroll = std::max<std::int64_t>(instance.view.vScrollPos, 0);
  const std::int64_t area = instance.paintState ? instance.paintState->detailAreaHeight : 0;
  const std::int64_t firstLine = scroll / height;
  // Whole lines only; at least the first line.
  const std::int64_t lastLine = std::max(firstLine, (scroll + area) / height - 1);
  table.firstRowOnScreen = static_cast<std::int32_t>(std::min<std::int64_t>(firstLine * across, count - 1));
  table.lastRowOnScreen = static_cast<std::int32_t>(std::min<std::int64_t>(lastLine * across + across - 1, count - 1));
}

}  // namespace rp
