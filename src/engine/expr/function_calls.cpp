// The call forms of the built-in functions, the aggregates with their "for" and "distinct" clauses, the crosstab
// functions, CASE and the calls of the host script's global functions.

#include <initializer_list>

#include "engine/expr/expr_parser.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "runtime/script/script_context.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;
namespace ids = runtime::string_id;

namespace {

// Number and Decimal stand in for each other where ArgKind::Numeric is asked for and where IF
// branches, CASE values or CASE results are matched. Places that must not mix the two compare the
// kinds directly instead.
bool IsNumeric(ValueKind k) {
  return k == ValueKind::Number || k == ValueKind::Decimal;
}

bool OneOf(int code, std::initializer_list<int> codes) {
  for (int c : codes) {
    if (c == code) return true;
  }
  return false;
}

// A null child is allowed and marks an optional argument that was left out, so the later places
// keep their meaning.
ExprPtr MakeCall(std::int16_t opcode, std::vector<ExprPtr> children) {
  auto node = std::make_unique<RPExprNode>(opcode);
  node->children = std::move(children);
  return node;
}

// The typed variant of an aggregate by its argument's kind.
std::int16_t AggregateVariant(std::int16_t code, ValueKind kind) {
  // One row per aggregate: the untyped code, then the codes for String, DateTime, Time and Decimal
  // arguments. A 0 says that there is no variant for that kind.
  struct Variants {
    std::int16_t code, string, dateTime, time, decimal;
  };
  static constexpr Variants kVariants[] = {
      {op::kSum, 0, 0, 0, op::kSumDecimal},
      {op::kAvg, 0, 0, 0, op::kAvgDecimal},
      {op::kCumSum, 0, 0, 0, op::kCumSumDecimal},
      {op::kVar, 0, 0, 0, op::kVarDecimal},
      {op::kVarP, 0, 0, 0, op::kVarPDecimal},
      {op::kMode, 0, 0, 0, op::kModeDecimal},
      {op::kMedian, 0, 0, 0, op::kMedianDecimal},
      {op::kStDev, 0, 0, 0, 0},
      {op::kStDevP, 0, 0, 0, 0},
      {op::kCount, op::kCountString, op::kCountDateTime, op::kCountTime, op::kCountDecimal},
      {op::kFirst, op::kFirstString, op::kFirstDateTime, op::kFirstTime, op::kFirstDecimal},
      {op::kLast, op::kLastString, op::kLastDateTime, op::kLastTime, op::kLastDecimal},
      {op::kMax, op::kMaxString, op::kMaxDateTime, op::kMaxTime, op::kMaxDecimal},
      {op::kMin, op::kMinString, op::kMinDateTime, op::kMinTime, op::kMinDecimal},
      {op::kLarge, op::kLargeString, op::kLargeDateTime, op::kLargeTime, op::kLargeDecimal},
      {op::kSmall, op::kSmallString, op::kSmallDateTime, op::kSmallTime, op::kSmallDecimal},
  };
  for (const Variants& v : kVariants) {
    if (v.code != code) continue;
    std::int16_t typed = 0;
    switch (kind) {
      case ValueKind::String:
        typed = v.string;
        break;
      case ValueKind::DateTime:
        typed = v.dateTime;
        break;
      case ValueKind::Time:
        typed = v.time;
        break;
      case ValueKind::Decimal:
        typed = v.decimal;
        break;
      default:
        break;
    }
    // Without a variant the untyped code stays: STDEV of a Decimal remains kStDev, while SUM of a
    // Decimal becomes kSumDecimal. Number has no column because the untyped code serves it.
    return typed != 0 ? typed : code;
  }
  return code;
}

// Used by ParseCrosstab once a call turns out to have the three-argument form. The default stands
// for kCrosstabMaxDec, the one remaining code that ParseBuiltinCall sends there; a further
// crosstab code without a case of its own would come out as kCrosstabMaxDecLong.
std::int16_t CrosstabLongForm(std::int16_t code) {
  switch (code) {
    case op::kCrosstabSum:
      return op::kCrosstabSumLong;
    case op::kCrosstabAvg:
      return op::kCrosstabAvgLong;
    case op::kCrosstabCount:
      return op::kCrosstabCountLong;
    case op::kCrosstabMin:
      return op::kCrosstabMinLong;
    case op::kCrosstabMax:
      return op::kCrosstabMaxLong;
    case op::kCrosstabSumDec:
      return op::kCrosstabSumDecLong;
    case op::kCrosstabAvgDec:
      return op::kCrosstabAvgDecLong;
    case op::kCrosstabMinDec:
      return op::kCrosstabMinDecLong;
    default:
      return op::kCrosstabMaxDecLong;
  }
}

// The host script's type code of an argument.
runtime::ScriptType ScriptTypeOf(const RPExprNode& argument) {
  switch (rpExprResultKind(&argument)) {
    case ValueKind::Number:
      return runtime::ScriptType::Double;
    case ValueKind::Boolean:
      return runtime::ScriptType::Boolean;
    case ValueKind::Time:
      return runtime::ScriptType::Time;
    case ValueKind::Decimal:
      return runtime::ScriptType::Decimal;
    case ValueKind::DateTime:
      // Dates and date-times share one value kind, so a Date is told apart only by the opcode of a
      // plain date column. Any other expression of this kind is looked up as DateTime, which
      // matters when a function is registered for one of the two types.
      return argument.opcode == op::kColumnDate ? runtime::ScriptType::Date : runtime::ScriptType::DateTime;
    default:
      return runtime::ScriptType::String;
  }
}

}  // namespace

