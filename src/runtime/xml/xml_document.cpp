#include "runtime/xml/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"

namespace rp::runtime {

// The spool of a document: finished nodes, each frozen into a record (its byte length, then the node), in an
// anonymous temporary file.
class XmlDocument::Spool {
 public:
  static std::shared_ptr<Spool> Create() {
    std::optional<TempFile> file = TempFile::CreateAnonymous();
    return file ? std::shared_ptr<Spool>(new Spool(std::move(*file))) : nullptr;
  }

  std::uint64_t Size() const { return size_; }

  bool Append(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote =
          ::pwrite(file_.Descriptor(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(size_ + done));
      if (wrote <= 0) {
        return false;
      }
      done += static_cast<std::size_t>(wrote);
    }
    size_ += bytes.size();
    return true;
  }

  bool Read(std::uint64_t offset, std::size_t length, std::string& into) const {
    into.resize(length);
    std::size_t done = 0;
    while (done < length) {
      const ssize_t got =
          ::pread(file_.Descriptor(), into.data() + done, length - done, static_cast<off_t>(offset + done));
      if (got <= 0) {
        return false;
      }
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  explicit Spool(TempFile file) : file_(std::move(file)) {}
  TempFile file_;
  std::uint64_t size_ = 0;
};

namespace {

// Frozen nodes: the type byte; for a spooled node its range; else the name, the value, the attributes and the
// children. Numbers are 32 or 64 bits in the machine's order: the file never leaves the process.
template <class T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& out, const std::u16string& text) {
  Put(out, static_cast<std::uint32_t>(text.size()));
  out.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

bool IsSpoolable(const XmlNode& node) {
  switch (node.Type()) {
    case XmlNodeType::Element:
    case XmlNodeType::Text:
    case XmlNodeType::CData:
    case XmlNodeType::Comment:
    case XmlNodeType::ProcessingInstruction:
    case XmlNodeType::Spooled:
    case XmlNodeType::Markup:
      return std::all_of(node.Children().begin(), node.Children().end(),
                         [](const std::unique_ptr<XmlNode>& child) { return IsSpoolable(*child); });
    default:
      return false;
  }
}

void Freeze(const XmlNode& node, std::string& out) {
  out.push_back(static_cast<char>(node.Type()));
  if (node.Type() == XmlNodeType::Spooled) {
    Put(out, static_cast<std::uint64_t>(node.Detail().ranges.size()));
    for (const XmlNode::SpoolRange& range : node.Detail().ranges) {
      Put(out, range.offset);
      Put(out, range.length);
    }
    out.push_back(node.Detail().holdsText ? 1 : 0);
    return;
  }
  PutText(out, node.Name());
  PutText(out, node.Value());
  Put(out, static_cast<std::uint32_t>(node.Attributes().size()));
  for (const auto& attribute : node.Attributes()) {
    PutText(out, attribute->Name());
    PutText(out, attribute->Value());
  }
  Put(out, static_cast<std::uint32_t>(node.Children().size()));
  for (const auto& child : node.Children()) {
    Freeze(*child, out);
  }
}

template <class T>
bool Take(std::string_view& in, T& value) {
  if (in.size() < sizeof value) {
    return false;
  }
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

bool TakeText(std::string_view& in, std::u16string& text) {
  std::uint32_t length = 0;
  if (!Take(in, length) || in.size() < std::size_t{length} * sizeof(char16_t)) {
    return false;
  }
  text.resize(length);
  std::memcpy(text.data(), in.data(), std::size_t{length} * sizeof(char16_t));
  in.remove_prefix(std::size_t{length} * sizeof(char16_t));
  return true;
}

std::unique_ptr<XmlNode> Thaw(std::string_view& in) {
  if (in.empty()) {
    return nullptr;
  }
  const auto type = static_cast<XmlNodeType>(static_cast<unsigned char>(in.front()));
  in.remove_prefix(1);
  auto node = std::make_unique<XmlNode>(type);
  if (type == XmlNodeType::Spooled) {
    char holdsText = 0;
    std::uint64_t count = 0;
    if (!Take(in, count) || count > in.size() / (2 * sizeof(std::uint64_t))) {
      return nullptr;
    }
    node->MutableDetail().ranges.resize(static_cast<std::size_t>(count));
    for (XmlNode::SpoolRange& range : node->MutableDetail().ranges) {
      if (!Take(in, range.offset) || !Take(in, range.length)) {
        return nullptr;
      }
    }
    if (!Take(in, holdsText)) {
      return nullptr;
    }
    node->MutableDetail().holdsText = holdsText != 0;
    return node;
  }
  std::u16string name, value;
  std::uint32_t count = 0;
  if (!TakeText(in, name) || !TakeText(in, value) || !Take(in, count)) {
    return nullptr;
  }
  node->SetName(std::move(name));
  node->SetValue(std::move(value));
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string attributeName, attributeValue;
    if (!TakeText(in, attributeName) || !TakeText(in, attributeValue)) {
      return nullptr;
    }
    node->SetAttribute(attributeName, attributeValue);
  }
  if (!Take(in, count)) {
    return nullptr;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<XmlNode> child = Thaw(in);
    if (child == nullptr) {
      return nullptr;
    }
    node->AppendChild(std::move(child));
  }
  return node;
}

// Deeper documents are refused rather than walked.
constexpr int kMaxDepth = 256;

std::u16string FromXmlChars(const xmlChar* text) {
  return text == nullptr ? std::u16string() : Utf8ToUtf16(reinterpret_cast<const char*>(text));
}

std::u16string Folded(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) {
    c = shUpperChar(c);
  }
  return folded;
}

bool IsBlank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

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

// The raw internal subset of the document type declaration in `text`: what stands between its "[" and "]".
std::optional<std::u16string> RawInternalSubset(std::u16string_view text) {
  const std::size_t doctype = text.find(u"<!DOCTYPE");
  if (doctype == std::u16string_view::npos) {
    return std::nullopt;
  }
  std::size_t at = doctype + 9;
  char16_t quote = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (quote != 0) {
      quote = c == quote ? 0 : quote;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return std::nullopt;
    } else if (c == u'[') {
      break;
    }
  }
  if (at >= text.size()) {
    return std::nullopt;
  }
  const std::size_t start = ++at;
  quote = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (quote != 0) {
      quote = c == quote ? 0 : quote;
    } else if (text.substr(at, 4) == u"<!--") {
      const std::size_t end = text.find(u"-->", at + 4);
      if (end == std::u16string_view::npos) {
        return std::nullopt;
      }
      at = end + 2;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u']') {
      return std::u16string(text.substr(start, at - start));
    }
  }
  return std::nullopt;
}

// The replacement text of an internal entity as text: character references and the predefined entities are read,
// any other entity reference inside it stands for nothing (entities are never expanded into entities).
std::u16string EntityText(std::u16string_view content) {
  std::u16string text;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != u'&') {
      text += content[i];
      continue;
    }
    const std::size_t end = content.find(u';', i);
    if (end == std::u16string_view::npos) {
      text += content.substr(i);
      break;
    }
    const std::u16string_view name = content.substr(i + 1, end - i - 1);
    static constexpr std::pair<std::u16string_view, char16_t> kPredefined[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const auto& [entity, c] : kPredefined) {
      if (name == entity) {
        text += c;
      }
    }
    if (name.size() > 1 && name[0] == u'#') {
      char32_t point = 0;
      const bool hex = name[1] == u'x';
      for (const char16_t d : name.substr(hex ? 2 : 1)) {
        const int digit = d >= u'0' && d <= u'9'          ? d - u'0'
                          : hex && d >= u'a' && d <= u'f' ? d - u'a' + 10
                          : hex && d >= u'A' && d <= u'F' ? d - u'A' + 10
                                                          : -1;
        if (digit < 0 || point > 0x10FFFF) {
          point = 0xFFFD;
          break;
        }
        point = point * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      }
      if (point >= 0x10000 && point <= 0x10FFFF) {
        text += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
      } else if (point != 0) {
        text += static_cast<char16_t>(point);
      }
    }
    i = end;
  }
  return text;
}

