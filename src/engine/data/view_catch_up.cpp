#include "engine/data/view_catch_up.h"

#include <cstdint>
#include <optional>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"

namespace rp {

bool rpAcceptPendingEdit(RPInstance* instance) {
  if (instance == nullptr || instance->presentation == nullptr ||
      instance->presentationStyle == PresentationStyle::RichText) {
    return true;
  }
  RPTable* table = instance->presentation->Table();
  return table == nullptr || table->AcceptText(std::nullopt, 0) == RPAccept::Accepted;
}

void rpViewFollowsRows(RPInstance* instance, bool toTop) {
  if (instance == nullptr || instance->presentation == nullptr || instance->state2.Has(State2::NestedChildInstance)) {
    return;
  }
  RPRecordpane& pane = *instance->presentation;
  // A host's delete by message leaves the rows and the paint to the control's next reader; a window-less object
  // lays out when it is next read: a host that adds rows one by one pays for one layout.
  const bool waits = instance->window && !toTop && pane.CatchUpRowsLater(false);
  if (!instance->window) {
    pane.InvalidateLayout();
  } else if (!waits) {
    pane.CatchUpRows(toTop, false);
  }
  if (const RPTableRecord* table = instance->table.get(); table != nullptr && table->currentEntry != kNoCurrentEntry) {
    pane.RefreshEditControl(table->currentRow, static_cast<std::int16_t>(table->currentEntry), false, false, -1, false);
  }
  if (!waits) pane.RepaintNow(true);
}

}  // namespace rp
