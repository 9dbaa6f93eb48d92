// Radio-button columns on both pages: one input per code-table entry, across as the edit style asks.

#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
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
#include "runtime/text/text_basics.h"

namespace rp {

// Writes one radio input and label per code-table entry, either placed by coordinates or flowing
// with line breaks. Without entries the value is written as plain text instead. The text is
// compared with the stored data of the entries, not with their display labels.
int RPHTMLRenderer::WriteRadioButtons(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                      bool readOnlyIn) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  const RPCodeTable* codes = rpWebCodeTable(*instance_, *column);
  const std::size_t count = codes != nullptr ? codes->entries.size() : 0;
  const bool callback = presentation_ != nullptr && presentation_->HasResourceCallback();
  // An empty table has nothing to choose from. With a resource callback a single entry is treated
  // the same way and the cell is hidden as well; without a callback, one entry still makes a
  // button. This return comes before OpenLayerForm, so there is no form to close.
  if ((callback && count <= 1) || count == 0) {
    if (callback && cell != nullptr) cell->hidden = true;
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  }
  // Stands in for a null cell, so that the geometry below can read a style in either case.
  RPCellStyle fallback;
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  // Paired with CloseLayerForm at the end; a return added in between would have to close the form
  // too.
  OpenLayerForm(cell, true);
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    events = ColumnEvents(object, u"InputEventsRadio", {}, {}, callback ? u" HIDEFOCUS " : u"", true);
    if (genArgs_->shareDataRendering) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  // No tab index is written for a cell without one.
  std::optional<std::int32_t> tab;
  const bool readOnly = ChoiceTabbing(cell, readOnlyIn, tab);
  // A limit of 0 or less counts as one column, which also keeps the divisions below from dividing
  // by zero.
  const std::int32_t columns = std::max<std::int32_t>(column->limit, 1);
  const auto n = static_cast<std::int32_t>(count);
  // Rounds up so that a part-filled row counts: 7 entries in 3 columns give (7 + 2) / 3 = 3 rows.
  const std::int32_t rows = std::max<std::int32_t>((n + columns - 1) / columns, 1);
  const std::int32_t circle = PixelsToOutputY(14);
  const std::int32_t zero = PixelsToOutputY(0);
  const std::int32_t columnWidth = cs.width / columns;
  const std::int32_t borderWidth = cs.borderWidth > 0 ? cs.borderWidth : 0;
  const std::int32_t rowHeight = (cs.height - 2 * borderWidth) / rows;
  RPCellStyle button = cs;
  button.uniqueNumber = runtime::shUniqueNumber();
  button.textColour = button.backgroundColour = -1;
  button.transparentBackground = false;
  button.borderKind = 0;
  // The button is square, 14 pixels at most, and shrinks with the row when the row is lower than
  // that.
  button.width = button.height = std::min(rowHeight, circle);
  RPCellStyle label = cs;
  label.uniqueNumber = runtime::shUniqueNumber();
  label.alignment = 0;
  label.transparentBackground = true;
  label.borderKind = 0;
  label.width = columnWidth - circle;
  label.height = rowHeight >= cs.fontHeight + zero ? cs.fontHeight : rowHeight - zero;
  std::u16string group;
  // Takes the middle of the lead, without its first 5 and last 2 characters: a lead of 12
  // characters yields the 5 from index 5. Without a lead the group is built from names and row,
  // such as page_status_3 for object status in row 3.
  if (lead.size() > 5) {
    group = lead.substr(5, lead.size() - 7);
  } else {
    group = genArgs_->objectName + u"_" + object->name + u"_";
    rpBufAppendInt(group, currentRow_);
  }
  const bool leftText = (rpWebEditStyle(*instance_, *column) & edit_options::kRadioLeftText) != 0;
  // Otherwise the entries flow as inline text, which is also the case for a grid page without a
  // resource callback.
  const bool positioned = genArgs_->webControl && genArgs_->html40 && (callback || !genArgs_->gridStyle);
  const std::optional<std::u16string> readOnlyEvents = ReadOnlyChoiceEvents(events, readOnly, u"ReadOnlyRadioEvents");
  const std::u16string_view disabledEvents =
      readOnlyEvents ? std::u16string_view(*readOnlyEvents) : std::u16string_view();
  std::int32_t x = 0, rowIndex = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const RPCodeTableEntry& entry = codes->entries[static_cast<std::size_t>(i)];
    // Editable buttons ask for the name with the same arguments, since a browser lets one button
    // be chosen among those that share a name. Read-only buttons pass their own index instead.
    std::u16string name = GetObjectId(object, readOnly ? static_cast<std::int16_t>(i) : -1);
    if (!LayerFormInUse()) name = genArgs_->objectName + u"_" + name;
    const std::u16string& value = codes->DataOf(entry);
    const bool checked = text == value;
    std::u16string elementId = group;
    // The checked button takes the bare group id and the others add their index: with group
    // page_status_3, entry 2 becomes page_status_3_2 when it is not checked.
    if (!checked) {
      elementId.push_back(u'_');
      rpBufAppendInt(elementId, i);
    }
    std::u16string leadId = u"ID=\"";
    rpAppendAttributeEscaped(leadId, elementId);
    leadId += u"\"";
    std::u16string labelMarkup;
    rpLabelToMarkup(labelMarkup, entry.display, false);
    if (positioned) {
      // Positioned entries fill a column downwards before moving right: with 7 entries and 3 rows,
      // entries 0 to 2 stand in the first column, 3 to 5 in the second and 6 in the third.
      if (i > 0 && i % rows == 0) {
        x += columnWidth;
        rowIndex = 0;
      }
      // Centres the button in a row higher than itself: a row of 20 and a circle of 14 shift it
      // down by 3. A lower row gets no shift, which would otherwise be negative.
      button.y = rowIndex * rowHeight + (rowHeight > circle ? (rowHeight - circle) / 2 : 0);
      label.y = button.y + zero;
      button.x = leftText ? x + columnWidth - circle : x;
      label.x = leftText ? x : x + circle;
      Writer().WriteInputRadio(name, value, checked, events, tab, readOnly, extra, leadId, &button, disabledEvents);
      Writer().WriteSpanBegin({}, &label, {}, elementId + u"_t");
      Writer().WriteText(labelMarkup);
      Writer().WriteSpanEnd();
      ++rowIndex;
      continue;
    }
    // Flowing entries fill a line across before breaking, unlike the positioned ones: with 3
    // columns a break comes before entries 3 and 6.
    if (i > 0 && i % columns == 0) {
      Writer().WriteLineBreak();
      Writer().WriteNewLine();
    }
    if (leftText) Writer().WriteText(labelMarkup);
    Writer().WriteInputRadio(name, value, checked, events, tab, readOnly, extra, lead, nullptr, disabledEvents);
    if (!leftText) Writer().WriteText(labelMarkup);
  }
  CloseLayerForm(true);
  return 1;
}

