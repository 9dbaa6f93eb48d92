// The objects that are not editable columns: value texts with their hyperlinks, computed fields, pictures,
// buttons, group boxes, lines, rectangles, graphs and the frames of a label page.

#include <algorithm>

#include "engine/control/richtext/rich_text_edit.h"
#include "engine/core/generator_records.h"
#include "engine/core/graph_cache.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "runtime/script/host_runtime.h"

namespace rp {

void RPHTMLRenderer::WriteArgumentPairs(std::u16string& buffer,
                                        const std::vector<std::pair<std::u16string, AttrRef>>& pairs, bool first) {
  bool firstWritten = true;
  for (const auto& [name, value] : pairs) {
    if (!(firstWritten && first)) buffer.push_back(u'&');
    firstWritten = false;
    buffer += name;
    buffer.push_back(u'=');
    const TextRef text = value != nullptr ? rpEvalStrAttr(*instance_, value.get()) : TextRef();
    Writer().AppendUrlEscaped(buffer, text.IsNull() ? std::u16string_view(u"NULL") : text.View());
  }
}

std::u16string RPHTMLRenderer::LinkHref(const RPHtmlLink& link) {
  std::u16string href = EvaluateText(link.link.get());
  if (href.empty() || link.pairs.empty()) return href;
  const bool hadQuestion = href.find(u'?') != std::u16string::npos;
  if (!hadQuestion) href.push_back(u'?');
  WriteArgumentList(href, link, !hadQuestion);
  return href;
}

int RPHTMLRenderer::WriteValueText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                   const RPHtmlLink* link, RPAttrValue* valueIsHtml, RPAttrValue* appendedHtml,
                                   bool textObject) {
  RPHTMLGenArgs& a = *genArgs_;
  if (a.freeLayout) {
    std::u16string events;
    if (a.generateJavaScript && a.webControl && object != nullptr) {
      RPColumnPart* column = rpWebColumnPart(object);
      rpInitObjectInfo(templateArgs_, currentRow_, a.shareDataRendering && column != nullptr ? column->column : -1,
                       object->name, 0);
      GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
      events = ObjectEventText(object, u"TextEvents", false, true);
      if (HookedMode() && !a.forceElementEvents && a.shareDataRendering) {
        events += u" NAME=\"";
        events += GetObjectId(object, -1);
        events += u"\"  ";
        events += CellControlId();
        events += u" ";
      }
    }
    const std::u16string extra = EvaluateText(appendedHtml);
    if (ClipText() && cell != nullptr && object != nullptr &&
        (object->kind == ObjectKind::Column || object->kind == ObjectKind::Compute ||
         object->kind == ObjectKind::Text) &&
        !object->flags.Has(ObjectFlag::HeightAutosize)) {
      cell->overflowKind = 2;
      std::int32_t h = cell->height;
      if (h == -1) h = EvaluateNumber(rpWebObjectParts(*object).height);
      if (cell->fontHeight == 0 || h / (cell->fontHeight != 0 ? cell->fontHeight : 1) <= 1) cell->wordBreakKind = 1;
      if (cell->height == -1) {
        cell->height = h;
        GrowForBorder(*cell, 2);
      }
    }
    Writer().WriteSpanBegin(events, cell, extra, {});
  }
  bool anchor = false;
  if (link != nullptr && link->link != nullptr && object != nullptr) {
    const std::u16string href = LinkHref(*link);
    if (!href.empty()) {
      const std::u16string target = EvaluateText(link->target.get());
      Writer().WriteAnchorBegin(GetObjectId(object, -1), href,
                                link->target != nullptr ? std::u16string_view(target) : std::u16string_view(), {}, {});
      anchor = true;
    }
  }
  std::u16string richMarkup;
  bool html = false;
  if (object != nullptr && object->kind == ObjectKind::Column && a.html40 && !a.webControl) {
    RPColumnPart* column = rpWebColumnPart(object);
    if (column != nullptr && column->HasStyle(EditStyle::RichEdit) && !text.empty()) {
      rpRichTextEdit(*instance_).CellToHtml(richMarkup, text);
      html = true;
    }
  }
  const std::u16string& value = html ? richMarkup : text;
  if (!html) html = EvaluateNumber(valueIsHtml) != 0;
  // The positioned texts of Netscape pages had their blanks made "&nbsp;" by the cell preparation: markup already.
  const bool preparedMarkup = a.isNetscape && a.freeLayout && object != nullptr &&
                              (object->kind == ObjectKind::Text ||
                               (object->kind == ObjectKind::Compute && !instance_->state.Has(State::ShowNames)));
  if (html || preparedMarkup) {
    Writer().WriteText(value);  // the host's markup, as it stands
  } else if (textObject) {
    std::u16string markup;
    // Escaped by the label rules, blanks kept as the cell asks: written as it stands.
    rpLabelToMarkup(markup, value, cell != nullptr && cell->keepSpaces);
    Writer().WriteText(markup);
  } else {
    Writer().WriteEscapedText(value, false, cell != nullptr && cell->keepSpaces);
  }
  if (anchor) Writer().WriteAnchorEnd();
  if (a.freeLayout) Writer().WriteSpanEnd();
  return 1;
}

