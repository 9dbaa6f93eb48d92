// The editor's text: written in and read back through the column's edit style, mask or code table.

#include "engine/control/edit_service.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/control/child_controls.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/edit_column.h"
#include "engine/core/dependencies.h"
#include "engine/core/host_events.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/accept_text.h"
#include "engine/data/code_table.h"
#include "engine/data/item_text.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/window/window_system.h"
#include "runtime/mask/edit_mask.h"

namespace rp {
namespace {

namespace eo = edit_options;
using platform::Hwnd;
using namespace edit_column;

// The value a text gives the mask of a column: read by the column's type (the user's notation, else the neutral
// one); nothing when it reads as neither.
std::optional<runtime::EditMaskValue> MaskValueOf(const RPColumnDef& def, const std::u16string& text) {
  // A text that reads in both notations keeps the user's reading, because the second attempt runs
  // only when the first gives nothing.
  std::optional<RPItemValue> item = rpTextToItemValue(def, text, RPNotation{.neutral = false});
  if (!item) item = rpTextToItemValue(def, text, RPNotation{});
  // A null item counts as no value, which sends SetEditText on to the mask's own parser.
  if (!item || IsNullItem(*item)) return std::nullopt;
  return std::visit(
      [](const auto& v) -> std::optional<runtime::EditMaskValue> {
        using T = std::decay_t<decltype(v)>;
        // The text is copied into a string that the mask value owns, so it does not depend on the
        // item's storage.
        if constexpr (std::is_same_v<T, TextRef>) {
          return runtime::EditMaskValue(std::u16string(v.View()));
        } else if constexpr (std::is_same_v<T, runtime::DateTime> || std::is_same_v<T, runtime::Decimal>) {
          return runtime::EditMaskValue(v);
        } else if constexpr (std::is_arithmetic_v<T>) {
          // Integers and floating-point values both reach the mask as a double, which holds
          // integers exactly up to 2^53.
          return runtime::EditMaskValue(static_cast<double>(v));
        } else {
          return std::nullopt;
        }
      },
      *item);
}

}  // namespace

// Applies only to editors that take free typing: plain and ink edits, and drop-downs that allow
// editing. Masks, rich text and drop-downs without typing leave through the early return with
// their selection untouched.
void RPEditService::SelectOnEntry() {
  RPInstance& instance = Instance();
  const Hwnd editor = instance.edit.currentEditor;
  const RPEditRecord* record = CurrentRecord();
  if (!editor || record == nullptr) return;
  const std::uint32_t flags = record->flags;
  const std::uint32_t style = eo::Style(flags);
  if (style == eo::kEdit || style == eo::kInkEdit) {
    const bool all = (flags & (style == eo::kEdit ? eo::kEditAutoSelect : eo::kInkAutoSelect)) != 0;
    // The range 0 to -1 selects the whole text; 0 to 0 selects nothing and puts the caret before
    // the first character.
    platform::SendMessage(editor, platform::EM_SETSEL, 0, all ? -1 : 0);
  } else if ((style == eo::kDdlb && (flags & eo::kDdlbAllowEdit) != 0) ||
             (style == eo::kDdrp && (flags & eo::kDdrpAllowEdit) != 0)) {
    platform::SendMessage(editor, platform::EM_SETSEL, 0, -1);
  } else {
    return;
  }
  // EM_SETSEL moves the caret without scrolling to it, so in a text longer than the window the
  // caret could stay out of view without this message.
  platform::SendMessage(editor, platform::EM_SCROLLCARET);
}

// Returns 1 when the current cell takes a line break, else 0. Masks and columns of other than text
// type refuse at once; after that the height decides, and last the host.
int RPEditService::CanEnterLineBreak() {
  RPInstance& instance = Instance();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr || eo::Style(CurrentFlags()) == eo::kEditMask) return 0;
  const RPColumnDef* def = DefOf(instance, *part);
  if (def == nullptr || !IsTextType(def->type)) return 0;
  // A row that grows with its text needs no measuring.
  bool tall = object->flags.Has(ObjectFlag::HeightAutosize);
  if (!tall) {
    // A cell more than two lines of its font high takes line breaks; both heights in pixels.
    const std::int32_t height =
        rpUnitsToPixelsY(instance, Evaluated(instance, part->height, instance.table->currentRow, 0));
    int fontHeight = 0;
    ColumnFont(*object, fontHeight);
    // Strictly more than two lines: with a font line of 16 pixels a cell of 32 pixels refuses the
    // break and one of 33 takes it.
    tall = height > 2 * fontHeight;
  }
  if (!tall) return 0;
  // The host is asked last, so it hears only of breaks that the column itself would take. A
  // nonzero answer refuses the break; with the event not enabled the break is allowed.
  if (Enabled(instance, FirstMaskBit::EnterKey) && NotifyHost(instance, HostEvent::LineBreakQuery) != 0) {
    return 0;
  }
  return 1;
}

