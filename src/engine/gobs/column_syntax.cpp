// The column clause written back.
#include "engine/gobs/column_gob.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "engine/gobs/column_keywords.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

using namespace column_keywords;
using namespace edit_options;
using namespace gob_rows;

// Folds one character at a time straight into the output, so the upper-case keywords of the tables
// need no lowered copy.
void WriteKeyword(RPSyntaxOutput& output, std::u16string_view keyword) {
  for (char16_t c : keyword) {
    output.Append(runtime::shFoldKeywordChar(c));
  }
}

// Like the other item writers here, it ends the item with a blank, so items can follow one another
// without knowing what comes next.
void WriteYesNoItem(RPSyntaxOutput& output, std::u16string_view keyword, bool on) {
  WriteKeyword(output, keyword);
  output.AppendAscii(on ? "=yes " : "=no ");
}

// `asSpelled` keeps the keyword's own letter case; otherwise it is folded. The text is escaped in
// both cases.
void WriteEscapedItem(RPSyntaxOutput& output, std::u16string_view keyword, std::u16string_view text,
                      bool asSpelled = false) {
  asSpelled ? output.Append(keyword) : WriteKeyword(output, keyword);
  output.AppendAscii("=\"");
  output.Append(rpSyntaxEscape(text));
  output.AppendAscii("\" ");
}

}  // namespace

// Builds the clause front to back: common attributes, the column's own, the style keywords picked
// from the row table, ink, flags, attribute groups, and last the tab sequence and accessibility
// values.
void RPColumnGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  RPColumnPart& part = PartOf(*record);
  const RPColumnDef* def = ColumnOf(output.instance, part.column);
  // Tested before "column(" is appended, so a column without a usable definition leaves no
  // half-written clause. ColumnOf also gives null for a null instance and for column 0.
  if (def == nullptr || def->number < 1) {
    return;
  }
  output.AppendAscii("column(");
  WriteCommonSyntax(output, *record);
  output.Format("id={} ", def->number);
  // The row is stored 0-based and written 1-based: a stored 0 gives "row_in_detail=1". With one
  // row per detail the item is left out.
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
  // A check box without its sub-record writes no style keyword at all, not even its option bits.
  // Other styles in that state still write their bits and limits and skip only the sub-record
  // rows.
  if (style != EditStyle::CheckBox || part.styleRecord.Has(style)) {
    for (const ColumnStyleRow& row : rpColumnStyleRows()) {
      // All bits of `needs` must be set, not just one of them; a row with `needs` 0 passes for any
      // edit-style word.
      if (row.style != style || row.write == W::Never || (part.editStyle & row.needs) != row.needs) {
        continue;
      }
      // A row with an accessor takes its value from the sub-record, so it has to be skipped here,
      // before the switches below call that accessor.
      const bool inSubRecord = row.number != nullptr || row.text != nullptr || row.attribute != nullptr;
      if (inSubRecord && !part.styleRecord.Has(style)) {
        continue;
      }
      const std::u16string_view keyword = row.writtenAs.empty() ? row.keyword : row.writtenAs;
      std::int32_t number = 0;
      bool on = false;
      // Fetches only flags and numbers. Case words, texts and expressions are read in the second
      // switch, where they are written.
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
          // The break leaves the switch with nothing written. A NotDefault row whose default is
          // not 0 does write "=0 " for a zero number, where a NonZero row stays silent.
          if ((row.write == W::NonZero && number == 0) || (row.write == W::NotDefault && number == row.defaultValue)) {
            break;
          }
          WriteKeyword(output, keyword);
          output.Format("={} ", number);
          break;
        case W::CaseAlways:
        case W::CaseNotAny:
        case W::CaseUpper: {
          // The case takes two neighbouring bits. With `row.bit` 0x20 the mask is 0x30: 0x20 gives
          // upper, 0x10 gives lower, and neither or both give any.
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
          // An unset text is skipped for Quoted but written as "" for QuotedEmpty; a text that is
          // set but empty is written by both.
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
          rpSyntaxWriteQuoted(output, *row.attribute(part.styleRecord), runtime::shLowerKeyword(keyword));
          break;
        case W::Never:
          break;
      }
    }
  }
  // Tests the ink block itself, not StoredInk(), so a column of any style writes the ink
  // attributes it carries.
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
  // These three flags are written for both states, unlike bitmapname above, which appears only
  // when set.
  WriteYesNoItem(output, u"CRITERIA.REQUIRED", part.columnFlags.Has(ColumnFlag::CriteriaRequired));
  WriteYesNoItem(output, u"CRITERIA.OVERRIDE_EDIT", part.columnFlags.Has(ColumnFlag::CriteriaOverrideEdit));
  WriteYesNoItem(output, u"CROSSTAB.REPEAT", part.columnFlags.Has(ColumnFlag::CrosstabRepeat));
  // The kind table fixes the order of the groups; a group without an object adds nothing.
  for (AttributeGroup group : kColumnKind.writeOrder) {
    if (RPObject* object = AttributeObject(group)) {
      object->WriteSyntax(output);
    }
  }
  // 32766, the value for a column outside the tab order, is written as 0, and a stored 0 gives the
  // same text. Other values, such as 10, are written unchanged.
  output.Format("tabsequence={} ", part.tabSequence == 32766 ? 0 : part.tabSequence);
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

}  // namespace rp
