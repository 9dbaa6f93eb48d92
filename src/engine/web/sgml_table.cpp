/*
 * Turns the rectangles of an instance's objects into the columns, rows and spans of a markup
 * table. BuildCells makes one cell per included object; AssignColumns sorts the cells' left and
 * right edges into column boundaries shared by the bands, first moving overlapping cells apart if
 * asked. A region then handles one band: AssignRows numbers rows from the top and bottom edges,
 * and BuildCellMatrix records which cell owns or spans each position. Regions read and write the
 * renderer's own cells, so cells and columns must be finished before a region is made and
 * prepared.
 */
#include "engine/web/sgml_table.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/system_metrics.h"

namespace rp {

namespace {

// One edge of a cell on the sweep axis.
struct Edge {
  // An index into the renderer's cell vector; the comparators read the coordinates through it, so
  // a moved cell only needs its edges sorted again.
  std::int32_t cell;
  bool closing;  // the right (bottom) edge
};

std::int32_t EdgeX(const RPTableCell& c, const Edge& e) {
  return e.closing ? c.right : c.left;
}
std::int32_t EdgeY(const RPTableCell& c, const Edge& e) {
  return e.closing ? c.bottom : c.top;
}

// Edges in x order; at equal x right edges first (touching cells do not overlap); then top edges and sequence.
bool XEdgeBefore(const std::vector<RPTableCell>& cells, const Edge& a, const Edge& b) {
  const RPTableCell& ca = cells[a.cell];
  const RPTableCell& cb = cells[b.cell];
  if (EdgeX(ca, a) != EdgeX(cb, b)) return EdgeX(ca, a) < EdgeX(cb, b);
  if (a.closing != b.closing) return a.closing;
  if (ca.top != cb.top) return ca.top < cb.top;
  return static_cast<std::int16_t>(ca.sequence) < static_cast<std::int16_t>(cb.sequence);
}
// The vertical counterpart of XEdgeBefore, with left edges breaking ties; AssignRows sorts a
// band's edges with it.
bool YEdgeBefore(const std::vector<RPTableCell>& cells, const Edge& a, const Edge& b) {
  const RPTableCell& ca = cells[a.cell];
  const RPTableCell& cb = cells[b.cell];
  if (EdgeY(ca, a) != EdgeY(cb, b)) return EdgeY(ca, a) < EdgeY(cb, b);
  if (a.closing != b.closing) return a.closing;
  if (ca.left != cb.left) return ca.left < cb.left;
  return static_cast<std::int16_t>(ca.sequence) < static_cast<std::int16_t>(cb.sequence);
}

// The sweep's interval tree: a plain binary search tree on the cells' top edges, each node keeping the largest
// bottom edge of its subtree.
class IntervalTree {
 public:
  explicit IntervalTree(const std::vector<RPTableCell>& cells) : cells_(cells) {}

  void Insert(std::int32_t cell) {
    // A new node is a leaf, so its subtree's largest bottom is its own. The nodes passed on the
    // way down are raised to it, and equal tops go to the right.
    auto node = std::make_unique<Node>(Node{cell, cells_[cell].bottom, nullptr, nullptr});
    std::unique_ptr<Node>* at = &root_;
    while (*at) {
      (*at)->maxBottom = std::max((*at)->maxBottom, node->maxBottom);
      at = cells_[cell].top < cells_[(*at)->cell].top ? &(*at)->left : &(*at)->right;
    }
    *at = std::move(node);
  }

  // A cell whose rows [top, bottom) meet those of `cell`; -1 none.
  std::int32_t FindOverlap(std::int32_t cell) const {
    const RPTableCell& b = cells_[cell];
    const Node* n = root_.get();
    while (n != nullptr) {
      const RPTableCell& a = cells_[n->cell];
      // Both comparisons are strict, so rows 0 to 20 and 20 to 40 do not meet.
      if (a.top < b.bottom && b.top < a.bottom) return n->cell;
      // One path is enough. If the left subtree reaches below b.top and still holds no overlap,
      // its lowest-reaching cell starts at or after b.bottom, and the cells to the right start no
      // earlier.
      if (n->left && n->left->maxBottom > b.top) {
        n = n->left.get();
      } else {
        n = n->right.get();
      }
    }
    return -1;
  }

  void Remove(std::int32_t cell) { Remove(root_, cell); }

 private:
  struct Node {
    std::int32_t cell;
    std::int32_t maxBottom;
    std::unique_ptr<Node> left, right;
  };

