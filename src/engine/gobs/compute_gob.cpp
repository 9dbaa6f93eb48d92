/*
 * Reads, describes, modifies and writes a field that shows the value of an expression, and keeps
 * its display format stamped with the data type that expression yields. The tables and hooks at
 * the top feed the shared clause parser, and the gob class answers the field's own keywords itself
 * and hands the rest to its base. The data type is derived from the opcode of the compiled
 * expression whenever it is needed and is kept only as the format's unit kind. That is why the
 * format is stamped when a clause is finished, again after a change of expression or format, and
 * once more when the finishing pass asks for it.
 */
#include "engine/gobs/compute_gob.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/attr_value_detach.h"
#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/visitor.h"
#include "engine/expr/expr_node.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/background.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/field_rows.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob_common_rows.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using P = RPComputePart;
using namespace gob_rows;

// The rows the gob base reads, describes and modifies; the computed field writes its clause itself.
constexpr auto kKindRows = std::to_array<GobRow>({
    field_rows::kColour<P>,
    field_rows::kX<P>,
    field_rows::kY<P>,
    field_rows::kHeight<P>,
    field_rows::kWidth<P>,
    {.keyword = u"EXPRESSION", .slot = &rpOwnSlot<&P::expression>, .valueKind = 175, .written = false},
    field_rows::kAlignment<P>,
    field_rows::kBorder<P>,
    {.keyword = u"ACCENT",
     .slot = &rpOwnSlot<&P::border>,
     .listed = false,
     .written = false,
     .geometry = GobGeometry::Border},
    field_rows::kHtmlLinkArgs,
    field_rows::kValueIsHtml<P>,
    field_rows::kAppendedHtml<P>,
    field_rows::kAccessibleDescription<P>,
    field_rows::kAccessibleName<P>,
    field_rows::kAccessibleRole<P>,
    kHtmlLink,
    kHtmlLinkTarget,
});
constexpr auto kRows = rpJoinRows(kKindRows, kPlacementRows);
constexpr auto kNames = rpGobNames<27>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                         AttributeGroup::Font};
// The read order reversed. WriteSyntax walks this table directly, so a change here moves the
// groups in the written clause.
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Font, AttributeGroup::Tooltip, AttributeGroup::Effects,
                                          AttributeGroup::Background};
// Describe appends the group names for ATTRIBUTES in this same order, but by separate calls, so
// the two have to be changed together.
constexpr AttributeGroup kListed[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Effects,
                                      AttributeGroup::Font};

// The keywords the computed field reads, answers and changes itself.
enum class Own : std::uint8_t { Format, ColType, CrosstabRepeat, LineRemove, Multiline, WidthAutosize, HeightAutosize };
// A row with `listed` false still takes part in keyword lookup; the mark is for the list of names
// that AllNames builds.
struct OwnRow {
  std::u16string_view keyword;
  Own own;
  bool listed = true;
};
constexpr OwnRow kOwnRows[] = {
    {u"FORMAT", Own::Format},
    {u"COLTYPE", Own::ColType},
    {u"CROSSTAB.REPEAT", Own::CrosstabRepeat, false},
    {u"LINEREMOVE", Own::LineRemove},
    {u"MULTILINE", Own::Multiline},
    {u"WIDTH.AUTOSIZE", Own::WidthAutosize},
    {u"HEIGHT.AUTOSIZE", Own::HeightAutosize},
};

// The list is built on the first call and kept in a function-local static, so the returned span
// stays valid for later use.
std::span<const RPKeywordEntry> AllNames() {
  static const std::vector<RPKeywordEntry> names = rpListedKeywords(kNames, kOwnRows);
  return names;
}

// The record must already be known to hold a computed field's part. Code that may meet another
// kind tests first, as rpStampComputeType does.
RPComputePart& PartOf(RPObjectRecord& record) {
  return record.KindPart<RPComputePart>();
}

// A null instance counts as not rich text, so Describe and Modify can pass on whatever their
// context holds.
bool IsRichText(const RPInstance* instance) {
  return instance != nullptr && instance->presentationStyle == PresentationStyle::RichText;
}

