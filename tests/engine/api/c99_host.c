/* A C99 host: drives the engine library through the public headers only. Exits 0 when every check holds. */
#include <stdio.h>
#include <string.h>

#include "recordpane/graph.h"
#include "recordpane/info.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/templates.h"
#include "recordpane/window.h"
#include "support/c_host_checks.h"

static unsigned events = 0;
static RPHwnd destroyOnHitTest = 0;

static RPLResult HostProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  if (message == RP_WM_COMMAND) {
    ++events;
    /* The host destroys the control while it handles the control's event. */
    if ((wParam >> 16) == RP_EVENT_HIT_TEST && destroyOnHitTest != 0 && (RPHwnd)lParam == destroyOnHitTest) {
      CHECK(rpwDestroyWindow(destroyOnHitTest) == 1);
    }
    return 0;
  }
  return rpwDefWindowProc(window, message, wParam, lParam);
}

/* Copies ASCII into UTF-16 units. */
/* The control as a Windows metafile picture: anisotropic, its extents in 0.1 mm, a memory metafile's header. */
static void MetafilePicture(RPHwnd control, RPHwnd parent) {
  RPMetaFilePict* picture = rpMetaFile(control, 0, 400, 300);
  CHECK(picture != NULL);
  if (picture != NULL) {
    CHECK(picture->mappingMode == 8);
    CHECK(picture->xExtent == 1058 && picture->yExtent == 794);
    CHECK(picture->size > 18 && picture->bits != NULL);
    if (picture->bits != NULL && picture->size > 18) {
      CHECK(picture->bits[0] == 1 && picture->bits[2] == 9 && picture->bits[5] == 3);
      CHECK((uint32_t)(picture->bits[6] | picture->bits[7] << 8 | picture->bits[8] << 16) * 2 == picture->size);
    }
  }
  rpFreeMetaFilePict(picture);
  rpFreeMetaFilePict(picture); /* freed already: ignored */
  rpFreeMetaFilePict(NULL);
  /* Computed extents when either side is 0; too large a side, or a window without an object, gives none. */
  picture = rpMetaFile(control, 0, 400, 0);
  CHECK(picture != NULL && picture->xExtent != 1058);
  rpFreeMetaFilePict(picture);
  CHECK(rpMetaFile(control, 0, 32768, 10) == NULL);
  CHECK(rpMetaFile(parent, 0, 400, 300) == NULL);
  CHECK(rpMetaFile(0, 0, 400, 300) == NULL);
}

/* A window's device context for the host: in its paint and outside it, each given back once, by its own door. */
static void WindowDoors(const RPChar* className) {
  RPPaintStruct paint;
  RPHdc dc;
  RPHwnd shown = rpwCreateWindow(0, className, NULL, RP_WS_POPUP | RP_WS_VISIBLE, 0, 0, 120, 80, 0, 0, 0);
  RPHwnd hidden = rpwCreateWindow(0, className, NULL, RP_WS_POPUP, 0, 0, 120, 80, 0, 0, 0);
  CHECK(shown != 0 && hidden != 0);
  dc = rpwGetDC(shown);
  CHECK(dc != NULL);
  CHECK(rpwReleaseDC(hidden, dc) == 0); /* not the window's */
  CHECK(rpwReleaseDC(shown, dc) == 1);
  CHECK(rpwReleaseDC(shown, dc) == 0); /* given back already */
  dc = rpwBeginPaint(shown, &paint);
  CHECK(dc != NULL && paint.dc == dc);
  CHECK(paint.left == 0 && paint.top == 0 && paint.right == 120 && paint.bottom == 80);
  CHECK(rpwReleaseDC(shown, dc) == 0); /* a paint's context ends with the paint */
  CHECK(rpwEndPaint(shown, &paint) == 1);
  CHECK(rpwEndPaint(shown, &paint) == 0);
  /* Validated by the paint: a second one finds nothing to update. */
  dc = rpwBeginPaint(shown, &paint);
  CHECK(dc != NULL && paint.right == paint.left);
  CHECK(rpwEndPaint(shown, &paint) == 1);
  CHECK(rpwBeginPaint(hidden, &paint) == NULL && paint.dc == NULL);
  CHECK(rpwGetDC(0) == NULL);
  CHECK(rpwEndPaint(shown, NULL) == 0);
  CHECK(rpwDestroyWindow(hidden) == 1);
  CHECK(rpwDestroyWindow(shown) == 1);
  CHECK(rpwGetDC(shown) == NULL);
}

