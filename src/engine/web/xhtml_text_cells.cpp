// The XHTML renderer's display-only text cell, the radio-buttons and check-box columns, the picture objects, the
// button with its built-in actions, the group box and the frames of the label presentation. Labels and values are
// plain text: the accelerator marks of a label are dropped and its "&nbsp;" is a hard blank; the serialiser escapes.

#include <algorithm>

#include <fmt/format.h>

#include "engine/control/engine_startup.h"
#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_renderer.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using namespace edit_options;

constexpr std::uint32_t kWindowColourBit = 0x40000000;
constexpr std::uint32_t kWindowTextColourBit = 0x2000000;

bool IsTree(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::Tree ||
         instance.presentationStyle == PresentationStyle::GridTree;
}

bool IsNumberType(ColumnType type) {
  return type == ColumnType::Number || type == ColumnType::Decimal || type == ColumnType::Real ||
         type == ColumnType::Long || type == ColumnType::ULong;
}

}  // namespace

int RPXHTMLRenderer::WriteTextCell(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                   const RPHtmlLink* link, RPAttrValue* valueIsHtml, RPAttrValue* appendedHtml,
                                   bool label, bool fixedBand) {
  if (object == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const std::u16string id = GetObjectId(object, cell, -1);
  std::u16string events, appended;
  if (a.generateJavaScript && !(a.dataIsland && !text.empty())) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    // A grid page's header text sorts the column below it.
    RPObjectRecord* sorted = nullptr;
    const bool gridLike = instance_->presentationStyle == PresentationStyle::Grid ||
                          instance_->presentationStyle == PresentationStyle::Crosstab;
    if (a.xmlWeb && gridLike && fixedBand && cell != nullptr && instance_->detail != nullptr) {
      for (const auto& other : instance_->detail->objects) {
        if (other->kind != ObjectKind::Column && other->kind != ObjectKind::Compute &&
            other->kind != ObjectKind::Text) {
          continue;
        }
        RPAttrValue* x = rpWebObjectParts(*other).x;
        if (x != nullptr && rpEvalNumAttrThousandths(*instance_, x) == cell->x) {
          sorted = other.get();
          break;
        }
      }
    }
    std::u16string sortName;
    if (sorted != nullptr) {
      bool number = false;
      if (sorted->kind == ObjectKind::Column) {
        const RPTableRecord* table = instance_->table.get();
        const int c = sorted->KindPart<RPColumnPart>().column;
        number = table != nullptr && c >= 1 && c < table->ColumnCount() &&
                 IsNumberType(table->columns[static_cast<std::size_t>(c)].type);
      } else if (sorted->kind == ObjectKind::Compute) {
        const auto& part = sorted->KindPart<RPComputePart>();
        number = part.expression != nullptr && part.expression->expression != nullptr &&
                 part.expression->expression->opcode == op::kHolderNumber;
      }
      templateArgs_.text = number ? u"number" : u"text";
      sortName = a.controlName + u"_" + sorted->name;
      templateArgs_.action = sortName;
      events = SectionText(u"TextEventsSort");
      cell->cursorKind = a.isInternetExplorer ? 5 : 10;
    } else {
      events = SectionText(u"TextEvents");
    }
    if (TreeMarker(*object)) events += u" __kfband=\"detail\"";
    appended = EvaluateText(appendedHtml);
  }
  if (cell != nullptr && EngineState().clipText && !object->flags.Has(ObjectFlag::SizeToDisplay) &&
      (object->kind == ObjectKind::Column || object->kind == ObjectKind::Compute || object->kind == ObjectKind::Text)) {
    cell->overflowKind = 2;
    std::int32_t h = cell->height;
    if (h == -1) {
      RPAttrValue* height = rpWebObjectParts(*object).height;
      h = height != nullptr ? rpEvalNumAttrThousandths(*instance_, height) : 0;
    }
    if (cell->fontHeight <= 0 || h / cell->fontHeight <= 1) cell->wordBreakKind = 1;
    if (cell->height == -1) {
      cell->height = h;
      GrowForBorder(*cell, 2);
    }
  }
  writer.BeginDiv(id, events, cell, appended, {});
  bool anchor = false;
  if (link != nullptr && link->link != nullptr) {
    std::u16string url = EvaluateText(link->link.get());
    if (!url.empty()) {
      if (!link->pairs.empty()) {
        const bool added = url.find(u'?') == std::u16string::npos;
        if (added) url.push_back(u'?');
        WriteLinkArguments(url, *link, added);
      }
      const std::u16string target = EvaluateText(link->target.get());
      writer.BeginAnchor(id, url, link->target != nullptr ? RPOptText(target) : RPOptText(), {}, {});
      anchor = true;
    }
  }
  const std::u16string content = label ? rpLabelToPlainText(text) : text;
  if (cell == nullptr || cell->height != 0) {
    if (valueIsHtml != nullptr && rpEvalNumAttr(*instance_, valueIsHtml) != 0) {
      writer.WriteHtmlValue(content, a.xmlWeb);
    } else {
      writer.WriteText(content);
    }
  }
  if (anchor) writer.EndAnchor();
  writer.EndDiv();
  return 1;
}

