/*
 * Defines the graph kind through tables and uses them to read, describe, change and write a
 * graph's attributes. Plain keywords go through the row table and the shared gob code, while
 * keywords with a display prefix are split by DispGroupOf and handled by one of nine display
 * groups. Parsing fills the RPGraphPart of the record; an RPGraphGob then works on that same part,
 * so its display objects and the shared code see one state. The order of the axis settings and of
 * the display groups is repeated in several tables that must agree.
 */
#include "engine/gobs/graph_gob.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/syntax_output.h"
#include "engine/core/visitor.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/graph_disp.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using P = RPGraphPart;
using namespace gob_rows;

// A row with just a keyword and a slot; its value kind and the other fields keep the defaults of
// GobRow.
constexpr GobRow Whole(std::u16string_view keyword, AttrRef* (*slot)(RPObjectRecord&, bool)) {
  return {.keyword = keyword, .slot = slot};
}

// The axis and the position are template arguments because a row holds a plain function pointer,
// which cannot carry an index. The make argument is not needed: the 23 values are members of the
// part itself, so there is a slot to return even when its value is unset.
template <auto Axis, std::size_t Position>
AttrRef* AxisSlot(RPObjectRecord& record, bool /*make*/) {
  return &(record.KindPart<P>().*Axis).values[Position];
}

