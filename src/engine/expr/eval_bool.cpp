// rpEvalBool: the comparisons of every kind, AND, OR, NOT, IN, BETWEEN, the test functions and the boolean holder.
// A comparison with a null operand is false, so NOT makes it true.

#include <cmath>

#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/data/row.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/text/text_order.h"
#include "runtime/text/trim.h"
#include "runtime/value/number_text.h"
#include "runtime/value/value_comparators.h"

namespace rp {

namespace {

using runtime::DateTime;

// The outcome of comparing two non-null operands. Null is dealt with before an Order is made,
// because none of the three values can express it.
enum class Order { Less, Equal, Greater };

// The operator's answer for an order; `position` is 0 to 5 for "<", "<=", "<>", "=", ">", ">=".
bool Answer(int position, Order order) {
  // "<=" and ">=" are written as the negation of the opposite order. The last branch serves
  // position 5, so callers must keep the position within 0 to 5.
  switch (position) {
    case 0:
      return order == Order::Less;
    case 1:
      return order != Order::Greater;
    case 2:
      return order != Order::Equal;
    case 3:
      return order == Order::Equal;
    case 4:
      return order == Order::Greater;
    default:
      return order != Order::Less;
  }
}

// Only the sign counts, so a difference such as -3 days or 86 seconds can be passed as it is.
Order OrderOf(int sign) {
  return sign < 0 ? Order::Less : sign > 0 ? Order::Greater : Order::Equal;
}

// Compares two numbers for one operator. The null test comes first because kNullNumber is an
// ordinary double that would otherwise equal itself; with a null on either side even "<>" is
// false.
bool CompareNumbers(int position, double a, double b) {
  if (a == kNullNumber || b == kNullNumber) return false;
  if (a == b) return Answer(position, Order::Equal);
  // Only the operators that include equality get the tolerance: 0.1 + 0.2 differs from 0.3 by
  // about 5.6e-17 and passes for "=". The strict operators go by the exact values. The tolerance
  // is absolute, so from a magnitude of 8 upwards, where neighbouring doubles lie further apart
  // than 1e-15, it has no effect.
  if (std::abs(a - b) < 1e-15 && (position == 1 || position == 3 || position == 5)) return true;
  return Answer(position, a < b ? Order::Less : Order::Greater);
}

// Compares two texts after cutting trailing white space from copies, so "ab" equals "ab  ". The
// context decides between binary and linguistic order. IN and BETWEEN do neither: they compare the
// full texts in binary order.
bool CompareStrings(int position, const RPExprNode& node, const RPEvalContext& context) {
  const TextRef left = rpEvalString(rpEvalChild(node, 0), context);
  const TextRef right = rpEvalString(rpEvalChild(node, 1), context);
  if (left.IsNull() || right.IsNull()) return false;
  std::u16string a(left.View());
  std::u16string b(right.View());
  runtime::shTrimRight(a, runtime::TrimMode::WhiteSpace);
  runtime::shTrimRight(b, runtime::TrimMode::WhiteSpace);
  const int sign = rpEvalCompareBinary(context) ? runtime::CompareBinary(a, b) : runtime::CompareLinguistic(a, b);
  return Answer(position, OrderOf(sign));
}

// Compares times by whole seconds and looks at the microseconds only when the seconds are equal.
// With equal seconds, 500000 against 200000 microseconds gives 300000, reduced to 1, and so
// Greater. A value without a time makes every operator false.
bool CompareTimes(int position, const DateTime& a, const DateTime& b) {
  if (!a.HasTime() || !b.HasTime()) return false;
  const std::int32_t seconds = runtime::shSecondsBetween(a, b);
  if (seconds != 0) return Answer(position, OrderOf(seconds));
  const auto micro = static_cast<std::int64_t>(a.microseconds) - static_cast<std::int64_t>(b.microseconds);
  return Answer(position, OrderOf(micro < 0 ? -1 : micro > 0 ? 1 : 0));
}

// The day decides first, and the time only within the same day. The operands are taken by value
// because a missing time is filled in below.
bool CompareDateTimes(int position, DateTime a, DateTime b) {
  if (!a.HasDate() || !b.HasDate()) return false;
  const std::int32_t days = runtime::shDaysBetween(a, b);
  if (days != 0) return Answer(position, OrderOf(days));
  // CompareTimes answers false for a value without a time, so a missing time becomes midnight
  // first. A plain date thus equals the same date at 00:00:00 and comes before that date at 08:00.
  // The IN list does not fill in times this way.
  for (DateTime* value : {&a, &b}) {
    if (!value->HasTime()) {
      value->hour = value->minute = value->second = 0;
      value->microseconds = 0;
    }
  }
  return CompareTimes(position, a, b);
}

// Compares two decimals exactly, without the tolerance used for numbers.
bool CompareDecimals(int position, const RPExprNode& node, const RPEvalContext& context) {
  const runtime::Decimal a = rpEvalDecimal(rpEvalChild(node, 0), context);
  const runtime::Decimal b = rpEvalDecimal(rpEvalChild(node, 1), context);
  if (a.IsNull() || b.IsNull()) return false;
  const int sign = runtime::shDecCompare(a, b);
  // A result outside -1 to 1 is not an order, so it makes every operator false, as a null operand
  // does.
  if (sign < -1 || sign > 1) return false;
  return Answer(position, OrderOf(sign));
}

// Code unit by code unit, trailing blanks ignored on both sides.
bool EqualIgnoringTrailingBlanks(std::u16string_view a, std::u16string_view b) {
  // The shared length must agree unit for unit, and what the longer text has beyond it may only be
  // blanks: "ab" against "ab  " leaves two blanks and is equal, "ab" against "ab c" is not. Only
  // the space character counts as a blank here, not a tab.
  const std::size_t common = std::min(a.size(), b.size());
  if (a.substr(0, common) != b.substr(0, common)) return false;
  const std::u16string_view rest = a.size() > common ? a.substr(common) : b.substr(common);
  return rest.find_first_not_of(u' ') == std::u16string_view::npos;
}

// Tests equality of a text column and a literal by reading the column's item directly instead of
// evaluating it as an expression. It compares code units and does not consult the context's choice
// of text order. A column item that is null or holds no text gives false.
bool ColumnEqualsLiteral(const RPExprNode& node, const RPEvalContext& context) {
  const RPExprNode* column = rpEvalChild(node, 0);
  const RPExprNode* literal = rpEvalChild(node, 1);
  if (column == nullptr || literal == nullptr) return false;
  RPEvalItem item;
  if (!rpEvalColumnItem(context, *column, item)) return false;
  const auto* text = std::get_if<TextRef>(&item);
  if (text == nullptr || text->IsNull()) return false;
  const TextRef value = rpEvalString(literal, context);
  return !value.IsNull() && EqualIgnoringTrailingBlanks(text->View(), value.View());
}

// Tests whether a text can be read as the given kind. The parsers answer 0 for success; the second
// is tried only when the first refuses, and the parsed value is dropped. A null text is false.
bool ParsesAs(const RPExprNode& node, const RPEvalContext& context, runtime::DateTimeKind kind) {
  const TextRef text = rpEvalString(rpEvalChild(node, 0), context);
  if (text.IsNull()) return false;
  DateTime record;
  return runtime::shParseDateTime(record, text.View(), kind) == 0 ||
         runtime::shParseDateTimeAlt(record, text.View(), kind) == 0;
}

// The row of a row-state test: the context row without argument, else the 1-based argument.
std::int32_t RowArgument(const RPExprNode& node, const RPEvalContext& context) {
  const RPExprNode* argument = rpEvalChild(node, 0);
  if (argument == nullptr) return context.row;
  const double value = rpEvalNumber(argument, context);
  // The null test stands before the range test so that a null argument means the context row, just
  // like a missing one.
  if (value == kNullNumber) return context.row;
  // Converting a double outside the range of the integer is undefined in C++, so such values and
  // NaN are caught first. The answer -1 is left to the callers' range check.
  if (std::isnan(value) || std::abs(value) > 2147483647.0) return -1;
  // The fraction is cut before the shift to a 0-based row: 3 gives 2, and 2.7 gives 1.
  return static_cast<std::int32_t>(value) - 1;
}

// Looks for the subject among the children of the list node, each evaluated in the subject's kind.
// The search stops at the first match, so later items are not evaluated. A null subject matches
// nothing and a null item is skipped, so null never equals null here.
bool In(const RPExprNode& node, const RPEvalContext& context) {
  const RPExprNode* subject = rpEvalChild(node, 0);
  const RPExprNode* list = rpEvalChild(node, 1);
  if (list == nullptr) return false;
  switch (node.opcode) {
    case op::kInNumber: {
      const double x = rpEvalNumber(subject, context);
      if (x == kNullNumber) return false;
      for (const auto& item : list->children) {
        const double v = rpEvalNumber(item.get(), context);
        // Exact equality, without the tolerance that "=" applies.
        if (v != kNullNumber && v == x) return true;
      }
      return false;
    }
    case op::kInDecimal: {
      const runtime::Decimal x = rpEvalDecimal(subject, context);
      if (x.IsNull()) return false;
      for (const auto& item : list->children) {
        const runtime::Decimal v = rpEvalDecimal(item.get(), context);
        if (!v.IsNull() && runtime::rpCompareDecimalNullSafe(&x, &v).order == 0) return true;
      }
      return false;
    }
    case op::kInString: {
      const TextRef x = rpEvalString(subject, context);
      if (x.IsNull()) return false;
      for (const auto& item : list->children) {
        const TextRef v = rpEvalString(item.get(), context);
        // Trailing blanks count here: "ab " does not match "ab", although "=" treats the two as
        // equal.
        if (!v.IsNull() && runtime::CompareBinary(x.View(), v.View()) == 0) return true;
      }
      return false;
    }
    case op::kInDateTime: {
      const DateTime x = rpEvalDateTime(subject, context);
      if (!x.HasDate()) return false;
      for (const auto& item : list->children) {
        const DateTime v = rpEvalDateTime(item.get(), context);
        // A missing time orders before every time: a date matches only dates of its day.
        if (v.HasDate() && runtime::rpCompareDateTime(x, v).order == 0) return true;
      }
      return false;
    }
    default: {  // time list
      const DateTime x = rpEvalDateTime(subject, context);
      if (!x.HasTime()) return false;
      for (const auto& item : list->children) {
        const DateTime v = rpEvalDateTime(item.get(), context);
        if (v.HasTime() && runtime::rpCompareTime(x, v).order == 0) return true;
      }
      return false;
    }
  }
}

// Tests lower <= subject <= upper with both bounds included. Operands are evaluated in that order
// of need: a null subject or lower bound ends the test before the rest is evaluated. Bounds are
// not swapped, so 5 between 10 and 1 is false.
bool Between(const RPExprNode& node, const RPEvalContext& context) {
  const RPExprNode* subject = rpEvalChild(node, 0);
  const RPExprNode* lower = rpEvalChild(node, 1);
  const RPExprNode* upper = rpEvalChild(node, 2);
  switch (node.opcode) {
    case op::kBetweenNumber: {
      const double x = rpEvalNumber(subject, context);
      if (x == kNullNumber) return false;
      const double lo = rpEvalNumber(lower, context);
      if (lo == kNullNumber) return false;
      const double hi = rpEvalNumber(upper, context);
      return hi != kNullNumber && lo <= x && x <= hi;
    }
    case op::kBetweenDecimal: {
      const runtime::Decimal x = rpEvalDecimal(subject, context);
      if (x.IsNull()) return false;
      const runtime::Decimal lo = rpEvalDecimal(lower, context);
      if (lo.IsNull()) return false;
      const runtime::Decimal hi = rpEvalDecimal(upper, context);
      return !hi.IsNull() && runtime::rpCompareDecimalNullSafe(&lo, &x).order <= 0 &&
             runtime::rpCompareDecimalNullSafe(&x, &hi).order <= 0;
    }
    case op::kBetweenString: {
      const TextRef x = rpEvalString(subject, context);
      if (x.IsNull()) return false;
      const TextRef lo = rpEvalString(lower, context);
      if (lo.IsNull()) return false;
      const TextRef hi = rpEvalString(upper, context);
      // Binary order on the untrimmed texts, whatever order the context sets for the comparison
      // operators.
      return !hi.IsNull() && runtime::CompareBinary(lo.View(), x.View()) <= 0 &&
             runtime::CompareBinary(x.View(), hi.View()) <= 0;
    }
    case op::kBetweenDateTime: {
      const DateTime x = rpEvalDateTime(subject, context);
      if (!x.HasDate()) return false;
      const DateTime lo = rpEvalDateTime(lower, context);
      if (!lo.HasDate()) return false;
      const DateTime hi = rpEvalDateTime(upper, context);
      // Times are not filled in with midnight here, unlike in CompareDateTimes. An upper bound
      // without a time therefore lies before every timed value of its own day.
      return hi.HasDate() && runtime::rpCompareDateTime(lo, x).order <= 0 &&
             runtime::rpCompareDateTime(x, hi).order <= 0;
    }
    default: {  // times
      const DateTime x = rpEvalDateTime(subject, context);
      if (!x.HasTime()) return false;
      const DateTime lo = rpEvalDateTime(lower, context);
      if (!lo.HasTime()) return false;
      const DateTime hi = rpEvalDateTime(upper, context);
      return hi.HasTime() && runtime::rpCompareTime(lo, x).order <= 0 && runtime::rpCompareTime(x, hi).order <= 0;
    }
  }
}

// ISEXPANDED(row, level): the row's node of the 1-based level exists in the tree's node table and is expanded;
// false without a tree.
bool IsExpanded(const RPExprNode& node, const RPEvalContext& context) {
  const std::int32_t row = RowArgument(node, context);
  if (rpEvalRowOutOfRange(context, row)) return false;
  // A missing or null level means the first level, index 0; an argument of 2 becomes index 1.
  std::int32_t level = 0;
  if (const RPExprNode* levelNode = rpEvalChild(node, 1)) {
    const double value = rpEvalNumber(levelNode, context);
    if (value != kNullNumber) {
      if (std::isnan(value) || std::abs(value) > 2147483647.0) return false;
      level = static_cast<std::int32_t>(value) - 1;
    }
  }
  if (context.instance == nullptr || context.instance->treeNodes == nullptr) return false;
  bool expanded = false;
  // The lookup writes `expanded` through the reference, so it has to stand on the left, where it
  // runs before the flag is read. A node that does not exist gives false.
  return context.instance->treeNodes->GetNodeAtLevel(row, level, expanded) && expanded;
}

// Turns a C++ truth value into the evaluator's 1 or 0. Results that may carry another value, such
// as -1, are returned without passing through here.
std::int16_t Truth(bool value) {
  return value ? 1 : 0;
}

}  // namespace

// Evaluates a node as a truth value, recursing through AND, OR, NOT and holders. The answer is 1
// or 0, but AND and NOT also pass on a -1 from below, so callers should not assume just two
// values. A missing node is false.
std::int16_t rpEvalBool(const RPExprNode* node, const RPEvalContext& context) {
  if (node == nullptr) return 0;
  // Noting the placeholder does not end the evaluation; the node is still evaluated by its opcode.
  if (node->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(context.instance, *node);
  const int opcode = node->opcode;
  // Comparison opcodes come in runs of six, one run per kind, in the operator order that Answer
  // expects. Subtracting the start of the run gives the position: 9 is a text comparison with 9 -
  // 6 = 3, "=", and 289 a decimal one with 289 - 286 = 3, also "=".
  if (opcode >= 0 && opcode <= 5)
    return Truth(CompareNumbers(opcode, rpEvalNumber(rpEvalChild(*node, 0), context),
                                rpEvalNumber(rpEvalChild(*node, 1), context)));
  if (opcode >= 6 && opcode <= 11) return Truth(CompareStrings(opcode - 6, *node, context));
  if (opcode >= 12 && opcode <= 17)
    return Truth(CompareTimes(opcode - 12, rpEvalDateTime(rpEvalChild(*node, 0), context),
                              rpEvalDateTime(rpEvalChild(*node, 1), context)));
  if (opcode >= 18 && opcode <= 23)
    return Truth(CompareDateTimes(opcode - 18, rpEvalDateTime(rpEvalChild(*node, 0), context),
                                  rpEvalDateTime(rpEvalChild(*node, 1), context)));
  if (opcode >= 286 && opcode <= 291) return Truth(CompareDecimals(opcode - 286, *node, context));

  switch (opcode) {
    // The cast below relies on every node with this opcode being an RPAttrValue.
    case op::kHolderBoolean: {
      // A holder without expression answers its constant.
      const auto& holder = static_cast<const RPAttrValue&>(*node);
      if (holder.expression == nullptr) return holder.constantLong != 0 ? 1 : 0;
      return rpEvalBool(holder.expression.get(), context);
    }
    case op::kAnd: {
      const std::int16_t left = rpEvalBool(rpEvalChild(*node, 0), context);
      // Both 0 and -1 settle the AND, so the right side is not evaluated after them.
      if (left == -1 || left == 0) return left;
      return rpEvalBool(rpEvalChild(*node, 1), context);
    }
    case op::kOr: {
      const std::int16_t left = rpEvalBool(rpEvalChild(*node, 0), context);
      // Only 1 settles the OR. After any other value, -1 included, the right side's answer is the
      // result.
      if (left == 1) return 1;
      return rpEvalBool(rpEvalChild(*node, 1), context);
    }
    case op::kNot: {
      const std::int16_t value = rpEvalBool(rpEvalChild(*node, 0), context);
      // Only 0 and 1 are swapped; any other value passes through unchanged.
      return value == 0 ? 1 : value == 1 ? 0 : value;
    }
    case op::kMatch:
      return rpEvalMatch(*node, context);
    case op::kLike:
      return rpEvalLike(*node, context);
    case op::kIsNumber: {
      const TextRef text = rpEvalString(rpEvalChild(*node, 0), context);
      if (text.IsNull()) return 0;
      // The separators come from the current regional settings, so the same text can be a number
      // under one setting and not under another.
      const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
      return Truth(runtime::shIsNumberText(text.View(), regional.decimalSeparator, regional.thousandSeparator));
    }
    case op::kIsDate:
      return Truth(ParsesAs(*node, context, runtime::DateTimeKind::Date));
    case op::kIsTime:
      return Truth(ParsesAs(*node, context, runtime::DateTimeKind::Time));
    case op::kReserved155:
      return Truth(ParsesAs(*node, context, runtime::DateTimeKind::DateTime));
    case op::kIsNull: {
      // A truth value is never null: a comparison with a null operand is false, not null.
      const RPExprNode* operand = rpEvalChild(*node, 0);
      if (rpExprResultKind(operand) == ValueKind::Boolean) {
        // The answer is already known, but the operand is still evaluated, so whatever evaluation
        // does besides answering, such as noting a placeholder, still happens.
        rpEvalBool(operand, context);
        return 0;
      }
      return Truth(rpEvalNumber(operand, context) == kNullNumber);
    }
    case op::kIsNullString:
      return Truth(rpEvalString(rpEvalChild(*node, 0), context).IsNull());
    case op::kIsNullDateTime:
      return Truth(rpEvalDateTime(rpEvalChild(*node, 0), context).IsNull());
    case op::kIsSelected: {
      const std::int32_t row = RowArgument(*node, context);
      // The range check guards the read of the flags: for a row outside the rows the right side of
      // && does not run, and the answer is false. The two row status tests below follow the same
      // pattern.
      return Truth(!rpEvalRowOutOfRange(context, row) &&
                   (rpEvalViewFlags(context, row) & static_cast<int>(RowViewFlag::Selected)) != 0);
    }
    case op::kIsRowModified: {
      const std::int32_t row = RowArgument(*node, context);
      return Truth(!rpEvalRowOutOfRange(context, row) &&
                   (rpEvalRowStatus(context, row) & static_cast<int>(RowStatus::Modified)) != 0);
    }
    case op::kIsRowNew: {
      const std::int32_t row = RowArgument(*node, context);
      return Truth(!rpEvalRowOutOfRange(context, row) &&
                   (rpEvalRowStatus(context, row) & static_cast<int>(RowStatus::New)) != 0);
    }
    case op::kIsExpanded:
      return Truth(IsExpanded(*node, context));
    case op::kUserBoolean:
      return rpEvalScriptCallBool(*node, context);
    // In and Between switch on the opcode again and treat the time forms as their default case, so
    // a new kind needs a case both here and there.
    case op::kInNumber:
    case op::kInString:
    case op::kInDateTime:
    case op::kInTime:
    case op::kInDecimal:
      return Truth(In(*node, context));
    case op::kBetweenNumber:
    case op::kBetweenString:
    case op::kBetweenDateTime:
    case op::kBetweenTime:
    case op::kBetweenDecimal:
      return Truth(Between(*node, context));
    case op::kEqualStringColumnLiteral:
      return Truth(ColumnEqualsLiteral(*node, context));
    // An opcode that is not a truth expression counts as false.
    default:
      return 0;
  }
}

}  // namespace rp
