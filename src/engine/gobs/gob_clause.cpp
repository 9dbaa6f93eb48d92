// The compile of an object's clause: its attributes read into the record, linked into its band, its extent taken.
#include "engine/gobs/gob.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/band_clause.h"
#include "engine/core/kept_text.h"
#include "engine/core/object_names.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/gobs/background.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob_parts.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;
using namespace gob_parts;

namespace {

// The result tells the caller's loop what to do: -1 means the group did not take what stands next
// and another group or a row may try, 1 means an attribute was read, 0 means the clause has
// failed. A kind without the part answers -1, so its clause cannot set that group; the tooltip
// needs no such test because it lies in the record itself.
int ParseGroup(RPCompileContext& context, AttributeGroup group, RPObjectRecord& record, const RPGobParts& parts) {
  switch (group) {
    case AttributeGroup::Background:
      return parts.background ? rpParseBackgroundAttribute(context, *parts.background) : -1;
    case AttributeGroup::Effects:
      return parts.effects ? rpParseEffectsAttribute(context, *parts.effects) : -1;
    case AttributeGroup::Tooltip:
      return rpParseTooltipAttribute(context, record.tooltip);
    case AttributeGroup::Font:
      return parts.font ? rpParseFontAttribute(context, *parts.font) : -1;
    case AttributeGroup::Pen:
      return parts.pen ? rpParsePenAttribute(context, *parts.pen) : -1;
    case AttributeGroup::Brush:
      return parts.brush ? rpParseBrushAttribute(context, *parts.brush) : -1;
  }
  return -1;
}

// Two null handles are equal through the first test, and one null against one set differs.
// Distinct handles match when opcode, unit kind and source text agree, so values read separately
// from the same text count as the same.
bool SameValue(const AttrRef& a, const AttrRef& b) {
  if (a == b) {
    return true;
  }
  return a && b && a->opcode == b->opcode && a->unitKind == b->unitKind && a->source == b->source;
}

// The comparison walks the member pointers of kFontAttributes. A font attribute left out of that
// table would not keep two records apart, and rpShareFontRecord would then merge fonts that differ
// in it.
bool SameFont(const RPFontRecord& a, const RPFontRecord& b) {
  return std::all_of(kFontAttributes.begin(), kFontAttributes.end(),
                     [&](const auto& row) { return SameValue(a.*(row.slot), b.*(row.slot)); });
}

}  // namespace

// Answers 0 when the value was understood and 1 when not; on 1 both outputs keep what the caller
// put in them. After a 0 at most one of them is true. A "yes" or a "1" is refused, because the
// value has to say which objects to slide under.
int rpParseSlideUp(RPCompileContext& context, bool& allAbove, bool& directlyAbove) {
  auto word = context.tokenizer->Next(TokenKind::Word);
  if (!word) {
    word = context.tokenizer->Next(TokenKind::WholeNumber);  // "0" says no, as a word would
  }
  if (!word) {
    return 1;
  }
  if (runtime::shCompareKeyword(word->text, u"allabove") == 0) {
    allAbove = true;
    directlyAbove = false;
  } else if (runtime::shCompareKeyword(word->text, u"directlyabove") == 0) {
    directlyAbove = true;
    allAbove = false;
  } else if (runtime::shCompareKeyword(word->text, u"no") == 0 ||
             runtime::shCompareKeyword(word->text, u"false") == 0 ||
             runtime::shCompareKeyword(word->text, u"off") == 0 || word->text == u"0") {
    allAbove = directlyAbove = false;
  } else {
    return 1;
  }
  return 0;
}

// A null font becomes a default record, so the caller gets a usable pointer either way. The caller
// must store the returned pointer in place of its own: on a match the font passed in is dropped
// and the earlier equal record is used by both objects.
std::shared_ptr<RPFontRecord> rpShareFontRecord(RPCompileContext& context, std::shared_ptr<RPFontRecord> font) {
  if (!font) {
    font = std::make_shared<RPFontRecord>();
  }
  for (const auto& made : context.fonts) {
    if (SameFont(*made, *font)) {
      // Set at the first reuse, so a record that has one user is left unmarked here. Code that
      // changes a font can tell from this that other objects hold it too.
      made->shared = true;
      return made;
    }
  }
  context.fonts.push_back(font);
  return font;
}

