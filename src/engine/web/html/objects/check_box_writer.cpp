// Check-box columns on both pages: a checkbox input with its text, checked when the value is the on value.

#include "engine/core/recordpane.h"
#include "engine/gobs/column_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/script/host_runtime.h"

namespace rp {

// Writes a check-box column as an input with its label, first for the HTML page and then for the
// XHTML page. Both methods compare the cell text with the on value, pass the on and off values to
// the event text through templateArgs_.text, and copy the cell style twice, for the box and for
// the label. The width is then split between the copies by the left-text option and by whether
// there is a label. Lambdas write the two parts, so the branches set positions and pick the order.
// XML web pages skip the positioning and put the text beside the input.
int RPHTMLRenderer::WriteCheckBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                  bool readOnlyIn) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  const RPColumnCheckBoxRecord* record = column->styleRecord.checkBox.get();
  const std::u16string on = record != nullptr && record->on ? *record->on : std::u16string();
  const std::u16string off = record != nullptr && record->off ? *record->off : std::u16string();
  const std::u16string labelText = record != nullptr && record->text ? *record->text : std::u16string();
  // The comparison is exact: with the on value "1", the text "1" is checked and "01" is not. The
  // off value plays no part here; text that matches neither value shows as unchecked.
  const bool checked = text == on;
  const bool callback = presentation_ != nullptr && presentation_->HasResourceCallback();
  RPCellStyle fallback;
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  std::u16string events, lead, values;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    // The values reach the script as strings and the hooked attributes as attribute values: escaped for each.
    values = u"'";
    rpAppendScriptEscaped(values, on);
    values += u"', '";
    rpAppendScriptEscaped(values, off);
    values += u"'";
    templateArgs_.text = values;
    std::u16string middle = u" checkvalue=\"";
    rpAppendAttributeEscaped(middle, on);
    middle += u"\" uncheckvalue=\"";
    rpAppendAttributeEscaped(middle, off);
    middle += u"\"";
    events = ColumnEvents(object, u"InputEventsCheckbox", middle, {}, callback ? u" HIDEFOCUS " : u"", true);
    // The values belong to this column alone; they are dropped once the events are made, because
    // templateArgs_ outlives this call.
    templateArgs_.text.reset();
    if (genArgs_->shareDataRendering) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  cs.alignment = 0;
  if (genArgs_->freeLayout) {
    // The larger height and the changed overflow are meant for the outer span only. Both are put
    // back before the box and label styles are copied from cs, which would otherwise inherit them
    // and be laid out 12 units too high.
    const std::int32_t overflow = cs.overflowKind;
    const std::int32_t height = cs.height;
    if (cs.overflowKind == 6) cs.overflowKind = 2;
    cs.height += 12;
    Writer().WriteSpanBegin({}, cell, {}, {});
    cs.overflowKind = overflow;
    cs.height = height;
    if (LayerFormInUse()) Writer().WriteFormBegin(formName_, u"", u"", {});
  }
  // No tab index is written for a cell without one.
  std::optional<std::int32_t> tab;
  const bool readOnly = ChoiceTabbing(cell, readOnlyIn, tab);
  const std::optional<std::u16string> readOnlyEvents =
      ReadOnlyChoiceEvents(events, readOnly, u"ReadOnlyCheckboxEvents");
  // This is a view into readOnlyEvents, which must stay alive until writeBox has run.
  const std::u16string_view disabledEvents =
      readOnlyEvents ? std::u16string_view(*readOnlyEvents) : std::u16string_view();
  const std::int32_t boxSize = PixelsToOutputY(14);
  const std::int32_t two = PixelsToOutputY(2);
  const std::int32_t zero = PixelsToOutputY(0);
  // Height left for the box and the label after two pixels are taken off the cell. At one unit per
  // pixel, a cell 20 high leaves 18 and the box gets its full 14; a cell 10 high leaves 8, and the
  // box shrinks to 8 by 8.
  const std::int32_t h = cs.height - two;
  RPCellStyle box = cs;
  // A copied style carries the number of the cell it came from, so box and label each take a
  // number of their own.
  box.uniqueNumber = runtime::shUniqueNumber();
  box.textColour = box.backgroundColour = -1;
  box.transparentBackground = false;
  box.borderKind = 0;
  box.y = 1;
  box.width = box.height = std::min(h, boxSize);
  // The box carries one tab index, the one handed to its writer: its style writes none of its own.
  box.tabStop = TabStop::None;
  RPCellStyle label = cs;
  label.uniqueNumber = runtime::shUniqueNumber();
  label.alignment = 0;
  label.transparentBackground = true;
  label.borderKind = 0;
  label.y = 1 + zero;
  // The label is as high as the font where that fits. With h 18 and zero 0, a font height of 12
  // gives 12, and one of 30 is cut to 18.
  label.height = h >= cs.fontHeight + zero ? cs.fontHeight : h - zero;
  std::u16string controlId;
  if (lead.size() > 5) {
    // Takes the id out of the markup in lead by dropping its first five and last two characters: a
    // lead of 12 characters gives the 5 that start at index 5. Without such a lead the id is built
    // from object name, row and column, as in "rp_4_2", and the label span becomes "rp_4_2_t".
    controlId = lead.substr(5, lead.size() - 7);
  } else {
    controlId = genArgs_->objectName + u"_";
    rpBufAppendInt(controlId, currentRow_);
    controlId.push_back(u'_');
    rpBufAppendInt(controlId, column->column);
  }
  std::u16string labelMarkup;
  rpLabelToMarkup(labelMarkup, labelText, false);
  const bool leftText = (rpWebEditStyle(*instance_, *column) & edit_options::kCheckBoxLeftText) != 0;
  // Both lambdas capture by reference, so the x and width values set in the branches below are the
  // ones written. The branches must set them before the calls.
  auto writeLabel = [&](std::u16string_view markup) {
    Writer().WriteSpanBegin({}, &label, {}, controlId + u"_t");
    Writer().WriteText(markup);
    Writer().WriteSpanEnd();
  };
  auto writeBox = [&] {
    Writer().WriteInputCheckbox(GetObjectId(object, -1), text, checked, events, tab, readOnly, extra, lead,
                                disabledEvents, &box);
  };
  if (leftText) {
    // In a cell 100 wide with a box of 14, the label takes 0 to 86 and the box starts at 86. With
    // the text on the right the box is at 0 and the label starts at 14; without a label the box is
    // centred at 43.
    box.x = cs.width - box.width;
    label.x = 0;
    label.width = cs.width - box.width;
    writeLabel(labelMarkup);
    writeBox();
  } else if (!labelText.empty()) {
    box.x = 0;
    label.x = box.width;
    label.width = cs.width - box.width;
    writeBox();
    writeLabel(labelMarkup);
  } else {
    box.x = (cs.width - box.width) / 2;
    writeBox();
    // The label span is written here as well, so the element with the "_t" id exists for every
    // check box.
    writeLabel(u"");
  }
  if (genArgs_->freeLayout) {
    // Closes in the reverse order of opening: the form lies inside the span, and the layer's form
    // control is written between the two ends.
    if (LayerFormInUse()) {
      Writer().WriteFormEnd();
      if (genArgs_->generateJavaScript) WriteLayerFormControl();
    }
    Writer().WriteSpanEnd();
  }
  Writer().WriteNewLine();
  return 1;
}