struct Converter {
  xmlDocPtr doc;
  const XmlParseOptions& options;
  bool tooDeep = false;

  std::u16string QualifiedName(const xmlChar* name, xmlNsPtr ns) const {
    std::u16string qualified = FromXmlChars(name);
    if (ns != nullptr && ns->prefix != nullptr) {
      qualified = FromXmlChars(ns->prefix) + u":" + qualified;
    }
    return qualified;
  }

  void AppendText(XmlNode& parent, std::u16string text, XmlNodeType type) {
    if (type == XmlNodeType::Text) {
      if (XmlNode* last = parent.LastChild(); last != nullptr && last->Type() == XmlNodeType::Text) {
        last->SetValue(last->Value() + text);
        return;
      }
    }
    parent.AppendChild(std::make_unique<XmlNode>(type, std::u16string(), std::move(text)));
  }

  void Children(xmlNodePtr first, XmlNode& parent, int depth) {
    if (depth > kMaxDepth) {
      tooDeep = true;
      return;
    }
    for (xmlNodePtr node = first; node != nullptr; node = node->next) {
      switch (node->type) {
        case XML_ELEMENT_NODE: {
          auto element = std::make_unique<XmlNode>(XmlNodeType::Element, QualifiedName(node->name, node->ns));
          for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
            element->SetAttribute(ns->prefix != nullptr ? u"xmlns:" + FromXmlChars(ns->prefix) : u"xmlns",
                                  FromXmlChars(ns->href));
          }
          for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            element->SetAttribute(QualifiedName(attribute->name, attribute->ns), FromXmlChars(value));
            xmlFree(value);
          }
          XmlNode* added = parent.AppendChild(std::move(element));
          Children(node->children, *added, depth + 1);
          break;
        }
        case XML_TEXT_NODE: {
          std::u16string text = FromXmlChars(node->content);
          if (!(options.dropBlankText && IsBlank(text))) {
            AppendText(parent, std::move(text), XmlNodeType::Text);
          }
          break;
        }
        case XML_CDATA_SECTION_NODE:
          AppendText(parent, FromXmlChars(node->content), XmlNodeType::CData);
          break;
        case XML_COMMENT_NODE:
          parent.AppendChild(
              std::make_unique<XmlNode>(XmlNodeType::Comment, std::u16string(), FromXmlChars(node->content)));
          break;
        case XML_PI_NODE:
          parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::ProcessingInstruction, FromXmlChars(node->name),
                                                       FromXmlChars(node->content)));
          break;
        case XML_ENTITY_REF_NODE: {
          // An internal entity stands for its text; anything else stands for nothing.
          xmlEntityPtr entity = xmlGetDocEntity(doc, node->name);
          if (entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content != nullptr) {
            AppendText(parent, EntityText(FromXmlChars(entity->content)), XmlNodeType::Text);
          }
          break;
        }
        case XML_DTD_NODE: {
          auto doctype = std::make_unique<XmlNode>(XmlNodeType::DocumentType, FromXmlChars(node->name));
          const auto* dtd = reinterpret_cast<xmlDtdPtr>(node);
          if (dtd->ExternalID != nullptr) {
            doctype->MutableDetail().publicId = FromXmlChars(dtd->ExternalID);
          }
          if (dtd->SystemID != nullptr) {
            doctype->MutableDetail().systemId = FromXmlChars(dtd->SystemID);
          }
          parent.AppendChild(std::move(doctype));
          break;
        }
        default:
          break;
      }
    }
  }
};

