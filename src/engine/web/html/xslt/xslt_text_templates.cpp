// The templates of boxes that show a value (text or markup) and of boxes that hold links: one data element per
// object and row, and one template, made from the first detail row, that reproduces the box for any row.

#include "engine/core/instance.h"
#include "engine/web/html/xslt/xslt_builder.h"
#include "engine/web/html/xslt/xslt_text.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

using namespace xslt;
}  // namespace

// Works in three steps: find the name that the box's rows share, write this row's content into a
// data element of that name, then build the template unless this is a later line of a row-numbered
// box. With `isMarkup` the content is kept as nodes, otherwise as text.
std::int32_t RPXSLTBuilder::TextTemplate(XmlNode& element, bool isMarkup) {
  // Remembers which attribute gave the key, because the row suffix must later go back onto that
  // same attribute.
  enum class Named { Id, Class, Name } named = Named::Name;
  std::u16string key;
  if (element.Name() == u"div" || element.Name() == u"span") {
    key = AttrText(element, u"id");
    named = Named::Id;
    if (key.empty()) {
      key = AttrText(element, u"class");
      named = Named::Class;
    }
  } else {
    key = AttrText(element, u"name");
  }
  bool detailBox = false;
  if (AttrText(element, u"__kfband") == u"detail") {
    element.RemoveAttribute(u"__kfband");
    detailBox = true;
  }
  std::u16string prefix;
  bool firstLine = false;
  bool rowNumbered = false;
  // Outside these conditions the key is not split, so a number at its end stays part of the name
  // and the box gets a template of its own.
  if (inDetailTemplate_ && !groupTrailerSeen_ && instance_.presentationStyle != PresentationStyle::Label) {
    rowNumbered = SplitAcrossName(key, prefix, firstLine);
  }
  std::u16string name;
  // Outside the tree style the number must also belong to the current detail. With `detailRowNo_`
  // 4 and two rows across, 4 and 5 are accepted, while a box numbered 6 falls through and keeps
  // its whole key.
  if (treeStyle_ && rowNumbered) {
    name = ClassNameFor(prefix);
  } else if (!treeStyle_ && rowNumbered && suffixNo_ >= detailRowNo_ && suffixNo_ < detailRowNo_ + RowsAcross()) {
    name = prefix;
  } else {
    name = key;
    // Clearing the flag also makes the `firstLine` answer irrelevant, so a box that keeps its
    // whole key does get a template.
    rowNumbered = false;
  }
  // A box that gives no usable name cannot be matched: it stays a static element of the page.
  if (!runtime::XmlDocument::IsValidName(name)) return 1;

  XmlNode* cell = dataCursor_->AppendChild(NewElement(name));
  if (named != Named::Name && genArgs_.xmlPagingMethod == XmlPaging::ClientSide && RowsAcross() > 1) {
    cell->SetAttribute(u"gob", u"text");
  }
  // Of the row-numbered boxes only the first line makes a template; the later lines add data for
  // it to match.
  const bool makeTemplate = !(rowNumbered && !firstLine);
  std::unique_ptr<XmlNode> templ;
  XmlNode* copy = nullptr;
  if (makeTemplate) {
    templ = NewElement(u"xsl:template");
    templ->SetAttribute(u"match", name);
    std::unique_ptr<XmlNode> made = Import(element, false);
    if (rowNumbered) {
      const std::int32_t offset = suffixNo_ - detailRowNo_;
      // The parameter is added before the copy is appended, as xsl:param has to lead the template.
      if (!treeStyle_ || detailBox) AppendPageRowParam(*templ);
      const std::u16string suffix = RowSuffix(offset, treeStyle_ && !detailBox);
      switch (named) {
        case Named::Name:
          SetLive(*made, u"name", prefix + suffix);
          if (treeStyle_ && !detailBox) made->SetAttribute(u"class", prefix);
          break;
        case Named::Id:
          SetLive(*made, u"id", prefix + suffix);
          break;
        case Named::Class:
          SetLive(*made, u"class", prefix + suffix);
          break;
      }
    }
    EscapeBraces(*made, false);
    copy = templ->AppendChild(std::move(made));
  }
  const XmlNode* first = element.FirstChild();
  if (first != nullptr && !isMarkup && first->Type() == XmlNodeType::Text && element.Children().size() == 1) {
    // The box's one text is the row's value: the spent page gives it up to the data rather than a copy.
    cell->AppendChild(element.RemoveChild(first));
  } else if (first != nullptr) {
    // The copy goes below the top node only for markup; otherwise just the node itself is taken
    // over.
    if (std::unique_ptr<XmlNode> value = Import(*first, isMarkup)) cell->AppendChild(std::move(value));
  }
  // A markup value is all that the box holds, not its first node alone.
  for (std::size_t i = 1; isMarkup && i < element.Children().size(); ++i) {
    if (std::unique_ptr<XmlNode> value = Import(*element.Children()[i], true)) cell->AppendChild(std::move(value));
  }
  if (!makeTemplate) return kXsltOk;
  if (isMarkup) {
    // copy-of keeps the elements inside the value, where value-of would flatten them to their
    // text.
    AppendElement(*copy, u"xsl:copy-of")->SetAttribute(u"select", u"node()");
  } else {
    AppendElement(*copy, u"xsl:value-of")->SetAttribute(u"select", u"text()");
    const auto& children = element.Children();
    // Child 0 was the value and now comes from the data, so the copy of static content starts at
    // 1. If the single text was moved into the data above, the list is empty by now and the loop
    // adds nothing, though `first` still points to the node, which the data element owns.
    for (std::size_t i = 1; i < children.size() && first != nullptr; ++i) {
      std::unique_ptr<XmlNode> following = Import(*children[i], true);
      if (following == nullptr) continue;
      EscapeBraces(*following, true);
      copy->AppendChild(std::move(following));
    }
  }
  xslCursor_->AppendChild(std::move(templ));
  return kXsltOk;
}

