// The XHTML renderer's object output: the dispatch by object kind, the column writers by edit style, the computed
// field, the simple drawing objects, pictures with their links, graphs, nested reports, the tree icons and the
// row focus indicator. Values reach the writer as plain text: the serialiser escapes them once.

#include <algorithm>

#include "engine/control/engine_startup.h"
#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/graph_cache.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"
#include "engine/paint/paint_state.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html/xhtml_template.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {
namespace {

using namespace edit_options;

bool IsTree(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::Tree ||
         instance.presentationStyle == PresentationStyle::GridTree;
}

bool HasExpression(const AttrRef& holder) {
  return holder != nullptr && holder->expression != nullptr;
}

// Whether a cell is protected: read-only, or out of the tab sequence.
bool Protected(const RPCellStyle* cell) {
  return cell != nullptr && (cell->readOnly || cell->tabStop == TabStop::NotInSequence);
}

}  // namespace

std::u16string RPXHTMLRenderer::Decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string RPXHTMLRenderer::ResolvePicture(std::u16string_view name) const {
  std::u16string source(name);
  if (!name.empty() && presentation_ != nullptr && presentation_->HasResourceCallback()) {
    std::u16string resolved;
    if (presentation_->webHost.resource(name, resolved)) source = resolved;
  }
  std::replace(source.begin(), source.end(), u'\\', u'/');
  return source;
}

std::u16string RPXHTMLRenderer::SectionText(std::u16string_view section) {
  std::u16string events;
  if (Writer() != nullptr) Writer()->ExpandTemplateSection(templateText_, section, templateArgs_, &events);
  return events;
}

std::u16string RPXHTMLRenderer::EvaluateText(RPAttrValue* attribute) {
  if (attribute == nullptr || instance_ == nullptr) return {};
  return std::u16string(rpEvalStrAttr(*instance_, attribute).View());
}

std::int32_t RPXHTMLRenderer::OutputToPixelsX(std::int32_t length) const {
  if (instance_ == nullptr || length == -1) return length;
  return rpUnitsToPixelsX(*instance_, rpThousandthsInchToUnitsX(*instance_, length));
}

std::int32_t RPXHTMLRenderer::OutputToPixelsY(std::int32_t length) const {
  if (instance_ == nullptr || length == -1) return length;
  return rpUnitsToPixelsY(*instance_, rpThousandthsInchToUnitsY(*instance_, length));
}

bool RPXHTMLRenderer::TreeMarker(const RPObjectRecord& object) const {
  if (!IsTree(*instance_) || !genArgs_->xmlWeb || object.band != instance_->detail.get()) return false;
  if (HasExpression(object.visible)) return true;
  if (object.kind != ObjectKind::Column) return false;
  const RPGobBackground* background = rpWebObjectParts(const_cast<RPObjectRecord&>(object)).background;
  return background != nullptr && HasExpression(background->colour);
}

int RPXHTMLRenderer::WriteObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool flag) {
  if (object == nullptr) return 0;
  RPXHTMLTemplateParser* parser = Writer() != nullptr ? Writer()->TemplateParser() : nullptr;
  if (parser == nullptr) return WriteObjectOfKind(object, cell, text, flag);
  // The page template sees every object: its key before, and the merge into what was written after.
  parser->SetKey(object->name, object->band == instance_->detail.get(), currentRow_ - firstRow_);
  const int written = WriteObjectOfKind(object, cell, text, flag);
  parser->MergeTree(Writer()->GetLastChild());
  return written;
}

int RPXHTMLRenderer::WriteObjectOfKind(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                       bool flag) {
  switch (object->kind) {
    case ObjectKind::Bitmap:
      return WriteBitmap(object, cell, text);
    case ObjectKind::Column:
      return currentRow_ >= 0 ? WriteColumn(object, cell, text) : 0;
    case ObjectKind::Compute:
      return WriteCompute(object, cell, text);
    case ObjectKind::Ellipse:
      return WriteEllipse(object, cell, text);
    case ObjectKind::Line:
      return WriteLine(object, cell, text);
    case ObjectKind::Rectangle:
      return WriteRectangle(object, cell, text);
    case ObjectKind::RoundRectangle:
      return WriteRoundRectangle(object, cell, text);
    case ObjectKind::Text:
      return WriteText(object, cell, text, flag);
    case ObjectKind::Graph:
      return WriteGraph(object, cell, text);
    case ObjectKind::Report:
      return WriteNestedReport(object, cell, text);
    case ObjectKind::Button:
      return WriteButton(object, cell, text);
    case ObjectKind::GroupBox:
      return WriteGroupBox(object, cell, text);
    default:
      return 0;
  }
}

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
    const std::u16string shown = password ? std::u16string(text.size(), u'*') : text;
    return WriteTextCell(object, cell, shown, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
  };
  if (a.inputForm) {
    bool editable = !Protected(cell);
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
  if (cell != nullptr) cell->readOnly = true;
  if (picture) return WriteColumnPicture(object, cell, text);
  if (style == kRadioButtons) return WriteRadioButtons(object, cell, text, false);
  if (style == kCheckBox) return WriteCheckBox(object, cell, text, false);
  return textCell();
}

