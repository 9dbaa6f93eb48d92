#pragma once
// A small XML document model: the nodes the export templates and the import readers need, the XML declaration and
// the document type with its raw internal subset among them, element and attribute names kept as written
// ("xs:element"), a serializer and a parser.
//
// Parsing never reaches out of the text: no network, no external entities and no external DTDs are read; an
// internal entity reference becomes the entity's text. Serializing escapes every text and writes attributes in
// double quotes.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rp::runtime {

// Node types with the numbers of the standard DOM; the XML declaration has a number of its own.
enum class XmlNodeType : int {
  Element = 1,
  // An attribute made apart from any element, to be given to one (XmlNode::SetAttributeNode): an element holds its
  // attributes as XmlAttribute records, not as nodes.
  Attribute = 2,
  Text = 3,
  CData = 4,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
  // Holds nodes that are not yet placed; appending it moves its children in its place.
  DocumentFragment = 11,
  XmlDeclaration = 17,
  // Nodes moved out to the document's spool file (XmlDocument::SpoolChildren), standing in their place.
  Spooled = 100,
  // Nodes already written out as text (XmlDocument::WriteOut), standing in their place: the text is written as it
  // stands.
  Markup = 101,
  // A finished node kept frozen (XmlDocument::Pack), standing in its place until it is made again
  // (XmlDocument::Unpack); serializing writes it as it was.
  Packed = 102,
};

// An attribute of an element: its name as written and its value. An element holds its attributes itself, so that
// the many attributes of a large page cost neither a node nor a block of their own.
class XmlAttribute {
 public:
  XmlAttribute(std::u16string name, std::u16string value) : name_(std::move(name)), value_(std::move(value)) {}

  const std::u16string& Name() const { return name_; }
  const std::u16string& Value() const { return value_; }
  void SetValue(std::u16string value) { value_ = std::move(value); }
  // The value, given up with its room: the attribute is left empty.
  std::u16string TakeValue() { return std::exchange(value_, std::u16string()); }

 private:
  std::u16string name_;
  std::u16string value_;
};

// The attributes of an element, in the order set, read as a vector of them is: most elements of a large page hold
// one (a cell's class), so the first block has room for one and each later block twice the room before.
class XmlAttributeList {
 public:
  using value_type = XmlAttribute;
  using const_iterator = const XmlAttribute*;
  using iterator = XmlAttribute*;

  XmlAttributeList() = default;
  XmlAttributeList(const XmlAttributeList& other);
  XmlAttributeList& operator=(const XmlAttributeList& other);
  ~XmlAttributeList();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const XmlAttribute* data() const { return slots_; }
  XmlAttribute* data() { return slots_; }
  const_iterator begin() const { return slots_; }
  const_iterator end() const { return slots_ + size_; }
  iterator begin() { return slots_; }
  iterator end() { return slots_ + size_; }
  const XmlAttribute& operator[](std::size_t index) const { return slots_[index]; }
  const XmlAttribute& front() const { return slots_[0]; }
  const XmlAttribute& back() const { return slots_[size_ - 1]; }

  void PushBack(XmlAttribute attribute);
  // Takes one out, the others keeping their order.
  void Erase(const_iterator at);
  // Takes every one out; the room stays for the next.
  void Clear();
  // Room for this many in all, made at once.
  void Reserve(std::size_t count);

 private:
  XmlAttribute* slots_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

class XmlNode;

// The children of a node, in order, read as a vector of them is. Most elements of a large page hold one child (a
// cell's text), which is kept in the list itself, so that it costs no block of its own; more are kept in one
// block, which grows by doubling. Slots past the end hold nothing.
class XmlNodeList {
 public:
  using value_type = std::unique_ptr<XmlNode>;
  using const_iterator = const value_type*;
  using iterator = value_type*;