// Checks a parsed argument against what a call form demands and records the fitting error. Nothing
// is converted: a caller that has typed opcodes asks for the result kind again and picks the
// opcode itself.
bool RPExprParser::RequireKind(const RPExprNode* node, ArgKind kind) {
  // An earlier error ends the check, so that no complaint about the kind is added for an argument
  // that failed to parse.
  if (Failed()) return false;
  const ValueKind k = rpExprResultKind(node);
  switch (kind) {
    case ArgKind::String:
      if (k == ValueKind::String) return true;
      Fail(ids::kExpectingSTRINGExpression);
      return false;
    case ArgKind::Number:
      if (k == ValueKind::Number) return true;
      Fail(ids::kExpectingNUMBERExpression);
      return false;
    case ArgKind::Numeric:
      // Numeric and Number give the same message, but Number turns a Decimal away: the count of
      // LEFT must be a Number, while the length of FILL may be either.
      if (IsNumeric(k)) return true;
      Fail(ids::kExpectingNUMBERExpression);
      return false;
    case ArgKind::Boolean:
      if (k == ValueKind::Boolean) return true;
      Fail(ids::kExpectingTRUEFALSEExpression);
      return false;
    case ArgKind::Time:
      if (k == ValueKind::Time) return true;
      Fail(ids::kExpectingTIMEExpression);
      return false;
    case ArgKind::TimeOrDateTime:
      if (k == ValueKind::Time || k == ValueKind::DateTime) return true;
      Fail(ids::kExpectingTIMEExpression);
      return false;
    case ArgKind::DateTime:
      if (k == ValueKind::DateTime) return true;
      Fail(ids::kExpectingDATETIMEExpression);
      return false;
    case ArgKind::Any:
      // Any asks only that an argument is there. A call that cannot take every kind has to sort
      // them out afterwards, as DATE, DATETIME and TIME do.
      if (node != nullptr) return true;
      Fail(ids::kInvalidArgumentToFunction);
      return false;
  }
  return false;
}

// Parses one argument, and first the comma before it when afterComma is set. A null result comes
// with an error recorded, so callers test Failed() instead of the pointer.
ExprPtr RPExprParser::ParseArgument(ArgKind kind, bool afterComma) {
  if (Failed()) return nullptr;
  if (afterComma && !AcceptSymbol(u",")) {
    Fail(ids::kCommaMissing);
    return nullptr;
  }
  // The expression can be null without an error when none stands here, so it goes through
  // RequireKind before it is handed on.
  ExprPtr argument = ParseExpression();
  if (!RequireKind(argument.get(), kind)) return nullptr;
  return argument;
}

