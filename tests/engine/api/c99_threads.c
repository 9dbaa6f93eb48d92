/* Two threads of a C99 host, each with a control of its own. The first control makes its thread the engine's: while
 * it lives, every call of the other thread answers its failure and changes nothing, also while the first thread
 * works; once the first thread has destroyed its windows, the other makes a control of its own and works with it.
 * Run under the sanitizers, a call of the other thread that reached the engine's tables shows as a fault. Value
 * objects are the exception: both threads make, read and release them at once. Exits 0 when every check holds. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "recordpane/control.h"
#include "recordpane/criteria.h"
#include "recordpane/database.h"
#include "recordpane/graph.h"
#include "recordpane/help.h"
#include "recordpane/info.h"
#include "recordpane/recordpane.h"
#include "recordpane/resultset.h"
#include "recordpane/script.h"
#include "recordpane/window.h"

static int failures = 0;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

#define CHECK(condition)                                              \
  do {                                                                \
    if (!(condition)) {                                               \
      pthread_mutex_lock(&lock);                                      \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                     \
      pthread_mutex_unlock(&lock);                                    \
    }                                                                 \
  } while (0)

static const RPChar* Text(const char* ascii, RPChar* units, size_t capacity) {
  size_t i = 0;
  for (; ascii[i] != 0 && i + 1 < capacity; ++i) {
    units[i] = (RPChar)(unsigned char)ascii[i];
  }
  units[i] = 0;
  return units;
}

static int32_t Viewer(RPHwnd owner, const RPChar* file, int32_t kind, int32_t context, const RPChar* keyword) {
  (void)owner, (void)file, (void)kind, (void)context, (void)keyword;
  return 1;
}

static RPLResult HostProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rpwDefWindowProc(window, message, wParam, lParam);
}

static const char kDefinition[] =
    "release 11.5;\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"t.id\"))\n"
    "column(band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"16\" name=id)\ndata(1, 2, 3)\n";

typedef struct Control {
  RPObject object;
  RPHwnd parent;
  RPHwnd control;
} Control;

/* A compiled object shown in a control under a parent window of the class `className`: all of them, or none. */
static int MakeControl(Control* made, const char* className) {
  RPChar units[512];
  RPChar error[256];
  memset(made, 0, sizeof *made);
  rpwRegisterClass(Text(className, units, 64), &HostProc);
  made->parent = rpwCreateWindow(0, units, NULL, RP_WS_POPUP, 0, 0, 320, 240, 0, 0, 0);
  made->object = made->parent != 0 ? rpCompile(Text(kDefinition, units, 512), error, 256, NULL) : NULL;
  made->control = made->object != NULL ? rpCreateWindow(NULL, NULL, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 300, 200,
                                                        made->parent, 7, NULL, made->object)
                                       : 0;
  if (made->control == 0) {
    if (made->object != NULL) rpFree(made->object);
    if (made->parent != 0) rpwDestroyWindow(made->parent);
    memset(made, 0, sizeof *made);
    return 0;
  }
  return 1;
}

static void DestroyControl(Control* made) {
  CHECK(rpFree(made->object) == 1);
  CHECK(rpwDestroyWindow(made->parent) == 1);
  memset(made, 0, sizeof *made);
}

static Control first;
static RPChar* firstText = NULL; /* a text the engine handed to the first thread */

/* What else the first thread holds while the other thread calls: a graph, a memory context, a script context with
 * an array of 3, a scan of the object and a picture of the control. */
typedef struct Held {
  BGRGraphHandle graph;
  RPHdc memory;
  RPScriptContext* script;
  RPScriptValue array;
  RPInfoScan scan;
  RPMetaFilePict* picture;
} Held;
static Held held;

