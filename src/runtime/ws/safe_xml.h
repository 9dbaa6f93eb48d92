#pragma once
// The one way this folder parses XML: libxml2 without network access, without a document type (a document that
// has one is refused) and so without entities of its own, within libxml2's default size and depth limits.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>

namespace rp::runtime::ws {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// The parsed document, or null with `error` (UTF-8) saying why.
XmlDocPtr ParseSafeXml(std::string_view bytes, std::string& error);

// The element's namespace URI, "" when it has none.
std::string_view NamespaceOf(const xmlNode* node);
std::string_view NameOf(const xmlNode* node);
bool IsElement(const xmlNode* node, std::string_view ns, std::string_view name);
// An attribute without namespace, "" when absent; `present` tells the two apart.
std::string Attribute(const xmlNode* node, const char* name, bool* present = nullptr);
// The first element child and the next element sibling.
xmlNode* FirstElement(const xmlNode* node);
xmlNode* NextElement(const xmlNode* node);
// The text of the node's text and CDATA children.
std::string TextOf(const xmlNode* node);
// The same without a copy when the node holds one text (or none); else joined into `joined`.
std::string_view TextView(const xmlNode* node, std::string& joined);

}  // namespace rp::runtime::ws