// Writes nodes as text; `encodable` tells which characters the target encoding holds (none given: all of them).
// Spooled nodes are read back one at a time from `spool`. With a `sink`, the text goes to it in pieces as it is
// written, so that the whole text is never held.
class Writer {
 public:
  Writer(bool indent, std::function<bool(char32_t)> encodable, const XmlDocument::Spool* spool = nullptr,
         std::function<bool(std::u16string_view)> sink = {}, XmlMarkupForm form = XmlMarkupForm::Xml)
      : indent_(indent),
        htmlCompatible_(form == XmlMarkupForm::HtmlCompatible),
        encodable_(std::move(encodable)),
        spool_(spool),
        sink_(std::move(sink)) {}

  void Fragment(const XmlNode& node) {
    Node(node, 0);
    Drain(true);
  }

  bool failed = false;
  // Why the text cannot be written, when a character no XML holds made it fail.
  std::u16string failure;
  std::u16string out;

  void Document(const XmlNode& document) {
    for (const auto& child : document.Children()) {
      Node(*child, 0);
      if (child->Type() != XmlNodeType::Text) {
        out += u'\n';
      }
    }
    Drain(true);
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;

  // Hands what is written to the sink once enough has gathered (all of it at the end); a surrogate pair stays whole.
  void Drain(bool all) {
    if (!sink_ || (!all && out.size() < kChunk)) {
      return;
    }
    const std::size_t keep = !all && !out.empty() && out.back() >= 0xD800 && out.back() < 0xDC00 ? 1 : 0;
    if (!failed && !sink_(std::u16string_view(out).substr(0, out.size() - keep))) {
      failed = true;
    }
    out.erase(0, out.size() - keep);
  }

  // Calls `each` with every node that a spooled node stands for, in order.
  template <class Each>
  void EachSpooled(const XmlNode& node, Each&& each) {
    if (spool_ == nullptr) {
      failed = true;
      return;
    }
    std::string record;
    for (const XmlNode::SpoolRange& range : node.Detail().ranges) {
      EachRecord(range, record, each);
      if (failed) {
        return;
      }
    }
  }

  template <class Each>
  void EachRecord(const XmlNode::SpoolRange& range, std::string& record, Each&& each) {
    std::uint64_t at = range.offset;
    const std::uint64_t end = range.offset + range.length;
    while (at < end && !failed) {
      std::uint64_t length = 0;
      if (!spool_->Read(at, sizeof length, record)) {
        failed = true;
        return;
      }
      std::memcpy(&length, record.data(), sizeof length);
      if (!spool_->Read(at + sizeof length, static_cast<std::size_t>(length), record)) {
        failed = true;
        return;
      }
      at += sizeof length + length;
      std::string_view in = record;
      const std::unique_ptr<XmlNode> thawed = Thaw(in);
      if (thawed == nullptr) {
        failed = true;
        return;
      }
      if (thawed->Type() == XmlNodeType::Spooled) {
        EachSpooled(*thawed, each);
      } else {
        each(*thawed);
      }
    }
  }

  // A text that must stand as it is (a name, a comment, a CDATA section): every character must be encodable.
  void Raw(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!encodable_ && text[i] >= 0x20 && text[i] < 0xD800) continue;
      const char32_t c = CodePoint(text, i);
      if (!IsXmlChar(c)) {
        NoXml(c);
      } else if (encodable_ && !encodable_(c)) {
        failed = true;
      }
    }
    out += text;
  }

  void NoXml(char32_t c) {
    failed = true;
    if (failure.empty()) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      failure = u"the element \"" + std::u16string(element_) + u"\" holds the character " + Utf8ToUtf16(code) +
                u", which no XML document can hold";
    }
  }

  // Whether XML can hold `c` at all, as itself or as a reference: no control character but TAB, LF and CR, no
  // surrogate standing alone, neither U+FFFE nor U+FFFF.
  static bool IsXmlChar(char32_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
  }

  // Escaped text: characters the encoding lacks become character references.
  // A character that stands as itself in any text that every encoding holds.
  static bool Plain(char16_t c, bool attribute) {
    return c >= 0x20 && c < 0xD800 && c != u'&' && c != u'<' && c != u'>' && !(attribute && c == u'"');
  }

  void Escaped(std::u16string_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!encodable_ && Plain(text[i], attribute)) {
        // A run of plain characters goes at once.
        std::size_t end = i + 1;
        while (end < text.size() && Plain(text[end], attribute)) ++end;
        out.append(text.data() + i, end - i);
        i = end - 1;
        continue;
      }
      const char16_t c = text[i];
      switch (c) {
        case u'&':
          out += u"&amp;";
          continue;
        case u'<':
          out += u"&lt;";
          continue;
        case u'>':
          out += u"&gt;";
          continue;
        default:
          break;
      }
      if (attribute && (c == u'"' || c == u'\t' || c == u'\n' || c == u'\r')) {
        out += c == u'"' ? std::u16string(u"&quot;") : Reference(c);
        continue;
      }
      if (!attribute && c == u'\r') {
        out += u"&#13;";
        continue;
      }
      const std::size_t start = i;
      const char32_t point = CodePoint(text, i);
      if (!IsXmlChar(point)) {
        NoXml(point);  // a document that holds it is no XML: no reader takes it
      } else if (!encodable_ || encodable_(point)) {
        out += text.substr(start, i - start + 1);
      } else {
        out += Reference(point);
      }
    }
  }

  static std::u16string Reference(char32_t c) {
    const std::string digits = std::to_string(static_cast<std::uint32_t>(c));
    return u"&#" + std::u16string(digits.begin(), digits.end()) + u";";
  }

  // The code point at `i`; a surrogate pair advances `i` to its second half.
  static char32_t CodePoint(std::u16string_view text, std::size_t& i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      const char32_t point = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      return point;
    }
    return c;
  }

  void Quoted(std::u16string_view text) {
    out += u'"';
    Escaped(text, true);
    out += u'"';
  }

  void Newline(int depth) {
    out += u'\n';
    out.append(static_cast<std::size_t>(depth) * 2, u' ');
  }

  static bool HoldsOnlyElements(const XmlNode& node) {
    return std::none_of(node.Children().begin(), node.Children().end(), [](const std::unique_ptr<XmlNode>& child) {
      return child->Type() == XmlNodeType::Text || child->Type() == XmlNodeType::CData ||
             child->Type() == XmlNodeType::Markup ||
             (child->Type() == XmlNodeType::Spooled && child->Detail().holdsText);
    });
  }

  void Node(const XmlNode& node, int depth) {
    switch (node.Type()) {
      case XmlNodeType::XmlDeclaration:
        out += u"<?xml version=";
        Quoted(node.Detail().version.value_or(u"1.0"));
        if (node.Detail().encoding) {
          out += u" encoding=";
          Quoted(*node.Detail().encoding);
        }
        if (node.Detail().standalone) {
          out += u" standalone=";
          Quoted(*node.Detail().standalone);
        }
        out += u"?>";
        break;
      case XmlNodeType::DocumentType:
        out += u"<!DOCTYPE ";
        Raw(node.Name());
        if (node.Detail().publicId) {
          out += u" PUBLIC ";
          Quoted(*node.Detail().publicId);
          out += u' ';
          Quoted(node.Detail().systemId.value_or(u""));
        } else if (node.Detail().systemId) {
          out += u" SYSTEM ";
          Quoted(*node.Detail().systemId);
        }
        if (node.Detail().internalSubset && !node.Detail().internalSubset->empty()) {
          out += u" [";
          Raw(*node.Detail().internalSubset);
          out += u']';
        }
        out += u'>';
        break;
      case XmlNodeType::Element: {
        const std::u16string_view outer = std::exchange(element_, node.Name());
        out += u'<';
        Raw(node.Name());
        for (const auto& attribute : node.Attributes()) {
          out += u' ';
          Raw(attribute->Name());
          out += u'=';
          Quoted(attribute->Value());
        }
        if (node.Children().empty()) {
          if (!htmlCompatible_) {
            out += u"/>";
          } else if (IsVoidElement(node.Name())) {
            out += u" />";
          } else {
            out += u"></";
            Raw(node.Name());
            out += u'>';
          }
          element_ = outer;
          break;
        }
        out += u'>';
        const bool lines = indent_ && HoldsOnlyElements(node);
        for (const auto& child : node.Children()) {
          if (child->Type() == XmlNodeType::Spooled) {
            EachSpooled(*child, [&](const XmlNode& thawed) {
              if (lines) {
                Newline(depth + 1);
              }
              Node(thawed, depth + 1);
              Drain(false);
            });
            continue;
          }
          if (lines) {
            Newline(depth + 1);
          }
          Node(*child, depth + 1);
        }
        if (lines) {
          Newline(depth);
        }
        element_ = outer;
        out += u"</";
        Raw(node.Name());
        out += u'>';
        break;
      }
      case XmlNodeType::Text:
        Escaped(node.Value(), false);
        break;
      case XmlNodeType::CData: {
        // "]]>" cannot stand inside a section: it is split over two.
        std::u16string_view text = node.Value();
        out += u"<![CDATA[";
        for (std::size_t end = text.find(u"]]>"); end != std::u16string_view::npos; end = text.find(u"]]>")) {
          Raw(text.substr(0, end + 2));
          out += u"]]><![CDATA[";
          text.remove_prefix(end + 2);
        }
        Raw(text);
        out += u"]]>";
        break;
      }
      case XmlNodeType::Comment:
        out += u"<!--";
        Raw(node.Value());
        out += u"-->";
        break;
      case XmlNodeType::ProcessingInstruction:
        out += u"<?";
        Raw(node.Name());
        if (!node.Value().empty()) {
          out += u' ';
          Raw(node.Value());
        }
        out += u"?>";
        break;
      case XmlNodeType::Document:
        Document(node);
        break;
      case XmlNodeType::DocumentFragment:
        for (const auto& child : node.Children()) {
          Node(*child, depth);
        }
        break;
      case XmlNodeType::Spooled:
        EachSpooled(node, [&](const XmlNode& thawed) { Node(thawed, depth); });
        break;
      case XmlNodeType::Markup:
        // Written once already: the characters are checked again where the encoding may lack some.
        if (encodable_) {
          Raw(node.Value());
        } else {
          out += node.Value();
        }
        break;
      case XmlNodeType::Attribute:
        break;
    }
  }

  // The elements of HTML that have no end tag.
  static bool IsVoidElement(std::u16string_view name) {
    static constexpr std::u16string_view kVoid[] = {u"area",  u"base", u"br",   u"col",   u"hr",    u"img",
                                                    u"input", u"link", u"meta", u"param", u"source"};
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
  }

  bool indent_;
  bool htmlCompatible_;
  std::function<bool(char32_t)> encodable_;
  const XmlDocument::Spool* spool_;
  std::function<bool(std::u16string_view)> sink_;
  std::u16string_view element_;  // the element being written
};

