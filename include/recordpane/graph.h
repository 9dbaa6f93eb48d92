/* The Recordpane graph engine: graphs with series, categories and data points, made, filled, configured and
 * destroyed by a host. C99. It runs on the engine's one thread (recordpane/recordpane.h): from another thread a
 * graph handle names nothing.
 *
 * Every function takes a graph handle first, unless it says otherwise. A handle is checked against the live graphs:
 * a destroyed or unknown handle gets the function's failure answer and touches nothing. That answer is -1, a null
 * pointer for functions that answer a text or a graph, and 0.0 for those that answer a double, except where a
 * function notes "Dead handle:" with its own answer. Results are 0 for success, 1 for "unchanged, clamped or not
 * applicable" and negative for a refusal. Positions of series, data points and categories count from 1; position 0
 * appends.
 *
 * Data types: 1 string, 2 number, 3 date-time, 4 date, 5 time. Axes: 0 series, 1 category, 2 value. Text kinds:
 * 1 title, 2-4 the series, category and value axis titles, 5-7 their value labels, 8 the legend (0 as well), 9 pie
 * labels. Colour words are 0x00BBGGRR; their top byte may ask for a system colour, and 0x20000000 is transparent.
 * Texts handed out stay owned by the graph and are valid until the graph next changes. */
#ifndef RECORDPANE_GRAPH_H
#define RECORDPANE_GRAPH_H

#include <stdint.h>

#include "recordpane/import.h"
#include "recordpane/rows.h"
#include "recordpane/types.h"
#include "recordpane/window.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A graph. Opaque. */
typedef struct BGRGraphTag* BGRGraphHandle;

/* The logical font of a graph text. */
typedef struct BGRLogFont {
  int32_t height;
  int32_t width;
  int32_t escapement; /* tenths of a degree */
  int32_t orientation;
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint8_t charSet;
  uint8_t outPrecision;
  uint8_t clipPrecision;
  uint8_t quality;
  uint8_t pitchAndFamily;
  RPChar faceName[32];
} BGRLogFont;

/* The attributes of a graph text, as the text-attribute functions read and write them. */
typedef struct BGRTextAttributes {
  uint8_t reserved[8]; /* neither read nor written */
  uint32_t textColor;
  uint32_t backColor; /* 0x20000000: transparent */
  uint16_t pattern;
  uint32_t autosize;  /* nonzero: the font height follows the graph size, and reads as 0 */
  uint32_t alignment; /* 0 left, 1 centre, 2 right */
  BGRLogFont font;
  const RPChar* format;
  const RPChar* displayExpression;
} BGRTextAttributes;

/* All the settings of an axis at once. */
typedef struct BGRAxisValues {
  const RPChar* title;
  uint32_t autoScale;
  double min;
  double max;
  double roundTo;
  int16_t majorDivs;
  int16_t minorDivs;
  uint32_t valueType; /* 0 actual, 1 cumulative, 2 percentage, 3 cumulative percent */
  uint32_t scaleType; /* 0 linear, 1 log 10, 2 log e */
  uint32_t frame;     /* line styles: 0 solid ... 5 none */
  uint32_t primaryLine;
  uint32_t secondaryLine;
  uint32_t majorGridLine;
  uint32_t minorGridLine;
  uint32_t dropLines;
  uint32_t originLine;
  uint32_t majorTic; /* 0 none, 1 inside, 2 outside, 3 straddle */
  uint32_t minorTic;
  uint32_t shadeBackEdge;
  BGRTextAttributes labelAttributes;
  BGRTextAttributes titleAttributes;
  uint32_t dataType;
  uint32_t roundToUnit; /* 0 default, 1 years ... 7 microseconds, 8 units, 9 default for texts */
  uint16_t labelEveryN;
  RPDateTime minDateTime;
  RPDateTime maxDateTime;
} BGRAxisValues;

/* A host value: a value or a pointer to it, its flags and its type code. Types: 1 int16, 2 int32, 3 float,
 * 4 pointer to double, 5 pointer to a 16-byte decimal, 6 pointer to a text, 9 uint16, 10 uint32, 12 pointer to
 * a date, 13 to a time, 14 to a date-time (the record's other part is cleared in place before use). */
#define BGR_HOST_VALUE_NULL 0x0001
typedef struct BGRHostValue {
  union {
    int32_t int32Value;
    uint32_t uint32Value;
    float floatValue;
    void* pointer;
  } value;
  uint16_t flags;
  uint16_t type;
} BGRHostValue;

/* A stored description from which BGR_ReCreateGraph builds a graph. */
typedef struct BGRGraphDescription {
  int32_t useDefaults;
  RPHwnd window;
  int32_t type;
  int32_t new3DRendering;
  int32_t width;
  int32_t height;
  const RPChar* title;
  uint32_t color;
  uint32_t shadeColor;
  uint32_t bkColor;
  int32_t border;
  int32_t nullDataPlotOption;
  int16_t overlapPercent;
  int16_t gapPercent;
  int16_t elevation;
  int16_t rotation;
  int16_t perspective;
  int16_t depthPercent;
  BGRAxisValues seriesAxis;
  BGRAxisValues categoryAxis;
  BGRAxisValues valueAxis;
  BGRTextAttributes titleAttributes;
  int32_t legendPosition;
  BGRTextAttributes textAttributes; /* the default text and the legend */
  int32_t seriesSort;
  int32_t categorySort;
  BGRTextAttributes pieLabelAttributes;
} BGRGraphDescription;