void RPEditService::WriteEditorText(Hwnd editor, std::u16string_view text) {
  RPInstance& instance = Instance();
  // Setting the text of an edit window makes it report a change before the call returns. The flag
  // lets OnEditorChanged ignore that report; without it each value written here would count as
  // typed by the user.
  ScopedFlag setting(instance.state, State::SettingEditText);
  platform::SetWindowText(editor, text);
}

// Turns a data value into what the editor shows: first through the code table or the drop-down
// child, then into the mask, the window or, without a window, the record. GetEditText goes the
// opposite way, so a change to one translation usually needs its counterpart there.
void RPEditService::SetEditText(const std::optional<std::u16string>& given) {
  RPInstance& instance = Instance();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr || !instance.table || instance.table->ColumnCount() <= 1) return;
  // The query mode window takes the text untranslated, with null as empty, and the column's own
  // editor stays as it is.
  if (const Hwnd queryEditor = QueryModeEditor()) {
    SetQueryModeEditText(queryEditor, given.value_or(std::u16string()), false);
    return;
  }
  // The record is made on first use; an index still negative afterwards means the column got none,
  // and nothing is written.
  if (part->editRecord < 0) CreateEditControl(*object, false);
  if (part->editRecord < 0) return;
  // The old editor is hidden before the record and window change over. Both must change together,
  // since GetEditText takes the flags from the current record and the text from the current
  // window.
  if (part->editRecord != instance.edit.currentRecord) {
    HideCurrent();
    instance.edit.currentRecord = part->editRecord;
    instance.edit.currentEditor = instance.editRecords[static_cast<std::size_t>(part->editRecord)].editor;
  }
  RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
  // A hidden editor shows nothing: the painted cell is what shows the new value.
  if (platform::IsWindow(record.editor) && !platform::IsWindowVisible(record.editor)) {
    rpRedrawObject(instance, object, instance.table->currentRow, false);
  }
  const std::uint32_t flags = record.flags;
  const std::uint32_t style = eo::Style(flags);
  std::optional<std::u16string> text = given;
  const RPColumnDef* def = DefOf(instance, *part);
  const bool translates =
      (style == eo::kEdit && (flags & eo::kEditCodeTable) != 0) || style == eo::kDdlb || style == eo::kDdrp;
  const RPCodeTable* codes = def != nullptr ? rpColumnCodeTable(instance, part->column) : nullptr;
  if (translates && codes != nullptr) {
    // Null is looked up under its own code, so a table can give it a display text. Without such an
    // entry it stays null and shows as empty.
    const std::u16string data = text.value_or(std::u16string(kNullCodeValue));
    if (const RPCodeTableEntry* entry = codes->FindValue(data)) text = entry->display;
  }
  std::u16string shown = text.value_or(std::u16string());
  // A drop-down child shows the display text of the child row that holds the value.
  if (style == eo::kDdrp) shown = RPDropDownService(owner_).ShowDataValue(*object, shown);
  if (style == eo::kEditMask && record.editor) {
    if (runtime::EditMask* mask = platform::MaskEditOf(record.editor)) {
      // The flag stays set to the end of this block, so it covers the expression's check as well
      // as the value written to the mask.
      ScopedFlag setting(instance.state, State::SettingEditText);
      const RPColumnEditMaskRecord* maskRecord = part->styleRecord.editMask.get();
      if (maskRecord != nullptr && maskRecord->mask && maskRecord->mask->expression) {
        // A mask that is an expression takes its value for the current row.
        ScopedValue<std::int32_t> evaluating(instance.evaluationRow, instance.table->currentRow);
        const TextRef evaluated = rpEvalStrAttr(instance, maskRecord->mask.get());
        // The expression is applied before the value, because the parsing and formatting below
        // work with this mask.
        runtime::shEditMaskCheck(*mask, evaluated.View(),
                                 runtime::EditMaskKindForColumnType(def != nullptr ? static_cast<int>(def->type) : 1));
      }
      std::optional<runtime::EditMaskValue> value;
      if (text && !text->empty()) {
        runtime::EditMaskValue parsed;
        // The column's type reads the text first; only when that fails does the mask parse it,
        // where 0 means success.
        if (def != nullptr) value = MaskValueOf(*def, *text);
        if (!value && runtime::shEditMaskParseText(*mask, *text, parsed) == 0) value = parsed;
      }
      if (value) {
        // A value that was read goes in as a value. Otherwise the mask tries the raw text, and it
        // is reset when the text is null, empty or refused.
        runtime::shEditMaskRestoreDate(*mask, *value);
      } else if (!text || text->empty() || !mask->SetText(*text)) {
        mask->Reset();
      }
      // GetEditText turns the mask's modified mark into EditTextModified, so a mark left here
      // would make this value look like the user's typing.
      mask->SetModified(false);
      platform::InvalidateRect(record.editor, nullptr, true);
      UpdateEditBrush(*object, instance.table->currentRow);
      return;
    }
  }
  if (record.editor) {
    WriteEditorText(record.editor, shown);
  } else {
    // GetEditText reads this text back while the record has no window.
    record.pendingText = shown;
  }
  if (style == eo::kEdit || style == eo::kEditMask) UpdateEditBrush(*object, instance.table->currentRow);
  if (style == eo::kDdlb && platform::IsWindow(record.companion) && SelectListText(shown) == 0) {
    // No entry equals the text: the first that begins with it comes to the top, unselected.
    const auto first = platform::SendMessage(record.companion, kListFindPrefix, static_cast<platform::WParam>(-1),
                                             reinterpret_cast<platform::LParam>(shown.c_str()));
    // A negative result means that no entry begins with the text, and the list keeps its position.
    if (first >= 0) platform::SendMessage(record.companion, kListShow, static_cast<platform::WParam>(first));
  }
}

