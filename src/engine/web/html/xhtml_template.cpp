// The page template of XHTML pages: reading it, finding the element of an object, its inline style as CSS
// properties, and merging it into the generated elements.

#include "engine/web/html/xhtml_template.h"

#include "engine/core/instance.h"
#include "engine/core/template_lists.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/web/html/xhtml10_writer.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::XmlDocument;
using runtime::XmlNode;
using runtime::XmlNodeType;

namespace {

// How deep a generated subtree is merged; deeper nodes (only a nested report's imported markup reaches so far) are
// left as written.
constexpr int kMaxMergeDepth = 256;

// An absent attribute and an empty one both read as an empty string, so callers test with empty().
// Where the difference matters, as with the template's class in MergeElement, Attribute() is asked
// directly.
std::u16string AttributeOf(const XmlNode& element, std::u16string_view name) {
  const runtime::XmlAttribute* attribute = element.Attribute(name);
  return attribute != nullptr ? attribute->Value() : std::u16string();
}

// The element that holds `node`, or null.
XmlNode* ParentElement(const XmlNode& node) {
  // The parent of a root element is not an element, so a control at the top of a tree has no
  // container here, though it may still have a parent.
  XmlNode* parent = node.Parent();
  return parent != nullptr && parent->Type() == XmlNodeType::Element ? parent : nullptr;
}

// The text of the node after `node`, or when that is empty of the node before it: the label beside a choice.
std::u16string LabelBeside(const XmlNode& node) {
  const XmlNode* next = node.NextSibling();
  std::u16string label = next != nullptr ? next->Value() : std::u16string();
  // A missing next sibling and an empty one are treated alike; with neither neighbour the label is
  // empty, and MergeElement then leaves the check mark alone.
  if (label.empty()) {
    const XmlNode* previous = node.PreviousSibling();
    if (previous != nullptr) label = previous->Value();
  }
  return label;
}

// The ways a merge changes the kind of a generated control.
enum class Conversion {
  None = 0,
  Attributes = 1,       // the template asks for another type: attributes only
  CheckBoxAsRadio = 2,  // a check box shown as radio buttons
  RadioAsCheckBox = 3,  // a radio-button group shown as one check box
  ListAsTextInput = 4,  // a drop-down list shown as a text box
};

}  // namespace

// A crosstab instance with a source takes both the template list and the current template's name
// from that source, so the two stay matched. Null means that no template applies, and Parse
// answers null with kXhtmlInvalidArg.
const RPXHTMLExportTemplate* rpFindXHTMLTemplate(RPInstance& instance) {
  RPInstance& holder = instance.presentationStyle == PresentationStyle::Crosstab && instance.crosstabSource != nullptr
                           ? *instance.crosstabSource
                           : instance;
  if (holder.templates == nullptr || holder.templates->exportChain == nullptr) return nullptr;
  const auto* list = holder.templates->exportChain->FindAs<RPXHTMLExportList>(TemplateListKind::XHTMLExport);
  if (list == nullptr) return nullptr;
  const std::u16string name = rpCurrentTemplateName(holder, *list);
  return name.empty() ? nullptr : list->FindByName(name);
}

RPXHTMLTemplateParser::RPXHTMLTemplateParser(RPInstance& instance) : instance_(instance) {}

// A null template is refused before anything is reset, so the result of an earlier parse stays. A
// template without text is parsed as empty text.
std::int32_t RPXHTMLTemplateParser::Parse(const RPXHTMLExportTemplate* pageTemplate) {
  if (pageTemplate == nullptr) return kXhtmlInvalidArg;
  return Parse(pageTemplate->xhtml ? std::u16string_view(*pageTemplate->xhtml) : std::u16string_view());
}

