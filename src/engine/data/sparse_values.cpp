/*
 * Marks, for one Primary row, which objects of the instance's sparse list repeat the value of the
 * row before. The entry point clears the marks, settles whether the row has to show everything,
 * and then walks the list in order until an object differs. The result stays in sparseSuppressed,
 * one flag per list position. Testing a compute object also moves the instance's evaluationRow, so
 * that field can change during a call.
 */
#include "engine/data/sparse_values.h"

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/regroup.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/sort_key_compare.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"

namespace rp {
namespace {

// `row` must already lie within the Primary buffer. Row 0 leaves at the first test, so the reads
// of row - 1 further down have a row to look at.
bool StartsAfresh(RPInstance& instance, RPDataBuffer& primary, std::int32_t row) {
  const RPTableRecord& table = *instance.table;
  if (row == 0 || row == table.firstRowOnScreen) return true;
  const RPGroupBreak* record = rpGroupBreakOf(instance, row);
  if (record != nullptr && record->firstGroup != kNoGroup && instance.presentationStyle != PresentationStyle::Crosstab)
    return true;
  const RPRowView& view = primary.View(row, table.viewNumber);
  const RPRowView& before = primary.View(row - 1, table.viewNumber);
  if (instance.currentPrintColumn >= 2 && view.pageNumber != before.pageNumber) return true;
  return !instance.groups.empty() && view.firstPageOfGroup != before.firstPageOfGroup;
}

// Whether the object shows the same value on the row as on the row before.
bool Repeats(RPInstance& instance, const RPObjectRecord& object, std::int32_t row) {
  if (object.kind == ObjectKind::Column) {
    const auto* part = dynamic_cast<const RPColumnPart*>(object.part.get());
    const RPTableRecord& table = *instance.table;
    if (part == nullptr || part->column < 1 || part->column >= table.ColumnCount()) return true;
    const RPEvalContext context = rpEvalContextFor(instance);
    RPEvalItem current, previous;
    rpEvalReadItem(context, part->column, row, false, current);
    rpEvalReadItem(context, part->column, row - 1, false, previous);
    const ColumnType type = table.columns[static_cast<std::size_t>(part->column)].type;
    return rpCompareColumnItems(type, current, previous, false).order == 0;
  }
  if (object.kind == ObjectKind::Compute) {
    const auto* part = dynamic_cast<const RPComputePart*>(object.part.get());
    if (part == nullptr) return true;
    instance.evaluationRow = row;
    // Computes are compared by display text, not by value: two different results that the format
    // shows alike count as repeating.
    const std::u16string current = rpEvalToDisplayText(instance, part->format.get(), part->expression.get());
    instance.evaluationRow = row - 1;  // left on the row before, as the painters expect
    return current == rpEvalToDisplayText(instance, part->format.get(), part->expression.get());
  }
  return true;  // any other object counts as repeating
}

}  // namespace

void rpComputeSuppressedValues(RPInstance& instance, std::int32_t row) {
  const std::vector<RPObjectRecord*>& list = instance.sparseColumns;
  if (list.empty() || instance.table == nullptr || instance.table->primary == nullptr) return;
  RPDataBuffer& primary = *instance.table->primary;
  // Cleared before the checks below, so that a row that starts afresh or is out of range keeps no
  // marks of an earlier row.
  instance.sparseSuppressed.assign(list.size(), false);
  if (row < 0 || row >= primary.RowCount() || StartsAfresh(instance, primary, row)) return;
  // With three objects of which only the second differs, the marks end as true, false, false,
  // although the third repeats too.
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Once one object shows its value, every later one does too.
    if (list[i] == nullptr || !Repeats(instance, *list[i], row)) return;
    instance.sparseSuppressed[i] = true;
  }
}

}  // namespace rp