  XmlNodeList() : one_() {}
  XmlNodeList(const XmlNodeList&) = delete;
  XmlNodeList& operator=(const XmlNodeList&) = delete;
  ~XmlNodeList();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const value_type* data() const { return capacity_ > 1 ? many_ : &one_; }
  value_type* data() { return capacity_ > 1 ? many_ : &one_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
  std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator<const_iterator>(begin()); }
  const value_type& operator[](std::size_t index) const { return data()[index]; }
  value_type& operator[](std::size_t index) { return data()[index]; }
  const value_type& front() const { return data()[0]; }
  const value_type& back() const { return data()[size_ - 1]; }

  // Puts a node at `at`; answers where it stands.
  iterator Insert(const_iterator at, value_type node) {
    if (at != end() || size_ == capacity_) {
      return InsertInside(at, std::move(node));
    }
    value_type* slot = data() + size_;
    *slot = std::move(node);
    ++size_;
    return slot;
  }
  // Moves the nodes of another list to `at`, in order; that list is left empty.
  void InsertAll(const_iterator at, XmlNodeList& from);
  // Takes the nodes from `first` to `last` out (freeing them), the others keeping their order.
  void Erase(const_iterator first, const_iterator last);
  // Frees every node, with the room that held them.
  void Clear();
  // Room for this many nodes in all, made at once.
  void Reserve(std::size_t count);

 private:
  iterator InsertInside(const_iterator at, value_type node);

  union {
    value_type one_;    // while the list has room for one
    value_type* many_;  // else, a block of `capacity_` slots
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};

class XmlNode {
 public:
  explicit XmlNode(XmlNodeType type, std::u16string name = {}, std::u16string value = {})
      : type_(type), text_(NamedKind(type) ? std::move(name) : std::move(value)) {
    std::u16string& other = NamedKind(type) ? value : name;
    if (!other.empty()) {
      MutableSecond() = std::move(other);
    }
  }
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  // Nodes come and go by the million in a large page (a band's are freed once it is written out): a freed node's
  // block is kept by its thread for the next node made there, so that neither goes through the general heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  XmlNodeType Type() const { return type_; }
  // Element and attribute node: the name as written; processing instruction: the target; document type: its name.
  const std::u16string& Name() const { return NamedKind(type_) ? text_ : Second(); }
  void SetName(std::u16string name) {
    if (NamedKind(type_)) {
      text_ = std::move(name);
    } else {
      SetSecond(std::move(name));
    }
  }
  // Text, CDATA, comment: the text; processing instruction: the data; attribute: the value.
  const std::u16string& Value() const { return NamedKind(type_) ? Second() : text_; }
  void SetValue(std::u16string value) {
    if (NamedKind(type_)) {
      SetSecond(std::move(value));
    } else {
      text_ = std::move(value);
    }
  }
  // The text, given up with its room: the node is left empty.
  std::u16string TakeValue() { return NamedKind(type_) ? TakeSecond() : std::exchange(text_, std::u16string()); }

  // What only a few kinds of node hold, kept apart so that the many elements and texts of a large document carry
  // no room for it: an XML declaration's version, encoding and standalone; a document type's public id, system id
  // and internal subset; and for a spooled node, where its nodes stand in the spool, in order (the parts of one
  // node need not be adjacent in the file: a part that was spooled in pieces stands between them), and whether any
  // of them is a text or CDATA section.
  struct SpoolRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  struct Details {
    std::optional<std::u16string> version, encoding, standalone;
    std::optional<std::u16string> publicId, systemId, internalSubset;
    std::vector<SpoolRange> ranges;
    bool holdsText = false;
  };
  // The node's details; all absent for a node that has none.
  const Details& Detail() const;
  // The node's details, made when first asked for.
  Details& MutableDetail();

  XmlNode* Parent() const { return parent_; }
  const XmlNodeList& Children() const { return children_; }
  XmlNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  XmlNode* LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  XmlNode* PreviousSibling() const;
  XmlNode* NextSibling() const;

