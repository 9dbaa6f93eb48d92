#include "engine/core/dependencies.h"
#include "engine/core/graph_cache.h"
#include "engine/expr/aggregate_list.h"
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
#include "engine/expr/opcode.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/line_gob.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/system_metrics.h"

namespace rp {

namespace {

using namespace op;

bool InHeaderOrFooter(const RPInstance& instance, const RPObjectRecord& object) {
  return object.band == instance.footer.get() || rpIsHeaderBand(instance, object.band);
}

// A walk over one object's expressions; `visited` breaks cycles of computed fields that name each other.
struct Walk {
  RPInstance& instance;
  RPObjectRecord* object;
  std::vector<const RPObjectRecord*> visited;
  int depth = 0;

  void Add(RPDependencyList& list, std::uint16_t flags = 0) {
    if (object != nullptr) rpAddDependency(list, instance, *object, flags);
  }

  RPDependencyList& ColumnList(std::int16_t column) {
    auto& columns = rpDependencies(instance).columns;
    if (column >= 0 && static_cast<std::size_t>(column) >= columns.size()) columns.resize(column + 1);
    return columns[static_cast<std::size_t>(std::max<std::int16_t>(column, 0))];
  }

  void Node(const RPExprNode* node) {
    // Expressions nest as deep as their text; a definition cannot make them deeper than this.
    if (node == nullptr || depth > 512) return;
    ++depth;
    RPDependencyLists& lists = rpDependencies(instance);
    const std::int16_t op = node->opcode;
    if ((op >= kColumnNumber && op <= kColumnDateTime) || op == 285) {
      Add(ColumnList(node->column), node->rowOffset != 0 ? static_cast<std::uint16_t>(DependencyFlag::OtherRow) : 0);
      if (object != nullptr && InHeaderOrFooter(instance, *object) && object->kind != ObjectKind::Graph) {
        Add(lists.currentRow);
      }
    } else if (op == kToday || op == kNow) {
      Add(lists.time);
    } else if (op == kGetRow || op == kPage || op == kPageAbs || op == kDescribe) {
      Add(lists.rowSet);
      Add(lists.currentRow);
    } else if (op == kPageCount || op == kRowCount || op == kAggregateRef || op == kCumSumRef || op == 323 ||
               op == 336) {
      Add(lists.rowSet);
      ObjectAggregate(*node);
    } else if (op == kCurrentRow) {
      Add(lists.rowNumber);
    } else if (op == kIsSelected) {
      lists.selectionDependent = true;
    } else if ((op >= kCrosstabSum && op <= kCrosstabMaxTime) ||
               (op >= kCrosstabSumLong && op <= kCrosstabMaxTimeLong) || (op >= 311 && op <= 314) ||
               (op >= 327 && op <= 330) || op == kIsRowModified) {
      if (object != nullptr && instance.table != nullptr) {
        for (std::size_t c = 1; c < instance.table->columns.size(); ++c) Add(ColumnList(static_cast<std::int16_t>(c)));
      }
    } else if ((op >= kComputeNumber && op <= kComputeTime) || op == 301) {
      Computed(*node);
    }
    for (const auto& child : node->children) Node(child.get());
    // A value holder (an attribute value among them): its compiled tree.
    if (const auto* holder = dynamic_cast<const RPAttrValue*>(node); holder != nullptr) {
      Node(holder->expression.get());
    }
    --depth;
  }

  // A reference into the object list (a graph's values): what its aggregate reads, since the object builds from
  // those rows.
  void ObjectAggregate(const RPExprNode& reference) {
    const RPAggregateList* list = instance.objectAggregates.get();
    if (reference.rangeCode != -3 || list == nullptr || reference.aggregateIndex < 0 ||
        static_cast<std::size_t>(reference.aggregateIndex) >= list->aggregates.size()) {
      return;
    }
    Node(list->aggregates[static_cast<std::size_t>(reference.aggregateIndex)].get());
  }

