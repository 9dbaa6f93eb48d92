/*
 * Answers describe and modify requests for one report object and keeps the report in step with the
 * change. RPGob asks the attribute objects of its kind's table first, in the table's read order,
 * and then looks the attribute up among the table's rows, where the row's read kind chooses how it
 * is shown or changed. A changed value also updates dependencies, aggregates, the grid layout and
 * the widest extent, either at once or through marks left in the modify context for the caller.
 * The attribute objects point into the same record as the rows, so both paths see one state. After
 * Destroy the gob has no record, and its describe and modify refuse.
 */
#include "engine/gobs/gob.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/band_walk.h"
#include "engine/core/dependencies.h"
#include "engine/core/recordpane.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/link_arguments.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/background.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob_parts.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// The computed field's own value slot of a record; null for the other kinds.
const AttrRef* ComputedValueSlot(RPObjectRecord& record) {
  // The kind is tested before KindPart is called, because only a computed field's record holds an
  // RPComputePart.
  return record.kind == ObjectKind::Compute && record.part != nullptr ? &record.KindPart<RPComputePart>().expression
                                                                      : nullptr;
}

// Binds the aggregates of one attribute value; false when it holds none.
bool BindValueAggregates(RPInstance& instance, const AttrRef& value) {
  // An empty slot, a value without a compiled expression and an expression without an aggregate
  // are all left alone.
  if (!value || !value->expression || !rpExprHasAggregate(value->expression.get())) {
    return false;
  }
  rpExprRebind(instance, value->expression);
  return true;
}

}  // namespace

using runtime::TokenKind;
using namespace gob_parts;

namespace {

// Only ever raises the stored extent: with 500 stored, 450 changes nothing and 620 becomes the new
// value. An object that moves left or narrows therefore leaves the extent as it was;
// RetakeWidestExtent is the way down.
void Widen(RPModifyContext& context, std::int32_t extent) {
  if (context.instance != nullptr && extent > context.instance->widestObjectExtent) {
    context.instance->widestObjectExtent = extent;
    context.widestExtentChanged = true;
  }
}

// The widest object extent taken again over every object that counts for it, as the compile takes it: after an
// object starts or stops filling the display, the report's width (its pages across, its scroll range) follows.
void RetakeWidestExtent(RPModifyContext& context) {
  RPInstance* instance = context.instance;
  if (instance == nullptr) return;
  // Starting from 0 rather than from the stored extent lets the result shrink when the widest
  // object no longer counts.
  std::int32_t widest = 0;
  rpForEachBandRecord(*instance, [&](RPBandRecord& band) {
    for (const auto& object : band.objects) {
      // An object sized to the display takes its width from it, so it must not set the extent
      // itself.
      if (object == nullptr || object->flags.Has(ObjectFlag::SizeToDisplay)) continue;
      if (const GobKindTable* table = rpGobKindTable(object->kind)) {
        widest = std::max(widest, rpGobRecordExtent(context.compile, *table, *object));
      }
    }
  });
  instance->widestObjectExtent = widest;
  // Marked even when the new extent equals the old one.
  context.widestExtentChanged = true;
  // A grid-like presentation keeps the extent of its own layout: it is made again.
  if (instance->gridLayout != nullptr) context.after.rebuildGridLayout = true;
}

// The spans view constant arrays with static storage, so a caller may keep them.
std::span<const RPKeywordEntry> NamesOf(AttributeGroup group) {
  switch (group) {
    case AttributeGroup::Background:
      return kBackgroundNames;
    case AttributeGroup::Tooltip:
      return kTooltipNames;
    case AttributeGroup::Font:
      return kFontNames;
    case AttributeGroup::Pen:
      return kPenNames;
    case AttributeGroup::Brush:
      return kBrushNames;
    case AttributeGroup::Effects:
      return kEffectsNames;
  }
  // Reached only for a value outside the enumerators; the empty span then lists nothing.
  return {};
}

// The 1-based position of the group whose header or trailer is `band`, or 0.
std::size_t GroupPositionOf(const RPInstance& instance, const RPBandRecord* band, bool& header) {
  // `header` is written only when a group matches, so the caller must give it a value first. For
  // the trailer of the second group the answer is 2 with `header` false.
  for (std::size_t i = 0; i < instance.groups.size(); ++i) {
    const RPGroupRecord& group = *instance.groups[i];
    if (group.header.get() == band || group.trailer.get() == band) {
      header = group.header.get() == band;
      return i + 1;
    }
  }
  return 0;
}

}  // namespace

// Every record has this slot, so nothing needs making. The function's address also serves as the
// mark of the `visible` row: OwnVisibilityOf and ModifyRow compare against it.
AttrRef* rpVisibleSlot(RPObjectRecord& record, bool /*make*/) {
  return &record.visible;
}
namespace {

// The own visibility of a record that the presentation hides behind copies of it, when `row` is `visible`.
AttrRef* OwnVisibilityOf(const RPInstance* instance, const GobRow& row, const RPObjectRecord& record) {
  // The row is recognised by its slot function, not by its keyword, so a `visible` row with
  // another slot function would bypass the presentation.
  if (row.slot != &rpVisibleSlot || instance == nullptr || !instance->presentation) return nullptr;
  return instance->presentation->OwnVisibility(record);
}

}  // namespace

