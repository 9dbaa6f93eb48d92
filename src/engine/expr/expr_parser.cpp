/*
 * Parses a token stream into a typed RPExprNode tree with a two-stack operator-precedence loop
 * over recursively parsed operands. ParseExpression gathers operands and operators, PushOperator
 * decides when stacked operators are due, and Reduce joins them with their operands and lets
 * ApplyTypeRule replace the provisional number-family opcode by one that fits the operand kinds.
 * ParseOperand, ParsePrimary and ParseWord descend to literals, parentheses, names and calls, and
 * resolve names through the shared context, where a column used is marked as referenced. A null
 * result without a recorded error means that no operand stood at the current token, and the caller
 * decides whether that is an error.
 */
#include "engine/expr/expr_parser.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/expr/function_table.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number_text.h"

namespace rp {

using runtime::Token;
using runtime::TokenKind;
namespace ids = runtime::string_id;

namespace {

struct OperatorName {
  std::u16string_view name;
  std::int16_t code;
};

// Comparisons, IN, BETWEEN and arithmetic enter with their number-family code, because the operand
// kinds are not known yet when the operator is read. The typed code is chosen later, in
// ParseExpression or ApplyTypeRule.
constexpr std::array<OperatorName, 17> kOperators = {{
    {u"*", op::kMultiply},
    {u"+", op::kAdd},
    {u"-", op::kSubtract},
    {u"/", op::kDivide},
    {u"<", op::kLessNumber},
    {u"<=", op::kLessEqualNumber},
    {u"<>", op::kNotEqualNumber},
    {u"=", op::kEqualNumber},
    {u">", op::kGreaterNumber},
    {u">=", op::kGreaterEqualNumber},
    {u"AND", op::kAnd},
    {u"BETWEEN", op::kBetweenNumber},
    {u"IN", op::kInNumber},
    {u"LIKE", op::kLike},
    {u"NOT", op::kNot},
    {u"OR", op::kOr},
    {u"^", op::kPower},
}};

// Recognises only the untyped number family. That is enough for operators on the stack, since a
// comparison is shifted to another family only after Reduce has popped it.
bool IsComparison(int code) {
  return code >= op::kLessNumber && code <= op::kGreaterEqualNumber;
}
// Has to cover the typed forms too: an IN node gets its final opcode before it is pushed, and
// PushOperator asks for its precedence while it is stacked. The same holds for BETWEEN below.
bool IsIn(int code) {
  return code == op::kInNumber || (code >= 251 && code <= 253) || code == op::kInDecimal;
}
bool IsBetween(int code) {
  return (code >= 254 && code <= 257) || code == op::kBetweenDecimal;
}
bool IsNumeric(ValueKind k) {
  return k == ValueKind::Number || k == ValueKind::Decimal;
}
// Kinds that agree where number and decimal may mix.
bool KindsMatch(ValueKind a, ValueKind b) {
  return a == b || (IsNumeric(a) && IsNumeric(b));
}

// "<" becomes ">=", "<=" becomes ">", and so on: the comparison that NOT turns it into.
std::int16_t Negated(std::int16_t code) {
  // Subtraction mirrors the code within the comparison run, so it depends on the run starting at 0
  // and on opposites standing at equal distances from its two ends. Reordering these opcodes would
  // break it.
  return static_cast<std::int16_t>(op::kGreaterEqualNumber - code);
}

// The slots start as null, so operands can be assigned by index and a slot that stays unfilled,
// such as the escape of LIKE, reads as an absent optional argument.
ExprPtr MakeNode(std::int16_t opcode, std::size_t childSlots) {
  auto node = std::make_unique<RPExprNode>(opcode);
  node->children.resize(childSlots);
  return node;
}

// Column type to column-reference opcode; 0 for types that cannot be referenced.
std::int16_t ColumnOpcode(ColumnType type) {
  // Several numeric column types share one opcode, so an expression does not tell a Long from a
  // Real; Decimal keeps its own. 0 is free as the "cannot be referenced" mark because column
  // references use 24 to 28 and 285.
  switch (type) {
    case ColumnType::Char:
      return op::kColumnString;
    case ColumnType::Number:
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      return op::kColumnNumber;
    case ColumnType::DateTime:
      return op::kColumnDateTime;
    case ColumnType::Date:
      return op::kColumnDate;
    case ColumnType::Time:
      return op::kColumnTime;
    case ColumnType::Decimal:
      return op::kColumnDecimal;
    default:
      return 0;
  }
}

}  // namespace

std::u16string rpExprErrorText(int id) {
  // The two limit errors carry their own texts and are not looked up in the message table. An id
  // without a message gives an empty string.
  if (id == kExprTooDeep) return kExprTooDeepText;
  if (id == kExprTooLong) return kExprTooLongText;
  return runtime::MessageText(id).value_or(std::u16string());
}

std::u16string rpExprFailureText(std::u16string_view text, const RPExprError& error) {
  constexpr std::size_t kShown = 40;
  // The position is clamped first, so one beyond the text counts as the end. Blanks are then
  // skipped: for "a + " with position 3 the scan reaches 4, the length, and the message says "At
  // the end of".
  std::size_t at = std::min(error.position, text.size());
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  if (at >= text.size()) return error.text + u" At the end of \"" + std::u16string(text) + u"\".";
  const std::u16string_view rest = text.substr(at, kShown);
  // The dots appear only when text remains beyond the 40 characters shown.
  return error.text + u" At \"" + std::u16string(rest) + (at + kShown < text.size() ? u"...\"." : u"\".");
}

// Reads digits only, up to 32767, so that the result fits the 16-bit node fields. "32767" is
// accepted and "32768" is not; an empty text gives 0.
std::optional<std::int32_t> SmallWholeNumber(std::u16string_view digits) {
  std::int32_t value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Testing inside the loop keeps the arithmetic from overflowing: the value never exceeds
    // 327679 before it is rejected, however many digits follow.
    if (value > 32767) return std::nullopt;
  }
  return value;
}

