// Reading a column clause (the hooks of column_clause.h).

#include "engine/gobs/column_clause.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile.h"
#include "engine/core/compile_context.h"
#include "engine/core/kept_text.h"
#include "engine/core/syntax_reader.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_keywords.h"

namespace rp {

// What a column clause has read before the record is built: the option words of every style, the sub-records
// with their clause defaults, and the values that are checked or placed after the loop.
struct RPColumnClauseDraft {
  std::uint8_t seen = 0;                 // the styles whose keywords were read
  std::array<std::uint32_t, 8> words{};  // per style, by bit position of its code
  RPColumnStyleRecords records;
  std::int32_t limit = 0;
  std::int32_t columns = 1;
  std::int32_t imeMode = 0;
  bool idGiven = false;
  std::int32_t tabSequence = 0;
};

namespace {

using namespace column_keywords;
using namespace edit_options;

// The styles whose earlier keywords a style keyword of a clause refuses. Not symmetric: radio buttons and the
// masked edit accept an earlier ink edit, which refuses both.
constexpr std::uint8_t ClashesOf(EditStyle style) {
  switch (style) {
    case EditStyle::Edit:
      return Code(kB) | Code(kL) | Code(kC) | Code(kD) | Code(kM) | Code(kI);
    case EditStyle::Ddlb:
      return Code(kB) | Code(kE) | Code(kC) | Code(kD) | Code(kM) | Code(kI);
    case EditStyle::CheckBox:
      return Code(kB) | Code(kE) | Code(kL) | Code(kD) | Code(kM) | Code(kI);
    case EditStyle::RadioButtons:
      return Code(kE) | Code(kL) | Code(kC) | Code(kD) | Code(kM);
    case EditStyle::Ddrp:
      return Code(kB) | Code(kE) | Code(kC) | Code(kL) | Code(kM) | Code(kI);
    case EditStyle::EditMask:
      return Code(kE) | Code(kL) | Code(kC) | Code(kD) | Code(kB);
    case EditStyle::InkEdit:
      return Code(kB) | Code(kL) | Code(kC) | Code(kD) | Code(kM) | Code(kE);
    case EditStyle::RichEdit:
      return Code(kB) | Code(kL) | Code(kC) | Code(kD) | Code(kM) | Code(kI) | Code(kE);
  }
  return 0;
}

std::int16_t CapLimit(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, 32000));
}

// The default options and sub-record values a clause gives each style.
void ApplyClauseDefaults(RPColumnClauseDraft& draft) {
  draft.words[IndexOf(kE)] = kEditAutoSelect;
  draft.words[IndexOf(kC)] = kCheckBoxScale;
  draft.words[IndexOf(kB)] = kRadioScale;
  draft.words[IndexOf(kD)] = kDdrpUseAsBorder | kDdrpAutoRetrieve;
  draft.words[IndexOf(kI)] = kInkAutoSelect;
  draft.words[IndexOf(kT)] = kRichAutoSelect;
  R& r = draft.records;
  r.edit = std::make_unique<RPColumnEditRecord>();
  r.edit->focusRectangle = 1;
  r.checkBox = std::make_unique<RPColumnCheckBoxRecord>();
  r.ddrp = std::make_unique<RPColumnDdrpRecord>();
  r.ddrp->percentWidth = 100;
  r.editMask = std::make_unique<RPColumnEditMaskRecord>();
  r.editMask->focusRectangle = 1;
  r.editMask->textColour = RPColumnEditMaskRecord::kDefaultTextColour;
  r.editMask->titleTextColour = RPColumnEditMaskRecord::kDefaultTitleTextColour;
  r.editMask->trailingTextColour = RPColumnEditMaskRecord::kDefaultTrailingTextColour;
  r.editMask->backColour = RPColumnEditMaskRecord::kDefaultBackColour;
  r.editMask->titleBackColour = RPColumnEditMaskRecord::kDefaultTitleBackColour;
  r.inkEdit = std::make_unique<RPColumnInkEditRecord>();
  r.inkEdit->zoomFactor = 1;
  r.inkEdit->flags = RPColumnInkEditRecord::kFocusRectangle;
  r.richEdit = std::make_unique<RPColumnRichEditRecord>();
  r.richEdit->focusRectangle = 1;
}