// Column type 5 gives a time, 3 a date with time, and every other number, unknown ones included,
// the general format.
AttrRef rpDefaultDisplayFormat(RPCompileContext& context, std::int16_t columnType) {
  std::u16string text = columnType == 5 ? u"[time]" : columnType == 3 ? u"[shortdate] [time]" : u"[general]";
  AttrRef format = rpSyntaxKeepText(context, std::move(text), 38);
  // The display format remembers the column type it was made for in its unit-kind field.
  format->unitKind = static_cast<UnitKind>(columnType);
  return format;
}

// Takes ownership of the record and answers 0 once it is in its band. With a null band the error
// is reported, the record is destroyed on return and the instance stays unchanged.
int rpLinkGobRecord(RPCompileContext& context, RPBandRecord* band, std::unique_ptr<RPObjectRecord> record,
                    std::int32_t extent) {
  if (band == nullptr) {
    rpSyntaxReportError(context);
    return 1;
  }
  RPInstance& instance = *context.instance;
  // The reference is taken before the unique_ptr is moved into the band. The move empties `record`
  // but leaves the object at its address, so `linked` stays valid for the rest of the function.
  RPObjectRecord& linked = *record;
  linked.band = band;
  auto at = band->objects.end();
  // In a label presentation the copies stay behind all source objects: with A, B, copy of A, copy
  // of B in the band, a new source goes to index 2. Without copies the search ends at end() and
  // the object is appended.
  if (instance.presentationStyle == PresentationStyle::Label && !linked.flags.Has(ObjectFlag::LabelCopy)) {
    at = std::find_if(band->objects.begin(), band->objects.end(),
                      [](const auto& each) { return each->flags.Has(ObjectFlag::LabelCopy); });
  }
  band->objects.insert(at, std::move(record));
  if (extent > instance.widestObjectExtent && !linked.flags.Has(ObjectFlag::SizeToDisplay)) {
    instance.widestObjectExtent = extent;
  }
  // During a compile the work ends here, since the aggregates are bound once for all objects when
  // the compile finishes. What follows runs only for an object added to an instance that already
  // exists.
  if (context.registerNames) {
    rpRegisterObjectName(context, linked);
    return 0;
  }
  if (!linked.name.empty()) {
    ++instance.namedObjectCount;
  }
  // An object created into a compiled instance binds its aggregates now, as a compile does at its end: the computed
  // field's value first, then the other attribute values.
  int bound = 0;
  for (const AggregateBinding which : {AggregateBinding::ComputedValue, AggregateBinding::Attributes}) {
    bound += rpBindObjectAggregates(instance, linked, which);
  }
  if (rpBindGraphValueAggregates(instance, linked)) {
    ++bound;
  }
  // This call adds nothing to `bound`, so a crosstab's values alone do not mark the aggregates
  // dirty below.
  rpBindCrosstabValues(instance, linked);
  if (rpBindOleTargetAggregates(instance, linked)) {
    ++bound;
  }
  // An object that binds no aggregate, such as a plain text, leaves the computed results as they
  // are and costs no recalculation.
  if (bound > 0) {
    rpMarkAggregatesDirty(instance);
  }
  // Its dependencies are registered by the create that made it, once the whole clause is read and the object has
  // its gob: a change of a column it shows repaints it (a graph is built again).
  return 0;
}

// For x 100, width 250 and border style 2 the sum is 350, and a kind whose border widens it adds
// one pixel in the instance's units. For a line with ends at 40 and 300 the larger, 300, remains.
std::int32_t rpGobRecordExtent(RPCompileContext& context, const GobKindTable& table, RPObjectRecord& record) {
  // The extent is x plus width (the larger x end for a line), or what the kind computes; the kinds with a border
  // add its allowance.
  std::int64_t extent = 0;
  // The style is only remembered in the loop and applied after it, so the border row may stand
  // anywhere in the table.
  std::int32_t border = 0;
  for (const GobRow& row : table.rows) {
    // With false the slot is looked up and not created, so measuring leaves the record as it was.
    const AttrRef* slot = row.slot != nullptr ? row.slot(record, false) : nullptr;
    if (slot == nullptr) {
      continue;
    }
    const std::int32_t value = rpAttrConstant(*slot);
    switch (row.geometry) {
      case GobGeometry::X:
      case GobGeometry::Width:
        extent += value;
        break;
      case GobGeometry::EndX:
        extent = std::max<std::int64_t>(extent, value);
        break;
      case GobGeometry::Border:
        border = value;
        break;
      default:
        break;
    }
  }
  // The kind's own figure replaces the sum from the rows, but the border allowance is still added
  // to it.
  if (table.clauseExtent != nullptr) {
    extent = table.clauseExtent(context, record);
  }
  if (table.borderWidens) {
    extent += BorderAllowance(context.instance, border);
  }
  // The sum is kept in 64 bits because x and width may each be near the 32-bit limit; a result out
  // of range is clamped and does not wrap to a negative extent.
  return rpSaturate32(extent);
}

