/*
 * Turns a generated form into a grid for typing criteria and reads the typed cells back as text.
 * rpCriteriaFormSetup drives the work in a fixed order: column properties, grid refresh, drop-down
 * marks, transaction, query mode, remembered criteria, cursor. Changes are written as request text
 * that addresses columns by number, and a number means the same column in the source and in the
 * form. rpCriteriaGridText produces the tab and line-break text that a later setup imports again.
 */
#include "engine/dialogs/criteria_grid.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "platform/window/system_metrics.h"
#include "recordpane/import.h"
#include "runtime/syntax/syntax_escape.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

namespace eo = edit_options;

// `text` between double quotes, escaped for the object syntax.
std::u16string Quoted(std::u16string_view text) {
  // Escaping comes first, so that a quote inside the text cannot end the value early.
  return u"\"" + runtime::EscapeSyntaxText(text) + u"\"";
}

// In a values list a single "/" closes an entry, so one inside the text is written twice: "n/a"
// becomes "n//a".
std::u16string DoubledSlashes(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    out.push_back(c);
    if (c == u'/') out.push_back(u'/');
  }
  return out;
}

bool HasCodeTable(const RPCodeTable* codes) {
  return codes != nullptr && !codes->entries.empty();
}

// A check box column's values: its on, off and other values, else the data values of its code table (at most
// three), each closed by "/".
std::u16string CheckBoxValues(const RPCodeTable* codes, const RPColumnPart* part) {
  std::vector<std::u16string> values;
  if (part != nullptr && part->styleRecord.checkBox) {
    for (const auto* value :
         {&part->styleRecord.checkBox->on, &part->styleRecord.checkBox->off, &part->styleRecord.checkBox->other}) {
      if (*value) values.push_back(**value);
    }
  }
  // The code table is consulted only when none of the three check box values is set; a single one
  // that is set is enough to rule it out.
  if (values.empty() && HasCodeTable(codes)) {
    for (const RPCodeTableEntry& entry : codes->entries) {
      if (values.size() == 3) break;
      values.push_back(codes->DataOf(entry));
    }
  }
  std::u16string written;
  // On "Y" and off "N" give "Y/N/".
  for (const std::u16string& value : values) written += DoubledSlashes(value) + u"/";
  return written;
}

// Each entry is the display text, a tab, the data value and a closing "/". "Open" with data "O"
// gives "Open", a tab, then "O/".
std::u16string CodeTableValues(const RPCodeTable& codes) {
  std::u16string written;
  for (const RPCodeTableEntry& entry : codes.entries) {
    written += DoubledSlashes(entry.display) + u"\t" + DoubledSlashes(codes.DataOf(entry)) + u"/";
  }
  return written;
}

std::u16string YesNo(bool on) {
  return on ? u"yes" : u"no";
}

// Reads the leading whole number of a described property and ignores what follows it. No answer,
// an empty one or one without leading digits, such as "?", gives 0.
std::int32_t DescribedNumber(RPInstance& form, const std::string& request) {
  const std::optional<std::u16string> answer =
      form.presentation ? form.presentation->DescribeRequest(runtime::shWiden(request)) : std::nullopt;
  if (!answer || answer->empty()) return 0;
  std::int32_t value = 0;
  bool negative = false;
  std::size_t at = 0;
  if ((*answer)[0] == u'-') {
    negative = true;
    at = 1;
  }
  for (; at < answer->size() && (*answer)[at] >= u'0' && (*answer)[at] <= u'9'; ++at) {
    value = value * 10 + ((*answer)[at] - u'0');
    // Keeps the arithmetic within 32 bits: a value that goes on is at most 100,000,000, so one
    // more digit makes at most 1,000,000,009.
    if (value > 100'000'000) break;
  }
  return negative ? -value : value;
}

}  // namespace

