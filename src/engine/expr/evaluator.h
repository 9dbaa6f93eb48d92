#pragma once
// The five evaluators of compiled expressions, chosen by the kind of value the caller wants. Each switches on the
// node's opcode, evaluates the children it needs with the evaluator of the child's kind, and answers a value of
// its own kind. A null node, and an opcode the evaluator does not handle, give null (false); null operands make
// the result null unless a function says otherwise. Nothing is cached between calls.

#include <cstdint>

#include "engine/core/text_ref.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/expr_node.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {

double rpEvalNumber(const RPExprNode* node, const RPEvalContext& context);
TextRef rpEvalString(const RPExprNode* node, const RPEvalContext& context);
runtime::DateTime rpEvalDateTime(const RPExprNode* node, const RPEvalContext& context);
// 1 true, 0 false; a script function may answer any other value, which is passed on.
std::int16_t rpEvalBool(const RPExprNode* node, const RPEvalContext& context);
// Any number-kind node is evaluated as a number and converted with shDecFromDouble.
runtime::Decimal rpEvalDecimal(const RPExprNode* node, const RPEvalContext& context);

// Per-kind parts that the evaluators share.
double rpEvalTextFunctionNumber(const RPExprNode& node, const RPEvalContext& context);  // POS ... PROFILEINT
bool rpEvalHandlesTextFunctionNumber(int opcode);
// Any kind to text with the instance's default display formats ("[GENERAL]", "[SHORTDATE] [TIME]", "[SHORTDATE]",
// "[TIME]"); null for null values and for kinds without text.
TextRef rpEvalAnyToText(const RPExprNode* node, const RPEvalContext& context);
// STRING(value [, format]) for opcodes 139, 140, 141, 180, 332.
TextRef rpEvalStringOf(const RPExprNode& node, const RPEvalContext& context);
// The text of a retrieval argument (240): a string, or a list's elements separated by blanks.
TextRef rpEvalRetrieveArgString(const RPExprNode& node, const RPEvalContext& context);
// LIKE (248) and MATCH (146).
std::int16_t rpEvalLike(const RPExprNode& node, const RPEvalContext& context);
std::int16_t rpEvalMatch(const RPExprNode& node, const RPEvalContext& context);

// IF and CASE: the chosen branch, or null when CASE has none. rpCaseMatchIndex answers the 0-based index of the
// first matching pair, or kNoCaseMatch.
inline constexpr int kNoCaseMatch = 0xFFFF;
int rpCaseMatchIndex(const RPExprNode& node, const RPEvalContext& context);
const RPExprNode* rpEvalChosenBranch(const RPExprNode& node, const RPEvalContext& context);

// Script function calls (183 to 187, 337); null (false) without a script context or when the call fails.
TextRef rpEvalScriptCallString(const RPExprNode& node, const RPEvalContext& context);
runtime::DateTime rpEvalScriptCallDateTime(const RPExprNode& node, const RPEvalContext& context);
std::int16_t rpEvalScriptCallBool(const RPExprNode& node, const RPEvalContext& context);
double rpEvalScriptCallNumber(const RPExprNode& node, const RPEvalContext& context);
runtime::Decimal rpEvalScriptCallDecimal(const RPExprNode& node, const RPEvalContext& context);

// The crosstab row functions (191 to 194, 198, 228 to 231, 235, 311 to 314, 327 to 330): an aggregate across the
// columns of the context row that carry the node's crosstab value number (and header text, long forms), as the
// presentation of the instance whose rows the table shows answers. Null for a row outside the rows.
bool rpIsCrosstabRowFunction(int opcode);
double rpEvalCrosstabNumber(const RPExprNode& node, const RPEvalContext& context);
// The DEC forms; null for any other opcode.
runtime::Decimal rpEvalCrosstabDecimal(const RPExprNode& node, const RPEvalContext& context);

// Text to number as the attribute text nodes read it: regional separators made canonical, the leading number
// read, 0 when there is none. The work text is sized from the text.
double rpReadLeadingNumber(std::u16string_view text);

}  // namespace rp
