// What the object writers write through: value texts with their hyperlinks, pictures with their links, and the
// frames of a label page.

#include "engine/control/richtext/rich_text_edit.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/column_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"

namespace rp {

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
  if (object != nullptr && object->kind == ObjectKind::Column) {
    RPColumnPart* column = rpWebColumnPart(object);
    if (column != nullptr && column->HasStyle(EditStyle::RichEdit) && !text.empty()) {
      // An HTML 4.0 page carries the formatting; another shows the readable text.
      if (a.html40 && !a.webControl) {
        rpRichTextEdit(*instance_).CellToHtml(richMarkup, text);
        html = true;
      } else {
        richMarkup = rpRichValueAsPlainText(*instance_, text);
      }
    }
  }
  const bool plain = !html && !richMarkup.empty();
  const std::u16string& value = html || plain ? richMarkup : text;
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
