#include "engine/core/clause_parsers.h"

// The clause parsers whose clauses are not read yet. Each fails its clause, so a definition that uses one
// fails to compile with the line and column of that clause.

namespace rp {

// TODO: the tree clause arrives with the part that owns it.
int rpParseTreeClause(RPCompileContext& /*context*/) {
  return 1;
}

}  // namespace rp