  // A missing child yields the smallest value, so it cannot win the maximum in Update.
  static std::int32_t MaxOf(const std::unique_ptr<Node>& n) { return n ? n->maxBottom : INT32_MIN; }
  void Update(Node& n) const { n.maxBottom = std::max({cells_[n.cell].bottom, MaxOf(n.left), MaxOf(n.right)}); }

  // Takes the owning pointer by reference so that a node can be relinked in place, and tells
  // whether the cell was found. The maxima are recomputed on the way back up.
  bool Remove(std::unique_ptr<Node>& at, std::int32_t cell) {
    if (!at) return false;
    bool removed = false;
    if (at->cell == cell) {
      if (!at->left) {
        at = std::move(at->right);
      } else if (!at->right) {
        at = std::move(at->left);
      } else {
        // Take the leftmost node of the right subtree in its place.
        std::unique_ptr<Node>* successor = &at->right;
        while ((*successor)->left) successor = &(*successor)->left;
        at->cell = (*successor)->cell;
        // The successor has no left child, so this second removal ends in one of the simple cases
        // above.
        Remove(at->right, at->cell);
      }
      removed = true;
    } else {
      // Equal tops may lie on either side after removals: look where the key leads first, then the other side.
      const bool goLeft = cells_[cell].top < cells_[at->cell].top;
      removed = goLeft ? Remove(at->left, cell) : (Remove(at->right, cell) || Remove(at->left, cell));
    }
    // The pointer is null here when the removed node was a leaf.
    if (at) Update(*at);
    return removed;
  }

  const std::vector<RPTableCell>& cells_;
  std::unique_ptr<Node> root_;
};

// A move of one unit narrows a cell wider than one unit rather than shifting it.
void MoveCellRight(RPTableCell& cell, std::int32_t x) {
  // A cell at 100 to 200 sent to 101 becomes 101 to 200; sent to 120 it becomes 120 to 220.
  const std::int32_t distance = x - cell.left;
  const bool narrows = distance == 1 && cell.right - cell.left > 1;
  cell.left = x;
  if (!narrows) cell.right += distance;
}

bool Inside(const RPTableCell& inner, const RPTableCell& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Where a cell's share of another cell's width falls, in quarters (3 for a one-unit overlap).
std::int32_t Quarter(std::int32_t part, std::int32_t whole) {
  // A part of 50 in a whole of 200 gives quarter 1. A whole of zero gives 0 instead of a division
  // by zero.
  return whole == 0 ? 0 : part * 4 / whole;
}

// Separates A (already in the sweep) from B (which meets it). The decision tables are the layout's own: they
// choose per overlap whether the later cell moves down or right.
void ResolveCellOverlap(RPTableCell& a, RPTableCell& b) {
  static constexpr char kDecisions[] = "RRRRDRRRDDRRDDDRDDDRDDRRRRRRRRRR";
  // When one rectangle holds the other, only one cell stays active. The earlier is dropped only if
  // both start at the same left edge and the later is wider; otherwise, equal rectangles included,
  // the later one goes.
  if (Inside(b, a) || Inside(a, b)) {
    if (a.left == b.left && a.right < b.right) {
      a.active = false;
    } else {
      b.active = false;
    }
    return;
  }
  const std::int32_t h = a.right - b.left == 1 ? 3 : Quarter(b.left - a.left, a.right - a.left);
  if (b.top >= a.top) {
    std::int32_t v = b.top - a.top == 1 ? 0 : a.bottom - b.top == 1 ? 3 : Quarter(b.top - a.top, a.bottom - a.top);
    // Cells with the same top and bottom take the first four decisions, which all move right, so
    // objects on one line stay on it. Without this a pair one unit high would get 3.
    if (b.top == a.top && b.bottom == a.bottom) v = 0;
    // The column quarter plus four times the row quarter picks the decision. With A at 0 to 200 by
    // 0 to 40 and B at 50 to 250 by 20 to 60, h is 1 and v is 2; entry 9 is D, so B moves down to
    // 40 to 80.
    const std::int32_t at = std::clamp(h + 4 * v, 0, 15);
    if (kDecisions[at] == 'D') {
      const std::int32_t height = b.bottom - b.top;
      b.top = a.bottom;
      b.bottom = b.top + height;
    } else {
      MoveCellRight(b, a.right);
    }
    return;
  }
  // B starts above A and reaches at least to its bottom, so no table is asked: B goes to the
  // right.
  if (b.bottom >= a.bottom) {
    MoveCellRight(b, a.right);
    return;
  }
  // B starts above A and ends inside it, so v measures how far B's bottom reaches into A. The
  // second half of the table decides, and here D moves A, the earlier cell, below B.
  const std::int32_t v = b.bottom - a.top == 1      ? 0
                         : a.bottom - b.bottom == 1 ? 3
                                                    : Quarter(b.bottom - a.top, a.bottom - a.top);
  const std::int32_t at = std::clamp(h + 4 * v, 0, 15);
  if (kDecisions[16 + at] == 'D') {
    const std::int32_t height = a.bottom - a.top;
    a.top = b.bottom;
    a.bottom = a.top + height;
  } else {
    MoveCellRight(b, a.right);
  }
}

// The attributes of the kinds that make cells: x, y, width, height.
bool HasRectangle(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Bitmap:
    case ObjectKind::Column:
    case ObjectKind::Compute:
    case ObjectKind::Rectangle:
    case ObjectKind::Button:
    case ObjectKind::Text:
    case ObjectKind::GroupBox:
      return true;
    default:
      return false;
  }
}

// The kinds whose Width attribute AssignColumns records as a column's explicit width. Rectangles
// and group boxes are left out, though HasRectangle accepts them.
bool HasWidthAttribute(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Bitmap:
    case ObjectKind::Column:
    case ObjectKind::Compute:
    case ObjectKind::Text:
    case ObjectKind::Button:
      return true;
    default:
      return false;
  }
}

// Puts the instance's four resolutions back, and has every attribute evaluated afresh, however the scope ends.
class ResolutionGuard {
 public:
  ResolutionGuard(RPInstance& instance, std::int16_t across, std::int16_t down)
      : instance_(instance), saved_(instance.resolution) {
    // The resolution changes before the attributes are invalidated, so that values evaluated from
    // here on use the new one; the destructor keeps the same order.
    instance.resolution = RPResolution{across, across, down, down};
    Invalidate();
  }
  ~ResolutionGuard() {
    instance_.resolution = saved_;
    Invalidate();
  }
  ResolutionGuard(const ResolutionGuard&) = delete;
  ResolutionGuard& operator=(const ResolutionGuard&) = delete;

