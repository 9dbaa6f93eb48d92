#include "engine/core/clause_parsers.h"

// The clause parsers whose clauses are not read yet. Each fails its clause, so a definition that uses one
// fails to compile with the line and column of that clause.

namespace rp {

// TODO: the cssgen clause arrives with the part that owns it.
int rpParseCssGenClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the exportpdf clause arrives with the part that owns it.
int rpParseExportPdfClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the exportxhtml clause arrives with the part that owns it.
int rpParseExportXhtmlClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the exportxml clause arrives with the part that owns it.
int rpParseExportXmlClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the htmlgen clause arrives with the part that owns it.
int rpParseHtmlGenClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the htmltable clause arrives with the part that owns it.
int rpParseHtmlTableClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the importxml clause arrives with the part that owns it.
int rpParseImportXmlClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the jsgen clause arrives with the part that owns it.
int rpParseJsGenClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the xhtmlgen clause arrives with the part that owns it.
int rpParseXhtmlGenClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the xmlgen clause arrives with the part that owns it.
int rpParseXmlGenClause(RPCompileContext& /*context*/) {
  return 1;
}
// TODO: the xsltgen clause arrives with the part that owns it.
int rpParseXsltGenClause(RPCompileContext& /*context*/) {
  return 1;
}

}  // namespace rp
