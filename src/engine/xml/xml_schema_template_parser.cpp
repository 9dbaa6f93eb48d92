/*
 * Prepares the output of a schema or DTD run and then has rpXmlWriteMetadata fill it. An outermost
 * run gets a fresh document in the arguments; a nested one gets none and at most has its template
 * root renamed, because its declarations go into the enclosing schema. CreateDocument has to come
 * before GenerateMetadata.
 */
#include "engine/xml/xml_schema_template_parser.h"

#include "engine/xml/xml_gen_args.h"
#include "engine/xml/xml_names.h"
#include "engine/xml/xml_schema_writer.h"

namespace rp {

std::int32_t RPXMLSchemaRPTemplateParser::CreateDocument(RPXML& templateDocument) {
  const auto type = static_cast<XMLMetadataType>(args_->metadataType);
  if (type != XMLMetadataType::Schema && type != XMLMetadataType::DTD) {
    return kXmlOk;
  }
  const RPXMLExportTemplate* current = args_->currentTemplate;
  const std::optional<std::u16string> encoding =
      current != nullptr && current->encoding ? current->encoding : std::optional<std::u16string>(u"");
  args_->encoding = encoding;
  XmlNode* templateRoot = templateDocument.Document().DocumentElement();
  if (templateRoot == nullptr) {
    return kXmlFail;
  }
  if (args_->outerArgs != nullptr) {
    // A nested run describes its template under the enclosing element's name.
    if (args_->nestedElementName && templateRoot->Name() != *args_->nestedElementName) {
      auto renamed = RPXML::CreateElement(*args_->nestedElementName);
      // RemoveChild hands the node over, so each pass takes the first child until none is left,
      // and the order is kept.
      while (XmlNode* child = templateRoot->FirstChild()) {
        renamed->AppendChild(templateRoot->RemoveChild(child));
      }
      XmlNode& documentNode = templateDocument.Document().Root();
      documentNode.RemoveChild(templateRoot);
      documentNode.AppendChild(std::move(renamed));
    }
    return kXmlOk;
  }
  args_->ownDocument = std::make_unique<RPXML>();
  XmlNode* root = nullptr;
  std::int32_t status = kXmlOk;
  if (type == XMLMetadataType::Schema) {
    const std::u16string schema(rpXmlName(XmlName::XsSchema));
    status = args_->ownDocument->CreateDocument(std::u16string(rpXmlName(XmlName::Xs)), u"schema", schema, std::nullopt,
                                                std::nullopt, &root);
  } else {
    status = args_->ownDocument->CreateDocument(std::nullopt, templateRoot->Name(), templateRoot->Name(), std::nullopt,
                                                std::nullopt, &root);
  }
  if (status != kXmlOk || root == nullptr) {
    // Dropped so that the Write methods do not find a half-made document.
    args_->ownDocument.reset();
    return kXmlFail;
  }
  XmlNode* documentNode = root->Parent();
  XmlNode* doctype = root->PreviousSibling();
  // The declaration goes in before the doctype is removed, because the doctype marks the place for
  // it.
  documentNode->InsertBefore(rpXmlMakeDeclaration(args_->version, encoding, std::nullopt), doctype);
  documentNode->RemoveChild(doctype);
  return kXmlOk;
}

std::int32_t RPXMLSchemaRPTemplateParser::GenerateMetadata(RPXML& templateDocument) {
  // The last argument says that the schema stands alone: the document's root is itself the
  // xs:schema element.
  return rpXmlWriteMetadata(*args_, templateDocument, true);
}

}  // namespace rp