enum class Target { Utf8, Utf16LE, Utf16BE, Latin1, Cp1252, Ascii };

std::optional<Target> TargetOf(std::u16string_view encoding) {
  const std::u16string name = Folded(encoding);
  if (name == u"UTF-8" || name == u"UTF8") {
    return Target::Utf8;
  }
  if (name == u"UTF-16" || name == u"UTF-16LE") {
    return Target::Utf16LE;
  }
  if (name == u"UTF-16BE") {
    return Target::Utf16BE;
  }
  if (name == u"ISO-8859-1" || name == u"LATIN1") {
    return Target::Latin1;
  }
  if (name == u"WINDOWS-1252" || name == u"CP1252") {
    return Target::Cp1252;
  }
  if (name == u"US-ASCII" || name == u"ASCII") {
    return Target::Ascii;
  }
  return std::nullopt;
}

}  // namespace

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
    XmlNode* attribute = child.get();
    SetAttributeNode(std::move(child));
    return attribute;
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
  for (const auto& attribute : node.Attributes()) {
    copy->SetAttributeNode(std::make_unique<XmlNode>(XmlNodeType::Attribute, attribute->Name(), attribute->Value()));
  }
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
  for (auto* list : {&children_, &attributes_}) {
    for (auto at = list->begin(); at != list->end(); ++at) {
      if (at->get() == child) {
        std::unique_ptr<XmlNode> taken = std::move(*at);
        list->erase(at);
        taken->parent_ = nullptr;
        return taken;
      }
    }
  }
  return nullptr;
}

