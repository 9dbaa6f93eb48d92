// Edit, ink edit and edit mask columns on both pages: a text input or text area with the column's client
// wiring; an edit mask carries its mask.

#include "engine/control/engine_startup.h"
#include "engine/gobs/column_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using namespace edit_options;

// Writes edit, ink edit and edit mask columns as form inputs. On the HTML side all three run
// through one WriteTextControl, told apart by its kind; on the XHTML side edit and ink edit share
// one and the mask has its own method. Each path reads the edit style word, fills templateArgs_
// for the column, makes the event text from it, and then picks the element. The order matters
// because templateArgs_ is shared by the renderer's writers and would otherwise hold another
// column's values.
bool OnKeyPress() {
  return EngineState().generateOnKeyPress;
}

}  // namespace

// WriteDropDownListBox also ends up here for a column whose code table is missing or empty, so the
// column need not have the edit style.
int RPHTMLRenderer::WriteEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  return WriteTextControl(object, cell, text, TextControl::Edit);
}

int RPHTMLRenderer::WriteInkEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  return WriteTextControl(object, cell, text, TextControl::InkEdit);
}

int RPHTMLRenderer::WriteEditMask(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  return WriteTextControl(object, cell, text, TextControl::EditMask);
}

// The edit and the ink edit: a text area for a multi-line cell, a password input for a password, else a text
// input. The edit mask: a text input, with the calendar where its style asks for one.
int RPHTMLRenderer::WriteTextControl(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                     TextControl kind) {
  const bool ink = kind == TextControl::InkEdit;
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  const std::uint32_t word = rpWebEditStyle(*instance_, column);
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  // The fallback lets the code below read and set style fields without testing for null. The
  // writers still receive the cell pointer itself, so without a cell they get null and changes to
  // cs are dropped.
  RPCellStyle fallback;
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column.column, object->name, 0);
    if (kind == TextControl::EditMask) {
      // A mask always selects its text on entry; for the other kinds this depends on a style bit.
      templateArgs_.autoSelect = true;
      const bool calendar = (word & kMaskCalendar) != 0;
      templateArgs_.booleans[2] = column.styleRecord.editMask != nullptr && column.styleRecord.editMask->focusRectangle;
      templateArgs_.booleans[3] = calendar;
      // The flag is only ever raised here, so one calendar column is enough to keep it set
      // whatever columns follow.
      if (calendar) calendarUsed_ = true;
      std::u16string middle = u" autoselect=1";
      if (calendar) middle += u" iscalendar=1";
      events = ColumnEvents(object, calendar ? u"InputEventsCalendar" : u"InputEvents", middle, {}, {}, true);
    } else {
      const bool autoSelect = (word & (ink ? kInkAutoSelect : kEditAutoSelect)) != 0;
      templateArgs_.autoSelect = autoSelect;
      templateArgs_.booleans[1] = (word & (ink ? kInkNilIsNull : kEditNilIsNull)) != 0;  // $6
      if ((word & kEditUpper) != 0) {
        templateArgs_.numbers[0] = 1;
      } else if ((word & kEditLower) != 0) {
        templateArgs_.numbers[0] = 2;
      }
      std::int32_t focus = 0;
      if (ink) {
        // The ink edit keeps its focus rectangle as a bit in flags, the plain edit as a field of
        // its own; either record may be missing, and then there is none.
        focus = column.styleRecord.inkEdit != nullptr &&
                (column.styleRecord.inkEdit->flags & RPColumnInkEditRecord::kFocusRectangle) != 0;
      } else if (column.styleRecord.edit != nullptr) {
        focus = column.styleRecord.edit->focusRectangle;
      }
      templateArgs_.booleans[2] = focus != 0;  // $7
      templateArgs_.booleans[3] = false;       // $8
      std::u16string middle;
      if (autoSelect) middle += u" autoselect=1";
      const bool onKey = OnKeyPress();
      if (onKey) {
        middle += u" casetype=";
        // Must come after the case slot is set above: an upper-case column gives casetype=1 and a
        // lower-case one casetype=2.
        rpBufAppendInt(middle, templateArgs_.numbers[0]);
      }
      events = ColumnEvents(object, onKey ? u"InputEventsEdit" : u"InputEvents", middle, {}, {}, true);
    }
    if (genArgs_->shareDataRendering) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  // An ink edit stays enabled even when the page disables its controls.
  if (genArgs_->controlDisable && !ink) cs.enabled = false;
  OpenLayerForm(cell, false);
  const std::int32_t average = cs.averageCharWidth > 0 ? cs.averageCharWidth : 1;
  // Width in characters, rounded down: 200 at an average of 7 gives 28. Without a width the size
  // is -1.
  const std::int32_t size = cs.width > 0 ? cs.width / average : -1;
  const std::u16string id = GetObjectId(object, -1);
  const bool password = kind == TextControl::Edit && (word & kEditPassword) != 0;
  if (password) {
    // A password is never shown: a password input, however high the cell.
    Writer().WriteInputPassword(id, size, column.limit, text, events, cell, extra, lead);
  } else if (kind != TextControl::EditMask && cs.multiLine) {
    const bool hScroll = (word & (ink ? kInkAutoHScroll : kEditAutoHScroll)) != 0;
    const bool hBar = !ink && (word & kEditHScrollBar) != 0;
    // Kind 6 leaves the choice to the edit style, so it is replaced before the text area is
    // written. Both scroll bars give 1, only the horizontal one 4, only the vertical one 5, and
    // none 2; an ink edit gets 2. Other kinds, and objects that size their own height, keep what
    // they have.
    if (!object->flags.Has(ObjectFlag::HeightAutosize) && cs.overflowKind == 6) {
      if (ink) {
        cs.overflowKind = 2;
      } else {
        const bool vBar = (word & kEditVScrollBar) != 0;
        cs.overflowKind = hBar ? (vBar ? 1 : 4) : (vBar ? 5 : 2);
      }
    }
    // Lines wrap unless the column scrolls sideways, be it by itself or with a scroll bar.
    Writer().WriteTextAreaBegin(id, cs.lineCount, -1, !(hScroll || hBar), events, cell, extra, lead);
    Writer().WriteEscapedText(text, true, false);
    Writer().WriteTextAreaEnd();
  } else {
    Writer().WriteInputText(id, size, column.limit, text, events, cell, instance_->state.Has(State::ReadOnly), extra,
                            lead);
  }
  CloseLayerForm(false);
  return 1;
}

