// The in-place edit service: the editor records, the current cell and the editor's placement.

#include "engine/control/edit_service.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/control/child_controls.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/edit_ctrl.h"
#include "engine/control/engine_startup.h"
#include "engine/control/ink_edit_service.h"
#include "engine/control/ole_objects.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/tab_order.h"
#include "engine/core/units.h"
#include "engine/data/accept_text.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/dependencies.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/focus_frame.h"
#include "engine/paint/objects/drop_down_painter.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/stored_colour.h"
#include "platform/controls/control_font.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/draw/device_context.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/window/input.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/mask/edit_mask.h"

namespace rp {

RPEditRecord::RPEditRecord() = default;
RPEditRecord::RPEditRecord(RPEditRecord&&) noexcept = default;
RPEditRecord& RPEditRecord::operator=(RPEditRecord&&) noexcept = default;
RPEditRecord::~RPEditRecord() = default;

namespace {

namespace eo = edit_options;
using platform::Hwnd;

constexpr std::uint32_t kChildEditStyle = 0x46000004;  // child, clip siblings, clip children, multi-line
constexpr std::uint32_t kRtlEditStyle = 0x46000006;
constexpr std::uint32_t kRtlExStyle = 0x3000;
constexpr std::uint32_t kStaticTextStyle = 0x46000000;
constexpr std::uint32_t kPopupListStyle = 0x80800000;
constexpr std::uint32_t kPopupListExStyle = 0x6000;
constexpr std::uint32_t kMaskStyle = 0x46000084, kMaskRightStyle = 0x46000086, kMaskCentreStyle = 0x46000085;
constexpr std::int16_t kNoColumn = -1;
constexpr int kEditorIdBase = 10;

RPColumnPart* PartOf(RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return nullptr;
  return &object->KindPart<RPColumnPart>();
}

// The column object at tab stop `column` (0-based), or null when there is no such stop or it holds another kind.
RPObjectRecord* TabStopColumn(const RPInstance& instance, std::int16_t column) {
  if (!instance.table || column < 0 || static_cast<std::size_t>(column) >= instance.table->tabOrder.size()) {
    return nullptr;
  }
  RPObjectRecord* object = instance.table->tabOrder[static_cast<std::size_t>(column)];
  return PartOf(object) != nullptr ? object : nullptr;
}

const RPColumnDef* DefOf(const RPInstance& instance, const RPColumnPart& part) {
  if (!instance.table || part.column < 1 || part.column >= instance.table->ColumnCount()) return nullptr;
  return &instance.table->columns[static_cast<std::size_t>(part.column)];
}

std::uint32_t EffectiveFlags(const RPInstance& instance, const RPColumnPart& part) {
  const RPColumnDef* def = DefOf(instance, part);
  return eo::Effective(part.editStyle, def != nullptr && !def->values.empty());
}

bool IsWindowless(const RPInstance& instance) {
  return instance.style.Has(InstanceStyle::Windowless) && !instance.window;
}

// The case options of the text window of each style.
std::uint32_t CaseBits(std::uint32_t flags, std::uint32_t upper, std::uint32_t lower) {
  if ((flags & upper) != 0) return platform::ES_UPPERCASE;
  if ((flags & lower) != 0) return platform::ES_LOWERCASE;
  return 0;
}

std::int32_t Evaluated(RPInstance& instance, const AttrRef& attribute, std::int32_t row, std::int32_t fallback) {
  if (!attribute) return fallback;
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  return rpEvalNumAttr(instance, attribute.get());
}

void SetEditorHidden(RPInstance& instance) {
  instance.state.Set(State::EditorHidden);
  instance.edit.InvalidateCache();
}

runtime::EditMaskCreateInfo MaskInfo(RPInstance& instance, const RPColumnPart& part, std::uint32_t flags,
                                     const std::u16string& text) {
  runtime::EditMaskCreateInfo info;
  const RPColumnDef* def = DefOf(instance, part);
  info.kind = runtime::EditMaskKindForColumnType(def != nullptr ? static_cast<int>(def->type) : 1);
  if (const RPColumnEditMaskRecord* mask = part.styleRecord.editMask.get()) {
    if (mask->mask) {
      const TextRef evaluated = rpEvalStrAttr(instance, mask->mask.get());
      info.mask = std::u16string(evaluated.View());
    }
    info.spinRange = mask->spinRange.value_or(std::u16string());
    info.spinIncrement = mask->spinIncrement;
    info.calendarAlignRight = (mask->calendarFlags & RPColumnEditMaskRecord::kCalendarAlignRight) != 0;
    const std::int32_t colours[] = {mask->textColour, mask->titleTextColour, mask->trailingTextColour, mask->backColour,
                                    mask->titleBackColour};
    for (std::size_t i = 0; i < info.calendarColors.size(); ++i) {
      if (colours[i] != 0) info.calendarColors[i] = rpEditResolveColor(static_cast<std::uint32_t>(colours[i]));
    }
  }
  // The calendar takes plain colours.
  for (std::uint32_t& colour : info.calendarColors) colour = rpEditResolveColor(colour);
  const int alignment = Evaluated(instance, part.alignment, instance.evaluationRow, 0);
  info.alignment = alignment == 1 ? 0x200 : alignment == 2 ? 0x100 : 0;
  info.options |= rpEditMaskOptions(flags);
  if (def != nullptr) info.codeTable = def->values;
  info.text = text;
  return info;
}

// The value a text gives the mask of a column: read by the column's type (the user's notation, else the neutral
// one); nothing when it reads as neither.
std::optional<runtime::EditMaskValue> MaskValueOf(const RPColumnDef& def, const std::u16string& text) {
  std::optional<RPItemValue> item = rpTextToItemValue(def, text, RPNotation{.neutral = false});
  if (!item) item = rpTextToItemValue(def, text, RPNotation{});
  if (!item || IsNullItem(*item)) return std::nullopt;
  return std::visit(
      [](const auto& v) -> std::optional<runtime::EditMaskValue> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, TextRef>) {
          return runtime::EditMaskValue(std::u16string(v.View()));
        } else if constexpr (std::is_same_v<T, runtime::DateTime> || std::is_same_v<T, runtime::Decimal>) {
          return runtime::EditMaskValue(v);
        } else if constexpr (std::is_arithmetic_v<T>) {
          return runtime::EditMaskValue(static_cast<double>(v));
        } else {
          return std::nullopt;
        }
      },
      *item);
}

}  // namespace

