#pragma once
// Putting the Primary rows in the order of the table's sort keys. Each key is evaluated once per row (a text key
// as the rank of its text among the key's distinct texts, in linguistic order or, for directions 2 and 3, by code
// units); the row pointers are then
// sorted stably, so rows equal on every key keep their order. A key of direction 1 or 3 descends, yet a null sorts
// before every value in both directions. A key evaluates as if its row were the buffer's only row.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/table_record.h"
#include "engine/expr/eval_context.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value_comparators.h"

namespace rp {

struct RPInstance;

enum class SortKeyKind { None, Boolean, Number, Text, Date, Time, DateTime, Decimal };

// One key's values for every row, evaluated once. Only the vector of the key's kind is filled.
struct RPSortKeyValues {
  SortKeyKind kind = SortKeyKind::None;
  bool descending = false;
  bool codeUnits = false;
  std::vector<double> numbers;  // Number (kNullNumber null), Boolean (the truth value)
  // Text: the rank of each row's text among the distinct texts of the key, in the key's order (equal ranks for
  // texts that order equal), so that comparing rows compares two numbers.
  std::vector<std::uint32_t> ranks;
  std::vector<std::uint8_t> textNull;
  std::vector<runtime::DateTime> dates;
  std::vector<runtime::Decimal> decimals;

  // The order of rows a and b on this key, before any direction is applied.
  runtime::ValueComparison Compare(std::size_t a, std::size_t b) const;
};

// Evaluates the key once for each of the first `count` rows. `codeUnits` orders texts by code units instead of
// linguistically. An aggregate in the key reads the results of the row's own runs.
RPSortKeyValues rpEvaluateSortKey(const RPEvalContext& context, const RPSortKey& key, std::int32_t count,
                                  bool codeUnits);

// Compares two 0-based rows of the context's rows on the keys, as the sort orders them: negative, 0 or positive.
// Keys without an expression are passed over.
std::int16_t rpTableSortCmp(const RPEvalContext& context, const RPSortList& keys, std::int32_t rowA, std::int32_t rowB);

// The quiet sort, used inside other operations. 1 when sorted; 0 without a table, sort keys or rows.
int rpSortPrimary(RPInstance& instance);

// The user-visible sort (also rpTableSort): the quiet sort with the row-change count, then the presentation is
// brought up to date. 1 when sorted, 0 when there was nothing to sort.
int rpSortPrimaryAndRedraw(RPInstance& instance);

}  // namespace rp
