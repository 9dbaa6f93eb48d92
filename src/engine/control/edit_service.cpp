// The in-place edit service: the editor records, the current cell and the editor's placement.

#include "engine/control/edit_service.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/control/child_controls.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/edit_column.h"
#include "engine/control/edit_ctrl.h"
#include "engine/control/engine_startup.h"
#include "engine/control/ink_edit_service.h"
#include "engine/control/ole_objects.h"
#include "engine/core/host_call_in.h"
#include "engine/core/host_events.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/tab_order.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/stored_colour.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/system_metrics.h"
#include "runtime/mask/edit_mask.h"

namespace rp {

namespace {

namespace eo = edit_options;
using platform::Hwnd;
using namespace edit_column;

// Means that no cell is meant. Written into the unsigned currentEntry it is stored as 65535, an
// index the range checks against tabOrder reject, so CurrentColumn then answers null.
constexpr std::int16_t kNoColumn = -1;

// Gathers what a mask edit needs when its window is made, from the column's definition, its mask
// record and the evaluated alignment. A column without a definition is treated as type 1 and gets
// no code table. Without a mask record the mask, spin and colour settings stay at the defaults of
// EditMaskCreateInfo.
runtime::EditMaskCreateInfo MaskInfo(RPInstance& instance, const RPColumnPart& part, std::uint32_t flags,
                                     const std::u16string& text) {
  runtime::EditMaskCreateInfo info;
  const RPColumnDef* def = DefOf(instance, part);
  info.kind = runtime::EditMaskKindForColumnType(def != nullptr ? static_cast<int>(def->type) : 1);
  if (const RPColumnEditMaskRecord* mask = part.styleRecord.editMask.get()) {
    if (mask->mask) {
      // The mask is an attribute that has to be evaluated first. The result is copied into a
      // string the info owns, so it does not depend on the evaluated reference, which ends with
      // this block.
      const TextRef evaluated = rpEvalStrAttr(instance, mask->mask.get());
      info.mask = std::u16string(evaluated.View());
    }
    info.spinRange = mask->spinRange.value_or(std::u16string());
    info.spinIncrement = mask->spinIncrement;
    info.calendarAlignRight = (mask->calendarFlags & RPColumnEditMaskRecord::kCalendarAlignRight) != 0;
    // The order here must match the order of calendarColors, since the loop pairs the two by
    // index. A stored 0 counts as not set and leaves the default of that entry in place.
    const std::int32_t colours[] = {mask->textColour, mask->titleTextColour, mask->trailingTextColour, mask->backColour,
                                    mask->titleBackColour};
    for (std::size_t i = 0; i < info.calendarColors.size(); ++i) {
      if (colours[i] != 0) info.calendarColors[i] = rpEditResolveColor(static_cast<std::uint32_t>(colours[i]));
    }
  }
  // The calendar takes plain colours.
  for (std::uint32_t& colour : info.calendarColors) colour = rpEditResolveColor(colour);
  // Evaluated for the row currently under evaluation, whereas EnsureEditorWindow reads the same
  // attribute for row -1. Values other than 1 and 2 add no alignment bits.
  const int alignment = Evaluated(instance, part.alignment, instance.evaluationRow, 0);
  info.alignment = alignment == 1 ? 0x200 : alignment == 2 ? 0x100 : 0;
  info.options |= rpEditMaskOptions(flags);
  if (def != nullptr) info.codeTable = def->values;
  info.text = text;
  return info;
}

// The editor window of a column. Once the host has switched rich-text editing off, a rich-text column is edited in
// a plain multi-line edit that shows its stored value as it stands.
RPEditorWindowStyle EditorWindowOf(const RPInstance& instance, std::uint32_t flags, const RPObjectRecord& column,
                                   int alignment) {
  // CreateEditControl compares and stores this style, and EnsureEditorWindow makes the window from
  // it. Both have to come through here, or a record could describe a window other than the one it
  // holds.
  RPEditorWindowStyle window = rpEditorWindowStyle(flags, column.flags.Has(ObjectFlag::RightToLeft), alignment);
  // Only the class name is swapped; the style bits stay those worked out for the rich-text editor.
  if (window.className == kRichEditClass && rpRichTextOff(instance)) window.className = kEditClass;
  return window;
}

}  // namespace

// Turns a stored colour into a plain one. The marker bits are tested in this order and the first
// one found decides, so the rest of the value counts only for system indexes and plain colours.
std::uint32_t rpEditResolveColor(std::uint32_t value) {
  if ((value & kColourWindow) != 0) return platform::GetSysColor(platform::COLOR_WINDOW);
  if ((value & kColourWindowText) != 0) return platform::GetSysColor(platform::COLOR_WINDOWTEXT);
  if ((value & kColourAppWorkspace) != 0) return platform::GetSysColor(platform::COLOR_APPWORKSPACE);
  if ((value & kColourButtonFace) != 0) return platform::GetSysColor(platform::COLOR_BTNFACE);
  if ((value & kColourSystemIndex) != 0) {
    // The low bits are an index here, not a colour. Index 5 asks the system for its colour 5,
    // while 128 and up are fixed values in the 0x00BBGGRR order of Windows: 128 gives 0xFF0000, a
    // pure blue, 129 a pure red, 130 and 131 purple, and higher ones white.
    const std::uint32_t index = value & kColourRgb;
    if (index < 128) return platform::GetSysColor(static_cast<int>(index));
    if (index == 128) return 0xFF0000;
    if (index == 129) return 0x0000FF;
    if (index == 130 || index == 131) return 0x800080;
    return 0xFFFFFF;
  }
  return value & kColourRgb;
}

RPInstance& RPEditService::Instance() const {
  return owner_.Instance();
}

bool RPEditService::HasWindow() const {
  return static_cast<bool>(Instance().window);
}

// Follows the table's currentEntry into the tab order. It answers null without a table, when the
// entry lies past the end (65535 stands for no current cell), or when the object there has no
// column part, so callers have to test the result.
RPObjectRecord* RPEditService::CurrentColumn() const {
  RPInstance& instance = Instance();
  if (!instance.table || instance.table->currentEntry >= instance.table->tabOrder.size()) return nullptr;
  RPObjectRecord* object = instance.table->tabOrder[instance.table->currentEntry];
  return PartOf(object) != nullptr ? object : nullptr;
}

// The pointer leads into the editRecords vector. CreateEditControl may append to that vector and
// move its elements, so fetch the record again after such a call instead of keeping the pointer.
RPEditRecord* RPEditService::CurrentRecord() const {
  RPInstance& instance = Instance();
  const std::int16_t index = instance.edit.currentRecord;
  if (index < 0 || static_cast<std::size_t>(index) >= instance.editRecords.size()) return nullptr;
  return &instance.editRecords[static_cast<std::size_t>(index)];
}

// Without a current record this gives 0, so a caller that must tell "no editor" from a record
// whose flags are 0 has to ask CurrentRecord.
std::uint32_t RPEditService::CurrentFlags() const {
  const RPEditRecord* record = CurrentRecord();
  return record != nullptr ? record->flags : 0;
}

// Gives up one column's use of a record. With a count of 2 it drops to 1 and returns, and the
// other column keeps the window; the teardown runs once the count is 0. The slot itself stays in
// the vector, so the indexes held by other columns remain right, and CreateEditControl can fill it
// again.
void RPEditService::ReleaseRecord(RPEditRecord& record) {
  if (record.useCount > 0) --record.useCount;
  if (record.useCount > 0) return;
  record.style = record.exStyle = 0;
  record.colour = 0;
  record.hasBrush = false;
  // A companion without a drop-down child is the pop-up list made by EnsureEditorWindow. Its
  // handle is cleared before DestroyWindow runs, because destroying a window sends messages at
  // once and their handlers should not find the dying list in the record.
  if (record.companion && !record.dropDownChild) platform::DestroyWindow(std::exchange(record.companion, Hwnd{}));
  // A drop-down child ends with its window (CreateEditControl takes it aside first when its column stays one).
  record.companion = {};
  record.dropDownChild.reset();
  record.editMask.reset();
  record.pendingText.reset();
  record.flags = 0;
  if (!record.editor) return;
  // Taken out of the record first, so code that runs while the focus moves or the window is
  // destroyed finds a record without an editor.
  const Hwnd editor = std::exchange(record.editor, Hwnd{});
  // The focus goes to the control first: an editor that loses it to nothing would accept its text and place an
  // editor again while this record is half taken down.
  RPInstance& instance = Instance();
  if (platform::GetFocus() == editor && platform::IsWindow(instance.window)) platform::SetFocus(instance.window);
  platform::DestroyWindow(editor);
}

void RPEditService::ReleaseEditControls() {
  RPInstance& instance = Instance();
  // Hiding comes first, while currentRecord and currentEditor still name the editor that has to
  // go.
  HideCurrent();
  for (RPEditRecord& record : instance.editRecords) {
    if (record.ink || record.useCount == 0) continue;
    // However many columns share the record, it must go now: a count of 1 makes the ReleaseRecord
    // call below reach 0 and take the windows down. The ink record is skipped above and keeps its
    // count.
    record.useCount = 1;
    ReleaseRecord(record);
  }
  instance.edit.currentRecord = -1;
  instance.edit.currentEditor = {};
  SetEditorHidden(instance);
}

// Ties a column to an edit record that fits its present settings, but leaves a new record without
// a window. With release set, the column's old record is given up first. If the column is current,
// the text and selection in its editor are saved before that and handed to the new record, so a
// change of settings does not lose what the user typed. RefreshEditControl calls it with release
// false for a column that has no record yet.
void RPEditService::CreateEditControl(RPObjectRecord& column, bool release) {
  RPInstance& instance = Instance();
  RPColumnPart* part = PartOf(&column);
  if (part == nullptr || !instance.table) return;
  const std::uint32_t flags = EffectiveFlags(instance, *part);
  const bool current = CurrentColumn() == &column;
  std::optional<std::u16string> kept;
  std::optional<std::pair<int, int>> selection;
  std::unique_ptr<RPInstance, RPDropDownChildRelease> keptChild;
  if (part->editRecord >= 0 && static_cast<std::size_t>(part->editRecord) < instance.editRecords.size()) {
    RPEditRecord& old = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
    // Only the current column's text is read, since a shared editor shows the current cell and not
    // those of the other columns using the record.
    if (current && old.editor) {
      const std::u16string text = platform::GetWindowText(old.editor);
      if (!text.empty()) kept = text;
      // EM_GETSEL packs the start into the low word and the end into the high word: 0x00050002 is
      // a selection from 2 to 5.
      const auto sel = static_cast<std::uint32_t>(platform::SendMessage(old.editor, platform::EM_GETSEL));
      selection = std::pair<int, int>(static_cast<int>(sel & 0xFFFF), static_cast<int>(sel >> 16));
    }
    if (release) {
      // With a count of 1 the release below destroys the window, so the edit state lets go of the
      // handle before that happens.
      if (old.useCount == 1 && old.editor && current) instance.edit.currentEditor = {};
      // A column that stays a drop-down child column hands its child on to the new one (below).
      if (old.useCount == 1 && old.dropDownChild && eo::Style(old.flags) == eo::kDdrp &&
          eo::Style(flags) == eo::kDdrp) {
        // ReleaseRecord would end the child with the record, so it is moved out beforehand. The
        // local pointer holds it until this method returns, long enough for CarryOverChild to read
        // from it.
        keptChild = std::move(old.dropDownChild);
        // This has to go with the move. A companion without a dropDownChild looks like a pop-up
        // list to ReleaseRecord, which would then destroy the window of the child just kept.
        old.companion = {};
      }
      ReleaseRecord(old);
      if (current) {
        instance.edit.currentRecord = -1;
        instance.edit.currentEditor = {};
        SetEditorHidden(instance);
      }
      part->editRecord = -1;
    }
  }
  // Ink-edit columns share the ink service's record.
  if (eo::Style(flags) == eo::kInkEdit) {
    // The ink service chooses the record and may change part->editRecord, so the index is checked
    // again before the kept text is written.
    RPInkEditService(owner_).ConfigureInkEdit(column, release);
    if (current && kept && part->editRecord >= 0) {
      const RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
      if (record.editor) WriteEditorText(record.editor, *kept);
    }
    return;
  }
  const int alignment = Evaluated(instance, part->alignment, -1, 0);
  const RPEditorWindowStyle window = EditorWindowOf(instance, flags, column, alignment);
  const std::uint32_t colour = GetEditBackColor(column);
  const std::uint32_t style = eo::Style(flags);
  // In effect each style shares except the drop-down list, the drop-down child and the edit mask.
  // Those three are built from one column's own data: its code table, its child or its mask.
  const bool shares = style == eo::kEdit || style == eo::kCheckBox || style == eo::kRadioButtons ||
                      (style != eo::kDdlb && style != eo::kDdrp && style != eo::kEditMask);
  std::vector<RPEditRecord>& records = instance.editRecords;
  if (shares) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      RPEditRecord& record = records[i];
      // Columns share an editor when its window styles, flags and background colour all agree. Two
      // plain edits with equal settings end up on one record with a count of 2 and one window. A
      // free slot is passed over because its cleared fields could match by chance.
      if (record.useCount > 0 && !record.ink && record.style == window.style && record.exStyle == window.exStyle &&
          record.flags == flags && record.colour == colour) {
        ++record.useCount;
        part->editRecord = static_cast<std::int16_t>(i);
        // The shared editor may still show another column's text, so it is overwritten with the
        // kept text, or emptied if there was none.
        if (current && record.editor) {
          WriteEditorText(record.editor, kept.value_or(std::u16string()));
          if (selection) {
            platform::SendMessage(record.editor, platform::EM_SETSEL, static_cast<platform::WParam>(selection->first),
                                  selection->second);
          }
        }
        return;
      }
    }
  }
  // The first free slot is used again before the vector grows, which keeps the indexes in other
  // columns valid. An ink record is never taken, even at a count of 0.
  std::size_t slot = records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].useCount == 0 && !records[i].ink) {
      slot = i;
      break;
    }
  }
  if (slot == records.size()) records.emplace_back();
  // Taken only after the possible emplace_back, which may move the records and leave earlier
  // references dangling.
  RPEditRecord& record = records[slot];
  record.hasBrush = !instance.style.Has(InstanceStyle::DropDownChild) && !IsWindowless(instance) &&
                    !instance.state2.Has(State2::NestedChildInstance) && !instance.state2.Has(State2::HasNestedReports);
  record.style = window.style;
  record.exStyle = window.exStyle;
  record.flags = flags;
  record.percentWidth = 0;
  record.useCount = 1;
  record.colour = colour;
  record.dropDownChild.reset();
  // There is no window yet to hold the text, so it waits here until EnsureEditorWindow creates the
  // editor with it.
  record.pendingText = kept;
  part->editRecord = static_cast<std::int16_t>(slot);
  if (style == eo::kDdrp) {
    RPDropDownService(owner_).LoadChild(column, record);
    // LoadChild has run since the old child was taken aside, so that child is checked to be still
    // alive before its state is read.
    if (keptChild && record.dropDownChild && IsLiveInstance(keptChild.get()))
      RPDropDownService(owner_).CarryOverChild(*keptChild, *record.dropDownChild);
  }
  if (records.size() == 1) {
    instance.edit.currentRecord = -1;
    instance.edit.currentEditor = {};
    SetEditorHidden(instance);
  }
  // The window itself is made when the cell first takes the editor: editors appear only through a paint.
}

