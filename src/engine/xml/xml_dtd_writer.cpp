/*
 * Turns an XML template into DTD text. Build starts ProcessElement at the template's root; it
 * walks down, queues a declaration for each element that has element children, and passes the
 * others to AddLeafItem or, for a nested report, to NestedText, which runs a whole DTD export of
 * its own. Build then writes the queue in order, followed by the entries of leaves_. A failed
 * nested run is remembered in failure_, which Build returns at the end.
 */
#include <string>

#include "engine/core/instance.h"
#include "engine/data/nested_report.h"
#include "engine/xml/xml_gen_args.h"
#include "engine/xml/xml_names.h"
#include "engine/xml/xml_renderer.h"
#include "engine/xml/xml_schema_writer.h"

namespace rp {

// One template element with element children, waiting to be declared.
struct RPXMLDTD::Declaration {
  struct Child {
    std::u16string name;
    bool repeated = false;  // written with "*"
  };
  std::u16string name;
  bool mixed = false;
  int bandPosition = 0;  // 1-based position of the last child with a band marker; 0 none
  std::vector<Child> children;
  std::vector<std::u16string> attributes;    // CDATA #REQUIRED each
  std::optional<std::u16string> nestedText;  // a nested report's whole DTD, standing for the element
};

namespace {

const char16_t* const kLineEnd = u"\r\n";

// groupAt is the 1-based child before which a bracket opens, and the caller must close it.
// Children a, b and c with groupAt 2 give "a, (b, c". A groupAt of 0 matches no child.
void WriteChildren(std::u16string& text, const std::vector<RPXMLDTD::Declaration::Child>& children,
                   std::u16string_view separator, bool indicators, int groupAt) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (i > 0) text += separator;
    if (static_cast<int>(i) + 1 == groupAt) text += u"(";
    text += children[i].name;
    if (indicators && children[i].repeated) text += u"*";
  }
}

void WriteAttlist(std::u16string& text, std::u16string_view name, const std::vector<std::u16string>& attributes) {
  if (attributes.empty()) return;
  text.append(u"<!ATTLIST ").append(name).append(kLineEnd);
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    if (i > 0) text += kLineEnd;
    text.append(u"\t").append(attributes[i]).append(u" CDATA #REQUIRED");
  }
  text.append(u">").append(kLineEnd);
}

}  // namespace

std::u16string RPXMLDTD::NestedText(RPObjectRecord& report, const std::u16string& elementName) {
  RPNestedReport holder(true);
  RPInstance* child = holder.AttachOrCreate(*instance_, report, 0);
  if (child == nullptr) return {};
  auto childArgs = std::make_unique<RPXMLGenArgs>(*child);
  childArgs->metadataType = static_cast<std::int32_t>(XMLMetadataType::DTD);
  // The link to the enclosing arguments makes the nested run's Document() answer the outer
  // document.
  childArgs->outerArgs = args_;
  childArgs->nestedElementName = elementName;
  RPDTDRenderer renderer(std::move(childArgs));
  if (const std::int32_t status = RPXMLRenderJob(renderer, *child).Run(); status < 0) {
    // The first failure is kept; later ones do not replace it. The walk goes on with empty text
    // for this report.
    if (failure_ == kXmlOk) failure_ = status;
    return {};
  }
  return renderer.Args().dtdText.value_or(u"");
}

// The queue order is set by pushing a parent to the front after its children. For a root whose
// children a and b both have element children, the queue grows from a to b, a and then root, b, a.
// Nested reports go to the back, behind the element declarations.
void RPXMLDTD::ProcessElement(const XmlNode& element, std::deque<Declaration>& pending) {
  if (element.Children().empty()) {
    AddLeafItem(element);
    return;
  }
  Declaration declaration;
  declaration.name = element.Name();
  int elements = 0;
  for (const auto& child : element.Children()) {
    if (child->Type() == XmlNodeType::Element) {
      ++elements;
      // The position counts element children and skips text. When several carry a marker, the last
      // one wins.
      if (rpXmlHasBandMarker(*child)) declaration.bandPosition = elements;
    } else if (child->Type() == XmlNodeType::Text) {
      declaration.mixed = true;
    }
  }
  if (elements == 0) {
    if (RPObjectRecord* report = NamedNestedReport(element)) {
      Declaration nested;
      nested.nestedText = NestedText(*report, element.Name());
      pending.push_back(std::move(nested));
      return;
    }
    AddLeafItem(element);
    return;
  }
  // Holds just for the document element, when the report has groups and headGroups is not 0. Each
  // of its element children is then marked as repeated.
  const bool repeated = !instance_->groups.empty() && args_->headGroups != 0 && element.Parent() != nullptr &&
                        element.Parent()->Type() == XmlNodeType::Document;
  for (const auto& child : element.Children()) {
    if (child->Type() != XmlNodeType::Element) continue;
    declaration.children.push_back({child->Name(), repeated});
    ProcessElement(*child, pending);
  }
  for (const auto& attribute : element.Attributes()) {
    // Attributes that the lookup recognises are left out of the declared list.
    if (!rpXmlLookupCachedNames(attribute.Name(), attribute.Value())) {
      declaration.attributes.push_back(attribute.Name());
    }
  }
  pending.push_front(std::move(declaration));
}

std::int32_t RPXMLDTD::Build(RPXML& templateDocument, XmlNode*, bool, std::optional<std::u16string>* out) {
  XmlNode* templateRoot = templateDocument.Document().DocumentElement();
  if (templateRoot == nullptr) {
    return kXmlFail;
  }
  std::deque<Declaration> pending;
  ProcessElement(*templateRoot, pending);
  std::u16string text;
  for (const Declaration& declaration : pending) {
    if (declaration.nestedText) {
      text += *declaration.nestedText;
      continue;
    }
    text.append(u"<!ELEMENT ").append(declaration.name);
    // Mixed content is tested first because a DTD allows just one form for it, a starred choice
    // that begins with #PCDATA. Band grouping and the children's own "*" therefore do not apply.
    if (declaration.mixed) {
      text += u" (#PCDATA | ";
      WriteChildren(text, declaration.children, u" | ", false, 0);
      text += u")*>";
    } else if (declaration.bandPosition > 0) {
      text += u" (";
      if (declaration.children.size() == 1) {
        text.append(declaration.children.front().name).append(u"*)>");
      } else {
        // The repeated group runs from the marked child to the end of the list. Children head, row
        // and foot with the marker on row give "(head, (row, foot)*)".
        WriteChildren(text, declaration.children, u", ", false, declaration.bandPosition);
        text += u")*)>";
      }
    } else {
      text += u" (";
      WriteChildren(text, declaration.children, u", ", true, 0);
      text += u")>";
    }
    text += kLineEnd;
    WriteAttlist(text, declaration.name, declaration.attributes);
  }
  for (const RPXMLSchemaInfo& leaf : leaves_) {
    text.append(u"<!ELEMENT ").append(leaf.name).append(u" (").append(rpXmlName(XmlName::PCData)).append(u")>");
    text += kLineEnd;
    WriteAttlist(text, leaf.name, leaf.attributes);
  }
  // The text is handed over even when a nested run failed, so the caller has to look at the status
  // as well. Without a template root, out is left untouched.
  if (out != nullptr) *out = std::move(text);
  return failure_;
}

}  // namespace rp
