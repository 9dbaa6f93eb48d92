#include "engine/gobs/attribute_slots.h"

#include "engine/gobs/attribute_table.h"
#include "engine/gobs/background.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/tooltip.h"

namespace rp {

namespace {

template <class Part, std::size_t N>
void VisitGroup(Part* part, const std::array<AttributeRow<Part>, N>& rows,
                const std::function<void(AttrRef& slot)>& visit) {
  if (part == nullptr) return;
  for (const AttributeRow<Part>& row : rows) visit(part->*(row.slot));
}

}  // namespace

void rpForEachAttributeSlot(RPObjectRecord& record, const std::function<void(AttrRef& slot)>& visit) {
  if (const GobKindTable* table = rpGobKindTable(record.kind); table != nullptr && record.part != nullptr) {
    for (const GobRow& row : table->rows) {
      if (row.read != GobRead::Value || row.slot == nullptr) continue;
      if (AttrRef* slot = row.slot(record, false); slot != nullptr) visit(*slot);
    }
  }
  VisitGroup(&record.tooltip, kTooltipAttributes, visit);
  auto* kindPart = dynamic_cast<RPGobKindPart*>(record.part.get());
  if (kindPart == nullptr) return;
  const RPGobParts parts = kindPart->Parts();
  VisitGroup(parts.background, kBackgroundAttributes, visit);
  VisitGroup(parts.effects, kEffectsAttributes, visit);
  VisitGroup(parts.font != nullptr ? parts.font->get() : nullptr, kFontAttributes, visit);
  VisitGroup(parts.pen, kPenAttributes, visit);
  VisitGroup(parts.brush, kBrushAttributes, visit);
  if (parts.format != nullptr) visit(*parts.format);
  if (parts.htmlLink != nullptr && *parts.htmlLink) {
    for (auto& [name, value] : (*parts.htmlLink)->pairs) visit(value);
  }
}

}  // namespace rp