void RPExprParser::Fail(int id) {
  // The first error wins. Callers may therefore report a general error after a nested parse has
  // failed without hiding the more exact one, and the position stays where the trouble was first
  // met.
  if (error_.IsSet()) return;
  error_.id = id;
  error_.text = rpExprErrorText(id);
  error_.position = tokens_.Position();
}

// ---- tokens -------------------------------------------------------------------------------------------------

bool RPExprParser::AcceptKeyword(std::u16string_view keyword) {
  // A word that does not match is put back, so a caller can test for an optional keyword without
  // losing the token.
  auto token = tokens_.Next(TokenKind::Word);
  if (!token) return false;
  if (runtime::shEqualsExprName(token->text, keyword)) return true;
  tokens_.Unget(*token);
  return false;
}

bool RPExprParser::AcceptSymbol(std::u16string_view symbol) {
  auto token = tokens_.Next(TokenKind::Punctuation);
  if (!token) return false;
  // The whole token text must be equal, so "<" does not match a token "<=", and a symbol of two
  // characters has to arrive from the tokenizer as one token.
  if (token->text == symbol) return true;
  tokens_.Unget(*token);
  return false;
}

// Looks ahead only: the token is put back even when it is of the kind asked for.
bool RPExprParser::NextIs(TokenKind kind) {
  auto token = tokens_.Next(kind);
  if (!token) return false;
  tokens_.Unget(*token);
  return true;
}

bool RPExprParser::CloseCall() {
  // After an earlier failure this returns at once and takes no token. True therefore means both
  // that the call is closed and that its arguments were read without error.
  if (Failed()) return false;
  if (tokens_.Accept(TokenKind::CloseParen)) return true;
  Fail(ids::kCloseParenExpectedAfterFunction);
  return false;
}

// ---- operators ----------------------------------------------------------------------------------------------

std::int16_t RPExprParser::LookUpOperator() {
  // Operators come as punctuation or as words, so both kinds are tried. A token that is no
  // operator is put back, which is how a ")", a "," or the word "escape" ends an expression and
  // stays there for the caller; kAnyKind then means "no operator".
  auto token = tokens_.Next(TokenKind::Punctuation);
  if (!token) token = tokens_.Next(TokenKind::Word);
  if (!token) return op::kAnyKind;
  for (const OperatorName& entry : kOperators) {
    if (runtime::shEqualsExprName(entry.name, token->text)) return entry.code;
  }
  tokens_.Unget(*token);
  return op::kAnyKind;
}