RPEditorWindowStyle rpEditorWindowStyle(std::uint32_t flags, bool rightToLeft, int alignment) {
  RPEditorWindowStyle out;
  const std::uint32_t editStyle = rightToLeft ? kRtlEditStyle : kChildEditStyle;
  const std::uint32_t exStyle = rightToLeft ? kRtlExStyle : 0;
  switch (eo::Style(flags)) {
    case eo::kDdlb: {
      const bool allowEdit = (flags & eo::kDdlbAllowEdit) != 0;
      out.className = allowEdit ? kEditClass : std::u16string_view(kStaticClass);
      out.style = allowEdit ? editStyle | CaseBits(flags, eo::kDdlbUpper, eo::kDdlbLower) |
                                  ((flags & eo::kDdlbAutoHScroll) != 0 ? platform::ES_AUTOHSCROLL : 0)
                            : kStaticTextStyle;
      out.exStyle = allowEdit ? exStyle : 0;
      out.companionStyle = (rightToLeft ? kPopupListStyle | 0x4 : kPopupListStyle) |
                           ((flags & eo::kDdlbSorted) != 0 ? 0x1 : 0) | ((flags & eo::kDdlbShowList) != 0 ? 0x2 : 0) |
                           ((flags & eo::kDdlbVScrollBar) != 0 ? platform::WS_VSCROLL : 0);
      out.companionExStyle = rightToLeft ? kPopupListExStyle : 0;
      return out;
    }
    case eo::kDdrp: {
      const bool allowEdit = (flags & eo::kDdrpAllowEdit) != 0;
      out.className = allowEdit ? kEditClass : std::u16string_view(kStaticClass);
      out.style = allowEdit ? editStyle | CaseBits(flags, eo::kDdrpUpper, eo::kDdrpLower) |
                                  ((flags & eo::kDdrpAutoHScroll) != 0 ? platform::ES_AUTOHSCROLL : 0)
                            : kStaticTextStyle;
      out.exStyle = allowEdit ? exStyle : 0;
      std::uint32_t companion = rightToLeft ? kPopupListStyle | 0x800 : kPopupListStyle;
      if ((flags & eo::kDdrpShowList) != 0) companion |= 0x20;
      if ((flags & eo::kDdrpVScrollBar) != 0) companion |= platform::WS_VSCROLL;
      if ((flags & eo::kDdrpHScrollBar) != 0) companion |= platform::WS_HSCROLL;
      if ((flags & eo::kDdrpHSplitScroll) != 0) companion |= 0x100001;
      out.companionStyle = companion;
      out.companionExStyle = rightToLeft ? kPopupListExStyle : 0;
      return out;
    }
    case eo::kEditMask:
      out.className = kMaskEditClass;
      out.style = alignment == 1 || rightToLeft ? kMaskRightStyle : alignment == 2 ? kMaskCentreStyle : kMaskStyle;
      return out;
    case eo::kCheckBox:
    case eo::kRadioButtons:
      return out;
    case eo::kInkEdit: {
      // The ink editor is multi-line; right-to-left reading stands it on the right, else the column's alignment.
      std::uint32_t style = editStyle | CaseBits(flags, eo::kInkUpper, eo::kInkLower);
      if ((flags & eo::kInkAutoHScroll) != 0) style |= platform::ES_AUTOHSCROLL;
      if ((flags & eo::kInkAutoVScroll) != 0) style |= platform::ES_AUTOVSCROLL;
      if ((flags & eo::kInkDisplayOnly) != 0) style |= platform::ES_READONLY;
      if ((flags & eo::kInkHScrollBar) != 0) style |= platform::WS_HSCROLL;
      if ((flags & eo::kInkVScrollBar) != 0) style |= platform::WS_VSCROLL;
      if (!rightToLeft && alignment == 1) style |= platform::ES_RIGHT;
      if (!rightToLeft && alignment == 2) style |= platform::ES_CENTER;
      out.className = kEditClass;
      out.style = style;
      out.exStyle = exStyle;
      return out;
    }
    case eo::kRichEdit: {
      // The rich-text editor holds paragraphs: it is always multi-line.
      std::uint32_t style = editStyle | platform::ES_MULTILINE;
      if ((flags & eo::kRichAutoHScroll) != 0) style |= platform::ES_AUTOHSCROLL;
      if ((flags & eo::kRichAutoVScroll) != 0) style |= platform::ES_AUTOVSCROLL;
      if ((flags & eo::kRichDisplayOnly) != 0) style |= platform::ES_READONLY;
      if ((flags & eo::kRichHScrollBar) != 0) style |= platform::WS_HSCROLL;
      if ((flags & eo::kRichVScrollBar) != 0) style |= platform::WS_VSCROLL;
      out.className = kRichEditClass;
      out.style = style;
      out.exStyle = exStyle;
      return out;
    }
    default:
      break;
  }
  // A plain edit, and every other style that gets here.
  std::uint32_t style = editStyle | CaseBits(flags, eo::kEditUpper, eo::kEditLower);
  if ((flags & eo::kEditAutoHScroll) != 0) style |= platform::ES_AUTOHSCROLL;
  if ((flags & eo::kEditAutoVScroll) != 0) style |= platform::ES_AUTOVSCROLL;
  if ((flags & eo::kEditDisplayOnly) != 0) style |= platform::ES_READONLY;
  if ((flags & eo::kEditHScrollBar) != 0) style |= platform::WS_HSCROLL;
  if ((flags & eo::kEditVScrollBar) != 0) style |= platform::WS_VSCROLL;
  if (alignment == 1) style |= platform::ES_RIGHT;
  if (alignment == 2) style |= platform::ES_CENTER;
  // A password is single-line and left-aligned whatever else is asked.
  if ((flags & eo::kEditPassword) != 0) style = (style & ~0x7u) | platform::ES_PASSWORD;
  out.className = kEditClass;
  out.style = style;
  out.exStyle = exStyle;
  return out;
}