int RPHTMLRenderer::WriteText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts& parts = ObjectParts(*object);
  return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, true);
}

int RPHTMLRenderer::WriteCompute(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (rpWebCallsBitmap(*object) && !instance_->state.Has(State::ShowNames)) {
    return WriteComputePicture(object, cell, text);
  }
  const RPWebObjectParts& parts = ObjectParts(*object);
  if (genArgs_->inputForm && genArgs_->webControl && clientDefinitions_.contains(object) && cell != nullptr) {
    // The client recomputes the field: a read-only control.
    const std::int32_t average = cell->averageCharWidth > 0 ? cell->averageCharWidth : 1;
    const std::int32_t size = cell->width > 0 ? cell->width / average : -1;
    cell->readOnly = true;
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    std::u16string events = ObjectEventText(object, u"ComputeEvents", false, false);
    if (HookedMode() && !genArgs_->forceElementEvents) events += u" iscomp=1";
    const std::u16string extra = EvaluateText(parts.appendedHtml);
    OpenLayerForm(cell, false);
    const std::u16string id = GetObjectId(object, -1);
    if (cell->height != -1 && cell->height > 2 * cell->fontHeight) {
      Writer().WriteTextAreaBegin(id, cell->lineCount, -1, true, events, cell, extra, {});
      Writer().WriteEscapedText(text, true, false);
      Writer().WriteTextAreaEnd();
    } else {
      Writer().WriteInputText(id, size, 0, text, events, cell, instance_->state.Has(State::ReadOnly), extra, {});
    }
    CloseLayerForm(false);
    return 1;
  }
  return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
}

int RPHTMLRenderer::WriteColumnPicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WritePictureObject(object, cell, text, parts.link, parts.appendedHtml);
}

int RPHTMLRenderer::WriteComputePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WritePictureObject(object, cell, text, parts.link, parts.appendedHtml);
}

int RPHTMLRenderer::WritePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WritePictureObject(object, cell, text, parts.link, parts.appendedHtml);
}

// The picture's image, with its events on the anchor of its hyperlink or on the image itself; the name the host
// resolves it to, else the name as given.
int RPHTMLRenderer::WritePictureObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& picture,
                                       const RPHtmlLink* link, RPAttrValue* appendedHtml) {
  RPHTMLGenArgs& a = *genArgs_;
  std::u16string events;
  bool anchor = false;
  auto pictureEvents = [&](std::u16string_view section) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    return ObjectEventText(object, section, false, false);
  };
  if (link != nullptr && link->link != nullptr) {
    const std::u16string href = LinkHref(*link);
    const std::u16string target = EvaluateText(link->target.get());
    const std::u16string anchorEvents = a.generateJavaScript ? pictureEvents(u"AnchorEvents") : std::u16string();
    const std::u16string extra = EvaluateText(appendedHtml);
    Writer().WriteAnchorBegin(GetObjectId(object, -1), href,
                              link->target != nullptr ? std::u16string_view(target) : std::u16string_view(),
                              anchorEvents, extra);
    anchor = true;
  } else if (a.generateJavaScript) {
    events = pictureEvents(u"ImgEvents");
  }
  WriteImageOf(picture, cell, events);
  if (anchor) Writer().WriteAnchorEnd();
  return 1;
}