static void Hold(void) {
  RPInfoRegion region;
  held.graph = BGR_CreateGraph(NULL, NULL, 0, 100, 100);
  CHECK(held.graph != NULL && BGR_GetLastGraph() == held.graph);
  held.memory = rpwCreateMemoryDC(16, 16);
  CHECK(held.memory != NULL);
  held.script = rpScriptContextCreate();
  CHECK(held.script != NULL && rpScriptArrayCreate(held.script, 3, &held.array) == 0);
  rpInfoBegin(first.object, &held.scan);
  CHECK(rpInfoRegionFirst(&held.scan, &region) == 1);
  held.picture = rpMetaFile(first.control, 0, 40, 30);
  CHECK(held.picture != NULL);
}

/* Each of them still works for the first thread, and then goes. */
static void CheckHeldAndFree(void) {
  RPInfoRegion region;
  CHECK(BGR_GetGraphType(held.graph) >= 0 && BGR_GetLastGraph() == held.graph);
  CHECK(BGR_DestroyGraph(held.graph) == 0);
  CHECK(rpwDeleteMemoryDC(held.memory) == 1);
  CHECK(rpScriptArrayLength(held.script, &held.array) == 3);
  rpScriptValueFree(held.script, &held.array);
  rpScriptContextFree(held.script);
  CHECK(rpInfoRegionFirst(&held.scan, &region) == 1);
  rpInfoEnd(&held.scan);
  rpFreeMetaFilePict(held.picture);
  memset(&held, 0, sizeof held);
}

/* A text value and a date value made, read, shared and released, on whichever thread calls. */
static void MakeValues(const char* text) {
  RPChar units[64];
  RPDateTime moment;
  RPDateTime read;
  RPValue value = rpValueText(Text(text, units, 64));
  const RPChar* held = rpValueTextOf(value);
  CHECK(value != NULL && rpValueKind(value) == RP_VALUE_TEXT && held != NULL && held[0] == units[0]);
  CHECK(rpValueAddRef(value) == 2 && rpValueRelease(value) == 1 && rpValueRelease(value) == 0);
  memset(&moment, 0, sizeof moment);
  moment.year = 124; /* 29 February 2024 */
  moment.month = 1;
  moment.day = 29;
  value = rpValueDateTime(RP_VALUE_DATE, &moment);
  CHECK(value != NULL && rpValueDateTimeOf(value, &read) == 1 && read.year == 124 && read.day == 29);
  CHECK(rpValueRelease(value) == 0);
}

/* The engine's work on the first thread: sorts, counts and describes, while the other thread calls. */
static void Work(void) {
  RPChar units[64];
  int i;
  for (i = 0; i < 200; ++i) {
    MakeValues("first");
    RPChar* answer = rpDescribe(first.control, Text("recordpane.units", units, 64));
    CHECK(answer != NULL);
    rpStgFree(answer);
    CHECK(rpGetRowCount(first.object, RP_BUFFER_PRIMARY) == 3);
  }
}