 private:
  void Invalidate() {
    if (instance_.presentation) instance_.presentation->InvalidateAllAttributes();
  }
  RPInstance& instance_;
  RPResolution saved_;
};

}  // namespace

// The visiting order fixes the order of the cells, and with it the outcome where edges compare
// equal in the stable sorts. Background and foreground are not visited: BuildCells adds them
// itself, and ResolveOverlaps leaves them where they are.
void rpForEachLayoutBand(RPInstance& instance, const std::function<void(RPBandRecord&)>& visit) {
  for (const auto& header : instance.headers) {
    if (header) visit(*header);
  }
  if (instance.detail) visit(*instance.detail);
  if (instance.footer) visit(*instance.footer);
  if (instance.summary) visit(*instance.summary);
  for (const auto& group : instance.groups) {
    if (group->header) visit(*group->header);
    if (group->trailer) visit(*group->trailer);
  }
}

RPSGMLTableRenderer::RPSGMLTableRenderer(std::int32_t firstColumn, std::int32_t lastColumn, std::int16_t across,
                                         std::int16_t down, bool resolve)
    : firstColumnNumber(firstColumn),
      lastColumnNumber(lastColumn),
      cellWidth(across),
      cellHeight(down),
      resolveOverlaps(resolve),
      scaleX(across / 96.0),
      scaleY(down / 96.0) {}

void RPSGMLTableRenderer::BindInstance(RPInstance& in) {
  instance = &in;
  // The constructor's scale assumes 96 pixels to the inch; a pixel-based instance with a window
  // uses the screen's own figure when that is positive.
  if (in.window && in.units == Units::Pixels) {
    const double dpi = platform::kScreenDpi > 0 ? platform::kScreenDpi : 96;
    scaleX = cellWidth / dpi;
    scaleY = cellHeight / dpi;
  }
}

bool RPSGMLTableRenderer::IncludeObject(RPObjectRecord& object) {
  switch (object.kind) {
    case ObjectKind::Bitmap:
    case ObjectKind::Compute:
    case ObjectKind::Text:
    case ObjectKind::Button:
      return true;
    case ObjectKind::Column: {
      // A negative first column takes every column only when the last is negative too, and none
      // otherwise. From there the range includes both ends: 2 to 4 takes columns 2, 3 and 4.
      if (firstColumnNumber < 0) return lastColumnNumber < 0;
      if (lastColumnNumber < 1) return false;
      const std::int32_t n = object.KindPart<RPColumnPart>().column;
      return n >= firstColumnNumber && n <= lastColumnNumber;
    }
    default:
      return false;
  }
}