// Returns the data value of the editor's text, with nullopt for null. Each source leaves `text`
// unset when it finds nothing, so that one rule further down chooses between null and an empty
// string.
std::optional<std::u16string> RPEditService::GetEditText() {
  RPInstance& instance = Instance();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr) return std::nullopt;
  // A window of query mode holds a criterion or a sort order: its text as it stands.
  if (const Hwnd queryEditor = QueryModeEditor(); queryEditor && queryEditor == instance.edit.currentEditor) {
    return platform::GetWindowText(queryEditor);
  }
  const RPEditRecord* record = CurrentRecord();
  const std::uint32_t flags = record != nullptr ? record->flags : EffectiveFlags(instance, *part);
  const std::uint32_t style = eo::Style(flags);
  const RPColumnDef* def = DefOf(instance, *part);
  const bool dateType = def != nullptr && IsDateTimeType(def->type);
  const RPCodeTable* codes = def != nullptr ? rpColumnCodeTable(instance, part->column) : nullptr;
  std::optional<std::u16string> text;
  const Hwnd editor = instance.edit.currentEditor;
  if (style == eo::kEditMask && platform::IsWindow(editor)) {
    if (runtime::EditMask* mask = platform::MaskEditOf(editor)) {
      const std::optional<std::u16string> value = mask->ValueText();
      if (value && !value->empty()) text = *value;
      // The mask keeps its own modified mark. It is moved into the instance's state and cleared,
      // so one edit is reported once.
      if (mask->Modified()) {
        instance.state.Set(State::EditTextModified);
        mask->SetModified(false);
      }
    }
  } else if (platform::IsWindow(editor) && GetEditTextLength() > 0) {
    text = platform::GetWindowText(editor);
  } else if (style == eo::kCheckBox || style == eo::kRadioButtons) {
    text = rpCurrentItemEditText(instance);
  } else if (!instance.window || !editor) {
    // An editor that holds no window keeps its text in the record; the host's text stands in before any.
    if (instance.hasPendingEditText) {
      text = instance.pendingEditText;
    } else if (record != nullptr && record->pendingText) {
      text = record->pendingText;
    } else if (!instance.window) {
      text = rpCurrentItemEditText(instance);
    }
    if (text && text->empty()) text.reset();
  }
  // An emptied plain edit gives null with kEditNilIsNull and an empty string without it. A date or
  // time column gives null in any style.
  if (!text) {
    const bool nullable = (style == eo::kEdit && (flags & eo::kEditNilIsNull) != 0) ||
                          (style == eo::kRichEdit && (flags & eo::kRichNilIsNull) != 0) ||
                          (style == eo::kInkEdit && (flags & eo::kInkNilIsNull) != 0) ||
                          (style == eo::kDdrp && (flags & eo::kDdrpNilIsNull) != 0) ||
                          (style == eo::kDdlb && (flags & eo::kDdlbNilIsNull) != 0) || dateType;
    if (nullable) return std::nullopt;
    text = std::u16string();
  }
  if (((style == eo::kEdit && (flags & eo::kEditCodeTable) != 0) || style == eo::kDdlb) && def != nullptr &&
      codes != nullptr) {
    // The reverse of the lookup in SetEditText: a display text becomes its entry's data, and an
    // entry whose data is the null sentinel gives null. Text that matches no entry is returned as
    // typed.
    if (const RPCodeTableEntry* entry = codes->FindDisplay(*text)) {
      const std::u16string& data = codes->DataOf(*entry);
      if (rpIsNullSentinel(data)) return std::nullopt;
      return data;
    }
    return text;
  }
  // For a mask the sentinel text means null only if the code table has an entry for null;
  // otherwise it is returned as ordinary text.
  if (style == eo::kEditMask && (flags & eo::kMaskCodeTable) != 0 && rpIsNullSentinel(*text) && def != nullptr &&
      codes != nullptr && codes->FindValue(kNullCodeValue) != nullptr) {
    return std::nullopt;
  }
  if (style == eo::kDdrp) return owner_.DropDownDisplayToData(*object, *text).value_or(*text);
  return text;
}

// GetEditText relies on a length of 0 to treat an empty editor window as having no text. Without a
// window, only a window-less instance with a current column has a length, that of the current
// item's text.
int RPEditService::GetEditTextLength() {
  RPInstance& instance = Instance();
  const Hwnd editor = instance.edit.currentEditor;
  if (platform::IsWindow(editor)) {
    return static_cast<int>(platform::SendMessage(editor, platform::WM_GETTEXTLENGTH));
  }
  if (IsWindowless(instance) && CurrentColumn() != nullptr) {
    const std::optional<std::u16string> text = rpCurrentItemEditText(instance);
    return text ? static_cast<int>(text->size()) : 0;
  }
  return 0;
}

void RPEditService::OnEditorChanged() {
  RPInstance& instance = Instance();
  if (instance.state.Has(State::SettingEditText)) return;
  // A mask editor's changes can also reach this flag through GetEditText, which copies the mask's
  // own mark.
  instance.state.Set(State::EditTextModified);
  // The host's own text no longer stands for the editor's.
  instance.hasPendingEditText = false;
}

}  // namespace rp