AttrRef* rpTagSlot(RPObjectRecord& record, bool /*make*/) {
  return &record.tag;
}
AttrRef* rpPointerSlot(RPObjectRecord& record, bool /*make*/) {
  return &record.pointer;
}
// Null when the kind has no link part, or when the link does not exist yet and `make` is false.
// Describe passes false, so reading an attribute never creates a link; modify passes true.
AttrRef* rpHtmlLinkSlot(RPObjectRecord& record, bool make) {
  std::unique_ptr<RPHtmlLink>* link = PartsOf(record).htmlLink;
  if (link == nullptr || (!*link && !make)) {
    return nullptr;
  }
  if (!*link) {
    *link = std::make_unique<RPHtmlLink>();
  }
  return &(*link)->link;
}
// The link and its target live in one RPHtmlLink, so the call above the return both checks for it
// and, with `make`, creates it. After that the two dereferences cannot meet a null pointer.
AttrRef* rpHtmlTargetSlot(RPObjectRecord& record, bool make) {
  if (rpHtmlLinkSlot(record, make) == nullptr) {
    return nullptr;
  }
  return &(*PartsOf(record).htmlLink)->target;
}

// Column numbers start at 1 and index the table's vector directly, so 0 is turned away along with
// negative numbers and numbers at or past ColumnCount. A column that exists but is not of a blob
// type also gives null.
RPColumnDef* rpBlobColumn(RPInstance* instance, std::int32_t column) {
  if (instance == nullptr || !instance->table || column < 1 || column >= instance->table->ColumnCount()) {
    return nullptr;
  }
  RPColumnDef& def = instance->table->columns[static_cast<std::size_t>(column)];
  return IsBlobType(def.type) ? &def : nullptr;
}

// Sums of coordinates are made in 64 bits and brought back here: 2147483647 + 10 gives 2147483647
// instead of wrapping to a negative number.
std::int32_t rpSaturate32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The number a value has without being evaluated. An empty slot counts as 0, which callers rely on
// for absent borders and positions.
std::int32_t rpAttrConstant(const AttrRef& value) {
  if (!value) {
    return 0;
  }
  if (value->flags.Has(ExprNodeFlag::LiteralPlaceholder)) {
    // A kept text: its constant is the whole number it spells, if it is one.
    std::u16string_view text = value->source;
    // Only one leading minus is taken off: "-12" gives -12, while "--12", "-" and "1+2" fail the
    // digit test below and give 0.
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative) {
      text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      return 0;
    }
    const std::int32_t magnitude = rpSyntaxWholeNumber(text);
    // Negating in unsigned arithmetic keeps the step defined for every magnitude, the smallest
    // 32-bit number included.
    return negative ? static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(magnitude)) : magnitude;
  }
  return value->constantLong;
}

// An empty text is blank, as no character breaks the rule. Only the space counts, so a tab makes
// the text non-blank.
bool rpIsBlankText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

// A null pointer counts as blank; the text must otherwise end in a null character.
bool rpIsBlankText(const char16_t* text) {
  return text == nullptr || rpIsBlankText(std::u16string_view(text));
}

// ---- The live gob ----

RPGob::RPGob(RPObjectRecord* record, const GobKindTable& table) : record_(record), table_(table) {
  // The tooltip is made even without a record, with a null part; the other attribute objects are
  // made only when the record's kind has the part. They hold pointers into the record, so the
  // record must outlive their use.
  tooltip_ = std::make_unique<RPTooltip>(record, record != nullptr ? &record->tooltip : nullptr);
  if (record == nullptr) {
    return;
  }
  const RPGobParts parts = PartsOf(*record);
  if (parts.background != nullptr) {
    background_ = std::make_unique<RPBackground>(record, parts.background);
  }
  if (parts.effects != nullptr) {
    effects_ = std::make_unique<RPEffects>(record, parts.effects);
  }
  if (parts.font != nullptr) {
    font_ = std::make_unique<RPFont>(record, parts.font);
  }
  if (parts.pen != nullptr) {
    pen_ = std::make_unique<RPPen>(record, parts.pen);
  }
  if (parts.brush != nullptr) {
    brush_ = std::make_unique<RPBrush>(record, parts.brush);
  }
}

// Defined here, where the attribute object classes are complete, as a unique_ptr needs the full
// type to delete what it holds.
RPGob::~RPGob() = default;

// Null means that this kind has no such part; Describe and Modify then pass on to the next group.
RPObject* RPGob::AttributeObject(AttributeGroup group) const {
  switch (group) {
    case AttributeGroup::Background:
      return background_.get();
    case AttributeGroup::Effects:
      return effects_.get();
    case AttributeGroup::Tooltip:
      return tooltip_.get();
    case AttributeGroup::Font:
      return font_.get();
    case AttributeGroup::Pen:
      return pen_.get();
    case AttributeGroup::Brush:
      return brush_.get();
  }
  return nullptr;
}

