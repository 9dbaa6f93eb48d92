#pragma once
// The writers that derive metadata from an export template: RPXMLSchema2001 (a W3C XML Schema as nodes of the
// output document) and RPXMLDTD (a DTD as text), over a shared base that collects the template's leaf elements.
//
// Driven by the template parsers: SetTargetNamespace, CreateSchemaRoot, Build, Finish. `separate` is true when
// the metadata is a document of its own and false when it goes inside the data document.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/xml/xml_utilities.h"
#include "engine/files/xml/xml_wrapper.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPXMLGenArgs;

// A template element without element children, as first met.
struct RPXMLSchemaInfo {
  RPObjectRecord* object = nullptr;  // the object its text names, or null
  std::u16string name;
  std::u16string text;                     // its first text child; empty without one
  std::vector<std::u16string> attributes;  // its plain attributes, in order
};

class RPXMLSchema {
 public:
  RPXMLSchema(RPInstance& instance, RPXMLGenArgs& args) : instance_(&instance), args_(&args) {}
  RPXMLSchema(const RPXMLSchema&) = delete;
  RPXMLSchema& operator=(const RPXMLSchema&) = delete;
  virtual ~RPXMLSchema() = default;

  virtual std::int32_t CreateSchemaRoot(bool separate, XmlNode** root) = 0;
  // Writes every declaration; the DTD writer hands its text out through `text`.
  virtual std::int32_t Build(RPXML& templateDocument, XmlNode* root, bool separate,
                             std::optional<std::u16string>* text) = 0;
  virtual std::int32_t Finish(bool) { return kXmlNotImplemented; }
  virtual std::int32_t ReferenceSchema(XmlNode* dataRoot, const std::optional<std::u16string>& location) = 0;
  virtual void SetTargetNamespace(const std::optional<std::u16string>&, const std::optional<std::u16string>&) {}

 protected:
  // Records a leaf element once per name, with the object its last text child names (a computed field whose
  // expression is an object's name stands for that object).
  void AddLeafItem(const XmlNode& element);
  // The object a text names (blanks trimmed), or null.
  RPObjectRecord* ObjectNamed(std::u16string_view text) const;
  // The nested report that the last of the text children naming one names, or null.
  RPObjectRecord* NamedNestedReport(const XmlNode& element) const;

  RPInstance* instance_;
  RPXMLGenArgs* args_;
  std::vector<RPXMLSchemaInfo> leaves_;
  std::int32_t failure_ = kXmlOk;  // the first failure of a nested report's run, which Build answers
};

// Whether the node carries a band marker ("__kfband" valued "group" or "detail").
bool rpXmlHasBandMarker(const XmlNode& node);
// Its attributes less the band markers among them.
int rpXmlCountPlainAttributes(const XmlNode& node);
// Its first child of a type, or null.
const XmlNode* rpXmlFirstChildOfType(const XmlNode& node, XmlNodeType type);

// Makes the writer that the arguments' metadata type names (none: nothing to do) and runs it over the template:
// the schema goes into the output document, the DTD text into the arguments. 0, or the writer's failure.
std::int32_t rpXmlWriteMetadata(RPXMLGenArgs& args, RPXML& templateDocument, bool separate);

class RPXMLSchema2001 final : public RPXMLSchema {
 public:
  using RPXMLSchema::RPXMLSchema;

  std::int32_t CreateSchemaRoot(bool separate, XmlNode** root) override;
  std::int32_t Build(RPXML& templateDocument, XmlNode* root, bool separate,
                     std::optional<std::u16string>* text) override;
  std::int32_t ReferenceSchema(XmlNode* dataRoot, const std::optional<std::u16string>& location) override;
  void SetTargetNamespace(const std::optional<std::u16string>& prefix,
                          const std::optional<std::u16string>& uri) override;

 private:
  void ProcessElement(const XmlNode& element, XmlNode& parent);
  // Appends the declarations of the nested report's child for parent row 0 to `parent`, its root element named
  // `elementName`.
  void DescribeNestedReport(RPObjectRecord& report, const std::u16string& elementName, XmlNode& parent);
  void AddParticle(const XmlNode& child, XmlNode& sequence, bool repeated);
  void WriteAttributes(const XmlNode& element, XmlNode& complexType);
  std::u16string LeafType(const RPXMLSchemaInfo& leaf) const;
  const RPXmlSourceColumn* DescribedColumn(const RPXMLSchemaInfo& leaf) const;
  bool RepeatsTopLevel(const XmlNode& element) const;

  std::optional<std::vector<RPXmlSourceColumn>> described_;
  std::optional<std::u16string> prefix_, namespace_;
};

class RPXMLDTD final : public RPXMLSchema {
 public:
  using RPXMLSchema::RPXMLSchema;

  std::int32_t CreateSchemaRoot(bool, XmlNode**) override { return kXmlNotImplemented; }
  std::int32_t Build(RPXML& templateDocument, XmlNode* root, bool separate,
                     std::optional<std::u16string>* text) override;
  std::int32_t ReferenceSchema(XmlNode*, const std::optional<std::u16string>&) override { return kXmlNotImplemented; }

  struct Declaration;

 private:
  // The DTD text of the nested report's child for parent row 0, its root element renamed to `elementName`;
  // empty when the report has no child.
  std::u16string NestedText(RPObjectRecord& report, const std::u16string& elementName);
  void ProcessElement(const XmlNode& element, std::deque<Declaration>& pending);
};

}  // namespace rp