XmlNode* XmlNode::Attribute(std::u16string_view name) const {
  for (const auto& attribute : attributes_) {
    if (attribute->Name() == name) {
      return attribute.get();
    }
  }
  return nullptr;
}

void XmlNode::SetAttribute(std::u16string_view name, std::u16string_view value) {
  if (XmlNode* attribute = Attribute(name)) {
    attribute->SetValue(std::u16string(value));
    return;
  }
  SetAttributeNode(std::make_unique<XmlNode>(XmlNodeType::Attribute, std::u16string(name), std::u16string(value)));
}

std::unique_ptr<XmlNode> XmlNode::SetAttributeNode(std::unique_ptr<XmlNode> attribute) {
  if (attribute == nullptr || attribute->type_ != XmlNodeType::Attribute || attribute->parent_ != nullptr) {
    return nullptr;
  }
  std::unique_ptr<XmlNode> replaced;
  for (auto& existing : attributes_) {
    if (existing->Name() == attribute->Name()) {
      replaced = std::move(existing);
      replaced->parent_ = nullptr;
      attribute->parent_ = this;
      existing = std::move(attribute);
      return replaced;
    }
  }
  attribute->parent_ = this;
  attributes_.push_back(std::move(attribute));
  return nullptr;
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

namespace {

// The encoding named by the XML declaration at the start of `text`, or nothing.
std::optional<std::u16string> DeclaredEncoding(std::u16string_view text) {
  if (text.starts_with(u"\uFEFF")) {
    text.remove_prefix(1);
  }
  const std::u16string_view declaration = text.substr(0, text.find(u"?>"));
  std::size_t at = declaration.find(u"encoding");
  if (at == std::u16string_view::npos) {
    return std::nullopt;
  }
  at += 8;
  while (at < declaration.size() && (declaration[at] == u' ' || declaration[at] == u'\t' || declaration[at] == u'\r' ||
                                     declaration[at] == u'\n' || declaration[at] == u'=')) {
    ++at;
  }
  if (at >= declaration.size() || (declaration[at] != u'"' && declaration[at] != u'\'')) {
    return std::nullopt;
  }
  const std::size_t end = declaration.find(declaration[at], at + 1);
  if (end == std::u16string_view::npos) {
    return std::nullopt;
  }
  return std::u16string(declaration.substr(at + 1, end - at - 1));
}

// Each CDATA section becomes a node of its own: the parser's own handler would join it to a section right before
// it, and a template's sections mean each its own item.
void SeparateCDataBlock(void* context, const xmlChar* value, int length) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  if (parser == nullptr || parser->node == nullptr) {
    return;
  }
  if (xmlNodePtr node = xmlNewCDataBlock(parser->myDoc, value, length); node != nullptr) {
    if (xmlAddChild(parser->node, node) == nullptr) {
      xmlFreeNode(node);
    }
  }
}

// Parses UTF-8 bytes (or bytes in a declared encoding when `forceUtf8` is off) into `document`.
bool ParseInto(XmlNode& root, std::string_view bytes, bool forceUtf8, std::u16string_view sourceText,
               const XmlParseOptions& options, XmlParseError* error) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) {
    if (error != nullptr) {
      error->reason = u"The XML parser cannot be made.";
    }
    return false;
  }
  // No network, no external DTD, no entity substitution (internal entities are replaced below, external ones never
  // read), and the parser's own limits against huge or deeply nested input stay on.
  const int flags = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
  if (context->sax != nullptr) {
    context->sax->cdataBlock = SeparateCDataBlock;
  }
  xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    forceUtf8 ? "UTF-8" : nullptr, flags);
  if (doc == nullptr) {
    if (error != nullptr) {
      const xmlError* last = xmlCtxtGetLastError(context);
      error->line = last != nullptr ? last->line : 0;
      error->column = last != nullptr ? last->int2 : 0;
      std::u16string reason = last != nullptr && last->message != nullptr ? Utf8ToUtf16(last->message) : u"";
      while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u' ')) {
        reason.pop_back();
      }
      error->reason = reason.empty() ? u"The text is not well-formed XML." : reason;
      // The line it failed on.
      std::u16string_view text = sourceText;
      for (int line = 1; line < error->line && !text.empty(); ++line) {
        const std::size_t end = text.find(u'\n');
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
      }
      error->source = std::u16string(text.substr(0, std::min<std::size_t>(text.find(u'\n'), 256)));
      if (!error->source.empty() && error->source.back() == u'\r') {
        error->source.pop_back();
      }
    }
    xmlFreeParserCtxt(context);
    return false;
  }
  if (sourceText.starts_with(u"<?xml") || sourceText.starts_with(u"\uFEFF<?xml")) {
    auto declaration = std::make_unique<XmlNode>(XmlNodeType::XmlDeclaration);
    declaration->MutableDetail().version = FromXmlChars(doc->version);
    // The parser reports the encoding it read the bytes in, which for text is the one forced on it: the
    // declaration's own is taken from the text.
    if (forceUtf8) {
      declaration->MutableDetail().encoding = DeclaredEncoding(sourceText);
    } else if (doc->encoding != nullptr) {
      declaration->MutableDetail().encoding = FromXmlChars(doc->encoding);
    }
    if (doc->standalone >= 0) {
      declaration->MutableDetail().standalone = doc->standalone == 1 ? u"yes" : u"no";
    }
    root.AppendChild(std::move(declaration));
  }
  Converter converter{doc, options};
  converter.Children(doc->children, root, 0);
  for (const auto& child : root.Children()) {
    if (child->Type() == XmlNodeType::DocumentType) {
      child->MutableDetail().internalSubset = RawInternalSubset(sourceText);
    }
  }
  xmlFreeDoc(doc);
  xmlFreeParserCtxt(context);
  if (converter.tooDeep) {
    if (error != nullptr) {
      error->reason = u"The document is nested too deeply.";
    }
    return false;
  }
  return true;
}

}  // namespace