// Makes the windows of a record the first time its cell needs them; a record that already has an
// editor is left alone, so repeated calls are harmless. The windows start with no size. Whatever
// leads to an early return leaves record.editor empty, which callers must expect: check boxes and
// radio buttons, for example, are edited without a window.
void RPEditService::EnsureEditorWindow(RPObjectRecord& column, RPEditRecord& record, std::int16_t index) {
  RPInstance& instance = Instance();
  RPColumnPart* part = PartOf(&column);
  if (part == nullptr || !instance.window || record.editor || platform::IsWindow(record.editor)) return;
  const std::uint32_t style = eo::Style(record.flags);
  // A free slot (a record being taken down or filled anew) gets no windows.
  if (record.useCount == 0) return;
  if (style == eo::kCheckBox || style == eo::kRadioButtons) return;
  // A plain edit gets no window in a drop-down child, a nested report or the label style.
  if (style == eo::kEdit &&
      (instance.style.Has(InstanceStyle::DropDownChild) || instance.state2.Has(State2::NestedChildInstance) ||
       instance.state2.Has(State2::HasNestedReports) || instance.presentationStyle == PresentationStyle::Label)) {
    return;
  }
  const int alignment = Evaluated(instance, part->alignment, -1, 0);
  const RPEditorWindowStyle window = EditorWindowOf(instance, record.flags, column, alignment);
  const std::u16string text = record.pendingText.value_or(std::u16string());
  // The id comes from the record index and not from the column, so columns that share an editor
  // also share its id.
  const std::intptr_t id = index + kEditorIdBase;
  Hwnd editor;
  if (record.ink) {
    // The ink editor keeps the style its column's settings gave the record.
    RPEditorWindowStyle ink = window;
    ink.style = record.style;
    ink.exStyle = record.exStyle;
    editor = RPInkEditService(owner_).CreateEditor(record, ink, text, id);
  } else if (window.className == kMaskEditClass) {
    // CreateWindowEx fails for an unknown class, so each branch that uses one of the platform's
    // own edit classes registers it first.
    platform::RegisterMaskEditClass();
    // Lives only in this block. The pointer passed to CreateWindowEx is good during that call, so
    // the control has to take what it needs while it is being created.
    runtime::EditMaskCreateInfo info = MaskInfo(instance, *part, record.flags, text);
    editor = platform::CreateWindowEx(0, window.className, text, window.style, 0, 0, 0, 0, instance.window, id,
                                      reinterpret_cast<platform::LParam>(&info));
  } else if (window.className == kEditClass || window.className == kRichEditClass) {
    if (window.className == kRichEditClass) {
      platform::richtext::RegisterRichEditClass();
    } else {
      platform::RegisterEditClass();
    }
    editor =
        platform::CreateWindowEx(window.exStyle, window.className, text, window.style, 0, 0, 0, 0, instance.window, id);
  } else if (style == eo::kDdlb || style == eo::kDdrp) {
    editor = platform::CreateWindowEx(0, window.className, text, window.style, 0, 0, 0, 0, instance.window, id,
                                      reinterpret_cast<platform::LParam>(&instance));
  } else {
    return;
  }
  // On failure the record stays without an editor and keeps its pendingText, so the next call can
  // try again with the same text.
  if (!editor) return;
  if (style == eo::kDdlb) {
    // The pop-up list, owned by the control window, filled from the column's code table.
    record.companion =
        platform::CreateWindowEx(window.companionExStyle, kListBoxClass, u"", window.companionStyle, 0, 0, 0, 0,
                                 instance.window, 0, reinterpret_cast<platform::LParam>(&instance));
    if (record.companion) {
      // The list and, further down, the editor carry the record's index as a window property. An
      // index stays right when the vector of records grows, which a pointer to the record would
      // not.
      platform::SetProp(record.companion, EngineState().propertyAtom, index);
      if (const RPCodeTable* codes = rpColumnCodeTable(instance, part->column))
        FillEditList(*codes, record.companion, 0);
      if (window.className == kStaticClass) {
        platform::SendMessage(editor, kStaticSetList, static_cast<platform::WParam>(record.companion.ToParam()), 0);
        platform::SendMessage(editor, kStaticSetRightToLeft, 0, column.flags.Has(ObjectFlag::RightToLeft) ? 1 : 0);
      }
    }
  }
  // The last argument tells the static what it drops down: 1 here for the child's window, 0 above
  // for a list box. The companion must be there already, since this method creates none for a
  // drop-down child.
  if (style == eo::kDdrp && record.companion && window.className == kStaticClass) {
    // The static drops the child's window down.
    platform::SendMessage(editor, kStaticSetList, static_cast<platform::WParam>(record.companion.ToParam()), 1);
    platform::SendMessage(editor, kStaticSetRightToLeft, 0, column.flags.Has(ObjectFlag::RightToLeft) ? 1 : 0);
  }
  record.editor = editor;
  record.pendingText.reset();
  // The property is set before the window procedure is replaced, so the index is already in place
  // when rpWinProcEdit gets its first message.
  platform::SetProp(editor, EngineState().propertyAtom, index);
  record.oldProc = platform::SetWindowProc(editor, &rpWinProcEdit);
  platform::SendMessage(editor, platform::WM_USER + 1, 0, 0);
}

