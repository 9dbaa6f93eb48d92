#include "engine/gobs/column_gob.h"
#include "runtime/mask/edit_mask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tab_order.h"
#include "engine/core/visitor.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/background.h"
#include "engine/gobs/column_clause.h"
#include "engine/gobs/column_keywords.h"
#include "engine/gobs/field_rows.h"
#include "engine/gobs/font.h"
#include "engine/gobs/tooltip.h"

namespace rp {

using runtime::TokenKind;

namespace {

using namespace column_keywords;
using namespace edit_options;
using namespace gob_rows;

// The rows of the kind table: the attributes the gob base reads, describes and modifies. The column writes its
// clause itself, so none is written by the base.
constexpr std::array<GobRow, 31> kRows = {{
    field_rows::kColour<P>,
    field_rows::kBorder<P>,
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
constexpr auto kNames = rpGobNames<30>(kRows);
constexpr AttributeGroup kReadOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                         AttributeGroup::Font};
constexpr AttributeGroup kWriteOrder[] = {AttributeGroup::Background, AttributeGroup::Effects, AttributeGroup::Tooltip,
                                          AttributeGroup::Font};
constexpr AttributeGroup kListed[] = {AttributeGroup::Background, AttributeGroup::Tooltip, AttributeGroup::Font};

// Every keyword of the column, sorted, for describe of "attributes".
std::span<const RPKeywordEntry> AllNames() {
  static const std::vector<RPKeywordEntry> names =
      rpListedKeywords(kNames, rpColumnStyleRows(), rpColumnInkRows(), kOwnRows);
  return names;
}

void WriteKeyword(RPSyntaxOutput& output, std::u16string_view keyword) {
  for (char16_t c : keyword) {
    output.Append(rpFoldKeywordChar(c));
  }
}

void WriteYesNoItem(RPSyntaxOutput& output, std::u16string_view keyword, bool on) {
  WriteKeyword(output, keyword);
  output.AppendAscii(on ? "=yes " : "=no ");
}

void WriteEscapedItem(RPSyntaxOutput& output, std::u16string_view keyword, std::u16string_view text,
                      bool asSpelled = false) {
  asSpelled ? output.Append(keyword) : WriteKeyword(output, keyword);
  output.AppendAscii("=\"");
  output.Append(rpSyntaxEscape(text));
  output.AppendAscii("\" ");
}

// A masked edit shows a spin box or a drop-down calendar, not both: a modify request of spin turns the calendar
// off and one of the calendar turns spin off, whichever value they set; one of the code table turns spin on.
void FollowSpinAndCalendar(RPColumnPart& part, std::uint32_t bit) {
  if (bit == kSpin) {
    part.editStyle &= ~kCalendar;
  } else if (bit == kCalendar) {
    part.editStyle &= ~kSpin;
  } else if (bit == kMaskCodeTable) {
    part.editStyle |= kSpin;
  }
  // The column's editor, queued to be made again by the flag's modify, takes the new buttons.
}

}  // namespace

void RPColumnStyleRecords::Reset(EditStyle style) {
  *this = RPColumnStyleRecords{};
  switch (style) {
    case EditStyle::Edit:
      edit = std::make_unique<RPColumnEditRecord>();
      break;
    case EditStyle::CheckBox:
      checkBox = std::make_unique<RPColumnCheckBoxRecord>();
      break;
    case EditStyle::Ddrp:
      ddrp = std::make_unique<RPColumnDdrpRecord>();
      break;
    case EditStyle::EditMask:
      editMask = std::make_unique<RPColumnEditMaskRecord>();
      break;
    case EditStyle::InkEdit:
      inkEdit = std::make_unique<RPColumnInkEditRecord>();
      break;
    case EditStyle::RichEdit:
      richEdit = std::make_unique<RPColumnRichEditRecord>();
      break;
    case EditStyle::Ddlb:
    case EditStyle::RadioButtons:
      break;
  }
}

bool RPColumnStyleRecords::Has(EditStyle style) const {
  switch (style) {
    case EditStyle::Edit:
      return edit != nullptr;
    case EditStyle::CheckBox:
      return checkBox != nullptr;
    case EditStyle::Ddrp:
      return ddrp != nullptr;
    case EditStyle::EditMask:
      return editMask != nullptr;
    case EditStyle::InkEdit:
      return inkEdit != nullptr;
    case EditStyle::RichEdit:
      return richEdit != nullptr;
    case EditStyle::Ddlb:
    case EditStyle::RadioButtons:
      return true;
  }
  return false;
}

unsigned rpEditMaskOptions(std::uint32_t editStyle) {
  const auto has = [editStyle](std::uint32_t bit) { return (editStyle & bit) != 0; };
  return (has(kMaskAutoSkip) ? runtime::kEditMaskAutoSkip : 0) | (has(kMaskSpin) ? runtime::kEditMaskSpin : 0) |
         (has(kMaskReadOnly) ? runtime::kEditMaskReadOnly : 0) |
         (has(kMaskCodeTable) ? runtime::kEditMaskCodeTable : 0) |
         (has(kMaskCalendar) && !has(kMaskSpin) ? runtime::kEditMaskCalendar : 0);
}

std::u16string rpBuildCheckBoxCodeTable(std::u16string_view text, std::u16string_view on, std::u16string_view off,
                                        const std::u16string* other) {
  auto doubled = [](std::u16string_view piece) {
    std::u16string out;
    for (char16_t c : piece) {
      out.push_back(c);
      if (c == u'/') {
        out.push_back(u'/');
      }
    }
    return out;
  };
  std::u16string table = doubled(text) + u'\t' + doubled(on) + u'/' + doubled(text) + u'\t' + doubled(off);
  if (other != nullptr) {
    table += u'/' + doubled(text) + u'\t' + doubled(*other);
  }
  return table;
}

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

int RPColumnGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitColumn(*this);
}

// ---- Styles ----

void RPColumnGob::SwitchEditStyle(RPObjectRecord& record, EditStyle style) {
  RPColumnPart& part = PartOf(record);
  part.styleRecord.Reset(style);
  part.editStyle = Code(style);
  if (style == EditStyle::RadioButtons && part.limit < 1) {
    part.limit = 1;
  }
}

int RPColumnGob::ModifyStyleFlag(RPModifyContext& context, RPObjectRecord& record, EditStyle style, std::uint32_t bit) {
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return 1;
  }
  RPColumnPart& part = PartOf(record);
  if (!part.HasStyle(style)) {
    SwitchEditStyle(record, style);
  }
  part.editStyle = on ? (part.editStyle | bit) : (part.editStyle & ~bit);
  context.QueueEditorUpdate(&record);
  return 0;
}

