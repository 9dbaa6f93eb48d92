// IF and CASE: the choice of one branch, the same for every kind. Only the chosen branch is evaluated, by the
// evaluator of the caller's kind. CASE compares its selector in binary text order.

#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "runtime/text/text_order.h"
#include "runtime/value/value_comparators.h"

namespace rp {

namespace {

using runtime::DateTime;

// A selector value of the CASE's kind, and cmp(x, v) against an item evaluated with the same evaluator.
class Selector {
 public:
  // Evaluates the selector once and keeps it in the member of its kind, so a CASE with many items
  // does not evaluate it again for each. A kind without a case here leaves the selector absent,
  // and the CASE then matches nothing.
  Selector(ValueKind kind, const RPExprNode* node, const RPEvalContext& context) : kind_(kind), context_(context) {
    switch (kind) {
      case ValueKind::String:
        text_ = rpEvalString(node, context);
        present_ = !text_.IsNull();
        break;
      case ValueKind::Number:
        number_ = rpEvalNumber(node, context);
        present_ = number_ != kNullNumber;
        break;
      case ValueKind::Time:
        dateTime_ = rpEvalDateTime(node, context);
        present_ = dateTime_.HasTime();
        break;
      case ValueKind::DateTime:
        dateTime_ = rpEvalDateTime(node, context);
        present_ = dateTime_.HasDate();
        break;
      case ValueKind::Decimal:
        decimal_ = rpEvalDecimal(node, context);
        present_ = !decimal_.IsNull();
        break;
      default:
        break;
    }
  }

  // Has to be asked before Compare, which does not check for a null selector itself.
  bool Present() const { return present_; }

  // The order of the selector against the item; nothing when the item is null.
  std::optional<int> Compare(const RPExprNode* item) const {
    switch (kind_) {
      case ValueKind::String: {
        const TextRef v = rpEvalString(item, context_);
        if (v.IsNull()) return std::nullopt;
        // The full texts are compared, so trailing blanks make a difference, unlike with the "="
        // operator.
        return runtime::CompareBinary(text_.View(), v.View());
      }
      case ValueKind::Number: {
        const double v = rpEvalNumber(item, context_);
        if (v == kNullNumber) return std::nullopt;
        return number_ < v ? -1 : number_ > v ? 1 : 0;
      }
      case ValueKind::Time: {
        const DateTime v = rpEvalDateTime(item, context_);
        if (!v.HasTime()) return std::nullopt;
        return runtime::rpCompareTime(dateTime_, v).order;
      }
      case ValueKind::DateTime: {
        const DateTime v = rpEvalDateTime(item, context_);
        if (!v.HasDate()) return std::nullopt;
        return runtime::rpCompareDateTime(dateTime_, v).order;
      }
      // Serves decimals. Other kinds do not get here, because their selector is never present and
      // rpCaseMatchIndex returns first.
      default: {
        const runtime::Decimal v = rpEvalDecimal(item, context_);
        if (v.IsNull()) return std::nullopt;
        return runtime::shDecCompare(decimal_, v);
      }
    }
  }

 private:
  ValueKind kind_;
  // Held by reference, so a Selector must not outlive the context it was built with.
  const RPEvalContext& context_;
  bool present_ = false;
  TextRef text_;
  double number_ = kNullNumber;
  DateTime dateTime_;
  runtime::Decimal decimal_ = runtime::Decimal::Null();
};

// Tests one item of a CASE list: a range, a relation or a plain value. For a selector of 5 and the
// range 1 to 10, the order against 1 is 1 and against 10 is -1, so the item matches; both ends
// belong to the range.
bool ItemMatches(const Selector& x, const RPExprNode& item) {
  switch (item.opcode) {
    case op::kCaseRange: {
      const auto lower = x.Compare(rpEvalChild(item, 0));
      // A null or too high lower bound ends the test before the upper bound is evaluated.
      if (!lower || *lower < 0) return false;
      const auto upper = x.Compare(rpEvalChild(item, 1));
      return upper && *upper <= 0;
    }
    case op::kCaseIsEqual:
    case op::kCaseIsGreaterEqual:
    case op::kCaseIsGreater:
    case op::kCaseIsLessEqual:
    case op::kCaseIsLess:
    case op::kCaseIsNotEqual: {
      const auto order = x.Compare(rpEvalChild(item, 0));
      // A null operand matches under no relation, not even "not equal".
      if (!order) return false;
      switch (item.opcode) {
        case op::kCaseIsEqual:
          return *order == 0;
        case op::kCaseIsGreaterEqual:
          return *order >= 0;
        case op::kCaseIsGreater:
          return *order > 0;
        case op::kCaseIsLessEqual:
          return *order <= 0;
        case op::kCaseIsLess:
          return *order < 0;
        default:
          return *order != 0;
      }
    }
    default: {
      // A plain item has no wrapper node; the item itself is the value to compare with.
      const auto order = x.Compare(&item);
      return order && *order == 0;
    }
  }
}

}  // namespace

// Finds the first branch whose list matches. The children are the selector, the else branch, then
// pairs of list and result. Six children make (6 - 2) / 2 = 2 pairs, with the second list at child
// 4 and its result at child 5. Lists are searched in order, so when two match, the earlier wins.
int rpCaseMatchIndex(const RPExprNode& node, const RPEvalContext& context) {
  const Selector x(node.valueKind, rpEvalChild(node, 0), context);
  if (!x.Present()) return kNoCaseMatch;
  // The size is unsigned, so subtracting 2 from a smaller one would wrap to a huge count; hence
  // the test first.
  const std::size_t pairs = node.children.size() < 2 ? 0 : (node.children.size() - 2) / 2;
  for (std::size_t pair = 0; pair < pairs; ++pair) {
    const RPExprNode* list = rpEvalChild(node, 2 + 2 * pair);
    if (list == nullptr) continue;
    for (const auto& item : list->children)
      if (item != nullptr && ItemMatches(x, *item)) return static_cast<int>(pair);
  }
  return kNoCaseMatch;
}

// Answers the branch's node without evaluating it, so the caller can use the evaluator of its own
// kind. The node may be null when the branch is absent.
const RPExprNode* rpEvalChosenBranch(const RPExprNode& node, const RPEvalContext& context) {
  switch (node.opcode) {
    case op::kCaseNumber:
    case op::kCaseString:
    case op::kCaseDateTime:
    case op::kCaseTime:
    case op::kCaseDecimal: {
      const int index = rpCaseMatchIndex(node, context);
      // A null selector also ends up here and takes the else branch.
      if (index == kNoCaseMatch) return rpEvalChild(node, 1);
      return rpEvalChild(node, 3 + 2 * static_cast<std::size_t>(index));
    }
    default:  // IF: condition, then, else
      // Any value other than 0 selects the first branch, -1 included. A comparison with a null
      // operand is 0 and leads to the else branch.
      return rpEvalBool(rpEvalChild(node, 0), context) != 0 ? rpEvalChild(node, 1) : rpEvalChild(node, 2);
  }
}

}  // namespace rp
