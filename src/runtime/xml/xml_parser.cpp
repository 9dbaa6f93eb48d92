// The parse of XML text into a document: libxml2's tree converted into nodes, entities and CDATA sections kept.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/xml/xml_document.h"
#include "runtime/xml/xml_spool.h"

namespace rp::runtime {

namespace {

// Deeper documents are refused rather than walked.
constexpr int kMaxDepth = 256;

// The parser leaves an absent text as null, so null becomes an empty string here and callers need
// no test of their own. Where absent and empty must differ, as with a document type's ids, the
// caller tests for null first.
std::u16string FromXmlChars(const xmlChar* text) {
  return text == nullptr ? std::u16string() : Utf8ToUtf16(reinterpret_cast<const char*>(text));
}

// An empty text counts as blank too, since there is no character to fail the test. A no-break
// space does not.
bool IsBlank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

// The raw internal subset of the document type declaration in `text`: what stands between its "[" and "]".
std::optional<std::u16string> RawInternalSubset(std::u16string_view text) {
  // Works on the source text, because the tree keeps the declarations in parsed form and not as
  // they were written. Two scans follow: one to the opening "[", one to its matching "]".
  const std::size_t doctype = text.find(u"<!DOCTYPE");
  if (doctype == std::u16string_view::npos) {
    return std::nullopt;
  }
  // 9 is the length of "<!DOCTYPE".
  std::size_t at = doctype + 9;
  char16_t quote = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (quote != 0) {
      // Inside a quoted literal only the same quote mark ends it, so a ">" or "[" in a system id
      // is passed over, and so is an apostrophe between double quotes.
      quote = c == quote ? 0 : quote;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      // The declaration closed before any "[", as in <!DOCTYPE html>: there is no subset.
      return std::nullopt;
    } else if (c == u'[') {
      break;
    }
  }
  if (at >= text.size()) {
    return std::nullopt;
  }
  // Steps past the "[" first, so that the bracket is not part of the answer.
  const std::size_t start = ++at;
  quote = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (quote != 0) {
      quote = c == quote ? 0 : quote;
    } else if (text.substr(at, 4) == u"<!--") {
      // Comments are skipped whole, and tested for before quotes: the apostrophe in <!-- don't -->
      // would otherwise open a literal and hide the closing "]".
      const std::size_t end = text.find(u"-->", at + 4);
      if (end == std::u16string_view::npos) {
        return std::nullopt;
      }
      // Lands on the ">" of "-->"; the loop's own step then moves past it.
      at = end + 2;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u']') {
      // An empty subset, "[]", gives an empty string, which stays distinct from no subset at all.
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
      // An "&" with no ";" after it is no reference: the rest is copied as it stands.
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
    // Needs at least one character after the "#". "&#x;" passes this test but has no digits, so
    // the point stays 0 and nothing is added.
    if (name.size() > 1 && name[0] == u'#') {
      char32_t point = 0;
      const bool hex = name[1] == u'x';
      for (const char16_t d : name.substr(hex ? 2 : 1)) {
        const int digit = d >= u'0' && d <= u'9'          ? d - u'0'
                          : hex && d >= u'a' && d <= u'f' ? d - u'a' + 10
                          : hex && d >= u'A' && d <= u'F' ? d - u'A' + 10
                                                          : -1;
        // The range is tested before each multiplication, so the point cannot overflow 32 bits
        // however many digits follow. A bad digit or a point already too large gives U+FFFD, the
        // replacement character.
        if (digit < 0 || point > 0x10FFFF) {
          point = 0xFFFD;
          break;
        }
        point = point * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      }
      // Points above the basic plane need a surrogate pair. For &#x1F600; the offset is 0xF600:
      // its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
      if (point >= 0x10000 && point <= 0x10FFFF) {
        text += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
      } else if (point != 0) {
        text += static_cast<char16_t>(point);
      }
    }
    // Moves to the ";", which the loop's step then passes. A name that matched nothing above has
    // thus been dropped.
    i = end;
  }
  return text;
}

// Walks the parser's tree and builds nodes that hold their own copies of every text. It only
// borrows `doc` and `options`, which must outlive it, and reports excess depth through `tooDeep`,
// which the caller must check once the walk is over.
struct Converter {
  xmlDocPtr doc;
  const XmlParseOptions& options;
  bool tooDeep = false;

  // The parser splits a prefixed name into prefix and local part; this joins them again, "xs" and
  // "element" to "xs:element". A default namespace has no prefix and leaves the name bare.
  std::u16string QualifiedName(const xmlChar* name, xmlNsPtr ns) const {
    std::u16string qualified = FromXmlChars(name);
    if (ns != nullptr && ns->prefix != nullptr) {
      qualified = FromXmlChars(ns->prefix) + u":" + qualified;
    }
    return qualified;
  }

