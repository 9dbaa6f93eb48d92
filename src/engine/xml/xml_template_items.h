#pragma once
// The items an export template is turned into: literal elements, attributes, CDATA sections, processing
// instructions and comments copied from the template, and value items that write an object's or an expression's
// value for a row. An item makes its node and hands it out; the template parser attaches it.
//
// A value item keeps a row counter (from 1) that advances as it is written; a caller that passes a row sets the
// counter first, so every item of one row reads that row.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/expr/expr_node.h"
#include "engine/files/xml/xml_wrapper.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPXMLGenArgs;

enum class XmlItemKind : int {
  Element = 1,
  Attribute = 2,
  CData = 4,
  ProcessingInstruction = 7,
  Comment = 8,
  Control = 100,
  ControlAttribute = 101,
  ExprText = 102,
  ExprAttribute = 103,
  ExprCData = 104,
  GroupDetail = 105,
};

class RPXMLItem {
 public:
  virtual ~RPXMLItem() = default;
  virtual XmlItemKind Kind() const = 0;
  // Makes the item's node into `out` (not attached). A null row keeps the item's own counter. Answers 0, or a
  // negative status.
  virtual std::int32_t Write(RPXML& document, XmlNode* parent, std::int32_t* row, std::unique_ptr<XmlNode>& out) = 0;
};

using RPXMLItemList = std::vector<std::unique_ptr<RPXMLItem>>;

class RPXMLElementItem : public RPXMLItem {
 public:
  explicit RPXMLElementItem(std::u16string name) : name_(std::move(name)) {}
  XmlItemKind Kind() const override { return XmlItemKind::Element; }
  std::int32_t Write(RPXML& document, XmlNode* parent, std::int32_t* row, std::unique_ptr<XmlNode>& out) override;

  const std::u16string& Name() const { return name_; }
  RPXMLItemList attributes;
  RPXMLItemList children;
  bool nillable = false;  // the element may carry xsi:nil when its only value is empty

 private:
  std::u16string name_;
};

// A literal attribute, CDATA section, processing instruction or comment.
class RPXMLLiteralItem : public RPXMLItem {
 public:
  RPXMLLiteralItem(XmlItemKind kind, std::u16string name, std::u16string value)
      : kind_(kind), name_(std::move(name)), value_(std::move(value)) {}
  XmlItemKind Kind() const override { return kind_; }
  std::int32_t Write(RPXML& document, XmlNode* parent, std::int32_t* row, std::unique_ptr<XmlNode>& out) override;

 private:
  XmlItemKind kind_;
  std::u16string name_;   // attribute name, processing-instruction target
  std::u16string value_;  // attribute value, text, processing-instruction data
};

// The value of a Recordpane object: a text node, or an attribute (with a name).
class RPXMLRPControlItem : public RPXMLItem {
 public:
  RPXMLRPControlItem(RPInstance& instance, RPObjectRecord& object, bool separatorT,
                     std::optional<std::u16string> attributeName = std::nullopt);
  XmlItemKind Kind() const override { return attributeName_ ? XmlItemKind::ControlAttribute : XmlItemKind::Control; }
  std::int32_t Write(RPXML& document, XmlNode* parent, std::int32_t* row, std::unique_ptr<XmlNode>& out) override;
  void SetGenArgs(RPXMLGenArgs* args) { args_ = args; }
  RPObjectRecord& Object() const { return *object_; }

 private:
  // Generates the nested report's XML for `row` (from 1) into `parent` through the enclosing run's arguments.
  std::int32_t RunNestedReport(XmlNode* parent, std::int32_t row);

  RPInstance* instance_;
  RPObjectRecord* object_;
  std::int32_t row_ = 1;
  bool separatorT_;
  std::optional<std::u16string> attributeName_;
  RPXMLGenArgs* args_ = nullptr;
};

// The value of an expression: a text node, an attribute or a CDATA section. A text that does not compile is
// written as it stands, unless it names a table column that expressions cannot read (a timestamp column): that
// column's value is written.
class RPXMLRPExprItem : public RPXMLItem {
 public:
  RPXMLRPExprItem(XmlItemKind kind, RPInstance& instance, std::u16string text, bool separatorT,
                  std::u16string attributeName = {});
  XmlItemKind Kind() const override { return kind_; }
  std::int32_t Write(RPXML& document, XmlNode* parent, std::int32_t* row, std::unique_ptr<XmlNode>& out) override;
  const std::u16string& Text() const { return text_; }

 private:
  XmlItemKind kind_;
  RPInstance* instance_;
  std::u16string text_;
  AttrRef compiled_;
  int column_ = 0;  // the table column the text names, when it does not compile (a timestamp column, say)
  std::int32_t row_ = 1;
  bool separatorT_;
  std::u16string attributeName_;
};

// Compiles a text as an expression of any kind for the instance, without reporting a failure; null when it does
// not compile.
AttrRef rpXmlCompileQuietly(RPInstance& instance, std::u16string_view text);

}  // namespace rp
