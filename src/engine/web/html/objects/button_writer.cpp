// Buttons on both pages: an input or an image with the button's built-in action or its click event.

#include "engine/core/generator_records.h"
#include "engine/core/recordpane.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {

// Turns a button object into markup for the HTML page and for the XHTML page. With script on, both
// methods fill templateArgs_ before the event text is made from it and reset its action
// afterwards; the button then becomes a picture button or an input. Without script it becomes an
// anchor whose URL carries the action name and the page context back through the self link. The
// HTML method also serves pages that are not a web control, with a reset or submit input or the
// bare text. The direct returns of 0 come before any output.
int RPHTMLRenderer::WriteButton(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  RPHTMLGenArgs& a = *genArgs_;
  RPButtonPart& button = object->KindPart<RPButtonPart>();
  RPCellStyle fallback;
  // With no cell the local fallback takes the writes below, so cs can be used without further null
  // checks. With a cell, the disabled state set here stays in the caller's style.
  RPCellStyle& cs = cell != nullptr ? *cell : fallback;
  if (button.enabled == 0) cs.enabled = false;
  const std::int32_t code = EvaluateNumber(button.action.get());
  // The name stays null outside a web control, and a code without a name may leave it null too.
  // The branches below therefore test the pointer and not the code.
  const char16_t* action =
      a.webControl ? rpWebButtonActionName(code, a.kfNetButtonRendering, a.queryModeRendering) : nullptr;
  const std::u16string id = GetObjectId(object, -1);
  if (a.webControl && a.generateJavaScript) {
    const std::u16string picture = EvaluateText(button.fileName.get());
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    if (action != nullptr) templateArgs_.action = action;
    std::u16string events = ObjectEventText(object, u"ButtonEvents", false, false);
    // In hooked mode the rpaction attribute is written even for a button without an action name,
    // whose value then has nothing between the quotes.
    if (HookedMode() && !a.forceElementEvents) {
      events += u" rpaction=\"";
      if (action != nullptr) events += action;
      events += u"\"";
    }
    // templateArgs_ is a member shared with the other writers, so an action left in it would reach
    // the events of the next object.
    templateArgs_.action.reset();
    // The label goes into an attribute value, which the tag writer escapes.
    const std::u16string label = rpLabelToPlainText(text);
    OpenLayerForm(cell, false);
    std::u16string url;
    // The built-in picture goes before the button's own file, and its file name is the action name
    // followed by ".gif". If no URL can be made for it, no input takes its place, yet the layer
    // form is closed and the result is still 1.
    if (action != nullptr && button.defaultPicture != 0) {
      if (a.MakeResourceUrl(std::u16string(action) + u".gif", url, 512) == 0 && !url.empty()) {
        Writer().WriteButton(id, label, url, events, cs, {});
      }
    } else if (!picture.empty()) {
      std::u16string resolved;
      // The host's resource callback gets the first chance to resolve the picture;
      // MakeResourceUrl, where 0 means success, is asked when there is no callback or it declines.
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
    // Keeps the query string well formed. "page?x=1" without pairs becomes "page?x=1&", while
    // "page" becomes "page?" and needs no "&" before the action. The flag must be taken before the
    // "?" is added, because rpAppendLinkArguments is told whether its arguments come first.
    const bool hadQuestion = href.find(u'?') != std::u16string::npos;
    if (!hadQuestion) href.push_back(u'?');
    if (a.selfLink != nullptr && !a.selfLink->pairs.empty()) {
      rpAppendLinkArguments(href, *instance_, a.selfLink->pairs, !hadQuestion);
      href.push_back(u'&');
    } else if (hadQuestion) {
      href.push_back(u'&');
    }
    href += a.objectName + u"_action=";
    Writer().AppendUrlEscaped(href, action);
    href += u"&" + a.objectName + u"_context=";
    std::u16string context;
    WriteContext(context);
    // The context goes through URL escaping because it is a query value; an "&" in it would
    // otherwise end the argument early.
    Writer().AppendUrlEscaped(href, context);
    Writer().WriteAnchorBegin(id, href, {}, {}, {});
    Writer().WriteEscapedText(text, false, false);
    Writer().WriteAnchorEnd();
    return 1;
  }
  if (a.inputForm) {
    OpenLayerForm(cell, false);
    // Action code 3 gives a reset input; any other code submits the form, since no action name is
    // worked out on such a page.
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

// Same choice of picture, input or anchor as on the HTML page, but without layer forms and without
// the form-only and plain-text cases. With script off, a button without an action name gives 0.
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
    // True for a button that belongs to the detail band, has an expression for its visibility and
    // stands on an XML web tree page.
    const bool detailTree = object->band == instance_->detail.get() && object->visible != nullptr &&
                            object->visible->expression != nullptr && a.xmlWeb && rpWebIsTreePage(*instance_);
    std::u16string_view section = u"ButtonEvents";
    const bool paging = code == 4 || code == 5 || code == 6 || code == 7 || code == 10 || code == 11 || code == 12;
    // Client-side paging is tested first, so a paging button that is also in a tree's detail band
    // gets the paging section. It still gets the __kfband attribute below, which depends on
    // detailTree alone.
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
  // Covers both a missing self link and one that evaluates to no text, so the query string is
  // never appended to an empty address.
  if (href.empty()) href = u"****** ERROR NO SELF LINK SPECIFIED! ******";
  const bool added = href.find(u'?') == std::u16string::npos;
  if (added) href.push_back(u'?');
  if (a.selfLink != nullptr && !a.selfLink->pairs.empty()) {
    rpAppendLinkArguments(href, *instance_, a.selfLink->pairs, added);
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

}  // namespace rp
