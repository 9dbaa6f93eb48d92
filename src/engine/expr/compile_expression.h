#pragma once
// Compiling expression texts into value holders (RPAttrValue): single expressions of a requested kind, texts of
// the form "constant<TAB>expression", comma-separated expression lists and sort lists.

#include <cstdint>
#include <string>

#include "engine/data/table_record.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/expr_node.h"
#include "engine/expr/expr_parser.h"

namespace rp {

struct RPInstance;

// Compiles the context's current text for a request: a holder opcode (34 to 43, 299), 175 for a holder of the
// expression's own kind, or 182 for an expression list. With `typed`, the text is a constant of the requested kind,
// optionally followed by a TAB and the expression; without it the whole text is the expression.
// Answers the holder, or null: with the first compile error in `error` (its text at most 255 units), or with no
// error when there was no text or it was empty. Sets the context's result type and width.
AttrRef rpCompileExpression(RPExprContext& context, std::int16_t request, bool typed, RPExprError* error = nullptr);

// A sort text compiled into keys: expressions, each optionally followed by a direction word, separated by commas.
struct RPSortListResult {
  RPSortList keys;       // the keys before the first element that could not be used
  bool complete = true;  // false when an element did not compile or is of a kind that cannot be sorted on
  RPExprError error;     // why, when it did not compile
};
// Compiles the context's current text as a sort list. A caller that sets a sort refuses an incomplete result and
// keeps its old keys; a stored definition keeps the keys before the unusable element.
RPSortListResult rpCompileSortList(RPExprContext& context);

// The maximum display width of a tree's result, in characters, at most 32000.
std::int32_t rpExprResultWidth(const RPExprContext& context, const RPExprNode* tree);

// Whether a compile error of the instance is shown to the user: never on a quiet instance; otherwise when forced,
// or when the instance is neither a drop-down child nor the child of a nested report.
bool rpShowsCompileErrors(const RPInstance& instance, bool force);

// Compiles a text for the instance, building its context when it has none (typed for requests 36 and 38), and
// reports the error to the user as rpShowsCompileErrors allows. Answers the holder, or null.
AttrRef rpCompileExprReport(RPInstance& instance, std::u16string_view text, std::int16_t request, bool force,
                            RPExprError* error = nullptr);

}  // namespace rp
