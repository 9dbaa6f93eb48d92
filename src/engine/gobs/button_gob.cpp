/*
 * Describes the button to the shared object machinery through tables, and writes a button back as
 * syntax text. The rows tie each keyword to a slot or number in the button's part, and kButtonKind
 * gathers them with the group orders and the function that makes a new part. Parsing hands that
 * table to the common clause parser, so the button has no reading loop of its own. Writing does
 * not walk the rows: WriteSyntax keeps its own list of keywords, so an attribute added to the rows
 * is not written until it is added there too.
 */
#include "engine/gobs/button_gob.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/syntax_output.h"
#include "engine/core/visitor.h"

namespace rp {

namespace {

using P = RPButtonPart;
using namespace gob_rows;

// The slot is an AttrRef, which can carry an expression as well as a constant. The value kind
// stays at the default of GobRow; rows that need another, such as TEXT, are spelled out in the
// table.
constexpr GobRow Numeric(std::u16string_view keyword, AttrRef* (*slot)(RPObjectRecord&, bool)) {
  return {.keyword = keyword, .slot = slot};
}
// The value lives in a plain integer of the part, not in an AttrRef, so there is no place to keep
// an expression for it.
constexpr GobRow Flag(std::u16string_view keyword, std::int32_t* (*number)(RPObjectRecord&)) {
  return {.keyword = keyword, .read = GobRead::YesNoOption, .number = number, .digitAnswer = true};
}

// The rows stand in alphabetical order of their keywords. The size is explicit: one row too many
// does not compile, but one too few leaves an empty row at the end. Rows wrapped in
// rpReleasingPicture are those whose change makes the loaded picture out of date; a new attribute
// that affects the picture needs the same wrapping.
constexpr std::array<GobRow, 32> kRows = {{
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    kAccessibleRole<P>,
    Numeric(u"ACTION", &rpOwnSlot<&P::action>),
    kAttributes,
    kBand,
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    rpReleasingPicture(Numeric(u"COLOR", &rpOwnSlot<&P::colour>)),
    Flag(u"DEFAULTPICTURE", &rpOwnNumber<&P::defaultPicture>),
    Flag(u"ENABLED", &rpOwnNumber<&P::enabled>),
    rpReleasingPicture({.keyword = u"FILENAME", .slot = &rpOwnSlot<&P::fileName>, .valueKind = 37}),
    rpReleasingPicture(kRequiredHeight<P>),
    kHideSnaked,
    Numeric(u"HTEXTALIGN", &rpOwnSlot<&P::hTextAlign>),
    kMoveable,
    kName,
    rpReleasingPicture(Numeric(u"PAGE", &rpOwnSlot<&P::page>)),
    kPointer,
    kResizeable,
    rpReleasingPicture(Numeric(u"ROTATION", &rpOwnSlot<&P::rotation>)),
    kSlideLeft,
    kSlideUp,
    Flag(u"SUPPRESSEVENTPROCESSING", &rpOwnNumber<&P::suppressEvents>),
    kTag,
    {.keyword = u"TEXT", .slot = &rpOwnSlot<&P::text>, .valueKind = 37},
    rpReleasingPicture(Numeric(u"TRANSPARENTCOLOR", &rpOwnSlot<&P::transparentColour>)),
    kType,
    kVisible,
    Numeric(u"VTEXTALIGN", &rpOwnSlot<&P::vTextAlign>),
    rpReleasingPicture(kRequiredWidth<P>),
    kRequiredX<P>,
    kRequiredY<P>,
}};
// The count is written by hand and is one less than the number of rows, so check it whenever a row
// is added or removed.
constexpr auto kNames = rpGobNames<31>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                         AttributeGroup::Font};
// The exact reverse of kReadOrder; WriteSyntax also loops over it directly.
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Font, AttributeGroup::Tooltip, AttributeGroup::Effects,
                                          AttributeGroup::Background};

}  // namespace

// A new part starts from the defaults in RPButtonPart, so a clause that omits enabled gives an
// enabled button. The list of groups reuses the reading order.
const GobKindTable kButtonKind = {
    .kind = ObjectKind::Button,
    .clause = u"button",
    .rows = kRows,
    .names = kNames,
    .readOrder = kReadOrder,
    .writeOrder = kWriteOrder,
    .listedGroups = kReadOrder,
    .recordSize = 268,
    .borderWidens = false,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<P>(); },
    .bordersInLayout = false,
};

int rpParseButtonClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kButtonKind);
}

bool RPButtonGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitButton(*this);
}

void RPButtonGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  // Without a record nothing is written, not even the opening "button(".
  if (record == nullptr) {
    return;
  }
  const P& part = record->KindPart<P>();
  output.AppendAscii("button(");
  WriteCommonSyntax(output, *record);
  for (AttributeGroup group : kWriteOrder) {
    // A group for which there is no attribute object is skipped.
    if (RPObject* object = AttributeObject(group)) {
      object->WriteSyntax(output);
    }
  }
  // The border, transparent colour, rotation and page follow the text, so that a written button keeps them.
  const std::pair<std::u16string_view, const AttrRef*> values[] = {{u"filename", &part.fileName},
                                                                   {u"action", &part.action},
                                                                   {u"vtextalign", &part.vTextAlign},
                                                                   {u"htextalign", &part.hTextAlign},
                                                                   {u"x", &part.x},
                                                                   {u"y", &part.y},
                                                                   {u"height", &part.height},
                                                                   {u"width", &part.width},
                                                                   {u"color", &part.colour},
                                                                   {u"text", &part.text},
                                                                   {u"border", &part.border},
                                                                   {u"transparentcolor", &part.transparentColour},
                                                                   {u"rotation", &part.rotation},
                                                                   {u"page", &part.page}};
  // The array holds pointers to the part's own slots, and its order is the order of the output.
  for (const auto& [name, value] : values) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  // Written for both values, with a space on each side to part it from its neighbours.
  output.AppendAscii(part.defaultPicture != 0 ? " defaultpicture=yes " : " defaultpicture=no ");
  rpWriteYesNoItem(output, u"suppresseventprocessing", part.suppressEvents != 0);
  rpWriteYesNoItem(output, u"enabled", part.enabled != 0);
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

}  // namespace rp
