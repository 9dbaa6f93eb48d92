#pragma once
// The record of one group level: its by-expressions, header and trailer bands, sort and flags.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_node.h"

namespace rp {

// One by-expression: a column given by number, or an expression.
struct RPGroupBy {
  std::int16_t column = 0;  // 1-based column number; 0 for an expression
  AttrRef expression;       // the expression when no column is given
};

struct RPGroupRecord {
  std::unique_ptr<RPBandRecord> header;
  std::unique_ptr<RPBandRecord> trailer;
  RPSortList sortKeys;
  bool hasSort = false;
  // The level given in the clause until the end of the compile, then the group's 0-based position.
  std::int16_t level = 0;
  std::vector<RPGroupBy> by;
  bool newPage = false;
  bool resetPageCount = false;
  bool headerSuppress = false;
  // The aggregates of the level are kept by the instance (RPInstance::groupAggregates, by level).
};

}  // namespace rp