  // Appends a node that has no parent; answers it. A document fragment gives its children instead, in order, and an
  // attribute node its name and value to this element's attributes (SetAttributeNode); the answer is then this node.
  XmlNode* AppendChild(std::unique_ptr<XmlNode> child);
  // Inserts before `reference` (a child of this node; null appends), as AppendChild does.
  XmlNode* InsertBefore(std::unique_ptr<XmlNode> child, const XmlNode* reference);
  // Takes a child out; null when it is not this node's.
  std::unique_ptr<XmlNode> RemoveChild(const XmlNode* child);
  // Frees every node under this one, with the room that held them; the node itself stays, with its attributes.
  void ClearChildren();

  // Element attributes, in the order set. The address of an attribute holds until an attribute of the element is
  // added or removed (a value set in place keeps it).
  const XmlAttributeList& Attributes() const { return attributes_; }
  // The same, their values to be changed in place.
  std::span<XmlAttribute> MutableAttributes() { return {attributes_.begin(), attributes_.size()}; }
  const XmlAttribute* Attribute(std::u16string_view name) const;
  XmlAttribute* Attribute(std::u16string_view name);
  // Sets a value, replacing the value of an attribute of the same name in its place.
  void SetAttribute(std::u16string_view name, std::u16string_view value);
  // The same, taking over the texts.
  void PutAttribute(std::u16string name, std::u16string value);
  // Takes the name and value of an attribute node (XmlNodeType::Attribute, made apart from any element) as
  // PutAttribute does; the node is freed. Nothing for a node of another kind.
  void SetAttributeNode(std::unique_ptr<XmlNode> attribute);
  // Takes the attribute of that name out, the others keeping their order; false when there is none.
  bool RemoveAttribute(std::u16string_view name);
  // Takes every attribute out, keeping the room that held them: for an element that is filled again and again.
  void ClearAttributes() { attributes_.Clear(); }
  // Room for this many attributes in all, made at once.
  void ReserveAttributes(std::size_t count) { attributes_.Reserve(count); }
  // Room for this many children in all, made at once.
  void ReserveChildren(std::size_t count) { children_.Reserve(count); }

  // The text of the node and all its descendants, in document order.
  std::u16string TextContent() const;
  // The first child element of that name, or null.
  XmlNode* ChildElement(std::u16string_view name) const;

 private:
  // A node holds one text of its own: the name of the kinds that are named (element, attribute, processing
  // instruction, document type), else the value. The other text, which only an attribute node and a processing
  // instruction often have, is kept with the details, so that the many elements and texts of a large page carry
  // room for one text, not two.
  static constexpr bool NamedKind(XmlNodeType type) {
    return type == XmlNodeType::Element || type == XmlNodeType::Attribute ||
           type == XmlNodeType::ProcessingInstruction || type == XmlNodeType::DocumentType;
  }
  struct Extra {
    Details details;
    std::u16string second;  // the value of a named kind, the name of another
  };
  static inline const std::u16string kNoText;
  const std::u16string& Second() const {
    const Extra* extra = extra_.get();
    return extra != nullptr ? extra->second : kNoText;
  }
  std::u16string& MutableSecond();
  void SetSecond(std::u16string text);
  std::u16string TakeSecond();