// A higher number binds tighter. AND and OR share level 1 and so group from left to right: "a or b
// and c" is read as "(a or b) and c". NOT stands below LIKE, IN and BETWEEN so that the infix form
// can wrap their result.
int RPExprParser::Precedence(std::int16_t code) {
  if (code == op::kPower) return 7;
  if (code == op::kMultiply || code == op::kDivide) return 6;
  if (code == op::kAdd || code == op::kSubtract) return 5;
  if (code == op::kLike || IsIn(code) || IsBetween(code)) return 4;
  if (code == op::kNot) return 3;
  if (IsComparison(code)) return 2;
  if (code == op::kAnd || code == op::kOr) return 1;
  Fail(ids::kInternalErrorPrecedenceDoesNotSupportOperator);
  return -1;
}

bool RPExprParser::PushOperator(std::vector<ExprPtr>& operators, std::vector<ExprPtr>& operands, ExprPtr node) {
  const int precedence = Precedence(node->opcode);
  if (precedence < 0) return false;
  // Operators of equal or higher precedence are reduced before the new one is stacked, which makes
  // equal levels group to the left: 8 - 2 - 1 becomes (8 - 2) - 1 = 5, and 2 ^ 3 ^ 2 becomes (2 ^
  // 3) ^ 2 = 64. In 1 + 2 * 3 the "+" stays stacked, as 5 is below 6.
  while (!operators.empty() && !Failed()) {
    const int top = Precedence(operators.back()->opcode);
    if (top < precedence) break;
    if (!Reduce(operators, operands)) return false;
  }
  if (Failed()) return false;
  operators.push_back(std::move(node));
  return true;
}

bool RPExprParser::Reduce(std::vector<ExprPtr>& operators, std::vector<ExprPtr>& operands) {
  if (operators.empty()) {
    Fail(ids::kInternalErrorOperatorStackUnderflow);
    return false;
  }
  ExprPtr node = std::move(operators.back());
  operators.pop_back();
  // NOT takes one operand and the others two. The third slot of LIKE and BETWEEN does not pass
  // through the operand stack; ParseExpression fills it directly.
  const std::size_t needed = node->opcode == op::kNot ? 1 : 2;
  if (operands.size() < needed) {
    Fail(ids::kInternalErrorOperandStackUnderflow);
    return false;
  }
  if (node->opcode == op::kNot) {
    node->children[0] = std::move(operands.back());
    operands.pop_back();
  } else {
    // The right operand was pushed last, so it comes off first; taking them in the other order
    // would turn a - b into b - a.
    ExprPtr right = std::move(operands.back());
    operands.pop_back();
    node->children[0] = std::move(operands.back());
    operands.pop_back();
    node->children[1] = std::move(right);
    ApplyTypeRule(*node);
  }
  operands.push_back(std::move(node));
  return !Failed();
}