/* Life cycle. The owner is kept for the caller; the heap arguments are accepted and not used. BGR_Init answers 1; 0
 * when memory runs out, or on another thread than the engine's. */
RP_API int32_t BGR_Init(void* module);
RP_API BGRGraphHandle BGR_CreateGraph(void* owner, void* heap, RPHwnd window, int32_t width, int32_t height);
RP_API BGRGraphHandle BGR_CopyGraph(BGRGraphHandle graph);
RP_API BGRGraphHandle BGR_CopyGraphAcrossStorage(BGRGraphHandle graph, void* owner, void* heap);
RP_API BGRGraphHandle BGR_ReCreateGraph(void* owner, void* heap, const BGRGraphDescription* description);
RP_API int32_t BGR_DestroyGraph(BGRGraphHandle graph);
/* The graph made, copied or re-created last, while it lives; 0 once it is destroyed. */
RP_API BGRGraphHandle BGR_GetLastGraph(void);
RP_API int32_t BGR_GetHWND(BGRGraphHandle graph, RPHwnd* window);
RP_API int32_t BGR_SetHWND(BGRGraphHandle graph, RPHwnd window);
RP_API int32_t BGR_ForceNoCoprocessor(int32_t flag);
/* Prints the graph's object counts to standard error. */
RP_API int32_t BGR_DumpStorage(BGRGraphHandle graph, int32_t argument);
/* Mode 0 destroys the series and removes the categories, 1 destroys the series, 2 empties the series and removes
 * the categories, 3 empties the series. */
RP_API int32_t BGR_Reset(BGRGraphHandle graph, int32_t mode);

/* The graph as a whole. Types 0-16: 0 area, 1 bar, 2 3D bar, 3 bar with 3D objects, 4 stacked bar, 5 stacked bar
 * with 3D objects, 6 column, 7 3D column, 8 column with 3D objects, 9 stacked column, 10 stacked column with 3D
 * objects, 11 line, 12 pie, 13 scatter, 14 3D pie, 15 3D area, 16 3D line. */
RP_API int32_t BGR_GetGraphType(BGRGraphHandle graph);
RP_API int32_t BGR_SetGraphType(BGRGraphHandle graph, int32_t type);
RP_API int32_t BGR_Get3D(BGRGraphHandle graph);
RP_API int32_t BGR_Set3D(BGRGraphHandle graph, int32_t flag);
RP_API int32_t BGR_Get3DObjects(BGRGraphHandle graph);
RP_API int32_t BGR_Set3DObjects(BGRGraphHandle graph, int32_t flag);
RP_API int32_t BGR_GetStacked(BGRGraphHandle graph);
RP_API int32_t BGR_SetStacked(BGRGraphHandle graph, int32_t flag);
RP_API int32_t BGR_GetBorder(BGRGraphHandle graph);
RP_API int32_t BGR_SetBorder(BGRGraphHandle graph, int32_t flag);
RP_API int32_t BGR_GetXisString(BGRGraphHandle graph);
RP_API int32_t BGR_SetXisString(BGRGraphHandle graph, int32_t flag);
/* Legend positions: 0 none, 1 left, 2 right, 3 top, 4 bottom. */
RP_API int32_t BGR_GetLegend(BGRGraphHandle graph);
RP_API int32_t BGR_SetLegend(BGRGraphHandle graph, int32_t position);
RP_API int16_t BGR_GetElevation(BGRGraphHandle graph);
RP_API int32_t BGR_SetElevation(BGRGraphHandle graph, int32_t degrees);
RP_API int16_t BGR_GetRotation(BGRGraphHandle graph);
RP_API int32_t BGR_SetRotation(BGRGraphHandle graph, int32_t degrees);
RP_API int16_t BGR_GetPerspective(BGRGraphHandle graph);
RP_API int32_t BGR_SetPerspective(BGRGraphHandle graph, int32_t value);
RP_API int32_t BGR_GetDepth(BGRGraphHandle graph);
RP_API int32_t BGR_SetDepth(BGRGraphHandle graph, int32_t percent);
RP_API int32_t BGR_GetGap(BGRGraphHandle graph);
RP_API int32_t BGR_SetGap(BGRGraphHandle graph, int16_t percent);
RP_API int32_t BGR_GetOverlap(BGRGraphHandle graph);
RP_API int32_t BGR_SetOverlap(BGRGraphHandle graph, int16_t percent);
RP_API int32_t BGR_GetNew3DRendering(BGRGraphHandle graph);
RP_API int32_t BGR_SetNew3DRendering(BGRGraphHandle graph, int32_t flag);
/* After the chart library for the new 3D rendering was not found, lets the next paint of such a graph look for it
 * again; otherwise changes nothing. Takes no graph: the argument is not used. 0; -1 on another thread than the
 * engine's. */