int RPXHTMLRenderer::WriteEditMask(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const bool calendar = (word & kMaskCalendar) != 0;
  std::u16string events;
  if (a.generateJavaScript && !a.dataIsland) {
    // With the event hook the element carries no handlers, only plain attributes that tell which
    // cell it is. For row 3 and column 2 they begin with rowno=3 colno=2, and the band and group
    // level close them.
    if (a.dynamicEventHook && !a.forceElementEvents && a.isInternetExplorer) {
      std::int32_t region = 0, level = 0;
      GetObjectBandKind(object, region, level);
      events = u" rowno=" + runtime::shNumberText(currentRow_) + u" colno=" + runtime::shNumberText(column->column) +
               u" gobname=\"" + object->name + u"\" autoselect=1";
      if (calendar) events += u" iscalendar=1";
      events += u" bandid=" + runtime::shNumberText(region) + u" grouplevel=" + runtime::shNumberText(level);
    } else {
      const RPColumnEditMaskRecord* mask = column->styleRecord.editMask.get();
      // The mask's slots are passed as a function for ColumnEvents to apply, whereas the HTML
      // renderer fills them itself before the call.
      events = ColumnEvents(*object, calendar ? u"InputEventsCalendar" : u"InputEvents", [&] {
        templateArgs_.autoSelect = true;
        templateArgs_.booleans[2] = mask != nullptr && mask->focusRectangle != 0;
        templateArgs_.booleans[3] = calendar;
      });
    }
    // Raised for both event forms, but not on a page without script or with a data island, where
    // the mask is a bare text input.
    if (calendar) calendarUsed_ = true;
    if (TreeMarker(*object)) events += u" __kfband=\"detail\"";
  }
  const std::u16string appended = EvaluateText(parts.appendedHtml);
  // An unknown width gives 0 here, not the -1 of the HTML renderer.
  const std::int32_t size = cell != nullptr && cell->averageCharWidth > 0 ? cell->width / cell->averageCharWidth : 0;
  const std::u16string id = GetObjectId(object, cell, -1);
  Writer()->WriteTextInput(id, size, column->limit, text, events, cell, appended);
  return 1;
}

