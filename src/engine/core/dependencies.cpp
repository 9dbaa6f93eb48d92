/*
 * Records which objects read which data, so that a change can be followed to the objects it
 * touches. Registering an object walks its expressions and enters it in the instance's lists: one
 * per column, and one each for the current row, the time, the row set and the row number.
 * Unregistering takes it out of them again. The lists hold plain pointers to object records, so a
 * record must be unregistered before it goes away. Redrawing and border sizes are left to the
 * layout and paint hooks.
 */
#include "engine/core/dependencies.h"

#include <algorithm>
#include <memory>

#include "engine/core/instance.h"
#include "engine/core/layout_hooks.h"
#include "engine/core/object_walk.h"
#include "engine/core/paint_hooks.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"

namespace rp {

namespace {

using namespace op;

bool InHeaderOrFooter(const RPInstance& instance, const RPObjectRecord& object) {
  return object.band == instance.footer.get() || rpIsHeaderBand(instance, object.band);
}

// A walk over one object's expressions; `visited` breaks cycles of computed fields that name each other.
struct Walk {
  RPInstance& instance;
  // May be null. The walk then enters nothing in the lists but can still mark the instance as
  // dependent on the selection.
  RPObjectRecord* object;
  std::vector<const RPObjectRecord*> visited;
  int depth = 0;

  void Add(RPDependencyList& list, std::uint16_t flags = 0) {
    if (object != nullptr) rpAddDependency(list, instance, *object, flags);
  }

  // Grows the lists to reach the column: asking for column 7 when there are 3 lists makes 8. A
  // negative number falls back to list 0. Use the reference before the next call, since growing
  // may move the lists.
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
      // A column read at an offset, such as the row before, is marked, because a change in one row
      // then shows in another.
      Add(ColumnList(node->column), node->rowOffset != 0 ? static_cast<std::uint16_t>(DependencyFlag::OtherRow) : 0);
      // Outside the detail rows a column's value also hangs on which row is current, so moving to
      // another row must reach the object too. Graphs are left out of this.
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
      // The reference itself tells only that the row set matters; the columns behind the aggregate
      // are found by walking its own tree.
      ObjectAggregate(*node);
    } else if (op == kCurrentRow) {
      Add(lists.rowNumber);
    } else if (op == kIsSelected) {
      // This is one flag for the whole instance and not a list of objects. Unregistering an object
      // leaves it set.
      lists.selectionDependent = true;
    } else if ((op >= kCrosstabSum && op <= kCrosstabMaxTime) ||
               (op >= kCrosstabSumLong && op <= kCrosstabMaxTimeLong) || (op >= 311 && op <= 314) ||
               (op >= 327 && op <= 330) || op == kIsRowModified) {
      if (object != nullptr && instance.table != nullptr) {
        // These opcodes may depend on the whole row, so the object is entered under every table
        // column. Counting starts at 1 because entry 0 is not a column.
        for (std::size_t c = 1; c < instance.table->columns.size(); ++c) Add(ColumnList(static_cast<std::int16_t>(c)));
      }
    } else if ((op >= kComputeNumber && op <= kComputeTime) || op == 301) {
      Computed(*node);
    }
    // Operands are walked whatever the opcode was, so an expression that adds two columns enters
    // the object in both lists.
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
    // A field stays in `visited` for the rest of the walk. If A names B and C, and both name D,
    // then D is walked once; a second pass would only find the same entries for the same object.
    if (std::find(visited.begin(), visited.end(), named) != visited.end()) return;
    visited.push_back(named);
    const AttrRef& expression = named->KindPart<RPComputePart>().expression;
    if (expression != nullptr) Node(expression.get());
  }

  void Attr(const AttrRef& attr) {
    if (attr != nullptr) Node(attr.get());
  }
};

}  // namespace

// Makes the lists on first use, so callers need no setup step and never meet a null.
RPDependencyLists& rpDependencies(RPInstance& instance) {
  if (instance.dependencies == nullptr) instance.dependencies = std::make_unique<RPDependencyLists>();
  return *instance.dependencies;
}

RPDependency& rpAddDependency(RPDependencyList& list, RPInstance& instance, RPObjectRecord& object,
                              std::uint16_t flags) {
  // Registration adds all entries of one object together, so a repeated reference finds its own entry last.
  if (list.empty() || list.back().object != &object) list.push_back(RPDependency{&object, 0, 0});
  // Flags add up over repeated references: a column read first at its own row and then at another
  // keeps the OtherRow mark, and a later plain reference does not clear it.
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
  // The object starts out as visited, so a computed field that names itself, directly or through
  // others, is not walked again by name.
  Walk walk{instance, &object, {&object}};
  // Every expression the record holds: its kind's attributes, the common ones and its attribute objects'.
  rpForEachAttributeSlot(object, [&](const AttrRef& attr) { walk.Attr(attr); });
  if (object.kind == ObjectKind::Compute && object.part != nullptr) {
    walk.Attr(object.KindPart<RPComputePart>().expression);
  }
  if (object.kind == ObjectKind::Column && object.part != nullptr) {
    if (InHeaderOrFooter(instance, object)) rpAddDependency(lists.currentRow, instance, object, 0);
    const std::int16_t column = object.KindPart<RPColumnPart>().column;
    // A column object depends on its column even when none of its expressions mentions it.
    rpAddDependency(walk.ColumnList(column), instance, object, 0);
    // A computed table column shows what its own expression reads; the column's validation rule reads too.
    if (instance.table != nullptr && column > 0 && static_cast<std::size_t>(column) < instance.table->columns.size()) {
      const RPColumnDef& def = instance.table->columns[static_cast<std::size_t>(column)];
      walk.Attr(def.compute);
      walk.Attr(def.validation);
    }
  }
  // Objects of the background band follow the current row whatever their expressions read.
  if (object.band == instance.background.get()) rpAddDependency(lists.currentRow, instance, object, 0);
}

// Call this before registering an object anew. Entries merge only with the last one in a list, so
// a second registration could otherwise leave the object listed twice.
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
  // Until the layout side has installed its hook, a redraw request does nothing.
  if (rpLayoutHooks().redrawChangedItems != nullptr) rpLayoutHooks().redrawChangedItems(instance, list, row);
}

void rpRedrawObject(RPInstance& instance, RPObjectRecord* object, std::int32_t row, bool withBorder) {
  if (rpLayoutHooks().redrawObject != nullptr) rpLayoutHooks().redrawObject(instance, object, row, withBorder);
}

platform::Rect rpInflateRectByBorder(RPInstance& instance, platform::Rect rect, int border) {
  // Without a paint hook the border adds nothing and the rectangle comes back as it was given.
  if (rpPaintHooks().inflateRectByBorder == nullptr) return rect;
  return rpPaintHooks().inflateRectByBorder(instance, rect, border);
}

}  // namespace rp