// Row -1 stands for no particular row. CreateEditControl compares this colour between columns when
// it looks for a record to share; UpdateEditBrush later replaces it with the colour of the actual
// row.
std::uint32_t RPEditService::GetEditBackColor(RPObjectRecord& column) {
  return GetEditBackColorForRow(&column, -1);
}

// Finds the plain colour behind an editor: the column's own background colour, or the control's
// when the mode is 1, the column has no colour, or that colour is transparent. An object that is
// not a column gives 0.
std::uint32_t RPEditService::GetEditBackColorForRow(RPObjectRecord* column, std::int32_t row) {
  RPColumnPart* part = PartOf(column);
  if (part == nullptr) return 0;
  RPInstance& instance = Instance();
  // The attributes below are evaluated for this row. The scope puts the former evaluation row back
  // on return, so a caller in the middle of its own evaluation is not disturbed.
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  const std::int32_t mode = part->background.mode ? rpEvalNumAttr(instance, part->background.mode.get()) : 0;
  if (mode != 1 && part->background.colour) {
    const auto colour = static_cast<std::uint32_t>(rpEvalNumAttr(instance, part->background.colour.get()));
    if (!rpIsTransparentColour(colour)) return rpEditResolveColor(colour);
  }
  return rpEditResolveColor(static_cast<std::uint32_t>(instance.backgroundSettings.colour));
}