// The first group that answers anything but NotMine settles the request, a refusal included. The
// rows are searched only after all groups of the read order have passed, so a keyword known to
// both is answered by the group.
RPAnswer RPGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  if (record_ == nullptr) {
    return RPAnswer::Refused;
  }
  for (AttributeGroup group : table_.readOrder) {
    if (RPObject* object = AttributeObject(group)) {
      const RPAnswer answer = object->Describe(output, attribute);
      if (answer != RPAnswer::NotMine) {
        return answer;
      }
    }
  }
  const int index = FindRow(table_.rows, attribute);
  return index < 0 ? RPAnswer::NotMine : DescribeRow(output, table_.rows[index]);
}

RPAnswer RPGob::DescribeRow(RPSyntaxOutput& output, const GobRow& row) {
  RPObjectRecord& record = *record_;
  // A row that does not answer is refused rather than reported as NotMine: the attribute is known
  // but cannot be read.
  if (!row.answers) {
    return RPAnswer::Refused;
  }
  switch (row.read) {
    case GobRead::Text: {
      const std::u16string& text = *row.text(record);
      // An empty text is shown as "?", so a reader can tell it from an answer that is missing
      // altogether.
      if (text.empty()) {
        rpSyntaxWriteText(output, u"?");
      } else {
        rpSyntaxWriteText(output, row.escapedAnswer ? rpSyntaxEscape(text) : text);
      }
      return RPAnswer::Done;
    }
    case GobRead::Option:
    case GobRead::BlobColumn:
      rpSyntaxWriteLong(output, *row.number(record));
      return RPAnswer::Done;
    case GobRead::YesNoOption:
      // The same stored number shows as 1 or 0, or as a yes/no word, depending on the row; any
      // non-zero number counts as on.
      if (row.digitAnswer) {
        rpSyntaxWriteLong(output, *row.number(record) != 0 ? 1 : 0);
      } else {
        rpSyntaxWriteYesNo(output, *row.number(record) != 0);
      }
      return RPAnswer::Done;
    case GobRead::Refused:
    case GobRead::Discarded:
      return RPAnswer::Refused;
    case GobRead::Value: {
      // Nothing is created for a read; an absent slot is written as a null expression together
      // with the row's default.
      AttrRef* slot = row.slot(record, false);
      // An object hidden behind its copies would otherwise show the hiding value instead of the
      // visibility that was set for it.
      if (AttrRef* own = OwnVisibilityOf(output.instance, row, record)) slot = own;
      rpSyntaxWriteExpression(output, slot != nullptr ? slot->get() : nullptr, row.describeDefault);
      return RPAnswer::Done;
    }
    case GobRead::Name:
      rpSyntaxWriteText(output, record.name.empty() ? std::u16string_view(u"?") : record.name);
      return RPAnswer::Done;
    case GobRead::Band:
      return DescribeBand(output, &record);
    case GobRead::FlagNumber:
      rpSyntaxWriteLong(output, record.flags.Has(row.flag) ? 1 : 0);
      return RPAnswer::Done;
    case GobRead::FlagYesNo:
      rpSyntaxWriteYesNo(output, record.flags.Has(row.flag));
      return RPAnswer::Done;
    case GobRead::SlideUp:
      return DescribeSlideUp(output, &record);
    case GobRead::Number:
      rpSyntaxWriteLong(output, *row.number(record));
      return RPAnswer::Done;
    case GobRead::LinkArgs: {
      const std::unique_ptr<RPHtmlLink>* link = PartsOf(record).htmlLink;
      const bool has = link != nullptr && *link && (*link)->hasArguments;
      rpSyntaxWriteText(output, has ? std::u16string_view((*link)->arguments) : std::u16string_view(u"?"));
      return RPAnswer::Done;
    }
    case GobRead::DescribeOnly:
      // Two kinds of row share this case: TYPE answers with the clause keyword of the kind, and
      // any other such row lists the attribute names, the table's own first and then those of the
      // groups the table lists.
      if (runtime::shCompareKeyword(row.keyword, u"TYPE") == 0) {
        rpSyntaxWriteText(output, table_.clause);
        return RPAnswer::Done;
      }
      rpDescribeAttributeNames(output, table_.names, true, {});
      for (AttributeGroup group : table_.listedGroups) {
        rpDescribeAttributeNames(output, NamesOf(group), false, {});
      }
      return RPAnswer::Done;
  }
  return RPAnswer::Refused;
}

// Takes the same route as Describe, so an attribute is changed by the object or row that also
// shows it.
RPAnswer RPGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  if (record_ == nullptr) {
    return RPAnswer::Refused;
  }
  for (AttributeGroup group : table_.readOrder) {
    if (RPObject* object = AttributeObject(group)) {
      const RPAnswer answer = object->Modify(context, attribute);
      if (answer != RPAnswer::NotMine) {
        // Joined with the earlier value, so that a later attribute of the same modify cannot take
        // back a request already made.
        context.passToDisplay = context.passToDisplay || answer == RPAnswer::Done;
        // A column's in-place editor shows its background, effects and tooltip: it is made again.
        if (answer == RPAnswer::Done && record_ != nullptr && record_->kind == ObjectKind::Column &&
            group != AttributeGroup::Font) {
          context.QueueEditorUpdate(record_);
        }
        return answer;
      }
    }
  }
  const int index = FindRow(table_.rows, attribute);
  return index < 0 ? RPAnswer::NotMine : ModifyRow(context, table_.rows[index]);
}

