/* The object-information interface that expression editors use: the function templates and the check of a
 * filter. C99. */
#ifndef RECORDPANE_INFO_H
#define RECORDPANE_INFO_H

#include <stdint.h>

#include "recordpane/crosstab.h"
#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The scan: a design tool's walk over the bands, objects and table columns of an instance. ----
 *
 * Texts in the records are the source texts of the settings as the definition gives them (an expression's text, not
 * its value), 0 when the setting is absent; they stay valid until rpInfoEnd. Switches are 0 or 1. A scan that ended,
 * whose instance was freed, or that rpInfoBegin never filled, answers 0 and writes nothing. */

/* An object met by the object walk; valid while its scan is open. */
typedef struct RPInfoObjectTag* RPInfoObject;

/* A list of `count` texts that the engine hands out. Lists inside records belong to their scan; a list a function
 * returns new is the caller's, freed with rpInfoListFree. */
typedef struct RPInfoList {
  int32_t count;
  const RPChar* const* items;
} RPInfoList;
/* Frees a list that a function returned new; any other pointer (0, a scan's list) is left alone. */
RP_API void rpInfoListFree(const RPInfoList* list);

/* The tree style's settings, made when the tree's type is 1; its levels in the order the definition gives them. */
typedef struct RPInfoTreeLevel {
  const struct RPInfoTreeLevel* next;
  const struct RPInfoTreeLevel* previous;
  const RPChar* expandedIconName;
  const RPChar* collapsedIconName;
  const RPChar* expandedTransparentColour;
  const RPChar* collapsedTransparentColour;
} RPInfoTreeLevel;
typedef struct RPInfoTree {
  int32_t leafLevel; /* the level the leaf settings address: one beyond the groups */
  int32_t showConnectLines;
  int32_t showLeafNodeConnectLines;
  int32_t indent;
  int32_t showTreeNodeIcon;
  const RPInfoTreeLevel* firstLevel;
  const RPInfoTreeLevel* lastLevel;
  int32_t defaultExpandToLevel; /* as the settings hold it: the level written, less 1 */
  int16_t stateIconAlignMode;
  int32_t selectNodeByMouse;
  int32_t rightToLeftLayout;
} RPInfoTree;

typedef struct RPInfoScan {
  RPObject instance;             /* the instance described (the source of a dynamic crosstab) */
  uint64_t state;                /* the engine's scan */
  const struct RPInfoTree* tree; /* the tree style's settings; 0 without a tree of type 1 */
} RPInfoScan;

/* Region kinds. */
#define RP_INFO_REGION_HEADER 1
#define RP_INFO_REGION_DETAIL 2
#define RP_INFO_REGION_SUMMARY 3
#define RP_INFO_REGION_FOOTER 4
#define RP_INFO_REGION_GROUP_HEADER 5
#define RP_INFO_REGION_GROUP_TRAILER 6
#define RP_INFO_REGION_BACKGROUND 7
#define RP_INFO_REGION_FOREGROUND 8

/* color, transparency, gradient.color, gradient.transparency, gradient.angle, brushmode, gradient.repetition.mode,
 * gradient.repetition.count, gradient.repetition.length, gradient.focus, gradient.scale, gradient.spread (the
 * background. forms for objects). */
typedef struct RPInfoBrushTexts {
  const RPChar* colour;
  const RPChar* transparency;
  const RPChar* gradientColour;
  const RPChar* gradientTransparency;
  const RPChar* gradientAngle;
  const RPChar* brushMode;
  const RPChar* gradientRepetitionMode;
  const RPChar* gradientRepetitionCount;
  const RPChar* gradientRepetitionLength;
  const RPChar* gradientFocus;
  const RPChar* gradientScale;
  const RPChar* gradientSpread;
} RPInfoBrushTexts;

typedef struct RPInfoFontTexts {
  const RPChar* height;
  const RPChar* width;
  const RPChar* weight;
  const RPChar* italic;
  const RPChar* underline;
  const RPChar* strikethrough;
  const RPChar* charset;
  const RPChar* pitch;
  const RPChar* family;
  const RPChar* face;
  const RPChar* orientation;
  const RPChar* escapement;
} RPInfoFontTexts;

typedef struct RPInfoTooltipTexts {
  const RPChar* enabled;
  const RPChar* tip;
  const RPChar* title;
  const RPChar* isBubble;
  const RPChar* textColour;
  const RPChar* backColour;
  const RPChar* icon;
  const RPChar* maxWidth;
  const RPChar* transparency;
  const RPChar* delayVisible;
  const RPChar* delayInitial;
  const RPChar* hasCloseButton;
  const RPChar* position;
} RPInfoTooltipTexts;

typedef struct RPInfoPenTexts {
  const RPChar* style;
  const RPChar* width;
  const RPChar* colour;
} RPInfoPenTexts;

/* html.link, html.linktarget, and html.linkargs as "name<TAB>value" texts (0 without arguments). */
typedef struct RPInfoHtmlLink {
  const RPChar* link;
  const RPChar* target;
  const RPInfoList* arguments;
} RPInfoHtmlLink;