RP_API int32_t BGR_ResetDirectXInstaller(intptr_t unused);
RP_API int16_t BGR_GetNullDataPlotOption(BGRGraphHandle graph);
RP_API int32_t BGR_SetNullDataPlotOption(BGRGraphHandle graph, int32_t option);
RP_API int32_t BGR_SetAllowDataTypeChange(BGRGraphHandle graph, int32_t flag);
RP_API const RPChar* BGR_GetTitle(BGRGraphHandle graph);
RP_API int32_t BGR_SetTitle(BGRGraphHandle graph, const RPChar* text);

/* The graph's colours and fill pattern (0 solid, 1-6 hatches). Dead handle: the three colour getters answer 0. */
RP_API uint32_t BGR_GetColor(BGRGraphHandle graph);
RP_API uint32_t BGR_GetBkColor(BGRGraphHandle graph);
RP_API uint32_t BGR_GetShadeColor(BGRGraphHandle graph);
RP_API int32_t BGR_SetColor(BGRGraphHandle graph, uint32_t color);
RP_API int32_t BGR_SetBkColor(BGRGraphHandle graph, uint32_t color);
RP_API int32_t BGR_SetAllColors(BGRGraphHandle graph, uint32_t color);
RP_API int32_t BGR_SetAllBkColors(BGRGraphHandle graph, uint32_t color);
RP_API int32_t BGR_SetShadeColor(BGRGraphHandle graph, uint32_t color);
RP_API int32_t BGR_GetFill(BGRGraphHandle graph);
RP_API int32_t BGR_SetFill(BGRGraphHandle graph, int32_t pattern);

/* Texts by text kind. */
RP_API int32_t BGR_GetDisplayAttributes(BGRGraphHandle graph, int32_t kind, BGRTextAttributes* attributes);
RP_API int32_t BGR_SetDisplayAttributes(BGRGraphHandle graph, int32_t kind, const BGRTextAttributes* attributes);
RP_API int16_t BGR_GetFontHeight(BGRGraphHandle graph, int32_t kind);
RP_API int32_t BGR_SetFontHeight(BGRGraphHandle graph, int32_t kind, int16_t height);

/* Series. Sort modes: 0 unsorted, 1 ascending, 2 descending. A name that begins with "@OVERLAY" and a tab (any
 * case) makes an overlay series; the prefix is not kept. */
RP_API int32_t BGR_CreateSeries(BGRGraphHandle graph, const RPChar* name, int32_t position);
RP_API int32_t BGR_DestroySeries(BGRGraphHandle graph, int32_t series);
RP_API int32_t BGR_GetSeriesByName(BGRGraphHandle graph, const RPChar* name);
/* Dead handle: 0. */
RP_API int32_t BGR_GetSeriesCount(BGRGraphHandle graph);
RP_API const RPChar* BGR_GetSeriesName(BGRGraphHandle graph, int32_t series);
RP_API int32_t BGR_SetSeriesName(BGRGraphHandle graph, int32_t series, const RPChar* name);
RP_API int32_t BGR_SetSeriesLabel(BGRGraphHandle graph, int32_t series, const RPChar* text);
RP_API int32_t BGR_GetSeriesColor(BGRGraphHandle graph, int32_t series, uint32_t* color);
RP_API int32_t BGR_GetSeriesBkColor(BGRGraphHandle graph, int32_t series, uint32_t* color);
RP_API int32_t BGR_GetSeriesShadeColor(BGRGraphHandle graph, int32_t series, uint32_t* color);
RP_API int32_t BGR_SetSeriesColor(BGRGraphHandle graph, int32_t series, uint32_t color);
RP_API int32_t BGR_SetSeriesBkColor(BGRGraphHandle graph, int32_t series, uint32_t color);
RP_API int32_t BGR_SetSeriesShadeColor(BGRGraphHandle graph, int32_t series, uint32_t color);
RP_API int32_t BGR_GetSeriesFill(BGRGraphHandle graph, int32_t series, int16_t* pattern);
RP_API int32_t BGR_SetSeriesFill(BGRGraphHandle graph, int32_t series, int32_t pattern);
/* Line types: the style (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none) | width << 8.
 * Dead handle, or no such series: the series getters of line type, line colour, overlay and marker answer -2. */
RP_API int32_t BGR_GetSeriesLineType(BGRGraphHandle graph, int32_t series, int32_t* style);
RP_API int32_t BGR_GetSeriesLineTypeEx(BGRGraphHandle graph, int32_t series, int32_t* style, int16_t* width);
RP_API int32_t BGR_SetSeriesLineType(BGRGraphHandle graph, int32_t series, int32_t lineType);
RP_API int32_t BGR_SetSeriesLineTypeEx(BGRGraphHandle graph, int32_t series, int32_t style, int16_t width);
RP_API int32_t BGR_GetSeriesLineColor(BGRGraphHandle graph, int32_t series, uint32_t* color);
RP_API int32_t BGR_SetSeriesLineColor(BGRGraphHandle graph, int32_t series, uint32_t color);
RP_API int32_t BGR_GetSeriesOverlay(BGRGraphHandle graph, int32_t series, int32_t* flag);
RP_API int32_t BGR_SetSeriesOverlay(BGRGraphHandle graph, int32_t series, int32_t flag);
/* Markers: 0 none, 1-13 the built-in markers. */
RP_API int32_t BGR_GetSeriesBitmapEnum(BGRGraphHandle graph, int32_t series, int32_t* number);
RP_API int32_t BGR_SetSeriesBitmapEnum(BGRGraphHandle graph, int32_t series, int32_t number);
RP_API int32_t BGR_GetSeriesSort(BGRGraphHandle graph, int32_t* mode);
RP_API int32_t BGR_SetSeriesSort(BGRGraphHandle graph, int32_t mode);

