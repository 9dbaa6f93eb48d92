#pragma once
// The aggregate evaluators: one run of an aggregate node over a range of Primary rows into its result cell.
//
// Every evaluator walks the rows first to end - 1 (LAST backwards), skips rows whose status has bit 0x2000, applies
// the distinct filter when the aggregate has a "distinct" clause, evaluates its argument at the row with the
// evaluator of the argument's kind and ignores null values. Distinct keys are the typed values of the key
// expressions (or of the aggregated value itself), so ("ab", "c") and ("a", "bc") are different keys.

#include <cstdint>
#include <vector>

#include "engine/expr/eval_context.h"

namespace rp {

// The result of one aggregate over one range. A cumulative sum fills `running` with one value per row of the
// range (doubles in `number`, decimals in `decimal`); the others fill `value`.
struct RPAggregateResult {
  RPAggregateCell value;
  std::int32_t first = 0;  // the row of running[0]
  std::vector<RPAggregateCell> running;
};

// Whether the opcode has an evaluator here.
bool rpIsEvaluatedAggregate(std::int16_t opcode);

// Evaluates `aggregate` over rows first to end - 1 of the context's rows. The context's row is moved to each row
// visited. False for an opcode without evaluator; `result` is then unchanged.
bool rpEvalAggregate(const RPEvalContext& context, const RPExprNode& aggregate, std::int32_t first, std::int32_t end,
                     RPAggregateResult& result);

}  // namespace rp
