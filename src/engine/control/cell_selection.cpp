/*
 * Turns mouse drags and text into the list of cell ranges in instance.cellSelection, and turns
 * that list back into text. A gesture runs rpSelectionBegin, then rpSelectionExtend for the moves,
 * then rpSelectionEnd; Begin stores an anchor in document pixels, and Extend collects afresh the
 * objects between the anchor and the pointer. Parsed text fills the same list. Both ways finish in
 * rpSelectionNormalize, which leaves ranges that hold objects, without repeats and ordered by x,
 * or no selection. Code that evaluates an expression for a row first sets instance.evaluationRow
 * to that row.
 */
#include "engine/control/cell_selection.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/control/edit_service.h"
#include "engine/core/cell_range.h"
#include "engine/core/dependencies.h"
#include "engine/core/instance.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// Twelve digits stay far inside 64 bits, so readRow can build the number first and compare it with
// the row count afterwards.
constexpr std::size_t kRowDigits = 12;
constexpr std::size_t kNameLength = 41;

bool Selectable(const RPObjectRecord& object) {
  return object.kind == ObjectKind::Column || object.kind == ObjectKind::Compute;
}

std::int32_t PrimaryRows(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

// Repaints the object in every row of the span.
void RedrawRange(RPInstance& instance, const RPSelectionRange& range) {
  // A range without objects has painted nothing as selected, so there is nothing to repaint.
  if (!range.objects) return;
  for (RPObjectRecord* object : *range.objects) {
    for (std::int32_t row = range.LowRow(); row <= range.HighRow(); ++row) rpRedrawObject(instance, object, row, false);
  }
}

// The horizontal scroll origin of a pane: what window x 0 stands for in document pixels.
std::int32_t PaneOrigin(const RPInstance& instance, int pane) {
  const RPViewOffsets& view = instance.view;
  if (pane == 0) return view.hScrollPos;
  // The second pane starts to the right of the split bar. With hScrollPos2 300, splitX 200 and a
  // frame width of 4 the origin is 300 - 200 - 5 = 95, so window x 205 stands for document x 300.
  return view.hScrollPos2 - view.splitX - 5 * platform::GetSystemMetrics(platform::SM_CXFRAME) / 4;
}

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsNameChar(char16_t c) {
  return IsLetter(c) || IsDigit(c) || c == u'_' || c == u'$';
}

// The window rectangle of a selectable object in a row; false when the row is not shown.
bool ObjectRectInRow(RPInstance& instance, RPObjectRecord& object, std::int32_t row, int pane, platform::Rect& rect) {
  // A column has its item rectangle measured for it. A computed field's rectangle is put together
  // below from its geometry attributes, with Y counted from the top of the row.
  if (object.kind == ObjectKind::Column) return rpGetItemRect(instance, rect, row, &object, pane);
  platform::Rect rowRect;
  if (!rpGetRowRect(instance, rowRect, row)) return false;
  const std::int32_t left = rpObjXToWindow(instance, pane, rpGeometryValue(instance, object, GobGeometry::X), true);
  const std::int32_t top = rowRect.top + rpGeometryValue(instance, object, GobGeometry::Y);
  rect = {left, top, left + rpGeometryValue(instance, object, GobGeometry::Width),
          top + rpGeometryValue(instance, object, GobGeometry::Height)};
  return true;
}

struct HitArguments {
  // The range is both input (rows and pane) and output (objects) of the walk that passes this
  // struct through a void pointer.
  RPSelectionRange* range = nullptr;
  platform::Rect area;
};

// Adds the object to the range when its item overlaps the range's area in a row of the span.
int SelectionHitObject(RPRecordpane& presentation, RPGob& gob, void* argument) {
  auto& hit = *static_cast<HitArguments*>(argument);
  RPObjectRecord* object = gob.Record();
  if (object == nullptr || !Selectable(*object)) return 0;
  RPInstance& instance = presentation.Instance();
  // An expression for visibility is evaluated once, for the range's first row, and the answer
  // holds for the whole span. Only its low 16 bits count, and 0 there leaves the object out.
  if (object->visible && object->visible->expression) {
    ScopedValue<std::int32_t> evaluating(instance.evaluationRow, hit.range->firstRow);
    if ((rpEvalNumAttr(instance, object->visible.get()) & 0xFFFF) == 0) return 0;
  }
  // One overlapping row is enough: the object is added and the search stops, so a call adds it at
  // most once however many rows the area covers.
  for (std::int32_t row = hit.range->LowRow(); row <= hit.range->HighRow(); ++row) {
    ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
    platform::Rect rect;
    if (ObjectRectInRow(instance, *object, row, hit.range->pane, rect) && rpRectsOverlap(rect, hit.area)) {
      if (!hit.range->objects) hit.range->objects.emplace();
      hit.range->objects->push_back(object);
      return 0;
    }
  }
  return 0;
}

}  // namespace