/* A sort: each key's text and 'a' (ascending) or 'd' (descending). A group's sort is one key holding the whole
 * sort text. */
typedef struct RPInfoSortKey {
  const RPChar* text;
  char direction;
} RPInfoSortKey;
typedef struct RPInfoSortKeys {
  int32_t count;
  const RPInfoSortKey* keys;
} RPInfoSortKeys;

typedef struct RPInfoRegion {
  RPInfoObject firstObject;
  int32_t height;  /* the band's height in the definition's units */
  int16_t kind;    /* RP_INFO_REGION_... */
  int16_t index;   /* header: its 0-based number; group header: 1 = outermost; group trailer: 1 = innermost */
  int16_t byCount; /* group bands: the group-by items */
  const RPChar* const* by;
  const RPChar* pointer;
  RPInfoBrushTexts brush;
  const RPInfoSortKeys* sort; /* group headers with a sort */
  int32_t newPage;
  int32_t resetPageCount;
  int32_t heightAutosize;
  int32_t headerSuppress;
} RPInfoRegion;

typedef struct RPInfoTableColumn {
  const RPChar* name;
  const RPChar* dbName;
  const RPChar* validation;
  const RPChar* validationMessage;
  const RPChar* values;
  const RPChar* compute;
  const RPChar* initial;
  int32_t length; /* char: the declared length; other types: the stored size */
  int16_t number; /* 1-based */
  int16_t type;   /* the column type code */
  int32_t key;
  int32_t update;
  int32_t criteriaDialog;
  int32_t identity;
  int32_t updateWhereClause;
  uint8_t decimals;
  int32_t binaryHex;
} RPInfoTableColumn;

/* Fills `scan` and builds its regions: the background band, the headers, the group headers (outermost first), the
 * detail band, the group trailers (innermost first), the summary, the footer and the foreground band. An instance
 * of the crosstab style with a dynamic crosstab is described through the crosstab's source. */
RP_API void rpInfoBegin(RPObject instance, RPInfoScan* scan);
/* Frees what the scan holds; the scan answers 0 afterwards. */
RP_API void rpInfoEnd(RPInfoScan* scan);
/* 1 and the first (next) region, or 0 at the end. */
RP_API int32_t rpInfoRegionFirst(RPInfoScan* scan, RPInfoRegion* region);
RP_API int32_t rpInfoRegionNext(RPInfoScan* scan, RPInfoRegion* region);
/* The first (next) object of the current region, skipping the copies the engine makes itself; 0 at the end. */
RP_API RPInfoObject rpInfoGetFirstObject(RPInfoScan* scan);
RP_API RPInfoObject rpInfoGetNextObject(RPInfoScan* scan);
/* The object's kind 0 to 15 (RP_INFO_KIND_...), or -1 for anything that is not an object of the scan. */
RP_API int32_t rpInfoGetObjectType(RPInfoScan* scan, RPInfoObject object);
/* A compare function for sorting objects of open scans by tab order: the 16-bit difference of their tab sequences
 * (first minus second; a column without a tab stop and any other kind count 0). A null object sorts after every
 * other (1 when only the first is null, 0 when both are, -1 when only the second is); an object of no open scan
 * counts as null. */
RP_API int32_t rpTabSortCmp(RPInfoObject first, RPInfoObject second);
/* 1 and column 1 (the next column), or 0 at the end. A blob column is skipped. */
RP_API int32_t rpInfoGetFirstColumn(RPInfoScan* scan, RPInfoTableColumn* column);
RP_API int32_t rpInfoGetNextColumn(RPInfoScan* scan, RPInfoTableColumn* column);
/* The names of the sparse setting, as the definition gives them; 0 without one. */
RP_API const RPChar* rpInfoSparse(RPInfoScan* scan);
/* The data table of the instance, to tell tables apart; 0 for no instance or one without a table. */
typedef struct RPInfoTableTag* RPInfoTableRef;
RP_API RPInfoTableRef rpInfoTableExtract(RPObject instance);
/* The presentation style as a 16-bit value; 0 for no instance. */
RP_API int16_t rpInfoProcessType(RPObject instance);
/* The width of the presentation in pixels (print.columns times print.columns.width when printing in columns), or -5
 * when the window carries no instance. */
RP_API int32_t rpInfoGetRPWidth(RPHwnd window);

/* A retrieval argument as 459 bytes: at RP_INFO_ARGUMENT_NAME the name (128 UTF-16 units, NUL-padded, cut at 128);
 * at RP_INFO_ARGUMENT_TYPE one byte: string 3, number 1, date-time 5, date 7, time 9, decimal 11, one more for the
 * list forms, 0 for any other type; at RP_INFO_ARGUMENT_EXTRA the argument's second text (100 units, cut so that a
 * NUL remains). Little-endian units; read them byte by byte. */
#define RP_INFO_ARGUMENT_SIZE 459
#define RP_INFO_ARGUMENT_NAME 0
#define RP_INFO_ARGUMENT_TYPE 258
#define RP_INFO_ARGUMENT_EXTRA 259
typedef struct RPInfoArgument {
  uint8_t bytes[RP_INFO_ARGUMENT_SIZE];
} RPInfoArgument;
typedef struct RPInfoArguments {
  int32_t count;
  const RPInfoArgument* entries;
} RPInfoArguments;

