// Drop-down columns: a select list of the code table or of the drop-down child's rows; or, on an Internet
// Explorer page with drop-down frames and a host resource callback, a read-only input with an arrow, an option
// array written once per column and page, and a hidden division with its frame behind the page.

#include "engine/core/generator_records.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/render_driver.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

// The look of the drop-down arrows that the host chose (1: the other arrow), else 0.
std::int32_t DropDownLook(const RPInstance& instance) {
  const RPHostCallIn* callIn = rpFindHostCallIn(instance);
  return callIn != nullptr ? callIn->dropDownLook : 0;
}

using namespace edit_options;

}  // namespace

bool RPHTMLRenderer::UsesDropDownFrames() const {
  // The callers also demand webControl and generateJavaScript before they take the frame path. The
  // null test of presentation_ has to stay ahead of the HasResourceCallback call that dereferences
  // it.
  return genArgs_->isInternetExplorer && genArgs_->generateDDRPFrames && !genArgs_->suppressDynamicOptions &&
         presentation_ != nullptr && presentation_->HasResourceCallback();
}

// The arrow box of a read-only drop-down input inside a thin border.
void RPHTMLRenderer::ArrowBorderCorrection(RPCellStyle& cell) {
  // Kinds outside 1 to 10 keep their box, so the default branch below serves just 5 and 8. A cell
  // without a border leaves SelectBorderCorrection with kind 0 again and is therefore skipped
  // here.
  if (!ThinBorder() || cell.borderKind < 1 || cell.borderKind > 10) return;
  const std::int32_t p = onePixel_;
  // The top moves down by half of what the height loses, which keeps the arrow centred. With
  // onePixel_ 1, a cell of kind 5 at y 10, 100 wide and 20 high, becomes y 13, 97 wide and 14
  // high; kind 2 gives y 11, 99 and 18.
  switch (cell.borderKind) {
    case 1:
    case 6:
    case 7:
    case 9:
    case 10:
      cell.width -= 2 * p, cell.y += 2 * p, cell.height -= 4 * p;
      break;
    case 2:
    case 4:
      cell.width -= p, cell.y += p, cell.height -= 2 * p;
      break;
    case 3:
      cell.width -= p, cell.y += 2 * p, cell.height -= 4 * p;
      break;
    default:
      cell.width -= 3 * p, cell.y += 3 * p, cell.height -= 6 * p;
      break;
  }
}

