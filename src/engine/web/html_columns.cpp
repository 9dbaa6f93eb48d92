// Column objects: the form control of their edit style on an input page (edit, edit mask, ink edit, radio buttons,
// check box, the query-sort list), or their value text. Every control carries the client wiring: inline event
// sections, or the data attributes that the client hooks its handlers to.

#include <algorithm>

#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "runtime/script/host_runtime.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

using namespace edit_options;

constexpr std::int32_t kNoTabIndex = 65535;  // the tag writers write no tab index

bool OnKeyPress() {
  return EngineState().generateOnKeyPress;
}

// Whether the style demands a value ($5 of the templates).
bool RequiredFlag(std::uint32_t style) {
  return RequiresValue(style);
}

std::u16string_view StringOf(int id, std::u16string_view fallback) {
  const std::optional<std::u16string_view> text = runtime::StringTableText(id);
  return text ? *text : fallback;
}

}  // namespace

bool RPHTMLRenderer::LayerFormInUse() const {
  return genArgs_->isNetscape && genArgs_->freeLayout && genArgs_->browserVersion < 6;
}

void RPHTMLRenderer::OpenLayerForm(RPCellStyle* cell, bool radioOrCheck) {
  const bool span = radioOrCheck ? genArgs_->freeLayout : LayerFormInUse();
  if (span) Writer().WriteSpanBegin({}, cell, {}, {});
  if (LayerFormInUse()) Writer().WriteFormBegin(formName_, u"", u"", {});
}

void RPHTMLRenderer::CloseLayerForm(bool radioOrCheck) {
  if (LayerFormInUse()) {
    Writer().WriteFormEnd();
    if (genArgs_->generateJavaScript) WriteLayerFormControl();
  }
  const bool span = radioOrCheck ? genArgs_->freeLayout : LayerFormInUse();
  if (span) Writer().WriteSpanEnd();
}

// The control preamble's events of a column writer. `middle` and `late` are the writer's hooked attributes;
// `tabSequence` adds " tabseq=" in hooked mode and the double-click sections inline.
std::u16string RPHTMLRenderer::ColumnEvents(RPObjectRecord* object, std::u16string_view section,
                                            std::u16string_view middle, std::u16string_view late,
                                            std::u16string_view last, bool tabSequence) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  templateArgs_.booleans[0] = RequiredFlag(rpWebEditStyle(*instance_, column));  // $5
  GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
  std::u16string events;
  if (HookedMode() && !genArgs_->forceElementEvents) {
    events += u" rowno=";
    rpBufAppendInt(events, currentRow_);
    events += u" colno=";
    rpBufAppendInt(events, column.column);
    events += u" gobname=\"" + object->name + u"\"";
    events += middle;
    events += u" bandid=";
    rpBufAppendInt(events, templateArgs_.numbers[1]);
    events += u" grouplevel=";
    rpBufAppendInt(events, templateArgs_.numbers[2]);
    events += late;
    if (tabSequence && column.tabSequence != kOutsideTabSequence) {
      events += u" tabseq=";
      rpBufAppendInt(events, column.tabSequence);
    }
    events += last;
    return events;
  }
  Expand(section, &events);
  if (tabSequence) {
    if (genArgs_->doubleClickedEvent) Expand(u"DoubleClickedEvent", &events);
    if (genArgs_->rButtonDownEvent) Expand(u"RButtonDownEvent", &events);
  }
  return events;
}

std::u16string RPHTMLRenderer::CellControlId() {
  std::u16string lead;
  Expand(u"CellControlId", &lead);
  return lead;
}

int RPHTMLRenderer::WriteColumn(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const std::uint32_t style = Style(rpWebEditStyle(*instance_, *column));
  const RPWebObjectParts& parts = ObjectParts(*object);
  const bool picture = column->columnFlags.Has(ColumnFlag::BitmapName);
  if (object->flags.Has(ObjectFlag::RightToLeft) && cell != nullptr) cell->rightToLeft = true;
  // A password is never shown as text: one "*" per character wherever it is not a password input.
  const bool password = style == kEdit && (rpWebEditStyle(*instance_, *column) & kEditPassword) != 0;
  auto valueText = [&] {
    if (password) {
      return WriteValueText(object, cell, std::u16string(text.size(), u'*'), nullptr, nullptr, parts.appendedHtml,
                            false);
    }
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  };
  if (!genArgs_->inputForm) {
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
    editable = !((readOnly || outside) && markup);
  }
  if (picture) return WriteColumnPicture(object, cell, text);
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

int RPHTMLRenderer::WriteEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  return WriteTextControl(object, cell, text, false);
}