RPAnswer RPGob::ModifyRow(RPModifyContext& context, const GobRow& row) {
  RPObjectRecord& record = *record_;
  // A fixed row is refused before any token is read.
  if (row.fixed) {
    return RPAnswer::Refused;
  }
  switch (row.read) {
    case GobRead::Text: {
      // The text is read in full before the slot is touched, so a failed read leaves the old text.
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return RPAnswer::Refused;
      }
      *row.text(record) = std::move(*text);
      return RPAnswer::Done;
    }
    case GobRead::Option: {
      std::int32_t value = 0;
      // A negative limit means no range check at all. With a limit of 3, the values 0 to 3 are
      // taken and -1 and 4 are refused; the stored number changes only after the check.
      if (!ReadCoordinate(context, value) || (row.limit >= 0 && (value < 0 || value > row.limit))) {
        return RPAnswer::Refused;
      }
      *row.number(record) = value;
      return RPAnswer::Done;
    }
    case GobRead::YesNoOption: {
      // The word reader reports failure through `error`, because false is a valid answer by
      // itself.
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      *row.number(record) = on ? 1 : 0;
      return RPAnswer::Done;
    }
    case GobRead::BlobColumn:
    case GobRead::Refused:
    case GobRead::Discarded:
      return RPAnswer::Refused;
    case GobRead::Value: {
      // Asking with `make` lets the first modify of a link attribute create the link; null now
      // means that the kind has no place for the value.
      AttrRef* slot = row.slot(record, true);
      if (slot == nullptr) {
        return RPAnswer::Refused;
      }
      // A label source stays hidden behind its copies: its own visibility changes, and the copies take it up.
      if (AttrRef* own = OwnVisibilityOf(context.instance, row, record)) slot = own;
      AttrRef value = rpModifyReadAttribute(context, row.valueKind, row.unit);
      // The picture is let go only when the slot is really going to change: a value that will be
      // refused keeps it, while a row that clears on an unreadable value loses it.
      if ((value || row.clearWhenUnreadable) && row.releasesPicture && context.instance != nullptr) {
        rpReleaseObjectPicture(*context.instance, &record);
      }
      // An unreadable value is refused and the old one stays, except in rows that take it as a
      // request to empty the slot.
      if (!value) {
        if (!row.clearWhenUnreadable) {
          return RPAnswer::Refused;
        }
        slot->reset();
        return RPAnswer::Done;
      }
      // This must come before the assignment: once the slot holds the new position or size, the
      // area the object covered before can no longer be worked out from the record.
      if (context.instance != nullptr) rpRedrawObject(*context.instance, &record, -1, true);  // the old area
      *slot = std::move(value);
      if (context.instance != nullptr) {
        // The new expression may depend on other things than the old one, so the record's
        // dependencies are dropped and registered anew. The redraw after that covers the new area.
        rpUnregisterObjectDependencies(*context.instance, record);
        rpRegisterObjectDependencies(*context.instance, record);
        rpRedrawObject(*context.instance, &record, -1, true);
      }
      if (context.instance != nullptr && context.instance->gridLayout != nullptr) {
        // A grid follows: a column moved in the detail band is sorted into its place again, a moved object of
        // another band is assigned anew, and a new width arranges the columns again.
        if (row.geometry == GobGeometry::X && record.band == context.instance->detail.get()) {
          context.after.refreshGridService = true;
        } else if (row.geometry == GobGeometry::X && context.instance->presentation) {
          context.instance->presentation->MarkGridLayoutStale();
          context.after.rebuildGridLayout = true;
        } else if (row.geometry == GobGeometry::Width) {
          context.after.arrangeGridColumns = true;
        }
      }
      // The presentation is asked only for the `visible` row, and only after the slot holds the
      // new value it has to judge.
      if (row.slot == &rpVisibleSlot && context.instance != nullptr && context.instance->presentation &&
          context.instance->presentation->GridVisibilityChanged(record)) {
        context.after.arrangeGridColumns = true;
      }
      // The aggregates are bound on the slot, not on `value`, which was moved from above. Only a
      // value that holds one asks for a recompute.
      if (context.instance != nullptr && BindValueAggregates(*context.instance, *slot)) {
        context.after.recomputeAggregates = true;
      }
      if (row.tracksPointer) {
        TrackPointer(context);
      }
      context.passToDisplay = context.passToDisplay || row.passesToDisplay;
      if (row.refreshWhenAutosized && record.flags.Has(ObjectFlag::HeightAutosize)) {
        context.refreshNestedReports = true;
      }
      switch (row.geometry) {
        case GobGeometry::X:
        case GobGeometry::Width:
        case GobGeometry::Border: {
          // Stands in for a geometry the kind lacks. ModifyPosition does nothing without x or
          // width, while a missing border simply adds the allowance of 0.
          const AttrRef none;
          const AttrRef* x = GeometrySlot(GobGeometry::X);
          const AttrRef* width = GeometrySlot(GobGeometry::Width);
          const AttrRef* border = GeometrySlot(GobGeometry::Border);
          ModifyPosition(context, record, x ? *x : none, width ? *width : none, border ? *border : none);
        } break;
        case GobGeometry::EndX: {
          AttrRef* other = nullptr;
          for (const GobRow& each : table_.rows) {
            // The other end is found by comparing addresses, so `row` must be the element of
            // table_.rows itself and not a copy of it.
            if (each.geometry == GobGeometry::EndX && &each != &row) {
              other = each.slot(record, false);
            }
          }
          rpWidenObjectExtentByEnds(context, *slot, other != nullptr ? *other : nullptr);
          break;
        }
        default:
          break;
      }
      return RPAnswer::Done;
    }
    case GobRead::FlagNumber: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        return RPAnswer::Refused;
      }
      // The old state is kept for the comparison below: setting a flag that is already set must
      // not walk all bands again.
      const bool was = record.flags.Has(row.flag);
      // Any non-zero number sets the flag, negative ones included.
      if (value != 0) {
        record.flags.Set(row.flag);
        if (row.tracksPointer || row.tracksPointerWhenSet) {
          TrackPointer(context);
        }
      } else {
        record.flags.Clear(row.flag);
      }
      // Filling the display takes the object out of the extent and stopping brings it back, so the
      // extent is taken anew only on a real change.
      if (row.flag == ObjectFlag::SizeToDisplay && was != (value != 0)) RetakeWidestExtent(context);
      return RPAnswer::Done;
    }
    case GobRead::FlagYesNo: {
      // Sliding left has its own method because it also asks for a repaint.
      if (row.flag == ObjectFlag::SlideLeft) {
        return ModifySlideLeft(context, &record);
      }
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      on ? record.flags.Set(row.flag) : record.flags.Clear(row.flag);
      // Nested reports are refreshed whether the autosizing was turned on or off.
      if (row.flag == ObjectFlag::HeightAutosize) {
        context.refreshNestedReports = true;
      }
      return RPAnswer::Done;
    }
    case GobRead::SlideUp:
      return ModifySlideUp(context, &record);
    case GobRead::Number: {
      std::int32_t value = 0;
      if (ReadCoordinate(context, value)) {
        *row.number(record) = value;
      }
      return RPAnswer::Done;  // an unreadable role leaves the role as it was
    }
    case GobRead::LinkArgs: {
      auto text = rpSyntaxModifyReadString(context);
      // Tested before parsing, since the reader needs the expression context and the result needs
      // a link part to go to.
      if (!text || PartsOf(record).htmlLink == nullptr || context.instance == nullptr ||
          !context.instance->exprContext) {
        return RPAnswer::Refused;
      }
      RPAttrReader reader{*context.tokenizer, *context.instance->exprContext, context.instance->state, nullptr};
      // The list is parsed into a separate link, so a failure halfway leaves the pairs and the
      // text of the old one together.
      RPHtmlLink parsed;
      bool error = false;
      rpSyntaxModifyNameValueList(reader, error, *text, parsed);
      if (error) {
        return RPAnswer::Refused;  // the old arguments stay
      }
      // Called for its effect of making the link when there is none; the dereference in the next
      // line relies on it.
      rpHtmlLinkSlot(record, true);
      RPHtmlLink& link = **PartsOf(record).htmlLink;
      link.pairs = std::move(parsed.pairs);
      link.arguments = std::move(*text);
      link.hasArguments = true;
      return RPAnswer::Done;
    }
    case GobRead::Name:
    case GobRead::Band:
    case GobRead::DescribeOnly:
      return RPAnswer::Refused;
  }
  return RPAnswer::Refused;
}