int RPXHTMLRenderer::WriteRadioButtons(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                       bool readOnly) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || cell == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const std::u16string groupId = GetObjectId(object, cell, -1);
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const bool leftText = (word & kRadioLeftText) != 0;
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
  if (!readOnly) readOnly = cell->readOnly;
  if (cell->tabStop == TabStop::NotInSequence) {
    tab.reset();
    readOnly = true;
  }
  const std::int32_t across = std::max<std::int32_t>(column->limit, 1);  // the radio buttons' columns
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
  std::int32_t x = 3, r = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const RPCodeTableEntry& entry = table->entries[i];
    // The cell's text is the stored value: the button of that data value is the checked one, as on an HTML page.
    const bool checked = text == table->DataOf(entry);
    if (i > 0 && static_cast<std::int32_t>(i) % rows == 0) {
      x += w;
      r = 0;
    }
    const std::u16string label = rpLabelToPlainText(entry.display);
    std::int32_t y = r * h;
    if (h > size) y += (h - size) / 2;
    button.y = labelCell.y = y;
    const std::u16string itemId = GetObjectId(object, cell, readOnly ? static_cast<std::int32_t>(i) : -1);
    const std::u16string classId = itemId + u"_css_" + Decimal(static_cast<std::int64_t>(i));
    const std::u16string contentId = itemId + u"_content_" + Decimal(static_cast<std::int64_t>(i));
    if (IsTree(*instance_) && i > 0 && static_cast<std::int32_t>(i) % across == 0) writer.WriteLineBreak();
    const std::u16string value = table->DataOf(entry);
    auto labelDiv = [&] {
      writer.BeginDiv(contentId, {}, &labelCell, {}, {});
      writer.WriteText(label);
      writer.EndDiv();
    };
    auto input = [&](RPCellStyle* c, bool withClass) {
      writer.WriteRadioButton(itemId, value, checked, events, tab, readOnly, appended, c,
                              withClass ? RPOptText(classId) : RPOptText(),
                              withClass && readOnly ? RPOptText(groupId) : RPOptText());
    };
    if (leftText && a.xmlWeb) {
      writer.WriteText(label);
      input(nullptr, false);
    } else if (leftText) {
      button.rightToLeft = true;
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
  if (a.generateJavaScript && !a.dataIsland) {
    // The values go into a script string between apostrophes.
    std::u16string values = u"'";
    rpAppendScriptEscaped(values, on);
    values += u"', '";
    rpAppendScriptEscaped(values, off);
    values += u"'";
    events = ColumnEvents(*object, u"InputEventsCheckbox", [&] { templateArgs_.text = values; });
    templateArgs_.text.reset();
    appended = EvaluateText(column->appendedHtml.get());
  }
  const bool marker = TreeMarker(*object);
  writer.BeginDiv(id, {}, cell, marker ? RPOptText(u" __kfband=\"detail\"") : RPOptText(), {});
  std::optional<std::int32_t> tab;
  if (cell != nullptr && cell->tabStop == TabStop::Index) tab = cell->tabOrder;
  if (!readOnly && cell != nullptr) readOnly = cell->readOnly;
  if (cell != nullptr && cell->tabStop == TabStop::NotInSequence) {
    tab.reset();
    readOnly = true;
  }
  const std::u16string label = rpLabelToPlainText(box != nullptr && box->text ? *box->text : std::u16string());
  const std::uint32_t word = rpWebEditStyle(*instance_, *column);
  const bool leftText = (word & kCheckBoxLeftText) != 0;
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

int RPXHTMLRenderer::WriteColumnPicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr) return 0;
  return WritePictureObject(object, cell, text, column->htmlLink.get(), column->appendedHtml.get(), true);
}

int RPXHTMLRenderer::WriteComputePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || object->kind != ObjectKind::Compute) return 0;
  auto& part = object->KindPart<RPComputePart>();
  return WritePictureObject(object, cell, text, part.htmlLink.get(), part.appendedHtml.get(), false);
}

