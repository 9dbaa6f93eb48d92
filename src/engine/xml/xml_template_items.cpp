/*
 * Turns one template item and a row number into one unattached XML node. An expression text is
 * compiled once, when its item is constructed, and evaluated on each write. An element comes out
 * bare, because the caller writes its children and attributes. A nested report goes beyond its
 * single node: a whole renderer job runs for the child instance and fills the parent node
 * directly, before the item hands back its own empty text.
 */
#include "engine/xml/xml_template_items.h"

#include "engine/core/instance.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/nested_report.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/object_record.h"
#include "engine/xml/xml_gen_args.h"
#include "engine/xml/xml_renderer.h"
#include "engine/xml/xml_value_text.h"

namespace rp {
namespace {

std::unique_ptr<XmlNode> AttributeWithText(std::u16string_view name, std::u16string_view value) {
  std::unique_ptr<XmlNode> attribute = RPXML::CreateAttribute(name);
  attribute->SetValue(std::u16string(value));
  return attribute;
}

}  // namespace

AttrRef rpXmlCompileQuietly(RPInstance& instance, std::u16string_view text) {
  if (text.empty()) {
    return nullptr;
  }
  RPExprContext& context = instance.exprContext != nullptr ? *instance.exprContext : rpBuildExprContext(instance);
  context.currentText = std::u16string(text);
  // Takes the error details, which are dropped here; the null result is all that a caller sees.
  RPExprError failure;
  return rpCompileExpression(context, op::kAnyKind, false, &failure);
}

std::int32_t RPXMLElementItem::Write(RPXML&, XmlNode*, std::int32_t*, std::unique_ptr<XmlNode>& out) {
  out = RPXML::CreateElement(name_);
  return kXmlOk;
}

std::int32_t RPXMLLiteralItem::Write(RPXML&, XmlNode*, std::int32_t*, std::unique_ptr<XmlNode>& out) {
  switch (kind_) {
    case XmlItemKind::Attribute:
      out = AttributeWithText(name_, value_);
      return kXmlOk;
    case XmlItemKind::CData:
      out = RPXML::CreateCDATASection(value_);
      return kXmlOk;
    case XmlItemKind::ProcessingInstruction:
      out = RPXML::CreateProcessingInstruction(name_, value_);
      return kXmlOk;
    case XmlItemKind::Comment:
      out = RPXML::CreateComment(value_);
      return kXmlOk;
    // Element, control and expression kinds have no literal form, so they fail with a null node.
    default:
      out.reset();
      return kXmlFail;
  }
}

RPXMLRPControlItem::RPXMLRPControlItem(RPInstance& instance, RPObjectRecord& object, bool separatorT,
                                       std::optional<std::u16string> attributeName)
    : instance_(&instance), object_(&object), separatorT_(separatorT), attributeName_(std::move(attributeName)) {}

std::int32_t RPXMLRPControlItem::RunNestedReport(XmlNode* parent, std::int32_t row) {
  if (args_ == nullptr || parent == nullptr) {
    return kXmlOk;  // written where no rows belong (an attribute, a header without a parent): nothing to add
  }
  RPNestedReport holder(true);
  // Rows count from 1 here and from 0 for the nested report: parent row 1 asks for the child of
  // row 0.
  RPInstance* child = holder.AttachOrCreate(*instance_, *object_, row - 1);
  if (child == nullptr) {
    return kXmlOk;  // no child for this row: the element stays empty
  }
  auto childArgs = std::make_unique<RPXMLGenArgs>(*child);
  // These two links make the child's template parser write below `parent` instead of starting a
  // document of its own.
  childArgs->outerArgs = args_;
  childArgs->outerNode = parent;
  RPXMLRenderer renderer(std::move(childArgs));
  return RPXMLRenderJob(renderer, *child).Run();
}

std::int32_t RPXMLRPControlItem::Write(RPXML&, XmlNode* parent, std::int32_t* row, std::unique_ptr<XmlNode>& out) {
  if (row != nullptr) {
    row_ = *row;
  }
  if (object_->kind == ObjectKind::Report) {
    // The report writes an empty text; its child's rows for this parent row go into the parent node.
    const std::int32_t status = attributeName_ ? kXmlOk : RunNestedReport(parent, row_);
    ++row_;
    out = attributeName_ ? AttributeWithText(*attributeName_, u"") : RPXML::CreateTextNode(u"");
    return status;
  }
  const std::u16string text = rpXmlObjectValueText(*instance_, *object_, row_, separatorT_);
  // An object that does not advance reads the same row again on a later write that passes no row.
  if (rpXmlObjectAdvancesRow(*object_)) {
    ++row_;
  }
  out = attributeName_ ? AttributeWithText(*attributeName_, text) : RPXML::CreateTextNode(text);
  return kXmlOk;
}

// The compilation reads the member text_, since the parameter has been moved from by then; this
// relies on text_ being declared before compiled_.
RPXMLRPExprItem::RPXMLRPExprItem(XmlItemKind kind, RPInstance& instance, std::u16string text, bool separatorT,
                                 std::u16string attributeName)
    : kind_(kind),
      instance_(&instance),
      text_(std::move(text)),
      compiled_(rpXmlCompileQuietly(instance, text_)),
      separatorT_(separatorT),
      attributeName_(std::move(attributeName)) {
  // The column lookup is a fallback for text that did not compile. Blanks are trimmed for the
  // lookup only; text_ keeps them for the case where it is written as it stands.
  if (compiled_ == nullptr && instance.table != nullptr) {
    std::u16string_view name = text_;
    while (!name.empty() && name.front() == u' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    column_ = rpTableColumnByName(*instance.table, name);
  }
}

std::int32_t RPXMLRPExprItem::Write(RPXML&, XmlNode*, std::int32_t* row, std::unique_ptr<XmlNode>& out) {
  if (row != nullptr) {
    row_ = *row;
  }
  std::u16string text;
  // A column_ of 0 means that no column was found, and the raw text is written. That branch leaves
  // row_ alone, because its output does not depend on the row.
  if (compiled_ == nullptr && column_ > 0) {
    text = rpXmlColumnValueText(*instance_, column_, row_, separatorT_);
    ++row_;
  } else if (compiled_ == nullptr) {
    text = text_;
  } else {
    text = rpXmlHolderText(*instance_, compiled_.get(), row_, separatorT_);
    ++row_;
  }
  switch (kind_) {
    case XmlItemKind::ExprAttribute:
      out = AttributeWithText(attributeName_, text);
      break;
    case XmlItemKind::ExprCData:
      out = RPXML::CreateCDATASection(text);
      break;
    default:
      out = RPXML::CreateTextNode(text);
      break;
  }
  return kXmlOk;
}

}  // namespace rp