// The name as describe shows it, or an empty text for a null band or one the instance does not
// hold. Group bands are tried last because they need a search through all groups.
std::u16string rpBandName(const RPInstance& instance, const RPBandRecord* band) {
  if (band == nullptr) return {};
  if (band == instance.detail.get()) return u"detail";
  if (std::any_of(instance.headers.begin(), instance.headers.end(), [&](const auto& h) { return h.get() == band; })) {
    // A single header band is plain "header". When it has a neighbour, its index is shown from 1,
    // so headerIndex 0 becomes "header[1]".
    return band->next == nullptr && band->previous == nullptr
               ? std::u16string(u"header")
               : u"header[" + runtime::shNumberText(band->headerIndex + 1) + u"]";
  }
  if (band == instance.footer.get()) return u"footer";
  if (band == instance.summary.get()) return u"summary";
  if (band == instance.background.get()) return u"background";
  if (band == instance.foreground.get()) return u"foreground";
  bool header = false;
  if (const std::size_t n = GroupPositionOf(instance, band, header); n > 0) {
    // For the second group this gives "trailer.2", and for its header "header.2", or
    // "tree.level.2" in a tree.
    const std::u16string_view head = !header ? u"trailer." : instance.tree ? u"tree.level." : u"header.";
    return std::u16string(head) + runtime::shNumberText(static_cast<std::int64_t>(n));
  }
  return {};
}