// Parses a call from its opening to its closing parenthesis; the name has been read already. The
// code is the untyped form, and where typed variants exist the opcode is settled after the
// arguments are parsed, since their kinds are unknown before. ParseAggregate, ParsePercent,
// ParseCrosstab and ParseCase start behind the opening parenthesis taken here and must take the
// closing one themselves.
ExprPtr RPExprParser::ParseBuiltinCall(std::int16_t code) {
  if (!tokens_.Accept(TokenKind::OpenParen)) {
    Fail(ids::kOpenParenExpectedAfterFunctionName);
    return nullptr;
  }
  using A = ArgKind;
  // Arguments of one fixed form, in order; "optional" ones follow a "," when one stands there.
  auto fixed = [&](std::int16_t opcode, std::initializer_list<A> kinds,
                   std::initializer_list<A> optional = {}) -> ExprPtr {
    std::vector<ExprPtr> children;
    bool first = true;
    for (A kind : kinds) {
      // Every argument but the first demands a comma in front of it.
      children.push_back(ParseArgument(kind, !first));
      first = false;
      if (Failed()) return nullptr;
    }
    for (A kind : optional) {
      if (!AcceptSymbol(u",")) {
        // A left-out argument still gets a null child, so a node of a given form has the same
        // number of children either way: MID(s, 2) yields s, 2 and null.
        children.emplace_back();
        continue;
      }
      // The comma was taken by the test above, so ParseArgument must not ask for another.
      children.push_back(ParseArgument(kind, false));
      if (Failed()) return nullptr;
    }
    if (!CloseCall()) return nullptr;
    return MakeCall(opcode, std::move(children));
  };

  switch (code) {
    case op::kToday:
    case op::kNow:
    case op::kGetText:
    case op::kPage:
    case op::kPageCount:
    case op::kPageAcross:
    case op::kPageCountAcross:
    case op::kPageAbs:
    case op::kRowCount:
    case op::kRowHeight:
    case op::kCurrentRow:
    case op::kGetRow:
      return fixed(code, {});

    case op::kIsSelected:
    case op::kIsRowModified:
    case op::kIsRowNew: {
      ExprPtr argument;
      // These take an optional row argument. The closing parenthesis is looked for first because
      // ParseArgument would report an empty argument list as an error; the single child is null in
      // that case.
      if (!NextIs(TokenKind::CloseParen)) argument = ParseArgument(A::Number, false);
      if (!CloseCall()) return nullptr;
      std::vector<ExprPtr> children;
      children.push_back(std::move(argument));
      return MakeCall(code, std::move(children));
    }
    case op::kIsExpanded:
      return fixed(code, {A::Number, A::Number});

    case op::kAsc:
    case op::kAscA:
    case op::kLen:
    case op::kLenA:
    case op::kLower:
    case op::kUpper:
    case op::kLeftTrim:
    case op::kRightTrim:
    case op::kTrim:
    case op::kWordCap:
    case op::kStripRtf:
    case op::kDescribe:
    case op::kNumber:
    case op::kInteger:
    case op::kLong:
    case op::kReal:
    case op::kDec:
    case op::kIsNumber:
    case op::kIsDate:
    case op::kIsTime:
    case op::kBitmap:
      return fixed(code, {A::String});

    case op::kAbs: {
      ExprPtr node = fixed(code, {A::Numeric});
      // The node is null when the call failed to parse, so it is tested before its child is read.
      if (node && rpExprResultKind(node->children[0].get()) == ValueKind::Decimal) node->opcode = op::kAbsDecimal;
      return node;
    }
    case op::kAcos:
    case op::kAsin:
    case op::kAtan:
    case op::kCeiling:
    case op::kCos:
    case op::kExp:
    case op::kFact:
    case op::kInt:
    case op::kLog:
    case op::kLogTen:
    case op::kPi:
    case op::kRand:
    case op::kSign:
    case op::kSin:
    case op::kSqrt:
    case op::kTan:
    case op::kChar:
    case op::kCharA:
    case op::kSpace:
      return fixed(code, {A::Numeric});

    case op::kMod: {
      ExprPtr node = fixed(code, {A::Numeric, A::Numeric});
      // The decimal form needs both operands to be Decimal; with one Number and one Decimal the
      // node keeps kMod.
      if (node && rpExprResultKind(node->children[0].get()) == ValueKind::Decimal &&
          rpExprResultKind(node->children[1].get()) == ValueKind::Decimal) {
        node->opcode = op::kModDecimal;
      }
      return node;
    }
    case op::kRound:
    case op::kTruncate:
      return fixed(code, {A::Numeric, A::Numeric});
    case op::kRgb:
      return fixed(code, {A::Numeric, A::Numeric, A::Numeric});
    case op::kLeft:
    case op::kRight:
    case op::kLeftA:
    case op::kRightA:
      return fixed(code, {A::String, A::Number});
    case op::kMid:
    case op::kMidA:
      return fixed(code, {A::String, A::Number}, {A::Number});
    case op::kPos:
    case op::kLastPos:
    case op::kPosA:
      return fixed(code, {A::String, A::String}, {A::Number});
    case op::kMatch:
      return fixed(code, {A::String, A::String});
    case op::kFill:
    case op::kFillA:
      return fixed(code, {A::String, A::Numeric});
    case op::kReplace:
    case op::kReplaceA:
      return fixed(code, {A::String, A::Number, A::Number, A::String});
    case op::kProfileString:
      return fixed(code, {A::String, A::String, A::String, A::String});
    case op::kProfileInt:
      return fixed(code, {A::String, A::String, A::String, A::Number});
    case op::kDay:
    case op::kDayNumber:
    case op::kDayName:
    case op::kMonth:
    case op::kYear:
      return fixed(code, {A::DateTime});
    case op::kDaysAfter:
      return fixed(code, {A::DateTime, A::DateTime});
    case op::kRelativeDate:
      return fixed(code, {A::DateTime, A::Numeric});
    case op::kHour:
    case op::kMinute:
    case op::kSecond:
      return fixed(code, {A::TimeOrDateTime});
    case op::kRelativeTime:
      return fixed(code, {A::Time, A::Numeric});
    case op::kSecondsAfter:
      return fixed(code, {A::Time, A::Time});

    case op::kDateOfString: {  // DATE
      // The first argument decides the form: a text or a date-time is the only argument, while a
      // number starts a list of three parts, as in DATE(2024, 1, 15).
      ExprPtr first = ParseArgument(A::Any, false);
      if (Failed()) return nullptr;
      std::vector<ExprPtr> children;
      std::int16_t opcode = 0;
      switch (rpExprResultKind(first.get())) {
        case ValueKind::String:
          opcode = op::kDateOfString;
          children.push_back(std::move(first));
          break;
        case ValueKind::DateTime:
          opcode = op::kDateOfDateTime;
          children.push_back(std::move(first));
          break;
        case ValueKind::Number:
        case ValueKind::Decimal: {
          // The three parts must share one kind. After a Number the others are parsed as Number;
          // after a Decimal they are parsed as Numeric, and the test in the loop then turns a
          // Number away. DATE with a Decimal year and a Number month therefore fails.
          const A rest = rpExprResultKind(first.get()) == ValueKind::Number ? A::Number : A::Numeric;
          const bool decimal = rest == A::Numeric;
          opcode = op::kDateOfParts;
          children.push_back(std::move(first));
          for (int i = 0; i < 2; ++i) {
            ExprPtr part = ParseArgument(rest, true);
            if (Failed()) return nullptr;
            if (decimal && rpExprResultKind(part.get()) != ValueKind::Decimal) {
              Fail(ids::kExpectingNUMBERExpression);
              return nullptr;
            }
            children.push_back(std::move(part));
          }
          break;
        }
        default:
          Fail(ids::kInvalidArgumentToFunction);
          return nullptr;
      }
      if (!CloseCall()) return nullptr;
      return MakeCall(opcode, std::move(children));
    }
    case op::kDateTimeOfString: {  // DATETIME
      ExprPtr first = ParseArgument(A::Any, false);
      if (Failed()) return nullptr;
      std::vector<ExprPtr> children;
      std::int16_t opcode = 0;
      // The kind is read before the argument is moved into the list, because the pointer is null
      // from then on.
      const ValueKind kind = rpExprResultKind(first.get());
      children.push_back(std::move(first));
      if (kind == ValueKind::String) {
        opcode = op::kDateTimeOfString;
      } else if (kind == ValueKind::DateTime) {
        opcode = op::kDateTimeOfParts;
        // The time is optional, but its place is not: without a comma a null child is stored, so
        // kDateTimeOfParts has two children in both cases. The text form has one.
        children.push_back(AcceptSymbol(u",") ? ParseArgument(A::Time, false) : nullptr);
        if (Failed()) return nullptr;
      } else {
        Fail(ids::kInvalidArgumentToFunction);
        return nullptr;
      }
      if (!CloseCall()) return nullptr;
      return MakeCall(opcode, std::move(children));
    }
    case op::kTimeOfString: {  // TIME
      ExprPtr first = ParseArgument(A::Any, false);
      if (Failed()) return nullptr;
      const ValueKind kind = rpExprResultKind(first.get());
      if (kind != ValueKind::String && kind != ValueKind::DateTime) {
        Fail(ids::kInvalidArgumentToFunction);
        return nullptr;
      }
      if (!CloseCall()) return nullptr;
      std::vector<ExprPtr> children;
      children.push_back(std::move(first));
      // The argument has been moved away by now, so the opcode is chosen from the kind saved
      // above.
      return MakeCall(kind == ValueKind::String ? op::kTimeOfString : op::kTimeOfDateTime, std::move(children));
    }
    case op::kStringOfNumber: {  // STRING
      // The format text is optional and sits in the second child, null when absent. The opcode
      // given here is provisional and is replaced below by the kind of the first child.
      ExprPtr node = fixed(code, {A::Any}, {A::String});
      if (node == nullptr) return nullptr;
      switch (rpExprResultKind(node->children[0].get())) {
        case ValueKind::String:
          node->opcode = op::kStringOfString;
          break;
        case ValueKind::Time:
          node->opcode = op::kStringOfTime;
          break;
        case ValueKind::DateTime:
          node->opcode = op::kStringOfDateTime;
          break;
        case ValueKind::Decimal:
          node->opcode = op::kStringOfDecimal;
          break;
        // Number, and any kind not listed, keeps kStringOfNumber.
        default:
          break;
      }
      return node;
    }
    case op::kIsNull: {
      ExprPtr node = fixed(code, {A::Any});
      if (node == nullptr) return nullptr;
      const ValueKind kind = rpExprResultKind(node->children[0].get());
      // Time and DateTime share one opcode; the kinds not named here keep kIsNull.
      if (kind == ValueKind::String) node->opcode = op::kIsNullString;
      if (kind == ValueKind::Time || kind == ValueKind::DateTime) node->opcode = op::kIsNullDateTime;
      return node;
    }
    case op::kIfNumber: {  // IF
      std::vector<ExprPtr> children;
      // The children are the condition, the result when true and the result when false, in that
      // order.
      children.push_back(ParseArgument(A::Boolean, false));
      if (Failed()) return nullptr;
      children.push_back(ParseArgument(A::Any, true));
      if (Failed()) return nullptr;
      children.push_back(ParseArgument(A::Any, true));
      if (Failed()) return nullptr;
      const ValueKind a = rpExprResultKind(children[1].get());
      const ValueKind b = rpExprResultKind(children[2].get());
      // The branches must agree in kind, except that Number and Decimal may be mixed. This is
      // settled before the opcode is chosen, so the tests below can mostly look at the first
      // branch alone.
      if (!(a == b || (IsNumeric(a) && IsNumeric(b)))) {
        Fail(ids::kIfBranchesMustBeSameType);
        return nullptr;
      }
      if (!CloseCall()) return nullptr;
      // The numeric form covers what the tests below leave over: two Numbers, or a Number with a
      // Decimal in either order, since kIfDecimal needs both branches to be Decimal.
      std::int16_t opcode = op::kIfNumber;
      if (a == ValueKind::String) opcode = op::kIfString;
      if (a == ValueKind::Decimal && b == ValueKind::Decimal) opcode = op::kIfDecimal;
      if (a == ValueKind::Bitmap) opcode = op::kIfBitmap;
      if (a == ValueKind::Time) opcode = op::kIfTime;
      if (a == ValueKind::DateTime) opcode = op::kIfDateTime;
      return MakeCall(opcode, std::move(children));
    }
    case op::kLookupDisplay: {
      // The argument must be a column itself, which is a question of its opcode and not of its
      // kind, so ParseArgument is not used. A computed expression such as a column plus 1 is
      // refused.
      ExprPtr argument = ParseExpression();
      if (Failed()) return nullptr;
      if (argument == nullptr || !rpIsColumnReference(argument->opcode)) {
        Fail(ids::kInvalidArgumentToFunction);
        return nullptr;
      }
      if (!CloseCall()) return nullptr;
      std::vector<ExprPtr> children;
      children.push_back(std::move(argument));
      return MakeCall(code, std::move(children));
    }
    case op::kCumCount:
    case op::kCumAvg:
    case op::kCumMax:
    case op::kCumMin:
    case op::kPrevious:
      // These codes have no call form here; using one of them is an error whatever its arguments
      // are.
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
    case op::kPercent:
    case op::kCumPct:
      return ParsePercent(code);
    case op::kCrosstabSum:
    case op::kCrosstabAvg:
    case op::kCrosstabCount:
    case op::kCrosstabMin:
    case op::kCrosstabMax:
    case op::kCrosstabSumDec:
    case op::kCrosstabAvgDec:
    case op::kCrosstabMinDec:
    case op::kCrosstabMaxDec:
      return ParseCrosstab(code);
    case op::kCaseNumber:
      return ParseCase();
    default:
      // Only codes without a case above get here, so an aggregate that needs a syntax of its own
      // has to be listed before this test, as the percent functions are.
      if (rpIsAggregateOpcode(code)) return ParseAggregate(code);
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
  }
}