// Drops the old index before reading, because elements_ and templateElement_ hold bare pointers
// into document_. After a failure the index is empty, so lookups succeed with nothing found
// instead of reaching freed nodes.
std::int32_t RPXHTMLTemplateParser::Parse(std::u16string_view text) {
  document_.reset();
  elements_.clear();
  byName_.clear();
  bySrc_.clear();
  byIdOrClass_.clear();
  templateElement_ = nullptr;
  errorText_.clear();
  auto document = std::make_unique<XmlDocument>();
  // Checked before the parser runs, so an oversized text costs no parsing; a text of exactly the
  // limit is still read.
  if (text.size() > kMaxTemplateLength) {
    errorText_ = u"The page template is longer than " + runtime::shNumberText(kMaxTemplateLength) + u" characters.";
    ReportError(runtime::string_id::kUnknownDOMExceptionAscendingTree);
    return kXhtmlFail;
  }
  runtime::XmlParseError error;
  if (!document->Parse(text, {}, &error)) {
    errorText_ = u"The page template is not well-formed XHTML: " + error.reason + u" (line " +
                 runtime::shNumberText(error.line) + u", column " + runtime::shNumberText(error.column) + u").";
    ReportError(runtime::string_id::kUnknownDOMExceptionAscendingTree);
    return kXhtmlFail;
  }
  if (document->DocumentElement() == nullptr) {
    errorText_ = u"The page template has no root element.";
    ReportError(runtime::string_id::kUnknownDOMExceptionAscendingTree);
    return kXhtmlUnexpected;
  }
  // The document is kept once it has passed all checks. IndexElements and ReadObjectName both read
  // document_, so the move must come first.
  document_ = std::move(document);
  IndexElements();
  return ReadObjectName();
}

void RPXHTMLTemplateParser::IndexElements() {
  // Depth first in document order, without recursion: the first element that bears a value keeps it.
  std::vector<const XmlNode*> pending{&document_->Root()};
  // The maps store an element's place in elements_, not a pointer. Places rise in document order,
  // which lets FindElement compare hits from different maps by number.
  while (!pending.empty()) {
    const XmlNode* node = pending.back();
    pending.pop_back();
    if (node->Type() == XmlNodeType::Element) {
      const std::size_t place = elements_.size();
      elements_.push_back(node);
      const std::u16string name = AttributeOf(*node, u"name");
      const std::u16string src = AttributeOf(*node, u"src");
      std::u16string id = AttributeOf(*node, u"id");
      // The class stands in when there is no id. An element with both is filed under its id and is
      // not found by its class.
      if (id.empty()) id = AttributeOf(*node, u"class");
      if (!name.empty()) byName_.try_emplace(name, place);
      if (!src.empty()) bySrc_.try_emplace(src, place);
      if (!id.empty()) byIdOrClass_.try_emplace(id, place);
    }
    const auto& children = node->Children();
    // Pushed last to first, since the stack pops from its end: the first child is visited next,
    // before its siblings. Pushed forwards, the places would no longer follow document order.
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(child->get());
  }
}

// Takes the object name from the root element's name, up to the first "_dataForm":
// "Sales_dataForm" gives "Sales". A name without the suffix, or with nothing before it, leaves
// objectName_ as it was and is no error.
std::int32_t RPXHTMLTemplateParser::ReadObjectName() {
  const XmlNode* root = document_ != nullptr ? document_->DocumentElement() : nullptr;
  if (root == nullptr) return kXhtmlUnexpected;
  const std::u16string name = AttributeOf(*root, u"name");
  constexpr std::u16string_view kFormSuffix = u"_dataForm";
  const auto at = name.find(kFormSuffix);
  if (!name.empty() && at != std::u16string::npos && at > 0) objectName_ = name.substr(0, at);
  return kXhtmlOk;
}

// Sets what the lookups, the style reader and the merge work on, so it must come before them. It
// replaces the whole key, including an "_a" that MergeTreeAt has added. The row offset counts only
// together with `detail`.
void RPXHTMLTemplateParser::SetKey(std::u16string_view key, bool detail, std::int32_t rowOffset) {
  key_ = key;
  keyDetail_ = detail;
  keyRowOffset_ = rowOffset;
}

