// The XHTML 1.0 writer's document and its elements: the page tree, the structural elements, the form controls,
// the raw markup of XML-web pages, script bodies and files, the attribute texts and the error reports. The style
// rules are in xhtml_style_rules.cpp.

#include "engine/web/html/xhtml10_writer.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/xhtml_template.h"
#include "engine/web/template_args.h"
#include "platform/window/message_box.h"
#include "platform/window/system_metrics.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/script/host_runtime.h"
#include "runtime/text/string_table.h"
#include "runtime/text/template_expander.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::XmlNode;
using runtime::XmlNodeType;
using namespace std::string_view_literals;

namespace {

// An absent text becomes an empty one. Attributes set through this are present even when the
// caller gave nothing, unlike those set behind an "if", which are left out.
std::u16string_view TextOf(RPOptText text) {
  return text ? *text : std::u16string_view();
}

// These four characters separate attributes in ParseAttributeText. Other characters, a no-break
// space among them, count as part of a name or value.
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Collects the result in a second string and goes on searching after each match, so the inserted
// text is not searched again. With "--" and "- -", "a--b" becomes "a- -b".
void ReplaceAll(std::u16string& text, std::u16string_view find, std::u16string_view with) {
  // An empty search text would match at the same place again and again, and the loop would not
  // end.
  if (find.empty()) return;
  std::u16string out;
  std::size_t at = 0;
  for (std::size_t hit = text.find(find); hit != std::u16string::npos; hit = text.find(find, at)) {
    out.append(text, at, hit - at);
    out += with;
    at = hit + find.size();
  }
  out.append(text, at, std::u16string::npos);
  text = std::move(out);
}

}  // namespace

// The writer keeps a reference to the instance, so the instance has to outlive it. No page exists
// until BeginDocument has run; the raw markup in raw_ needs no page.
RPXHTML10::RPXHTML10(RPInstance& instance, std::u16string_view objectName, bool dataIsland,
                     std::u16string_view controlName, bool isInternetExplorer, bool isNetscape, bool gridStyle,
                     std::shared_ptr<RPXHTMLStyleSheet> sharedSheet)
    : instance_(instance),
      objectName_(objectName),
      dataIsland_(dataIsland),
      controlName_(controlName),
      isInternetExplorer_(isInternetExplorer),
      isNetscape_(isNetscape),
      gridStyle_(gridStyle) {
  // A sheet handed in belongs to other writers too. The flag puts the parent row into the ids of
  // bands and rules, which keeps them apart between writers with one control name, and stops
  // ForeseeBandsOut from reserving room in the sheet.
  if (sharedSheet != nullptr) {
    sheet_ = std::move(sharedSheet);
    sharedSheet_ = true;
  }
  // The presentation's attributes are invalidated here and again in the destructor, so that values
  // held from before the writer do not serve it, nor values from its time serve what comes after.
  if (instance_.presentation != nullptr) instance_.presentation->InvalidateAllAttributes();
}

RPXHTML10::~RPXHTML10() {
  if (instance_.presentation != nullptr) instance_.presentation->InvalidateAllAttributes();
}

// --- Errors.

void RPXHTML10::ReportError(std::uint16_t id) {
  // An id that has no entry in the string table gives an empty message; the report itself still
  // goes out.
  ShowMessage(instance_, runtime::StringTableText(id).value_or(u""));
}

// Static in effect: it needs the instance but no writer state, and ReportError is the short way to
// it for texts from the string table.
void RPXHTML10::ShowMessage(RPInstance& instance, std::u16string_view text) {
  const std::u16string title(runtime::StringTableText(runtime::string_id::kXMLWebRecordpaneError).value_or(u""));
  // The text is stored before the choice between box and log, so it can be read from the instance
  // in either case.
  instance.messageText = text;
  // A message box waits for an answer. Where boxes are turned off or no user is there to give one,
  // the text goes to the log and the writer carries on.
  if (instance.state2.Has(State2::NoMessageBoxes) || !runtime::UserIsPresent()) {
    platform::LogUnshownMessage(text, title);
    return;
  }
  platform::MessageBox(instance.window, text, title, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// --- The element model.

std::int32_t RPXHTML10::AddElement(std::u16string_view name, bool open, ElementFill fill) {
  // There is no element to append to before BeginDocument has set the root as the current one. The
  // element writers built on this method rely on the check here and make none of their own.
  if (current_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  auto element = std::make_unique<XmlNode>(XmlNodeType::Element, std::u16string(name));
  // The element is filled before it joins the tree. When the fill fails, the element is dropped
  // with its pointer and the page stays as it was. The fill runs within this call, so the callers'
  // lambdas may capture their arguments by reference.
  if (fill) {
    const std::int32_t status = fill(*element);
    if (status < 0) {
      ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
      return status;
    }
  }
  XmlNode* added = current_->AppendChild(std::move(element));
  if (added == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  // An open element becomes the place where later content goes, until CloseElement steps back out.
  // A Begin method therefore needs its End method; elements without content, such as br or img,
  // pass false and leave the place unchanged.
  if (open) current_ = added;
  return kXhtmlOk;
}

std::int32_t RPXHTML10::CloseElement() {
  // The root element's parent is the document, so the root cannot be closed. Right after
  // BeginDocument a call here reports an error, returns kXhtmlUnexpected and leaves the current
  // element in place, which keeps one End too many from losing the page.
  XmlNode* parent = current_ != nullptr ? current_->Parent() : nullptr;
  if (parent == nullptr || parent->Type() == XmlNodeType::Document) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAscendingTree);
    return kXhtmlUnexpected;
  }
  current_ = parent;
  return kXhtmlOk;
}

XmlNode* RPXHTML10::GetLastChild() const {
  return current_ != nullptr ? current_->LastChild() : nullptr;
}

// An absent text adds nothing. The element writers pass their optional attribute texts straight
// here without testing them first.
void RPXHTML10::SetAttributeText(XmlNode& element, RPOptText text) {
  if (text) ParseAttributeText(element, *text);
}

// Reads attributes as HTML writes them, with values in either kind of quote, without quotes, or
// missing. For "size=3 title='a b' nowrap " it sets size to "3", title to "a b" and nowrap to
// "nowrap". Values are taken as they stand: a character reference in them is not decoded.
void RPXHTML10::ParseAttributeText(XmlNode& element, std::u16string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (true) {
    while (i < n && IsSpace(text[i])) ++i;
    if (i >= n) break;
    const std::size_t nameStart = i;
    while (i < n && text[i] != u'=' && !IsSpace(text[i])) ++i;
    if (i >= n) break;  // a bare name at the very end is not an attribute
    std::u16string name(text.substr(nameStart, i - nameStart));
    // Names are folded to one case here, so the same attribute written in different cases gets one
    // name. Values keep their case.
    for (char16_t& c : name) c = runtime::shFoldKeywordChar(c);
    // Spaces may stand between a name and its equals sign. A second index looks past them, because
    // what follows may turn out to be the next attribute's name.
    std::size_t look = i;
    while (look < n && IsSpace(text[look])) ++look;
    std::u16string value;
    if (look >= n || text[look] != u'=') {
      // A name without an equals sign takes itself as its value, which is how XHTML writes the
      // short attributes of HTML. Reading goes on at the next name.
      value = name;
      i = look;
    } else {
      i = look + 1;
      while (i < n && IsSpace(text[i])) ++i;
      if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
        const char16_t quote = text[i++];
        const std::size_t end = text.find(quote, i);
        // A value whose closing quote is missing runs to the end of the text: from "title='a b"
        // comes the value "a b", and the loop then ends.
        const std::size_t stop = end == std::u16string_view::npos ? n : end;
        value = text.substr(i, stop - i);
        i = end == std::u16string_view::npos ? n : end + 1;
      } else {
        // A value without quotes ends at the next space, so further equals signs belong to it:
        // "href=p?a=1" gives "p?a=1".
        const std::size_t start = i;
        while (i < n && !IsSpace(text[i])) ++i;
        value = text.substr(start, i - start);
      }
    }
    // The name is tested after its value has been read, so the index has already moved on. Text
    // such as "='x'" has an empty name; its value is passed over as a whole and the loop cannot
    // stand still on it.
    if (name.empty() || !runtime::XmlDocument::IsValidName(name)) continue;  // no attribute can carry it
    element.PutAttribute(std::move(name), std::move(value));
  }
}

// --- The document.

std::int32_t RPXHTML10::BeginDocument(bool form, bool noForm, std::u16string_view formName) {
  // Replaces any page made before, and with it the counts of bands. raw_ is left alone, as are the
  // numbers of the horizontal rules.
  page_ = std::make_shared<runtime::XmlDocument>();
  bandsWrittenOut_ = 0;  // of this page: a writer may make another after it
  openBands_ = 0;
  lastVerticalRule_ = nullptr;
  // With both form and noForm set, the root is a div that still carries the form's name, method,
  // action and onsubmit, since the test further down looks at form alone.
  const bool asForm = form && !noForm;
  XmlNode* root = page_->Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, asForm ? u"form" : u"div"));
  current_ = root;
  if (form) {
    root->SetAttribute(u"name", formName);
    root->SetAttribute(u"method", u"");
    root->SetAttribute(u"action", u"");
    // The browser's own submit is cancelled, for example when the user presses Enter in a text
    // field.
    root->SetAttribute(u"onsubmit", u"{return false;}");
  }
  // A fragment exists for the GridTree style alone. It starts empty with each page, and
  // AppendFragment later moves its content into the tree.
  fragment_.reset();
  if (instance_.presentationStyle == PresentationStyle::GridTree) {
    fragment_ = runtime::XmlDocument::CreateDocumentFragment();
  }
  return kXhtmlOk;
}