std::u16string RPXHTMLRenderer::ColumnEvents(RPObjectRecord& object, std::u16string_view section,
                                             const std::function<void()>& arguments) {
  const RPXHTMLGenArgs& a = *genArgs_;
  if (!a.generateJavaScript || a.dataIsland) return {};
  RPColumnPart& column = object.KindPart<RPColumnPart>();
  rpInitObjectInfo(templateArgs_, currentRow_, column.column, object.name, column.rowInDetail);
  templateArgs_.booleans[0] = RequiresValue(rpWebEditStyle(*instance_, column));
  if (arguments) arguments();
  GetObjectBandKind(&object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
  return SectionText(section);
}

int RPXHTMLRenderer::WriteDropDownListBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (Protected(cell)) {
    return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
  }
  const RPCodeTable* table = rpWebCodeTable(*instance_, *column);
  if (table == nullptr || table->entries.empty()) return WriteEdit(object, cell, text);
  std::u16string events = ColumnEvents(*object, u"InputEventsWithAcceptText", {});
  if (TreeMarker(*object)) events += u" __kfband=\"detail\"";
  const std::u16string appended = EvaluateText(parts.appendedHtml);
  if (cell != nullptr) {
    if (genArgs_->controlDisable) cell->enabled = false;
    if (cell->borderKind == 0) {
      cell->borderKind = 5;
      ShrinkForBorder(*cell, 2);
      cell->borderKind = 0;
    }
  }
  RPXHTML10& writer = *Writer();
  const std::u16string id = GetObjectId(object, cell, -1);
  writer.BeginSelect(id, events, cell, appended);
  bool selected = false;
  if (!instance_->state.Has(State::ShowNames)) {
    for (const RPCodeTableEntry& entry : table->entries) {
      const bool match = !selected && entry.display == text;
      selected = selected || match;
      writer.BeginOption(table->DataOf(entry), match, false);
      writer.WriteText(entry.display);
      writer.EndOption();
    }
  }
  if (!selected) {
    writer.BeginOption(text, true, false);
    writer.WriteText(text);
    writer.EndOption();
  }
  writer.EndSelect();
  return 1;
}

int RPXHTMLRenderer::WriteDropDownRecordpane(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (Protected(cell)) {
    return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
  }
  const std::u16string events = ColumnEvents(*object, u"InputEventsWithAcceptText", {});
  const std::u16string appended = EvaluateText(parts.appendedHtml);
  if (cell != nullptr) {
    if (genArgs_->controlDisable) cell->enabled = false;
    if (cell->borderKind == 0) {
      cell->borderKind = 5;
      ShrinkForBorder(*cell, 2);
      cell->borderKind = 0;
    }
  }
  RPXHTML10& writer = *Writer();
  const std::u16string id = GetObjectId(object, cell, -1);
  writer.BeginSelect(id, events, cell, appended);
  bool selected = false;
  RPInstance* child = rpWebDropDownChild(*instance_, *column);
  const RPColumnDdrpRecord* ddrp = column->styleRecord.ddrp.get();
  if (child != nullptr && ddrp != nullptr && !instance_->state.Has(State::ShowNames)) {
    const int dataColumn = rpWebChildColumn(*child, ddrp->dataColumn);
    const int displayColumn = rpWebChildColumn(*child, ddrp->displayColumn);
    const std::int32_t rows = rpWebChildRowCount(*child);
    std::u16string display, data;
    for (std::int32_t i = 1; i <= rows; ++i) {
      if (!rpWebChildItem(*child, i, displayColumn, display) || !rpWebChildItem(*child, i, dataColumn, data)) {
        continue;
      }
      const bool match = !selected && display == text;
      selected = selected || match;
      writer.BeginOption(data, match, false);
      writer.WriteText(display);
      writer.EndOption();
    }
  }
  if (!selected) {
    writer.BeginOption(text, true, genArgs_->xmlWeb);
    writer.WriteText(text);
    writer.EndOption();
  }
  writer.EndSelect();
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
    if (a.dynamicEventHook && !a.forceElementEvents && a.isInternetExplorer) {
      std::int32_t region = 0, level = 0;
      GetObjectBandKind(object, region, level);
      events = u" rowno=" + Decimal(currentRow_) + u" colno=" + Decimal(column->column) + u" gobname=\"" +
               object->name + u"\" autoselect=1";
      if (calendar) events += u" iscalendar=1";
      events += u" bandid=" + Decimal(region) + u" grouplevel=" + Decimal(level);
    } else {
      const RPColumnEditMaskRecord* mask = column->styleRecord.editMask.get();
      events = ColumnEvents(*object, calendar ? u"InputEventsCalendar" : u"InputEvents", [&] {
        templateArgs_.autoSelect = true;
        templateArgs_.booleans[2] = mask != nullptr && mask->focusRectangle != 0;
        templateArgs_.booleans[3] = calendar;
      });
    }
    if (calendar) calendarUsed_ = true;
    if (TreeMarker(*object)) events += u" __kfband=\"detail\"";
  }
  const std::u16string appended = EvaluateText(parts.appendedHtml);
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

