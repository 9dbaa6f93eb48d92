/*
 * Describes the line clause and derives a position and size from the line's two ends. The part
 * stores just the ends; the geometry getters work out left, top, width and height from their
 * constant values on each call, so nothing has to be kept in step when an end changes. The ends
 * may come in either order.
 */
#include "engine/gobs/line_gob.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/clause_parsers.h"
#include "engine/core/visitor.h"
#include "engine/gobs/gob_common_rows.h"

namespace rp {

namespace {

using P = RPLinePart;
using namespace gob_rows;

// Own attributes in writing order.
constexpr auto kKindRows = std::to_array<GobRow>({
    {.keyword = u"X1",
     .slot = &rpOwnSlot<&P::x1>,
     .unit = UnitKind::Horizontal,
     .required = true,
     .geometry = GobGeometry::EndX},
    {.keyword = u"Y1",
     .slot = &rpOwnSlot<&P::y1>,
     .unit = UnitKind::Vertical,
     .required = true,
     .geometry = GobGeometry::EndY},
    {.keyword = u"X2",
     .slot = &rpOwnSlot<&P::x2>,
     .unit = UnitKind::Horizontal,
     .required = true,
     .geometry = GobGeometry::EndX},
    {.keyword = u"Y2",
     .slot = &rpOwnSlot<&P::y2>,
     .unit = UnitKind::Vertical,
     .required = true,
     .geometry = GobGeometry::EndY},
});
constexpr auto kRows = rpJoinRows(kKindRows, kPlacementRows);
constexpr auto kNames = rpGobNames<15>(kRows);
// One order serves reading, writing and listing: background, tooltip, then pen.
constexpr AttributeGroup kOrder[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Pen};

// Gives null for a gob without a record, which the getters below turn into 0.
const RPLinePart* PartOf(const RPGob& gob) {
  return gob.Record() != nullptr ? &gob.Record()->KindPart<RPLinePart>() : nullptr;
}

// The distance between two ends plus 1, clamped to the 32-bit range.
std::int32_t Span(const AttrRef& first, const AttrRef& second) {
  // The subtraction is done in 64 bits because two 32-bit ends can lie further apart than 32 bits
  // hold. Ends 10 and 50 give 41 in either order, and equal ends give 1.
  return rpSaturate32(std::llabs(std::int64_t{rpAttrConstant(first)} - rpAttrConstant(second)) + 1);
}

}  // namespace

const GobKindTable kLineKind = {
    .kind = ObjectKind::Line,
    .clause = u"line",
    .rows = kRows,
    .names = kNames,
    .readOrder = kOrder,
    .writeOrder = kOrder,
    .listedGroups = kOrder,
    .recordSize = 212,
    .borderWidens = false,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<RPLinePart>(); },
};

bool RPLineGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitLine(*this);
}

// With x1 = 50 and x2 = 10 the left edge is 10. The instance is not used, as only constant values
// count.
std::int32_t RPLineGob::GetX(RPInstance& /*instance*/) {
  const RPLinePart* part = PartOf(*this);
  return part ? std::min(rpAttrConstant(part->x1), rpAttrConstant(part->x2)) : 0;
}
std::int32_t RPLineGob::GetY(RPInstance& /*instance*/) {
  const RPLinePart* part = PartOf(*this);
  return part ? std::min(rpAttrConstant(part->y1), rpAttrConstant(part->y2)) : 0;
}
std::int32_t RPLineGob::GetWidth(RPInstance& /*instance*/) {
  const RPLinePart* part = PartOf(*this);
  return part ? Span(part->x1, part->x2) : 0;
}
// A horizontal line, with y1 equal to y2, has height 1 and not 0.
std::int32_t RPLineGob::GetHeight(RPInstance& /*instance*/) {
  const RPLinePart* part = PartOf(*this);
  return part ? Span(part->y1, part->y2) : 0;
}
// A line from (10, 20) to (50, 80) fills out with 10, 20, 50, 60 and returns 60: the third value
// is an edge, the fourth a distance. The 1 is taken off only when there is a part, so a gob
// without a record gives four zeros and not -1.
std::int32_t RPLineGob::GetRect(RPInstance& instance, std::int32_t out[4]) {
  const RPLinePart* part = PartOf(*this);
  out[0] = GetX(instance);
  out[1] = GetY(instance);
  out[2] = part ? std::max(rpAttrConstant(part->x1), rpAttrConstant(part->x2)) : 0;
  out[3] = GetHeight(instance) - (part ? 1 : 0);
  return out[3];
}

int rpParseLineClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kLineKind);
}

}  // namespace rp