// Wraps the buttons in a div that carries the group id. The div is written even when the table is
// missing or empty, and then stays without content. The alignment of the caller's cell is set to 0
// on the way.
int RPXHTMLRenderer::WriteRadioButtons(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                       bool readOnly) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || cell == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const std::u16string groupId = GetObjectId(object, cell, -1);
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const bool leftText = (word & edit_options::kRadioLeftText) != 0;
  cell->alignment = 0;
  writer.BeginDiv(groupId, {}, cell, {}, {});
  const RPCodeTable* table = rpWebCodeTable(*instance_, *column);
  const std::size_t n = table != nullptr ? table->entries.size() : 0;
  std::u16string events, appended;
  if (a.generateJavaScript && !a.dataIsland) {
    events = ColumnEvents(*object, u"InputEventsRadio", {});
    appended = EvaluateText(column->appendedHtml.get());
  }
  std::optional<std::int32_t> tab;
  if (cell->tabStop == TabStop::Index) tab = cell->tabOrder;
  // A cell can make the buttons read-only but can't lift the caller's read-only flag. Being out of
  // the tab sequence also forces it, and drops the tab index.
  if (!readOnly) readOnly = cell->readOnly;
  if (cell->tabStop == TabStop::NotInSequence) {
    tab.reset();
    readOnly = true;
  }
  const std::int32_t across = std::max<std::int32_t>(column->limit, 1);  // the radio buttons' columns
  // The lower bound of 1 matters for an empty table: with 3 across, (0 + 2) / 3 is 0, and the row
  // height below is divided by this number.
  const std::int32_t rows = std::max<std::int32_t>(static_cast<std::int32_t>((n + across - 1) / across), 1);
  const std::int32_t size = rpXHTMLPixelsToOutputY(*this, 14);
  const std::int32_t w = cell->width / across;
  const std::int32_t h = (cell->height - rpXHTMLPixelsToOutputY(*this, 2)) / rows;
  RPCellStyle button = *cell;
  rpRenumberCellStyle(button);
  button.width = button.height = std::min(h, size);
  button.transparentBackground = false;
  button.borderKind = 0;
  button.textColour = button.backgroundColour = -1;
  RPCellStyle labelCell = *cell;
  rpRenumberCellStyle(labelCell);
  labelCell.width = w - size;
  labelCell.height = std::min(h, cell->fontHeight);
  labelCell.alignment = 0;
  labelCell.transparentBackground = true;
  labelCell.borderKind = 0;
  // x is the left edge of the current column and starts 3 units in; r is the row within that
  // column.
  std::int32_t x = 3, r = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const RPCodeTableEntry& entry = table->entries[i];
    // The cell's text is the stored value: the button of that data value is the checked one, as on an HTML page.
    const bool checked = text == table->DataOf(entry);
    // Starts the next column once the current one holds its rows, so entries run downwards first.
    if (i > 0 && static_cast<std::int32_t>(i) % rows == 0) {
      x += w;
      r = 0;
    }
    const std::u16string label = rpLabelToPlainText(entry.display);
    std::int32_t y = r * h;
    if (h > size) y += (h - size) / 2;
    button.y = labelCell.y = y;
    const std::u16string itemId = GetObjectId(object, cell, readOnly ? static_cast<std::int32_t>(i) : -1);
    const std::u16string classId = itemId + u"_css_" + runtime::shNumberText(static_cast<std::int64_t>(i));
    const std::u16string contentId = itemId + u"_content_" + runtime::shNumberText(static_cast<std::int64_t>(i));
    if (rpWebIsTreePage(*instance_) && i > 0 && static_cast<std::int32_t>(i) % across == 0) writer.WriteLineBreak();
    const std::u16string value = table->DataOf(entry);
    auto labelDiv = [&] {
      writer.BeginDiv(contentId, {}, &labelCell, {}, {});
      writer.WriteText(label);
      writer.EndDiv();
    };
    // The class id goes along for positioned buttons, and the group's id is added to it when they
    // are read-only.
    auto input = [&](RPCellStyle* c, bool withClass) {
      writer.WriteRadioButton(itemId, value, checked, events, tab, readOnly, appended, c,
                              withClass ? RPOptText(classId) : RPOptText(),
                              withClass && readOnly ? RPOptText(groupId) : RPOptText());
    };
    // In xmlWeb mode label and input simply follow each other in text order, without a style of
    // their own; the positions worked out above go unused.
    if (leftText && a.xmlWeb) {
      writer.WriteText(label);
      input(nullptr, false);
    } else if (leftText) {
      button.rightToLeft = true;
      // The button's offset falls as the column's x grows: in a cell 300 wide with columns of 100,
      // x runs 3, 103, 203 and the offset 203, 103, 3. The labels still count from the left, at 0,
      // 100 and 200.
      button.x = cell->width - w - x + 6;
      labelCell.x = x - 3;
      labelDiv();
      input(&button, true);
    } else if (a.xmlWeb) {
      input(nullptr, false);
      writer.WriteText(label);
    } else {
      button.x = x;
      labelCell.x = x + size;
      input(&button, true);
      labelDiv();
    }
    ++r;
  }
  writer.EndDiv();
  return 1;
}

}  // namespace rp