// Finding nothing is a success with `found` null, so callers must test both the status and the
// pointer; only an empty key is an error.
std::int32_t RPXHTMLTemplateParser::FindElement(const XmlNode*& found, TemplateMatch match) const {
  found = nullptr;
  if (key_.empty()) return kXhtmlInvalidArg;
  // One past the last place means no hit yet. With Any the earliest element wins whichever map
  // knows it: a key at place 7 by name and place 4 by id gives element 4.
  std::size_t best = elements_.size();
  const auto consider = [&](const std::unordered_map<std::u16string, std::size_t>& index) {
    const auto hit = index.find(key_);
    if (hit != index.end() && hit->second < best) best = hit->second;
  };
  if (match == TemplateMatch::Any || match == TemplateMatch::ByName) consider(byName_);
  if (match == TemplateMatch::Any || match == TemplateMatch::BySrc) consider(bySrc_);
  if (match == TemplateMatch::Any || match == TemplateMatch::ByIdOrClass) consider(byIdOrClass_);
  if (best < elements_.size()) found = elements_[best];
  return kXhtmlOk;
}

// True when the key's element has an id, or a name together with a class. A match through src,
// name or class alone does not count.
bool RPXHTMLTemplateParser::PlacesKey() const {
  const XmlNode* element = nullptr;
  if (key_.empty() || FindElement(element, TemplateMatch::Any) < 0 || element == nullptr) return false;
  return !AttributeOf(*element, u"id").empty() ||
         (!AttributeOf(*element, u"name").empty() && !AttributeOf(*element, u"class").empty());
}

// Loads propertyMap_ from the style of the key's element. TakeProperty and TakeRemainingProperties
// then empty it, so this has to run again for the next key.
std::int32_t RPXHTMLTemplateParser::ReadStyleProperties(bool everyRow) {
  if (key_.empty()) return kXhtmlInvalidArg;
  // Cleared before the early returns below, so that properties of the previous key cannot leak
  // into an element that has none.
  propertyMap_.reset();
  // In a detail section the first row (offset 0) takes the template's style; later rows get none
  // unless the caller asks for it on every row.
  if (keyDetail_ && keyRowOffset_ > 0 && !everyRow) return kXhtmlOk;
  const XmlNode* element = nullptr;
  const std::int32_t status = FindElement(element, TemplateMatch::Any);
  if (status < 0 || element == nullptr) return status;
  const std::u16string style = AttributeOf(*element, u"style");
  if (style.empty()) return kXhtmlOk;
  propertyMap_.emplace();
  std::u16string_view rest(style);
  while (!rest.empty()) {
    const auto end = rest.find(u';');
    // Without a further semicolon `end` is npos, and substr then takes all that is left; the last
    // declaration needs no semicolon.
    const std::u16string_view declaration = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    const auto colon = declaration.find(u':');
    // A piece without a colon, such as the blanks after the last semicolon, is passed over. The
    // split is at the first colon, so "background:url(a:b)" keeps "url(a:b)" as its value.
    if (colon == std::u16string_view::npos) continue;
    std::u16string property(declaration.substr(0, colon));
    std::u16string value(declaration.substr(colon + 1));
    // A property named twice keeps its place and takes the later value, as a style attribute reads.
    bool replaced = false;
    for (auto& entry : *propertyMap_) {
      if (entry.first == property) {
        entry.second = value;
        replaced = true;
        break;
      }
    }
    if (!replaced) propertyMap_->emplace_back(std::move(property), std::move(value));
  }
  // Keeps the rule that a present map holds at least one entry; TakeProperty does the same when it
  // takes the last one.
  if (propertyMap_->empty()) propertyMap_.reset();
  return kXhtmlOk;
}

// Hands the value out and removes the entry, so that TakeRemainingProperties returns just what
// nobody asked for. Nullopt means the template does not name the property; an empty string means
// it names it with no value.
std::optional<std::u16string> RPXHTMLTemplateParser::TakeProperty(std::u16string_view property) {
  if (!propertyMap_) return std::nullopt;
  for (auto entry = propertyMap_->begin(); entry != propertyMap_->end(); ++entry) {
    if (entry->first == property) {
      // Moved out before the erase, which destroys the entry.
      std::u16string value = std::move(entry->second);
      propertyMap_->erase(entry);
      if (propertyMap_->empty()) propertyMap_.reset();
      return value;
    }
  }
  return std::nullopt;
}