bool XmlDocument::Parse(std::u16string_view text, const XmlParseOptions& options, XmlParseError* error) {
  root_ = std::make_unique<XmlNode>(XmlNodeType::Document);
  spool_.reset();
  if (text.starts_with(u"\uFEFF")) {
    text.remove_prefix(1);
  }
  const std::string bytes = Utf16ToUtf8(text);
  if (!ParseInto(*root_, bytes, true, text, options, error)) {
    root_ = std::make_unique<XmlNode>(XmlNodeType::Document);
    return false;
  }
  return true;
}

bool XmlDocument::ParseBytes(std::string_view bytes, const XmlParseOptions& options, XmlParseError* error) {
  if (const std::optional<DetectedMark> mark = DetectByteOrderMark(bytes);
      mark && mark->encoding != TextEncoding::Utf8) {
    return Parse(DecodeText(bytes.substr(mark->length), mark->encoding), options, error);
  }
  root_ = std::make_unique<XmlNode>(XmlNodeType::Document);
  // The text of the bytes, for the declaration test and the error's source line.
  const std::u16string text = DecodeTextFile(bytes, TextEncoding::Utf8);
  if (!ParseInto(*root_, bytes, false, text, options, error)) {
    root_ = std::make_unique<XmlNode>(XmlNodeType::Document);
    return false;
  }
  return true;
}