// The position in each axis row must be that of the same sub-keyword in kAxisKeywords, because
// reading goes through these rows and WriteAxis through that list. For example,
// SERIES.MAXIMUMVALUE uses position 8, and kAxisKeywords[8] is "maximumvalue". NEW3DRENDERING and
// RENDER3D share one slot, so setting either replaces the value of the other. The display
// attributes have no rows here; ReadMore, Describe and Modify pick them out by prefix.
constexpr std::array<GobRow, 111> kRows = {{
    {.keyword = u"ACCESSIBLEDESCRIPTION",
     .slot = &rpOwnSlot<&P::accessibleDescription>,
     .valueKind = 37,
     .fixed = true},
    {.keyword = u"ACCESSIBLENAME", .slot = &rpOwnSlot<&P::accessibleName>, .valueKind = 37, .fixed = true},
    {.keyword = u"ACCESSIBLEROLE", .read = GobRead::Option, .number = &rpOwnNumber<&P::accessibleRole>, .fixed = true},
    kAttributes,
    kName,
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    kPointer,
    Whole(u"GRAPHTYPE", &rpOwnSlot<&P::graphType>),
    kBand,
    kTag,
    kVisible,
    {.keyword = u"SIZETODISPLAY", .read = GobRead::FlagNumber, .flag = ObjectFlag::SizeToDisplay, .written = false},
    kType,
    kRequiredX<P>,
    kRequiredY<P>,
    kMoveable,
    kResizeable,
    kRequiredHeight<P>,
    kRequiredWidth<P>,
    {.keyword = u"TITLE", .slot = &rpOwnSlot<&P::title>, .valueKind = 37},
    Whole(u"LEGEND", &rpOwnSlot<&P::legend>),
    Whole(u"OVERLAPPERCENT", &rpOwnSlot<&P::overlapPercent>),
    Whole(u"DEPTH", &rpOwnSlot<&P::depth>),
    Whole(u"ROTATION", &rpOwnSlot<&P::rotation>),
    Whole(u"ELEVATION", &rpOwnSlot<&P::elevation>),
    Whole(u"PERSPECTIVE", &rpOwnSlot<&P::perspective>),
    Whole(u"COLOR", &rpOwnSlot<&P::colour>),
    Whole(u"BACKCOLOR", &rpOwnSlot<&P::backColour>),
    {.keyword = u"SERIES", .slot = &rpOwnSlot<&P::series>, .valueKind = 182},
    Whole(u"SERIES.SORT", &rpOwnSlot<&P::seriesSort>),
    {.keyword = u"CATEGORY", .slot = &rpOwnSlot<&P::category>, .valueKind = 182},
    Whole(u"CATEGORY.SORT", &rpOwnSlot<&P::categorySort>),
    {.keyword = u"RANGE", .read = GobRead::Option, .number = &rpOwnNumber<&P::range>},
    Whole(u"SPACING", &rpOwnSlot<&P::spacing>),
    {.keyword = u"VALUES", .slot = &rpOwnSlot<&P::values>, .valueKind = 182},
    kSlideLeft,
    kSlideUp,
    Whole(u"SHADECOLOR", &rpOwnSlot<&P::shadeColour>),
    {.keyword = u"HIDESNAKED",
     .read = GobRead::FlagNumber,
     .flag = ObjectFlag::HideSnaked,
     .listed = false,
     .written = false,
     .tracksPointer = true},
    Whole(u"PLOTNULLDATA", &rpOwnSlot<&P::plotNullData>),
    Whole(u"NEW3DRENDERING", &rpOwnSlot<&P::render3d>),
    Whole(u"RENDER3D", &rpOwnSlot<&P::render3d>),
    {.keyword = u"SERIES.AUTOSCALE", .slot = &AxisSlot<&P::seriesAxis, 0>, .valueKind = 36},
    {.keyword = u"SERIES.DISPLAYEVERYNLABELS", .slot = &AxisSlot<&P::seriesAxis, 1>, .valueKind = 36},
    {.keyword = u"SERIES.DROPLINES", .slot = &AxisSlot<&P::seriesAxis, 2>, .valueKind = 36},
    {.keyword = u"SERIES.FRAME", .slot = &AxisSlot<&P::seriesAxis, 3>, .valueKind = 36},
    {.keyword = u"SERIES.LABEL", .slot = &AxisSlot<&P::seriesAxis, 4>, .valueKind = 37},
    {.keyword = u"SERIES.MAJORDIVISIONS", .slot = &AxisSlot<&P::seriesAxis, 5>, .valueKind = 36},
    {.keyword = u"SERIES.MAJORGRIDLINE", .slot = &AxisSlot<&P::seriesAxis, 6>, .valueKind = 36},
    {.keyword = u"SERIES.MAJORTIC", .slot = &AxisSlot<&P::seriesAxis, 7>, .valueKind = 36},
    {.keyword = u"SERIES.MAXIMUMVALUE", .slot = &AxisSlot<&P::seriesAxis, 8>, .valueKind = 35},
    {.keyword = u"SERIES.MINIMUMVALUE", .slot = &AxisSlot<&P::seriesAxis, 9>, .valueKind = 35},
    {.keyword = u"SERIES.MAXVALDATETIME", .slot = &AxisSlot<&P::seriesAxis, 10>, .valueKind = 41},
    {.keyword = u"SERIES.MINVALDATETIME", .slot = &AxisSlot<&P::seriesAxis, 11>, .valueKind = 41},
    {.keyword = u"SERIES.MINORDIVISIONS", .slot = &AxisSlot<&P::seriesAxis, 12>, .valueKind = 36},
    {.keyword = u"SERIES.MINORGRIDLINE", .slot = &AxisSlot<&P::seriesAxis, 13>, .valueKind = 36},
    {.keyword = u"SERIES.MINORTIC", .slot = &AxisSlot<&P::seriesAxis, 14>, .valueKind = 36},
    {.keyword = u"SERIES.ORIGINLINE", .slot = &AxisSlot<&P::seriesAxis, 15>, .valueKind = 36},
    {.keyword = u"SERIES.PRIMARYLINE", .slot = &AxisSlot<&P::seriesAxis, 16>, .valueKind = 36},
    {.keyword = u"SERIES.ROUNDTO", .slot = &AxisSlot<&P::seriesAxis, 17>, .valueKind = 35},
    {.keyword = u"SERIES.ROUNDTOUNIT", .slot = &AxisSlot<&P::seriesAxis, 18>, .valueKind = 36},
    {.keyword = u"SERIES.SCALETYPE", .slot = &AxisSlot<&P::seriesAxis, 19>, .valueKind = 36},
    {.keyword = u"SERIES.SCALEVALUE", .slot = &AxisSlot<&P::seriesAxis, 20>, .valueKind = 36},
    {.keyword = u"SERIES.SECONDARYLINE", .slot = &AxisSlot<&P::seriesAxis, 21>, .valueKind = 36},
    {.keyword = u"SERIES.SHADEBACKEDGE", .slot = &AxisSlot<&P::seriesAxis, 22>, .valueKind = 36},
    {.keyword = u"CATEGORY.AUTOSCALE", .slot = &AxisSlot<&P::categoryAxis, 0>, .valueKind = 36},
    {.keyword = u"CATEGORY.DISPLAYEVERYNLABELS", .slot = &AxisSlot<&P::categoryAxis, 1>, .valueKind = 36},
    {.keyword = u"CATEGORY.DROPLINES", .slot = &AxisSlot<&P::categoryAxis, 2>, .valueKind = 36},
    {.keyword = u"CATEGORY.FRAME", .slot = &AxisSlot<&P::categoryAxis, 3>, .valueKind = 36},
    {.keyword = u"CATEGORY.LABEL", .slot = &AxisSlot<&P::categoryAxis, 4>, .valueKind = 37},
    {.keyword = u"CATEGORY.MAJORDIVISIONS", .slot = &AxisSlot<&P::categoryAxis, 5>, .valueKind = 36},
    {.keyword = u"CATEGORY.MAJORGRIDLINE", .slot = &AxisSlot<&P::categoryAxis, 6>, .valueKind = 36},
    {.keyword = u"CATEGORY.MAJORTIC", .slot = &AxisSlot<&P::categoryAxis, 7>, .valueKind = 36},
    {.keyword = u"CATEGORY.MAXIMUMVALUE", .slot = &AxisSlot<&P::categoryAxis, 8>, .valueKind = 35},
    {.keyword = u"CATEGORY.MINIMUMVALUE", .slot = &AxisSlot<&P::categoryAxis, 9>, .valueKind = 35},
    {.keyword = u"CATEGORY.MAXVALDATETIME", .slot = &AxisSlot<&P::categoryAxis, 10>, .valueKind = 41},
    {.keyword = u"CATEGORY.MINVALDATETIME", .slot = &AxisSlot<&P::categoryAxis, 11>, .valueKind = 41},
    {.keyword = u"CATEGORY.MINORDIVISIONS", .slot = &AxisSlot<&P::categoryAxis, 12>, .valueKind = 36},
    {.keyword = u"CATEGORY.MINORGRIDLINE", .slot = &AxisSlot<&P::categoryAxis, 13>, .valueKind = 36},
    {.keyword = u"CATEGORY.MINORTIC", .slot = &AxisSlot<&P::categoryAxis, 14>, .valueKind = 36},
    {.keyword = u"CATEGORY.ORIGINLINE", .slot = &AxisSlot<&P::categoryAxis, 15>, .valueKind = 36},
    {.keyword = u"CATEGORY.PRIMARYLINE", .slot = &AxisSlot<&P::categoryAxis, 16>, .valueKind = 36},
    {.keyword = u"CATEGORY.ROUNDTO", .slot = &AxisSlot<&P::categoryAxis, 17>, .valueKind = 35},
    {.keyword = u"CATEGORY.ROUNDTOUNIT", .slot = &AxisSlot<&P::categoryAxis, 18>, .valueKind = 36},
    {.keyword = u"CATEGORY.SCALETYPE", .slot = &AxisSlot<&P::categoryAxis, 19>, .valueKind = 36},
    {.keyword = u"CATEGORY.SCALEVALUE", .slot = &AxisSlot<&P::categoryAxis, 20>, .valueKind = 36},
    {.keyword = u"CATEGORY.SECONDARYLINE", .slot = &AxisSlot<&P::categoryAxis, 21>, .valueKind = 36},
    {.keyword = u"CATEGORY.SHADEBACKEDGE", .slot = &AxisSlot<&P::categoryAxis, 22>, .valueKind = 36},
    {.keyword = u"VALUES.AUTOSCALE", .slot = &AxisSlot<&P::valuesAxis, 0>, .valueKind = 36},
    {.keyword = u"VALUES.DISPLAYEVERYNLABELS", .slot = &AxisSlot<&P::valuesAxis, 1>, .valueKind = 36},
    {.keyword = u"VALUES.DROPLINES", .slot = &AxisSlot<&P::valuesAxis, 2>, .valueKind = 36},
    {.keyword = u"VALUES.FRAME", .slot = &AxisSlot<&P::valuesAxis, 3>, .valueKind = 36},
    {.keyword = u"VALUES.LABEL", .slot = &AxisSlot<&P::valuesAxis, 4>, .valueKind = 37},
    {.keyword = u"VALUES.MAJORDIVISIONS", .slot = &AxisSlot<&P::valuesAxis, 5>, .valueKind = 36},
    {.keyword = u"VALUES.MAJORGRIDLINE", .slot = &AxisSlot<&P::valuesAxis, 6>, .valueKind = 36},
    {.keyword = u"VALUES.MAJORTIC", .slot = &AxisSlot<&P::valuesAxis, 7>, .valueKind = 36},
    {.keyword = u"VALUES.MAXIMUMVALUE", .slot = &AxisSlot<&P::valuesAxis, 8>, .valueKind = 35},
    {.keyword = u"VALUES.MINIMUMVALUE", .slot = &AxisSlot<&P::valuesAxis, 9>, .valueKind = 35},
    {.keyword = u"VALUES.MAXVALDATETIME", .slot = &AxisSlot<&P::valuesAxis, 10>, .valueKind = 41},
    {.keyword = u"VALUES.MINVALDATETIME", .slot = &AxisSlot<&P::valuesAxis, 11>, .valueKind = 41},
    {.keyword = u"VALUES.MINORDIVISIONS", .slot = &AxisSlot<&P::valuesAxis, 12>, .valueKind = 36},
    {.keyword = u"VALUES.MINORGRIDLINE", .slot = &AxisSlot<&P::valuesAxis, 13>, .valueKind = 36},
    {.keyword = u"VALUES.MINORTIC", .slot = &AxisSlot<&P::valuesAxis, 14>, .valueKind = 36},
    {.keyword = u"VALUES.ORIGINLINE", .slot = &AxisSlot<&P::valuesAxis, 15>, .valueKind = 36},
    {.keyword = u"VALUES.PRIMARYLINE", .slot = &AxisSlot<&P::valuesAxis, 16>, .valueKind = 36},
    {.keyword = u"VALUES.ROUNDTO", .slot = &AxisSlot<&P::valuesAxis, 17>, .valueKind = 35},
    {.keyword = u"VALUES.ROUNDTOUNIT", .slot = &AxisSlot<&P::valuesAxis, 18>, .valueKind = 36},
    {.keyword = u"VALUES.SCALETYPE", .slot = &AxisSlot<&P::valuesAxis, 19>, .valueKind = 36},
    {.keyword = u"VALUES.SCALEVALUE", .slot = &AxisSlot<&P::valuesAxis, 20>, .valueKind = 36},
    {.keyword = u"VALUES.SECONDARYLINE", .slot = &AxisSlot<&P::valuesAxis, 21>, .valueKind = 36},
    {.keyword = u"VALUES.SHADEBACKEDGE", .slot = &AxisSlot<&P::valuesAxis, 22>, .valueKind = 36},
}};
// One name fewer than the 111 rows, as HIDESNAKED is marked as not listed. A new listed row
// changes this count as well as the size of the row table.
constexpr auto kNames = rpGobNames<110>(kRows);
// The sub-keywords of an axis block, in block order.
constexpr std::array<std::u16string_view, 23> kAxisKeywords = {
    u"autoscale",      u"displayeverynlabels", u"droplines",      u"frame",         u"label",
    u"majordivisions", u"majorgridline",       u"majortic",       u"maximumvalue",  u"minimumvalue",
    u"maxvaldatetime", u"minvaldatetime",      u"minordivisions", u"minorgridline", u"minortic",
    u"originline",     u"primaryline",         u"roundto",        u"roundtounit",   u"scaletype",
    u"scalevalue",     u"secondaryline",       u"shadebackedge",
};
// Tooltip is the one shared attribute group a graph has, so a single list serves for reading,
// writing and listing.
constexpr AttributeGroup kOrder[] = {AttributeGroup::Tooltip};
// The bare display names, without prefix; Describe lists them once for each display group.
constexpr auto kDispNames = rpAttributeNames(kGraphDispAttributes);