int RPHTMLRenderer::WriteInkEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  return WriteTextControl(object, cell, text, true);
}

// The edit and the ink edit: a text area for a multi-line cell, a password input for a password, else a text
// input.
int RPHTMLRenderer::WriteTextControl(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool ink) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  const std::uint32_t word = rpWebEditStyle(*instance_, column);
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  RPCellStyle fallback;
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column.column, object->name, 0);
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
      rpBufAppendInt(middle, templateArgs_.numbers[0]);
    }
    events = ColumnEvents(object, onKey ? u"InputEventsEdit" : u"InputEvents", middle, {}, {}, true);
    if (genArgs_->shareDataRendering) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  if (genArgs_->controlDisable && !ink) cs.enabled = false;
  OpenLayerForm(cell, false);
  const std::int32_t average = cs.averageCharWidth > 0 ? cs.averageCharWidth : 1;
  const std::int32_t size = cs.width > 0 ? cs.width / average : -1;
  const std::u16string id = GetObjectId(object, -1);
  const bool password = !ink && (word & kEditPassword) != 0;
  if (password) {
    // A password is never shown: a password input, however high the cell.
    Writer().WriteInputPassword(id, size, column.limit, text, events, cell, extra, lead);
  } else if (cs.multiLine) {
    const bool hScroll = (word & (ink ? kInkAutoHScroll : kEditAutoHScroll)) != 0;
    const bool hBar = !ink && (word & kEditHScrollBar) != 0;
    if (!object->flags.Has(ObjectFlag::HeightAutosize) && cs.overflowKind == 6) {
      if (ink) {
        cs.overflowKind = 2;
      } else {
        const bool vBar = (word & kEditVScrollBar) != 0;
        cs.overflowKind = hBar ? (vBar ? 1 : 4) : (vBar ? 5 : 2);
      }
    }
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

int RPHTMLRenderer::WriteEditMask(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  const std::uint32_t word = rpWebEditStyle(*instance_, column);
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  RPCellStyle fallback;
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column.column, object->name, 0);
    templateArgs_.autoSelect = true;
    const bool calendar = (word & kMaskCalendar) != 0;
    templateArgs_.booleans[2] = column.styleRecord.editMask != nullptr && column.styleRecord.editMask->focusRectangle;
    templateArgs_.booleans[3] = calendar;
    if (calendar) calendarUsed_ = true;
    std::u16string middle = u" autoselect=1";
    if (calendar) middle += u" iscalendar=1";
    events = ColumnEvents(object, calendar ? u"InputEventsCalendar" : u"InputEvents", middle, {}, {}, true);
    if (genArgs_->shareDataRendering) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  if (genArgs_->controlDisable) cs.enabled = false;
  OpenLayerForm(cell, false);
  const std::int32_t average = cs.averageCharWidth > 0 ? cs.averageCharWidth : 1;
  const std::int32_t size = cs.width > 0 ? cs.width / average : -1;
  Writer().WriteInputText(GetObjectId(object, -1), size, column.limit, text, events, cell,
                          instance_->state.Has(State::ReadOnly), extra, lead);
  CloseLayerForm(false);
  return 1;
}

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
  SelectBorderCorrection(cell);
  Writer().WriteSelectBegin(GetObjectId(object, -1), events, cell, extra, {});
  const std::u16string_view orders[] = {StringOf(runtime::string_id::kAscending, u"Ascending"),
                                        StringOf(runtime::string_id::kDescending, u"Descending")};
  bool selected = false;
  for (const std::u16string_view order : orders) {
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

// A select list without a border of its own is moved as a lowered one would be.
void RPHTMLRenderer::SelectBorderCorrection(RPCellStyle* cell) {
  if (cell == nullptr || cell->borderKind != 0) return;
  cell->borderKind = 5;
  MoveForBorder(*cell, 2);
  cell->borderKind = 0;
}

// The read-only events of a radio button or check box: the flag attribute when hooked, else the sections.
std::u16string RPHTMLRenderer::ReadOnlyChoiceEvents(const std::u16string& events, bool readOnly,
                                                    std::u16string_view section) {
  std::u16string out;
  if (!(genArgs_->webControl && genArgs_->generateJavaScript && genArgs_->kfNetReadOnlyEvents && readOnly)) return out;
  if (genArgs_->dynamicEventHook) return events + u" kfnetreadonly=1 ";
  Expand(section, &out);
  Expand(u"DoubleClickedEvent", &out);
  Expand(u"RButtonDownEvent", &out);
  return out;
}

int RPHTMLRenderer::WriteRadioButtons(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                      bool readOnlyIn) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  const RPCodeTable* codes = rpWebCodeTable(*instance_, *column);
  const std::size_t count = codes != nullptr ? codes->entries.size() : 0;
  const bool callback = presentation_ != nullptr && presentation_->HasResourceCallback();
  if ((callback && count <= 1) || count == 0) {
    if (callback && cell != nullptr) cell->hidden = true;
    return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
  }
  RPCellStyle fallback;
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  OpenLayerForm(cell, true);
  std::u16string events, lead;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, column->column, object->name, 0);
    events = ColumnEvents(object, u"InputEventsRadio", {}, {}, callback ? u" HIDEFOCUS " : u"", true);
    if (genArgs_->shareDataRendering) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  std::int32_t tab = cs.tabStop == TabStop::Index ? cs.tabOrder : kNoTabIndex;
  bool readOnly = readOnlyIn;
  if (!readOnly && cell != nullptr) readOnly = cs.readOnly || instance_->state.Has(State::ReadOnly);
  if (cs.tabStop == TabStop::NotInSequence) {
    tab = -1;  // out of the tab sequence
    readOnly = true;
  }
  const std::int32_t columns = std::max<std::int32_t>(column->limit, 1);
  const auto n = static_cast<std::int32_t>(count);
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
  button.width = button.height = std::min(rowHeight, circle);
  RPCellStyle label = cs;
  label.uniqueNumber = runtime::shUniqueNumber();
  label.alignment = 0;
  label.transparentBackground = true;
  label.borderKind = 0;
  label.width = columnWidth - circle;
  label.height = rowHeight >= cs.fontHeight + zero ? cs.fontHeight : rowHeight - zero;
  std::u16string group;
  if (lead.size() > 5) {
    group = lead.substr(5, lead.size() - 7);
  } else {
    group = genArgs_->objectName + u"_" + object->name + u"_";
    rpBufAppendInt(group, currentRow_);
  }
  const bool leftText = (rpWebEditStyle(*instance_, *column) & kRadioLeftText) != 0;
  const bool positioned = genArgs_->webControl && genArgs_->html40 && (callback || !genArgs_->gridStyle);
  const std::u16string readOnlyEvents = ReadOnlyChoiceEvents(events, readOnly, u"ReadOnlyRadioEvents");
  std::int32_t x = 0, rowIndex = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const RPCodeTableEntry& entry = codes->entries[static_cast<std::size_t>(i)];
    std::u16string name = GetObjectId(object, readOnly ? static_cast<std::int16_t>(i) : -1);
    if (!LayerFormInUse()) name = genArgs_->objectName + u"_" + name;
    const std::u16string& value = codes->DataOf(entry);
    const bool checked = text == value;
    std::u16string elementId = group;
    if (!checked) {
      elementId.push_back(u'_');
      rpBufAppendInt(elementId, i);
    }
    std::u16string leadId = u"ID=\"";
    rpAppendAttributeEscaped(leadId, elementId);
    leadId += u"\"";
    std::u16string labelMarkup;
    rpLabelToMarkup(labelMarkup, entry.display);
    if (positioned) {
      if (i > 0 && i % rows == 0) {
        x += columnWidth;
        rowIndex = 0;
      }
      button.y = rowIndex * rowHeight + (rowHeight > circle ? (rowHeight - circle) / 2 : 0);
      label.y = button.y + zero;
      button.x = leftText ? x + columnWidth - circle : x;
      label.x = leftText ? x : x + circle;
      Writer().WriteInputRadio(name, value, checked, events, tab, readOnly, extra, leadId, &button, readOnlyEvents);
      Writer().WriteSpanBegin({}, &label, {}, elementId + u"_t");
      Writer().WriteText(labelMarkup);
      Writer().WriteSpanEnd();
      ++rowIndex;
      continue;
    }
    if (i > 0 && i % columns == 0) {
      Writer().WriteLineBreak();
      Writer().WriteNewLine();
    }
    if (leftText) Writer().WriteText(labelMarkup);
    Writer().WriteInputRadio(name, value, checked, events, tab, readOnly, extra, lead, nullptr, readOnlyEvents);
    if (!leftText) Writer().WriteText(labelMarkup);
  }
  CloseLayerForm(true);
  return 1;
}

