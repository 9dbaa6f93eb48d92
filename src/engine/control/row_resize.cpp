// Dragging the lower edge of a detail row to change its height.

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/tracking_line.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

// The attribute's value in the definition's units: its constant, or its value for the evaluation row.
std::int32_t UnitsOf(RPInstance& instance, RPObjectRecord& object, GobGeometry role) {
  const RPAttrValue* value = rpGeometryAttr(instance, object, role);
  if (value != nullptr && !value->expression) return value->constantLong;
  return rpPixelsToUnitsY(instance, rpGeometryValue(instance, object, role));
}

// Makes the heights of the detail band's edit, check-box, radio-button and ink columns and of its computed fields
// follow the row's height, keeping each object's gap to the bottom of the row. Other objects keep their heights;
// a height whose expression does not compile stays as it was.
void FollowRowHeights(RPInstance& instance) {
  if (!instance.detail) return;
  const std::int32_t band = instance.detail->height;
  for (const std::unique_ptr<RPObjectRecord>& object : instance.detail->objects) {
    if (object == nullptr || object->part == nullptr) continue;
    bool follows = object->kind == ObjectKind::Compute;
    if (object->kind == ObjectKind::Column) {
      const EditStyle style = object->KindPart<RPColumnPart>().Style();
      follows = style == EditStyle::Edit || style == EditStyle::CheckBox || style == EditStyle::RadioButtons ||
                style == EditStyle::InkEdit;
    }
    AttrRef* slot = follows ? rpGeometrySlot(*object, GobGeometry::Height) : nullptr;
    if (slot == nullptr) continue;
    const std::int32_t height = UnitsOf(instance, *object, GobGeometry::Height);
    const std::int32_t y = UnitsOf(instance, *object, GobGeometry::Y);
    const std::string text = fmt::format("{}\trowheight()-({})", height, band - y - height);
    AttrRef compiled = rpCompileExprReport(instance, runtime::Utf8ToUtf16(text), op::kHolderWhole, false);
    if (!compiled) continue;
    compiled->unitKind = UnitKind::Vertical;
    compiled->shared = true;
    *slot = std::move(compiled);
  }
}

}  // namespace

void RPRecordpaneCtrl::BeginRowResize(int y, std::int32_t row) {
  rowResize_ = RowResizeDrag{row, static_cast<std::int16_t>(y), y};
  BeginTrackLine(0, y);
}

bool RPRecordpaneCtrl::TrackRowResize(int y) {
  if (!rowResize_) return false;
  RPInstance& instance = *instance_;
  const std::int32_t count = instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
  if (rowResize_->row < 0 || rowResize_->row >= count) return false;
  const std::int32_t height = rpDetailRowHeight(instance, rowResize_->row);
  const auto distance = static_cast<std::int16_t>(rowResize_->startY - y);
  if (height - distance < 0) return false;
  // The tracking line crosses the client area at the accepted position.
  if (!rpTrackLineShown(instance) || rpTrackLinePosition(instance) != y) MoveTrackLine(0, y);
  rowResize_->lineY = y;
  return true;
}

int RPRecordpaneCtrl::EndRowResize(int y) {
  if (!rowResize_) return 0;
  RPInstance& instance = *instance_;
  // The release applies the last position the tracking accepted: one that would make the height negative moves
  // nothing, so the row keeps the height the line last showed. The line goes.
  TrackRowResize(y);
  rpTrackLineEnd(instance);
  rpSetPointerMode(instance, PointerMode::None, nullptr);
  const RowResizeDrag drag = *rowResize_;
  rowResize_.reset();
  instance.evaluationRow = drag.row;
  const std::int32_t count = instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
  if (drag.row >= 0 && drag.row < count && drag.lineY != drag.startY && presentation_ != nullptr) {
    const std::int32_t height = rpDetailRowHeight(instance, drag.row) + (drag.lineY - drag.startY);
    if (!instance.state2.Has(State2::VariableRowHeight)) {
      instance.state2.Set(State2::VariableRowHeight);
      FollowRowHeights(instance);
    }
    presentation_->SetDetailHeight(drag.row + 1, drag.row + 1, rpPixelsToUnitsY(instance, std::max(height, 0)));
    RPScrollService(instance).UpdateScrollBars();
    rpComputeVisibleRows(instance);
  }
  rpRenderer(instance)->Invalidate(window_, nullptr, false);
  return rpRenderer(instance)->Update(window_) ? 1 : 0;
}

}  // namespace rp
