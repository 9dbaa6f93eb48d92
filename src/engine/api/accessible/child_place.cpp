// Where a child stands on the screen: its object's rectangle for the child's row, as the painter places it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/api/accessible/child_answers.h"
#include "engine/core/group.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/row_placement.h"
#include "platform/window/window_system.h"

namespace rp::child_answers {

namespace {

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The window top of the group header or trailer band that holds the child's object in the child's row, as the
// painter stacks them: the headers the row opens stand right above its detail row, outermost first; the trailers
// it closes start where the row's trailers do, innermost first. Null when the band is no group's.
std::optional<std::int64_t> GroupSectionTop(RPInstance& instance, const RPChildAccessible& child) {
  if (instance.presentation == nullptr) {
    return std::nullopt;
  }
  const auto& groups = instance.presentation->Groups();
  const bool header = child.slot.band == ChildBand::GroupHeader;
  std::size_t level = groups.size();
  for (std::size_t g = 0; g < instance.groups.size() && g < groups.size(); ++g) {
    const RPBandRecord* band = header ? instance.groups[g]->header.get() : instance.groups[g]->trailer.get();
    if (band == child.slot.object->band) {
      level = g;
    }
  }
  if (level == groups.size()) {
    return std::nullopt;
  }
  const RPRowPlacement placement = rpPaintRowPlacement(instance, child.row);
  std::int64_t y = 0;
  if (header) {
    y = placement.detailTop;
    const auto from = static_cast<std::size_t>(std::max<std::int32_t>(placement.firstHeaderGroup, 0));
    for (std::size_t g = std::max(level, from); g < groups.size(); ++g) {
      y -= rpUnitsToPixelsY(instance, groups[g]->HeaderHeightForRow(child.row));
    }
  } else {
    y = placement.trailerTop;
    for (std::size_t g = groups.size(); g-- > level + 1;) {
      y += rpUnitsToPixelsY(instance, groups[g]->TrailerHeightForRow(child.row));
    }
  }
  return rpBandYToWindow(instance, instance.detail.get(), ClampToInt32(y), false);
}

}  // namespace

bool HasNoPlace(const RPObjectRecord& object) {
  return object.kind == ObjectKind::Crosstab;
}

bool ScreenRect(RPChildAccessible& child, RPInstance& instance, platform::Rect& rect) {
  RPObjectRecord& object = *child.slot.object;
  if (!platform::IsWindow(child.window) || HasNoPlace(object)) {
    return false;
  }
  if (child.slot.band == ChildBand::Detail) {
    if (!rpGetItemRect(instance, rect, child.row, &object, 0)) {
      platform::Rect line;
      if (rpGetRowRect(instance, line, child.row)) {
        const RPObjectBox box = rpObjectDesignBox(instance, object, child.row);
        rect = {static_cast<int>(line.left + box.x), static_cast<int>(line.top + box.y),
                static_cast<int>(line.left + box.Right()), static_cast<int>(line.top + box.Bottom())};
      } else if (child.row >= 0 && instance.table != nullptr && instance.table->primary != nullptr &&
                 child.row < instance.table->primary->RowCount()) {
        // A row scrolled away stands where the layout puts it, above or below the window.
        const RPRowPlacement placement = rpPaintRowPlacement(instance, child.row);
        rect = rpObjectWindowRect(
            instance, object, child.row, 0,
            rpBandYToWindow(instance, instance.detail.get(), ClampToInt32(placement.detailTop), false));
      } else {
        return false;
      }
    }
  } else if (child.slot.band == ChildBand::GroupHeader || child.slot.band == ChildBand::GroupTrailer) {
    const std::optional<std::int64_t> top = GroupSectionTop(instance, child);
    if (!top) {
      return false;
    }
    rect = rpObjectWindowRect(instance, object, child.row, 0, *top);
  } else {
    // Placed as the painter places it: through its band's window top, scrolled sideways with the report.
    rect = rpObjectWindowRect(instance, object, 0, 0, rpSectionWindowTop(instance, object.band, 0));
  }
  if (child.slot.kind == ChildKind::Radio) {
    // The entries fill a grid column by column; no columns given counts as one.
    const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
    const int entries = table != nullptr ? static_cast<int>(table->entries.size()) : 1;
    // The style's column count is kept in the column's limit; none counts as one.
    const int columns = std::max<int>(1, ColumnOf(child)->limit);
    const int rows = entries > 0 ? (entries + columns - 1) / columns : 1;
    const int width = rect.Width() / columns, height = rect.Height() / rows;
    const int option = child.slot.option;
    rect.left += (option / rows) * width;
    rect.top += (option % rows) * height;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  const platform::Point origin = platform::ClientToScreen(child.window, {0, 0});
  rect.left += origin.x;
  rect.right += origin.x;
  rect.top += origin.y;
  rect.bottom += origin.y;
  return true;
}

}  // namespace rp::child_answers
