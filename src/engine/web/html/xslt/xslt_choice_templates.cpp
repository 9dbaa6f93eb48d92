// The templates of radio button groups and drop-down lists. A group marks each button by the row's value; a list of
// the first line moves its options into a named template that receives the row's value as a parameter. Later rows
// add their tab indexes: a group's to a named template of its own, a list's to its "tabindex" instruction.

#include "engine/web/html/xslt/xslt_builder.h"
#include "engine/web/html/xslt/xslt_text.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

using namespace xslt;

// Text and comment nodes do not count, so white space behind the last button does not hide that it
// is the last.
bool HasElementAfter(const XmlNode& parent, std::size_t index) {
  const auto& children = parent.Children();
  for (std::size_t i = index + 1; i < children.size(); ++i) {
    if (children[i]->Type() == XmlNodeType::Element) return true;
  }
  return false;
}

}  // namespace

// A group without row numbers or in the first line builds the template and its data cell; a later
// line adds a data cell and its tab index to what the first line left in the stylesheet. Result 1
// means that the name is unusable or that no cell could be made.
std::int32_t RPXSLTBuilder::RadioTemplate(XmlNode& wrapper) {
  const std::u16string id = AttrText(wrapper, u"id");
  const bool byId = !id.empty();
  const std::u16string name = byId ? id : AttrText(wrapper, u"class");
  std::u16string prefix;
  bool firstLine = false;
  const bool split = !name.empty() && SplitAcrossName(name, prefix, firstLine);
  // Taken at once, because splitting the buttons' names further down overwrites suffixNo_. The
  // offset has a meaning just when the name was split.
  const std::int32_t offset = suffixNo_ - detailRowNo_;
  const bool later = split && !firstLine;
  const std::u16string rowSuffix = RowSuffix(offset, false);
  const std::u16string idSuffix = treeStyle_ ? std::u16string() : rowSuffix;
  const std::u16string nameSuffix = treeStyle_ ? pageRowSuffix_ : rowSuffix;
  const std::u16string key = split ? prefix : name;
  const std::u16string tabTemplateName = prefix + u"_tabindex";
  // The key becomes an element name in the data and a match pattern in the stylesheet, so it has
  // to be a valid XML name.
  if (!runtime::XmlDocument::IsValidName(key)) return 1;

  if (later && !treeStyle_) {
    std::u16string tabIndex;
    for (const auto& child : wrapper.Children()) {
      if (child->Type() == XmlNodeType::Element && !AttrText(*child, u"tabindex").empty()) {
        tabIndex = AttrText(*child, u"tabindex");
        break;
      }
    }
    if (!tabIndex.empty()) {
      // The named template was placed under xslCursor_ by the first line and is found by its name,
      // as it has no match. If the first line had no tab index there is none, and this row's is
      // dropped.
      if (XmlNode* named = FindTemplate(tabTemplateName)) AppendRowTest(*named, tabIndex, true);
    }
  }
  std::unique_ptr<XmlNode> templ;
  XmlNode* box = nullptr;
  // For a later line box and templ stay null; the loop below leaves or continues before it would
  // use them.
  if (!later) box = OpenControlTemplate(wrapper, split, byId, prefix + idSuffix, templ);
  bool chosenSeen = false;
  bool tabTemplateMade = false;
  const auto& children = wrapper.Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const XmlNode& child = *children[i];
    const runtime::XmlAttribute* valueAttribute =
        child.Type() == XmlNodeType::Element ? child.Attribute(u"value") : nullptr;
    if (valueAttribute == nullptr) {
      if (box != nullptr) {
        if (std::unique_ptr<XmlNode> copy = Import(child, false)) {
          EscapeBraces(*copy, false);
          box->AppendChild(std::move(copy));
        }
      }
      continue;
    }
    const std::u16string value = valueAttribute->Value();
    const bool checked = AttrText(child, u"checked") == u"checked";
    // With no button checked, the last one still counts as chosen so that the row gets its cell.
    // For three unchecked buttons the third creates an empty cell, and then no button's test
    // matches.
    const bool chosen = checked || (!HasElementAfter(wrapper, i) && !chosenSeen);
    if (chosen) {
      chosenSeen = true;
      XmlNode* cell = dataCursor_->AppendChild(NewElement(key));
      if (checked) AppendText(*cell, value);
      // The template of the first line serves this row too, so the cell is all it needs.
      if (later) return kXsltOk;
      templ->SetAttribute(u"match", key);
    } else if (later) {
      continue;
    }
    std::unique_ptr<XmlNode> copy = Import(child, false);
    // The mark must not be fixed in the template; the test on the cell's text adds it for each
    // row.
    if (checked) copy->RemoveAttribute(u"checked");
    std::u16string tabIndex;
    if (split) {
      const std::u16string buttonName = AttrText(child, u"name");
      std::u16string namePrefix;
      bool nameFirst = false;
      if (!buttonName.empty() && SplitAcrossName(buttonName, namePrefix, nameFirst)) {
        // The name is made live before EscapeBraces runs, so that its row reference survives.
        SetLive(*copy, u"name", namePrefix + nameSuffix);
      }
      tabIndex = TakeAttribute(*copy, u"tabindex");
    }
    EscapeBraces(*copy, false);
    XmlNode* button = box->AppendChild(std::move(copy));
    if (split && !treeStyle_ && !tabIndex.empty()) {
      // The first button with a tab index creates the shared template, and the later buttons of
      // the group call the same one.
      if (!tabTemplateMade) {
        XmlNode* named = AppendElement(*xslCursor_, u"xsl:template");
        named->SetAttribute(u"name", tabTemplateName);
        AppendElement(*named, u"xsl:param")->SetAttribute(u"name", u"tabrow");
        AppendRowTest(*named, tabIndex, true);
        tabTemplateMade = true;
      }
      XmlNode* tab = AppendElement(*button, u"xsl:attribute");
      tab->SetAttribute(u"name", u"tabindex");
      XmlNode* call = AppendElement(*tab, u"xsl:call-template");
      call->SetAttribute(u"name", tabTemplateName);
      // A named template does not see its caller's variables, so the row number is handed over as
      // a parameter.
      AppendWithParam(*call, u"tabrow", u"$pagerow");
    }
    XmlNode* test = AppendElement(*button, u"xsl:if");
    // The current node is the group's data cell, so its text is compared with this button's value.
    test->SetAttribute(u"test", u"text()=" + rpXPathLiteral(value));
    XmlNode* mark = AppendElement(*test, u"xsl:attribute");
    mark->SetAttribute(u"name", u"checked");
    AppendText(*mark, u"checked");
  }
  if (later) return kXsltOk;
  // The match is set together with the data cell, so its absence shows that no cell was written;
  // the unfinished template is then discarded with its owner.
  if (templ->Attribute(u"match") == nullptr) return 1;
  xslCursor_->AppendChild(std::move(templ));
  return kXsltOk;
}