/* A web service: of a web-service source, or of an update action. */
typedef struct RPInfoWebService {
  const RPChar* assembly;
  const RPChar* nameSpace;
  const RPChar* className;
  const RPChar* method;
  const RPChar* methodDefinition;
  const RPChar* structureName;
  const RPChar* inputParameters;
  const RPChar* wsdl;
  int32_t resultSetParameter;
} RPInfoWebService;

/* An argument of an update action's method. */
typedef struct RPInfoUpdateArgument {
  int32_t kind;             /* 1 a column, 2 a computed field, 3 an expression */
  int32_t direction;        /* 1 in, 2 out, 3 in and out */
  const RPChar* expression; /* the expression's text; for a column or computed field its name */
  int16_t column;           /* the table column it names, 0 for none */
  int16_t version;          /* 4 the value as retrieved, 5 as changed */
  int32_t original;         /* 1 for the value as retrieved */
} RPInfoUpdateArgument;

/* The method of an update action (insert, delete, update) that does not write SQL. */
typedef struct RPInfoUpdateMethod {
  int16_t kind;                       /* 1 a stored procedure, 3 a web service */
  const RPChar* procedure;            /* kind 1: the procedure's name */
  const RPInfoWebService* webService; /* kind 3 */
  int16_t argumentCount;
  const RPInfoUpdateArgument* arguments;
} RPInfoUpdateMethod;

/* The data table. */
typedef struct RPInfoTableRecord {
  const RPInfoSortKeys* sort;       /* 0 without a sort */
  const RPInfoArguments* arguments; /* 0 without retrieval arguments */
  const RPChar* retrieve;           /* the retrieve statement as held: each argument marked by unit 1 */
  const RPChar* filter;
  const RPChar* statement; /* a statement's text with each argument's name in place; 0 otherwise */
  const RPChar* language;
  const RPChar* storedRows; /* the definition's own rows as a "data(" clause; 0 without */
  int16_t columnCount;
  int16_t sourceKind; /* 2 statement, 3 procedure, 4 unbound, 5 web service; 1 otherwise */
  int16_t updateWhere;
  int32_t updateKeyInPlace;
  int32_t hasUpdateTable;
  int32_t retrieveAsNeeded;
  int32_t inMemory;                       /* 0 when the rows are kept on disk */
  const RPInfoList* crosstabData;         /* the crosstab style's own texts of its table; 0 otherwise */
  const RPInfoUpdateMethod* insertMethod; /* 0 for an action that writes SQL; these stay until the object is freed */
  const RPInfoUpdateMethod* deleteMethod;
  const RPInfoUpdateMethod* updateMethod;
  RPInfoWebService webService; /* web-service sources only */
} RPInfoTableRecord;
RP_API void rpInfoTable(RPInfoScan* scan, RPInfoTableRecord* record);

/* The input fields of a rich-text document. Each list is chained through `next`: the field that stands first in
 * the document heads it, the others follow from the last back to the second. Made once per object, they live
 * until it is freed. `flags`: RP_INFO_FIELD_... */
#define RP_INFO_FIELD_ALIGNED 0x01    /* its alignment evaluates to 1 (right) */
#define RP_INFO_FIELD_SHOWN 0x20      /* always set */
#define RP_INFO_FIELD_LINEREMOVE 0x40 /* its line goes when it is empty */
#define RP_INFO_FIELD_FIXEDWIDTH 0x80 /* width.autosize is off */
#define RP_INFO_FIELD_MULTILINE 0x100
/* A computed field of the document. */
typedef struct RPInfoRichTextInputField {
  const struct RPInfoRichTextInputField* next;
  const RPChar* name;
  const RPChar* expression; /* the source texts of its expression and its display format (0 without one) */
  const RPChar* format;
  uint16_t flags;
  int16_t width;      /* evaluated */
  int16_t resultType; /* as the computed field's record */
} RPInfoRichTextInputField;
/* A column field of the document. */
typedef struct RPInfoRichTextField {
  const struct RPInfoRichTextField* next;
  const RPChar* name;
  const RPChar* format; /* the source text of its display format; 0 without one */
  uint16_t flags;
  int16_t width; /* evaluated */
} RPInfoRichTextField;

/* The presentation's settings. Numbers and switches as the presentation holds them; texts as the settings give them
 * (0 when absent). */