bool XmlDocument::ParseFile(const std::string& path, const XmlParseOptions& options, XmlParseError* error) {
  // A file that cannot be read to its end (a read error, a directory) is refused like one that cannot be opened.
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    if (error != nullptr) {
      *error = {};
      error->reason = u"The file cannot be opened.";
    }
    return false;
  }
  return ParseBytes(*bytes, options, error);
}

std::u16string XmlDocument::Serialize(bool indent, XmlMarkupForm form) const {
  Writer writer(indent, {}, spool_.get(), {}, form);
  writer.Document(*root_);
  return std::move(writer.out);
}

std::u16string XmlDocument::SerializeNode(const XmlNode& node, XmlMarkupForm form) const {
  std::u16string out;
  AppendSerializedNode(out, node, form);
  return out;
}

void XmlDocument::AppendSerializedNode(std::u16string& out, const XmlNode& node, XmlMarkupForm form) const {
  // A node that holds large written-out parts is written once into room for all of them, not grown over them.
  std::size_t markup = 0;
  for (const auto& child : node.Children()) {
    if (child->Type() == XmlNodeType::Markup) {
      markup += child->Value().size();
    }
  }
  if (markup > 0) {
    out.reserve(out.size() + markup + 64 * 1024);
  }
  Writer writer(false, {}, spool_.get(), {}, form);
  writer.out.swap(out);
  writer.Fragment(node);
  out.swap(writer.out);
}

namespace {

// The characters an encoding holds, and the bytes of a piece of text in it (the byte-order mark is not written
// here).
std::function<bool(char32_t)> EncodableIn(Target target) {
  switch (target) {
    case Target::Latin1:
      return [](char32_t c) { return c <= 0xFF; };
    case Target::Ascii:
      return [](char32_t c) { return c <= 0x7F; };
    case Target::Cp1252:
      return [](char32_t c) { return c <= 0xFFFF && UnicodeToCp1252(static_cast<char16_t>(c)).has_value(); };
    default:
      return [](char32_t) { return true; };
  }
}

std::string BytesIn(Target target, std::u16string_view text) {
  switch (target) {
    case Target::Utf8:
      return Utf16ToUtf8(text);
    case Target::Utf16LE:
      return TextToUtf16Bytes(text, TextEncoding::Utf16LE);
    case Target::Utf16BE:
      return TextToUtf16Bytes(text, TextEncoding::Utf16BE);
    case Target::Cp1252:
      return Utf16ToCp1252(text);
    case Target::Latin1:
    case Target::Ascii: {
      std::string bytes;
      bytes.reserve(text.size());
      for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c));
      }
      return bytes;
    }
  }
  return {};
}

std::string MarkOf(Target target, bool wanted) {
  if (!wanted) {
    return {};
  }
  switch (target) {
    case Target::Utf8:
      return std::string(ByteOrderMark(TextEncoding::Utf8));
    case Target::Utf16LE:
      return std::string(ByteOrderMark(TextEncoding::Utf16LE));
    case Target::Utf16BE:
      return std::string(ByteOrderMark(TextEncoding::Utf16BE));
    default:
      return {};
  }
}

}  // namespace