// ---- aggregates ---------------------------------------------------------------------------------------------

std::int16_t RPExprParser::ParseRange() {
  // Parses an optional "for" clause into a range code: -1 for all rows, -2 for the page, -3 for a
  // graph, an object or a crosstab, and 0 or more for a group level. The failure value lies
  // outside these, but callers go by Failed().
  constexpr std::int16_t kFailed = -4;
  // No word means no clause, which is the same as "for all". Any word other than "for" is an
  // error, so a "distinct" clause can only follow a "for" clause, as in SUM(x FOR ALL DISTINCT y).
  auto word = tokens_.Next(TokenKind::Word);
  if (!word) return -1;
  if (!runtime::shEqualsExprName(word->text, u"for")) {
    Fail(ids::kExpressionIsNotValid8);
    return kFailed;
  }
  auto range = tokens_.Next(TokenKind::Word);
  if (range) {
    if (runtime::shEqualsExprName(range->text, u"all")) return -1;
    if (runtime::shEqualsExprName(range->text, u"page")) return -2;
    if (runtime::shEqualsExprName(range->text, u"graph") || runtime::shEqualsExprName(range->text, u"object"))
      return -3;
    if (runtime::shEqualsExprName(range->text, u"crosstab")) {
      // The code -3 does not tell a crosstab from a graph or an object, so the difference is kept
      // in this flag, which ParsePercent reads.
      crosstabRangeUsed_ = true;
      return -3;
    }
    if (!runtime::shEqualsExprName(range->text, u"group")) {
      Fail(ids::kExpressionIsNotValid8);
      return kFailed;
    }
  }
  // The word "group" may be left out, so "for 2" means the same as "for group 2". Levels are
  // written from 1 and stored from 0: "for group 2" returns 1 and needs a groupCount of at least
  // 2. A missing number, or one that SmallWholeNumber does not accept, becomes -1 and fails the
  // range test with the same error as "for group 0".
  auto number = tokens_.Next(TokenKind::WholeNumber);
  const std::optional<std::int32_t> n = number ? SmallWholeNumber(number->text) : std::nullopt;
  const std::int32_t level = n ? *n - 1 : -1;
  if (level < 0 || level >= context_.groupCount) {
    Fail(ids::kGroupLevelSpecifiedIsNotValid);
    return kFailed;
  }
  return static_cast<std::int16_t>(level);
}