// Besides the selected objects this repaints the current edit cell, but only when there was a
// selection to remove.
void rpClearSelection(RPInstance& instance) {
  if (!instance.cellSelection) return;
  // The selection leaves the instance before the repaint calls, so whatever they read there
  // already finds none, while the old ranges stay alive in the local for the loop.
  RPCellSelection old = std::exchange(instance.cellSelection, std::nullopt);
  for (const RPSelectionRange& range : *old) {
    if (range.objects) {
      for (RPObjectRecord* object : *range.objects) rpRedrawObject(instance, object, -1, false);
    }
  }
  if (!instance.window || !instance.table) return;
  platform::Rect cell;
  // The entry is checked against the tab order before it is narrowed to 16 bits for the rectangle
  // call.
  if (instance.table->currentEntry < instance.table->tabOrder.size() &&
      rpGetEditCellRect(instance, cell, instance.table->currentRow,
                        static_cast<std::int16_t>(instance.table->currentEntry), true)) {
    // One pixel more on each side takes in what is drawn around the cell: 10,20,50,40 becomes
    // 9,19,51,41.
    const platform::Rect grown{cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1};
    rpRenderer(instance)->Invalidate(instance.window, &grown, true);
  }
  rpRenderer(instance)->Update(instance.window);
}

// Ranges are collected in a local list and moved into the instance only after the whole text has
// been read. Each refusal returns before that, which is why a bad text leaves the selection
// untouched.
int rpParseSelection(RPInstance& instance, std::optional<std::u16string_view> given) {
  if (!given || given->empty()) {
    rpClearSelection(instance);
    return 1;
  }
  const std::u16string_view text = *given;
  const std::int32_t rows = PrimaryRows(instance);
  std::vector<RPSelectionRange> built;
  std::size_t at = 0;
  // Reads a row number at the current position and stores it counted from 0. With skipBlanks,
  // blanks between digits are passed over too, so "1 2/" reads as row 12 and gives 11. No digits,
  // more than twelve, 0 or a row past the last one refuse the text; with no rows at all every
  // number is refused.
  const auto readRow = [&](bool skipBlanks, std::int32_t& row) {
    std::size_t digits = 0;
    std::int64_t value = 0;
    while (at < text.size() && (IsDigit(text[at]) || (skipBlanks && text[at] == u' '))) {
      if (text[at] != u' ') {
        if (++digits > kRowDigits) return false;
        value = value * 10 + (text[at] - u'0');
      }
      ++at;
    }
    if (digits == 0 || value < 1 || value > rows) return false;
    row = static_cast<std::int32_t>(value - 1);
    return true;
  };
  while (at < text.size()) {
    RPSelectionRange range;
    // A range: row "/" row "/" name, then "/" name ...; blanks only before and within the first row.
    const std::size_t start = at;
    while (at < text.size() && text[at] == u' ') ++at;
    if (at == text.size()) break;  // blanks alone
    // Only a look ahead: readRow passes the blanks again itself.
    at = start;
    if (!readRow(true, range.firstRow) || at >= text.size() || text[at] != u'/') return 0;
    ++at;
    if (!readRow(false, range.secondRow) || at >= text.size() || text[at] != u'/') return 0;
    ++at;
    bool ended = false;
    while (!ended) {
      // At least one name must follow the rows, and each later "/" brings the loop back here for
      // the next one.
      if (at >= text.size() || !IsLetter(text[at])) return 0;
      const std::size_t nameStart = at;
      while (at < text.size() && IsNameChar(text[at])) ++at;
      if (at - nameStart > kNameLength) return 0;
      if (at < text.size() && text[at] != u'/' && text[at] != u';') return 0;
      RPObjectRecord* object =
          instance.presentation
              ? instance.presentation->LookupRecord(runtime::shLowerKeyword(text.substr(nameStart, at - nameStart)))
              : nullptr;
      if (object == nullptr) return 0;
      if (!range.objects) range.objects.emplace();
      range.objects->push_back(object);
      if (at >= text.size() || at + 1 == text.size()) {
        // The end, or a separator as the last character.
        at = text.size();
        ended = true;
        break;
      }
      // The test above has ruled out the last character, so after this step text[at] is still
      // inside the text.
      const char16_t separator = text[at++];
      if (separator == u';') {
        if (!IsDigit(text[at]) && text[at] != u' ') return 0;
        ended = true;
      }
    }
    built.push_back(std::move(range));
    // Digits alone after the last ";" name no object: they are ignored.
    if (at < text.size()) {
      // For "1/2/a;34" the first range is kept and "34" dropped. For "1/2/a;3/4/b" the look stops
      // at "/", and the loop reads the second range.
      std::size_t look = at;
      while (look < text.size() && (IsDigit(text[look]) || text[look] == u' ')) ++look;
      if (look == text.size()) break;
    }
  }
  // Only a text of blanks gets here without a range; it clears like an empty one.
  if (built.empty()) {
    rpClearSelection(instance);
    return 1;
  }
  instance.cellSelection = std::move(built);
  rpSelectionNormalize(instance);
  if (instance.window) rpRenderer(instance)->Invalidate(instance.window, nullptr, false);
  return 1;
}

