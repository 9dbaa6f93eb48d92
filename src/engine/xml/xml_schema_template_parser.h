#pragma once
// RPXMLSchemaRPTemplateParser: drives an XML Schema or DTD export. It makes the output document of the run (an
// "xs:schema" document, or a document rooted like the template for a DTD) and hands the export template to the
// schema or DTD writer that the generation arguments' metadata type names.

#include <cstdint>

#include "engine/files/xml/xml_wrapper.h"

namespace rp {

struct RPXMLGenArgs;

class RPXMLSchemaRPTemplateParser {
 public:
  explicit RPXMLSchemaRPTemplateParser(RPXMLGenArgs& args) : args_(&args) {}

  // Makes the output document; nothing for a run without metadata. 0 or a negative status.
  std::int32_t CreateDocument(RPXML& templateDocument);
  // Writes the declarations; the DTD text goes to the generation arguments. The writer's first failure.
  std::int32_t GenerateMetadata(RPXML& templateDocument);

 private:
  RPXMLGenArgs* args_;
};

}  // namespace rp
