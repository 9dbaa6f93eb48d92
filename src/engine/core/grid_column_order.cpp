#include "engine/core/grid_column_order.h"

#include "engine/core/layout_hooks.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

std::optional<std::vector<const RPObjectRecord*>> rpGridLeadingObjects(const RPInstance& instance) {
  if (rpLayoutHooks().gridLeadingObjects == nullptr) return std::nullopt;
  return rpLayoutHooks().gridLeadingObjects(instance);
}

std::vector<RPObjectRecord*> rpGridColumnCompanions(const RPInstance& instance, const RPObjectRecord* leading) {
  if (rpLayoutHooks().gridColumnCompanions == nullptr) return {};
  return rpLayoutHooks().gridColumnCompanions(instance, leading);
}

std::optional<std::vector<int>> rpGridColumnOrder(const RPInstance& instance) {
  const std::optional<std::vector<const RPObjectRecord*>> leading = rpGridLeadingObjects(instance);
  if (!leading) return std::nullopt;
  std::vector<int> order;
  for (const RPObjectRecord* object : *leading) {
    if (object != nullptr && object->kind == ObjectKind::Column && object->part != nullptr) {
      order.push_back(static_cast<const RPColumnPart&>(*object->part).column);
    }
  }
  return order;
}

}  // namespace rp