// Parses an optional "distinct" clause with its comma-separated keys. A null result has two
// meanings, no clause or an error, and the failed flag tells them apart; callers must test it
// before they use the result.
std::unique_ptr<RPDistinctList> RPExprParser::ParseDistinct(bool& failed) {
  failed = false;
  auto word = tokens_.Next(TokenKind::Word);
  if (!word) return nullptr;
  if (!runtime::shEqualsExprName(word->text, u"distinct")) {
    Fail(ids::kInvalidArgumentToFunction);
    failed = true;
    return nullptr;
  }
  auto list = std::make_unique<RPDistinctList>();
  ExprPtr key = ParseExpression();
  while (key != nullptr && !Failed()) {
    switch (rpExprResultKind(key.get())) {
      case ValueKind::String:
      case ValueKind::Number:
      case ValueKind::Time:
      case ValueKind::DateTime:
      case ValueKind::Decimal:
        break;
      // Keys must be of one of the five kinds above; others, such as Boolean, are refused.
      default:
        Fail(ids::kInvalidArgumentToFunction);
        failed = true;
        return nullptr;
    }
    list->keys.push_back(std::move(key));
    if (!AcceptSymbol(u",")) break;
    key = ParseExpression();
    // A comma promises another key, so a missing one is an error here instead of a quiet end of
    // the list.
    if (key == nullptr && !Failed()) Fail(ids::kInvalidArgumentToFunction);
  }
  if (Failed()) {
    failed = true;
    return nullptr;
  }
  return list;
}

