// rpEvalNumber: arithmetic, the numeric built-in functions, and the number forms of references, IF and CASE.

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/multibyte_text.h"
#include "engine/expr/opcode.h"
#include "engine/expr/page_functions.h"
#include "engine/expr/row_height.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/value/number_text.h"

namespace rp {

namespace {

bool IsNull(double value) {
  return value == kNullNumber;
}

// Truncation toward zero to a 32-bit integer; values beyond the range saturate.
std::int32_t TruncateToLong(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}

double NumberOfItem(const RPEvalItem& item) {
  if (const auto* d = std::get_if<double>(&item)) return *d;
  if (const auto* m = std::get_if<runtime::Decimal>(&item))
    return m->IsNull() ? kNullNumber : runtime::shDecToDouble(*m);
  if (const auto* f = std::get_if<float>(&item)) return static_cast<double>(*f);
  if (const auto* l = std::get_if<std::int32_t>(&item)) return static_cast<double>(*l);
  if (const auto* u = std::get_if<std::uint32_t>(&item)) return static_cast<double>(*u);
  return kNullNumber;
}

bool IsDecimalKindOpcode(int opcode) {
  switch (opcode) {
    case 284:
    case 285:
    case 292:
    case 293:
    case 294:
    case 295:
    case 296:
    case 299:
    case 301:
    case 310:
    case 311:
    case 312:
    case 313:
    case 314:
    case 317:
    case 318:
    case 323:
    case 324:
    case 327:
    case 328:
    case 329:
    case 330:
    case 331:
    case 335:
    case 336:
    case 337:
      return true;
    default:
      return false;
  }
}

double Power(double a, double b) {
  if (a >= 0 || b <= 0 || b >= 1) return std::pow(a, b);
  const double r = 1 / b;
  if (std::floor(r) != r) return kNullNumber;
  const double half = r / 2;
  if (half == static_cast<double>(TruncateToLong(half))) return kNullNumber;
  return -std::pow(-a, b);
}

// Places past the range of a double: a number whose scaled value is beyond it has no digits at those places to round
// or cut away, and at places so far to the left (a scale of 0) nothing is left. The scaled value would otherwise
// make a finite number infinite or undefined.
std::optional<double> PastDoubleRange(double x, double p, double v) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!std::isfinite(v)) return x;
  if (p == 0) return 0.0;
  return std::nullopt;
}

double Round(double x, double n) {
  const double p = std::pow(10.0, n);
  const double v = p * x;
  if (const std::optional<double> past = PastDoubleRange(x, p, v)) return *past;
  int exponent = 0;
  if (v >= 0) {
    const double m = std::frexp(v + 0.5, &exponent) + 1e-16;
    return std::floor(std::ldexp(m, exponent)) / p;
  }
  const double m = std::frexp(v - 0.5, &exponent) - 1e-16;
  return std::ceil(std::ldexp(m, exponent)) / p;
}

double Truncate(double x, double n) {
  const double p = std::pow(10.0, n);
  const double v = p * x;
  if (const std::optional<double> past = PastDoubleRange(x, p, v)) return *past;
  return v >= 0 ? std::floor(v + 5e-15) / p : std::ceil(v - 5e-15) / p;
}

double Fact(double x) {
  const double f = std::floor(x);
  if (f <= 0 || x != f || f >= 171) return kNullNumber;
  double product = 1;
  for (double k = 2; k <= f; ++k) product *= k;
  return product;
}

double Rgb(const RPExprNode& node, const RPEvalContext& context) {
  std::uint32_t parts[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    const double value = rpEvalNumber(rpEvalChild(node, i), context);
    if (IsNull(value)) return kNullNumber;
    parts[i] = static_cast<std::uint32_t>(TruncateToLong(value)) & 0xFF;
  }
  return static_cast<double>(parts[2] * 65536 + parts[1] * 256 + parts[0]);
}

double StringMeasure(const RPExprNode& node, const RPEvalContext& context) {
  const TextRef text = rpEvalString(rpEvalChild(node, 0), context);
  if (text.IsNull()) return kNullNumber;
  const std::u16string_view units = text.View();
  switch (node.opcode) {
    case op::kLen:
      return static_cast<double>(units.size());
    case op::kAsc:
      return units.empty() ? 0 : static_cast<double>(units[0]);
    case op::kLenA: {
      const auto bytes = rpToMultibyte(units);
      return bytes ? static_cast<double>(bytes->size()) : -1;
    }
    default: {  // ASCA
      if (units.empty()) return 0;
      const auto bytes = rpToMultibyte(units.substr(0, 1));
      if (!bytes || bytes->size() != 1) return -1;
      return static_cast<double>(static_cast<unsigned char>((*bytes)[0]));
    }
  }
}