// The syntax prefixes of the display groups, by GraphDispGroup.
constexpr std::array<std::u16string_view, kGraphDispGroupCount> kDispPrefixes = {
    u"category.dispattr.",    u"category.labeldispattr.", u"values.dispattr.",
    u"values.labeldispattr.", u"series.dispattr.",        u"series.labeldispattr.",
    u"title.dispattr.",       u"legend.dispattr.",        u"pie.dispattr.",
};

// The display group whose prefix `keyword` starts with (compared without regard to case), and the rest after it.
int DispGroupOf(std::u16string_view keyword, std::u16string_view& rest) {
  // No prefix is the beginning of another, so at most one can match. The keyword must be longer
  // than the prefix, which means that the rest is never empty and that a bare "title.dispattr."
  // belongs to no group. "Title.DispAttr.Font.Face" gives group 6 (Title) and the rest
  // "Font.Face".
  for (std::size_t i = 0; i < kDispPrefixes.size(); ++i) {
    const std::u16string_view prefix = kDispPrefixes[i];
    if (keyword.size() > prefix.size() && runtime::shCompareKeyword(keyword.substr(0, prefix.size()), prefix) == 0) {
      rest = keyword.substr(prefix.size());
      return static_cast<int>(i);
    }
  }
  // The rest is left as the caller had it, so it may be used only with a group of 0 or more.
  return -1;
}

