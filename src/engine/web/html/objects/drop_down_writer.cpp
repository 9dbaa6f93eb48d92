// Drop-down columns on both pages: the select list of a code table or of a drop-down child's rows, or their
// value text where the cell is protected.

#include "engine/core/generator_records.h"
#include "engine/core/host_call_in.h"
#include "engine/data/code_table.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/column_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/render_driver.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {
namespace {

using namespace edit_options;

// One entry of a select list: the option with its value, the shown text, a line end.
void WriteOptionLine(RPHTML32& writer, std::u16string_view value, bool selected, std::u16string_view display) {
  writer.WriteOption(value, selected);
  writer.WriteEscapedText(display, false, false);
  writer.WriteNewLine();
}

// The end of a select list: the typed text as a chosen entry when no entry showed it, then the list closed.
void EndSelectList(RPHTML32& writer, const std::u16string& text, bool unmatched) {
  // The text serves as value and as display. The callers decide what counts as unmatched: the list
  // box passes any text without an entry, the recordpane only one that is not empty.
  if (unmatched) WriteOptionLine(writer, text, true, text);
  writer.WriteSelectEnd();
}

// The look of the drop-down arrows that the host chose (1: the other arrow), else 0.
// One entry of a drop-down frame's option array: its shown text and its value as script strings.
void AppendOptionEntry(RPHTML32& writer, std::u16string& script, std::u16string_view display,
                       std::u16string_view data) {
  // Both strings end up between double quotes in the script, so both must go through the escaping.
  // Display Red with data R is appended as ["Red","R"] after a space; the comma between two
  // entries is left to the caller.
  script += u" [\"";
  writer.AppendScriptEscaped(script, display);
  script += u"\",\"";
  writer.AppendScriptEscaped(script, data);
  script += u"\"]";
}

// Closes a drop-down frame's option array and writes it as a script block of its own.
void WriteOptionArray(RPHTML32& writer, std::u16string& script) {
  // The caller has opened the array with its name and the bracket. The string is finished in
  // place, so no entry can be added after this call.
  script += u" ];";
  writer.WriteNewLine();
  writer.WriteScriptBegin(u"JavaScript", {});
  writer.WriteScriptText(script);
  writer.WriteNewLine();
  writer.WriteScriptEnd();
}

// An instance without a call-in record gets look 0. Both HTML drop-down writers hand the result to
// WriteDropDownArrow.
std::int32_t DropDownLook(const RPInstance& instance) {
  const RPHostCallIn* callIn = rpFindHostCallIn(instance);
  return callIn != nullptr ? callIn->dropDownLook : 0;
}

// Opens the select element of a drop-down cell: disabled when the page disables its controls, and the cell's room
// made for the select's own border.
void BeginSelectCell(RPXHTMLRenderer& renderer, RPObjectRecord* object, RPCellStyle* cell, const std::u16string& events,
                     const std::u16string& appended) {
  if (cell != nullptr) {
    // This changes the caller's cell style, not a copy, so the control stays disabled for whatever
    // reads the cell afterwards.
    if (renderer.Arguments()->controlDisable) cell->enabled = false;
    // Only a cell without a border of its own is shrunk. The kind stands at 5 just for the
    // ShrinkForBorder call and then returns to 0, so the cell gives up the room but still counts
    // as borderless.
    if (cell->borderKind == 0) {
      cell->borderKind = 5;
      renderer.ShrinkForBorder(*cell, 2);
      cell->borderKind = 0;
    }
  }
  renderer.Writer()->BeginSelect(renderer.GetObjectId(object, cell, -1), events, cell, appended);
}

// One entry of an XHTML select list: the option with its value and its shown text.
void WriteXhtmlOption(RPXHTML10& writer, std::u16string_view value, bool selected, bool notInList,
                      std::u16string_view display) {
  writer.BeginOption(value, selected, notInList);
  writer.WriteText(display);
  writer.EndOption();
}

// The select list of a drop-down cell on an XHTML page. `entries` is called with an `add(value, display)` that
// writes one entry: the first entry that shows the cell's text is the chosen one. Where none is, the text itself
// follows as the chosen entry (marked not in the list where `notInList`), then the list is closed.
template <class Entries>
void WriteXhtmlSelectList(RPXHTMLRenderer& renderer, RPObjectRecord* object, RPCellStyle* cell,
                          const std::u16string& text, const std::u16string& events, const std::u16string& appended,
                          bool notInList, Entries entries) {
  RPXHTML10& writer = *renderer.Writer();
  BeginSelectCell(renderer, object, cell, events, appended);
  bool selected = false;
  entries([&](std::u16string_view value, std::u16string_view display) {
    // Only the first match is chosen. With displays A, B, B and the text B, the second entry is
    // selected and the third is not, since selected is already true by then.
    const bool match = !selected && display == text;
    selected = selected || match;
    WriteXhtmlOption(writer, value, match, false, display);
  });
  // This also covers a list without entries: the cell's text then becomes the single, chosen
  // entry, so the value on show is not lost.
  if (!selected) WriteXhtmlOption(writer, text, true, notInList, text);
  writer.EndSelect();
}

}  // namespace

