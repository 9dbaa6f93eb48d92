/*
 * Answers a rich-text document's questions about an instance: which input fields stand in its
 * bands, what text a column or computed field shows for a row, and what becomes of typed text. The
 * field lookups share one walk over the bands. Display texts come either from the stored item or
 * from evaluating an expression with the instance's evaluation row set to the row asked for. Typed
 * text is converted, offered to the host when asked, and only then stored, with the table checked
 * again after the event.
 */
#include "engine/control/richtext/rich_text_callbacks.h"

#include "engine/control/richtext/rich_text_pages.h"
#include "engine/core/band_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_text.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

// The first object that `matches` accepts ends the walk. A visitor that answers false throughout
// therefore sees every object, which is how rpRichTextFields collects its list.
template <class Visit>
RPObjectRecord* FindField(RPInstance& instance, Visit&& matches) {
  // The document's fields stand in its sections' bands.
  const auto search = [&](RPBandRecord* band) -> RPObjectRecord* {
    if (band == nullptr) return nullptr;
    for (const auto& object : band->objects) {
      if (object && matches(*object)) return object.get();
    }
    return nullptr;
  };
  // This order decides between duplicates: a column placed both in the detail and in a header is
  // answered from the detail.
  for (RPBandRecord* band : {instance.detail.get(), instance.footer.get(), instance.summary.get()}) {
    if (RPObjectRecord* found = search(band)) return found;
  }
  for (const auto& header : instance.headers) {
    if (RPObjectRecord* found = search(header.get())) return found;
  }
  return nullptr;
}

// Texts, numbers, dates and times have a display text; blobs and the row pseudo-column none.
bool FormatsItsType(ColumnType type) {
  return !IsBlobType(type) && type != ColumnType::Row;
}

// Takes a 0-based row: with 3 rows, 0 to 2 pass. Callers that count from 1 pass `row - 1`, so
// their row 0 fails here as -1.
bool ValidRow(const RPInstance& instance, std::int32_t row) {
  return instance.table && instance.table->primary != nullptr && row >= 0 && row < instance.table->primary->RowCount();
}

}  // namespace

RPObjectRecord* rpRichTextColumnField(RPInstance& instance, int column) {
  return FindField(instance, [column](RPObjectRecord& object) {
    // An object without a part does not match either, because dynamic_cast of a null pointer gives
    // null.
    const auto* part = object.kind == ObjectKind::Column ? dynamic_cast<RPColumnPart*>(object.part.get()) : nullptr;
    return part != nullptr && part->column == column;
  });
}

std::vector<RPObjectRecord*> rpRichTextFields(RPInstance& instance, bool computes) {
  std::vector<RPObjectRecord*> fields;
  const ObjectKind kind = computes ? ObjectKind::Compute : ObjectKind::Column;
  FindField(instance, [&](RPObjectRecord& object) {
    if (object.kind == kind && object.part != nullptr) fields.push_back(&object);
    return false;
  });
  return fields;
}

RPRichTextFieldLayout rpRichTextFieldLayout(RPInstance& instance, const RPObjectRecord& field) {
  // An attribute that is not set takes the fallback, so a field without a `visible` attribute
  // counts as visible, and one without a width gets 0.
  const auto number = [&](const AttrRef& attribute, std::int32_t fallback) {
    return attribute ? rpEvalNumAttr(instance, attribute.get()) : fallback;
  };
  RPRichTextFieldLayout layout;
  layout.visible = number(field.visible, 1) != 0;
  layout.widthAutosize = field.flags.Has(ObjectFlag::WidthAutosize);
  if (const auto* column = dynamic_cast<const RPColumnPart*>(field.part.get())) {
    layout.alignment = static_cast<std::int16_t>(number(column->alignment, 0));
    layout.width = static_cast<std::int16_t>(number(column->width, 0));
    layout.lineRemove = column->columnFlags.Has(ColumnFlag::LineRemove);
    layout.multiline = column->columnFlags.Has(ColumnFlag::Multiline);
  } else if (const auto* compute = dynamic_cast<const RPComputePart*>(field.part.get())) {
    layout.alignment = static_cast<std::int16_t>(number(compute->alignment, 0));
    layout.width = static_cast<std::int16_t>(number(compute->width, 0));
    layout.lineRemove = compute->lineRemove;
    layout.multiline = compute->multiline;
  }
  return layout;
}