int RPXHTMLRenderer::WriteEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  return WriteTextControl(object, cell, text, false);
}

int RPXHTMLRenderer::WriteInkEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  return WriteTextControl(object, cell, text, true);
}

int RPXHTMLRenderer::WriteTextControl(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool ink) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  // The style is tested as well as the bit, since a list box column without codes also arrives
  // through WriteEdit and its word need not hold edit options.
  const bool password = !ink && Style(word) == kEdit && (word & kEditPassword) != 0;
  std::u16string events;
  if (a.generateJavaScript && !a.dataIsland) {
    const bool upper = ink ? (word & kInkUpper) != 0 : (word & kEditUpper) != 0;
    const bool lower = ink ? (word & kInkLower) != 0 : (word & kEditLower) != 0;
    std::int32_t focus = 0;
    if (ink) {
      const RPColumnInkEditRecord* record = column->styleRecord.inkEdit.get();
      focus = record != nullptr && (record->flags & RPColumnInkEditRecord::kFocusRectangle) != 0 ? 1 : 0;
    } else if (const RPColumnEditRecord* record = column->styleRecord.edit.get()) {
      focus = record->focusRectangle;
    }
    events = ColumnEvents(*object, EngineState().generateOnKeyPress ? u"InputEventsEdit" : u"InputEvents", [&] {
      templateArgs_.autoSelect = (word & (ink ? kInkAutoSelect : kEditAutoSelect)) != 0;
      templateArgs_.booleans[1] = (word & (ink ? kInkNilIsNull : kEditNilIsNull)) != 0;
      // Upper case wins if both bits are set, and -1 stands for neither.
      templateArgs_.numbers[0] = upper ? 1 : lower ? 2 : -1;
      templateArgs_.booleans[2] = focus != 0;
      templateArgs_.booleans[3] = false;
    });
    if (TreeMarker(*object)) events += u" __kfband=\"detail\"";
  }
  const std::u16string appended = EvaluateText(parts.appendedHtml);
  const std::u16string id = GetObjectId(object, cell, -1);
  RPXHTML10& writer = *Writer();
  const std::int32_t size = cell != nullptr && cell->averageCharWidth > 0 ? cell->width / cell->averageCharWidth : 0;
  if (password) {
    // A secret never stands in a text area or a text: whatever the cell, it is a password input.
    if (cell != nullptr) cell->multiLine = false;
    writer.WritePasswordInput(id, size, column->limit, text, events, cell, appended);
    return 1;
  }
  // Reached only for columns that are not passwords, since that case has returned above. Without a
  // cell the control is a one-line input.
  if (cell != nullptr && cell->multiLine) {
    const bool hScroll = (word & (ink ? kInkAutoHScroll : kEditAutoHScroll)) != 0;
    writer.BeginTextArea(id, cell->lineCount, -1, !hScroll, events, cell, appended);
    writer.WriteText(text);
    writer.EndTextArea();
    return 1;
  }
  writer.WriteTextInput(id, size, column->limit, text, events, cell, appended);
  return 1;
}

}  // namespace rp
