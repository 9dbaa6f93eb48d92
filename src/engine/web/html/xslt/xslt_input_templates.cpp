// The templates of check boxes and edit fields: each sample writes its value into the data; the sample of the first
// detail line (or of a control without a row number) builds the template that reproduces the control for any row,
// with the value, the checked state and the tab index read from the data, and the row suffix in its names.

#include "engine/web/html/xslt/xslt_builder.h"
#include "engine/web/html/xslt/xslt_text.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

using namespace xslt;
// The "__kfband" mark of a control: true for "detail", which is then taken off the page element.
bool TakeDetailMark(XmlNode& element) {
  // A missing mark reads as empty text and fails the test like any other value, and a mark that is
  // not "detail" stays on the element.
  if (AttrText(element, u"__kfband") != u"detail") return false;
  element.RemoveAttribute(u"__kfband");
  return true;
}

// The first child element of `parent` that carries a non-empty `name` attribute value.
XmlNode* FirstChildWith(const XmlNode& parent, std::u16string_view name, std::u16string_view value = {}) {
  // Only direct children are looked at, in page order, and the pointer returned stays owned by
  // `parent`.
  for (const auto& child : parent.Children()) {
    if (child->Type() != XmlNodeType::Element) continue;
    const std::u16string text = AttrText(*child, name);
    // An empty `value` accepts any non-empty attribute text, while a given one must match exactly:
    // asking for `name` with "tabindex" finds the xsl:attribute that writes the tab index.
    if (value.empty() ? !text.empty() : text == value) return child.get();
  }
  return nullptr;
}

}  // namespace

// Gives the copy its row-dependent name and returns the tab index taken off it. The index differs
// from row to row, so it must not stay in the template as a fixed attribute;
// AppendValueAndTabIndex can write it back under a row test.
std::u16string RPXSLTBuilder::RenameForRows(XmlNode& copy, const std::u16string& name, const std::u16string& renamed) {
  SetLive(copy, u"name", renamed);
  // The class or id that repeats the name follows it (the id only where a class is there but differs).
  const std::u16string cls = AttrText(copy, u"class");
  if (!cls.empty()) {
    if (cls == name) {
      SetLive(copy, u"class", renamed);
    } else if (AttrText(copy, u"id") == name) {
      SetLive(copy, u"id", renamed);
    }
  }
  return TakeAttribute(copy, u"tabindex");
}

// Must run before other content is added to `input`: XSLT does not let an xsl:attribute follow
// child nodes of the element it belongs to.
void RPXSLTBuilder::AppendValueAndTabIndex(XmlNode& input, bool split, const std::u16string& tabIndex) {
  XmlNode* value = AppendElement(input, u"xsl:attribute");
  value->SetAttribute(u"name", u"value");
  AppendElement(*value, u"xsl:value-of")->SetAttribute(u"select", u"text()");
  // A control whose name did not split passes an empty index here, because its tabindex was never
  // taken off and still stands in the copy as a plain attribute.
  if (split && !treeStyle_ && !tabIndex.empty()) {
    XmlNode* tab = AppendElement(input, u"xsl:attribute");
    tab->SetAttribute(u"name", u"tabindex");
    AppendRowTest(*tab, tabIndex, false);
  }
}

