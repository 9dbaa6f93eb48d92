#include "runtime/ws/safe_xml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <limits>

namespace rp::runtime::ws {

namespace {

struct ParserFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// A document type may declare entities that grow without bound, or name outside files: none is read.
thread_local bool documentTypeSeen = false;

void RefuseDocumentType(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
  documentTypeSeen = true;
  xmlStopParser(static_cast<xmlParserCtxt*>(data));
}

}  // namespace

XmlDocPtr ParseSafeXml(std::string_view bytes, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "the document is too large";
    return nullptr;
  }
  std::unique_ptr<xmlParserCtxt, ParserFree> context(xmlNewParserCtxt());
  if (!context) {
    error = "out of memory";
    return nullptr;
  }
  context->sax->internalSubset = RefuseDocumentType;
  context->sax->externalSubset = RefuseDocumentType;
  documentTypeSeen = false;
  // Short texts are kept inside their nodes: an answer holds many of them.
  const int flags = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR | XML_PARSE_COMPACT;
  XmlDocPtr doc(
      xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, flags));
  if (documentTypeSeen) {
    error = "a document type is not accepted";
    return nullptr;
  }
  if (!doc || !context->wellFormed) {
    const xmlError* last = xmlCtxtGetLastError(context.get());
    error = last && last->message ? last->message : "not well formed";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    if (last && last->line > 0) error += " (line " + std::to_string(last->line) + ")";
    return nullptr;
  }
  if (doc->intSubset || doc->extSubset) {
    error = "a document type is not accepted";
    return nullptr;
  }
  return doc;
}

std::string_view NamespaceOf(const xmlNode* node) {
  if (!node || !node->ns || !node->ns->href) return {};
  return reinterpret_cast<const char*>(node->ns->href);
}

std::string_view NameOf(const xmlNode* node) {
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

bool IsElement(const xmlNode* node, std::string_view ns, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE && NameOf(node) == name && NamespaceOf(node) == ns;
}

std::string Attribute(const xmlNode* node, const char* name, bool* present) {
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    if (attribute->ns || std::strcmp(reinterpret_cast<const char*>(attribute->name), name) != 0) continue;
    if (present) *present = true;
    std::string value;
    for (const xmlNode* child = attribute->children; child; child = child->next)
      if (child->content) value += reinterpret_cast<const char*>(child->content);
    return value;
  }
  if (present) *present = false;
  return {};
}

xmlNode* FirstElement(const xmlNode* node) {
  for (xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return child;
  return nullptr;
}

xmlNode* NextElement(const xmlNode* node) {
  for (xmlNode* sibling = node->next; sibling; sibling = sibling->next)
    if (sibling->type == XML_ELEMENT_NODE) return sibling;
  return nullptr;
}

std::string TextOf(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node->children; child; child = child->next)
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
      text += reinterpret_cast<const char*>(child->content);
  return text;
}

}  // namespace rp::runtime::ws

namespace rp::runtime::ws {

std::string_view TextView(const xmlNode* node, std::string& joined) {
  const xmlNode* child = node->children;
  if (!child) return {};
  if (!child->next && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE))
    return child->content ? reinterpret_cast<const char*>(child->content) : "";
  joined = TextOf(node);
  return joined;
}

}  // namespace rp::runtime::ws