// Returns -1 for a keyword that is not in kOwnRows, 1 when a value was read and 0 when reading
// failed. The booleans are stored before `error` is looked at, so a failed read can still have
// changed the part or the record's flags.
int ReadMore(RPCompileContext& context, RPObjectRecord& record, std::u16string_view keyword) {
  RPComputePart& part = PartOf(record);
  const OwnRow* row = rpFindKeywordRow(kOwnRows, keyword);
  if (row == nullptr) {
    return -1;
  }
  bool error = false;
  switch (row->own) {
    case Own::Format:
      // Read for this field alone: its unit kind is stamped with the field's data type.
      part.format = rpSyntaxReadAttrExpr(context, 38);
      return part.format ? 1 : 0;
    case Own::CrosstabRepeat:
      part.crosstabRepeat = rpSyntaxReadBool(context, error);
      break;
    case Own::LineRemove:
      part.lineRemove = rpSyntaxReadBool(context, error);
      break;
    case Own::Multiline:
      part.multiline = rpSyntaxReadBool(context, error);
      break;
    case Own::WidthAutosize:
      record.flags.Set(ObjectFlag::WidthAutosize, rpSyntaxReadBool(context, error));
      break;
    case Own::HeightAutosize:
      record.flags.Set(ObjectFlag::HeightAutosize, rpSyntaxReadBool(context, error));
      break;
    case Own::ColType:
      return 0;  // answered by describe alone
  }
  return error ? 0 : 1;
}

// Returns 0 to accept the clause and 1 to reject it, the opposite sense of ReadMore's results. An
// expression is required in every presentation.
int FinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& /*band*/) {
  RPComputePart& part = PartOf(record);
  RPInstance& instance = *context.instance;
  if (!part.expression) {
    return 1;
  }
  // Outside rich text all four placement values must be present. In rich text none of them is
  // required, which is why the width is tested again before it is touched.
  if (!IsRichText(&instance) && (!part.x || !part.y || !part.height || !part.width)) {
    return 1;
  }
  if (IsRichText(&instance) && part.width) {
    // An input field of the rich text: its width is a plain number, not horizontal units.
    if (part.width->shared) {
      rpAttrValueDetach(part.width, UnitKind::None);  // a shared value is a constant; the other owners keep theirs
    } else {
      part.width->unitKind = UnitKind::None;
    }
  }
  // In the rich-text presentation too the field is linked into its band: the document finds its input fields among
  // the bands' objects by name.
  // The finishing pass types the field again once its expression may have compiled (rpStampComputeType).
  context.computesAwaitingType.push_back(&record);
  // An expression that is still uncompiled gives type 1 here. A later Restamp changes the format's
  // unit kind only: a default format chosen now for type 1 stays in place and is stamped 4 if the
  // expression turns out to be a date.
  const std::int16_t type = rpComputeDataType(part.expression.get());
  if (part.format) {
    part.format->unitKind = static_cast<UnitKind>(type);
  } else {
    part.format = rpDefaultDisplayFormat(context, type);
  }
  // The counter is raised before it is stored: at 31999 the field gets 32000, the last number
  // given out. After that the counter stands still and the field keeps sequence 0, so the value
  // always fits its 16 bits.
  if (instance.computedFieldCounter < 32000) {
    part.sequence = ++instance.computedFieldCounter;
  }
  return 0;
}

// The null test has to come first, because the other tests read through the pointer. Besides a
// null value, a placeholder literal and the opcodes 175 and 247 count as not compiled; 175 is also
// the value kind the EXPRESSION row is read with.
bool Uncompiled(const RPAttrValue* expression) {
  return expression == nullptr || expression->flags.Has(ExprNodeFlag::LiteralPlaceholder) ||
         expression->opcode == 175 || expression->opcode == 247;
}

