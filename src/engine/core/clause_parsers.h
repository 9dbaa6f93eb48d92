#pragma once
// The parsers of the top-level clauses. Each takes the compile context with the clause's "(" consumed, reads
// the clause's attributes and leaves its ")" to the clause loop; each returns 0, or a nonzero code on an error.
// A parser is defined in the folder that does its clause's work.

#include <cstdint>

namespace rp {

struct RPCompileContext;
struct RPObjectRecord;

// The object clauses take a second argument that the clause loop passes as null.
int rpParseBitmapClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseButtonClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseColumnClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseComputeClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseCrosstabClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseEllipseClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseGraphClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseGroupBoxClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseInkPicClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseLineClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseOleClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseRectClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseReportClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseRoundRectClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseTableBlobClause(RPCompileContext& context, RPObjectRecord* parent);
int rpParseTextClause(RPCompileContext& context, RPObjectRecord* parent);

int rpParseCombineClause(RPCompileContext& context);
int rpParseDataClause(RPCompileContext& context);
int rpParseSparseClause(RPCompileContext& context);
int rpParseTreeClause(RPCompileContext& context);
int rpParseCssGenClause(RPCompileContext& context);
int rpParseExportPdfClause(RPCompileContext& context);
int rpParseExportXhtmlClause(RPCompileContext& context);
int rpParseExportXmlClause(RPCompileContext& context);
int rpParseHtmlGenClause(RPCompileContext& context);
int rpParseHtmlTableClause(RPCompileContext& context);
int rpParseImportXmlClause(RPCompileContext& context);
int rpParseJsGenClause(RPCompileContext& context);
int rpParseXhtmlGenClause(RPCompileContext& context);
int rpParseXmlGenClause(RPCompileContext& context);
int rpParseXsltGenClause(RPCompileContext& context);

int rpParseRecordpaneClause(RPCompileContext& context);
int rpParseDetailClause(RPCompileContext& context);
int rpParseFooterClause(RPCompileContext& context);
int rpParseSummaryClause(RPCompileContext& context);
// `index` is the clause's index ("header[2](" gives 2; 1 without an index).
int rpParseHeaderClause(RPCompileContext& context, std::int32_t index);
int rpParseGroupClause(RPCompileContext& context);
[[nodiscard]] int rpReadTableClause(RPCompileContext& context);

}  // namespace rp