// Runs when both operands are in place. It rejects kinds that do not fit the operator and rewrites
// the opcode in the node itself.
void RPExprParser::ApplyTypeRule(RPExprNode& node) {
  const ValueKind l = rpExprResultKind(node.children[0].get());
  const ValueKind r = rpExprResultKind(node.children[1].get());
  const std::int16_t code = node.opcode;
  if (IsComparison(code)) {
    if (l == r) {
      switch (l) {
        case ValueKind::Number:
          return;
        case ValueKind::Decimal:
          // Each kind has its comparisons in the same order as the number family, so a fixed
          // offset moves the code to the matching operator of that kind.
          node.opcode = static_cast<std::int16_t>(code + op::kDecimalFamilyOffset);
          return;
        case ValueKind::String: {
          node.opcode = static_cast<std::int16_t>(code + op::kStringFamilyOffset);
          if (node.opcode == op::kEqualString) {
            const int a = node.children[0]->opcode;
            const int b = node.children[1]->opcode;
            // A literal on the left changes places with the column, so 'x' = name is stored as
            // name = 'x' and the special opcode finds the column in the first slot. Since a and b
            // still hold the opcodes from before the swap, the next test has to accept both
            // orders.
            if (a == op::kLiteralString && b == op::kColumnString) std::swap(node.children[0], node.children[1]);
            if ((a == op::kColumnString && b == op::kLiteralString) ||
                (a == op::kLiteralString && b == op::kColumnString)) {
              node.opcode = op::kEqualStringColumnLiteral;
            }
          }
          return;
        }
        case ValueKind::Time:
          node.opcode = static_cast<std::int16_t>(code + op::kTimeFamilyOffset);
          return;
        case ValueKind::DateTime:
          node.opcode = static_cast<std::int16_t>(code + op::kDateTimeFamilyOffset);
          return;
        default:
          // Reached when both sides agree on a kind without comparisons of its own; two booleans,
          // for example, cannot be compared with "=".
          Fail(ids::kExpectingNUMBERExpression);
          return;
      }
    }
    // A number compared with a decimal keeps the number-family opcode. Only two decimals get the
    // decimal comparison.
    if (IsNumeric(l) && IsNumeric(r)) return;
    Fail(ids::kExpressionTypesMustMatch);
    return;
  }
  switch (code) {
    case op::kAnd:
    case op::kOr:
      if (l != ValueKind::Boolean || r != ValueKind::Boolean) Fail(ids::kExpectingTRUEFALSEExpression);
      return;
    case op::kAdd:
      // One string operand is enough to turn "+" into concatenation, so 'a' + 1 passes here.
      // Without a string the case falls through to the numeric check.
      if (l == ValueKind::String || r == ValueKind::String) {
        node.opcode = op::kConcat;
        return;
      }
      [[fallthrough]];
    case op::kSubtract:
    case op::kMultiply:
    case op::kDivide:
      if (!IsNumeric(l) || !IsNumeric(r)) {
        Fail(ids::kExpectingNUMBERExpression);
      } else if (l == ValueKind::Decimal && r == ValueKind::Decimal) {
        node.opcode = code == op::kAdd        ? op::kAddDecimal
                      : code == op::kSubtract ? op::kSubtractDecimal
                      : code == op::kMultiply ? op::kMultiplyDecimal
                                              : op::kDivideDecimal;
      }
      return;
    case op::kPower:
      if (!IsNumeric(l) || !IsNumeric(r)) Fail(ids::kExpectingNUMBERExpression);
      return;
    case op::kLike:
      if (l != ValueKind::String || r != ValueKind::String) Fail(ids::kExpectingSTRINGExpression);
      return;
    default:
      break;
  }
  if (IsIn(code) || IsBetween(code)) {
    // For BETWEEN the right operand is the lower bound, for IN it is the value list. Number and
    // decimal may be mixed only in the number and decimal forms; the string, time and date-time
    // forms need equal kinds.
    const bool mixes =
        code == op::kInNumber || code == op::kInDecimal || code == op::kBetweenNumber || code == op::kBetweenDecimal;
    if (!(l == r || (mixes && IsNumeric(l) && IsNumeric(r)))) Fail(ids::kExpressionIsNotValid8);
    return;
  }
  Fail(ids::kInternalErrorPrecedenceDoesNotSupportOperator);
}

ExprPtr RPExprParser::ParseValueList() {
  if (!tokens_.Accept(TokenKind::OpenParen)) {
    Fail(ids::kExpressionIsNotValid8);
    return nullptr;
  }
  auto list = std::make_unique<RPExprNode>(op::kValueList);
  do {
    ExprPtr item = ParseExpression();
    if (Failed()) return nullptr;
    // ParseExpression gives null without an error when it finds no operand, so "()" and a trailing
    // comma have to be rejected here.
    if (item == nullptr) {
      Fail(ids::kExpressionIsNotValid8);
      return nullptr;
    }
    const ValueKind kind = rpExprResultKind(item.get());
    // The first item fixes the kind of the list, and with it the IN opcode that ParseExpression
    // picks. Later items must agree, though numbers and decimals may stand together.
    if (list->children.empty()) {
      list->valueKind = kind;
    } else if (!KindsMatch(kind, list->valueKind)) {
      Fail(ids::kExpressionIsNotValid8);
      return nullptr;
    }
    list->children.push_back(std::move(item));
  } while (AcceptSymbol(u","));
  if (!tokens_.Accept(TokenKind::CloseParen)) {
    Fail(ids::kExpressionIsNotValid8);
    return nullptr;
  }
  return list;
}

// ---- expressions --------------------------------------------------------------------------------------------