// Each pass offers the next attribute to the groups first and then looks its keyword up among the
// kind's rows. Only after the loop come the required rows, font sharing, the kind's finishing step
// and the extent. The record is linked last, so a clause that fails earlier leaves no object in a
// band. Answers 0 for success and 1 for failure.
int rpParseGobClause(RPCompileContext& context, const GobKindTable& table) {
  auto record = std::make_unique<RPObjectRecord>();
  record->kind = table.kind;
  record->part = table.makePart();
  // The kind and its part must be set before this, because the parts are pointers into the
  // record's part and are used throughout the loop.
  const RPGobParts parts = PartsOf(*record);
  RPBandRecord* band = nullptr;
  bool linkGiven = false;
  bool failed = false;
  std::vector<bool> given(table.rows.size());  // by row: the clause names it
  while (!failed) {
    int taken = -1;
    // The first group that answers other than -1 decides, so the table's order settles which group
    // gets an attribute that two could read.
    for (AttributeGroup group : table.readOrder) {
      if ((taken = ParseGroup(context, group, *record, parts)) != -1) {
        break;
      }
    }
    if (taken == 1) {
      continue;
    }
    if (taken == 0) {
      failed = true;
      break;
    }
    auto word = context.tokenizer->Next(TokenKind::Word);
    // No further word is the normal end of the clause, not a failure.
    if (!word) {
      break;
    }
    const int index = FindRow(table.rows, word->text);
    // A keyword without a row goes to the kind's own reader, after the equals sign has been
    // consumed. Only an answer of 1 counts as read.
    if (index < 0 && table.readMore != nullptr) {
      failed = !rpSyntaxExpectEquals(context) || table.readMore(context, *record, word->text) != 1;
      continue;
    }
    if (index < 0 || !rpSyntaxExpectEquals(context)) {
      failed = true;
      break;
    }
    const GobRow& row = table.rows[index];
    given[static_cast<std::size_t>(index)] = true;
    switch (row.read) {
      case GobRead::Value: {
        // With true the slot is created where it is missing. A null slot fails the clause before
        // any expression is read.
        AttrRef* slot = row.slot(*record, true);
        AttrRef value = slot != nullptr ? rpSyntaxReadAttrExpr(context, row.valueKind) : nullptr;
        if (!value) {
          failed = true;
          break;
        }
        // The unit kind is set first because the value is moved away on the next line.
        value->unitKind = row.unit;
        *slot = rpSyntaxRegisterReferences(context, std::move(value));
        linkGiven = linkGiven || row.slot == &rpHtmlLinkSlot;
        if (row.tracksPointer) {
          TrackPointer(context);
        }
        break;
      }
      case GobRead::Name: {
        bool error = false;
        record->name = rpSyntaxReadWordLower(context, error);
        failed = error;
        break;
      }
      case GobRead::Band: {
        // A group number counts levels as written during a compile and from 1 afterwards (a created object).
        bool notFound = false;
        // The position is noted before the name is read, since reading moves the tokenizer past
        // it.
        const auto line = static_cast<std::int32_t>(context.tokenizer->Line());
        const auto column = static_cast<std::int32_t>(context.tokenizer->Column());
        std::u16string name;
        // A null band does not stop the loop. The rest of the clause is still read, the finishing
        // step may receive the null, and rpLinkGobRecord refuses it at the end, as it does for a
        // clause that names no band.
        band = rpSyntaxReadBandName(context, context.registerNames, notFound, &name);
        // An object of a band that is not there fails its clause; the error names the band where it is written.
        if (band == nullptr && !name.empty()) {
          rpSyntaxReportErrorAt(context, line, column, u"The definition has no band " + name + u".");
        }
        break;
      }
      case GobRead::FlagNumber: {
        std::int32_t value = 0;
        // Zero is accepted and leaves the flag as it was, so only a non-zero number has an effect.
        if (!rpSyntaxReadLong(context, value)) {
          failed = true;
        } else if (value != 0) {
          record->flags.Set(row.flag);
          if (row.tracksPointer) {
            TrackPointer(context);
          }
        }
        break;
      }
      case GobRead::FlagYesNo: {
        bool error = false;
        if (rpSyntaxReadBool(context, error)) {
          record->flags.Set(row.flag);
        }
        failed = error;
        break;
      }
      case GobRead::SlideUp: {
        bool allAbove = false, directlyAbove = false;
        failed = rpParseSlideUp(context, allAbove, directlyAbove) != 0;
        // Both flags are cleared first so that a second slideup in the same clause replaces the
        // earlier one and the two are not set together.
        record->flags.Clear(ObjectFlag::SlideUpAllAbove);
        record->flags.Clear(ObjectFlag::SlideUpDirectlyAbove);
        if (allAbove) {
          record->flags.Set(ObjectFlag::SlideUpAllAbove);
        } else if (directlyAbove) {
          record->flags.Set(ObjectFlag::SlideUpDirectlyAbove);
        }
        break;
      }
      case GobRead::Number: {
        std::int32_t value = 0;
        failed = !rpSyntaxReadLong(context, value);
        *row.number(*record) = value;
        break;
      }
      case GobRead::LinkArgs: {
        auto text = rpSyntaxReadString(context);
        if (!text || parts.htmlLink == nullptr) {
          failed = true;
          break;
        }
        // Called for its effect: asked to create, it makes the link that the next line
        // dereferences.
        rpHtmlLinkSlot(*record, true);
        RPHtmlLink& link = **parts.htmlLink;
        // The list is parsed from the text before the text itself is moved into the link.
        // WriteHtmlLinkSyntax later writes that text back as it was given.
        rpSyntaxReadNameValueList(context, failed, *text, link);
        link.arguments = std::move(*text);
        link.hasArguments = true;
        linkGiven = true;
        break;
      }
      case GobRead::Text: {
        auto text = rpSyntaxReadString(context);
        if (!text) {
          failed = true;
          break;
        }
        *row.text(*record) = std::move(*text);
        break;
      }
      case GobRead::Option:
      case GobRead::BlobColumn: {
        std::int32_t value = 0;
        failed = !rpSyntaxReadLong(context, value);
        *row.number(*record) = value;
        break;
      }
      case GobRead::YesNoOption: {
        bool error = false;
        *row.number(*record) = rpSyntaxReadBool(context, error) ? 1 : 0;
        failed = error;
        break;
      }
      // The expression is read to move past it and its result is dropped, but one that cannot be
      // read still fails the clause.
      case GobRead::Discarded:
        failed = !rpSyntaxReadAttrExpr(context, row.valueKind);
        break;
      // These keywords have a row, yet a clause that writes one is refused.
      case GobRead::DescribeOnly:
      case GobRead::Refused:
        failed = true;
        break;
    }
  }
  if (failed) {
    return 1;
  }
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const GobRow& row = table.rows[i];
    if (!row.required) {
      continue;
    }
    // A text is there when the clause gives it, even empty; a value when it was read.
    const bool present = row.read == GobRead::Text ? given[i]
                                                   : row.slot != nullptr && row.slot(*record, false) != nullptr &&
                                                         *row.slot(*record, false) != nullptr;
    if (!present) {
      return 1;
    }
  }
  if (parts.htmlLink != nullptr && *parts.htmlLink && !linkGiven && !table.keepLoneLinkTarget) {
    parts.htmlLink->reset();  // a lone html.linktarget is read and not kept
  }
  if (parts.font != nullptr) {
    *parts.font = rpShareFontRecord(context, std::move(*parts.font));
  }
  // The finishing step sees the font already shared, so changing that font there would also change
  // other objects that hold it.
  if (table.finishClause != nullptr && table.finishClause(context, *record, band) != 0) {
    return 1;
  }
  // Measured after the finishing step, so that what it changed in the record counts.
  const std::int32_t extent = rpGobRecordExtent(context, table, *record);
  return rpLinkGobRecord(context, band, std::move(record), extent);
}

}  // namespace rp
