#include "engine/layout/object_geometry.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/cell_range.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/object_walk.h"
#include "engine/core/tree.h"
#include "engine/core/tree_nodes.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/grid_columns.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/layout/row_geometry.h"
#include "runtime/settings/environment_switches.h"

namespace rp {

namespace {

// Sets the instance's evaluation row for a while.
class EvaluationRowScope {
 public:
  EvaluationRowScope(RPInstance& instance, std::int32_t row) : instance_(instance), saved_(instance.evaluationRow) {
    instance.evaluationRow = std::max(row, 0);
  }
  ~EvaluationRowScope() { instance_.evaluationRow = saved_; }
  EvaluationRowScope(const EvaluationRowScope&) = delete;
  EvaluationRowScope& operator=(const EvaluationRowScope&) = delete;

 private:
  RPInstance& instance_;
  std::int32_t saved_;
};

// One slide pass: the slid positions computed while one outermost question is answered, so that neighbours of
// neighbours are computed once, and the objects on the way, so that two objects never wait on each other.
struct SlidePass {
  int depth = 0;
  std::map<std::pair<const RPObjectRecord*, std::int32_t>, std::int64_t> x, y;
  std::map<std::pair<const RPObjectRecord*, std::int32_t>, std::int32_t> height;
  std::vector<const RPObjectRecord*> onTheWay;
};
SlidePass& Pass() {
  static SlidePass pass;
  return pass;
}
class PassScope {
 public:
  explicit PassScope(const RPObjectRecord& object) : object_(&object) {
    ++Pass().depth;
    Pass().onTheWay.push_back(object_);
  }
  ~PassScope() {
    Pass().onTheWay.pop_back();
    Leave();
  }
  // Ends one level of the pass; the outermost end drops the positions it kept.
  static void Leave() {
    if (--Pass().depth == 0) {
      Pass().x.clear();
      Pass().y.clear();
      Pass().height.clear();
    }
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;
  static bool OnTheWay(const RPObjectRecord& object) {
    const auto& way = Pass().onTheWay;
    return std::find(way.begin(), way.end(), &object) != way.end();
  }

 private:
  const RPObjectRecord* object_;
};
// Deeper chains of neighbours than this are cut: each step moves strictly left or up, so only hostile
// definitions reach it.
constexpr int kMaxSlideDepth = 64;

bool SlidesUp(const RPObjectRecord& object) {
  return object.flags.Has(ObjectFlag::SlideUpDirectlyAbove) || object.flags.Has(ObjectFlag::SlideUpAllAbove);
}

std::int32_t Eval(RPInstance& instance, const AttrRef& attr) {
  return attr == nullptr ? 0 : rpEvalNumAttr(instance, attr.get());
}

std::int64_t SlideLeftX(RPInstance& instance, RPObjectRecord& object, std::int32_t row, const RPObjectBox& design);
std::int64_t SlideUpY(RPInstance& instance, RPObjectRecord& object, std::int32_t row, const RPObjectBox& design);

// While rows are paginated with the push switch on (RP_PUSH_CUT_CONTROL_TO_NEXT_PAGE, or the outermost instance's
// PUSHCUTCONTROLTONEXTPAGE), a detail object other than a report that the page end would cut starts on the next
// page instead: its y moves past the page end. An object as tall as the page or taller stays.
std::int64_t PushedToNextPage(RPInstance& instance, const RPObjectRecord& object, std::int32_t row,
                              const RPObjectBox& box) {
  if (object.kind == ObjectKind::Report || object.band != instance.detail.get()) return box.y;
  if (!instance.state.Has(State::Printing) && !instance.state.Has(State::PrintPreview)) return box.y;
  const RPInstance* top = &instance;
  while (top->nestedLink != nullptr && top->nestedLink->parent != nullptr) top = top->nestedLink->parent;
  if (runtime::PushCutControlToNextPage() == 0 && !top->state3.Has(State3::PushCutObjects)) return box.y;
  // Where the row's detail starts on its page: as the run placing it says, or as the pages it placed say.
  std::int64_t page = 0, rowOnPage = 0;
  const RPNestedPrintState* state = rpFindNestedPrintState(instance);
  if (state != nullptr && state->flags.Has(NestedPrintFlag::Paginating) &&
      state->flags.Has(NestedPrintFlag::Positioned) && state->row == row) {
    page = state->parentPageHeight;
    rowOnPage = state->parentPageY;
  } else if (RPPagedRow placed; instance.pages != nullptr && rpPagedRow(instance, row, placed)) {
    const RPPageEntry* entry = instance.pages->FindPageOfRow(row);
    page = instance.pages->ScaledPageHeight();
    if (entry == nullptr || page <= 0) return box.y;
    rowOnPage = placed.detailTop - instance.pages->PartTop(*entry, 0);
  } else {
    return box.y;
  }
  if (page <= 0 || page == 0x7FFFFFFF || box.height >= page) return box.y;
  const std::int64_t onPage = ((rowOnPage + box.y) % page + page) % page;
  if (onPage + box.height + 1 <= page) return box.y;
  return box.y + page - onPage + 1;
}

}  // namespace

RPSlidingObject::RPSlidingObject() {
  ++Pass().depth;
}

RPSlidingObject::~RPSlidingObject() {
  PassScope::Leave();
}

std::optional<std::int32_t> rpPassHeight(const RPObjectRecord& object, std::int32_t row) {
  if (Pass().depth == 0) return std::nullopt;
  const auto found = Pass().height.find({&object, row});
  return found != Pass().height.end() ? std::optional<std::int32_t>(found->second) : std::nullopt;
}

void rpKeepPassHeight(const RPObjectRecord& object, std::int32_t row, std::int32_t height) {
  if (Pass().depth > 0) Pass().height[{&object, row}] = height;
}

void rpForgetPassHeight(const RPObjectRecord& object, std::int32_t row) {
  Pass().height.erase({&object, row});
}

AttrRef* rpGeometrySlot(RPObjectRecord& object, GobGeometry role) {
  const GobKindTable* table = rpGobKindTable(object.kind);
  if (table == nullptr || object.part == nullptr) return nullptr;
  if (object.kind == ObjectKind::Line) {
    auto& line = object.KindPart<RPLinePart>();
    switch (role) {
      case GobGeometry::X:
        return &line.x1;
      case GobGeometry::Y:
        return &line.y1;
      case GobGeometry::Width:
        return &line.x2;
      case GobGeometry::Height:
        return &line.y2;
      default:
        break;
    }
  }
  for (const GobRow& row : table->rows) {
    if (row.geometry == role && row.slot != nullptr) return row.slot(object, false);
  }
  return nullptr;
}

RPAttrValue* rpGeometryAttr(RPInstance& /*instance*/, RPObjectRecord& object, GobGeometry role) {
  AttrRef* slot = rpGeometrySlot(object, role);
  return slot != nullptr ? slot->get() : nullptr;
}

std::int32_t rpGeometryValue(RPInstance& instance, RPObjectRecord& object, GobGeometry role) {
  RPAttrValue* attr = rpGeometryAttr(instance, object, role);
  return attr == nullptr ? 0 : rpEvalNumAttr(instance, attr);
}

bool rpObjectVisible(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  if (object.visible == nullptr) return true;
  EvaluationRowScope scope(instance, row);
  return static_cast<std::int16_t>(rpEvalNumAttr(instance, object.visible.get())) != 0;
}

RPObjectBox rpObjectDesignBox(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  EvaluationRowScope scope(instance, row);
  RPObjectBox box;
  if (object.kind == ObjectKind::Line && object.part != nullptr) {
    auto& line = object.KindPart<RPLinePart>();
    box.x = Eval(instance, line.x1);
    box.y = Eval(instance, line.y1);
    box.width = std::int64_t{Eval(instance, line.x2)} - box.x;
    box.height = std::int64_t{Eval(instance, line.y2)} - box.y;
    return box;
  }
  box.x = rpGeometryValue(instance, object, GobGeometry::X);
  box.y = rpGeometryValue(instance, object, GobGeometry::Y);
  box.width = rpGeometryValue(instance, object, GobGeometry::Width);
  box.height = rpGeometryValue(instance, object, GobGeometry::Height);
  return box;
}

std::int32_t rpObjectHeightInRow(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  const RPObjectBox design = rpObjectDesignBox(instance, object, row);
  if (!object.flags.Has(ObjectFlag::HeightAutosize) || object.kind == ObjectKind::Line) {
    return static_cast<std::int32_t>(design.height);
  }
  if (object.kind == ObjectKind::Column && object.part != nullptr) {
    // A column of a rows-across layout shows a later row; past the last row it takes no room.
    row += object.KindPart<RPColumnPart>().rowInDetail;
    const std::int32_t count = rpRowGeometry(instance).RowCount();
    if (row >= count) return 0;
  }
  if (const RPAutoHeightMeasure& measure = rpAutoHeightMeasure(); measure) {
    EvaluationRowScope scope(instance, row);
    const std::int32_t measured = measure(instance, object, row);
    if (measured >= 0) return measured;
  }
  return static_cast<std::int32_t>(design.height);
}

RPObjectBox rpObjectBox(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  PassScope pass(object);
  RPObjectBox box = rpObjectDesignBox(instance, object, row);
  if (object.kind == ObjectKind::Line) {
    if (SlidesUp(object)) {
      // The line moves with the slide of its upper end.
      RPObjectBox upper = box;
      if (box.height < 0) upper.y = box.y + box.height;
      box.y += SlideUpY(instance, object, row, upper) - upper.y;
    }
    return box;
  }
  if (object.flags.Has(ObjectFlag::SlideLeft)) box.x = SlideLeftX(instance, object, row, box);
  if (SlidesUp(object)) box.y = SlideUpY(instance, object, row, box);
  if (object.flags.Has(ObjectFlag::HeightAutosize)) box.height = rpObjectHeightInRow(instance, object, row);
  box.y = PushedToNextPage(instance, object, row, box);
  return box;
}

namespace {

// The object's box as its definition stores it: the constants of its geometry, in pixels, whatever expressions
// give for a row. A line's box runs from its first end to its second.
RPObjectBox StoredBox(const RPInstance& instance, RPObjectRecord& object) {
  const auto value = [&](GobGeometry role) -> std::int64_t {
    const AttrRef* slot = rpGeometrySlot(object, role);
    return slot != nullptr && *slot != nullptr ? rpAttrUnits(instance, **slot) : 0;
  };
  RPObjectBox box{value(GobGeometry::X), value(GobGeometry::Y), value(GobGeometry::Width), value(GobGeometry::Height)};
  if (object.kind == ObjectKind::Line) {
    box.width -= box.x;
    box.height -= box.y;
  }
  return box;
}

// Whether the object's stored visibility lets it be a slide neighbour (its expression is asked row by row).
bool StoredVisible(const RPObjectRecord& object) {
  return object.visible == nullptr || rpAttrConstant(object.visible) != 0;
}

// Every object of a band can be another's slide neighbour: no attribute puts objects into slide groups of their own.
// The neighbours are found, and the slide measured, by the stored geometry: the object moves left by as much as the
// neighbour reaching furthest right in the row falls short of its stored right edge. A neighbour reaches as far as
// its text on one line (aligned left) or its width for the row; a hidden one no further than its x.
std::int64_t SlideLeftX(RPInstance& instance, RPObjectRecord& object, std::int32_t row, const RPObjectBox& design) {
  const auto key = std::make_pair(static_cast<const RPObjectRecord*>(&object), row);
  if (auto it = Pass().x.find(key); it != Pass().x.end()) return it->second;
  const RPObjectBox stored = StoredBox(instance, object);
  const std::int64_t d = stored.x;
  std::int64_t result = design.x;
  if (object.band != nullptr && Pass().depth <= kMaxSlideDepth) {
    // The object's box reaches left to 0: every object that ends left of its stored x and overlaps it vertically
    // can make it slide.
    const std::int64_t top = stored.y, bottom = stored.Bottom(), right = stored.Right();
    const std::int32_t rows = rpRowGeometry(instance).RowCount();
    std::int64_t best = 0;
    const RPObjectRecord* leader = nullptr;
    RPObjectBox leaderStored;
    for (const auto& each : object.band->objects) {
      RPObjectRecord& n = *each;
      if (&n == &object || PassScope::OnTheWay(n) || !StoredVisible(n)) continue;
      const RPObjectBox nd = StoredBox(instance, n);
      if (!(nd.Right() < d && nd.Right() >= 0 && right >= nd.x && nd.Bottom() >= top && bottom >= nd.y)) continue;
      // A column of a later slot of a rows-across line past the last row ends the neighbours.
      if (n.kind == ObjectKind::Column && n.part != nullptr && row + n.KindPart<RPColumnPart>().rowInDetail >= rows)
        break;
      const RPObjectBox laid = rpObjectBox(instance, n, row);
      const std::int32_t shown =
          n.kind == ObjectKind::Column && n.part != nullptr ? row + n.KindPart<RPColumnPart>().rowInDetail : row;
      std::int64_t width = 0;
      if (!rpObjectVisible(instance, n, shown)) {
        width = 0;
      } else if (n.kind == ObjectKind::Report) {
        // A report that slides left is as wide as its row's grid-like child.
        width = rpNestedReportAutoWidth(instance, n, row);
      } else {
        // Its width for the row: what its text takes on one line, or its width attribute; a column or computed
        // field reaches no further than its stored width.
        width = laid.width;
        if (const RPAutoWidthMeasure& measure = rpAutoWidthMeasure(); measure) {
          const std::int32_t measured = measure(instance, n, row);
          if (measured >= 0) width = measured;
        }
        if (n.kind == ObjectKind::Column || n.kind == ObjectKind::Compute) width = std::min(width, nd.width);
      }
      const std::int64_t reach = laid.x + width;
      if (leader == nullptr || reach > best) {
        best = reach;
        leader = &n;
        leaderStored = nd;
      }
    }
    if (leader != nullptr) result = d - (leaderStored.Right() - best);
  }
  Pass().x[key] = result;
  return result;
}

// The neighbours above are found, and the slide measured, by the stored geometry as for sliding left: the object
// moves up by as much as the neighbour reaching furthest down in the row falls short of its stored bottom, and takes
// the place of one that takes no room in the row.
std::int64_t SlideUpY(RPInstance& instance, RPObjectRecord& object, std::int32_t row, const RPObjectBox& design) {
  const auto key = std::make_pair(static_cast<const RPObjectRecord*>(&object), row);
  if (auto it = Pass().y.find(key); it != Pass().y.end()) return it->second;
  const std::int64_t y = design.y;
  std::int64_t result = y;
  if (object.band != nullptr && Pass().depth <= kMaxSlideDepth) {
    const bool directly = object.flags.Has(ObjectFlag::SlideUpDirectlyAbove);
    const RPObjectBox stored = StoredBox(instance, object);
    const std::int64_t limit = stored.y;
    const std::int64_t left = std::min(stored.x, stored.Right()), right = std::max(stored.x, stored.Right());
    const std::int64_t bottom = stored.Bottom();
    std::vector<std::pair<RPObjectRecord*, RPObjectBox>> above;
    bool anyAutosized = false;
    for (const auto& each : object.band->objects) {
      RPObjectRecord& n = *each;
      if (&n == &object || PassScope::OnTheWay(n)) continue;
      const RPObjectBox nd = StoredBox(instance, n);
      if (nd.Bottom() > limit) continue;
      if (directly && !(nd.Right() >= left && right >= nd.x && nd.Bottom() >= 0 && bottom >= nd.y)) continue;
      anyAutosized = anyAutosized || n.flags.Has(ObjectFlag::HeightAutosize);
      above.emplace_back(&n, nd);
    }
    // Without an auto-sized neighbour no neighbour can change its height, so nothing slides.
    if (anyAutosized) {
      const std::int32_t rows = rpRowGeometry(instance).RowCount();
      std::int64_t best = 0;
      const RPObjectBox* leader = nullptr;
      std::int64_t leaderHeight = 0;
      for (const auto& [n, nd] : above) {
        if (!rpObjectVisible(instance, *n, row)) continue;
        // A column of a later slot of a rows-across line past the last row ends the neighbours.
        if (n->kind == ObjectKind::Column && n->part != nullptr &&
            row + n->KindPart<RPColumnPart>().rowInDetail >= rows)
          break;
        const RPObjectBox laid = rpObjectBox(instance, *n, row);
        const std::int64_t reach = laid.y + laid.height;
        if (leader == nullptr || reach > best) {
          best = reach;
          leader = &nd;
          leaderHeight = laid.height;
        }
      }
      if (leader != nullptr) result = leaderHeight == 0 ? best : y + best - leader->Bottom();
    }
  }
  Pass().y[key] = result;
  return result;
}

}  // namespace

std::int64_t rpObjectSlidY(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  PassScope pass(object);
  RPObjectBox box = rpObjectDesignBox(instance, object, row);
  if (object.kind != ObjectKind::Line && SlidesUp(object)) box.y = SlideUpY(instance, object, row, box);
  return box.y;
}

std::int64_t rpSectionWindowTop(RPInstance& instance, const RPBandRecord* band, std::int32_t row) {
  if (band == nullptr) return rpBandYToWindow(instance, nullptr, 0, false);
  std::int64_t top = rpBandYToWindow(instance, band, 0, false);
  if (band == instance.detail.get()) {
    RPPagedRow placed;
    top += rpPagedRow(instance, row, placed) ? placed.detailTop : rpRowGeometry(instance).Span(row).detailTop;
  }
  if (band == instance.summary.get()) top += rpRowGeometry(instance).TotalHeight();
  return top;
}

platform::Rect rpObjectWindowRect(RPInstance& instance, RPObjectRecord& object, std::int32_t row, int pane,
                                  std::int64_t sectionTop) {
  const RPObjectBox box = rpObjectBox(instance, object, row);
  const std::int64_t left = std::min(box.x, box.Right()), right = std::max(box.x, box.Right());
  const std::int64_t top = std::min(box.y, box.Bottom()), bottom = std::max(box.y, box.Bottom());
  const std::int64_t origin = rpObjXToWindow(instance, pane, 0, false);
  return {rpClampWindowCoordinate(origin + left), rpClampWindowCoordinate(sectionTop + top),
          rpClampWindowCoordinate(origin + right), rpClampWindowCoordinate(sectionTop + bottom)};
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

}  // namespace rp