// A display attribute of the clause, its "=" taken: 1 read, 0 unreadable, -1 not a display attribute.
int ReadMore(RPCompileContext& context, RPObjectRecord& record, std::u16string_view keyword) {
  std::u16string_view rest;
  const int group = DispGroupOf(keyword, rest);
  // Without a display prefix the keyword is not for this function, which differs from the failures
  // below: once a prefix has matched, an unknown name after it is an error of the clause.
  if (group < 0) {
    return -1;
  }
  const int row = rpAttributeRowOf(rpRows(kGraphDispAttributes), rest);
  if (row < 0) {
    return 0;
  }
  const auto& each = kGraphDispAttributes[static_cast<std::size_t>(row)];
  AttrRef value = rpSyntaxReadAttrExpr(context, each.valueKind);
  if (!value) {
    return 0;
  }
  // The unit has to be set before the value is moved into the registration below, after which the
  // local reference can no longer be used.
  value->unitKind = each.unit;
  // The group picks the element of the display array and the row's member pointer picks the field
  // in it, so "legend.dispattr.width" would need a row named WIDTH, while
  // "legend.dispattr.font.width" finds FONT.WIDTH and fills display[7].width.
  record.KindPart<P>().display[static_cast<std::size_t>(group)].*(each.slot) =
      rpSyntaxRegisterReferences(context, std::move(value));
  return 1;
}