RPAnswer RPGob::DescribeBand(RPSyntaxOutput& output, const RPObjectRecord* record) {
  const RPInstance* instance = output.instance;
  // A missing instance or record leads to the same empty name as an unknown band, and all of them
  // are shown as "?".
  std::u16string answer = instance != nullptr && record != nullptr ? rpBandName(*instance, record->band) : u"";
  rpSyntaxWriteText(output, answer.empty() ? u"?" : answer);
  return RPAnswer::Done;
}

RPAnswer RPGob::DescribeSlideLeft(RPSyntaxOutput& output, const RPObjectRecord* record) {
  if (record == nullptr) {
    rpSyntaxWriteText(output, u"?");
  } else {
    rpSyntaxWriteYesNo(output, record->flags.Has(ObjectFlag::SlideLeft));
  }
  return RPAnswer::Done;
}

RPAnswer RPGob::DescribeSlideUp(RPSyntaxOutput& output, const RPObjectRecord* record) {
  std::u16string_view answer = u"?";
  if (record != nullptr) {
    // ModifySlideUp keeps at most one of the two flags set; if both were set, "allabove" would
    // win.
    answer = record->flags.Has(ObjectFlag::SlideUpAllAbove)        ? u"allabove"
             : record->flags.Has(ObjectFlag::SlideUpDirectlyAbove) ? u"directlyabove"
                                                                   : u"no";
  }
  rpSyntaxWriteText(output, answer);
  return RPAnswer::Done;
}

RPAnswer RPGob::ModifySlideLeft(RPModifyContext& context, RPObjectRecord* record) {
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return RPAnswer::Refused;
  }
  // The flag changes only after the word was read without error, so a refusal leaves it and asks
  // for no repaint.
  on ? record->flags.Set(ObjectFlag::SlideLeft) : record->flags.Clear(ObjectFlag::SlideLeft);
  context.repaint = true;
  return RPAnswer::Done;
}

RPAnswer RPGob::ModifySlideUp(RPModifyContext& context, RPObjectRecord* record) {
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  std::u16string text;
  // The value may come as a bare word, in quotes or as a number, and the kinds are tried in that
  // order. The number is needed for 0, which means "no"; any other number is refused further down.
  if (auto word = context.tokenizer->Next(TokenKind::Word)) {
    text = std::move(word->text);
  } else if (auto quoted = context.tokenizer->Next(TokenKind::QuotedString)) {
    text = std::move(quoted->text);
  } else if (auto number = context.tokenizer->Next(TokenKind::WholeNumber)) {
    text = std::move(number->text);
  } else {
    return RPAnswer::Refused;
  }
  if (runtime::shCompareKeyword(text, u"allabove") == 0) {
    // Setting one mode clears the other, so the two flags stay exclusive; "no" clears both.
    record->flags.Set(ObjectFlag::SlideUpAllAbove);
    record->flags.Clear(ObjectFlag::SlideUpDirectlyAbove);
  } else if (runtime::shCompareKeyword(text, u"directlyabove") == 0) {
    record->flags.Set(ObjectFlag::SlideUpDirectlyAbove);
    record->flags.Clear(ObjectFlag::SlideUpAllAbove);
  } else if (runtime::shCompareKeyword(text, u"no") == 0 || runtime::shCompareKeyword(text, u"false") == 0 ||
             runtime::shCompareKeyword(text, u"off") == 0 || text == u"0") {
    record->flags.Clear(ObjectFlag::SlideUpAllAbove);
    record->flags.Clear(ObjectFlag::SlideUpDirectlyAbove);
  } else {
    return RPAnswer::Refused;
  }
  // Sliding can change the height of a detail band that sizes itself, so nested reports are
  // refreshed only in that case.
  if (context.instance != nullptr && context.instance->detail && context.instance->detail->heightAutosize) {
    context.refreshNestedReports = true;
  }
  context.repaint = true;
  return RPAnswer::Done;
}

// Raises the report's extent to the object's right edge. With x or width missing there is no edge
// to measure, and the extent stays.
void RPGob::ModifyPosition(RPModifyContext& context, const RPObjectRecord& /*record*/, const AttrRef& x,
                           const AttrRef& width, const AttrRef& border) {
  if (!x || !width) {
    return;
  }
  // Starting the sum in 64 bits keeps large coordinates from overflowing before they are cut to
  // range. With x 100, width 400 and a border allowance of 5, the extent becomes at least 505.
  Widen(context, rpSaturate32(std::int64_t{rpAttrConstant(x)} + rpAttrConstant(width) +
                              BorderAllowance(context.instance, rpAttrConstant(border))));
}

void rpWidenObjectExtentByEnds(RPModifyContext& context, const AttrRef& first, const AttrRef& second) {
  if (!first || !second) {
    return;
  }
  // The ends may come in either order: a line from 300 to 50 reaches 300. Both must be present.
  Widen(context, std::max(rpAttrConstant(first), rpAttrConstant(second)));
}