int RPColumnGob::DescribeStyle(RPSyntaxOutput& output, const ColumnStyleRow& row) {
  RPColumnPart& part = PartOf(*Record());
  const bool factoid = row.keyword == u"INKEDIT.FACTOID";
  auto unknown = [&] {
    rpSyntaxWriteText(output, factoid ? u"DEFAULT" : u"?");
    return 0;
  };
  switch (row.value) {
    case V::Refused:
      return 1;
    case V::Limit:
      rpSyntaxWriteLong(output, part.limit);
      return 0;
    case V::Ignored:
      // The status of the ink editor's recognition: ours recognises nothing, so it never has one to report.
      rpSyntaxWriteLong(output, 0);
      return 0;
    default:
      break;
  }
  if (row.anyStyle) {
    rpSyntaxWriteYesNo(output, (part.editStyle & row.bit) != 0);
    return 0;
  }
  if (!part.HasStyle(row.style)) {
    return unknown();
  }
  // Values of the sub-record need it; so do the input-method modes of the edit and ink edit, and every ddrp (but
  // its case) and masked-edit attribute.
  const bool needsSubRecord = row.number != nullptr || row.text != nullptr || row.attribute != nullptr ||
                              (row.value == V::ImeMode && (row.style == kE || row.style == kI)) ||
                              (row.style == kD && row.value != V::Case) || row.style == kM;
  if ((needsSubRecord && !part.styleRecord.Has(row.style)) ||
      (row.describeNeeds && (part.editStyle & row.needs) != row.needs)) {
    return unknown();
  }
  switch (row.value) {
    case V::Bit:
      rpSyntaxWriteYesNo(output, (part.editStyle & row.bit) != 0);
      return 0;
    case V::Case: {
      const std::uint32_t bits = part.editStyle & (row.bit | row.bit >> 1);
      rpSyntaxWriteText(output, bits == row.bit ? u"upper" : bits == row.bit >> 1 ? u"lower" : u"any");
      return 0;
    }
    case V::Columns:
      rpSyntaxWriteLong(output, part.limit);
      return 0;
    case V::ImeMode:
      rpSyntaxWriteLong(output, part.imeMode);
      return 0;
    case V::SubNumber:
      rpSyntaxWriteLong(output, *row.number(part.styleRecord));
      return 0;
    case V::SubFlag:
      rpSyntaxWriteYesNo(output, (*row.number(part.styleRecord) & static_cast<std::int32_t>(row.bit)) != 0);
      return 0;
    case V::SubText:
    case V::SubWord: {
      const std::optional<std::u16string>& text = *row.text(part.styleRecord);
      if (!text) {
        return unknown();
      }
      rpSyntaxWriteText(output, row.write == W::Quoted ? rpSyntaxEscape(*text) : *text);
      return 0;
    }
    case V::SubFormat:
    case V::SubMask:
      rpSyntaxWriteExpression(output, row.attribute(part.styleRecord)->get());
      return 0;
    default:
      return 1;
  }
}

