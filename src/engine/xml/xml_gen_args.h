#pragma once
// The generation arguments of one XML, XML Schema or DTD export run: the instance's XML export settings, the
// selected template and what the run produces (the output document, the schema or DTD writer, the DTD text).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/template_lists.h"
#include "engine/files/xml/xml_wrapper.h"

namespace rp {

struct RPInstance;
class RPXMLSchema;

// An XML declaration node: an empty encoding or standalone is left out, and an empty version is "1.0", so that
// the declaration written is always well formed.
std::unique_ptr<XmlNode> rpXmlMakeDeclaration(const std::optional<std::u16string>& version,
                                              const std::optional<std::u16string>& encoding,
                                              const std::optional<std::u16string>& standalone);

struct RPXMLGenArgs {
  // Reads the instance's XML export list and its selected template.
  explicit RPXMLGenArgs(RPInstance& instance);
  RPXMLGenArgs(const RPXMLGenArgs&) = delete;
  RPXMLGenArgs& operator=(const RPXMLGenArgs&) = delete;
  ~RPXMLGenArgs();

  // Reads "schema" children (rootname, uri, prefix) of an options text's root element; a text that does not
  // load changes nothing.
  void ReadSchemaOptions(std::u16string_view options);

  // The output document: this run's own, or the enclosing run's in a nested one.
  RPXML* Document() const { return outerArgs != nullptr ? outerArgs->Document() : ownDocument.get(); }

  RPInstance* instance = nullptr;
  std::unique_ptr<RPXML> ownDocument;
  std::unique_ptr<RPXMLSchema> schemaWriter;
  const RPXMLExportTemplate* currentTemplate = nullptr;  // the selected template, or null
  std::u16string version = u"1.0";
  std::optional<std::u16string> encoding;
  std::optional<std::u16string> templateText;
  std::optional<std::u16string> metadataLocation;
  std::optional<std::u16string> rootName;
  std::optional<std::u16string> namespaceUri;
  std::optional<std::u16string> namespacePrefix;
  std::optional<std::u16string> dtdText;
  std::optional<std::u16string> templateName;
  std::optional<std::u16string> nestedElementName;
  std::int32_t metadataType = 0;  // XMLMetadataType
  std::int32_t saveMetadata = 0;  // XMLSaveMetadata
  std::int32_t headGroups = 1;
  std::int32_t includeWhitespace = 0;
  RPXMLGenArgs* outerArgs = nullptr;  // not owned
  XmlNode* outerNode = nullptr;       // not owned
  XmlNode* schemaParent = nullptr;    // nested schema runs append their declarations here
};

}  // namespace rp