// Writes a code table column in one of four forms: value text for a protected cell, an edit when
// there are no codes, a text input with an arrow and a hidden list when drop-down frames are used,
// else a plain select. The frame form writes the codes to the page once per object name, and every
// cell after that refers to the same array.
int RPHTMLRenderer::WriteDropDownListBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (rpWebIsProtectedCell(cell) || instance_->state.Has(State::ReadOnly)) {
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  }
  const RPCodeTable* codes = rpWebCodeTable(*instance_, *column);
  // Without codes there is nothing to choose from, so the column becomes an edit. This comes
  // before any output or event text, because WriteEdit makes its own.
  if (codes == nullptr || codes->entries.empty()) return WriteEdit(object, cell, text);
  const bool frames = genArgs_->webControl && genArgs_->generateJavaScript && UsesDropDownFrames();
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    // The frame form adds two marks to the event text, autoselect and isddrp; the plain select
    // passes empty strings in their place.
    events = ColumnEvents(object, u"InputEventsWithAcceptText", frames ? u" autoselect=1" : u"",
                          frames ? u" isddrp=1" : u"", {}, true);
    if (genArgs_->shareDataRendering || frames) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  if (genArgs_->controlDisable && cell != nullptr) cell->enabled = false;
  OpenLayerForm(cell, false);
  SelectBorderCorrection(cell);
  if (frames && cell != nullptr) {
    bool pendingListFrame = false;
    // The name is recorded as soon as the first cell of the object comes by. Later rows skip the
    // block, so a column shown on 50 rows still has one array and one hidden list.
    if (!optionArrays_.contains(object->name)) {
      optionArrays_.emplace(object->name);
      // For an objectName of pane and a column named dept this opens "pane.dept_options = [", so
      // objectName must name a script object that exists when the block runs.
      std::u16string script = genArgs_->objectName + u"." + object->name + u"_options = [";
      bool first = true;
      for (const RPCodeTableEntry& entry : codes->entries) {
        if (!first) script.push_back(u',');
        first = false;
        AppendOptionEntry(Writer(), script, entry.display, codes->DataOf(entry));
      }
      WriteOptionArray(Writer(), script);
      pendingListFrame = true;
    }
    // The arrow starts from a copy of the input's events and gets the expanded section on top; the
    // text input below must still receive the events without it.
    std::u16string arrowEvents = events;
    Expand(u"DDRPCellControlId", &arrowEvents);
    cell->alignment = 0;
    const std::u16string id = GetObjectId(object, -1);
    // The input is read-only: a code table value is picked from the list and not typed.
    Writer().WriteInputText(id, -1, -1, text, events, cell, true, extra, lead);
    ArrowBorderCorrection(*cell);
    Writer().WriteDropDownArrow(id, arrowEvents, *cell, DropDownLook(*instance_), 0);
    CloseLayerForm(false);
    if (pendingListFrame) {
      // The hidden division of the list, rendered on a page of its own, goes behind this page.
      std::u16string markup, script;
      // The frame is high enough for all entries and one more: 4 codes in cells 20 high give (4 +
      // 1) * 20 = 100.
      const auto count = static_cast<std::int32_t>(codes->entries.size());
      rpRenderDropDownChildRows(*instance_, *object, markup, script, genArgs_->objectName, object->name, cell->width,
                                (count + 1) * cell->height, 5, *cell, count);
      // Markup and script are only gathered here. Written at this point, the list's division would
      // stand in the middle of the row.
      trailingText_ += markup;
      frameScriptText_ += script;
    }
    return 1;
  }
  Writer().WriteSelectBegin(GetObjectId(object, -1), events, cell, extra, lead);
  bool selected = false;
  for (const RPCodeTableEntry& entry : codes->entries) {
    const bool match = entry.display == text;
    selected = selected || match;
    WriteOptionLine(Writer(), codes->DataOf(entry), match, entry.display);
  }
  EndSelectList(Writer(), text, !selected);
  CloseLayerForm(false);
  return 1;
}