// Parses the rest of an aggregate call: the arguments, then the range, then the distinct keys. The
// order is fixed by the syntax, because ParseRange refuses a word other than "for".
ExprPtr RPExprParser::ParseAggregate(std::int16_t code) {
  const bool ranked = code == op::kLarge || code == op::kSmall;
  // These aggregates work on any kind and have typed variants for it; the rest demand a Number or
  // a Decimal.
  const bool anyKind = ranked || OneOf(code, {op::kCount, op::kFirst, op::kLast, op::kMax, op::kMin});
  ExprPtr argument = ParseArgument(anyKind ? ArgKind::Any : ArgKind::Numeric, false);
  if (Failed()) return nullptr;
  ExprPtr ranking, rank;
  // LARGE and SMALL take three arguments, with the ranking expression and the rank following the
  // value.
  if (ranked) {
    ranking = ParseArgument(ArgKind::Any, true);
    if (Failed()) return nullptr;
    rank = ParseArgument(ArgKind::Any, true);
    if (Failed()) return nullptr;
  }
  if (rpExprHasAggregate(ranked ? ranking.get() : argument.get())) {
    Fail(ids::kNestedAggregate);
    return nullptr;
  }
  const std::int16_t range = ParseRange();
  if (Failed()) return nullptr;
  bool distinctFailed = false;
  auto distinct = ParseDistinct(distinctFailed);
  if (distinctFailed || !CloseCall()) return nullptr;

  // The variant follows the kind of the first argument, also for LARGE and SMALL, and is read
  // before that argument is moved into the node.
  auto node = std::make_unique<RPExprNode>(AggregateVariant(code, rpExprResultKind(argument.get())));
  node->children.push_back(std::move(argument));
  if (ranked) {
    node->children.push_back(std::move(ranking));
    node->children.push_back(std::move(rank));
  }
  node->rangeCode = range;
  node->distinct = std::move(distinct);
  return node;
}

// Parses PERCENT and CUMPCT, which get no opcode of their own in the tree: both are rewritten as a
// division of simpler nodes.
ExprPtr RPExprParser::ParsePercent(std::int16_t code) {
  ExprPtr argument = ParseArgument(ArgKind::Numeric, false);
  if (Failed()) return nullptr;
  if (rpExprHasAggregate(argument.get())) {
    Fail(ids::kNestedAggregate);
    return nullptr;
  }
  // The flag is shared by the whole parse, so it is cleared around ParseRange to learn whether
  // this very clause names a crosstab. Afterwards the earlier value is merged back in; otherwise a
  // crosstab range seen before in the expression would be forgotten.
  const bool crosstabBefore = crosstabRangeUsed_;
  crosstabRangeUsed_ = false;
  const std::int16_t range = ParseRange();
  const bool crosstab = crosstabRangeUsed_;
  crosstabRangeUsed_ = crosstabBefore || crosstab;
  if (Failed()) return nullptr;
  std::unique_ptr<RPDistinctList> distinct;
  // Only PERCENT takes a "distinct" clause and refuses a crosstab range. In CUMPCT a "distinct" is
  // left standing for CloseCall.
  if (code == op::kPercent) {
    if (crosstab) {
      Fail(ids::kCrosstabIsNotAllowedWithThePercent);
      return nullptr;
    }
    bool distinctFailed = false;
    distinct = ParseDistinct(distinctFailed);
    if (distinctFailed) return nullptr;
  }
  if (!CloseCall()) return nullptr;

  // PERCENT(x) is x / SUM(x); CUMPCT(x) is CUMSUM(x) / SUM(x). Both sides get their own copy of x.
  auto total = std::make_unique<RPExprNode>(op::kSum);
  // The copy has to be made before the argument is moved into the numerator below. Each node owns
  // its children, so the two sides cannot share one subtree.
  total->children.push_back(rpExprCopy(argument.get()));
  total->rangeCode = range;
  total->distinct = std::move(distinct);
  ExprPtr numerator = std::move(argument);
  // The running sum gets the same range as the total, so both cover the same rows: CUMPCT(x FOR
  // GROUP 1) becomes CUMSUM(x) / SUM(x) with range code 0 on each side.
  if (code == op::kCumPct) {
    auto running = std::make_unique<RPExprNode>(op::kCumSum);
    running->children.push_back(std::move(numerator));
    running->rangeCode = range;
    numerator = std::move(running);
  }
  auto node = std::make_unique<RPExprNode>(op::kDivide);
  node->children.push_back(std::move(numerator));
  node->children.push_back(std::move(total));
  return node;
}