// Works on the current record, so that record must be set before the call. A shared record thus
// takes the colour of the cell entered last. The first call also turns the brush on for a record
// created without one.
void RPEditService::UpdateEditBrush(RPObjectRecord& column, std::int32_t row) {
  RPEditRecord* record = CurrentRecord();
  if (record == nullptr) return;
  const std::uint32_t colour = GetEditBackColorForRow(&column, row);
  if (colour != record->colour || !record->hasBrush) {
    record->colour = colour;
    record->hasBrush = true;
  }
}

// Sends the limit only to editors the user can type into: drop-downs need their allow-edit flag,
// and an ink editor must not be display-only. Edit masks are left out. In a standard edit control
// a limit of 0 means the largest size it supports, not no text at all.
void RPEditService::SetTextLimit(std::int32_t limit) {
  const RPEditRecord* record = CurrentRecord();
  const Hwnd editor = Instance().edit.currentEditor;
  if (record == nullptr || !editor) return;
  const std::uint32_t style = eo::Style(record->flags);
  const bool takes = style == eo::kEdit || (style == eo::kDdlb && (record->flags & eo::kDdlbAllowEdit) != 0) ||
                     (style == eo::kDdrp && (record->flags & eo::kDdrpAllowEdit) != 0) ||
                     (style == eo::kInkEdit && (record->flags & eo::kInkDisplayOnly) == 0);
  if (takes) platform::SendMessage(editor, platform::EM_LIMITTEXT, static_cast<platform::WParam>(limit), 0);
}