// Rebuilds the box child by child. A link with a valid name puts its text into the data, and where
// that text also occurs as a parameter value in the address, the address is rebuilt from the data
// too.
std::int32_t RPXSLTBuilder::LinkTemplate(const XmlNode& element) {
  std::unique_ptr<XmlNode> templ = NewElement(u"xsl:template");
  std::unique_ptr<XmlNode> box = Import(element, false);
  EscapeBraces(*box, false);
  XmlNode* current = templ->AppendChild(std::move(box));
  bool matched = false;
  for (const auto& child : element.Children()) {
    std::unique_ptr<XmlNode> copy = Import(*child, false);
    if (copy == nullptr) continue;
    if (child->Type() != XmlNodeType::Element) {
      current->AppendChild(std::move(copy));
      continue;
    }
    const runtime::XmlAttribute* hrefAttribute = child->Attribute(u"href");
    if (hrefAttribute == nullptr) {
      EscapeBraces(*copy, false);
      current->AppendChild(std::move(copy));
      continue;
    }
    const std::u16string href = hrefAttribute->Value();
    const std::u16string name = AttrText(*child, u"name");
    // Stays unset when the link gave no data, which differs from a link whose text is there but
    // empty.
    std::optional<std::u16string> text;
    if (!name.empty() && runtime::XmlDocument::IsValidName(name)) {
      XmlNode* data = dataCursor_->AppendChild(NewElement(name));
      templ->SetAttribute(u"match", name);
      matched = true;
      if (const XmlNode* first = child->FirstChild()) {
        if (std::unique_ptr<XmlNode> value = Import(*first, false)) {
          // The text is read before the node moves into the data, because `value` is empty after
          // the move.
          text = value->Type() == XmlNodeType::Element ? value->TextContent() : value->Value();
          data->AppendChild(std::move(value));
        }
      }
    }
    std::size_t at = std::u16string::npos;
    if (text) {
      // Searching with the equals sign in front ties the match to the start of a parameter value.
      // A hit at position 0 would have no address before it and counts as no match, so the link
      // keeps its fixed address.
      at = href.find(u"=" + *text);
      if (at == 0 || at == std::u16string::npos) {
        at = std::u16string::npos;
      } else {
        // The fixed address comes off because the xsl:attribute added below writes it anew.
        copy->RemoveAttribute(u"href");
      }
    }
    EscapeBraces(*copy, false);
    XmlNode* link = current->AppendChild(std::move(copy));
    if (at != std::u16string::npos) {
      XmlNode* attribute = AppendElement(*link, u"xsl:attribute");
      attribute->SetAttribute(u"name", u"href");
      // For the address "p?id=12&x=1" and the text "12", `at` is 4: the fixed front is "p?id=",
      // the value comes from the data, and `rest` is 4 + 2 + 1 = 7, which leaves "&x=1" as the
      // fixed end.
      AppendText(*attribute, std::u16string_view(href).substr(0, at + 1));
      AppendElement(*attribute, u"xsl:value-of")->SetAttribute(u"select", u"text()");
      const std::size_t rest = at + text->size() + 1;
      if (rest < href.size()) AppendText(*attribute, std::u16string_view(href).substr(rest));
    }
    // Comes after the address, since an attribute cannot be added once the link has content. The
    // shallow copy left the link's text out, so this puts it back from the data.
    AppendElement(*link, u"xsl:value-of")->SetAttribute(u"select", u"text()");
  }
  // A box whose links give no name cannot be matched: it stays a static element of the page.
  if (!matched) return 1;
  xslCursor_->AppendChild(std::move(templ));
  return kXsltOk;
}

}  // namespace rp