// Falls back in steps: plain value text for a read-only cell, an edit for a column without code
// table entries, then the input with its arrow if frames are in use and there is a cell, else a
// select. Returns 0 when the object has no column part, otherwise 1 or the result of the writer it
// handed over to.
int RPHTMLRenderer::WriteDropDownListBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  // A cell out of the tab sequence counts as read-only here, as it does in ChoiceTabbing.
  if ((cell != nullptr && (cell->readOnly || cell->tabStop == TabStop::NotInSequence)) ||
      instance_->state.Has(State::ReadOnly)) {
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  }
  const RPCodeTable* codes = rpWebCodeTable(*instance_, *column);
  if (codes == nullptr || codes->entries.empty()) return WriteEdit(object, cell, text);
  const bool frames = genArgs_->webControl && genArgs_->generateJavaScript && UsesDropDownFrames();
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    // Has to come before ColumnEvents and CellControlId, since both expand their sections from
    // templateArgs_.
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    events = ColumnEvents(object, u"InputEventsWithAcceptText", frames ? u" autoselect=1" : u"",
                          frames ? u" isddrp=1" : u"", {}, true);
    if (genArgs_->shareDataRendering || frames) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  // This writes to the caller's cell and is not undone at the end, as are the changes to alignment
  // and box further down.
  if (genArgs_->controlDisable && cell != nullptr) cell->enabled = false;
  OpenLayerForm(cell, false);
  SelectBorderCorrection(cell);
  if (frames && cell != nullptr) {
    bool pendingListFrame = false;
    // The set is keyed by the column's name, so a page with 50 rows gets the array and the list's
    // frame from the first row that comes here; the other 49 write just their input and arrow.
    if (!optionArrays_.contains(object->name)) {
      optionArrays_.emplace(object->name);
      std::u16string script = genArgs_->objectName + u"." + object->name + u"_options = [";
      // Each pair is display first, data second. The entries Red with 1 and Blue with 2 give [
      // ["Red","1"], ["Blue","2"] ]; and `first` keeps the comma away from the front. Both values
      // are escaped because they land inside script string literals.
      bool first = true;
      for (const RPCodeTableEntry& entry : codes->entries) {
        if (!first) script.push_back(u',');
        first = false;
        script += u" [\"";
        Writer().AppendScriptEscaped(script, entry.display);
        script += u"\",\"";
        Writer().AppendScriptEscaped(script, codes->DataOf(entry));
        script += u"\"]";
      }
      script += u" ];";
      Writer().WriteNewLine();
      Writer().WriteScriptBegin(u"JavaScript", {});
      Writer().WriteScriptText(script);
      Writer().WriteNewLine();
      Writer().WriteScriptEnd();
      pendingListFrame = true;
    }
    // A copy, so that the arrow's control id section does not end up among the events of the
    // input.
    std::u16string arrowEvents = events;
    Expand(u"DDRPCellControlId", &arrowEvents);
    cell->alignment = 0;
    const std::u16string id = GetObjectId(object, -1);
    // The input must be written before ArrowBorderCorrection, which shrinks the cell in place: the
    // input takes the full box and the arrow the reduced one.
    Writer().WriteInputText(id, -1, -1, text, events, cell, true, extra, lead);
    ArrowBorderCorrection(*cell);
    Writer().WriteDropDownArrow(id, arrowEvents, *cell, DropDownLook(*instance_), 0);
    CloseLayerForm(false);
    if (pendingListFrame) {
      // The hidden division of the list, rendered on a page of its own, goes behind this page.
      std::u16string markup, script;
      // The height allows for one row more than there are entries: 4 entries in a cell 20 high ask
      // for 100. Width and height are read after the arrow correction, so a thin border makes them
      // smaller. The results are collected in trailingText_ and frameScriptText_ instead of being
      // written in the middle of the row.
      const auto count = static_cast<std::int32_t>(codes->entries.size());
      rpRenderDropDownChildRows(*instance_, *object, markup, script, genArgs_->objectName, object->name, cell->width,
                                (count + 1) * cell->height, 5, *cell, count);
      trailingText_ += markup;
      frameScriptText_ += script;
    }
    return 1;
  }
  Writer().WriteSelectBegin(GetObjectId(object, -1), events, cell, extra, lead);
  bool selected = false;
  for (const RPCodeTableEntry& entry : codes->entries) {
    // The comparison is with the display text, exact and case-sensitive, while the option's value
    // is the data. Entries that share a display text are all marked as selected.
    const bool match = entry.display == text;
    selected = selected || match;
    Writer().WriteOption(codes->DataOf(entry), match);
    Writer().WriteEscapedText(entry.display, false, false);
    Writer().WriteNewLine();
  }
  // A value that the table does not hold, an empty one included, becomes an option of its own.
  // Without it no option would be marked, and a browser's drop-down would show the first entry as
  // if it were the value.
  if (!selected) {
    Writer().WriteOption(text, true);
    Writer().WriteEscapedText(text, false, false);
    Writer().WriteNewLine();
  }
  Writer().WriteSelectEnd();
  CloseLayerForm(false);
  return 1;
}