typedef struct RPInfoRecordpaneRecord {
  int32_t timerInterval;
  /* The presentation's brush and picture. */
  int16_t brushMode;
  int32_t colour;
  int16_t transparency;
  int32_t gradientColour;
  int16_t gradientTransparency;
  int16_t gradientAngle;
  int16_t gradientRepetitionMode;
  int32_t gradientRepetitionCount;
  int32_t gradientRepetitionLength;
  int16_t gradientFocus;
  int16_t gradientScale;
  int16_t gradientSpread;
  const RPChar* pictureFile;
  int16_t pictureMode;
  int16_t pictureScaleX;
  int16_t pictureScaleY;
  int16_t pictureClipLeft;
  int16_t pictureClipRight;
  int16_t pictureClipTop;
  int16_t pictureClipBottom;
  int16_t pictureBlur;
  int16_t pictureTransparency;
  int16_t reserved1[2]; /* 0 */
  int32_t rowsPerDetail;
  const RPChar* pointer;
  int16_t units;
  int16_t processing;
  RPChar documentName[32]; /* at most 31 units, NUL-padded */
  RPChar printerName[64];  /* at most 63 units, NUL-padded */
  int32_t orientation;
  int32_t marginLeft, marginRight, marginTop, marginBottom;
  int32_t columnsWidth;
  int16_t columns;
  int16_t paperSize;
  int16_t paperSource;
  int32_t canUseDefaultPrinter, prompt, buttons, previewButtons, overridePrintJob, clipText, collate, previewOutline,
      printBackground, previewBackground;
  int32_t reserved2[2]; /* 0 */
  /* The label style only. `labelShape`: 3 oval, 5 rectangle, 6 round rectangle. */
  const RPChar* labelName;
  int16_t labelWidth, labelHeight, labelRows, labelRowsSpacing, labelColumns, labelColumnsSpacing;
  int32_t labelTopDown, labelSheet;
  int32_t labelShape;
  int16_t labelEllipseHeight, labelEllipseWidth;
  int16_t gridLines;
  int16_t rowResize;
  int32_t gridColumnMove;
  int32_t selectedMouse;
  int32_t htmlRp;
  /* htmltable( */
  const RPChar *generateCss, *noWrap, *border, *cellSpacing, *cellPadding, *styleSheet, *width;
  /* htmlgen( */
  const RPChar *generateJavaScript, *clientEvents, *clientValidation, *clientComputedFields, *clientFormatting,
      *clientScriptable, *firstOnPage, *pageSize, *selfLink;
  const RPInfoList* selfLinkArguments; /* "name<TAB>value" texts */
  const RPChar *encodeSelfLinkArgs, *objectName, *browser, *htmlVersion, *resourceBase, *commonJsFile, *dateJsFile,
      *numberJsFile, *stringJsFile, *userJsFile, *netscapeLayers, *tabIndexBase;
  int16_t pagingMethod; /* 0 post back, 1 call back, 2 on the client */
  const RPChar* generateDdrpFrames;
  const RPChar* xhtmlBrowser;                                          /* xhtmlgen( */
  const RPChar *cssResourceBase, *cssPublishPath, *cssSessionSpecific; /* cssgen( */
  const RPChar *xmlResourceBase, *xmlPublishPath, *xmlInline;          /* xmlgen( */
  const RPChar *xsltResourceBase, *xsltPublishPath;                    /* xsltgen( */
  const RPChar *jsResourceBase, *jsPublishPath;                        /* jsgen( */
  int32_t reserved3[4];                                                /* 0 */
  /* The rich-text style only (processing 7). */
  int32_t richTextReserved[3]; /* 0 */
  const RPInfoRichTextInputField* inputFields;
  const RPInfoRichTextField* columnFields;
  int32_t headerFooter, wordWrap, returnsVisible, spacesVisible, tabsVisible, inputFieldsVisible, pictureFrame,
      inputFieldNamesVisible, popMenu, toolbar, tabBar, rulerBar, readOnly;
  int16_t measure; /* thousandths of an inch: 1000, or 2540 */
  int32_t backColour;
  int32_t inputFieldBackColour;
  int32_t richTextReserved2; /* 0 */
  int32_t hideGrayLine;
  int32_t showBackColourOnXp;
} RPInfoRecordpaneRecord;
RP_API void rpInfoRecordpane(RPInfoScan* scan, RPInfoRecordpaneRecord* record);

#define RP_INFO_KIND_BITMAP 0
#define RP_INFO_KIND_COLUMN 1
#define RP_INFO_KIND_COMPUTE 2
#define RP_INFO_KIND_OVAL 3
#define RP_INFO_KIND_LINE 4
#define RP_INFO_KIND_RECT 5
#define RP_INFO_KIND_ROUNDRECT 6
#define RP_INFO_KIND_TEXT 7
#define RP_INFO_KIND_BLOB 8
#define RP_INFO_KIND_GRAPH 9
#define RP_INFO_KIND_CROSSTAB 10
#define RP_INFO_KIND_REPORT 11
#define RP_INFO_KIND_OLE 12
#define RP_INFO_KIND_BUTTON 13
#define RP_INFO_KIND_GROUPBOX 14
#define RP_INFO_KIND_INKPIC 15

/* ---- Object records. Each function zero-fills its record, then fills it from an object of its kind; an object of
 * another kind, or of no open scan, leaves the record zero-filled. ---- */

