#pragma once
// Operations over whole expression trees: copy, structural equality, the walkers, and setting row offsets.
//
// Every walk visits the children as the node layouts hold them (operands and arguments, the argument of an
// aggregate but not its distinct list, the items of lists and calls, the parts of CASE); a value holder leads to
// its expression, except the name holder (43), which walkers do not enter. Freeing is ownership: an ExprPtr frees
// its tree, an AttrRef its holder once the last attribute holding it lets go.

#include <functional>
#include <string>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

// Turns a string literal's text into the text a copy holds (the crosstab presentation translates them).
using RPTextTranslator = std::function<std::u16string(std::u16string_view)>;

// A deep copy. Opcodes that cannot be copied (the reserved ones, aggregate references, column sort keys) give null
// for their subtree, so a tree is copied before its aggregates are bound. With a translator, the texts of string
// literals and of string holders (37) pass through it.
ExprPtr rpExprCopy(const RPExprNode* tree, const RPTextTranslator& translate = {});
// Copies what a node refers to and the constant it holds: column, original, row offset, range code, aggregate
// index, value kind, number, date-time and decimal.
void rpExprCopyValues(RPExprNode& to, const RPExprNode& from);
AttrRef rpExprCopyHolder(const RPAttrValue& holder, const RPTextTranslator& translate = {});

// Structural equality, as aggregate sharing uses it: equal opcodes and equal parts by layout. Crosstab long forms
// compare their header text too. Number literals holding NaN are never equal; opcodes 52, 175, 247, 304, 305, 322
// and the other reserved ones never are.
bool rpExprEqual(const RPExprNode* a, const RPExprNode* b);

// Whether the tree holds an aggregate or an aggregate reference.
bool rpExprHasAggregate(const RPExprNode* tree);

// Visits every node of the tree, parents before children, in argument order.
void rpExprVisit(const RPExprNode* tree, const std::function<void(const RPExprNode&)>& visit);
void rpExprVisitMutable(RPExprNode* tree, const std::function<void(RPExprNode&)>& visit);

// The collectors append the tree's own nodes.
void rpExprCollectColumnRefs(std::vector<const RPExprNode*>& collected, const RPExprNode* tree);
void rpExprCollectCrosstabRefs(std::vector<const RPExprNode*>& collected, const RPExprNode* tree);  // computes
void rpExprCollectCrosstabFunctions(std::vector<const RPExprNode*>& collected, const RPExprNode* tree);
// Appends "name.fun" for every user-function call, a call before the calls in its arguments.
void rpExprListUserFunctions(std::vector<std::u16string>& names, const RPExprNode* tree);

// Writes `offset` into the row offset of every row-dependent leaf: column references, GETROW and the crosstab
// forms.
void rpExprSetRowOffset(RPExprNode* tree, std::int16_t offset);

}  // namespace rp
