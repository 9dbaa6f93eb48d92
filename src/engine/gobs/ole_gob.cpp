/*
 * Describes the ole clause and looks after the server objects that a record's part holds at run
 * time. Parsing fills the part through the row table, and FinishClause derives the state bits from
 * the numbers read and marks the instance as having OLE objects. That mark decides whether
 * rpOleRefreshObjects walks the bands to release the servers or to flag their rows for refresh.
 * Modify lets the base class store a value, then carries it on to the live servers or the
 * aggregates bound to the target.
 */
#include "engine/gobs/ole_gob.h"

#include <array>

#include "engine/core/band_walk.h"
#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/visitor.h"
#include "engine/gobs/tooltip.h"
#include "platform/embed/container.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using P = RPOlePart;
using namespace gob_rows;

// The limit is -1 unless one is passed; RANGE is the option here that passes none.
constexpr GobRow Option(std::u16string_view keyword, std::int32_t* (*number)(RPObjectRecord&),
                        std::int32_t limit = -1) {
  return {.keyword = keyword, .read = GobRead::Option, .number = number, .limit = limit};
}

constexpr std::array<GobRow, 31> kRows = {{
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    {.keyword = u"ACCESSIBLEROLE", .read = GobRead::Option, .number = &rpOwnNumber<&P::accessibleRole>},
    {.keyword = u"ACTIVATION",
     .read = GobRead::Option,
     .listed = false,
     .number = &rpOwnNumber<&P::activation>,
     .limit = 1},
    kAttributes,
    kBand,
    {.keyword = u"BINARYINDEX", .read = GobRead::Option, .number = &rpOwnNumber<&P::binaryIndex>, .fixed = true},
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    {.keyword = u"CLIENTNAME", .read = GobRead::Text, .text = &rpOwnText<&P::clientName>},
    Option(u"CONTENTSALLOWED", &rpOwnNumber<&P::contentsAllowed>, 2),
    Option(u"DISPLAYTYPE", &rpOwnNumber<&P::displayType>, 1),
    {.keyword = u"GROUPBY", .slot = &rpOwnSlot<&P::groupBy>, .valueKind = 182},
    kRequiredHeight<P>,
    kHideSnakedTracked,
    // Written back for a drag target; accepted so that the written definition compiles again.
    {.keyword = u"ISDRAGTARGET",
     .read = GobRead::YesNoOption,
     .listed = false,
     .number = &rpOwnNumber<&P::dragTarget>,
     .fixed = true,
     .answers = false},
    Option(u"LINKUPDATEOPTIONS", &rpOwnNumber<&P::linkUpdateOptions>, 1),
    kMoveable,
    kName,
    kPointer,
    Option(u"RANGE", &rpOwnNumber<&P::range>),
    kResizeable,
    {.keyword = u"SIZETODISPLAY",
     .read = GobRead::FlagNumber,
     .flag = ObjectFlag::SizeToDisplay,
     .written = false,
     .tracksPointerWhenSet = true},
    kSlideLeft,
    kSlideUp,
    kTag,
    {.keyword = u"TARGET", .slot = &rpOwnSlot<&P::target>, .valueKind = 182},
    // The object type is read from the clause; describe answers "ole".
    {.keyword = u"TYPE", .read = GobRead::Option, .number = &rpOwnNumber<&P::type>, .fixed = true},
    kVisible,
    kRequiredWidth<P>,
    kRequiredX<P>,
    kRequiredY<P>,
}};
// Three names fewer than the 31 rows, as some rows, ACTIVATION and ISDRAGTARGET among them, are
// marked not listed. Check this count when a row is added.
constexpr auto kNames = rpGobNames<28>(kRows);
constexpr AttributeGroup kOrder[] = {AttributeGroup::Tooltip};

// Puts the part into its run-time form after the rows are read; it has no failing case.
int FinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& /*band*/) {
  P& part = record.KindPart<P>();
  // Range and type keep only their low 16 bits, read as signed: 65541 becomes 5 and 40000 becomes
  // -25536. Modify repeats this for RANGE, so both ways in leave the same kind of value.
  part.range = static_cast<std::int16_t>(part.range);
  part.type = static_cast<std::int16_t>(part.type);
  // Starts from an empty state, so the two bits below depend on this clause's numbers alone.
  part.state = {};
  if (part.binaryIndex != 0) {
    part.state.Set(OleState::HasStoredData);
  }
  if (part.dragTarget != 0) {
    part.state.Set(OleState::DragTarget);
  }
  // Without this bit rpOleRefreshObjects returns before it looks at any band.
  context.instance->state2.Set(State2::HasOleObjects);
  return 0;
}

}  // namespace

const GobKindTable kOleKind = {
    .kind = ObjectKind::Ole,
    .clause = u"ole",
    .rows = kRows,
    .names = kNames,
    .readOrder = kOrder,
    .writeOrder = kOrder,
    .listedGroups = kOrder,
    .recordSize = 216,
    .borderWidens = false,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<P>(); },
    .finishClause = &FinishClause,
};

int rpParseOleClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kOleKind);
}

// With release false the servers stay and the part is only marked; with true each container is
// dropped and the list emptied. An empty list is fine, so a second release does nothing.
void rpOleGobReleaseOrMark(RPOlePart& part, bool release) {
  if (!release) {
    part.state.Set(OleState::RefreshRows);
    return;
  }
  for (RPOleServerEntry& entry : part.servers) {
    // The bit is set while the container goes, so code that runs during the teardown can tell from
    // the part's state. Clearing the vector alone would drop the containers without it.
    part.state.Set(OleState::Releasing);
    entry.container.reset();
    entry.handle = 0;
    part.state.Clear(OleState::Releasing);
  }
  part.servers.clear();
}

