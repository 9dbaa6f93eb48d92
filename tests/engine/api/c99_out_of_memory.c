/* Doors of the C interface when memory runs out: each answers its failure code, and the host goes on. The program
 * is linked with allocation functions that refuse every operator new while a case runs. Each case runs in a child
 * process of its own, so that a door that let an exception out (which ends the host) is named by the case that
 * failed. Exits 0 when every check holds. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "recordpane/database.h"
#include "recordpane/graph.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "support/allocation_failures.h"
#include "support/c_host_checks.h"

static RPLResult HostProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rpwDefWindowProc(window, message, wParam, lParam);
}

static RPObject object = NULL;
static RPHwnd parent = 0;
static RPChar windowName[32];

/* The cases: each calls one door while memory is refused and answers whether it gave its failure code. */
static int InitGraphs(void) {
  return BGR_Init(NULL) == 0;
}
static int CreateGraph(void) {
  return BGR_CreateGraph(NULL, NULL, 0, 100, 100) == NULL;
}
static int CreateMemoryDC(void) {
  return rpwCreateMemoryDC(16, 16) == NULL;
}

typedef struct Case {
  const char* door;
  int (*run)(void);
} Case;

/* Runs the case in a child process with memory refused: the child ends 0 when the door answered its failure. */
static void RunRefused(const Case* test) {
  int status = 0;
  const pid_t child = fork();
  if (child == 0) {
    int answered;
    FailAllocationsAfter(0);
    answered = test->run();
    FailAllocationsAfter(-1);
    _exit(answered ? 0 : 1);
  }
  if (child < 0 || waitpid(child, &status, 0) != child) {
    fprintf(stderr, "%s: no child process\n", test->door);
    ++failures;
  } else if (WIFSIGNALED(status)) {
    fprintf(stderr, "%s: the host ended on signal %d\n", test->door, WTERMSIG(status));
    ++failures;
  } else if (WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s: did not answer its failure code\n", test->door);
    ++failures;
  }
}

int main(void) {
  /* Before any object is made: the graph defaults are made by the first call that needs them. */
  static const Case beforeObjects[] = {{"BGR_Init", &InitGraphs}};
  static const Case withObjects[] = {{"BGR_CreateGraph", &CreateGraph}, {"rpwCreateMemoryDC", &CreateMemoryDC}};
  static const char definition[] =
      "release 11.5;\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"t.id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"16\" name=id)\ndata(1, 2, 3)\n";
  RPChar units[512];
  RPChar error[256];
  RPHwnd control;
  size_t i;
  for (i = 0; i < sizeof beforeObjects / sizeof beforeObjects[0]; ++i) RunRefused(&beforeObjects[i]);

  Text("the control", windowName, 32);
  rpwRegisterClass(Text("c99.memory.parent", units, 64), &HostProc);
  parent = rpwCreateWindow(0, units, NULL, RP_WS_POPUP, 0, 0, 320, 240, 0, 0, 0);
  object = rpCompile(Text(definition, units, 512), error, 256, NULL);
  CHECK(parent != 0 && object != NULL);
  if (parent == 0 || object == NULL) return 1;
  for (i = 0; i < sizeof withObjects / sizeof withObjects[0]; ++i) RunRefused(&withObjects[i]);

  /* With memory, the same doors work. */
  CHECK(BGR_Init(NULL) == 1);
  control = rpCreateWindow(NULL, windowName, RP_WS_CHILD, 0, 0, 100, 80, parent, 9, NULL, object);
  CHECK(control != 0 && rpGetRowCount(object, RP_BUFFER_PRIMARY) == 3);
  CHECK(rpFree(object) == 1);
  CHECK(rpwDestroyWindow(parent) == 1);
  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  return 0;
}