double HolderNumber(const RPAttrValue& holder, const RPEvalContext& context) {
  switch (holder.opcode) {
    case op::kHolderNumber: {
      const double value = rpEvalNumber(holder.expression.get(), context);
      return IsNull(value) ? holder.constantNumber : value;
    }
    case op::kHolderWhole: {
      const double value = rpEvalNumber(holder.expression.get(), context);
      return IsNull(value) ? static_cast<double>(holder.constantLong) : value;
    }
    default: {  // 37: the text read as a number
      TextRef text = rpEvalString(holder.expression.get(), context);
      if (text.IsNull()) text = holder.constantText;
      if (text.IsNull()) return kNullNumber;
      return rpReadLeadingNumber(text.View());
    }
  }
}

double RetrieveArgNumber(const RPExprNode& node, const RPEvalContext& context) {
  const RPArgumentValue* argument = rpEvalArgument(context, node.rowOffset);
  if (argument == nullptr || argument->isList || argument->values.empty()) return kNullNumber;
  if (argument->type != 2 && argument->type != 10) return kNullNumber;
  return NumberOfItem(argument->values.front());
}

double CurrentRow(const RPEvalContext& context) {
  if (context.table == nullptr || rpEvalRowCount(context) == 0) return kNullNumber;
  const std::int32_t row = context.table->currentRow + 1;
  return row == 0 ? kNullNumber : static_cast<double>(row);
}

// The context row's height in the definition's units: the height the user fixed, else the detail band's declared
// height when it does not size itself, else the height layout measures for the row.
double RowHeight(const RPEvalContext& context) {
  if (rpEvalRowOutOfRange(context, context.row) || context.table == nullptr || context.rows != nullptr)
    return kNullNumber;
  const RPRowRecord* row = context.table->primary != nullptr ? context.table->primary->Row(context.row) : nullptr;
  if (row == nullptr) return kNullNumber;
  const RPRowViews& views = row->header.Views();
  const std::size_t view = context.table->viewNumber;
  if (view < views.size() && views[view] != nullptr && views[view]->flags.Has(RowViewFlag::FixedHeight))
    return views[view]->fixedHeight;
  const RPInstance* instance = context.instance;
  if (instance == nullptr || instance->detail == nullptr) return kNullNumber;
  if (!instance->detail->heightAutosize) return instance->detail->height;
  return rpEvalMeasuredRowHeight(context);
}

}  // namespace

double rpReadLeadingNumber(std::u16string_view text) {
  const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
  const std::u16string canonical =
      runtime::shNormalizeDecimalText(text, regional.decimalSeparator, regional.thousandSeparator);
  const char16_t* end = nullptr;
  const double value = runtime::shStrToDouble(canonical, &end);
  return end == nullptr ? 0.0 : value;
}

