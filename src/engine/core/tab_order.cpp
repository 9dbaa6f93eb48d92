#include "engine/core/tab_order.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

std::int16_t rpEffectiveTabSequence(const RPInstance& instance, const RPObjectRecord& column) {
  if (column.kind != ObjectKind::Column || column.part == nullptr) return kNoTabStop;
  const std::int16_t sequence = static_cast<const RPColumnPart&>(*column.part).tabSequence;
  const bool outside =
      column.band == nullptr || column.band != instance.detail.get() ||
      instance.presentationStyle == PresentationStyle::Label || instance.state2.Has(State2::NestedChildInstance) ||
      instance.state2.Has(State2::HasNestedReports) || instance.style.Has(InstanceStyle::DropDownChild);
  return outside || sequence <= 0 ? kNoTabStop : sequence;
}

void rpBuildColumnTabList(RPInstance& instance) {
  if (!instance.table) return;
  RPTableRecord& table = *instance.table;
  std::stable_sort(table.tabOrder.begin(), table.tabOrder.end(), [&](const RPObjectRecord* a, const RPObjectRecord* b) {
    if (a == nullptr || b == nullptr) return b == nullptr && a != nullptr;
    return rpEffectiveTabSequence(instance, *a) < rpEffectiveTabSequence(instance, *b);
  });
  table.tabOrderedCount = static_cast<std::int16_t>(std::count_if(
      table.tabOrder.begin(), table.tabOrder.end(),
      [&](const RPObjectRecord* o) { return o != nullptr && rpEffectiveTabSequence(instance, *o) != kNoTabStop; }));
}

}  // namespace rp