std::uint32_t rpEditResolveColor(std::uint32_t value) {
  if ((value & kColourWindow) != 0) return platform::GetSysColor(platform::COLOR_WINDOW);
  if ((value & kColourWindowText) != 0) return platform::GetSysColor(platform::COLOR_WINDOWTEXT);
  if ((value & kColourAppWorkspace) != 0) return platform::GetSysColor(platform::COLOR_APPWORKSPACE);
  if ((value & kColourButtonFace) != 0) return platform::GetSysColor(platform::COLOR_BTNFACE);
  if ((value & kColourSystemIndex) != 0) {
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

RPObjectRecord* RPEditService::CurrentColumn() const {
  RPInstance& instance = Instance();
  if (!instance.table || instance.table->currentEntry >= instance.table->tabOrder.size()) return nullptr;
  RPObjectRecord* object = instance.table->tabOrder[instance.table->currentEntry];
  return PartOf(object) != nullptr ? object : nullptr;
}

RPEditRecord* RPEditService::CurrentRecord() const {
  RPInstance& instance = Instance();
  const std::int16_t index = instance.edit.currentRecord;
  if (index < 0 || static_cast<std::size_t>(index) >= instance.editRecords.size()) return nullptr;
  return &instance.editRecords[static_cast<std::size_t>(index)];
}

std::uint32_t RPEditService::CurrentFlags() const {
  const RPEditRecord* record = CurrentRecord();
  return record != nullptr ? record->flags : 0;
}

void RPEditService::ReleaseRecord(RPEditRecord& record) {
  if (record.useCount > 0) --record.useCount;
  if (record.useCount > 0) return;
  record.style = record.exStyle = 0;
  record.colour = 0;
  record.hasBrush = false;
  if (record.companion && !record.dropDownChild) platform::DestroyWindow(std::exchange(record.companion, Hwnd{}));
  // A drop-down child ends with its window (CreateEditControl takes it aside first when its column stays one).
  record.companion = {};
  record.dropDownChild.reset();
  record.editMask.reset();
  record.pendingText.reset();
  record.flags = 0;
  if (!record.editor) return;
  const Hwnd editor = std::exchange(record.editor, Hwnd{});
  // The focus goes to the control first: an editor that loses it to nothing would accept its text and place an
  // editor again while this record is half taken down.
  RPInstance& instance = Instance();
  if (platform::GetFocus() == editor && platform::IsWindow(instance.window)) platform::SetFocus(instance.window);
  platform::DestroyWindow(editor);
}

void RPEditService::ReleaseEditControls() {
  RPInstance& instance = Instance();
  HideCurrent();
  for (RPEditRecord& record : instance.editRecords) {
    if (record.ink || record.useCount == 0) continue;
    record.useCount = 1;
    ReleaseRecord(record);
  }
  instance.edit.currentRecord = -1;
  instance.edit.currentEditor = {};
  SetEditorHidden(instance);
}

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
    if (current && old.editor) {
      const std::u16string text = platform::GetWindowText(old.editor);
      if (!text.empty()) kept = text;
      const auto sel = static_cast<std::uint32_t>(platform::SendMessage(old.editor, platform::EM_GETSEL));
      selection = std::pair<int, int>(static_cast<int>(sel & 0xFFFF), static_cast<int>(sel >> 16));
    }
    if (release) {
      if (old.useCount == 1 && old.editor && current) instance.edit.currentEditor = {};
      // A column that stays a drop-down child column hands its child on to the new one (below).
      if (old.useCount == 1 && old.dropDownChild && eo::Style(old.flags) == eo::kDdrp &&
          eo::Style(flags) == eo::kDdrp) {
        keptChild = std::move(old.dropDownChild);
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
    RPInkEditService(owner_).ConfigureInkEdit(column, release);
    if (current && kept && part->editRecord >= 0) {
      const RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
      if (record.editor) WriteEditorText(record.editor, *kept);
    }
    return;
  }
  const int alignment = Evaluated(instance, part->alignment, -1, 0);
  const RPEditorWindowStyle window = rpEditorWindowStyle(flags, column.flags.Has(ObjectFlag::RightToLeft), alignment);
  const std::uint32_t colour = GetEditBackColor(column);
  const std::uint32_t style = eo::Style(flags);
  const bool shares = style == eo::kEdit || style == eo::kCheckBox || style == eo::kRadioButtons ||
                      (style != eo::kDdlb && style != eo::kDdrp && style != eo::kEditMask);
  std::vector<RPEditRecord>& records = instance.editRecords;
  if (shares) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      RPEditRecord& record = records[i];
      if (record.useCount > 0 && !record.ink && record.style == window.style && record.exStyle == window.exStyle &&
          record.flags == flags && record.colour == colour) {
        ++record.useCount;
        part->editRecord = static_cast<std::int16_t>(i);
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
  std::size_t slot = records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].useCount == 0 && !records[i].ink) {
      slot = i;
      break;
    }
  }
  if (slot == records.size()) records.emplace_back();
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
  record.pendingText = kept;
  part->editRecord = static_cast<std::int16_t>(slot);
  if (style == eo::kDdrp) {
    RPDropDownService(owner_).LoadChild(column, record);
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
  const RPEditorWindowStyle window =
      rpEditorWindowStyle(record.flags, column.flags.Has(ObjectFlag::RightToLeft), alignment);
  const std::u16string text = record.pendingText.value_or(std::u16string());
  const std::intptr_t id = index + kEditorIdBase;
  Hwnd editor;
  if (record.ink) {
    // The ink editor keeps the style its column's settings gave the record.
    RPEditorWindowStyle ink = window;
    ink.style = record.style;
    ink.exStyle = record.exStyle;
    editor = RPInkEditService(owner_).CreateEditor(record, ink, text, id);
  } else if (window.className == kMaskEditClass) {
    platform::RegisterMaskEditClass();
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
  if (!editor) return;
  if (style == eo::kDdlb) {
    // The pop-up list, owned by the control window, filled from the column's code table.
    record.companion =
        platform::CreateWindowEx(window.companionExStyle, kListBoxClass, u"", window.companionStyle, 0, 0, 0, 0,
                                 instance.window, 0, reinterpret_cast<platform::LParam>(&instance));
    if (record.companion) {
      platform::SetProp(record.companion, EngineState().propertyAtom, index);
      if (const RPCodeTable* codes = rpColumnCodeTable(instance, part->column))
        FillEditList(*codes, record.companion, 0);
      if (window.className == kStaticClass) {
        platform::SendMessage(editor, kStaticSetList, static_cast<platform::WParam>(record.companion.ToParam()), 0);
        platform::SendMessage(editor, kStaticSetRightToLeft, 0, column.flags.Has(ObjectFlag::RightToLeft) ? 1 : 0);
      }
    }
  }
  if (style == eo::kDdrp && record.companion && window.className == kStaticClass) {
    // The static drops the child's window down.
    platform::SendMessage(editor, kStaticSetList, static_cast<platform::WParam>(record.companion.ToParam()), 1);
    platform::SendMessage(editor, kStaticSetRightToLeft, 0, column.flags.Has(ObjectFlag::RightToLeft) ? 1 : 0);
  }
  record.editor = editor;
  record.pendingText.reset();
  platform::SetProp(editor, EngineState().propertyAtom, index);
  record.oldProc = platform::SetWindowProc(editor, &rpWinProcEdit);
  platform::SendMessage(editor, platform::WM_USER + 1, 0, 0);
}

std::uint32_t RPEditService::GetEditBackColor(RPObjectRecord& column) {
  return GetEditBackColorForRow(&column, -1);
}

std::uint32_t RPEditService::GetEditBackColorForRow(RPObjectRecord* column, std::int32_t row) {
  RPColumnPart* part = PartOf(column);
  if (part == nullptr) return 0;
  RPInstance& instance = Instance();
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  const std::int32_t mode = part->background.mode ? rpEvalNumAttr(instance, part->background.mode.get()) : 0;
  if (mode != 1 && part->background.colour) {
    const auto colour = static_cast<std::uint32_t>(rpEvalNumAttr(instance, part->background.colour.get()));
    if (!rpIsTransparentColour(colour)) return rpEditResolveColor(colour);
  }
  return rpEditResolveColor(static_cast<std::uint32_t>(instance.backgroundSettings.colour));
}

void RPEditService::UpdateEditBrush(RPObjectRecord& column, std::int32_t row) {
  RPEditRecord* record = CurrentRecord();
  if (record == nullptr) return;
  const std::uint32_t colour = GetEditBackColorForRow(&column, row);
  if (colour != record->colour || !record->hasBrush) {
    record->colour = colour;
    record->hasBrush = true;
  }
}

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

void RPEditService::SetEditRedraw(bool redraw) {
  RPInstance& instance = Instance();
  const Hwnd target = instance.edit.currentEditor;
  if (!platform::IsWindow(target)) return;
  const bool modified = instance.state.Has(State::EditTextModified);
  platform::SendMessage(target, platform::WM_SETREDRAW, redraw ? 1 : 0, 0);
  instance.state.Set(State::EditTextModified, modified);
  if (redraw) platform::InvalidateRect(target, nullptr, true);
}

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
    if (const RPEditRecord* old = CurrentRecord(); old != nullptr && index != instance.edit.currentRecord) {
      const std::uint32_t oldStyle = eo::Style(old->flags);
      if ((oldStyle == eo::kDdlb || oldStyle == eo::kDdrp) && platform::IsWindow(old->companion) &&
          platform::IsWindowVisible(old->companion)) {
        instance.state.Clear(State::DropDownOpenedByKey);
        CloseList(*old);
        if (!IsLiveInstance(&instance)) return;
      }
    }
    SetEditorHidden(instance);
    HideEditControl();
  }
  if (platform::IsWindow(editor)) {
    if (editor != instance.edit.currentEditor) {
      instance.edit.InvalidateCache();
      instance.edit.currentEditor = editor;
    }
    instance.edit.currentRecord = index;
    return;
  }
  instance.edit.currentEditor = {};
  instance.edit.currentRecord = index;
  instance.edit.InvalidateCache();
}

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

