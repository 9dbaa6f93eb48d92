// rpEvalDateTime: date, time and date-time constants and columns, DATE, TIME and DATETIME, TODAY and NOW,
// RELATIVEDATE and RELATIVETIME, and the date-time forms of references, IF, CASE and script calls.

#include <cmath>

#include "engine/core/instance.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"

namespace rp {

namespace {

using runtime::DateTime;

// Compares with the sentinel exactly. NaN is not equal to anything and passes as not null, so
// callers that convert to an integer must also keep NaN out.
bool IsNull(double value) {
  return value == kNullNumber;
}

// Only the year carries the "no date" marker; month and day keep their old contents, so test
// HasDate() before reading them. A value that had only a date loses its last part and becomes
// null.
DateTime AsTime(DateTime value) {
  value.year = runtime::kNoDate;
  return value;
}
// The counterpart of AsTime: the hour alone marks the missing time, while minute, second and
// microseconds stay as they were.
DateTime AsDate(DateTime value) {
  value.hour = runtime::kNoTime;
  return value;
}

// Both parsers answer 0 for success. The alternative one is tried only after the first has refused
// the text, so the first decides where both would accept it. A null or unreadable text gives null.
DateTime Parse(const RPExprNode& node, const RPEvalContext& context, runtime::DateTimeKind kind) {
  const TextRef text = rpEvalString(rpEvalChild(node, 0), context);
  DateTime result;
  if (text.IsNull()) return DateTime::Null();
  if (runtime::shParseDateTime(result, text.View(), kind) == 0) return result;
  if (runtime::shParseDateTimeAlt(result, text.View(), kind) == 0) return result;
  return DateTime::Null();
}

DateTime DateOfParts(const RPExprNode& node, const RPEvalContext& context) {
  const double limits[3][2] = {{1, 32000}, {1, 12}, {1, 31}};
  int parts[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    const double value = rpEvalNumber(rpEvalChild(node, i), context);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The test precedes the truncation: a month of 11.9 becomes 11, but 12.5 is over
    // the limit and gives null.
    if (IsNull(value) || !(value >= limits[i][0] && value <= limits[i][1])) return DateTime::Null();
    parts[i] = static_cast<int>(value);
  }
  DateTime result;
  runtime::shDateTimeBuild(result, parts[0], parts[1], parts[2], 0, 0, 0, 0);
  // The build call fills in a midnight time; removing it leaves a pure date, for which HasTime()
  // is false.
  return AsDate(result);
}

DateTime DateTimeOfParts(const RPExprNode& node, const RPEvalContext& context) {
  const DateTime date = rpEvalDateTime(rpEvalChild(node, 0), context);
  if (!date.HasDate()) return DateTime::Null();
  DateTime result = date;
  // Any time that came with the date argument is replaced by midnight, which is also the result
  // when the second argument is absent. A second argument that is present but has no time makes
  // the whole result null instead.
  result.hour = 0;
  result.minute = 0;
  result.second = 0;
  result.microseconds = 0;
  if (const RPExprNode* timeNode = rpEvalChild(node, 1)) {
    const DateTime time = rpEvalDateTime(timeNode, context);
    if (!time.HasTime()) return DateTime::Null();
    result.hour = time.hour;
    result.minute = time.minute;
    result.second = time.second;
    result.microseconds = time.microseconds;
  }
  return result;
}

DateTime RelativeDate(const RPExprNode& node, const RPEvalContext& context) {
  const DateTime date = rpEvalDateTime(rpEvalChild(node, 0), context);
  if (!date.HasDate()) return DateTime::Null();
  const double days = rpEvalNumber(rpEvalChild(node, 1), context);
  // The bound keeps the cast to a 32-bit integer defined, and NaN needs its own test because it
  // passes the comparison. The cast drops fractions: 1.9 adds one day, -1.9 takes one away.
  if (IsNull(days) || std::isnan(days) || std::abs(days) > 2147483647.0) return DateTime::Null();
  DateTime result;
  runtime::shDateAddDays(result, date, static_cast<std::int32_t>(days));
  return result;
}

DateTime RelativeTime(const RPExprNode& node, const RPEvalContext& context) {
  const DateTime time = rpEvalDateTime(rpEvalChild(node, 0), context);
  if (!time.HasTime()) return DateTime::Null();
  const double seconds = rpEvalNumber(rpEvalChild(node, 1), context);
  // Below this bound the sum in the next step is still exact in a double, as whole numbers are up
  // to 2^53.
  if (IsNull(seconds) || std::isnan(seconds) || std::abs(seconds) > 1e15) return DateTime::Null();
  const double t = time.hour * 3600.0 + time.minute * 60.0 + time.second + std::trunc(seconds);
  // Times do not wrap around midnight: 23:59:30 plus 45 seconds is 86415, past the last second of
  // the day, and gives null.
  if (t < 0 || t >= 86400) return DateTime::Null();
  const auto whole = static_cast<int>(t);
  // Starts from the input so that its microseconds carry over. For 10:15:50 plus 20 seconds the
  // total is 36970, which splits into hour 10, minute 16 and second 10.
  DateTime result = AsTime(time);
  result.hour = static_cast<std::uint8_t>(whole / 3600);
  result.minute = static_cast<std::uint8_t>(whole % 3600 / 60);
  result.second = static_cast<std::uint8_t>(whole % 60);
  return result;
}

// While a print job runs every page shows the time the job started.
DateTime Now(const RPEvalContext& context) {
  if (context.instance != nullptr && context.instance->print.jobTime) return *context.instance->print.jobTime;
  // Without a job time the clock is read at each call, so two uses in one expression can differ
  // slightly.
  return runtime::shCurrentDateTime();
}

// For an argument node `rowOffset` holds the 0-based argument index, not a distance in rows. Lists
// and arguments of other types give null, and so does a null element, which holds no DateTime.
DateTime RetrieveArgDateTime(const RPExprNode& node, const RPEvalContext& context) {
  const RPArgumentValue* argument = rpEvalArgument(context, node.rowOffset);
  if (argument == nullptr || argument->isList || argument->values.empty()) return DateTime::Null();
  if (argument->type < 3 || argument->type > 5) return DateTime::Null();
  const auto* value = std::get_if<DateTime>(&argument->values.front());
  return value != nullptr ? *value : DateTime::Null();
}

}  // namespace

DateTime rpEvalDateTime(const RPExprNode* node, const RPEvalContext& context) {
  if (node == nullptr) return DateTime::Null();
  // Only takes note of the node; evaluation then goes on through the switch as for any other.
  if (node->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(context.instance, *node);
  switch (node->opcode) {
    case op::kColumnDate:
    case op::kColumnTime:
    case op::kColumnDateTime: {
      RPEvalItem item;
      if (!rpEvalColumnItem(context, *node, item)) return DateTime::Null();
      const auto* value = std::get_if<DateTime>(&item);
      return value != nullptr ? *value : DateTime::Null();
    }
    case op::kLiteralDate:
      return AsDate(node->dateTime);
    case op::kLiteralTime:
      return AsTime(node->dateTime);
    case op::kLiteralDateTime:
      return node->dateTime;
    case op::kHolderDate:
    case op::kHolderTime:
    case op::kHolderDateTime:
      // A holder without an expression passes a null node, which the check at the top turns into a
      // null value.
      return rpEvalDateTime(static_cast<const RPAttrValue&>(*node).expression.get(), context);
    case op::kAggregateRef: {
      const RPAggregateCell* cell = rpEvalAggregateCell(context, *node);
      return cell != nullptr ? cell->dateTime : DateTime::Null();
    }
    case op::kRelativeDate:
      return RelativeDate(*node, context);
    case op::kToday:
      return Now(context);
    case op::kNow:
      return AsTime(Now(context));
    case op::kRelativeTime:
      return RelativeTime(*node, context);
    case op::kDateOfString:
      return Parse(*node, context, runtime::DateTimeKind::Date);
    case op::kDateTimeOfString:
      return Parse(*node, context, runtime::DateTimeKind::DateTime);
    case op::kTimeOfString:
      return Parse(*node, context, runtime::DateTimeKind::Time);
    case op::kDateOfDateTime:
      return AsDate(rpEvalDateTime(rpEvalChild(*node, 0), context));
    case op::kDateOfParts:
      return DateOfParts(*node, context);
    case op::kTimeOfDateTime:
      return AsTime(rpEvalDateTime(rpEvalChild(*node, 0), context));
    case op::kDateTimeOfParts:
      return DateTimeOfParts(*node, context);
    case op::kUserDateTime:
    case op::kUserTime:
      return rpEvalScriptCallDateTime(*node, context);
    case op::kIfDateTime:
    case op::kIfTime:
    case op::kCaseDateTime:
      return rpEvalDateTime(rpEvalChosenBranch(*node, context), context);
    case op::kCaseTime: {
      const DateTime value = rpEvalDateTime(rpEvalChosenBranch(*node, context), context);
      // The chosen branch may carry a date as well; a time result must not.
      return AsTime(value);
    }
    case op::kComputeDateTime:
    case op::kComputeTime: {
      // The guard has to live until the nested evaluation has returned. The 65th nested level sets
      // the overflow flag, and references then give null until the outermost guard is gone.
      RPComputeNesting nesting(context);
      if (!nesting.Allowed()) return DateTime::Null();
      return rpEvalDateTime(rpEvalNamedCompute(context, *node), context);
    }
    case op::kArgumentDateTime:
    case op::kArgumentTime:
      return RetrieveArgDateTime(*node, context);
    // Nodes of other kinds are not converted: a text or number met here is null, unlike in
    // rpEvalDecimal.
    default:
      return DateTime::Null();
  }
}

}  // namespace rp
