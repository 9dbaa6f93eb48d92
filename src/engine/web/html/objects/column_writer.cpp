// Column objects on both pages: the control of the column's edit style or its value text, the query-sort
// list of a query page, and a column shown as a picture.

#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

using namespace edit_options;

// Decides which control shows a column and hands the work to the writer of that control. Both
// WriteColumn methods read the edit style and the cell's protection. With an input form they
// choose among lists, choices, edits, pictures and text; without one they mark the cell read-only
// and write a picture, radio buttons, a check box or text. The query-sort method writes its own
// select list, with option texts from the string table through StringOf, which uses the given
// fallback when the table has no entry. Pictures go on to WritePictureObject with a link and
// appended HTML.
std::u16string_view StringOf(int id, std::u16string_view fallback) {
  const std::optional<std::u16string_view> text = runtime::StringTableText(id);
  return text ? *text : fallback;
}

}  // namespace

// Returns 0 when the object has no column part, and otherwise the result of the writer it picks. A
// right-to-left object marks the caller's cell before any writer sees it.
int RPHTMLRenderer::WriteColumn(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const std::uint32_t style = Style(rpWebEditStyle(*instance_, *column));
  const RPWebObjectParts& parts = ObjectParts(*object);
  const bool picture = column->columnFlags.Has(ColumnFlag::BitmapName);
  if (object->flags.Has(ObjectFlag::RightToLeft) && cell != nullptr) cell->rightToLeft = true;
  // A password is never shown as text: one "*" per character wherever it is not a password input.
  const bool password = style == kEdit && (rpWebEditStyle(*instance_, *column) & kEditPassword) != 0;
  // For a password the link and the value-is-HTML expression are withheld too, so "abc" comes out
  // as a plain "***".
  auto valueText = [&] {
    if (password) {
      return WriteValueText(object, cell, std::u16string(text.size(), u'*'), nullptr, nullptr, parts.appendedHtml,
                            false);
    }
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  };
  if (!genArgs_->inputForm) {
    // Must come before the choice, because the radio-button and check-box writers get false for
    // their own read-only argument and learn of the state from the cell.
    if (cell != nullptr) cell->readOnly = true;
    if (picture) return WriteColumnPicture(object, cell, text);
    if (style == kRadioButtons) return WriteRadioButtons(object, cell, text, false);
    if (style == kCheckBox) return WriteCheckBox(object, cell, text, false);
    return valueText();
  }
  const bool readOnly = cell != nullptr && cell->readOnly;
  const bool outside = cell != nullptr && cell->tabStop == TabStop::NotInSequence;
  bool editable = !(readOnly || outside);
  const bool modern = genArgs_->isNetscape ? genArgs_->browserVersion > 4 : genArgs_->javaScript40;
  if (modern) {
    const bool markup = parts.link != nullptr || (parts.valueIsHtml != nullptr && EvaluateNumber(parts.valueIsHtml));
    // Newer browsers can show a protected cell as a read-only input, so protection alone no longer
    // rules out an edit control. A read-only cell with plain text turns editable from false to
    // true; with a link or an HTML value it stays false and is written as text, since an input
    // cannot hold markup.
    editable = !((readOnly || outside) && markup);
  }
  if (picture) return WriteColumnPicture(object, cell, text);
  // Lists, radio buttons and check boxes are written whatever editable says. The three edit styles
  // leave the switch when it is false and end, like unknown styles, at the value text.
  switch (style) {
    case kDdlb:
      return WriteDropDownListBox(object, cell, text);
    case kDdrp:
      return WriteDropDownRecordpane(object, cell, text);
    case kRadioButtons:
      return WriteRadioButtons(object, cell, text, false);
    case kCheckBox:
      return WriteCheckBox(object, cell, text, false);
    case kEdit:
      if (editable) return WriteEdit(object, cell, text);
      break;
    case kInkEdit:
      if (editable) return WriteInkEdit(object, cell, text);
      break;
    case kEditMask:
      if (editable) return WriteEditMask(object, cell, text);
      break;
    default:
      break;
  }
  return valueText();
}