// The wrapper's id, or else its class, names the control, and children with a `value` attribute
// supply the data. A sample of a later line writes its value and adds its tab index to the
// existing template; any other sample builds the template while it walks the children.
std::int32_t RPXSLTBuilder::CheckBoxTemplate(XmlNode& wrapper) {
  const std::u16string id = AttrText(wrapper, u"id");
  const bool byId = !id.empty();
  const std::u16string name = byId ? id : AttrText(wrapper, u"class");
  const bool inDetail = TakeDetailMark(wrapper);
  std::u16string prefix;
  bool firstLine = false;
  const bool split = !name.empty() && SplitAcrossName(name, prefix, firstLine);
  // The row offset of this sample within its detail band instance, from its own row number.
  const std::int32_t offset = suffixNo_ - detailRowNo_;
  const bool later = split && !firstLine;
  const std::u16string suffix = RowSuffix(offset, treeStyle_ && !inDetail);

  // The first line's template is found by the shared prefix, and this sample's tab index goes as
  // one more row test into the xsl:attribute made there. If the template, its input or that
  // attribute is missing, only the index is skipped and the value is still written below.
  if (later && !treeStyle_) {
    const XmlNode* tabbed = FirstChildWith(wrapper, u"tabindex");
    XmlNode* templ = tabbed != nullptr ? FindTemplate(prefix) : nullptr;
    if (templ != nullptr && templ->LastChild() != nullptr) {
      XmlNode* input = nullptr;
      // The input sits one level deeper than in an edit field's template: the template's last
      // child is the box, and the input is looked for among the box's children.
      for (const auto& child : templ->LastChild()->Children()) {
        if (child->Name() == u"input") {
          input = child.get();
          break;
        }
      }
      if (XmlNode* place = input != nullptr ? FirstChildWith(*input, u"name", u"tabindex") : nullptr) {
        AppendRowTest(*place, AttrText(*tabbed, u"tabindex"), false);
      }
    }
  }
  std::unique_ptr<XmlNode> templ;
  XmlNode* box = nullptr;
  // For a later line `templ` and `box` stay null. The loop relies on this: it tests `box` before
  // copying a child without a value, and returns at the first valued child before either pointer
  // is used.
  if (!later) box = OpenControlTemplate(wrapper, split, byId, prefix + suffix, templ);
  for (const auto& child : wrapper.Children()) {
    const runtime::XmlAttribute* valueAttribute =
        child->Type() == XmlNodeType::Element ? child->Attribute(u"value") : nullptr;
    if (valueAttribute == nullptr) {
      if (box != nullptr) {
        std::unique_ptr<XmlNode> copy = Import(*child, false);
        if (copy == nullptr) continue;
        EscapeBraces(*copy, false);
        box->AppendChild(std::move(copy));
      }
      continue;
    }
    const std::u16string value = valueAttribute->Value();
    const std::u16string inputName = AttrText(*child, u"name");
    // Without its row number the name is the same in all rows, so one template can match the data
    // elements of them all.
    std::u16string key = split ? prefix : inputName;
    if (!inputName.empty() && runtime::XmlDocument::IsValidName(key)) {
      AppendText(*dataCursor_->AppendChild(NewElement(key)), value);
    } else {
      key.clear();
    }
    if (later) return kXsltOk;
    if (!key.empty()) templ->SetAttribute(u"match", key);
    std::unique_ptr<XmlNode> copy = Import(*child, false);
    // The sample's own value and checked state come off the copy, or the template would repeat
    // them in the rows it reproduces.
    copy->RemoveAttribute(u"value");
    const bool checked = AttrText(*child, u"checked") == u"checked";
    if (checked) copy->RemoveAttribute(u"checked");
    std::u16string tabIndex;
    if (split) {
      SetLive(*copy, u"name", prefix + suffix);
      tabIndex = TakeAttribute(*copy, u"tabindex");
    }
    // Braces in an attribute of a literal result element start an XPath expression in XSLT, so
    // braces that are plain page text have to be escaped.
    EscapeBraces(*copy, false);
    XmlNode* input = box->AppendChild(std::move(copy));
    AppendValueAndTabIndex(*input, split, tabIndex);
    XmlNode* test = AppendElement(*input, u"xsl:if");
    // A sample that is checked with value Y marks rows whose text equals Y; a sample that is
    // unchecked with value N marks rows whose text differs from N. Either way one sample is enough
    // to tell the two states apart.
    test->SetAttribute(u"test", (checked ? u"text()=" : u"text()!=") + rpXPathLiteral(value));
    XmlNode* mark = AppendElement(*test, u"xsl:attribute");
    mark->SetAttribute(u"name", u"checked");
    AppendText(*mark, u"checked");
  }
  // No `match` means that no input gave a valid element name. The half-built template is dropped
  // with its pointer, and 1 tells the caller that none was added.
  if (later || templ->Attribute(u"match") == nullptr) return later ? kXsltOk : 1;
  xslCursor_->AppendChild(std::move(templ));
  return kXsltOk;
}

// Works like the check box, but the field itself carries the name and is the template's direct
// child. The data element is written for any sample with a usable key, the template only for a
// first line or a name without a row number.
std::int32_t RPXSLTBuilder::EditTemplate(XmlNode& element) {
  const std::u16string name = AttrText(element, u"name");
  const bool inDetail = TakeDetailMark(element);
  std::u16string prefix;
  bool firstLine = false;
  const bool split = !name.empty() && SplitAcrossName(name, prefix, firstLine);
  const std::u16string key = treeStyle_ && split ? ClassNameFor(prefix) : split ? prefix : name;
  const bool later = split && !firstLine;
  // Refused before anything is written, so neither the data nor the stylesheet holds a trace of
  // the field; only the detail mark may already be gone from the page element.
  if (!runtime::XmlDocument::IsValidName(key)) return 1;

  if (later && !treeStyle_) {
    const std::u16string tabIndex = AttrText(element, u"tabindex");
    XmlNode* templ = !tabIndex.empty() ? FindTemplate(prefix) : nullptr;
    if (templ != nullptr && templ->LastChild() != nullptr) {
      if (XmlNode* place = FirstChildWith(*templ->LastChild(), u"name", u"tabindex")) {
        AppendRowTest(*place, tabIndex, false);
      }
    }
  }
  XmlNode* cell = dataCursor_->AppendChild(NewElement(key));
  AppendText(*cell, AttrText(element, u"value"));
  if (AttrText(element, u"readonly") == u"readonly" && genArgs_.xmlPagingMethod == XmlPaging::ClientSide &&
      RowsAcross() > 1) {
    cell->SetAttribute(u"gob", u"text");
  }
  if (later) return kXsltOk;

  std::unique_ptr<XmlNode> templ = NewElement(u"xsl:template");
  templ->SetAttribute(u"match", key);
  std::unique_ptr<XmlNode> copy = Import(element, false);
  copy->RemoveAttribute(u"value");
  std::u16string tabIndex;
  if (split) {
    const std::int32_t offset = suffixNo_ - detailRowNo_;
    // The parameter goes in before the copy, since XSLT requires xsl:param to come first in a
    // template.
    AppendPageRowParam(*templ);
    tabIndex = RenameForRows(*copy, name, prefix + RowSuffix(offset, treeStyle_ && !inDetail));
  }
  EscapeBraces(*copy, false);
  XmlNode* input = templ->AppendChild(std::move(copy));
  AppendValueAndTabIndex(*input, split, tabIndex);
  // The field's own content follows the value and tab index attributes, which would be refused
  // after child nodes.
  for (const auto& child : element.Children()) {
    std::unique_ptr<XmlNode> deep = Import(*child, true);
    if (deep == nullptr) continue;
    EscapeBraces(*deep, true);
    input->AppendChild(std::move(deep));
  }
  xslCursor_->AppendChild(std::move(templ));
  return kXsltOk;
}

}  // namespace rp