// Works like the list box, but the entries are the rows of the drop-down child, read by position
// through a data column and a display column. The child may be missing; the row count then stays 0
// and the cell still gets its control, with its own text. The edit style also decides whether the
// user may type and whether an empty entry is offered.
int RPHTMLRenderer::WriteDropDownRecordpane(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (rpWebIsProtectedCell(cell) || instance_->state.Has(State::ReadOnly)) {
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  }
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const bool allowEdit = (word & kDdrpAllowEdit) != 0;
  const bool nilIsNull = (word & kDdrpNilIsNull) != 0;
  RPInstance* child = rpWebDropDownChild(*instance_, *column);
  const RPColumnDdrpRecord* ddrp = column->styleRecord.ddrp.get();
  int dataColumn = 0, displayColumn = 0;
  std::int32_t n = 0;
  // The column numbers and the row count are set together. With either pointer null n stays 0,
  // which is what keeps the row loops below from reading through a null child.
  if (child != nullptr && ddrp != nullptr) {
    dataColumn = rpWebChildColumn(*child, ddrp->dataColumn);
    displayColumn = rpWebChildColumn(*child, ddrp->displayColumn);
    n = rpWebChildRowCount(*child);
  }
  std::u16string display, data;
  bool childHasEmptyDisplay = false;
  // Looks for a row whose display is present but empty, and stops at the first. Such a row already
  // serves as the empty choice, so no extra one is added later.
  for (std::int32_t i = 1; i <= n && !childHasEmptyDisplay; ++i) {
    childHasEmptyDisplay = rpWebChildItem(*child, i, displayColumn, display) && display.empty();
  }
  const bool frames = genArgs_->webControl && genArgs_->generateJavaScript && UsesDropDownFrames();
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    // The frame form uses an event section of its own, and browser versions below 7 get a separate
    // variant of it.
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
  // An empty choice is needed where an editable column treats empty as null, and also where the
  // cell is empty now, so that the present value can be shown as chosen.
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
        // A row without a display value still takes a place in the array, as an empty pair, so
        // array positions keep matching the child's row numbers. It also counts as the empty
        // choice.
        if (!hasDisplay) {
          script += u" [\"\",\"\"]";
          emptyWritten = true;
          continue;
        }
        rpWebChildItem(*child, i, dataColumn, data);
        AppendOptionEntry(Writer(), script, display, data);
      }
      // The separator depends on whether any row was written: after two rows the text is a comma
      // and the empty pair, while for a child without rows the pair stands alone.
      if (wantsEmpty && !childHasEmptyDisplay && !emptyWritten) script += first ? u" [\"\",\"\"]" : u", [\"\",\"\"]";
      WriteOptionArray(Writer(), script);
      // The hidden frame is made only along with the array, and only when child and ddrp both
      // exist; the block that renders it relies on this and uses both without testing them again.
      pendingChildFrame = child != nullptr && ddrp != nullptr;
      if (genArgs_->shareDataRendering && child != nullptr)
        WriteSharedDropDownObject(*object, column->column, *child, dataColumn, displayColumn);
    }
    std::u16string arrowEvents = events;
    Expand(u"DDRPCellControlId", &arrowEvents);
    cell->alignment = 0;
    const std::u16string id = GetObjectId(object, -1);
    // The list box always passes true here. This control stays open for typing when the edit style
    // allows it.
    Writer().WriteInputText(id, -1, -1, text, events, cell, !allowEdit, extra, lead);
    ArrowBorderCorrection(*cell);
    Writer().WriteDropDownArrow(id, arrowEvents, *cell, DropDownLook(*instance_),
                                static_cast<std::int32_t>(instance_->units));
    CloseLayerForm(false);
    if (pendingChildFrame) {
      // The child's rows, rendered on a page of their own, go behind this page in a hidden division. The frame is
      // as wide as the cell in the child's units, twice as high, narrowed by the column's percent width.
      std::int32_t width = cell->width;
      const bool childPixels = child->units == Units::Pixels, parentPixels = instance_->units == Units::Pixels;
      // The fallback to 96 keeps the divisor above zero, and it makes the conversion from a pixel
      // parent leave the width as it is.
      const std::int32_t dpi = instance_->resolution.screenDpiX > 0 ? instance_->resolution.screenDpiX : 96;
      if (childPixels && !parentPixels) {
        width = (width * 96 - 96) / dpi;
      } else if (!childPixels && parentPixels) {
        width = dpi * width / 96;
      }
      // The height is taken before the percent is applied, so the percent changes the width alone:
      // a width of 200 with percentWidth 50 gives a frame 100 wide and 400 high.
      const std::int32_t height = 2 * width;
      if (ddrp->percentWidth > 0) width = width * ddrp->percentWidth / 100;
      // The child's page is made for the browser of this one.
      RPGeneratorSettings* childSettings = child->generators.get();
      const RPGeneratorSettings* settings = instance_->generators.get();
      if (childSettings != nullptr && childSettings->htmlGen != nullptr) {
        const RPAttrValue* browser =
            settings != nullptr && settings->htmlGen != nullptr ? settings->htmlGen->browser.get() : nullptr;
        // This overwrites the setting in the child itself. Where this page has no browser
        // attribute the child's is cleared, so none from an earlier rendering stays in force.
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
  // The empty choice goes first, ahead of the child's rows. It is the selected one only when the
  // cell is empty; for an editable column with text it is merely offered.
  if (wantsEmpty && !childHasEmptyDisplay) {
    selected = text.empty();
    WriteOptionLine(Writer(), u"", text.empty(), u"");
    emptyWritten = true;
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    rpWebChildItem(*child, i, displayColumn, display);
    const bool hasData = rpWebChildItem(*child, i, dataColumn, data);
    // Once an entry with an empty value is in the list, further rows without data are left out.
    // For the data "", A, "" after an added empty choice, only A is written.
    if (!hasData && emptyWritten) continue;
    if (data.empty() && emptyWritten) continue;
    const bool match = display == text;
    selected = selected || match;
    if (data.empty()) emptyWritten = true;
    WriteOptionLine(Writer(), data, match, display);
  }
  // An empty text needs no closing entry, because the empty choice was added above or comes from
  // the child.
  EndSelectList(Writer(), text, !selected && !text.empty());
  CloseLayerForm(false);
  return 1;
}

// Takes value text, edit or select in the same order as the HTML renderer, but has no frame form.
// The entries are handed over as a function, so WriteXhtmlSelectList can open the list, find the
// chosen entry and close it around them.
int RPXHTMLRenderer::WriteDropDownListBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (rpWebIsProtectedCell(cell)) {
    return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
  }
  const RPCodeTable* table = rpWebCodeTable(*instance_, *column);
  if (table == nullptr || table->entries.empty()) return WriteEdit(object, cell, text);
  std::u16string events = ColumnEvents(*object, u"InputEventsWithAcceptText", {});
  if (TreeMarker(*object)) events += u" __kfband=\"detail\"";
  const std::u16string appended = EvaluateText(parts.appendedHtml);
  WriteXhtmlSelectList(*this, object, cell, text, events, appended, false, [&](const auto& add) {
    // While names are shown no codes are listed, and the select holds just the text passed in.
    if (instance_->state.Has(State::ShowNames)) return;
    for (const RPCodeTableEntry& entry : table->entries) add(table->DataOf(entry), entry.display);
  });
  return 1;
}

