/*
 * Exercises what is done with a finished tree: copying, comparing, walking, and binding its
 * aggregates to shared lists. Binding moves an aggregate node out of the tree into the list for
 * its range and leaves a small reference with an index behind; equal aggregates can share one
 * entry. The tests count list entries and print the tree's shape before or after that step. The
 * last one runs the same path through an instance, which owns its context and lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "expr_fixture.h"

namespace rp::test {
namespace {

// Between them these texts hold plain operators, CASE with ranges, aggregates with a range and
// distinct list, both crosstab forms, and string, decimal and datetime literals, so a copy that
// drops a part of one layout fails on its row.
const char* const kRoundTrips[] = {
    "salary > 1 or salary < 0 and emp_id = 3",
    "name like 'a!%' escape '!'",
    "salary not in (1, 2, price)",
    "price between price and 5",
    "case(salary when 1 to 5, is > 9 then 'a' when 7 then 'b' else 'c')",
    "if(salary > 1, born, stamp)",
    "sum(salary for page distinct name, born)",
    "large(name, salary, 3)",
    "percent(price)",
    "crosstabsum(1, 2, 'header')",
    "crosstabavgdec(4)",
    "salary[-1] + #2.original",
    "total + arg_count * getrow()",
    "12345678901234567.25 + price",
    "2001-01-31 12:30:00",
    "mid(name, 2)",
};

// The size of the copy is taken after the original is gone, so a part still shared with the
// original would be read after its release.
TEST_F(ExprTest, CopiesAreEqualAndIndependent) {
  for (const char* text : kRoundTrips) {
    ExprPtr tree = Tree(text);
    ASSERT_NE(tree, nullptr) << text;
    ExprPtr copy = rpExprCopy(tree.get());
    ASSERT_NE(copy, nullptr) << text;
    EXPECT_EQ(Shape(copy.get()), Shape(tree.get())) << text;
    EXPECT_TRUE(rpExprEqual(tree.get(), copy.get())) << text;
    EXPECT_EQ(rpExprResultKind(copy.get()), rpExprResultKind(tree.get())) << text;
    tree.reset();  // the copy owns all it holds
    EXPECT_EQ(rpExprNodeSize(copy.get()) > 0, true);
  }
  // A holder has its own copy function. The two expressions must compare equal yet be different
  // objects, which shows that the copy goes below the holder itself.
  AttrRef holder = Compile("120\tsalary + 1", nullptr, 36, true);
  AttrRef copy = rpExprCopyHolder(*holder);
  EXPECT_TRUE(rpExprEqual(holder.get(), copy.get()));
  EXPECT_NE(copy->expression.get(), holder->expression.get());
}

// The two texts of a pair differ in a single respect, such as a literal, an opcode, a row offset,
// the range or the distinct list. A comparison that overlooked that part would let binding merge
// two different aggregates into one entry.
TEST_F(ExprTest, EqualityComparesEveryPartOfALayout) {
  const std::pair<const char*, const char*> different[] = {
      {"salary + 1", "salary + 2"},
      {"salary + 1", "salary - 1"},
      {"salary", "salary[1]"},
      {"salary", "salary.original"},
      {"sum(salary)", "sum(salary for page)"},
      {"sum(salary for all distinct name)", "sum(salary for all distinct city)"},
      {"sum(salary for all distinct name)", "sum(salary)"},
      {"large(salary, salary, 1)", "large(salary, salary, 2)"},
      {"'a'", "'b'"},
      {"2001-01-31", "2001-02-01"},
      {"12:00", "12:01"},
      {"total", "label"},
      {"arg_name", "arg_list"},
      {"crosstabsum(1)", "crosstabsum(2)"},
      {"crosstabsum(1, 2, 'a')", "crosstabsum(1, 3, 'a')"},
      // Crosstab long forms over different header values are different aggregates.
      {"crosstabsum(1, 2, 'a')", "crosstabsum(1, 2, 'b')"},
      {"name in ('a', 'b')", "name in ('a')"},
  };
  for (const auto& [a, b] : different) {
    ExprPtr left = Tree(a);
    ExprPtr right = Tree(b);
    ASSERT_NE(left, nullptr) << a;
    ASSERT_NE(right, nullptr) << b;
    EXPECT_FALSE(rpExprEqual(left.get(), right.get())) << a << " vs " << b;
  }
  EXPECT_TRUE(rpExprEqual(Tree("crosstabsum(1, 2, 'a')").get(), Tree("crosstabsum(1, 2, 'a')").get()));
  EXPECT_TRUE(rpExprEqual(nullptr, nullptr));
  EXPECT_FALSE(rpExprEqual(Tree("1").get(), nullptr));

  // NaN is unequal to itself, so two number literals holding it differ although their fields were
  // set from the same value. Numbers are thus compared by value, not by their bytes.
  RPExprNode nan(op::kLiteralNumber);
  nan.number = std::numeric_limits<double>::quiet_NaN();
  RPExprNode nan2(op::kLiteralNumber);
  nan2.number = nan.number;
  EXPECT_FALSE(rpExprEqual(&nan, &nan2));
  // Nodes with these opcodes never compare equal, even when freshly made and alike in all fields.
  for (std::int16_t never : {52, 175, 247, 304, 305, 322}) {
    RPExprNode a(never), b(never);
    EXPECT_FALSE(rpExprEqual(&a, &b)) << never;
  }
}

// The collected pointers refer to nodes inside the tree, not to copies, and are good for as long
// as the tree lives.
TEST_F(ExprTest, WalkersFindTheTreesOwnNodes) {
  ExprPtr tree = Tree("salary + emp_id * salary[1] + len(name)");
  std::vector<const RPExprNode*> columns;
  rpExprCollectColumnRefs(columns, tree.get());
  // Four references: salary, emp_id, salary[1] and name. Repeats are kept, and the walk reaches
  // into function arguments.
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0], tree->children[0]->children[0].get());

  std::vector<const RPExprNode*> computes;
  // The temporary tree is destroyed at the end of this statement, so afterwards the vector is good
  // for its size alone.
  rpExprCollectCrosstabRefs(computes, Tree("total + len(label)").get());
  EXPECT_EQ(computes.size(), 2u);

  std::vector<const RPExprNode*> crosstab;
  rpExprCollectCrosstabFunctions(crosstab, Tree("crosstabsum(1) + crosstabmaxdec(1, 2, 'x') + salary").get());
  EXPECT_EQ(crosstab.size(), 2u);

  EXPECT_TRUE(rpExprHasAggregate(Tree("1 + count(price)").get()));
  EXPECT_TRUE(rpExprHasAggregate(Tree("case(salary when 1 then max(salary))").get()));
  // Crosstab functions do not count as aggregates, although their names contain one.
  EXPECT_FALSE(rpExprHasAggregate(Tree("crosstabsum(1) + salary").get()));
  EXPECT_FALSE(rpExprHasAggregate(nullptr));

  ExprPtr offsets = Tree("salary + getrow() + crosstabsum(1) + crosstabsum(1, 2, 'x') + 1");
  rpExprSetRowOffset(offsets.get(), 5);
  int set = 0;
  rpExprVisit(offsets.get(), [&](const RPExprNode& node) {
    if (node.rowOffset == 5) ++set;
  });
  // The column, getrow and the two crosstab functions make four; the additions and the literal 1
  // keep their offset.
  EXPECT_EQ(set, 4);
}

// Supplies the lists that binding fills. They start out null, and targets_ holds the addresses of
// the owning pointers, so binding can create a list when the first aggregate for it turns up.
class Aggregates : public ExprTest {
 protected:
  Aggregates() {
    targets_.table = &table_list_;
    targets_.page = &page_;
    targets_.object = &object_;
    targets_.groups = &groups_;
    targets_.groupLevels = 2;
  }
  // The tree is handed over by its owning pointer because the root may itself be an aggregate and
  // be replaced, as with "cumsum(price)".
  ExprPtr Bound(std::string_view text) {
    ExprPtr tree = Tree(text);
    EXPECT_NE(tree, nullptr) << text;
    EXPECT_TRUE(rpExprBindAggregates(targets_, tree)) << text;
    return tree;
  }
  // A list that was not yet made counts as empty.
  std::size_t Count(const std::unique_ptr<RPAggregateList>& list) const {
    return list == nullptr ? 0 : list->aggregates.size();
  }

  std::unique_ptr<RPAggregateList> table_list_, page_, object_;
  std::vector<std::unique_ptr<RPAggregateList>> groups_;
  RPAggregateTargets targets_;
};

TEST_F(Aggregates, BindingLeavesReferencesAndSharesEqualAggregates) {
  ExprPtr tree = Bound("sum(salary) + sum(salary) + sum(price)");
  // An unbound sum(salary) prints as 53(24). Once bound it is a bare 91, or 336 for a decimal,
  // since its argument went into the list along with it.
  EXPECT_EQ(Shape(tree.get()), "49(49(91,91),336)");
  // Three sums but two entries: both salary sums point at index 0, and price gets index 1.
  EXPECT_EQ(Count(table_list_), 2u);
  EXPECT_EQ(tree->children[0]->children[0]->aggregateIndex, 0);
  EXPECT_EQ(tree->children[0]->children[1]->aggregateIndex, 0);
  EXPECT_EQ(tree->children[1]->aggregateIndex, 1);
  EXPECT_EQ(tree->children[1]->rangeCode, -1);

  // Ranges go to their own lists; the object list and LARGE never share.
  Bound("sum(salary for page) + sum(salary for page)");
  EXPECT_EQ(Count(page_), 1u);
  Bound("sum(salary for object) + sum(salary for graph)");
  // Ranges "object" and "graph" both land in the object list.
  EXPECT_EQ(Count(object_), 2u);
  Bound("large(salary, salary, 1) + large(salary, salary, 1)");
  // Counts add up over the test: the two from the first text plus one for each LARGE.
  EXPECT_EQ(Count(table_list_), 4u);
  ExprPtr group = Bound("sum(salary for group 2) + sum(salary for group 2)");
  // The vector of group lists grows to reach the group asked for. Group 2 is stored at index 1,
  // and the same 1 appears as the reference's range code.
  ASSERT_EQ(groups_.size(), 2u);
  EXPECT_EQ(Count(groups_[1]), 1u);
  EXPECT_EQ(group->children[0]->rangeCode, 1);

  // A bound tree cannot be copied: its references come back as null children.
  ExprPtr copy = rpExprCopy(tree.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Shape(copy.get()), "49(49(_,_),_)");
}

// Once a list holds a cumulative sum, later plain sums in it are no longer merged either: the
// table list goes from 2 to 4 although both new sums are alike. The page list is unaffected,
// because the flag belongs to a single list.
TEST_F(Aggregates, CumulativeSumsEndSharing) {
  ExprPtr tree = Bound("cumsum(salary) + cumsum(salary)");
  EXPECT_EQ(Shape(tree.get()), "49(170,170)");
  EXPECT_EQ(Count(table_list_), 2u);
  EXPECT_TRUE(table_list_->cumulative);
  Bound("sum(salary) + sum(salary)");
  EXPECT_EQ(Count(table_list_), 4u);
  EXPECT_EQ(Shape(Bound("cumsum(price)").get()), "323");

  // In a list without cumulative sums, PERCENT's total is shared with a plain SUM of the same argument.
  Bound("percent(salary for page) + sum(salary for page)");
  EXPECT_EQ(Count(page_), 1u);
}

// The order of steps matters, as each check builds on the marks left by the one before.
TEST_F(Aggregates, ReevaluationMarksTableWideAggregates) {
  targets_.reevaluate = true;
  Bound("sum(salary)");  // makes the list: not marked
  Bound("avg(salary)");
  EXPECT_FALSE(table_list_->aggregates[0]->flags.Has(ExprNodeFlag::EvaluateOnceMore));
  EXPECT_TRUE(table_list_->aggregates[1]->flags.Has(ExprNodeFlag::EvaluateOnceMore));
  // Binding the sum again finds entry 0 and reuses it. Reuse must both request a new evaluation
  // and clear the evaluated flag, or the old result would still pass as current.
  table_list_->aggregates[0]->flags.Set(ExprNodeFlag::AggregateEvaluated);
  Bound("sum(salary)");
  EXPECT_TRUE(table_list_->aggregates[0]->flags.Has(ExprNodeFlag::EvaluateOnceMore));
  EXPECT_FALSE(table_list_->aggregates[0]->flags.Has(ExprNodeFlag::AggregateEvaluated));
  // Reuse with the switch off takes the mark away again from the entry it finds.
  targets_.reevaluate = false;
  Bound("avg(salary)");
  EXPECT_FALSE(table_list_->aggregates[1]->flags.Has(ExprNodeFlag::EvaluateOnceMore));
}

// With one group level there is no list for group 2. Binding reports false, yet the first sum has
// already become a reference, so a false result can leave a partly bound tree.
TEST_F(Aggregates, AnAggregateWithoutAListStaysInTheTree) {
  targets_.groupLevels = 1;
  ExprPtr tree = Tree("sum(salary) + sum(salary for group 2)");
  EXPECT_FALSE(rpExprBindAggregates(targets_, tree));
  EXPECT_EQ(Shape(tree.get()), "49(91,53(24))");

  auto full = std::make_unique<RPAggregateList>();
  // The filler nodes are LARGE, which is never shared, so the new AVG cannot slip into an existing
  // entry and has to meet the limit.
  for (std::size_t i = 0; i < kMaxAggregatesPerList; ++i) {
    full->aggregates.push_back(std::make_unique<RPExprNode>(op::kLarge));
  }
  ExprPtr one = Tree("avg(salary)");
  EXPECT_EQ(rpRegisterAggregate(full, one, true, true, false), -1);
  // Ownership passes to the list on success alone; after -1 the caller still holds the node.
  EXPECT_NE(one, nullptr);
}

}  // namespace
}  // namespace rp::test

#include "engine/core/group_record.h"
#include "engine/core/instance.h"

namespace rp::test {
namespace {

// The steps build on one another: the context is built once, then the instance's arguments and
// groups change beneath it.
TEST(InstanceAggregates, RebindUsesTheInstancesListsAndItsLiveContext) {
  RPInstance instance;
  instance.table = std::make_unique<RPTableRecord>();
  instance.table->columns.resize(3);
  instance.table->columns[0].type = ColumnType::Row;
  instance.table->columns[1].name = u"Qty";
  instance.table->columns[1].type = ColumnType::Long;
  instance.table->columns[2].name = u"what";
  instance.table->columns[2].type = ColumnType::Char;
  instance.table->retrieveArgs.push_back({u"since", {}, false, ArgumentType::Date, false});
  instance.groups.push_back(std::make_unique<RPGroupRecord>());
  // The instance owns the context, and the reference returned here is used through to the end of
  // the test.
  RPExprContext& context = rpBuildExprContext(instance);
  EXPECT_EQ(instance.exprContext.get(), &context);
  EXPECT_EQ(context.groupCount, 1);

  RPExprError error;
  context.currentText = u"sum(qty for group 1) + sum(qty for group 1) + count(what) + sum(qty for object)";
  AttrRef holder = rpCompileExpression(context, op::kAnyKind, false, &error);
  ASSERT_NE(holder, nullptr) << Narrow(error.text);
  // Four aggregates go to three lists: the two equal group sums share one entry, the count goes to
  // the table list and the object sum to the object list.
  ASSERT_TRUE(rpExprRebind(instance, holder->expression));
  ASSERT_EQ(instance.groupAggregates.size(), 1u);
  EXPECT_EQ(instance.groupAggregates[0]->aggregates.size(), 1u);
  ASSERT_NE(instance.table->aggregates, nullptr);
  EXPECT_EQ(instance.table->aggregates->aggregates.size(), 1u);
  ASSERT_NE(instance.objectAggregates, nullptr);
  EXPECT_EQ(instance.objectAggregates->aggregates.size(), 1u);

  // The retrieval arguments are read live from the table.
  context.currentText = u"since";
  EXPECT_EQ(Shape(rpCompileExpression(context, op::kAnyKind, false)->expression.get()), "241");
  // Clearing the list is enough for the name to stop resolving; the context is not rebuilt in
  // between.
  instance.table->retrieveArgs.clear();
  EXPECT_EQ(rpCompileExpression(context, op::kAnyKind, false), nullptr);

  // A group that no longer exists leaves the aggregate unbound.
  context.currentText = u"sum(qty for group 1)";
  // Compiled while the group still exists, so that the later failure comes from binding and not
  // from the compiler.
  AttrRef stale = rpCompileExpression(context, op::kAnyKind, false);
  ASSERT_NE(stale, nullptr);
  instance.groups.clear();
  EXPECT_FALSE(rpExprRebind(instance, stale->expression));
  // The aggregate stays in the tree as it was, with its own opcode instead of a reference.
  EXPECT_EQ(stale->expression->opcode, op::kSum);
}

}  // namespace
}  // namespace rp::test
