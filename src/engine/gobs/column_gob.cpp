/*
 * Supplies the kind table for column objects and answers describe, modify, destroy and attribute
 * release for them. Values live in two places: the object's record with its RPColumnPart, and the
 * RPColumnDef of the table column that the part refers to by number. Describe and Modify look a
 * keyword up in the style rows, then the ink rows, then kOwnRows, and leave what is in none of
 * them to RPGob. Own attributes that the part does not hold go on to the table column methods,
 * which also serve a gob that has no record. Destroy and FreeAttributeObjects undo the links and
 * release the expressions that the other methods read and set.
 */
#include "engine/gobs/column_gob.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "engine/core/kept_text.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tab_order.h"
#include "engine/core/visitor.h"
#include "engine/data/code_table.h"
#include "engine/expr/compile_expression.h"
#include "engine/gobs/background.h"
#include "engine/gobs/column_clause.h"
#include "engine/gobs/column_keywords.h"
#include "engine/gobs/field_rows.h"
#include "engine/gobs/font.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

using namespace column_keywords;
using namespace edit_options;
using namespace gob_rows;

// The rows of the kind table: the attributes the gob base reads, describes and modifies. The column writes its
// clause itself, so none is written by the base.
constexpr std::array<GobRow, 31> kRows = {{
    rpGenerated(field_rows::kColour<P>, RPObjectGenerationOption::Colour),
    rpGenerated(field_rows::kBorder<P>, RPObjectGenerationOption::Border),
    {.keyword = u"ACCENT", .slot = &rpOwnSlot<&P::border>, .written = false, .geometry = GobGeometry::Border},
    field_rows::kAlignment<P>,
    field_rows::kX<P>,
    field_rows::kY<P>,
    field_rows::kHeight<P>,
    {.keyword = u"WIDTH",
     .slot = &rpOwnSlot<&P::width>,
     .unit = UnitKind::Horizontal,
     .written = false,
     .geometry = GobGeometry::Width,
     .refreshWhenAutosized = true},
    {.keyword = u"PROTECT", .slot = &rpOwnSlot<&P::protect>, .written = false, .describeDefault = u"0"},
    field_rows::kValueIsHtml<P>,
    field_rows::kAppendedHtml<P>,
    field_rows::kAccessibleDescription<P>,
    field_rows::kAccessibleName<P>,
    field_rows::kAccessibleRole<P>,
    field_rows::kHtmlLinkArgs,
    kHtmlLink,
    kHtmlLinkTarget,
    kAttributes,
    kType,
    kName,
    kBand,
    kVisible,
    kTag,
    kPointer,
    kMoveable,
    kResizeable,
    kHideSnaked,
    kRightToLeft,
    kSlideLeft,
    kSlideUp,
    kHeightAutosize,
}};
// The 30 is written by hand, one less than the 31 rows of kRows, so a change to the rows has to
// consider both numbers.
constexpr auto kNames = rpGobNames<30>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                         AttributeGroup::Font};
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                          AttributeGroup::Font};
// Effects is read and written but not listed here, which matches DescribeAttributeNames: it
// appends background, tooltip and font names and none for effects.
constexpr AttributeGroup kListed[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Font};

// Every keyword of the column, sorted, for describe of "attributes".
std::span<const RPKeywordEntry> AllNames() {
  // Built on the first call and never changed afterwards, so the returned span stays valid for the
  // rest of the run.
  static const std::vector<RPKeywordEntry> names =
      rpListedKeywords(kNames, rpColumnStyleRows(), rpColumnInkRows(), kOwnRows);
  return names;
}

// ATTRIBUTES: the column's own names, then those of its background, tooltip and font.
void DescribeAttributeNames(RPSyntaxOutput& output) {
  rpDescribeAttributeNames(output, AllNames(), true, {});
  rpDescribeAttributeNames(output, kBackgroundNames, false, {});
  rpDescribeAttributeNames(output, kTooltipNames, false, {});
  rpDescribeAttributeNames(output, kFontNames, false, {});
}

}  // namespace

