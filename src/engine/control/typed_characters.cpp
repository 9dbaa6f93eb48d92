// WM_CHAR of the control window itself (its editor hidden): a character typed on the current cell opens its
// editor and goes on into it, a space toggles a check box or reports a click on the row, and any other
// character may be a mnemonic.

#include "engine/control/edit_ctrl.h"
#include "engine/control/edit_service.h"
#include "engine/control/object_ref.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/layout/pointer.h"
#include "engine/paint/paint_service.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

namespace eo = edit_options;

// The edit-style word of the current cell: the query-mode word in query mode, else its editor record's.
std::uint32_t CurrentEditFlags(RPInstance& instance, RPEditService* service) {
  RPObjectRecord* column = service != nullptr ? service->CurrentColumn() : nullptr;
  if (column == nullptr) return 0;
  if (instance.state.Has(State::QueryMode)) return rpColumnEditFlags(instance, column);
  const std::int16_t index = instance.edit.currentRecord;
  return index >= 0 && static_cast<std::size_t>(index) < instance.editRecords.size()
             ? instance.editRecords[static_cast<std::size_t>(index)].flags
             : 0;
}

bool TakesText(std::uint32_t flags) {
  const std::uint32_t style = eo::Style(flags);
  return style == eo::kEdit || style == eo::kEditMask || style == eo::kInkEdit ||
         (style == eo::kDdlb && (flags & eo::kDdlbAllowEdit) != 0) ||
         (style == eo::kDdrp && (flags & eo::kDdrpAllowEdit) != 0);
}

}  // namespace

platform::LResult RPRecordpaneCtrl::OnChar(platform::LParam keyData, char16_t character) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  auto alive = [&] { return rpCtrlFromWindow(window) == this; };
  RPEditService* service = presentation_ != nullptr ? presentation_->EditService() : nullptr;
  RPObjectRecord* column = service != nullptr ? service->CurrentColumn() : nullptr;
  if (!instance.table) return 0;
  const std::int32_t row = instance.table->currentRow;
  bool editKey = column != nullptr && row >= 0 && instance.state.Has(State::EditorHidden) && character != u'\t';
  if (editKey && character == u'\r') editKey = service->CanEnterLineBreak() == 1;
  if (!alive()) return 0;
  if (editKey) {
    const std::uint32_t flags = CurrentEditFlags(instance, service);
    const std::uint32_t style = eo::Style(flags);
    const bool text = TakesText(flags);
    if (text || style == eo::kDdlb || style == eo::kDdrp) {
      // The row is made current again, which shows the editor; the key then goes on into it.
      platform::Hwnd editor = instance.edit.currentEditor;
      const auto selection = platform::IsWindow(editor)
                                 ? static_cast<std::uint32_t>(platform::SendMessage(editor, platform::EM_GETSEL))
                                 : 0;
      RPScrollService(instance).Command(ScrollCommand::ToRow, row + 1);
      if (!alive()) return 1;
      editor = instance.edit.currentEditor;
      if (!platform::IsWindow(editor)) return 1;
      if (text) {
        platform::SendMessage(editor, platform::EM_SETSEL, selection & 0xFFFF,
                              static_cast<platform::LParam>(selection >> 16));
        platform::SendMessage(editor, platform::EM_SCROLLCARET);
      }
      const platform::WParam virtualKey = runtime::shFoldChar(character);
      platform::SendMessage(editor, kReplayedKey, virtualKey, keyData);
      if (platform::IsWindow(editor)) platform::SendMessage(editor, platform::WM_CHAR, character, keyData);
      if (platform::IsWindow(editor)) {
        platform::SendMessage(editor, platform::WM_KEYUP, virtualKey,
                              static_cast<platform::LParam>(static_cast<std::uint32_t>(keyData) ^ 0x80000000u));
      }
      return 1;
    }
    RPScrollService(instance).Command(ScrollCommand::ToRow, row + 1);
    if (!alive()) return 0;
  }
  bool matched = false;
  if (character != u' ' || !editKey) {
    matched = ActivateMnemonic(character);
    if (!alive()) return matched ? 1 : 0;
    systemKeyHandled_ = false;
    if (character != u' ') return matched ? 1 : 0;
  }
  // A space: without a current column it reports a click on the current row; on a check box it toggles it.
  if (column == nullptr) {
    instance.hitRow = row + 1;
    instance.hitObject = nullptr;
    if (Enabled(instance, FirstMaskBit::Clicked)) {
      const std::int32_t rows = rpTableRowCount(instance);
      const ScriptObjectHandle reference = rpNewObjectRef(instance, nullptr, 0);
      instance.events.pendingObjectRef = reference;
      NotifyHost(instance, HostEvent::Clicked,
                 {0, 0, row + 1 <= rows ? row + 1 : 0, static_cast<std::intptr_t>(reference)});
      if (!alive()) return 0;
    }
    instance.hitRow = -1;
  } else if (eo::Style(CurrentEditFlags(instance, service)) == eo::kCheckBox) {
    if (RPPaintService* paint = presentation_->PaintService()) paint->ToggleCheckBox(-1, -1);
  }
  return matched ? 1 : 0;
}

}  // namespace rp