// Takes the same path as WriteDropDownListBox, but reads the choices from the child's rows and has
// no fallback to an edit. Without a child the select holds at most the empty option or the current
// text.
int RPHTMLRenderer::WriteDropDownRecordpane(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if ((cell != nullptr && (cell->readOnly || cell->tabStop == TabStop::NotInSequence)) ||
      instance_->state.Has(State::ReadOnly)) {
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  }
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const bool allowEdit = (word & kDdrpAllowEdit) != 0;
  const bool nilIsNull = (word & kDdrpNilIsNull) != 0;
  RPInstance* child = rpWebDropDownChild(*instance_, *column);
  const RPColumnDdrpRecord* ddrp = column->styleRecord.ddrp.get();
  int dataColumn = 0, displayColumn = 0;
  // Stays 0 unless both the child and its record exist. The row loops below dereference the child
  // without a test of their own and depend on that.
  std::int32_t n = 0;
  if (child != nullptr && ddrp != nullptr) {
    dataColumn = rpWebChildColumn(*child, ddrp->dataColumn);
    displayColumn = rpWebChildColumn(*child, ddrp->displayColumn);
    n = rpWebChildRowCount(*child);
  }
  std::u16string display, data;
  bool childHasEmptyDisplay = false;
  // Stops at the first row whose display is present but empty. Such a row already offers the blank
  // choice, so none is added for it later.
  for (std::int32_t i = 1; i <= n && !childHasEmptyDisplay; ++i) {
    childHasEmptyDisplay = rpWebChildItem(*child, i, displayColumn, display) && display.empty();
  }
  const bool frames = genArgs_->webControl && genArgs_->generateJavaScript && UsesDropDownFrames();
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    // The section matters just when ColumnEvents writes inline events; in hooked mode it is
    // ignored unless forceElementEvents is set.
    const std::u16string_view section =
        frames ? (genArgs_->browserVersion < 7 ? u"InputEventsDDRPTextIE6" : u"InputEventsDDRPText")
               : u"InputEventsWithAcceptText";
    events = ColumnEvents(object, section, frames ? u" autoselect=1" : u"", frames ? u" isddrp=1" : u"", {}, true);
    if (genArgs_->shareDataRendering || frames) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  if (genArgs_->controlDisable && cell != nullptr) cell->enabled = false;
  OpenLayerForm(cell, false);
  SelectBorderCorrection(cell);
  // An empty value needs a blank choice to show itself. Any other value gets one only if the
  // column both allows editing and treats empty as null.
  const bool wantsEmpty = (allowEdit && nilIsNull) || text.empty();
  if (frames && cell != nullptr) {
    bool pendingChildFrame = false;
    if (!optionArrays_.contains(object->name)) {
      optionArrays_.emplace(object->name);
      std::u16string script = genArgs_->objectName + u"." + object->name + u"_options = [";
      bool first = true, emptyWritten = false;
      for (std::int32_t i = 1; i <= n; ++i) {
        const bool hasDisplay = rpWebChildItem(*child, i, displayColumn, display);
        if (!first) script.push_back(u',');
        first = false;
        // A row without a display item still takes its place in the array, as an empty pair, and
        // then counts as the blank choice.
        if (!hasDisplay) {
          script += u" [\"\",\"\"]";
          emptyWritten = true;
          continue;
        }
        rpWebChildItem(*child, i, dataColumn, data);
        script += u" [\"";
        Writer().AppendScriptEscaped(script, display);
        script += u"\",\"";
        Writer().AppendScriptEscaped(script, data);
        script += u"\"]";
      }
      // The comma depends on whether a row came before: with no rows the array is [ ["",""] ]; and
      // after one row the blank pair follows a comma.
      if (wantsEmpty && !childHasEmptyDisplay && !emptyWritten) script += first ? u" [\"\",\"\"]" : u", [\"\",\"\"]";
      script += u" ];";
      Writer().WriteNewLine();
      Writer().WriteScriptBegin(u"JavaScript", {});
      Writer().WriteScriptText(script);
      Writer().WriteNewLine();
      Writer().WriteScriptEnd();
      // The frame step below dereferences both pointers, so both are tested here.
      pendingChildFrame = child != nullptr && ddrp != nullptr;
      // Has to follow the option array's script, because the statement it writes passes that array
      // to the constructor.
      if (genArgs_->shareDataRendering && child != nullptr)
        WriteSharedDropDownObject(*object, column->column, *child, dataColumn, displayColumn);
    }
    std::u16string arrowEvents = events;
    Expand(u"DDRPCellControlId", &arrowEvents);
    cell->alignment = 0;
    const std::u16string id = GetObjectId(object, -1);
    Writer().WriteInputText(id, -1, -1, text, events, cell, !allowEdit, extra, lead);
    ArrowBorderCorrection(*cell);
    Writer().WriteDropDownArrow(id, arrowEvents, *cell, DropDownLook(*instance_),
                                static_cast<std::int32_t>(instance_->units));
    CloseLayerForm(false);
    if (pendingChildFrame) {
      // The child's rows, rendered on a page of their own, go behind this page in a hidden division. The frame is
      // as wide as the cell in the child's units, twice as high, narrowed by the column's percent width.
      std::int32_t width = cell->width;
      // Converts only when exactly one side uses pixels. At 120 dpi a width of 200 becomes (19200
      // - 96) / 120 = 159 for a child in pixels, and 120 * 200 / 96 = 250 for a parent in pixels.
      // A resolution that is not positive counts as 96.
      const bool childPixels = child->units == Units::Pixels, parentPixels = instance_->units == Units::Pixels;
      const std::int32_t dpi = instance_->resolution.screenDpiX > 0 ? instance_->resolution.screenDpiX : 96;
      if (childPixels && !parentPixels) {
        width = (width * 96 - 96) / dpi;
      } else if (!childPixels && parentPixels) {
        width = dpi * width / 96;
      }
      // Taken before the percentage, which therefore changes the width alone: 200 at 150 percent
      // gives a frame 300 wide and still 400 high.
      const std::int32_t height = 2 * width;
      if (ddrp->percentWidth > 0) width = width * ddrp->percentWidth / 100;
      // The child's page is made for the browser of this one.
      RPGeneratorSettings* childSettings = child->generators.get();
      const RPGeneratorSettings* settings = instance_->generators.get();
      if (childSettings != nullptr && childSettings->htmlGen != nullptr) {
        const RPAttrValue* browser =
            settings != nullptr && settings->htmlGen != nullptr ? settings->htmlGen->browser.get() : nullptr;
        // Replaces the child's own browser setting, with null if this instance has none, and must
        // happen before the child is rendered. The change stays in the child afterwards.
        childSettings->htmlGen->browser = browser != nullptr ? rpExprCopyHolder(*browser) : nullptr;
      }
      std::u16string markup, script;
      rpRenderDropDownChildHTML(*child, markup, script, genArgs_->objectName, object->name, width, height, ddrp->lines,
                                instance_);
      trailingText_ += markup;
      frameScriptText_ += script;
    }
    return 1;
  }
  Writer().WriteSelectBegin(GetObjectId(object, -1), events, cell, extra, lead);
  bool emptyWritten = false, selected = false;
  // The blank option comes first and is selected only for an empty value. A child with an empty
  // display of its own supplies the choice from its rows instead.
  if (wantsEmpty && !childHasEmptyDisplay) {
    Writer().WriteOption(u"", text.empty());
    selected = text.empty();
    Writer().WriteEscapedText(u"", false, false);
    Writer().WriteNewLine();
    emptyWritten = true;
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    rpWebChildItem(*child, i, displayColumn, display);
    const bool hasData = rpWebChildItem(*child, i, dataColumn, data);
    // At most one option with empty data is kept: once one is out, a later row without data is
    // left out even if it has a display text.
    if (!hasData && emptyWritten) continue;
    if (data.empty() && emptyWritten) continue;
    const bool match = display == text;
    selected = selected || match;
    if (data.empty()) emptyWritten = true;
    Writer().WriteOption(data, match);
    Writer().WriteEscapedText(display, false, false);
    Writer().WriteNewLine();
  }
  // An empty text needs no extra option, unlike in the list box: wantsEmpty was true for it, so
  // either the blank option or a child row with an empty display covers it.
  if (!selected && !text.empty()) {
    Writer().WriteOption(text, true);
    Writer().WriteEscapedText(text, false, false);
    Writer().WriteNewLine();
  }
  Writer().WriteSelectEnd();
  CloseLayerForm(false);
  return 1;
}

