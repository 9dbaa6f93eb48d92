// Documents and their nodes: the tree, its walks and its changes. The parse, the writer and the spool of finished
// nodes have files of their own (xml_parser.cpp, xml_writer.cpp, xml_spool.cpp).
#include "runtime/xml/xml_document.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define RP_XML_NODES_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RP_XML_NODES_POISON 1
#endif
#endif
#ifdef RP_XML_NODES_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace rp::runtime {
namespace {

// The blocks of freed nodes that a thread keeps, a list through their first word. Under the address sanitizer the
// rest of a block on the list is poisoned, so that a node used after it was freed is still caught; the link itself
// stays readable, for the leak checker finds the kept blocks only through it.
class FreeNodes {
 public:
  static constexpr std::size_t kKept = 1 << 16;  // about 9 MB of blocks at most
  ~FreeNodes() {
    while (void* block = Take()) ::operator delete(block);
    count_ = kKept;  // a node freed while the thread ends goes back to the heap
  }
  void* Take() {
    if (first_ == nullptr) return nullptr;
    void* block = first_;
#ifdef RP_XML_NODES_POISON
    ASAN_UNPOISON_MEMORY_REGION(Past(block), sizeof(XmlNode) - sizeof(void*));
#endif
    first_ = *static_cast<void**>(block);
    --count_;
    return block;
  }
  bool Keep(void* block) {
    if (count_ >= kKept) return false;
    *static_cast<void**>(block) = first_;
#ifdef RP_XML_NODES_POISON
    ASAN_POISON_MEMORY_REGION(Past(block), sizeof(XmlNode) - sizeof(void*));
#endif
    first_ = block;
    ++count_;
    return true;
  }

 private:
#ifdef RP_XML_NODES_POISON
  static void* Past(void* block) {
    return static_cast<char*>(block) + sizeof(void*);
  }
#endif
  void* first_ = nullptr;
  std::size_t count_ = 0;
};

thread_local FreeNodes freeNodes;

bool IsNameStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0xD800 && c <= 0xDBFF);
}

bool IsNameChar(char16_t c) {
  return IsNameStart(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040) || (c >= 0xDC00 && c <= 0xDFFF);
}

}  // namespace

void* XmlNode::operator new(std::size_t size) {
  if (size == sizeof(XmlNode)) {
    if (void* block = freeNodes.Take()) return block;
  }
  return ::operator new(size);
}

void XmlNode::operator delete(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size == sizeof(XmlNode) && freeNodes.Keep(block)) return;
  ::operator delete(block);  // NOLINT(clang-analyzer-cplusplus.NewDelete): a block of operator new above
}

const XmlNode::Details& XmlNode::Detail() const {
  static const Details kNone;
  return details_ != nullptr ? *details_ : kNone;
}

XmlNode::Details& XmlNode::MutableDetail() {
  if (details_ == nullptr) {
    details_ = std::make_unique<Details>();
  }
  return *details_;
}

XmlNode* XmlNode::PreviousSibling() const {
  if (parent_ == nullptr || type_ == XmlNodeType::Attribute) {
    return nullptr;
  }
  const auto& siblings = parent_->children_;
  for (std::size_t i = 1; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) {
      return siblings[i - 1].get();
    }
  }
  return nullptr;
}

XmlNode* XmlNode::NextSibling() const {
  if (parent_ == nullptr || type_ == XmlNodeType::Attribute) {
    return nullptr;
  }
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i + 1 < siblings.size(); ++i) {
    if (siblings[i].get() == this) {
      return siblings[i + 1].get();
    }
  }
  return nullptr;
}

XmlNode* XmlNode::AppendChild(std::unique_ptr<XmlNode> child) {
  return InsertBefore(std::move(child), nullptr);
}

XmlNode* XmlNode::InsertBefore(std::unique_ptr<XmlNode> child, const XmlNode* reference) {
  if (child == nullptr || child->parent_ != nullptr || child.get() == this) {
    return nullptr;
  }
  if (child->type_ == XmlNodeType::Attribute) {
    if (type_ != XmlNodeType::Element) {
      return nullptr;
    }
    SetAttributeNode(std::move(child));
    return this;
  }
  // The reference is looked for from the end: writers insert before a node near the end (a rule's declarations
  // behind its many selectors), so a long list is not walked from its start each time.
  auto at = children_.end();
  if (reference != nullptr) {
    const auto found = std::find_if(children_.rbegin(), children_.rend(),
                                    [&](const std::unique_ptr<XmlNode>& node) { return node.get() == reference; });
    at = found == children_.rend() ? children_.end() : std::prev(found.base());
  }
  if (child->type_ == XmlNodeType::DocumentFragment) {
    for (auto& moved : child->children_) {
      moved->parent_ = this;
    }
    children_.insert(at, std::make_move_iterator(child->children_.begin()),
                     std::make_move_iterator(child->children_.end()));
    child->children_.clear();
    return this;
  }
  child->parent_ = this;
  XmlNode* added = child.get();
  children_.insert(at, std::move(child));
  return added;
}

