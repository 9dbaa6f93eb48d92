/*
 * Runs the shared attribute modify and tells the presentation when a tooltip value has changed.
 */
#include "engine/gobs/tooltip.h"

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"

namespace rp {

RPAnswer RPTooltip::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const int row = rpAttributeRowOf(rows_, attribute);
  // Taken before the base modify replaces the slot.
  const AttrRef old = row >= 0 && part_ != nullptr ? part_->*(rows_[row].slot) : nullptr;
  const RPAnswer done = RPAttributeObject::Modify(context, attribute);
  if (done == RPAnswer::Done) {
    const AttrRef& now = part_->*(rows_[row].slot);
    // Only equal, non-empty sources count as unchanged; two empty ones count as a change.
    changed_ = !(old && now && !old->source.empty() && old->source == now->source);
    if (changed_ && context.instance != nullptr && context.instance->presentation) {
      context.instance->presentation->ControlObjectChanged(*owner_);
    }
  }
  return done;
}

}  // namespace rp