void RPSGMLTableRenderer::MakeCell(RPTableCell& cell, RPObjectRecord& object) {
  cell.object = &object;
  cell.active = true;
  // Edges are summed in 64 bits and held where a table's width in output units (11 to a layout unit) still fits
  // 32 bits: no object reaches past that on a page.
  static constexpr std::int64_t kEdgeLimit = std::numeric_limits<std::int32_t>::max() / 22;
  const auto edge = [](std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, -kEdgeLimit, kEdgeLimit));
  };
  if (HasRectangle(object.kind)) {
    RPInstance& in = *instance;
    const std::int64_t x = rpEvalNumAttr(in, rpGeometryAttr(in, object, GobGeometry::X));
    const std::int64_t y = rpEvalNumAttr(in, rpGeometryAttr(in, object, GobGeometry::Y));
    const std::int64_t w = rpEvalNumAttr(in, rpGeometryAttr(in, object, GobGeometry::Width));
    const std::int64_t h = rpEvalNumAttr(in, rpGeometryAttr(in, object, GobGeometry::Height));
    cell.left = edge(x);
    cell.top = edge(y);
    cell.right = edge(x + w);
    cell.bottom = edge(y + h);
  }
  // Pixel coordinates are scaled to cell units here and cut towards zero: 101 at a scale of 1.25
  // becomes 126.
  if (instance->units == Units::Pixels) {
    cell.top = edge(static_cast<std::int64_t>(cell.top * scaleY));
    cell.bottom = edge(static_cast<std::int64_t>(cell.bottom * scaleY));
    cell.left = edge(static_cast<std::int64_t>(cell.left * scaleX));
    cell.right = edge(static_cast<std::int64_t>(cell.right * scaleX));
  }
  // A cell without height or width gets one unit. With equal edges its closing edge would sort
  // before its opening one, and it would cover no row or column.
  if (cell.bottom == cell.top) cell.bottom = cell.top + 1;
  if (cell.right == cell.left) cell.right = cell.left + 1;
}

void RPSGMLTableRenderer::BuildCells() {
  cells_.clear();
  cellOf_.clear();
  if (instance == nullptr) return;
  ResolutionGuard layoutUnits(*instance, cellWidth, cellHeight);
  auto visitBand = [this](RPBandRecord& band) {
    for (const auto& object : band.objects) {
      if (!IncludeObject(*object)) continue;
      cells_.emplace_back();
      MakeCell(cells_.back(), *object);
    }
  };
  rpForEachLayoutBand(*instance, visitBand);
  if (instance->background) visitBand(*instance->background);
  if (instance->foreground) visitBand(*instance->foreground);
  // The map is filled once the vector has stopped growing and holds indices, not addresses.
  // Pointers handed out by CellOf last only until the cells are built again.
  for (std::size_t i = 0; i < cells_.size(); ++i) cellOf_[cells_[i].object] = i;
}

RPTableCell* RPSGMLTableRenderer::CellOf(const RPObjectRecord& object) {
  const auto found = cellOf_.find(&object);
  return found == cellOf_.end() ? nullptr : &cells_[found->second];
}

bool RPSGMLTableRenderer::ResolveOverlaps() {
  bool any = false;
  auto resolveBand = [&](RPBandRecord& band) {
    // Each band is resolved alone, so cells of different bands are not compared with each other.
    std::vector<std::int32_t> bandCells;
    std::int32_t sequence = 0;
    for (const auto& object : band.objects) {
      if (const auto found = cellOf_.find(object.get()); found != cellOf_.end()) {
        cells_[found->second].sequence = ++sequence;
        bandCells.push_back(static_cast<std::int32_t>(found->second));
      }
    }
    std::vector<Edge> edges;
    edges.reserve(bandCells.size() * 2);
    for (const std::int32_t c : bandCells) {
      edges.push_back({c, false});
      edges.push_back({c, true});
    }
    // Every resolved overlap changes the rectangles: the sweep starts again, which decides the layout.
    for (bool restart = true; restart;) {
      restart = false;
      std::stable_sort(edges.begin(), edges.end(),
                       [this](const Edge& a, const Edge& b) { return XEdgeBefore(cells_, a, b); });
      // The tree is ordered by the cells' tops, which resolving an overlap can change, so each
      // sweep starts with an empty one.
      IntervalTree tree(cells_);
      for (const Edge& e : edges) {
        if (e.closing) {
          // An inactive cell was not inserted, and removing it finds nothing and changes nothing.
          tree.Remove(e.cell);
          continue;
        }
        if (!cells_[e.cell].active) continue;
        const std::int32_t met = tree.FindOverlap(e.cell);
        if (met >= 0) {
          ResolveCellOverlap(cells_[met], cells_[e.cell]);
          any = restart = true;
          break;
        }
        tree.Insert(e.cell);
      }
    }
  };
  rpForEachLayoutBand(*instance, resolveBand);
  return any;
}

