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
#include <memory>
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

class XmlNode {
 public:
  explicit XmlNode(XmlNodeType type, std::u16string name = {}, std::u16string value = {})
      : type_(type), name_(std::move(name)), value_(std::move(value)) {}
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  // Nodes come and go by the million in a large page (a band's are freed once it is written out): a freed node's
  // block is kept by its thread for the next node made there, so that neither goes through the general heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  XmlNodeType Type() const { return type_; }
  // Element and attribute node: the name as written; processing instruction: the target; document type: its name.
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  // Text, CDATA, comment: the text; processing instruction: the data; attribute: the value.
  const std::u16string& Value() const { return value_; }
  void SetValue(std::u16string value) { value_ = std::move(value); }
  // The text, given up with its room: the node is left empty.
  std::u16string TakeValue() { return std::exchange(value_, std::u16string()); }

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
  const std::vector<std::unique_ptr<XmlNode>>& Children() const { return children_; }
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
  const std::vector<XmlAttribute>& Attributes() const { return attributes_; }
  // The same, their values to be changed in place.
  std::span<XmlAttribute> MutableAttributes() { return attributes_; }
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
  // Room for this many attributes in all, made at once.
  void ReserveAttributes(std::size_t count) { attributes_.reserve(count); }

  // The text of the node and all its descendants, in document order.
  std::u16string TextContent() const;
  // The first child element of that name, or null.
  XmlNode* ChildElement(std::u16string_view name) const;

 private:
  XmlNodeType type_;
  std::u16string name_;
  std::u16string value_;
  XmlNode* parent_ = nullptr;
  std::vector<std::unique_ptr<XmlNode>> children_;
  std::vector<XmlAttribute> attributes_;
  std::unique_ptr<Details> details_;
  friend class XmlDocument;
};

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
  // The characters that WriteOut has written out so far.
  std::size_t WrittenOutSize() const { return writtenOut_; }
  // Says that about `characters` more are to be written out under `parent` (WriteOut of its children): the markup
  // node at its end is given that room at once, so that the parts join it in one piece, which the text of a
  // document read no more after (TakeSerializedNode) then takes over as it stands instead of copying it. Room that
  // stays unused is never touched. Nothing when `parent` does not end with a markup node.
  void ForeseeWriteOut(XmlNode& parent, std::size_t characters);

  class Spool;

 private:
  std::unique_ptr<XmlNode> root_;
  std::shared_ptr<Spool> spool_;
  mutable std::u16string writeFailure_;
  std::u16string writeOutRoom_;  // where WriteOut makes each part's text
  std::size_t writtenOut_ = 0;
};

// Escapes a text for element content (&, <, >) or for a double-quoted attribute value (also ", tab, line breaks).
std::u16string XmlEscapeText(std::u16string_view text);
std::u16string XmlEscapeAttribute(std::u16string_view text);

}  // namespace rp::runtime