// Calls come in pairs, false before a batch of changes and true after it. The modified flag is
// saved and put back, so switching the drawing does not count as an edit by the user.
void RPEditService::SetEditRedraw(bool redraw) {
  RPInstance& instance = Instance();
  const Hwnd target = instance.edit.currentEditor;
  if (!platform::IsWindow(target)) return;
  const bool modified = instance.state.Has(State::EditTextModified);
  platform::SendMessage(target, platform::WM_SETREDRAW, redraw ? 1 : 0, 0);
  instance.state.Set(State::EditTextModified, modified);
  // What changed while drawing was off has not been painted, so the whole editor is invalidated
  // once it is on again.
  if (redraw) platform::InvalidateRect(target, nullptr, true);
}

// Brings currentEditor and currentRecord back in line with the table's current cell, which other
// code may have moved. The current column's record decides; without a current column the stored
// index is used, and an index outside the vector becomes -1.
void RPEditService::SyncCurrentEditor() {
  RPInstance& instance = Instance();
  std::int16_t index = instance.edit.currentRecord;
  if (RPObjectRecord* column = CurrentColumn()) index = PartOf(column)->editRecord;
  if (instance.editRecords.empty() || index < 0 || static_cast<std::size_t>(index) >= instance.editRecords.size()) {
    index = -1;
  }
  // In query mode a column that cannot be edited there takes a window of query mode instead.
  const Hwnd queryEditor = QueryModeEditor();
  const Hwnd editor = queryEditor  ? queryEditor
                      : index >= 0 ? instance.editRecords[static_cast<std::size_t>(index)].editor
                                   : Hwnd{};
  // The editor being left goes out of sight with its list: the cell may have moved before this call (a window
  // of query mode, which belongs to no record, has nothing else to take it away).
  const Hwnd previous = instance.edit.currentEditor;
  if (previous && editor != previous && platform::IsWindow(previous)) {
    // currentRecord has not been updated yet, so CurrentRecord still gives the record being left.
    // If both cells share one record its list is not closed here.
    if (const RPEditRecord* old = CurrentRecord(); old != nullptr && index != instance.edit.currentRecord) {
      const std::uint32_t oldStyle = eo::Style(old->flags);
      if ((oldStyle == eo::kDdlb || oldStyle == eo::kDdrp) && platform::IsWindow(old->companion) &&
          platform::IsWindowVisible(old->companion)) {
        instance.state.Clear(State::DropDownOpenedByKey);
        CloseList(*old);
        // Closing the list can end the instance, after which nothing of it may be touched.
        if (!IsLiveInstance(&instance)) return;
      }
    }
    SetEditorHidden(instance);
    HideEditControl();
  }
  if (platform::IsWindow(editor)) {
    if (editor != instance.edit.currentEditor) {
      // The cache belongs to one editor, so it is dropped only when the window really changes.
      instance.edit.InvalidateCache();
      instance.edit.currentEditor = editor;
    }
    instance.edit.currentRecord = index;
    return;
  }
  instance.edit.currentEditor = {};
  // The index is kept even though there is no window: a check box column has a record but no
  // editor, and CurrentFlags must still report its style.
  instance.edit.currentRecord = index;
  instance.edit.InvalidateCache();
}

