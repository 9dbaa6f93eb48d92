// Accepting the in-place editor's text into the current item, and the criteria cells of query mode.

#include "engine/data/accept_text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/core/dependencies.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_error.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_text.h"
#include "engine/data/query_criteria.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

namespace eo = edit_options;

// What converting an edit text gave.
struct RPEditValue {
  bool accepted = false;  // false: refused
  bool changed = false;   // true: the value differs from the item (a null text gives a null value)
  bool reported = false;  // the item error report ran
};

// The current cell: its column object, the column's part and definition, and its Primary row.
struct CurrentCell {
  RPObjectRecord* object = nullptr;
  RPColumnPart* part = nullptr;
  RPColumnDef* def = nullptr;
  std::int32_t row = -1;
  std::uint32_t flags = 0;  // the effective edit-style word
};

std::optional<CurrentCell> FindCurrentCell(RPInstance& instance) {
  if (!instance.table || instance.table->primary == nullptr) return std::nullopt;
  RPTableRecord& table = *instance.table;
  if (table.currentEntry >= table.tabOrder.size()) return std::nullopt;
  CurrentCell cell;
  cell.object = table.tabOrder[table.currentEntry];
  if (cell.object == nullptr || cell.object->kind != ObjectKind::Column || cell.object->part == nullptr) {
    return std::nullopt;
  }
  cell.part = &cell.object->KindPart<RPColumnPart>();
  if (cell.part->column < 1 || cell.part->column >= table.ColumnCount()) return std::nullopt;
  cell.def = &table.columns[static_cast<std::size_t>(cell.part->column)];
  if (table.currentRow < 0) return std::nullopt;
  // The edited row is counted from the current row: a column object further down a multi-row detail edits the
  // row its line shows.
  cell.row = table.currentRow + cell.part->rowInDetail;
  cell.flags = eo::Effective(cell.part->editStyle, !cell.def->values.empty());
  return cell;
}

// The cell of table column `column` in the 0-based Primary `row`, shown by the column's own column object.
std::optional<CurrentCell> CellAt(RPInstance& instance, int column, std::int32_t row) {
  if (!instance.table || instance.table->primary == nullptr) return std::nullopt;
  RPTableRecord& table = *instance.table;
  if (column < 1 || column >= table.ColumnCount() || row < 0) return std::nullopt;
  CurrentCell cell;
  cell.def = &table.columns[static_cast<std::size_t>(column)];
  cell.object = cell.def->columnObject;
  if (cell.object == nullptr || cell.object->kind != ObjectKind::Column || cell.object->part == nullptr) {
    return std::nullopt;
  }
  cell.part = &cell.object->KindPart<RPColumnPart>();
  cell.row = row;
  cell.flags = eo::Effective(cell.part->editStyle, !cell.def->values.empty());
  return cell;
}

// Where the accepted text comes from: the in-place editor, which counts as changed while its edit-changed flag is
// set and is settled by clearing it; or a text stored as if it had been typed into the cell, always a change, which
// leaves the editor's flag alone.
struct TextSource {
  bool typed = false;

  bool Changed(const RPInstance& instance) const { return typed || instance.state.Has(State::EditTextModified); }
  void Settle(RPInstance& instance) const {
    if (!typed) instance.state.Clear(State::EditTextModified);
  }
};

// The instance that reports a missing required value: for a window-less instance, the first view of the same rows
// whose current cell is the same row and column with a required edit style (`cell` becomes that view's cell);
// else the instance itself.
RPInstance& RequiredValueReporter(RPInstance& instance, CurrentCell& cell) {
  if (!instance.style.Has(InstanceStyle::Windowless) || instance.table == nullptr) return instance;
  RPTableRecord& owner = rpRowOwner(*instance.table);
  std::vector<RPInstance*> views = owner.sharingClients;
  views.insert(views.begin(), owner.instance);
  for (RPInstance* view : views) {
    if (view == nullptr || view == &instance) continue;
    const std::optional<CurrentCell> shown = FindCurrentCell(*view);
    if (shown && shown->row == cell.row && shown->part->column == cell.part->column &&
        eo::RequiresValue(shown->flags)) {
      cell = *shown;
      return *view;
    }
  }
  return instance;
}

bool ItemIsNull(RPTableRecord& table, std::int32_t row, int column) {
  RPItemValue value;
  return rpRowOwner(table).primary->GetItem(row, column, value) != ItemAccess::Done || IsNullItem(value);
}

