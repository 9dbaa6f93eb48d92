#include "engine/core/tab_order.h"

#include <algorithm>

#include "engine/core/group_record.h"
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

void rpBuildColumnTabOrder(RPInstance& instance) {
  if (!instance.table) return;
  RPTableRecord& table = *instance.table;
  const RPObjectRecord* current =
      table.currentEntry < table.tabOrder.size() ? table.tabOrder[table.currentEntry] : nullptr;
  table.tabOrder.clear();
  // An object that can take no tab stop here loses its tab sequence: it reads as 0 and is written so.
  auto collect = [&](const RPBandRecord* band) {
    if (band == nullptr) return;
    for (const auto& record : band->objects) {
      if (record->kind != ObjectKind::Column) continue;
      table.tabOrder.push_back(record.get());
      if (record->part != nullptr && rpEffectiveTabSequence(instance, *record) == kNoTabStop) {
        std::int16_t& sequence = static_cast<RPColumnPart&>(*record->part).tabSequence;
        if (sequence >= 0) sequence = kNoTabStop;
      }
    }
  };
  collect(instance.background.get());
  for (const auto& header : instance.headers) collect(header.get());
  collect(instance.detail.get());
  collect(instance.summary.get());
  collect(instance.footer.get());
  collect(instance.foreground.get());
  for (const auto& group : instance.groups) {
    collect(group->header.get());
    collect(group->trailer.get());
  }
  rpBuildColumnTabList(instance);
  table.currentEntry = 65535;
  if (current != nullptr) {
    const auto at = std::find(table.tabOrder.begin(), table.tabOrder.end(), current);
    if (at != table.tabOrder.end()) table.currentEntry = static_cast<std::uint16_t>(at - table.tabOrder.begin());
  }
}

}  // namespace rp