// Stamps the format with the data type of the current expression.
void Restamp(RPComputePart& part) {
  // A format that belongs to this field alone is stamped in place at the end. A shared one must
  // first be replaced by a value of the field's own, because writing to it would change the type
  // for every other owner as well.
  if (part.format) {
    const auto type = static_cast<UnitKind>(rpComputeDataType(part.expression.get()));
    if (part.format->shared) {
      // With the right stamp already there the value can stay shared, and no copy is made.
      if (part.format->unitKind == type) {
        return;
      }
      if (!part.format->expression) {
        rpAttrValueDetach(part.format, type);  // the other owners keep theirs
        return;
      }
      // A format with an expression: this field gets a copy of the whole value to stamp.
      AttrRef own = rpExprCopyHolder(*part.format);
      if (!own->expression) {
        return;  // an expression that cannot be copied keeps the shared value and its stamp
      }
      own->unitKind = type;
      part.format = std::move(own);
      return;
    }
    part.format->unitKind = type;
  }
}

}  // namespace

// Both the kind and the actual part type are checked before anything is moved, so a refusal leaves
// the record as it was. The column's attributes are then moved into a new part. Members with no
// counterpart in the list below, such as `lineRemove` and `multiline`, start from their defaults.
bool rpTurnColumnObjectIntoCompute(RPInstance& instance, RPObjectRecord& record, AttrRef expression) {
  auto* column = dynamic_cast<RPColumnPart*>(record.part.get());
  if (record.kind != ObjectKind::Column || column == nullptr) {
    return false;
  }
  auto part = std::make_unique<RPComputePart>();
  part->font = std::move(column->font);
  part->background = std::move(column->background);
  part->colour = std::move(column->colour);
  part->effects = std::move(column->effects);
  part->x = std::move(column->x);
  part->y = std::move(column->y);
  part->height = std::move(column->height);
  part->width = std::move(column->width);
  part->alignment = std::move(column->alignment);
  part->border = std::move(column->border);
  part->format = std::move(column->format);
  part->htmlLink = std::move(column->htmlLink);
  part->valueIsHtml = std::move(column->valueIsHtml);
  part->appendedHtml = std::move(column->appendedHtml);
  part->accessibleName = std::move(column->accessibleName);
  part->accessibleDescription = std::move(column->accessibleDescription);
  part->accessibleRole = column->accessibleRole;
  part->expression = std::move(expression);
  // This has to follow the moves of both format and expression, since it reads the type from one
  // and stamps it on the other.
  Restamp(*part);
  // The same counter as for fields read from a clause, so a converted column is numbered after all
  // the fields numbered before it.
  if (instance.computedFieldCounter < 32000) {
    part->sequence = ++instance.computedFieldCounter;
  }
  // Kind and part change together, because PartOf relies on them agreeing. Replacing the part
  // destroys the old one, so `column` must not be used from here on.
  record.kind = ObjectKind::Compute;
  record.part = std::move(part);
  return true;
}

// Records of another kind are passed over, so the function can be called on any record. Calling it
// again with the same expression leaves the same stamp.
void rpStampComputeType(RPObjectRecord& record) {
  if (record.kind == ObjectKind::Compute) {
    Restamp(PartOf(record));
  }
}

// FinishClause and Restamp cast the result to UnitKind, so these codes must stay in step with that
// enumeration. For example, opcode 39 gives 4, and the format is then stamped with unit kind 4.
std::int16_t rpComputeDataType(const RPAttrValue* expression) {
  if (Uncompiled(expression)) {
    return 1;
  }
  switch (expression->opcode) {
    case 35:
      return 2;
    case 39:
      return 4;
    case 40:
      return 5;
    case 41:
      return 3;
    case 299:
      return 10;
    default:
      return 1;
  }
}

// Keeps apart what rpComputeDataType puts together under 1: opcode 37 is answered with "char",
// while an uncompiled expression or an opcode not listed here is answered with "?".
std::u16string_view rpComputeTypeName(const RPAttrValue* expression) {
  if (Uncompiled(expression)) {
    return u"?";
  }
  switch (expression->opcode) {
    case 35:
    case 36:
      return u"number";
    case 39:
      return u"date";
    case 40:
      return u"time";
    case 41:
      return u"datetime";
    case 299:
      return u"decimal";
    case 34:
    case 37:
    case 38:
    case 42:
    case 43:
      return u"char";
    default:
      return u"?";
  }
}