typedef struct RPInfoTextRecord {
  const RPChar* visible;
  const RPChar* name;
  RPInfoFontTexts font;
  const RPChar* transparency;
  const RPChar* blur;
  const RPChar* backgroundMode;
  RPInfoBrushTexts brush;
  RPInfoTooltipTexts tooltip;
  const RPChar* colour;
  const RPChar* alignment;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  const RPChar* text;
  const RPChar* border;
  const RPChar* tag;
  const RPChar* pointer;
  RPInfoHtmlLink html;
  const RPChar* valueIsHtml;
  const RPChar* appendedHtml;
  int32_t resizeable, moveable, heightAutosize, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoTextRecord;
RP_API void rpInfoText(RPInfoScan* scan, RPInfoObject object, RPInfoTextRecord* record);

typedef struct RPInfoComputeRecord {
  const RPChar* visible;
  const RPChar* name;
  RPInfoFontTexts font;
  const RPChar* transparency;
  const RPChar* blur;
  const RPChar* backgroundMode;
  RPInfoBrushTexts brush;
  RPInfoTooltipTexts tooltip;
  const RPChar* colour;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  const RPChar* format;
  const RPChar* expression;
  const RPChar* alignment;
  const RPChar* border;
  const RPChar* tag;
  const RPChar* pointer;
  RPInfoHtmlLink html;
  const RPChar* valueIsHtml;
  const RPChar* appendedHtml;
  int16_t resultType; /* 2 number, 5 time, 3 date-time, 10 decimal, 1 otherwise */
  int32_t resizeable, moveable, heightAutosize, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  int32_t crosstabRepeat;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoComputeRecord;
RP_API void rpInfoCompute(RPInfoScan* scan, RPInfoObject object, RPInfoComputeRecord* record);

typedef struct RPInfoLineRecord {
  const RPChar* visible;
  const RPChar* name;
  RPInfoPenTexts pen;
  const RPChar* backgroundMode;
  RPInfoBrushTexts brush;
  RPInfoTooltipTexts tooltip;
  const RPChar* x1;
  const RPChar* y1;
  const RPChar* x2;
  const RPChar* y2;
  const RPChar* tag;
  const RPChar* pointer;
  int32_t resizeable, moveable, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
} RPInfoLineRecord;
RP_API void rpInfoLine(RPInfoScan* scan, RPInfoObject object, RPInfoLineRecord* record);

/* Rectangles and ovals; round rectangles add the corner ellipse. */
typedef struct RPInfoShapeRecord {
  const RPChar* visible;
  const RPChar* name;
  RPInfoPenTexts pen;
  const RPChar* brushColour;
  const RPChar* brushHatch;
  const RPChar* backgroundMode;
  RPInfoBrushTexts brush;
  RPInfoTooltipTexts tooltip;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  const RPChar* ellipseWidth;  /* round rectangles only */
  const RPChar* ellipseHeight; /* round rectangles only */
  const RPChar* tag;
  const RPChar* pointer;
  int32_t resizeable, moveable, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
} RPInfoShapeRecord;
RP_API void rpInfoRect(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record);
RP_API void rpInfoOval(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record);
RP_API void rpInfoRoundRect(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record);

typedef struct RPInfoBitmapRecord {
  const RPChar* visible;
  const RPChar* name;
  const RPChar* fileName;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  const RPChar* transparency;
  const RPChar* blur;
  RPInfoTooltipTexts tooltip;
  const RPChar* transparentColour;
  const RPChar* invert;
  const RPChar* tag;
  const RPChar* pointer;
  const RPChar* border;
  RPInfoHtmlLink html;
  const RPChar* appendedHtml;
  int32_t resizeable, moveable, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoBitmapRecord;
RP_API void rpInfoBitmap(RPInfoScan* scan, RPInfoObject object, RPInfoBitmapRecord* record);

/* Edit styles: the low byte of a column's edit-style word. */
#define RP_INFO_EDIT_EDIT 0x01
#define RP_INFO_EDIT_DDLB 0x02
#define RP_INFO_EDIT_CHECKBOX 0x04
#define RP_INFO_EDIT_RADIOBUTTONS 0x08
#define RP_INFO_EDIT_DDRP 0x10
#define RP_INFO_EDIT_EDITMASK 0x20
#define RP_INFO_EDIT_INKEDIT 0x40
#define RP_INFO_EDIT_RICHTEXT 0x80

/* The column object placed in a band (not the table column). */
typedef struct RPInfoColumnRecord {
  const RPChar* visible;
  const RPChar* name;
  const RPChar* format;
  RPInfoFontTexts font;
  const RPChar* transparency;
  const RPChar* blur;
  const RPChar* backgroundMode;
  RPInfoBrushTexts brush;
  RPInfoTooltipTexts tooltip;
  const RPChar* colour;
  const RPChar* width;
  const RPChar* height;
  const RPChar* x;
  const RPChar* y;
  const RPChar* alignment;
  const RPChar* border;
  const RPChar* tag;
  const RPChar* pointer;
  RPInfoHtmlLink html;
  const RPChar* valueIsHtml;
  const RPChar* appendedHtml;
  /* The low byte the style (RP_INFO_EDIT_...), the upper bits the style's yes/no options. For a check box
   * 0x40000000 says it has a value for "other". */
  uint32_t editStyle;
  const RPChar* editName;
  const RPChar* ddrpName; /* ddrp only, these three */
  const RPChar* ddrpDisplayColumn;
  const RPChar* ddrpDataColumn;
  const RPChar* editFormat; /* edit: edit.format; editmask: editmask.mask */
  const RPChar* protect;
  int32_t rowInDetail;      /* 1-based */
  int16_t ddrpPercentWidth; /* ddrp only */
  int16_t limit;            /* the style's limit; radio buttons: their columns */
  int16_t id;               /* the table column number */
  int16_t tabSequence;      /* its tab order, else id times 10 */
  int16_t ddrpLines;        /* ddrp only */
  int32_t bitmapName;
  int32_t focusRectangle; /* edit, editmask, rich text and ink edit; 0 otherwise */
  uint16_t accelerator;   /* the accelerator character, 0 without */
  int32_t resizeable, moveable, heightAutosize, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  uint8_t bits; /* 0x80 criteria.required, 0x40 criteria.override_edit, 0x20 crosstab.repeat, 0x10 righttoleft */
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
  /* The column's ink settings, when it has them. `inkFlags`: 0x1 antialiased, 0x2 fit to curve, 0x4 ignore
   * pressure. */
  int32_t inkColour;
  int32_t inkHeight;
  int32_t inkWidth;
  int16_t inkPenTip;
  int16_t inkTransparency;
  int16_t inkRasterOperation;
  uint16_t inkFlags;
  /* Ink edit only. `inkEditFlags`: 0x8 focus rectangle, 0x4 mouse for input, 0x2 insert as text. */
  const RPChar* inkEditFactoid;
  int32_t inkEditRecognitionTimer;
  int16_t inkEditInkMode;
  int16_t inkEditReserved[2]; /* 0 */
  uint16_t inkEditFlags;
  /* Edit mask only: the drop-down calendar's colours and switches (0x1 aligned right), and the spin range. */
  int32_t calendarTextColour;
  int32_t calendarTitleTextColour;
  int32_t calendarTrailingTextColour;
  int32_t calendarBackColour;
  int32_t calendarTitleBackColour;
  int32_t calendarFlags;
  const RPChar* spinRange;
} RPInfoColumnRecord;
RP_API void rpInfoColumn(RPInfoScan* scan, RPInfoObject object, RPInfoColumnRecord* record);

typedef struct RPInfoButtonRecord {
  const RPChar* visible;
  const RPChar* name;
  RPInfoFontTexts font;
  const RPChar* transparency;
  const RPChar* blur;
  const RPChar* backgroundMode;
  RPInfoBrushTexts brush;
  RPInfoTooltipTexts tooltip;
  const RPChar* colour;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  const RPChar* text;
  const RPChar* reserved; /* always 0 */
  const RPChar* tag;
  const RPChar* pointer;
  const RPChar* fileName;
  const RPChar* action;
  const RPChar* vTextAlign;
  const RPChar* hTextAlign;
  int32_t resizeable, moveable, heightAutosize, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  int32_t defaultPicture;
  int32_t suppressEventProcessing;
  int32_t enabled;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoButtonRecord;
RP_API void rpInfoButton(RPInfoScan* scan, RPInfoObject object, RPInfoButtonRecord* record);

typedef struct RPInfoGroupBoxRecord {
  const RPChar* visible;
  const RPChar* name;
  RPInfoFontTexts font;
  const RPChar* transparency;
  const RPChar* blur;
  const RPChar* backgroundMode;
  RPInfoBrushTexts brush;
  RPInfoTooltipTexts tooltip;
  const RPChar* colour;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  const RPChar* text;
  const RPChar* border;
  const RPChar* tag;
  const RPChar* pointer;
  int32_t resizeable, moveable, heightAutosize, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  int32_t rightToLeft;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoGroupBoxRecord;
RP_API void rpInfoGroupBox(RPInfoScan* scan, RPInfoObject object, RPInfoGroupBoxRecord* record);

/* The nested report: its nest arguments' texts in `nestArguments`. */
typedef struct RPInfoReportRecord {
  const RPChar* visible;
  const RPChar* name;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  RPInfoTooltipTexts tooltip;
  const RPChar* criteria;
  const RPChar* dataObject;
  const RPChar* tag;
  const RPChar* pointer;
  const RPChar* border;
  const RPInfoList* nestArguments;
  int32_t resizeable, moveable, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, heightAutosize, hideSnaked;
  int32_t newPage;
  int32_t showBackground;
  int32_t trailFooter;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoReportRecord;
RP_API void rpInfoReport(RPInfoScan* scan, RPInfoObject object, RPInfoReportRecord* record);

/* The table blob; `dbName` is that of the table column it shows. */
typedef struct RPInfoBlobRecord {
  const RPChar* visible;
  const RPChar* name;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  RPInfoTooltipTexts tooltip;
  const RPChar* table;
  const RPChar* keyClause;
  const RPChar* dbName;
  const RPChar* templateFile;
  const RPChar* oleClass;
  const RPChar* clientName;
  const RPChar* tag;
  const RPChar* pointer;
  const RPChar* border;
  int32_t resizeable, moveable, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoBlobRecord;
RP_API void rpInfoBlob(RPInfoScan* scan, RPInfoObject object, RPInfoBlobRecord* record);

typedef struct RPInfoOleRecord {
  const RPChar* visible;
  const RPChar* name;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  RPInfoTooltipTexts tooltip;
  const RPChar* tag;
  const RPChar* pointer;
  const RPChar* border;
  const RPChar* target;
  const RPChar* groupBy;
  int32_t storedDataIndex; /* run time: 1-based among the compiled form's data blocks, 0 without stored data */
  const RPChar* clientName;
  int32_t objectType;  /* the type the clause gives the object */
  int16_t runReserved; /* 0 */
  int32_t activation;
  int32_t displayType;
  int32_t contentsAllowed;
  int32_t linkUpdateOptions;
  int32_t range;
  int32_t isDragTarget;
  int32_t hasStoredData; /* run time: the compiled form holds the object's data */
  int32_t resizeable, moveable, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  int32_t sizeToDisplay;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoOleRecord;
RP_API void rpInfoOle(RPInfoScan* scan, RPInfoObject object, RPInfoOleRecord* record);

/* The ink picture; its numeric settings as the object holds them. */
typedef struct RPInfoInkpicRecord {
  const RPChar* visible;
  const RPChar* name;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  RPInfoTooltipTexts tooltip;
  const RPChar* table;
  const RPChar* keyClause;
  const RPChar* dbName;
  const RPChar* backImage;
  int32_t autoErase;
  int32_t backColour;
  int16_t collectionMode;
  int32_t dynamicRendering;
  int16_t editMode;
  int32_t enabled;
  int16_t eraserMode;
  int32_t eraserWidth;
  int32_t highContrastInk;
  int32_t inkEnabled;
  int32_t marginX;
  int32_t marginY;
  const RPChar* pointer;
  int16_t pictureSizeMode;
  int32_t antialiased;
  int32_t ignorePressure;
  int32_t inkColour;
  int32_t inkHeight;
  int32_t inkWidth;
  int16_t penTip;
  int16_t transparency;
  const RPChar* tag;
  const RPChar* border;
  int32_t resizeable, moveable, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoInkpicRecord;
RP_API void rpInfoInkpic(RPInfoScan* scan, RPInfoObject object, RPInfoInkpicRecord* record);

/* The display settings of a graph's texts (title, pie labels, legend, each axis and its labels). */
typedef struct RPInfoDisplayTexts {
  RPInfoFontTexts font;
  const RPChar* backColour;
  const RPChar* textColour;
  const RPChar* alignment;
  const RPChar* format;
  const RPChar* autosize;
  const RPChar* displayExpression;
} RPInfoDisplayTexts;

/* One axis of a graph: the texts of its 23 settings in this order, then its displays. */
typedef struct RPInfoAxisTexts {
  const RPChar* autoscale;
  const RPChar* displayEveryNLabels;
  const RPChar* dropLines;
  const RPChar* frame;
  const RPChar* label;
  const RPChar* majorDivisions;
  const RPChar* majorGridLine;
  const RPChar* majorTic;
  const RPChar* maximumValue;
  const RPChar* minimumValue;
  const RPChar* maxValDateTime;
  const RPChar* minValDateTime;
  const RPChar* minorDivisions;
  const RPChar* minorGridLine;
  const RPChar* minorTic;
  const RPChar* originLine;
  const RPChar* primaryLine;
  const RPChar* roundTo;
  const RPChar* roundToUnit;
  const RPChar* scaleType;
  const RPChar* scaleValue;
  const RPChar* secondaryLine;
  const RPChar* shadeBackEdge;
  RPInfoDisplayTexts display;      /* dispattr. */
  RPInfoDisplayTexts labelDisplay; /* labeldispattr. */
} RPInfoAxisTexts;

typedef struct RPInfoGraphRecord {
  const RPChar* visible;
  const RPChar* name;
  const RPChar* x;
  const RPChar* y;
  const RPChar* width;
  const RPChar* height;
  const RPChar* tag;
  const RPChar* pointer;
  const RPChar* graphType;
  const RPChar* render3d;
  const RPChar* colour;
  const RPChar* backColour;
  const RPChar* shadeColour;
  const RPChar* perspective;
  const RPChar* rotation;
  const RPChar* title;
  RPInfoTooltipTexts tooltip;
  RPInfoDisplayTexts titleDisplay;
  RPInfoDisplayTexts pieDisplay;
  RPInfoAxisTexts seriesAxis;
  RPInfoAxisTexts categoryAxis;
  RPInfoAxisTexts valuesAxis;
  const RPChar* series;
  const RPChar* seriesSort;
  const RPChar* category;
  const RPChar* categorySort;
  const RPChar* values;
  const RPChar* spacing;
  const RPChar* depth;
  const RPChar* elevation;
  const RPChar* overlapPercent;
  const RPChar* border;
  const RPChar* legend;
  const RPChar* plotNullData;
  RPInfoDisplayTexts legendDisplay;
  int16_t range;
  int32_t resizeable, moveable, sizeToDisplay, slideLeft, slideUpAllAbove, slideUpDirectlyAbove, hideSnaked;
  int16_t seriesType; /* result type codes, as for the computed field */
  int16_t categoryType;
  int16_t valuesType;
  const RPChar* accessibleDescription;
  const RPChar* accessibleName;
  int32_t accessibleRole;
} RPInfoGraphRecord;
RP_API void rpInfoGraph(RPInfoScan* scan, RPInfoObject object, RPInfoGraphRecord* record);

/* The crosstab object. Unlike the other records only these fields are written; the caller's other bytes stay, and
 * the role only when it is not 0. `flags`: bit 7 set for crosstab-only, bit 6 for a dynamic crosstab, the other
 * bits kept. */
typedef struct RPInfoCrosstabRecord {
  const RPChar* columns;
  const RPChar* rows;
  const RPChar* values;
  /* A new list of the source names, the object's until rpDeleteCrosstabSourceList; 0 without source names. */
  RPCrosstabSourceList* sourceNames;
  uint8_t flags;
  const RPChar* accessibleName;
  const RPChar* accessibleDescription;
  int32_t accessibleRole;
} RPInfoCrosstabRecord;
RP_API void rpInfoCrosstab(RPInfoScan* scan, RPInfoObject object, RPInfoCrosstabRecord* record);

#define RP_INFO_FUNCTION_COUNT 124

/* Aggregate ranges of rpInfoFunctions; 1 and above name a group level. Any other value is "all". */
#define RP_INFO_RANGE_ALL (-1)
#define RP_INFO_RANGE_PAGE (-2)
#define RP_INFO_RANGE_CROSSTAB (-3)

/* The 124 function templates of the expression language, in alphabetical order, each aggregate's "%s" replaced by
 * the range text ("all", "page", "crosstab" or "group n"). With `listBox` the templates go to the end of that list
 * box (LB_INSERTSTRING, index -1); else with `list` (room for RP_INFO_FUNCTION_COUNT texts) each element receives a
 * new text that the caller frees with rpStgFree. With neither nothing happens and `count` is left alone; otherwise
 * `count`, when given, receives 124. `pool` is not used. */
RP_API void rpInfoFunctions(void* pool, RPHwnd listBox, int16_t range, int32_t* count, RPChar** list);

/* Whether `text` is a valid filter of `object`: a true/false expression over its columns without aggregate
 * functions. 1 when it is; 0 with the reason in `error` (at most 256 units and a terminator; `capacity` counts
 * units) when it is not; -5 for no object. */
RP_API int32_t rpInfoVerifyFilter(RPObject object, const RPChar* text, RPChar* error, int32_t capacity);

/* ---- Checks of a text typed into an expression editor, over columns the caller lists. ---- */

#define RP_INFO_ERROR_UNITS 257

typedef struct RPInfoCheckColumn {
  const RPChar* name; /* 0 for a column without a name */
  int16_t type;       /* the column type code */
  int32_t width;      /* its display width in characters */
} RPInfoCheckColumn;

typedef struct RPInfoCheck {
  const RPChar* text;
  int32_t columnCount;
  const RPInfoCheckColumn* columns;  /* column 1 first */
  RPObject object;                   /* whose object names, groups and retrieval arguments the text may use; or 0 */
  RPChar error[RP_INFO_ERROR_UNITS]; /* the reason a check fails, at most 256 units */
  int16_t errorPosition;             /* 0 */
} RPInfoCheck;

/* 1 when the text compiles as an expression of any kind; else 0 with the reason in the record. */
RP_API int32_t rpInfoVerifyCompute(RPInfoCheck* check);
/* 1 when the text compiles as a true/false expression without aggregate functions; else 0 with the reason. */
RP_API int32_t rpInfoVerifyFilterCheck(RPInfoCheck* check);

/* A statement: expressions separated by commas. A new list of the source text of each (free it with
 * rpInfoListFree); else 0 with the reason in the record. */
RP_API const RPInfoList* rpInfoVerifyStmt(RPInfoCheck* check);
/* The compiled statement, kept until rpInfoStatementFree; else 0 with the reason in the record. */
typedef struct RPInfoStatementTag* RPInfoStatement;
RP_API RPInfoStatement rpInfoParseStmt(RPInfoCheck* check);
RP_API void rpInfoStatementFree(RPInfoStatement statement);

/* The resources the object `entry` of `library` depends on, as a new list (free it with rpInfoListFree): bitmap
 * files, "<name>.rpo" for drop-down and nested objects, "<name>.fun" for each user-defined function its expressions
 * call (a name as often as it is used). An empty list when the object cannot be loaded. `pool` and `group` are not
 * used. */
RP_API const RPInfoList* rpInfoResourceNames(void* pool, void* group, const RPChar* library, const RPChar* entry);

/* Records `fileName` as the report file of the instance, where it then finds its child objects; a report file
 * recorded before stays. `reserved` is not read. */
RP_API void rpInfoSetTQRFileName(RPObject instance, const RPChar* fileName, intptr_t reserved);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_INFO_H */
