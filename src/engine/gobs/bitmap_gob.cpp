#include "engine/gobs/bitmap_gob.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/visitor.h"
#include "engine/gobs/gob_common_rows.h"

namespace rp {

namespace {

using P = RPBitmapPart;
using namespace gob_rows;

// Own attributes in writing order. Rotation and page are written too, so that a written definition keeps them. A
// change of what the picture is loaded from or for loads it again.
constexpr auto kKindRows = std::to_array<GobRow>({
    rpReleasingPicture({.keyword = u"FILENAME", .slot = &rpOwnSlot<&P::filename>, .valueKind = 37}),
    kRequiredX<P>,
    kRequiredY<P>,
    rpReleasingPicture(kRequiredHeight<P>),
    rpReleasingPicture(kRequiredWidth<P>),
    rpReleasingPicture({.keyword = u"STRETCH", .slot = &rpOwnSlot<&P::stretch>, .listed = false}),
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    rpReleasingPicture(
        {.keyword = u"TRANSPARENTCOLOR", .slot = &rpOwnSlot<&P::transparentColour>, .clearWhenUnreadable = true}),
    {.keyword = u"INVERT", .slot = &rpOwnSlot<&P::invert>},
    rpReleasingPicture({.keyword = u"ROTATION", .slot = &rpOwnSlot<&P::rotation>}),
    rpReleasingPicture({.keyword = u"PAGE", .slot = &rpOwnSlot<&P::page>}),
    kHtmlLinkArgs,
    kAppendedHtml<P>,
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    kAccessibleRole<P>,
    kHtmlLink,
    kHtmlLinkTarget,
});
constexpr auto kRows = rpJoinRows(kKindRows, kPlacementRows);
constexpr auto kNames = rpGobNames<28>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Tooltip, AttributeGroup::Effects};
constexpr AttributeGroup kListed[] = {AttributeGroup::Tooltip};

}  // namespace

const GobKindTable kBitmapKind = {
    .kind = ObjectKind::Bitmap,
    .clause = u"bitmap",
    .rows = kRows,
    .names = kNames,
    .readOrder = kReadOrder,
    .writeOrder = kReadOrder,
    .listedGroups = kListed,
    .recordSize = 164,
    .borderWidens = true,
    .keepLoneLinkTarget = true,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<RPBitmapPart>(); },
};

bool RPBitmapGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitBitmap(*this);
}

int rpParseBitmapClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kBitmapKind);
}

}  // namespace rp
