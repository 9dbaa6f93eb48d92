/*
 * Finds where a Primary row's line is drawn, working from the y, height and layout key that the
 * buffer's view holds for each row. rpGetRowLayoutInfo takes the row's own y, asks rpFindRunOfY
 * for the rows towards row 0 that share it, and judges the first of them for a regrouped position
 * or a new key. The search towards the last row runs only for a caller that passed a record.
 */
#include "engine/layout/row_position.h"

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/layout/band_geometry.h"

namespace rp {
namespace {

RPRowView& ViewOf(RPTableRecord& table, std::int32_t row) {
  return table.primary->View(row, table.viewNumber);
}

// Whether rows without height end a run: only where nothing is laid out for a screen or a page.
bool StopsAtEmptyRows(const RPInstance& instance) {
  return instance.style.Has(InstanceStyle::Windowless) && !instance.state.Has(State::Printing) &&
         !instance.state.Has(State::PrintPreview);
}

}  // namespace

RPRunOfY rpFindRunOfY(RPInstance& instance, std::int32_t y, std::int32_t row, std::int32_t limit) {
  RPRunOfY run;
  if (instance.table == nullptr || instance.table->primary == nullptr) return run;
  RPTableRecord& table = *instance.table;
  const std::int32_t count = table.primary->RowCount();
  if (row < 0 || row >= count || limit < 0 || limit >= count) return run;
  const std::int32_t step = limit < row ? -1 : 1;
  // Bisection for the farthest row towards the limit whose y is still `y`: the rows between are ordered by y.
  std::int32_t inside = row, outside = limit + step;
  // `inside` stays in the run and `outside` beyond it; the first `outside`, one past `limit`, is
  // never read. Division truncates towards zero, so `middle` lies strictly between them in both
  // directions. From row 5 towards 0, `outside` begins at -1 and the first probe is 5 + -6 / 2 =
  // 2.
  while (outside - inside != step) {
    const std::int32_t middle = inside + (outside - inside) / 2;
    if (ViewOf(table, middle).y == y) {
      inside = middle;
    } else {
      outside = middle;
    }
  }
  run.end = inside;
  if (StopsAtEmptyRows(instance)) {
    for (std::int32_t r = row; r != run.end; r += step) {
      if (ViewOf(table, r).height <= 0) {
        run.end = r;
        break;
      }
    }
  }
  // Walks back from the end to `row`, so the first positive height met is the farthest one; a run
  // of empty rows leaves `visible` at -1.
  for (std::int32_t r = run.end;; r -= step) {
    if (ViewOf(table, r).height > 0) {
      run.visible = r;
      break;
    }
    if (r == row) break;
  }
  return run;
}

std::int32_t rpGetRowLayoutInfo(RPInstance& instance, std::int32_t row, RPRowPosition* position) {
  RPRowPosition local;
  RPRowPosition& out = position != nullptr ? *position : local;
  out = RPRowPosition{};
  out.row = row;
  if (instance.table == nullptr || instance.table->primary == nullptr) return -1;
  RPTableRecord& table = *instance.table;
  const std::int32_t count = table.primary->RowCount();
  if (count == 0 || row < 0 || row >= count) return -1;
  out.y = ViewOf(table, row).y;
  const bool grouped = !instance.groups.empty();
  if (!grouped && position == nullptr) return out.y;

  const RPRunOfY before = rpFindRunOfY(instance, out.y, row, 0);
  out.lineStart = before.end;
  out.visibleBefore = before.visible;
  if (position != nullptr) {
    const RPRunOfY after = rpFindRunOfY(instance, out.y, row, count - 1);
    out.lineEnd = after.end;
    out.visibleAfter = after.visible;
  }
  // Row 0 is compared with itself, so the buffer's first line never counts as a new key.
  const std::int32_t previous = out.lineStart > 0 ? out.lineStart - 1 : out.lineStart;
  out.newKey = ViewOf(table, out.lineStart).layoutKey != ViewOf(table, previous).layoutKey;
  out.effectiveY = out.y;
  if (grouped) {
    const RPRowView& start = ViewOf(table, out.lineStart);
    const bool tree = instance.tree != nullptr && !instance.tree->levels.empty();
    if (start.hasGroupY) {
      out.groupPlaced = true;
      out.effectiveY = start.groupY;
    } else if (out.newKey && !tree) {
      out.effectiveY = out.y - rpDetailRowHeight(instance, row);
    }
    out.movedUp = out.effectiveY < out.y;
  }
  return out.effectiveY;
}

}  // namespace rp
