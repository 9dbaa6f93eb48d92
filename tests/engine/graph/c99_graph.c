/* A C99 host of the graph engine: builds, fills, configures, copies and destroys graphs through the public
 * header only, and checks the answers a host relies on. Exits 0 when every check holds. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "recordpane/graph.h"

/* Counts the failed checks of the whole run; main turns it into the exit status. */
static int failures = 0;

/* Reports a failed condition and goes on, so one run shows all failures. The condition is always
   evaluated, exactly once, which matters because many checks make the very call that changes the
   graph. The do-while makes the macro a single statement that takes its own semicolon. */
#define CHECK(condition)                                              \
  do {                                                                \
    if (!(condition)) {                                               \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* Copies ASCII into UTF-16 units. */
static const RPChar* Text(const char* ascii, RPChar* units, size_t capacity) {
  /* At most capacity - 1 units are copied, which leaves room for the closing zero, so capacity
     must be at least 1. The result is the caller's own buffer: it can be passed straight into a
     call, and the next use of the same buffer overwrites it. */
  size_t i = 0;
  for (; ascii[i] != 0 && i + 1 < capacity; ++i) units[i] = (RPChar)(unsigned char)ascii[i];
  units[i] = 0;
  return units;
}

/* Whether a graph text equals an ASCII text. */
static int Equals(const RPChar* text, const char* ascii) {
  size_t i = 0;
  if (text == NULL) return 0;
  /* A graph text that is shorter differs at its closing zero, so the loop never reads past its
     end. The final test catches the opposite case, a graph text that goes on after the ASCII one.
     NULL equals nothing, not even an empty text. */
  for (; ascii[i] != 0; ++i) {
    if (text[i] != (RPChar)(unsigned char)ascii[i]) return 0;
  }
  return text[i] == 0;
}

static void RecordLayouts(void) {
  /* The records keep their field order with pointers at their natural width. */
  CHECK(sizeof(RPDateTime) == 12);
  /* The operand of sizeof is not evaluated, so the null pointer here is never followed; only the
     type of the member counts. */
  CHECK(sizeof(((BGRHostValue*)0)->value) == sizeof(void*));
  CHECK(offsetof(BGRHostValue, flags) == sizeof(void*));
  CHECK(offsetof(BGRTextAttributes, textColor) == 8);
  CHECK(offsetof(BGRAxisValues, title) == 0);
  CHECK(offsetof(BGRGraphDescription, useDefaults) == 0);
}

static void Settings(BGRGraphHandle graph) {
  CHECK(BGR_GetGraphType(graph) == 6);
  /* Values out of range are not refused but moved to the nearest limit, with 1 as the answer: -91
     is stored as -90, and a perspective of 0 as 1. The following checks do the same at the upper
     limits of depth, gap and overlap. */
  CHECK(BGR_SetElevation(graph, -91) == 1 && BGR_GetElevation(graph) == -90);
  CHECK(BGR_SetPerspective(graph, 0) == 1 && BGR_GetPerspective(graph) == 1);
  CHECK(BGR_SetDepth(graph, 501) == 1 && BGR_GetDepth(graph) == 500);
  CHECK(BGR_SetGap(graph, 1000) == 1 && BGR_GetGap(graph) == 999);
  CHECK(BGR_SetOverlap(graph, 150) == 1 && BGR_GetOverlap(graph) == 100);
  CHECK(BGR_Set3D(graph, 1) == -1);
  CHECK(BGR_Reset(graph, 4) == -1);
  /* The graph already has type 6, as the first check found, so setting it again changes nothing
     and answers 1. */
  CHECK(BGR_SetGraphType(graph, 6) == 1);
  CHECK(BGR_SetColor(graph, 0) == 1);
  CHECK(BGR_SetColor(graph, 0x336699) == 0 && BGR_GetColor(graph) == 0x336699u);
  CHECK(BGR_GetFontHeight(graph, 10) == -1);
  /* The height is set through 8 but read back through 0, so 8 reaches more than a single text of
     that number. */
  CHECK(BGR_SetFontHeight(graph, 8, 12) == 0 && BGR_GetFontHeight(graph, 0) == 12);
  {
    BGRTextAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    CHECK(BGR_GetDisplayAttributes(graph, 1, &attributes) == 0);
    CHECK(attributes.font.weight == 700);
    /* The record was read from the graph first, so only the colour differs when it is written back
       and the weight of 700 goes in unchanged. */
    attributes.textColor = 0x0000FF;
    CHECK(BGR_SetDisplayAttributes(graph, 1, &attributes) == 0);
    /* Cleared before the second read, so that the colour must come from the graph and not from the
       record just written. */
    memset(&attributes, 0, sizeof attributes);
    BGR_GetDisplayAttributes(graph, 1, &attributes);
    CHECK(attributes.textColor == 0x0000FFu);
    CHECK(BGR_GetDisplayAttributes(graph, 11, &attributes) == -1);
  }
}

static void SeriesAndPoints(BGRGraphHandle graph) {
  RPChar name[32], category[32];
  double pair[2] = {3.0, 4.0};
  unsigned color = 0;
  int style = 0, mode = 0;
  short width = 0;
  /* The answer is the number of the series, counted from 1. North is 1 until East is created and
     sorts before it; North is then 2. Creating North once more adds nothing and returns its
     present number, so the count stays at 2. */
  CHECK(BGR_CreateSeries(graph, Text("North", name, 32), 0) == 1);
  CHECK(BGR_CreateSeries(graph, Text("East", name, 32), 0) == 1); /* ascending by name */
  CHECK(BGR_CreateSeries(graph, Text("North", name, 32), 0) == 2);
  CHECK(BGR_GetSeriesCount(graph) == 2);
  CHECK(BGR_GetSeriesColor(graph, 1, (uint32_t*)&color) == 0 && color == 0x0000FFu);
  CHECK(BGR_SetSeriesLineTypeEx(graph, 1, 1, 3) == 0);
  CHECK(BGR_GetSeriesLineTypeEx(graph, 1, (int32_t*)&style, (int16_t*)&width) == 0 && style == 1 && width == 3);
  /* Series 1 gets its value in Q1 and series 2 its value in Q2. The categories are shared, so the
     7 of series 2 stands at position 2, and its position 1, under Q1, is null. */
  CHECK(BGR_SetItem(graph, 1, 0, 5.0, Text("Q1", category, 32)) == 0);
  CHECK(BGR_InsertItem(graph, 2, 0, 7.0, Text("Q2", category, 32)) == 2);
  CHECK(BGR_GetCategoryCount(graph) == 2);
  CHECK(Equals(BGR_GetCategoryLabel(graph, 2), "Q2"));
  CHECK(BGR_GetItemNumber(graph, 2, 2, 1) == 7.0);
  CHECK(BGR_ItemIsNull(graph, 2, 1) == 1);
  CHECK(BGR_InsertItemDouble(graph, 1, 0, pair, 3) == -3);
  CHECK(BGR_SetItemPieExplodePercent(graph, 1, 1, 501) == -1);
  /* Sorting moves the points along with their categories: Q2 comes first, and the 7 of series 2 is
     now found at position 1. Deleting Q2 then brings Q1 back to position 1 with the 5 of series 1. */
  CHECK(BGR_SetCategorySort(graph, 2) == 0);
  CHECK(Equals(BGR_GetCategoryLabel(graph, 1), "Q2"));
  CHECK(BGR_GetItemNumber(graph, 2, 1, 1) == 7.0);
  CHECK(BGR_GetCategorySort(graph, (int32_t*)&mode) == 0 && mode == 2);
  CHECK(BGR_DeleteCategory(graph, Text("Q2", category, 32)) == 0);
  CHECK(BGR_GetItemNumber(graph, 1, 1, 1) == 5.0);
  {
    double amount = 12.5;
    BGRHostValue record;
    memset(&record, 0, sizeof record);
    record.type = 4;
    /* The record holds only a pointer, so amount must outlive the call. */
    record.value.pointer = &amount;
    CHECK(BGR_SetItemHostValue(graph, 1, 1, &record, 1) == 0);
    CHECK(BGR_GetItemNumber(graph, 1, 1, 1) == 12.5);
    /* The flag outweighs the pointer: the record still points to 12.5, but the item becomes null. */
    record.flags = BGR_HOST_VALUE_NULL;
    CHECK(BGR_SetItemHostValue(graph, 1, 1, &record, 1) == 0);
    CHECK(BGR_ItemIsNull(graph, 1, 1) == 1);
  }
  CHECK(BGR_ValidItemDataType(graph, 2, 3) == 1);
  /* Series 1 ends without points while its category remains, so the two counts are independent. */
  CHECK(BGR_GetItemCount(graph, 1) == 0);
  CHECK(BGR_GetCategoryCount(graph) == 1);
}

static void Axes(BGRGraphHandle graph) {
  double low = 0, high = 50;
  RPChar buffer[32];
  BGRAxisValues values;
  CHECK(BGR_SetAxisRoundToUnit(graph, 0, 3) == -1);
  CHECK(BGR_SetAxisMinMaxVal(graph, 3, &low, &high) == -1);
  CHECK(BGR_GetAxisMinValString(graph, 1, buffer, 32) == NULL);
  /* The value axis is given its data type before its bounds; the record read further down reports
     the same 2. */
  CHECK(BGR_SetValueDataType(graph, 2) == 0);
  CHECK(BGR_SetAxisMinMaxVal(graph, 2, &low, &high) == 0);
  /* The text is written into the caller's buffer and compared before the buffer is used again for
     the label. */
  CHECK(Equals(BGR_GetAxisMaxValString(graph, 2, buffer, 32), "50"));
  memset(&values, 0, sizeof values);
  CHECK(BGR_GetAxisValues(graph, 2, &values) == 0);
  CHECK(values.dataType == 2);
  /* A record that was read and not changed must be accepted back. */
  CHECK(BGR_SetAxisValues(graph, 2, &values) == 0);
  CHECK(BGR_SetAxisLabel(graph, 2, Text("Amount", buffer, 32)) == 0);
  CHECK(Equals(BGR_GetAxisLabel(graph, 2), "Amount"));
}

/* A graph never painted finds no part; the out-values follow the header. */
static void HitTests(BGRGraphHandle graph) {
  BGRPoint point;
  /* series and index start at -1, so the zeros checked below must have been written by the call. */
  int32_t type = 0, series = -1, index = -1;
  point.x = 10;
  point.y = 10;
  CHECK(BGR_GetClickedObject(graph, point, &type, &series, &index) == 0);
  CHECK(type == 0 && series == 0 && index == 0);
  /* All out-pointers are required: a missing one gives -1, which differs from the 0 of a point
     that hits nothing. */
  CHECK(BGR_GetClickedObject(graph, point, &type, &series, NULL) == -1);
  CHECK(BGR_GetPainterObject(graph, point, &type) == 0);
  CHECK(Equals(BGR_GetClickedObjectTypeName(11), "Value Axis"));
  CHECK(Equals(BGR_GetClickedObjectTypeName(51), "Owner"));
  /* 12 is still accepted here and 13 is refused. */
  CHECK(BGR_InvertPainterObject(graph, 0, 0, 0, 12) == 0);
  CHECK(BGR_InvertPainterObject(graph, 0, 0, 0, 13) == -1);
}

int main(void) {
  BGRGraphHandle graph, copy, made, left;
  RPHwnd anchor = 0;
  BGRGraphDescription description;
  RPChar name[16];
  RecordLayouts();
  CHECK(BGR_Init(NULL) == 1);
  graph = BGR_CreateGraph(NULL, NULL, 0, 500, 300);
  CHECK(graph != NULL);
  CHECK(BGR_GetLastGraph() == graph);
  CHECK(BGR_GetFontHeight(graph, 1) == 22);
  /* The four steps work on the same graph in this order. Settings expects the type of a new graph,
     and SeriesAndPoints counts from a graph without series. */
  Settings(graph);
  SeriesAndPoints(graph);
  Axes(graph);
  HitTests(graph);

  copy = BGR_CopyGraph(graph);
  CHECK(copy != NULL && copy != graph);
  CHECK(BGR_GetSeriesCount(copy) == BGR_GetSeriesCount(graph));
  /* Copying also makes the new graph the last one. Destroying it does not bring the earlier graph
     back as the last one; the answer is then NULL. */
  CHECK(BGR_GetLastGraph() == copy);
  CHECK(BGR_DestroyGraph(copy) == 0);
  /* A destroyed graph is refused from then on, and is no longer the last graph. */
  CHECK(BGR_GetLastGraph() == NULL);
  CHECK(BGR_DestroyGraph(copy) == -1);
  /* Each function refuses the dead handle with its own answer: a count gives 0, a text NULL, a
     creation -1, the line type -2, and an item counts as null. A host cannot test for one common
     value. */
  CHECK(BGR_GetSeriesCount(copy) == 0);
  CHECK(BGR_CreateSeries(copy, Text("X", name, 16), 0) == -1);
  CHECK(BGR_GetTitle(copy) == NULL);
  CHECK(BGR_ItemIsNull(copy, 1, 1) == 1);
  CHECK(BGR_GetColor(copy) == 0u);
  {
    int32_t style = 0;
    CHECK(BGR_GetSeriesLineType(copy, 1, &style) == -2);
  }
  /* A position that no series can hold is refused, and nothing grows. */
  CHECK(BGR_GetSeriesCount(graph) >= 1);
  /* 2147483647 is the largest 32-bit position, where adding 1 for a size would overflow. The low
     item count afterwards shows that no room was made for it. */
  CHECK(BGR_SetItem(graph, 1, 2147483647, 1.0, NULL) == -1);
  CHECK(BGR_InsertItem(graph, 1, 2147483647, 1.0, NULL) == -1);
  CHECK(BGR_GetItemCount(graph, 1) < 1000);

  /* Fields that are not set here are passed as zero, so the description has to be cleared first. */
  memset(&description, 0, sizeof description);
  description.useDefaults = 1;
  description.width = 400;
  description.height = 200;
  description.bkColor = 0xFFFFFF;
  made = BGR_ReCreateGraph(NULL, NULL, &description);
  CHECK(made != NULL);
  /* The background is 0xFFFFFF, and the shade has half of each channel: 255 / 2 is 127, or 0x7F. */
  CHECK(BGR_GetShadeColor(made) == 0x7F7F7Fu);
  CHECK(BGR_DestroyGraph(made) == 0);

  /* Test data, and the expression anchor handed out and given back. */
  CHECK(BGR_CreateTestData(graph) == 0);
  /* Test data replaces what was there: the graph held two series before and has three now, not
     five. The sample data further down leaves three again. */
  CHECK(BGR_GetSeriesCount(graph) == 3);
  CHECK(BGR_SetExpressionAnchor(graph, 0, &anchor) == 0 && anchor != 0);
  CHECK(BGR_GetExpressionComputeColumnNumber(graph, 9) != 0);
  /* An anchor that has been handed out is still in use, so destroying it is answered with 1. After
     it is given back, the same call succeeds with 0. */
  CHECK(BGR_DestroyExpressionAnchor(graph) == 1);
  CHECK(BGR_ReleaseExpressionAnchor(graph) == 0);
  CHECK(BGR_DestroyExpressionAnchor(graph) == 0);
  CHECK(BGR_CreateSampleData(graph, 1) == 0);
  CHECK(BGR_GetSeriesCount(graph) == 3);

  /* Data from a text in memory, and the save types that are no save of the data. */
  {
    RPChar text[32];
    RPImportRequest request;
    /* One row of three columns separated by tabs. The request points into this buffer, which may
       only be used again once the import is done. */
    request.source = Text("Z\tq\t5\n", text, 32);
    request.type = RP_IMPORT_TEXT;
    request.startRow = 1;
    request.endRow = 0;
    request.startColumn = 1;
    request.endColumn = 0;
    request.destinationColumn = 0;
    CHECK(BGR_Import(graph, &request) == 1);
    /* The request is also an answer: the open end column 0 was replaced by 3, the last column
       found, and the destination 0 by 1. */
    CHECK(request.endColumn == 3 && request.destinationColumn == 1);
    request.type = 3;
    CHECK(BGR_Import(graph, &request) == -3);
    CHECK(BGR_SaveAs(graph, Text("x.pdf", text, 32), BGR_SAVE_PDF, BGR_SAVE_PDF, BGR_ENCODING_UTF8) == -1);
    /* The clipboard needs no file name, so NULL is allowed here. */
    CHECK(BGR_SaveAs(graph, NULL, BGR_SAVE_CLIPBOARD, BGR_SAVE_CLIPBOARD, BGR_ENCODING_UTF8) == 1);
  }

  /* The property pages for a host's own sheet: the working copy is the graph's until the pages are freed. */
  {
    BGRPropertyPageRequest pages;
    /* Cleared so that block starts as NULL. The refused calls below leave it that way, and there
       is nothing to free after them. */
    memset(&pages, 0, sizeof pages);
    CHECK(BGR_GetPropertyPages(NULL) == -1);
    CHECK(BGR_GetPropertyPages(&pages) == -2);
    pages.graph = graph;
    pages.startKind = BGR_SHEET_START_TEXT;
    pages.startDetail = 10;
    /* A start detail of 10 is refused for the text page, while 8 is accepted and opens page 4, the
       last of the five. */
    CHECK(BGR_GetPropertyPages(&pages) == -1 && pages.block == NULL);
    pages.startDetail = 8;
    CHECK(BGR_GetPropertyPages(&pages) == 0);
    CHECK(pages.pageCount == 5 && pages.startPage == 4 && pages.workingGraph != NULL && pages.workingGraph != graph);
    CHECK(pages.pages[0].templateId == 1500 && pages.pages[4].templateId == 1900 && pages.pages[1].proc != NULL);
    CHECK(pages.pages[0].size == sizeof(BGRPropertyPage) && pages.pages[2].title[0] == 'C');
    /* Freeing clears both pointers in the request, so the host is left with no reference to the
       working copy or to the pages. */
    CHECK(BGR_FreePropertyPages(&pages) == 0 && pages.workingGraph == NULL && pages.block == NULL);
  }

  CHECK(BGR_DestroyGraph(graph) == 0);
  CHECK(BGR_DestroyGraph(NULL) == -1);
  /* A graph left with its anchor to the end of the process. */
  left = BGR_CreateGraph(NULL, NULL, 0, 100, 100);
  CHECK(BGR_GetExpressionAnchor(left, &anchor) == 0);
  if (failures != 0) fprintf(stderr, "%d checks failed\n", failures);
  /* The count is reduced to 0 or 1, since a large number of failures could be cut to 0 by a system
     that keeps only the low bits of an exit status. */
  return failures == 0 ? 0 : 1;
}
