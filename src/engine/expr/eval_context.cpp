#include "engine/expr/eval_context.h"

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode_table.h"

namespace rp {

RPEvalContext rpEvalContextFor(RPInstance& instance) {
  RPEvalContext context;
  context.instance = &instance;
  context.table = instance.table.get();
  context.row = instance.evaluationRow;
  return context;
}

std::int32_t rpEvalRowCount(const RPEvalContext& context) {
  if (context.rows != nullptr) return context.rows->RowCount();
  // TODO: the Primary buffer's row count once the row buffers are in the tree; until then there are no rows.
  return 0;
}

bool rpEvalRowOutOfRange(const RPEvalContext& context, std::int32_t row) {
  return row < 0 || row >= rpEvalRowCount(context);
}

bool rpEvalReadItem(const RPEvalContext& context, int column, std::int32_t row, bool original, RPEvalItem& item) {
  item = std::monostate{};
  if (rpEvalRowOutOfRange(context, row)) return false;
  if (context.table != nullptr && (column < 1 || column >= context.table->ColumnCount())) return false;
  if (context.rows != nullptr) return context.rows->ReadItem(row, column, original, item);
  // TODO: read through RPDataBuffer::GetItemOrOriginal once the row buffers are in the tree.
  return false;
}

std::uint16_t rpEvalRowStatus(const RPEvalContext& context, std::int32_t row) {
  if (rpEvalRowOutOfRange(context, row) || context.rows == nullptr) return 0;
  return context.rows->RowStatus(row);
}

std::uint16_t rpEvalViewFlags(const RPEvalContext& context, std::int32_t row) {
  if (rpEvalRowOutOfRange(context, row) || context.rows == nullptr) return 0;
  return context.rows->ViewFlags(row);
}

bool rpEvalCompareBinary(const RPEvalContext&) {
  // TODO: the binary-compare mark of the Filter buffer arrives with the filter; until then comparisons are
  // linguistic.
  return false;
}

const RPArgumentValue* rpEvalArgument(const RPEvalContext& context, int index) {
  // TODO: the table record keeps the values of the last retrieve once retrieval is in the tree.
  const std::vector<RPArgumentValue>* values = context.arguments;
  if (values == nullptr || index < 0 || index >= static_cast<int>(values->size())) return nullptr;
  return &(*values)[static_cast<std::size_t>(index)];
}

namespace {

const RPAggregateList* ListOfRange(const RPEvalContext& context, int range) {
  if (range == -1) return context.table != nullptr ? context.table->aggregates.get() : nullptr;
  if (context.instance == nullptr) return nullptr;
  if (range == -2) return context.instance->pageAggregates.get();
  if (range == -3) return context.instance->objectAggregates.get();
  if (range >= 0 && range < static_cast<int>(context.instance->groupAggregates.size()))
    return context.instance->groupAggregates[static_cast<std::size_t>(range)].get();
  return nullptr;
}

}  // namespace

const RPExprNode* rpEvalReferencedAggregate(const RPEvalContext& context, const RPExprNode& reference) {
  const RPAggregateList* list = ListOfRange(context, reference.rangeCode);
  if (list == nullptr || reference.aggregateIndex < 0 ||
      reference.aggregateIndex >= static_cast<int>(list->aggregates.size()))
    return nullptr;
  return list->aggregates[static_cast<std::size_t>(reference.aggregateIndex)].get();
}

ValueKind rpEvalKindOf(const RPEvalContext& context, const RPExprNode* node) {
  if (node == nullptr) return ValueKind::None;
  switch (node->opcode) {
    case 91:
    case 170:
    case 323:
    case 336: {
      const RPExprNode* aggregate = rpEvalReferencedAggregate(context, *node);
      return aggregate != nullptr ? rpExprResultKind(aggregate) : ValueKind::None;
    }
    default:
      return rpExprResultKind(node);
  }
}

const RPAggregateCell* rpEvalAggregateCell(const RPEvalContext& context, const RPExprNode& reference) {
  if (rpEvalReferencedAggregate(context, reference) == nullptr) return nullptr;
  if (context.aggregates != nullptr) return context.aggregates->Cell(reference, context.row);
  // TODO: the result caches arrive with the aggregate recompute drivers; until then no cell exists.
  return nullptr;
}

const RPExprNode* rpEvalNamedCompute(const RPEvalContext& context, const RPExprNode& reference) {
  if (reference.text.empty() || context.instance == nullptr || context.instance->exprObjectNames == nullptr)
    return nullptr;
  const RPAttrValue* field = context.instance->exprObjectNames->ComputedField(reference.text);
  if (field == nullptr) return nullptr;
  // The field's expression: a null value stays null rather than taking the holder's constant.
  return field->expression != nullptr ? field->expression.get() : field;
}

}  // namespace rp
