/*
 * Supplies the constant table rows that the column and the computed field put into their kind
 * tables, as variable templates over the part type P where the slot lies in that part. Each row
 * joins a keyword to the place of its value, either through rpOwnSlot and a member pointer or by
 * passing a row of gob_rows through rpUnwritten. The geometry mark is what RPGob searches for when
 * it needs a position or size, so the keyword alone is not enough.
 */
#pragma once
// The attribute rows that the two value-showing kinds, the column and the computed field, share. Both write their
// clauses themselves, so the base writes none of these rows; their position and size are not required.

#include "engine/gobs/gob.h"

namespace rp::field_rows {

using gob_rows::rpUnwritten;

template <class P>
inline constexpr GobRow kColour{.keyword = u"COLOR", .slot = &rpOwnSlot<&P::colour>, .written = false};
// RPGob::GeometrySlot finds the left edge by this geometry mark, and a modify of the row measures
// the object's right edge again.
template <class P>
inline constexpr GobRow kX{.keyword = u"X",
                           .slot = &rpOwnSlot<&P::x>,
                           .unit = UnitKind::Horizontal,
                           .written = false,
                           .geometry = GobGeometry::X};
template <class P>
inline constexpr GobRow kY{.keyword = u"Y",
                           .slot = &rpOwnSlot<&P::y>,
                           .unit = UnitKind::Vertical,
                           .written = false,
                           .geometry = GobGeometry::Y};
template <class P>
inline constexpr GobRow kHeight{.keyword = u"HEIGHT",
                                .slot = &rpOwnSlot<&P::height>,
                                .unit = UnitKind::Vertical,
                                .written = false,
                                .geometry = GobGeometry::Height};
// Together with X this gives the right edge; in a report with a grid layout, a new width also has
// the columns arranged again.
template <class P>
inline constexpr GobRow kWidth{.keyword = u"WIDTH",
                               .slot = &rpOwnSlot<&P::width>,
                               .unit = UnitKind::Horizontal,
                               .written = false,
                               .geometry = GobGeometry::Width};
template <class P>
inline constexpr GobRow kAlignment{.keyword = u"ALIGNMENT", .slot = &rpOwnSlot<&P::alignment>, .written = false};
// The border counts in the right edge too, so changing it measures the extent again just as X and
// WIDTH do.
template <class P>
inline constexpr GobRow kBorder{
    .keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .written = false, .geometry = GobGeometry::Border};
// No part type is needed here: RPGob reaches the link arguments through PartsOf, not through a
// slot.
inline constexpr GobRow kHtmlLinkArgs = rpUnwritten(gob_rows::kHtmlLinkArgs);
template <class P>
inline constexpr GobRow kValueIsHtml = rpUnwritten(gob_rows::kValueIsHtml<P>);
template <class P>
inline constexpr GobRow kAppendedHtml = rpUnwritten(gob_rows::kAppendedHtml<P>);
template <class P>
inline constexpr GobRow kAccessibleDescription = rpUnwritten(gob_rows::kAccessibleDescription<P>);
template <class P>
inline constexpr GobRow kAccessibleName = rpUnwritten(gob_rows::kAccessibleName<P>);
template <class P>
inline constexpr GobRow kAccessibleRole = rpUnwritten(gob_rows::kAccessibleRole<P>);

}  // namespace rp::field_rows
