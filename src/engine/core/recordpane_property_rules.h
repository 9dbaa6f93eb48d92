/*
 * Declares the functions a row of the property table points to when reading or writing a plain
 * field is not enough. They form four families: describe rules, modify rules, clause readers and
 * clause writers. Each family keeps one signature, so that a row can hold its rule as a plain
 * function pointer. Describe and modify rules are handed the row itself, which lets one function
 * serve several keywords and tell them apart by `variant`. Clause readers and writers get no row
 * and must know their property by themselves.
 */
#pragma once
// The rules of the presentation's own properties that a row of the property table cannot say: answers worked
// out from more than one field, values with their own words, changes with side effects. Each row that needs one
// points to it; the row's `variant` says which of a family is meant.

#include "engine/core/recordpane_property_table.h"

namespace rp {

// The number a field stores for a background brush mode: 1 to 6, any other value 0.
std::int32_t rpNormalBrushMode(std::int32_t mode);

// Describe rules.
RPAnswer rpDescribeAttributeNames(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeBands(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// OBJECTS comes here with variant 1, VISUALOBJECTS without a variant.
RPAnswer rpDescribeObjectNames(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeRowsAsText(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// Serves DATA.HTML, and DATA.HTMLTABLE as variant 1.
RPAnswer rpDescribeHtml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// Serves DATA.XHTML, and DATA.XMLWEB as variant 1.
RPAnswer rpDescribeXhtml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeXslFo(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// Serves three keywords: DATA.XML without a variant, DATA.XMLSCHEMA as 1 and DATA.XMLDTD as 2.
RPAnswer rpDescribeXml(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeColumnCount(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// FIRSTROWONPAGE sets no variant, LASTROWONPAGE is variant 1.
RPAnswer rpDescribeRowOnPage(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// No variant means the vertical position, 1 the horizontal one and 2 HORIZONTALSCROLLPOSITION2.
// rpModifyScrollPosition is reached from the same rows, so both rules must read these numbers
// alike.
RPAnswer rpDescribeScrollPosition(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeScrollSplit(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// Numbered like the scroll positions: no variant for vertical, 1 for horizontal, 2 for
// HORIZONTALSCROLLMAXIMUM2.
RPAnswer rpDescribeScrollMaximum(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// TYPE and NAME share this rule, and their rows differ in nothing but the keyword.
RPAnswer rpDescribeObjectType(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeSyntax(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeDataSyntax(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribePointer(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeSelected(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeSelectedData(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// PRINT.PRINTERNAME and PRINTER both end here and name the same stored text.
RPAnswer rpDescribePrinterName(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeCopies(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribePreviewZoom(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeZoom(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeLabelShape(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeQuerySort(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeStoragePageSize(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// STORAGE and STORAGEFULL (variant 1): the memory the instance's rows and objects hold (rpInstanceMemory).
RPAnswer rpDescribeStorage(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// The variant picks the list: none for CROSSTAB.COLUMNS, 1 for ROWS, 2 for VALUES, 3 for
// SOURCENAMES.
RPAnswer rpDescribeCrosstabList(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
RPAnswer rpDescribeCrosstabStaticMode(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);
// The RICHTEXT rows that share this rule set no variant, so it has to tell them apart by something
// else in the row.
RPAnswer rpDescribeRichTextProperty(RPRecordpane& pane, RPSyntaxOutput& output, const RPRecordpaneProperty& row);

// Modify rules; each reads the value after the "=" itself.
RPAnswer rpModifyPictureFile(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyTimerInterval(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyCanUseDefaultPrinter(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPrinterName(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPrintMargin(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPrintOrientation(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
// Width and length of the custom page share this rule without a variant; their rows differ in
// keyword and field.
RPAnswer rpModifyCustomPageSize(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyCopies(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyScrollPosition(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyScrollSplit(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPointer(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPushCutObjects(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPreviewRulers(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPrintPreview(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyPreviewZoom(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyZoom(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyProcessing(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyReadOnly(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyReplaceTabWithSpace(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifySelected(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyStoragePageSize(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
// RICHTEXT.INITIALFILE is described by the shared rich-text rule but changed by this one of its
// own.
RPAnswer rpModifyRichTextInitialFile(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyRetrieveAsNeeded(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifySparse(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyLabelShape(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyQueryMode(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyQuerySort(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyQueryClear(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
// The row of CROSSTAB.SOURCENAMES has variant 3, the number its describe rule needs. In
// rpModifyCrosstabDefinition the same 3 stands for CROSSTAB.DYNAMIC, so a variant has a meaning
// only together with the rule that reads it.
RPAnswer rpModifyCrosstabSourceNames(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyCrosstabStaticMode(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
// Five rows lead here: COLUMNS without a variant, ROWS as 1, VALUES as 2, DYNAMIC as 3 and
// IGNORENEW as 4. A new crosstab word needs a number not yet taken in this list.
RPAnswer rpModifyCrosstabDefinition(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);
RPAnswer rpModifyRichTextProperty(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row);

// Clause rules.
bool rpReadOleClientClass(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadOleClientName(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
// Reads the value for PRINT.PRINTERNAME and for the shorter word PRINTER, which is accepted in the
// clause but has no writing condition in its row.
bool rpReadPrinterName(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadCopies(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadPointer(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
// SELECTED.MOUSE has an ordinary flag field, yet its clause value comes through this rule instead
// of the general field reading.
bool rpReadSelectedMouse(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadLabelShape(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadDynamicCrosstab(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
bool rpReadIgnoreNewCrosstab(RPCompileContext& context, RPRecordpaneClauseSettings& settings);
// The row that uses this reader has no counterpart for writing.
bool rpReadRichTextInitialFile(RPCompileContext& context, RPRecordpaneClauseSettings& settings);

// Written-clause rules.
void rpWritePointer(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
// The row states no condition of its own for this word (W::ByRule), so the choice of what to write
// is made here.
void rpWriteCrosstabDynamic(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
void rpWriteLabelName(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
void rpWriteLabelShape(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
// The number lies in a plain field that describe reads directly; the written clause alone goes
// through a rule.
void rpWriteRowsPerDetail(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);
// RICHTEXT.INPUTFIELDBACKCOLOR is written unconditionally for the rich-text style, while the back
// colour beside it goes through this rule.
void rpWriteRichTextBackColour(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts& parts);

}  // namespace rp