void RPGob::Destroy(RPModifyContext& context) {
  if (record_ == nullptr) {
    return;
  }
  if (context.instance != nullptr) {
    // The redraw and the unregistering read the record, so they must run while the band still
    // holds it.
    rpRedrawObject(*context.instance, record_, -1, true);
    rpUnregisterObjectDependencies(*context.instance, *record_);
  }
  if (context.instance != nullptr && context.instance->presentation) {
    context.instance->presentation->GridObjectDestroyed(*record_);  // the grid layout holds nothing of it
  }
  if (RPBandRecord* band = record_->band) {
    auto& objects = band->objects;
    // Dropping the band's pointer may free the record, so nothing may read it after this line.
    std::erase_if(objects, [&](const auto& each) { return each.get() == record_; });
  }
  // The other methods test for null, so a gob kept after its object is gone refuses requests
  // instead of touching a freed record.
  record_ = nullptr;
}

// Binds either the computed field's own value or all the other attribute values, never both in one
// call, and returns how many values were bound. For ComputedValue that is 0 or 1, and always 0 for
// other kinds.
int rpBindObjectAggregates(RPInstance& instance, RPObjectRecord& record, AggregateBinding which) {
  const AttrRef* computed = ComputedValueSlot(record);
  if (which == AggregateBinding::ComputedValue) {
    return computed != nullptr && BindValueAggregates(instance, *computed) ? 1 : 0;
  }
  int bound = 0;
  rpForEachAttributeSlot(record, [&](AttrRef& slot) {
    // The slot's address tells the computed value from the others, so it is not bound a second
    // time here.
    if (&slot != computed && BindValueAggregates(instance, slot)) {
      ++bound;
    }
  });
  return bound;
}

// Binds the aggregates in a list's elements and reports, as the half-open range `first` to `end`,
// the entries that this added to the instance's aggregates. If there were 4 before and 6 after,
// the range is 4 to 6. With no list or no aggregate in it, both are 0 and the answer is false.
bool rpBindListAggregates(RPInstance& instance, const AttrRef& list, std::uint32_t& first, std::uint32_t& end) {
  first = end = 0;
  if (!list) {
    return false;
  }
  std::vector<RPAttrValue*> bound;
  for (ExprPtr& element : list->children) {
    // Children of another type are passed over; the cast gives null for them and for an empty
    // element.
    auto* holder = dynamic_cast<RPAttrValue*>(element.get());
    if (holder != nullptr && holder->expression && rpExprHasAggregate(holder->expression.get())) {
      bound.push_back(holder);
    }
  }
  if (bound.empty()) {
    return false;
  }
  const auto count = [&instance] {
    // The aggregate list may not exist yet, which counts as 0 entries.
    return static_cast<std::uint32_t>(instance.objectAggregates ? instance.objectAggregates->aggregates.size() : 0);
  };
  // Counted right before the first rebind, as the range is the difference between the two counts.
  first = count();
  for (RPAttrValue* holder : bound) {
    rpExprRebind(instance, holder->expression);
  }
  end = count();
  return true;
}

// Compiles every attribute expression of the object again. The dependencies are removed before and
// registered after, so that none stays registered from the old expressions.
void RPGob::RebindExpressions(RPInstance& instance) {
  if (record_ == nullptr) {
    return;
  }
  // An existing context is used again; one is built only when the instance has none.
  RPExprContext& context = instance.exprContext != nullptr ? *instance.exprContext : rpBuildExprContext(instance);
  rpUnregisterObjectDependencies(instance, *record_);
  // A computed field's expression gives whatever kind it computes; every other value keeps its own kind.
  const AttrRef* computed = ComputedValueSlot(*record_);
  const AttrRef* format = PartsOf(*record_).format;
  rpForEachAttributeSlot(*record_, [&](AttrRef& slot) {
    // Saved before the recompile, which may set another kind on the value; it is needed for the
    // format slot below.
    const UnitKind dataType = slot ? slot->unitKind : UnitKind::None;
    rpAttrExprRecompile(context, slot, &slot != computed);
    if (&slot == format && slot) {
      slot->unitKind = dataType;  // the format goes on formatting the type it did
    }
  });
  if (record_->kind == ObjectKind::Compute) {
    // Must follow the recompile, since the field's type is taken from its expression as it now
    // stands.
    rpStampComputeType(*record_);
  }
  rpRegisterObjectDependencies(instance, *record_);
}

// Each attribute object releases its own values, and those the kind lacks are skipped. The font
// keeps its expressions when its record is shared, because other objects still use them.
void RPGob::FreeAttributeObjects(RPModifyContext& /*context*/) {
  if (font_) {
    font_->FreeExpressions();
  }
  if (tooltip_) {
    tooltip_->FreeExpressions();
  }
  if (background_) {
    background_->FreeExpressions();
  }
  if (effects_) {
    effects_->FreeExpressions();
  }
  if (pen_) {
    pen_->FreeExpressions();
  }
  if (brush_) {
    brush_->FreeExpressions();
  }
}