// An image of a resolved source: its size from the style, or as attributes for Netscape.
void RPHTMLRenderer::WriteImageOf(std::u16string_view name, RPCellStyle* cell, std::u16string_view events) {
  std::u16string source(name);
  if (!name.empty() && presentation_ != nullptr && presentation_->HasResourceCallback()) {
    std::u16string resolved;
    if (presentation_->webHost.resource(name, resolved)) source = resolved;
  }
  std::replace(source.begin(), source.end(), u'\\', u'/');
  const std::int32_t height = cell != nullptr ? cell->height : -1;
  const std::int32_t width = cell != nullptr ? cell->width : -1;
  if (genArgs_->isNetscape && genArgs_->freeLayout) {
    Writer().WriteSpanBegin({}, cell, {}, {});
    Writer().WriteImage(source, {}, height, width, events, nullptr, false);
    Writer().WriteSpanEnd();
  } else if (genArgs_->isNetscape) {
    Writer().WriteImage(source, {}, height, width, events, cell, false);
  } else {
    Writer().WriteImage(source, {}, -1, -1, events, cell, false);
  }
}

int RPHTMLRenderer::WriteButton(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPHTMLGenArgs& a = *genArgs_;
  RPButtonPart& button = object->KindPart<RPButtonPart>();
  RPCellStyle fallback;
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  if (button.enabled == 0) cs.enabled = false;
  const std::int32_t code = EvaluateNumber(button.action.get());
  const char16_t* action =
      a.webControl ? rpWebButtonActionName(code, a.kfNetButtonRendering, a.queryModeRendering) : nullptr;
  const std::u16string id = GetObjectId(object, -1);
  if (a.webControl && a.generateJavaScript) {
    const std::u16string picture = EvaluateText(button.fileName.get());
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    if (action != nullptr) templateArgs_.action = action;
    std::u16string events = ObjectEventText(object, u"ButtonEvents", false, false);
    if (HookedMode() && !a.forceElementEvents) {
      events += u" rpaction=\"";
      if (action != nullptr) events += action;
      events += u"\"";
    }
    templateArgs_.action.reset();
    // The label goes into an attribute value, which the tag writer escapes.
    const std::u16string label = rpLabelToPlainText(text);
    OpenLayerForm(cell, false);
    std::u16string url;
    if (action != nullptr && button.defaultPicture != 0) {
      if (a.MakeResourceUrl(std::u16string(action) + u".gif", url, 512) == 0 && !url.empty()) {
        Writer().WriteButton(id, label, url, events, cs, {});
      }
    } else if (!picture.empty()) {
      std::u16string resolved;
      if (presentation_ != nullptr && presentation_->HasResourceCallback() &&
          presentation_->webHost.resource(picture, resolved)) {
        Writer().WriteButton(id, label, resolved, events, cs, {});
      } else if (a.MakeResourceUrl(picture, url, 512) == 0) {
        Writer().WriteButton(id, label, url, events, cs, {});
      }
    } else {
      Writer().WriteInputButton(id, label, events, cs, {});
    }
    CloseLayerForm(false);
    return 1;
  }
  if (a.webControl) {
    if (action == nullptr) return 0;
    // A link that posts the action through the self link, with the page state.
    std::u16string href;
    if (a.selfLink != nullptr && a.selfLink->link != nullptr) {
      href = EvaluateText(a.selfLink->link.get());
    } else {
      href = u"****** ERROR NO SELF LINK SPECIFIED! ******";
    }
    const bool hadQuestion = href.find(u'?') != std::u16string::npos;
    if (!hadQuestion) href.push_back(u'?');
    if (a.selfLink != nullptr && !a.selfLink->pairs.empty()) {
      WriteArgumentPairs(href, a.selfLink->pairs, !hadQuestion);
      href.push_back(u'&');
    } else if (hadQuestion) {
      href.push_back(u'&');
    }
    href += a.objectName + u"_action=";
    Writer().AppendUrlEscaped(href, action);
    href += u"&" + a.objectName + u"_context=";
    std::u16string context;
    WriteContext(context);
    Writer().AppendUrlEscaped(href, context);
    Writer().WriteAnchorBegin(id, href, {}, {}, {});
    Writer().WriteEscapedText(text, false, false);
    Writer().WriteAnchorEnd();
    return 1;
  }
  if (a.inputForm) {
    OpenLayerForm(cell, false);
    if (code == 3) {
      Writer().WriteInputReset(object->name, text, cell, {});
    } else {
      Writer().WriteInputSubmit(object->name, text, cell, {});
    }
    CloseLayerForm(false);
    return 1;
  }
  return WriteValueText(object, cell, text, nullptr, nullptr, nullptr, true);
}