int RPHTMLRenderer::WriteCheckBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                  bool readOnlyIn) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  const RPColumnCheckBoxRecord* record = column->styleRecord.checkBox.get();
  const std::u16string on = record != nullptr && record->on ? *record->on : std::u16string();
  const std::u16string off = record != nullptr && record->off ? *record->off : std::u16string();
  const std::u16string labelText = record != nullptr && record->text ? *record->text : std::u16string();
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
    templateArgs_.text.reset();
    if (genArgs_->shareDataRendering) lead = CellControlId();
  }
  const std::u16string extra = EvaluateText(parts.appendedHtml);
  cs.alignment = 0;
  if (genArgs_->freeLayout) {
    const std::int32_t overflow = cs.overflowKind;
    const std::int32_t height = cs.height;
    if (cs.overflowKind == 6) cs.overflowKind = 2;
    cs.height += 12;
    Writer().WriteSpanBegin({}, cell, {}, {});
    cs.overflowKind = overflow;
    cs.height = height;
    if (LayerFormInUse()) Writer().WriteFormBegin(formName_, u"", u"", {});
  }
  std::int32_t tab = cs.tabStop == TabStop::Index ? cs.tabOrder : kNoTabIndex;
  bool readOnly = readOnlyIn;
  if (!readOnly && cell != nullptr) readOnly = cs.readOnly || instance_->state.Has(State::ReadOnly);
  if (cs.tabStop == TabStop::NotInSequence) {
    tab = -1;  // out of the tab sequence
    readOnly = true;
  }
  const std::u16string readOnlyEvents = ReadOnlyChoiceEvents(events, readOnly, u"ReadOnlyCheckboxEvents");
  const std::int32_t boxSize = PixelsToOutputY(14);
  const std::int32_t two = PixelsToOutputY(2);
  const std::int32_t zero = PixelsToOutputY(0);
  const std::int32_t h = cs.height - two;
  RPCellStyle box = cs;
  box.uniqueNumber = runtime::shUniqueNumber();
  box.textColour = box.backgroundColour = -1;
  box.transparentBackground = false;
  box.borderKind = 0;
  box.y = 1;
  box.width = box.height = std::min(h, boxSize);
  RPCellStyle label = cs;
  label.uniqueNumber = runtime::shUniqueNumber();
  label.alignment = 0;
  label.transparentBackground = true;
  label.borderKind = 0;
  label.y = 1 + zero;
  label.height = h >= cs.fontHeight + zero ? cs.fontHeight : h - zero;
  std::u16string controlId;
  if (lead.size() > 5) {
    controlId = lead.substr(5, lead.size() - 7);
  } else {
    controlId = genArgs_->objectName + u"_";
    rpBufAppendInt(controlId, currentRow_);
    controlId.push_back(u'_');
    rpBufAppendInt(controlId, column->column);
  }
  std::u16string labelMarkup;
  rpLabelToMarkup(labelMarkup, labelText);
  const bool leftText = (rpWebEditStyle(*instance_, *column) & kCheckBoxLeftText) != 0;
  auto writeLabel = [&](std::u16string_view markup) {
    Writer().WriteSpanBegin({}, &label, {}, controlId + u"_t");
    Writer().WriteText(markup);
    Writer().WriteSpanEnd();
  };
  auto writeBox = [&] {
    Writer().WriteInputCheckbox(GetObjectId(object, -1), text, checked, events, tab, readOnly, extra, lead,
                                readOnlyEvents, &box);
  };
  if (leftText) {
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
    writeLabel(u"");
  }
  if (genArgs_->freeLayout) {
    if (LayerFormInUse()) {
      Writer().WriteFormEnd();
      if (genArgs_->generateJavaScript) WriteLayerFormControl();
    }
    Writer().WriteSpanEnd();
  }
  Writer().WriteNewLine();
  return 1;
}

}  // namespace rp
