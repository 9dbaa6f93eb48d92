// A column's edit styles: the records of each style, switched, described and modified, and their options.
#include "engine/gobs/column_gob.h"

#include "runtime/mask/edit_mask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "engine/core/recordpane.h"
#include "engine/core/syntax_reader.h"
#include "engine/gobs/column_keywords.h"
#include "engine/gobs/tooltip.h"

namespace rp {

using runtime::TokenKind;

namespace {

using namespace column_keywords;
using namespace edit_options;
using namespace gob_rows;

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

void RPColumnGob::SwitchEditStyle(RPObjectRecord& record, EditStyle style) {
  RPColumnPart& part = PartOf(record);
  part.styleRecord.Reset(style);
  part.editStyle = Code(style);
  if (style == EditStyle::RadioButtons && part.limit < 1) {
    part.limit = 1;
  }
}

RPAnswer RPColumnGob::ModifyStyleFlag(RPModifyContext& context, RPObjectRecord& record, EditStyle style,
                                      std::uint32_t bit) {
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return RPAnswer::Refused;
  }
  RPColumnPart& part = PartOf(record);
  if (!part.HasStyle(style)) {
    SwitchEditStyle(record, style);
  }
  part.editStyle = on ? (part.editStyle | bit) : (part.editStyle & ~bit);
  context.QueueEditorUpdate(&record);
  return RPAnswer::Done;
}

RPAnswer RPColumnGob::DescribeStyle(RPSyntaxOutput& output, const ColumnStyleRow& row) {
  RPColumnPart& part = PartOf(*Record());
  const bool factoid = row.keyword == u"INKEDIT.FACTOID";
  auto unknown = [&] {
    rpSyntaxWriteText(output, factoid ? u"DEFAULT" : u"?");
    return RPAnswer::Done;
  };
  switch (row.value) {
    case V::Refused:
      return RPAnswer::Refused;
    case V::Limit:
      rpSyntaxWriteLong(output, part.limit);
      return RPAnswer::Done;
    case V::Ignored:
      // The status of the ink editor's recognition: ours recognises nothing, so it never has one to report.
      rpSyntaxWriteLong(output, 0);
      return RPAnswer::Done;
    default:
      break;
  }
  if (row.anyStyle) {
    rpSyntaxWriteYesNo(output, (part.editStyle & row.bit) != 0);
    return RPAnswer::Done;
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
      return RPAnswer::Done;
    case V::Case: {
      const std::uint32_t bits = part.editStyle & (row.bit | row.bit >> 1);
      rpSyntaxWriteText(output, bits == row.bit ? u"upper" : bits == row.bit >> 1 ? u"lower" : u"any");
      return RPAnswer::Done;
    }
    case V::Columns:
      rpSyntaxWriteLong(output, part.limit);
      return RPAnswer::Done;
    case V::ImeMode:
      rpSyntaxWriteLong(output, part.imeMode);
      return RPAnswer::Done;
    case V::SubNumber:
      rpSyntaxWriteLong(output, *row.number(part.styleRecord));
      return RPAnswer::Done;
    case V::SubFlag:
      rpSyntaxWriteYesNo(output, (*row.number(part.styleRecord) & static_cast<std::int32_t>(row.bit)) != 0);
      return RPAnswer::Done;
    case V::SubText:
    case V::SubWord: {
      const std::optional<std::u16string>& text = *row.text(part.styleRecord);
      if (!text) {
        return unknown();
      }
      rpSyntaxWriteText(output, row.write == W::Quoted ? rpSyntaxEscape(*text) : *text);
      return RPAnswer::Done;
    }
    case V::SubFormat:
    case V::SubMask:
      rpSyntaxWriteExpression(output, row.attribute(part.styleRecord)->get());
      return RPAnswer::Done;
    default:
      return RPAnswer::Refused;
  }
}

RPAnswer RPColumnGob::ModifyStyle(RPModifyContext& context, const ColumnStyleRow& row) {
  RPObjectRecord& record = *Record();
  RPColumnPart& part = PartOf(record);
  if (row.value == V::Refused || row.value == V::Ignored || row.modifyRefused) {
    return RPAnswer::Refused;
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
      if (ModifyStyleFlag(context, record, row.style, row.bit) != RPAnswer::Done) {
        return RPAnswer::Refused;
      }
      if (row.style == kM) {
        FollowSpinAndCalendar(part, row.bit);
      }
      return RPAnswer::Done;
    }
    case V::Case: {
      std::optional<std::u16string> word = rpSyntaxReadWord(context);
      if (!word) {
        word = rpSyntaxModifyReadString(context);
      }
      if (std::int32_t digit = 0; !word && rpSyntaxModifyReadLong(context, digit)) {
        word = std::u16string(1, static_cast<char16_t>(u'0' + std::clamp(digit, 0, 9)));
      }
      const int code = word ? CaseOf(*word, row.style == kE || row.style == kI) : -1;
      if (code < 0) {
        return RPAnswer::Refused;
      }
      ensure();
      part.editStyle = (part.editStyle & ~(row.bit | row.bit >> 1)) | CaseBits(row.bit, code);
      // An editor that exists takes the new case.
      context.QueueEditorUpdate(&record);
      return RPAnswer::Done;
    }
    case V::Limit:
    case V::Columns: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        return RPAnswer::Refused;
      }
      part.limit = static_cast<std::int16_t>(value);
      // The in-place editor of the current column takes the new limit at once.
      if (RPInstance* instance = context.instance;
          instance != nullptr && instance->table && instance->presentation &&
          instance->table->currentEntry < instance->table->tabOrder.size() &&
          instance->table->tabOrder[instance->table->currentEntry] == &record) {
        instance->presentation->SetEditTextLimit(part.limit);
      }
      return RPAnswer::Done;
    }
    case V::ImeMode: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        return RPAnswer::Refused;
      }
      ensure();
      part.imeMode = static_cast<std::int16_t>(value);
      return RPAnswer::Done;
    }
    case V::SubNumber: {
      std::int32_t value = 0;
      if (!ReadCoordinate(context, value)) {
        // An unreadable spin increment leaves the switched style in place and is not refused.
        return row.keyword == u"EDITMASK.SPININCR" ? RPAnswer::Done : RPAnswer::Refused;
      }
      ensure();
      *row.number(part.styleRecord) = value;
      if (row.needs == kSpin) {
        part.editStyle |= kSpin;
      }
      // The column's editor is made again with the new spin, calendar or drop-down settings.
      context.QueueEditorUpdate(&record);
      return RPAnswer::Done;
    }
    case V::SubFlag: {
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      ensure();
      std::int32_t& flags = *row.number(part.styleRecord);
      flags = on ? (flags | static_cast<std::int32_t>(row.bit)) : (flags & ~static_cast<std::int32_t>(row.bit));
      context.QueueEditorUpdate(&record);
      return RPAnswer::Done;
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
        return RPAnswer::Refused;
      }
      ensure();
      if (row.value == V::SubWord && row.keyword != u"DDRP.NAME") {
        *text = runtime::shLowerKeyword(*text);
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
      return RPAnswer::Done;
    }
    case V::SubFormat:
    case V::SubMask: {
      AttrRef value = rpModifyReadAttribute(context, row.value == V::SubFormat ? 38 : 37);
      if (!value) {
        return RPAnswer::Refused;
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
          return RPAnswer::Refused;
        }
      }
      *row.attribute(part.styleRecord) = std::move(value);
      // The column's editor is made again with the new mask.
      context.QueueEditorUpdate(&record);
      return RPAnswer::Done;
    }
    default:
      return RPAnswer::Refused;
  }
}

}  // namespace rp