int RPHTMLRenderer::WriteGroupBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (cell == nullptr) return 0;
  RPGroupBoxPart& box = object->KindPart<RPGroupBoxPart>();
  const auto background = static_cast<std::uint32_t>(EvaluateNumber(box.background.colour.get()));
  const auto foreground = static_cast<std::uint32_t>(EvaluateNumber(box.colour.get()));
  RPCellStyle frame = *cell;
  frame.uniqueNumber = runtime::shUniqueNumber();
  RPCellStyle legend = *cell;
  legend.uniqueNumber = runtime::shUniqueNumber();
  std::int32_t width = 0, height = 0;
  if (!MeasureText(*cell, text, width, height)) {
    width = static_cast<std::int32_t>(text.size()) * cell->averageCharWidth;
    height = PixelsToOutputY(2) + cell->fontHeight;
  }
  legend.width = width;
  legend.height = height;
  if (genArgs_->isInternetExplorer && genArgs_->browserVersion > 3) {
    if (frame.borderKind == 2) frame.borderKind = -1;
    if ((background & 0x40000000u) != 0) frame.backgroundColour = -1;
    if (frame.borderKind == -1 && frame.backgroundColour == -1) {
      frame.width -= PixelsToOutputY(11);
      frame.height -= PixelsToOutputY(6);
    }
    Writer().WriteFieldSetBegin({}, &frame, {});
    legend.borderKind = -1;
    if ((foreground & 0x2000000u) != 0) legend.textColour = -1;
    if ((background & 0x40000000u) != 0) legend.backgroundColour = -1;
    legend.x = legend.y = legend.height = -1;
    if (PixelsToOutputY(12) + legend.width > frame.width) {
      legend.width = frame.width - PixelsToOutputY(12);
      legend.overflowKind = 2;
    }
    Writer().WriteLegendBegin({}, &legend, {});
    Writer().WriteEscapedText(text, false, false);
    Writer().WriteLegendEnd();
    Writer().WriteFieldSetEnd();
    return 1;
  }
  frame.textColour = 0;
  frame.y = cell->y + cell->fontHeight / 2 + PixelsToOutputY(1);
  frame.height = cell->height - cell->fontHeight / 2;
  Writer().WriteDivBegin({}, &frame, {});
  Writer().WriteDivEnd();
  legend.x = cell->x + PixelsToOutputY(9);
  if (legend.x + legend.width > frame.x + frame.width) {
    legend.width = frame.x + frame.width - legend.x;
    legend.overflowKind = 2;
  }
  legend.borderKind = 0;
  legend.transparentBackground = false;
  Writer().WriteDivBegin({}, &legend, {});
  Writer().WriteEscapedText(text, false, false);
  Writer().WriteDivEnd();
  return 1;
}