ExprPtr RPExprParser::ParseExpression() {
  if (Failed()) return nullptr;
  // Parentheses, value lists, prefix NOT and LIKE patterns all recurse through here, so this one
  // check bounds the call depth for them.
  if (depth_ >= kMaxExprNesting) {
    Fail(kExprTooDeep);
    return nullptr;
  }
  ScopedValue<int> nesting(depth_, depth_ + 1);
  // Both stacks are local to the call. A nested expression is reduced completely before it returns
  // and reaches the outer stacks as a single operand.
  std::vector<ExprPtr> operators;
  std::vector<ExprPtr> operands;

  ExprPtr first = ParseOperand();
  if (first == nullptr) return nullptr;
  operands.push_back(std::move(first));

  while (!Failed()) {
    std::int16_t code = LookUpOperator();
    if (code == op::kAnyKind) break;
    // Infix NOT. With a comparison it disappears into the opposite operator: "a not < b" becomes
    // "a >= b".
    if (code == op::kNot) {
      const std::int16_t second = LookUpOperator();
      if (IsComparison(second)) {
        code = Negated(second);
      } else if (second == op::kLike || second == op::kInNumber || second == op::kBetweenNumber) {
        // NOT goes on the stack before the operator it negates. LIKE, IN and BETWEEN rank higher
        // and so are stacked above it and reduced first, and NOT then takes their result as its
        // operand. Arithmetic to the left, as in "a + b not in (1, 2)", is reduced by this push.
        if (!PushOperator(operators, operands, MakeNode(op::kNot, 1))) return nullptr;
        code = second;
      } else {
        Fail(ids::kExpressionIsNotValid8);
        return nullptr;
      }
    }
    if (code == op::kLike) {
      ExprPtr like = MakeNode(op::kLike, 3);
      // The plain pointer stays good after the move, because the node itself remains where it is
      // while the stack owns it. It is needed to fill the escape slot later.
      RPExprNode* node = like.get();
      if (!PushOperator(operators, operands, std::move(like))) return nullptr;
      ExprPtr pattern = ParseExpression();
      if (Failed()) return nullptr;
      // A missing pattern pushes nothing here. The stacks are then one operand short, which ends
      // in a failure when they are reduced.
      if (pattern != nullptr) operands.push_back(std::move(pattern));
      if (AcceptKeyword(u"escape")) {
        node->children[2] = ParseExpression();
        if (node->children[2] == nullptr) Fail(ids::kExpressionIsNotValid8);
      }
      continue;
    }
    if (code == op::kInNumber) {
      // The list is read before the operator is pushed, because its kind decides the opcode. It is
      // then pushed as one operand, so Reduce can treat IN like a binary operator.
      ExprPtr list = ParseValueList();
      if (list == nullptr) return nullptr;
      std::int16_t typed = 0;
      switch (list->valueKind) {
        case ValueKind::String:
          typed = op::kInString;
          break;
        case ValueKind::Number:
          typed = op::kInNumber;
          break;
        case ValueKind::Time:
          typed = op::kInTime;
          break;
        case ValueKind::DateTime:
          typed = op::kInDateTime;
          break;
        case ValueKind::Decimal:
          typed = op::kInDecimal;
          break;
        default:
          Fail(ids::kExpressionIsNotValid8);
          return nullptr;
      }
      if (!PushOperator(operators, operands, MakeNode(typed, 2))) return nullptr;
      operands.push_back(std::move(list));
      continue;
    }
    if (code == op::kBetweenNumber) {
      ExprPtr between = MakeNode(op::kBetweenNumber, 3);
      RPExprNode* node = between.get();
      if (!PushOperator(operators, operands, std::move(between))) return nullptr;
      // The bounds are read with ParseOperand because ParseExpression would take the AND between
      // them for a logical operator.
      ExprPtr lower = ParseOperand();
      if (Failed()) return nullptr;
      const ValueKind kind = rpExprResultKind(lower.get());
      if (lower != nullptr) operands.push_back(std::move(lower));
      if (!AcceptKeyword(u"and")) {
        Fail(ids::kExpressionIsNotValid8);
        return nullptr;
      }
      // The upper bound goes straight into the third slot, as Reduce fills only the first two.
      node->children[2] = ParseOperand();
      if (Failed()) return nullptr;
      if (node->children[2] == nullptr) {
        Fail(ids::kExpressionIsNotValid8);
        return nullptr;
      }
      // The kind of the lower bound decides the opcode. It has to be set before the loop goes on,
      // since the next operator may reduce this node and ApplyTypeRule then checks the kinds by
      // that opcode.
      switch (kind) {
        case ValueKind::String:
          node->opcode = op::kBetweenString;
          break;
        case ValueKind::Number:
          node->opcode = op::kBetweenNumber;
          break;
        case ValueKind::Time:
          node->opcode = op::kBetweenTime;
          break;
        case ValueKind::DateTime:
          node->opcode = op::kBetweenDateTime;
          break;
        case ValueKind::Decimal:
          node->opcode = op::kBetweenDecimal;
          break;
        default:
          Fail(ids::kExpressionIsNotValid8);
          return nullptr;
      }
      continue;
    }
    // The operator is pushed before its right operand is read, so a reduction caused by the push
    // sees only the operands to its left.
    if (!PushOperator(operators, operands, MakeNode(code, 2))) return nullptr;
    ExprPtr operand = ParseOperand();
    if (Failed()) return nullptr;
    if (operand == nullptr) {
      Fail(ids::kExpressionIsNotValid17);
      return nullptr;
    }
    operands.push_back(std::move(operand));
  }
  while (!operators.empty() && !Failed()) Reduce(operators, operands);
  if (Failed()) return nullptr;
  if (operands.size() != 1) {
    Fail(ids::kInternalErrorStackImproperlyMaintained);
    return nullptr;
  }
  return std::move(operands.back());
}

