// The page elements that the general walk cannot turn into templates by itself: the foreground layer, which moves
// into the foreground fragment, and the expand and collapse icons, row images, group boxes, scripts and buttons of
// the tree styles. A handler answers kXsltFail to refuse an element; the walk then copies or places it itself.

#include "engine/web/html/xslt/xslt_builder.h"
#include "engine/web/html/xslt/xslt_text.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

using namespace xslt;
// The row number of a text as decimal digits, so that it can stand in an XPath test.
std::u16string RowNumberText(std::u16string_view text) {
  // Reads at most ten leading digits: "12ab" gives "12", and a text that starts with anything else
  // gives "0", so the test built from it is always a complete comparison.
  std::size_t end = 0;
  while (end < text.size() && end < 10 && text[end] >= u'0' && text[end] <= u'9') ++end;
  return end == 0 ? std::u16string(u"0") : std::u16string(text.substr(0, end));
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

// Puts the node's attributes on the foreground root itself and its children below that root, so
// the node's own element does not appear as a further level. The work is done on copies, and the
// page keeps the original.
std::int32_t RPXSLTBuilder::MoveForeground(const XmlNode& node) {
  std::unique_ptr<XmlNode> copy = Import(node, true);
  if (copy == nullptr) return kXsltFail;
  ResolveRowOffsets(*copy);
  for (const auto& attribute : copy->Attributes()) foregroundRoot_->SetAttribute(attribute.Name(), attribute.Value());
  for (const auto& child : copy->Children()) {
    std::unique_ptr<XmlNode> part = Import(*child, true);
    if (part == nullptr) continue;
    ResolveRowOffsets(*part);
    foregroundRoot_->AppendChild(std::move(part));
  }
  return kXsltOk;
}

// The icon's id decides both which named template the row calls and where the icon's copy is
// stored. The copy is made only while the first row is also the last one reached; the call is
// added independently of that.
std::int32_t RPXSLTBuilder::TreeToggleTemplate(XmlNode& element) {
  const std::u16string id = AttrText(element, u"id");
  std::u16string prefix;
  bool firstLine = false;
  // An icon whose id does not split names no template to call: the walk copies it as it stands.
  if (id.empty() || !SplitAcrossName(id, prefix, firstLine)) return kXsltFail;
  // Reads the prefix from its end: a run of digits, then a run of letters, of which at most four
  // are kept. The prefix "img_minus3" gives the kind "minu" and the template name "minu3"; a
  // prefix without letters before its digits gives no kind and is refused.
  std::size_t digits = prefix.size();
  while (digits > 0 && IsDigit(prefix[digits - 1])) --digits;
  std::size_t letters = digits;
  while (letters > 0 && IsLetter(prefix[letters - 1])) --letters;
  const std::u16string kind = prefix.substr(letters, std::min<std::size_t>(4, digits - letters));
  const std::u16string templateName = kind + prefix.substr(digits);
  if (kind.empty()) return kXsltFail;

  XmlNode* box = xslCursor_;
  XmlNode* bandTemplate = box->Parent();
  if (lastRow_ == firstRow_ && bandTemplate != nullptr && bandTemplate->Parent() != nullptr) {
    XmlNode* target = nullptr;
    if (kind == u"plus" || kind == u"minu") {
      // The plus and minus icons get a named template of their own, placed before the band's
      // template. If it is already there, `target` stays null and no second copy is added.
      if (FindTopTemplate(templateName) == nullptr) {
        auto named = NewElement(u"xsl:template");
        named->SetAttribute(u"name", templateName);
        target = bandTemplate->Parent()->InsertBefore(std::move(named), bandTemplate);
      }
    } else {
      // Other kinds go into a template that already precedes the band's: "clps" into the one two
      // places before, the rest into the one directly before. A missing sibling leaves `target`
      // null, and the copy is skipped.
      XmlNode* previous = bandTemplate->PreviousSibling();
      target = kind == u"clps" && previous != nullptr ? previous->PreviousSibling() : previous;
    }
    if (target != nullptr) {
      std::unique_ptr<XmlNode> copy = Import(element, false);
      // The braces make XSLT insert the `row` attribute of the current data element, so one stored
      // icon gets a different id in each row.
      SetLive(*copy, u"id", prefix + u"_{@row}");
      EscapeBraces(*copy, false);
      target->AppendChild(std::move(copy));
    }
  }
  // While the flag is set, further icons add no second call.
  if (!toggleCallMade_) {
    AppendElement(*xslCursor_, u"xsl:call-template")->SetAttribute(u"name", templateName);
    toggleCallMade_ = true;
  }
  return kXsltOk;
}

// `copy` is set only when the image is placed. A refused image and one of a later row leave it as
// the caller passed it, so the result code alone does not tell whether there is a copy.
std::int32_t RPXSLTBuilder::TreeRowImage(XmlNode& element, XmlNode*& copy) {
  const std::u16string cls = AttrText(element, u"class");
  std::u16string prefix;
  bool firstLine = false;
  if (cls.empty() || !SplitAcrossName(cls, prefix, firstLine)) return kXsltFail;
  if (!firstLine) return kXsltOk;  // the image of a later row: dropped
  prefixMap_.insert(prefix);
  std::unique_ptr<XmlNode> made = Import(element, false);
  made->SetAttribute(u"class", prefix);
  EscapeBraces(*made, false);
  copy = xslCursor_->AppendChild(std::move(made));
  return kXsltOk;
}

std::int32_t RPXSLTBuilder::TreeFieldset(XmlNode& element) {
  const std::u16string cls = AttrText(element, u"class");
  std::u16string prefix;
  bool firstLine = false;
  if (cls.empty() || !SplitAcrossName(cls, prefix, firstLine)) return kXsltFail;
  if (!firstLine) return kXsltOk;
  prefixMap_.insert(prefix);
  // The copy must be made before the first child is taken off the page element below, or it would
  // lack that child.
  std::unique_ptr<XmlNode> copy = Import(element, true);
  copy->SetAttribute(u"class", prefix);
  EscapeBraces(*copy, true);
  if (element.FirstChild() != nullptr) element.RemoveChild(element.FirstChild());
  if (XmlNode* first = copy->FirstChild(); first != nullptr && first->Type() == XmlNodeType::Element) {
    const std::u16string inner = AttrText(*first, u"class");
    // Cuts the row number off the inner class as well: "title_3" becomes "title", and a class
    // without an underscore stays as it is.
    const auto underscore = inner.rfind(u'_');
    if (underscore != std::u16string::npos) first->SetAttribute(u"class", inner.substr(0, underscore));
  }
  xslCursor_->AppendChild(std::move(copy));
  return kXsltOk;
}

// A detail script goes into the template named "detail", under a test that lets it through for its
// own page row only: row text "5" gives the test "$pagerow=5".
std::int32_t RPXSLTBuilder::TreeDetailScript(XmlNode& element) {
  if (AttrText(element, u"__kfband") != u"detail") return kXsltFail;
  XmlNode* templ = FindTopTemplate(u"detail");
  // Answers success although nothing is written: with no detail template to hold it the script is
  // left out, whereas kXsltFail would have the walk place it.
  if (templ == nullptr || templ->LastChild() == nullptr) return kXsltOk;
  XmlNode* test = AppendElement(*templ->LastChild(), u"xsl:if");
  test->SetAttribute(u"test", u"$pagerow=" + RowNumberText(rowText_));
  std::unique_ptr<XmlNode> copy = Import(element, true);
  copy->RemoveAttribute(u"__kfband");
  EscapeBraces(*copy, true);
  test->AppendChild(std::move(copy));
  return kXsltOk;
}

// The button's `name` is the data element to match, while its id, or else its class, is the text
// that is split into prefix and row number.
std::int32_t RPXSLTBuilder::TreeDetailButton(XmlNode& element) {
  const std::u16string name = AttrText(element, u"name");
  // A button without a name has no data to match: the walk places it as it stands.
  if (AttrText(element, u"__kfband") != u"detail" || !runtime::XmlDocument::IsValidName(name)) return kXsltFail;
  element.RemoveAttribute(u"__kfband");
  std::u16string value = AttrText(element, u"id");
  const bool byId = !value.empty();
  if (!byId) value = AttrText(element, u"class");
  std::u16string prefix;
  bool firstLine = false;
  const bool split = !value.empty() && SplitAcrossName(value, prefix, firstLine);
  const bool known = split && !firstLine && FindTopTemplate(prefix) != nullptr;
  std::unique_ptr<XmlNode> templ;
  if (!known) {
    templ = NewElement(u"xsl:template");
    std::unique_ptr<XmlNode> copy = Import(element, false);
    if (split) {
      AppendPageRowParam(*templ);
      // The name is set to the same row-dependent text as the id or class, so the two agree in the
      // rows the template produces.
      SetLive(*copy, byId ? u"id" : u"class", prefix + pageRowSuffix_);
      SetLive(*copy, u"name", prefix + pageRowSuffix_);
    }
    EscapeBraces(*copy, false);
    templ->AppendChild(std::move(copy));
  }
  // This element stays empty: it is there to be matched, and the button's attributes come from the
  // template's copy.
  dataCursor_->AppendChild(NewElement(name));
  if (templ != nullptr) {
    templ->SetAttribute(u"match", name);
    xslCursor_->AppendChild(std::move(templ));
  }
  return kXsltOk;
}

}  // namespace rp
