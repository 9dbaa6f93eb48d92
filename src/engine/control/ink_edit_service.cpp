#include "engine/control/ink_edit_service.h"

#include <algorithm>
#include <utility>

#include "engine/control/edit_service.h"
#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/mask/edit_mask.h"

namespace rp {
namespace {

namespace eo = edit_options;
using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

RPColumnPart* PartOf(RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return nullptr;
  return &object->KindPart<RPColumnPart>();
}

std::uint32_t EffectiveFlags(const RPInstance& instance, const RPColumnPart& part) {
  bool values = false;
  if (instance.table && part.column > 0 && part.column < instance.table->ColumnCount()) {
    values = !instance.table->columns[static_cast<std::size_t>(part.column)].values.empty();
  }
  return eo::Effective(part.editStyle, values);
}

RPEditorWindowStyle WindowStyle(RPInstance& instance, RPObjectRecord& column, const RPColumnPart& part,
                                std::int32_t row) {
  std::int32_t alignment = 0;
  if (part.alignment) {
    const std::int32_t saved = std::exchange(instance.evaluationRow, row < 0 ? instance.evaluationRow : row);
    alignment = rpEvalNumAttr(instance, part.alignment.get());
    instance.evaluationRow = saved;
  }
  return rpEditorWindowStyle(EffectiveFlags(instance, part), column.flags.Has(ObjectFlag::RightToLeft), alignment);
}

// The shared ink record: its index, -1 for none yet.
std::int16_t InkRecord(const RPInstance& instance) {
  for (std::size_t i = 0; i < instance.editRecords.size(); ++i) {
    if (instance.editRecords[i].ink) return static_cast<std::int16_t>(i);
  }
  return -1;
}

// The editor reads its options (read-only, alignment, case, reading order) when it is made: an editor of another
// style than the column's goes, container and all, and the edit service makes one anew when the cell takes it.
void DropEditorOfOtherStyle(RPInstance& instance, RPEditRecord& record, const RPEditorWindowStyle& window) {
  if (record.style == window.style && record.exStyle == window.exStyle) return;
  record.style = window.style;
  record.exStyle = window.exStyle;
  if (!platform::IsWindow(record.editor)) return;
  const Hwnd editor = std::exchange(record.editor, Hwnd{});
  // The focus waits on the control while the editor is replaced.
  if (platform::GetFocus() == editor && platform::IsWindow(instance.window)) platform::SetFocus(instance.window);
  if (instance.edit.currentEditor == editor) {
    instance.edit.currentEditor = {};
    instance.state.Set(State::EditorHidden);
    instance.edit.InvalidateCache();
  }
  platform::DestroyWindow(std::exchange(record.companion, Hwnd{}));
  if (platform::IsWindow(editor)) platform::DestroyWindow(editor);
}

// The ink editor told of a change of its text: the control hears of it when the user made it.
void OnEditorChanged(Hwnd container, WParam wParam, LParam lParam) {
  RPInkEditState& state = rpInkEditState();
  const Hwnd editor = Hwnd::FromParam(static_cast<std::uintptr_t>(lParam));
  const Hwnd control = platform::GetParent(container);
  if (state.recognitionPending) {
    state.recognitionPending = false;
    const std::u16string text = platform::GetWindowText(editor);
    // A result that left the text as it was says nothing new.
    if (state.recognised && *state.recognised == text) return;
    const auto limit = static_cast<std::size_t>(platform::SendMessage(editor, platform::EM_GETLIMITTEXT));
    if (limit > 0 && text.size() > limit) {
      const auto end = static_cast<std::size_t>((platform::SendMessage(editor, platform::EM_GETSEL) >> 16) & 0xFFFF);
      platform::SetWindowText(editor, std::u16string_view(text).substr(0, limit));
      const auto caret = static_cast<WParam>(std::min(end, limit));
      platform::SendMessage(editor, platform::EM_SETSEL, caret, static_cast<LParam>(caret));
    }
    platform::SendMessage(control, platform::WM_COMMAND, wParam, lParam);
    return;
  }
  if (!state.keyboardChanged && !state.typed) return;
  state.keyboardChanged = state.typed = false;
  platform::SendMessage(control, platform::WM_COMMAND, wParam, lParam);
}

LResult ContainerProc(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case platform::WM_COMMAND:
      if (platform::HiWord(static_cast<std::uintptr_t>(wParam)) == platform::EN_CHANGE) {
        OnEditorChanged(window, wParam, lParam);
        return 0;
      }
      return platform::SendMessage(platform::GetParent(window), message, wParam, lParam);
    case platform::WM_CTLCOLOREDIT:
    case platform::WM_CTLCOLORSTATIC:
      return platform::SendMessage(platform::GetParent(window), message, wParam, lParam);
    case platform::WM_SIZE:
      // The editor fills its container.
      if (const Hwnd editor = platform::GetWindow(window, platform::GW_CHILD)) {
        const platform::Rect client = platform::GetClientRect(window);
        platform::MoveWindow(editor, 0, 0, client.Width(), client.Height(), true);
      }
      return 0;
    case platform::WM_ERASEBKGND:
      return 1;
    default:
      return platform::DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterContainerClass() {
  if (platform::GetClassInfo(kInkEditContainerClass)) return;
  platform::WindowClass windowClass;
  windowClass.name = std::u16string(kInkEditContainerClass);
  windowClass.proc = &ContainerProc;
  platform::RegisterClass(windowClass);
}

}  // namespace

RPInkEditState& rpInkEditState() {
  static RPInkEditState state;
  return state;
}

bool rpIsInkEditor(Hwnd editor) {
  const Hwnd parent = platform::GetParent(editor);
  return parent && platform::GetClassName(parent) == kInkEditContainerClass;
}

Hwnd rpEditorControlWindow(Hwnd editor) {
  const Hwnd parent = platform::GetParent(editor);
  return parent && platform::GetClassName(parent) == kInkEditContainerClass ? platform::GetParent(parent) : parent;
}

Hwnd RPInkEditService::CreateEditor(RPEditRecord& record, const RPEditorWindowStyle& window, std::u16string_view text,
                                    std::intptr_t id) {
  RPInstance& instance = owner_.Instance();
  RegisterContainerClass();
  platform::RegisterEditClass();
  const Hwnd container = platform::CreateWindowEx(
      0, kInkEditContainerClass, u"", platform::WS_CHILD | platform::WS_CLIPCHILDREN, 0, 0, 0, 0, instance.window, id);
  if (!container) return {};
  const Hwnd editor = platform::CreateWindowEx(window.exStyle, kEditClass, text, window.style | platform::WS_VISIBLE, 0,
                                               0, 0, 0, container, id);
  if (!editor) {
    platform::DestroyWindow(container);
    return {};
  }
  record.companion = container;
  return editor;
}

void RPInkEditService::ConfigureInkEdit(RPObjectRecord& column, bool /*release*/) {
  RPInstance& instance = owner_.Instance();
  RPColumnPart* part = PartOf(&column);
  if (part == nullptr || !instance.table || eo::Style(EffectiveFlags(instance, *part)) != eo::kInkEdit) return;
  RPEditService* edit = owner_.EditService();
  const RPEditorWindowStyle window = WindowStyle(instance, column, *part, -1);
  const std::uint32_t colour = edit != nullptr ? edit->GetEditBackColor(column) : 0;
  std::vector<RPEditRecord>& records = instance.editRecords;
  std::int16_t index = InkRecord(instance);
  if (index >= 0 && part->editRecord == index) {
    // Set up again (a modify of the column): its settings are applied below.
  } else if (index >= 0) {
    RPEditRecord& record = records[static_cast<std::size_t>(index)];
    part->editRecord = index;
    record.flags = EffectiveFlags(instance, *part);
    record.percentWidth = 0;
    record.colour = colour;
    record.dropDownChild.reset();
    record.editMask.reset();
    record.pendingText.reset();
    ++record.useCount;
  } else {
    index = static_cast<std::int16_t>(records.size());
    RPEditRecord& record = records.emplace_back();
    record.ink = true;
    record.hasBrush = true;
    record.flags = EffectiveFlags(instance, *part);
    record.useCount = 1;
    record.style = window.style;
    record.exStyle = window.exStyle;
    record.colour = colour;
    part->editRecord = index;
    if (records.size() == 1) {
      instance.edit.currentRecord = -1;
      instance.edit.currentEditor = {};
      instance.state.Set(State::EditorHidden);
      instance.edit.InvalidateCache();
    }
  }
  // The settings of the current column reach the editor at once; any other column's when it becomes current.
  if (edit != nullptr && edit->CurrentColumn() == &column && instance.table) {
    ApplyInkEditSettings(static_cast<std::int16_t>(instance.table->currentEntry), instance.table->currentRow);
  }
}

int RPInkEditService::ApplyInkEditSettings(std::int16_t column, std::int32_t row) {
  RPInstance& instance = owner_.Instance();
  if (instance.editRecords.empty() || !instance.table || column < 0 ||
      static_cast<std::size_t>(column) >= instance.table->tabOrder.size()) {
    return 0;
  }
  RPObjectRecord* object = instance.table->tabOrder[static_cast<std::size_t>(column)];
  RPColumnPart* part = PartOf(object);
  if (part == nullptr) return 0;
  if (eo::Style(EffectiveFlags(instance, *part)) != eo::kInkEdit || part->editRecord < 0 ||
      static_cast<std::size_t>(part->editRecord) >= instance.editRecords.size()) {
    return 1;
  }
  RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
  record.flags = EffectiveFlags(instance, *part);
  DropEditorOfOtherStyle(instance, record, WindowStyle(instance, *object, *part, row));
  if (RPEditService* edit = owner_.EditService()) record.colour = edit->GetEditBackColorForRow(object, row);
  if (platform::IsWindow(record.editor)) platform::InvalidateRect(record.editor, nullptr, true);
  return 1;
}

}  // namespace rp