void RPSGMLTableRenderer::AssignColumns() {
  std::vector<Edge> edges;
  edges.reserve(cells_.size() * 2);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    edges.push_back({static_cast<std::int32_t>(i), false});
    edges.push_back({static_cast<std::int32_t>(i), true});
  }
  auto sortEdges = [&] {
    std::stable_sort(edges.begin(), edges.end(),
                     [this](const Edge& a, const Edge& b) { return XEdgeBefore(cells_, a, b); });
  };
  sortEdges();
  // Moved cells leave the edge order stale, so it is sorted again before boundaries are taken from
  // it.
  if (resolveOverlaps && ResolveOverlaps()) sortEdges();

  columns_.clear();
  columns_.push_back({});
  std::int32_t column = 0, last = 0, lastOutsideFooter = 0;
  for (const Edge& e : edges) {
    RPTableCell& cell = cells_[e.cell];
    const std::int32_t x = EdgeX(cell, e);
    std::int32_t& index = e.closing ? cell.endColumn : cell.firstColumn;
    // An edge one unit past the last boundary joins it instead of making a sliver column. The
    // closing edge of a one-unit cell is excepted, or the cell would start and end at the same
    // boundary. Cells 0 to 100 and 101 to 200 thus give two columns and a total width of 2200.
    const bool tolerated = x == last + 1 && (!e.closing || cell.right - cell.left > 1);
    if (x == last || tolerated) {
      index = column;
      continue;
    }
    RPTableColumn& closing = columns_.back();
    closing.endX = x;
    if (HasWidthAttribute(cell.object->kind)) {
      // BuildCells has restored the resolution by now, so this width is evaluated at the
      // instance's own, unlike the edges.
      closing.explicitWidth = rpEvalNumAttr(*instance, rpGeometryAttr(*instance, *cell.object, GobGeometry::Width));
    }
    ++column;
    columns_.push_back({x, x, 0, 0});
    last = x;
    index = column;
    // Remembers the last boundary made by a cell of another band than the footer, from which
    // widthWithoutFooter is taken.
    if (cell.object->band != instance->footer.get()) lastOutsideFooter = x;
  }
  // The last entry opens no column of its own: the boundaries are the columns' ends.
  columns_.pop_back();
  columnCount = static_cast<std::int16_t>(column);
  for (RPTableColumn& c : columns_) c.width = (c.endX - c.startX) * 11;
  totalWidth = last * 11;
  widthWithoutFooter = lastOutsideFooter * 11;
}

// The column count is copied here, so a region made before AssignColumns would keep an outdated
// one.
RPSGMLTableRegion::RPSGMLTableRegion(RPSGMLTableRenderer& owner, RPBandRecord& forBand, bool resolve)
    : layout(owner),
      instance(*owner.instance),
      band(forBand),
      columnCount(owner.columnCount),
      firstColumnNumber(owner.firstColumnNumber),
      lastColumnNumber(owner.lastColumnNumber),
      resolveOverlaps(resolve) {}

void RPSGMLTableRegion::Prepare() {
  // A band without objects, or at most one unit high, gets no rows, and its matrix is not built.
  if (!band.objects.empty() && band.height > 1) {
    AssignRows();
    BuildCellMatrix();
  } else {
    rowCount = 0;
  }
}

