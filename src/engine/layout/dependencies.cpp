#include "engine/layout/model_hooks.h"

#include "engine/core/dependencies.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/ole_gob.h"

#include <algorithm>

#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/line_gob.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/system_metrics.h"

namespace rp {

namespace {

std::uint16_t InvalidatedBorder(RPInstance& instance, RPObjectRecord& object) {
  switch (object.kind) {
    case ObjectKind::Ellipse:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle: {
      auto* part = dynamic_cast<RPGobKindPart*>(object.part.get());
      const RPPenPart* pen = part != nullptr ? part->Parts().pen : nullptr;
      return static_cast<std::uint16_t>(
          -(pen != nullptr && pen->width != nullptr ? rpEvalNumAttr(instance, pen->width.get()) : 0));
    }
    default:
      break;
  }
  auto code = static_cast<std::int16_t>(rpGeometryValue(instance, object, GobGeometry::Border));
  if (object.kind == ObjectKind::Column && object.part != nullptr) {
    const std::uint32_t style = object.KindPart<RPColumnPart>().editStyle;
    if ((style & (edit_options::kDdlb | edit_options::kDdrp)) != 0)
      code = code == 4 ? 1 : (code < 1 || code > 6 ? 2 : code);
  }
  return static_cast<std::uint16_t>(code);
}

}  // namespace

void rpLayoutRedrawChangedItems(RPInstance& instance, const RPDependencyList& list, std::int32_t row) {
  if (instance.state.Has(State::RedrawOff) && !instance.state.Has(State::HoldsGraphs)) return;
  for (const RPDependency& entry : list) {
    if ((entry.flags & static_cast<std::uint16_t>(DependencyFlag::OtherRow)) != 0)
      rpInvalidate(instance, nullptr, true);
    rpLayoutRedrawObject(instance, entry.object, row, true);
  }
  // The host learns through its marker that a changed item was redrawn.
  rpHostCallIn(instance).redrawMarker = 1;
}

void rpLayoutRedrawObject(RPInstance& instance, RPObjectRecord* object, std::int32_t row, bool withBorder) {
  if (object == nullptr || instance.presentationStyle == PresentationStyle::RichText) return;
  // A tooltip that the control shows goes when a modify changes its object (RPRecordpane::ControlObjectChanged).
  // A graph drops its graph: the next paint builds it from the rows as they are now.
  // An OLE object sends its rows again.
  rpOleRefreshObject(*object, false);
  rpDestroyObjectGraphs(instance, *object);
  if (instance.state.Has(State::RedrawOff) || instance.table == nullptr) return;
  const RPTableRecord& table = *instance.table;
  // A gradient spread over its neighbours repaints with them: the whole window.
  if (object->kind == ObjectKind::Column || object->kind == ObjectKind::Compute || object->kind == ObjectKind::Text) {
    auto* part = dynamic_cast<RPGobKindPart*>(object->part.get());
    const RPGobBackground* background = part != nullptr ? part->Parts().background : nullptr;
    if (background != nullptr && background->gradientSpread != nullptr) {
      rpInvalidate(instance, nullptr, true);
      return;
    }
  }
  // A computed field over an aggregate shows a value that the change moves in every row.
  if (object->kind == ObjectKind::Compute && object->band == instance.detail.get() && object->part != nullptr &&
      rpExprHasAggregate(object->KindPart<RPComputePart>().expression.get())) {
    row = -1;
  }
  std::int32_t first = 0, last = -1;
  if (object->band == instance.detail.get()) {
    // Rows that moved, came or went since the rows were laid out are laid out by the paint that shows them: until
    // then no row has a place to redraw, and the whole window is redrawn. A burst of changes lays out once.
    if (!rpRowGeometryCurrent(instance)) {
      rpInvalidate(instance, nullptr, true);
      return;
    }
    if (row >= 0) {
      first = last = std::min(row, std::max(rpRowGeometry(instance).RowCount() - 1, 0));
    } else {
      first = table.firstRowOnScreen;
      last = table.lastRowOnScreen;
      // A row partly visible below the last one is on screen too.
      if (last >= 0 && last + 1 < rpRowGeometry(instance).RowCount() && !instance.state.Has(State::PrintPreview)) {
        ++last;
      }
    }
  } else if (rpIsHeaderBand(instance, object->band) || object->band == instance.background.get() ||
             object->band == instance.foreground.get()) {
    first = last = std::max(table.firstRowOnScreen, 0);
  } else if (object->band == instance.footer.get()) {
    first = last = std::max(table.lastRowOnScreen, 0);
  } else {
    rpInvalidate(instance, nullptr, true);
    return;
  }
  const int border = withBorder ? static_cast<std::int16_t>(InvalidatedBorder(instance, *object)) : -1;
  const int panes = instance.view.splitX != 0 ? 2 : 1;
  for (std::int32_t r = first; r <= last; ++r) {
    const std::int64_t top = rpSectionWindowTop(instance, object->band, r);
    for (int pane = 0; pane < panes; ++pane) {
      platform::Rect rect = rpObjectWindowRect(instance, *object, r, pane, top);
      if (object->kind == ObjectKind::Line && object->part != nullptr) {
        const AttrRef& width = object->KindPart<RPLinePart>().pen.width;
        const int grow = (width != nullptr ? rpEvalNumAttr(instance, width.get()) : 0) + 1;
        rect = rect.Inflate(grow, grow);
      } else {
        rect = rpInflateRectByBorder(instance, rect, border);
      }
      rpInvalidate(instance, &rect, true);
    }
  }
}

}  // namespace rp