// Writes rows counted from 1 in their stored order. A range with firstRow 4, secondRow 1, the
// object "a" and an unnamed column 3 gives "5/2/a/#3". The sum is made in 64 bits, so the largest
// row cannot overflow.
std::u16string rpFormatSelection(RPInstance& instance) {
  std::u16string out;
  if (!instance.cellSelection) return out;
  bool first = true;
  for (const RPSelectionRange& range : *instance.cellSelection) {
    // Skipped before the separator is written, so a range without objects leaves no stray ";".
    if (!range.objects) continue;
    if (!first) out += u';';
    first = false;
    out += runtime::shNumberText(std::int64_t{range.firstRow} + 1) + u"/" +
           runtime::shNumberText(std::int64_t{range.secondRow} + 1);
    for (const RPObjectRecord* object : *range.objects) {
      out += u'/';
      if (!object->name.empty()) {
        out += object->name;
      } else if (object->kind == ObjectKind::Column && object->part != nullptr) {
        out += u"#" + runtime::shNumberText(static_cast<const RPColumnPart&>(*object->part).column);
      } else {
        out += u"no name";
      }
    }
  }
  return out;
}

std::u16string rpSelectedData(RPInstance& instance) {
  std::u16string out;
  if (!instance.cellSelection) return out;
  // Shared by all ranges, so a line break also stands between the last row of one range and the
  // first of the next.
  bool firstLine = true;
  for (const RPSelectionRange& range : *instance.cellSelection) {
    if (!range.objects) continue;
    for (std::int32_t row = range.LowRow(); row <= range.HighRow(); ++row) {
      if (!firstLine) out += u"\r\n";
      firstLine = false;
      bool firstCell = true;
      for (RPObjectRecord* object : *range.objects) {
        // The TAB is written before the kind is looked at: an object that yields no text still
        // takes up its cell, and later cells keep their place.
        if (!firstCell) out += u'\t';
        firstCell = false;
        if (object->kind == ObjectKind::Column) {
          out += rpGetGobItemText(instance, row, *object);
        } else if (object->kind == ObjectKind::Compute && object->part != nullptr) {
          ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
          out += rpEvalToText(instance, static_cast<RPComputePart&>(*object->part).expression.get());
        }
      }
    }
  }
  return out;
}

