// The model's way to the sort and filter dialogs of the control.

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"

namespace rp {

std::optional<std::u16string> RPRecordpane::AskSortText() {
  RPRecordpaneCtrl* control = instance_.control.get();
  return control != nullptr ? control->SortDialog() : std::nullopt;
}

std::optional<std::u16string> RPRecordpane::AskFilterText() {
  RPRecordpaneCtrl* control = instance_.control.get();
  return control != nullptr ? control->FilterDialog() : std::nullopt;
}

}  // namespace rp
