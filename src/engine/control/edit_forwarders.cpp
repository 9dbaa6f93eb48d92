// The presentation object's editing operations: each forwards to the edit service and does nothing (or answers 0
// or nothing) without one.

#include <memory>

#include "engine/control/edit_service.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "platform/window/window_system.h"

// Forwards the pane's editing calls to the edit service it owns, so callers need not know whether
// one exists. MakeEditService creates the service; until then the forwarders answer 0, nothing, or
// do nothing. The focus and code table queries add checks of their own against the current table
// and state. The deleter is defined here, where the service's type is complete, so an owning
// pointer can destroy a service that is only forward declared elsewhere.
void std::default_delete<rp::RPEditService>::operator()(rp::RPEditService* service) const noexcept {
  delete service;
}

namespace rp {

// The service keeps working on this pane, so the pane must outlive it. On a second call the new
// service is built before the old one is destroyed.
void RPRecordpane::MakeEditService() {
  editService_ = std::make_unique<RPEditService>(*this);
}

std::optional<std::u16string> RPRecordpane::GetEditText() {
  return editService_ ? editService_->GetEditText() : std::nullopt;
}

int RPRecordpane::GetEditTextLength() {
  return editService_ ? editService_->GetEditTextLength() : 0;
}

void RPRecordpane::SetEditText(const std::optional<std::u16string>& text) {
  if (editService_) editService_->SetEditText(text);
}

void RPRecordpane::HideEditControl() {
  if (editService_) editService_->HideEditControl();
}

void RPRecordpane::CreateEditControl(RPObjectRecord& column, bool release) {
  if (editService_) editService_->CreateEditControl(column, release);
}

void RPRecordpane::ReleaseEditControls() {
  if (editService_) editService_->ReleaseEditControls();
}

void RPRecordpane::PlaceEditControl(RPPaintContext& context) {
  if (editService_) editService_->PlaceEditControl(context);
}

void RPRecordpane::RefreshEditControl(std::int32_t row, std::int16_t column, bool fireEvents, bool notify,
                                      std::int32_t previousRow, bool force) {
  if (editService_) editService_->RefreshEditControl(row, column, fireEvents, notify, previousRow, force);
}

// After the move the whole client area is invalidated with its background, not just the two cells
// involved.
void RPRecordpane::MoveEditToCell(std::int32_t row, std::int16_t column, bool notify) {
  if (!editService_) return;
  editService_->MoveEditToCell(row, column, notify);
  if (instance_.window) platform::InvalidateRect(instance_.window, nullptr, true);
}

void RPRecordpane::SetEditTextLimit(std::int32_t limit) {
  if (editService_) editService_->SetTextLimit(limit);
}

int RPRecordpane::CanEnterLineBreak() {
  return editService_ ? editService_->CanEnterLineBreak() : 0;
}

void RPRecordpane::OpenCalendarAtPoint(int x, int y) {
  if (editService_) editService_->OpenCalendarAtPoint(x, y);
}

void RPRecordpane::DrawCurrentCellFocus(platform::DeviceContext& dc) {
  if (editService_) editService_->DrawCurrentCellFocus(dc);
}

// Answers 1 only with focus, outside printing, and with the current entry inside the tab order;
// otherwise the rectangle must not be used.
int RPRecordpane::GetCurrentCellFocusRect(platform::Rect& rect) {
  RPTableRecord* table = instance_.table.get();
  if (!editService_ || table == nullptr || table->currentEntry >= table->tabOrder.size() || table->ColumnCount() <= 1 ||
      instance_.state.Has(State::Printing) || !instance_.state.Has(State::Focus)) {
    return 0;
  }
  return editService_->CellFocusFrame(table->currentRow, static_cast<std::int16_t>(table->currentEntry), rect) ? 1 : 0;
}

void RPRecordpane::InvalidateCellFrame(std::int32_t row, std::int16_t column) {
  if (editService_) editService_->InvalidateCellFrame(row, column);
}

// Nothing means no table or a column outside 1 to ColumnCount() - 1. Text that matches no display
// value, or a column without a code table, comes back unchanged.
std::optional<std::u16string> RPRecordpane::CodeTableDisplayToData(const std::u16string& text, int tableColumn) {
  if (!instance_.table || tableColumn < 1 || tableColumn >= instance_.table->ColumnCount()) return std::nullopt;
  const RPCodeTable* codes = rpColumnCodeTable(instance_, tableColumn);
  const RPCodeTableEntry* entry = codes != nullptr ? codes->FindDisplay(text) : nullptr;
  if (entry == nullptr) return text;
  return codes->DataOf(*entry);
}

}  // namespace rp
