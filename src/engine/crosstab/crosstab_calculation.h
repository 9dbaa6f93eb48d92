#pragma once
// The calculation after a retrieval: the crosstab's lists are compiled against the source table, the pivot turns the
// source rows into cells, the result table is swapped in and the source rows go aside; a static crosstab then fills
// the result columns its definition names, matched by their header texts, and a dynamic one remakes its columns and
// objects from the data.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPCrosstabBuild;

// Gives each value column of the current (result) table its header values from the table's crosstab data texts:
// text 0 holds the innermost values, one per value column, separated by tabs; text k holds the values of level k,
// each followed by a blank and the number of columns it spans. 0 when the texts fit the columns, 1 when a span is
// not a number, runs past the last column, or the spans of a level do not cover the value columns exactly.
int rpCrosstabReadDataTexts(RPInstance& instance, const RPCrosstabBuild& build);

}  // namespace rp