/* The other thread while the first thread's control lives: nothing it calls reaches the engine. */
static void* Refused(void* unused) {
  RPChar units[512];
  RPChar error[256];
  RPCriteriaPageRecord criteria;
  int i;
  (void)unused;
  memset(&criteria, 0, sizeof criteria);
  criteria.control = first.control;
  for (i = 0; i < 200; ++i) {
    CHECK(rpCompile(Text(kDefinition, units, 512), error, 256, NULL) == NULL);
    CHECK(rpwRegisterClass(Text("c99.threads.other", units, 64), &HostProc) == 0);
    CHECK(rpwCreateWindow(0, Text("c99.threads.first", units, 64), NULL, RP_WS_POPUP, 0, 0, 10, 10, 0, 0, 0) == 0);
    CHECK(rpCreateWindow(NULL, NULL, RP_WS_CHILD, 0, 0, 10, 10, first.parent, 8, NULL, first.object) == 0);
    CHECK(rpwIsWindow(first.control) == 0);
    CHECK(rpDescribe(first.control, Text("recordpane.units", units, 64)) == NULL);
    CHECK(rpGetRowCount(first.object, RP_BUFFER_PRIMARY) < 0);
    CHECK(BGR_CreateGraph(NULL, NULL, 0, 100, 100) == NULL);
    CHECK(rpwGetParent(first.control) == 0);
    CHECK(rpGetProgram(first.control) == NULL);
    CHECK(RP_User_Prompts_Are_NOT_Allowed(first.object) == 0);
    CHECK(rpSetRC(first.control, 1, NULL) == -5 && rpSetRC(0, 1, first.object) == -5);
    CHECK(rpGetNotifyArgs(first.control, NULL) == NULL);
    CHECK(rpSetEventFlags(first.control, 0, 0, NULL) == -5);
    CHECK(DS_SetNotifyFunc(first.object, NULL) == -5);
    CHECK(rpInvokeCriteriaUpdate(&criteria) == -5 && criteria.flags == 0);
    /* Settings of the whole engine stay as the first thread made them. */
    CHECK(rpSetDataStoreHWndBehavior(0) == -1);
    CHECK(rpSetHelpViewer(&Viewer) == NULL);
    CHECK(BGR_Init(NULL) == 0 && BGR_ResetDirectXInstaller(0) == -1);
    /* The engine's graphs, contexts and scans are not the other thread's to see, end or free. */
    CHECK(BGR_GetLastGraph() == NULL);
    CHECK(BGR_GetClickedObjectTypeName(11) == NULL);
    CHECK(BGR_DestroyGraph(held.graph) == -1);
    CHECK(rpwCreateMemoryDC(16, 16) == NULL);
    CHECK(rpwDeleteMemoryDC(held.memory) == 0);
    CHECK(rpScriptArrayLength(held.script, &held.array) == -5);
    rpScriptContextFree(held.script);
    rpInfoEnd(&held.scan);
    rpFreeMetaFilePict(held.picture);
    /* What would free or destroy the first thread's things leaves them as they are. */
    CHECK(rpwDestroyWindow(first.control) == 0);
    CHECK(rpFree(first.object) == 0);
    rpStgFree(firstText);
    /* Value objects belong to no thread. */
    MakeValues("other");
  }
  return NULL;
}

/* Another thread once the first thread's windows are gone: it owns the engine now, for a control of its own. */
static void* Owner(void* unused) {
  Control own;
  RPChar units[64];
  RPChar* answer;
  (void)unused;
  CHECK(MakeControl(&own, "c99.threads.second"));
  if (own.control != 0) {
    answer = rpDescribe(own.control, Text("recordpane.units", units, 64));
    CHECK(answer != NULL);
    rpStgFree(answer);
    DestroyControl(&own);
  }
  return NULL;
}

int main(void) {
  pthread_t other;
  RPChar units[64];
  CHECK(MakeControl(&first, "c99.threads.first"));
  if (first.control == 0) return 1;
  firstText = rpDescribe(first.control, Text("recordpane.units", units, 64));
  CHECK(firstText != NULL);
  Hold();

  CHECK(pthread_create(&other, NULL, &Refused, NULL) == 0);
  Work();
  pthread_join(other, NULL);
  /* All still stands, the text the other thread tried to free among it. */
  CHECK(rpwIsWindow(first.control) == 1 && rpGetRowCount(first.object, RP_BUFFER_PRIMARY) == 3);
  CHECK(rpSetDataStoreHWndBehavior(1) == 1);
  CHECK(rpSetHelpViewer(NULL) == NULL);
  rpStgFree(firstText);
  CheckHeldAndFree();
  DestroyControl(&first);

  CHECK(pthread_create(&other, NULL, &Owner, NULL) == 0);
  pthread_join(other, NULL);
  /* And back: with no window alive, this thread may make one again. */
  CHECK(MakeControl(&first, "c99.threads.first"));
  if (first.control != 0) DestroyControl(&first);

  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  return 0;
}
