/*
 * Describes the text object to the shared gob code: its attribute rows, the order of its attribute
 * groups and the kind table that the clause parser and the gob class both use. Parsing goes
 * straight to rpParseGobClause with that table, and the class itself adds only the visitor
 * dispatch.
 */
#include "engine/gobs/text_gob.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/visitor.h"
#include "engine/gobs/gob_common_rows.h"

namespace rp {

namespace {

using P = RPTextPart;
using O = RPObjectGenerationOption;
using namespace gob_rows;

// Own attributes in writing order; the common ones are written before them.
constexpr auto kKindRows = std::to_array<GobRow>({
    {.keyword = u"COLOR", .slot = &rpOwnSlot<&P::colour>, .passesToDisplay = true, .generation = O::Colour},
    {.keyword = u"ALIGNMENT", .slot = &rpOwnSlot<&P::alignment>, .passesToDisplay = true, .generation = O::Alignment},
    {.keyword = u"BORDER",
     .slot = &rpOwnSlot<&P::border>,
     .geometry = GobGeometry::Border,
     .passesToDisplay = true,
     .generation = O::Border},
    kRequiredX<P>,
    kRequiredY<P>,
    kRequiredHeight<P>,
    kRequiredWidth<P>,
    {.keyword = u"TEXT", .slot = &rpOwnSlot<&P::text>, .valueKind = 37, .required = true, .refreshWhenAutosized = true},
    kHtmlLinkArgs,
    kValueIsHtml<P>,
    kAppendedHtml<P>,
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    kAccessibleRole<P>,
    {.keyword = u"ACCENT",
     .slot = &rpOwnSlot<&P::border>,
     .listed = false,
     .written = false,
     .geometry = GobGeometry::Border,
     .passesToDisplay = true},
    kHtmlLink,
    kHtmlLinkTarget,
});
// Among the rows joined here, ACCENT fills the same slot as BORDER. It is neither listed nor
// written, so a value given as accent is written back as the border.
constexpr auto kRows = rpJoinRows(kKindRows, kPlacementRows, std::to_array<GobRow>({kHeightAutosize}));
constexpr auto kNames = rpGobNames<28>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                         AttributeGroup::Font};
// The exact reverse of the read order.
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Font, AttributeGroup::Tooltip, AttributeGroup::Effects,
                                          AttributeGroup::Background};
// Effects are read and written but left out of the listed groups.
constexpr AttributeGroup kListed[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Font};

}  // namespace

// Unlike the filled shapes, a text sets borderWidens. The factory must make an RPTextPart, because
// the slots in the rows point to members of that type.
const GobKindTable kTextKind = {
    .kind = ObjectKind::Text,
    .clause = u"text",
    .rows = kRows,
    .names = kNames,
    .readOrder = kReadOrder,
    .writeOrder = kWriteOrder,
    .listedGroups = kListed,
    .recordSize = 244,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<RPTextPart>(); },
};

bool RPTextGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitText(*this);
}

int rpParseTextClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kTextKind);
}

}  // namespace rp
