#pragma once
// The rules of the presentation's own properties that a row of the property table cannot say: answers worked
// out from more than one field, values with their own words, changes with side effects. Each row that needs one
// points to it; the row's `variant` says which of a family is meant.

#include "engine/core/recordpane_property_table.h"

namespace rp {

// The number a field stores for a background brush mode: 1 to 6, any other value 0.
std::int32_t rpNormalBrushMode(std::int32_t mode);

// Describe rules.
int rpDescribeAttributeNames(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeBands(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeObjectNames(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeRowsAsText(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeHtml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeXhtml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeXslFo(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeXml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeColumnCount(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeRowOnPage(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeScrollPosition(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeScrollSplit(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeScrollMaximum(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeObjectType(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeSyntax(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeDataSyntax(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribePointer(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeSelected(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeSelectedData(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribePrinterName(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeCopies(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribePreviewZoom(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeZoom(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeLabelShape(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeQuerySort(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeStoragePageSize(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeCrosstabList(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeCrosstabStaticMode(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
int rpDescribeRichTextProperty(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);

// Modify rules; each reads the value after the "=" itself.
int rpModifyPictureFile(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyTimerInterval(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyCanUseDefaultPrinter(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPrinterName(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPrintMargin(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPrintOrientation(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyCustomPageSize(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyCopies(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyScrollPosition(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyScrollSplit(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPointer(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPushCutObjects(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPreviewRulers(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPrintPreview(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyPreviewZoom(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyZoom(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyProcessing(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyReadOnly(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyReplaceTabWithSpace(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifySelected(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyStoragePageSize(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyRichTextInitialFile(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyRetrieveAsNeeded(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifySparse(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyLabelShape(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyQueryMode(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyQuerySort(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyQueryClear(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyCrosstabSourceNames(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyCrosstabStaticMode(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyCrosstabDefinition(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
int rpModifyRichTextProperty(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);

// Clause rules.
bool rpReadOleClientClass(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadOleClientName(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadPrinterName(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadCopies(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadPointer(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadSelectedMouse(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadLabelShape(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadDynamicCrosstab(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadIgnoreNewCrosstab(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadRichTextInitialFile(RPCompileContext& context, RPRecordpaneClauseSettings& settings);

// Written-clause rules.
void rpWritePointer(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
void rpWriteCrosstabDynamic(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
void rpWriteLabelName(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
void rpWriteLabelShape(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
void rpWriteRowsPerDetail(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
void rpWriteRichTextBackColour(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);

}  // namespace rp