std::optional<std::string> XmlDocument::Encode(const XmlWriteOptions& options) const {
  const std::optional<Target> target = TargetOf(options.encoding);
  if (!target) {
    return std::nullopt;
  }
  std::string bytes = MarkOf(*target, options.byteOrderMark);
  Writer writer(
      options.indent, EncodableIn(*target), spool_.get(),
      [&](std::u16string_view piece) {
        bytes += BytesIn(*target, piece);
        return true;
      },
      options.form);
  writer.Document(*root_);
  writeFailure_ = writer.failure;
  if (writer.failed) {
    return std::nullopt;
  }
  return bytes;
}

bool XmlDocument::SaveToFile(const std::string& path, const XmlWriteOptions& options) const {
  const std::optional<Target> target = TargetOf(options.encoding);
  if (!target) {
    return false;
  }
  std::optional<AtomicFile> file = AtomicFile::Begin(path);
  if (!file || !file->Write(MarkOf(*target, options.byteOrderMark))) {
    return false;
  }
  // The text goes to the file piece by piece as it is written.
  Writer writer(
      options.indent, EncodableIn(*target), spool_.get(),
      [&](std::u16string_view piece) { return file->Write(BytesIn(*target, piece)); }, options.form);
  writer.Document(*root_);
  writeFailure_ = writer.failure;
  return !writer.failed && file->Commit();
}

XmlNode* XmlDocument::WriteOut(XmlNode& node, XmlMarkupForm form) {
  XmlNode* parent = node.Parent();
  if (parent == nullptr || node.Type() == XmlNodeType::Attribute) {
    return nullptr;
  }
  Writer writer(false, {}, spool_.get(), {}, form);
  writer.Fragment(node);
  // The node is usually its parent's last child: it is looked for from the end.
  auto& siblings = parent->children_;
  std::size_t at = siblings.size();
  while (at > 0 && siblings[at - 1].get() != &node) {
    --at;
  }
  if (at == 0) {
    return nullptr;
  }
  --at;
  // The markup gathers in pieces of a fixed room, each made once: a large document is neither grown by copying
  // nor held in twice the room it needs.
  constexpr std::size_t kPiece = 512 * 1024;
  if (at > 0 && siblings[at - 1]->Type() == XmlNodeType::Markup) {
    XmlNode* before = siblings[at - 1].get();
    if (before->value_.size() + writer.out.size() <= before->value_.capacity()) {
      before->value_ += writer.out;
      siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
      return before;
    }
  }
  auto markup = std::make_unique<XmlNode>(XmlNodeType::Markup);
  markup->value_.reserve(std::max(kPiece, writer.out.size()));
  markup->value_ += writer.out;
  markup->parent_ = parent;
  siblings[at] = std::move(markup);
  return siblings[at].get();
}

bool XmlDocument::SpoolChildren(XmlNode& parent, std::size_t first) {
  std::vector<std::unique_ptr<XmlNode>>& children = parent.children_;
  if (first >= children.size()) {
    return true;
  }
  for (std::size_t i = first; i < children.size(); ++i) {
    if (!IsSpoolable(*children[i])) {
      return false;
    }
  }
  if (spool_ == nullptr) {
    spool_ = Spool::Create();
    if (spool_ == nullptr) {
      return false;
    }
  }
  const std::uint64_t start = spool_->Size();
  std::string bytes;
  std::string record;
  bool holdsText = false;
  for (std::size_t i = first; i < children.size(); ++i) {
    const XmlNode& child = *children[i];
    record.clear();
    Freeze(child, record);
    Put(bytes, static_cast<std::uint64_t>(record.size()));
    bytes += record;
    holdsText = holdsText || child.Type() == XmlNodeType::Text || child.Type() == XmlNodeType::CData ||
                child.Type() == XmlNodeType::Markup ||
                (child.Type() == XmlNodeType::Spooled && child.Detail().holdsText);
  }
  if (!spool_->Append(bytes)) {
    return false;
  }
  children.erase(children.begin() + static_cast<std::ptrdiff_t>(first), children.end());
  XmlNode* before = first > 0 ? children[first - 1].get() : nullptr;
  if (before == nullptr || before->Type() != XmlNodeType::Spooled) {
    before = parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Spooled));
  }
  std::vector<XmlNode::SpoolRange>& ranges = before->MutableDetail().ranges;
  if (!ranges.empty() && ranges.back().offset + ranges.back().length == start) {
    ranges.back().length += bytes.size();
  } else {
    ranges.push_back({start, bytes.size()});
  }
  before->MutableDetail().holdsText = before->Detail().holdsText || holdsText;
  return true;
}

bool XmlDocument::IsEncodingSupported(std::u16string_view encoding) {
  return TargetOf(encoding).has_value();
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