int RPColumnGob::ModifyStyle(RPModifyContext& context, const ColumnStyleRow& row) {
  RPObjectRecord& record = *Record();
  RPColumnPart& part = PartOf(record);
  if (row.value == V::Refused || row.value == V::Ignored || row.modifyRefused) {
    return 1;
  }
  auto ensure = [&] {
    if (!part.HasStyle(row.style) || !part.styleRecord.Has(row.style)) {
      SwitchEditStyle(record, row.style);
    }
  };
  if (row.switchesFirst) {
    ensure();
  }
  switch (row.value) {
    case V::Bit: {
      if (ModifyStyleFlag(context, record, row.style, row.bit) != 0) {
        return 1;
      }
      if (row.style == kM) {
        FollowSpinAndCalendar(part, row.bit);
      }
      return 0;
    }
    case V::Case: {
      std::optional<std::u16string> word = rpSyntaxReadWord(context);
      if (!word) {
        word = rpSyntaxModifyReadString(context);
      }
      if (std::int32_t digit = 0; !word && rpSyntaxModifyReadLong(context, digit) == 0) {
        word = std::u16string(1, static_cast<char16_t>(u'0' + std::clamp(digit, 0, 9)));
      }
      const int code = word ? CaseOf(*word, row.style == kE || row.style == kI) : -1;
      if (code < 0) {
        return 1;
      }
      ensure();
      part.editStyle = (part.editStyle & ~(row.bit | row.bit >> 1)) | CaseBits(row.bit, code);
      // An editor that exists takes the new case.
      context.QueueEditorUpdate(&record);
      return 0;
    }
    case V::Limit:
    case V::Columns: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        return 1;
      }
      part.limit = static_cast<std::int16_t>(value);
      // The in-place editor of the current column takes the new limit at once.
      if (RPInstance* instance = context.instance;
          instance != nullptr && instance->table && instance->presentation &&
          instance->table->currentEntry < instance->table->tabOrder.size() &&
          instance->table->tabOrder[instance->table->currentEntry] == &record) {
        instance->presentation->SetEditTextLimit(part.limit);
      }
      return 0;
    }
    case V::ImeMode: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        return 1;
      }
      ensure();
      part.imeMode = static_cast<std::int16_t>(value);
      return 0;
    }
    case V::SubNumber: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        // An unreadable spin increment leaves the switched style in place and is not refused.
        return row.keyword == u"EDITMASK.SPININCR" ? 0 : 1;
      }
      ensure();
      *row.number(part.styleRecord) = value;
      if (row.needs == kSpin) {
        part.editStyle |= kSpin;
      }
      // The column's editor is made again with the new spin, calendar or drop-down settings.
      context.QueueEditorUpdate(&record);
      return 0;
    }
    case V::SubFlag: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      ensure();
      std::int32_t& flags = *row.number(part.styleRecord);
      flags = on ? (flags | static_cast<std::int32_t>(row.bit)) : (flags & ~static_cast<std::int32_t>(row.bit));
      context.QueueEditorUpdate(&record);
      return 0;
    }
    case V::SubText:
    case V::SubWord: {
      std::optional<std::u16string> text;
      if (row.value == V::SubWord) {
        text = rpSyntaxReadWord(context);
      }
      if (!text) {
        text = rpSyntaxModifyReadString(context);
      }
      if (!text) {
        return 1;
      }
      ensure();
      if (row.value == V::SubWord && row.keyword != u"DDRP.NAME") {
        *text = Lowered(*text);
      }
      if (row.needs == kCheckBoxOther || row.needs == kSpin) {
        part.editStyle |= row.needs;  // an other value is given; a spin range turns spin on
      }
      *row.text(part.styleRecord) = std::move(*text);
      if (row.style == EditStyle::CheckBox) {
        // The code table follows the texts as the clause builds it, so that a written definition reads back the
        // same.
        const RPColumnCheckBoxRecord& box = *part.styleRecord.checkBox;
        RPColumnDef* def = ColumnOf(context.instance, part.column);
        if (def != nullptr && box.text && box.on && box.off) {
          def->values =
              rpBuildCheckBoxCodeTable(*box.text, *box.on, *box.off,
                                       (part.editStyle & kCheckBoxOther) != 0 && box.other ? &*box.other : nullptr);
          def->codeTable.reset();  // built again from the new text when next asked for
        }
      }
      return 0;
    }
    case V::SubFormat:
    case V::SubMask: {
      AttrRef value = rpModifyReadAttribute(context, row.value == V::SubFormat ? 38 : 37);
      if (!value) {
        return 1;
      }
      ensure();
      if (row.value == V::SubFormat) {
        if (const RPColumnDef* def = ColumnOf(context.instance, part.column)) {
          value->unitKind = static_cast<UnitKind>(def->type);
        }
      }
      if (row.value == V::SubMask && value->expression == nullptr) {
        // A constant mask that the column's data kind cannot take fails the request.
        runtime::EditMaskCreateInfo info;
        info.mask = value->source;
        const RPColumnDef* def = ColumnOf(context.instance, part.column);
        info.kind = runtime::EditMaskKindForColumnType(def != nullptr ? static_cast<int>(def->type) : 1);
        if (!runtime::EditMask::Create(info)) {
          return 1;
        }
      }
      *row.attribute(part.styleRecord) = std::move(value);
      // The column's editor is made again with the new mask.
      context.QueueEditorUpdate(&record);
      return 0;
    }
    default:
      return 1;
  }
}

