#pragma once
// The crosstab syntax generator: the column description, style text and retrieval arguments of the crosstab that a
// build record describes, written into object syntax by the generator's crosstab builders. The description holds
// the row columns, the value columns of every column group, a subtotal column behind every column group that ends
// an outer column level (one per aggregate value), and a grand-total column per aggregate value at the end.

#include <optional>
#include <string>
#include <vector>

#include "engine/generate/generation_context.h"

namespace rp {

struct RPInstance;
struct RPCrosstabBuild;
struct RPCrosstabModel;

struct RPCrosstabSyntax {
  RPGenDescription description;
  std::u16string style;
  // The description entry (the grid column) of each build entry; -1 for an entry left out.
  std::vector<std::int32_t> entryColumns;
  // The object syntax; nothing when the generator failed.
  std::optional<std::u16string> syntax;
};

// Writes the crosstab of `build` over the definition instance. Each entry's source column is set (0 when none).
// With a model (a regeneration) the entries take their source columns, looks and (dynamic) names from the matched
// columns of the model instance's table, and the description settings name the model.
RPCrosstabSyntax rpCrosstabWriteSyntax(RPInstance& definition, RPCrosstabBuild& build, const RPCrosstabModel* model);

// The retrieve text of the definition's table with its argument references back in place; nothing without one.
std::optional<std::u16string> rpCrosstabRetrieveText(const RPInstance& definition);

}  // namespace rp