// Unlike rpRichTextColumnField this passes over fields outside the tab order: if a column is
// placed twice and only the second placement can be tabbed to, the second is returned.
RPObjectRecord* rpRichTextTypedField(RPInstance& instance, int column) {
  return FindField(instance, [column](RPObjectRecord& object) {
    const auto* part = object.kind == ObjectKind::Column ? dynamic_cast<RPColumnPart*>(object.part.get()) : nullptr;
    return part != nullptr && part->column == column && part->tabSequence != kTabSequenceOutside;
  });
}

RPObjectRecord* rpRichTextNamedField(RPInstance& instance, std::u16string_view name) {
  // Object names are kept lower-cased.
  const std::u16string wanted = runtime::shLowerText(name);
  return FindField(instance, [&wanted](RPObjectRecord& object) {
    return (object.kind == ObjectKind::Column || object.kind == ObjectKind::Compute) && object.part != nullptr &&
           object.name == wanted;
  });
}

std::u16string rpRichTextFormatColumn(RPInstance& instance, const runtime::DisplayFormat* format, int column,
                                      std::int32_t row) {
  // Table columns are numbered from 1 and index `columns` directly, so a ColumnCount() of 4 allows
  // columns 1 to 3.
  if (!ValidRow(instance, row) || column < 1 || column >= instance.table->ColumnCount()) return {};
  RPItemValue value;
  ColumnType type = ColumnType::Char;
  // The item store counts rows from 1, so row 0 here is read as row 1. A nonzero code means that
  // no value was read.
  if (tblGetItemValue(*instance.table, 0, row + 1, column, false, value, type) != 0) return {};
  // A value the document cannot show as text (a blob) shows as nothing.
  if (!FormatsItsType(type)) return {};
  return rpFormatItemValue(&instance, value, type, format);
}

namespace {

// The value of a computed field's expression holder for the evaluation row, in a display format holder; with
// `pageField` its calls of page() or pageabs() show the page field.
std::u16string ComputeText(RPInstance& instance, const RPAttrValue& holder, RPAttrValue* format, bool pageField) {
  if (pageField && holder.expression != nullptr && !holder.source.empty()) {
    // The replacement is repeated on its own result until it finds nothing more, so an expression
    // with several page calls has them all replaced before it is compiled.
    if (std::optional<std::u16string> text = rpReplacePageField(holder.source)) {
      while (auto again = rpReplacePageField(*text)) text = std::move(again);
      // The changed text is compiled with the original holder's opcode. If that fails, control
      // falls through to the unchanged expression instead of showing nothing.
      if (AttrRef replaced = rpCompileExprReport(instance, *text, holder.opcode, false)) {
        return rpEvalToDisplayText(instance, format, replaced.get());
      }
    }
  }
  return rpEvalToDisplayText(instance, format, &holder);
}

// A display format attribute's text, or nothing when it has none.
std::optional<std::u16string> FormatText(RPInstance& instance, const AttrRef& format) {
  if (!format) return std::nullopt;
  const TextRef value = rpEvalStrAttr(instance, format.get());
  if (!value || value.View().empty()) return std::nullopt;
  return std::u16string(value.View());
}

}  // namespace

std::optional<std::u16string> rpRichTextFormatText(RPInstance& instance, const RPObjectRecord& field) {
  if (const auto* column = dynamic_cast<const RPColumnPart*>(field.part.get())) {
    return FormatText(instance, column->format);
  }
  if (const auto* compute = dynamic_cast<const RPComputePart*>(field.part.get())) {
    return FormatText(instance, compute->format);
  }
  return std::nullopt;
}