int rpSelectionBegin(RPInstance& instance, int x, int y) {
  const bool control = platform::GetKeyState(platform::VK_CONTROL) < 0;
  const bool shift = platform::GetKeyState(platform::VK_SHIFT) < 0;
  // Extending needs a range to extend; with Shift and no selection the press starts a new one.
  if (instance.cellSelection && !instance.cellSelection->empty() && shift && !control) {
    rpSelectionExtend(instance, x, y);
    return 1;
  }
  if (!control) rpClearSelection(instance);
  if (!instance.cellSelection) instance.cellSelection.emplace();
  RPSelectionRange range;
  range.pane = instance.view.splitX != 0 && x >= instance.view.splitX ? 1 : 0;
  // The anchor is kept in document pixels so that it stays on the same spot when the view scrolls
  // during the drag. An anchor at 350 lies at window x 250 while the origin is 100, and at 210
  // once the origin is 140.
  range.anchorX = x + PaneOrigin(instance, range.pane);
  range.anchorY = instance.view.vScrollPos + y;
  range.freeX = range.anchorX;
  range.freeY = range.anchorY;
  const std::int32_t under = rpRowFromPoint(instance, x, y);
  // A press outside the data rows starts at the first row on screen, or at row 0 when that is
  // negative.
  const std::int32_t row =
      under >= 0 && under < PrimaryRows(instance) ? under : std::max<std::int32_t>(instance.table->firstRowOnScreen, 0);
  range.firstRow = range.secondRow = row;
  instance.cellSelection->push_back(range);
  for (RPSelectionRange& each : *instance.cellSelection) each.pane = range.pane;
  // Extending to the anchor itself collects the object under the pointer, so a plain click can
  // select one cell.
  rpSelectionExtend(instance, x, y);
  return 1;
}

// Works on the last range only, which is the one being drawn. The anchor and firstRow stay; the
// free corner, secondRow and the objects are set again.
void rpSelectionExtend(RPInstance& instance, int x, int y) {
  if (!instance.cellSelection || instance.cellSelection->empty() || !instance.table) return;
  RPSelectionRange& range = instance.cellSelection->back();
  // Must come before the objects and secondRow change, since it repaints the cells of the span as
  // it was; the second call below repaints the new span.
  RedrawRange(instance, range);
  range.objects.reset();
  const std::int32_t origin = PaneOrigin(instance, range.pane);
  range.freeX = x + origin;
  range.freeY = instance.view.vScrollPos + y;
  const std::int32_t under = rpRowFromPoint(instance, x, y);
  // Off the data rows the last row reached is kept.
  if (under >= 0 && under < PrimaryRows(instance)) range.secondRow = under;
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, range.firstRow);
  // Both corners back in today's window coordinates, where the items are measured.
  const platform::Rect area{
      std::min(range.anchorX, range.freeX) - origin, std::min(range.anchorY, range.freeY) - instance.view.vScrollPos,
      std::max(range.anchorX, range.freeX) - origin, std::max(range.anchorY, range.freeY) - instance.view.vScrollPos};
  if (instance.gridLayout) {
    std::vector<RPObjectRecord*> found;
    // A negative answer or an empty list leaves the range without objects, as the reset above left
    // it.
    if (rpGridCollectColumnsInRect(instance, area, found, range.LowRow(), range.HighRow(), range.pane) >= 0 &&
        !found.empty()) {
      range.objects = std::move(found);
    }
  } else if (instance.presentation) {
    HitArguments hit{.range = &range, .area = area};
    instance.presentation->ForEachGobOfKind(&SelectionHitObject, &hit, 0);
  }
  RedrawRange(instance, range);
  if (instance.window) rpRenderer(instance)->Update(instance.window);
}