// Parses the short form with one number, or the long form with two numbers and a quoted text. The
// arguments must be literals and are stored in fields of the node, which has no children.
ExprPtr RPExprParser::ParseCrosstab(std::int16_t code) {
  auto first = tokens_.Next(TokenKind::WholeNumber);
  const std::optional<std::int32_t> n = first ? SmallWholeNumber(first->text) : std::nullopt;
  if (!n) {
    Fail(ids::kInvalidArgumentToFunction);
    return nullptr;
  }
  auto node = std::make_unique<RPExprNode>(code);
  node->column = static_cast<std::int16_t>(*n);
  if (AcceptSymbol(u",")) {
    auto second = tokens_.Next(TokenKind::WholeNumber);
    const std::optional<std::int32_t> m = second ? SmallWholeNumber(second->text) : std::nullopt;
    // Once the first comma is taken the long form is complete or wrong: the second number, another
    // comma and the text must all follow.
    if (!m || !AcceptSymbol(u",")) {
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
    }
    auto text = tokens_.Next(TokenKind::QuotedString);
    if (!text) {
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
    }
    // For CROSSTABSUM(1, 2, "a") the opcode becomes kCrosstabSumLong, column is 1 and original is
    // 2. In the short form original and text are left as the node was created.
    node->opcode = CrosstabLongForm(code);
    node->original = static_cast<std::int16_t>(*m);
    node->text = text->text;
  }
  if (!CloseCall()) return nullptr;
  return node;
}

// Parses a selector, one or more "when ... then ..." pairs and an optional "else". The children
// are the selector, the else result, then a value list and a result for each pair: CASE(x WHEN 1,
// 2 THEN "a" ELSE "b") gives x, "b", the list of 1 and 2, and "a".
ExprPtr RPExprParser::ParseCase() {
  ExprPtr selector = ParseExpression();
  if (Failed()) return nullptr;
  if (selector == nullptr) {
    Fail(ids::kInvalidArgumentToFunction);
    return nullptr;
  }
  const ValueKind selectorKind = rpExprResultKind(selector.get());
  if (!AcceptKeyword(u"when")) {
    Fail(ids::kInvalidArgumentToFunction);
    return nullptr;
  }
  auto node = std::make_unique<RPExprNode>(op::kCaseNumber);
  node->children.push_back(std::move(selector));
  // The place is reserved now so that the pairs always start at index 2; it stays null when there
  // is no "else".
  node->children.emplace_back();  // the else result
  // The selector's kind is stored on the node because it can differ from the kind of the result,
  // which the opcode chosen at the end expresses.
  node->valueKind = selectorKind;
  ValueKind resultKind = ValueKind::None;
  bool mixed = false;
  bool firstPair = true;
  // Tells whether a later result agrees with the first one. A Number beside a Decimal passes but
  // is noted in mixed, which decides the opcode at the end.
  auto resultFits = [&](const RPExprNode* result) {
    const ValueKind k = rpExprResultKind(result);
    if (k == resultKind) return true;
    if (IsNumeric(k) && IsNumeric(resultKind)) {
      mixed = true;
      return true;
    }
    return false;
  };
  do {
    auto values = std::make_unique<RPExprNode>(op::kValueList);
    do {
      ExprPtr item;
      if (AcceptKeyword(u"is")) {
        const std::int16_t comparison = LookUpOperator();
        static constexpr std::int16_t kIsCodes[] = {op::kCaseIsLess,  op::kCaseIsLessEqual, op::kCaseIsNotEqual,
                                                    op::kCaseIsEqual, op::kCaseIsGreater,   op::kCaseIsGreaterEqual};
        // The comparison code is itself the index into the table, so the six comparison codes must
        // run from 0 to 5 in the table's order. The test has to come before the lookup, because
        // LookUpOperator can return codes of other operators.
        if (comparison < op::kLessNumber || comparison > op::kGreaterEqualNumber) {
          Fail(ids::kExpressionIsNotValid8);
          return nullptr;
        }
        item = std::make_unique<RPExprNode>(kIsCodes[comparison]);
        item->children.push_back(ParseExpression());
        if (Failed()) return nullptr;
        if (item->children[0] == nullptr) {
          Fail(ids::kExpressionIsNotValid8);
          return nullptr;
        }
      } else {
        item = ParseExpression();
        if (Failed()) return nullptr;
        if (item == nullptr) {
          Fail(ids::kExpressionIsNotValid8);
          return nullptr;
        }
        if (AcceptKeyword(u"to")) {
          ExprPtr upper = ParseExpression();
          if (Failed()) return nullptr;
          // Both bounds must be of exactly the same kind; a range from a Number to a Decimal is
          // refused.
          if (upper == nullptr || rpExprResultKind(upper.get()) != rpExprResultKind(item.get())) {
            Fail(ids::kExpressionIsNotValid8);
            return nullptr;
          }
          auto range = std::make_unique<RPExprNode>(op::kCaseRange);
          range->children.push_back(std::move(item));
          range->children.push_back(std::move(upper));
          item = std::move(range);
        }
      }
      const ValueKind kind = rpExprResultKind(item.get());
      // The first item fixes the kind of the list, and the others must match it exactly. Number
      // and Decimal may differ only between the list as a whole and the selector, which is tested
      // after the list.
      if (values->children.empty()) {
        values->valueKind = kind;
      } else if (kind != values->valueKind) {
        Fail(ids::kExpressionIsNotValid8);
        return nullptr;
      }
      values->children.push_back(std::move(item));
    } while (AcceptSymbol(u","));
    const bool valuesFit =
        values->valueKind == selectorKind || (IsNumeric(values->valueKind) && IsNumeric(selectorKind));
    if (!valuesFit || !AcceptKeyword(u"then")) {
      if (firstPair) {
        Fail(ids::kInvalidArgumentToFunction);
        return nullptr;
      }
      break;  // the pairs end here; what is left fails the closing parenthesis
    }
    ExprPtr result = ParseExpression();
    if (Failed()) return nullptr;
    if (result == nullptr) {
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
    }
    if (firstPair) {
      // The first pair's result sets the kind that the later results and the "else" are measured
      // against, so resultFits must not be called before this.
      resultKind = rpExprResultKind(result.get());
    } else if (!resultFits(result.get())) {
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
    }
    firstPair = false;
    node->children.push_back(std::move(values));
    node->children.push_back(std::move(result));
  } while (AcceptKeyword(u"when"));
  if (Failed()) return nullptr;
  if (AcceptKeyword(u"else")) {
    // The else result goes into its reserved place and must agree with the pairs like any other
    // result.
    node->children[1] = ParseExpression();
    if (Failed()) return nullptr;
    if (node->children[1] == nullptr || !resultFits(node->children[1].get())) {
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
    }
  }
  if (!CloseCall()) return nullptr;
  switch (resultKind) {
    case ValueKind::String:
      node->opcode = op::kCaseString;
      break;
    case ValueKind::Number:
      node->opcode = op::kCaseNumber;
      break;
    case ValueKind::Time:
      node->opcode = op::kCaseTime;
      break;
    case ValueKind::DateTime:
      node->opcode = op::kCaseDateTime;
      break;
    case ValueKind::Decimal:
      // One Number among Decimal results makes the whole CASE a Number. When the first result is a
      // Number, the case above gives the same opcode without asking for mixed.
      node->opcode = mixed ? op::kCaseNumber : op::kCaseDecimal;
      break;
    // Results of other kinds, such as Boolean or Bitmap, have no CASE opcode.
    default:
      Fail(ids::kInvalidArgumentToFunction);
      return nullptr;
  }
  return node;
}