void RPEditService::HideCurrent() {
  RPInstance& instance = Instance();
  SetEditorHidden(instance);
  HideEditControl();
}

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
  if (!windowless && rpOleHasActiveObject(instance) && rpOleDeactivate(instance, false, {}) == 0) {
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
      column = kNoColumn;
    }
  }
  const RPColumnPart* newPart = column >= 0 ? PartOf(table.tabOrder[static_cast<std::size_t>(column)]) : nullptr;
  const RPObjectRecord* oldColumn = CurrentColumn();
  const RPColumnPart* oldPart = PartOf(const_cast<RPObjectRecord*>(oldColumn));
  const std::int32_t newRow = row + (newPart != nullptr ? newPart->rowInDetail : 0);
  const std::int32_t oldRow =
      previousRow != -1 ? previousRow : table.currentRow + (oldPart != nullptr ? oldPart->rowInDetail : 0);
  if (fireEvents && !windowless && row >= 0 && newRow != oldRow) {
    if (FireRowFocusChanging(instance, newRow, oldRow) == 0) return;
    if (!instance.table) return;
    owner_.ChangeCurrentRow(row, table.currentRow, force || notify);
  } else if (row >= 0) {
    table.currentRow = row;
  }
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
  RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
  // The shared ink editor takes the settings of the ink-edit column that becomes current.
  if (record.ink) RPInkEditService(owner_).ApplyInkEditSettings(column, row);
  if (!windowless) EnsureEditorWindow(*object, record, part->editRecord);
  const Hwnd queryEditor = windowless ? Hwnd{} : QueryModeEditor();
  const Hwnd editor = queryEditor ? queryEditor : record.editor;
  if (part->editRecord != instance.edit.currentRecord || editor != instance.edit.currentEditor ||
      instance.state.Has(State::QueryMode)) {
    HideCurrent();
    instance.edit.currentRecord = part->editRecord;
    instance.edit.currentEditor = editor;
    instance.edit.InvalidateCache();
  }
  if (eo::Style(record.flags) == eo::kEdit || eo::Style(record.flags) == eo::kEditMask ||
      eo::Style(record.flags) == eo::kInkEdit) {
    UpdateEditBrush(*object, table.currentRow);
  }
  const std::optional<std::u16string> text = rpCurrentItemEditText(instance);
  if (text) {
    // The host's text stood for the old cell's editor only.
    instance.hasPendingEditText = false;
    SetEditRedraw(false);
    if (queryEditor) {
      SetQueryModeEditText(queryEditor, *text, true);
    } else {
      SetEditText(*text);
      SetTextLimit(part->limit);
      SelectOnEntry();
    }
    SetEditRedraw(true);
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

void rpKeepColumnKeyboard(RPColumnPart& column) {
  column.keyboardLayout = platform::GetKeyboardLayout();
  column.imeOpen = platform::GetInputMethodOpen();
  const platform::InputMethodModes modes = platform::GetInputMethodModes();
  column.imeConversion = modes.conversion;
  column.imeSentence = modes.sentence;
}

void rpRestoreColumnKeyboard(const RPColumnPart& column) {
  platform::ActivateKeyboardLayout(column.keyboardLayout, platform::KLF_ACTIVATE);
  if (platform::GetInputMethodOpen() != column.imeOpen) platform::SetInputMethodOpen(column.imeOpen);
  platform::SetInputMethodModes({column.imeConversion, column.imeSentence});
}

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
    if (table->AcceptText(std::nullopt, 0) == 0) return;
  }
  if (!instance.table) return;
  RefreshEditControl(row, column, true, notify, -1, false);
  if (!instance.window) return;
  const platform::Rect client = platform::GetClientRect(instance.window);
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
  if (part.keyboardLayout == 0) {
    if (current->flags.Has(ObjectFlag::RightToLeft)) {
      platform::SelectLayoutByDirection(platform::ReadingDirection::RightToLeft);
    }
    rpKeepColumnKeyboard(part);
  } else {
    rpRestoreColumnKeyboard(part);
  }
}

int RPEditService::DropDownChildHeight(const RPColumnPart& part, const RPEditRecord& record, int lineHeight) {
  RPInstance* child = record.dropDownChild.get();
  const int lines = part.styleRecord.ddrp ? part.styleRecord.ddrp->lines : 0;
  const std::int32_t rows =
      child != nullptr && child->table && child->table->primary ? child->table->primary->RowCount() : 0;
  if (lines < 1 || child == nullptr) return 8 * lineHeight + 9;
  // The child's first rows (at least one, at most `lines`), its first header and its footer, and a frame.
  const std::int32_t shown = std::max<std::int32_t>(1, std::min<std::int32_t>(lines, rows));
  std::int64_t height = 2;
  for (std::int32_t row = 0; row < shown; ++row) {
    height += row < rows ? rpDetailRowHeight(*child, row)
                         : (child->detail ? rpUnitsToPixelsY(*child, child->detail->height) : lineHeight);
  }
  if (child->footer) height += rpUnitsToPixelsY(*child, child->footer->height);
  if (!child->headers.empty() && child->headers.front())
    height += rpUnitsToPixelsY(*child, child->headers.front()->height);
  return static_cast<int>(std::clamp<std::int64_t>(height, 1, 32767));
}

