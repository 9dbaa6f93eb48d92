/* A C99 host of the call-in tables: drives a Recordpane through the semantic functions alone, on the public headers.
 * Exits 0 when every check holds. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/info.h"
#include "recordpane/recordpane.h"
#include "recordpane/resultset.h"
#include "recordpane/window.h"

static int failures = 0;

#define CHECK(condition)                                              \
  do {                                                                \
    if (!(condition)) {                                               \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* Copies ASCII into UTF-16 units. */
static RPChar* Text(const char* ascii, RPChar* units, size_t capacity) {
  size_t i = 0;
  for (; ascii[i] != 0 && i + 1 < capacity; ++i) units[i] = (RPChar)(unsigned char)ascii[i];
  units[i] = 0;
  return units;
}

static int Same(const RPChar* units, const char* ascii) {
  size_t i = 0;
  for (; ascii[i] != 0; ++i) {
    if (units[i] != (RPChar)(unsigned char)ascii[i]) return 0;
  }
  return units[i] == 0;
}

#define SLOT(name, number) \
  { offsetof(IKF_RP_SemanticFunctionsTable, name), number, #name }

/* Each slot lies its number of pointers into the table. */
static void SlotPlaces(void) {
  static const struct {
    size_t offset;
    size_t number;
    const char* name;
  } places[] = {
      SLOT(Release, 0),
      SLOT(AcceptText, 1),
      SLOT(rpCompile, 3),
      SLOT(rpGetObjectUnderMouse, 14),
      SLOT(rpGetNextModifiedRowEx, 18),
      SLOT(GetChanges, 21),
      SLOT(rpModify, 27),
      SLOT(DeleteRowDefault, 39),
      SLOT(GetItemData, 56),
      SLOT(rpGetDBparm, 69),
      SLOT(SharedCall554, 81),
      SLOT(PrintDefault, 85),
      SLOT(RowCount, 96),
      SLOT(SaveAs, 97),
      SLOT(CreateRecordpane, 112),
      SLOT(SetItemDecimalText, 135),
      SLOT(GetControlWindow, 148),
      SLOT(rprte_check_tblcol_compute, 149),
      SLOT(rprte_format_column, 157),
      SLOT(rprte_printingmore_off, 164),
      SLOT(rprte_update_inputfield, 176),
      SLOT(CallWindowProcedure, 177),
      SLOT(GetRichTextFlag, 178),
      SLOT(SetRichTextString, 187),
      SLOT(SaveAsEx, 188),
      SLOT(Destroy, 191),
      SLOT(SetWSConnectionInfo, 192),
  };
  size_t i;
  for (i = 0; i < sizeof places / sizeof places[0]; ++i) {
    if (places[i].offset != places[i].number * sizeof(void (*)(void))) {
      fprintf(stderr, "slot %s is not at %u\n", places[i].name, (unsigned)places[i].number);
      ++failures;
    }
  }
  CHECK(sizeof(IKF_RP_SemanticFunctionsTable) == RP_SEMANTIC_SLOT_COUNT * sizeof(void (*)(void)));
}

/* The answers of the slots for a handle that names no live object (0, or one freed), row by row: the out value
 * written (or left alone) and the slot's own answer. */
static void WithoutObject(IKF_RP_SemanticFunctions* s, RPObject none) {
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  const int32_t untouched = 777;
  int32_t out, other;
  RPChar* text = (RPChar*)&out;
  const RPChar* constText = NULL;
  RPHwnd window = 99;
  RPLResult result = 5;
  void* blob = &out;
  RPChar buffer[RP_CALLIN_TEXT_UNITS];

  out = untouched;
  CHECK(t->RowCount(s, none, &out) == 0 && out == RP_CALLIN_NO_OBJECT);
  out = untouched;
  CHECK(t->GetRow(s, none, &out) == 0 && out == -13);
  out = untouched;
  CHECK(t->rpGetDBError(s, none, buffer, RP_CALLIN_TEXT_UNITS, &out) == 0 && out == -13);
  /* "no object: 0" writes nothing. */
  CHECK(t->rpDescribe(s, none, Text("recordpane.units", buffer, 64), &text) == 0 && text == (RPChar*)&out);
  CHECK(t->rpSQLGetSyntax(s, none, &constText) == 0 && constText == NULL);
  CHECK(t->Reset(s, none) == 0);
  /* A partner called with buffer code 0 reports -13, and the default slot still answers 1. */
  out = untouched;
  CHECK(t->DeleteRowDefault(s, none, 1, &out) == 1 && out == -13);
  out = untouched;
  CHECK(t->InsertRowDefault(s, none, 0, &out) == 1 && out == -13);
  /* -13 goes to the row count; the length is left alone. */
  other = untouched;
  out = untouched;
  CHECK(t->GetChanges(s, none, &blob, 0, &out, &other) == 0 && out == -13 && other == untouched && blob == (void*)&out);
  CHECK(t->PrintDefault(s, none, 0) == -1);
  /* The control window of a handle that names nothing: window 0, never a read of freed memory. */
  CHECK(t->GetControlWindow(s, none, &window) == 0 && window == 0);
  CHECK(t->CallWindowProcedure(s, none, 0x0400u, 0, 0, &result) == 0 && result == 0);
  out = untouched;
  CHECK(t->rpGetCurrentColEx(s, none, &out) == 0 && out == untouched);
  out = untouched;
  CHECK(t->GetCurrentColByHwnd(s, 0, &out) == 0 && out == -13);
  CHECK(t->rpGetBandUnderMouse(s, 0, buffer) == 0);
  CHECK(t->rpGetObjectUnderMouse(s, 0, buffer) == 0);
  out = untouched;
  CHECK(t->ImportFileEx(s, none, 0, NULL, &out) == 0 && out == -13);
  /* The rich-text callbacks: 0, and 0 in the out values they clear first. */
  out = untouched;
  CHECK(t->rprte_insert_row(s, none, 0, &out) == 0 && out == 0);
  out = untouched;
  CHECK(t->rprte_update_inputfield(s, none, 1, 1, NULL, 0, 0, &out) == 0 && out == 0);
  CHECK(t->rprte_printingmore_off(s, none) == 0);
  constText = NULL;
  CHECK(t->rprte_next_column(s, none, NULL, &constText) == 0 && constText == NULL);
  /* The editor properties of no object: as without an editor. */
  out = untouched;
  CHECK(t->SetRichTextValueA(s, none, 5, &out) == 1 && out == -1);
  /* No object: 0, nothing written. */
  {
    RPObject child = (RPObject)&out;
    window = 99;
    CHECK(t->FindNestedReport(s, none, Text("dd", buffer, 8), &child, &window) == 0 && child == (RPObject)&out &&
          window == 99);
  }
}

static void WithObject(IKF_RP_SemanticFunctions* s, RPObject object) {
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  {
    /* A name no object has, and a column that is no drop-down: no child, window 0. */
    RPObject child = (RPObject)&failures;
    RPHwnd childWindow = 99;
    RPChar units[16];
    CHECK(t->FindNestedReport(s, object, Text("nosuch", units, 16), &child, &childWindow) == 1 && child == NULL &&
          childWindow == 0);
    child = (RPObject)&failures;
    CHECK(t->FindNestedReport(s, object, Text("Name", units, 16), &child, &childWindow) == 1 && child == NULL);
  }
  int32_t out = 0, isNull = 0, number = 42, rows = 0, length = 0;
  RPChar buffer[RP_CALLIN_TEXT_UNITS];
  RPChar value[64];
  RPChar longName[400];
  RPChar* answer = NULL;
  void* blob = NULL;
  double amount = 0;
  RPHwnd window = 0;
  RPLResult result = 0;
  int i;

  CHECK(t->InsertRow(s, object, 0, 0, &out) == 1 && out == 1);
  CHECK(t->InsertRowDefault(s, object, 0, &out) == 1 && out == 2);
  CHECK(t->RowCount(s, object, &out) == 1 && out == 2);
  CHECK(t->SetItemFromText(s, object, 1, 2, 0, Text("Tab\there & there", value, 64), &out) == 1 && out == 0);
  CHECK(t->GetItemStringDefault(s, object, 1, 2, buffer, RP_CALLIN_TEXT_UNITS, 0, 0, &out) == 1 && out == 0);
  CHECK(Same(buffer, "Tab\there & there"));
  CHECK(t->SetItemValueDefault(s, object, 12, 2, 1, &number, &out) == 1 && out == 0);
  CHECK(t->GetItemData(s, object, 2, 1, buffer, RP_CALLIN_TEXT_UNITS, 0, 0, &out, 0) == 1 && out == 0);
  CHECK(Same(buffer, "42"));
  /* An item that is no decimal text leaves the item as it was and answers as the text store does. */
  CHECK(t->SetItemDecimalText(s, object, 1, 3, Text("12.50", value, 64), 0, &out) == 1 && out == 0);
  CHECK(t->SetItemDecimalText(s, object, 1, 3, Text("twelve", value, 64), 0, &out) == 1 && out == -5);
  CHECK(t->GetItemDouble(s, object, 1, 3, &amount, 0, 0, &out) == 1 && out == 0 && amount == 12.5);
  CHECK(t->IsItemNull(s, object, 2, 2, 0, 0, &isNull, &out) == 1 && out == 0 && isNull == 1);
  CHECK(t->SetItemNull(s, object, 1, 2, &out) == 1 && out == 0);
  CHECK(t->IsItemNull(s, object, 1, 2, 0, 0, &isNull, &out) == 1 && isNull == 1);
  CHECK(t->SetItemNull(s, object, 1, 1001, &out) == 1 && out == -2);
  /* A 16-bit result is sign-extended. */
  CHECK(t->rpGetColumnValidation(s, object, 9, buffer, RP_CALLIN_TEXT_UNITS, &out) == 1 && out == -2);
  /* Results pass to the out value unchanged, the slot still answers 1. */
  CHECK(t->DeleteRow(s, object, 7, 0, &out) == 1 && out < 0);
  CHECK(t->rpShareData(s, object, NULL, &out) == 0 && out == -13);
  /* Describe through the window slot and the instance slot give the same text. */
  CHECK(t->rpDescribe(s, object, Text("recordpane.units", value, 64), &answer) == 1 && answer != NULL);
  CHECK(answer != NULL && Same(answer, "1"));
  rpStgFree(answer);
  CHECK(t->GetControlWindow(s, object, &window) == 1 && window != 0);
  answer = NULL;
  CHECK(t->DescribeByHwnd(s, window, Text("recordpane.units", value, 64), &answer) == 1 && answer != NULL);
  rpStgFree(answer);
  CHECK(t->CallWindowProcedure(s, object, 0x0528u /* row count */, 0, 0, &result) == 1 && result == 2);
  CHECK(t->GetCurrentColByHwnd(s, window, &out) == 1);
  /* The changes and the state image are blocks of the object. */
  CHECK(t->GetChanges(s, object, &blob, 0, &rows, &length) == 1 && blob != NULL && length > 0);
  blob = NULL;
  CHECK(t->SaveStateToBlob(s, object, &blob, &out, &length) == 1 && blob != NULL && length > 0);
  {
    RPStorageHandle storage = NULL;
    RPObject copy = NULL;
    CHECK(t->LoadStateFromBlob(s, NULL, blob, length, &storage, &copy, &out) == 1 && copy != NULL);
    /* The rows come with the storage. */
    CHECK(storage != NULL && rpLoadDataStorage(storage, copy, 1) == 0);
    CHECK(t->RowCount(s, copy, &rows) == 1 && rows == 2);
    rpReleaseStorage(storage);
    rpFree(copy);
    CHECK(t->LoadStateFromBlob(s, NULL, NULL, 0, &storage, &copy, &out) == 0 && out == -1 && copy == NULL);
  }
  /* A new control from the state image, in the old control's place, with the rows; an image that is no state
   * image makes none. */
  {
    RPStorageHandle storage = NULL;
    RPObject made = NULL;
    RPHwnd madeWindow = 0;
    int32_t result = 0;
    CHECK(t->CreateRecordpane(s, object, 0, blob, length, 0, NULL, 0, 0, &storage, &made, &madeWindow, &result) == 1);
    CHECK(result >= 0 && made != NULL && madeWindow != 0 && madeWindow != window);
    CHECK(rpwGetParent(madeWindow) == rpwGetParent(window));
    CHECK(t->RowCount(s, made, &rows) == 1 && rows == 2);
    rpReleaseStorage(storage);
    rpFree(made);
    rpwDestroyWindow(madeWindow);
    CHECK(t->CreateRecordpane(s, NULL, 0, "junk", 4, 0, NULL, 0, 0, &storage, &made, &madeWindow, &result) == 1);
    CHECK(result == -1 && made == NULL && madeWindow == 0 && storage == NULL);
    CHECK(t->CreateRecordpane(s, NULL, 0, blob, length, 0, NULL, 0, 0, NULL, &made, &madeWindow, &result) == 0);
  }
  /* A file name longer than the save request holds is refused, and nothing is written. */
  for (i = 0; i < 300; ++i) longName[i] = 'a';
  longName[0] = '/';
  longName[1] = 't';
  longName[2] = 'm';
  longName[3] = 'p';
  longName[4] = '/';
  longName[300] = 0;
  CHECK(t->SaveAs(s, object, 2, longName, 8, &out) == 1 && out == -1);
  longName[RP_CALLIN_SAVE_NAME_UNITS - 1] = 0;
  {
    char cut[RP_CALLIN_SAVE_NAME_UNITS];
    for (i = 0; i < RP_CALLIN_SAVE_NAME_UNITS - 1; ++i) cut[i] = (char)longName[i];
    cut[RP_CALLIN_SAVE_NAME_UNITS - 1] = 0;
    FILE* written = fopen(cut, "rb");
    CHECK(written == NULL);
    if (written != NULL) fclose(written);
  }
  /* The tree slots refuse an object without tree levels. */
  CHECK(t->ExpandTreeLevel(s, object, 2, &out) == 1 && out == -16);
  /* The editor properties answer as without an editor. */
  out = 5;
  CHECK(t->GetRichTextMode(s, object, &number, &out) == 1 && out == -1);
  CHECK(t->SharedCall554(s, 5) == 0);
  CHECK(t->SharedCall550(s, 5) == 1);
  /* Objects described by name (a column's name finds its object) and by column number; the out value is written
   * only when the slot fails. */
  out = 777;
  CHECK(t->DescribeObjectByName(s, object, Text("AMOUNT", value, 64), buffer, &out) == 1 && out == 777);
  CHECK(Same(buffer, "1\tamount\t3"));
  CHECK(t->DescribeObjectByName(s, object, Text("nothing", value, 64), buffer, &out) == 1 && out == -5);
  out = 777;
  CHECK(t->DescribeColumnObject(s, object, 2, buffer, &out) == 1 && out == 777 && Same(buffer, "1\tname\t2"));
  CHECK(t->DescribeColumnObject(s, object, 9, buffer, &out) == 1 && out == -2);
  /* A column in the tab order, and a name that is no column object. */
  {
    int16_t tabOrder = -1;
    CHECK(t->GetObjectTabOrder(s, object, Text("name", value, 64), &tabOrder, &out) == 1 && out == 0);
    CHECK(tabOrder == 20);
    CHECK(t->GetObjectTabOrder(s, object, Text("id", value, 64), &tabOrder, &out) == 1 && out == 0);
    CHECK(tabOrder == 0); /* outside the tab order */
    CHECK(t->GetObjectTabOrder(s, object, Text("nothing", value, 64), &tabOrder, &out) == 1 && out == -5);
  }
}

#define XSLOT(name, number) \
  { offsetof(IKF_RP_ExternalFunctionsTable, name), number, #name }

static void ExternalSlotPlaces(void) {
  static const struct {
    size_t offset;
    size_t number;
    const char* name;
  } places[] = {
      XSLOT(Release, 0),
      XSLOT(Destroy, 1),
      XSLOT(rpCreateObjectStorage, 4),
      XSLOT(rpCompile, 9),
      XSLOT(AllocMemory, 17),
      XSLOT(FreeMemory3, 30),
      XSLOT(GetColumnNumber, 36),
      XSLOT(GetItemTextLength, 42),
      XSLOT(rpGetColumnValueLength, 56),
      XSLOT(SetControlStyle, 25),
      XSLOT(CreateRecordpane, 57),
      XSLOT(rpSendMessage, 58),
      XSLOT(ListLibraryEntries, 61),
      XSLOT(FindLibraryEntriesEx, 64),
      XSLOT(GetWindowCreateInfo, 66),
      XSLOT(GetRichTextSettings, 67),
      XSLOT(AttachRichTextWindow, 68),
      XSLOT(DecimalFromText, 81),
      XSLOT(SaveDataToImage, 89),
      XSLOT(SetResourceCallback, 99),
      XSLOT(rpInfoVerifyFilter, 105),
      XSLOT(AcquireNestedChild, 108),
      XSLOT(FindNestedReport, 109),
      XSLOT(GetCrosstabLists, 111),
      XSLOT(SetWebServiceCallback, 112),
      XSLOT(BuildCriteriaFormSyntax, 114),
      XSLOT(GetRowHeightAutoSize, 128),
      XSLOT(GetLastNodeId, 134),
      XSLOT(SetHostDataC, 138),
      XSLOT(Reserved144, 144),
      XSLOT(GetSourceKind, 146),
      XSLOT(ClearRedrawMarker, 147),
      XSLOT(SetControlFlag, 149),
      XSLOT(DisableRichTextEditing, 150),
  };
  size_t i;
  for (i = 0; i < sizeof places / sizeof places[0]; ++i) {
    if (places[i].offset != places[i].number * sizeof(void (*)(void))) {
      fprintf(stderr, "external slot %s is not at %u\n", places[i].name, (unsigned)places[i].number);
      ++failures;
    }
  }
  CHECK(sizeof(IKF_RP_ExternalFunctionsTable) == RP_EXTERNAL_SLOT_COUNT * sizeof(void (*)(void)));
}

/* The external slots' answers for a handle that names no live object, row by row. */
static void ExternalWithoutObject(IKF_RP_ExternalFunctions* x, RPObject none) {
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  int16_t length = 7;
  int32_t out = 777, flag = 777;
  void* block = &out;
  RPChar message[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 0};
  RPChar filter[8] = {'i', 'd', '>', '1', 0};

  CHECK(t->GetColumnNumber(x, none, filter, &length) == 1 && length == 0); /* still handled */
  length = 7;
  CHECK(t->rpGetDBErrorLength(x, none, &length) == 0 && (uint16_t)length == 0xFFFB);
  length = 7;
  CHECK(t->rpGetColumnValueLength(x, none, 1, 1, &length) == 0 && (uint16_t)length == 0xFFFB);
  CHECK(t->GetItemLength(x, none, 1, 1, 0, 0, &out) == 0 && out == -5);
  out = 777;
  CHECK(t->GetItemTextLength(x, none, 1, 1, 0, 0, &out) == 0 && out == -5);
  out = 777;
  CHECK(t->GetSourceKindByte(x, none, &out) == 0 && out == -13);
  out = 777;
  CHECK(t->GetColumnCount(x, none, &length, &out) == 0 && out == -13);
  CHECK(t->AllocMemory(x, none, 16, &block) == 0 && block == (void*)&out);
  CHECK(t->FreeMemory(x, NULL, &out) == 1); /* frees nothing */
  CHECK(t->rpInfoVerifyFilter(x, none, filter, &flag, message, 8) == 0 && flag == 777);
  CHECK(t->GetLastNodeId(x, none, &out) == 0);
  out = 777;
  CHECK(t->GetSourceKind(x, none, &out) == 0 && out == 1);
  out = 777;
  CHECK(t->HasGraph(x, none, filter, &flag, &out) == 0 && out == -13);
  CHECK(t->SetResourceCallback(x, none, NULL) == 0);
  CHECK(t->Reserved139(x) == 0 && t->Reserved144(x) == 0);
  {
    RPScriptRoot* root = (RPScriptRoot*)&out;
    const RPChar* texts[1] = {NULL};
    const RPChar** array = texts;
    int32_t count = 7;
    out = 777;
    CHECK(t->rpCreateObjectStorage(x, none, 4711, NULL, &root) == 0 && root == (RPScriptRoot*)&out);
    CHECK(t->CreateRecordpane(x, none) == 0);
    CHECK(t->AcquireNestedChild(x, none, filter, 1, NULL, NULL) == 0);
    CHECK(t->GetCrosstabLists(x, none, &array, &count, NULL, NULL, NULL, NULL, NULL, NULL, &out) == 0);
    CHECK(array == texts && count == 7 && out == 777);
    CHECK(t->ClearRedrawMarker(x, none) == 0 && t->GetRedrawMarker(x, none, &out) == 0 && out == 777);
    CHECK(t->SetWebServiceCallback(x, none, NULL) == 0);
    CHECK(t->SetControlFlag(x, none, 2) == 0);
  }
  {
    /* An object that cannot be loaded has no resources: an empty list, the caller's to free. */
    RPChar library[32], entry[16];
    intptr_t names = 0;
    const RPInfoList* list;
    CHECK(t->rpInfoResourceNames(x, 0, 0, (intptr_t)Text("no-such-library.rpl", library, 32),
                                 (intptr_t)Text("orders", entry, 16), &names) == 1);
    list = (const RPInfoList*)names;
    CHECK(list != NULL && list->count == 0);
    rpInfoListFree(list);
  }
  CHECK(rpSetWebTextCallback(none, NULL, 0) == 0 && rpSetWebOutputCallback(none, NULL, 0) == 0);
  CHECK(t->PaintIntoRect(x, none, NULL, NULL) == 0);
  out = 777;
  CHECK(t->ModifyExpressionDialog(x, none, 0, 0, 0, 0, &out) == 0 && out == 777);
  length = 7;
  CHECK(t->CountEditChildWindows(x, none, &length) == 0 && length == 7);
  CHECK(t->SetRightToLeft(x, none, 1, 0) == 0 && t->SetGraphSampleData(x, none, 1) == 0);
  CHECK(t->TakeCriteriaFormData(x, none, none) == 0 && t->AddWebNodeId(x, none, 1) == 0);
  {
    RPChar* page = (RPChar*)&out;
    CHECK(t->GenerateNestedHTML(x, none, filter, &page) == 0 && page == (RPChar*)&out);
    CHECK(t->DisableRichTextEditing(x, none) == 0);
    flag = 777;
    CHECK(t->IsWebNodeListed(x, none, 1, 1, &flag) == 0 && flag == 777);
  }
  {
    RPRichTextSettingsRecord record;
    record.words[0] = 777;
    CHECK(t->GetRichTextSettings(x, none, &record) == 0 && record.words[0] == 777);
    CHECK(t->AttachRichTextWindow(x, none, 0) == 0);
  }
}

static const char* resourceFile = "./c99_callin_resource.ini";
static int resourceAsks = 0;

/* Names "virtual.ini" the host's file; every other name is declined. */
static int32_t Resources(const RPChar* name, RPChar* buffer, int32_t capacity, int32_t a, int32_t b) {
  int32_t i;
  ++resourceAsks;
  (void)a;
  (void)b;
  if (!Same(name, "virtual.ini") || capacity != 1024 || buffer[0] != 0 || buffer[1023] != 0) return 0;
  for (i = 0; resourceFile[i] != 0; ++i) buffer[i] = (RPChar)resourceFile[i];
  return 1;
}

/* The entry lists of a library the object is saved into: names, then a line an entry with its time. */
static void LibraryEntries(IKF_RP_ExternalFunctions* x, RPObject object) {
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  /* A library is a folder of entry files. */
  static const char* const libraryFile = "./c99_callin_entries.rpl";
  static const char* const entryFile = "./c99_callin_entries.rpl/orders.rpo";
  RPChar library[64], entry[16], text[64];
  int32_t length = -1;
  Text(libraryFile, library, 64);
  remove(entryFile);
  remove(libraryFile);
  CHECK(t->ListLibraryEntries(x, library, &length) == 0 && length == -1); /* no such library */
  CHECK(t->rpSaveLibrary(x, object, library, Text("orders", entry, 16)) == 1);
  CHECK(t->ListLibraryEntries(x, library, &length) == 1 && length == 6);
  CHECK(t->ListLibraryEntriesEx(x, library, text, 64) == 1 && Same(text, "orders"));
  CHECK(t->ListLibraryEntriesEx(x, library, text, 4) == 1 && Same(text, "ord"));
  CHECK(t->ListLibraryEntriesEx(x, library, text, 0) == 0 && t->ListLibraryEntriesEx(x, library, NULL, 8) == 0);
  /* "orders", a tab, "mm/dd/yyyy hh:mm:ss", a tab and no comment. */
  CHECK(t->FindLibraryEntries(x, library, &length) == 1 && length == 27);
  CHECK(t->FindLibraryEntriesEx(x, library, text, 64) == 1 && text[27] == 0);
  CHECK(text[5] == 's' && text[6] == '\t' && text[9] == '/' && text[17] == ' ' && text[20] == ':' && text[26] == '\t');
  CHECK(t->ListLibraryEntries(x, NULL, &length) == 0 && t->FindLibraryEntries(x, library, NULL) == 0);
  remove(entryFile);
  remove(libraryFile);
}

/* An object set up without a window brings up the rows of its definition, once. */
static void WindowlessBringUp(IKF_RP_ExternalFunctions* x, IKF_RP_SemanticFunctions* s) {
  static const char definition[] =
      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\ndata(1 2)\n";
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  RPChar syntax[sizeof definition];
  RPChar error[RP_CALLIN_TEXT_UNITS];
  RPObject bare = NULL;
  int32_t rows = -1;
  uint32_t style = 0;
  CHECK(s->table->rpCompile(s, Text(definition, syntax, sizeof definition), error, &bare) == 1 && bare != NULL);
  if (bare == NULL) return;
  CHECK(s->table->RowCount(s, bare, &rows) == 1 && rows == 0);
  CHECK(t->CreateRecordpane(x, bare) == 1);
  CHECK(s->table->RowCount(s, bare, &rows) == 1 && rows == 2);
  CHECK(t->GetStyleWord(x, bare, &style, 0) == 1 && (style & 0x400u) != 0);
  CHECK(t->CreateRecordpane(x, bare) == 1);
  CHECK(s->table->RowCount(s, bare, &rows) == 1 && rows == 2);
  rpFree(bare);
  CHECK(t->CreateRecordpane(x, bare) == 0);
}

/* The control takes a style word through its window: 1 when it took it. */
static void ControlStyle(IKF_RP_ExternalFunctions* x, RPObject object, RPHwnd window) {
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  uint32_t style = 0, after = 0;
  CHECK(t->GetStyleWord(x, object, &style, 0) == 1);
  CHECK(t->SetControlStyle(x, window, style | 0x100000u) == 1);
  CHECK(t->GetStyleWord(x, object, &after, 0) == 1 && after == (style | 0x100000u));
  CHECK(t->SetControlStyle(x, window, style) == 1);
  CHECK(t->GetStyleWord(x, object, &after, 0) == 1 && after == style);
  CHECK(t->SetControlStyle(x, 0, style) == 0 && t->SetControlStyle(x, (RPHwnd)0x7FFF0, style) == 0);
  /* The close mode is kept by the control of the window. */
  CHECK(t->SetControlFlag(x, object, 2) == 1 && t->SetControlFlag(x, object, 0) == 1);
}

static void ExternalWithObject(IKF_RP_ExternalFunctions* x, IKF_RP_SemanticFunctions* s, RPObject object) {
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  int16_t length = 0, count = 0;
  int32_t out = 0, flag = 5, size = 0;
  void* block = NULL;
  void* image = NULL;
  RPChar message[8];
  RPObject child = (RPObject)&out;
  RPHwnd childWindow = 99;

  /* As the semantic slot: a name no object has gives no child. */
  CHECK(t->FindNestedReport(x, object, Text("nosuch", message, 8), &child, &childWindow) == 1 && child == NULL &&
        childWindow == 0);
  child = (RPObject)&out;
  CHECK(t->FindNestedReport(x, NULL, Text("nosuch", message, 8), &child, &childWindow) == 0 && child == (RPObject)&out);
  RPChar text[RP_CALLIN_TEXT_UNITS];
  RPChar request[200];
  RPChar* answer = NULL;
  RPDecimal decimal;
  const RPChar* name = NULL;
  RPWindowCreateInfo info;
  FILE* ini;

  CHECK(t->GetColumnNumber(x, object, Text("amount", text, 64), &length) == 1 && length == 3);
  CHECK(t->GetColumnCount(x, object, &count, &out) == 1 && count == 3 && out == 0);
  CHECK(t->GetColumnName(x, object, 2, &name, 0) == 1 && name != NULL && Same(name, "name"));
  /* The text length counts the terminator (units, not bytes); slot 42 answers the status itself. */
  {
    static const RPChar greeting[] = {'G', 'r', 0xFC, 0xDF, 'e', 0};
    CHECK(s->table->SetItemFromText(s, object, 2, 2, 0, greeting, &out) == 1 && out == 0);
  }
  CHECK(t->GetItemTextLength(x, object, 2, 2, 0, 0, &out) == 0 && out == 6);
  CHECK(t->GetItemTextLength(x, object, 9, 2, 0, 0, &out) < 0 && out < 0);
  CHECK(t->GetItemDisplayTextLength(x, object, 2, 1, 0, 0, &out) == 1 && out == 3);
  /* A block of the object is freed through either door; a block it did not hand out is left alone. */
  CHECK(t->AllocMemory(x, object, 64, &block) == 1 && block != NULL);
  memset(block, 0x5A, 64);
  CHECK(t->FreeMemory2(x, object, &out) == 1);
  CHECK(t->FreeMemory(x, object, block) == 1);
  /* A filter check: the reason is cut to the buffer, and a buffer of no room is not written. */
  CHECK(t->rpInfoVerifyFilter(x, object, Text("id > 1", text, 64), &flag, message, 8) == 1 && flag == 1);
  memset(message, 0x11, sizeof message);
  CHECK(t->rpInfoVerifyFilter(x, object, Text("sum(id) > 1", text, 64), &flag, message, 0) == 1 && flag == 0);
  CHECK(message[0] == 0x1111);
  CHECK(t->rpInfoVerifyFilter(x, object, Text("sum(id) > 1", text, 64), &flag, message, 4) == 1 && flag == 0);
  CHECK(message[3] == 0 && message[4] == 0x1111);
  /* An expression check: the reason cut to the buffer; a buffer of no room is not written. */
  flag = 5;
  CHECK(t->ParseExpression(x, object, Text("id + 1", text, 64), 99, &flag, message, 8) == 1 && flag == 1);
  memset(message, 0x11, sizeof message);
  CHECK(t->ParseExpression(x, object, Text("id +", text, 64), 99, &flag, message, 0) == 1 && flag == 0);
  CHECK(message[0] == 0x1111);
  CHECK(t->ParseExpression(x, object, Text("nosuchcolumn * 2", text, 64), 99, &flag, message, 4) == 1 && flag == 0);
  CHECK(message[0] != 0 && message[3] == 0 && message[4] == 0x1111);
  CHECK(t->ParseExpression(x, object, NULL, 0, &flag, message, 4) == 0);
  /* A layout without groups is judged by its detail band, which holds the three columns. */
  out = 5;
  CHECK(t->IsEmptyLayout(x, object, &out) == 1 && out == 0);
  /* Graph questions of an object without graphs. */
  out = 5;
  CHECK(t->HasGraph(x, object, Text("amount", text, 64), &flag, &out) == 1 && out == -5);
  CHECK(t->HasGraphObject(x, object) == 0);
  /* Without groups there is no node id. */
  out = 5;
  CHECK(t->GetLastNodeId(x, object, &out) == 1 && out == 0);
  /* Decimal texts: a number the decimal holds as written, one it does not, and no number. */
  CHECK(t->DecimalFromText(x, Text("12.25", text, 64), &decimal, &flag) == 1 && flag == 1);
  CHECK(t->DecimalToText(x, &decimal, text, &flag) == 1 && Same(text, "12.25"));
  CHECK(t->DecimalFromText(x, Text("seven", text, 64), &decimal, &flag) == 1 && flag == 0);
  flag = 9;
  CHECK(t->DecimalFromText(x, Text("1", text, 64), NULL, &flag) == 0 && flag == 9);
  /* The function templates: their joined length, and a text cut before the template that does not fit. */
  CHECK(t->rpInfoFunctionsLength(x, -1, &size) == 1 && size > 124);
  CHECK(t->rpInfoFunctionsText(x, -1, text, 64) == 1 && text[0] != 0);
  CHECK(t->rpInfoFunctionsText(x, -1, text, 0) == 0);
  /* The create record of a tabular control. */
  memset(&info, 0, sizeof info);
  info.style = 0x1;
  CHECK(t->GetWindowCreateInfo(x, object, &info) == 1 && Same(info.className, "kfrp115"));
  CHECK(info.style == (0x1u | 0x1000u | 0x100000u | 0x6000000u) && info.createParameter == (void*)object);
  CHECK(t->GetWindowCreateInfo(x, object, NULL) == 1);
  /* The rows through a memory image, back into the object after one was deleted. */
  CHECK(t->SaveDataToImage(x, object, &image, &size, &out) == 1 && out == 0 && image != NULL && size > 0);
  CHECK(s->table->DeleteRow(s, object, 1, 0, &out) == 1 && out == 1);
  CHECK(s->table->RowCount(s, object, &out) == 1 && out == 1);
  CHECK(t->LoadDataFromImage(x, object, image, size, &out) == 1 && out == 0);
  CHECK(s->table->RowCount(s, object, &out) == 1 && out == 2);
  CHECK(t->FreeMemory(x, object, image) == 1);
  CHECK(t->LoadDataFromImage(x, object, NULL, size, &out) == 0 && out == -1);
  /* The host's resource callback names the file a profile function reads; a declined name is read as written. */
  ini = fopen(resourceFile, "w");
  CHECK(ini != NULL);
  if (ini != NULL) {
    fputs("[Main]\nKey=from the host\n", ini);
    fclose(ini);
  }
  CHECK(t->SetResourceCallback(x, object, Resources) == 1);
  Text("evaluate(\"profilestring('virtual.ini', 'Main', 'Key', 'none')\", 1)", request, 200);
  CHECK(s->table->rpDescribe(s, object, request, &answer) == 1 && answer != NULL);
  CHECK(answer != NULL && Same(answer, "from the host"));

  rpStgFree(answer);
  Text("evaluate(\"profilestring('other.ini', 'Main', 'Key', 'none')\", 1)", request, 200);
  CHECK(s->table->rpDescribe(s, object, request, &answer) == 1 && answer != NULL && Same(answer, "none"));
  rpStgFree(answer);
  CHECK(resourceAsks == 2);
  CHECK(t->SetResourceCallback(x, object, NULL) == 1);
  remove(resourceFile);
  {
    /* The root reference of the object's control. */
    RPScriptRoot* root = NULL;
    CHECK(t->rpCreateObjectStorage(x, object, 4711, NULL, &root) == 1 && root != NULL);
    rpScriptRootFree(root);
  }
  {
    /* A crosstab definition the object has not: -1, nothing handed out. */
    const RPChar** array = NULL;
    int32_t count = 7;
    CHECK(t->GetCrosstabLists(x, object, &array, &count, NULL, NULL, NULL, NULL, NULL, NULL, &out) == 1);
    CHECK(out == -1 && array == NULL && count == 7);
  }
  /* The redraw marker: set once the objects of a changed item were redrawn, cleared by the host. */
  CHECK(t->ClearRedrawMarker(x, object) == 1);
  CHECK(t->GetRedrawMarker(x, object, &out) == 1 && out == 0);
  CHECK(s->table->SetItemFromText(s, object, 1, 2, 0, Text("Zoe", text, 64), &out) == 1 && out == 0);
  CHECK(t->GetRedrawMarker(x, object, &out) == 1 && out == 1);
  CHECK(t->ClearRedrawMarker(x, object) == 1 && t->GetRedrawMarker(x, object, &out) == 1 && out == 0);
  CHECK(t->SetWebServiceCallback(x, object, NULL) == 1);
  /* An object that is no tree numbers no web tree nodes. */
  flag = 5;
  CHECK(t->IsWebNodeListed(x, object, 1, 1, &flag) == 0 && flag == 0);
  /* A column without a drop-down child has no page of one. */
  answer = (RPChar*)&out;
  CHECK(t->GenerateNestedHTML(x, object, Text("name", text, 64), &answer) == 1 && answer == NULL);
  {
    /* A criteria form's definition over the object's columns compiles into a form of its own. */
    RPChar* syntax = NULL;
    RPChar error[RP_CALLIN_TEXT_UNITS];
    RPObject form = NULL;
    CHECK(t->BuildCriteriaFormSyntax(x, object, 0, Text("select id, name, amount from t", text, 64), &syntax) == 1);
    CHECK(syntax != NULL && s->table->rpCompile(s, syntax, error, &form) == 1 && form != NULL);
    CHECK(t->GetColumnCount(x, form, &length, &out) == 1 && length == 3);
    rpFree(form);
    rpStgFree(syntax);
  }
  LibraryEntries(x, object);
}

static const char* pictureFile = "./c99_callin_picture.png";

/* Names "virtual.png" the host's picture. */
static int32_t Pictures(const RPChar* name, RPChar* buffer, int32_t capacity, int32_t a, int32_t b) {
  int32_t i;
  (void)a;
  (void)b;
  if (!Same(name, "virtual.png") || capacity < 64) return 0;
  for (i = 0; pictureFile[i] != 0; ++i) buffer[i] = (RPChar)pictureFile[i];
  return 1;
}

static int webLoads = 0;

/* Fetches "http://host/logo.png" into the picture file. */
static int32_t WebLoad(const RPChar* name, RPChar* file, int32_t capacity) {
  int32_t i;
  ++webLoads;
  if (!Same(name, "http://host/logo.png") || capacity < 64) return 0;
  for (i = 0; pictureFile[i] != 0; ++i) file[i] = (RPChar)pictureFile[i];
  file[i] = 0;
  return 1;
}

/* Whether a file holds the text. */
static int FileHolds(const char* path, const char* text) {
  static char bytes[1 << 20];
  size_t length, i, n = strlen(text);
  FILE* file = fopen(path, "rb");
  if (file == NULL) return 0;
  length = fread(bytes, 1, sizeof bytes, file);
  fclose(file);
  for (i = 0; i + n <= length; ++i) {
    if (memcmp(bytes + i, text, n) == 0) return 1;
  }
  return 0;
}

/* While printing, a picture's name goes to the host's resource callback first: the printed page shows the picture
 * the host named, and without the callback the name finds no file. */
static void PrintedPicture(IKF_RP_ExternalFunctions* x, RPObject painted, RPHwnd paintedWindow) {
  static const char definition[] =
      "release 10.5;\nrecordpane(units=1)\nheader(height=60)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "bitmap(band=header x=\"10\" y=\"5\" width=\"120\" height=\"50\" filename=\"virtual.png\" name=logo)\n";
  RPChar syntax[sizeof definition];
  RPChar error[RP_CALLIN_TEXT_UNITS];
  RPObject object = rpCompile(Text(definition, syntax, sizeof definition), error, RP_CALLIN_TEXT_UNITS, NULL);
  RPHwnd window;
  (void)painted;
  CHECK(object != NULL);
  if (object == NULL) return;
  window = rpCreateWindow(NULL, NULL, 0, 0, 0, 300, 200, 0, 2, NULL, object);
  CHECK(window != 0);
  CHECK(rpPaintToPng(paintedWindow, pictureFile) == 1);
  CHECK(rpPrintToPdf(window, "./c99_callin_unnamed.pdf") == 1);
  CHECK(!FileHolds("./c99_callin_unnamed.pdf", "/Subtype /Image"));
  CHECK(x->table->SetResourceCallback(x, object, Pictures) == 1);
  CHECK(rpPrintToPdf(window, "./c99_callin_named.pdf") == 1);
  CHECK(FileHolds("./c99_callin_named.pdf", "/Subtype /Image"));
  /* A name that neither the file system nor a library has is asked of the host's web load callback. */
  {
    static const char webDefinition[] =
        "release 10.5;\nrecordpane(units=1)\nheader(height=60)\ndetail(height=20)\n"
        "table(column=(type=long name=id dbname=\"t.id\"))\n"
        "bitmap(band=header x=\"10\" y=\"5\" width=\"120\" height=\"50\" filename=\"http://host/logo.png\" "
        "name=logo)\n";
    RPChar webSyntax[sizeof webDefinition];
    RPObject web = rpCompile(Text(webDefinition, webSyntax, sizeof webDefinition), error, RP_CALLIN_TEXT_UNITS, NULL);
    RPHwnd webWindow = web != NULL ? rpCreateWindow(NULL, NULL, 0, 0, 0, 300, 200, 0, 3, NULL, web) : 0;
    CHECK(webWindow != 0);
    CHECK(rpPrintToPdf(webWindow, "./c99_callin_web.pdf") == 1);
    CHECK(!FileHolds("./c99_callin_web.pdf", "/Subtype /Image") && webLoads == 0);
    CHECK(rpSetWebLoadCallback(webWindow, (intptr_t)WebLoad) == 0);
    CHECK(rpPrintToPdf(webWindow, "./c99_callin_web.pdf") == 1);
    CHECK(FileHolds("./c99_callin_web.pdf", "/Subtype /Image") && webLoads > 0);
    rpFree(web);
    rpwDestroyWindow(webWindow);
    remove("./c99_callin_web.pdf");
  }
  /* A child its host released answers as one, and its window no longer gives it out. */
  {
    int32_t kind = -1;
    CHECK(x->table->GetChildKind(x, object, &kind) == 1 && kind == 0);
    CHECK(rpGetProgram(window) == object);
    CHECK(x->table->ReleaseNestedChild(x, 0, object, 1) == 1);
    CHECK(x->table->GetChildKind(x, object, &kind) == 1 && kind == 2);
    CHECK(rpGetProgram(window) == NULL);
  }
  rpFree(object);
  rpwDestroyWindow(window);
  remove("./c99_callin_unnamed.pdf");
  remove("./c99_callin_named.pdf");
  remove(pictureFile);
}

/* Whether two files hold the same bytes. */
static int SameFiles(const char* first, const char* second) {
  static char a[1 << 20], b[1 << 20];
  size_t lengthA = 0, lengthB = 0;
  FILE* file = fopen(first, "rb");
  if (file == NULL) return 0;
  lengthA = fread(a, 1, sizeof a, file);
  fclose(file);
  file = fopen(second, "rb");
  if (file == NULL) return 0;
  lengthB = fread(b, 1, sizeof b, file);
  fclose(file);
  return lengthA > 0 && lengthA == lengthB && memcmp(a, b, lengthA) == 0;
}

/* The control painted into a memory context of the host is the picture the snapshot paints, and the control keeps
 * its own size afterwards; a context the host did not make is not painted into. */
static void PaintedIntoMemory(IKF_RP_ExternalFunctions* x, RPObject object, RPHwnd window, RPObject freed) {
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  const int32_t whole[4] = {0, 0, 300, 200};
  const int32_t small[4] = {0, 0, 120, 40};
  RPHdc dc = rpwCreateMemoryDC(300, 200);
  RPHdc tiny = rpwCreateMemoryDC(120, 40);
  CHECK(dc != NULL && tiny != NULL);
  CHECK(rpwCreateMemoryDC(0, 10) == NULL && rpwCreateMemoryDC(10, -1) == NULL);
  CHECK(t->PaintIntoRect(x, NULL, dc, whole) == 0);
  CHECK(t->PaintIntoRect(x, freed, dc, whole) == 0);
  CHECK(t->PaintIntoRect(x, object, tiny, small) == 1);
  CHECK(t->PaintIntoRect(x, object, dc, whole) == 1);
  CHECK(rpPaintToPng(window, "./c99_callin_snapshot.png") == 1);
  CHECK(rpwWriteMemoryDCPng(dc, "./c99_callin_memory.png") == 1);
  CHECK(SameFiles("./c99_callin_snapshot.png", "./c99_callin_memory.png"));
  CHECK(rpwWriteMemoryDCPng(tiny, "./c99_callin_tiny.png") == 1);
  CHECK(!SameFiles("./c99_callin_tiny.png", "./c99_callin_memory.png"));
  /* A handle of no memory context: the slot paints nothing, the doors refuse it. */
  CHECK(t->PaintIntoRect(x, object, (void*)&failures, whole) == 1);
  CHECK(rpwWriteMemoryDCPng((RPHdc)&failures, "./c99_callin_none.png") == 0);
  CHECK(rpwDeleteMemoryDC(dc) == 1 && rpwDeleteMemoryDC(dc) == 0 && rpwDeleteMemoryDC(tiny) == 1);
  CHECK(rpwWriteMemoryDCPng(dc, "./c99_callin_none.png") == 0);
  if (getenv("RP_KEEP_PICTURES") == NULL) {
    remove("./c99_callin_snapshot.png");
    remove("./c99_callin_memory.png");
    remove("./c99_callin_tiny.png");
  }
}

/* Seeded calls of the slots that take an object, a number and an out value, with live, null and freed handles and
 * null outs: none may crash or read freed memory. */
/* ---- A result set of the host's own: two rows of every column type. ---- */
#define HOST_COLUMNS 11
static const char* const hostNames[HOST_COLUMNS] = {"t.Name", "",      "9 o'clock", "column", "born",      "at",
                                                    "seen",   "ratio", "count",     "photo",  "say \"hi\""};
static const int16_t hostTypes[HOST_COLUMNS] = {RP_RS_CHAR,  RP_RS_NUMBER, RP_RS_LONG,     RP_RS_DECIMAL,
                                                RP_RS_DATE,  RP_RS_TIME,   RP_RS_DATETIME, RP_RS_REAL,
                                                RP_RS_ULONG, RP_RS_BLOB,   RP_RS_BOOLEAN};
static int hostReleased = 0;

static int32_t HostQuery(IKF_ResultSet* self, const RPGuid* iid, void** out) {
  (void)self;
  (void)iid;
  *out = NULL;
  return RP_RS_E_NOINTERFACE;
}
static uint32_t HostAddRef(IKF_ResultSet* self) {
  (void)self;
  return 2;
}
static uint32_t HostRelease(IKF_ResultSet* self) {
  (void)self;
  ++hostReleased;
  return 1;
}
static int32_t HostRows(IKF_ResultSet* self, int32_t* count) {
  (void)self;
  *count = 2;
  return RP_RS_OK;
}
static int32_t HostColumns(IKF_ResultSet* self, int32_t* count) {
  (void)self;
  *count = HOST_COLUMNS;
  return RP_RS_OK;
}
static int32_t HostMetadata(IKF_ResultSet* self, int32_t column, RPValue* name, int32_t* a, int16_t* type,
                            int32_t* length, int32_t* b) {
  RPChar units[64];
  (void)self;
  if (column < 1 || column > HOST_COLUMNS) return RP_RS_E_INVALIDARG;
  if (name != NULL) *name = hostNames[column - 1][0] != 0 ? rpValueText(Text(hostNames[column - 1], units, 64)) : NULL;
  if (a != NULL) *a = 0;
  if (type != NULL) *type = hostTypes[column - 1];
  if (length != NULL) *length = hostTypes[column - 1] == RP_RS_DECIMAL ? 2 : 12;
  if (b != NULL) *b = 0;
  return RP_RS_OK;
}
static int32_t HostString(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out) {
  RPChar units[32];
  (void)self;
  (void)column;
  /* Row 1 an empty text with a tab and an ampersand beside it; row 2 null. */
  *out = row == 1 ? rpValueText(Text("a\t&b", units, 32)) : NULL;
  return RP_RS_OK;
}
static RPDateTime HostMoment(int32_t column) {
  RPDateTime moment;
  memset(&moment, 0, sizeof moment);
  moment.year = -1; /* 1899 */
  moment.month = 11;
  moment.day = 31;
  moment.hour = column == 5 ? RP_NO_TIME : 13;
  moment.minute = 5;
  moment.second = 7;
  moment.microseconds = column == 7 ? 120 : 0;
  if (column == 6) moment.year = RP_NO_DATE;
  return moment;
}
static int32_t HostMomentRead(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out) {
  RPDateTime moment = HostMoment(column);
  (void)self;
  *out = row == 1 ? rpValueDateTime(column == 5   ? RP_VALUE_DATE
                                    : column == 6 ? RP_VALUE_TIME
                                                  : RP_VALUE_DATETIME,
                                    &moment)
                  : NULL;
  return RP_RS_OK;
}
static int32_t HostNumber(IKF_ResultSet* self, int32_t row, int32_t column, double* value, int32_t* isNull) {
  (void)self;
  *isNull = row == 2 ? 1 : 0;
  *value = row == 2 ? 0.0 : column == 2 ? 1e300 : column == 3 ? -2147483647.0 : column == 9 ? 4294967295.0 : 1.0;
  if (column == 8) *value = 0.5;
  return RP_RS_OK;
}
static int32_t HostDecimal(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out) {
  RPDecimal decimal;
  RPChar units[32];
  (void)self;
  (void)column;
  if (row == 2) {
    *out = NULL;
    return RP_RS_OK;
  }
  /* The engine's own conversion: 123456789.99. */
  {
    IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
    int32_t flag = 0;
    x->table->DecimalFromText(x, Text("123456789.99", units, 32), &decimal, &flag);
    x->table->Release(x);
  }
  *out = rpValueDecimal(&decimal);
  return RP_RS_OK;
}
static int32_t HostNotImplemented(IKF_ResultSet* self, intptr_t argument) {
  (void)self;
  (void)argument;
  return RP_RS_E_NOTIMPL;
}
static int32_t HostVersion(IKF_ResultSet* self, int32_t* version) {
  (void)self;
  *version = 1;
  return RP_RS_OK;
}
static const IKF_ResultSetTable hostTable = {
    HostQuery,      HostAddRef,     HostRelease,    HostRows,   HostColumns, HostMetadata,       HostString,
    HostMomentRead, HostMomentRead, HostMomentRead, HostNumber, HostDecimal, HostNotImplemented, HostVersion};

static int Described(IKF_RP_SemanticFunctions* s, RPObject object, const char* request, const char* expected) {
  RPChar units[128];
  RPChar* answer = NULL;
  int same;
  if (s->table->rpDescribe(s, object, Text(request, units, 128), &answer) != 1 || answer == NULL) return 0;
  same = Same(answer, expected);
  if (!same) {
    int i;
    fprintf(stderr, "%s: ", request);
    for (i = 0; answer[i] != 0 && i < 200; ++i) fputc((char)answer[i], stderr);
    fputc('\n', stderr);
  }
  rpStgFree(answer);
  return same;
}

/* The host's result set builds an object; the engine's view of it gives every value back. */
static void ResultSets(IKF_RP_SemanticFunctions* s, RPObject windowed, RPHwnd window) {
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  IKF_ResultSet host = {&hostTable};
  IKF_ResultSet* view = NULL;
  RPObject made = NULL, again = NULL;
  RPHwnd placed = 0;
  int32_t out = -1, count = 0, isNull = 7, version = 0;
  int16_t type = 0;
  double number = 42.0;
  RPValue value = NULL;
  RPDateTime moment, expected;
  RPDecimal decimal;
  const RPGuid resultSetId = RP_IID_RESULT_SET;
  const RPGuid otherId = {1u, 2u, 3u, {4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u}};
  void* queried = NULL;

  CHECK(t->CreateFromResultSet(s, 0, NULL, &host, &made, &out) == 1 && out == 0 && made != NULL);
  CHECK(hostReleased == 0);
  /* Names: prefixed, unnamed, not starting with a letter, "column", quoted; the dbname keeps the name as given. */
  CHECK(Described(s, made, "#1.name #2.name #3.name #4.name #11.name", "name\ncol2\nc_o_clock\ncolumn_c\nsay__hi_"));
  CHECK(Described(s, made, "#1.dbname #3.dbname #11.dbname #4.coltype", "t.Name\n9 o'clock\nsay \"hi\"\ndecimal(2)"));
  /* An unnamed column's dbname is its name as given: none ("?"). */
  CHECK(Described(s, made, "#2.dbname #1.dbname", "?\nt.Name"));
  CHECK(Described(s, made, "#11.coltype #10.coltype #9.coltype", "number\nblob\nulong"));

  CHECK(t->GetResultSet(s, made, 0, (void**)&view, &out) == 1 && out == 0 && view != NULL);
  if (view == NULL) return;
  CHECK(view->table->QueryInterface(view, &resultSetId, &queried) == RP_RS_OK && queried == view);
  CHECK(view->table->Release(view) == 1);
  CHECK(view->table->QueryInterface(view, &otherId, &queried) == RP_RS_E_NOINTERFACE && queried == NULL);
  CHECK(view->table->GetVersion(view, &version) == RP_RS_OK && version == 1);
  CHECK(view->table->Reserved12(view, 0) == RP_RS_E_NOTIMPL);
  CHECK(view->table->GetRowCount(view, &count) == RP_RS_OK && count == 2);
  CHECK(view->table->GetColumnCount(view, &count) == RP_RS_OK && count == HOST_COLUMNS);
  CHECK(view->table->GetColumnMetadata(view, 0, NULL, NULL, &type, NULL, NULL) == RP_RS_E_INVALIDARG);
  CHECK(view->table->GetColumnMetadata(view, 12, NULL, NULL, &type, NULL, NULL) == RP_RS_E_INVALIDARG);
  CHECK(view->table->GetColumnMetadata(view, 1, &value, NULL, &type, &count, NULL) == RP_RS_OK && type == RP_RS_CHAR &&
        count == 12 && Same(rpValueTextOf(value), "name"));
  rpValueRelease(value);
  /* Texts: a text with a tab and an ampersand, and a null. */
  CHECK(view->table->GetString(view, 1, 1, &value) == RP_RS_OK && Same(rpValueTextOf(value), "a\t&b"));
  rpValueRelease(value);
  value = (RPValue)&out;
  CHECK(view->table->GetString(view, 2, 1, &value) == RP_RS_OK && value == NULL);
  CHECK(view->table->GetString(view, 3, 1, &value) == RP_RS_E_INVALIDARG);
  CHECK(view->table->GetString(view, 1, 2, &value) == RP_RS_E_INVALIDARG);
  /* Numbers, with their nulls; another type is refused, the double left alone. */
  CHECK(view->table->GetNumber(view, 1, 2, &number, &isNull) == RP_RS_OK && number == 1e300 && isNull == 0);
  CHECK(view->table->GetNumber(view, 1, 3, &number, &isNull) == RP_RS_OK && number == -2147483647.0);
  CHECK(view->table->GetNumber(view, 1, 9, &number, &isNull) == RP_RS_OK && number == 4294967295.0);
  CHECK(view->table->GetNumber(view, 1, 8, &number, &isNull) == RP_RS_OK && number == 0.5);
  CHECK(view->table->GetNumber(view, 2, 2, &number, &isNull) == RP_RS_OK && number == 0.0 && isNull == 1);
  number = 42.0;
  CHECK(view->table->GetNumber(view, 1, 1, &number, &isNull) == RP_RS_E_INVALIDARG && number == 42.0 && isNull == 0);
  CHECK(view->table->GetNumber(view, 9, 2, &number, &isNull) == RP_RS_E_INVALIDARG);
  /* A boolean is kept as a number. */
  CHECK(view->table->GetNumber(view, 1, 11, &number, &isNull) == RP_RS_OK && number == 1.0);
  /* The decimal and the dates and times come back as they went in. */
  {
    IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
    RPChar units[32];
    int32_t flag = 0;
    RPDecimal sent;
    x->table->DecimalFromText(x, Text("123456789.99", units, 32), &sent, &flag);
    x->table->Release(x);
    CHECK(view->table->GetDecimal(view, 1, 4, &value) == RP_RS_OK && rpValueDecimalOf(value, &decimal) == 1 &&
          memcmp(&decimal, &sent, sizeof decimal) == 0);
    rpValueRelease(value);
  }
  CHECK(view->table->GetDecimal(view, 2, 4, &value) == RP_RS_OK && value == NULL);
  CHECK(view->table->GetDecimal(view, 1, 1, &value) == RP_RS_E_INVALIDARG);
  expected = HostMoment(7);
  CHECK(view->table->GetDateTime(view, 1, 7, &value) == RP_RS_OK && rpValueKind(value) == RP_VALUE_DATETIME &&
        rpValueDateTimeOf(value, &moment) == 1 && moment.year == expected.year && moment.day == 31 &&
        moment.hour == 13 && moment.microseconds == 120);
  rpValueRelease(value);
  CHECK(view->table->GetDate(view, 1, 5, &value) == RP_RS_OK && rpValueDateTimeOf(value, &moment) == 1 &&
        moment.year == -1 && moment.month == 11 && moment.day == 31);
  rpValueRelease(value);
  CHECK(view->table->GetTime(view, 1, 6, &value) == RP_RS_OK && rpValueDateTimeOf(value, &moment) == 1 &&
        moment.hour == 13 && moment.second == 7);
  rpValueRelease(value);
  CHECK(view->table->GetDate(view, 1, 7, &value) == RP_RS_E_INVALIDARG);
  CHECK(view->table->GetTime(view, 2, 6, &value) == RP_RS_OK && value == NULL);

  /* An object rebuilt from the view of its own rows keeps them; its old self is gone. */
  CHECK(t->CreateFromResultSet(s, 0, made, view, &again, &out) == 1 && out == 0 && again != NULL);
  CHECK(view->table->GetRowCount(view, &count) == RP_RS_E_FAIL);
  CHECK(view->table->Release(view) == 0);
  CHECK(t->RowCount(s, again, &out) == 1 && out == 2);
  view = NULL;
  CHECK(t->GetResultSet(s, again, 0, (void**)&view, &out) == 1 && view != NULL);
  if (view != NULL) {
    CHECK(view->table->GetString(view, 1, 1, &value) == RP_RS_OK && Same(rpValueTextOf(value), "a\t&b"));
    rpValueRelease(value);
    CHECK(view->table->Release(view) == 0);
  }
  rpFree(again);

  /* An old object on a window, handed without the window: the new object goes on that window. */
  made = NULL;
  CHECK(t->CreateFromResultSet(s, 0, windowed, &host, &made, &out) == 1 && out == 0 && made != NULL);
  CHECK(t->GetControlWindow(s, made, &placed) == 1 && placed == window);
  /* A window that does not exist: -5, nothing made. */
  again = (RPObject)&out;
  CHECK(t->CreateFromResultSet(s, 987654, NULL, &host, &again, &out) == 1 && out == -5 && again == NULL);
  rpFree(made);

  /* Values: counted, and a pointer the engine never made is left alone. */
  value = rpValueText(NULL);
  CHECK(value == NULL);
  value = rpValueDateTime(99, &expected);
  CHECK(value == NULL);
  CHECK(rpValueRelease((RPValue)&out) == 0 && rpValueKind((RPValue)&out) == 0);
  {
    RPChar units[8];
    value = rpValueText(Text("x", units, 8));
    CHECK(rpValueAddRef(value) == 2 && rpValueRelease(value) == 1 && rpValueRelease(value) == 0);
  }
}

static void RandomCalls(IKF_RP_SemanticFunctions* s, RPObject live, RPObject freed) {
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  int32_t (*const counts[])(IKF_RP_SemanticFunctions*, RPObject, int32_t*) = {
      t->AcceptText,        t->rpGroupCalc,  t->rpClearOriginalValues,
      t->rpShareDataOff,    t->DeletedCount, t->FilteredCount,
      t->GetHitColumn,      t->GetHitRow,    t->rpGetCurrentCol,
      t->rpGetCurrentColEx, t->GetRow,       t->ModifiedCount,
      t->ReselectRows,      t->RowCount,     t->Sort,
      t->rpResetTrans,      t->rpDBCancel};
  int32_t (*const withNumber[])(IKF_RP_SemanticFunctions*, RPObject, int32_t, int32_t*) = {
      t->rpResetColumnValues, t->DeleteRowDefault, t->GetColumnGobValue, t->GetSelectedRow,
      t->InsertRowDefault,    t->IsRowSelected,    t->ReselectRow,       t->SetCurrentColumnNumber,
      t->SetCurrentRowNumber, t->SetRowManagerArg, t->ExpandTreeLevel,   t->CollapseTreeLevel,
      t->PrintOrProxyEx};
  RPObject handles[3];
  int32_t out;
  int i;
  handles[0] = live;
  handles[1] = NULL;
  handles[2] = freed;
  srand(4711);
  for (i = 0; i < 2000; ++i) {
    RPObject handle = handles[rand() % 3];
    int32_t* target = rand() % 4 == 0 ? NULL : &out;
    if (rand() % 2 == 0) {
      counts[rand() % (sizeof counts / sizeof counts[0])](s, handle, target);
    } else {
      withNumber[rand() % (sizeof withNumber / sizeof withNumber[0])](s, handle, rand() % 7 - 3, target);
    }
  }
}

/* Seeded calls of external slots that take an object and a number, and of the band height and editor count with
 * null and live out values, on live, null and freed handles. */
static void ExternalRandomCalls(IKF_RP_ExternalFunctions* x, RPObject live, RPObject freed) {
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  int32_t (*const withNumber[])(IKF_RP_ExternalFunctions*, RPObject, int32_t) = {t->SetGraphSampleData, t->AddWebNodeId,
                                                                                 t->RemoveWebNodeId};
  static const char* const bands[] = {"header", "detail", "trailer.1", "header.", "summary", ""};
  RPObject handles[3];
  RPChar band[16];
  int32_t out;
  int16_t count;
  int i;
  handles[0] = live;
  handles[1] = NULL;
  handles[2] = freed;
  srand(1066);
  for (i = 0; i < 1000; ++i) {
    RPObject handle = handles[rand() % 3];
    const int32_t number = rand() % 9 - 3;
    switch (rand() % 6) {
      case 0:
        withNumber[rand() % 3](x, handle, number);
        break;
      case 1:
        t->BandHeightForRow(x, handle, Text(bands[rand() % 6], band, 16), number, rand() % 2 ? &out : NULL);
        break;
      case 2:
        t->CountEditChildWindows(x, handle, rand() % 2 ? &count : NULL);
        break;
      case 3:
        t->ExtendRowBuffer(x, handle, rand() % 4 - 1, number);
        break;
      case 4:
        t->SetHTMLGenRuntimeWord3(x, handle, number);
        break;
      default:
        t->SetRightToLeft(x, handle, number, 0);
        break;
    }
  }
  t->SetRightToLeft(x, live, 0, 0);
}

/* Seeded calls of every external slot that takes an object (but those that free it, rebuild it or send it
 * messages): live, null and freed handles, null and published-size buffers, numbers around the edges. */
static void EveryExternalSlotAtRandom(IKF_RP_ExternalFunctions* x, RPObject live, RPObject freed, RPHwnd window) {
  const IKF_RP_ExternalFunctionsTable* t = x->table;
  int32_t (*const lengths16[])(IKF_RP_ExternalFunctions*, RPObject, int16_t*) = {
      t->rpGetDBErrorLength,   t->rpGetDBvendorLength,       t->rpGetDBlogidLength,
      t->rpGetDBlogpassLength, t->rpGetDBserverLength,       t->rpGetDBdatabaseLength,
      t->rpGetDBuseridLength,  t->rpGetDBdatabasepassLength, t->rpGetDBparmLength};
  int32_t (*const items[])(IKF_RP_ExternalFunctions*, RPObject, int32_t, int32_t, int32_t, int32_t, int32_t*) = {
      t->GetItemLength, t->GetItemTextLength, t->GetItemTextLengthWithCompute, t->GetItemDisplayTextLength};
  int32_t (*const outs[])(IKF_RP_ExternalFunctions*, RPObject, int32_t*) = {
      t->rpGetCurrentTextLength, t->GetPresentationKind, t->GetChildKind,    t->HasTransactionRecord,
      t->GetSourceKindByte,      t->HasNoShareMaster,    t->CanUseQueryMode, t->IsQueryMode,
      t->IsEmptyLayout,          t->GetLastNodeId,       t->IsEditPending,   t->GetSourceKind,
      t->GetRedrawMarker};
  int32_t (*const plain[])(IKF_RP_ExternalFunctions*, RPObject) = {t->ScrollOp, t->DestroyGraphAnchors,
                                                                   t->HasGraphObject, t->ClearRedrawMarker};
  static const char* const names[] = {"id", "NAME", "amount", "nosuch", "", "header.1", "detail"};
  static const char* const texts[] = {"id > 1", "upper(name)", "sum(id) > 1", "id +", "", "'B & Co'", "1.5"};
  RPObject handles[3];
  RPChar name[32], text[64], buffer[RP_CALLIN_TEXT_UNITS];
  RPHwnd windows[64];
  const RPChar* list[64];
  int16_t out16 = 0, count = 0;
  int32_t out = 0, more = 0, length = 0;
  intptr_t word = 0;
  int i;
  handles[0] = live;
  handles[1] = NULL;
  handles[2] = freed;
  srand(1871);
  for (i = 0; i < 4000; ++i) {
    RPObject h = handles[rand() % 3];
    const int32_t n = rand() % 9 - 3, m = rand() % 7 - 2;
    int32_t* o = rand() % 4 == 0 ? NULL : &out;
    int16_t* o16 = rand() % 4 == 0 ? NULL : &out16;
    RPChar* b = rand() % 3 == 0 ? NULL : buffer;
    const int32_t capacity = rand() % 3 == 0 ? RP_CALLIN_TEXT_UNITS : rand() % 4;
    Text(names[rand() % 7], name, 32);
    Text(texts[rand() % 7], text, 64);
    switch (rand() % 40) {
      case 0: {
        RPScriptRoot* root = NULL;
        t->rpCreateObjectStorage(x, h, (uintptr_t)n, NULL, rand() % 2 ? &root : NULL);
        if (root != NULL) rpScriptRootFree(root);
        break;
      }
      case 1:
        lengths16[rand() % 9](x, h, o16);
        break;
      case 2:
        items[rand() % 4](x, h, n, m, rand() % 4 - 1, rand() % 2, o);
        break;
      case 3:
        outs[rand() % 13](x, h, o);
        break;
      case 4:
        plain[rand() % 4](x, h);
        break;
      case 5: {
        void* block = NULL;
        if (t->AllocMemory(x, h, rand() % 64, rand() % 2 ? &block : NULL) == 1 && block != NULL) {
          t->FreeMemory(x, h, block);
        }
        break;
      }
      case 6:
        t->GetColumnNumber(x, h, name, o16);
        t->rpGetColumnFormatLength(x, h, n, o16);
        t->rpGetColumnValidationLength(x, h, n, o16);
        t->rpGetColumnValueLength(x, h, n, m, o16);
        t->rpGetColumnType(x, h, n, o);
        break;
      case 7: {
        const RPChar* column = NULL;
        t->GetColumnName(x, h, (int16_t)n, rand() % 2 ? &column : NULL, 0);
        t->GetColumnCount(x, h, o16, o);
        break;
      }
      case 8:
        t->ParseExpression(x, h, rand() % 5 ? text : NULL, n + 3, o, b, capacity);
        break;
      case 9:
        t->rpInfoVerifyFilter(x, h, rand() % 5 ? text : NULL, o, b, capacity);
        break;
      case 10: {
        RPObject child = NULL;
        RPHwnd childWindow = 0;
        t->FindNestedReport(x, h, name, rand() % 2 ? &child : NULL, &childWindow);
        t->AcquireNestedChild(x, h, rand() % 5 ? name : NULL, n, &child, rand() % 2 ? &childWindow : NULL);
        break;
      }
      case 11: {
        const RPChar** arrays[4] = {NULL, NULL, NULL, NULL};
        int32_t counts[4] = {0, 0, 0, 0};
        int k;
        const int given = rand() % 2;
        t->GetCrosstabLists(x, h, given ? &arrays[0] : NULL, &counts[0], &arrays[1], given ? &counts[1] : NULL,
                            &arrays[2], &counts[2], &arrays[3], &counts[3], o);
        for (k = 0; k < 4; ++k) {
          if (arrays[k] != NULL) t->FreeMemory(x, h, (void*)arrays[k]);
        }
        break;
      }
      case 12:
        t->ConvertItemText(x, h, n, m, rand() % 5 ? text : NULL, o);
        t->AddQueryCriterion(x, h, n, m, rand() % 5 ? text : NULL, o);
        break;
      case 13:
        if (t->CountEditChildWindows(x, h, &count) == 1 && count <= 64) {
          t->ListEditChildWindows(x, h, windows);
          t->ListEditChildObjects(x, h, list);
        }
        break;
      case 14:
        t->GetHTMLGenRuntimeWord3(x, h, rand() % 2 ? &word : NULL);
        t->SetHTMLGenRuntimeWord21(x, h, n);
        t->SetWebGenOption(x, h, n);
        t->SetPresentationHostWord(x, h, n);
        break;
      case 15:
        t->GraphClickedObject(x, h, name, n, m, o, rand() % 2 ? &more : NULL, o);
        t->HasGraph(x, h, name, rand() % 2 ? &more : NULL, o);
        break;
      case 16:
        t->BandHeightForRow(x, h, name, n, o);
        t->GetRowHeightAutoSize(x, h, n, o);
        break;
      case 17:
        t->SetWebNodeText(x, h, rand() % 3 ? text : NULL);
        t->SetPresentationText(x, h, rand() % 3 ? text : NULL);
        t->SetPresentationWord(x, h, (int16_t)n);
        break;
      case 18:
        t->SetEditPending(x, h, n);
        break;
      case 19: {
        void* image = NULL;
        int32_t size = 0;
        if (t->SaveDataToImage(x, h, rand() % 4 ? &image : NULL, &size, o) == 1 && image != NULL) {
          t->FreeMemory(x, h, image);
        }
        t->LoadDataFromImage(x, h, NULL, size, o);
        break;
      }
      case 20: {
        RPHwnd editor = 0;
        t->GetEditWindow(x, h, rand() % 2 ? &editor : NULL);
        break;
      }
      case 21: {
        RPWindowCreateInfo info;
        memset(&info, 0, sizeof info);
        info.style = (uint32_t)rand();
        t->GetWindowCreateInfo(x, h, rand() % 2 ? &info : NULL);
        break;
      }
      case 22: {
        RPRichTextSettingsRecord record;
        t->GetRichTextSettings(x, h, rand() % 2 ? &record : NULL);
        break;
      }
      case 23: {
        uint32_t style = 0;
        /* The live control takes back the style word it has. */
        if (t->GetStyleWord(x, h, &style, 0) == 1) t->SetControlStyle(x, rand() % 2 ? window : 0, style);
        break;
      }
      case 24: {
        RPObject master = NULL;
        t->GetShareMaster(x, h, rand() % 2 ? &master : NULL);
        break;
      }
      case 25:
        t->SetWebServiceCallback(x, h, NULL);
        t->SetHostCallback(x, h, NULL);
        t->SetHostCallbackIfAttached(x, h, NULL);
        t->SetResourceCallback(x, h, NULL);
        break;
      case 26:
        /* Only a handle that names no live object is made a criteria form or loses its criteria. */
        t->CriteriaFormSetup(x, h, handles[1 + rand() % 2]);
        t->TakeCriteriaFormData(x, h, handles[1 + rand() % 2]);
        break;
      case 27:
        t->ListLibraryEntries(x, rand() % 3 ? name : NULL, rand() % 2 ? &length : NULL);
        t->FindLibraryEntriesEx(x, rand() % 3 ? name : NULL, b, capacity);
        break;
      case 28: {
        const intptr_t* arguments = NULL;
        t->GetEventArgs(x, rand() % 2 ? window : 0, h, rand() % 2 ? &arguments : NULL);
        break;
      }
      case 29:
        t->IsValidInstance(x, h, rand() % 2 ? window : 0, o);
        break;
      case 30: {
        RPDecimal decimal;
        t->DecimalFromText(x, rand() % 4 ? text : NULL, rand() % 4 ? &decimal : NULL, o);
        if (rand() % 2 == 0) t->DecimalToText(x, &decimal, buffer, o);
        break;
      }
      case 31:
        t->rpInfoFunctionsLength(x, (int16_t)n, o);
        t->rpInfoFunctionsText(x, (int16_t)n, b, capacity);
        break;
      case 32: {
        void* reference = NULL;
        int32_t row = 0;
        if (t->rpDragObjectCreate(x, window, n * 40, m * 10, &reference, &row) == 1) {
          t->rpDragObjectDestroy(x, window, reference);
        }
        break;
      }
      case 33:
        t->IsWebNodeListed(x, h, n, m, o);
        t->GenerateNestedHTML(x, h, name, NULL);
        {
          RPChar* syntax = NULL;
          t->BuildCriteriaFormSyntax(x, h, n, rand() % 2 ? text : NULL, rand() % 2 ? &syntax : NULL);
          if (syntax != NULL) rpStgFree(syntax);
        }
        t->SetControlFlag(x, h, n);
        break;
      case 34:
        t->AddWebNodeId(x, h, n);
        t->RemoveWebNodeId(x, h, m);
        break;
      case 35:
        t->SetGraphSampleData(x, h, n);
        t->SetHTMLGenRuntimeWord3(x, h, n);
        break;
      case 36:
        t->ExtendRowBuffer(x, h, rand() % 4 - 1, n);
        break;
      case 37:
        t->SetRightToLeft(x, h, n, 0);
        break;
      case 38:
        t->PaintIntoRect(x, handles[1 + rand() % 2], NULL, NULL);
        break;
      default:
        t->CountEditChildWindows(x, h, rand() % 2 ? &count : NULL);
        break;
    }
  }
  t->SetRightToLeft(x, live, 0, 0);
  t->SetEditPending(x, live, 0);
  t->SetPresentationText(x, live, NULL);
}

/* An object of the rich-text style, driven through the rich-text rows of both tables. */
static void RichText(IKF_RP_SemanticFunctions* s, IKF_RP_ExternalFunctions* x, RPObject tabular) {
  static const char definition[] =
      "release 11.5;\nrecordpane(units=2 processing=7 richtext.toolbar=yes)\n"
      "detail(text=\"{\\rtf1\\ansi Dear {\\field{\\*\\fldinst RPFIELD name}{\\fldrslt name}}\\par}\")\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(40) name=name dbname=\"t.name\"))\n"
      "column(name=name id=2 width=\"2000\" tabsequence=10)\n"
      "compute(band=detail name=page_no expression=\"'Page ' + page()\" width=\"1000\")\n";
  const IKF_RP_SemanticFunctionsTable* t = s->table;
  RPChar syntax[sizeof definition];
  RPChar error[RP_CALLIN_TEXT_UNITS];
  RPChar value[64];
  RPObject letter = NULL;
  RPHwnd window;
  RPRichTextSettingsRecord record;
  RPRichTextPrintInfo print;
  const RPChar* text = NULL;
  int32_t out = 7, length = 0;
  int i;

  CHECK(t->rpCompile(s, Text(definition, syntax, sizeof definition), error, &letter) == 1 && letter != NULL);
  if (letter == NULL) return;
  window = rpCreateWindow(NULL, NULL, 0, 0, 0, 400, 300, 0, 3, NULL, letter);
  CHECK(window != 0);
  CHECK(t->InsertRow(s, letter, 0, 0, &out) == 1 && out == 1);
  CHECK(t->rprte_update_inputfield(s, letter, 1, 2, Text("Zoe & Al", value, 64), 0, 0, &out) == 1 && out == 0);
  CHECK(t->rprte_format_column(s, letter, 2, 1, &length, &text) == 1 && text != NULL && Same(text, "Zoe & Al"));
  CHECK(length == 8);
  CHECK(t->rprte_expr_compute(s, letter, Text("page_no", value, 64), 1, 1, &text) == 1 && text != NULL);
  CHECK(text != NULL && Same(text, "Page $$PAGENO$$"));
  CHECK(t->rprte_check_gobcol_update(s, letter, Text("NAME", value, 64), &out) == 1 && out == 1);
  CHECK(t->rprte_set_units(s, letter, 1000) == 1);
  memset(&print, 0, sizeof print);
  CHECK(t->rprte_print_info(s, letter, &print) == 1 && print.pagesToCome == 0);
  CHECK(t->rprte_printingmore_off(s, letter) == 1);
  /* The settings record: the tool bar's word set, no pointers. */
  for (i = 0; i < 41; ++i) record.words[i] = 77;
  CHECK(x->table->GetRichTextSettings(x, letter, &record) == 1);
  CHECK(record.words[52 / 4] == 1 && record.words[112 / 4] == 1);
  CHECK(record.words[4 / 4] == 0 && record.words[76 / 4] == 0);
  CHECK(x->table->GetRichTextSettings(x, tabular, &record) == 0);
  /* The object has its window; a tabular object takes none of this class. */
  CHECK(x->table->AttachRichTextWindow(x, letter, 0) == 0);
  CHECK(x->table->AttachRichTextWindow(x, tabular, window) == 0);
  /* The host may switch rich-text editing off for any object with a presentation. */
  CHECK(x->table->DisableRichTextEditing(x, letter) == 1 && x->table->DisableRichTextEditing(x, tabular) == 1);
  rpFree(letter);
  rpwDestroyWindow(window);
}

int main(void) {
  static const char definition[] =
      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(40) name=Name dbname=\"t.name\")"
      " column=(type=decimal(2) name=Amount dbname=\"t.amount\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"40\" name=id tabsequence=32766)\n"
      "column(band=detail id=2 x=\"50\" y=\"0\" height=\"16\" width=\"100\" name=Name tabsequence=20)\n"
      "column(band=detail id=3 x=\"160\" y=\"0\" height=\"16\" width=\"60\" name=Amount)\n";
  RPChar syntax[sizeof definition];
  RPChar error[RP_CALLIN_TEXT_UNITS];
  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
  IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
  RPObject object = NULL, freed = NULL;
  RPHwnd window;

  SlotPlaces();
  CHECK(s != NULL);
  if (s == NULL) return 1;
  CHECK(s->table->Release(NULL) == 1);

  CHECK(s->table->rpCompile(s, Text(definition, syntax, sizeof definition), error, &object) == 1 && object != NULL);
  if (object == NULL) {
    int i;
    for (i = 0; error[i] != 0 && i < 200; ++i) fputc((char)error[i], stderr);
    fputc('\n', stderr);
  }
  CHECK(s->table->rpCompile(s, Text("release 10.5;\nrecordpane(", syntax, 64), error, &freed) == 1 && freed == NULL &&
        error[0] != 0);
  s->table->rpCompile(s, Text(definition, syntax, sizeof definition), error, &freed);
  CHECK(freed != NULL);
  rpFree(freed);

  ExternalSlotPlaces();
  CHECK(x != NULL);
  if (x == NULL) return 1;
  WithoutObject(s, NULL);
  WithoutObject(s, freed);
  ExternalWithoutObject(x, NULL);
  ExternalWithoutObject(x, freed);
  if (object != NULL) {
    window = rpCreateWindow(NULL, NULL, 0, 0, 0, 300, 200, 0, 1, NULL, object);
    CHECK(window != 0);
    WithObject(s, object);
    ExternalWithObject(x, s, object);
    WindowlessBringUp(x, s);
    PrintedPicture(x, object, window);
    PaintedIntoMemory(x, object, window, freed);
    ControlStyle(x, object, window);
    RichText(s, x, object);
    RandomCalls(s, object, freed);
    ExternalRandomCalls(x, object, freed);
    EveryExternalSlotAtRandom(x, object, freed, window);
    {
      /* A second object on its own window, which a rebuild replaces. */
      RPObject windowed = NULL;
      RPHwnd second;
      s->table->rpCompile(s, Text(definition, syntax, sizeof definition), error, &windowed);
      second = rpCreateWindow(NULL, NULL, 0, 0, 0, 300, 200, 0, 2, NULL, windowed);
      CHECK(windowed != NULL && second != 0);
      ResultSets(s, windowed, second);
    }
    rpFree(object);
    /* The host's window goes too, with the editor the control made in it. */
    rpwDestroyWindow(window);
    WithoutObject(s, object);
    ExternalWithoutObject(x, object);
  }
  CHECK(s->table->Release(s) == 1);
  {
    const IKF_RP_ExternalFunctionsTable* table = x->table;
    CHECK(table->Release(x) == 1);
    CHECK(table->Release(NULL) == 1);
  }
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
    return 1;
  }
  return 0;
}