std::u16string rpRichTextExprCompute(RPInstance& instance, RPObjectRecord& compute, std::int32_t row, bool pageField) {
  auto* part = compute.kind == ObjectKind::Compute ? dynamic_cast<RPComputePart*>(compute.part.get()) : nullptr;
  if (part == nullptr || !part->expression) return {};
  const ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  return ComputeText(instance, *part->expression, part->format.get(), pageField);
}

std::u16string rpRichTextExprComputeAs(RPInstance& instance, RPObjectRecord& compute, std::int32_t row, bool pageField,
                                       std::u16string_view expression, const std::optional<std::u16string>& format) {
  auto* part = compute.kind == ObjectKind::Compute ? dynamic_cast<RPComputePart*>(compute.part.get()) : nullptr;
  if (part == nullptr) return {};
  // Set before the formats are compared below, because the field's own format may be an expression
  // whose text depends on the row.
  const ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  // The field's own attributes serve where the texts agree: nothing is compiled again.
  AttrRef holder = part->expression;
  if (!holder || holder->source != expression) {
    holder = rpCompileExprReport(instance, expression, op::kAnyKind, false);  // of whatever type it gives
    if (!holder) return {};
  }
  AttrRef formatHolder = part->format;
  if (FormatText(instance, part->format) != format) {
    // Without a requested format the holder becomes null even if the field has a format of its
    // own, so the value shows in its type's default display.
    formatHolder = format ? rpCompileExprReport(instance, *format, op::kHolderString2, false) : nullptr;
  }
  return ComputeText(instance, *holder, formatHolder.get(), pageField);
}

std::int32_t rpRichTextUpdateInputField(RPInstance& instance, std::int32_t row, int column, std::u16string_view text,
                                        bool notify, bool clear) {
  if (!instance.table || !ValidRow(instance, row - 1) || column < 1 || column >= instance.table->ColumnCount()) {
    return -1;
  }
  // Converted before the event, but a failure is not reported yet: the host still sees the text,
  // and its refusal takes precedence. For example, "abc" typed into a number column answers 0 if
  // the host answers 1, and 1 otherwise.
  const std::optional<RPItemValue> value =
      rpTextToItemValue(instance.table->columns[static_cast<std::size_t>(column)], text, RPNotation{.neutral = false});
  if (notify) {
    // A column without an input field raises no event, and its text is stored without asking the
    // host.
    if (RPObjectRecord* field = rpRichTextColumnField(instance, column)) {
      const std::u16string eventText(text);
      const std::int32_t answer = FireItemEvent(instance, HostEvent::ItemChanged, row - 1, field,
                                                static_cast<std::int16_t>(column), &eventText);
      if (answer == 1) return 0;
      if (answer != 0) return 1;
      // The event may have taken the row away.
      if (!ValidRow(instance, row - 1) || column >= instance.table->ColumnCount()) return -1;
    }
  }
  // A text that is no value of the column leaves the item as it was, also when it was to be cleared first.
  if (!value) return 1;
  // Bound only after the event, since a reference taken earlier could point to a table the host
  // has replaced.
  RPTableRecord& table = *instance.table;
  if (clear) tblSetFittedItem(table, 0, row, column, RPItemValue{});
  // Only this store's code is returned; that of the clearing store before it is dropped.
  const int code = tblSetFittedItem(table, 0, row, column, *value);
  rpRecomputeAndRepaint(instance);
  // The change is reported with a 0-based row: text typed into row 5 is announced as row 4.
  rpRowChanged(table, &instance, row - 1, column);
  return code;
}

std::int32_t rpRichTextInsertRow(RPInstance& instance, std::int32_t row) {
  if (instance.presentation == nullptr || !instance.table) return -5;
  return instance.presentation->InsertRow(row, 0, 0);
}

std::int32_t rpRichTextDeleteRow(RPInstance& instance, std::int32_t row) {
  if (instance.presentation == nullptr || !instance.table) return -5;
  instance.presentation->DeleteRow(row, 0);
  return 1;
}

}  // namespace rp