// Writes the source text of each setting that is present and skips the unset ones, so an axis
// without settings adds nothing. With the prefix "series.", index 4 is written as series.label=
// followed by the quoted source and a space that parts it from the next item. The index ties the
// value to its keyword, so the list and the stored order must change together.
void WriteAxis(RPSyntaxOutput& output, const RPGraphAxis& axis, std::u16string_view prefix) {
  for (std::size_t i = 0; i < axis.values.size(); ++i) {
    if (axis.values[i]) {
      output.Append(prefix);
      output.Append(kAxisKeywords[i]);
      output.Append(u'=');
      output.AppendQuoted(axis.values[i]->source);
      output.Append(u' ');
    }
  }
}

}  // namespace

// Ties the tables above to the clause "graph" for the shared gob code. The part made here must be
// an RPGraphPart, since the slots, ReadMore and the paint guard all reach the record's part as
// that type.
const GobKindTable kGraphKind = {
    .kind = ObjectKind::Graph,
    .clause = u"graph",
    .rows = kRows,
    .names = kNames,
    .readOrder = kOrder,
    .writeOrder = kOrder,
    .listedGroups = kOrder,
    .recordSize = 1248,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<P>(); },
    .readMore = &ReadMore,
};

int rpParseGraphClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  const int result = rpParseGobClause(context, kGraphKind);
  // This flag is what rpDestroyGraphs tests before it walks the bands. An instance that has a
  // graph but not the flag would keep outdated graphs when its data change.
  if (result == 0 && context.instance != nullptr) {
    context.instance->state.Set(State::HoldsGraphs);
  }
  return result;
}

