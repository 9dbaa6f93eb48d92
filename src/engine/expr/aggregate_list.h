#pragma once
// Aggregate lists and the binding that moves every aggregate of a tree into the list of its range, leaving a
// reference node (91, 170, 323, 336) that holds the range and the aggregate's index in that list.
//
// There is one list per range: the table record's table-wide list ("for all"), the instance's page list, its
// object list (graph, crosstab, object) and one per group level. Equal plain aggregates of the table-wide, page and
// group lists share one entry; LARGE, SMALL and every aggregate of the object list never share, and once a list
// holds a cumulative sum it shares nothing more.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;

struct RPAggregateList {
  std::vector<ExprPtr> aggregates;  // a reference's index is the position of its aggregate here
  bool cumulative = false;          // a cumulative sum (59 or 303) was added
};

// Where binding puts the aggregates of each range; lists are made on first use.
struct RPAggregateTargets {
  std::unique_ptr<RPAggregateList>* table = nullptr;
  std::unique_ptr<RPAggregateList>* page = nullptr;
  std::unique_ptr<RPAggregateList>* object = nullptr;
  std::vector<std::unique_ptr<RPAggregateList>>* groups = nullptr;  // by level, 0 the outermost
  std::size_t groupLevels = 0;  // the levels the instance has; a group list beyond is never made
  bool reevaluate = false;      // mark table-wide aggregates bound now to be evaluated once more
};

// The most entries one list may hold: indexes are 16-bit.
inline constexpr std::size_t kMaxAggregatesPerList = 32767;

// Adds an aggregate to a list and answers its index: the list takes the node, or, when sharing is allowed and an
// equal entry is found, the node is freed and the entry's index answered. -1 when the list is full; `aggregate` is
// then left as it was.
int rpRegisterAggregate(std::unique_ptr<RPAggregateList>& list, ExprPtr& aggregate, bool share, bool tableWide,
                        bool reevaluate);

// Binds every aggregate of the tree, children first, and stores the new root in `tree` when it changed. False when
// an aggregate could not be bound (its range has no list, or a list is full); that aggregate and the ones after it
// stay in the tree.
bool rpExprBindAggregates(const RPAggregateTargets& targets, ExprPtr& tree);

// Binds into the instance's lists: the table record's, the page and object lists, and the group lists.
bool rpExprRebind(RPInstance& instance, ExprPtr& tree);

}  // namespace rp