// ---- Describe and modify ----

int RPColumnGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return DescribeWithoutRecord(output, attribute);
  }
  RPColumnPart& part = PartOf(*record);
  RPColumnDef* def = ColumnOf(output.instance, part.column);
  if (const ColumnStyleRow* row = rpFindKeywordRow(rpColumnStyleRows(), attribute)) {
    return DescribeStyle(output, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(rpColumnInkRows(), attribute)) {
    if (!part.ink) {
      rpSyntaxWriteText(output, u"?");
    } else if (row->flag != 0) {
      rpSyntaxWriteYesNo(output, (part.ink->flags & row->flag) != 0);
    } else {
      rpSyntaxWriteLong(output, (*part.ink).*(row->field));
    }
    return 0;
  }
  if (rpCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    rpDescribeAttributeNames(output, AllNames(), true, {});
    rpDescribeAttributeNames(output, kBackgroundNames, false, {});
    rpDescribeAttributeNames(output, kTooltipNames, false, {});
    rpDescribeAttributeNames(output, kFontNames, false, {});
    return 0;
  }
  if (rpCompareKeyword(attribute, u"NAME") == 0) {
    rpSyntaxWriteText(output, !record->name.empty()                  ? std::u16string_view(record->name)
                              : def != nullptr && !def->name.empty() ? std::u16string_view(def->name)
                                                                     : std::u16string_view(u"?"));
    return 0;
  }
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    return RPGob::Describe(output, attribute);
  }
  const bool richText = output.instance != nullptr && output.instance->presentationStyle == PresentationStyle::RichText;
  switch (own->own) {
    case Own::Id:
      rpSyntaxWriteLong(output, part.column);
      return 0;
    case Own::RowInDetail:
    case Own::CrosstabRepeat:
      return 1;
    case Own::TabSequence:
      rpSyntaxWriteLong(output, part.tabSequence == 32766 ? 0 : part.tabSequence);
      return 0;
    case Own::Accelerator:
      rpSyntaxWriteText(output, part.accelerator != 0 ? std::u16string(1, part.accelerator) : std::u16string(u"?"));
      return 0;
    case Own::EditName:
      rpSyntaxWriteText(output, part.editName ? std::u16string_view(*part.editName) : std::u16string_view(u"?"));
      return 0;
    case Own::EditStyleName: {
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
      return 0;
    }
    case Own::Format:
      rpSyntaxWriteExpression(output, part.format.get());
      return 0;
    case Own::WidthAutosize:
      if (!richText) {
        return 1;
      }
      rpSyntaxWriteLong(output, record->flags.Has(ObjectFlag::WidthAutosize) ? 1 : 0);
      return 0;
    case Own::Multiline:
    case Own::LineRemove:
      if (!richText) {
        return 1;
      }
      rpSyntaxWriteYesNo(output, part.columnFlags.Has(*FlagOf(own->own)));
      return 0;
    case Own::BitmapName:
    case Own::CriteriaRequired:
    case Own::CriteriaOverrideEdit:
    case Own::UseInternalLeading:
      rpSyntaxWriteYesNo(output, part.columnFlags.Has(*FlagOf(own->own)));
      return 0;
    default:
      break;
  }
  return DescribeTableColumn(output, attribute, part.column);
}