/* Data points of a series. */
RP_API int32_t BGR_GetItemCount(BGRGraphHandle graph, int32_t series);
RP_API int32_t BGR_InsertItem(BGRGraphHandle graph, int32_t series, int32_t point, double value,
                              const RPChar* category);
RP_API int32_t BGR_InsertItemDouble(BGRGraphHandle graph, int32_t series, int32_t point, const double* values,
                                    int32_t count);
RP_API int32_t BGR_InsertItemHostValue(BGRGraphHandle graph, int32_t series, int32_t point, BGRHostValue* values,
                                       int32_t count);
RP_API int32_t BGR_SetItem(BGRGraphHandle graph, int32_t series, int32_t point, double value, const RPChar* category);
RP_API int32_t BGR_SetItemDouble(BGRGraphHandle graph, int32_t series, int32_t point, const double* values,
                                 int32_t count);
RP_API int32_t BGR_SetItemHostValue(BGRGraphHandle graph, int32_t series, int32_t point, BGRHostValue* values,
                                    int32_t count);
RP_API int32_t BGR_SetItemNull(BGRGraphHandle graph, int32_t series, int32_t point);
RP_API int32_t BGR_DeleteItem(BGRGraphHandle graph, int32_t series, int32_t point);
/* 1 for a null point, and for no such point or series. Dead handle: 1. */
RP_API int32_t BGR_ItemIsNull(BGRGraphHandle graph, int32_t series, int32_t point);
/* Part 0 the x or category value, 1 the value, 2 the series position. */
RP_API double BGR_GetItemNumber(BGRGraphHandle graph, int32_t series, int32_t point, int32_t part);
RP_API const RPChar* BGR_GetItemString(BGRGraphHandle graph, int32_t series, int32_t point, int32_t part);
RP_API int32_t BGR_GetItemDateTime(BGRGraphHandle graph, int32_t series, int32_t point, int32_t part,
                                   const RPDateTime** value);
RP_API int32_t BGR_GetItemColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t* color);
RP_API int32_t BGR_GetItemBkColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t* color);
RP_API int32_t BGR_GetItemShadeColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t* color);
RP_API int32_t BGR_SetItemColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t color);
RP_API int32_t BGR_SetItemBkColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t color);
RP_API int32_t BGR_SetItemShadeColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t color);
RP_API int32_t BGR_GetItemFill(BGRGraphHandle graph, int32_t series, int32_t point, int16_t* pattern);
RP_API int32_t BGR_SetItemFill(BGRGraphHandle graph, int32_t series, int32_t point, int32_t pattern);
RP_API int32_t BGR_ResetItemColors(BGRGraphHandle graph, int32_t series, int32_t point);
/* Dead handle, or no such series: the point getters of line type, line colour, marker, explode percent and
 * transparency answer -2; no such point -1. */
RP_API int32_t BGR_GetItemLineType(BGRGraphHandle graph, int32_t series, int32_t point, int32_t* style);
RP_API int32_t BGR_GetItemLineTypeEx(BGRGraphHandle graph, int32_t series, int32_t point, int32_t* style,
                                     int16_t* width);
RP_API int32_t BGR_SetItemLineType(BGRGraphHandle graph, int32_t series, int32_t point, int32_t lineType);
RP_API int32_t BGR_SetItemLineTypeEx(BGRGraphHandle graph, int32_t series, int32_t point, int32_t style, int16_t width);
RP_API int32_t BGR_GetItemLineColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t* color);
RP_API int32_t BGR_SetItemLineColor(BGRGraphHandle graph, int32_t series, int32_t point, uint32_t color);
RP_API int32_t BGR_GetItemBitmapEnum(BGRGraphHandle graph, int32_t series, int32_t point, int32_t* number);
RP_API int32_t BGR_SetItemBitmapEnum(BGRGraphHandle graph, int32_t series, int32_t point, int32_t number);
RP_API int32_t BGR_GetItemPieExplodePercent(BGRGraphHandle graph, int32_t series, int32_t point, int32_t* percent);
RP_API int32_t BGR_SetItemPieExplodePercent(BGRGraphHandle graph, int32_t series, int32_t point, int32_t percent);
RP_API int32_t BGR_GetItemTransparency(BGRGraphHandle graph, int32_t series, int32_t point, int32_t* percent);
RP_API int32_t BGR_SetItemTransparency(BGRGraphHandle graph, int32_t series, int32_t point, int32_t percent);
/* 1 when the data type suits the axis (adapting the axis and dropping data that no longer fits), else 0. Dead
 * handle: -1. */
RP_API int32_t BGR_ValidItemDataType(BGRGraphHandle graph, int32_t axis, int32_t dataType);

