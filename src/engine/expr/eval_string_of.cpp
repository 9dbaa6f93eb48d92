// Values as text: STRING with a display format (139, 140, 141, 180, 332), the text conversion of concatenation
// operands, and retrieval arguments as text (240). A constant format is prepared once (format_cache.h).

#include <cassert>

#include "engine/core/instance.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/format_cache.h"
#include "engine/expr/opcode.h"
#include "engine/expr/xslfo_page_marks.h"
#include "runtime/format/format_calls.h"

namespace rp {

namespace {

using runtime::DateTime;

// The work limit of a formatted value, as the formatters are asked for it.
constexpr int kFormatLimit = 511;
constexpr int kListElementLimit = 49;

bool GeneratingXslFo(const RPEvalContext& context) {
  return context.instance != nullptr && context.instance->state3.Has(State3::GeneratingXslFo);
}

// The mark that stands for a page-number node while an XSL-FO document is generated, or null.
const char16_t* XslFoPageElement(const RPExprNode* node, const RPEvalContext& context) {
  if (node == nullptr || !GeneratingXslFo(context)) return nullptr;
  if (node->opcode == op::kPage || node->opcode == op::kPageAbs) return kXslFoPageNumberMark;
  if (node->opcode == op::kPageCount) return kXslFoPageCountMark;
  return nullptr;
}

TextRef Formatted(const std::u16string& text, int status) {
  if (status == runtime::kFormatFailed) return nullptr;
  return TextRef(text);
}

// The format of a STRING call: the format argument prepared for the type, or the default text; nothing when the
// argument is null or does not prepare.
std::optional<std::shared_ptr<const runtime::DisplayFormat>> FormatOf(const RPExprNode& node,
                                                                      const RPEvalContext& context, ColumnType type,
                                                                      std::u16string_view defaultText) {
  const RPExprNode* formatNode = rpEvalChild(node, 1);
  if (formatNode == nullptr) return rpPreparedFormat(defaultText, type);
  const TextRef text = rpEvalString(formatNode, context);
  if (text.IsNull()) return std::nullopt;
  return rpPreparedFormat(text.View(), type);
}

const runtime::DisplayFormat& OrUnprepared(const std::shared_ptr<const runtime::DisplayFormat>& format) {
  static const runtime::DisplayFormat kUnprepared;
  return format != nullptr ? *format : kUnprepared;
}

TextRef StringOfNumber(const RPExprNode& node, const RPEvalContext& context) {
  const bool hasFormat = rpEvalChild(node, 1) != nullptr;
  const bool isDecimal = node.opcode == op::kStringOfDecimal;
  double number = kNullNumber;
  runtime::Decimal decimal = runtime::Decimal::Null();
  if (isDecimal)
    decimal = rpEvalDecimal(rpEvalChild(node, 0), context);
  else
    number = rpEvalNumber(rpEvalChild(node, 0), context);
  const bool isNull = isDecimal ? decimal.IsNull() : number == kNullNumber;
  if (isNull && !hasFormat) return nullptr;
  const auto format = FormatOf(node, context, isDecimal ? ColumnType::Decimal : ColumnType::Number, u"[GENERAL]");
  if (!format || *format == nullptr) return nullptr;
  std::u16string out;
  const int status = isDecimal
                         ? runtime::shFormatDecimal(out, kFormatLimit, **format, decimal, isNull ? 1 : 0)
                         : runtime::shFormatNumber(out, kFormatLimit, **format, isNull ? 0.0 : number, isNull ? 1 : 0);
  if (status != runtime::kFormatFailed) {
    if (const char16_t* element = XslFoPageElement(rpEvalChild(node, 0), context)) return TextRef(element);
  }
  return Formatted(out, status);
}

TextRef StringOfDateTime(const RPExprNode& node, const RPEvalContext& context) {
  const DateTime value = rpEvalDateTime(rpEvalChild(node, 0), context);
  const bool midnight =
      !value.HasTime() || (value.hour == 0 && value.minute == 0 && value.second == 0 && value.microseconds == 0);
  const auto format = FormatOf(node, context, ColumnType::DateTime, midnight ? u"[GENERAL]" : u"[shortdate] [time]");
  if (!format) return nullptr;
  if (!value.HasDate()) return nullptr;
  std::u16string out;
  return Formatted(out, rpFormatDateTime(context.instance, out, kFormatLimit, OrUnprepared(*format), value, 0));
}

TextRef StringOfTime(const RPExprNode& node, const RPEvalContext& context) {
  const DateTime value = rpEvalDateTime(rpEvalChild(node, 0), context);
  const auto format = FormatOf(node, context, ColumnType::Time, u"[time]");
  if (!format) return nullptr;
  if (!value.HasTime()) return nullptr;
  DateTime time = value;
  time.year = runtime::kNoDate;
  std::u16string out;
  return Formatted(out, rpFormatDateTime(context.instance, out, kFormatLimit, OrUnprepared(*format), time, 0));
}

TextRef StringOfString(const RPExprNode& node, const RPEvalContext& context) {
  TextRef value = rpEvalString(rpEvalChild(node, 0), context);
  if (rpEvalChild(node, 1) == nullptr) return value;
  const TextRef formatText = rpEvalString(rpEvalChild(node, 1), context);
  if (formatText.IsNull()) return nullptr;
  const auto format = rpPreparedFormat(formatText.View(), ColumnType::Char);
  const std::size_t capacity = std::max<std::size_t>(value.IsNull() ? 200 : 2 * value.Length(), formatText.Length());
  std::u16string out;
  const int status = runtime::shFormatString(out, static_cast<int>(std::min<std::size_t>(capacity, 1 << 30)),
                                             OrUnprepared(format), value.View(), value.IsNull() ? 1 : 0);
  return Formatted(out, status);
}

}  // namespace

TextRef rpEvalStringOf(const RPExprNode& node, const RPEvalContext& context) {
  assert((node.opcode == op::kStringOfNumber || node.opcode == op::kStringOfDateTime ||
          node.opcode == op::kStringOfTime || node.opcode == op::kStringOfString ||
          node.opcode == op::kStringOfDecimal) &&
         "a STRING node");
  switch (node.opcode) {
    case op::kStringOfNumber:
    case op::kStringOfDecimal:
      return StringOfNumber(node, context);
    case op::kStringOfDateTime:
      return StringOfDateTime(node, context);
    case op::kStringOfTime:
      return StringOfTime(node, context);
    default:
      return StringOfString(node, context);
  }
}

TextRef rpEvalAnyToText(const RPExprNode* node, const RPEvalContext& context) {
  if (node == nullptr) return nullptr;
  std::u16string out;
  switch (rpEvalKindOf(context, node)) {
    case ValueKind::String:
      return rpEvalString(node, context);
    case ValueKind::Number: {
      const double value = rpEvalNumber(node, context);
      if (value == kNullNumber) return nullptr;
      if (const char16_t* element = XslFoPageElement(node, context)) return TextRef(element);
      runtime::shFormatNumber(out, 255, rpDefaultFormat(context.instance, DefaultFormat::Number), value, 0);
      return TextRef(out);
    }
    case ValueKind::Boolean:
      return TextRef(rpEvalBool(node, context) != 0 ? u"true" : u"false");
    case ValueKind::Time: {
      const DateTime value = rpEvalDateTime(node, context);
      if (!value.HasTime()) return nullptr;
      rpFormatDateTime(context.instance, out, 255, rpDefaultFormat(context.instance, DefaultFormat::Time), value, 0);
      return TextRef(out);
    }
    case ValueKind::DateTime: {
      const DateTime value = rpEvalDateTime(node, context);
      if (!value.HasDate()) return nullptr;
      const DefaultFormat which = value.HasTime() ? DefaultFormat::DateTime : DefaultFormat::Date;
      rpFormatDateTime(context.instance, out, 255, rpDefaultFormat(context.instance, which), value, 0);
      return TextRef(out);
    }
    case ValueKind::Decimal: {
      const runtime::Decimal value = rpEvalDecimal(node, context);
      if (value.IsNull()) return nullptr;
      runtime::shFormatDecimal(out, 50, rpDefaultFormat(context.instance, DefaultFormat::Number), value, 0);
      return TextRef(out);
    }
    default:
      return nullptr;
  }
}

TextRef rpEvalRetrieveArgString(const RPExprNode& node, const RPEvalContext& context) {
  assert(node.opcode == op::kArgumentString && "a retrieval argument's text");
  const RPArgumentValue* argument = rpEvalArgument(context, node.rowOffset);
  if (argument == nullptr || argument->values.empty()) return nullptr;
  if (!argument->isList) {
    if (argument->type != 1) return nullptr;
    const auto* text = std::get_if<TextRef>(&argument->values.front());
    return text != nullptr ? *text : nullptr;
  }
  const runtime::DisplayFormat& numberFormat = rpDefaultFormat(context.instance, DefaultFormat::Number);
  std::u16string out;
  for (std::size_t i = 0; i < argument->values.size(); ++i) {
    const RPEvalItem& item = argument->values[i];
    if (i > 0) out.push_back(u' ');
    std::u16string element;
    switch (argument->type) {
      case 1: {
        const auto* text = std::get_if<TextRef>(&item);
        out.append(u"'").append(text != nullptr ? text->View() : u"").append(u"'");
        continue;
      }
      case 2: {
        const auto* number = std::get_if<double>(&item);
        const bool isNull = number == nullptr || *number == kNullNumber;
        runtime::shFormatNumber(element, kListElementLimit, numberFormat, isNull ? 0.0 : *number, isNull ? 1 : 0);
        break;
      }
      case 10: {
        const auto* decimal = std::get_if<runtime::Decimal>(&item);
        const runtime::Decimal value = decimal != nullptr ? *decimal : runtime::Decimal::Null();
        runtime::shFormatDecimal(element, kListElementLimit, numberFormat, value, value.IsNull() ? 1 : 0);
        break;
      }
      case 3:
      case 4:
      case 5: {
        const auto* value = std::get_if<DateTime>(&item);
        DateTime zero{};
        zero.year = 0;
        zero.day = 0;
        zero.hour = 0;
        const auto kind = argument->type == 3   ? runtime::DateTimeKind::DateTime
                          : argument->type == 4 ? runtime::DateTimeKind::Date
                                                : runtime::DateTimeKind::Time;
        out.append(u"'").append(runtime::shDateTimeToText(value != nullptr ? *value : zero, kind)).append(u"'");
        continue;
      }
      default:
        return nullptr;
    }
    out.append(element);
  }
  return TextRef(out);
}

}  // namespace rp