int RPXHTMLRenderer::WriteCompute(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (rpWebCallsBitmap(*object) && !instance_->state.Has(State::ShowNames)) {
    return WriteComputePicture(object, cell, text);
  }
  if (a.inputForm && clientDefinitions_.contains(object)) {
    if (cell != nullptr) cell->readOnly = true;
    std::u16string events;
    if (a.generateJavaScript && !a.dataIsland) {
      rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
      GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
      events = SectionText(u"ComputeEvents");
    }
    const std::u16string appended = EvaluateText(parts.appendedHtml);
    const std::int32_t size = cell != nullptr && cell->averageCharWidth > 0 ? cell->width / cell->averageCharWidth : 0;
    Writer()->WriteTextInput(GetObjectId(object, cell, -1), size, 0, text, events, cell, appended);
    return 1;
  }
  return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
}

int RPXHTMLRenderer::WriteText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool flag) {
  if (object == nullptr) return 0;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, true, flag);
}

int RPXHTMLRenderer::WriteEllipse(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPXHTMLRenderer::WriteRoundRectangle(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPXHTMLRenderer::WriteLine(RPObjectRecord*, RPCellStyle* cell, const std::u16string&) {
  if (cell == nullptr || cell->height == 0 || Writer() == nullptr) return 0;
  if (Writer()->WriteHorizontalRule(cell, genArgs_->parentRow) < 0) return 0;
  // A browser draws a rule with a sunken border of its own: the line is the rule's area, in its pen's colour.
  if (runtime::XmlNode* rule = Writer()->GetLastChild()) rule->SetAttribute(u"style", u"border-style:none;");
  return 1;
}

int RPXHTMLRenderer::WriteRectangle(RPObjectRecord* object, RPCellStyle* cell, const std::u16string&) {
  if (object == nullptr || Writer() == nullptr) return 0;
  std::u16string events;
  if (genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    events = SectionText(u"TextEvents");
  }
  const std::u16string id = GetObjectId(object, cell, -1);
  Writer()->BeginDiv(id, events, cell, {}, {});
  Writer()->EndDiv();
  return 1;
}

int RPXHTMLRenderer::WriteNestedReport(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;  // the absolute-position renderer places the child's document
}

int RPXHTMLRenderer::WriteGraph(RPObjectRecord* object, RPCellStyle* cell, const std::u16string&) {
  if (object == nullptr || Writer() == nullptr) return 0;
  // The graph's picture is what the host's graph-image callback names for it; no picture is made here, so without
  // the callback the image has an empty source.
  const RPXHTMLGenArgs& a = *genArgs_;
  std::u16string source;
  if (a.runtime != nullptr && a.runtime->graphImageCallback && object->kind == ObjectKind::Graph) {
    const RPGraphPart& part = object->KindPart<RPGraphPart>();
    const std::int32_t width = rpEvalNumAttr(*instance_, part.width.get());
    const std::int32_t height = rpEvalNumAttr(*instance_, part.height.get());
    const std::string png = rpGraphObjectPng(*instance_, *object, width, height);
    std::u16string answer;
    if (!png.empty() && a.runtime->graphImageCallback(png, object->name, currentRow_, answer)) source = answer;
  }
  rpDestroyObjectGraphs(*instance_, *object);
  const bool pixels = genArgs_->isNetscape && cell != nullptr;
  Writer()->WriteImage(GetObjectId(object, cell, -1), source, {}, pixels ? OutputToPixelsY(cell->height) : -1,
                       pixels ? OutputToPixelsX(cell->width) : -1, {}, cell);
  return 1;
}

int RPXHTMLRenderer::WritePictureObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& fileName,
                                        const RPHtmlLink* link, RPAttrValue* appendedHtml, bool nestedSource) {
  if (object == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const std::u16string id = GetObjectId(object, cell, -1);
  bool anchor = false;
  if (link != nullptr && link->link != nullptr) {
    std::u16string url = EvaluateText(link->link.get());
    const std::u16string target = EvaluateText(link->target.get());
    if (!link->pairs.empty()) {
      const bool added = url.find(u'?') == std::u16string::npos;
      if (added) url.push_back(u'?');
      WriteLinkArguments(url, *link, added);
    }
    std::u16string events, appended;
    if (a.generateJavaScript && !a.dataIsland) {
      rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
      GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
      events = SectionText(u"AnchorEvents");
      appended = EvaluateText(appendedHtml);
    }
    writer.BeginAnchor(id, url, link->target != nullptr ? RPOptText(target) : RPOptText(), events, appended);
    anchor = true;
  }
  const std::u16string source = ResolvePicture(fileName);
  std::u16string extra;
  if (IsTree(*instance_) && a.xmlWeb) {
    if (nestedSource) {
      extra = u"colsrc=\"colsrc\"";
    } else if (HasExpression(object->visible)) {
      // A picture shown on some rows only: the client's transform gives each row's picture a class of its own.
      extra = u"visexp=\"visexp\"";
    }
  }
  const bool pixels = a.isNetscape && cell != nullptr;
  writer.WriteImage(id, source, {}, pixels ? OutputToPixelsY(cell->height) : -1,
                    pixels ? OutputToPixelsX(cell->width) : -1, extra.empty() ? RPOptText() : RPOptText(extra), cell);
  if (anchor) writer.EndAnchor();
  return 1;
}

void RPXHTMLRenderer::WriteTreeIcons(std::int32_t level, std::int32_t bandHeight, const std::u16string& nodeValue) {
  if (Writer() == nullptr || instance_->tree == nullptr) return;
  const RPXHTMLGenArgs& a = *genArgs_;
  const RPTreeSettings& tree = *instance_->tree;
  const std::u16string& n = a.objectName;
  const std::u16string plusClass = n + u"_plusicon" + Decimal(level + 1);
  const std::u16string minusClass = n + u"_minusicon" + Decimal(level + 1);
  const std::u16string plusId = plusClass + u"_" + Decimal(currentRow_);
  const std::u16string minusId = minusClass + u"_" + Decimal(currentRow_);
  RPCellStyle cell;
  rpInitCellStyle(cell);
  if (instance_->units == Units::Pixels) {
    cell.x = tree.indent * level + 10;
    cell.y = tree.stateIconAlignMode == 1 ? 4 : tree.stateIconAlignMode == 2 ? bandHeight - 12 : bandHeight / 2 - 4;
  } else {
    const double f = instance_->units == Units::Engine ? 2.4 : 1.0;
    cell.x = static_cast<std::int32_t>(tree.indent * level * f) + 100;
    cell.y = tree.stateIconAlignMode == 1 ? 45 : tree.stateIconAlignMode == 2 ? bandHeight - 135 : bandHeight / 2 - 45;
  }
  cell.zOrder = 0x7FFFFFFF;
  auto icon = [&](const std::u16string& cssClass, const std::u16string& id, std::u16string_view section,
                  std::u16string_view picture) {
    std::u16string events;
    if (a.generateJavaScript) {
      rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
      templateArgs_.text = id;
      events = SectionText(section);
    }
    RPCellStyle iconCell = cell;
    if (level > iconLevel_) {
      iconCell.className = cssClass;
      iconCell.classNameSet = true;
    } else {
      iconCell.noCssRule = true;
    }
    const std::u16string attributes = u"id=\"" + id + u"\" " + events;
    Writer()->WriteImage(cssClass, picture, {}, -1, -1, attributes, &iconCell);
  };
  icon(plusClass, plusId, u"TVExpandIconEvents", u"{$plusicon}");
  icon(minusClass, minusId, u"TVCollapseIconEvents", u"{$minusicon}");
  if (level > iconLevel_) iconLevel_ = static_cast<std::int16_t>(level);
  const bool reused = a.firstRow == a.pagingState1 && !a.resetRequested;
  if (!reused && level < static_cast<std::int32_t>(instance_->groups.size())) {
    if (!genArgs_->keptRowList) genArgs_->keptRowList.emplace();
    std::int32_t value = 0;
    for (const char16_t c : nodeValue) {
      if (c >= u'0' && c <= u'9') value = value * 10 + (c - u'0');
    }
    genArgs_->keptRowList->push_back(value);
  }
}

void RPXHTMLRenderer::WriteTreeNodePictures(std::int32_t level, std::int32_t bandHeight) {
  if (Writer() == nullptr || instance_->tree == nullptr) return;
  const RPTreeSettings& tree = *instance_->tree;
  const std::u16string& n = genArgs_->objectName;
  std::u16string pictures[2];
  if (level >= 0 && static_cast<std::size_t>(level) < tree.levels.size()) {
    pictures[0] = EvaluateText(tree.levels[static_cast<std::size_t>(level)].collapsedIcon.get());
    pictures[1] = EvaluateText(tree.levels[static_cast<std::size_t>(level)].expandedIcon.get());
  }
  const std::u16string classes[2] = {n + u"_clpsdicon" + Decimal(level + 1), n + u"_expdicon" + Decimal(level + 1)};
  RPCellStyle cell;
  rpInitCellStyle(cell);
  if (instance_->units == Units::Pixels) {
    cell.x = tree.indent * level + 30;
    cell.y = tree.stateIconAlignMode == 1 ? 0 : tree.stateIconAlignMode == 2 ? bandHeight - 16 : bandHeight / 2 - 8;
  } else {
    cell.x = static_cast<std::int32_t>(tree.indent * 2.4 * level) + 300;
    cell.y = tree.stateIconAlignMode == 1 ? 0 : tree.stateIconAlignMode == 2 ? bandHeight - 180 : bandHeight / 2 - 90;
  }
  for (int i = 0; i < 2; ++i) {
    if (pictures[i].empty()) continue;
    const std::u16string source = ResolvePicture(pictures[i]);
    RPCellStyle pictureCell = cell;
    if (level > pictureLevel_) {
      pictureCell.className = classes[i];
      pictureCell.classNameSet = true;
    } else {
      pictureCell.noCssRule = true;
    }
    const std::u16string attributes = u"id=\"" + classes[i] + u"_" + Decimal(currentRow_) + u"\"";
    Writer()->WriteImage(classes[i], source, {}, 16, 16, attributes, &pictureCell);
  }
  if (level > pictureLevel_) pictureLevel_ = static_cast<std::int16_t>(level);
}

void RPXHTMLRenderer::WriteRowFocusIndicator() {
  const RPXHTMLGenArgs& a = *genArgs_;
  if (!a.generateJavaScript || !a.rowFocusIndicator || Writer() == nullptr) return;
  RPXHTML10& writer = *Writer();
  const std::u16string base = a.objectName + u"_rowfocusindicator";
  const RPPaintState& paint = rpPaintState(*instance_);
  if (paint.indicator.kind == RowIndicatorKind::FocusRect) {
    constexpr std::u16string_view kEdges[4][2] = {{u"_left", u"BORDER-LEFT"},
                                                  {u"_top", u"BORDER-TOP"},
                                                  {u"_right", u"BORDER-RIGHT"},
                                                  {u"_bottom", u"BORDER-BOTTOM"}};
    for (const auto& edge : kEdges) {
      const std::u16string style =
          u" style=\"POSITION:absolute; WIDTH:0px; HEIGHT:0px; BACKGROUND-COLOR:transparent; " +
          std::u16string(edge[1]) + u":1px dotted; OVERFLOW: hidden; VISIBILITY: hidden;\"";
      writer.BeginDiv({}, style, nullptr, {}, base + std::u16string(edge[0]));
      writer.EndDiv();
    }
    return;
  }
  // The picture stands in a wrapper division, which the client moves.
  writer.BeginDiv({}, u" style=\"POSITION:absolute; LEFT:0px; TOP:0px; OVERFLOW: hidden; VISIBILITY: hidden;\"",
                  nullptr, {}, base + u"_wrapper");
  writer.WriteImage({}, ResolvePicture(paint.indicator.pictureName), u"Focus", -1, -1,
                    u" id=\"" + base + u"\" style=\"POSITION:absolute; LEFT:0px; TOP:0px;\"", nullptr);
  writer.EndDiv();
}

}  // namespace rp