// Builds one request for all columns from the source's definitions. An edit-mask column 3 that is
// wide enough gets its dbname, left alignment for itself and its heading column_3_t, and
// criteria.override_edit=yes. firstCriteriaColumn stays 0 when no column takes criteria.
std::u16string rpCriteriaModifyText(RPInstance& source, RPInstance& form, bool keepData, int& firstCriteriaColumn) {
  firstCriteriaColumn = 0;
  std::u16string text;
  if (source.table == nullptr) return text;
  const RPTableRecord& table = *source.table;
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    const std::u16string n = runtime::shNumberText(c);
    text += u"#" + n + u".dbname=" + Quoted(column.dbName) + u" ";
    // With keepData each column stays in the grid. Otherwise one that does not ask for criteria,
    // or has no database name to put into a condition, is hidden and taken out of the tab order.
    if (!keepData && (!column.flagsB.Has(ColumnFlagB::CriteriaDialog) || column.dbName.empty())) {
      text += u"#" + n + u".visible=0 #" + n + u".tabsequence=0 ";
      continue;
    }
    if (firstCriteriaColumn == 0) firstCriteriaColumn = c;
    RPObjectRecord* object = column.columnObject;
    // The edit style can be read only from a column object with its part. Without one the column
    // gets the plain override and skips the style handling.
    const RPColumnPart* part = object != nullptr && object->kind == ObjectKind::Column && object->part != nullptr
                                   ? &object->KindPart<RPColumnPart>()
                                   : nullptr;
    bool overrideEdit = false;
    const RPCodeTable* codes = rpColumnCodeTable(source, c);
    if (part == nullptr) {
      text += u"#" + n + u".criteria.override_edit=yes ";
    } else {
      text += u"#" + n + u".alignment=0 column_" + n + u"_t.alignment=0 ";
      // The width comes from the form, not the source: 999 is widened to 1000, while 1000 stays. A
      // width that cannot be read counts as 0 and is widened too.
      if (DescribedNumber(form, "#" + std::to_string(c) + ".width") < 1000) text += u"#" + n + u".width=1000 ";
      const std::uint32_t word = part->editStyle;
      const std::uint32_t style = eo::Style(word);
      const bool ownOverride = part->columnFlags.Has(ColumnFlag::CriteriaOverrideEdit);
      // Styles with a fixed choice of values become editable drop-down lists with no length limit,
      // so that text outside the list can be typed as well. A column with its own override skips
      // this and gets the override at the end.
      if ((style == eo::kEdit && HasCodeTable(codes)) || style == eo::kDdlb || style == eo::kCheckBox ||
          style == eo::kRadioButtons) {
        if (!ownOverride) {
          text += u"#" + n + u".ddlb.limit=0 #" + n + u".ddlb.allowedit=yes #" + n + u".ddlb.case=any ";
          text += u"#" + n + u".ddlb.autohscroll=yes #" + n + u".ddlb.useasborder=no ";
          if (style == eo::kDdlb && (word & eo::kDdlbSorted) != 0) text += u"#" + n + u".ddlb.sorted=yes ";
          text += u"#" + n + u".ddlb.vscrollbar=" + YesNo((word & eo::kDdlbVScrollBar) != 0) + u" ";
          // A check box has no display texts, so its bare values fill the list; the other styles
          // list display text and data together.
          if (style == eo::kCheckBox) {
            const std::u16string values = CheckBoxValues(codes, part);
            if (!values.empty()) text += u"#" + n + u".values=" + Quoted(values) + u" ";
          } else if (HasCodeTable(codes)) {
            text += u"#" + n + u".values=" + Quoted(CodeTableValues(*codes)) + u" ";
          }
        }
      } else if (style == eo::kEdit) {
        overrideEdit = true;
      } else if (style == eo::kDdrp && !ownOverride) {
        // A drop-down of this style also stays editable. Its data column, display column and name
        // are written only where the source has them, and the percent width falls back to 0.
        text += u"#" + n + u".ddrp.limit=0 #" + n + u".ddrp.allowedit=yes #" + n + u".ddrp.case=any ";
        text += u"#" + n + u".ddrp.autohscroll=yes #" + n + u".ddrp.useasborder=no #" + n + u".ddrp.autoretrieve=yes ";
        const RPColumnDdrpRecord* ddrp = part->styleRecord.ddrp.get();
        if (ddrp != nullptr && ddrp->dataColumn)
          text += u"#" + n + u".ddrp.datacolumn=" + Quoted(*ddrp->dataColumn) + u" ";
        if (ddrp != nullptr && ddrp->displayColumn) {
          text += u"#" + n + u".ddrp.displaycolumn=" + Quoted(*ddrp->displayColumn) + u" ";
        }
        text += u"#" + n + u".ddrp.hscrollbar=" + YesNo((word & eo::kDdrpHScrollBar) != 0) + u" ";
        text += u"#" + n + u".ddrp.hsplitscroll=" + YesNo((word & eo::kDdrpHSplitScroll) != 0) + u" ";
        if (ddrp != nullptr && ddrp->name) text += u"#" + n + u".ddrp.name=" + Quoted(*ddrp->name) + u" ";
        text +=
            u"#" + n + u".ddrp.percentwidth=" + runtime::shNumberText(ddrp != nullptr ? ddrp->percentWidth : 0) + u" ";
        text += u"#" + n + u".ddrp.vscrollbar=" + YesNo((word & eo::kDdrpVScrollBar) != 0) + u" ";
      } else if (style == eo::kEditMask) {
        overrideEdit = true;
      }
      if (part->columnFlags.Has(ColumnFlag::CriteriaRequired)) {
        text += u"#" + n + u".criteria.required=yes column_" + n + u"_t.font.underline=1 ";
      }
      // Set either by the column's own flag or by a style chosen above: an edit without a code
      // table, or an edit mask.
      if (ownOverride || overrideEdit) text += u"#" + n + u".criteria.override_edit=yes ";
    }
  }
  return text;
}