// Takes a position in the tab order, not a column number. The attributes are evaluated for the
// given row, so the same column may be editable in row 3 and protected in row 4. A missing width
// or visible attribute counts as 1 and a missing protect as 0, which leaves the cell editable.
bool RPEditService::IsEditableCell(std::int32_t row, std::int16_t column) {
  RPInstance& instance = Instance();
  RPObjectRecord* object = TabStopColumn(instance, column);
  if (object == nullptr) return false;
  RPColumnPart* part = PartOf(object);
  if (Evaluated(instance, part->width, row, 1) <= 0) return false;
  // Query mode edits a protected column's criteria in a window of its own.
  if (!instance.state.Has(State::QueryMode) && Evaluated(instance, part->protect, row, 0) != 0) return false;
  return Evaluated(instance, object->visible, row, 1) != 0;
}

// The current record and editor stay set, so the same editor can be shown again later.
void RPEditService::HideCurrent() {
  RPInstance& instance = Instance();
  SetEditorHidden(instance);
  HideEditControl();
}

// Moves the editor to the wanted cell or, if that cannot be edited, to the next one in tab order
// that can. It first syncs with the old cell and closes its list, then finds the new cell, asks
// the host about a change of row, and stores the new position. Only then does it fetch the record
// and window and load the text. Calls out to the host or to embedded objects can end the instance
// or its table, hence the repeated checks.
void RPEditService::RefreshEditControl(std::int32_t row, std::int16_t column, bool fireEvents, bool notify,
                                       std::int32_t previousRow, bool force) {
  RPInstance& instance = Instance();
  SyncCurrentEditor();
  if (!instance.table || instance.table->primary == nullptr) return;
  const bool windowless = IsWindowless(instance);
  if (!windowless &&
      (instance.state2.Has(State2::NestedChildInstance) || instance.presentationStyle == PresentationStyle::RichText)) {
    return;
  }
  // The editor comes only once an object edited in place has ended its editing; a busy one keeps it hidden.
  if (!windowless && rpOleHasActiveObject(instance) && !rpOleDeactivate(instance, false, {})) {
    if (const Hwnd editor = instance.edit.currentEditor; platform::IsWindow(editor)) {
      platform::SendMessage(editor, platform::EM_SETSEL, 0, 0);
      platform::SendMessage(editor, platform::EM_SCROLLCARET);
    }
    HideCurrent();
    return;
  }
  if (!IsLiveInstance(&instance) || !instance.table || instance.table->primary == nullptr) return;
  RPTableRecord& table = *instance.table;
  const auto tabStops = static_cast<std::int16_t>(table.tabOrder.size());
  const std::int32_t rows = rpRowOwner(table).primary->RowCount();
  // A row of -1 skips both the search and the change of row below, so the table's current row
  // stays as it is.
  if (column < 0 || table.tabOrderedCount == 0) row = -1;
  // An open drop-down that does not always show closes before the cell moves.
  if (const RPEditRecord* old = CurrentRecord(); old != nullptr && !windowless) {
    const std::uint32_t oldStyle = eo::Style(old->flags);
    if ((oldStyle == eo::kDdlb || oldStyle == eo::kDdrp) && !eo::ShowsList(old->flags) &&
        platform::IsWindow(old->companion) && platform::IsWindowVisible(old->companion)) {
      instance.state.Clear(State::DropDownOpenedByKey);
      CloseList(*old);
      if (!IsLiveInstance(&instance) || !instance.table) return;
    }
  }
  if (rows == 0) {
    row = -1;
    column = kNoColumn;
  } else if (row >= rows || tabStops == 0 || table.tabOrderedCount == 0) {
    column = kNoColumn;
  }
  // The walk to the next editable cell in tab order; past the last row there is none.
  if (row >= 0 && column >= 0) {
    // Steps from one line of details to the next, at least 1 so that the loop ends. With 3 rows
    // per detail the search goes from row 6 to row 9; there a column whose rowInDetail is 2 is
    // tested at row 11, and passed over if the buffer holds only 11 rows (0 to 10).
    const std::int32_t across = std::max<std::int32_t>(1, instance.rowsPerDetail);
    std::int32_t r = row;
    std::int16_t c = column;
    bool found = false;
    // A line that its height hides is passed over whole.
    const bool variableHeights = rpDetailHasVariableHeight(instance);
    while (r < rows) {
      if (c >= tabStops) {
        c = 0;
        r += across;
        continue;
      }
      if (variableHeights && rpRowGeometry(instance).Span(r).height <= 0) {
        r += across;
        continue;
      }
      const RPColumnPart* part = PartOf(table.tabOrder[static_cast<std::size_t>(c)]);
      const std::int32_t cellRow = r + (part != nullptr ? part->rowInDetail : 0);
      if (part != nullptr &&
          rpEffectiveTabSequence(instance, *table.tabOrder[static_cast<std::size_t>(c)]) != kNoTabStop &&
          cellRow < rows && IsEditableCell(cellRow, c)) {
        found = true;
        break;
      }
      ++c;
    }
    if (found) {
      row = r;
      column = c;
    } else {
      // Nothing editable was found: the row stays as asked for, but no column becomes current and
      // the editor is hidden below.
      column = kNoColumn;
    }
  }
  const RPColumnPart* newPart = column >= 0 ? PartOf(table.tabOrder[static_cast<std::size_t>(column)]) : nullptr;
  const RPObjectRecord* oldColumn = CurrentColumn();
  const RPColumnPart* oldPart = PartOf(const_cast<RPObjectRecord*>(oldColumn));
  // The rows compared and reported are those of the cells themselves, with rowInDetail added,
  // while table.currentRow keeps the first row of the line. A previousRow of -1 means the old row
  // is worked out from the table.
  const std::int32_t newRow = row + (newPart != nullptr ? newPart->rowInDetail : 0);
  const std::int32_t oldRow =
      previousRow != -1 ? previousRow : table.currentRow + (oldPart != nullptr ? oldPart->rowInDetail : 0);
  if (fireEvents && !windowless && row >= 0 && newRow != oldRow) {
    // The host may refuse. Nothing of the new position has been stored yet, so returning here
    // leaves the old cell current.
    if (!FireRowFocusChanging(instance, newRow, oldRow)) return;
    if (!instance.table) return;
    owner_.ChangeCurrentRow(row, table.currentRow, force || notify);
  } else if (row >= 0) {
    table.currentRow = row;
  }
  // Compares columns only; a move to another row in the same column does not count as a change for
  // the accessibility event at the end.
  const bool cellChanged = oldColumn != (column >= 0 ? table.tabOrder[static_cast<std::size_t>(column)] : nullptr);
  table.currentEntry = column >= 0 ? static_cast<std::uint16_t>(column) : 65535;
  table.currentColumn = newPart != nullptr ? newPart->column : 0;
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr) {
    HideCurrent();
    instance.edit.currentRecord = -1;
    instance.edit.currentEditor = {};
    return;
  }
  if (part->editRecord < 0) CreateEditControl(*object, false);
  if (part->editRecord < 0) return;
  // Taken after CreateEditControl, which may have moved the records by growing the vector.
  RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
  // The shared ink editor takes the settings of the ink-edit column that becomes current.
  if (record.ink) RPInkEditService(owner_).ApplyInkEditSettings(column, row);
  if (!windowless) EnsureEditorWindow(*object, record, part->editRecord);
  const Hwnd queryEditor = windowless ? Hwnd{} : QueryModeEditor();
  const Hwnd editor = queryEditor ? queryEditor : record.editor;
  if (part->editRecord != instance.edit.currentRecord || editor != instance.edit.currentEditor ||
      instance.state.Has(State::QueryMode)) {
    // Has to come before the assignments below, because it hides the editor that is current at
    // that moment. In query mode this happens on each refresh, even if the editor stays the same.
    HideCurrent();
    instance.edit.currentRecord = part->editRecord;
    instance.edit.currentEditor = editor;
    instance.edit.InvalidateCache();
  }
  if (eo::Style(record.flags) == eo::kEdit || eo::Style(record.flags) == eo::kEditMask ||
      eo::Style(record.flags) == eo::kInkEdit) {
    UpdateEditBrush(*object, table.currentRow);
  }
  // No text means the editor's contents and its modified flag are left alone.
  const std::optional<std::u16string> text = rpCurrentItemEditText(instance);
  if (text) {
    // The host's text stood for the old cell's editor only.
    instance.hasPendingEditText = false;
    // Drawing is off while the text, limit and selection change, so the user sees one repaint
    // instead of each step.
    SetEditRedraw(false);
    if (queryEditor) {
      SetQueryModeEditText(queryEditor, *text, true);
    } else {
      SetEditText(*text);
      SetTextLimit(part->limit);
      SelectOnEntry();
    }
    SetEditRedraw(true);
    // This must follow SetEditRedraw, which puts the flag back as it found it. Text loaded from
    // the buffer is not an edit by the user.
    instance.state.Clear(State::EditTextModified);
  }
  if (windowless) return;
  // An editor over a row that is not on screen would stand over another row with this row's text, and take typing
  // that the user cannot see: it hides until a paint finds its row shown.
  if (newRow < table.firstRowOnScreen || (table.lastRowOnScreen >= 0 && newRow > table.lastRowOnScreen)) {
    HideCurrent();
  } else if (instance.state.Has(State::Focus) && instance.edit.currentEditor) {
    platform::SetFocus(instance.edit.currentEditor);
  }
  if (!fireEvents) return;
  if (cellChanged && notify) rpFireAccessibleEvent(instance);
  // A right-to-left column asks for a layout that reads right to left, any other column for one that reads left
  // to right. The layout a column keeps comes back when its editor takes the focus (rpWinProcEdit).
  if (RPObjectRecord* current = CurrentColumn()) {
    ScopedFlag switching(instance.state3, State3::SwitchingLayout);
    platform::SelectLayoutByDirection(current->flags.Has(ObjectFlag::RightToLeft)
                                          ? platform::ReadingDirection::RightToLeft
                                          : platform::ReadingDirection::LeftToRight);
  }
}

