#include "engine/data/nested_children.h"

#include <string>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/retrieve_arg_texts.h"
#include "engine/data/retrieve_statement.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/opcode_table.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "platform/window/message_box.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {

namespace {

std::u16string Caption(const RPInstance& parent) {
  return !parent.messageTitle.empty()
             ? parent.messageTitle
             : runtime::MessageText(runtime::string_id::kRecordpaneError159).value_or(u"Recordpane Error");
}

void ShowBox(RPInstance& parent, std::u16string_view text) {
  const std::u16string caption = Caption(parent);
  // Without an owner window; with prompts off the box goes to the message sink and never blocks.
  platform::MessageBox(platform::Hwnd{}, text, caption, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
}

// Whether an expression of `kind` may give an argument of `type`; a kind fixed only by what it refers to fits.
bool KindFits(ValueKind kind, ArgumentType type) {
  if (kind == ValueKind::None) {
    return true;
  }
  switch (type) {
    case ArgumentType::String:
      return true;
    case ArgumentType::Number:
    case ArgumentType::Decimal:
      return kind == ValueKind::Number || kind == ValueKind::Decimal;
    case ArgumentType::DateTime:
    case ArgumentType::Date:
      return kind == ValueKind::DateTime;
    case ArgumentType::Time:
      return kind == ValueKind::Time;
  }
  return false;
}

// One argument's value for the parent's current row, or nothing on a mismatch.
std::optional<RPArgValue> ArgumentValue(RPInstance& parent, const RPRetrieveArg& definition, RPAttrValue& holder) {
  // A list argument also takes a text that lists its values.
  const bool listText = definition.isList && rpExprResultKind(&holder) == ValueKind::String;
  if (!listText && !KindFits(rpExprResultKind(&holder), definition.type)) {
    return std::nullopt;
  }
  RPArgValue value{definition.type, definition.isList, {}};
  // A text expression without a value (a null item) gives a null argument, not an empty text.
  if (definition.type == ArgumentType::String && rpExprResultKind(&holder) == ValueKind::String &&
      rpEvalStrAttr(parent, &holder).IsNull()) {
    value.elements.emplace_back(std::monostate{});
    return value;
  }
  const std::u16string text = rpEvalToText(parent, &holder);
  // A list argument's text gives its several values, read as the arguments dialog reads them.
  if (definition.isList) {
    return rpArgConvert(definition, text, parent.decimalSeparator);
  }
  if (text.empty() && definition.type != ArgumentType::String) {
    value.elements.emplace_back(std::monostate{});
    return value;
  }
  switch (definition.type) {
    case ArgumentType::String:
      value.elements.emplace_back(text);
      break;
    case ArgumentType::Number:
      value.elements.emplace_back(rpEvalDoubleAttr(parent, &holder));
      break;
    case ArgumentType::DateTime:
    case ArgumentType::Date:
    case ArgumentType::Time:
      value.elements.emplace_back(rpEvalDateTimeAttr(parent, &holder));
      break;
    case ArgumentType::Decimal:
      // Read exactly from the text, as a typed-in argument is.
      return rpArgValueFromText(text, definition);
  }
  return value;
}

}  // namespace

RPInstance& rpNestedRoot(RPInstance& child) {
  RPInstance* root = &child;
  // The links go up to the outermost instance; the bound only guards a broken chain.
  for (int depth = 0; depth <= kMaxNestedDepth && root->nestedLink != nullptr && root->nestedLink->parent != nullptr;
       ++depth) {
    root = root->nestedLink->parent;
  }
  return *root;
}

bool rpNestedDepthAllowed(const RPInstance& parent) {
  return rpNestedDepth(parent, 0) + 1 <= kMaxNestedDepth;
}

void rpReportNestedRecursion(RPInstance& parent, std::u16string_view dataObject) {
  RPInstance* root = parent.nestedLink && parent.nestedLink->root ? parent.nestedLink->root : &parent;
  // A top-level root carries a link without parent for the mark.
  if (!root->nestedLink) root->nestedLink = std::make_unique<RPNestedLink>();
  root->nestedLink->flags.Set(NestedLinkFlag::RecursionDetected);
  rpShowNestedMessage(parent, runtime::string_id::kDetectedRecursionOfTheNestedReport, dataObject);
}

bool rpNestedRecursionSeen(const RPInstance& instance) {
  const RPInstance* root =
      instance.nestedLink != nullptr && instance.nestedLink->root != nullptr ? instance.nestedLink->root : &instance;
  return root->nestedLink != nullptr && root->nestedLink->flags.Has(NestedLinkFlag::RecursionDetected);
}

bool rpShowNestedMessage(RPInstance& parent, std::uint16_t message, std::u16string_view dataObject) {
  const std::u16string name(dataObject);
  const std::u16string text = runtime::MessageText(message, {name}).value_or(std::u16string());
  if (parent.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(text, Caption(parent));
    return false;
  }
  ShowBox(parent, text);
  return true;
}

std::optional<RPArgValues> rpBuildNestedRetrieveArgs(RPInstance& parent, const std::vector<RPRetrieveArg>& definitions,
                                                     const std::vector<AttrRef>& nestArguments) {
  RPArgValues values;
  bool fits = definitions.size() == nestArguments.size();
  for (std::size_t i = 0; fits && i < definitions.size(); ++i) {
    std::optional<RPArgValue> value =
        nestArguments[i] ? ArgumentValue(parent, definitions[i], *nestArguments[i]) : std::nullopt;
    fits = value.has_value();
    if (fits) {
      values.push_back(std::move(*value));
    }
  }
  if (!fits) {
    ShowBox(parent, runtime::MessageText(runtime::string_id::kNestArgumentsAreIncorrectlySpecified)
                        .value_or(u"Nest arguments are incorrectly specified."));
    return std::nullopt;
  }
  return values;
}

RPInstance* rpCompositeFirstRowChild(RPInstance& composite, RPObjectRecord& report) {
  if (composite.presentationStyle != PresentationStyle::Composite || report.kind != ObjectKind::Report ||
      report.part == nullptr || composite.table == nullptr || composite.presentation == nullptr) {
    return nullptr;
  }
  RPTableRecord& table = *composite.table;
  rpMakeBuffers(table);
  if (table.primary->RowCount() == 0) {
    if (table.primary->AppendNewRow() < 0) return nullptr;
    table.flags.Set(TableFlag::UnboundStartingRow);
  }
  composite.presentation->CreateNestedChildren(report, 0, false);
  return report.KindPart<RPReportPart>().child;
}

}  // namespace rp