// Adds a text in the header over each column with a drop-down, placed at the column's x. Since x
// is read from the form here, the columns must already stand in their final places. With the
// prefix "dd" the mark of column 3 is named "dd_3_t"; an empty prefix leaves the name out.
std::u16string rpCriteriaDropDownMarks(RPInstance& form, std::u16string_view namePrefix) {
  std::u16string marks;
  if (form.table == nullptr || !form.presentation) return marks;
  const platform::Colour window = platform::GetSysColor(platform::COLOR_WINDOW);
  for (int c = 1; c < form.table->ColumnCount(); ++c) {
    const std::string n = std::to_string(c);
    // Both properties are asked for in one request and answered on two lines. "yes" then "?" means
    // a drop-down list and gets a mark; "?" on both lines means neither kind. An answer that
    // starts with "!" or has no second line is passed over.
    const std::optional<std::u16string> answer =
        form.presentation->DescribeRequest(runtime::shWiden("#" + n + ".ddlb.autohscroll #" + n + ".ddrp.autohscroll"));
    if (!answer) continue;
    const std::size_t lineFeed = answer->find(u'\n');
    const std::u16string_view first = std::u16string_view(*answer).substr(0, lineFeed);
    const std::u16string_view second =
        lineFeed == std::u16string::npos ? std::u16string_view() : std::u16string_view(*answer).substr(lineFeed + 1);
    if (first.starts_with(u"?") && second.starts_with(u"?")) continue;
    if (first.starts_with(u"!") || (lineFeed == std::u16string::npos)) continue;
    const std::u16string name = namePrefix.empty()
                                    ? std::u16string()
                                    : u" name=" + std::u16string(namePrefix) + runtime::shWiden("_" + n + "_t");
    marks +=
        u"create text(band=header color='0' alignment='1' border='0' y='20' height='125' width='500'"
        u" font.face='Wingdings' font.height='-8' font.weight='400' font.family='0' font.pitch='2'"
        u" font.charset='2' background.mode='1'" +
        name +
        runtime::shWiden(
            fmt::format(" x='{}' text='~242' background.color='{}') ", DescribedNumber(form, "#" + n + ".x"), window));
  }
  return marks;
}

// False when the form has no presentation or table, or when the column properties or query mode
// are refused; ModifyRequest returns a value only on failure. Changes already made to the form are
// not taken back.
bool rpCriteriaFormSetup(RPInstance& source, RPInstance& form, bool keepData, std::u16string_view markPrefix) {
  if (!form.presentation || form.table == nullptr) return false;
  int first = 0;
  if (form.presentation->ModifyRequest(rpCriteriaModifyText(source, form, keepData, first))) return false;
  // The columns without criteria go behind the others, so that the criteria columns stand side by side from the
  // left edge (their marks below take the places they then have).
  form.presentation->RefreshGridService();
  if (const std::u16string marks = rpCriteriaDropDownMarks(form, markPrefix); !marks.empty()) {
    form.presentation->ModifyRequest(marks);  // a mark that cannot be made leaves the grid as it is
  }
  // The host's transaction takes precedence over the active one, and the form receives null when
  // the source has neither.
  if (source.table != nullptr) {
    RPTransaction* transaction =
        source.table->hostTransaction != nullptr ? source.table->hostTransaction : source.table->activeTransaction;
    rpSetTableTransaction(form, transaction);
  }
  // Query mode must be on before the import below, so that the remembered text lands in the
  // criteria rows and not in data rows.
  if (form.presentation->ModifyRequest(u"recordpane.querymode=yes")) return false;
  if (source.rememberedCriteria) {
    RPImportRequest request{};
    request.source = reinterpret_cast<const RPChar*>(source.rememberedCriteria->c_str());
    request.type = RP_IMPORT_TEXT;
    // Remembered criteria that no longer fit the columns leave the criteria rows empty.
    (void)RPRecordpane::ImportFile(form, &request);
  }
  // Without a criteria column the cursor stays where it is.
  if (first != 0) form.presentation->SetCurrentRowCol(1, first);
  return true;
}

// Cells are joined by tabs and rows by line breaks, with empty cells kept so that each value
// returns to its own column. With two columns, ">5" in the first row and "A" in the second column
// of the next give ">5", tab, line break, tab, "A".
std::optional<std::u16string> rpCriteriaGridText(const RPInstance& grid) {
  if (grid.table == nullptr || grid.table->queryCriteria == nullptr) return std::nullopt;
  const RPQueryCriteria& criteria = *grid.table->queryCriteria;
  // At least one row is read even when none is in use. Rows count from 0 here, columns from 1.
  const std::int32_t rows = std::max<std::int32_t>(1, rpQueryCriteriaRowsInUse(const_cast<RPInstance&>(grid)));
  std::u16string text;
  bool any = false;
  for (std::int32_t row = 0; row < rows; ++row) {
    if (row > 0) text += u"\r\n";
    for (int c = 1; c < grid.table->ColumnCount(); ++c) {
      if (c > 1) text.push_back(u'\t');
      const std::u16string& cell = criteria.Text(row, c);
      // Tabs and line breaks alone count as blank, but a space counts as content.
      any = any || cell.find_first_not_of(u"\t\r\n") != std::u16string::npos;
      text += cell;
    }
  }
  // Without this test three blank columns would be remembered as two bare tabs instead of as no
  // criteria.
  if (!any) return std::nullopt;
  return text;
}

}  // namespace rp