  // Joins a text to a text right before it. An entity reference splits its surroundings in the
  // parser's tree, so "a&e;b" arrives as three pieces and must end as one text node. CDATA
  // sections are never joined.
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
    // The document's own children are at depth 0, and each element descends even when it is empty.
    // So 256 nested elements pass, and a 257th sets the flag.
    if (depth > kMaxDepth) {
      tooDeep = true;
      return;
    }
    for (xmlNodePtr node = first; node != nullptr; node = node->next) {
      switch (node->type) {
        case XML_ELEMENT_NODE: {
          auto element = std::make_unique<XmlNode>(XmlNodeType::Element, QualifiedName(node->name, node->ns));
          // Namespace declarations and attributes are counted together first, so that the list
          // gets its room in one block instead of growing by doubling.
          std::size_t attributes = 0;
          for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) ++attributes;
          for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) ++attributes;
          element->ReserveAttributes(attributes);
          // The parser keeps namespace declarations apart from attributes, so they come first
          // whatever the written order: <a id="1" xmlns:x="u"> gets xmlns:x, then id.
          for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
            element->PutAttribute(ns->prefix != nullptr ? u"xmlns:" + FromXmlChars(ns->prefix) : u"xmlns",
                                  FromXmlChars(ns->href));
          }
          for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            // An attribute's value is itself a list of text and entity reference nodes; this call
            // joins them into one newly allocated string, which must be given back with xmlFree.
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            element->PutAttribute(QualifiedName(attribute->name, attribute->ns), FromXmlChars(value));
            xmlFree(value);
          }
          // The element now belongs to its parent, so the descent goes on through the pointer that
          // AppendChild answers.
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
        // `dropBlankText` does not apply here: a section of white space only is kept.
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
          // References reach this point as nodes because the parse does not ask for substitution.
          if (entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content != nullptr) {
            AppendText(parent, EntityText(FromXmlChars(entity->content)), XmlNodeType::Text);
          }
          break;
        }
        // Only the name and the ids are taken here. The declarations inside are not walked;
        // ParseInto fills in the internal subset from the source text afterwards.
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

// The encoding named by the XML declaration at the start of `text`, or nothing.
std::optional<std::u16string> DeclaredEncoding(std::u16string_view text) {
  if (text.starts_with(u"\uFEFF")) {
    text.remove_prefix(1);
  }
  // Looks no further than the declaration's end, so that the word "encoding" in the content is not
  // taken for it.
  const std::u16string_view declaration = text.substr(0, text.find(u"?>"));
  std::size_t at = declaration.find(u"encoding");
  if (at == std::u16string_view::npos) {
    return std::nullopt;
  }
  // 8 is the length of "encoding"; the white space and "=" before the quoted value are skipped
  // next.
  at += 8;
  while (at < declaration.size() && (declaration[at] == u' ' || declaration[at] == u'\t' || declaration[at] == u'\r' ||
                                     declaration[at] == u'\n' || declaration[at] == u'=')) {
    ++at;
  }
  if (at >= declaration.size() || (declaration[at] != u'"' && declaration[at] != u'\'')) {
    return std::nullopt;
  }
  // The value ends at the same kind of quote that opened it: encoding='ISO-8859-1' gives
  // ISO-8859-1.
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
    // Once added, the node belongs to the tree; when adding fails it is still ours to free.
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
  // Set before reading starts, and on this context's own handler table, so other parses are not
  // affected.
  if (context->sax != nullptr) {
    context->sax->cdataBlock = SeparateCDataBlock;
  }
  // Text from Parse has been re-encoded as UTF-8 while its declaration may still say UTF-16, so
  // the forced encoding has to override the declared one.
  xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    forceUtf8 ? "UTF-8" : nullptr, flags);
  if (doc == nullptr) {
    if (error != nullptr) {
      // The last error belongs to the context, so it is copied out before the context is freed.
      const xmlError* last = xmlCtxtGetLastError(context);
      error->line = last != nullptr ? last->line : 0;
      error->column = last != nullptr ? last->int2 : 0;
      std::u16string reason = last != nullptr && last->message != nullptr ? Utf8ToUtf16(last->message) : u"";
      // The parser's messages end with a line break, which is trimmed off.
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
      // At most 256 characters are kept, also when no line break follows, as `find` then answers
      // the largest value.
      error->source = std::u16string(text.substr(0, std::min<std::size_t>(text.find(u'\n'), 256)));
      if (!error->source.empty() && error->source.back() == u'\r') {
        error->source.pop_back();
      }
    }
    xmlFreeParserCtxt(context);
    return false;
  }
  // The parser gives no node for the XML declaration, only fields of the document, and the version
  // is filled in even without one. The source text therefore decides whether there is a
  // declaration, and it is appended before the conversion so that it stands first.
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
    // A negative value means that standalone was not stated; the detail then stays absent.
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
  // The nodes hold copies, so the parser's tree can go now. Both are freed before the depth test,
  // so that neither outcome leaks them.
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

// The old content is dropped before parsing, along with this document's hold on its spool, so a
// failed parse leaves an empty document and not the former one. The root is made anew on failure
// because a document refused for its depth has already been partly built.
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

// A byte-order mark other than UTF-8's settles the encoding, so those bytes are decoded here and
// take the path through Parse. All others go to the parser undecoded, which lets it follow the
// encoding they declare.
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
  // Nothing has been replaced yet at this point: an unreadable file leaves the document as it was,
  // unlike a text that fails to parse.
  if (!bytes) {
    if (error != nullptr) {
      *error = {};
      error->reason = u"The file cannot be opened.";
    }
    return false;
  }
  return ParseBytes(*bytes, options, error);
}

}  // namespace rp::runtime