int RPColumnGob::DescribeTableColumn(RPSyntaxOutput& output, std::u16string_view attribute, std::int16_t column) {
  const RPColumnDef* def = ColumnOf(output.instance, column);
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (def == nullptr || own == nullptr) {
    return 1;
  }
  switch (own->own) {
    case Own::Compute:
      rpSyntaxWriteExpression(output, def->compute.get());
      return 0;
    case Own::DbName:
      rpSyntaxWriteText(output, def->dbName.empty() ? std::u16string_view(u"?") : std::u16string_view(def->dbName));
      return 0;
    case Own::DbAlias:
      rpSyntaxWriteText(output, def->dbAlias.empty() ? std::u16string_view(u"?") : std::u16string_view(def->dbAlias));
      return 0;
    case Own::Initial:
      rpSyntaxWriteText(output, def->hasInitial ? std::u16string_view(def->initial) : std::u16string_view(u"null"));
      return 0;
    case Own::Validation:
      rpSyntaxWriteExpression(output, def->validation.get());
      return 0;
    case Own::ValidationMsg:
      rpSyntaxWriteExpression(output, def->validationMessage.get());
      return 0;
    case Own::Values: {
      // A values text that nothing has read yet (a check box's, made by its clause) is the code table too.
      if (output.instance != nullptr) {
        rpColumnCodeTable(*output.instance, column);
      }
      RPSyntaxOutput codes;
      codes.instance = output.instance;
      const auto text = rpSyntaxWriteCodeTable(codes, column);
      rpSyntaxWriteText(output, text ? std::u16string_view(*text) : std::u16string_view(u"?"));
      return 0;
    }
    case Own::Identity:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Identity));
      return 0;
    case Own::Key:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Key));
      return 0;
    case Own::Update:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::Updatable));
      return 0;
    case Own::CriteriaDialog:
      rpSyntaxWriteYesNo(output, def->flagsB.Has(ColumnFlagB::CriteriaDialog));
      return 0;
    case Own::BinaryHex:
      rpSyntaxWriteYesNo(output, def->flagsA.Has(ColumnFlagA::BinaryHex));
      return 0;
    case Own::UpdateWhereClause:
      rpSyntaxWriteYesNo(output, !def->flagsB.Has(ColumnFlagB::NotInWhere));
      return 0;
    case Own::ColType: {
      output.NewAnswer();
      switch (static_cast<int>(def->type)) {
        case 1:
          output.Format("char({})", def->size > 0 ? def->size - 1 : 0);
          break;
        case 10:
          output.Format("decimal({})", def->decimals);
          break;
        default: {
          static constexpr std::pair<int, std::string_view> kTypes[] = {{2, "number"}, {3, "datetime"},  {4, "date"},
                                                                        {5, "time"},   {6, "timestamp"}, {7, "blob"},
                                                                        {11, "real"},  {12, "long"},     {13, "ulong"}};
          std::string_view name = "?";
          for (const auto& [code, text] : kTypes) {
            if (code == static_cast<int>(def->type)) {
              name = text;
            }
          }
          output.AppendAscii(name);
        }
      }
      return 0;
    }
    default:
      return 1;
  }
}

int RPColumnGob::DescribeWithoutRecord(RPSyntaxOutput& output, std::u16string_view attribute) {
  const RPColumnDef* def = ColumnOf(output.instance, column_);
  if (def == nullptr) {
    return 1;
  }
  const bool richText = output.instance != nullptr && output.instance->presentationStyle == PresentationStyle::RichText;
  auto unknown = [&](std::u16string_view answer = u"?") {
    rpSyntaxWriteText(output, answer);
    return 0;
  };
  if (const ColumnStyleRow* row = rpFindKeywordRow(rpColumnStyleRows(), attribute)) {
    if (row->value == V::Refused) {
      return 1;
    }
    if (row->anyStyle) {
      output.NewAnswer();  // no answer
      return 0;
    }
    if (row->value == V::Ignored) {
      rpSyntaxWriteLong(output, 0);  // the ink status: no live ink edit control without a column object
      return 0;
    }
    return unknown(row->keyword == u"INKEDIT.FACTOID" ? u"DEFAULT" : u"?");
  }
  if (rpFindKeywordRow(rpColumnInkRows(), attribute) != nullptr) {
    return unknown();
  }
  if (rpCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    rpDescribeAttributeNames(output, AllNames(), true, {});
    rpDescribeAttributeNames(output, kBackgroundNames, false, {});
    rpDescribeAttributeNames(output, kTooltipNames, false, {});
    rpDescribeAttributeNames(output, kFontNames, false, {});
    return 0;
  }
  if (rpCompareKeyword(attribute, u"TYPE") == 0) {
    return unknown(u"column");
  }
  if (rpCompareKeyword(attribute, u"NAME") == 0) {
    return unknown(def->name.empty() ? std::u16string_view(u"?") : std::u16string_view(def->name));
  }
  if (rpCompareKeyword(attribute, u"VISIBLE") == 0) {
    return unknown(u"0");
  }
  if (const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute)) {
    switch (own->own) {
      case Own::Id:
        rpSyntaxWriteLong(output, column_);
        return 0;
      case Own::RowInDetail:
      case Own::CrosstabRepeat:
        return 1;
      case Own::CriteriaRequired:
      case Own::CriteriaOverrideEdit:
      case Own::UseInternalLeading:
        output.NewAnswer();  // no answer
        return 0;
      case Own::WidthAutosize:
      case Own::Multiline:
      case Own::LineRemove:
        return richText ? unknown() : 1;
      case Own::TabSequence:
      case Own::Accelerator:
      case Own::EditName:
      case Own::EditStyleName:
      case Own::Format:
      case Own::BitmapName:
        return unknown();
      default:
        return DescribeTableColumn(output, attribute, column_);
    }
  }
  for (const GobRow& row : kRows) {
    if (rpCompareKeyword(row.keyword, attribute) == 0) {
      return unknown();
    }
  }
  return 1;
}

int RPColumnGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    // Without a record only the table column's own attributes can change (the database alias excepted).
    const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
    return own != nullptr && own->own != Own::DbAlias ? ModifyTableColumn(context, attribute, column_) : 1;
  }
  RPColumnPart& part = PartOf(*record);
  if (const ColumnStyleRow* row = rpFindKeywordRow(rpColumnStyleRows(), attribute)) {
    return ModifyStyle(context, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(rpColumnInkRows(), attribute)) {
    if (!part.ink) {
      part.ink = std::make_unique<RPColumnInk>();
    }
    if (row->flag != 0) {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      part.ink->flags = on ? (part.ink->flags | row->flag) : (part.ink->flags & ~row->flag);
      context.QueueEditorUpdate(record);
      return 0;
    }
    std::int32_t value = 0;
    if (!ReadCoordinate(context, value)) {
      return 1;
    }
    std::int32_t& field = (*part.ink).*(row->field);
    if (const std::int32_t stored = row->mask == 0xFF ? (value & 0xFFFF) : value; stored != field) {
      field = stored;
      context.QueueEditorUpdate(record);
    }
    return 0;
  }
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (own == nullptr) {
    const int result = RPGob::Modify(context, attribute);
    if (result == 0 && rpCompareKeyword(attribute, u"ALIGNMENT") == 0) {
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
        return 1;
      }
      std::int32_t value = 0;
      if (ReadCoordinate(context, value)) {
        part.tabSequence =
            value == 0 || (def != nullptr && def->compute) ? kTabSequenceOutside : static_cast<std::int16_t>(value);
        if (context.instance != nullptr && !richText) rpBuildColumnTabOrder(*context.instance);
      }
      return 0;
    }
    case Own::Accelerator: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      part.accelerator = text->empty() ? char16_t{0} : text->front();
      return 0;
    }
    case Own::EditName: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      part.editName = std::move(*text);
      return 0;
    }
    case Own::Format: {
      AttrRef value = rpModifyReadAttribute(context, 38);
      if (!value) {
        return 1;
      }
      if (def != nullptr) {
        value->unitKind = static_cast<UnitKind>(def->type);
      }
      part.format = std::move(value);
      return 0;
    }
    case Own::WidthAutosize: {
      std::int32_t value = 0;
      if (!richText || !ReadCoordinate(context, value)) {
        return 1;
      }
      record->flags.Set(ObjectFlag::WidthAutosize, value != 0);
      return 0;
    }
    case Own::Multiline:
    case Own::LineRemove:
    case Own::BitmapName:
    case Own::CriteriaRequired:
    case Own::CriteriaOverrideEdit:
    case Own::UseInternalLeading: {
      if ((own->own == Own::Multiline || own->own == Own::LineRemove) && !richText) {
        return 1;
      }
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      part.columnFlags.Set(*FlagOf(own->own), on);
      return 0;
    }
    default:
      break;
  }
  return ModifyTableColumn(context, attribute, part.column);
}

