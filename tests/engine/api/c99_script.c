/* A C99 host of the script face: dot paths, frames, values and the "error" handler, through the public headers
 * only. Exits 0 when every check holds; run under the sanitizers it also shows that every reference and value the
 * engine hands out is let go of. */
#define _POSIX_C_SOURCE 200112L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include "recordpane/recordpane.h"
#include "recordpane/resultset.h"
#include "recordpane/rows.h"
#include "recordpane/script.h"
#include "recordpane/window.h"
#include "support/c_host_checks.h"

static int SameText(const RPChar* units, const char* ascii) {
  size_t i = 0;
  for (; ascii[i] != 0; ++i) {
    if (units == NULL || units[i] != (RPChar)(unsigned char)ascii[i]) return 0;
  }
  return units[i] == 0;
}

/* A frame for one step of rpGetProperty: the reference, the word (a text value the caller frees from
 * arguments[1]) and the last-step flag. */
static RPScriptFrame* StepFrame(RPScriptContext* context, RPScriptValue reference, const RPChar* word, int last,
                                RPScriptValue arguments[3]) {
  arguments[0] = reference;
  rpScriptText(context, word, &arguments[1]);
  arguments[2].kind = RP_SCRIPT_INTEGER;
  arguments[2].flags = 0;
  arguments[2].value.whole = last;
  return rpScriptFrameCreate(context, arguments, 3);
}

static RPLResult HostProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rpwDefWindowProc(window, message, wParam, lParam);
}

static int handled = 0;
static int32_t answerAction = 0;
static uint16_t lastNumber = 0;

static int OnError(void* user, uint16_t number, const RPChar* text, const RPChar* text1, const RPChar* text2,
                   const RPChar* text3, uint16_t line, int32_t* action, RPScriptValue* returnValue) {
  (void)user;
  (void)text1;
  (void)text2;
  (void)text3;
  (void)line;
  ++handled;
  lastNumber = number;
  CHECK(text != NULL);
  CHECK(*action == 0 && returnValue->kind == RP_SCRIPT_ANY && returnValue->flags == 0x0501);
  *action = answerAction;
  if (answerAction == RP_SCRIPT_ERROR_GO_ON_WITH_VALUE) {
    returnValue->kind = RP_SCRIPT_LONG;
    returnValue->flags = 0;
    returnValue->value.whole = 42;
  }
  return 1;
}

/* The sanitizers' allocator ends the process when memory runs out, where the system's makes it a failure that the
 * engine answers: a sanitized build leaves the memory check out. */
#if defined(__SANITIZE_ADDRESS__)
#define RUNS_OUT_OF_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNS_OUT_OF_MEMORY 0
#endif
#endif
#ifndef RUNS_OUT_OF_MEMORY
#define RUNS_OUT_OF_MEMORY 1
#endif

#if RUNS_OUT_OF_MEMORY
/* The bytes of address space the process holds now; 0 when the system does not say. */
static unsigned long AddressSpaceInUse(void) {
  unsigned long pages = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm == NULL) return 0;
  if (fscanf(statm, "%lu", &pages) != 1) pages = 0;
  fclose(statm);
  return pages * (unsigned long)sysconf(_SC_PAGESIZE);
}

/* A door that runs out of memory answers its failure, and the host goes on: the address space is capped a little
 * above what the process holds, so that a copy of a 128 MiB text cannot be made. */
static void RunOutOfMemory(RPScriptContext* context, uintptr_t host) {
  const size_t count = (size_t)64 << 20;
  RPChar* large = malloc((count + 1) * sizeof(RPChar));
  RPChar units[64];
  RPScriptValue value;
  RPScriptValue argument;
  struct rlimit saved;
  struct rlimit capped;
  const unsigned long inUse = AddressSpaceInUse();
  size_t i;
  if (large == NULL || inUse == 0 || getrlimit(RLIMIT_AS, &saved) != 0) {
    free(large);
    return;
  }
  for (i = 0; i < count; ++i) large[i] = 'x';
  large[count] = 0;
  argument.kind = RP_SCRIPT_TEXT;
  argument.flags = 0;
  argument.value.text = large;
  capped = saved;
  capped.rlim_cur = (rlim_t)inUse + ((rlim_t)32 << 20);
  CHECK(setrlimit(RLIMIT_AS, &capped) == 0);
  rpScriptText(context, large, &value);
  CHECK((value.flags & RP_SCRIPT_FLAG_NULL) != 0);
  CHECK(rpScriptFrameCreate(context, &argument, 1) == NULL);
  CHECK(rpScriptHostObjectSetText(context, host, 16, large) == -5);
  CHECK(rpScriptValueText(context, &argument, units, 64) == -5);
  CHECK(rpValueText(large) == NULL);
  CHECK(setrlimit(RLIMIT_AS, &saved) == 0);
  free(large);
  /* The context goes on as before. */
  rpScriptText(context, Text("after", units, 64), &value);
  CHECK(value.kind == RP_SCRIPT_TEXT && SameText(value.value.text, "after"));
  rpScriptValueFree(context, &value);
  CHECK(rpScriptHostObjectSetText(context, host, 16, Text("&Total", units, 64)) == 0);
}
#endif

