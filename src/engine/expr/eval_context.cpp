/*
 * Supplies what the expression evaluators need from outside the tree: row items, row states,
 * retrieval arguments, aggregates and named computed fields. Each lookup starts from an
 * RPEvalContext. Where the context carries its own rows, arguments or aggregate cells, those are
 * used. Otherwise the lookup falls back to the table's Primary buffer, the retrieve driver's
 * arguments or the instance's caches. Nothing is reported on failure: the caller gets false, 0 or
 * a null pointer and turns it into a null value.
 */
#include "engine/expr/eval_context.h"

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/row.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode_table.h"

namespace rp {

// Leaves `rows`, `arguments` and `aggregates` null, which selects the fallback sources. The
// context holds plain pointers and a copy of the evaluation row, so it must not outlive the
// instance and does not follow later changes of that row.
RPEvalContext rpEvalContextFor(RPInstance& instance) {
  RPEvalContext context;
  context.instance = &instance;
  context.table = instance.table.get();
  context.row = instance.evaluationRow;
  return context;
}

namespace {

const RPDataBuffer* Primary(const RPEvalContext& context) {
  return context.table != nullptr ? context.table->primary.get() : nullptr;
}

const RPRowRecord* PrimaryRow(const RPEvalContext& context, std::int32_t row) {
  const RPDataBuffer* primary = Primary(context);
  return primary != nullptr ? primary->Row(row) : nullptr;
}

// The item as the evaluators hold it; blobs have no value in expressions.
struct ToEvalItem {
  // For blobs and empty items these exact overloads win over the template below, so both end as
  // the null item.
  RPEvalItem operator()(std::monostate) const { return std::monostate{}; }
  RPEvalItem operator()(const std::shared_ptr<RPBlobValue>&) const { return std::monostate{}; }
  template <class T>
  RPEvalItem operator()(const T& value) const {
    return value;
  }
};

}  // namespace

std::int32_t rpEvalRowCount(const RPEvalContext& context) {
  if (context.rows != nullptr) return context.rows->RowCount();
  const RPDataBuffer* primary = Primary(context);
  return primary != nullptr ? primary->RowCount() : 0;
}

// With no rows every index is out of range. Row offsets are added without a check by the column
// references, so a reference to the previous row arrives here as -1 when the context's row is 0.
bool rpEvalRowOutOfRange(const RPEvalContext& context, std::int32_t row) {
  return row < 0 || row >= rpEvalRowCount(context);
}

bool rpEvalReadItem(const RPEvalContext& context, int column, std::int32_t row, bool original, RPEvalItem& item) {
  // Cleared before the first check, so each early false leaves a null item and not the value of an
  // earlier read.
  item = std::monostate{};
  if (rpEvalRowOutOfRange(context, row)) return false;
  // Columns count from 1 and ColumnCount() itself is excluded: with a count of 5, columns 1 to 4
  // pass. The check also covers a replaced row source, as long as the context has a table.
  if (context.table != nullptr && (column < 1 || column >= context.table->ColumnCount())) return false;
  if (context.rows != nullptr) return context.rows->ReadItem(row, column, original, item);
  const RPDataBuffer* primary = Primary(context);
  if (primary == nullptr) return false;
  // Under disk storage the buffer reads the value back from the swap file; a failed read is null here.
  return primary->VisitItemOrOriginal(row, column, original,
                                      [&item](const auto& value) { item = ToEvalItem{}(value); }) == ItemAccess::Done;
}

// A result of 0 stands both for a row that cannot be reached and for one with no status bits set,
// so callers cannot tell the two apart.
std::uint16_t rpEvalRowStatus(const RPEvalContext& context, std::int32_t row) {
  if (rpEvalRowOutOfRange(context, row)) return 0;
  if (context.rows != nullptr) return context.rows->RowStatus(row);
  const RPRowRecord* record = PrimaryRow(context, row);
  return record != nullptr ? record->header.status.Bits() : 0;
}

void rpEvalPrefetchRow(const RPEvalContext& context, std::int32_t row, RPRowPrefetch what) {
  // A replaced source gets the index unchecked and has to deal with a row outside its range
  // itself.
  if (context.rows != nullptr) {
    context.rows->Prefetch(row, what);
    return;
  }
  const RPDataBuffer* primary = Primary(context);
  if (primary == nullptr || rpEvalRowOutOfRange(context, row)) return;
  // Must come before Row(), which needs the row's place; asking for the place late would cause the
  // very wait that the prefetch is meant to spare.
  if (what == RPRowPrefetch::Place) {
    primary->PrefetchPlace(row);
    return;
  }
  // The header, and the items after it.
  if (const RPRowRecord* record = primary->Row(row)) {
    __builtin_prefetch(record);
    // A prefetch is only a hint and does not fault, so the address may lie past the end of a short
    // record.
    __builtin_prefetch(reinterpret_cast<const char*>(record) + 64);
  }
}

std::uint16_t rpEvalViewFlags(const RPEvalContext& context, std::int32_t row) {
  if (rpEvalRowOutOfRange(context, row)) return 0;
  if (context.rows != nullptr) return context.rows->ViewFlags(row);
  const RPRowRecord* record = PrimaryRow(context, row);
  if (record == nullptr || context.table == nullptr) return 0;
  const std::size_t view = context.table->viewNumber;
  const RPRowViews& views = record->header.Views();
  // A row need not have a record for each view: with view number 2 and two entries, or with an
  // empty entry, the flags are 0.
  return view < views.size() && views[view] != nullptr ? views[view]->flags.Bits() : 0;
}

bool rpEvalCompareBinary(const RPEvalContext& context) {
  return context.table != nullptr && context.table->filter != nullptr && context.table->filter->suffix;
}

namespace {

RPEvalItem EvalItemOf(const runtime::DbValue& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) return TextRef(*text);
  // Whole numbers become doubles, the evaluators' only form for numbers here; beyond 2^53 they are
  // rounded.
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) return *decimal;
  if (const auto* dateTime = std::get_if<runtime::DateTime>(&value)) return *dateTime;
  return std::monostate{};  // null, and bytes, which no argument type takes
}

