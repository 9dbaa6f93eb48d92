// Documents and their nodes: the tree, its walks and its changes. The parse, the writer and the spool of finished
// nodes have files of their own (xml_parser.cpp, xml_writer.cpp, xml_spool.cpp).
#include "runtime/xml/xml_document.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// GCC signals the address sanitizer with a macro, Clang through __has_feature. That second test
// sits in an #if of its own because a preprocessor without __has_feature could not parse it behind
// an &&.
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
  // The limit counts blocks, 65536 for one thread; once it is reached, Keep refuses and the block
  // goes back to the heap.
  static constexpr std::size_t kKept = 1 << 16;  // about 7 MB of blocks at most
  ~FreeNodes() {
    while (void* block = Take()) ::operator delete(block);
    count_ = kKept;  // a node freed while the thread ends goes back to the heap
  }
  // Hands out the block freed last, or null when the list is empty. What comes back is raw storage
  // whose first word still holds the old link, so a node must be constructed in it before use.
  void* Take() {
    if (first_ == nullptr) return nullptr;
    void* block = first_;
#ifdef RP_XML_NODES_POISON
    // The poison has to go before the block leaves the list, or the constructor of the next node
    // would be reported as a use after free.
    ASAN_UNPOISON_MEMORY_REGION(Past(block), sizeof(XmlNode) - sizeof(void*));
#endif
    first_ = *static_cast<void**>(block);
    --count_;
    return block;
  }
  // Takes over the storage of a node whose destructor has already run; false means that the caller
  // still owns the block and must free it. The block must be of sizeof(XmlNode), since Take hands
  // it out for a node without looking at its size.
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

// One list for each thread, so no lock is needed. A node freed on another thread than the one that
// made it joins the list of the thread that frees it.
thread_local FreeNodes freeNodes;

// Tests one UTF-16 unit, not a whole character. The gaps are deliberate exclusions of the XML name
// rules, such as 0xD7 and 0xF7 (the multiplication and division signs). A character above 0xFFFF
// comes as two units: its high surrogate passes here, its low one in IsNameChar, so U+10000 (D800
// DC00) can begin a name.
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

// Delegating, so that a copy that fails part way is freed by the destructor.
XmlAttributeList::XmlAttributeList(const XmlAttributeList& other) : XmlAttributeList() {
  Reserve(other.size_);
  for (const XmlAttribute& attribute : other) {
    new (slots_ + size_) XmlAttribute(attribute);
    // Counted one by one, so that size_ covers just the attributes already constructed if the next
    // copy throws.
    ++size_;
  }
}

XmlAttributeList& XmlAttributeList::operator=(const XmlAttributeList& other) {
  if (this != &other) {
    // The copy is made in full before anything here changes, so a failed allocation leaves this
    // list as it was. After the swaps the old attributes belong to the copy and go with it.
    XmlAttributeList copy(other);
    std::swap(slots_, copy.slots_);
    std::swap(size_, copy.size_);
    std::swap(capacity_, copy.capacity_);
  }
  return *this;
}

// Grows to exactly the count asked for, with no doubling, and moves the attributes, so pointers
// and iterators into the list are invalid afterwards. The slots past size_ are raw memory without
// objects.
void XmlAttributeList::Reserve(std::size_t count) {
  if (count <= capacity_) {
    return;
  }
  auto* block = static_cast<XmlAttribute*>(::operator new(count * sizeof(XmlAttribute)));
  std::uninitialized_move(begin(), end(), block);
  std::destroy(begin(), end());
  ::operator delete(slots_);
  slots_ = block;
  capacity_ = static_cast<std::uint32_t>(count);
}

// Keeps the order of the rest: with four attributes and the second erased, the third and fourth
// move down one slot and the emptied fourth is destroyed. The position must be that of an
// attribute, not the end.
void XmlAttributeList::Erase(const_iterator at) {
  XmlAttribute* slot = slots_ + (at - slots_);
  std::move(slot + 1, end(), slot);
  --size_;
  std::destroy_at(slots_ + size_);
}

void XmlNodeList::Reserve(std::size_t count) {
  if (count <= capacity_) {
    return;
  }
  // At least doubling keeps a run of single inserts cheap. From the starting capacity of 1 the
  // room is never below 2, which matters because a capacity above 1 is what marks the list as
  // using a heap block.
  const std::size_t room = std::max<std::size_t>(count, std::size_t{capacity_} * 2);
  auto* block = new value_type[room];
  std::move(begin(), end(), block);
  // one_ and many_ share their storage, and capacity_ tells which of them is live. The inline
  // pointer, emptied by the move, must be ended before many_ is written over it.
  if (capacity_ > 1) {
    delete[] many_;
  } else {
    one_.~unique_ptr();
  }
  many_ = block;
  capacity_ = static_cast<std::uint32_t>(room);
}

XmlNodeList::iterator XmlNodeList::InsertInside(const_iterator at, value_type node) {
  // The position is kept as an index because Reserve may move the slots and leave the iterator
  // dangling.
  const std::size_t index = static_cast<std::size_t>(at - begin());
  Reserve(std::size_t{size_} + 1);
  value_type* slots = data();
  std::move_backward(slots + index, slots + size_, slots + size_ + 1);
  slots[index] = std::move(node);
  ++size_;
  return slots + index;
}