void rpSelectionEnd(RPInstance& instance) {
  if (!instance.cellSelection) return;
  // A gesture that caught nothing in any range ends by clearing, which also repaints the edit
  // cell; normalizing alone would just drop the ranges.
  const bool any = std::any_of(instance.cellSelection->begin(), instance.cellSelection->end(),
                               [](const RPSelectionRange& range) { return range.objects.has_value(); });
  if (any) {
    rpSelectionNormalize(instance);
  } else {
    rpClearSelection(instance);
  }
}

void rpSelectionNormalize(RPInstance& instance) {
  if (!instance.cellSelection) return;
  std::vector<RPSelectionRange>& ranges = *instance.cellSelection;
  // Has to come first: the merging and ordering below read objects without testing it.
  std::erase_if(ranges, [](const RPSelectionRange& range) { return !range.objects; });
  if (ranges.empty()) {
    // No selection is stored as an absent list, not an empty one.
    instance.cellSelection.reset();
    return;
  }
  // Ranges over the same rows become one.
  for (std::size_t a = 0; a < ranges.size(); ++a) {
    for (std::size_t b = a + 1; b < ranges.size();) {
      // Compared by lower and higher row, so 5/2 and 2/5 merge; the earlier range stays and keeps
      // its own row order. After the erase the next range has moved to b, so b does not advance.
      if (ranges[b].LowRow() == ranges[a].LowRow() && ranges[b].HighRow() == ranges[a].HighRow()) {
        ranges[a].objects->insert(ranges[a].objects->end(), ranges[b].objects->begin(), ranges[b].objects->end());
        ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(b));
      } else {
        ++b;
      }
    }
  }
  for (RPSelectionRange& range : ranges) {
    range.pane = 0;
    std::vector<RPObjectRecord*>& objects = *range.objects;
    std::vector<RPObjectRecord*> unique;
    for (RPObjectRecord* object : objects) {
      // The first occurrence stays, which keeps the order of arrival for the sort.
      if (std::find(unique.begin(), unique.end(), object) == unique.end()) unique.push_back(object);
    }
    objects = std::move(unique);
    if (objects.size() > 1) {
      // An x given by an expression is evaluated for the range's first row, and that one order
      // serves all its rows.
      ScopedValue<std::int32_t> evaluating(instance.evaluationRow, range.firstRow);
      // Stable, so objects with the same x stay in the order they were added.
      std::stable_sort(objects.begin(), objects.end(), [&](RPObjectRecord* a, RPObjectRecord* b) {
        return rpSelectNormalizeComp(instance, *a, *b) < 0;
      });
    }
  }
}

int rpSelectNormalizeComp(RPInstance& instance, RPObjectRecord& a, RPObjectRecord& b) {
  if (!Selectable(a) || !Selectable(b)) return 0;
  // The x attribute's constant, or its value for the evaluation row when it is an expression.
  const auto x = [&](RPObjectRecord& object) -> std::int32_t {
    RPAttrValue* attr = rpGeometryAttr(instance, object, GobGeometry::X);
    // An object without an x attribute counts as lying at 0.
    if (attr == nullptr) return 0;
    return attr->expression ? rpEvalNumAttr(instance, attr) : attr->constantLong;
  };
  const std::int32_t xa = x(a);
  const std::int32_t xb = x(b);
  return xa < xb ? -1 : xa > xb ? 1 : 0;
}

// ---- the presentation object's doors ----

int RPRecordpane::ParseSelection(std::optional<std::u16string_view> text) {
  return rpParseSelection(instance_, text);
}

std::u16string RPRecordpane::FormatSelection() {
  return rpFormatSelection(instance_);
}

std::u16string RPRecordpane::SelectedData() {
  return rpSelectedData(instance_);
}

}  // namespace rp
