// Dragging the lower edge of a detail row to change its height.

#include <algorithm>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"

namespace rp {

void RPRecordpaneCtrl::BeginRowResize(int y, std::int32_t row) {
  rowResize_ = RowResizeDrag{row, static_cast<std::int16_t>(y), y, true};
}

bool RPRecordpaneCtrl::TrackRowResize(int y) {
  if (!rowResize_) return false;
  RPInstance& instance = *instance_;
  const std::int32_t count = instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
  if (rowResize_->row < 0 || rowResize_->row >= count) return false;
  const std::int32_t height = rpDetailRowHeight(instance, rowResize_->row);
  const auto distance = static_cast<std::int16_t>(rowResize_->startY - y);
  if (height - distance < 0) return false;
  // TODO: the tracking line is drawn across the client width in an inverting raster mode once the device context
  // offers one; until then the accepted position is only recorded.
  rowResize_->lineY = y;
  rowResize_->noLineYet = false;
  return true;
}

int RPRecordpaneCtrl::EndRowResize(int y) {
  if (!rowResize_) return 0;
  RPInstance& instance = *instance_;
  rpSetPointerMode(instance, PointerMode::None, nullptr);
  // The release applies the last position the tracking accepted: one that would make the height negative moves
  // nothing, so the row keeps the height the line last showed.
  TrackRowResize(y);
  const RowResizeDrag drag = *rowResize_;
  rowResize_.reset();
  instance.evaluationRow = drag.row;
  const std::int32_t count = instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
  if (drag.row >= 0 && drag.row < count && drag.lineY != drag.startY && presentation_ != nullptr) {
    const std::int32_t height = rpDetailRowHeight(instance, drag.row) + (drag.lineY - drag.startY);
    // TODO: the first resize turns the heights of the detail band's edit columns and computed fields into
    // row-relative expressions, once expressions can be compiled into object attributes here.
    instance.state2.Set(State2::VariableRowHeight);
    presentation_->SetDetailHeight(drag.row + 1, drag.row + 1, rpPixelsToUnitsY(instance, std::max(height, 0)));
    RPScrollService(instance).UpdateScrollBars();
    rpComputeVisibleRows(instance);
  }
  rpRenderer(instance)->Invalidate(window_, nullptr, false);
  return rpRenderer(instance)->Update(window_) ? 1 : 0;
}

}  // namespace rp
