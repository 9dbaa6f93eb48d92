// The doors through which a rich-text document control asks its object: resolve the object, run the question at a
// recovery point, store the answer. The texts handed out are kept by the object until the same question comes
// again.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/control/object_ref.h"
#include "engine/control/richtext/rich_text_callbacks.h"
#include "engine/control/richtext/rich_text_edit.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/expr_node.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"
#include "recordpane/richtext.h"

namespace rp {
namespace {

// Each value is an index into the object's richTextAnswers, so every kind of question has its own
// kept text and an answer of one kind leaves the pointers of the others valid.
enum class Answer { FormatColumn, ExprCompute, InitialValue, DocumentName };

// The text handed to a control is kept by its object, and ends with it.
const RPChar* Keep(RPInstance& instance, Answer answer, std::u16string text) {
  // Replacing the kept text ends the pointer given out for the previous answer of this kind: after
  // formatting column 2, the text handed out for column 1 must no longer be read.
  std::u16string& kept = instance.richTextAnswers[static_cast<std::size_t>(answer)];
  kept = std::move(text);
  return reinterpret_cast<const RPChar*>(kept.c_str());
}

// Runs work(instance) for an object with its presentation: 1, or 0 for no such object. `clear` is stored in the
// out-parameter first when given.
template <class Work>
std::int32_t CallbackDoor(::RPObject object, Work&& work) {
  // The callers come through C functions, which no C++ exception may leave, so one that gets this
  // far turns into 0.
  try {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    // Work can rely on a non-null presentation, as rprte_print_cleanup does. The 1 returned below
    // says that the object was found; what the question itself yielded is in the out-parameters.
    if (instance == nullptr || instance->presentation == nullptr) return 0;
    return RunHostCall(
        *instance,
        [&]() -> std::int32_t {
          work(*instance);
          return 1;
        },
        std::int32_t{1});
  } catch (...) {
    return 0;
  }
}

// Called before the object is resolved, so a caller that passes a bad object reads 0 and not an
// old value. A null pointer is accepted.
template <class Result>
void ClearFirst(Result* result) {
  if (result != nullptr) *result = 0;
}

// Lets callers leave out an answer by passing null, and converts the value to the out-parameter's
// type.
template <class Result, class Value>
void Store(Result* result, Value value) {
  if (result != nullptr) *result = static_cast<Result>(value);
}

// Accepts numbers from 1 to ColumnCount() - 1 and gives null for the rest and for an object
// without a table, so each door can pass on the host's number unchecked.
const RPColumnDef* TableColumn(RPInstance& instance, int column) {
  if (!instance.table || column < 1 || column >= instance.table->ColumnCount()) return nullptr;
  return &instance.table->columns[static_cast<std::size_t>(column)];
}

// The evaluated attributes and texts of an input field, for the row expressions evaluate for.
void DescribeField(RPInstance& instance, RPObjectRecord& field, RPRichTextFieldInfo& info) {
  RPRichTextEdit& edit = rpRichTextEdit(instance);
  // Each text is handed out under a key of its own, so name, expression and format of one record
  // can be read side by side.
  const auto hand = [&](RPRichTextEdit::Handed which, std::u16string text) {
    return reinterpret_cast<const RPChar*>(edit.Hand(which, std::move(text)));
  };
  // Starts from an empty record, since a column sets no expression, a computed field sets no
  // column, and a field without a format leaves that text unset.
  info = RPRichTextFieldInfo{};
  info.name = hand(RPRichTextEdit::Handed::Name, field.name);
  const RPRichTextFieldLayout layout = rpRichTextFieldLayout(instance, field);
  std::int32_t flags = 0;
  if (layout.visible) flags |= RP_RICHTEXT_FIELD_VISIBLE;
  // The flag has the opposite sense of the layout's value: it is set when the width does not
  // adjust itself.
  if (!layout.widthAutosize) flags |= RP_RICHTEXT_FIELD_FIXEDWIDTH;
  if (layout.alignment != 0) flags |= RP_RICHTEXT_FIELD_ALIGNED;
  if (layout.lineRemove) flags |= RP_RICHTEXT_FIELD_LINEREMOVE;
  if (layout.multiline) flags |= RP_RICHTEXT_FIELD_MULTILINE;
  info.width = layout.width;
  if (field.kind == ObjectKind::Column) {
    auto& part = field.KindPart<RPColumnPart>();
    // A column outside the tab sequence cannot be typed into; rprte_check_gobcol_update applies
    // the same test.
    if (part.tabSequence != kTabSequenceOutside) flags |= RP_RICHTEXT_FIELD_TYPED;
    info.column = part.column;
  } else {
    // The cast to the computed part relies on FieldInfoDoor, which lets through a field of the
    // requested kind, and its two callers ask for Column or Compute.
    auto& part = field.KindPart<RPComputePart>();
    info.expression = hand(RPRichTextEdit::Handed::Expression, part.expression ? part.expression->source : u"");
  }
  std::optional<std::u16string> format = rpRichTextFormatText(instance, field);
  if (format) info.format = hand(RPRichTextEdit::Handed::Format, std::move(*format));
  info.flags = flags;
}

// Fills the record of the named field of a kind: result 1, or 0 for no such field.
std::int32_t FieldInfoDoor(::RPObject object, ObjectKind kind, const RPChar* name, RPRichTextFieldInfo* info,
                           std::int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    RPObjectRecord* field = rpRichTextNamedField(instance, HostText(name));
    // A name that belongs to the other kind counts as no such field, so asking rprte_column for a
    // computed field leaves the result at 0 while the door itself returns 1.
    if (field == nullptr || field->kind != kind || info == nullptr) return;
    DescribeField(instance, *field, *info);
    Store(result, 1);
  });
}