// Ties the field to the shared clause code: `makePart` supplies the empty part, `readMore` takes
// the keywords of kOwnRows, and `finishClause` decides whether the result is complete.
const GobKindTable kComputeKind = {
    .kind = ObjectKind::Compute,
    .clause = u"compute",
    .rows = kRows,
    .names = kNames,
    .readOrder = kReadOrder,
    .writeOrder = kWriteOrder,
    .listedGroups = kListed,
    .recordSize = 264,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<RPComputePart>(); },
    .readMore = &ReadMore,
    .finishClause = &FinishClause,
};

int rpParseComputeClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kComputeKind);
}

bool RPComputeGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitCompute(*this);
}

RPAnswer RPComputeGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  RPComputePart& part = PartOf(*record);
  // ATTRIBUTES and EXPRESSION are not in kOwnRows, so they are tested before the lookup; otherwise
  // both would go straight to the base class.
  if (runtime::shCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    rpDescribeAttributeNames(output, AllNames(), true, {});
    rpDescribeAttributeNames(output, kBackgroundNames, false, {});
    rpDescribeAttributeNames(output, kTooltipNames, false, {});
    rpDescribeAttributeNames(output, kEffectsNames, false, {});
    rpDescribeAttributeNames(output, kFontNames, false, {});
    return RPAnswer::Done;
  }
  // A compiled expression, or one without source text, falls through to the base class.
  if (runtime::shCompareKeyword(attribute, u"EXPRESSION") == 0 && part.expression &&
      Uncompiled(part.expression.get()) && !part.expression->source.empty()) {
    // An expression not compiled yet is answered by its source, as a compiled one is.
    rpSyntaxWriteSourceText(output, part.expression->source);
    return RPAnswer::Done;
  }
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    return RPGob::Describe(output, attribute);
  }
  const bool richText = IsRichText(output.instance);
  switch (own->own) {
    case Own::Format:
      rpSyntaxWriteExpression(output, part.format.get());
      return RPAnswer::Done;
    case Own::ColType:
      rpSyntaxWriteText(output, rpComputeTypeName(part.expression.get()));
      return RPAnswer::Done;
    case Own::CrosstabRepeat:
      return RPAnswer::Refused;
    // Reading a clause accepts these two in any presentation, but they are answered, and can be
    // modified, only in rich text.
    case Own::LineRemove:
    case Own::Multiline:
      if (!richText) {
        return RPAnswer::Refused;
      }
      rpSyntaxWriteYesNo(output, own->own == Own::LineRemove ? part.lineRemove : part.multiline);
      return RPAnswer::Done;
    case Own::WidthAutosize:
      return rpDescribeWidthAutosize(output, *record, richText);
    case Own::HeightAutosize:
      rpSyntaxWriteYesNo(output, record->flags.Has(ObjectFlag::HeightAutosize));
      return RPAnswer::Done;
  }
  // Each enumerator has returned above, so this is reached only by a value outside the
  // enumeration.
  return RPAnswer::Refused;
}