// ---- user-defined functions ---------------------------------------------------------------------------------

ExprPtr RPExprParser::ParseUserCall(const runtime::Token& word) {
  if (!tokens_.Accept(TokenKind::OpenParen)) {
    // Without a parenthesis the word is no call. It is put back and null is returned with no error
    // recorded, so a caller has to check Failed() to tell this from a failed call.
    tokens_.Unget(word);
    return nullptr;
  }
  auto node = std::make_unique<RPExprNode>(op::kUserNumber);
  // The name is cut to 150 characters and lowered before it is stored, and the same text is used
  // for the lookup below, so functions have to be registered under names of that form.
  node->text = runtime::shLowerExprName(std::u16string_view(word.text).substr(0, 150));
  ExprPtr argument = ParseExpression();
  // An empty argument list is allowed: the first expression is null then and the loop is skipped.
  // After a comma a missing argument is an error.
  while (argument != nullptr && !Failed()) {
    node->children.push_back(std::move(argument));
    if (!AcceptSymbol(u",")) break;
    argument = ParseExpression();
    if (argument == nullptr) Fail(ids::kInvalidArgumentToFunction);
  }
  if (!CloseCall()) return nullptr;
  std::vector<runtime::ScriptType> types;
  types.reserve(node->children.size());
  // The lookup goes by name and argument types together, so it has to wait until all arguments are
  // parsed.
  for (const ExprPtr& child : node->children) types.push_back(ScriptTypeOf(*child));
  // The script context must be set here. The function is searched for while parsing, so it has to
  // be registered before an expression that calls it is parsed.
  const auto found = context_.script->GlobalFunctions().Find(node->text, types);
  using Status = runtime::GlobalFunctionRegistry::FindStatus;
  if (found.status == Status::NotFound) {
    Fail(ids::kUserFunctionWasNotFound);
    return nullptr;
  }
  // The name is known in some way but the call does not fit it, which is reported as a wrong
  // argument and not as a missing function.
  if (found.status != Status::Found) {
    Fail(ids::kInvalidArgumentToFunction);
    return nullptr;
  }
  using T = runtime::ScriptType;
  const T result = found.result_type;
  // The return type picks the opcode and with it the kind the call has in the surrounding
  // expression. The script's several number types become one, Character joins String, and Date
  // joins DateTime.
  if (runtime::IsNumberType(result)) {
    node->opcode = op::kUserNumber;
  } else if (result == T::Decimal) {
    node->opcode = op::kUserDecimal;
  } else if (result == T::String || result == T::Character) {
    node->opcode = op::kUserString;
  } else if (result == T::Boolean) {
    node->opcode = op::kUserBoolean;
  } else if (result == T::Date || result == T::DateTime) {
    node->opcode = op::kUserDateTime;
  } else if (result == T::Time) {
    node->opcode = op::kUserTime;
  } else {
    // A function whose return type has no counterpart among these cannot be used in an expression.
    Fail(ids::kInvalidArgumentToFunction);
    return nullptr;
  }
  return node;
}

}  // namespace rp