  XmlNodeType type_;
  std::u16string text_;
  XmlNode* parent_ = nullptr;
  XmlNodeList children_;
  XmlAttributeList attributes_;
  std::unique_ptr<Extra> extra_;
  friend class XmlDocument;
};

// The lists' destructors and the short path of an attribute's addition, written here so that the many small
// elements of a large document are made and freed without a call.
inline XmlAttributeList::~XmlAttributeList() {
  std::destroy(begin(), end());
  ::operator delete(slots_);
}

inline void XmlAttributeList::Clear() {
  std::destroy(begin(), end());
  size_ = 0;
}

inline void XmlAttributeList::PushBack(XmlAttribute attribute) {
  if (size_ == capacity_) {
    Reserve(capacity_ == 0 ? 1 : std::size_t{capacity_} * 2);
  }
  new (slots_ + size_) XmlAttribute(std::move(attribute));
  ++size_;
}

inline XmlNodeList::~XmlNodeList() {
  if (capacity_ > 1) {
    delete[] many_;
  } else {
    one_.~unique_ptr();
  }
}

// Where and why a text did not parse.
struct XmlParseError {
  int line = 0;
  int column = 0;
  std::u16string reason;
  std::u16string source;  // the text of the line where it failed
};

struct XmlParseOptions {
  bool dropBlankText = false;  // text nodes of white space only are left out
};

// How elements are written. HtmlCompatible is the form of XHTML 1.0 pages served as HTML: the void elements of
// HTML (br, img, input, hr, link, meta ...) as "<br />", every other element with its end tag even when it is
// empty ("<div></div>"), so that an HTML reader and an XML reader build the same tree.
enum class XmlMarkupForm { Xml, HtmlCompatible };

struct XmlWriteOptions {
  bool indent = false;  // elements holding only elements get one child per line; mixed content stays as it is
  XmlMarkupForm form = XmlMarkupForm::Xml;
  std::u16string encoding = u"UTF-8";
  bool byteOrderMark = false;
};

class XmlDocument {
 public:
  XmlDocument() : root_(std::make_unique<XmlNode>(XmlNodeType::Document)) {}

  XmlNode& Root() { return *root_; }
  const XmlNode& Root() const { return *root_; }
  // The document element, or null.
  XmlNode* DocumentElement() const;
  // The document type node, or null.
  XmlNode* DocumentType() const;

  // Replaces the content with a parsed text; false (and `error`) when it is not well formed.
  bool Parse(std::u16string_view text, const XmlParseOptions& options, XmlParseError* error);
  // Parses bytes in the encoding they declare (UTF-8 when they declare none, UTF-16 by its byte-order mark).
  bool ParseBytes(std::string_view bytes, const XmlParseOptions& options, XmlParseError* error);
  bool ParseFile(const std::string& path, const XmlParseOptions& options, XmlParseError* error);

  // The document as text.
  std::u16string Serialize(bool indent = false, XmlMarkupForm form = XmlMarkupForm::Xml) const;
  // One node and what it holds as text (a document fragment: its children).
  std::u16string SerializeNode(const XmlNode& node, XmlMarkupForm form = XmlMarkupForm::Xml) const;
  // The same text, appended to `out` (whose room is made once for the markup the node holds).
  void AppendSerializedNode(std::u16string& out, const XmlNode& node, XmlMarkupForm form = XmlMarkupForm::Xml) const;
  // The same, giving up the text of the parts written out under the node (WriteOut) as it is appended: their
  // markup nodes stay, empty, so that a large document is not held twice. For a document read no more after.
  void TakeSerializedNode(std::u16string& out, XmlNode& node, XmlMarkupForm form = XmlMarkupForm::Xml);

  // A new, empty document fragment.
  static std::unique_ptr<XmlNode> CreateDocumentFragment();
  // A copy of a node of another document that this document can hold: with `deep`, its attributes and all it
  // holds; without, the node and its attributes alone. Null for a document node, and for nodes that another
  // document spooled.
  static std::unique_ptr<XmlNode> ImportNode(const XmlNode& node, bool deep);
  // The document in an encoding: nothing when the encoding cannot be written or a name cannot be written in it.
  // Characters of texts and attribute values that the encoding lacks become character references.
  std::optional<std::string> Encode(const XmlWriteOptions& options) const;
  // Writes beside the file and renames, so that a failed save leaves the old file whole.
  bool SaveToFile(const std::string& path, const XmlWriteOptions& options) const;
  // Why the last `Encode` or `SaveToFile` failed, when a character that no XML holds stood in a text; else empty.
  const std::u16string& WriteFailure() const { return writeFailure_; }

