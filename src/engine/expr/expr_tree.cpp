/*
 * Copies, compares and walks expression trees. Copying and comparing recurse through rpExprCopy
 * and rpExprEqual, with helpers for the parts of plain nodes and for those of value holders, which
 * carry an expression and constants besides their children. The aggregate test, the collectors and
 * the row offset writer are small visitors run over the one Walk template, so a change to its
 * order or reach changes them all. Nothing is kept between calls. A field added to a node has to
 * be added to the copy helpers and, where it tells nodes apart, to the comparison.
 */
#include "engine/expr/expr_tree.h"

#include <cmath>
#include <type_traits>

#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {
namespace {

const RPAttrValue* AsHolder(const RPExprNode& node) {
  return node.IsHolder() ? static_cast<const RPAttrValue*>(&node) : nullptr;
}

bool CanCopy(int opcode) {
  switch (rpExprLayout(opcode)) {
    case ExprLayout::Reserved:
    case ExprLayout::AggregateReference:
    case ExprLayout::SortKey:
      return false;
    default:
      return true;
  }
}

}  // namespace

// Leaves the target's opcode, flags, texts and children as they are. CopyFields adds the rest
// except the opcode, which is fixed when the copy is constructed.
void rpExprCopyValues(RPExprNode& to, const RPExprNode& from) {
  to.column = from.column;
  to.original = from.original;
  to.rowOffset = from.rowOffset;
  to.rangeCode = from.rangeCode;
  to.aggregateIndex = from.aggregateIndex;
  to.valueKind = from.valueKind;
  to.number = from.number;
  to.dateTime = from.dateTime;
  to.decimal = from.decimal;
}

namespace {

void CopyFields(RPExprNode& to, const RPExprNode& from, const RPTextTranslator& translate) {
  to.flags = from.flags;
  rpExprCopyValues(to, from);
  to.text = from.text;
  to.literal = from.literal;
  // A null literal stays null and does not reach the translator. The translator itself is tested
  // because calling an empty std::function throws.
  if (from.opcode == op::kLiteralString && translate && !from.literal.IsNull()) {
    to.literal = TextRef(translate(from.literal.View()));
  }
  // The list keeps its length and order: a child that cannot be copied leaves a null entry, so
  // when the first of two arguments is refused, the other is still the second.
  to.children.reserve(from.children.size());
  for (const ExprPtr& child : from.children) to.children.push_back(rpExprCopy(child.get(), translate));
  // A missing list stays missing, since DistinctEqual tells it from a list without keys.
  if (from.distinct != nullptr) {
    to.distinct = std::make_unique<RPDistinctList>();
    for (const ExprPtr& key : from.distinct->keys) to.distinct->keys.push_back(rpExprCopy(key.get(), translate));
  }
}

// Takes the last values along with the constants, so the copy starts from the state the source had
// reached. The expression is copied deeply and belongs to the new holder alone.
void CopyHolderFields(RPAttrValue& to, const RPAttrValue& from, const RPTextTranslator& translate) {
  CopyFields(to, from, translate);
  to.source = from.source;
  to.expression = rpExprCopy(from.expression.get(), translate);
  to.evaluate = from.evaluate;
  // The new holder starts out unshared, whatever the source's flag says.
  to.shared = false;
  to.unitKind = from.unitKind;
  to.shareKey = from.shareKey;
  to.constantLong = from.constantLong;
  to.lastLong = from.lastLong;
  to.constantNumber = from.constantNumber;
  to.lastNumber = from.lastNumber;
  to.constantText = from.constantText;
  to.lastText = from.lastText;
  // Constant and last text are both translated, which keeps them in step. The name holder and the
  // second string holder keep their texts untranslated.
  if (from.opcode == op::kHolderString && translate) {
    if (!from.constantText.IsNull()) to.constantText = TextRef(translate(from.constantText.View()));
    if (!from.lastText.IsNull()) to.lastText = TextRef(translate(from.lastText.View()));
  }
  to.constantDateTime = from.constantDateTime;
  to.lastDateTime = from.lastDateTime;
  to.constantDecimal = from.constantDecimal;
  to.lastDecimal = from.lastDecimal;
}

bool SameDateTime(const runtime::DateTime& a, const runtime::DateTime& b) {
  return runtime::shDaysBetween(a, b) == 0 && runtime::shSecondsBetween(a, b) == 0;
}

// Order counts: a + b and b + a are different trees. The sizes are compared first because the loop
// indexes both lists by the length of the first.
bool ChildrenEqual(const RPExprNode& a, const RPExprNode& b) {
  if (a.children.size() != b.children.size()) return false;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!rpExprEqual(a.children[i].get(), b.children[i].get())) return false;
  }
  return true;
}

