/*
 * Recolours the paint context for an object that a selection range holds in the evaluation row,
 * and otherwise returns before touching it. The computed-field painter calls this after choosing
 * its own colours, so these replace them until that painter's state scope ends.
 */
#include "engine/paint/objects/selected_cell.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/cell_range.h"
#include "engine/core/instance.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_service.h"

namespace rp {

void rpPaintSelectedCell(RPPaintService& service, const RPObjectRecord& object) {
  RPInstance& instance = service.Instance();
  if (!instance.cellSelection) return;
  const std::int32_t row = instance.evaluationRow;
  const auto holds = [&](const RPSelectionRange& range) {
    // Both row bounds are inclusive: a range over rows 2 to 4 still holds row 4.
    return row >= range.LowRow() && row <= range.HighRow() && range.Holds(&object);
  };
  if (std::ranges::none_of(*instance.cellSelection, holds)) return;
  RPPaintContext& context = service.Context();
  if (context.dc == nullptr) return;
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  constexpr std::uint32_t kBlack = 0;
  service.SetTextColour(kWhite, context);
  context.backgroundColour = kBlack;
  context.backgroundMode = 0;
  context.dc->SetBackgroundColour(platform::Colour(kBlack));
  context.dc->SetBackgroundMode(platform::BackgroundMode::Opaque);
}

}  // namespace rp
