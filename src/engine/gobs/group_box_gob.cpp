/*
 * Describes the group box kind as tables for the shared gob code, which does the parsing by them.
 * The rows name the attributes, the group lists set the order in which shared attribute groups are
 * read and written, and the kind table joins them with a factory for the part.
 */
#include "engine/gobs/group_box_gob.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/visitor.h"
#include "engine/gobs/gob_common_rows.h"

namespace rp {

namespace {

using P = RPGroupBoxPart;
using namespace gob_rows;

// Own attributes in writing order; the common ones (righttoleft among them) are written before them.
constexpr auto kKindRows = std::to_array<GobRow>({
    {.keyword = u"COLOR", .slot = &rpOwnSlot<&P::colour>},
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    kRequiredX<P>,
    kRequiredY<P>,
    kRequiredHeight<P>,
    kRequiredWidth<P>,
    {.keyword = u"TEXT", .slot = &rpOwnSlot<&P::text>, .valueKind = 37},
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    kAccessibleRole<P>,
    kRightToLeft,
});
// The placement rows come after the kind's own, and the names are taken from the joined table, so
// both sets are covered.
constexpr auto kRows = rpJoinRows(kKindRows, kPlacementRows);
constexpr auto kNames = rpGobNames<22>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                         AttributeGroup::Font};
// The exact reverse of the reading order, so a change to one list does not carry over to the
// other.
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Font, AttributeGroup::Tooltip, AttributeGroup::Effects,
                                          AttributeGroup::Background};
// Effects is read and written but left out of this list.
constexpr AttributeGroup kListed[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Font};

}  // namespace

const GobKindTable kGroupBoxKind = {
    .kind = ObjectKind::GroupBox,
    .clause = u"groupbox",
    .rows = kRows,
    .names = kNames,
    .readOrder = kReadOrder,
    .writeOrder = kWriteOrder,
    .listedGroups = kListed,
    .recordSize = 232,
    .borderWidens = false,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<RPGroupBoxPart>(); },
    .bordersInLayout = false,
};

bool RPGroupBoxGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitGroupBox(*this);
}

// Unlike the graph's parser, this one sets no instance state after a successful read.
int rpParseGroupBoxClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kGroupBoxKind);
}

}  // namespace rp