// The name of the field after the named one in its list (the first for no name); null past the last.
const RPChar* NextField(RPInstance& instance, bool computes, const RPChar* name) {
  // With the fields a, b, c, no name or an empty one gives a, the name b is found at 1 and gives
  // c, and the name c leads to 3, past the end, and gives null.
  const std::vector<RPObjectRecord*> fields = rpRichTextFields(instance, computes);
  std::size_t at = 0;
  if (name != nullptr && !HostText(name).empty()) {
    const RPObjectRecord* named = rpRichTextNamedField(instance, HostText(name));
    const auto found = std::find(fields.begin(), fields.end(), named);
    // A name from the other list, or one that no longer exists, ends the walk instead of starting
    // it over.
    if (found == fields.end()) return nullptr;
    at = static_cast<std::size_t>(found - fields.begin()) + 1;
  }
  if (at >= fields.size()) return nullptr;
  // The name passed in has been used by now, so a caller may pass back the pointer it got from the
  // previous step. Columns and computed fields share the Next key, so copy the text before mixing
  // the two walks.
  return reinterpret_cast<const RPChar*>(rpRichTextEdit(instance).Hand(RPRichTextEdit::Handed::Next, fields[at]->name));
}

}  // namespace
}  // namespace rp

using namespace rp;

extern "C" {

RP_API int32_t rprte_format_column(void*, ::RPObject object, int16_t column, int32_t row, int32_t* length,
                                   const RPChar** text) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    RPObjectRecord* field = rpRichTextColumnField(instance, column);
    // Null when the object found for the column is not shown by a column part; the text is then
    // made without a format.
    auto* part = field != nullptr ? dynamic_cast<RPColumnPart*>(field->part.get()) : nullptr;
    const RPColumnDef* def = TableColumn(instance, column);
    // Shared ownership keeps the evaluated format alive until the text is made.
    std::shared_ptr<const runtime::DisplayFormat> format;
    if (part != nullptr && def != nullptr) format = rpEvalFormatAttr(instance, part->format.get(), def->type);
    // The control counts rows from 1 and the formatting from 0, so its row 1 is row 0 here.
    std::u16string value = rpRichTextFormatColumn(instance, format.get(), column, row - 1);
    // Stored before the text is moved away. It counts UTF-16 units without the closing null.
    Store(length, value.size());
    Store(text, Keep(instance, Answer::FormatColumn, std::move(value)));
  });
}

RP_API int32_t rprte_expr_compute(void*, ::RPObject object, const RPChar* name, int32_t row, int32_t pageField,
                                  const RPChar** text) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    RPObjectRecord* field = rpRichTextNamedField(instance, HostText(name));
    // An unknown name gives an empty text, not a null pointer, and the door still returns 1. The
    // row is counted from 1 by the caller, as in rprte_format_column.
    std::u16string value = field != nullptr ? rpRichTextExprCompute(instance, *field, row - 1, pageField != 0) : u"";
    Store(text, Keep(instance, Answer::ExprCompute, std::move(value)));
  });
}

RP_API int32_t rprte_update_inputfield(void*, ::RPObject object, int32_t row, int16_t column, const RPChar* text,
                                       int32_t notify, int32_t clear, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    // The row goes on as the control gave it, without the step down by 1 that the formatting doors
    // make.
    Store(result, rpRichTextUpdateInputField(instance, row, column, HostText(text), notify != 0, clear != 0));
  });
}

RP_API int32_t rprte_insert_row(void*, ::RPObject object, int32_t row, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    const std::int32_t inserted = rpRichTextInsertRow(instance, row);
    // Three outcomes can be told apart: the positive number of the insertion, -1 when it failed,
    // and 0 when there was no object to ask.
    Store(result, inserted > 0 ? inserted : -1);
  });
}

