/*
 * Describes three filled shapes to the shared gob code as data: attribute rows, a name table over
 * them and a kind table that joins the two. The clause parsers and the gob classes take the same
 * kind table, so reading a clause and handling the finished object follow one description.
 * Rectangle and ellipse share their rows, while the rounded rectangle adds its two corner sizes.
 * The only behaviour written out here is the visitor dispatch.
 */
#include "engine/gobs/shape_gob.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/visitor.h"
#include "engine/gobs/gob_common_rows.h"

namespace rp {

namespace {

using P = RPShapePart;
using namespace gob_rows;

// Own attributes in writing order.
constexpr auto kRows = rpJoinRows(
    std::to_array<GobRow>({kRequiredX<P>, kRequiredY<P>, kRequiredHeight<P>, kRequiredWidth<P>}), kPlacementRows);
constexpr auto kRoundKindRows = std::to_array<GobRow>({
    kRequiredX<P>,
    kRequiredY<P>,
    kRequiredHeight<P>,
    kRequiredWidth<P>,
    {.keyword = u"ELLIPSEHEIGHT", .slot = &rpOwnSlot<&P::ellipseHeight>, .unit = UnitKind::Vertical},
    {.keyword = u"ELLIPSEWIDTH", .slot = &rpOwnSlot<&P::ellipseWidth>, .unit = UnitKind::Horizontal},
});
constexpr auto kRoundRows = rpJoinRows(kRoundKindRows, kPlacementRows);
constexpr auto kNames = rpGobNames<15>(kRows);
// The count is two above that of kNames, for the two corner rows.
constexpr auto kRoundNames = rpGobNames<17>(kRoundRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Brush,
                                         AttributeGroup::Pen};
// The exact reverse of the read order.
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Pen, AttributeGroup::Brush, AttributeGroup::Tooltip,
                                          AttributeGroup::Background};

// One part type serves the three kinds; in a rectangle or an ellipse the corner slots stay unset,
// since no row of theirs leads to them.
std::unique_ptr<RPGobKindPart> MakePart() {
  return std::make_unique<RPShapePart>();
}

// The spans point into the constexpr tables above, whose static storage keeps them valid as long
// as the kind table.
constexpr GobKindTable ShapeKind(ObjectKind kind, std::u16string_view clause, std::span<const GobRow> rows,
                                 std::span<const RPKeywordEntry> names, std::int32_t recordSize) {
  return {.kind = kind,
          .clause = clause,
          .rows = rows,
          .names = names,
          .readOrder = kReadOrder,
          .writeOrder = kWriteOrder,
          .listedGroups = kReadOrder,
          .recordSize = recordSize,
          .borderWidens = false,
          .keepLoneLinkTarget = false,
          .makePart = &MakePart};
}

}  // namespace

const GobKindTable kRectangleKind = ShapeKind(ObjectKind::Rectangle, u"rectangle", kRows, kNames, 228);
const GobKindTable kRoundRectangleKind =
    ShapeKind(ObjectKind::RoundRectangle, u"roundrectangle", kRoundRows, kRoundNames, 236);
const GobKindTable kEllipseKind = ShapeKind(ObjectKind::Ellipse, u"ellipse", kRows, kNames, 228);

bool RPRectGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitRect(*this);
}
bool RPRoundRectGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitRoundRect(*this);
}
bool RPEllipseGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitEllipse(*this);
}

int rpParseRectClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kRectangleKind);
}
int rpParseRoundRectClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kRoundRectangleKind);
}
int rpParseEllipseClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kEllipseKind);
}

}  // namespace rp