// Ties the column to the shared gob code through its rows, group orders and function hooks. The
// part that makePart creates must be an RPColumnPart, because the methods below take the part of a
// column record as that type.
const GobKindTable kColumnKind = {
    .kind = ObjectKind::Column,
    .clause = u"column",
    .rows = kRows,
    .names = kNames,
    .readOrder = kReadOrder,
    .writeOrder = kWriteOrder,
    .listedGroups = kListed,
    .recordSize = 316,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<RPColumnPart>(); },
    .readMore = &rpColumnReadMore,
    .finishClause = &rpColumnFinishClause,
    .clauseExtent = &rpColumnClauseExtent,
};

// Double dispatch: the visitor receives the concrete column type, and its result is handed back
// unchanged.
bool RPColumnGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitColumn(*this);
}

// ---- Describe and modify ----

RPAnswer RPColumnGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return DescribeWithoutRecord(output, attribute);
  }
  RPColumnPart& part = PartOf(*record);
  // May be null when the column number finds no table column; the NAME answer tests for that
  // before using it.
  RPColumnDef* def = ColumnOf(output.instance, part.column);
  if (const ColumnStyleRow* row = rpFindKeywordRow(rpColumnStyleRows(), attribute)) {
    return DescribeStyle(output, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(rpColumnInkRows(), attribute)) {
    // Ink settings exist only after something has created them, as Modify does on first use; until
    // then each ink keyword answers "?".
    if (!part.ink) {
      rpSyntaxWriteText(output, u"?");
    } else if (row->flag != 0) {
      // An ink row describes either a bit in the shared flags word or, when its flag is 0, a
      // number reached through the row's member pointer.
      rpSyntaxWriteYesNo(output, (part.ink->flags & row->flag) != 0);
    } else {
      rpSyntaxWriteLong(output, (*part.ink).*(row->field));
    }
    return RPAnswer::Done;
  }
  if (runtime::shCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    DescribeAttributeNames(output);
    return RPAnswer::Done;
  }
  if (runtime::shCompareKeyword(attribute, u"NAME") == 0) {
    // The object's own name wins over the name of its table column. An object without a name on a
    // column named "id" answers "id", and with both empty the answer is "?".
    rpSyntaxWriteText(output, !record->name.empty()                  ? std::u16string_view(record->name)
                              : def != nullptr && !def->name.empty() ? std::u16string_view(def->name)
                                                                     : std::u16string_view(u"?"));
    return RPAnswer::Done;
  }
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    return RPGob::Describe(output, attribute);
  }
  const bool richText = output.instance != nullptr && output.instance->presentationStyle == PresentationStyle::RichText;
  switch (own->own) {
    case Own::Id:
      rpSyntaxWriteLong(output, part.column);
      return RPAnswer::Done;
    case Own::RowInDetail:
    case Own::CrosstabRepeat:
      return RPAnswer::Refused;
    case Own::TabSequence:
      // A stored 32766 stands for a column outside the tab order and is answered as 0; a stored 20
      // is answered as 20.
      rpSyntaxWriteLong(output, part.tabSequence == 32766 ? 0 : part.tabSequence);
      return RPAnswer::Done;
    case Own::Accelerator:
      rpSyntaxWriteText(output, part.accelerator != 0 ? std::u16string(1, part.accelerator) : std::u16string(u"?"));
      return RPAnswer::Done;
    case Own::EditName:
      // An edit name that was set to empty text is answered as empty; "?" means that no name was
      // ever set.
      rpSyntaxWriteText(output, part.editName ? std::u16string_view(*part.editName) : std::u16string_view(u"?"));
      return RPAnswer::Done;
    case Own::EditStyleName: {
      // Searched from the front, so the order decides should more than one style test succeed. If
      // none does, the answer stays "?".
      static constexpr std::pair<EditStyle, std::u16string_view> kStyleNames[] = {
          {kE, u"edit"}, {kT, u"richtext"}, {kI, u"inkedit"},  {kL, u"ddlb"},
          {kD, u"ddrp"}, {kC, u"checkbox"}, {kM, u"editmask"}, {kB, u"radiobuttons"}};
      std::u16string_view name = u"?";
      for (const auto& [style, text] : kStyleNames) {
        if (part.HasStyle(style)) {
          name = text;
          break;
        }
      }
      rpSyntaxWriteText(output, name);
      return RPAnswer::Done;
    }
    case Own::Format:
      rpSyntaxWriteExpression(output, part.format.get());
      return RPAnswer::Done;
    case Own::WidthAutosize:
      return rpDescribeWidthAutosize(output, *record, richText);
    case Own::Multiline:
    case Own::LineRemove:
      // These two attributes exist for the rich text presentation only; Modify applies the same
      // test.
      if (!richText) {
        return RPAnswer::Refused;
      }
      rpSyntaxWriteYesNo(output, part.columnFlags.Has(*FlagOf(own->own)));
      return RPAnswer::Done;
    case Own::BitmapName:
    case Own::CriteriaRequired:
    case Own::CriteriaOverrideEdit:
    case Own::UseInternalLeading:
      // The result of FlagOf is dereferenced untested, so a case may join this group only if
      // FlagOf has a flag for it.
      rpSyntaxWriteYesNo(output, part.columnFlags.Has(*FlagOf(own->own)));
      return RPAnswer::Done;
    default:
      break;
  }
  return DescribeTableColumn(output, attribute, part.column);
}