// The first line of a numbered list builds two templates: one for the list itself, and a named one
// with the options, to which each row's value is passed. A list without row numbers keeps its
// options inline. Later lines add a data cell and a tab index test.
std::int32_t RPXSLTBuilder::SelectTemplate(XmlNode& list) {
  const std::u16string name = AttrText(list, u"name");
  const bool inDetail = AttrText(list, u"__kfband") == u"detail";
  // The band marker is read and removed here so that it does not reach the copied list.
  if (inDetail) list.RemoveAttribute(u"__kfband");
  std::u16string prefix;
  bool firstLine = false;
  const bool split = !name.empty() && SplitAcrossName(name, prefix, firstLine);
  // As with radio groups, this number is used just when the name was split.
  const std::int32_t offset = suffixNo_ - detailRowNo_;
  const std::u16string key = split ? prefix : name;
  const bool later = split && !firstLine;
  const bool optionTemplate = split && firstLine;
  if (!runtime::XmlDocument::IsValidName(key)) return 1;
  const std::u16string optionTemplateName = prefix + u"_option";

  std::unique_ptr<XmlNode> options;
  if (optionTemplate) {
    options = NewElement(u"xsl:template");
    options->SetAttribute(u"name", optionTemplateName);
    AppendElement(*options, u"xsl:param")->SetAttribute(u"name", u"elect");
    AppendElement(*options, u"xsl:param")->SetAttribute(u"name", u"notinoption");
  }
  if (later && !treeStyle_) {
    const std::u16string tabIndex = AttrText(list, u"tabindex");
    XmlNode* templ = !tabIndex.empty() ? FindTemplate(prefix) : nullptr;
    // The list is the last child of its template, behind the row parameter, and its tabindex
    // instruction is among the list's children.
    if (templ != nullptr && templ->LastChild() != nullptr) {
      for (const auto& child : templ->LastChild()->Children()) {
        if (child->Type() == XmlNodeType::Element && AttrText(*child, u"name") == u"tabindex") {
          AppendRowTest(*child, tabIndex, false);
          break;
        }
      }
    }
  }
  // The cell is added before any option is looked at, so a list with nothing selected still has an
  // empty cell in the data.
  XmlNode* cell = dataCursor_->AppendChild(NewElement(key));
  std::unique_ptr<XmlNode> templ;
  XmlNode* copy = nullptr;
  if (!later) {
    templ = NewElement(u"xsl:template");
    templ->SetAttribute(u"match", key);
    std::unique_ptr<XmlNode> made = Import(list, false);
    std::u16string tabIndex;
    if (split) {
      AppendPageRowParam(*templ);
      // The renaming comes before EscapeBraces. In tree style a list outside the detail band gets
      // no row suffix.
      tabIndex = RenameForRows(*made, name, prefix + RowSuffix(offset, treeStyle_ && !inDetail));
    }
    EscapeBraces(*made, false);
    copy = templ->AppendChild(std::move(made));
    // The instruction has to precede the options, because attributes cannot be added once the list
    // has content. Later lines append their own tests to it.
    if (split && !treeStyle_ && !tabIndex.empty()) {
      XmlNode* tab = AppendElement(*copy, u"xsl:attribute");
      tab->SetAttribute(u"name", u"tabindex");
      AppendRowTest(*tab, tabIndex, false);
    }
  }
  bool emptySeen = false;
  bool selectedSeen = false;
  bool callMade = false;
  for (const auto& child : list.Children()) {
    const runtime::XmlAttribute* valueAttribute =
        child->Type() == XmlNodeType::Element ? child->Attribute(u"value") : nullptr;
    if (valueAttribute == nullptr) {
      if (copy != nullptr) {
        if (std::unique_ptr<XmlNode> plain = Import(*child, false)) {
          EscapeBraces(*plain, false);
          copy->AppendChild(std::move(plain));
        }
      }
      continue;
    }
    const std::u16string value = valueAttribute->Value();
    if (value.empty()) emptySeen = true;
    const bool selected = AttrText(*child, u"selected") == u"selected";
    bool notIn = false;
    // The first selected option decides the cell's value; another one marked as selected does not
    // add to the text.
    if (selected && !selectedSeen) {
      selectedSeen = true;
      AppendText(*cell, value);
      if (AttrText(*child, u"notinoption") == u"true") {
        cell->SetAttribute(u"notinoption", u"true");
        notIn = true;
      }
      // A later line is finished once its value is known, as the options already stand in the
      // first line's template.
      if (later) return kXsltOk;
    }
    if (later) continue;
    std::unique_ptr<XmlNode> option = Import(*child, false);
    if (selected) {
      option->RemoveAttribute(u"selected");
      option->RemoveAttribute(u"notinoption");
    }
    EscapeBraces(*option, false);
    // The shallow import of the option leaves its label behind, so the first child is copied
    // separately and appended after the selected test.
    std::unique_ptr<XmlNode> text = child->FirstChild() != nullptr ? Import(*child->FirstChild(), false) : nullptr;
    if (optionTemplate) {
      // A value outside the list belongs to this row alone. It stays out of the shared options and
      // is produced from the parameters when the cell carries the notinoption mark.
      if (!notIn) {
        XmlNode* placed = AppendSelectedOption(std::move(option), *options, u"$elect=" + rpXPathLiteral(value));
        if (text != nullptr) placed->AppendChild(std::move(text));
      }
      // One call brings in all the options, so the first option with a value places it and the
      // rest are skipped.
      if (!callMade) {
        XmlNode* call = AppendElement(*copy, u"xsl:call-template");
        call->SetAttribute(u"name", optionTemplateName);
        // Both expressions are evaluated against the list's data cell, the current node at the
        // call.
        AppendWithParam(*call, u"elect", u"text()");
        AppendWithParam(*call, u"notinoption", u"@notinoption");
        callMade = true;
      }
    } else {
      XmlNode* placed = AppendSelectedOption(std::move(option), *copy, u"text()=" + rpXPathLiteral(value));
      if (text != nullptr) placed->AppendChild(std::move(text));
    }
  }
  if (later) return kXsltOk;
  if (optionTemplate) AppendOptionTemplateBody(*options);
  // Without an option for the empty value a browser would show the first entry for an empty cell,
  // so a blank option is added that is selected when the cell has no content. This works in the
  // named template too, because call-template keeps the current node.
  if (!emptySeen) {
    auto empty = NewElement(u"option");
    empty->SetAttribute(u"value", u"");
    AppendSelectedOption(std::move(empty), optionTemplate ? *options : *copy, u"");
  }
  if (optionTemplate) xslCursor_->AppendChild(std::move(options));
  xslCursor_->AppendChild(std::move(templ));
  return kXsltOk;
}

}  // namespace rp