// Reads the value of a style keyword of a clause into the draft. 1 read, 0 a clash or an unreadable value.
int ReadStyleKeyword(RPCompileContext& context, RPColumnPart& part, const ColumnStyleRow& row) {
  RPColumnClauseDraft& draft = *part.draft;
  if (row.value == V::Refused) {
    return 0;
  }
  std::uint8_t clashes = 0;
  switch (row.clash) {
    case StyleClash::Style:
      clashes = ClashesOf(row.style);
      break;
    case StyleClash::ImeMode:
      clashes = Code(kB) | Code(kC);
      break;
    case StyleClash::None:
      break;
  }
  if ((draft.seen & clashes) != 0) {
    return 0;
  }
  if (row.marks) {
    draft.seen |= Code(row.style);
  }
  std::uint32_t& word = draft.words[IndexOf(row.style)];
  switch (row.value) {
    case V::Bit: {
      bool error = false;
      const bool on = rpSyntaxReadBool(context, error);
      if (error) {
        return 0;
      }
      std::uint32_t bits = row.bit;
      if (row.style == kE && row.bit == kEditValidateCode) {
        bits |= kEditCodeTable;  // validatecode in a clause brings the code table with it
      }
      word = on ? (word | bits) : (word & ~bits);
      return 1;
    }
    case V::Case: {
      bool error = false;
      const std::u16string text = rpSyntaxReadWordLower(context, error);
      const int code = error ? -1 : CaseOf(text, false);
      if (code < 0) {
        return 0;
      }
      word = (word & ~(row.bit | row.bit >> 1)) | CaseBits(row.bit, code);
      return 1;
    }
    case V::Limit:
    case V::Columns:
    case V::ImeMode: {
      std::int32_t value = 0;
      if (!rpSyntaxReadLong(context, value)) {
        return 0;
      }
      (row.value == V::Limit ? draft.limit : row.value == V::Columns ? draft.columns : draft.imeMode) = value;
      return 1;
    }
    case V::SubNumber: {
      std::int32_t value = 0;
      if (!rpSyntaxReadLong(context, value)) {
        return 0;
      }
      *row.number(draft.records) = value;
      return 1;
    }
    case V::SubFlag: {
      bool error = false;
      const bool on = rpSyntaxReadBool(context, error);
      if (error) {
        return 0;
      }
      if (!row.clauseIgnores) {
        std::int32_t& flags = *row.number(draft.records);
        flags = on ? (flags | static_cast<std::int32_t>(row.bit)) : (flags & ~static_cast<std::int32_t>(row.bit));
      }
      return 1;
    }
    case V::SubText: {
      auto text = rpSyntaxReadString(context);
      if (!text) {
        return 0;
      }
      if (row.needs == kCheckBoxOther) {
        word |= kCheckBoxOther;
      }
      *row.text(draft.records) = std::move(*text);
      return 1;
    }
    case V::SubWord: {
      auto text = rpSyntaxReadWord(context);
      if (!text) {
        return 0;
      }
      *row.text(draft.records) = std::move(*text);
      return 1;
    }
    case V::SubFormat:
    case V::SubMask: {
      if (row.value == V::SubFormat && !draft.idGiven) {
        return 0;  // the format is stamped with the column type, which the column number gives
      }
      AttrRef value = rpSyntaxReadAttrExpr(context, row.value == V::SubFormat ? 38 : 37);
      if (!value) {
        return 0;
      }
      if (row.value == V::SubFormat) {
        value->unitKind = static_cast<UnitKind>(ColumnOf(context.instance, part.column)->type);
      }
      *row.attribute(draft.records) = std::move(value);
      return 1;
    }
    case V::Ignored: {
      std::int32_t value = 0;
      return rpSyntaxReadLong(context, value) ? 1 : 0;
    }
    case V::Refused:
      return 0;
  }
  return 0;
}