RP_API int32_t rprte_delete_row(void*, ::RPObject object, int32_t row, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) { Store(result, rpRichTextDeleteRow(instance, row)); });
}

RP_API int32_t rprte_check_tblcol_compute(void*, ::RPObject object, int16_t column, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    const RPColumnDef* def = TableColumn(instance, column);
    // A column number out of range answers 0, the same as a plain column.
    Store(result, def != nullptr && def->compute ? 1 : 0);
  });
}

RP_API int32_t rprte_get_initial_value(void*, ::RPObject object, int16_t column, const RPChar** text) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    const RPColumnDef* def = TableColumn(instance, column);
    // A column that does not exist gives an empty text, so the caller gets a readable pointer in
    // either case.
    Store(text, Keep(instance, Answer::InitialValue, def != nullptr ? def->initial : std::u16string()));
  });
}

RP_API int32_t rprte_retrieve_as_required(void*, ::RPObject object, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    Store(result, instance.table && instance.table->flags.Has(TableFlag::RetrieveAsNeeded) ? 1 : 0);
  });
}

RP_API int32_t rprte_retrieve_pending(void*, ::RPObject object, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    const bool asNeeded = instance.table && instance.table->flags.Has(TableFlag::RetrieveAsNeeded);
    // Further rows are asked for only when the table retrieves as needed; otherwise nothing can be
    // pending and the answer is 0.
    Store(result, asNeeded ? rpRetrieveFetchMore(instance, false) : 0);
  });
}

RP_API int32_t rprte_set_units(void*, ::RPObject object, int32_t perInch) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    // 1000 selects thousandths of an inch; every other number selects thousandths of a centimetre.
    instance.units = perInch == 1000 ? Units::ThousandthsInch : Units::ThousandthsCm;
  });
}

RP_API int32_t rprte_print_preview_set(void*, ::RPObject object, int32_t on) {
  return CallbackDoor(object, [&](RPInstance& instance) { instance.state.Set(State::PrintPreview, on != 0); });
}

RP_API int32_t rprte_print_info(void*, ::RPObject object, RPRichTextPrintInfo* info) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    if (info == nullptr) return;
    const RPPrintSettings& print = instance.print;
    // The record receives a kept copy of the name, not the settings' own text, so the pointer
    // outlasts a later rprte_print_info_set and ends with the next rprte_print_info.
    info->documentName = Keep(instance, Answer::DocumentName, print.documentName);
    info->marginLeft = print.marginLeft;
    info->marginRight = print.marginRight;
    info->marginTop = print.marginTop;
    info->marginBottom = print.marginBottom;
    info->copies = print.copies;
    info->paperSize = print.paperSize;
    info->paperSource = print.paperSource;
    info->orientation = print.orientation;
    info->prompt = instance.state2.Has(State2::PrintPrompt) ? 1 : 0;
    info->collate = instance.state2.Has(State2::PrintCollate) ? 1 : 0;
    info->quiet = instance.state2.Has(State2::NoMessageBoxes) ? 1 : 0;
    info->pagesToCome = print.callerPagesToCome ? 1 : 0;
  });
}

// Takes over orientation, paper size, paper source, prompt and document name. The other members of
// the record are ignored here; margins have their own door below.
RP_API int32_t rprte_print_info_set(void*, ::RPObject object, const RPRichTextPrintInfo* info) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    if (info == nullptr) return;
    RPPrintSettings& print = instance.print;
    print.orientation = info->orientation;
    print.paperSize = info->paperSize;
    print.paperSource = info->paperSource;
    instance.state2.Set(State2::PrintPrompt, info->prompt != 0);
    print.documentName = std::u16string(HostText(info->documentName));
  });
}

RP_API int32_t rprte_print_info_set_margins(void*, ::RPObject object, const int32_t* margins) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    if (margins == nullptr) return;
    RPPrintSettings& print = instance.print;
    // The caller must pass four numbers, in the order left, right, top, bottom.
    print.marginLeft = margins[0];
    print.marginRight = margins[1];
    print.marginTop = margins[2];
    print.marginBottom = margins[3];
  });
}

RP_API int32_t rprte_printingmore_off(void*, ::RPObject object) {
  // After this, rprte_print_info reports pagesToCome as 0.
  return CallbackDoor(object, [&](RPInstance& instance) { instance.print.callerPagesToCome = false; });
}

RP_API int32_t rprte_notify(void*, ::RPObject object, int32_t event, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    // The arguments set for this event go with it and are used up.
    const RPEventArgs args = std::exchange(instance.events.args, RPEventArgs{});
    // The host's event number has 16 bits; higher bits of the given number are dropped.
    Store(result, NotifyHost(instance, static_cast<std::uint16_t>(event), args));
  });
}

