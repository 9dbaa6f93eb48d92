/* A C99 host of the call-in tables: drives a Recordpane through the semantic functions alone, on the public headers.
 * Exits 0 when every check holds. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recordpane/callin.h"
#include "recordpane/recordpane.h"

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
      SLOT(rprte_update_inputfield, 176),
      SLOT(CallWindowProcedure, 177),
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
}

static void WithObject(IKF_RP_SemanticFunctions* s, RPObject object) {
  const IKF_RP_SemanticFunctionsTable* t = s->table;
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
  CHECK(t->GetObjectTabOrder(s, object, value, NULL, &out) == 0);
}

/* Seeded calls of the slots that take an object, a number and an out value, with live, null and freed handles and
 * null outs: none may crash or read freed memory. */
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

int main(void) {
  static const char definition[] =
      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(40) name=Name dbname=\"t.name\")"
      " column=(type=decimal(2) name=Amount dbname=\"t.amount\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"40\" name=id)\n"
      "column(band=detail id=2 x=\"50\" y=\"0\" height=\"16\" width=\"100\" name=Name)\n"
      "column(band=detail id=3 x=\"160\" y=\"0\" height=\"16\" width=\"60\" name=Amount)\n";
  RPChar syntax[sizeof definition];
  RPChar error[RP_CALLIN_TEXT_UNITS];
  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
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

  WithoutObject(s, NULL);
  WithoutObject(s, freed);
  if (object != NULL) {
    window = rpCreateWindow(NULL, NULL, 0, 0, 0, 300, 200, 0, 1, NULL, object);
    CHECK(window != 0);
    WithObject(s, object);
    RandomCalls(s, object, freed);
    rpFree(object);
    WithoutObject(s, object);
  }
  CHECK(s->table->Release(s) == 1);
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
    return 1;
  }
  return 0;
}