/* Categories. */
RP_API int32_t BGR_GetCategoryCount(BGRGraphHandle graph);
RP_API int32_t BGR_InsertCategory(BGRGraphHandle graph, int32_t position, const RPChar* text);
RP_API int32_t BGR_InsertCategoryHostValue(BGRGraphHandle graph, int32_t position, BGRHostValue* value);
RP_API int32_t BGR_FindCategory(BGRGraphHandle graph, const RPChar* text);
RP_API int32_t BGR_FindCategoryHostValue(BGRGraphHandle graph, BGRHostValue* value);
RP_API int32_t BGR_DeleteCategory(BGRGraphHandle graph, const RPChar* text);
RP_API int32_t BGR_DeleteCategoryHostValue(BGRGraphHandle graph, BGRHostValue* value);
RP_API int32_t BGR_SetCategoryLabel(BGRGraphHandle graph, int32_t position, const RPChar* text);
/* A label that is not a text is written into one buffer shared by all graphs, valid until the next call. */
RP_API const RPChar* BGR_GetCategoryLabel(BGRGraphHandle graph, int32_t position);
RP_API int32_t BGR_GetCategorySort(BGRGraphHandle graph, int32_t* mode);
RP_API int32_t BGR_SetCategorySort(BGRGraphHandle graph, int32_t mode);

/* Data types of the axes. The setters need the allow flag (BGR_SetAllowDataTypeChange); an accepted change drops
 * the data that no longer fits. */
RP_API int32_t BGR_GetSeriesDataType(BGRGraphHandle graph, int32_t* type);
RP_API int32_t BGR_GetCategoryDataType(BGRGraphHandle graph, int32_t* type);
RP_API int32_t BGR_GetValueDataType(BGRGraphHandle graph, int32_t* type);
RP_API int32_t BGR_SetSeriesDataType(BGRGraphHandle graph, int32_t type);
RP_API int32_t BGR_SetCategoryDataType(BGRGraphHandle graph, int32_t type);
RP_API int32_t BGR_SetValueDataType(BGRGraphHandle graph, int32_t type);

