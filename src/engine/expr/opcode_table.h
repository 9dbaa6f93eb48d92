#pragma once
// What each opcode means to the tree operations: its node layout, its result kind and its stored node size.

#include <cstdint>

#include "engine/expr/expr_node.h"
#include "engine/expr/opcode.h"

namespace rp {

// The node layouts of the compiled form. Which RPExprNode fields each uses is told in expr_node.h.
enum class ExprLayout : std::uint8_t {
  Reserved,  // an opcode the compiler never produces
  NoOperand,
  RowField,
  ColumnReference,
  OneChild,
  AggregateReference,
  CrosstabShort,
  TwoChildren,
  NumberLiteral,
  ComputeReference,
  ThreeChildren,
  Aggregate,
  DateTimeLiteral,
  CrosstabLong,
  FourChildren,
  DecimalLiteral,
  RankedAggregate,
  ValueList,
  Call,  // expression lists and user-function calls
  Case,
  Holder,
  SortKey,
};

// The layout of an opcode; Reserved outside 0 to 339.
ExprLayout rpExprLayout(int opcode);

// The result kind of a node: fixed by its opcode, or for the expression list the kind of its first element (None
// when empty), for the value list the kind stored in it, for CASE ranges and "is" items the kind of their first
// child. None for a null node and for opcodes outside 0 to 339.
ValueKind rpExprResultKind(const RPExprNode* node);
// The result kind fixed by an opcode alone (None for the opcodes whose kind depends on the node).
ValueKind rpOpcodeResultKind(int opcode);

// The stored size in bytes of the node's layout: value lists (count + 2) * 4, expression lists and calls
// (count + 3) * 4, CASE (pairs + 2) * 8, holders by their kind; 52 (the largest size) for every other opcode and
// for opcodes outside 0 to 339. A null node has size 0.
int rpExprNodeSize(const RPExprNode* node);
inline constexpr int kLargestNodeSize = 52;

// Aggregate nodes (plain and ranked), which binding moves into an aggregate list.
bool rpIsAggregateOpcode(int opcode);
// Aggregates and aggregate references alike: what makes `rpExprHasAggregate` answer yes.
bool rpIsAggregateOrReference(int opcode);
bool rpIsCumulativeSum(int opcode);  // 59, 303
bool rpIsCrosstabFunction(int opcode);
bool rpIsUserFunctionCall(int opcode);
bool rpIsComputeReference(int opcode);
bool rpIsColumnReference(int opcode);  // 24 to 28, 285

// The number of CASE pairs of a CASE node.
inline int CasePairCount(const RPExprNode& node) {
  return static_cast<int>((node.children.size() - 2) / 2);
}

}  // namespace rp