// Two missing lists are equal; a missing list and an empty one are not.
bool DistinctEqual(const RPDistinctList* a, const RPDistinctList* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->keys.size() != b->keys.size()) return false;
  for (std::size_t i = 0; i < a->keys.size(); ++i) {
    if (!rpExprEqual(a->keys[i].get(), b->keys[i].get())) return false;
    // Equal structure is not enough for a key: the result kinds have to agree as well.
    if (rpExprResultKind(a->keys[i].get()) != rpExprResultKind(b->keys[i].get())) return false;
  }
  return true;
}

// Relies on rpExprEqual having matched the opcodes, so that a's opcode selects the constant to
// compare for both. The last values play no part: two number holders with the constant 5 are equal
// even if one last held 7. Opcodes without a case here are settled by source and expression alone.
bool HoldersEqual(const RPAttrValue& a, const RPAttrValue& b) {
  if (a.source != b.source || !rpExprEqual(a.expression.get(), b.expression.get())) return false;
  switch (a.opcode) {
    case op::kHolderBoolean:
      return a.constantLong == b.constantLong;
    case op::kHolderNumber:
      return a.constantNumber == b.constantNumber;
    case op::kHolderWhole:
      return a.constantLong == b.constantLong && a.unitKind == b.unitKind;
    case op::kHolderString:
    case op::kHolderName:
      return a.constantText == b.constantText;
    case op::kHolderString2:
      return a.constantText == b.constantText && a.shareKey == b.shareKey;
    case op::kHolderDate:
    case op::kHolderTime:
    case op::kHolderDateTime:
      return SameDateTime(a.constantDateTime, b.constantDateTime);
    case op::kHolderDecimal:
      return runtime::shDecCompare(a.constantDecimal, b.constantDecimal) == 0;
    case op::kHolderUntyped:
      return false;
    default:
      return true;
  }
}

// One body serves const and mutable trees. The node is visited before its opcode and children are
// read, so what a mutable visitor changes in it steers the rest of the descent. A visitor must not
// add or remove children of a node further up, because the loop there is still iterating over
// them. Null entries, such as rpExprCopy can leave, are skipped.
template <class Node, class Visit>
void Walk(Node* node, const Visit& visit) {
  if (node == nullptr) return;
  visit(*node);
  if (node->IsHolder()) {
    // The visitor has seen the name holder itself by now; its expression and its children are both
    // left out.
    if (node->opcode == op::kHolderName) return;
    auto* holder = static_cast<std::conditional_t<std::is_const_v<Node>, const RPAttrValue, RPAttrValue>*>(node);
    Walk(holder->expression.get(), visit);
  }
  for (auto& child : node->children) Walk(static_cast<Node*>(child.get()), visit);
}

}  // namespace

ExprPtr rpExprCopy(const RPExprNode* tree, const RPTextTranslator& translate) {
  if (tree == nullptr || !CanCopy(tree->opcode)) return nullptr;
  // A holder has to be rebuilt as an RPAttrValue, because AsHolder and Walk downcast any node that
  // reports itself as a holder.
  if (const RPAttrValue* holder = AsHolder(*tree)) {
    auto copy = std::make_unique<RPAttrValue>(holder->opcode);
    CopyHolderFields(*copy, *holder, translate);
    return copy;
  }
  auto copy = std::make_unique<RPExprNode>(tree->opcode);
  CopyFields(*copy, *tree, translate);
  return copy;
}

// Does not ask CanCopy about the holder's own opcode, so the result is never null. The expression
// and children below it still go through rpExprCopy and can come out null.
AttrRef rpExprCopyHolder(const RPAttrValue& holder, const RPTextTranslator& translate) {
  auto copy = std::make_shared<RPAttrValue>(holder.opcode);
  CopyHolderFields(*copy, holder, translate);
  return copy;
}