// Answers from the table column alone and needs no object, which is why both Describe and
// DescribeWithoutRecord can end here. The column number comes from the caller: the part's when
// there is a record, otherwise the gob's own column_.
RPAnswer RPColumnGob::DescribeTableColumn(RPSyntaxOutput& output, std::u16string_view attribute, std::int16_t column) {
  const RPColumnDef* def = ColumnOf(output.instance, column);
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (def == nullptr || own == nullptr) {
    return RPAnswer::Refused;
  }
  switch (own->own) {
    case Own::Compute:
      rpSyntaxWriteExpression(output, def->compute.get());
      return RPAnswer::Done;
    case Own::DbName:
      rpSyntaxWriteText(output, def->dbName.empty() ? std::u16string_view(u"?") : std::u16string_view(def->dbName));
      return RPAnswer::Done;
    case Own::DbAlias:
      rpSyntaxWriteText(output, def->dbAlias.empty() ? std::u16string_view(u"?") : std::u16string_view(def->dbAlias));
      return RPAnswer::Done;
    case Own::Initial:
      // The hasInitial flag keeps an empty initial value apart from a missing one: the first is
      // answered as empty text, the second as "null".
      rpSyntaxWriteText(output, def->hasInitial ? std::u16string_view(def->initial) : std::u16string_view(u"null"));
      return RPAnswer::Done;
    case Own::Validation:
      rpSyntaxWriteExpression(output, def->validation.get());
      return RPAnswer::Done;
    case Own::ValidationMsg:
      rpSyntaxWriteExpression(output, def->validationMessage.get());
      return RPAnswer::Done;
    case Own::Values: {
      // A values text that nothing has read yet (a check box's, made by its clause) is the code table too.
      if (output.instance != nullptr) {
        rpColumnCodeTable(*output.instance, column);
      }
      // The code table is written into a separate output that shares only the instance, and its
      // text is then copied into the real answer. No text at all becomes "?".
      RPSyntaxOutput codes;
      codes.instance = output.instance;
      const auto text = rpSyntaxWriteCodeTable(codes, column);
      rpSyntaxWriteText(output, text ? std::u16string_view(*text) : std::u16string_view(u"?"));
      return RPAnswer::Done;
    }
    case Own::Identity:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Identity));
      return RPAnswer::Done;
    case Own::Key:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Key));
      return RPAnswer::Done;
    case Own::Update:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Updatable));
      return RPAnswer::Done;
    case Own::CriteriaDialog:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::CriteriaDialog));
      return RPAnswer::Done;
    case Own::BinaryHex:
      rpSyntaxWriteYesNo(output, def->flagsA.Has(ColumnFlagA::BinaryHex));
      return RPAnswer::Done;
    case Own::UpdateWhereClause:
      // Stored the other way round: the flag marks a column left out of the where clause, so a set
      // flag answers no. Modify inverts the value in the same way.
      rpSyntaxWriteYesNo(output, !def->flagsB.Has(ColumnFlagB::NotInWhere));
      return RPAnswer::Done;
    case Own::ColType: {
      // Started by hand because the type name is put together with Format and AppendAscii instead
      // of one of the rpSyntaxWrite helpers.
      output.NewAnswer();
      switch (static_cast<int>(def->type)) {
        case 1:
          // The stored size is one more than the length in the answer: size 21 gives char(20).
          // Size 0 is caught so that it gives char(0) and not char(-1).
          output.Format("char({})", def->size > 0 ? def->size - 1 : 0);
          break;
        case 10:
          output.Format("decimal({})", def->decimals);
          break;
        default: {
          static constexpr std::pair<int, std::string_view> kTypes[] = {{2, "number"}, {3, "datetime"},  {4, "date"},
                                                                        {5, "time"},   {6, "timestamp"}, {7, "blob"},
                                                                        {11, "real"},  {12, "long"},     {13, "ulong"}};
          // Stays "?" for a type code that is neither in the table above nor handled by its own
          // case.
          std::string_view name = "?";
          for (const auto& [code, text] : kTypes) {
            if (code == static_cast<int>(def->type)) {
              name = text;
            }
          }
          output.AppendAscii(name);
        }
      }
      return RPAnswer::Done;
    }
    default:
      return RPAnswer::Refused;
  }
}