std::unique_ptr<XmlNode> XmlDocument::CreateDocumentFragment() {
  return std::make_unique<XmlNode>(XmlNodeType::DocumentFragment);
}

std::unique_ptr<XmlNode> XmlDocument::ImportNode(const XmlNode& node, bool deep) {
  if (node.Type() == XmlNodeType::Document || node.Type() == XmlNodeType::Spooled) {
    return nullptr;
  }
  auto copy = std::make_unique<XmlNode>(node.Type(), node.Name(), node.Value());
  if (node.details_ != nullptr) {
    copy->details_ = std::make_unique<XmlNode::Details>(*node.details_);
  }
  copy->attributes_ = node.attributes_;
  if (deep) {
    for (const auto& child : node.Children()) {
      std::unique_ptr<XmlNode> part = ImportNode(*child, true);
      if (part == nullptr) {
        return nullptr;
      }
      copy->AppendChild(std::move(part));
    }
  }
  return copy;
}

std::unique_ptr<XmlNode> XmlNode::RemoveChild(const XmlNode* child) {
  for (auto at = children_.begin(); at != children_.end(); ++at) {
    if (at->get() == child) {
      std::unique_ptr<XmlNode> taken = std::move(*at);
      children_.erase(at);
      taken->parent_ = nullptr;
      return taken;
    }
  }
  return nullptr;
}

void XmlNode::ClearChildren() {
  std::vector<std::unique_ptr<XmlNode>>().swap(children_);
}

const XmlAttribute* XmlNode::Attribute(std::u16string_view name) const {
  for (const XmlAttribute& attribute : attributes_) {
    if (attribute.Name() == name) {
      return &attribute;
    }
  }
  return nullptr;
}

XmlAttribute* XmlNode::Attribute(std::u16string_view name) {
  return const_cast<XmlAttribute*>(std::as_const(*this).Attribute(name));
}

void XmlNode::SetAttribute(std::u16string_view name, std::u16string_view value) {
  if (XmlAttribute* attribute = Attribute(name)) {
    attribute->SetValue(std::u16string(value));
    return;
  }
  // Both texts are copied before the list grows: either may be a view of one of its attributes.
  attributes_.emplace_back(std::u16string(name), std::u16string(value));
}

void XmlNode::PutAttribute(std::u16string name, std::u16string value) {
  if (XmlAttribute* attribute = Attribute(name)) {
    attribute->SetValue(std::move(value));
    return;
  }
  attributes_.emplace_back(std::move(name), std::move(value));
}

void XmlNode::SetAttributeNode(std::unique_ptr<XmlNode> attribute) {
  if (attribute == nullptr || attribute->type_ != XmlNodeType::Attribute || attribute->parent_ != nullptr) {
    return;
  }
  PutAttribute(std::move(attribute->name_), std::move(attribute->value_));
}

bool XmlNode::RemoveAttribute(std::u16string_view name) {
  const auto at = std::find_if(attributes_.begin(), attributes_.end(),
                               [&](const XmlAttribute& attribute) { return attribute.Name() == name; });
  if (at == attributes_.end()) {
    return false;
  }
  attributes_.erase(at);
  return true;
}

std::u16string XmlNode::TextContent() const {
  if (type_ == XmlNodeType::Text || type_ == XmlNodeType::CData || type_ == XmlNodeType::Attribute) {
    return value_;
  }
  std::u16string text;
  for (const auto& child : children_) {
    if (child->type_ == XmlNodeType::Element || child->type_ == XmlNodeType::Text ||
        child->type_ == XmlNodeType::CData) {
      text += child->TextContent();
    }
  }
  return text;
}

XmlNode* XmlNode::ChildElement(std::u16string_view name) const {
  for (const auto& child : children_) {
    if (child->type_ == XmlNodeType::Element && child->name_ == name) {
      return child.get();
    }
  }
  return nullptr;
}

XmlNode* XmlDocument::DocumentElement() const {
  for (const auto& child : root_->Children()) {
    if (child->Type() == XmlNodeType::Element) {
      return child.get();
    }
  }
  return nullptr;
}

XmlNode* XmlDocument::DocumentType() const {
  for (const auto& child : root_->Children()) {
    if (child->Type() == XmlNodeType::DocumentType) {
      return child.get();
    }
  }
  return nullptr;
}

bool XmlDocument::IsValidName(std::u16string_view name) {
  if (name.empty() || !IsNameStart(name.front()) || name.front() == u':' || name.back() == u':') {
    return false;
  }
  if (std::count(name.begin(), name.end(), u':') > 1) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), IsNameChar);
}

std::u16string XmlEscapeText(std::u16string_view text) {
  XmlDocument document;
  document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(text)));
  std::u16string out = document.Serialize();
  return out;
}

std::u16string XmlEscapeAttribute(std::u16string_view text) {
  XmlDocument document;
  XmlNode* element = document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"a"));
  element->SetAttribute(u"v", text);
  const std::u16string out = document.Serialize();
  // <a v="...."/>\n
  return out.substr(6, out.size() - 6 - 4);
}

}  // namespace rp::runtime