// The values the table's retrieve driver kept from the last retrieve, in the evaluator's form.
const std::vector<RPArgumentValue>* LastRetrieveArguments(const RPEvalContext& context) {
  // Filled once per context, so a context kept across a later retrieve still answers with the
  // earlier values. An empty list is not remembered as filled: the driver is simply asked again.
  if (!context.lastArguments.empty()) return &context.lastArguments;
  if (context.table == nullptr || context.table->table == nullptr || context.table->table->Driver() == nullptr) {
    return nullptr;
  }
  for (const RPArgValue& given : context.table->table->Driver()->RetrieveArgs().values) {
    RPArgumentValue& value = context.lastArguments.emplace_back();
    value.type = static_cast<std::int16_t>(given.type);
    value.isList = given.isList;
    for (const runtime::DbValue& element : given.elements) value.values.push_back(EvalItemOf(element));
  }
  return &context.lastArguments;
}

}  // namespace

const RPArgumentValue* rpEvalArgument(const RPEvalContext& context, int index) {
  const std::vector<RPArgumentValue>* values =
      context.arguments != nullptr ? context.arguments : LastRetrieveArguments(context);
  if (values == nullptr || index < 0 || index >= static_cast<int>(values->size())) return nullptr;
  return &(*values)[static_cast<std::size_t>(index)];
}

namespace {

const RPAggregateList* ListOfRange(const RPEvalContext& context, int range) {
  // Resolved before the instance is needed, so table aggregates can be found in a context that has
  // no instance.
  if (range == -1) return context.table != nullptr ? context.table->aggregates.get() : nullptr;
  if (context.instance == nullptr) return nullptr;
  if (range == -2) return context.instance->pageAggregates.get();
  if (range == -3) return context.instance->objectAggregates.get();
  // With two group levels, ranges 0 and 1 find a list; 2, and any negative code not handled above,
  // give null.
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

// An aggregate reference takes its kind from the aggregate it points to, which is how the decimal
// evaluator knows which field of the result cell to read. A reference that resolves to nothing has
// kind None.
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
  // A reference without an aggregate stops here, so neither the context's cells nor the instance's
  // caches are asked about it.
  if (rpEvalReferencedAggregate(context, reference) == nullptr) return nullptr;
  if (context.aggregates != nullptr) return context.aggregates->Cell(reference, context.row);
  if (context.instance == nullptr) return nullptr;
  return rpInstanceAggregates(*context.instance).Cell(reference, context.row);
}

// Only looks the field up and does not limit recursion. Callers hold an RPComputeNesting guard
// while they evaluate the result, since a field may lead back to itself.
const RPExprNode* rpEvalNamedCompute(const RPEvalContext& context, const RPExprNode& reference) {
  if (reference.text.empty() || context.instance == nullptr || context.instance->exprObjectNames == nullptr)
    return nullptr;
  const RPAttrValue* field = context.instance->exprObjectNames->ComputedField(reference.text);
  if (field == nullptr) return nullptr;
  // The field's expression: a null value stays null rather than taking the holder's constant.
  return field->expression != nullptr ? field->expression.get() : field;
}

}  // namespace rp