// The client object of a drop-down child whose rows a master control shares: made over the option array, and
// joined to the master when the child renders as its slave.
void RPHTMLRenderer::WriteSharedDropDownObject(const RPObjectRecord& object, std::int32_t columnNumber,
                                               const RPInstance& child, int dataColumn, int displayColumn) {
  const RPHTMLGenRuntime* settings =
      child.generators && child.generators->htmlGen ? child.generators->htmlGen->runtime.get() : nullptr;
  // Only a child with a master control's name gets a client object; the others keep just the
  // option array.
  if (settings == nullptr || !settings->masterObjectName || settings->masterObjectName->empty()) return;
  const std::u16string& name = genArgs_->objectName;
  // For a control dw and a column dept with number 3, data column 1 and display column 2, this
  // gives dw.dept_DDRPObj = new HTRP_DDRPClass(dw,dw.dept_options,1,2,"dept",3);
  std::u16string script = name + u"." + object.name + u"_DDRPObj = new HTRP_DDRPClass(" + name + u"," + name + u"." +
                          object.name + u"_options,";
  rpBufAppendInt(script, dataColumn);
  script.push_back(u',');
  rpBufAppendInt(script, displayColumn);
  script += u",\"" + object.name + u"\",";
  rpBufAppendInt(script, columnNumber);
  script += u");";
  if (settings->shareDataRenderingAsSlave) {
    script += name + u"." + object.name + u"_DDRPObj.share(" + *settings->masterObjectName + u");";
  }
  Writer().WriteNewLine();
  Writer().WriteScriptBegin(u"JavaScript", {});
  Writer().WriteNewLine();
  Writer().WriteScriptText(script);
  Writer().WriteNewLine();
  Writer().WriteScriptEnd();
  Writer().WriteNewLine();
}

