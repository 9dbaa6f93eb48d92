// The settings of an object read by keyword, and the layout switches of its record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/api/info_record_filler.h"
#include "engine/gobs/background.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp::info {

namespace {

// Answers the address of the attribute inside `part`, so the result is valid as long as the part
// is. Null means that the keyword is not in `rows` or that the object lacks this part.
template <class Part, std::size_t N>
const AttrRef* FindIn(const std::array<AttributeRow<Part>, N>& rows, const Part* part, std::u16string_view keyword) {
  if (part == nullptr) return nullptr;
  for (const auto& row : rows) {
    if (runtime::shEqualsKeyword(row.keyword, keyword)) return &(part->*(row.slot));
  }
  return nullptr;
}

}  // namespace

// The first match wins, so a keyword in the kind's own table hides the same keyword in the tooltip
// or in an attribute group.
const AttrRef* FindSetting(RPObjectRecord& record, std::u16string_view keyword) {
  if (const GobKindTable* table = rpGobKindTable(record.kind)) {
    for (const GobRow& row : table->rows) {
      // The slot's answer is final: if it is null, the attribute groups below are not tried.
      if (row.slot != nullptr && runtime::shEqualsKeyword(row.keyword, keyword)) return row.slot(record, false);
    }
  }
  if (const AttrRef* found = FindIn(kTooltipAttributes, &record.tooltip, keyword)) return found;
  // The cast also gives null for an object without a part, so both cases end here.
  auto* kindPart = dynamic_cast<RPGobKindPart*>(record.part.get());
  if (kindPart == nullptr) return nullptr;
  const RPGobParts parts = kindPart->Parts();
  if (const AttrRef* found = FindIn(kBackgroundAttributes, parts.background, keyword)) return found;
  if (const AttrRef* found = FindIn(kEffectsAttributes, parts.effects, keyword)) return found;
  if (const AttrRef* found = FindIn(kPenAttributes, parts.pen, keyword)) return found;
  if (const AttrRef* found = FindIn(kBrushAttributes, parts.brush, keyword)) return found;
  // Two levels may be absent: the kind may have no font slot at all, or the slot may be empty,
  // which FindIn handles as a null part.
  if (parts.font != nullptr) {
    if (const AttrRef* found = FindIn(kFontAttributes, parts.font->get(), keyword)) return found;
  }
  // The display format that the kind reads outside its table.
  if (parts.format != nullptr && runtime::shEqualsKeyword(u"FORMAT", keyword)) return parts.format;
  return nullptr;
}

// A missing keyword and a stored 0 read the same.
std::int32_t NumberSetting(RPObjectRecord& record, std::u16string_view keyword) {
  if (const GobKindTable* table = rpGobKindTable(record.kind)) {
    for (const GobRow& row : table->rows) {
      if (row.number != nullptr && runtime::shEqualsKeyword(row.keyword, keyword)) return *row.number(record);
    }
  }
  return 0;
}

// `first` must be followed by the other switches as consecutive int32_t fields, seven with
// autosize and six without. Without it, slideleft moves up from the fourth place to the third.
void LayoutSwitches(const Filler& fill, int32_t* first, bool withAutosize) {
  int32_t* out = first;
  *out++ = fill.Flag(ObjectFlag::Resizeable);
  *out++ = fill.Flag(ObjectFlag::Moveable);
  if (withAutosize) *out++ = fill.Flag(ObjectFlag::HeightAutosize);
  *out++ = fill.Flag(ObjectFlag::SlideLeft);
  *out++ = fill.Flag(ObjectFlag::SlideUpAllAbove);
  *out++ = fill.Flag(ObjectFlag::SlideUpDirectlyAbove);
  *out = fill.Flag(ObjectFlag::HideSnaked);
}

int16_t ResultTypeCode(const RPAttrValue* expression) {
  const std::int16_t type = rpComputeDataType(expression);
  // Type 10 stays 10, while a type such as 7 becomes 1.
  return type == 2 || type == 5 || type == 3 || type == 10 ? type : int16_t{1};
}

}  // namespace rp::info