// Stores the layout and input method state active now. A layout other than 0 afterwards marks the
// column as having one of its own, which is what MoveEditToCell tests.
void rpKeepColumnKeyboard(RPColumnPart& column) {
  column.keyboardLayout = platform::GetKeyboardLayout();
  column.imeOpen = platform::GetInputMethodOpen();
  const platform::InputMethodModes modes = platform::GetInputMethodModes();
  column.imeConversion = modes.conversion;
  column.imeSentence = modes.sentence;
}

void rpRestoreColumnKeyboard(const RPColumnPart& column) {
  // The layout goes first, because the open state and modes set next apply to the input method of
  // the layout then active. The column must have been through rpKeepColumnKeyboard before.
  platform::ActivateKeyboardLayout(column.keyboardLayout, platform::KLF_ACTIVATE);
  if (platform::GetInputMethodOpen() != column.imeOpen) platform::SetInputMethodOpen(column.imeOpen);
  platform::SetInputMethodModes({column.imeConversion, column.imeSentence});
}

// Moves the editor at the user's or the host's request: the old cell's text must be accepted
// before RefreshEditControl loads the new one. The old cell's frame is invalidated first, while
// the table still points at it, and the new cell's frame after the move.
void RPEditService::MoveEditToCell(std::int32_t row, std::int16_t column, bool notify) {
  RPInstance& instance = Instance();
  if (instance.presentationStyle == PresentationStyle::RichText || !instance.table) return;
  const std::size_t layouts = platform::GetKeyboardLayoutList().size();
  if (instance.table->currentEntry < instance.table->tabOrder.size()) {
    InvalidateCellFrame(instance.table->currentRow, static_cast<std::int16_t>(instance.table->currentEntry));
  }
  platform::Rect target{};
  const bool hasTarget = rpGetEditCellRect(instance, target, row, column, true);
  if (RPTable* table = owner_.Table()) {
    // Refused text keeps the editor where it is, with the text still in it, so the user can
    // correct it.
    if (table->AcceptText(std::nullopt, 0) == RPAccept::Refused) return;
  }
  if (!instance.table) return;
  RefreshEditControl(row, column, true, notify, -1, false);
  if (!instance.window) return;
  const platform::Rect client = platform::GetClientRect(instance.window);
  // The target is the rectangle of the cell asked for, measured before the move. If it could not
  // be found or lies outside the client area, the editor is hidden.
  if (!instance.state.Has(State::EditorHidden) && (!hasTarget || target.Intersect(client).IsEmpty())) {
    HideCurrent();
  }
  const std::uint32_t style = eo::Style(CurrentFlags());
  if (hasTarget && style != eo::kCheckBox && style != eo::kRadioButtons && style != eo::kEditMask) {
    platform::InvalidateRect(instance.window, &target, true);
  }
  if (instance.table->currentEntry < instance.table->tabOrder.size()) {
    InvalidateCellFrame(instance.table->currentRow, static_cast<std::int16_t>(instance.table->currentEntry));
  }
  // With two or more layouts installed each column keeps its own: the first time a right-to-left column takes a
  // layout that reads right to left; later the layout it keeps comes back.
  RPObjectRecord* current = CurrentColumn();
  if (layouts < 2 || current == nullptr || current->kind != ObjectKind::Column || current->part == nullptr) return;
  RPColumnPart& part = current->KindPart<RPColumnPart>();
  ScopedFlag switching(instance.state3, State3::SwitchingLayout);
  // A layout of 0 means the column has kept none so far. The first visit stores whatever is active
  // after the possible switch, so a left-to-right column simply keeps the layout the user had.
  if (part.keyboardLayout == 0) {
    if (current->flags.Has(ObjectFlag::RightToLeft)) {
      platform::SelectLayoutByDirection(platform::ReadingDirection::RightToLeft);
    }
    rpKeepColumnKeyboard(part);
  } else {
    rpRestoreColumnKeyboard(part);
  }
}

}  // namespace rp