// What a given text means: "null!" in any case is null, and so is the empty text when the style says so.
std::optional<std::u16string> GivenText(std::optional<std::u16string> text, std::uint32_t flags) {
  if (!text) return std::nullopt;
  if (rpIsNullSentinel(*text)) return std::nullopt;
  if (text->empty() && eo::EmptyIsNull(flags)) return std::nullopt;
  return text;
}

// The GetText() slot while rules and events run, cleared when the scope ends.
class EditTextSlot {
 public:
  EditTextSlot(RPInstance& instance, const std::optional<std::u16string>& text) : instance_(instance) {
    instance_.currentEditText = text.value_or(std::u16string());
    instance_.hasCurrentEditText = true;
  }
  EditTextSlot(const EditTextSlot&) = delete;
  EditTextSlot& operator=(const EditTextSlot&) = delete;
  ~EditTextSlot() {
    instance_.hasCurrentEditText = false;
    instance_.currentEditText.clear();
  }

 private:
  RPInstance& instance_;
};

// A code the edit style's code table must hold (edit.validatecode).
bool FailsCodeCheck(RPInstance& instance, const CurrentCell& cell, const std::optional<std::u16string>& text) {
  if (!text || eo::Style(cell.flags) != eo::kEdit || (cell.flags & eo::kEditValidateCode) == 0) return false;
  const RPCodeTable* codes = rpColumnCodeTable(instance, cell.part->column);
  return codes == nullptr || codes->FindValue(*text) == nullptr;
}

// Converts an edit text into the value of the current item: the type check, the edit style's rules and the
// validation rule, with the item error report on a failure; then compares with the item.
RPEditValue ConvertEditText(RPInstance& instance, const CurrentCell& cell, const std::optional<std::u16string>& text,
                            RPItemValue& value) {
  RPEditValue result;
  RPTableRecord& table = *instance.table;
  std::optional<RPItemValue> converted;
  bool failed = false;
  bool required = false;
  const bool richText = instance.presentationStyle == PresentationStyle::RichText;
  // A rich text its column cannot hold is refused with its own reason: its length against the column's room (the
  // text limit when it is smaller than the column's length).
  if (text && !richText && cell.part->HasStyle(EditStyle::RichEdit) && IsTextType(cell.def->type)) {
    const std::int32_t length = cell.def->size - 1;
    const std::int32_t room = cell.part->limit >= 1 && cell.part->limit <= length ? cell.part->limit : length;
    if (room > 0 && text->size() > static_cast<std::size_t>(room)) {
      result.reported = true;
      rpReportRichTextTooLong(instance, *text, cell.object, cell.row, cell.part->column, room);
      return result;
    }
  }
  if (text) {
    converted = rpTextToItemValue(*cell.def, *text, RPNotation{.neutral = false});
    failed = !converted;
  } else {
    converted = RPItemValue{};
  }
  if (!failed && !richText) {
    if (!text && eo::RequiresValue(cell.flags)) {
      failed = required = true;
    } else if (FailsCodeCheck(instance, cell, text)) {
      failed = true;
    }
  }
  if (!failed && !rpPassesValidationRule(instance, *cell.def, cell.row, text)) failed = true;
  if (failed) {
    result.reported = true;
    switch (rpReportItemError(instance, text, cell.object, cell.row, cell.part->column, required)) {
      case ItemErrorAnswer::Shown:
      case ItemErrorAnswer::Refused:
        return result;
      case ItemErrorAnswer::KeepOldValue:
        result.accepted = true;
        return result;
      case ItemErrorAnswer::Accepted:
        break;
    }
    if (!converted) {
      // The host takes a text that is no value of the type: the item cannot hold it, so it keeps its value.
      result.accepted = true;
      return result;
    }
  }
  result.accepted = true;
  RPItemValue current;
  const bool hasCurrent = rpRowOwner(table).primary->GetItem(cell.row, cell.part->column, current) == ItemAccess::Done;
  if (hasCurrent && SameItemValue(current, *converted)) return result;
  if (!hasCurrent && IsNullItem(*converted)) return result;
  value = std::move(*converted);
  result.changed = true;
  return result;
}