// The kind and part are tested first because KindPart casts without a run-time check when asserts
// are off. Other kinds pass through untouched, so the caller can hand over every object of a band.
void rpOleRefreshObject(RPObjectRecord& record, bool release) {
  if (record.kind == ObjectKind::Ole && record.part) rpOleGobReleaseOrMark(record.KindPart<P>(), release);
}

void rpOleRefreshObjects(RPInstance& instance, bool release) {
  // The rows moved or went: the ink window over one of them comes down until the pointer places it again.
  if (instance.presentation) instance.presentation->InkPicRefreshAll();
  // Comes after the ink refresh on purpose: an instance with ink pictures but no OLE objects still
  // needs that step.
  if (!instance.state2.Has(State2::HasOleObjects)) return;
  rpForEachBandRecord(instance, [&](RPBandRecord& band) {
    for (const auto& object : band.objects) {
      if (object) rpOleRefreshObject(*object, release);
    }
  });
  // After a release later calls stop at the test above, until the bit is set again as FinishClause
  // does.
  if (release) instance.state2.Clear(State2::HasOleObjects);
}

bool RPOleGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitOle(*this);
}

// TYPE is answered here because its row holds the clause's object type number, which the base
// class would otherwise work from. Without a record the base class answers this too.
RPAnswer RPOleGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  if (Record() != nullptr && runtime::shCompareKeyword(attribute, u"TYPE") == 0) {
    rpSyntaxWriteText(output, u"ole");
    return RPAnswer::Done;
  }
  return RPGob::Describe(output, attribute);
}

// Each follow-up step needs the base answer Done, which means the new value is already in the
// part. Keywords exclude one another, so at most one of the steps runs.
RPAnswer RPOleGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const RPAnswer result = RPGob::Modify(context, attribute);
  if (result == RPAnswer::Done && runtime::shCompareKeyword(attribute, u"RANGE") == 0) {
    P& part = Record()->KindPart<P>();
    // The base class stores the full number; 70000 becomes 4464 here, as it would when read from a
    // clause.
    part.range = static_cast<std::int16_t>(part.range);
  }
  if (result == RPAnswer::Done && runtime::shCompareKeyword(attribute, u"CLIENTNAME") == 0) {
    // A server object already made shows the new name.
    P& part = Record()->KindPart<P>();
    for (RPOleServerEntry& entry : part.servers) {
      // Only the name given to the container is cut to kOleNameLength; the part keeps the whole
      // text, and WriteSyntax writes it. Entries without a container are passed over.
      if (entry.container != nullptr) entry.container->SetClientName(part.clientName.substr(0, kOleNameLength));
    }
  }
  // The instance is tested before the binding call that dereferences it. The recompute is only
  // requested in context.after, and only if the binding reports true.
  if (result == RPAnswer::Done && runtime::shCompareKeyword(attribute, u"TARGET") == 0 && context.instance != nullptr &&
      rpBindOleTargetAggregates(*context.instance, *Record())) {
    context.after.recomputeAggregates = true;
  }
  return result;
}

// Binds the aggregates of the target list and keeps their bounds in firstAggregate and
// endAggregate. A record of another kind, or one without a part, gives false and stays as it was.
bool rpBindOleTargetAggregates(RPInstance& instance, RPObjectRecord& record) {
  if (record.kind != ObjectKind::Ole || !record.part) return false;
  P& part = record.KindPart<P>();
  return rpBindListAggregates(instance, part.target, part.firstAggregate, part.endAggregate);
}

void RPOleGob::Destroy(RPModifyContext& context) {
  if (RPObjectRecord* record = Record()) {
    // The servers live in the record's part, so they are released before the base class destroys
    // the object.
    rpOleGobReleaseOrMark(record->KindPart<P>(), true);
  }
  RPGob::Destroy(context);
}

void RPOleGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  const P& part = record->KindPart<P>();
  output.AppendAscii("ole(");
  WriteCommonSyntax(output, *record);
  Tooltip()->WriteSyntax(output);
  const std::pair<std::u16string_view, const AttrRef*> values[] = {
      {u"x", &part.x},          {u"y", &part.y},           {u"height", &part.height},
      {u"width", &part.width},  {u"border", &part.border}, {u"groupby", &part.groupBy},
      {u"target", &part.target}};
  // These are attribute values and go out quoted; the options further down are plain numbers.
  for (const auto& [name, value] : values) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  rpWriteTextItem(output, u"clientname", part.clientName);
  const std::pair<std::u16string_view, std::int32_t> numbers[] = {{u"range", part.range},
                                                                  {u"displaytype", part.displayType},
                                                                  {u"activation", part.activation},
                                                                  {u"contentsallowed", part.contentsAllowed},
                                                                  {u"linkupdateoptions", part.linkUpdateOptions}};
  for (const auto& [name, value] : numbers) {
    // The false writes zeros as well, so each of these numbers appears in the clause whatever its
    // value.
    rpWriteNumberItem(output, name, value, false);
  }
  // Taken from the state bit that FinishClause set, not from the dragTarget number. The
  // ISDRAGTARGET row reads the item back.
  if (part.state.Has(OleState::DragTarget)) {
    output.AppendAscii("isdragtarget=yes ");
  }
  rpWriteNumberItem(output, u"binaryindex", part.binaryIndex, false);
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

}  // namespace rp