void RPEditService::PlaceEditControl(RPPaintContext& context) {
  RPInstance& instance = Instance();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr || !instance.window || !instance.table) return;
  platform::Rect cell{-1, -1, -1, -1};
  const bool shown = (instance.state.Has(State::Focus) || instance.state.Has(State::EditTextModified)) &&
                     !instance.state.Has(State::PrintPreview) && !instance.state.Has(State::ReadOnly) &&
                     rpGetEditCellRect(instance, cell, instance.table->currentRow,
                                       static_cast<std::int16_t>(instance.table->currentEntry), true);
  if (instance.state.Has(State::MouseCaptured)) return;
  if (!shown) cell = {-1, -1, -1, -1};
  platform::Rect clipped = cell;
  if (shown) {
    // The editor stays inside the detail band's window rectangle.
    platform::Rect band = platform::GetClientRect(instance.window);
    if (instance.detail && instance.detail->bottom > instance.detail->top) {
      band = band.Intersect({instance.detail->left, instance.detail->top, std::max(instance.detail->right, band.right),
                             instance.detail->bottom});
    }
    clipped = cell.Intersect(band);
  }
  if (!shown || clipped.IsEmpty()) {
    // An editor whose calendar is open is busy: it stays.
    const Hwnd editor = instance.edit.currentEditor;
    const bool hidden = instance.state.Has(State::EditorHidden) && !platform::IsWindowVisible(editor);
    if (!hidden && !platform::IsWindow(platform::MaskEditCalendar(editor))) {
      HideCurrent();
    }
    return;
  }
  if (QueryModeEditor()) {
    PlaceQueryModeEditor(cell);
    return;
  }
  const std::uint32_t style = eo::Style(CurrentFlags());
  if (style == eo::kCheckBox || style == eo::kRadioButtons) return;
  // A column whose editor record is not made yet (no edit control was created for it) has nothing to place.
  if (part->editRecord < 0 || static_cast<std::size_t>(part->editRecord) >= instance.editRecords.size()) return;
  RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
  EnsureEditorWindow(*object, record, part->editRecord);
  if (instance.edit.currentEditor != record.editor) {
    HideCurrent();
    instance.edit.currentRecord = part->editRecord;
    instance.edit.currentEditor = record.editor;
    SetTextLimit(part->limit);
  }
  const Hwnd editor = instance.edit.currentEditor;
  if (!platform::IsWindow(editor)) return;
  int h = 0;
  const std::shared_ptr<const platform::Font> font = ColumnFont(*object, h);
  const bool dropDown = style == eo::kDdlb || style == eo::kDdrp;
  RPPaintService* paint = owner_.PaintService();
  if (cell == instance.edit.cachedCell && !instance.state.Has(State::EditorHidden)) {
    // The same place: a drop-down only follows with its list.
    if (dropDown && paint != nullptr) paint->PlaceCurrentDropDown(h + 2);
    return;
  }
  if (instance.edit.cachedCell.left != -1) platform::InvalidateRect(instance.window, &instance.edit.cachedCell, false);
  instance.edit.cachedCell = cell;
  platform::Rect placed = cell;
  placed.bottom = std::max(placed.bottom, placed.top + h);
  if (dropDown && paint != nullptr && platform::IsWindow(record.companion)) {
    if (style == eo::kDdlb) GetListCount();
    PlaceCompanion(*part, record, cell, *font, h);
    if (!IsLiveInstance(&instance) || !platform::IsWindow(editor)) return;
    // The text takes the cell less the button, one pixel inside on each side.
    platform::Rect text = cell;
    if (paint->GetDropDownTextRect(instance.table->currentRow + part->rowInDetail, part->column, text, h + 2) == 0) {
      placed = text.Inflate(-1, -1);
    }
  }
  SetEditRedraw(true);
  // The ink editor fills its container, which takes the place.
  const Hwnd moved = record.ink && platform::IsWindow(record.companion) ? record.companion : editor;
  platform::MoveWindow(moved, placed.left, placed.top, std::max(placed.Width(), 1), std::max(placed.Height(), 2), true);
  if (moved != editor)
    platform::MoveWindow(editor, 0, 0, std::max(placed.Width(), 1), std::max(placed.Height(), 2), true);
  platform::SendMessage(editor, platform::WM_SETFONT, reinterpret_cast<platform::WParam>(font.get()), 1);
  platform::SendMessage(editor, platform::EM_SETMARGINS, platform::EC_LEFTMARGIN | platform::EC_RIGHTMARGIN, 0);
  if (context.externalTarget) platform::UpdateWindow(editor);
  if (instance.state.Has(State::EditorHidden) && platform::IsWindowVisible(instance.window)) {
    if (moved != editor) platform::ShowWindow(moved, platform::SW_SHOW);
    platform::ShowWindow(editor, platform::SW_SHOW);
    if (dropDown && eo::ShowsList(record.flags) && paint != nullptr) {
      paint->ShowDropDown(record.companion, editor, true);
      if (!IsLiveInstance(&instance)) return;
    }
    instance.state.Clear(State::EditorHidden);
    if (instance.state.Has(State::Focus)) platform::SetFocus(editor);
  }
}

int RPEditService::GetListCount() {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || !platform::IsWindow(record->companion)) return 0;
  // A list that the keyboard did not open closes when its cell moves.
  if (!instance.state.Has(State::DropDownOpenedByKey) && !eo::ShowsList(record->flags)) {
    platform::ShowWindow(record->companion, platform::SW_HIDE);
  }
  instance.state.Clear(State::DropDownOpenedByKey);
  return static_cast<int>(platform::SendMessage(record->companion, kListCount));
}

void RPEditService::HideEditControl() {
  RPInstance& instance = Instance();
  if (IsWindowless(instance)) return;
  const RPEditRecord* record = CurrentRecord();
  if (record != nullptr && record->companion) platform::ShowWindow(record->companion, platform::SW_HIDE);
  const Hwnd editor = instance.edit.currentEditor;
  // The sort row's list goes with its text.
  if (editor && editor == instance.edit.querySortText && platform::IsWindow(instance.edit.querySortList)) {
    platform::ShowWindow(instance.edit.querySortList, platform::SW_HIDE);
  }
  if (!platform::IsWindow(editor)) return;
  platform::ShowWindow(editor, platform::SW_HIDE);
  const platform::Rect rect = platform::GetClientRect(editor);
  platform::MoveWindow(editor, -rect.Width(), -rect.Height(), rect.Width(), rect.Height(), false);
}

std::shared_ptr<const platform::Font> RPEditService::ColumnFont(RPObjectRecord& column, int& height) {
  RPColumnPart* part = PartOf(&column);
  platform::FontDescription description;
  std::shared_ptr<const platform::Font> font = platform::DefaultControlFont();
  RPPaintService* paint = owner_.PaintService();
  if (part != nullptr && part->font && paint != nullptr) {
    const auto measure = platform::DeviceContext::CreateMeasure(platform::kScreenDpi);
    paint->DescribeFont(*part->font, description, *measure);
    font = platform::Font::Create(description);
  }
  height = std::max(font->Metrics().height, 1);
  return font;
}