void XmlNodeList::InsertAll(const_iterator at, XmlNodeList& from) {
  const std::size_t index = static_cast<std::size_t>(at - begin());
  const std::size_t count = from.size_;
  Reserve(std::size_t{size_} + count);
  value_type* slots = data();
  // Opens a gap from the back, so that no pointer is overwritten before it has moved. With three
  // nodes here, two to insert and index 1, slots 1 and 2 go to 3 and 4, and the new nodes take 1
  // and 2.
  std::move_backward(slots + index, slots + size_, slots + size_ + count);
  std::move(from.begin(), from.end(), slots + index);
  size_ += static_cast<std::uint32_t>(count);
  // The slots of the source are null by now, so this frees no node; it resets the size and gives
  // back the block.
  from.Clear();
}

void XmlNodeList::Erase(const_iterator first, const_iterator last) {
  value_type* slots = data();
  const auto from = static_cast<std::size_t>(first - slots);
  const auto to = static_cast<std::size_t>(last - slots);
  // The nodes after the range take its slots, freeing the nodes there; the slots they leave, and those of a range
  // at the end, are then emptied.
  std::move(slots + to, slots + size_, slots + from);
  // With five nodes and the range from 1 up to 3, slots 3 and 4 have moved to 1 and 2, three are
  // left, and slots 3 and 4 are reset.
  const std::size_t left = size_ - (to - from);
  for (std::size_t i = left; i < size_; ++i) {
    slots[i].reset();
  }
  size_ = static_cast<std::uint32_t>(left);
}

void XmlNodeList::Clear() {
  if (capacity_ > 1) {
    // The list is put back to its empty inline state before any node is freed, so a destructor
    // that looks at it finds no half-freed children.
    value_type* block = many_;
    const std::size_t count = size_;
    new (&one_) value_type();
    size_ = 0;
    capacity_ = 1;
    // Frees the nodes from first to last; delete[] alone would destroy them in reverse.
    for (std::size_t i = 0; i < count; ++i) {
      block[i].reset();
    }
    delete[] block;
  } else {
    // The node dies when this local goes out of scope, after size_ is already 0.
    value_type taken = std::move(one_);
    size_ = 0;
  }
}

void* XmlNode::operator new(std::size_t size) {
  // A class derived from XmlNode with a larger size passes by the list, whose blocks fit just a
  // plain node; operator delete makes the same test.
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

// An empty text on a node without an Extra allocates nothing, since a missing Extra already reads
// as an empty second text.
void XmlNode::SetSecond(std::u16string text) {
  if (!text.empty() || extra_ != nullptr) {
    MutableSecond() = std::move(text);
  }
}

std::u16string XmlNode::TakeSecond() {
  return extra_ != nullptr ? std::exchange(extra_->second, std::u16string()) : std::u16string();
}

std::u16string& XmlNode::MutableSecond() {
  if (extra_ == nullptr) {
    extra_ = std::make_unique<Extra>();
  }
  return extra_->second;
}

// Nodes without an Extra share one empty Details. A reference taken from such a node stays on that
// shared object and does not see what MutableDetail creates later.
const XmlNode::Details& XmlNode::Detail() const {
  static const Details kNone;
  const Extra* extra = extra_.get();
  return extra != nullptr ? extra->details : kNone;
}

XmlNode::Details& XmlNode::MutableDetail() {
  if (extra_ == nullptr) {
    extra_ = std::make_unique<Extra>();
  }
  return extra_->details;
}

// Found by a scan of the parent's children, so stepping through a long list this way costs
// quadratic time; walk Children() instead. Attribute nodes are not among the children and have no
// siblings.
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

// Takes ownership in every case: a refused child is freed on return and null comes back. A child
// that still has a parent is refused, so RemoveChild must come first. An attribute or a fragment
// returns this node, not the child, because neither survives as a node of its own. A reference
// that is null or not a child here means the end of the list.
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
  XmlNodeList::const_iterator at = children_.end();
  if (reference != nullptr) {
    const auto found = std::find_if(children_.rbegin(), children_.rend(),
                                    [&](const std::unique_ptr<XmlNode>& node) { return node.get() == reference; });
    // The base of a reverse iterator lies one past its element, hence the step back: among a, b, c
    // with b as the reference, the base is at c and the step gives b.
    at = found == children_.rend() ? children_.end() : std::prev(found.base());
  }
  if (child->type_ == XmlNodeType::DocumentFragment) {
    // The parents are set while the nodes are still in the fragment's list, which InsertAll leaves
    // empty.
    for (auto& moved : child->children_) {
      moved->parent_ = this;
    }
    children_.InsertAll(at, child->children_);
    return this;
  }
  child->parent_ = this;
  // The raw pointer is taken first, as the move empties child.
  XmlNode* added = child.get();
  children_.Insert(at, std::move(child));
  return added;
}

std::unique_ptr<XmlNode> XmlDocument::CreateDocumentFragment() {
  return std::make_unique<XmlNode>(XmlNodeType::DocumentFragment);
}