// Marks positions, sizes, font and pen for a new evaluation. The border is left out, and so are
// values that are not measures, such as colours.
void RPGob::InvalidateAttributes() {
  if (record_ == nullptr) {
    return;
  }
  for (const GobRow& row : table_.rows) {
    if (row.geometry != GobGeometry::None && row.geometry != GobGeometry::Border && row.slot != nullptr) {
      if (AttrRef* slot = row.slot(*record_, false); slot != nullptr && *slot) {
        (*slot)->evaluate = true;
      }
    }
  }
  const RPGobParts parts = PartsOf(*record_);
  if (parts.font != nullptr && *parts.font) {
    // The font record can be shared between objects, so these marks reach every object that uses
    // it.
    RPFontRecord& font = **parts.font;
    for (const AttrRef* size : {&font.height, &font.width}) {
      if (*size) {
        (*size)->evaluate = true;
      }
    }
    font.recreate = true;
  }
  if (parts.pen != nullptr) {
    if (parts.pen->width) {
      parts.pen->width->evaluate = true;
    }
    parts.pen->recreate = true;
  }
  // A brush has no measure of its own to evaluate; it only has to be made again.
  if (parts.brush != nullptr) {
    parts.brush->recreate = true;
  }
}

std::int32_t RPGob::GetDesignX(RPInstance& instance) {
  // The conversion comes after GetX, so the result is in pixels while GetX stays in the report's
  // units.
  return rpUnitsToPixelsX(&instance, GetX(instance));
}

std::int32_t RPGob::GetDesignWidth(RPInstance& instance) {
  return rpUnitsToPixelsX(&instance, GetWidth(instance));
}

// Without an instance there is no resolution to convert by, and the units come back unchanged.
std::int32_t rpUnitsToPixelsX(const RPInstance* instance, std::int32_t units) {
  return instance == nullptr ? units : rpUnitsToPixelsX(*instance, units);
}

// Takes the first row with this mark, so a kind with two EndX rows gives only the first of them.
// Null when no row has the mark or the row's slot does not exist; the slot itself may still be
// empty.
AttrRef* RPGob::GeometrySlot(GobGeometry geometry) const {
  if (record_ == nullptr) {
    return nullptr;
  }
  for (const GobRow& row : table_.rows) {
    if (row.geometry == geometry && row.slot != nullptr) {
      return row.slot(*record_, false);
    }
  }
  return nullptr;
}

std::int32_t RPGob::GeometryValue(GobGeometry geometry) const {
  const AttrRef* slot = GeometrySlot(geometry);
  // Takes the constant without evaluating an expression; a kind without the row gives 0.
  return slot != nullptr ? rpAttrConstant(*slot) : 0;
}

std::int32_t RPGob::GetX(RPInstance& /*instance*/) {
  return GeometryValue(GobGeometry::X);
}
std::int32_t RPGob::GetY(RPInstance& /*instance*/) {
  return GeometryValue(GobGeometry::Y);
}
std::int32_t RPGob::GetWidth(RPInstance& /*instance*/) {
  return GeometryValue(GobGeometry::Width);
}
std::int32_t RPGob::GetHeight(RPInstance& /*instance*/) {
  return GeometryValue(GobGeometry::Height);
}
// Fills x, y, the right edge and the height, in that order; the fourth entry is the height itself,
// not a bottom edge. An object at x 100 with width 50 has 150 as its third entry. The height is
// also returned.
std::int32_t RPGob::GetRect(RPInstance& instance, std::int32_t out[4]) {
  out[0] = GetX(instance);
  out[1] = GetY(instance);
  out[2] = rpSaturate32(std::int64_t{out[0]} + GetWidth(instance));
  out[3] = GetHeight(instance);
  return out[3];
}
std::int16_t RPGob::GetBorder(RPInstance& /*instance*/) {
  // Kinds whose layout does not count borders give 0 even when a border is set.
  return table_.bordersInLayout ? static_cast<std::int16_t>(GeometryValue(GobGeometry::Border)) : 0;
}

// How far the design extent, scaled to the preview, lies from `value`. It is 0 outside print
// preview, without a design extent, or when the two are already equal.
double RPGob::GetZoomedExtentDelta(const RPInstance* instance, std::int32_t value) const {
  if (designExtent_ == 0 || designExtent_ == value || instance == nullptr ||
      !instance->state.Has(State::PrintPreview)) {
    return 0.0;
  }
  // A zoom of 0 means none was set and counts as 100 percent.
  const double zoom = instance->previewZoom == 0 || instance->previewZoom == 100 ? 1.0 : instance->previewZoom / 100.0;
  const double r1 = instance->resolution.printerDpiY;
  const double r2 = instance->resolution.screenDpiY;
  // With a design extent of 200, zoom 50, 96 dpi on the screen, 600 dpi on the printer and a value
  // of 10, this is 0.5 * 0.16 * 200 - 10 = 6. The test for 0 keeps an unknown printer resolution
  // from dividing by zero.
  return r1 == 0 ? 0.0 : zoom * (r2 / r1) * designExtent_ - value;
}

}  // namespace rp
