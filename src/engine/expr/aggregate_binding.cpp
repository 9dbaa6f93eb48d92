/*
 * Moves the aggregates of an expression tree into lists, one list for each range (table, page,
 * object, group level), and puts a reference node where each one stood. The tree is walked depth
 * first, and a reference finds its aggregate again by range code and list position, the pair that
 * RPAggregateCache::Cell looks up. Entries are appended or shared here, not removed or reordered;
 * doing either would leave references bound earlier pointing at the wrong aggregate.
 */
#include "engine/core/instance.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"

namespace rp {
namespace {

// Cumulative sums get reference opcodes of their own because the cache picks their cell by row;
// every other aggregate has one value for all the rows it covers.
std::int16_t ReferenceOpcode(int aggregate) {
  switch (aggregate) {
    case op::kCumSum:
      return op::kCumSumRef;
    case op::kCumSumDecimal:
      return op::kCumSumDecimalRef;
    case op::kSumDecimal:
    case op::kAvgDecimal:
    case op::kVarDecimal:
    case op::kVarPDecimal:
    case op::kModeDecimal:
    case op::kMedianDecimal:
    case op::kMaxDecimal:
    case op::kMinDecimal:
    case op::kLargeDecimal:
    case op::kLastDecimal:
    case op::kSmallDecimal:
    case op::kCountDecimal:
    case op::kFirstDecimal:
      return op::kAggregateRefDecimal;
    default:
      return op::kAggregateRef;
  }
}

bool IsRanked(int opcode) {
  return rpExprLayout(opcode) == ExprLayout::RankedAggregate;
}

void MarkForReevaluation(RPExprNode& node) {
  node.flags.Set(ExprNodeFlag::EvaluateOnceMore);
  node.flags.Clear(ExprNodeFlag::AggregateEvaluated);
}

// Children are bound first, so an aggregate nested in another is already a reference when the
// outer one is compared or stored. On failure the subtrees handled before stay bound.
bool Bind(const RPAggregateTargets& targets, ExprPtr& slot) {
  if (slot == nullptr) return true;
  RPExprNode& node = *slot;
  for (ExprPtr& child : node.children) {
    if (!Bind(targets, child)) return false;
  }
  if (node.IsHolder() && node.opcode != op::kHolderName) {
    if (!Bind(targets, static_cast<RPAttrValue&>(node).expression)) return false;
  }
  if (!rpIsAggregateOpcode(node.opcode)) return true;

  const std::int16_t range = node.rangeCode;
  std::unique_ptr<RPAggregateList>* list = nullptr;
  bool share = !IsRanked(node.opcode);
  if (range == -1) {
    list = targets.table;
  } else if (range == -2) {
    list = targets.page;
  } else if (range == -3) {
    list = targets.object;
    share = false;
  } else if (range >= 0 && targets.groups != nullptr && static_cast<std::size_t>(range) < targets.groupLevels) {
    // The levels are added before the address is taken, since growing a vector moves its elements.
    if (targets.groups->size() < targets.groupLevels) targets.groups->resize(targets.groupLevels);
    list = &(*targets.groups)[static_cast<std::size_t>(range)];
  }
  if (list == nullptr) return false;

  // Opcode and range are read before registering, because a shared duplicate is destroyed there
  // and `node` with it.
  auto reference = std::make_unique<RPExprNode>(ReferenceOpcode(node.opcode));
  reference->rangeCode = range;
  const int index = rpRegisterAggregate(*list, slot, share, list == targets.table, targets.reevaluate);
  if (index < 0) return false;
  reference->aggregateIndex = static_cast<std::int16_t>(index);
  slot = std::move(reference);
  return true;
}

}  // namespace

int rpRegisterAggregate(std::unique_ptr<RPAggregateList>& list, ExprPtr& aggregate, bool share, bool tableWide,
                        bool reevaluate) {
  const bool cumulative = rpIsCumulativeSum(aggregate->opcode);
  if (list == nullptr) {
    list = std::make_unique<RPAggregateList>();
    list->cumulative = cumulative;
    list->aggregates.push_back(std::move(aggregate));
    return 0;
  }
  // One cumulative sum ends sharing for the whole list: SUM, CUMSUM and the same SUM again take
  // indexes 0, 1 and 2.
  if (cumulative) list->cumulative = true;
  if (share && !list->cumulative) {
    for (std::size_t i = 0; i < list->aggregates.size(); ++i) {
      RPExprNode& found = *list->aggregates[i];
      if (!rpExprEqual(&found, aggregate.get())) continue;
      if (tableWide) {
        // With both flags gone, each recompute evaluates the entry afresh.
        if (!reevaluate) {
          found.flags.Clear(ExprNodeFlag::EvaluateOnceMore);
          found.flags.Clear(ExprNodeFlag::AggregateEvaluated);
        } else if (found.flags.Has(ExprNodeFlag::AggregateEvaluated)) {
          MarkForReevaluation(found);
        }
      }
      aggregate.reset();
      return static_cast<int>(i);
    }
  }
  // A full list can still share, as the search comes first; on -1 the caller keeps its aggregate.
  if (list->aggregates.size() >= kMaxAggregatesPerList) return -1;
  if (tableWide && reevaluate) MarkForReevaluation(*aggregate);
  list->aggregates.push_back(std::move(aggregate));
  return static_cast<int>(list->aggregates.size() - 1);
}

bool rpExprBindAggregates(const RPAggregateTargets& targets, ExprPtr& tree) {
  return Bind(targets, tree);
}

bool rpExprRebind(RPInstance& instance, ExprPtr& tree) {
  static std::unique_ptr<RPAggregateList>* const kNoList = nullptr;
  RPAggregateTargets targets;
  // Without a table record a table-wide aggregate finds no list, and the binding fails.
  targets.table = instance.table != nullptr ? &instance.table->aggregates : kNoList;
  targets.page = &instance.pageAggregates;
  targets.object = &instance.objectAggregates;
  targets.groups = &instance.groupAggregates;
  targets.groupLevels = instance.groups.size();
  targets.reevaluate = instance.state3.Has(State3::AggregatesReevaluate);
  return rpExprBindAggregates(targets, tree);
}

}  // namespace rp