std::int32_t RPXHTML10::GetDocumentText(std::u16string& destination, bool raw) {
  // The text is appended to what the destination already holds. The raw form has no need of a
  // page, while the tree form fails without an error message when BeginDocument has not run.
  if (raw) {
    destination += raw_;
    return kXhtmlOk;
  }
  if (page_ == nullptr) return kXhtmlFail;
  XmlNode* root = page_->DocumentElement();
  if (root == nullptr) return kXhtmlFail;
  // Taking the text uses up what the page held, so in this mode the page's text can be fetched
  // once. The other branch leaves the tree as it is and can be repeated.
  if (writesBandsOut_) {
    // Nothing reads the tree after its bands: their text moves into the page, not copied beside it.
    page_->TakeSerializedNode(destination, *root, runtime::XmlMarkupForm::HtmlCompatible);
  } else {
    page_->AppendSerializedNode(destination, *root, runtime::XmlMarkupForm::HtmlCompatible);
  }
  return kXhtmlOk;
}

std::int32_t RPXHTML10::AppendFragment() {
  // The fragment is handed over to the current element. This works once for a page, and only under
  // the GridTree style, as BeginDocument makes no fragment for the others.
  if (fragment_ == nullptr || current_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  current_->AppendChild(std::move(fragment_));
  return kXhtmlOk;
}

// --- Structural elements.

std::int32_t RPXHTML10::BeginAnchor(RPOptText id, RPOptText href, RPOptText target, RPOptText attr1, RPOptText attr2) {
  return AddElement(u"a", true, [&](XmlNode& a) {
    // The address and the name are written even when empty; the target only when given. The id
    // goes into the name with "_a" behind it, so "row1" gives "row1_a", and no id attribute is
    // set.
    a.SetAttribute(u"href", TextOf(href));
    a.SetAttribute(u"name", id ? std::u16string(*id) + u"_a" : std::u16string());
    if (target) a.SetAttribute(u"target", *target);
    SetAttributeText(a, attr1);
    SetAttributeText(a, attr2);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndAnchor() {
  return CloseElement();
}

std::int32_t RPXHTML10::BeginBand(std::uint32_t number, RPOptText attr, RPCellStyle* cell, RPOptText bandName,
                                  RPOptText id, std::uint32_t parentRow) {
  // Works out the band's id in one of three ways. For control "c", band "detail", number 12 and
  // parent row 3, a shared sheet gives "c_3_detail_12" and the plain case "c_detail_12"; with a
  // template, rpTemplateElementId forms it. A band without a name is called "band".
  const std::u16string name(bandName ? *bandName : u"band"sv);
  std::u16string bandId;
  if (sharedSheet_) {
    bandId =
        controlName_ + u"_" + runtime::shNumberText(parentRow) + u"_" + name + u"_" + runtime::shNumberText(number);
  } else if (templateParser_ != nullptr) {
    bandId = rpTemplateElementId(*templateParser_, controlName_, u"_" + name + u"_" + runtime::shNumberText(number));
  } else {
    bandId = controlName_ + u"_" + name + u"_" + runtime::shNumberText(number);
    // The class name leaves out the number, so the rows of one band share a class such as
    // "c_detail" while their ids differ.
    if (cell != nullptr && cell->classNameSet) cell->className = controlName_ + u"_" + name;
  }
  if (gridStyle_ && cell != nullptr) cell->borderKind = 9;
  // The band's name travels as attribute text, because BeginDiv takes its extra attributes in that
  // form. It is added for a band that was given a name, not for the fallback "band".
  const std::u16string extra = u"__kfband=\"" + std::u16string(name) + u"\"";
  // The computed id goes in where BeginDiv expects the class name, and FillDiv hands that to
  // ApplyCellStyle. Without a cell it is therefore not used, and the id attribute comes from the
  // separate id argument alone.
  const std::int32_t status = BeginDiv(bandId, attr, cell, bandName ? RPOptText(extra) : std::nullopt, id);
  // Counts just the bands that were really opened. WriteTextDiv reads the count to learn whether
  // it is inside a band that will go out as text.
  if (status >= 0) ++openBands_;
  return status;
}

std::int32_t RPXHTML10::EndBand() {
  // EndDiv moves the current element to the parent, so the band has to be remembered first.
  XmlNode* band = current_;
  if (openBands_ > 0) --openBands_;
  const std::int32_t status = EndDiv();
  // The band is turned into text after it has been closed, when nothing more will be appended to
  // it. From then on its child nodes must not be used. If writing it out fails, the next branch
  // may still pack it.
  if (status >= 0 && writesBandsOut_ && band != nullptr && page_ != nullptr &&
      page_->WriteOut(*band, runtime::XmlMarkupForm::HtmlCompatible) != nullptr) {
    ++bandsWrittenOut_;
  } else if (status >= 0 && packsBands_ && band != nullptr && page_ != nullptr) {
    (void)page_->Pack(*band);  // a band that cannot be packed stays as it is
  }
  return status;
}

void RPXHTML10::ForeseeBandsOut(std::size_t bands) {
  // The estimate rests on bands already written out, so a call before the first one does nothing.
  // The same test keeps the division further down from dividing by zero.
  if (!writesBandsOut_ || page_ == nullptr || current_ == nullptr || bandsWrittenOut_ == 0) return;
  // A shared sheet also takes rules from other writers, so this writer's count of bands says
  // little about its growth.
  if (sheet_ != nullptr && !sharedSheet_) {
    try {
      sheet_->Foresee(bandsWrittenOut_, bands);
    } catch (const std::bad_alloc&) {
      // No room at once: the sheet grows as it goes.
    }
  }
  // A quarter more than the bands so far: the row numbers in the ids grow longer down a long page, and room that
  // stays unused is never touched. A page too large for room of its own grows in pieces, as without.
  constexpr std::size_t kMostForeseen = std::size_t{1} << 31;
  // The average size of a band, rounded up past the exact value: 10 bands of 25000 characters
  // together give 2501.
  const std::size_t perBand = page_->WrittenOutSize() / bandsWrittenOut_ + 1;
  // Keeps the whole estimate, with its added quarter, within kMostForeseen and the product below
  // from overflowing. For 1000 bands the average may be up to 1717986. Zero bands are turned away
  // first, as the limit is divided by their number.
  if (bands == 0 || perBand > kMostForeseen / 5 * 4 / bands) return;
  try {
    page_->ForeseeWriteOut(*current_, perBand * bands / 4 * 5);
  } catch (const std::bad_alloc&) {
    // No room at once: the text gathers in pieces.
  }
}

std::int32_t RPXHTML10::WriteLineBreak() {
  return AddElement(u"br", false, {});
}

std::int32_t RPXHTML10::FillDiv(XmlNode& div, RPOptText className, RPOptText attr1, RPCellStyle* cell, RPOptText attr2,
                                RPOptText id) {
  // BeginDiv and WriteTextDiv both fill their div here, so a div looks the same whether it becomes
  // a node or goes out as text at once. A change made in only one of them would make the two forms
  // differ.
  if (cell != nullptr) {
    const std::int32_t status = ApplyCellStyle(div, *cell, className, false);
    if (status < 0) return status;
  }
  if (id) div.SetAttribute(u"id", *id);
  SetAttributeText(div, attr1);
  SetAttributeText(div, attr2);
  return kXhtmlOk;
}

std::int32_t RPXHTML10::BeginDiv(RPOptText className, RPOptText attr1, RPCellStyle* cell, RPOptText attr2,
                                 RPOptText id) {
  return AddElement(u"div", true, [&](XmlNode& div) { return FillDiv(div, className, attr1, cell, attr2, id); });
}

std::int32_t RPXHTML10::EndDiv() {
  return CloseElement();
}

std::int32_t RPXHTML10::WriteTextDiv(RPOptText className, RPOptText attr1, RPCellStyle* cell, RPOptText attr2,
                                     RPOptText text) {
  // Markup at once only where the tree is read no more: in a band that goes out as text when it ends, and on a
  // page that no template merges into.
  if (!writesBandsOut_ || openBands_ == 0 || templateParser_ != nullptr || page_ == nullptr || current_ == nullptr) {
    // The way through the tree sets the measure: the faster way below has to give the same markup,
    // also for an absent text and for a div that could not be filled.
    BeginDiv(className, attr1, cell, attr2, {});
    WriteText(text);
    return EndDiv();
  }
  // One div with one text node serves all texts written this way, so a page with many cells does
  // not allocate two nodes for each of them.
  if (textDiv_ == nullptr) {
    textDiv_ = std::make_unique<XmlNode>(XmlNodeType::Element, u"div");
    textDiv_->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text));
  }
  XmlNode& div = *textDiv_;
  // The attributes of the text before would otherwise appear on this one.
  div.ClearAttributes();
  // The div always holds its text node: an empty one is written as none is ("<div ...></div>"), a div having its
  // end tag in either form.
  XmlNode& content = *div.FirstChild();
  // The old string is taken out, overwritten and put back, so that its storage can serve again.
  std::u16string room = content.TakeValue();
  room.assign(text ? *text : std::u16string_view());
  content.SetValue(std::move(room));
  const std::int32_t status = FillDiv(div, className, attr1, cell, attr2, {});
  if (status < 0) {
    // As a div that could not be begun: its text goes where the div would have stood, whose element it closes.
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    WriteText(text);
    EndDiv();
    return status;
  }
  if (page_->AppendWrittenOut(*current_, div, runtime::XmlMarkupForm::HtmlCompatible) == nullptr) {
    // A character that no XML holds: the div stays a node, where whatever writes the page meets it.
    std::unique_ptr<XmlNode> copy = runtime::XmlDocument::ImportNode(div, true);
    // An absent text adds no text node on the slower way, so the copy drops the empty one that the
    // reused div holds. A text that is given but empty keeps its node in both.
    if (!text) copy->ClearChildren();
    current_->AppendChild(std::move(copy));
  }
  return kXhtmlOk;
}

std::int32_t RPXHTML10::BeginForm(RPOptText name, RPOptText method, RPOptText action, RPOptText attr) {
  return AddElement(u"form", true, [&](XmlNode& form) {
    // The name is written even when empty. Method and action are left out when absent, so the
    // browser's defaults apply.
    form.SetAttribute(u"name", TextOf(name));
    if (method) form.SetAttribute(u"method", *method);
    if (action) form.SetAttribute(u"action", *action);
    SetAttributeText(form, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndForm() {
  return CloseElement();
}

std::int32_t RPXHTML10::WriteHorizontalRule(RPCellStyle* cell, std::uint32_t parentRow) {
  // The number goes up before use, so the first rule is "c_hr1" for control "c", or "c_3_hr1"
  // under parent row 3 with a shared sheet. BeginDocument does not reset it, which keeps the ids
  // apart across the pages of one writer.
  ++horizontalRules_;
  const std::u16string id =
      sharedSheet_
          ? controlName_ + u"_" + runtime::shNumberText(parentRow) + u"_hr" + runtime::shNumberText(horizontalRules_)
      : templateParser_ != nullptr
          ? rpTemplateElementId(*templateParser_, controlName_, u"_hr" + runtime::shNumberText(horizontalRules_))
          : controlName_ + u"_hr" + runtime::shNumberText(horizontalRules_);
  return AddElement(u"hr", false, [&](XmlNode& hr) {
    // The id reaches the element through ApplyCellStyle alone; a rule without a cell is a bare hr.
    return cell != nullptr ? ApplyCellStyle(hr, *cell, RPOptText(id), false) : kXhtmlOk;
  });
}

std::int32_t RPXHTML10::WriteImage(RPOptText className, RPOptText src, RPOptText alt, std::int32_t height,
                                   std::int32_t width, RPOptText attr, RPCellStyle* cell) {
  return AddElement(u"img", false, [&](XmlNode& img) {
    img.SetAttribute(u"src", TextOf(src));
    if (alt) img.SetAttribute(u"alt", *alt);
    // A height or width of -1 means that none was given. Zero is a size like others and is
    // written.
    if (height != -1) img.SetAttribute(u"height", runtime::shNumberText(height));
    if (width != -1) {
      img.SetAttribute(u"width", runtime::shNumberText(width));
      // Tells ApplyCellStyle that the width is already an attribute, so it has to be set before
      // that call. The mark stays in the caller's cell afterwards.
      if (cell != nullptr) cell->widthGivenAsAttribute = true;
    }
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(img, *cell, className, true);
      if (status < 0) return status;
    }
    SetAttributeText(img, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::WriteStyleSheetLink(std::u16string_view href, RPOptText id) {
  std::int32_t status = kXhtmlOk;
  // The link goes in front of the content already there. An element that is still empty gets no
  // link in the tree, and that is no error; the raw form below gets it in either case.
  if (current_ != nullptr && current_->FirstChild() != nullptr) {
    auto link = std::make_unique<XmlNode>(XmlNodeType::Element, u"link");
    if (id) link->SetAttribute(u"id", *id);
    link->SetAttribute(u"rel", u"Stylesheet");
    link->SetAttribute(u"href", href);
    link->SetAttribute(u"type", u"text/css");
    link->SetAttribute(u"media", u"all");
    if (current_->InsertBefore(std::move(link), current_->FirstChild()) == nullptr) {
      ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
      status = kXhtmlFail;
    }
  }
  // The raw form holds the link too, so that either output of the page names the sheet.
  raw_ += u"<link "sv;
  if (id) {
    raw_ += u"id=\""sv;
    // The raw form is put together by hand, so values are escaped here; a quote in the id would
    // otherwise end the attribute. In the tree this falls to the writing of the node.
    rpAppendAttributeEscaped(raw_, *id);
    raw_ += u"\" "sv;
  }
  raw_ += u"rel=\"Stylesheet\" href=\""sv;
  rpAppendAttributeEscaped(raw_, href);
  raw_ += u"\" type=\"text/css\" media=\"all\" />"sv;
  return status;
}

std::int32_t RPXHTML10::BeginScript(RPOptText type, RPOptText src, RPOptText id) {
  return AddElement(u"script", true, [&](XmlNode& script) {
    if (id) script.SetAttribute(u"id", *id);
    if (type) script.SetAttribute(u"type", *type);
    // A browser ignores the content of a script element that has a src attribute, so an empty
    // address must not produce one.
    if (src && !src->empty()) script.SetAttribute(u"src", *src);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndScript(std::u16string_view script, RPOptText fileName, bool publish) {
  std::int32_t status = kXhtmlOk;
  // With a file name the text goes to the file, if it is to be published, and the element stays
  // empty, as BeginScript has given it the address. Without a name the text goes into the element
  // itself.
  if (fileName) {
    if (publish) {
      status = PublishScriptFile(script, *fileName);
      if (status < 0) ReportError(runtime::string_id::kErrorPublishingJavaScriptFile);
    }
  } else if (script.empty()) {
    // An element that names its script file holds nothing.
  } else if (current_ != nullptr) {
    // "/*" opens a script comment that the text's first characters ("*/") close: a reader of HTML sees the CDATA
    // mark inside a comment, and the line comment before the section's end.
    current_->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, u"", u"/*"));
    std::u16string body(script);
    body += u"//"sv;
    current_->AppendChild(std::make_unique<XmlNode>(XmlNodeType::CData, u"", std::move(body)));
    if (resourceCallback_) {
      resourceCallback_(0, static_cast<std::intptr_t>(XhtmlResource::ScriptText),
                        script.size() > 3 ? script.substr(3) : std::u16string_view());
    }
  } else {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCDATASection);
    status = kXhtmlFail;
  }
  // The element is closed even when the text could not be placed or published, so the tree stays
  // balanced for the caller. The earlier failure is the one returned.
  const std::int32_t closed = CloseElement();
  return status < 0 ? status : closed;
}

std::int32_t RPXHTML10::BeginSpan(RPOptText attr1, RPCellStyle* cell, RPOptText attr2, RPOptText id) {
  return AddElement(u"span", true, [&](XmlNode& span) {
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(span, *cell, std::nullopt, false);
      if (status < 0) return status;
    }
    if (id) span.SetAttribute(u"id", *id);
    SetAttributeText(span, attr1);
    SetAttributeText(span, attr2);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndSpan() {
  return CloseElement();
}

std::int32_t RPXHTML10::WriteStyleBlock(std::u16string_view styleText, RPOptText id, bool raw) {
  constexpr std::size_t kPiece = 150000;
  std::int32_t status = kXhtmlOk;
  // The first child is looked up once, and each piece is inserted in front of that same node. The
  // pieces thus keep their order and stand ahead of the content; looking it up again for each
  // piece would reverse them.
  XmlNode* before = current_ != nullptr ? current_->FirstChild() : nullptr;
  std::u16string_view rest = styleText;
  while (!rest.empty()) {
    std::size_t length = rest.size();
    if (length > kPiece) {
      // A piece ends after the last line break that fits, so no line is divided between two style
      // elements. If the last break among the first 150000 characters is at index 149990, the
      // piece has 149991 characters. Without any break it is cut at the full length.
      const std::size_t lineEnd = rest.substr(0, kPiece).rfind(u'\n');
      length = lineEnd == std::u16string_view::npos ? kPiece : lineEnd + 1;
    }
    const std::u16string_view piece = rest.substr(0, length);
    rest.remove_prefix(length);
    if (raw) {
      if (id) {
        raw_ += u"<style id=\""sv;
        rpAppendAttributeEscaped(raw_, *id);
        raw_ += u"\" type=\"text/css\">\r\n<!--\r\n"sv;
      } else {
        raw_ += u"<style type=\"text/css\">\r\n<!--\r\n"sv;
      }
      raw_ += piece;
      raw_ += u"-->\r\n</style>\r\n"sv;
      continue;
    }
    // An element without children gets no style element. The loop still runs through the text, and
    // the host is told of it afterwards.
    if (before == nullptr) continue;
    auto style = std::make_unique<XmlNode>(XmlNodeType::Element, u"style");
    if (id) style->SetAttribute(u"id", *id);
    style->SetAttribute(u"type", u"text/css");
    // The text stands in a comment: a "--" inside would end it early.
    std::u16string text(piece);
    ReplaceAll(text, u"--", u"- -");
    style->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Comment, u"", u"\r\n" + text));
    if (current_->InsertBefore(std::move(style), before) == nullptr) {
      ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
      status = kXhtmlFail;
    }
  }
  // The host gets the whole text in one call, not in pieces and without the changed hyphens.
  if (resourceCallback_) resourceCallback_(0, static_cast<std::intptr_t>(XhtmlResource::StyleText), styleText);
  return status;
}

std::int32_t RPXHTML10::BeginTable(bool borderShown, RPCellStyle* cell, std::int32_t borderWidth,
                                   std::int32_t cellSpacing, std::int32_t cellPadding, RPOptText width, RPOptText id) {
  return AddElement(u"table", true, [&](XmlNode& table) {
    // Has to come before ApplyCellStyle, which is where the mark is of use. BeginCell and
    // BeginHeaderCell do the same for a width in percent.
    if (width && cell != nullptr) cell->widthGivenAsAttribute = true;
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(table, *cell, std::nullopt, false);
      if (status < 0) return status;
    }
    if (id) table.SetAttribute(u"id", *id);
    if (cellSpacing != -1) table.SetAttribute(u"cellspacing", runtime::shNumberText(cellSpacing));
    if (cellPadding != -1) table.SetAttribute(u"cellpadding", runtime::shNumberText(cellPadding));
    // A width of -1 stands for none given: a shown border is then written without a number and a
    // hidden one not at all. A width of 0 gives "0" for a hidden border, but "border" for a shown
    // one, since "0" would hide it. Other widths are written as numbers.
    if (borderWidth == -1) {
      if (borderShown) table.SetAttribute(u"border", u"border");
    } else if (borderWidth != 0 || !borderShown) {
      table.SetAttribute(u"border", runtime::shNumberText(borderWidth));
    } else {
      table.SetAttribute(u"border", u"border");
    }
    if (width) table.SetAttribute(u"width", *width);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndTable() {
  return CloseElement();
}

namespace {

void SetSpans(XmlNode& cell, std::int32_t columnSpan, std::int32_t rowSpan, std::int32_t widthPercent) {
  // A span of one is what HTML assumes anyway, so it is left out, as are zero and negative values.
  // A width of 25 becomes "25%".
  if (columnSpan > 1) cell.SetAttribute(u"colspan", runtime::shNumberText(columnSpan));
  if (rowSpan > 1) cell.SetAttribute(u"rowspan", runtime::shNumberText(rowSpan));
  if (widthPercent > 0) cell.SetAttribute(u"width", runtime::shNumberText(widthPercent) + u"%");
}

}  // namespace

std::int32_t RPXHTML10::BeginCell(RPOptText attr, RPCellStyle* cell, std::int32_t columnSpan, std::int32_t rowSpan,
                                  std::int32_t widthPercent, bool noWrap) {
  return AddElement(u"td", true, [&](XmlNode& td) {
    if (noWrap) td.SetAttribute(u"nowrap", u"nowrap");
    if (widthPercent > 0 && cell != nullptr) cell->widthGivenAsAttribute = true;
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(td, *cell, std::nullopt, false);
      if (status < 0) return status;
      // Values other than 1 and 2 write no attribute, since browsers align the content of a td to
      // the left by themselves.
      if (cell->alignment == 1) td.SetAttribute(u"align", u"right");
      if (cell->alignment == 2) td.SetAttribute(u"align", u"center");
    }
    SetSpans(td, columnSpan, rowSpan, widthPercent);
    SetAttributeText(td, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndCell() {
  return CloseElement();
}

std::int32_t RPXHTML10::BeginHeaderCell(RPOptText attr, RPCellStyle* cell, std::int32_t columnSpan,
                                        std::int32_t rowSpan, std::int32_t widthPercent) {
  return AddElement(u"th", true, [&](XmlNode& th) {
    if (widthPercent > 0 && cell != nullptr) cell->widthGivenAsAttribute = true;
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(th, *cell, std::nullopt, false);
      if (status < 0) return status;
      // Browsers centre a th by default, the reverse of a td. Here the centred case (2) is the one
      // that needs no attribute, and left has to be written out.
      if (cell->alignment == 1) {
        th.SetAttribute(u"align", u"right");
      } else if (cell->alignment != 2) {
        th.SetAttribute(u"align", u"left");
      }
    }
    SetSpans(th, columnSpan, rowSpan, widthPercent);
    SetAttributeText(th, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndHeaderCell() {
  return CloseElement();
}

std::int32_t RPXHTML10::BeginRow(RPOptText attr, RPCellStyle* cell, RPOptText id) {
  return AddElement(u"tr", true, [&](XmlNode& tr) {
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(tr, *cell, std::nullopt, false);
      if (status < 0) return status;
    }
    if (id) tr.SetAttribute(u"id", *id);
    SetAttributeText(tr, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndRow() {
  return CloseElement();
}

std::int32_t RPXHTML10::BeginFieldSet(RPOptText className, RPOptText attr, RPCellStyle* cell, RPOptText id) {
  return AddElement(u"fieldset", true, [&](XmlNode& fieldset) {
    if (cell != nullptr) {
      // The class name is of use only together with a cell, because it reaches the element through
      // ApplyCellStyle. The same holds for the legend.
      const std::int32_t status = ApplyCellStyle(fieldset, *cell, className, false);
      if (status < 0) return status;
    }
    if (id) fieldset.SetAttribute(u"id", *id);
    SetAttributeText(fieldset, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndFieldSet() {
  return CloseElement();
}

std::int32_t RPXHTML10::BeginLegend(RPOptText className, RPOptText attr, RPCellStyle* cell, RPOptText id) {
  return AddElement(u"legend", true, [&](XmlNode& legend) {
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(legend, *cell, className, false);
      if (status < 0) return status;
    }
    if (id) legend.SetAttribute(u"id", *id);
    SetAttributeText(legend, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndLegend() {
  return CloseElement();
}

std::int32_t RPXHTML10::WriteComment(std::u16string_view text) {
  if (current_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  std::u16string body(text);
  // XML does not allow two hyphens in a row inside a comment, so a space is put between them:
  // "a--b" is written as "a- -b".
  ReplaceAll(body, u"--", u"- -");
  current_->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Comment, u"", std::move(body)));
  return kXhtmlOk;
}

std::int32_t RPXHTML10::WriteText(RPOptText text) {
  // An absent text is no error and adds nothing, even where no element is open. A text that is
  // given but empty does add a node.
  if (!text) return kXhtmlOk;
  if (current_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  current_->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(*text)));
  return kXhtmlOk;
}

std::int32_t RPXHTML10::WriteHtmlValue(RPOptText text, bool mark) {
  // Unlike in WriteText, an absent value counts as a failure here, though no message is shown for
  // it.
  if (!text) return kXhtmlFail;
  if (current_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  // The parser reads nothing from outside the text: no external entity or document type is fetched.
  runtime::XmlDocument value;
  runtime::XmlParseError error;
  std::unique_ptr<XmlNode> imported;
  // The value has to be a complete XML document with a single root element. "<b>x</b>" becomes a b
  // element, while "a <b>x</b>" or a lone "<br>" does not parse and is shown as the text it is,
  // tags included.
  if (value.Parse(*text, {}, &error) && value.DocumentElement() != nullptr) {
    // The parsed document ends with this method, so its element is copied into a node of its own
    // for the page.
    imported = runtime::XmlDocument::ImportNode(*value.DocumentElement(), true);
  }
  if (imported != nullptr) {
    current_->AppendChild(std::move(imported));
  } else {
    current_->AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(*text)));
  }
  // The mark goes on the element around the value, not on the imported one, and also when the
  // value ended up as plain text.
  if (mark) current_->SetAttribute(u"valueishtml", u"1");
  return kXhtmlOk;
}

bool RPXHTML10::WriteDetailStyle(const runtime::XmlDocument& child, const RPCellStyle& cell, bool detail) {
  // Puts a copy of the other page's root element into this one. The child document itself is not
  // changed and can be used again.
  const XmlNode* root = child.DocumentElement();
  std::unique_ptr<XmlNode> copy = root != nullptr ? runtime::XmlDocument::ImportNode(*root, true) : nullptr;
  if (copy == nullptr || current_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return false;
  }
  // The position is added to a style that is already there; an element without one is appended as
  // it stands.
  if (const runtime::XmlAttribute* style = copy->Attribute(u"style"); style != nullptr && !style->Value().empty()) {
    std::u16string value = style->Value();
    // The new declarations join straight on to the old ones, so the style has to end with a
    // semicolon: "position:absolute;" becomes "position:absolute; left:...; top:...;". In a
    // right-to-left cell the distance counts from the right edge.
    value += cell.rightToLeft ? u" right:"sv : u" left:"sv;
    value += FormatLength(cell.x);
    value += u"; top:"sv;
    value += FormatLength(cell.y);
    value += u';';
    copy->SetAttribute(u"style", value);
  }
  if (detail) copy->SetAttribute(u"__kfband", u"detail");
  current_->AppendChild(std::move(copy));
  return true;
}

// --- Form controls.

void RPXHTML10::ApplyButtonBackground(RPCellStyle& cell) const {
  // The colour is compared with the button face of the machine that writes the page. The change is
  // made in the caller's cell, so it has to come before the cell's style is applied.
  if (!cell.transparentBackground &&
      static_cast<std::uint32_t>(cell.backgroundColour) == platform::GetSysColor(platform::COLOR_BTNFACE)) {
    cell.backgroundColour = -1;  // the browser's own button face shows
  }
}

std::int32_t RPXHTML10::WriteInputButton(RPOptText name, RPOptText value, RPOptText attr, RPCellStyle& cell) {
  return AddElement(u"input", false, [&](XmlNode& input) {
    input.SetAttribute(u"type", u"button");
    input.SetAttribute(u"name", TextOf(name));
    input.SetAttribute(u"value", TextOf(value));
    ApplyButtonBackground(cell);
    // The control's name serves as its class name too. Most form controls here do the same when
    // they have a cell.
    const std::int32_t status = ApplyCellStyle(input, cell, name, true);
    if (status < 0) return status;
    if (!cell.enabled) input.SetAttribute(u"disabled", u"disabled");
    SetAttributeText(input, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::WriteCheckBox(RPOptText name, RPOptText value, bool checked, RPOptText attr1,
                                      std::optional<std::int32_t> tabIndex, bool readOnly, RPOptText attr2,
                                      RPCellStyle* cell, RPOptText className) {
  return WriteRadioButton(name, value, checked, attr1, tabIndex, readOnly, attr2, cell, className, std::nullopt,
                          u"checkbox");
}

std::int32_t RPXHTML10::WriteRadioButton(RPOptText name, RPOptText value, bool checked, RPOptText attr1,
                                         std::optional<std::int32_t> tabIndex, bool readOnly, RPOptText attr2,
                                         RPCellStyle* cell, RPOptText className, RPOptText readOnlyGroupName) {
  return WriteRadioButton(name, value, checked, attr1, tabIndex, readOnly, attr2, cell, className, readOnlyGroupName,
                          u"radio");
}

std::int32_t RPXHTML10::WriteRadioButton(RPOptText name, RPOptText value, bool checked, RPOptText attr1,
                                         std::optional<std::int32_t> tabIndex, bool readOnly, RPOptText attr2,
                                         RPCellStyle* cell, RPOptText className, RPOptText readOnlyGroupName,
                                         std::u16string_view type) {
  return AddElement(u"input", false, [&](XmlNode& input) {
    if (cell != nullptr) {
      // The flag tells ApplyCellStyle that the element is a check box or radio button. It is
      // cleared before the status is looked at, so a failure does not leave it set for the next
      // element.
      choiceInput_ = true;
      const std::int32_t status = ApplyCellStyle(input, *cell, className, true);
      choiceInput_ = false;
      if (status < 0) return status;
    }
    input.SetAttribute(u"type", type);
    input.SetAttribute(u"name", TextOf(name));
    if (checked) input.SetAttribute(u"checked", u"checked");
    input.SetAttribute(u"value", TextOf(value));
    if (tabIndex) input.SetAttribute(u"tabindex", runtime::shNumberText(*tabIndex));
    // A read-only choice keeps its state: its click does nothing.
    if (readOnly) {
      // The blocking handler takes the place of the whole first attribute text, so whatever the
      // caller put there is dropped for a read-only control. The second text is kept in both
      // cases, which makes it the place for attributes that must stay.
      input.SetAttribute(u"onclick", u"{return false;}");
    } else {
      SetAttributeText(input, attr1);
    }
    SetAttributeText(input, attr2);
    // A read-only radio button also names its group. WriteCheckBox passes no group name, so check
    // boxes do not get this attribute.
    if (readOnly && readOnlyGroupName) input.SetAttribute(u"KFReadOnlyRadioBtnName", *readOnlyGroupName);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::WriteHiddenInput(RPOptText name, RPOptText value, RPOptText attr, RPCellStyle* cell) {
  return AddElement(u"input", false, [&](XmlNode& input) {
    input.SetAttribute(u"type", u"hidden");
    input.SetAttribute(u"name", TextOf(name));
    input.SetAttribute(u"value", TextOf(value));
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(input, *cell, name, false);
      if (status < 0) return status;
    }
    SetAttributeText(input, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::WritePictureButton(RPOptText name, RPOptText picture, RPOptText alternative, RPOptText attr,
                                           RPCellStyle* cell) {
  // For Netscape the button is built from a div with a raised edge, a link and an image. The link
  // carries the caller's attributes and exists only for an enabled cell; a missing cell counts as
  // disabled and leaves just the picture.
  if (isNetscape_) {
    std::int32_t status = AddElement(u"div", true, [&](XmlNode& div) {
      div.SetAttribute(u"style", u"display:block;visibility:visible;border-width:3px;border-style:outset;");
      return kXhtmlOk;
    });
    if (status < 0) return status;
    const bool enabled = cell != nullptr && cell->enabled;
    if (enabled) {
      status = AddElement(u"a", true, [&](XmlNode& a) {
        a.SetAttribute(u"href", u"#");
        SetAttributeText(a, attr);
        return kXhtmlOk;
      });
      if (status < 0) return status;
    }
    status = AddElement(u"img", false, [&](XmlNode& img) {
      img.SetAttribute(u"name", TextOf(name));
      img.SetAttribute(u"src", TextOf(picture));
      if (alternative) img.SetAttribute(u"alt", *alternative);
      if (cell != nullptr) {
        img.SetAttribute(u"width", runtime::shNumberText(cell->width));
        img.SetAttribute(u"height", runtime::shNumberText(cell->height));
      }
      return kXhtmlOk;
    });
    if (status < 0) return status;
    // The link was opened under the same condition. Closing it without that test would close the
    // div instead and leave the last call closing the caller's element.
    if (enabled) {
      status = CloseElement();
      if (status < 0) return status;
    }
    return CloseElement();
  }
  // This form needs the cell for its border and its enabled state, so none at all is an error,
  // while the form above can do without.
  if (cell == nullptr) return kXhtmlPointer;
  return AddElement(u"input", false, [&](XmlNode& input) {
    input.SetAttribute(u"type", u"image");
    input.SetAttribute(u"name", TextOf(name));
    input.SetAttribute(u"src", TextOf(picture));
    if (alternative) input.SetAttribute(u"alt", *alternative);
    if (cell->borderKind == -1) cell->borderKind = 7;
    const std::int32_t status = ApplyCellStyle(input, *cell, name, true);
    if (status < 0) return status;
    if (!cell->enabled) {
      input.SetAttribute(u"disabled", u"disabled");
      input.SetAttribute(u"style", u"filter:gray");
    }
    SetAttributeText(input, attr);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::WritePasswordInput(RPOptText name, std::int32_t size, std::int32_t maxLength, RPOptText value,
                                           RPOptText attr1, RPCellStyle* cell, RPOptText attr2) {
  return WriteTextInput(name, size, maxLength, value, attr1, cell, attr2, u"password");
}

std::int32_t RPXHTML10::WriteTextInput(RPOptText name, std::int32_t size, std::int32_t maxLength, RPOptText value,
                                       RPOptText attr1, RPCellStyle* cell, RPOptText attr2) {
  return WriteTextInput(name, size, maxLength, value, attr1, cell, attr2, u"text");
}

std::int32_t RPXHTML10::WriteTextInput(RPOptText name, std::int32_t size, std::int32_t maxLength, RPOptText value,
                                       RPOptText attr1, RPCellStyle* cell, RPOptText attr2, std::u16string_view type) {
  return AddElement(u"input", false, [&](XmlNode& input) {
    input.SetAttribute(u"type", type);
    input.SetAttribute(u"name", TextOf(name));
    // Zero and negative values mean no limit was given, and the browser's own size and length
    // apply.
    if (size > 0) input.SetAttribute(u"size", runtime::shNumberText(size));
    if (maxLength > 0) input.SetAttribute(u"maxlength", runtime::shNumberText(maxLength));
    if (value) input.SetAttribute(u"value", *value);
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(input, *cell, name, true);
      if (status < 0) return status;
    }
    SetAttributeText(input, attr1);
    SetAttributeText(input, attr2);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::WriteResetButton(RPOptText name, RPOptText value, RPCellStyle* cell) {
  return WriteFormButton(name, value, cell, u"reset");
}

std::int32_t RPXHTML10::WriteSubmitButton(RPOptText name, RPOptText value, RPCellStyle* cell) {
  return WriteFormButton(name, value, cell, u"submit");
}

std::int32_t RPXHTML10::WriteFormButton(RPOptText name, RPOptText value, RPCellStyle* cell, std::u16string_view type) {
  return AddElement(u"input", false, [&](XmlNode& input) {
    input.SetAttribute(u"type", type);
    input.SetAttribute(u"name", TextOf(name));
    input.SetAttribute(u"value", TextOf(value));
    return cell != nullptr ? ApplyCellStyle(input, *cell, name, true) : kXhtmlOk;
  });
}

std::int32_t RPXHTML10::BeginOption(RPOptText value, bool selected, bool notInList) {
  return AddElement(u"option", true, [&](XmlNode& option) {
    // Without a value attribute the browser submits the option's text. The text itself is written
    // between this call and EndOption.
    if (value) option.SetAttribute(u"value", *value);
    if (selected) option.SetAttribute(u"selected", u"selected");
    if (notInList) option.SetAttribute(u"notinoption", u"true");
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndOption() {
  return CloseElement();
}

std::int32_t RPXHTML10::BeginSelect(RPOptText name, RPOptText attr1, RPCellStyle* cell, RPOptText attr2) {
  return AddElement(u"select", true, [&](XmlNode& select) {
    select.SetAttribute(u"name", TextOf(name));
    if (cell != nullptr) {
      const std::int32_t status = ApplyCellStyle(select, *cell, name, true);
      if (status < 0) return status;
    }
    SetAttributeText(select, attr1);
    SetAttributeText(select, attr2);
    if (cell != nullptr && !cell->enabled) select.SetAttribute(u"disabled", u"disabled");
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndSelect() {
  return CloseElement();
}

std::int32_t RPXHTML10::BeginTextArea(RPOptText name, std::int32_t rows, std::int32_t columns, bool softWrap,
                                      RPOptText attr1, RPCellStyle* cell, RPOptText attr2) {
  return AddElement(u"textarea", true, [&](XmlNode& area) {
    area.SetAttribute(u"name", TextOf(name));
    if (rows != -1) area.SetAttribute(u"rows", runtime::shNumberText(rows));
    if (columns != -1) area.SetAttribute(u"cols", runtime::shNumberText(columns));
    area.SetAttribute(u"wrap", softWrap ? u"soft" : u"off");
    if (cell != nullptr) {
      if (cell->overflowKind == 6) cell->overflowKind = 3;
      // A border of kind 5 on the system's window colour is left to the browser: the background is
      // cleared, as ApplyButtonBackground does for buttons, and in Internet Explorer a named
      // border width replaces the number. These changes are made in the caller's cell and have to
      // precede ApplyCellStyle.
      if (cell->borderKind == 5 && !cell->transparentBackground &&
          static_cast<std::uint32_t>(cell->backgroundColour) == platform::GetSysColor(platform::COLOR_WINDOW)) {
        cell->backgroundColour = -1;
        if (isInternetExplorer_) {
          cell->borderWidth = -1;
          cell->namedBorderWidth = 3;
        }
      }
      const std::int32_t status = ApplyCellStyle(area, *cell, name, true);
      if (status < 0) return status;
    }
    SetAttributeText(area, attr1);
    SetAttributeText(area, attr2);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::EndTextArea() {
  return CloseElement();
}

std::int32_t RPXHTML10::WriteButton(RPOptText className, RPOptText picture, RPOptText text, RPOptText attr,
                                    RPCellStyle& cell) {
  std::int32_t status = AddElement(u"button", true, [&](XmlNode& button) {
    button.SetAttribute(u"type", u"button");
    button.SetAttribute(u"value", TextOf(text));
    ApplyButtonBackground(cell);
    const std::int32_t applied = ApplyCellStyle(button, cell, className, true);
    if (applied < 0) return applied;
    if (!cell.enabled) button.SetAttribute(u"disabled", u"disabled");
    SetAttributeText(button, attr);
    return kXhtmlOk;
  });
  if (status < 0) return status;
  // The content has a look of its own: no background, the default cursor, a little inside the button's edge.
  RPCellStyle content = cell;
  content.uniqueNumber = runtime::shUniqueNumber();
  // The content needs a class apart from the button's, or both would share one rule: "c_ok"
  // becomes "c_ok_1".
  if ((cell.classNameSet || cell.noCssRule) && !cell.className.empty()) content.className += u"_1";
  // Five pixels are converted to thousandths of an inch, the measure used for the cell's size
  // here; at 96 pixels to the inch that is about 52. A width of 300 shrinks to about 248, one of
  // 40 to 0 and not below, and -1 stays as the mark of no size.
  const std::int32_t inset = rpUnitsToThousandthsInchY(instance_, rpPixelsToUnitsY(instance_, 5));
  if (content.width != -1) content.width = std::max(0, content.width - inset);
  if (content.height != -1) content.height = std::max(0, content.height - inset);
  content.cursorKind = 4;
  content.transparentBackground = true;
  // Picture and text may both be given; the picture then comes first. Both are styled from the
  // same content cell.
  if (picture) {
    status = WriteImage(std::nullopt, picture, std::nullopt, -1, -1, std::nullopt, &content);
    if (status < 0) return status;
  }
  if (text) {
    status = BeginDiv(std::nullopt, std::nullopt, &content, std::nullopt, std::nullopt);
    if (status < 0) return status;
    WriteText(text);
    status = EndDiv();
    if (status < 0) return status;
  }
  return CloseElement();
}

// --- Raw markup.

void RPXHTML10::WriteRawLine(std::u16string_view text) {
  // The line break goes before the text, not after it, so text added next continues on the same
  // line.
  raw_ += u"\r\n"sv;
  raw_ += text;
}

void RPXHTML10::WriteCalendarFrame(std::u16string& destination) {
  // Goes to the caller's destination and not to raw_. The frame starts hidden, hides again when it
  // loses the focus, and loads no page of its own. For an object named "dw" its id is
  // "dw_calFrame", by which a script can find it.
  destination +=
      u"<iframe src=\"javascript:false;\" "
      u"style=\"display:none;position:absolute;width:172px;height:182px;z-index:32767;\" id=\""sv;
  rpAppendAttributeEscaped(destination, objectName_);
  destination +=
      u"_calFrame\" marginheight=\"0\" marginwidth=\"0\" noresize=\"noresize\" frameborder=\"0\" scrolling=\"no\" "
      u"onblur=\"{this.style.display='none';}\"></iframe>\r\n"sv;
}

void RPXHTML10::WriteFormStartTag(RPOptText name, RPOptText method, RPOptText action) {
  // The counterpart of BeginForm for raw markup. All three attributes are written here, with empty
  // values for those that are absent.
  raw_ += u"<form name=\""sv;
  if (name) rpAppendAttributeEscaped(raw_, *name);
  raw_ += u"\" method=\""sv;
  if (method) rpAppendAttributeEscaped(raw_, *method);
  raw_ += u"\" action=\""sv;
  if (action) rpAppendAttributeEscaped(raw_, *action);
  raw_ += u"\">\r\n"sv;
}

void RPXHTML10::WriteFormEndTag() {
  raw_ += u"</form>\r\n"sv;
}

void RPXHTML10::WriteHiddenField(RPOptText name, RPOptText value) {
  raw_ += u"<input type=\"hidden\" name=\""sv;
  if (name) rpAppendAttributeEscaped(raw_, *name);
  raw_ += u"\" value=\""sv;
  if (value) rpAppendAttributeEscaped(raw_, *value);
  raw_ += u"\" />\r\n"sv;
}

void RPXHTML10::WriteScriptStartTag(std::u16string_view type, RPOptText address, RPOptText id) {
  raw_ += u"<script "sv;
  if (id) {
    raw_ += u"id=\""sv;
    rpAppendAttributeEscaped(raw_, *id);
    raw_ += u"\" "sv;
  }
  raw_ += u"type=\""sv;
  rpAppendAttributeEscaped(raw_, type);
  raw_ += u'"';
  // As in BeginScript, an empty address gives no src attribute, since the script's own text would
  // then be ignored. The host hears of a real address only.
  if (address && !address->empty()) {
    raw_ += u" src=\""sv;
    rpAppendAttributeEscaped(raw_, *address);
    raw_ += u'"';
    if (resourceCallback_) {
      resourceCallback_(0, static_cast<std::intptr_t>(XhtmlResource::ScriptAddress), *address);
    }
  }
  raw_ += u">\r\n"sv;
}

std::int32_t RPXHTML10::WriteScriptEndTag(const std::u16string* script, RPOptText fileName, bool publish) {
  std::int32_t status = kXhtmlOk;
  // Without a script only the end tag is written. With a file name the text stays out of the page,
  // and if it is not to be published nothing is done with it: the page then relies on the file
  // being there already.
  if (script != nullptr) {
    if (!fileName) {
      raw_ += *script;
      if (resourceCallback_) resourceCallback_(0, static_cast<std::intptr_t>(XhtmlResource::ScriptText), *script);
      raw_ += u"\r\n"sv;
    } else if (publish) {
      status = PublishScriptFile(*script, *fileName);
      if (status < 0) ReportError(runtime::string_id::kErrorPublishingJavaScriptFile);
    }
  }
  raw_ += u"</script>\r\n"sv;
  return status;
}

std::int32_t RPXHTML10::PublishScriptFile(std::u16string_view script, std::u16string_view fileName) {
  // Fails without a message, as both callers report the failure themselves.
  if (fileName.empty()) return kXhtmlFail;
  // A script text begins with the end of the comment that opens its CDATA section in the page; a file of its own
  // has no such comment, and would not read with its end.
  std::size_t lead = 0;
  while (lead < script.size() && script[lead] == u' ') ++lead;
  if (script.substr(lead, 2) == u"*/") {
    lead += 2;
    if (script.substr(lead, 1) == u"\r") ++lead;
    if (script.substr(lead, 1) == u"\n") ++lead;
    script.remove_prefix(lead);
  }
  return runtime::WriteFileAtomically(runtime::Utf16ToUtf8(fileName), runtime::Utf16ToUtf8(script)) ? kXhtmlOk
                                                                                                    : kXhtmlFail;
}

// --- Template sections.

void RPXHTML10::ExpandTemplateSection(std::u16string_view templateText, std::u16string_view section,
                                      RPHTMLTemplateArgs& arguments, std::u16string* destination) {
  if (templateText.empty()) return;  // no template: every section is empty
  runtime::TemplateExpander& expander = expander_;
  std::u16string& out = destination != nullptr ? *destination : raw_;
  // The section goes to the caller's destination, or to raw_ when there is none. What follows is
  // an extra for the transform sections and does not change that output.
  if (!expander.ExpandSection(templateText, section, out, arguments)) return;  // no such section
  constexpr std::u16string_view kTransforms[] = {u"TransformInlineMozilla", u"TransformMozilla", u"TransformMSXML25",
                                                 u"TransformMSXML40", u"TransformInlineMSXML40"};
  const bool transform = std::any_of(std::begin(kTransforms), std::end(kTransforms),
                                     [&](std::u16string_view name) { return runtime::shEqualsKeyword(name, section); });
  if (resourceCallback_ && transform) {
    // The host shows the page itself: the transform runs from a timer, as one script text.
    std::u16string scratch;
    // Expanded a second time into a string of its own, because the output may already hold earlier
    // text that the changes below must not touch. The arguments are thus asked for twice.
    expander.ExpandSection(templateText, section, scratch, arguments);
    const auto div = scratch.find(u"<div");
    if (div != std::u16string::npos) {
      // Removes the first div together with its end tag, whose six characters account for the "+
      // 6". If the end tag is missing, everything from the div onward goes.
      const auto close = scratch.find(u"</div>", div);
      scratch.erase(div, close == std::u16string::npos ? std::u16string::npos : close + 6 - div);
    }
    ReplaceAll(scratch, u"<script language=\"JavaScript\">", u"");
    ReplaceAll(scratch, u"</script>", u"");
    // The script ends up inside a quoted string, which cannot run over several lines. With the
    // breaks gone, a line comment in the template would swallow the rest of the script, and
    // statements have to end in semicolons.
    ReplaceAll(scratch, u"\r", u"");
    ReplaceAll(scratch, u"\n", u"");
    // The string around the script is in double quotes, so those inside become single ones.
    ReplaceAll(scratch, u"\"", u"'");
    // Adds to what is there, so several transform sections each get a timer of their own in the
    // order they were expanded. The mask is shown before the script runs and hidden after it.
    deferredScript_ += u"window.setTimeout(\"KF_ShowMask();"sv;
    deferredScript_ += scratch;
    deferredScript_ += u";KF_HideMask();\", 200);"sv;
  }
}

void RPXHTML10::ExpandTemplate(RPHTMLTemplateArgs& arguments, std::u16string_view text, std::u16string* destination) {
  // Expands a whole text and not a section of it, with the same choice of output as
  // ExpandTemplateSection and the same expander.
  expander_.ExpandText(text, destination != nullptr ? *destination : raw_, arguments);
}

// --- Escapers.

void RPXHTML10::AppendUrlEscaped(std::u16string& buffer, std::u16string_view text) {
  rpAppendUrlEscaped(buffer, text);
}

void RPXHTML10::AppendScriptEscaped(std::u16string& buffer, std::u16string_view text) {
  rpAppendScriptEscaped(buffer, text);
}

}  // namespace rp
