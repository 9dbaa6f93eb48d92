/*
 * Answers whether a cell is selected and removes ending objects from the selection, comparing
 * objects by address.
 */
#include "engine/core/cell_range.h"

#include <algorithm>

#include "engine/core/instance.h"

namespace rp {

bool RPSelectionRange::Holds(const RPObjectRecord* object) const {
  return objects && std::find(objects->begin(), objects->end(), object) != objects->end();
}

bool rpCellInSelection(const RPInstance& instance, const RPObjectRecord& object, std::int32_t row) {
  if (!instance.cellSelection) return false;
  for (const RPSelectionRange& range : *instance.cellSelection) {
    // Both end rows count: a range dragged from row 5 up to row 2 holds rows 2 to 5.
    if (row >= range.LowRow() && row <= range.HighRow() && range.Holds(&object)) return true;
  }
  return false;
}

void rpForgetSelectedObject(RPInstance& instance, const RPObjectRecord& object) {
  if (!instance.cellSelection) return;
  for (RPSelectionRange& range : *instance.cellSelection) {
    // The ranges hold plain pointers, so this has to run before the object's memory is released.
    if (range.objects) std::erase(*range.objects, &object);
  }
}

}  // namespace rp