// Wraps the check box in a div that carries the object id and the cell style. The caller's style
// is left as it is; changes go into the copies.
int RPXHTMLRenderer::WriteCheckBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                   bool readOnly) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const std::u16string id = GetObjectId(object, cell, -1);
  const RPColumnCheckBoxRecord* box = column->styleRecord.checkBox.get();
  const std::u16string on = box != nullptr && box->on ? *box->on : std::u16string();
  const std::u16string off = box != nullptr && box->off ? *box->off : std::u16string();
  const bool checked = text == on;
  std::u16string events, appended;
  // Without script, or with a data island, both the events and the appended HTML stay empty.
  if (a.generateJavaScript && !a.dataIsland) {
    // The values go into a script string between apostrophes.
    std::u16string values = u"'";
    rpAppendScriptEscaped(values, on);
    values += u"', '";
    rpAppendScriptEscaped(values, off);
    values += u"'";
    // The values are set in a callback that ColumnEvents is given, not before the call as on the
    // HTML page.
    events = ColumnEvents(*object, u"InputEventsCheckbox", [&] { templateArgs_.text = values; });
    templateArgs_.text.reset();
    appended = EvaluateText(column->appendedHtml.get());
  }
  const bool marker = TreeMarker(*object);
  writer.BeginDiv(id, {}, cell, marker ? RPOptText(u" __kfband=\"detail\"") : RPOptText(), {});
  std::optional<std::int32_t> tab;
  // A tab index is passed on only when the cell has an explicit one. A cell outside the tab
  // sequence also becomes read-only, whatever the caller asked for.
  if (cell != nullptr && cell->tabStop == TabStop::Index) tab = cell->tabOrder;
  if (!readOnly && cell != nullptr) readOnly = cell->readOnly;
  if (cell != nullptr && cell->tabStop == TabStop::NotInSequence) {
    tab.reset();
    readOnly = true;
  }
  const std::u16string label = rpLabelToPlainText(box != nullptr && box->text ? *box->text : std::u16string());
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const bool leftText = (word & edit_options::kCheckBoxLeftText) != 0;
  const std::u16string classId = id + u"_css";
  const std::u16string contentId = id + u"_content";
  RPCellStyle base;
  rpInitCellStyle(base);
  const RPCellStyle& m = cell != nullptr ? *cell : base;
  const std::int32_t inner = m.height - rpXHTMLPixelsToOutputY(*this, 2);
  RPCellStyle boxCell = m;
  rpRenumberCellStyle(boxCell);
  boxCell.width = boxCell.height = std::min(inner, rpXHTMLPixelsToOutputY(*this, 14));
  boxCell.y = 1;
  boxCell.transparentBackground = false;
  boxCell.borderKind = 0;
  boxCell.textColour = boxCell.backgroundColour = -1;
  RPCellStyle labelCell = m;
  rpRenumberCellStyle(labelCell);
  labelCell.height = std::min(inner, m.fontHeight);
  labelCell.y = 1;
  labelCell.alignment = 0;
  labelCell.transparentBackground = true;
  labelCell.borderKind = 0;
  // The class id goes with a positioned box; the XML web branches pass neither a style nor a
  // class.
  auto input = [&](RPCellStyle* c, bool withClass) {
    writer.WriteCheckBox(id, text, checked, events, tab, readOnly, appended, c,
                         withClass ? RPOptText(classId) : RPOptText());
  };
  auto labelDiv = [&] {
    writer.BeginDiv(contentId, {}, &labelCell, {}, {});
    writer.WriteText(label);
    writer.EndDiv();
  };
  if (leftText && a.xmlWeb) {
    writer.WriteText(label);
    input(nullptr, false);
  } else if (leftText) {
    boxCell.rightToLeft = true;
    boxCell.x = 0;
    labelCell.x = 0;
    // The label leaves out the width of the box, so a cell 100 wide with a box of 14 gives it 86.
    // The box is set right to left here instead of getting an x of 86.
    labelCell.width = m.width - boxCell.width;
    labelDiv();
    input(&boxCell, true);
  } else if (a.xmlWeb) {
    input(nullptr, false);
    writer.WriteText(label);
  } else if (!label.empty()) {
    boxCell.x = 0;
    labelCell.x = boxCell.width;
    labelCell.width = m.width - boxCell.width;
    input(&boxCell, true);
    labelDiv();
  } else {
    boxCell.x = (m.width - boxCell.width) / 2;
    input(&boxCell, true);
  }
  writer.EndDiv();
  return 1;
}

}  // namespace rp
