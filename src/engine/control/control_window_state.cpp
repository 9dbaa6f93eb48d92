// The control window keeping step with its own state: moved, enabled, and the colours its child windows ask for
// (WM_CTLCOLOR...): the in-place editor paints in the current cell's colours.

#include "engine/control/edit_service.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/band_record.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace rp {

// Both calls can end with this control gone, so the link from the window is compared with `this`
// after each one, and a mismatch returns 0 before another member is read. The handle is copied to
// a local first because `window_` itself could not be read by then.
platform::LResult RPRecordpaneCtrl::OnMove() {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  if (RPEditService* edit = presentation_ != nullptr ? presentation_->EditService() : nullptr) {
    edit->HideDropDownList();
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  if (RPPaintService* paint = presentation_ != nullptr ? presentation_->PaintService() : nullptr) {
    paint->PlaceCurrentDropDown(0);
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  // As for sizes, a hidden window (one still being created, too) reports no move.
  return platform::IsWindowVisible(window) ? NotifyHost(instance, HostEvent::Moved) : 0;
}

// Only the direct children are walked. Each gets the flag itself, since a disabled parent blocks a
// child's input but leaves the child's own enabled state as it was.
void RPRecordpaneCtrl::OnEnable(bool enable) {
  for (platform::Hwnd child = platform::GetWindow(window_, platform::GW_CHILD); child;
       child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
    platform::EnableWindow(child, enable);
  }
}

// Answers 1 when colours were set on `dc` and 0 when nothing was set. The list box needs just the
// edit record, so it is handled before the checks on editor, column and row.
platform::LResult RPRecordpaneCtrl::OnCtlColor(platform::Hwnd child, platform::DeviceContext& dc, unsigned message) {
  RPInstance& instance = *instance_;
  // A negative index means no current record, and the size check keeps an index beyond the records
  // from being used.
  const std::int16_t index = instance.edit.currentRecord;
  const RPEditRecord* record = index >= 0 && static_cast<std::size_t>(index) < instance.editRecords.size()
                                   ? &instance.editRecords[static_cast<std::size_t>(index)]
                                   : nullptr;
  if (message == platform::WM_CTLCOLORLISTBOX) {
    if (record == nullptr || !record->hasBrush) return 0;
    dc.SetBackgroundColour(rpResolveColour(record->colour));
    return 1;
  }
  RPEditService* edit = presentation_ != nullptr ? presentation_->EditService() : nullptr;
  RPObjectRecord* column = edit != nullptr ? edit->CurrentColumn() : nullptr;
  if (child != instance.edit.currentEditor || column == nullptr || column->part == nullptr || !instance.table ||
      instance.table->currentRow < 0) {
    return 0;
  }
  const RPColumnPart& part = column->KindPart<RPColumnPart>();
  // The colour expressions below are evaluated for the current row; the earlier evaluation row
  // comes back on every way out.
  ScopedValue<std::int32_t> row(instance.evaluationRow, instance.table->currentRow);
  dc.SetTextColour(rpResolveColour(
      static_cast<std::uint32_t>(part.colour ? rpEvalNumAttr(instance, part.colour.get()) : kColourWindowText)));
  // The column's background unless it is transparent, then its band's, then the Recordpane's own.
  const std::int32_t mode = part.background.mode ? rpEvalNumAttr(instance, part.background.mode.get()) : 0;
  // Starting as transparent makes the fallback work: with mode 1 the column's colour is skipped,
  // the value is still transparent, and so the band and then the instance are asked.
  std::uint32_t background = kColourTransparent;
  if (mode != 1 && part.background.colour) {
    background = static_cast<std::uint32_t>(rpEvalNumAttr(instance, part.background.colour.get()));
  }
  if (rpIsTransparentColour(background) && column->band != nullptr && column->band->background.colour) {
    background = static_cast<std::uint32_t>(rpEvalNumAttr(instance, column->band->background.colour.get()));
  }
  if (rpIsTransparentColour(background)) background = static_cast<std::uint32_t>(instance.backgroundSettings.colour);
  dc.SetBackgroundColour(rpResolveColour(background));
  return 1;
}

}  // namespace rp