ExprPtr RPExprParser::ParseOperand() {
  if (Failed()) return nullptr;
  // The count also rises for operands in nested expressions, so the limit covers long flat texts,
  // which the depth limit does not catch.
  if (++operands_ > kMaxExprOperands) {
    Fail(kExprTooLong);
    return nullptr;
  }
  if (AcceptKeyword(u"not")) {
    ExprPtr node = MakeNode(op::kNot, 1);
    // Prefix NOT takes the whole expression that follows, not just the next operand: "not a = 1
    // and b = 2" negates the conjunction. Parentheses are needed to negate the first part alone.
    node->children[0] = ParseExpression();
    if (Failed()) return nullptr;
    if (!RequireKind(node->children[0].get(), ArgKind::Boolean)) return nullptr;
    return node;
  }
  if (AcceptSymbol(u"-")) {
    // Minus applies to the primary alone and so binds tighter than any binary operator: -2 ^ 2 is
    // (-2) ^ 2 = 4.
    ExprPtr primary = ParsePrimary();
    if (Failed()) return nullptr;
    const ValueKind kind = rpExprResultKind(primary.get());
    if (kind != ValueKind::Number && kind != ValueKind::Decimal) {
      Fail(ids::kExpectingNUMBERExpression);
      return nullptr;
    }
    ExprPtr node = MakeNode(kind == ValueKind::Decimal ? op::kNegateDecimal : op::kNegate, 1);
    node->children[0] = std::move(primary);
    return node;
  }
  return ParsePrimary();
}

ExprPtr RPExprParser::ParsePrimary() {
  if (Failed()) return nullptr;
  if (auto number = tokens_.Next(TokenKind::ColumnNumber)) return ParseColumnNumber(*number);
  if (auto word = tokens_.Next(TokenKind::Word)) return ParseWord(*word);
  if (auto text = tokens_.Next(TokenKind::QuotedString)) {
    auto node = std::make_unique<RPExprNode>(op::kLiteralString);
    node->literal = TextRef(text->text);
    return node;
  }
  // Whole and fractional numbers give the same node with a double value. They are separate token
  // kinds because offsets in brackets accept whole numbers only.
  auto number = tokens_.Next(TokenKind::WholeNumber);
  if (!number) number = tokens_.Next(TokenKind::Number);
  if (number) {
    auto node = std::make_unique<RPExprNode>(op::kLiteralNumber);
    node->number = runtime::shStrToDouble(std::u16string_view(number->text).substr(0, 511));
    return node;
  }
  if (auto decimal = tokens_.Next(TokenKind::DecimalNumber)) {
    auto node = std::make_unique<RPExprNode>(op::kLiteralDecimal);
    runtime::shDecFromText(node->decimal, std::u16string_view(decimal->text).substr(0, 511));
    return node;
  }
  // The position in this table is added to kLiteralDate to get the opcode, so the entries must
  // stay in the order of the date, time and date-time literal opcodes.
  static constexpr std::array<std::pair<TokenKind, runtime::DateTimeKind>, 3> kDateForms = {{
      {TokenKind::Date, runtime::DateTimeKind::Date},
      {TokenKind::Time, runtime::DateTimeKind::Time},
      {TokenKind::DateTime, runtime::DateTimeKind::DateTime},
  }};
  for (std::size_t i = 0; i < kDateForms.size(); ++i) {
    if (auto literal = tokens_.Next(kDateForms[i].first)) {
      auto node = std::make_unique<RPExprNode>(static_cast<std::int16_t>(op::kLiteralDate + i));
      if (runtime::shParseDateTime(node->dateTime, literal->text, kDateForms[i].second) != 0) {
        runtime::shParseDateTimeAlt(node->dateTime, literal->text, kDateForms[i].second);
      }
      return node;
    }
  }
  if (tokens_.Accept(TokenKind::OpenParen)) {
    ExprPtr inner = ParseExpression();
    if (Failed()) return nullptr;
    if (inner == nullptr) {
      Fail(ids::kExpressionIsNotValid8);
      return nullptr;
    }
    if (!tokens_.Accept(TokenKind::CloseParen)) {
      Fail(ids::kMissingClosingParenthesis);
      return nullptr;
    }
    // Parentheses leave no node of their own; the inner tree already carries the grouping.
    return inner;
  }
  return nullptr;
}