int RPXHTMLRenderer::WriteDropDownRecordpane(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (rpWebIsProtectedCell(cell)) {
    return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
  }
  const std::u16string events = ColumnEvents(*object, u"InputEventsWithAcceptText", {});
  const std::u16string appended = EvaluateText(parts.appendedHtml);
  // On an xmlWeb page a text that matches no row is marked as not in the list; the list box above
  // passes false and never sets that mark.
  WriteXhtmlSelectList(*this, object, cell, text, events, appended, genArgs_->xmlWeb, [&](const auto& add) {
    RPInstance* child = rpWebDropDownChild(*instance_, *column);
    const RPColumnDdrpRecord* ddrp = column->styleRecord.ddrp.get();
    // Returning early here does not lose the control: the select is already open, and the cell's
    // text follows as its chosen entry.
    if (child == nullptr || ddrp == nullptr || instance_->state.Has(State::ShowNames)) return;
    const int dataColumn = rpWebChildColumn(*child, ddrp->dataColumn);
    const int displayColumn = rpWebChildColumn(*child, ddrp->displayColumn);
    const std::int32_t rows = rpWebChildRowCount(*child);
    std::u16string display, data;
    for (std::int32_t i = 1; i <= rows; ++i) {
      // A row counts only when both its display and its data can be read. The strings are reused
      // from row to row, so add must be done with them before the next turn.
      if (rpWebChildItem(*child, i, displayColumn, display) && rpWebChildItem(*child, i, dataColumn, data)) {
        add(data, display);
      }
    }
  });
  return 1;
}

}  // namespace rp