// Two nulls are equal, a null and a node are not. Once the opcodes match, the layout of a holds
// for b too, which is what makes the field choices and casts below valid. Flags are not compared.
bool rpExprEqual(const RPExprNode* a, const RPExprNode* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->opcode != b->opcode) return false;
  // These are refused before the layout is looked at, so such a node is unequal even to itself,
  // and so is any tree in which the comparison reaches one.
  switch (a->opcode) {
    case op::kPercent:
    case op::kAnyKind:
    case op::kHolderUntyped:
    case op::kReserved304:
    case op::kReserved305:
    case op::kReserved322:
      return false;
    default:
      break;
  }
  switch (rpExprLayout(a->opcode)) {
    case ExprLayout::Reserved:
      return false;
    case ExprLayout::NoOperand:
      return true;
    case ExprLayout::RowField:
      return a->rowOffset == b->rowOffset;
    case ExprLayout::ColumnReference:
      return a->column == b->column && a->original == b->original && a->rowOffset == b->rowOffset;
    case ExprLayout::AggregateReference:
      return a->rangeCode == b->rangeCode && a->aggregateIndex == b->aggregateIndex;
    case ExprLayout::CrosstabShort:
      return a->column == b->column && a->rowOffset == b->rowOffset;
    case ExprLayout::CrosstabLong:
      return a->column == b->column && a->original == b->original && a->rowOffset == b->rowOffset && a->text == b->text;
    case ExprLayout::NumberLiteral:
      return a->number == b->number;
    case ExprLayout::DecimalLiteral:
      return runtime::shDecCompare(a->decimal, b->decimal) == 0;
    case ExprLayout::DateTimeLiteral:
      return SameDateTime(a->dateTime, b->dateTime);
    case ExprLayout::ComputeReference:
      return a->text == b->text && a->column == b->column;
    case ExprLayout::Aggregate:
    case ExprLayout::RankedAggregate:
      return a->rangeCode == b->rangeCode && ChildrenEqual(*a, *b) &&
             DistinctEqual(a->distinct.get(), b->distinct.get());
    case ExprLayout::ValueList:
    case ExprLayout::Case:
      return a->valueKind == b->valueKind && ChildrenEqual(*a, *b);
    case ExprLayout::Call:
      return a->text == b->text && ChildrenEqual(*a, *b);
    case ExprLayout::Holder:
    case ExprLayout::SortKey:
      return HoldersEqual(static_cast<const RPAttrValue&>(*a), static_cast<const RPAttrValue&>(*b));
    case ExprLayout::OneChild:
      // A string literal shares this layout but has its value in the literal field; comparing
      // children alone would miss a difference in the text.
      if (a->opcode == op::kLiteralString) return a->literal == b->literal;
      return ChildrenEqual(*a, *b);
    case ExprLayout::TwoChildren:
    case ExprLayout::ThreeChildren:
    case ExprLayout::FourChildren:
      return ChildrenEqual(*a, *b);
  }
  return false;
}

void rpExprVisit(const RPExprNode* tree, const std::function<void(const RPExprNode&)>& visit) {
  Walk(tree, visit);
}

void rpExprVisitMutable(RPExprNode* tree, const std::function<void(RPExprNode&)>& visit) {
  Walk(tree, visit);
}

// The walk does not stop at the first hit; once found is set, only the opcode test is skipped.
bool rpExprHasAggregate(const RPExprNode* tree) {
  bool found = false;
  rpExprVisit(tree, [&](const RPExprNode& node) { found = found || rpIsAggregateOrReference(node.opcode); });
  return found;
}

// The pointers lead into the tree and are good only while those nodes live. Nothing is merged: a
// column referred to twice is appended twice.
void rpExprCollectColumnRefs(std::vector<const RPExprNode*>& collected, const RPExprNode* tree) {
  rpExprVisit(tree, [&](const RPExprNode& node) {
    if (rpIsColumnReference(node.opcode)) collected.push_back(&node);
  });
}

// Selects compute references; the crosstab functions have their own collector below.
void rpExprCollectCrosstabRefs(std::vector<const RPExprNode*>& collected, const RPExprNode* tree) {
  rpExprVisit(tree, [&](const RPExprNode& node) {
    if (rpIsComputeReference(node.opcode)) collected.push_back(&node);
  });
}

void rpExprCollectCrosstabFunctions(std::vector<const RPExprNode*>& collected, const RPExprNode* tree) {
  rpExprVisit(tree, [&](const RPExprNode& node) {
    if (rpIsCrosstabFunction(node.opcode)) collected.push_back(&node);
  });
}

// A function called twice is listed twice: f(g(1)) + g(2) appends f.fun, g.fun, g.fun.
void rpExprListUserFunctions(std::vector<std::u16string>& names, const RPExprNode* tree) {
  rpExprVisit(tree, [&](const RPExprNode& node) {
    if (rpIsUserFunctionCall(node.opcode)) names.push_back(node.text + u".fun");
  });
}

// The offset replaces the old one and is not added to it: writing 1 over 2 leaves 1. References in
// an aggregate's argument are reached too, but not those in its distinct keys, which Walk does not
// enter.
void rpExprSetRowOffset(RPExprNode* tree, std::int16_t offset) {
  rpExprVisitMutable(tree, [&](RPExprNode& node) {
    const ExprLayout layout = rpExprLayout(node.opcode);
    if (rpIsColumnReference(node.opcode) || node.opcode == op::kGetRow || layout == ExprLayout::CrosstabShort ||
        layout == ExprLayout::CrosstabLong) {
      node.rowOffset = offset;
    }
  });
}

}  // namespace rp