ExprPtr RPExprParser::ParseWord(const Token& word) {
  // A word followed by "(" is only tried as a function, so a column may share a function's name
  // and the call still works. Without "(" the order is column, computed field, retrieval argument,
  // and the earlier one hides a later one of the same name.
  const bool isCall = NextIs(TokenKind::OpenParen);
  if (!isCall) {
    bool isColumn = false;
    ExprPtr column = ParseNamedColumn(word, isColumn);
    // The flag tells a column that could not be finished from a word that is no column. Without it
    // a bad offset after a column name would send the word on to the other lookups.
    if (isColumn || Failed()) return column;
    if (ExprPtr compute = ParseComputeReference(word)) return compute;
    if (ExprPtr argument = ParseArgumentReference(word)) return argument;
  }
  // Also reached by words without "(", so a built-in function can be named without parentheses;
  // ParseBuiltinCall gets its code either way.
  const std::int16_t code = rpFindFunction(word.text);
  if (code != op::kAnyKind) return ParseBuiltinCall(code);
  if (isCall && context_.script != nullptr) return ParseUserCall(word);
  // An unknown word is put back and no error is set here, so the caller sees it again and chooses
  // the message.
  tokens_.Unget(word);
  return nullptr;
}

// ---- names --------------------------------------------------------------------------------------------------

ExprPtr RPExprParser::ParseColumnNumber(const Token& number) {
  const auto column = SmallWholeNumber(number.text);
  bool original = false;
  if (tokens_.Accept(TokenKind::Dot)) {
    if (!AcceptKeyword(u"original")) {
      Fail(ids::kColumnNumberIsNotValid);
      return nullptr;
    }
    original = true;
  }
  // A number above 32767 becomes -1, which the range check in FinishColumnReference rejects.
  return FinishColumnReference(column.value_or(-1), original);
}

ExprPtr RPExprParser::ParseNamedColumn(const Token& word, bool& isColumn) {
  isColumn = false;

  // name | name.original | prefix.name | prefix.name.original
  std::vector<std::u16string_view> parts;
  // A word token may contain dots, so it is split here. The views point into the token's text,
  // which outlives them.
  std::u16string_view rest = word.text;
  for (std::size_t dot; (dot = rest.find(u'.')) != std::u16string_view::npos;) {
    parts.push_back(rest.substr(0, dot));
    rest.remove_prefix(dot + 1);
  }
  parts.push_back(rest);
  std::u16string_view name;
  bool original = false;
  if (parts.size() == 1) {
    name = parts[0];
  } else if (parts.size() == 2 && runtime::shEqualsExprName(parts[1], u"original")) {
    name = parts[0];
    original = true;
  } else if (parts.size() == 2) {
    // The prefix is dropped without being looked up: "dept.name" finds the column "name".
    name = parts[1];
  } else if (parts.size() == 3 && runtime::shEqualsExprName(parts[2], u"original")) {
    name = parts[1];
    original = true;
  } else {
    return nullptr;
  }
  const std::u16string lower = runtime::shLowerExprName(name);
  int column = context_.FindColumn(lower);
  // Column names come before column objects. 0 means "not found" in both lookups, so the row
  // pseudo-column at index 0 cannot be reached by name.
  if (column == 0) column = context_.FindColumnObject(lower);
  if (column == 0) return nullptr;
  isColumn = true;
  return FinishColumnReference(column, original);
}