// Answers for a column of the table that has no object on the layout. Table attributes get their
// real values, while attributes of the object get "?", a fixed default, an empty answer or a
// refusal, so a caller can still tell a known keyword from an unknown one.
RPAnswer RPColumnGob::DescribeWithoutRecord(RPSyntaxOutput& output, std::u16string_view attribute) {
  const RPColumnDef* def = ColumnOf(output.instance, column_);
  if (def == nullptr) {
    return RPAnswer::Refused;
  }
  const bool richText = output.instance != nullptr && output.instance->presentationStyle == PresentationStyle::RichText;
  // Writes "?" unless given another text, so the fixed answers below, such as "column" for TYPE,
  // use it as well.
  auto unknown = [&](std::u16string_view answer = u"?") {
    rpSyntaxWriteText(output, answer);
    return RPAnswer::Done;
  };
  if (const ColumnStyleRow* row = rpFindKeywordRow(rpColumnStyleRows(), attribute)) {
    // The order of these tests matters: a refused row is refused even if it is also marked
    // anyStyle, and an anyStyle row gives an empty answer before the ignored test is reached.
    if (row->value == V::Refused) {
      return RPAnswer::Refused;
    }
    if (row->anyStyle) {
      output.NewAnswer();  // no answer
      return RPAnswer::Done;
    }
    if (row->value == V::Ignored) {
      rpSyntaxWriteLong(output, 0);  // the ink status: no live ink edit control without a column object
      return RPAnswer::Done;
    }
    return unknown(row->keyword == u"INKEDIT.FACTOID" ? u"DEFAULT" : u"?");
  }
  if (rpFindKeywordRow(rpColumnInkRows(), attribute) != nullptr) {
    return unknown();
  }
  if (runtime::shCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    DescribeAttributeNames(output);
    return RPAnswer::Done;
  }
  // The fixed answers for TYPE, NAME and VISIBLE must stay ahead of the loop over kRows at the
  // end, which answers "?" for every keyword it finds.
  if (runtime::shCompareKeyword(attribute, u"TYPE") == 0) {
    return unknown(u"column");
  }
  if (runtime::shCompareKeyword(attribute, u"NAME") == 0) {
    return unknown(def->name.empty() ? std::u16string_view(u"?") : std::u16string_view(def->name));
  }
  if (runtime::shCompareKeyword(attribute, u"VISIBLE") == 0) {
    return unknown(u"0");
  }
  if (const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute)) {
    switch (own->own) {
      case Own::Id:
        rpSyntaxWriteLong(output, column_);
        return RPAnswer::Done;
      case Own::RowInDetail:
      case Own::CrosstabRepeat:
        return RPAnswer::Refused;
      case Own::CriteriaRequired:
      case Own::CriteriaOverrideEdit:
      case Own::UseInternalLeading:
        output.NewAnswer();  // no answer
        return RPAnswer::Done;
      case Own::WidthAutosize:
      case Own::Multiline:
      case Own::LineRemove:
        return richText ? unknown() : RPAnswer::Refused;
      case Own::TabSequence:
      case Own::Accelerator:
      case Own::EditName:
      case Own::EditStyleName:
      case Own::Format:
      case Own::BitmapName:
        return unknown();
      default:
        // What is left belongs to the table column and is answered just as it is when an object
        // exists.
        return DescribeTableColumn(output, attribute, column_);
    }
  }
  // A keyword of the kind table is known but has no value without an object, so it answers "?"; a
  // keyword found nowhere is refused.
  for (const GobRow& row : kRows) {
    if (runtime::shCompareKeyword(row.keyword, attribute) == 0) {
      return unknown();
    }
  }
  return RPAnswer::Refused;
}

