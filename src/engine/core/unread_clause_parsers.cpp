#include "engine/core/clause_parsers.h"

// The clause parsers whose clauses are not read yet. Each fails its clause, so a definition that uses one
// fails to compile with the line and column of that clause.

namespace rp {

// TODO: the button clause arrives with its presentation object.
int rpParseButtonClause(RPCompileContext& /*context*/, RPObjectRecord* /*parent*/) {
  return 1;
}
// TODO: the crosstab clause arrives with its presentation object.
int rpParseCrosstabClause(RPCompileContext& /*context*/, RPObjectRecord* /*parent*/) {
  return 1;
}
// TODO: the graph clause arrives with its presentation object.
int rpParseGraphClause(RPCompileContext& /*context*/, RPObjectRecord* /*parent*/) {
  return 1;
}
// TODO: the inkpic clause arrives with its presentation object.
int rpParseInkPicClause(RPCompileContext& /*context*/, RPObjectRecord* /*parent*/) {
  return 1;
}
// TODO: the ole clause arrives with its presentation object.
int rpParseOleClause(RPCompileContext& /*context*/, RPObjectRecord* /*parent*/) {
  return 1;
}
// TODO: the report clause arrives with its presentation object.
int rpParseReportClause(RPCompileContext& /*context*/, RPObjectRecord* /*parent*/) {
  return 1;
}
// TODO: the tableblob clause arrives with its presentation object.
int rpParseTableBlobClause(RPCompileContext& /*context*/, RPObjectRecord* /*parent*/) {
  return 1;
}
// TODO: the tree clause arrives with the part that owns it.
int rpParseTreeClause(RPCompileContext& /*context*/) {
  return 1;
}

}  // namespace rp