int ReadInkKeyword(RPCompileContext& context, RPColumnPart& part, const ColumnInkRow& row) {
  if (!part.ink) {
    part.ink = std::make_unique<RPColumnInk>();
    part.ink->flags = RPColumnInk::kAntialiased;
  }
  if (row.flag != 0) {
    bool error = false;
    const bool on = rpSyntaxReadBool(context, error);
    if (error) {
      return 0;
    }
    part.ink->flags = on ? (part.ink->flags | row.flag) : (part.ink->flags & ~row.flag);
    return 1;
  }
  std::int32_t value = 0;
  if (!rpSyntaxReadLong(context, value)) {
    return 0;
  }
  (*part.ink).*(row.field) = value & row.mask;
  return 1;
}

int ReadOwnKeyword(RPCompileContext& context, RPObjectRecord& record, RPColumnPart& part, Own own) {
  RPColumnClauseDraft& draft = *part.draft;
  if (const auto flag = FlagOf(own); flag && own != Own::UseInternalLeading) {
    bool error = false;
    part.columnFlags.Set(*flag, rpSyntaxReadBool(context, error));
    return error ? 0 : 1;
  }
  std::int32_t value = 0;
  switch (own) {
    case Own::Id:
      if (!rpSyntaxReadLong(context, value) || ColumnOf(context.instance, value) == nullptr) {
        return 0;
      }
      part.column = static_cast<std::int16_t>(value);
      draft.idGiven = true;
      return 1;
    case Own::RowInDetail:
      if (!rpSyntaxReadLong(context, value) || value - 1 < 0 ||
          (context.instance != nullptr && value - 1 > context.instance->rowsPerDetail)) {
        return 0;
      }
      part.rowInDetail = value - 1;
      return 1;
    case Own::TabSequence:
      if (!rpSyntaxReadLong(context, value)) {
        return 0;
      }
      draft.tabSequence = value;
      return 1;
    case Own::Accelerator: {
      auto text = rpSyntaxReadString(context);
      if (!text || text->size() != 1) {
        return 0;
      }
      part.accelerator = text->front();
      return 1;
    }
    case Own::EditName: {
      auto text = rpSyntaxReadString(context);
      if (!text) {
        return 0;
      }
      part.editName = std::move(*text);
      return 1;
    }
    case Own::Format: {
      AttrRef format = rpSyntaxReadAttrExpr(context, 38);
      if (!format) {
        return 0;
      }
      part.format = std::move(format);
      return 1;
    }
    case Own::WidthAutosize: {
      bool error = false;
      if (rpSyntaxReadBool(context, error)) {
        record.flags.Set(ObjectFlag::WidthAutosize);
      }
      return error ? 0 : 1;
    }
    default:
      // useinternalleading is set by modify alone; the table column's attributes belong to the table clause.
      return 0;
  }
}

// The style a clause chose: the first of radio buttons, ddlb, check box, ddrp, masked edit, ink edit, rich text
// that it gave keywords of; else the edit field.
EditStyle ChosenStyle(std::uint8_t seen) {
  for (EditStyle style : {kB, kL, kC, kD, kM, kI, kT}) {
    if ((seen & Code(style)) != 0) {
      return style;
    }
  }
  return kE;
}

}  // namespace

RPColumnPart::RPColumnPart() = default;
RPColumnPart::~RPColumnPart() = default;

int rpColumnReadMore(RPCompileContext& context, RPObjectRecord& record, std::u16string_view keyword) {
  RPColumnPart& part = PartOf(record);
  if (!part.draft) {
    part.draft = std::make_unique<RPColumnClauseDraft>();
    ApplyClauseDefaults(*part.draft);
  }
  if (const ColumnStyleRow* row = rpFindKeywordRow(rpColumnStyleRows(), keyword)) {
    return ReadStyleKeyword(context, part, *row);
  }
  if (const ColumnInkRow* row = rpFindKeywordRow(rpColumnInkRows(), keyword)) {
    return ReadInkKeyword(context, part, *row);
  }
  if (const OwnRow* row = rpFindKeywordRow(kOwnRows, keyword)) {
    return ReadOwnKeyword(context, record, part, row->own);
  }
  return -1;
}

int rpColumnFinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& band) {
  RPColumnPart& part = PartOf(record);
  if (!part.draft) {
    part.draft = std::make_unique<RPColumnClauseDraft>();
    ApplyClauseDefaults(*part.draft);
  }
  std::unique_ptr<RPColumnClauseDraft> draft = std::move(part.draft);
  RPInstance& instance = *context.instance;
  RPColumnDef* def = ColumnOf(&instance, part.column);
  if (!draft->idGiven || def == nullptr) {
    return 1;
  }
  const bool richText = instance.presentationStyle == PresentationStyle::RichText;
  if (!richText && (!part.x || !part.y || !part.height || !part.width)) {
    return 1;
  }
  const EditStyle style = ChosenStyle(draft->seen);
  R& records = draft->records;
  if (style == kC && (!records.checkBox->text || !records.checkBox->on || !records.checkBox->off)) {
    return 1;
  }
  if (style == kD && (!records.ddrp->name || !records.ddrp->displayColumn || !records.ddrp->dataColumn)) {
    return 1;
  }
  if (band == nullptr) {
    band = instance.detail.get();
  }
  if (record.name.empty()) {
    record.name = def->name;
  }
  if (def->columnObject == nullptr) {
    def->columnObject = &record;
  }
  // A column showing a bitmap expression shows a picture, as bitmapname asks.
  if (def->compute && def->compute->opcode == op::kHolderBitmap) {
    part.columnFlags.Set(ColumnFlag::BitmapName);
  }
  const auto type = static_cast<UnitKind>(def->type);
  if (part.format) {
    part.format->unitKind = type;  // read for this column alone, so the stamp is its own
  } else {
    part.format = rpDefaultDisplayFormat(context, static_cast<std::int16_t>(def->type));
  }
  part.tabSequence =
      draft->tabSequence == 0 || def->compute ? kTabSequenceOutside : static_cast<std::int16_t>(draft->tabSequence);
  // In the rich-text presentation style too the column is linked into its band: the document finds its input
  // fields among the bands' objects by name, and its window draws the document instead of the bands.

  part.editStyle = Code(style) | (draft->words[IndexOf(style)] & ~kStyleMask);
  part.imeMode = static_cast<std::int16_t>(draft->imeMode);
  part.limit = CapLimit(draft->limit);
  switch (style) {
    case EditStyle::RadioButtons:
      part.limit = CapLimit(draft->columns);
      part.imeMode = 0;
      break;
    case EditStyle::CheckBox: {
      part.limit = 0;
      part.imeMode = 0;
      RPColumnCheckBoxRecord& box = *records.checkBox;
      def->values = rpBuildCheckBoxCodeTable(*box.text, *box.on, *box.off, box.other ? &*box.other : nullptr);
      def->codeTable.reset();  // built again from the new text when next asked for
      part.styleRecord.checkBox = std::move(records.checkBox);
      break;
    }
    case EditStyle::Ddrp:
      if (records.ddrp->lines > 32000) {
        records.ddrp->lines = 0;
      }
      part.styleRecord.ddrp = std::move(records.ddrp);
      break;
    case EditStyle::EditMask:
      part.limit = static_cast<std::int16_t>(records.editMask->spinIncrement);
      part.styleRecord.editMask = std::move(records.editMask);
      break;
    case EditStyle::InkEdit:
      records.inkEdit->flags |= RPColumnInkEditRecord::kInsertAsText;  // always
      part.styleRecord.inkEdit = std::move(records.inkEdit);
      break;
    case EditStyle::RichEdit:
      part.imeMode = 0;
      part.styleRecord.richEdit = std::move(records.richEdit);
      break;
    case EditStyle::Edit:
      part.styleRecord.edit = std::move(records.edit);
      break;
    case EditStyle::Ddlb:
      break;
  }
  return 0;
}

std::int32_t rpColumnClauseExtent(RPCompileContext& /*context*/, RPObjectRecord& record) {
  const RPColumnPart& part = PartOf(record);
  return rpSaturate32(static_cast<std::int64_t>(rpAttrConstant(part.x)) + rpAttrConstant(part.width));
}

int rpParseColumnClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  // The table column's compute decides the default format, the tab order and bitmapname.
  if (context.pending && context.instance != nullptr && context.instance->table) {
    rpSyntaxCompilePendingTexts(context);
    context.pending = true;  // the finishing pass retries the texts that name objects defined further on
  }
  return rpParseGobClause(context, kColumnKind);
}

}  // namespace rp