/* Axes. An axis selector outside 0-2 is refused with -1. */
RP_API int32_t BGR_GetAxisAutoScale(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisAutoScale(BGRGraphHandle graph, int32_t axis, int32_t flag);
RP_API int32_t BGR_GetAxisDropLines(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisDropLines(BGRGraphHandle graph, int32_t axis, int32_t style);
RP_API int32_t BGR_GetAxisFrame(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisFrame(BGRGraphHandle graph, int32_t axis, int32_t style);
RP_API int32_t BGR_GetAxisPrimaryLine(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisPrimaryLine(BGRGraphHandle graph, int32_t axis, int32_t style);
RP_API int32_t BGR_GetAxisSecondaryLine(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisSecondaryLine(BGRGraphHandle graph, int32_t axis, int32_t style);
RP_API int32_t BGR_GetAxisOriginLine(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisOriginLine(BGRGraphHandle graph, int32_t axis, int32_t style);
RP_API int32_t BGR_GetAxisMajorGridLine(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisMajorGridLine(BGRGraphHandle graph, int32_t axis, int32_t style);
RP_API int32_t BGR_GetAxisMinorGridLine(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisMinorGridLine(BGRGraphHandle graph, int32_t axis, int32_t style);
RP_API int32_t BGR_GetAxisMajorTic(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisMajorTic(BGRGraphHandle graph, int32_t axis, int32_t kind);
RP_API int32_t BGR_GetAxisMinorTic(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisMinorTic(BGRGraphHandle graph, int32_t axis, int32_t kind);
RP_API int32_t BGR_GetAxisMajorDivs(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisMajorDivs(BGRGraphHandle graph, int32_t axis, int16_t count);
RP_API int32_t BGR_GetAxisMinorDivs(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisMinorDivs(BGRGraphHandle graph, int32_t axis, int16_t count);
RP_API int32_t BGR_GetAxisScaleType(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisScaleType(BGRGraphHandle graph, int32_t axis, int32_t type);
RP_API int32_t BGR_GetAxisValueType(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisValueType(BGRGraphHandle graph, int32_t axis, int32_t type);
RP_API int32_t BGR_GetAxisShadeBackEdge(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisShadeBackEdge(BGRGraphHandle graph, int32_t axis, int32_t flag);
RP_API int32_t BGR_GetAxisLabelEveryN(BGRGraphHandle graph, int32_t axis, uint16_t* every);
RP_API int32_t BGR_SetAxisLabelEveryN(BGRGraphHandle graph, int32_t axis, uint16_t every);
RP_API double BGR_GetAxisMinVal(BGRGraphHandle graph, int32_t axis);
RP_API double BGR_GetAxisMaxVal(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisMinVal(BGRGraphHandle graph, int32_t axis, const double* value);
RP_API int32_t BGR_SetAxisMaxVal(BGRGraphHandle graph, int32_t axis, const double* value);
RP_API int32_t BGR_SetAxisMinMaxVal(BGRGraphHandle graph, int32_t axis, const double* minimum, const double* maximum);
RP_API int32_t BGR_GetAxisMinValDateTime(BGRGraphHandle graph, int32_t axis, RPDateTime* value);
RP_API int32_t BGR_GetAxisMaxValDateTime(BGRGraphHandle graph, int32_t axis, RPDateTime* value);
RP_API int32_t BGR_SetAxisMinValDateTime(BGRGraphHandle graph, int32_t axis, const RPDateTime* value);
RP_API int32_t BGR_SetAxisMaxValDateTime(BGRGraphHandle graph, int32_t axis, const RPDateTime* value);
RP_API int32_t BGR_SetAxisMinMaxValDateTime(BGRGraphHandle graph, int32_t axis, const RPDateTime* minimum,
                                            const RPDateTime* maximum);
RP_API RPChar* BGR_GetAxisMinValString(BGRGraphHandle graph, int32_t axis, RPChar* buffer, int16_t capacity);
RP_API RPChar* BGR_GetAxisMaxValString(BGRGraphHandle graph, int32_t axis, RPChar* buffer, int16_t capacity);
RP_API int32_t BGR_SetAxisMinMaxValString(BGRGraphHandle graph, int32_t axis, const RPChar* minimum,
                                          const RPChar* maximum);
RP_API double BGR_GetAxisRoundTo(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisRoundTo(BGRGraphHandle graph, int32_t axis, double value);
RP_API int32_t BGR_GetAxisRoundToUnit(BGRGraphHandle graph, int32_t axis, int32_t* unit);
RP_API int32_t BGR_SetAxisRoundToUnit(BGRGraphHandle graph, int32_t axis, int32_t unit);
RP_API const RPChar* BGR_GetAxisLabel(BGRGraphHandle graph, int32_t axis);
RP_API int32_t BGR_SetAxisLabel(BGRGraphHandle graph, int32_t axis, const RPChar* text);
RP_API int32_t BGR_GetAxisValues(BGRGraphHandle graph, int32_t axis, BGRAxisValues* values);
RP_API int32_t BGR_SetAxisValues(BGRGraphHandle graph, int32_t axis, const BGRAxisValues* values);

/* The expression anchor: a hidden one-row control whose columns hold the facts of what the graph labels (title,
 * series, category, value, sums, shares, counts) and whose computed fields, one per text kind 1-9, compute the
 * graph's texts. Get makes it when missing; Set/SetEx hand it out (kind 0 all columns; 5 the series, 6 the
 * category columns only), after which Destroy answers 1 and keeps it until Release gives it back. A handed-out
 * window lives until the graph makes its anchor again. */
RP_API int32_t BGR_SetExpressionAnchor(BGRGraphHandle graph, RPHwnd parent, RPHwnd* anchor);
RP_API int32_t BGR_SetExpressionAnchorEx(BGRGraphHandle graph, RPHwnd parent, RPHwnd* anchor, int32_t kind);
RP_API int32_t BGR_GetExpressionAnchor(BGRGraphHandle graph, RPHwnd* anchor);
RP_API int32_t BGR_ReleaseExpressionAnchor(BGRGraphHandle graph);
RP_API int32_t BGR_DestroyExpressionAnchor(BGRGraphHandle graph);
/* Dead handle, or a kind outside 1-9: 0. */
RP_API uint32_t BGR_GetExpressionComputeColumnNumber(BGRGraphHandle graph, int16_t kind);

/* Test data (series "Unix", "Mac", "Windows"; one series in Pie graphs) and sample data (one series, or three
 * with a non-zero flag) replace the graph's data; a change of type or colours makes them again. */
RP_API int32_t BGR_CreateTestData(BGRGraphHandle graph);
RP_API int32_t BGR_CreateSampleData(BGRGraphHandle graph, int32_t flag);

/* Hit tests of the last paint. A point is in client coordinates of the graph. Object types: 0 graph, 1 series,
 * 2 data point, 3 category, 4 title, 5-7 the series, category and value labels, 8 legend, 9-11 the series, category
 * and value axes, 50 display definition. */
typedef struct BGRPoint {
  int32_t x;
  int32_t y;
} BGRPoint;
/* The part under the point: its object type, the number of its series (0 for none) and its data index. `series` and
 * `index` become 0 first; `type` is written only when a part or an axis band is hit, so a host presets it to 0
 * (the graph). Answers 0; -1 for a null out-pointer. */
RP_API int32_t BGR_GetClickedObject(BGRGraphHandle graph, BGRPoint point, int32_t* type, int32_t* series,
                                    int32_t* index);
/* The name of an object type ("Value Axis" for 11, "Owner" for 51), in one buffer of the process that the next call
 * overwrites; a code without a name leaves it as it was. */
RP_API const RPChar* BGR_GetClickedObjectTypeName(int32_t type);
/* The painter-object type of the part under the point, written only on a hit. Answers 0; -1 for a null pointer. */
RP_API int32_t BGR_GetPainterObject(BGRGraphHandle graph, BGRPoint point, int32_t* type);
/* Inverts the outline of the part of an object type (4-11) in `window`, the graph's origin at (x, y) there; type 12
 * does nothing. Answers 0; -1 for another type, a part without an outline, or a window without a context. */
RP_API int32_t BGR_InvertPainterObject(BGRGraphHandle graph, RPHwnd window, int32_t x, int32_t y, int32_t type);

/* Import and save of a graph's data: three fields per row, the series, the category (for a scatter graph the x
 * value) and the value.
 *
 * BGR_Import reads rows through the import readers (recordpane/import.h): the request's type word chooses the
 * reader as for RPM_IMPORTFILE; RP_IMPORT_BY_EXTENSION alone takes it from the extension of the name's last path
 * component (.txt, .dbf, .xml, .csv, in any case) and writes the chosen word back into the request. The import
 * writes the request's last column (first column + 2) and destination column (1). A row whose series field begins
 * with the end-of-file mark (26) ends the import. Answers the number of rows imported, or: -3 an unknown type
 * word, -8 a missing or unknown extension, -2 a field that its axis cannot take, -4 a series or data point that
 * cannot be stored, or the reader's own code (no such file, a damaged file). Rows read before a failure stay. A
 * date without a time on an axis of dates with times is taken as midnight. */
RP_API int32_t BGR_Import(BGRGraphHandle graph, RPImportRequest* request);
/* Save types of BGR_SaveAs: the data formats of the row writers. 14 is no save type here (a graph object's PDF is
 * rpGraphSaveAsPdf's) and answers -1. 15 puts tab-separated text on the clipboard and needs no name. */
#define BGR_SAVE_EXCEL 1
#define BGR_SAVE_TEXT 2
#define BGR_SAVE_CSV 3
#define BGR_SAVE_SYLK 4
#define BGR_SAVE_WKS 5
#define BGR_SAVE_WK1 6
#define BGR_SAVE_DIF 7
#define BGR_SAVE_DBASE2 8
#define BGR_SAVE_DBASE3 9
#define BGR_SAVE_SQL 10
#define BGR_SAVE_EXCEL5 11
#define BGR_SAVE_XML 12
#define BGR_SAVE_EXCEL8 13
#define BGR_SAVE_PDF 14
#define BGR_SAVE_CLIPBOARD 15
#define BGR_SAVE_XLSX 16
#define BGR_SAVE_XLSB 17
/* Encodings of BGR_SaveAs; another code writes UTF-8. */
#define BGR_ENCODING_ANSI 2
#define BGR_ENCODING_UTF8 4
#define BGR_ENCODING_UTF16LE 8
#define BGR_ENCODING_UTF16BE 9
/* Saves the graph's data into `fileName` (UTF-16) as save type `type`, one row per data point that is not null,
 * series by series; `headings` negative (bit 15 set) writes a heading row of the three axis titles. A null or empty
 * name (but for type 15) asks for the file, type, encoding and headings in the "Save Graph As" dialog. Answers 1
 * when written, or when the dialog was not completed (nothing written); -1 when the file cannot be written or a
 * row cannot be formed, an earlier file of that name then kept whole. */
RP_API int32_t BGR_SaveAs(BGRGraphHandle graph, const RPChar* fileName, int16_t type, int16_t headings,
                          int16_t encoding);
/* Saves the graph object `graphName` (compared without case) of an object alone as a PDF into `path` (UTF-8): a
 * copy of the object with its rows, every other object hidden, printed by the object's PDF settings. The object
 * itself is not touched. Answers the Primary row count of the copy; -1, with the file untouched, when no graph has
 * that name, the copy cannot be made, the graph cannot be painted or the PDF cannot be written; -5 when no object
 * stands behind the handle. */
RP_API int32_t rpGraphSaveAsPdf(RPObject object, const RPChar* graphName, const char* path);

/* A Windows metafile picture of a whole control, every row and every band, as the clipboard's metafile format
 * holds one: the mapping mode (8, anisotropic), the picture's width and height in 0.1 mm of the screen (both
 * positive), and the metafile's bytes (a memory metafile, without a placeable header, its window extent the
 * picture's size in pixels). */
typedef struct RPMetaFilePict {
  int32_t mappingMode;
  int32_t xExtent;
  int32_t yExtent;
  uint32_t size;
  const unsigned char* bits;
} RPMetaFilePict;
/* Paints the control's object into a Windows metafile of `width` x `height` pixels (both nonzero), else as wide as
 * its report plus 8 and as high as its bands and rows, or as a graph that sizes to the display. The second argument
 * is not used. The control is as it was afterwards. Answers the picture, to be freed with rpFreeMetaFilePict; 0 for
 * a window that is no control with an object, and for a picture whose larger side exceeds 32767 pixels. */
RP_API RPMetaFilePict* rpMetaFile(RPHwnd control, intptr_t unused, int32_t width, int32_t height);
/* Frees a picture of rpMetaFile; 0, a picture freed already and any other pointer are ignored. */
RP_API void rpFreeMetaFilePict(RPMetaFilePict* picture);

/* Showing a graph. BGR_ShowGraph shows the graph at (x, y) of the context with size (cx, cy): a clean graph by one
 * block transfer of the picture it keeps, a changed one painted into a new picture first, and drawn straight into
 * the context when no picture can be kept (paper, metafiles). BGR_ShowGraphDirect always draws straight into
 * `target`, measuring with `reference`. BGR_UpdateGraph paints the kept picture anew: 0, or -1 when no picture can
 * be made. The contexts are those of rpwBeginPaint and rpwGetDC; another handle answers -1. */
RP_API int32_t BGR_ShowGraph(BGRGraphHandle graph, RPHdc dc, int32_t x, int32_t y, int32_t cx, int32_t cy);
RP_API int32_t BGR_ShowGraphDirect(BGRGraphHandle graph, RPHdc reference, RPHdc target, int32_t x, int32_t y,
                                   int32_t cx, int32_t cy);
RP_API int32_t BGR_UpdateGraph(BGRGraphHandle graph, RPHdc dc);
/* Copies the graph's picture to the clipboard as a PNG: kept in the process when headless, handed to xclip with a
 * display. 0; -1 when the picture cannot be painted; -2 when the clipboard cannot take it (no xclip, or it failed). */
RP_API int32_t BGR_Clipboard(BGRGraphHandle graph);

/* The graph's property sheet: five pages (Graph, the series, category and value axes, Text) that edit a working
 * copy of the graph; a page's apply copies that page's settings into the edited graph, and Cancel keeps what was
 * applied.
 *
 * A host that shows the pages in a sheet of its own fills a request and calls BGR_GetPropertyPages, which hands
 * back the five page descriptions and the working copy, and BGR_FreePropertyPages once its sheet is gone. */
typedef void (*BGRApplyCallback)(intptr_t argument);
/* One page: its template (1500 Graph, 1700 axis, 1900 Text), its tab's title, its dialog procedure and the
 * parameter that the procedure gets with WM_INITDIALOG. */
#define BGR_PAGE_USETITLE 0x8u
#define BGR_PAGE_HASHELP 0x20u
typedef struct BGRPropertyPage {
  uint32_t size; /* sizeof(BGRPropertyPage) */
  uint32_t flags;
  int32_t templateId;
  const RPChar* title;
  RPWindowProc proc;
  RPLParam param;
} BGRPropertyPage;
/* Start kinds: 1 the Graph page, 2 an axis page (detail: 0 series, 1 category, 2 value axis), 3 the Text page
 * (detail: a text kind 1-9 below). */
#define BGR_SHEET_START_GRAPH 1
#define BGR_SHEET_START_AXIS 2
#define BGR_SHEET_START_TEXT 3
/* Text kinds of the dialogs: 1 title, 2-4 the series, category and value axis labels, 5-7 the series, category and
 * value axis texts, 8 legend, 9 pie graph labels. */
typedef struct BGRPropertyPageRequest {
  BGRGraphHandle graph;           /* in: the edited graph */
  intptr_t hostValue;             /* in: passed on to the host's help */
  int32_t startKind;              /* in */
  int32_t startDetail;            /* in */
  int32_t pageCount;              /* out: 5 */
  int32_t startPage;              /* out: 0-4, -1 for an unknown start kind */
  const BGRPropertyPage* pages;   /* out: the five pages */
  BGRGraphHandle workingGraph;    /* out: the working copy; 0 after BGR_FreePropertyPages */
  int32_t applied;                /* out: 0, and 1 after any page's successful apply */
  void* block;                    /* out: the engine's; 0 after BGR_FreePropertyPages */
  BGRApplyCallback applyCallback; /* in, may be 0: called after each successful apply */
  intptr_t callbackArg;           /* in */
} BGRPropertyPageRequest;
/* 0; -1 a null request or a text detail outside 1-9; -2 no graph; -3 no memory; -4 the copy failed; -5 a page
 * title cannot be made. An edited graph without data gives a working copy with test data. */
RP_API int32_t BGR_GetPropertyPages(BGRPropertyPageRequest* request);
/* Destroys the working copy and the pages: 0. */
RP_API int32_t BGR_FreePropertyPages(BGRPropertyPageRequest* request);

/* The modal sheet. `request` is the host's graph-dialog record, of which these fields are read: the graph handle,
 * the axis selector, the host value and the text kind at their byte offsets. The Graph page opens first for the
 * first three; BGR_GraphAXDlg opens the axis page of selector 0-2 (else -1), BGR_GraphTextDlg the Text page on
 * text kind 1-9 (else -1). Answers 1 after OK, 0 after Cancel, -1 when the sheet cannot run or the working copy
 * cannot be made, -11 when a page title cannot be made. */
#define BGR_DIALOG_GRAPH_OFFSET 276
#define BGR_DIALOG_AXIS_OFFSET 284
#define BGR_DIALOG_HOST_VALUE_OFFSET 288
#define BGR_DIALOG_TEXT_KIND_OFFSET 304
#define BGR_DIALOG_REQUEST_SIZE 308
RP_API int32_t BGR_GraphDefDlg(RPHwnd parent, const void* request);
RP_API int32_t BGR_Graph3DDlg(RPHwnd parent, const void* request);
RP_API int32_t BGR_GraphGalleryDlg(RPHwnd parent, const void* request);
RP_API int32_t BGR_GraphAXDlg(RPHwnd parent, const void* request);
RP_API int32_t BGR_GraphTextDlg(RPHwnd parent, const void* request);
/* Child-window enumeration callback: a window of class "static" (any case) is left alone, any other is enabled
 * when `flag` is nonzero and disabled otherwise. Always 1. */
RP_API int32_t BGR_EnableChildWindowProc(RPHwnd window, RPLParam flag);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_GRAPH_H */