RP_API int32_t rprte_set_notifyarg(void*, ::RPObject object, int32_t slot, intptr_t value, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    // Slots count from 1: slot 1 fills element 0. A slot outside the array changes nothing and
    // leaves the result at 0.
    if (slot < 1 || slot > static_cast<int32_t>(instance.events.args.size())) return;
    instance.events.args[static_cast<std::size_t>(slot - 1)] = value;
    Store(result, 1);
  });
}

RP_API int32_t rprte_set_notifyarg_rpo(void*, ::RPObject object, int32_t slot, int16_t column, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    if (slot < 1 || slot > static_cast<int32_t>(instance.events.args.size())) return;
    if (RPObjectRecord* field = rpRichTextColumnField(instance, column)) {
      // The argument carries a reference made for the field, not its address, and the same
      // reference is noted as the pending one of the object's events.
      const auto reference = rpNewObjectRef(instance, field, column);
      instance.events.pendingObjectRef = reference;
      instance.events.args[static_cast<std::size_t>(slot - 1)] = static_cast<std::intptr_t>(reference);
    }
    Store(result, 1);
  });
}

RP_API int32_t rprte_column_updateable(void*, ::RPObject object, int16_t column, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(
      object, [&](RPInstance& instance) { Store(result, rpRichTextTypedField(instance, column) != nullptr ? 1 : 0); });
}

RP_API int32_t rprte_check_gobcol_update(void*, ::RPObject object, const RPChar* name, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    RPObjectRecord* field = rpRichTextNamedField(instance, HostText(name));
    // The kind is tested first because only a column has the part that holds the tab sequence.
    const bool typed = field != nullptr && field->kind == ObjectKind::Column &&
                       field->KindPart<RPColumnPart>().tabSequence != kTabSequenceOutside;
    Store(result, typed ? 1 : 0);
  });
}

RP_API int32_t rprte_column(void*, ::RPObject object, const RPChar* name, RPRichTextFieldInfo* info, int32_t* result) {
  return FieldInfoDoor(object, ObjectKind::Column, name, info, result);
}

RP_API int32_t rprte_compute(void*, ::RPObject object, const RPChar* name, RPRichTextFieldInfo* info, int32_t* result) {
  return FieldInfoDoor(object, ObjectKind::Compute, name, info, result);
}

RP_API int32_t rprte_next_column(void*, ::RPObject object, const RPChar* name, const RPChar** next) {
  // Cleared before the object is resolved. A null name with a return of 1 means the end of the
  // list, and with 0 that there is no such object.
  Store(next, nullptr);
  return CallbackDoor(object, [&](RPInstance& instance) { Store(next, NextField(instance, false, name)); });
}

RP_API int32_t rprte_next_compute(void*, ::RPObject object, const RPChar* name, const RPChar** next) {
  Store(next, nullptr);
  return CallbackDoor(object, [&](RPInstance& instance) { Store(next, NextField(instance, true, name)); });
}

RP_API int32_t rprte_column_name(void*, ::RPObject object, int16_t column, const RPChar** name) {
  Store(name, nullptr);
  return CallbackDoor(object, [&](RPInstance& instance) {
    // A column without a field on the object leaves the name null, which was stored above.
    if (const RPObjectRecord* field = rpRichTextColumnField(instance, column)) {
      Store(name, reinterpret_cast<const RPChar*>(
                      rpRichTextEdit(instance).Hand(RPRichTextEdit::Handed::ColumnName, field->name)));
    }
  });
}

RP_API int32_t rprte_print_cleanup(void*, ::RPObject object) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    instance.presentation->ReleasePaintResources(false);
    // The print driver's work texts of the job: the printer's driver, device and port.
    RPPrintSettings& print = instance.print;
    print.driver = {};
    print.device = {};
    print.port = {};
  });
}

// Copies the kept save area out. The caller's buffer must have room for all of SaveArea(), as no
// length is passed.
RP_API int32_t rprte_terminate_check(void*, ::RPObject object, uint8_t* saveArea, int32_t* result) {
  ClearFirst(result);
  return CallbackDoor(object, [&](RPInstance& instance) {
    const auto& kept = rpRichTextEdit(instance).SaveArea();
    if (saveArea != nullptr) std::copy(kept.begin(), kept.end(), saveArea);
  });
}

RP_API int32_t rprte_terminate_save(void*, ::RPObject object, const uint8_t* saveArea) {
  return CallbackDoor(object, [&](RPInstance& instance) {
    auto& kept = rpRichTextEdit(instance).SaveArea();
    // The kept area sets the number of bytes read and does not change its size, so the caller must
    // supply at least that many; null leaves the area as it was.
    if (saveArea != nullptr) std::copy(saveArea, saveArea + kept.size(), kept.begin());
  });
}

}  // extern "C"