bool rpBindGraphValueAggregates(RPInstance& instance, RPObjectRecord& record) {
  // The kind is checked before the part is taken as a graph's, so a caller may pass a record of
  // another kind and gets false.
  if (record.kind != ObjectKind::Graph) return false;
  P& part = record.KindPart<P>();
  return rpBindListAggregates(instance, part.values, part.firstAggregate, part.endAggregate);
}

// The valid values map to distinct results from 0 to 16. Values 2 to 14 give 1 to 13, and 15 and
// 16 keep their number, which leaves 14 free for the value 17. A value out of range, such as 0 or
// 18, gives 1, the same as the value 2.
std::int32_t rpGraphTypeFromSyntax(std::int32_t value) {
  if (value == 1) {
    return 0;
  }
  if (value >= 2 && value <= 14) {
    return value - 1;
  }
  if (value == 15 || value == 16) {
    return value;
  }
  return value == 17 ? 14 : 1;
}

// Syntax has "none" first, at 0, while the result has it last, at 5, so the five visible styles
// move down by one: 1 gives 0 and 5 gives 4. An unknown value such as 6 is drawn like style 1, not
// left out.
std::int32_t rpGraphLineStyleFromSyntax(std::int32_t value) {
  if (value == 0) {
    return 5;
  }
  return value >= 1 && value <= 5 ? value - 1 : 0;
}

std::int32_t rpGraphTicFromSyntax(std::int32_t value) {
  switch (value) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 3;
    // The value 3 arrives here too, along with values out of range.
    default:
      return 2;
  }
}

// Each display object points into the record's part instead of holding a copy, so the part must
// outlive this gob and stay in place. Without a record the objects are still made, with a null
// part, so the array never holds an empty pointer.
RPGraphGob::RPGraphGob(RPObjectRecord* record) : RPGob(record, kGraphKind) {
  for (std::size_t i = 0; i < display_.size(); ++i) {
    display_[i] =
        std::make_unique<RPGraphDisp>(record, record != nullptr ? &record->KindPart<P>().display[i] : nullptr);
  }
}

// Defined here because the header only declares RPGraphDisp, and the unique_ptr members need the
// complete type to delete it.
RPGraphGob::~RPGraphGob() = default;

bool RPGraphGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitGraph(*this);
}

// Answers for the attribute list first, then for a prefixed display attribute, and leaves the rest
// to the shared gob code. The prefix test comes before the shared code because the row table knows
// no display keywords.
RPAnswer RPGraphGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  if (Record() == nullptr) {
    return RPAnswer::Refused;
  }
  if (runtime::shCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    rpDescribeAttributeNames(output, kNames, true, {});
    // The 18 display names are repeated under each of the nine prefixes, which adds 162 names to
    // the graph's own 110, before those of the tooltip.
    for (std::u16string_view prefix : kDispPrefixes) {
      rpDescribeAttributeNames(output, kDispNames, false, prefix);
    }
    rpDescribeAttributeNames(output, kTooltipNames, false, {});
    return RPAnswer::Done;
  }
  std::u16string_view rest;
  if (const int group = DispGroupOf(attribute, rest); group >= 0) {
    // The display object is given the keyword without its prefix, as its own rows carry none.
    return display_[static_cast<std::size_t>(group)]->Describe(output, rest);
  }
  return RPGob::Describe(output, attribute);
}