static void ChecksOnAnObject(RPObject object, RPHwnd parent) {
  RPChar request[64];
  RPHwnd control;
  CHECK(rpValidateInstance(object, 0) == 0 || rpValidateInstance(object, 0) == 1);
  CHECK(rpSetLibrary(object, Text(".", request, 64)) == 0);
  control = rpCreateWindow(NULL, NULL, RP_WS_CHILD, 0, 0, 300, 200, parent, 5, NULL, object);
  CHECK(control != 0);
  CHECK(rpValidateInstance(object, control) == 1);
  CHECK(rpwSendMessage(control, RPM_NOOP316, 0, 0) == -1);
  CHECK(rpSetEventFlags(control, 0xFFFFFFFFu, 0xFFFFFFFFu, NULL) == 0);
  MetafilePicture(control, parent);
  CHECK(rpFree(object) == 1);
  /* The window outlives the object and answers without it; the handle is refused from now on. */
  CHECK(rpwIsWindow(control) == 1);
  CHECK(rpwSendMessage(control, RPM_NOOP316, 0, 0) == 0);
  CHECK(rpFree(object) == 0);
  CHECK(rpValidateInstance(object, control) == 0);
  CHECK(rpwDestroyWindow(control) == 1);
}

/* Destroying the control inside one of its events ends the message with -1; the object is gone afterwards. */
static void DestroyInsideAnEvent(RPObject object, RPHwnd parent) {
  const unsigned before = events;
  RPHwnd control = rpCreateWindow(NULL, NULL, RP_WS_CHILD, 0, 0, 300, 200, parent, 6, NULL, object);
  CHECK(control != 0);
  destroyOnHitTest = control;
  CHECK(rpwSendMessage(control, 0x0084 /* WM_NCHITTEST */, 0, 0) == -1);
  destroyOnHitTest = 0;
  CHECK(events == before + 1);
  CHECK(rpwIsWindow(control) == 0);
  CHECK(rpValidateInstance(object, control) == 0);
  CHECK(rpFree(object) == 0);
}

/* The template factories leave the library, and their tables are called from C. */
static void TemplateLists(void) {
  IRP_DataTemplateList* head = CreateExportDataList();
  IRP_ExportDataXMLTemplate* first = CreateXMLTemplate();
  CHECK(head != NULL && first != NULL);
  if (head == NULL || first == NULL) {
    return;
  }
  CHECK(head->table->FindList(head, RP_TEMPLATE_LIST_PDF) == head->table->GetNextList(head));
  CHECK(head->table->SetFirstTemplate(head, first) == RP_S_OK);
  CHECK(head->table->Release(head) == 0); /* frees the template with the list */
}

/* An expression editor's statement check over two columns of its own, and the list it hands out. */
static void StatementCheck(void) {
  RPChar price[8], kind[8], statement[32];
  RPInfoCheckColumn columns[2];
  RPInfoCheck check;
  const RPInfoList* list;
  RPInfoStatement parsed;
  columns[0].name = Text("price", price, 8);
  columns[0].type = 2;
  columns[0].width = 12;
  columns[1].name = Text("kind", kind, 8);
  columns[1].type = 1;
  columns[1].width = 10;
  memset(&check, 0, sizeof check);
  check.text = Text("price * 2, kind", statement, 32);
  check.columnCount = 2;
  check.columns = columns;
  list = rpInfoVerifyStmt(&check);
  CHECK(list != NULL && list->count == 2 && list->items[1][0] == 'k' && check.error[0] == 0);
  rpInfoListFree(list);
  parsed = rpInfoParseStmt(&check);
  CHECK(parsed != NULL);
  rpInfoStatementFree(parsed);
  check.text = Text("price +", statement, 32);
  CHECK(rpInfoVerifyStmt(&check) == NULL && check.error[0] != 0);
}