bool RPEditService::CellFocusFrame(std::int32_t row, std::int16_t column, platform::Rect& rect) {
  RPInstance& instance = Instance();
  RPObjectRecord* object = TabStopColumn(instance, column);
  if (object == nullptr) return false;
  RPColumnPart* part = PartOf(object);
  const std::uint32_t flags =
      instance.state.Has(State::QueryMode) ? rpColumnEditFlags(instance, object) : EffectiveFlags(instance, *part);
  const std::uint32_t style = eo::Style(flags);
  RPPaintService* paint = owner_.PaintService();
  const std::int32_t itemRow = row + part->rowInDetail;
  if (style == eo::kCheckBox || style == eo::kRadioButtons) {
    // The frame stands around the label's text.
    platform::Rect text;
    const int placed = paint == nullptr         ? 0
                       : style == eo::kCheckBox ? paint->GetCheckBoxTextRect(itemRow, part->column, text)
                                                : paint->GetRadioButtonRect(itemRow, part->column, text);
    if (placed == 1) {
      rect = {text.left - 1, text.top - 1, text.right + 2, text.bottom + 1};
      return true;
    }
    // A check box without a label shows the frame around its box.
    if (style != eo::kCheckBox || paint == nullptr || paint->GetCheckBoxRect(itemRow, part->column, text) != 1) {
      return false;
    }
    // One pixel clear of the box, and no further out than the frame of a plain cell.
    platform::Rect cell;
    rect = text.Inflate(2, 2);
    if (rpGetEditCellRect(instance, cell, row, column, true)) rect = rect.Intersect(cell.Inflate(1, 1));
    return true;
  }
  platform::Rect cell;
  if (!rpGetEditCellRect(instance, cell, row, column, true)) return false;
  if ((style == eo::kDdlb || style == eo::kDdrp) && paint != nullptr) {
    // The frame lines the text part, which the editor fills less one pixel on each side.
    int height = 0;
    ColumnFont(*object, height);
    platform::Rect text = cell;
    if (paint->GetDropDownTextRect(itemRow, part->column, text, height + 2) == 0) {
      rect = text;
      return true;
    }
  }
  int height = 0;
  ColumnFont(*object, height);
  cell.bottom = std::max(cell.bottom, cell.top + height);
  rect = cell.Inflate(1, 1);
  return true;
}

void RPEditService::InvalidateCellFrame(std::int32_t row, std::int16_t column) {
  RPInstance& instance = Instance();
  platform::Rect rect;
  if (!instance.window || !CellFocusFrame(row, column, rect)) return;
  const platform::Rect strips[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                                   {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                                   {rect.left, rect.top, rect.left + 1, rect.bottom},
                                   {rect.right - 1, rect.top, rect.right, rect.bottom}};
  for (const platform::Rect& strip : strips) platform::InvalidateRect(instance.window, &strip, true);
}

int RPEditService::OpenCalendarAtPoint(int x, int y) {
  RPInstance& instance = Instance();
  RPTableRecord* table = instance.table.get();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (table == nullptr || part == nullptr || table->tabOrder.empty() || rpRowOwner(*table).primary == nullptr ||
      rpRowOwner(*table).primary->RowCount() == 0 || instance.state.Has(State::PrintPreview) ||
      instance.state.Has(State::ReadOnly)) {
    return 0;
  }
  const std::uint32_t flags = EffectiveFlags(instance, *part);
  if (eo::Style(flags) != eo::kEditMask || (flags & eo::kMaskCalendar) == 0) return 0;
  platform::Rect cell;
  if (!rpGetEditCellRect(instance, cell, table->currentRow, static_cast<std::int16_t>(table->currentEntry), true) ||
      !cell.Contains({x, y})) {
    return 0;
  }
  const Hwnd editor = instance.edit.currentEditor;
  const int button = platform::MaskEditButtonWidth(editor);
  if (button < 1 || button >= cell.Width() || x < cell.right - button) return 0;
  platform::MoveWindow(editor, cell.left, cell.top, cell.Width(), cell.Height(), false);
  platform::OpenMaskEditCalendar(editor);
  return 0;
}

void RPEditService::DrawCurrentCellFocus(platform::DeviceContext& dc) {
  platform::Rect rect;
  if (owner_.GetCurrentCellFocusRect(rect) == 1) rpDrawFocusRect(Instance(), dc, rect);
}

void RPEditService::SelectOnEntry() {
  RPInstance& instance = Instance();
  const Hwnd editor = instance.edit.currentEditor;
  const RPEditRecord* record = CurrentRecord();
  if (!editor || record == nullptr) return;
  const std::uint32_t flags = record->flags;
  const std::uint32_t style = eo::Style(flags);
  if (style == eo::kEdit || style == eo::kInkEdit) {
    const bool all = (flags & (style == eo::kEdit ? eo::kEditAutoSelect : eo::kInkAutoSelect)) != 0;
    platform::SendMessage(editor, platform::EM_SETSEL, 0, all ? -1 : 0);
  } else if ((style == eo::kDdlb && (flags & eo::kDdlbAllowEdit) != 0) ||
             (style == eo::kDdrp && (flags & eo::kDdrpAllowEdit) != 0)) {
    platform::SendMessage(editor, platform::EM_SETSEL, 0, -1);
  } else {
    return;
  }
  platform::SendMessage(editor, platform::EM_SCROLLCARET);
}

int RPEditService::CanEnterLineBreak() {
  RPInstance& instance = Instance();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr || eo::Style(CurrentFlags()) == eo::kEditMask) return 0;
  const RPColumnDef* def = DefOf(instance, *part);
  if (def == nullptr || !IsTextType(def->type)) return 0;
  bool tall = object->flags.Has(ObjectFlag::HeightAutosize);
  if (!tall) {
    // A cell more than two lines of its font high takes line breaks; both heights in pixels.
    const std::int32_t height =
        rpUnitsToPixelsY(instance, Evaluated(instance, part->height, instance.table->currentRow, 0));
    int fontHeight = 0;
    ColumnFont(*object, fontHeight);
    tall = height > 2 * fontHeight;
  }
  if (!tall) return 0;
  if (Enabled(instance, FirstMaskBit::EnterKey) && NotifyHost(instance, HostEvent::LineBreakQuery) != 0) {
    return 0;
  }
  return 1;
}

int RPEditService::ToggleDropDownByKey(unsigned key) {
  RPInstance& instance = Instance();
  if (OnQuerySortCell()) {
    // The sort row counts as a drop-down list.
    const bool alt = platform::GetKeyState(platform::VK_MENU) < 0;
    if (key != platform::VK_F4 && !((key == platform::VK_UP || key == platform::VK_DOWN) && alt)) return 0;
    const bool opening = !platform::IsWindowVisible(instance.edit.querySortList);
    if (ToggleQuerySortList() == 0) return 0;
    instance.state.Set(State::DropDownOpenedByKey, opening);
    return 1;
  }
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || (eo::Style(record->flags) != eo::kDdlb && eo::Style(record->flags) != eo::kDdrp) ||
      eo::ShowsList(record->flags)) {
    return 0;
  }
  const bool alt = platform::GetKeyState(platform::VK_MENU) < 0;
  if (key != platform::VK_F4 && !((key == platform::VK_UP || key == platform::VK_DOWN) && alt)) return 0;
  if (!platform::IsWindow(record->companion)) return 0;
  if (!platform::IsWindowVisible(record->companion)) {
    instance.state.Set(State::DropDownOpenedByKey);
    OpenList(*record);
  } else {
    instance.state.Clear(State::DropDownOpenedByKey);
    CloseList(*record);
  }
  return 1;
}