// Redraws what shows the column in the row: the whole control when the object sizes itself or its band slides,
// else the objects that depend on the column.
void RedrawForChange(RPInstance& instance, const CurrentCell& cell) {
  const bool sizes =
      cell.object->flags.Has(ObjectFlag::SizeToDisplay) || cell.object->flags.Has(ObjectFlag::HeightAutosize);
  bool slides = false;
  if (cell.object->band != nullptr) {
    for (const auto& object : cell.object->band->objects) {
      slides = slides || object->flags.Has(ObjectFlag::SlideUpDirectlyAbove) ||
               object->flags.Has(ObjectFlag::SlideUpAllAbove) || object->flags.Has(ObjectFlag::SlideLeft);
    }
  }
  if (sizes || slides) {
    if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
    return;
  }
  RPDependencyLists& lists = rpDependencies(instance);
  const auto slot = static_cast<std::size_t>(cell.part->column);
  if (slot < lists.columns.size()) rpRedrawChangedItems(instance, lists.columns[slot], cell.row);
}

std::int16_t StoreType(const RPColumnDef& def) {
  if (IsTextType(def.type)) return 1;
  if (IsDateTimeType(def.type)) return 3;
  return static_cast<std::int16_t>(def.type);
}

// The item-changed event (256) unless it runs already or is disabled: the host's answer, 0 without the event.
std::int32_t ItemChanged(RPInstance& instance, const CurrentCell& cell, const std::optional<std::u16string>& text) {
  if (instance.state2.Has(State2::InItemChanged)) return 0;
  EditTextSlot slot(instance, text);
  instance.state2.Set(State2::InItemChanged);
  struct Clear {
    RPInstance& instance;
    ~Clear() { instance.state2.Clear(State2::InItemChanged); }
  } clear{instance};
  const std::optional<std::u16string> shown = rpItemEventText(instance, cell.object, text);
  const std::u16string* eventText = shown ? &*shown : nullptr;
  return FireItemEvent(instance, HostEvent::ItemChanged, cell.row, cell.object, cell.part->column, eventText);
}

void InvalidateRow(RPInstance& instance, std::int32_t row) {
  platform::Rect rect;
  if (instance.window && instance.presentation != nullptr && instance.presentation->RowWindowRect(rect, row)) {
    platform::InvalidateRect(instance.window, &rect, true);
  }
}

// Stores the value and brings what shows it up to date.
void Store(RPInstance& instance, const CurrentCell& cell, const RPItemValue& value, const TextSource& source) {
  RedrawForChange(instance, cell);
  RPTableRecord& table = *instance.table;
  // The item primitives count rows from 1; the redraws around the store are this path's own.
  tblSetItem(table, 0, cell.row + 1, cell.part->column, StoreType(*cell.def), value);
  rpRecomputeAndRepaint(instance);
  RedrawForChange(instance, cell);
  if (!instance.sparseColumns.empty()) {
    InvalidateRow(instance, cell.row);
    InvalidateRow(instance, cell.row + 1);
  }
  if (cell.object->band == instance.detail.get() && instance.detail && instance.detail->heightAutosize &&
      cell.object->flags.Has(ObjectFlag::HeightAutosize)) {
    // The row's height follows its text: the rows below move.
    if (instance.presentation) instance.presentation->CatchUpRows(false, false);
    if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
  }
  if (!source.typed) {
    instance.state.Clear(State::EditTextModified);
    instance.hasPendingEditText = false;
  }
  // The other views of the same rows show the new value.
  rpRowChanged(table, &instance, cell.row, cell.part->column);
}