int main(void) {
  static const char definition[] =
      "release 10.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"t.id\"))\n";
  static const char broken[] = "release 10.5;\nrecordpane(units=1\n";
  RPChar syntax[sizeof definition];
  RPChar error[256];
  RPChar name[32];
  RPChar request[64];
  RPObject object;
  RPObject bogus = (RPObject)(uintptr_t)0x1234;
  RPHwnd parent;
  RPChar* answer;
  RPChar notOurs[4] = {'x', 0, 0, 0};

  /* Start-up state. */
  CHECK(rpSetDataStoreHWndBehavior(1) == 1);

  /* Handles that are not live objects are refused, never touched. */
  CHECK(rpFree(NULL) == 0);
  CHECK(rpFree(bogus) == 0);
  CHECK(rpValidateInstance(bogus, 0) == 0);
  CHECK(rpSetRC(0, 1, bogus) == -5);
  CHECK(rpGetNotifyArgs(0, bogus) == NULL);
  CHECK(DS_SetNotifyFunc(bogus, NULL) == -5);
  CHECK(rpCreateWindow(NULL, NULL, 0, 0, 0, 10, 10, 0, 0, NULL, bogus) == 0);
  rpStgFree(NULL);
  rpStgFree(notOurs); /* not the engine's: ignored */
  CHECK(notOurs[0] == 'x');

  /* A host window that takes the control's events. */
  CHECK(rpwRegisterClass(Text("c99.host", name, 32), &HostProc) == 1);
  CHECK(rpwRegisterClass(Text("c99.host", name, 32), &HostProc) == 0);
  parent = rpwCreateWindow(0, name, NULL, RP_WS_POPUP, 0, 0, 320, 240, 0, 0, 0);
  CHECK(parent != 0);

  /* No object stands behind the host window. */
  CHECK(rpDescribe(parent, Text("recordpane.units", request, 64)) == NULL);
  answer = rpModify(parent, Text("recordpane.units=1", request, 64));
  CHECK(answer != NULL && answer[0] != 0);
  rpStgFree(answer);
  CHECK(rpwSendMessage(parent, RPM_NOOP316, 0, 0) == 0);
  CHECK(rpWinProc(parent, RPM_NOOP316, 0, 0) == 0);

  /* An empty text compiles to nothing; a bad definition names its line and column; a good one compiles. */
  CHECK(rpCompile(Text("", syntax, 2), error, 256, NULL) == NULL);
  memset(error, 0xFF, sizeof error);
  CHECK(rpCompile(Text(broken, syntax, sizeof broken), error, 256, NULL) == NULL);
  CHECK(error[0] == 'L' && error[255] == 0xFFFF);
  memset(error, 0xFF, sizeof error);
  CHECK(rpCompile(Text(broken, syntax, sizeof broken), error, 1, NULL) == NULL);
  CHECK(error[0] == 0 && error[1] == 0xFFFF); /* cut to the buffer */
  object = rpCompile(Text(definition, syntax, sizeof definition), error, 256, NULL);
  CHECK(object != NULL);
  if (object != NULL) {
    ChecksOnAnObject(object, parent);
  }
  object = rpCompile(Text(definition, syntax, sizeof definition), error, 256, NULL);
  CHECK(object != NULL);
  if (object != NULL) {
    DestroyInsideAnEvent(object, parent);
  }

  TemplateLists();
  WindowDoors(name);
  StatementCheck();

  CHECK(rpwInvalidateRect(parent, 1) == 1);
  CHECK(rpwDestroyWindow(parent) == 1);
  CHECK(rpwDestroyWindow(parent) == 0);
  CHECK(rpwInvalidateRect(parent, 0) == 0);
  CHECK(rpwIsWindow(parent) == 0);
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
    return 1;
  }
  return 0;
}
