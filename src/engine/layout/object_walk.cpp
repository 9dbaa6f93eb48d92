#include "engine/core/object_walk.h"

#include <algorithm>
#include <vector>

#include "engine/core/cell_range.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/tree.h"
#include "engine/core/tree_nodes.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

std::vector<RPBandRecord*> WalkOrder(const RPInstance& instance) {
  std::vector<RPBandRecord*> bands;
  bands.push_back(instance.foreground.get());
  for (const auto& header : instance.headers) bands.push_back(header.get());
  bands.push_back(instance.detail.get());
  bands.push_back(instance.footer.get());
  bands.push_back(instance.summary.get());
  for (const auto& group : instance.groups) {
    bands.push_back(group->header.get());
    bands.push_back(group->trailer.get());
  }
  bands.push_back(instance.background.get());
  return bands;
}

template <bool TopMostFirst>
RPObjectRecord* Walk(RPInstance& instance, const RPObjectPredicate& predicate, const ObjectKind* kind) {
  for (RPBandRecord* band : WalkOrder(instance)) {
    if (band == nullptr) continue;
    const std::size_t count = band->objects.size();
    for (std::size_t i = 0; i < count; ++i) {
      RPObjectRecord* object = band->objects[TopMostFirst ? count - 1 - i : i].get();
      if (kind != nullptr && object->kind != *kind) continue;
      if (predicate(instance, *object)) return object;
    }
  }
  return nullptr;
}

}  // namespace

RPObjectRecord* rpFindObjectIf(RPInstance& instance, const RPObjectPredicate& predicate, const ObjectKind* kind) {
  return Walk<false>(instance, predicate, kind);
}

RPObjectRecord* rpFindObjectIfAlt(RPInstance& instance, const RPObjectPredicate& predicate, const ObjectKind* kind) {
  return Walk<true>(instance, predicate, kind);
}

bool rpIsHeaderBand(const RPInstance& instance, const RPBandRecord* band) {
  return band != nullptr && std::any_of(instance.headers.begin(), instance.headers.end(),
                                        [band](const auto& header) { return header.get() == band; });
}

std::int32_t rpBandGroupLevel(const RPInstance& instance, const RPBandRecord* band) {
  if (band == nullptr) return -1;
  if (band == instance.detail.get()) return static_cast<std::int32_t>(instance.groups.size());
  for (std::size_t i = 0; i < instance.groups.size(); ++i) {
    if (instance.groups[i]->header.get() == band || instance.groups[i]->trailer.get() == band) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

platform::Rect rpRowStripRect(RPInstance& instance, std::int32_t row) {
  const std::int64_t top = rpSectionWindowTop(instance, instance.detail.get(), row);
  const std::int64_t height = rpRowGeometry(instance).Span(row).height;
  const std::int64_t left = rpObjXToWindow(instance, 0, 0, false);
  return {rpClampWindowCoordinate(left), rpClampWindowCoordinate(top), instance.view.clientWidth,
          rpClampWindowCoordinate(top + height)};
}

bool rpIsCellSelected(RPInstance& instance, const RPObjectRecord& object, std::int32_t row) {
  if (row < 0 || instance.state.Has(State::Printing)) return false;
  const RPTreeNode* current = instance.treeNodes != nullptr ? instance.treeNodes->Selected() : nullptr;
  if (object.band == instance.detail.get()) {
    if (instance.table == nullptr || instance.table->primary == nullptr) return false;
    RPDataBuffer& primary = *instance.table->primary;
    if (row >= primary.RowCount()) return false;
    if (primary.View(row, 0).flags.Has(RowViewFlag::Selected)) return true;
    // A cell of a selected cell range.
    if (rpCellInSelection(instance, object, row)) return true;
    // The tree's current cell on this row's leaf.
    return current != nullptr && current->row == row && current->level == instance.treeNodes->LeafLevel();
  }
  // A group band of a tree: highlighted on the tree's current node of that group's level in this row.
  const std::int32_t group = rpBandGroupLevel(instance, object.band);
  return current != nullptr && group >= 0 && current->level == rpTreeLevelOfGroup(instance, group) &&
         current->row == row;
}

void rpInvalidate(RPInstance& instance, const platform::Rect* rect, bool erase) {
  // A nested child is drawn in its parent's window; the chain of parents is as deep as the nesting, which the
  // walk bounds.
  constexpr int kMaxNesting = 64;
  RPInstance* target = &instance;
  for (int depth = 0; depth < kMaxNesting && target->state2.Has(State2::NestedChildInstance) &&
                      target->nestedLink != nullptr && target->nestedLink->parent != nullptr;
       ++depth) {
    target = target->nestedLink->parent;
  }
  if (!target->window) return;
  platform::InvalidateRect(target->window, rect, erase);
}

bool rpRectsOverlap(const platform::Rect& a, const platform::Rect& b) {
  return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

bool rpIsTopInstance(const RPInstance& instance) {
  return !instance.state2.Has(State2::NestedChildInstance) || instance.nestedLink == nullptr;
}

void rpComputeMaxObjectRight(RPInstance& instance) {
  std::int64_t widest = 0;
  rpFindObjectIf(instance, [&](RPInstance& self, RPObjectRecord& object) {
    if (object.flags.Has(ObjectFlag::SizeToDisplay) || object.kind == ObjectKind::Crosstab) return false;
    if (!rpObjectVisible(self, object, self.evaluationRow)) return false;
    const AttrRef* x = rpGeometrySlot(object, GobGeometry::X);
    const AttrRef* width = rpGeometrySlot(object, GobGeometry::Width);
    if (x == nullptr || *x == nullptr) return false;
    // The values as last computed, in the definition's units.
    const std::int64_t left = (*x)->constantLong;
    const std::int64_t extent = width != nullptr && *width != nullptr ? (*width)->constantLong : 0;
    widest = std::max(widest, object.kind == ObjectKind::Line ? std::max(left, extent) : left + extent);
    return false;
  });
  instance.view.maxObjectRight = static_cast<std::int32_t>(std::min<std::int64_t>(widest, INT32_MAX));
}

}  // namespace rp
