#pragma once
// The expression compiler: turns a text of the expression language into a typed tree of RPExprNode.
//
// The grammar is not the usual one. AND and OR share the lowest level (a or b and c is (a or b) and c); a prefix
// "not" takes the whole expression after it; unary minus takes only a primary and binds tighter than "^", which
// is left-associative like every binary operator (2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, -2 ^ 2 is (-2) ^ 2). The pattern of
// LIKE and the items of an IN list are whole expressions; the bounds of BETWEEN are operands. There are no true,
// false or null literals. Every operator and function node carries the opcode of its typed variant.
//
// Only the first error of a text is kept; every parsing step returns at once once an error is recorded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/expr/expr_context.h"
#include "engine/expr/expr_node.h"
#include "runtime/syntax/tokenizer.h"

namespace rp {

// How deeply sub-expressions (parentheses, arguments, "not" operands) may nest before the compile is refused.
inline constexpr int kMaxExprNesting = 100;
// The error id of a text nested more deeply than kMaxExprNesting; its text is kExprTooDeepText.
inline constexpr int kExprTooDeep = -1;
inline constexpr char16_t kExprTooDeepText[] = u"Expression is nested too deeply.";
// How many operands one compile may read; a longer text is refused with kExprTooLong, so that no tree grows deeper
// than the walkers can follow.
inline constexpr int kMaxExprOperands = 10000;
inline constexpr int kExprTooLong = -2;
inline constexpr char16_t kExprTooLongText[] = u"Expression is too long.";

// A compile error: the string-table id of its message, the message, and the offset in the compiled text at which
// the compiler stood.
struct RPExprError {
  int id = 0;
  std::u16string text;
  std::size_t position = 0;

  bool IsSet() const { return id != 0; }
};

// The value of a whole-number token when it fits into 16 bits (0 to 32767).
std::optional<std::int32_t> SmallWholeNumber(std::u16string_view digits);

// The message text of an expression error id.
std::u16string rpExprErrorText(int id);
// The error of a failed compile of `text` with the place it names: the message, then the text from the error's
// position on (cut after 40 units), or the whole text when the error stands at its end.
std::u16string rpExprFailureText(std::u16string_view text, const RPExprError& error);

class RPExprParser {
 public:
  RPExprParser(RPExprContext& context, runtime::Tokenizer& tokens) : context_(context), tokens_(tokens) {}

  // A whole expression. Null when none stands at the current position (no error is recorded for that) or when an
  // error was recorded.
  ExprPtr ParseExpression();

  bool Failed() const { return error_.IsSet(); }
  const RPExprError& Error() const { return error_; }
  // Records an error unless one is recorded already.
  void Fail(int id);

  // Set when an aggregate used the range "crosstab".
  bool CrosstabRangeUsed() const { return crosstabRangeUsed_; }

 private:
  struct Operator;

  ExprPtr ParseOperand();
  ExprPtr ParsePrimary();
  ExprPtr ParseWord(const runtime::Token& word);
  ExprPtr ParseColumnNumber(const runtime::Token& number);
  ExprPtr ParseNamedColumn(const runtime::Token& word, bool& isColumn);
  ExprPtr FinishColumnReference(int column, bool original);
  ExprPtr ParseComputeReference(const runtime::Token& word);
  ExprPtr ParseArgumentReference(const runtime::Token& word);

  // Operators.
  std::int16_t LookUpOperator();
  int Precedence(std::int16_t opcode);
  bool PushOperator(std::vector<ExprPtr>& operators, std::vector<ExprPtr>& operands, ExprPtr node);
  bool Reduce(std::vector<ExprPtr>& operators, std::vector<ExprPtr>& operands);
  void ApplyTypeRule(RPExprNode& node);
  ExprPtr ParseValueList();

  // Calls (function_calls.cpp).
  ExprPtr ParseBuiltinCall(std::int16_t code);
  ExprPtr ParseUserCall(const runtime::Token& word);
  ExprPtr ParseAggregate(std::int16_t code);
  ExprPtr ParsePercent(std::int16_t code);
  ExprPtr ParseCrosstab(std::int16_t code);
  ExprPtr ParseCase();
  std::int16_t ParseRange();
  std::unique_ptr<RPDistinctList> ParseDistinct(bool& failed);
  enum class ArgKind { String, Number, Numeric, Boolean, Time, TimeOrDateTime, DateTime, Any };
  ExprPtr ParseArgument(ArgKind kind, bool afterComma);
  bool RequireKind(const RPExprNode* node, ArgKind kind);

  // Tokens.
  bool AcceptKeyword(std::u16string_view keyword);  // a word
  bool AcceptSymbol(std::u16string_view symbol);    // a punctuation token
  bool NextIs(runtime::TokenKind kind);             // looks ahead without consuming
  bool CloseCall();                                 // ")" or error 13

  RPExprContext& context_;
  runtime::Tokenizer& tokens_;
  RPExprError error_;
  int depth_ = 0;
  int operands_ = 0;
  bool crosstabRangeUsed_ = false;
};

}  // namespace rp