// Writes the sort order of a query page as a select list with three options, and selects the one
// that equals the cell text.
int RPHTMLRenderer::WriteQuerySortColumn(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  std::u16string events, extra;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    events = ColumnEvents(object, u"InputEventsWithAcceptText", {}, {}, {}, false);
    extra = EvaluateText(rpWebObjectParts(*object).appendedHtml);
  }
  if (genArgs_->controlDisable && cell != nullptr) cell->enabled = false;
  OpenLayerForm(cell, false);
  // Adjusts the cell for the select's border, so it has to run before the cell is handed to
  // WriteSelectBegin.
  SelectBorderCorrection(cell);
  Writer().WriteSelectBegin(GetObjectId(object, -1), events, cell, extra, {});
  const std::u16string_view orders[] = {StringOf(runtime::string_id::kAscending, u"Ascending"),
                                        StringOf(runtime::string_id::kDescending, u"Descending")};
  bool selected = false;
  for (const std::u16string_view order : orders) {
    // The option text is also its value, so the cell text has to be in the same language as the
    // string table. The text "Descending" selects the second option when the table gives that
    // word; text that matches neither order selects the last option.
    const bool match = order == text;
    selected = selected || match;
    Writer().WriteOption(order, match);
    Writer().WriteEscapedText(order, false, false);
    Writer().WriteNewLine();
  }
  const std::u16string_view unsorted = StringOf(runtime::string_id::kNotSorted, u"(not sorted)");
  Writer().WriteOption(unsorted, !selected);
  Writer().WriteEscapedText(unsorted, false, false);
  Writer().WriteNewLine();
  Writer().WriteSelectEnd();
  CloseLayerForm(false);
  return 1;
}

int RPHTMLRenderer::WriteColumnPicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WritePictureObject(object, cell, text, parts.link, parts.appendedHtml);
}

// Follows the same plan as the HTML page, with the picture tested ahead of the edit style. A
// missing cell is accepted: the cell is written to only after a null test.
int RPXHTMLRenderer::WriteColumn(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (cell != nullptr && object->flags.Has(ObjectFlag::RightToLeft)) cell->rightToLeft = true;
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const std::uint32_t style = Style(word);
  const bool picture = column->columnFlags.Has(ColumnFlag::BitmapName);
  const bool password = style == kEdit && (word & kEditPassword) != 0;
  auto textCell = [&] {
    // A password shows one "*" for each of its characters wherever it is not an input.
    if (password) {
      const std::u16string shown(text.size(), u'*');
      return WriteTextCell(object, cell, shown, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
    }
    return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
  };
  if (a.inputForm) {
    bool editable = !rpWebIsProtectedCell(cell);
    // Tells whether the browser gets read-only inputs: Netscape from version 5, others by the
    // javaScript40 setting. A protected cell then still gets an edit control, unless it has a link
    // or its value is HTML.
    const bool readOnlyInputs = (a.isNetscape && a.browserVersion >= 5) || (!a.isNetscape && a.javaScript40);
    if (!editable && readOnlyInputs) {
      const bool hasLink = parts.link != nullptr && parts.link->link != nullptr;
      const bool valueIsHtml = parts.valueIsHtml != nullptr && rpEvalNumAttr(*instance_, parts.valueIsHtml) != 0;
      editable = !hasLink && !valueIsHtml;
    }
    if (picture) return WriteColumnPicture(object, cell, text);
    if (style == kDdlb) return WriteDropDownListBox(object, cell, text);
    if (style == kDdrp) return WriteDropDownRecordpane(object, cell, text);
    if (style == kRadioButtons) return WriteRadioButtons(object, cell, text, false);
    if (style == kCheckBox) return WriteCheckBox(object, cell, text, false);
    // A password is always a password input, read-only when the cell is protected.
    if (password) return WriteEdit(object, cell, text);
    if (style == kEdit && editable) return WriteEdit(object, cell, text);
    if (style == kInkEdit && editable) return WriteInkEdit(object, cell, text);
    if (style == kEditMask && editable) return WriteEditMask(object, cell, text);
    return textCell();
  }
  // Without an input form the list and edit styles are shown as text, and the mark makes the radio
  // buttons and check boxes read-only.
  if (cell != nullptr) cell->readOnly = true;
  if (picture) return WriteColumnPicture(object, cell, text);
  if (style == kRadioButtons) return WriteRadioButtons(object, cell, text, false);
  if (style == kCheckBox) return WriteCheckBox(object, cell, text, false);
  return textCell();
}

// Takes the link and the appended HTML straight from the column part, where the HTML page goes
// through rpWebObjectParts.
int RPXHTMLRenderer::WriteColumnPicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  return WritePictureObject(object, cell, text, column->htmlLink.get(), column->appendedHtml.get(), true);
}

}  // namespace rp
