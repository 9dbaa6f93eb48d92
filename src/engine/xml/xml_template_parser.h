#pragma once
// RPXMLRPTemplateParser: turns an export template into the XML output document of one export. The nodes
// outside the detail element (the element carrying __kfband="detail") are copied once; the detail element and
// the siblings that follow it become items, written once per row of the Primary buffer in its place.
//
// Template texts: an attribute value or a text that names an object (blanks trimmed) writes the object's value;
// an attribute value or CDATA section holding "~t" writes the expression after it; any other text is an
// expression, written as it stands when it does not compile.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/xml/xml_utilities.h"
#include "engine/files/xml/xml_wrapper.h"
#include "engine/xml/xml_template_items.h"

namespace rp {

struct RPInstance;
struct RPXMLGenArgs;

class RPXMLRPTemplateParser {
 public:
  explicit RPXMLRPTemplateParser(RPXMLGenArgs& args);
  RPXMLRPTemplateParser(const RPXMLRPTemplateParser&) = delete;
  RPXMLRPTemplateParser& operator=(const RPXMLRPTemplateParser&) = delete;
  virtual ~RPXMLRPTemplateParser();

  // Builds the output document into the generation arguments. 0, or the first failure: an encoding that cannot
  // be written (no output document then), or a node or row that could not be written.
  virtual std::int32_t Generate(RPXML& templateDocument);
  // Adds the inline XML Schema or the DTD text that describes the template. 0, or the writer's first failure.
  virtual std::int32_t GenerateInternalMetadata(RPXML& templateDocument);

 protected:
  struct OutputParts {
    XmlNode* contentParent = nullptr;
    XmlNode* documentNode = nullptr;
  };
  std::int32_t CreateOutputDocument(const XmlNode& templateRoot, const RPXML::Declaration& declaration,
                                    const std::optional<std::u16string>& doctypeName,
                                    const std::optional<std::u16string>& publicId,
                                    const std::optional<std::u16string>& systemId);
  virtual void CopyHeader(const XmlNode& element, XmlNode* outputParent);
  void BuildDetailItems(RPXMLItemList& items, RPXMLElementItem* parentItem, const XmlNode& templateParent,
                        const XmlNode* start);
  void BuildAttributeItems(RPXMLElementItem& item, const XmlNode& element, bool skipGroupMarkers = false);
  void WriteRows(const RPXMLItemList& items, XmlNode& outputParent);
  // Moves the finished children of `parent` from `first` on to the document's spool, so that the document does
  // not hold every row until it is written; where they cannot go, they stay in memory.
  void Spool(XmlNode& parent, std::size_t first);
  void WriteItem(RPXMLItem& item, XmlNode& parent, std::int32_t row);
  void WriteAttributes(RPXMLElementItem& item, XmlNode& node, bool nil, std::int32_t row);
  void CopyAttribute(const runtime::XmlAttribute& attribute, XmlNode& output);
  std::unique_ptr<RPXMLItem> MakeTextItem(const std::u16string& text, bool* nillable);
  std::u16string ElementName(const std::u16string& name) const;
  bool NilRuleApplies(const RPXMLItem& item) const;
  std::int32_t RowCount() const;
  void Note(std::int32_t status) {
    if (status < 0 && failure_ == kXmlOk) failure_ = status;
  }

  RPXMLGenArgs* args_;
  RPInstance* instance_;
  std::optional<std::vector<RPXmlSourceColumn>> described_;
  OutputParts output_;
  std::int32_t failure_ = kXmlOk;
};

// RPXMLRPGroupTemplateParser: the parser of an instance with groups whose output reflects them. The band markers
// ("__kfband" valued "group" or "detail", alike) shape the output: the part of the template outside the first
// marked element is written once per group of the first level; the element with the k-th marker and the siblings
// that follow it, once per group of level k + 1 within its enclosing group (once per enclosing group when there
// are fewer levels); the innermost marked element, once per row. What follows the root's child that holds the
// first marked element is written once, after all groups, and without rows the header is written once. Values
// of a repeated part are those of its group's first row. The template is never changed, so the metadata derived
// from it describes it whole.
class RPXMLRPGroupTemplateParser final : public RPXMLRPTemplateParser {
 public:
  using RPXMLRPTemplateParser::RPXMLRPTemplateParser;

 private:
  struct Range {
    std::int32_t first = 0;  // 1-based rows
    std::int32_t last = 0;
  };
  void CopyHeader(const XmlNode& element, XmlNode* outputParent) override;
  // Writes the children of `templateParent` from `start` (all with null) up to `stop` (exclusive; the end with
  // null) for the rows of one group of level depth - 1. An `entered` start is the marked element whose groups of
  // level `depth` are being written, copied as an ordinary element.
  void WriteUnit(const XmlNode& templateParent, const XmlNode* start, bool entered, const XmlNode* stop,
                 XmlNode& outputParent, Range rows, int depth);
  std::vector<Range> Groups(Range rows, int level) const;
};

}  // namespace rp