int RPEditService::StepDropDownSelection(unsigned key) {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr) return 1;
  const bool down = key == platform::VK_DOWN;
  const std::uint32_t style = eo::Style(record->flags);
  const auto id = static_cast<std::uint32_t>(instance.edit.currentRecord + kEditorIdBase);
  if (style == eo::kDdlb) {
    const Hwnd list = record->companion;
    if (instance.state.Has(State::ReadOnly) || !platform::IsWindow(list)) return 0;
    auto entry = static_cast<std::int32_t>(platform::SendMessage(list, kListSelection));
    if (entry < 0) {
      std::u16string text = platform::GetWindowText(instance.edit.currentEditor);
      if (text.size() > 256) text.resize(256);
      entry = static_cast<std::int32_t>(platform::SendMessage(list, kListFindPrefix, static_cast<platform::WParam>(-1),
                                                              reinterpret_cast<platform::LParam>(text.c_str())));
      if (entry < 0) entry = 0;
    }
    const auto count = static_cast<std::int32_t>(platform::SendMessage(list, kListCount));
    if (entry < count - 1) {
      entry += down ? 1 : -1;
      if (entry < 0) return 0;
    } else if (down) {
      return 0;
    } else {
      entry -= 1;
    }
    platform::SendMessage(list, kListSelect, static_cast<platform::WParam>(entry));
    platform::SendMessage(instance.window, platform::WM_COMMAND, platform::MakeWParam(id, 1), list.ToParam());
    return 0;
  }
  if (style == eo::kDdrp) {
    const Hwnd child = record->companion;
    if (RPDropDownService(owner_).StepChildSelection(child, down) > 0 && IsLiveInstance(&instance)) {
      platform::SendMessage(instance.window, platform::WM_COMMAND,
                            platform::MakeWParam(id, static_cast<std::uint32_t>(HostEvent::ScrollEnded)),
                            child.ToParam());
    }
    return 0;
  }
  return 1;
}

void RPEditService::HideDropDownList() {
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || eo::ShowsList(record->flags)) return;
  const std::uint32_t style = eo::Style(record->flags);
  if (style != eo::kDdlb && style != eo::kDdrp) return;
  if (platform::IsWindow(record->companion)) platform::ShowWindow(record->companion, platform::SW_HIDE);
  Instance().state.Clear(State::DropDownOpenedByKey);
}

void RPEditService::PlaceCompanion(const RPColumnPart& part, const RPEditRecord& record, const platform::Rect& cell,
                                   const platform::Font& font, int lineHeight) {
  RPPaintService* paint = owner_.PaintService();
  if (paint == nullptr || !platform::IsWindow(record.companion)) return;
  int height = 0;
  if (eo::Style(record.flags) == eo::kDdlb) {
    // One line per entry, up to eight, in the column's font.
    const auto entries = static_cast<int>(platform::SendMessage(record.companion, kListCount));
    platform::SendMessage(record.companion, platform::WM_SETFONT, reinterpret_cast<platform::WParam>(&font), 0);
    height = (lineHeight + 1) * std::clamp(entries, 1, 8) + 1;
  } else {
    height = DropDownChildHeight(part, record, lineHeight);
  }
  paint->PlaceDropDownWindow(part.column, cell, height, lineHeight + 2);
}

bool RPEditService::OpenList(const RPEditRecord& record) {
  RPInstance& instance = Instance();
  const platform::Rect cell = instance.edit.cachedCell;
  RPPaintService* paint = owner_.PaintService();
  RPObjectRecord* object = CurrentColumn();
  const RPColumnPart* part = PartOf(object);
  if (!platform::IsWindow(record.companion) || cell.left == -1 || !instance.window || paint == nullptr ||
      part == nullptr) {
    return false;
  }
  // Below the cell, or above it when it would leave the work area; then shown under the editor.
  int lineHeight = 0;
  const std::shared_ptr<const platform::Font> font = ColumnFont(*object, lineHeight);
  const platform::Hwnd list = record.companion;
  PlaceCompanion(*part, record, cell, *font, lineHeight);
  if (!IsLiveInstance(&instance) || !platform::IsWindow(list)) return false;
  paint->ShowDropDown(list, instance.edit.currentEditor, true);
  return IsLiveInstance(&instance) && platform::IsWindow(list) && platform::IsWindowVisible(list);
}

void RPEditService::CloseList(const RPEditRecord& record) {
  if (RPPaintService* paint = owner_.PaintService()) {
    paint->ShowDropDown(record.companion, Instance().edit.currentEditor, false);
  } else {
    platform::ShowWindow(record.companion, platform::SW_HIDE);
  }
}

int RPEditService::ToggleDropDown() {
  RPInstance& instance = Instance();
  if (OnQuerySortCell()) return ToggleQuerySortList();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || !platform::IsWindow(record->companion)) return 0;
  const std::uint32_t style = eo::Style(record->flags);
  if ((style != eo::kDdlb && style != eo::kDdrp) || eo::ShowsList(record->flags)) return 0;
  if (!platform::IsWindowVisible(record->companion)) return OpenList(*record) ? 1 : 0;
  instance.state.Clear(State::DropDownOpenedByKey);
  CloseList(*record);
  return 1;
}

void RPEditService::FillEditList(const RPCodeTable& codes, Hwnd list, std::size_t first) {
  if (!platform::IsWindow(list)) return;
  for (std::size_t i = first; i < codes.entries.size(); ++i) {
    // Each display text is listed once.
    if (!codes.IsFirstOfItsTexts(i)) continue;
    platform::SendMessage(list, kListAddItem, 0, reinterpret_cast<platform::LParam>(codes.entries[i].display.c_str()));
  }
  platform::SendMessage(list, kListSort);
}

void RPEditService::FollowTypedTextInList() {
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || eo::Style(record->flags) != eo::kDdlb || !platform::IsWindow(record->companion)) return;
  const platform::Hwnd editor = Instance().edit.currentEditor;
  if (!platform::IsWindow(editor)) return;
  std::u16string text = platform::GetWindowText(editor);
  if (text.size() > 512) text.resize(512);
  const auto exact = platform::SendMessage(record->companion, kListFindExact, static_cast<platform::WParam>(-1),
                                           reinterpret_cast<platform::LParam>(text.c_str()));
  if (exact >= 0) {
    platform::SendMessage(record->companion, kListSelect, static_cast<platform::WParam>(exact));
    return;
  }
  const auto prefix = platform::SendMessage(record->companion, kListFindPrefix, static_cast<platform::WParam>(-1),
                                            reinterpret_cast<platform::LParam>(text.c_str()));
  if (prefix >= 0) platform::SendMessage(record->companion, kListShow, static_cast<platform::WParam>(prefix));
}

int RPEditService::SelectListText(const std::u16string& text) {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || !platform::IsWindow(record->companion)) return 0;
  if (!eo::ShowsList(record->flags) && !instance.state.Has(State::DropDownOpenedByKey)) {
    platform::ShowWindow(record->companion, platform::SW_HIDE);
  }
  instance.state.Clear(State::DropDownOpenedByKey);
  const auto found = platform::SendMessage(record->companion, kListFindExact, static_cast<platform::WParam>(-1),
                                           reinterpret_cast<platform::LParam>(text.c_str()));
  if (found < 0) return 0;
  platform::SendMessage(record->companion, kListSelect, static_cast<platform::WParam>(found));
  return 1;
}

void RPEditService::OnListSelected(Hwnd list) {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || record->companion != list || !platform::IsWindow(record->editor)) return;
  std::u16string text(256, u'\0');
  const auto length =
      platform::SendMessage(list, kListGetSelectedText, 0, reinterpret_cast<platform::LParam>(text.data()));
  if (length < 0) return;
  text.resize(static_cast<std::size_t>(length));
  WriteEditorText(record->editor, text);
  instance.state.Set(State::EditTextModified);
  instance.hasPendingEditText = false;
  // The cell takes the picked entry once the list's own message has ended.
  if (instance.window) platform::PostMessage(instance.window, RPM_ACCEPTTEXT, 0, 0);
}