int RPXHTMLRenderer::WriteBitmap(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || object->kind != ObjectKind::Bitmap) return 0;
  auto& part = object->KindPart<RPBitmapPart>();
  return WritePictureObject(object, cell, text, part.htmlLink.get(), part.appendedHtml.get(), false);
}

int RPXHTMLRenderer::WriteButton(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || object->kind != ObjectKind::Button || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  RPButtonPart& button = object->KindPart<RPButtonPart>();
  RPCellStyle fallback;
  rpInitCellStyle(fallback);
  RPCellStyle& m = cell != nullptr ? *cell : fallback;
  if (button.enabled == 0) m.enabled = false;
  const std::int32_t code = button.action != nullptr ? rpEvalNumAttr(*instance_, button.action.get()) : 0;
  const char16_t* action = rpWebButtonActionName(code, a.kfNetButtonRendering, a.queryModeRendering);
  const std::u16string id = GetObjectId(object, cell, -1);
  if (a.generateJavaScript) {
    const std::u16string picture = EvaluateText(button.fileName.get());
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    if (action != nullptr) templateArgs_.action = action;
    const bool detailTree = object->band == instance_->detail.get() && object->visible != nullptr &&
                            object->visible->expression != nullptr && a.xmlWeb && IsTree(*instance_);
    std::u16string_view section = u"ButtonEvents";
    const bool paging = code == 4 || code == 5 || code == 6 || code == 7 || code == 10 || code == 11 || code == 12;
    if (a.xmlPagingMethod == XmlPaging::ClientSide && a.isInternetExplorer && paging) {
      section = u"CSPagingButtonEvents";
    } else if (detailTree) {
      section = u"DetailBandButtonEvents";
    }
    std::u16string events = SectionText(section);
    if (detailTree) events += u" __kfband=\"detail\"";
    templateArgs_.action.reset();
    const std::u16string label = rpLabelToPlainText(text);
    if (action != nullptr && button.defaultPicture != 0) {
      std::u16string url;
      if (a.MakeResourceUrl(std::u16string(action) + u".gif", url, 512) == 0 && !url.empty()) {
        writer.WriteButton(id, url, label, events, m);
      }
    } else if (!picture.empty()) {
      std::u16string source;
      if (presentation_ != nullptr && presentation_->HasResourceCallback() &&
          presentation_->webHost.resource(picture, source)) {
        writer.WriteButton(id, source, label, events, m);
      } else if (a.MakeResourceUrl(picture, source, 512) == 0 && !source.empty()) {
        writer.WriteButton(id, source, label, events, m);
      }
    } else {
      writer.WriteInputButton(id, label, events, m);
    }
    return 1;
  }
  if (action == nullptr) return 0;
  std::u16string href;
  if (a.selfLink != nullptr && a.selfLink->link != nullptr) href = EvaluateText(a.selfLink->link.get());
  if (href.empty()) href = u"****** ERROR NO SELF LINK SPECIFIED! ******";
  const bool added = href.find(u'?') == std::u16string::npos;
  if (added) href.push_back(u'?');
  if (a.selfLink != nullptr && !a.selfLink->pairs.empty()) {
    WriteArgumentPairs(href, a.selfLink->pairs, added);
    href.push_back(u'&');
  } else if (!added) {
    href.push_back(u'&');
  }
  href += a.objectName + u"_action=";
  rpAppendUrlEscaped(href, action);
  href += u"&" + a.objectName + u"_context=";
  std::u16string context;
  WriteContext(context);
  rpAppendUrlEscaped(href, context);
  writer.BeginAnchor(id, href, {}, {}, {});
  writer.WriteText(text);
  writer.EndAnchor();
  return 1;
}