int RPHTMLRenderer::WriteEllipse(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPHTMLRenderer::WriteRoundRectangle(RPObjectRecord*, RPCellStyle*, const std::u16string&) {
  return 0;
}

int RPHTMLRenderer::WriteLine(RPObjectRecord* /*object*/, RPCellStyle* cell, const std::u16string& /*text*/) {
  if (cell == nullptr) return 0;
  const std::int32_t piece = PixelsToOutputY(100);
  if (cell->height <= piece || piece <= 0) {
    Writer().WriteHorizontalRule(cell);
    return 1;
  }
  // A high line is written as rules of at most 100 pixels, one below the other.
  const std::int32_t y = cell->y, height = cell->height;
  const std::int32_t whole = height / piece;
  for (std::int32_t k = 0; k < whole; ++k) {
    cell->y = y + k * piece;
    cell->height = piece;
    Writer().WriteHorizontalRule(cell);
  }
  cell->y = y + whole * piece;
  cell->height = height - whole * piece;
  Writer().WriteHorizontalRule(cell);
  cell->y = y;
  cell->height = height;
  return 1;
}

int RPHTMLRenderer::WriteRectangle(RPObjectRecord*, RPCellStyle* cell, const std::u16string&) {
  Writer().WriteDivBegin({}, cell, {});
  Writer().WriteDivEnd();
  return 1;
}

int RPHTMLRenderer::WriteGraph(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& /*text*/) {
  RPHTMLGenArgs& a = *genArgs_;
  // The picture's source is what the host's graph-image callback makes of the graph drawn at its size in screen
  // pixels; without a callback it is empty.
  std::u16string source;
  if (a.runtime != nullptr && a.runtime->graphImageCallback && object->kind == ObjectKind::Graph) {
    const RPGraphPart& part = object->KindPart<RPGraphPart>();
    Writer().RestoreDeviceResolution();
    const std::int32_t width = rpUnitsToPixelsX(*instance_, EvaluateNumber(part.width.get()));
    const std::int32_t height = rpUnitsToPixelsY(*instance_, EvaluateNumber(part.height.get()));
    Writer().ApplyOutputResolution();
    const std::string png = rpGraphObjectPng(*instance_, *object, width, height);
    std::u16string answer;
    if (!png.empty() && a.runtime->graphImageCallback(png, object->name, currentRow_, answer)) source = answer;
  }
  std::u16string events;
  if (a.kfNetButtonRendering) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    events = ObjectEventText(object, u"ImgEvents", false, true);
  }
  const std::int32_t height = cell != nullptr ? cell->height : -1;
  const std::int32_t width = cell != nullptr ? cell->width : -1;
  if (a.isNetscape && a.freeLayout) {
    Writer().WriteSpanBegin({}, cell, {}, {});
    Writer().WriteImage(source, {}, height, width, events, nullptr, false);
    Writer().WriteSpanEnd();
  } else if (a.isNetscape) {
    Writer().WriteImage(source, {}, height, width, events, cell, false);
  } else {
    Writer().WriteImage(source, {}, -1, -1, events, cell, false);
  }
  if (webGenOption_ != 0) rpDestroyObjectGraphs(*instance_, *object);
  return 1;
}

void RPHTMLRenderer::WriteLabelFrames(std::int32_t& pageWidth) {
  pageWidth = 0;
  const RPLabelSettings* label = instance_->label.get();
  if (label == nullptr) return;
  // The label layout is in the definition's units; the conversion to output units applies the zooms.
  const std::int32_t w = rpUnitsToPixelsX(*instance_, label->width);
  const std::int32_t h = rpUnitsToPixelsY(*instance_, label->height);
  const std::int32_t gx = rpUnitsToPixelsX(*instance_, label->columnSpacing);
  const std::int32_t gy = rpUnitsToPixelsY(*instance_, label->rowSpacing);
  const std::int32_t across = label->columns > 0 ? label->columns : 1;
  RPCellStyle frame;
  rpInitCellStyle(frame);
  frame.width = w + (OutputToPixelsY(gx) >= 1 ? PixelsToOutputY(1) : 0);
  frame.height = h;
  frame.textColour = 0;
  frame.transparentBackground = true;
  frame.borderWidth = 1;
  frame.borderKind = 2;
  frame.fontText = u"8pt \"MS Sans Serif\", sans-serif";
  // Where borders lie outside the box, the frame is that much smaller, so that it covers what it covers when
  // borders lie inside: the sheet's last column stays within the page's width.
  const bool bordersOutside = !genArgs_->isInternetExplorer || genArgs_->standardCompliant;
  const std::int32_t borders = bordersOutside ? 2 * PixelsToOutputY(1) : 0;
  frame.width -= borders;
  frame.height -= borders;
  // One frame for every label of the sheet that a detail band shows.
  const std::int32_t labels = rpRowsAcross(instance_);
  for (std::int32_t i = 0; i < labels; ++i) {
    frame.x = (i % across) * (w + gx);
    frame.y = (i / across) * (h + gy);
    WriteRectangle(nullptr, &frame, {});
    pageWidth = std::max(pageWidth, frame.x + frame.width + borders);
  }
}

}  // namespace rp