std::vector<std::pair<std::u16string, std::u16string>> RPXHTMLTemplateParser::TakeRemainingProperties() {
  std::vector<std::pair<std::u16string, std::u16string>> remaining;
  if (propertyMap_) remaining = std::move(*propertyMap_);
  // A moved-from vector would leave the optional still present, so it is reset explicitly.
  propertyMap_.reset();
  return remaining;
}

// Makes a copy of the key's template element holding the attributes to merge. templateElement_
// keeps pointing at the original, whose neighbours MergeElement needs for labels and groups. A
// null copy with a good status means no match or nothing to merge.
std::int32_t RPXHTMLTemplateParser::CopyTemplateElement(std::unique_ptr<XmlNode>& copy, TemplateMatch match) {
  copy.reset();
  templateElement_ = nullptr;
  if (key_.empty()) return kXhtmlInvalidArg;
  const std::int32_t status = FindElement(templateElement_, match);
  if (status < 0 || templateElement_ == nullptr) return status;
  std::unique_ptr<XmlNode> made = XmlDocument::ImportNode(*templateElement_, false);
  if (made == nullptr) return kXhtmlFail;
  const bool identity =
      !AttributeOf(*templateElement_, u"id").empty() || !AttributeOf(*templateElement_, u"name").empty();
  // Name, src and id serve to find the element and must not overwrite the generated ones; the
  // style is read separately by ReadStyleProperties.
  for (std::u16string_view name : {u"name", u"src", u"id", u"style"}) {
    made->RemoveAttribute(name);
  }
  // Without an id or name, the class may itself be the lookup key, so it is dropped. With one of
  // them it is a real style class and is merged.
  if (!identity) {
    made->RemoveAttribute(u"class");
  }
  // An element such as <input name="a" style="left:0"/> has no attributes left at this point, so
  // MergeTreeAt skips the merge.
  if (!made->Attributes().empty()) copy = std::move(made);
  return kXhtmlOk;
}