// Follows the same lookup order as Describe, so a keyword reaches the same storage in both
// directions. Values are read from the context before the old ones are replaced, which leaves the
// old value in place when reading fails.
RPAnswer RPColumnGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    // Without a record only the table column's own attributes can change (the database alias excepted).
    const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
    // Own rows that need an object, such as the tab sequence, also get this far and are refused by
    // the default case of ModifyTableColumn.
    return own != nullptr && own->own != Own::DbAlias ? ModifyTableColumn(context, attribute, column_)
                                                      : RPAnswer::Refused;
  }
  RPColumnPart& part = PartOf(*record);
  if (const ColumnStyleRow* row = rpFindKeywordRow(rpColumnStyleRows(), attribute)) {
    return ModifyStyle(context, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(rpColumnInkRows(), attribute)) {
    // Created on the first modify of an ink attribute; from then on Describe answers with stored
    // values instead of "?".
    if (!part.ink) {
      part.ink = std::make_unique<RPColumnInk>();
    }
    if (row->flag != 0) {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      // Touches the bits of this row only, since the other ink switches share the same word.
      part.ink->flags = on ? (part.ink->flags | row->flag) : (part.ink->flags & ~row->flag);
      context.QueueEditorUpdate(record);
      return RPAnswer::Done;
    }
    std::int32_t value = 0;
    if (!ReadCoordinate(context, value)) {
      return RPAnswer::Refused;
    }
    std::int32_t& field = (*part.ink).*(row->field);
    // Rows with the mask 0xFF keep the low 16 bits: 70000 is stored as 4464. The comparison uses
    // the shortened value, so setting the same number again does not queue another editor update.
    if (const std::int32_t stored = row->mask == 0xFF ? (value & 0xFFFF) : value; stored != field) {
      field = stored;
      context.QueueEditorUpdate(record);
    }
    return RPAnswer::Done;
  }
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    const RPAnswer result = RPGob::Modify(context, attribute);
    if (result == RPAnswer::Done && runtime::shCompareKeyword(attribute, u"ALIGNMENT") == 0) {
      context.QueueEditorUpdate(record);  // the in-place editor aligns its text the same way
    }
    return result;
  }
  const bool richText =
      context.instance != nullptr && context.instance->presentationStyle == PresentationStyle::RichText;
  RPColumnDef* def = ColumnOf(context.instance, part.column);
  switch (own->own) {
    case Own::TabSequence: {
      if (context.instance != nullptr && context.instance->presentationStyle == PresentationStyle::Crosstab) {
        return RPAnswer::Refused;
      }
      std::int32_t value = 0;
      if (ReadCoordinate(context, value)) {
        // Zero takes the column out of the tab order, and a computed column is kept out whatever
        // number is given.
        part.tabSequence =
            value == 0 || (def != nullptr && def->compute) ? kTabSequenceOutside : static_cast<std::int16_t>(value);
        // The tab order is derived from the sequence numbers, so it has to be rebuilt after the
        // new one is stored; rich text presentations skip this.
        if (context.instance != nullptr && !richText) rpBuildColumnTabOrder(*context.instance);
      }
      return RPAnswer::Done;
    }
    case Own::Accelerator: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return RPAnswer::Refused;
      }
      // Only the first character counts, so "Name" sets N; empty text removes the accelerator.
      part.accelerator = text->empty() ? char16_t{0} : text->front();
      return RPAnswer::Done;
    }
    case Own::EditName: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return RPAnswer::Refused;
      }
      part.editName = std::move(*text);
      return RPAnswer::Done;
    }
    case Own::Format: {
      AttrRef value = rpModifyReadAttribute(context, 38);
      if (!value) {
        return RPAnswer::Refused;
      }
      // For a format, unitKind carries the data type of the column and not a unit of measure.
      // Without a table column it stays as it was read.
      if (def != nullptr) {
        value->unitKind = static_cast<UnitKind>(def->type);
      }
      part.format = std::move(value);
      return RPAnswer::Done;
    }
    case Own::WidthAutosize:
      return rpModifyWidthAutosize(context, *record, richText);
    case Own::Multiline:
    case Own::LineRemove:
    case Own::BitmapName:
    case Own::CriteriaRequired:
    case Own::CriteriaOverrideEdit:
    case Own::UseInternalLeading: {
      // Tested before the value is read, so outside rich text these two are refused whatever the
      // value is.
      if ((own->own == Own::Multiline || own->own == Own::LineRemove) && !richText) {
        return RPAnswer::Refused;
      }
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      part.columnFlags.Set(*FlagOf(own->own), on);
      return RPAnswer::Done;
    }
    default:
      break;
  }
  // Own attributes without a case above either belong to the table column or are refused there.
  return ModifyTableColumn(context, attribute, part.column);
}