// Accepts `text` (already read: nothing for null) into the item of `cell`: the type check, the rules and the
// item-changed event, then the store.
RPAccept AcceptItemText(RPInstance& instance, const CurrentCell& cell, std::optional<std::u16string> text,
                        const TextSource& source) {
  RPTableRecord& table = *instance.table;
  const bool required = eo::RequiresValue(cell.flags);
  if (!source.Changed(instance)) {
    if (!ItemIsNull(table, cell.row, cell.part->column) || !required) return RPAccept::Accepted;
    CurrentCell reported = cell;
    RPInstance& reporter = RequiredValueReporter(instance, reported);
    const ItemErrorAnswer answer =
        rpReportItemError(reporter, std::nullopt, reported.object, reported.row, reported.part->column, true);
    return answer == ItemErrorAnswer::Shown || answer == ItemErrorAnswer::Refused ? RPAccept::Refused
                                                                                  : RPAccept::Accepted;
  }

  RPItemValue value;
  if (eo::Style(cell.flags) == eo::kEditMask && cell.def->type == ColumnType::Decimal && text && text->empty()) {
    if (ItemIsNull(table, cell.row, cell.part->column) || required) {
      source.Settle(instance);
      return RPAccept::Accepted;
    }
    // Otherwise the item becomes null.
  } else {
    const RPEditValue conversion = ConvertEditText(instance, cell, text, value);
    if (!conversion.changed) {
      if (conversion.accepted) source.Settle(instance);
      return conversion.accepted ? RPAccept::Accepted : RPAccept::Refused;
    }
  }

  const std::uint32_t retrievals = instance.retrievals;
  const std::int32_t answer = ItemChanged(instance, cell, text);
  if (answer == 1) {
    const std::optional<std::u16string> shown =
        IsNullItem(value) ? std::nullopt
                          : std::optional<std::u16string>(rpFormatItemValue(&instance, value, cell.def->type, nullptr));
    const ItemErrorAnswer report = rpReportItemError(instance, shown, cell.object, cell.row, cell.part->column, false);
    return report == ItemErrorAnswer::KeepOldValue ? RPAccept::Accepted : RPAccept::Refused;
  }
  if (answer == 2 || instance.retrievals != retrievals) {
    source.Settle(instance);
    return RPAccept::Accepted;
  }
  // The event may have moved or removed rows: the cell is looked up again.
  const std::optional<CurrentCell> after =
      source.typed ? CellAt(instance, cell.part->column, cell.row) : FindCurrentCell(instance);
  if (!after || after->object != cell.object || after->row >= instance.table->primary->RowCount()) {
    source.Settle(instance);
    return RPAccept::Accepted;
  }
  Store(instance, *after, value, source);
  return RPAccept::Accepted;
}

// Accepts `text` (already read: nothing for an empty criterion) as the criterion of the criteria cell `cell`.
RPAccept AcceptCriterion(RPInstance& instance, const CurrentCell& cell, const std::optional<std::u16string>& text,
                         const TextSource& source) {
  if (!source.Changed(instance)) return RPAccept::Accepted;
  const int column = cell.part->column;
  const std::int32_t row = cell.row;
  std::u16string criterion = text.value_or(std::u16string());
  static constexpr std::array<std::u16string_view, 4> kWords = {u"and", u"or", u"in", u"like"};
  const std::u16string lower = runtime::shLowerText(criterion);
  if (std::find(kWords.begin(), kWords.end(), lower) != kWords.end()) criterion = u"'" + criterion + u"'";

  int check = instance.presentation->AddQueryCriterion(column, row, criterion);
  const bool numeric = cell.def->type == ColumnType::Number || cell.def->type == ColumnType::Decimal ||
                       cell.def->type == ColumnType::Real || cell.def->type == ColumnType::Long ||
                       cell.def->type == ColumnType::ULong;
  if (check != 0 && numeric) {
    std::u16string dotted = criterion;
    std::replace(dotted.begin(), dotted.end(), instance.decimalSeparator, u'.');
    check = instance.presentation->AddQueryCriterion(column, row, dotted);
    std::replace(dotted.begin(), dotted.end(), u'.', instance.decimalSeparator);
    criterion = dotted;
  }
  if (check != 0) {
    const ItemErrorAnswer answer = rpReportItemError(instance, criterion, cell.object, row, column, false);
    if (answer != ItemErrorAnswer::KeepOldValue) return RPAccept::Refused;
    criterion.clear();
  }
  const std::uint32_t retrievals = instance.retrievals;
  const std::optional<std::u16string> eventText(criterion);
  const std::int32_t answer = ItemChanged(instance, cell, eventText);
  if (answer == 1) {
    return rpReportItemError(instance, criterion, cell.object, row, column, false) == ItemErrorAnswer::KeepOldValue
               ? RPAccept::Accepted
               : RPAccept::Refused;
  }
  if (answer != 2 && instance.retrievals == retrievals && instance.table && row < instance.table->primary->RowCount()) {
    // A criteria cell shows the criterion as typed, whatever the column's type.
    if (instance.table->queryCriteria != nullptr) instance.table->queryCriteria->SetText(row, column, criterion);
    RPDependencyLists& lists = rpDependencies(instance);
    if (static_cast<std::size_t>(column) < lists.columns.size()) {
      rpRedrawChangedItems(instance, lists.columns[static_cast<std::size_t>(column)], row);
    }
  }
  source.Settle(instance);
  return RPAccept::Accepted;
}