ExprPtr RPExprParser::FinishColumnReference(int column, bool original) {
  // Bounded by the table itself: a column behind a blob or computed column is still a column.
  if (column < 1 || static_cast<std::size_t>(column) >= context_.columns.size() ||
      !context_.columns[static_cast<std::size_t>(column)].usable) {
    Fail(ids::kColumnNumberIsNotValid);
    return nullptr;
  }
  std::int32_t offset = 0;
  // "[-" is a single token, so the sign is known before the number is read: "[-2]" gives the
  // offset -2 and "[2]" gives 2. Without a bracket the offset stays 0.
  const bool back = AcceptSymbol(u"[-");
  if (back || AcceptSymbol(u"[")) {
    auto number = tokens_.Next(TokenKind::WholeNumber);
    const auto value = number ? SmallWholeNumber(number->text) : std::nullopt;
    if (!value || !AcceptSymbol(u"]")) {
      Fail(ids::kColumnNumberIsNotValid);
      return nullptr;
    }
    offset = back ? -*value : *value;
  }
  RPExprColumn& entry = context_.columns[static_cast<std::size_t>(column)];
  const std::int16_t opcode = ColumnOpcode(entry.type);
  if (opcode == 0) {
    Fail(ids::kColumnNumberIsNotValid);
    return nullptr;
  }
  // The mark is set only after the column, the offset and the type have passed, so a rejected
  // reference does not mark the column.
  entry.referenced = true;
  auto node = std::make_unique<RPExprNode>(opcode);
  node->column = static_cast<std::int16_t>(column);
  node->original = original ? 1 : 0;
  node->rowOffset = static_cast<std::int16_t>(offset);
  return node;
}

ExprPtr RPExprParser::ParseComputeReference(const Token& word) {
  // The name ends at the first dot, so "total.x" is looked up as "total"; a word without a dot is
  // used whole.
  const std::u16string name = runtime::shLowerExprName(std::u16string_view(word.text).substr(0, word.text.find(u'.')));
  const RPAttrValue* field = context_.FindComputedField(name);
  if (field == nullptr || field->flags.Has(ExprNodeFlag::LiteralPlaceholder)) return nullptr;
  // With an expression the field has the kind of that expression; the holder's own kind counts
  // only when its constant stands.
  const RPExprNode* typed = field->expression != nullptr ? field->expression.get() : field;
  std::int16_t opcode = op::kComputeNumber;
  switch (rpExprResultKind(typed)) {
    case ValueKind::String:
      opcode = op::kComputeString;
      break;
    case ValueKind::DateTime:
      opcode = op::kComputeDateTime;
      break;
    case ValueKind::Time:
      opcode = op::kComputeTime;
      break;
    case ValueKind::Decimal:
      opcode = op::kComputeDecimal;
      break;
    // Boolean fields and those without a fixed kind join the numbers and keep kComputeNumber.
    default:
      break;
  }
  auto node = std::make_unique<RPExprNode>(opcode);
  node->text = name;
  return node;
}

ExprPtr RPExprParser::ParseArgumentReference(const Token& word) {
  const std::vector<RPRetrieveArg>* live = context_.RetrieveArgs();
  if (live == nullptr) return nullptr;
  const auto& arguments = *live;
  // The index is stored in the 16-bit rowOffset, so arguments from index 32768 on are not
  // considered.
  for (std::size_t i = 0; i < arguments.size() && i < 32768; ++i) {
    const RPRetrieveArg& argument = arguments[i];
    if (!runtime::shEqualsExprName(argument.name, word.text)) continue;
    std::int16_t opcode = op::kArgumentNumber;
    // A list argument is a string reference whatever the type of its items, so the type is
    // examined only for single values.
    if (argument.isList) {
      opcode = op::kArgumentString;
    } else {
      switch (argument.type) {
        case ArgumentType::String:
          opcode = op::kArgumentString;
          break;
        case ArgumentType::DateTime:
        case ArgumentType::Date:
          opcode = op::kArgumentDateTime;
          break;
        case ArgumentType::Time:
          opcode = op::kArgumentTime;
          break;
        case ArgumentType::Decimal:
          opcode = op::kArgumentDecimal;
          break;
        default:
          break;
      }
    }
    auto node = std::make_unique<RPExprNode>(opcode);
    // The argument is recorded by its zero-based position, not by name, so the order of the
    // argument list must still be the same when the expression is used.
    node->rowOffset = static_cast<std::int16_t>(i);
    return node;
  }
  return nullptr;
}

}  // namespace rp