int main(void) {
  static const char definition[] =
      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=label dbname=\"t.label\"))\n"
      "text(name=caption band=detail x=\"0\" y=\"0\" width=\"50\" height=\"16\" text=\"Hello\")\n";
  RPChar syntax[sizeof definition];
  RPChar units[64];
  RPChar error[128];
  RPChar shown[64];
  RPScriptContext* context = rpScriptContextCreate();
  uintptr_t host = rpScriptHostObjectCreate(context);
  RPObject object = rpCompile(Text(definition, syntax, sizeof definition), error, 128, context);
  RPHwnd parent, control;
  RPScriptRoot* root;
  RPScriptValue value, element, rows, frameArguments[3];
  RPScriptFrame* frame;

  CHECK(context != NULL && host != 0 && object != NULL);
  CHECK(rpwRegisterClass(Text("c99.script.host", units, 64), &HostProc) == 1);
  parent = rpwCreateWindow(0, units, NULL, RP_WS_POPUP, 0, 0, 320, 240, 0, 0, 0);
  control = rpCreateWindow(NULL, NULL, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 300, 200, parent, 7, NULL, object);
  CHECK(control != 0);
  CHECK(rpCreateObjectStorage(parent, host, context) == NULL); /* no object behind the host window */
  root = rpCreateObjectStorage(control, host, context);
  CHECK(root != NULL);

  /* Writing row 2 of a column appends two rows; an array of rows fills the data. */
  rpScriptText(context, Text("second", units, 64), &value);
  CHECK(rpScriptSetPath(context, root, Text("label[2]", units, 64), &value, error, 128) == 0);
  rpScriptValueFree(context, &value);
  CHECK(rpScriptGetPath(context, root, Text("label.primary[2]", units, 64), &value, error, 128) == 0);
  CHECK(value.kind == RP_SCRIPT_TEXT && SameText(value.value.text, "second"));
  CHECK(value.flags == RP_SCRIPT_FLAG_HELD);
  rpScriptValueFree(context, &value);

  CHECK(rpScriptArrayCreate(context, 2, &rows) == 0);
  CHECK(rpScriptArrayCreate(context, 2, &element) == 0);
  value.kind = RP_SCRIPT_LONG;
  value.flags = 0;
  value.value.whole = 7;
  CHECK(rpScriptArraySet(context, &element, 1, &value) == 0);
  CHECK(rpScriptArraySet(context, &element, 3, &value) == -5);
  /* A real is a 4-byte float in place, both ways. */
  value.kind = RP_SCRIPT_REAL;
  value.value.real = 2.5f;
  CHECK(rpScriptValueText(context, &value, shown, 64) == 3 && SameText(shown, "2.5"));
  CHECK(rpScriptArraySet(context, &element, 2, &value) == 0);
  memset(&value, 0, sizeof value);
  CHECK(rpScriptArrayGet(context, &element, 2, &value) == 0);
  CHECK(value.kind == RP_SCRIPT_REAL && value.value.real == 2.5f);
  value.kind = RP_SCRIPT_LONG;
  value.value.whole = 7;
  rpScriptText(context, Text("seven", units, 64), &value);
  CHECK(rpScriptArraySet(context, &element, 2, &value) == 0);
  rpScriptValueFree(context, &value);
  CHECK(rpScriptArraySet(context, &rows, 1, &element) == 0);
  CHECK(rpScriptArraySet(context, &rows, 2, &element) == 0);
  rpScriptValueFree(context, &element);
  CHECK(rpScriptSetPath(context, root, Text("data", units, 64), &rows, error, 128) == 0);
  rpScriptValueFree(context, &rows);
  CHECK(rpScriptGetPath(context, root, Text("data.primary", units, 64), &value, error, 128) == 0);
  CHECK(value.flags == (RP_SCRIPT_FLAG_ARRAY | RP_SCRIPT_FLAG_HELD) && rpScriptArrayLength(context, &value) == 2);
  CHECK(rpScriptArrayGet(context, &value, 2, &element) == 0);
  CHECK(rpScriptArrayLength(context, &element) == 2);
  rpScriptValueFree(context, &value);
  CHECK(rpScriptArrayGet(context, &element, 1, &value) == 0);
  CHECK(value.kind == RP_SCRIPT_LONG && value.value.whole == 7 && value.flags == 0);
  CHECK(rpScriptValueText(context, &value, shown, 64) == 1 && SameText(shown, "7"));
  rpScriptValueFree(context, &element);

  /* An array stored in another is a copy, and one read out of it a new value: a change to either leaves the
   * outer array as it was. */
  CHECK(rpScriptArrayCreate(context, 1, &rows) == 0);
  CHECK(rpScriptArrayCreate(context, 1, &element) == 0);
  value.kind = RP_SCRIPT_LONG;
  value.flags = 0;
  value.value.whole = 1;
  CHECK(rpScriptArraySet(context, &element, 1, &value) == 0);
  CHECK(rpScriptArraySet(context, &rows, 1, &element) == 0);
  value.value.whole = 2;
  CHECK(rpScriptArraySet(context, &element, 1, &value) == 0);
  rpScriptValueFree(context, &element);
  CHECK(rpScriptArrayGet(context, &rows, 1, &element) == 0);
  CHECK(rpScriptArrayGet(context, &element, 1, &value) == 0 && value.value.whole == 1);
  value.value.whole = 3;
  CHECK(rpScriptArraySet(context, &element, 1, &value) == 0);
  rpScriptValueFree(context, &element);
  CHECK(rpScriptArrayGet(context, &rows, 1, &element) == 0);
  CHECK(rpScriptArrayGet(context, &element, 1, &value) == 0 && value.value.whole == 1);
  rpScriptValueFree(context, &element);
  rpScriptValueFree(context, &rows);
  /* A count beyond what memory holds is refused; the host goes on. */
  CHECK(rpScriptArrayCreate(context, INT32_MAX, &rows) == -5);
  CHECK(rpScriptStructureCreate(context, INT32_MAX, &rows) == -5);

  /* Rows a write makes in the other buffers are new, and modified where an item was written: the whole Filter
   * buffer, and row 2 of a range of the Deleted buffer whose row 1 the write had to make. */
  rpScriptValueFree(context, &value);
  CHECK(rpScriptArrayCreate(context, 2, &element) == 0);
  value.kind = RP_SCRIPT_LONG;
  value.flags = 0;
  value.value.whole = 8;
  CHECK(rpScriptArraySet(context, &element, 1, &value) == 0);
  CHECK(rpScriptArrayCreate(context, 1, &rows) == 0);
  CHECK(rpScriptArraySet(context, &rows, 1, &element) == 0);
  rpScriptValueFree(context, &element);
  CHECK(rpScriptSetPath(context, root, Text("data.filter", units, 64), &rows, error, 128) == 0);
  CHECK(rpScriptSetPath(context, root, Text("data.delete[2]", units, 64), &rows, error, 128) == 0);
  rpScriptValueFree(context, &rows);
  CHECK(rpGetItemStatus(control, 1, 0, 2) == 3);
  CHECK(rpGetItemStatus(control, 1, 0, 1) == 2 && rpGetItemStatus(control, 2, 0, 1) == 3);
  CHECK(rpGetItemStatus(control, 1, 0, 0) == 3);

  /* An attribute, and a path that ends at an object: a reference, shown as its path. */
  CHECK(rpScriptGetPath(context, root, Text("caption.text", units, 64), &value, error, 128) == 0);
  CHECK(value.kind == RP_SCRIPT_TEXT && SameText(value.value.text, "Hello"));
  rpScriptValueFree(context, &value);
  CHECK(rpScriptGetPath(context, root, Text("caption", units, 64), &value, error, 128) == 0);
  CHECK(value.kind == RP_SCRIPT_REFERENCE);
  CHECK(rpScriptValueText(context, &value, shown, 64) == 7 && SameText(shown, "caption"));

  /* The script functions themselves, on a frame: a step from that reference releases it. */
  frame = StepFrame(context, value, Text("text", units, 64), 1, frameArguments);
  CHECK(rpGetProperty(frame, 3) == 1);
  CHECK(rpScriptFrameError(frame, error, 128) == 0);
  CHECK(rpScriptFrameResult(frame, &element) == 0 && SameText(element.value.text, "Hello"));
  rpScriptValueFree(context, &element);
  rpScriptFrameFree(frame);
  rpScriptValueFree(context, &frameArguments[1]);
  rpScriptValueFree(context, &value);

  /* The root itself as a value: a host's own script machine walks from it, one step a call. */
  CHECK(rpScriptRootValue(context, root, &value) == 0 && value.kind == RP_SCRIPT_REFERENCE);
  frame = StepFrame(context, value, Text("caption", units, 64), 0, frameArguments);
  CHECK(rpGetProperty(frame, 3) == 1 && rpScriptFrameError(frame, error, 128) == 0);
  CHECK(rpScriptFrameResult(frame, &element) == 0 && element.kind == RP_SCRIPT_REFERENCE);
  CHECK(rpScriptValueText(context, &element, shown, 64) == 7 && SameText(shown, "caption"));
  rpScriptFrameFree(frame);
  rpScriptValueFree(context, &frameArguments[1]);
  rpScriptValueFree(context, &value);
  /* The reference reached is let go through the frame, as a script ends its use; a null one is no error. */
  frame = rpScriptFrameCreate(context, &element, 1);
  CHECK(rpDestroyObjectStorage(frame, 1) == 1);
  rpScriptFrameFree(frame);
  rpScriptValueFree(context, &element);
  frame = rpScriptFrameCreate(context, &element, 1);
  CHECK(rpDestroyObjectStorage(frame, 1) == 1);
  rpScriptFrameFree(frame);
  CHECK(rpScriptRootValue(context, NULL, &value) == -5 && rpScriptRootValue(NULL, root, &value) == -5);

  /* A method call: no object of ours has methods. */
  CHECK(rpScriptCallPath(context, root, Text("caption.refresh", units, 64), NULL, 0, &value, error, 128) == 0x503B);
  CHECK(SameText(error, "refresh"));

  /* Without a handler an error ends the path; with one the path goes on with null or the handler's value. */
  CHECK(rpScriptGetPath(context, root, Text("nosuch.text", units, 64), &value, error, 128) == 0x5038);
  CHECK(SameText(error, "nosuch") && (value.flags & RP_SCRIPT_FLAG_NULL) != 0);
  CHECK(rpScriptGetPath(context, root, Text("a[x]", units, 64), &value, error, 128) == -2);
  CHECK(rpScriptHostObjectSetErrorHandler(context, host, &OnError, NULL) == 0);
  answerAction = RP_SCRIPT_ERROR_GO_ON;
  CHECK(rpScriptGetPath(context, root, Text("data[1,2,3]", units, 64), &value, error, 128) == 0);
  CHECK(handled == 1 && lastNumber == 0x503A && (value.flags & RP_SCRIPT_FLAG_NULL) != 0);
  answerAction = RP_SCRIPT_ERROR_GO_ON_WITH_VALUE;
  CHECK(rpScriptGetPath(context, root, Text("nosuch", units, 64), &value, error, 128) == 0);
  CHECK(value.kind == RP_SCRIPT_LONG && value.value.whole == 42);
  rpScriptText(context, Text("x", units, 64), &value);
  CHECK(rpScriptSetPath(context, root, Text("id[1]", units, 64), &value, error, 128) == 0x5039);
  CHECK(handled == 3 && lastNumber == 0x5039);
  rpScriptValueFree(context, &value);

  /* Once the control is gone the root reaches nothing, and no control is left to offer the error to. */
  CHECK(rpwDestroyWindow(control) == 1);
  CHECK(rpScriptGetPath(context, root, Text("data", units, 64), &value, error, 128) == 0x503B);
  CHECK(handled == 3 && SameText(error, "data"));
  CHECK(rpScriptHostObjectSetErrorHandler(context, host, NULL, NULL) == 0);
  CHECK(rpScriptHostObjectSetErrorHandler(context, 12345, NULL, NULL) == -5);

#if RUNS_OUT_OF_MEMORY
  RunOutOfMemory(context, host);
#endif

  rpScriptRootFree(root);
  rpFree(object);
  rpwDestroyWindow(parent);
  rpScriptContextFree(context);
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
  }
  return failures == 0 ? 0 : 1;
}