// Appends to markup and script without clearing them. The markup gets a hidden frame, a hidden
// division with its events, the frame's script and then the rows or a place for them; script
// collects the same statements without their script elements.
void RPHTMLRenderer::WriteDropDownFrame(std::u16string& markup, const std::u16string& rows, std::u16string& script,
                                        std::u16string_view parentName, std::u16string_view columnName,
                                        std::int32_t width, std::int32_t height, std::int32_t /*unused*/,
                                        std::int32_t contentHeight, std::int16_t rowCount) {
  // Parent and column together keep the ids of several drop-downs on one page apart: dw and dept
  // give dw_dept_frame, dw_dept_ddrp and dw_dept_ddrp_rows.
  const std::u16string pk = std::u16string(parentName) + u"_" + std::u16string(columnName);
  const std::int32_t unitsCode = static_cast<std::int32_t>(instance_->units);
  markup += u"<iframe src=\"javascript:false;\" id=\"" + pk +
            u"_frame\" marginheight=\"0\" marginwidth=\"0\" noresize frameborder=\"0\" scrolling=\"no\" "
            u"style=\"position:absolute;display:none;\"></iframe>\r\n";
  markup += u"<div id=\"" + pk + u"_ddrp\" selected=\"";
  rpBufAppendInt(markup, instance_->table != nullptr ? instance_->table->currentRow : 0);
  markup += u"\" style=\"position:absolute;display:none;width:";
  std::u16string length;
  rpFormatPixels(width, unitsCode, length);
  markup += length;
  // The run time is never in mode 0x40000 here: a content height below the frame's makes the frame that high.
  const std::int32_t frameHeight = contentHeight > 0 && contentHeight < height ? contentHeight + 20 : height;
  // In a frame 400 high, a content of 100 gives 120 and one of 390 gives 410, slightly more than
  // was asked for; a content of 0, or of 400 and up, leaves 400.
  length.clear();
  rpFormatPixels(frameHeight, unitsCode, length);
  markup += u";height:" + length + u";z-index:32767;border:1px solid black;overflow:auto;background-color:";
  const std::uint32_t colour = instance_->backgroundSettings.colour;
  // A colour with either of these bits set is not passed to FormatColor, and the division turns
  // white.
  if ((colour & 0x60000000u) == 0) {
    std::u16string css;
    Writer().FormatColor(colour, css);
    markup += css;
  } else {
    markup += u"#FFFFFF";
  }
  markup += u";\" ";
  rpInitObjectInfo(templateArgs_, -1, -1, columnName, 0);
  // Set after rpInitObjectInfo and before the two Expand calls that use the arguments. A count of
  // 0 or less is replaced by the primary buffer's row count, or by 0 without a table.
  templateArgs_.numbers[0] = rowCount >= 1 ? rowCount
                                           : (instance_->table != nullptr && instance_->table->primary != nullptr
                                                  ? instance_->table->primary->RowCount()
                                                  : 0);
  templateArgs_.text = parentName;
  // Expanded while the division's opening element is still unfinished, since the events are
  // attributes of it.
  Expand(u"InputEventsDDRP", &markup);
  markup += u">\r\n";
  std::u16string frameScript;
  Expand(u"DropDownRPFrame", &frameScript);
  markup += u"<script language=\"JavaScript\">\r\n" + frameScript + u"\r\n</script>\r\n";
  script += frameScript + u"\r\n";
  // Keeps the parent's name from reaching templates that are expanded later.
  templateArgs_.text.reset();
  const RPHTMLGenRuntime* settings = genArgs_->runtime;
  // A count of 0 already means that the rows go in now, although the template above took its
  // number from the table in that case. A negative count leaves the choice to the callback
  // settings, where the exempted column's name is compared without regard to case.
  bool rowsNow = rowCount >= 0;
  if (!rowsNow && settings != nullptr && settings->scriptCallbackDDRP && settings->exemptedScriptCallbackDDRP) {
    rowsNow = runtime::shFoldText(*settings->exemptedScriptCallbackDDRP) == runtime::shFoldText(columnName);
  }
  // Rows are held back only if all of these conditions are met; missing settings or a missing
  // callback put them straight into the page. Both branches close the drop-down division.
  if (presentation_ != nullptr && presentation_->HasResourceCallback() && settings != nullptr &&
      settings->scriptCallbackDDRP && !rowsNow) {
    // The rows come later through the client's callback: an empty division it fills, inside the drop-down one.
    markup += u"<STYLE ID=\"htmlrp_stylesheet\" TYPE=\"text/css\"> </STYLE>\r\n<div id=\"" + pk +
              u"_ddrp_rows\"></div>\r\n</div>\r\n";
  } else {
    markup += rows + u"</div>";
  }
  // Comes after the closed division because an inline script runs as soon as it is parsed, and the
  // division's elements must exist by then.
  if (genArgs_->dynamicEventHook && genArgs_->isInternetExplorer) {
    markup += u"<script language=\"JavaScript\">\r\n" + genArgs_->objectName + u".hookElementsEvent();\r\n</script>";
    script += genArgs_->objectName + u".hookElementsEvent();\r\n";
  }
  markup += u"\r\n";
}

}  // namespace rp