// Changes the table column itself, so the effect is not tied to one object. Each case reads its
// value first and returns Refused without changing the column if that fails.
RPAnswer RPColumnGob::ModifyTableColumn(RPModifyContext& context, std::u16string_view attribute, std::int16_t column) {
  RPColumnDef* def = ColumnOf(context.instance, column);
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  // The cases below use context.instance and its table without testing them, relying on a column
  // having been found here.
  if (def == nullptr || own == nullptr) {
    return RPAnswer::Refused;
  }
  switch (own->own) {
    case Own::DbName:
    case Own::DbAlias:
    case Own::Initial: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return RPAnswer::Refused;
      }
      if (own->own == Own::DbName) {
        def->dbName = std::move(*text);
      } else if (own->own == Own::DbAlias) {
        def->dbAlias = std::move(*text);
      } else {
        def->initial = std::move(*text);
        // Empty text is a valid initial value too, and without this flag Describe would go on
        // answering "null".
        def->hasInitial = true;
      }
      return RPAnswer::Done;
    }
    case Own::Identity:
    case Own::Update:
    case Own::UpdateWhereClause:
    case Own::CriteriaDialog: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      switch (own->own) {
        case Own::Identity:
          def->flagsB.Set(ColumnFlagB::Identity, on);
          break;
        case Own::Update:
          def->flagsB.Set(ColumnFlagB::Updatable, on);
          break;
        case Own::UpdateWhereClause:
          // Inverted because the flag records exclusion: "yes" clears it and "no" sets it.
          def->flagsB.Set(ColumnFlagB::NotInWhere, !on);
          break;
        default: {
          def->flagsB.Set(ColumnFlagB::CriteriaDialog, on);
          // Entry 0 is no column of its own here but sums up the others: its flag is set while at
          // least one column from 1 on has the flag. Clearing column 3 while column 5 still has it
          // leaves entry 0 set. The column's own flag must be changed first, or the sum would use
          // the old value.
          auto& columns = context.instance->table->columns;
          const bool any = std::any_of(columns.begin() + 1, columns.end(), [](const RPColumnDef& each) {
            return each.flagsB.Has(ColumnFlagB::CriteriaDialog);
          });
          columns[0].flagsB.Set(ColumnFlagB::CriteriaDialog, any);
        }
      }
      return RPAnswer::Done;
    }
    case Own::Key: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      def->flagsB.Set(ColumnFlagB::Key, on);
      RPTableRecord& table = *context.instance->table;
      // The key list is rebuilt from the flags and not patched, which keeps it in column order and
      // free of duplicates. With keys on 1 and 4, turning on 2 gives 1, 2, 4. A computed column
      // keeps its flag but never enters the list.
      table.keyColumns.clear();
      for (int i = 1; i < table.ColumnCount(); ++i) {
        const RPColumnDef& each = table.columns[static_cast<std::size_t>(i)];
        if (each.flagsB.Has(ColumnFlagB::Key) && !each.compute) {
          table.keyColumns.push_back(static_cast<std::int16_t>(i));
        }
      }
      return RPAnswer::Done;
    }
    case Own::Validation:
    case Own::ValidationMsg: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return RPAnswer::Refused;
      }
      AttrRef& slot = own->own == Own::Validation ? def->validation : def->validationMessage;
      // Empty text removes the rule or message, and nothing is compiled.
      if (text->empty()) {
        slot.reset();
        return RPAnswer::Done;
      }
      // The rule must be a boolean expression and the message a text expression.
      RPExprContext* expressions = context.instance->exprContext.get();
      if (expressions == nullptr) {
        return RPAnswer::Refused;
      }
      // The compiler takes its source from currentText, so the text is placed there for the call
      // and removed straight afterwards, whether compiling succeeded or not.
      expressions->currentText = std::move(*text);
      AttrRef compiled = rpCompileExpression(
          *expressions, own->own == Own::Validation ? attr_kind::kBoolean : attr_kind::kString, false);
      expressions->currentText.reset();
      if (!compiled) {
        return RPAnswer::Refused;
      }
      // Assigned only after a successful compile, so text that does not compile leaves the
      // previous rule or message in force.
      slot = std::move(compiled);
      return RPAnswer::Done;
    }
    case Own::Values: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return RPAnswer::Refused;
      }
      def->values = std::move(*text);
      // The old table is dropped after the new text is stored and before rpColumnCodeTable is
      // called, so that it is built again from the new text and codes of the old values do not
      // survive.
      def->codeTable.reset();
      rpColumnCodeTable(*context.instance, column);
      // The column's editor is made again: a drop-down list refills its list, a masked edit its spin entries.
      context.QueueEditorUpdate(def->columnObject);
      return RPAnswer::Done;
    }
    default:
      // The rest cannot be modified.
      return RPAnswer::Refused;
  }
}