int RPXHTMLRenderer::WriteGroupBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || cell == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (static_cast<std::uint32_t>(cell->backgroundColour) == rpResolveColour(instance_->backgroundSettings.colour)) {
    cell->keepPageBackground = true;
  }
  std::u16string events;
  if (a.generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    events = SectionText(u"TextEvents");
  }
  RPCellStyle frame = *cell;
  rpRenumberCellStyle(frame);
  RPCellStyle title = *cell;
  rpRenumberCellStyle(title);
  std::int32_t width = 0, height = 0;
  if (rpXHTMLMeasureText(*this, title, text, width, height)) {
    title.width = width;
    title.height = height;
  } else {
    title.width = static_cast<std::int32_t>(text.size()) * cell->averageCharWidth;
    title.height = cell->fontHeight + rpXHTMLPixelsToOutputY(*this, 2);
  }
  const auto px = [this](std::int32_t pixels) { return rpXHTMLPixelsToOutputY(*this, pixels); };
  const std::uint32_t backgroundWord =
      parts.background != nullptr && parts.background->colour != nullptr
          ? static_cast<std::uint32_t>(rpEvalNumAttr(*instance_, parts.background->colour.get()))
          : 0;
  const std::uint32_t textWord =
      parts.colour != nullptr ? static_cast<std::uint32_t>(rpEvalNumAttr(*instance_, parts.colour)) : 0;
  if (a.isInternetExplorer && a.browserVersion > 3) {
    if (frame.borderKind == 2) frame.borderKind = -1;
    if ((backgroundWord & kWindowColourBit) != 0) frame.backgroundColour = -1;
    if (frame.borderKind == -1 && frame.backgroundColour == -1) {
      frame.width -= px(11);
      frame.height -= px(6);
    }
    frame.height = std::max(frame.height, px(30));
    writer.BeginFieldSet(std::u16string(GetObjectId(object, &frame, -1)), events, &frame, {});
    title.borderKind = -1;
    if ((textWord & kWindowTextColourBit) != 0) title.textColour = -1;
    if ((backgroundWord & kWindowColourBit) != 0) title.backgroundColour = -1;
    title.x = title.y = title.height = -1;
    if (title.width + px(12) > frame.width) {
      title.width = frame.width - px(12);
      title.overflowKind = 2;
    }
    writer.BeginLegend(std::u16string(GetObjectId(object, &title, 0)), {}, &title, {});
    writer.WriteText(text);
    writer.EndLegend();
    writer.EndFieldSet();
    return 1;
  }
  frame.textColour = 0;
  const std::int32_t half = cell->fontHeight / 2;
  frame.y = cell->y + half + px(1);
  frame.height = cell->height - half;
  writer.BeginDiv(std::u16string(GetObjectId(object, &frame, 0)), events, &frame, {}, {});
  writer.EndDiv();
  title.borderKind = 0;
  title.x = cell->x + px(9);
  if (title.x + title.width > frame.x + frame.width) {
    title.width = frame.x + frame.width - title.x;
    title.overflowKind = 2;
  }
  title.transparentBackground = false;
  writer.BeginDiv(std::u16string(GetObjectId(object, &title, -1)), events, &title, {}, {});
  writer.WriteText(text);
  writer.EndDiv();
  return 1;
}

void RPXHTMLRenderer::WriteLabelFrames(std::int32_t& width) {
  width = 0;
  if (Writer() == nullptr || instance_ == nullptr || instance_->label == nullptr) return;
  const RPLabelSettings& labels = *instance_->label;
  // The label layout is in the definition's units.
  const std::int32_t w = rpUnitsToThousandthsInchX(*instance_, labels.width);
  const std::int32_t h = rpUnitsToThousandthsInchY(*instance_, labels.height);
  const std::int32_t gx = rpUnitsToThousandthsInchX(*instance_, labels.columnSpacing);
  const std::int32_t gy = rpUnitsToThousandthsInchY(*instance_, labels.rowSpacing);
  const std::int32_t across = labels.columns > 0 ? labels.columns : 1;
  const std::int32_t frames = rpRowsAcross(instance_);
  if (frames < 1) return;
  RPCellStyle frame;
  rpInitCellStyle(frame);
  const std::uint32_t u = frame.uniqueNumber;
  frame.width = w;
  if (rpUnitsToPixelsX(*instance_, labels.columnSpacing) >= 1) frame.width += OnePixel();
  frame.height = h;
  frame.borderWidth = 1;
  frame.borderKind = 2;
  frame.transparentBackground = true;
  frame.textColour = 0;
  frame.fontText = u"8pt \"MS Sans Serif\", sans-serif";
  for (std::int32_t i = 0; i < frames; ++i) {
    frame.x = (i % across) * (w + gx);
    frame.y = (i / across) * (h + gy);
    const std::string hex = fmt::format("{:x}{:x}", u, static_cast<unsigned>(i));
    const std::u16string cssClass = genArgs_->objectName + u"_label" + std::u16string(hex.begin(), hex.end());
    Writer()->BeginDiv(cssClass, {}, &frame, {}, {});
    Writer()->EndDiv();
    width = std::max(width, frame.x + frame.width);
  }
}

}  // namespace rp