// The editor's text for the current cell: its text with the null rules of the edit style, or for a `ddrp` column
// with a list the drop-down's value of entry `dropDownIndex` when it differs.
std::optional<std::u16string> EditorText(RPInstance& instance, const CurrentCell& cell, int dropDownIndex) {
  std::optional<std::u16string> text = instance.presentation ? instance.presentation->GetEditText() : std::nullopt;
  if (text && text->empty() && eo::EmptyIsNull(cell.flags)) text.reset();
  if (text && rpIsNullSentinel(*text)) text.reset();
  if (instance.state.Has(State::EditTextModified) && eo::Style(cell.flags) == eo::kDdrp && dropDownIndex >= 1 &&
      instance.presentation) {
    const std::optional<std::u16string> item = instance.presentation->GetDropDownItem(*cell.object, dropDownIndex);
    if (item && item != text) text = item;
  }
  return text;
}

}  // namespace

bool rpIsNullSentinel(std::u16string_view text) {
  return runtime::shEqualsKeyword(text, kNullSentinel);
}

RPAccept RPTable::AcceptText(std::optional<std::u16string> given, int dropDownIndex) {
  RPInstance& instance = instance_;
  if (instance.state.Has(State::QueryModeSwitching) || instance.state.Has(State::ReadOnly)) return RPAccept::Accepted;
  const std::optional<CurrentCell> found = FindCurrentCell(instance);
  if (!found || found->row >= instance.table->primary->RowCount()) return RPAccept::Accepted;
  const CurrentCell& cell = *found;
  if (instance.state.Has(State::QueryMode)) {
    return rpAcceptCriterionText(instance, std::move(given), cell.part->column, cell.row, dropDownIndex);
  }
  if (rpRowOwner(*instance.table).primary->Row(cell.row)->header.status.Has(RowStatus::Deleted)) {
    return RPAccept::Accepted;
  }
  std::optional<std::u16string> text =
      given ? GivenText(std::move(given), cell.flags) : EditorText(instance, cell, dropDownIndex);
  return AcceptItemText(instance, cell, std::move(text), TextSource{});
}

int RPTable::StoreText(std::optional<std::u16string> text, int column, std::int32_t row, int /*dropDownIndex*/) {
  RPInstance& instance = instance_;
  if (instance.state.Has(State::QueryModeSwitching)) return 1;
  if (!instance.table || instance.table->primary == nullptr) return -5;
  if (column < 1 || column >= instance.table->ColumnCount()) return -2;
  if (row < 1 || row > instance.table->primary->RowCount()) return -1;
  const std::optional<CurrentCell> found = CellAt(instance, column, row - 1);
  if (!found || instance.presentation == nullptr) return -2;
  const CurrentCell& cell = *found;
  const TextSource typed{.typed = true};
  if (instance.state.Has(State::QueryMode)) {
    return rpAcceptCode(AcceptCriterion(instance, cell, GivenText(text, cell.flags), typed));
  }
  if (instance.state.Has(State::ReadOnly)) return 1;
  if (rpRowOwner(*instance.table).primary->Row(cell.row)->header.status.Has(RowStatus::Deleted)) return 1;
  return rpAcceptCode(AcceptItemText(instance, cell, GivenText(std::move(text), cell.flags), typed));
}

bool rpPassesValidationRule(RPInstance& instance, RPColumnDef& def, std::int32_t row,
                            const std::optional<std::u16string>& text) {
  if (!def.validation) return true;
  EditTextSlot slot(instance, text);
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  return rpEvalBool(def.validation.get(), rpEvalContextFor(instance)) == 1;
}

RPAccept rpAcceptCriterionText(RPInstance& instance, std::optional<std::u16string> given, int column, std::int32_t row,
                               int /*dropDownIndex*/) {
  if (instance.state.Has(State::QueryModeSwitching)) return RPAccept::Accepted;
  const std::optional<CurrentCell> current = FindCurrentCell(instance);
  if (!current || instance.presentation == nullptr) return RPAccept::Accepted;
  std::optional<std::u16string> text =
      given ? GivenText(std::move(given), current->flags) : instance.presentation->GetEditText();
  if (!instance.state.Has(State::EditTextModified)) return RPAccept::Accepted;
  const std::optional<CurrentCell> cell =
      current->part->column == column && current->row == row ? current : CellAt(instance, column, row);
  if (!cell) return RPAccept::Accepted;
  return AcceptCriterion(instance, *cell, text, TextSource{});
}

}  // namespace rp
