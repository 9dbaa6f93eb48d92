#pragma once
// The crosstab definition as a host reads it: the crosstab's source columns, and the texts of its rows, columns and
// values lists compiled over those columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/expr_context.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

// The four lists, in the order a host receives them.
struct RPCrosstabDefinitionTexts {
  std::vector<std::u16string> sourceColumns;  // the source table's columns, column 1 first
  std::vector<std::u16string> rows, columns, values;
};

// Fills the lists of the instance's crosstab: 1. -1 when the instance has no crosstab object marked crosstab-only,
// or its source columns cannot be described (the source table is described once and kept); -2 when one of the three
// lists does not compile over the source columns or has no item. The lists are written only for 1.
std::int32_t rpCrosstabDefinitionLists(RPInstance& instance, RPCrosstabDefinitionTexts& lists);

// How a source column is named to the user: its name, but a name that begins with a digit as "#" and the name up
// to its first "=".
std::u16string rpCrosstabSourceColumnLabel(std::u16string_view name);

// Makes `context` an expression context of the instance over the columns of `source` (a crosstab's source table)
// and its retrieval arguments.
void rpFillCrosstabSourceContext(RPExprContext& context, RPInstance& instance, const RPTableRecord& source);

// A list text compiled over the source columns, quietly; null when it does not compile or has no item.
AttrRef rpCompileOverCrosstabSource(RPInstance& instance, const RPTableRecord& source, std::u16string_view text);

}  // namespace rp