// Merges the copy into one generated element and, on a change of type, rebuilds the group around
// it. After kTemplateRestructured the caller must not touch `generated`, which may have been
// destroyed, nor rely on its siblings.
std::int32_t RPXHTMLTemplateParser::MergeElement(XmlNode& generated, const XmlNode& copy) {
  if (generated.Type() != XmlNodeType::Element || copy.Type() != XmlNodeType::Element) return kXhtmlInvalidArg;
  const std::u16string tType = AttributeOf(copy, u"type");
  const std::u16string gName = AttributeOf(generated, u"name");
  const std::u16string gType = AttributeOf(generated, u"type");
  XmlNode* parent = generated.Parent();

  Conversion x = Conversion::None;
  std::u16string gValue, tValue, gChecked, gLabel, tLabel;
  // Normally the template's attributes are laid over the generated element. For a list shown as a
  // text box the direction is reversed: the new box starts as the template's copy and receives the
  // list's attributes.
  const XmlNode* source = &copy;
  XmlNode* target = &generated;
  std::unique_ptr<XmlNode> replacement;
  if (!tType.empty() && !gType.empty()) {
    if (gType == u"checkbox" && tType == u"radio") {
      x = Conversion::CheckBoxAsRadio;
    } else if (gType == u"radio" && tType == u"checkbox") {
      x = Conversion::RadioAsCheckBox;
    } else {
      x = tType != gType ? Conversion::Attributes : Conversion::None;
    }
    if (x == Conversion::CheckBoxAsRadio || x == Conversion::RadioAsCheckBox) {
      // Read before the attribute loop, which can overwrite the value and the check mark of the
      // generated control.
      gValue = AttributeOf(generated, u"value");
      tValue = AttributeOf(copy, u"value");
      gChecked = AttributeOf(generated, u"checked");
    }
    if (x == Conversion::RadioAsCheckBox) {
      if (templateElement_ != nullptr) tLabel = LabelBeside(*templateElement_);
      gLabel = LabelBeside(generated);
    }
  } else if (!tType.empty()) {
    // A select element has no type attribute, which is why this case is looked for where the
    // generated type is empty.
    if (generated.Name() == u"select" && tType == u"text") {
      x = Conversion::ListAsTextInput;
      replacement = XmlDocument::ImportNode(copy, false);
      if (replacement == nullptr) return kXhtmlFail;
      if (!gName.empty()) replacement->SetAttribute(u"name", gName);
      source = &generated;
      target = replacement.get();
    } else {
      x = Conversion::Attributes;
    }
  }

  // The attributes: a value is set, an empty one takes the attribute away; a value only for a check box shown as
  // radio buttons.
  std::vector<std::pair<std::u16string, std::u16string>> attributes;
  for (const auto& attribute : source->Attributes()) attributes.emplace_back(attribute.Name(), attribute.Value());
  for (const auto& [name, value] : attributes) {
    if (!value.empty()) {
      // The type passes through here as well, and this is what turns the generated control into
      // the template's kind. The generated value otherwise stays, because it is the report's data.
      if (name != u"value" || x == Conversion::CheckBoxAsRadio) target->SetAttribute(name, value);
    } else {
      target->RemoveAttribute(name);
    }
  }
  const auto setChecked = [](XmlNode& element, bool checked) {
    if (checked) {
      element.SetAttribute(u"checked", u"checked");
    } else {
      element.RemoveAttribute(u"checked");
    }
  };
  // A check box shown as radio buttons: the button of the box's value is the checked one.
  if (x == Conversion::CheckBoxAsRadio && !gValue.empty() && !tValue.empty()) setChecked(generated, gValue == tValue);
  // A radio group shown as a check box whose label names another choice: the check turns round.
  if (x == Conversion::RadioAsCheckBox && !gLabel.empty() && !tLabel.empty() && gLabel != tLabel) {
    // Uses the state saved before the merge. If the generated button "Yes" was checked and the
    // template's box is labelled "No", the box ends up unchecked; if it was not, it ends up
    // checked.
    setChecked(generated, gChecked.empty());
  }

  // Groups: the generated group gives way to the template's.
  if (x != Conversion::None) {
    std::vector<std::pair<std::u16string, std::u16string>> generatedEvents;
    if (x == Conversion::CheckBoxAsRadio) {
      // Collected after the attribute merge, so handlers that the template gives this button are
      // passed on to the others too.
      for (const auto& attribute : generated.Attributes()) {
        const std::u16string& name = attribute.Name();
        if ((name.size() > 2 && name.starts_with(u"on")) || name == u"tabindex") {
          generatedEvents.emplace_back(name, attribute.Value());
        }
      }
    }
    XmlNode* container = ParentElement(generated);
    // A container whose class equals the control's name marks a group, as in <span
    // class="pay"><input name="pay"/>. Other containers hold unrelated content and are not
    // emptied.
    if (container != nullptr && AttributeOf(*container, u"class") == gName) {
      // Gathered first and removed afterwards, since taking a node out during the walk would break
      // its link to the next sibling.
      std::vector<const XmlNode*> removed;
      if (const XmlNode* before = generated.PreviousSibling()) removed.push_back(before);
      for (const XmlNode* after = generated.NextSibling(); after != nullptr; after = after->NextSibling()) {
        removed.push_back(after);
      }
      for (const XmlNode* node : removed) {
        std::unique_ptr<XmlNode> gone = container->RemoveChild(node);
        // When a radio group shrinks to one box, the value of a removed checked button moves to
        // that box, so the current choice is not lost.
        if (x == Conversion::RadioAsCheckBox && gone != nullptr && gone->Type() == XmlNodeType::Element &&
            !AttributeOf(*gone, u"checked").empty()) {
          const std::u16string value = AttributeOf(*gone, u"value");
          if (!value.empty()) generated.SetAttribute(u"value", value);
        }
      }
    }
    const XmlNode* templateContainer = templateElement_ != nullptr ? ParentElement(*templateElement_) : nullptr;
    // The template's group is placed where the generated control stands: in its container, or beside it.
    XmlNode* destination = container != nullptr ? container : parent;
    if (templateContainer != nullptr && destination != nullptr &&
        AttributeOf(*templateContainer, u"class") == AttributeOf(*templateElement_, u"name")) {
      // The generated box had its own place beside its label; among the template's buttons and labels it flows with
      // them, unless the template gives it a class of its own.
      if (x == Conversion::CheckBoxAsRadio && copy.Attribute(u"class") == nullptr) {
        generated.RemoveAttribute(u"class");
      }
      // Only what follows the template element is imported; the element itself is already
      // represented by the generated control. For a template group of button, "A", button, "B",
      // the generated button is followed by "A", the second button and "B".
      for (const XmlNode* after = templateElement_->NextSibling(); after != nullptr; after = after->NextSibling()) {
        std::unique_ptr<XmlNode> imported = XmlDocument::ImportNode(*after, false);
        if (imported == nullptr) continue;
        if (x == Conversion::CheckBoxAsRadio && imported->Type() == XmlNodeType::Element &&
            !AttributeOf(*imported, u"name").empty()) {
          // Browsers group radio buttons by name, so the template's buttons take the generated
          // name to exclude one another.
          imported->SetAttribute(u"name", gName);
          if (AttributeOf(*imported, u"value") == gValue) imported->SetAttribute(u"checked", u"checked");
          // The template's other buttons answer the page as the generated one does, so that choosing one is seen.
          for (const auto& [name, value] : generatedEvents) {
            // A handler or tabindex that the template's button already has is kept.
            if (imported->Attribute(name) == nullptr) imported->SetAttribute(name, value);
          }
        }
        destination->AppendChild(std::move(imported));
      }
    }
  }

  // A list shown as a text box: the selected option's value becomes the box's.
  if (x == Conversion::ListAsTextInput) {
    // Empties the list while looking for the choice. With options "A" and "B" and "B" selected,
    // the box gets value "B"; if several are selected, the last one stays.
    while (XmlNode* option = generated.FirstChild()) {
      std::unique_ptr<XmlNode> gone = generated.RemoveChild(option);
      if (gone->Type() == XmlNodeType::Element && !AttributeOf(*gone, u"selected").empty()) {
        replacement->SetAttribute(u"value", AttributeOf(*gone, u"value"));
      }
    }
    if (parent == nullptr) return kXhtmlFail;
    // The generated list goes; `generated` is gone with it.
    parent->InsertBefore(std::move(replacement), &generated);
    // Comes after the insertion, which needs the list as its position. The returned owner is
    // discarded, and that destroys the list.
    parent->RemoveChild(&generated);
  }
  // Reads just the local `x`, because `generated` may no longer exist here.
  return x != Conversion::None ? kTemplateRestructured : kXhtmlOk;
}

