// The rectangle of the current cell's in-place editor, as the host reads it.

#include <utility>

#include "engine/control/edit_service.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/paint_service.h"

namespace rp {
namespace {

// The tab sequence of a column object outside the tab order.
constexpr std::int16_t kOutsideTabOrder = 32766;

// The editor's rectangle of a check box (its label's text), radio buttons (the chosen button's text) or a
// drop-down (its text part beside the button; one that takes typing at least the column font's height plus 2
// high), for `row` 0-based.
// False when the paint service cannot place it (no label, fewer than two buttons, the cell not shown).
bool MeasureStyledEditor(RPRecordpane& presentation, RPObjectRecord& object, std::int32_t row, platform::Rect& rect) {
  RPPaintService* paint = presentation.PaintService();
  if (paint == nullptr) return false;
  const RPColumnPart& column = object.KindPart<RPColumnPart>();
  const std::int32_t itemRow = row + column.rowInDetail;
  switch (column.Style()) {
    case EditStyle::CheckBox:
      return paint->GetCheckBoxTextRect(itemRow, column.column, rect) == 1;
    case EditStyle::RadioButtons:
      return paint->GetRadioButtonRect(itemRow, column.column, rect) == 1;
    default:
      break;
  }
  int fontHeight = 0;
  if (RPEditService* edit = presentation.EditService()) edit->ColumnFont(object, fontHeight);
  return paint->GetDropDownTextRect(itemRow, column.column, rect, fontHeight + 2) == 0;
}

}  // namespace

bool RPRecordpane::GetCurrentEditRect(platform::Rect& rect) {
  RPInstance& instance = instance_;
  RPTableRecord* table = instance.table.get();
  if (instance.state.Has(State::Printing) || instance.state.Has(State::QueryMode) ||
      instance.state.Has(State::ReadOnly) || table == nullptr || table->primary == nullptr ||
      table->currentEntry >= table->tabOrder.size() || table->currentRow < 0 ||
      table->currentRow >= table->primary->RowCount()) {
    return false;
  }
  RPObjectRecord* object = table->tabOrder[table->currentEntry];
  if (object == nullptr || object->kind != ObjectKind::Column) {
    return false;
  }
  const RPColumnPart& column = object->KindPart<RPColumnPart>();
  if (column.tabSequence == kOutsideTabOrder) {
    return false;
  }
  if (IsGridStyle(instance.presentationStyle) && column.protect != nullptr) {
    const std::int32_t saved = std::exchange(instance.evaluationRow, table->currentRow + column.rowInDetail);
    const bool readOnly = rpEvalNumAttr(instance, column.protect.get()) != 0;
    instance.evaluationRow = saved;
    if (readOnly) {
      return false;
    }
  }
  const EditStyle style = column.Style();
  const bool measuredStyle = style == EditStyle::CheckBox || style == EditStyle::RadioButtons ||
                             style == EditStyle::Ddlb || style == EditStyle::Ddrp;
  // A rich-text editor and the ink editor stand over their cells as a plain edit does.
  const bool plainEdit = edit_options::Style(column.editStyle) == 0 || style == EditStyle::Edit ||
                         style == EditStyle::EditMask || style == EditStyle::RichEdit || style == EditStyle::InkEdit;
  if (measuredStyle) {
    platform::Rect measured;
    if (!MeasureStyledEditor(*this, *object, table->currentRow, measured)) {
      return false;
    }
    rect = measured.Inflate(1, 1);
    return true;
  }
  if (!plainEdit) {
    return false;
  }
  const int pane = instance.state.Has(State::SecondPane) ? 1 : 0;
  platform::Rect item;
  if (!rpGetItemRect(instance, item, table->currentRow, object, pane)) {
    return false;
  }
  rect = {item.left - 1, item.top - 1, item.right + 1, item.bottom + 1};
  return true;
}

}  // namespace rp