// Routes the change as Describe does, then does the extra work that a new values list calls for. A
// display change returns early because it cannot affect the aggregates.
RPAnswer RPGraphGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  std::u16string_view rest;
  if (const int group = DispGroupOf(attribute, rest); group >= 0) {
    return display_[static_cast<std::size_t>(group)]->Modify(context, rest);
  }
  const RPAnswer result = RPGob::Modify(context, attribute);
  // A new values list may hold other aggregates, so the part's range of aggregate entries has to
  // be bound again, and only after the change succeeded. The whole keyword is compared, so
  // "values.label" does not come here. A recomputation is asked for only when some aggregate was
  // bound.
  if (result == RPAnswer::Done && runtime::shCompareKeyword(attribute, u"VALUES") == 0 && context.instance != nullptr) {
    if (rpBindGraphValueAggregates(*context.instance, *record)) context.after.recomputeAggregates = true;
  }
  return result;
}

// Writes the clause in a fixed order, with each display group near the settings it belongs to. It
// does not follow the row table, so a new attribute must be added here too in order to be written.
void RPGraphGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  const P& part = record->KindPart<P>();
  // The items hold pointers because the elements of an initializer list are copied, and the
  // references themselves should not be.
  const auto quoted = [&](std::initializer_list<std::pair<std::u16string_view, const AttrRef*>> items) {
    for (const auto& [name, value] : items) {
      rpSyntaxWriteQuoted(output, *value, name);
    }
  };
  // One enum value indexes both the display objects and their prefixes, so GraphDispGroup and
  // kDispPrefixes must keep the same order. A mismatch would write the attributes of one group
  // under the name of another.
  const auto group = [&](GraphDispGroup which) {
    display_[static_cast<std::size_t>(which)]->WriteSyntax(output, kDispPrefixes[static_cast<std::size_t>(which)]);
  };
  output.AppendAscii("graph(");
  WriteCommonSyntax(output, *record);
  Tooltip()->WriteSyntax(output);
  quoted({{u"x", &part.x},
          {u"y", &part.y},
          {u"height", &part.height},
          {u"width", &part.width},
          {u"graphtype", &part.graphType},
          {u"title", &part.title}});
  group(GraphDispGroup::Title);
  group(GraphDispGroup::Pie);
  quoted({{u"backcolor", &part.backColour},
          {u"border", &part.border},
          {u"color", &part.colour},
          {u"depth", &part.depth},
          {u"elevation", &part.elevation},
          {u"legend", &part.legend}});
  group(GraphDispGroup::Legend);
  // The 3D rendering is always written under its short name.
  quoted({{u"overlappercent", &part.overlapPercent},
          {u"perspective", &part.perspective},
          {u"rotation", &part.rotation},
          {u"shadecolor", &part.shadeColour},
          {u"spacing", &part.spacing},
          {u"plotnulldata", &part.plotNullData},
          {u"render3d", &part.render3d},
          {u"series", &part.series},
          {u"series.sort", &part.seriesSort},
          {u"category", &part.category},
          {u"category.sort", &part.categorySort},
          {u"values", &part.values}});
  // Each axis block is followed by the two display groups of the same axis: its own and that of
  // its label.
  WriteAxis(output, part.seriesAxis, u"series.");
  group(GraphDispGroup::Series);
  group(GraphDispGroup::SeriesLabel);
  WriteAxis(output, part.categoryAxis, u"category.");
  group(GraphDispGroup::Category);
  group(GraphDispGroup::CategoryLabel);
  WriteAxis(output, part.valuesAxis, u"values.");
  group(GraphDispGroup::Values);
  group(GraphDispGroup::ValuesLabel);
  // The range is a plain number, not an attribute reference, so it has no unset state and is
  // written even when it is 0.
  output.Format(" range={} ", part.range);
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

}  // namespace rp