// ---- Lifecycle ----

void RPColumnGob::Destroy(RPModifyContext& context) {
  if (RPObjectRecord* record = Record()) {
    RPColumnPart& part = PartOf(*record);
    // The link is cleared only if it points to this record; if the column is linked to another
    // object, that link must survive.
    if (RPColumnDef* def = ColumnOf(context.instance, part.column); def != nullptr && def->columnObject == record) {
      def->columnObject = nullptr;
    }
    // Whichever way the object is destroyed, the tab order keeps no pointer to the freed record.
    if (context.instance != nullptr && context.instance->table) {
      std::erase(context.instance->table->tabOrder, record);
      rpBuildColumnTabList(*context.instance);  // the tab stops are counted again
    }
  }
  RPGob::Destroy(context);
}

// Releases the expressions and optional parts that belong to the column, after the base has dealt
// with its own. A gob without a record has nothing more to release.
void RPColumnGob::FreeAttributeObjects(RPModifyContext& context) {
  RPGob::FreeAttributeObjects(context);
  if (RPObjectRecord* record = Record()) {
    RPColumnPart& part = PartOf(*record);
    // The list holds pointers so that the references are not copied. They point to const, so the
    // slots themselves are not reset here.
    for (const AttrRef* value : {&part.colour, &part.alignment, &part.border, &part.format, &part.valueIsHtml}) {
      rpReleaseExpression(*value);
    }
    part.ink.reset();
    // A rich edit column keeps its style record at this point; for the other edit styles it is
    // replaced by an empty one.
    if (part.Style() != EditStyle::RichEdit) {
      part.styleRecord = RPColumnStyleRecords{};
    }
  }
}

}  // namespace rp