void RPSGMLTableRegion::AssignRows() {
  std::vector<RPTableCell>& cells = layout.Cells();
  std::vector<Edge> edges;
  for (const auto& object : band.objects) {
    if (RPTableCell* cell = layout.CellOf(*object)) {
      const auto index = static_cast<std::int32_t>(cell - cells.data());
      edges.push_back({index, false});
      edges.push_back({index, true});
    }
  }
  std::stable_sort(edges.begin(), edges.end(),
                   [&cells](const Edge& a, const Edge& b) { return YEdgeBefore(cells, a, b); });
  // Row 0 begins at position 0, so space above the first cell counts as a row. Cells 10 to 30 and
  // 10 to 50 both start in row 1 and end at 2 and 3, giving three rows. Unlike the columns, edges
  // one unit apart stay separate.
  std::int32_t row = 0, last = 0;
  for (const Edge& e : edges) {
    RPTableCell& cell = cells[e.cell];
    const std::int32_t y = EdgeY(cell, e);
    if (y != last) {
      ++row;
      last = y;
    }
    (e.closing ? cell.endRow : cell.firstRow) = row;
  }
  rowCount = static_cast<std::int16_t>(row);
}

// Gives the cell only at the position that owns it, its top left; spanned and empty positions give
// null.
RPTableCell* RPSGMLTableRegion::CellAt(std::int32_t r, std::int32_t c) {
  const RPMatrixEntry& entry = At(r, c);
  return entry.mark == MatrixMark::Cell ? &layout.Cells()[entry.cell] : nullptr;
}

namespace {

// An empty text, or none: a crosstab's heading text that leaves an earlier cell in its place.
bool TextIsEmpty(RPInstance& instance, RPObjectRecord& object) {
  if (object.kind != ObjectKind::Text) return false;
  const TextRef text = rpEvalStrAttr(instance, object.KindPart<RPTextPart>().text.get());
  return text.IsNull() || text.View().empty();
}

bool InHeaderChain(const RPInstance& instance, const RPBandRecord& band) {
  for (const auto& header : instance.headers) {
    if (header.get() == &band) return true;
  }
  return false;
}

}  // namespace

void RPSGMLTableRegion::BuildCellMatrix() {
  matrixRows = rowCount;
  matrixColumns = columnCount;
  matrix_.assign(static_cast<std::size_t>(matrixRows) * matrixColumns, RPMatrixEntry{});
  std::vector<RPTableCell>& cells = layout.Cells();
  const bool crosstabHeading =
      instance.presentationStyle == PresentationStyle::Crosstab && InHeaderChain(instance, band);

  // Clears the whole area of the cell that holds (r, c): a later object wins over an earlier one it overlaps.
  auto clearCellSpan = [this, &cells](std::int32_t r, std::int32_t c) {
    while (r > 0 && At(r, c).mark == MatrixMark::RowSpan) --r;
    while (c > 0 && At(r, c).mark == MatrixMark::ColumnSpan) --c;
    // A cell two by two is marked Cell and ColumnSpan above two RowSpans, so going up first and
    // then left reaches its owner. The entry is copied because the loop below overwrites it.
    const RPMatrixEntry owner = At(r, c);
    if (owner.mark != MatrixMark::Cell) {
      At(r, c) = {};
      return;
    }
    const RPTableCell& held = cells[owner.cell];
    for (std::int32_t rr = held.firstRow; rr < held.endRow && rr < matrixRows; ++rr) {
      for (std::int32_t cc = held.firstColumn; cc < held.endColumn && cc < matrixColumns; ++cc) At(rr, cc) = {};
    }
  };

  for (const auto& object : band.objects) {
    RPTableCell* cell = layout.CellOf(*object);
    if (cell == nullptr || cell->firstRow >= cell->endRow) continue;
    const auto index = static_cast<std::int32_t>(cell - cells.data());
    for (std::int32_t r = cell->firstRow; r < cell->endRow && r < matrixRows; ++r) {
      for (std::int32_t c = cell->firstColumn; c < cell->endColumn && c < matrixColumns; ++c) {
        if (At(r, c).mark != MatrixMark::Empty) {
          // Only this position is left to the earlier cell; the rest of the empty text's area is
          // still placed.
          if (crosstabHeading && TextIsEmpty(instance, *object)) continue;
          clearCellSpan(r, c);
        }
        if (r == cell->firstRow && c == cell->firstColumn) {
          At(r, c) = {MatrixMark::Cell, index};
        } else {
          At(r, c) = {r == cell->firstRow ? MatrixMark::ColumnSpan : MatrixMark::RowSpan, -1};
        }
      }
    }
  }
  for (std::int32_t r = 0; r < matrixRows; ++r) {
    // Done after the objects are placed, because the loop above treats a mark other than Empty as
    // occupied and would clear it.
    if (matrixColumns > 0 && At(r, 0).mark == MatrixMark::Empty) At(r, 0) = {MatrixMark::EmptyFirstColumn, -1};
  }
}

}  // namespace rp