// Needs a key from SetKey. It can return kTemplateRestructured when the top element itself was
// converted, and the caller's pointer may then be dangling.
std::int32_t RPXHTMLTemplateParser::MergeTree(XmlNode* generated) {
  if (key_.empty() || generated == nullptr) return kXhtmlInvalidArg;
  return MergeTreeAt(*generated, 0);
}

// Merges the node, then walks its children. A conversion is reported one level up, where the
// parent stops its loop and returns success, so the levels above carry on with their next child.
std::int32_t RPXHTMLTemplateParser::MergeTreeAt(XmlNode& generated, int depth) {
  switch (generated.Type()) {
    case XmlNodeType::Attribute:
    case XmlNodeType::DocumentFragment:
      return kXhtmlFail;
    case XmlNodeType::Element:
    case XmlNodeType::Document:
      break;
    default:
      return kXhtmlOk;
  }
  if (depth > kMaxMergeDepth) return kXhtmlOk;
  if (generated.Type() == XmlNodeType::Element) {
    // The attribute the element bears decides which index is searched, name before src before
    // class or id. An element with none of them is not merged, but its children are still walked.
    TemplateMatch match = TemplateMatch::Any;
    if (!AttributeOf(generated, u"name").empty()) {
      match = TemplateMatch::ByName;
    } else if (!AttributeOf(generated, u"src").empty()) {
      match = TemplateMatch::BySrc;
    } else if (!AttributeOf(generated, u"class").empty() || !AttributeOf(generated, u"id").empty()) {
      match = TemplateMatch::ByIdOrClass;
    }
    // An anchor stands in the template under its object's name and "_a".
    if (generated.Name() == u"a") key_ += u"_a";
    if (match != TemplateMatch::Any) {
      std::unique_ptr<XmlNode> copy;
      std::int32_t status = CopyTemplateElement(copy, match);
      if (status < 0) return status;
      if (copy != nullptr) {
        status = MergeElement(generated, *copy);
        // Must return before the children are read below, since a converted list has already been
        // destroyed.
        if (status == kTemplateRestructured || status < 0) return status;
      }
    }
  }
  // By place: a nested report's rows may be many. Only a conversion changes this level, and it ends the walk.
  const auto& children = generated.Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::int32_t status = MergeTreeAt(*children[i], depth + 1);
    if (status == kTemplateRestructured) return kXhtmlOk;
    if (status < 0) return status;
  }
  return kXhtmlOk;
}