  // Whether an encoding name (case ignored) can be written: UTF-8, UTF-16, UTF-16LE, UTF-16BE, ISO-8859-1,
  // windows-1252, US-ASCII.
  static bool IsEncodingSupported(std::u16string_view encoding);
  // Whether a text is an XML name (a prefixed name included).
  static bool IsValidName(std::u16string_view name);

  // Moves the children of `parent` from index `first` on into a private temporary file, leaving one spooled node
  // in their place (the spooled node right before them, if any, grows instead). Serializing
  // and encoding write them as they were; nothing else sees them any more. For documents that grow with many
  // finished parts (the rows of an export), so that they need not be held in memory. False, with the children
  // left as they were, when a child is of a kind that is not spooled (declaration, document type) or the file
  // cannot be written.
  bool SpoolChildren(XmlNode& parent, std::size_t first);
  // Replaces a finished node of the document by the markup it is written as (in `form`, not indented): the text
  // joins a markup node right before it while that has room, or one takes its place. For parts of a large document
  // that nothing looks at again, so that they need not stay nodes. Answers the markup node; null for a node
  // without a parent, and for a node holding a character that no XML holds, which stays as it is. Markup is written
  // as it stands in any encoding: one that lacks a character of it fails.
  XmlNode* WriteOut(XmlNode& node, XmlMarkupForm form);
  // Replaces a finished node of the document by a packed node that holds it, and all it holds, frozen, in a few
  // bytes a node: for parts of a large document that are read once more, later, one at a time. Answers the packed
  // node; null for a node without a parent, and for one that holds a declaration, a document type or spooled
  // nodes, which stays as it is.
  XmlNode* Pack(XmlNode& node);
  // The node a packed node holds, made again whole and without a parent; the packed node stays. Null for a node
  // that is not packed.
  static std::unique_ptr<XmlNode> Unpack(const XmlNode& packed);
  // Appends to `parent` the markup of `node`, a node of no document that stays as it is (an element filled again
  // for each part, say): what appending it and writing it out (WriteOut) would leave, without making its nodes.
  // The text joins a markup node at the end of `parent`, or one is appended. Answers the markup node; null, with
  // nothing appended, for a node holding a character that no XML holds. Not counted in WrittenOutSize: the part
  // that holds it counts it when written out.
  XmlNode* AppendWrittenOut(XmlNode& parent, const XmlNode& node, XmlMarkupForm form);
  // The characters that WriteOut has written out so far.
  std::size_t WrittenOutSize() const { return writtenOut_; }
  // Says that about `characters` more are to be written out under `parent` (WriteOut of its children): the markup
  // node at its end is given that room at once, so that the parts join it in one piece, which the text of a
  // document read no more after (TakeSerializedNode) then takes over as it stands instead of copying it. Room that
  // stays unused is never touched. Nothing when `parent` does not end with a markup node.
  void ForeseeWriteOut(XmlNode& parent, std::size_t characters);

  class Spool;

 private:
  // Where a node that has a parent stands among its siblings; their count when it is not there.
  static std::size_t PlaceAmongSiblings(const XmlNode& node);

  std::unique_ptr<XmlNode> root_;
  std::shared_ptr<Spool> spool_;
  mutable std::u16string writeFailure_;
  std::u16string writeOutRoom_;   // where WriteOut makes each part's text
  std::size_t appendedRoom_ = 0;  // the room a markup node that AppendWrittenOut begins is made with
  std::string packRoom_;          // where Pack freezes each node
  std::size_t writtenOut_ = 0;
};

// Escapes a text for element content (&, <, >) or for a double-quoted attribute value (also ", tab, line breaks).
std::u16string XmlEscapeText(std::u16string_view text);
std::u16string XmlEscapeAttribute(std::u16string_view text);

}  // namespace rp::runtime
