/*
 * Collects the settings that an XML export run starts from. The constructor reads the export list
 * first, then the selected template, and parses the template's options text just for schema
 * output, so the metadata type has to be known by then. The root name is settled last.
 */
#include "engine/xml/xml_gen_args.h"

#include "engine/core/instance.h"
#include "engine/expr/attr_eval.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/xml/xml_schema_writer.h"

namespace rp {
namespace {

// An expression takes precedence over the stored number and is evaluated against the instance
// here, once per construction.
std::int32_t NumberOf(RPInstance& instance, RPNumberedEntry& entry) {
  if (entry.value != nullptr && entry.value->expression != nullptr) {
    return rpEvalNumAttr(instance, entry.value.get());
  }
  return entry.number;
}

bool HasText(const std::optional<std::u16string>& text) {
  return text.has_value() && !text->empty();
}

// Turns a present but empty text into an absent one, so that the declaration omits it.
std::optional<std::u16string> Given(const std::optional<std::u16string>& text) {
  return HasText(text) ? text : std::nullopt;
}

}  // namespace

std::unique_ptr<XmlNode> rpXmlMakeDeclaration(const std::optional<std::u16string>& version,
                                              const std::optional<std::u16string>& encoding,
                                              const std::optional<std::u16string>& standalone) {
  return RPXML::CreateXmlDeclaration(HasText(version) ? *version : u"1.0", Given(encoding), Given(standalone));
}

RPXMLGenArgs::RPXMLGenArgs(RPInstance& owner) : instance(&owner) {
  // Without an export list the member defaults stand, such as headGroups at 1.
  if (RPXMLExportList* list = rpXmlExportSettings(owner)) {
    metadataType = list->metadataType;
    saveMetadata = list->saveMetadata;
    headGroups = NumberOf(owner, list->headGroups);
    includeWhitespace = NumberOf(owner, list->includeWhitespace);
  }
  currentTemplate = rpXmlCurrentTemplate(owner);
  if (currentTemplate != nullptr) {
    templateText = currentTemplate->xml;
    templateName = currentTemplate->name;
    if (metadataType == static_cast<std::int32_t>(XMLMetadataType::Schema) && HasText(currentTemplate->options)) {
      ReadSchemaOptions(*currentTemplate->options);
    }
  }
  // Comes after the options are read, so a missing or empty rootname there also ends as "table".
  if (!HasText(rootName)) {
    rootName = u"table";
  }
}

RPXMLGenArgs::~RPXMLGenArgs() = default;

void RPXMLGenArgs::ReadSchemaOptions(std::u16string_view options) {
  RPXML xml;
  XmlNode* root = nullptr;
  if (xml.LoadAndGetRoot(options, &root) != kXmlOk || root == nullptr) {
    return;
  }
  // Just "schema" elements directly below the root count. If a setting occurs twice, the later one
  // overwrites the earlier.
  for (const auto& child : root->Children()) {
    if (child->Type() != XmlNodeType::Element || child->Name() != u"schema") {
      continue;
    }
    for (const auto& setting : child->Children()) {
      if (setting->Type() != XmlNodeType::Element) {
        continue;
      }
      if (setting->Name() == u"rootname") {
        rootName = setting->TextContent();
      } else if (setting->Name() == u"uri") {
        namespaceUri = setting->TextContent();
      } else if (setting->Name() == u"prefix") {
        namespacePrefix = setting->TextContent();
      }
    }
  }
}

}  // namespace rp