  // A reference to another computed field by name: its expression, once.
  void Computed(const RPExprNode& node) {
    if (instance.presentation == nullptr) return;
    RPObjectRecord* named = instance.presentation->LookupRecord(node.text);
    if (named == nullptr || named->kind != ObjectKind::Compute || named->part == nullptr) return;
    if (std::find(visited.begin(), visited.end(), named) != visited.end()) return;
    visited.push_back(named);
    const AttrRef& expression = named->KindPart<RPComputePart>().expression;
    if (expression != nullptr) Node(expression.get());
  }

  void Attr(const AttrRef& attr) {
    if (attr != nullptr) Node(attr.get());
  }
};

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

RPDependencyLists& rpDependencies(RPInstance& instance) {
  RPLayoutState& state = rpLayoutState(instance);
  if (state.dependencies == nullptr) state.dependencies = std::make_unique<RPDependencyLists>();
  return *state.dependencies;
}

RPDependency& rpAddDependency(RPDependencyList& list, RPInstance& instance, RPObjectRecord& object,
                              std::uint16_t flags) {
  // Registration adds all entries of one object together, so a repeated reference finds its own entry last.
  if (list.empty() || list.back().object != &object) list.push_back(RPDependency{&object, 0, 0});
  RPDependency& entry = list.back();
  entry.flags |= flags;
  if (instance.state.Has(State::RegisteringColumn) && object.kind == ObjectKind::Column && object.part != nullptr) {
    entry.columnSlot = static_cast<std::uint16_t>(object.KindPart<RPColumnPart>().rowInDetail);
  }
  return entry;
}

void rpCollectExpressionDependencies(RPInstance& instance, RPObjectRecord* object, const RPExprNode* node) {
  Walk walk{instance, object, {}};
  walk.Node(node);
}

void rpRegisterObjectDependencies(RPInstance& instance, RPObjectRecord& object) {
  RPDependencyLists& lists = rpDependencies(instance);
  Walk walk{instance, &object, {&object}};
  // Every expression the record holds: its kind's attributes, the common ones and its attribute objects'.
  rpForEachAttributeSlot(object, [&](const AttrRef& attr) { walk.Attr(attr); });
  if (object.kind == ObjectKind::Compute && object.part != nullptr) {
    walk.Attr(object.KindPart<RPComputePart>().expression);
  }
  if (object.kind == ObjectKind::Column && object.part != nullptr) {
    if (InHeaderOrFooter(instance, object)) rpAddDependency(lists.currentRow, instance, object, 0);
    const std::int16_t column = object.KindPart<RPColumnPart>().column;
    rpAddDependency(walk.ColumnList(column), instance, object, 0);
    // A computed table column shows what its own expression reads; the column's validation rule reads too.
    if (instance.table != nullptr && column > 0 && static_cast<std::size_t>(column) < instance.table->columns.size()) {
      const RPColumnDef& def = instance.table->columns[static_cast<std::size_t>(column)];
      walk.Attr(def.compute);
      walk.Attr(def.validation);
    }
  }
  if (object.band == instance.background.get()) rpAddDependency(lists.currentRow, instance, object, 0);
}

void rpUnregisterObjectDependencies(RPInstance& instance, const RPObjectRecord& object) {
  RPDependencyLists& lists = rpDependencies(instance);
  const auto drop = [&](RPDependencyList& list) {
    std::erase_if(list, [&](const RPDependency& d) { return d.object == &object; });
  };
  for (RPDependencyList& list : lists.columns) drop(list);
  drop(lists.currentRow);
  drop(lists.time);
  drop(lists.rowSet);
  drop(lists.rowNumber);
}

void rpRedrawChangedItems(RPInstance& instance, const RPDependencyList& list, std::int32_t row) {
  if (instance.state.Has(State::RedrawOff) && !instance.state.Has(State::HoldsGraphs)) return;
  for (const RPDependency& entry : list) {
    if ((entry.flags & static_cast<std::uint16_t>(DependencyFlag::OtherRow)) != 0)
      rpInvalidate(instance, nullptr, true);
    rpRedrawObject(instance, entry.object, row, true);
  }
  // The host learns through its marker that a changed item was redrawn.
  rpHostCallIn(instance).redrawMarker = 1;
}

void rpRedrawObject(RPInstance& instance, RPObjectRecord* object, std::int32_t row, bool withBorder) {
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
