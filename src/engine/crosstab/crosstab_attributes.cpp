// What a crosstab result object takes over when its template changes.

#include "engine/crosstab/crosstab_attributes.h"

#include <algorithm>
#include <vector>

#include "engine/core/dependencies.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/crosstab/crosstab_texts.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_expr.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"

namespace rp {

namespace {

// The number of row columns of the crosstab's result table (the columns before the first value column) and the
// number of values (the largest value number of a column).
struct ResultShape {
  std::int32_t rowColumns = 0;
  // Starts at 1, so a table whose columns carry no value number still counts as having one value.
  std::int32_t values = 1;
};

// Column 0 is skipped. If columns 1 to 6 have the value numbers 0, 0, 1, 2, 1, 2, the first
// non-zero one is at c = 3, which gives rowColumns = 2 and values = 2. With no value column, every
// column but the first counts as a row column.
ResultShape ShapeOf(const RPTableRecord& table) {
  ResultShape shape;
  shape.rowColumns = table.ColumnCount() - 1;
  bool seen = false;
  for (std::size_t c = 1; c < table.columns.size(); ++c) {
    const std::int32_t value = table.columns[c].crosstabValue;
    if (value == 0) continue;
    if (!seen) shape.rowColumns = static_cast<std::int32_t>(c) - 1;
    seen = true;
    shape.values = std::max(shape.values, value);
  }
  return shape;
}

// Tells by address whether a slot is a member of a part: it must lie in the part's bytes, with the
// end excluded. The slot walk hands out bare addresses, so this is how a slot is traced to its
// group.
template <class Part>
bool Within(const AttrRef* slot, const Part* part) {
  if (part == nullptr) return false;
  const auto* at = reinterpret_cast<const char*>(slot);
  const auto* from = reinterpret_cast<const char*>(part);
  return at >= from && at < from + sizeof(Part);
}

enum class Group { Tooltip, Effects, Background, Font, Pen, Brush, Pointer, Other };

Group GroupOf(RPObjectRecord& record, const AttrRef* slot) {
  const RPGobParts parts = record.part ? static_cast<RPGobKindPart&>(*record.part).Parts() : RPGobParts{};
  if (Within(slot, &record.tooltip)) return Group::Tooltip;
  if (Within(slot, parts.effects)) return Group::Effects;
  if (Within(slot, parts.background)) return Group::Background;
  // The font is held through a pointer of its own, so the test uses the font object's address and
  // not that of its holder. Without a font object nothing matches.
  if (parts.font != nullptr && Within(slot, parts.font->get())) return Group::Font;
  if (Within(slot, parts.pen)) return Group::Pen;
  if (Within(slot, parts.brush)) return Group::Brush;
  if (slot == rpPointerSlot(record, false)) return Group::Pointer;
  return Group::Other;
}

// Whether a result of `record`'s kind takes over a value of the group.
bool TakesOver(const RPObjectRecord& record, Group group) {
  // Answered before the kind is examined, so even the kinds that fall to the default below follow
  // the template's pointer.
  if (group == Group::Pointer) return true;
  switch (record.kind) {
    case ObjectKind::Bitmap:
      return group == Group::Tooltip || group == Group::Effects;
    case ObjectKind::Column:
    case ObjectKind::Compute:
    case ObjectKind::Text:
      return true;
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
      return group == Group::Background || group == Group::Pen || group == Group::Brush || group == Group::Tooltip;
    case ObjectKind::Button:
      return group == Group::Background || group == Group::Tooltip || group == Group::Effects || group == Group::Font;
    default:
      return false;
  }
}

// The values a result keeps of its own whatever its template says: its position and size, the visibility and tag
// the rebuild gave it, a computed field's expression and a text's text.
bool OwnValue(RPObjectRecord& record, const AttrRef* slot, const AttrRef& value) {
  // Position and size are recognised by their unit and not by their slot. An unset value has no
  // unit and goes on to the slot tests.
  if (value && value->unitKind != UnitKind::None) return true;
  if (slot == rpVisibleSlot(record, false) || slot == rpTagSlot(record, false)) return true;
  // The kind is tested first because KindPart is asked for the part type that belongs to that
  // kind.
  if (record.kind == ObjectKind::Compute && slot == &record.KindPart<RPComputePart>().expression) return true;
  if (record.kind == ObjectKind::Text && slot == &record.KindPart<RPTextPart>().text) return true;
  return false;
}

}  // namespace

// Lists the attribute slots of both objects and copies from template to result by index. Constants
// are shared, and values that depend on the column group get a holder of their own. A failed check
// at the start leaves the result unchanged.
void rpCrosstabModifyResult(RPInstance& crosstab, RPObjectRecord& result, RPObjectRecord& source) {
  if (result.kind != source.kind || result.part == nullptr || source.part == nullptr) return;
  const RPInstance* copy = crosstab.crosstabSource.get();
  if (copy == nullptr || copy->table == nullptr || crosstab.table == nullptr) return;
  RPCrosstabResult made;
  for (const RPCrosstabResult& entry : source.crosstabResults) {
    if (entry.record == &result) made = entry;
  }
  const std::vector<std::u16string>& fields = rpCrosstabSourceData(crosstab).columnFields;
  std::vector<AttrRef*> from, to;
  rpForEachAttributeSlot(source, [&](AttrRef& slot) { from.push_back(&slot); });
  rpForEachAttributeSlot(result, [&](AttrRef& slot) { to.push_back(&slot); });
  // Slots are paired by index alone, so lists of different length could put a value into the wrong
  // attribute.
  if (from.size() != to.size()) return;
  RPGob* gob = crosstab.presentation ? crosstab.presentation->FindObjectRecord(&result) : nullptr;
  const ResultShape shape = ShapeOf(*crosstab.table);
  RPExprContext& context = crosstab.exprContext != nullptr ? *crosstab.exprContext : rpBuildExprContext(crosstab);
  for (std::size_t i = 0; i < from.size(); ++i) {
    const AttrRef& value = *from[i];
    // The group is taken from the template's slot, but ownership is tested on both sides: a value
    // with a unit on either side keeps the result's own.
    if (!TakesOver(source, GroupOf(source, from[i])) || OwnValue(source, from[i], value) ||
        OwnValue(result, to[i], *to[i])) {
      continue;
    }
    // "@" placeholders show the header values of the result's own column group, as the rebuild fills them in.
    const bool fills = value && made.headerColumn > 0 && value->source.find(u'@') != std::u16string::npos;
    // An unset template value is copied as well, which clears the result's value.
    if (!value || (!value->expression && !fills)) {
      *to[i] = value;
      continue;
    }
    // The text is changed below, so the result needs its own copy; editing the shared holder would
    // alter the template and its other results. If no copy is made, the old value stays.
    AttrRef own = rpExprCopyHolder(*value);
    if (!own) continue;
    // Renaming comes before filling, so a header value that happens to read like a column name is
    // not renamed.
    if (value->expression) {
      own->source = rpCrosstabRenameValueColumns(value->source, *copy->table, *crosstab.table, shape.rowColumns,
                                                 shape.values, made.group);
    }
    if (fills) {
      own->source =
          rpCrosstabFillHeaderValues(own->source, *crosstab.table, made.headerColumn, made.headerLevel, fields);
    }
    // The text may now differ from what was compiled, so it is compiled again before the slot
    // receives it.
    rpAttrExprRecompile(context, own, true);
    *to[i] = std::move(own);
  }
  if (result.pointer) crosstab.state.Set(State::PointerTracking);
  const RPGobParts parts = static_cast<RPGobKindPart&>(*result.part).Parts();
  if (parts.font != nullptr && *parts.font) (*parts.font)->recreate = true;  // painted with the new values
  // Old dependencies are removed before the new ones are added, since the new expressions may
  // refer to other columns. Without a presentation object this step is skipped, though the values
  // have already been copied.
  if (gob != nullptr) {
    gob->InvalidateAttributes();
    rpUnregisterObjectDependencies(crosstab, result);
    rpRegisterObjectDependencies(crosstab, result);
  }
}

}  // namespace rp