double rpEvalNumber(const RPExprNode* node, const RPEvalContext& context) {
  if (node == nullptr) return kNullNumber;
  if (node->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(context.instance, *node);
  const int opcode = node->opcode;
  if (IsDecimalKindOpcode(opcode)) {
    const runtime::Decimal value = rpEvalDecimal(node, context);
    return value.IsNull() ? kNullNumber : runtime::shDecToDouble(value);
  }
  if (rpEvalHandlesTextFunctionNumber(opcode)) return rpEvalTextFunctionNumber(*node, context);

  auto unary = [&](auto function) {
    const double x = rpEvalNumber(rpEvalChild(*node, 0), context);
    return IsNull(x) ? kNullNumber : static_cast<double>(function(x));
  };
  auto binary = [&](auto function) {
    const double a = rpEvalNumber(rpEvalChild(*node, 0), context);
    const double b = rpEvalNumber(rpEvalChild(*node, 1), context);
    return IsNull(a) || IsNull(b) ? kNullNumber : static_cast<double>(function(a, b));
  };

  switch (opcode) {
    case op::kColumnNumber: {
      RPEvalItem item;
      if (!rpEvalColumnItem(context, *node, item)) return kNullNumber;
      return NumberOfItem(item);
    }
    case op::kLiteralNumber:
      return node->number;
    case op::kHolderNumber:
    case op::kHolderWhole:
    case op::kHolderString:
      return HolderNumber(static_cast<const RPAttrValue&>(*node), context);
    case op::kNegate:
      return unary([](double x) { return -x; });
    case op::kMultiply:
      return binary([](double a, double b) { return a * b; });
    case op::kAdd:
      return binary([](double a, double b) { return a + b; });
    case op::kSubtract:
      return binary([](double a, double b) { return a - b; });
    case op::kDivide:
      return binary([](double a, double b) { return b == 0.0 ? kNullNumber : a / b; });
    case op::kPower:
      return binary(Power);
    case op::kAsc:
    case op::kLen:
    case op::kLenA:
    case op::kAscA:
      return StringMeasure(*node, context);
    case op::kCeiling:
      return unary([](double x) { return std::ceil(x); });
    case op::kCos:
      return unary([](double x) { return std::cos(x); });
    case op::kExp:
      return unary([](double x) { return std::pow(std::numbers::e, x); });
    case op::kFact:
      return unary(Fact);
    case op::kInt:
      return unary([](double x) { return std::floor(x); });
    case op::kLog:
      return unary([](double x) { return std::log(x); });
    case op::kLogTen:
      return unary([](double x) { return std::log10(x); });
    case op::kMod:
      return binary([](double a, double b) { return std::fmod(a, b); });
    case op::kPi:
      return unary([](double x) { return x * std::numbers::pi; });
    case op::kRand:
      return unary([](double n) {
        if (n <= 0) return kNullNumber;
        return std::ceil(static_cast<double>(std::rand() % 32768) * (1.0 / 32768) * n);
      });
    case op::kRound:
      return binary(Round);
    case op::kSign:
      return unary([](double x) { return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0; });
    case op::kSin:
      return unary([](double x) { return std::sin(x); });
    case op::kSqrt:
      return unary([](double x) { return x < 0 ? kNullNumber : std::sqrt(x); });
    case op::kTan:
      return unary([](double x) { return std::tan(x); });
    case op::kTruncate:
      return binary(Truncate);
    case op::kAbs:
      return unary([](double x) { return x < 0 ? -x : x; });
    case op::kAtan:
      return unary([](double x) { return std::atan(x); });
    case op::kAsin:
      return unary([](double x) { return std::asin(x); });
    case op::kAcos:
      return unary([](double x) { return std::acos(x); });
    case op::kRgb:
      return Rgb(*node, context);
    case op::kGetRow:
      return static_cast<double>(context.row) + 1 + node->rowOffset;
    case op::kRowCount:
      return static_cast<double>(rpEvalRowCount(context));
    case op::kPage:
      return rpEvalPage(context, false);
    case op::kPageAbs:
      return rpEvalPage(context, true);
    case op::kPageCount:
      return rpEvalPageCount(context);
    case op::kPageAcross:
      return rpEvalPageAcross(context);
    case op::kPageCountAcross:
      return rpEvalPageCountAcross(context);
    case op::kCurrentRow:
      return CurrentRow(context);
    case op::kRowHeight:
      return RowHeight(context);
    case op::kAggregateRef:
    case op::kCumSumRef: {
      const RPAggregateCell* cell = rpEvalAggregateCell(context, *node);
      if (cell == nullptr) return kNullNumber;
      if (rpEvalKindOf(context, node) == ValueKind::Decimal)
        return cell->decimal.IsNull() ? kNullNumber : runtime::shDecToDouble(cell->decimal);
      return cell->number;
    }
    case op::kComputeNumber: {
      RPComputeNesting nesting(context);
      if (!nesting.Allowed()) return kNullNumber;
      return rpEvalNumber(rpEvalNamedCompute(context, *node), context);
    }
    case op::kArgumentNumber:
      return RetrieveArgNumber(*node, context);
    case op::kUserNumber:
      return rpEvalScriptCallNumber(*node, context);
    case op::kIfNumber:
    case op::kCaseNumber:
      return rpEvalNumber(rpEvalChosenBranch(*node, context), context);
    default:
      if (rpIsCrosstabRowFunction(node->opcode)) return rpEvalCrosstabNumber(*node, context);
      return kNullNumber;
  }
}

}  // namespace rp
