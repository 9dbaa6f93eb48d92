#pragma once
// The crosstab definition as a host reads it: the crosstab's source columns, and the texts of its rows, columns and
// values lists compiled over those columns.

#include <cstdint>
#include <string>
#include <vector>

namespace rp {

struct RPInstance;

// The four lists, in the order a host receives them.
struct RPCrosstabDefinitionTexts {
  std::vector<std::u16string> sourceColumns;  // the source table's columns, column 1 first
  std::vector<std::u16string> rows, columns, values;
};

// Fills the lists of the instance's crosstab: 1. -1 when the instance has no crosstab object marked crosstab-only,
// or its source columns cannot be described (the source table is described once and kept); -2 when one of the three
// lists does not compile over the source columns or has no item. The lists are written only for 1.
std::int32_t rpCrosstabDefinitionLists(RPInstance& instance, RPCrosstabDefinitionTexts& lists);

}  // namespace rp