// Lays the template's style, loaded beforehand by ReadStyleProperties, over generated
// declarations. With "left:10;top:5;" and a template style of "left:20;color:red;top:", the result
// is "left:20;color:red;": left is replaced, top is dropped and color is added at the end.
std::u16string rpTemplateStyledDeclarations(RPXHTMLTemplateParser& parser, std::u16string_view declarations) {
  std::u16string text;
  const auto declare = [&text](std::u16string_view property, std::u16string_view value) {
    text += property;
    text += u':';
    text += value;
    text += u';';
  };
  while (!declarations.empty()) {
    const auto end = declarations.find(u';');
    const std::u16string_view declaration = declarations.substr(0, end);
    declarations = end == std::u16string_view::npos ? std::u16string_view() : declarations.substr(end + 1);
    const auto colon = declaration.find(u':');
    if (colon == std::u16string_view::npos) continue;
    const std::u16string_view property = declaration.substr(0, colon);
    // Taken rather than looked up, so the same property is not written again by the loop over the
    // remaining ones.
    const std::optional<std::u16string> own = parser.TakeProperty(property);
    // An empty template value removes the generated declaration.
    if (own && own->empty()) continue;
    declare(property, own ? std::u16string_view(*own) : declaration.substr(colon + 1));
  }
  for (const auto& [property, value] : parser.TakeRemainingProperties()) {
    if (!value.empty()) declare(property, value);
  }
  return text;
}

// Builds an element id and also makes it the parser's key, so later lookups refer to this element.
// The template's object name comes before the control's name: "Sales" with the rest "_1" gives
// "Sales_1".
std::u16string rpTemplateElementId(RPXHTMLTemplateParser& parser, std::u16string_view controlName,
                                   std::u16string_view rest) {
  std::u16string id(parser.GetObjectName() ? std::u16string_view(*parser.GetObjectName()) : controlName);
  id += rest;
  parser.SetKey(id, false, 0);
  return id;
}

// The specific text wins over the string table. Parse fills errorText_ before calling, so the id
// is a fallback; an id without a string gives an empty message.
void RPXHTMLTemplateParser::ReportError(std::uint16_t id) {
  std::u16string message;
  if (!errorText_.empty()) {
    message = errorText_;
  } else {
    message = runtime::StringTableText(id).value_or(u"");
  }
  RPXHTML10::ShowMessage(instance_, message);
}

}  // namespace rp