RPAnswer RPComputeGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  RPComputePart& part = PartOf(*record);
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    const bool expression = runtime::shCompareKeyword(attribute, u"EXPRESSION") == 0;
    // The base class replaces the expression during this call, so the stamp can only be renewed
    // afterwards; before it, the old type would be found.
    const RPAnswer result = RPGob::Modify(context, attribute);
    if (expression && result == RPAnswer::Done) {
      // A new expression may yield another type: the format is prepared for the type it formats. (Its aggregates
      // were bound and the recompute marked by the common modify.)
      Restamp(part);
    }
    return result;
  }
  const bool richText = IsRichText(context.instance);
  switch (own->own) {
    case Own::Format: {
      // Without an expression there is no type to stamp the new format with.
      if (!part.expression) {
        return RPAnswer::Refused;
      }
      // The value is read into a local first, so a failed read leaves the present format in place.
      AttrRef format = rpModifyReadAttribute(context, 38);
      if (!format) {
        return RPAnswer::Refused;
      }
      part.format = std::move(format);
      // The new format does not carry this field's type yet: over a date expression it has to
      // become unit kind 4 before it is used.
      Restamp(part);
      context.repaint = true;
      return RPAnswer::Done;
    }
    // COLTYPE is derived from the expression and has no stored value to change; CROSSTAB.REPEAT is
    // set only by the clause.
    case Own::ColType:
    case Own::CrosstabRepeat:
      return RPAnswer::Refused;
    case Own::LineRemove:
    case Own::Multiline: {
      if (!richText) {
        return RPAnswer::Refused;
      }
      bool error = false;
      // Unlike in ReadMore, the result is stored only after the error check, so a refused change
      // keeps the old setting.
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      (own->own == Own::LineRemove ? part.lineRemove : part.multiline) = on;
      return RPAnswer::Done;
    }
    case Own::WidthAutosize: {
      if (rpModifyWidthAutosize(context, *record, richText) != RPAnswer::Done) {
        return RPAnswer::Refused;
      }
      // Switching autosize on also sets a state of the whole instance. Switching it off does not
      // clear that state here.
      if (record->flags.Has(ObjectFlag::WidthAutosize) && context.instance != nullptr) {
        context.instance->state.Set(State::PointerTracking);
      }
      return RPAnswer::Done;
    }
    case Own::HeightAutosize: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      record->flags.Set(ObjectFlag::HeightAutosize, on);
      context.refreshNestedReports = true;
      return RPAnswer::Done;
    }
  }
  return RPAnswer::Refused;
}

void RPComputeGob::FreeAttributeObjects(RPModifyContext& context) {
  RPGob::FreeAttributeObjects(context);
  if (RPObjectRecord* record = Record()) {
    RPComputePart& part = PartOf(*record);
    // The list holds the addresses of the members, so no extra reference is taken while the
    // expressions are released.
    for (const AttrRef* value : {&part.colour, &part.format, &part.alignment, &part.border, &part.valueIsHtml}) {
      rpReleaseExpression(*value);
    }
    // The link block is optional. Of each pair only the second half holds an expression to
    // release.
    if (const RPHtmlLink* link = part.htmlLink.get()) {
      rpReleaseExpression(link->link);
      rpReleaseExpression(link->target);
      for (const auto& pair : link->pairs) {
        rpReleaseExpression(pair.second);
      }
    }
  }
}

// The order of the calls is the order of the written text, and rpWriteAccessibleEnd has to stay
// last because it ends the clause.
void RPComputeGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  RPComputePart& part = PartOf(*record);
  output.AppendAscii("compute(");
  WriteCommonSyntax(output, *record);
  for (AttributeGroup group : kWriteOrder) {
    // A group without an attribute object is left out of the text.
    if (RPObject* object = AttributeObject(group)) {
      object->WriteSyntax(output);
    }
  }
  const std::pair<std::u16string_view, const AttrRef*> items[] = {{u"color", &part.colour},
                                                                  {u"x", &part.x},
                                                                  {u"y", &part.y},
                                                                  {u"height", &part.height},
                                                                  {u"width", &part.width},
                                                                  {u"format", &part.format},
                                                                  {u"expression", &part.expression},
                                                                  {u"alignment", &part.alignment},
                                                                  {u"border", &part.border}};
  for (const auto& [name, value] : items) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  WriteHtmlLinkSyntax(output, part.htmlLink.get());
  rpSyntaxWriteQuoted(output, part.valueIsHtml, u"html.valueishtml");
  rpSyntaxWriteQuoted(output, part.appendedHtml, u"html.appendedhtml");
  // Written for both settings, so that ReadMore gets the same value back when the text is read
  // again; Describe does not reveal it.
  output.AppendAscii(part.crosstabRepeat ? "crosstab.repeat=yes " : "crosstab.repeat=no ");
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

}  // namespace rp