void RPEditService::WriteEditorText(Hwnd editor, std::u16string_view text) {
  RPInstance& instance = Instance();
  ScopedFlag setting(instance.state, State::SettingEditText);
  platform::SetWindowText(editor, text);
}

void RPEditService::SetEditText(const std::optional<std::u16string>& given) {
  RPInstance& instance = Instance();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr || !instance.table || instance.table->ColumnCount() <= 1) return;
  if (const Hwnd queryEditor = QueryModeEditor()) {
    SetQueryModeEditText(queryEditor, given.value_or(std::u16string()), false);
    return;
  }
  if (part->editRecord < 0) CreateEditControl(*object, false);
  if (part->editRecord < 0) return;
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
    const std::u16string data = text.value_or(std::u16string(kNullCodeValue));
    if (const RPCodeTableEntry* entry = codes->FindValue(data)) text = entry->display;
  }
  std::u16string shown = text.value_or(std::u16string());
  // A drop-down child shows the display text of the child row that holds the value.
  if (style == eo::kDdrp) shown = RPDropDownService(owner_).ShowDataValue(*object, shown);
  if (style == eo::kEditMask && record.editor) {
    if (runtime::EditMask* mask = platform::MaskEditOf(record.editor)) {
      ScopedFlag setting(instance.state, State::SettingEditText);
      const RPColumnEditMaskRecord* maskRecord = part->styleRecord.editMask.get();
      if (maskRecord != nullptr && maskRecord->mask && maskRecord->mask->expression) {
        // A mask that is an expression takes its value for the current row.
        ScopedValue<std::int32_t> evaluating(instance.evaluationRow, instance.table->currentRow);
        const TextRef evaluated = rpEvalStrAttr(instance, maskRecord->mask.get());
        runtime::shEditMaskCheck(*mask, evaluated.View(),
                                 runtime::EditMaskKindForColumnType(def != nullptr ? static_cast<int>(def->type) : 1));
      }
      std::optional<runtime::EditMaskValue> value;
      if (text && !text->empty()) {
        runtime::EditMaskValue parsed;
        if (def != nullptr) value = MaskValueOf(*def, *text);
        if (!value && runtime::shEditMaskParseText(*mask, *text, parsed) == 0) value = parsed;
      }
      if (value) {
        runtime::shEditMaskRestoreDate(*mask, *value);
      } else if (!text || text->empty() || !mask->SetText(*text)) {
        mask->Reset();
      }
      mask->SetModified(false);
      platform::InvalidateRect(record.editor, nullptr, true);
      UpdateEditBrush(*object, instance.table->currentRow);
      return;
    }
  }
  if (record.editor) {
    WriteEditorText(record.editor, shown);
  } else {
    record.pendingText = shown;
  }
  if (style == eo::kEdit || style == eo::kEditMask) UpdateEditBrush(*object, instance.table->currentRow);
  if (style == eo::kDdlb && platform::IsWindow(record.companion) && SelectListText(shown) == 0) {
    // No entry equals the text: the first that begins with it comes to the top, unselected.
    const auto first = platform::SendMessage(record.companion, kListFindPrefix, static_cast<platform::WParam>(-1),
                                             reinterpret_cast<platform::LParam>(shown.c_str()));
    if (first >= 0) platform::SendMessage(record.companion, kListShow, static_cast<platform::WParam>(first));
  }
}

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
    if (const RPCodeTableEntry* entry = codes->FindDisplay(*text)) {
      const std::u16string& data = codes->DataOf(*entry);
      if (rpIsNullSentinel(data)) return std::nullopt;
      return data;
    }
    return text;
  }
  if (style == eo::kEditMask && (flags & eo::kMaskCodeTable) != 0 && rpIsNullSentinel(*text) && def != nullptr &&
      codes != nullptr && codes->FindValue(kNullCodeValue) != nullptr) {
    return std::nullopt;
  }
  if (style == eo::kDdrp) return owner_.DropDownDisplayToData(*object, *text).value_or(*text);
  return text;
}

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
  instance.state.Set(State::EditTextModified);
  // The host's own text no longer stands for the editor's.
  instance.hasPendingEditText = false;
}

bool rpGetEditCellRect(RPInstance& instance, platform::Rect& rect, std::int32_t row, std::int16_t column,
                       bool onScreen) {
  if (!instance.table || instance.table->primary == nullptr) return false;
  RPTableRecord& table = *instance.table;
  const std::int32_t rows = rpRowOwner(table).primary->RowCount();
  if (rows == 0 || column < 0 || static_cast<std::size_t>(column) >= table.tabOrder.size()) return false;
  if (onScreen && (row < table.firstRowOnScreen || row > table.lastRowOnScreen)) return false;
  if (row < 0 || row >= rows) return false;
  RPObjectRecord* object = table.tabOrder[static_cast<std::size_t>(column)];
  RPColumnPart* part = PartOf(object);
  if (part == nullptr) return false;
  const std::int32_t objectRow = row + part->rowInDetail;
  if (objectRow >= rows) return false;
  if (Evaluated(instance, object->visible, objectRow, 1) == 0) return false;
  // The editor works in the pane that has the focus of a horizontally split control.
  const std::int32_t split = instance.view.splitX;
  const int pane = split != 0 && instance.state.Has(State::SecondPane) ? 1 : 0;
  if (!rpGetItemRect(instance, rect, row, object, pane)) return false;
  if (rect.bottom == rect.top) rect.bottom = rect.top + 2;
  if (split != 0 && pane == 1) {
    if (instance.window) rect.right = std::min(rect.right, platform::GetClientRect(instance.window).right);
    const std::int32_t paneLeft = split + platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4;
    if (rect.left < split) rect.left = paneLeft;
  } else if (split != 0) {
    rect.right = std::min(rect.right, split);
  }
  if (rect.right <= rect.left) return false;
  // The foreground band's visible objects cut the cell.
  if (instance.foreground) {
    for (const auto& cover : instance.foreground->objects) {
      if (Evaluated(instance, cover->visible, objectRow, 1) == 0) continue;
      platform::Rect over;
      if (cover->flags.Has(ObjectFlag::SizeToDisplay)) {
        over =
            instance.window ? platform::GetClientRect(instance.window) : platform::Rect{-32767, -32767, 32767, 32767};
        over = {std::min(over.left, rect.left), std::min(over.top, rect.top), std::max(over.right, rect.right),
                std::max(over.bottom, rect.bottom)};
      } else if (!rpGetItemRect(instance, over, row, cover.get(), 0)) {
        continue;
      }
      if (over.right < rect.left || over.left > rect.right || over.bottom < rect.top || over.top > rect.bottom)
        continue;
      if (over.left > rect.left && over.left < rect.right) {
        rect.right = over.left;
      } else if (over.right > rect.left && over.right < rect.right) {
        rect.left = over.right;
      } else {
        rect.right = rect.left;
      }
      if (rect.right == rect.left) return false;
    }
  }
  return true;
}

}  // namespace rp
