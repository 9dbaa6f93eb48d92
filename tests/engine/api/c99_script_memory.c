/* A C99 host of the script face whose allocations run out at every point in turn, in the sanitizer build too: a
 * door that makes a value answers its failure code wherever memory runs out, and leaves nothing behind. Exits 0
 * when every check holds. */
#include <stdint.h>
#include <stdio.h>

#include "recordpane/recordpane.h"
#include "recordpane/script.h"
#include "recordpane/window.h"
#include "support/allocation_failures.h"
#include "support/c_host_checks.h"

static RPLResult HostProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rpwDefWindowProc(window, message, wParam, lParam);
}

/* The root as a value, with memory running out after `granted` allocations: the door answers -5 and holds no more
 * blocks than before, or succeeds. Answers whether it succeeded. */
static int RootValueWith(long granted, RPScriptContext* context, const RPScriptRoot* root) {
  RPScriptValue value;
  const long before = LiveAllocations();
  int answer;
  FailAllocationsAfter(granted);
  answer = rpScriptRootValue(context, root, &value);
  FailAllocationsAfter(-1);
  if (answer == 0) {
    CHECK(value.kind == RP_SCRIPT_REFERENCE);
    rpScriptValueFree(context, &value);
  } else {
    CHECK(answer == -5);
  }
  if (LiveAllocations() != before) {
    fprintf(stderr, "after %ld allocations: %ld blocks left behind\n", granted, LiveAllocations() - before);
    ++failures;
  }
  return answer == 0;
}

int main(void) {
  static const char definition[] =
      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n"
      "text(name=caption band=detail x=\"0\" y=\"0\" width=\"50\" height=\"16\" text=\"Hello\")\n";
  RPChar syntax[sizeof definition];
  RPChar units[64];
  RPChar error[128];
  RPScriptContext* context = rpScriptContextCreate();
  uintptr_t host = rpScriptHostObjectCreate(context);
  RPObject object = rpCompile(Text(definition, syntax, sizeof definition), error, 128, context);
  RPHwnd parent, control;
  RPScriptRoot* root;
  RPScriptValue argument;
  long granted;

  CHECK(context != NULL && host != 0 && object != NULL);
  CHECK(rpwRegisterClass(Text("c99.script.memory", units, 64), &HostProc) == 1);
  parent = rpwCreateWindow(0, units, NULL, RP_WS_POPUP, 0, 0, 320, 240, 0, 0, 0);
  control = rpCreateWindow(NULL, NULL, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 300, 200, parent, 7, NULL, object);
  root = rpCreateObjectStorage(control, host, context);
  CHECK(control != 0 && root != NULL);

  /* Once with memory enough, so that what the first use makes for good is made; then memory runs out at each of
   * its allocations in turn. */
  CHECK(RootValueWith(-1, context, root));
  for (granted = 0; granted < 64 && !RootValueWith(granted, context, root); ++granted) {
  }
  CHECK(granted > 0 && granted < 64);

  /* A frame of more arguments than memory can hold is refused before room is made for them. */
  argument.kind = RP_SCRIPT_LONG;
  argument.flags = 0;
  argument.value.whole = 1;
  CHECK(rpScriptFrameCreate(context, &argument, INT32_MAX) == NULL);

  rpScriptRootFree(root);
  CHECK(rpwDestroyWindow(control) == 1);
  CHECK(rpwDestroyWindow(parent) == 1);
  rpFree(object);
  rpScriptContextFree(context);
  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  return 0;
}