int RPColumnGob::ModifyTableColumn(RPModifyContext& context, std::u16string_view attribute, std::int16_t column) {
  RPColumnDef* def = ColumnOf(context.instance, column);
  const OwnRow* own = rpFindKeywordRow(kOwnRows, attribute);
  if (def == nullptr || own == nullptr) {
    return 1;
  }
  switch (own->own) {
    case Own::DbName:
    case Own::DbAlias:
    case Own::Initial: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      if (own->own == Own::DbName) {
        def->dbName = std::move(*text);
      } else if (own->own == Own::DbAlias) {
        def->dbAlias = std::move(*text);
      } else {
        def->initial = std::move(*text);
        def->hasInitial = true;
      }
      return 0;
    }
    case Own::Identity:
    case Own::Update:
    case Own::UpdateWhereClause:
    case Own::CriteriaDialog: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      switch (own->own) {
        case Own::Identity:
          def->flagsB.Set(ColumnFlagB::Identity, on);
          break;
        case Own::Update:
          def->flagsB.Set(ColumnFlagB::Updatable, on);
          break;
        case Own::UpdateWhereClause:
          def->flagsB.Set(ColumnFlagB::NotInWhere, !on);
          break;
        default: {
          def->flagsB.Set(ColumnFlagB::CriteriaDialog, on);
          auto& columns = context.instance->table->columns;
          const bool any = std::any_of(columns.begin() + 1, columns.end(), [](const RPColumnDef& each) {
            return each.flagsB.Has(ColumnFlagB::CriteriaDialog);
          });
          columns[0].flagsB.Set(ColumnFlagB::CriteriaDialog, any);
        }
      }
      return 0;
    }
    case Own::Key: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      def->flagsB.Set(ColumnFlagB::Key, on);
      RPTableRecord& table = *context.instance->table;
      table.keyColumns.clear();
      for (int i = 1; i < table.ColumnCount(); ++i) {
        const RPColumnDef& each = table.columns[static_cast<std::size_t>(i)];
        if (each.flagsB.Has(ColumnFlagB::Key) && !each.compute) {
          table.keyColumns.push_back(static_cast<std::int16_t>(i));
        }
      }
      return 0;
    }
    case Own::Validation:
    case Own::ValidationMsg: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      AttrRef& slot = own->own == Own::Validation ? def->validation : def->validationMessage;
      if (text->empty()) {
        slot.reset();
        return 0;
      }
      // The rule must be a boolean expression and the message a text expression.
      RPExprContext* expressions = context.instance->exprContext.get();
      if (expressions == nullptr) {
        return 1;
      }
      expressions->currentText = std::move(*text);
      AttrRef compiled = rpCompileExpression(
          *expressions, own->own == Own::Validation ? attr_kind::kBoolean : attr_kind::kString, false);
      expressions->currentText.reset();
      if (!compiled) {
        return 1;
      }
      slot = std::move(compiled);
      return 0;
    }
    case Own::Values: {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return 1;
      }
      def->values = std::move(*text);
      def->codeTable.reset();
      rpColumnCodeTable(*context.instance, column);
      // The column's editor is made again: a drop-down list refills its list, a masked edit its spin entries.
      context.QueueEditorUpdate(def->columnObject);
      return 0;
    }
    default:
      // The rest cannot be modified.
      return 1;
  }
}

// ---- Writing ----

void RPColumnGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  RPColumnPart& part = PartOf(*record);
  const RPColumnDef* def = ColumnOf(output.instance, part.column);
  if (def == nullptr || def->number < 1) {
    return;
  }
  output.AppendAscii("column(");
  WriteCommonSyntax(output, *record);
  output.Format("id={} ", def->number);
  if (output.instance != nullptr && output.instance->rowsPerDetail != 1) {
    output.Format("row_in_detail={} ", part.rowInDetail + 1);
  }
  const std::pair<std::u16string_view, const AttrRef*> items[] = {{u"x", &part.x},
                                                                  {u"y", &part.y},
                                                                  {u"height", &part.height},
                                                                  {u"width", &part.width},
                                                                  {u"color", &part.colour},
                                                                  {u"border", &part.border},
                                                                  {u"alignment", &part.alignment},
                                                                  {u"format", &part.format},
                                                                  {u"protect", &part.protect}};
  for (const auto& [name, value] : items) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  if (part.columnFlags.Has(ColumnFlag::BitmapName)) {
    output.AppendAscii("bitmapname=yes ");
  }
  if (part.accelerator != 0) {
    WriteEscapedItem(output, u"ACCELERATOR", std::u16string_view(&part.accelerator, 1));
  }
  WriteHtmlLinkSyntax(output, part.htmlLink.get());
  rpSyntaxWriteQuoted(output, part.valueIsHtml, u"html.valueishtml");
  rpSyntaxWriteQuoted(output, part.appendedHtml, u"html.appendedhtml");
  if (part.editName) {
    WriteEscapedItem(output, u"EDIT.NAME", *part.editName);
  }
  const EditStyle style = part.Style();
  if (style != EditStyle::CheckBox || part.styleRecord.Has(style)) {
    for (const ColumnStyleRow& row : rpColumnStyleRows()) {
      if (row.style != style || row.write == W::Never || (part.editStyle & row.needs) != row.needs) {
        continue;
      }
      const bool inSubRecord = row.number != nullptr || row.text != nullptr || row.attribute != nullptr;
      if (inSubRecord && !part.styleRecord.Has(style)) {
        continue;
      }
      const std::u16string_view keyword = row.writtenAs.empty() ? row.keyword : row.writtenAs;
      std::int32_t number = 0;
      bool on = false;
      switch (row.value) {
        case V::Bit:
          on = (part.editStyle & row.bit) != 0;
          break;
        case V::SubFlag:
          on = (*row.number(part.styleRecord) & static_cast<std::int32_t>(row.bit)) != 0;
          break;
        case V::Limit:
        case V::Columns:
          number = part.limit;
          break;
        case V::ImeMode:
          number = part.imeMode;
          break;
        case V::SubNumber:
          number = *row.number(part.styleRecord);
          break;
        default:
          break;
      }
      switch (row.write) {
        case W::YesNo:
          WriteYesNoItem(output, keyword, on);
          break;
        case W::WhenSet:
          if (on) {
            WriteYesNoItem(output, keyword, true);
          }
          break;
        case W::WhenOff:
          if (!on) {
            WriteYesNoItem(output, keyword, false);
          }
          break;
        case W::Number:
        case W::NonZero:
        case W::NotDefault:
          if ((row.write == W::NonZero && number == 0) || (row.write == W::NotDefault && number == row.defaultValue)) {
            break;
          }
          WriteKeyword(output, keyword);
          output.Format("={} ", number);
          break;
        case W::CaseAlways:
        case W::CaseNotAny:
        case W::CaseUpper: {
          const std::uint32_t bits = part.editStyle & (row.bit | row.bit >> 1);
          const std::string_view word = bits == row.bit ? "upper" : bits == row.bit >> 1 ? "lower" : "any";
          if ((row.write == W::CaseNotAny && word == "any") || (row.write == W::CaseUpper && word != "upper")) {
            break;
          }
          WriteKeyword(output, keyword);
          output.Format("={} ", word);
          break;
        }
        case W::Quoted:
        case W::QuotedEmpty: {
          const std::optional<std::u16string>& text = *row.text(part.styleRecord);
          if (text || row.write == W::QuotedEmpty) {
            WriteEscapedItem(output, keyword, text ? std::u16string_view(*text) : std::u16string_view{},
                             !row.writtenAs.empty());
          }
          break;
        }
        case W::Raw:
          if (const std::optional<std::u16string>& text = *row.text(part.styleRecord)) {
            WriteKeyword(output, keyword);
            output.Append(u'=');
            output.Append(*text);
            output.Append(u' ');
          }
          break;
        case W::Expression:
          rpSyntaxWriteQuoted(output, *row.attribute(part.styleRecord), Lowered(keyword));
          break;
        case W::Never:
          break;
      }
    }
  }
  if (part.ink) {
    for (const ColumnInkRow& row : rpColumnInkRows()) {
      if (row.flag != 0) {
        WriteYesNoItem(output, row.keyword, (part.ink->flags & row.flag) != 0);
      } else {
        WriteKeyword(output, row.keyword);
        output.Format("={} ", (*part.ink).*(row.field));
      }
    }
  }
  WriteYesNoItem(output, u"CRITERIA.REQUIRED", part.columnFlags.Has(ColumnFlag::CriteriaRequired));
  WriteYesNoItem(output, u"CRITERIA.OVERRIDE_EDIT", part.columnFlags.Has(ColumnFlag::CriteriaOverrideEdit));
  WriteYesNoItem(output, u"CROSSTAB.REPEAT", part.columnFlags.Has(ColumnFlag::CrosstabRepeat));
  for (AttributeGroup group : kWriteOrder) {
    if (RPObject* object = AttributeObject(group)) {
      object->WriteSyntax(output);
    }
  }
  output.Format("tabsequence={} ", part.tabSequence == 32766 ? 0 : part.tabSequence);
  rpSyntaxWriteQuoted(output, part.accessibleDescription, u"accessibledescription");
  rpSyntaxWriteQuoted(output, part.accessibleName, u"accessiblename");
  if (part.accessibleRole != 0) {
    output.Format("accessiblerole={} ", part.accessibleRole);
  }
  output.AppendAscii(")\r\n");
}

// ---- Lifecycle ----

void RPColumnGob::Destroy(RPModifyContext& context) {
  if (RPObjectRecord* record = Record()) {
    RPColumnPart& part = PartOf(*record);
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

void RPColumnGob::FreeAttributeObjects(RPModifyContext& context) {
  RPGob::FreeAttributeObjects(context);
  if (RPObjectRecord* record = Record()) {
    RPColumnPart& part = PartOf(*record);
    for (const AttrRef* value : {&part.colour, &part.alignment, &part.border, &part.format, &part.valueIsHtml}) {
      rpReleaseExpression(*value);
    }
    part.ink.reset();
    if (part.Style() != EditStyle::RichEdit) {
      part.styleRecord = RPColumnStyleRecords{};
    }
  }
}

}  // namespace rp