// The copy has no parent and belongs to the caller. Attributes are copied even when deep is false.
// A spooled node anywhere below makes a deep import fail as a whole, so a partial copy is never
// returned.
std::unique_ptr<XmlNode> XmlDocument::ImportNode(const XmlNode& node, bool deep) {
  if (node.Type() == XmlNodeType::Document || node.Type() == XmlNodeType::Spooled) {
    return nullptr;
  }
  auto copy = std::make_unique<XmlNode>(node.Type(), node.Name(), node.Value());
  if (node.extra_ != nullptr) {
    copy->MutableDetail() = node.extra_->details;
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

// Ownership passes to the caller, and dropping the result frees the whole subtree. The cleared
// parent is what lets InsertBefore accept the node again.
std::unique_ptr<XmlNode> XmlNode::RemoveChild(const XmlNode* child) {
  for (auto at = children_.begin(); at != children_.end(); ++at) {
    if (at->get() == child) {
      // Taken out before Erase, which would otherwise free the node when it closes the gap.
      std::unique_ptr<XmlNode> taken = std::move(*at);
      children_.Erase(at, at + 1);
      taken->parent_ = nullptr;
      return taken;
    }
  }
  return nullptr;
}

void XmlNode::ClearChildren() {
  children_.Clear();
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
  // Without as_const this would pick the non-const overload and call itself forever.
  return const_cast<XmlAttribute*>(std::as_const(*this).Attribute(name));
}

void XmlNode::SetAttribute(std::u16string_view name, std::u16string_view value) {
  // An existing name keeps its place in the list and gets the new value, so setting a name twice
  // does not add a second entry.
  if (XmlAttribute* attribute = Attribute(name)) {
    attribute->SetValue(std::u16string(value));
    return;
  }
  // Both texts are copied before the list grows: either may be a view of one of its attributes.
  attributes_.PushBack(XmlAttribute(std::u16string(name), std::u16string(value)));
}

void XmlNode::PutAttribute(std::u16string name, std::u16string value) {
  if (XmlAttribute* attribute = Attribute(name)) {
    attribute->SetValue(std::move(value));
    return;
  }
  attributes_.PushBack(XmlAttribute(std::move(name), std::move(value)));
}

void XmlNode::SetAttributeNode(std::unique_ptr<XmlNode> attribute) {
  if (attribute == nullptr || attribute->type_ != XmlNodeType::Attribute || attribute->parent_ != nullptr) {
    return;
  }
  // The list stores a name and a value, not the node: both texts are moved out and the node is
  // freed on return, so pointers to it must not be kept.
  std::u16string value = attribute->TakeValue();
  PutAttribute(std::move(attribute->text_), std::move(value));
}

bool XmlNode::RemoveAttribute(std::u16string_view name) {
  const auto at = std::find_if(attributes_.begin(), attributes_.end(),
                               [&](const XmlAttribute& attribute) { return attribute.Name() == name; });
  if (at == attributes_.end()) {
    return false;
  }
  attributes_.Erase(at);
  return true;
}

// Joins the text below this node in document order. Children of types not named here add nothing.
// A packed child is unpacked into a temporary tree, freed once its text is taken, so the child
// itself stays packed and each call pays for the unpacking again.
std::u16string XmlNode::TextContent() const {
  if (type_ == XmlNodeType::Text || type_ == XmlNodeType::CData || type_ == XmlNodeType::Attribute) {
    return Value();
  }
  std::u16string text;
  for (const auto& child : children_) {
    if (child->type_ == XmlNodeType::Element || child->type_ == XmlNodeType::Text ||
        child->type_ == XmlNodeType::CData) {
      text += child->TextContent();
    } else if (child->type_ == XmlNodeType::Packed) {
      if (const std::unique_ptr<XmlNode> unpacked = XmlDocument::Unpack(*child)) text += unpacked->TextContent();
    }
  }
  return text;
}

// Looks at direct children only and returns the first match. The name is compared as stored,
// prefix included, without regard to namespaces.
XmlNode* XmlNode::ChildElement(std::u16string_view name) const {
  for (const auto& child : children_) {
    if (child->type_ == XmlNodeType::Element && child->text_ == name) {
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

// At most one colon, and not at either end: "a:b" passes, while ":a", "a:" and "a:b:c" fail, as
// does the empty name.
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
  // Sending the text through a document of one node makes the escapes those of the writer, with no
  // second table to keep in step.
  document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(text)));
  std::u16string out = document.Serialize();
  return out;
}

std::u16string XmlEscapeAttribute(std::u16string_view text) {
  XmlDocument document;
  XmlNode* element = document.Root().AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, u"a"));
  element->SetAttribute(u"v", text);
  // The cut below relies on the exact form the writer gives: six characters before the value and
  // four after it. For the value x the output has 11 characters, and 11 - 6 - 4 leaves the one at
  // offset 6. A change to the writer's closing of empty elements or its final line break must be
  // matched here.
  const std::u16string out = document.Serialize();
  // <a v="...."/>\n
  return out.substr(6, out.size() - 6 - 4);
}

}  // namespace rp::runtime
