/* A C99 host of the accessible objects: every slot of the control's object and of its children, with wrong
 * arguments, unknown ids and after the control was freed, through the public headers only. Exits 0 when every
 * check holds; under the sanitizers it also shows that each object and text handed out is let go of. */
#include <stdio.h>
#include <string.h>

#include "recordpane/accessible.h"
#include "recordpane/recordpane.h"
#include "recordpane/script.h"
#include "recordpane/window.h"
#include "support/c_host_checks.h"

/* Compares a handed-out text with ASCII, then frees it. */
static int TakeText(RPChar* units, const char* ascii) {
  size_t i = 0;
  int same = units != NULL;
  for (; same && ascii[i] != 0; ++i) {
    same = units[i] == (RPChar)(unsigned char)ascii[i];
  }
  same = same && units[i] == 0;
  rpStgFree(units);
  return same;
}

static RPLResult HostProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rpwDefWindowProc(window, message, wParam, lParam);
}

static int created = 0, destroyed = 0;
static int32_t lastStateChange = -1, lastFocus = -1;
static void OnEvent(void* context, uint32_t event, RPHwnd window, int32_t objectId, int32_t childId) {
  (void)context;
  (void)window;
  CHECK(objectId == RP_OBJID_CLIENT);
  if (event == RP_EVENT_OBJECT_CREATE) ++created;
  if (event == RP_EVENT_OBJECT_DESTROY) ++destroyed;
  if (event == RP_EVENT_OBJECT_STATECHANGE) lastStateChange = childId;
  if (event == RP_EVENT_OBJECT_FOCUS) lastFocus = childId;
}

static RPVariant Id(int32_t id) {
  RPVariant v;
  memset(&v, 0, sizeof v);
  v.vt = RP_VT_I4;
  v.value.lVal = id;
  return v;
}

/* The shared slots of any object, asked about `child`; answers the number of slots that failed with E_FAIL. */
static int AskAll(RPAccessible* object, RPVariant child) {
  const RPAccessibleSlots* s = object->lpVtbl;
  RPChar* text = NULL;
  RPVariant out;
  void* any = NULL;
  int32_t a = 0, b = 0, c = 0, d = 0;
  uint32_t count = 9;
  int failed = 0;
#define ASK(call)                      \
  do {                                 \
    if ((call) == RP_E_FAIL) ++failed; \
  } while (0)
  ASK(s->GetTypeInfoCount(object, &count));
  ASK(s->GetTypeInfo(object, 0, 0, &any));
  ASK(s->get_accParent(object, &any));
  if (any != NULL) ((RPAccessible*)any)->lpVtbl->Release((RPAccessible*)any);
  any = NULL;
  ASK(s->get_accChildCount(object, &a));
  ASK(s->get_accChild(object, child, &any));
  if (any != NULL) ((RPAccessible*)any)->lpVtbl->Release((RPAccessible*)any);
  ASK(s->get_accName(object, child, &text));
  rpStgFree(text);
  ASK(s->get_accValue(object, child, &text));
  rpStgFree(text);
  ASK(s->get_accDescription(object, child, &text));
  rpStgFree(text);
  ASK(s->get_accRole(object, child, &out));
  ASK(s->get_accState(object, child, &out));
  ASK(s->get_accHelp(object, child, &text));
  rpStgFree(text);
  ASK(s->get_accHelpTopic(object, &text, child, &a));
  rpStgFree(text);
  ASK(s->get_accKeyboardShortcut(object, child, &text));
  rpStgFree(text);
  ASK(s->get_accFocus(object, &out));
  if (out.vt == RP_VT_DISPATCH) ((RPAccessible*)out.value.pdispVal)->lpVtbl->Release(out.value.pdispVal);
  ASK(s->get_accSelection(object, &out));
  ASK(s->get_accDefaultAction(object, child, &text));
  rpStgFree(text);
  ASK(s->accSelect(object, 1, child));
  ASK(s->accLocation(object, &a, &b, &c, &d, child));
  ASK(s->accNavigate(object, RP_NAVDIR_NEXT, child, &out));
  if (out.vt == RP_VT_DISPATCH) ((RPAccessible*)out.value.pdispVal)->lpVtbl->Release(out.value.pdispVal);
  ASK(s->accHitTest(object, 10, 30, &out));
  if (out.vt == RP_VT_DISPATCH) ((RPAccessible*)out.value.pdispVal)->lpVtbl->Release(out.value.pdispVal);
  ASK(s->put_accName(object, child, NULL));
  ASK(s->put_accValue(object, child, NULL));
#undef ASK
  return failed;
}

int main(void) {
  static const char definition[] =
      "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=22)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=label dbname=\"t.label\")"
      " column=(type=char(1) name=flag dbname=\"t.flag\"))\n"
      "text(name=caption band=header x=\"0\" y=\"0\" width=\"50\" height=\"16\" text=\"&Orders\")\n"
      "column(name=id band=detail id=1 x=\"0\" y=\"2\" width=\"40\" height=\"16\" tabsequence=10 edit.limit=0)\n"
      "column(name=label band=detail id=2 x=\"50\" y=\"2\" width=\"80\" height=\"16\" tabsequence=20 edit.limit=0)\n"
      "column(name=flag band=detail id=3 x=\"140\" y=\"2\" width=\"40\" height=\"16\" tabsequence=30"
      " checkbox.text=\"&Paid\" checkbox.on=\"Y\" checkbox.off=\"N\")\n"
      "rectangle(band=detail x=\"0\" y=\"0\" width=\"10\" height=\"10\")\n";
  RPChar syntax[sizeof definition];
  RPChar units[64], error[128], name[16];
  RPScriptContext* context = rpScriptContextCreate();
  uintptr_t host = rpScriptHostObjectCreate(context);
  RPObject object = rpCompile(Text(definition, syntax, sizeof definition), error, 128, context);
  RPHwnd parent, control;
  RPScriptRoot* root;
  RPScriptValue value;
  RPControlData data;
  IKF_RP_Accessible* accessible = NULL;
  IKF_RP_Accessible* again = NULL;
  IKF_RP_ChildAccessible* child = NULL;
  void* any = NULL;
  RPAccessible* frame = NULL;
  RPAccessible* hostFrame = NULL;
  RPChar* text = NULL;
  RPVariant out, empty;
  int32_t left = 0, top = 0, width = 0, height = 0, frameLeft = -1, frameTop = -1, frameWidth = -1, frameHeight = -1;
  int32_t count = 0, id = -1, row = -1;
  intptr_t hook;

  memset(&empty, 0, sizeof empty);
  CHECK(object != NULL);
  CHECK(rpwRegisterClass(Text("c99.accessible.host", units, 64), &HostProc) == 1);
  parent = rpwCreateWindow(0, units, NULL, RP_WS_POPUP | RP_WS_VISIBLE, 0, 0, 320, 240, 0, 0, 0);
  control = rpCreateWindow(NULL, NULL, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 300, 200, parent, 7, NULL, object);
  root = rpCreateObjectStorage(control, host, context);
  CHECK(control != 0 && root != NULL);
  /* Two rows, the second checked. */
  rpScriptText(context, Text("Y", units, 64), &value);
  CHECK(rpScriptSetPath(context, root, Text("flag[2]", units, 64), &value, error, 128) == 0);
  rpScriptValueFree(context, &value);
  CHECK(rpwSetWinEventHook(0, 0xFFFF, NULL, NULL) == 0); /* no procedure, then an empty range */
  CHECK(rpwSetWinEventHook(RP_EVENT_OBJECT_DESTROY, RP_EVENT_OBJECT_CREATE, OnEvent, NULL) == 0);
  hook = rpwSetWinEventHook(RP_EVENT_OBJECT_CREATE, RP_EVENT_OBJECT_STATECHANGE, OnEvent, NULL);
  CHECK(hook != 0);

  /* The factory: nothing for a window without a control; one object per control. */
  CHECK(KF_CreateRecordpaneAccessible(parent, &accessible) == 0 && accessible == NULL);
  CHECK(KF_CreateRecordpaneAccessible(control, NULL) == 0);
  CHECK(KF_CreateRecordpaneAccessible(control, &accessible) == RP_S_OK && accessible != NULL);
  CHECK(created == 1);
  CHECK(KF_CreateRecordpaneAccessible(control, &again) == RP_S_OK && again == accessible);
  CHECK(KF_CreateRecordpaneAccessible(control, &again) == RP_S_OK && again == accessible);

  CHECK(accessible->lpVtbl->QueryInterface(accessible, &RP_IID_IKF_RP_ChildAccessible, &any) == RP_E_NOINTERFACE);
  CHECK(any == NULL);
  CHECK(accessible->lpVtbl->QueryInterface(accessible, &RP_IID_IAccessible, &any) == RP_S_OK && any == accessible);
  CHECK(accessible->lpVtbl->Release(accessible) == 1);

  /* Children: the header text, then per row the two edit columns and the check box; the rectangle has none. */
  CHECK(accessible->lpVtbl->get_accChildCount(accessible, &count) == RP_S_OK && count == 1 + 2 * 3);
  CHECK(accessible->lpVtbl->get_accName(accessible, empty, &text) == RP_E_INVALIDARG && text == NULL);
  CHECK(accessible->lpVtbl->get_accName(accessible, Id(99), &text) == RP_E_INVALIDARG);
  CHECK(accessible->lpVtbl->get_accRole(accessible, Id(0), &out) == RP_S_OK && out.value.lVal == RP_ROLE_SYSTEM_CLIENT);
  CHECK(accessible->lpVtbl->get_accName(accessible, Id(0), &text) == RP_S_FALSE); /* no host object yet */
  CHECK(accessible->lpVtbl->get_accValue(accessible, Id(1), &text) == RP_S_FALSE && text == NULL);
  CHECK(accessible->lpVtbl->get_accChild(accessible, Id(2), &any) == RP_E_INVALIDARG);
  CHECK(accessible->lpVtbl->get_accSelection(accessible, &out) == RP_DISP_E_MEMBERNOTFOUND);
  CHECK(accessible->lpVtbl->get_accDefaultAction(accessible, Id(0), &text) == RP_S_FALSE);
  CHECK(accessible->lpVtbl->accDoDefaultAction(accessible, Id(0)) == RP_DISP_E_MEMBERNOTFOUND);
  CHECK(accessible->lpVtbl->accNavigate(accessible, RP_NAVDIR_NEXT, Id(0), &out) == RP_S_FALSE);

  /* The parent is the control window's frame, where the control stands; its own parent is the host window's
   * frame, which stands on the desktop. */
  CHECK(accessible->lpVtbl->get_accParent(accessible, &any) == RP_S_OK && any != NULL);
  frame = (RPAccessible*)any;
  CHECK(frame->lpVtbl->get_accRole(frame, Id(0), &out) == RP_S_OK && out.vt == RP_VT_I4 &&
        out.value.lVal == RP_ROLE_SYSTEM_WINDOW);
  CHECK(frame->lpVtbl->get_accState(frame, Id(0), &out) == RP_S_OK && out.value.lVal == 0);
  CHECK(frame->lpVtbl->get_accRole(frame, Id(1), &out) == RP_E_INVALIDARG);
  CHECK(frame->lpVtbl->accLocation(frame, &frameLeft, &frameTop, &frameWidth, &frameHeight, Id(0)) == RP_S_OK);
  CHECK(accessible->lpVtbl->accLocation(accessible, &left, &top, &width, &height, Id(0)) == RP_S_OK);
  CHECK(frameLeft == left && frameTop == top && frameWidth == 300 && frameHeight == 200 && width == 300);
  CHECK(frame->lpVtbl->QueryInterface(frame, &RP_IID_IAccessible, &any) == RP_S_OK && any == frame);
  CHECK(frame->lpVtbl->Release(frame) == 2); /* ours and the control's */
  CHECK(frame->lpVtbl->get_accParent(frame, &any) == RP_S_OK && any != NULL);
  hostFrame = (RPAccessible*)any;
  CHECK(hostFrame->lpVtbl->accLocation(hostFrame, &left, &top, &width, &height, Id(0)) == RP_S_OK && width == 320);
  CHECK(hostFrame->lpVtbl->get_accParent(hostFrame, &any) == RP_S_FALSE && any == NULL);
  CHECK(AskAll(hostFrame, Id(0)) == 0);
  CHECK(hostFrame->lpVtbl->Release(hostFrame) == 0);

  /* The host's control-data block names the control and lets children out. */
  rpScriptHostObjectSetText(context, host, 16, Text("Order &list", name, 16));
  data.hostObject = (intptr_t)host;
  data.text = Text("Order &list", name, 16);
  data.scriptContext = context;
  data.accessible = accessible;
  CHECK(rpwSetProp(control, Text("CTLDATA", units, 64), (intptr_t)&data) == 1);
  CHECK(accessible->lpVtbl->get_accName(accessible, Id(0), &text) == RP_S_OK && TakeText(text, "Order list"));
  CHECK(accessible->lpVtbl->get_accKeyboardShortcut(accessible, Id(0), &text) == RP_S_OK && TakeText(text, "Alt+l"));
  CHECK(accessible->lpVtbl->get_accName(accessible, Id(1), &text) == RP_S_OK && TakeText(text, "caption"));
  CHECK(accessible->lpVtbl->get_accValue(accessible, Id(1), &text) == RP_S_OK && TakeText(text, "Orders"));
  CHECK(accessible->lpVtbl->get_accRole(accessible, Id(7), &out) == RP_S_OK &&
        out.value.lVal == RP_ROLE_SYSTEM_CHECKBUTTON);
  CHECK(accessible->lpVtbl->get_accName(accessible, Id(7), &text) == RP_S_OK && TakeText(text, "Paid"));
  CHECK(accessible->lpVtbl->get_accState(accessible, Id(7), &out) == RP_S_OK &&
        (out.value.lVal & RP_STATE_SYSTEM_CHECKED) != 0);
  CHECK(accessible->lpVtbl->get_accDefaultAction(accessible, Id(7), &text) == RP_S_OK && TakeText(text, "Uncheck"));
  CHECK(accessible->lpVtbl->get_accState(accessible, Id(4), &out) == RP_S_OK &&
        (out.value.lVal & RP_STATE_SYSTEM_CHECKED) == 0);
  CHECK(accessible->lpVtbl->get_accDefaultAction(accessible, Id(4), &text) == RP_S_OK && TakeText(text, "Check"));

  /* The check box's default action says its state changed (the program's tests see the item flip on a painted
   * control); an edit column has none, a sub-item is refused. */
  CHECK(accessible->lpVtbl->accDoDefaultAction(accessible, Id(4)) == RP_S_OK);
  CHECK(lastStateChange == 4);
  CHECK(accessible->lpVtbl->accDoDefaultAction(accessible, Id(2)) == RP_DISP_E_MEMBERNOTFOUND);
  CHECK(accessible->lpVtbl->accDoDefaultAction(accessible, Id(0)) == RP_DISP_E_MEMBERNOTFOUND);

  /* A click that moves the current cell raises the focus event for the child of the new cell. */
  lastFocus = -1;
  CHECK(accessible->lpVtbl->accLocation(accessible, &frameLeft, &frameTop, &frameWidth, &frameHeight, Id(0)) ==
        RP_S_OK);
  CHECK(accessible->lpVtbl->accLocation(accessible, &left, &top, &width, &height, Id(6)) == RP_S_OK);
  rpwSendMessage(control, 0x0201 /* WM_LBUTTONDOWN */, 1,
                 (RPLParam)((left - frameLeft + 4) | ((top - frameTop + 4) << 16)));
  rpwSendMessage(control, 0x0202 /* WM_LBUTTONUP */, 0,
                 (RPLParam)((left - frameLeft + 4) | ((top - frameTop + 4) << 16)));
  CHECK(lastFocus == 6);

  /* Navigation by tab sequence: from row 1's check box to row 2's first column, and back. */
  CHECK(accessible->lpVtbl->accNavigate(accessible, RP_NAVDIR_NEXT, Id(4), &out) == RP_S_OK &&
        out.vt == RP_VT_DISPATCH);
  child = (IKF_RP_ChildAccessible*)out.value.pdispVal;
  CHECK(child->lpVtbl->GetChildId(child, &id) == RP_S_OK && id == 5);
  CHECK(child->lpVtbl->GetRow(child, &row) == RP_S_OK && row == 1);
  CHECK(child->lpVtbl->IsCell(child, 1, 1) == 0 && child->lpVtbl->IsCell(child, 0, 1) == 1);
  CHECK(child->lpVtbl->Release(child) == 1); /* the control's own reference stays */
  CHECK(accessible->lpVtbl->accNavigate(accessible, RP_NAVDIR_PREVIOUS, Id(5), &out) == RP_S_OK);
  child = (IKF_RP_ChildAccessible*)out.value.pdispVal;
  CHECK(child->lpVtbl->GetChildId(child, &id) == RP_S_OK && id == 4);
  child->lpVtbl->Release(child);
  /* A child has no children of its own: asked itself for its first or last child, it names none. */
  CHECK(child->lpVtbl->accNavigate(child, RP_NAVDIR_FIRSTCHILD, Id(0), &out) == RP_S_FALSE && out.vt == RP_VT_EMPTY);
  CHECK(child->lpVtbl->accNavigate(child, RP_NAVDIR_LASTCHILD, Id(0), &out) == RP_S_FALSE);
  CHECK(child->lpVtbl->accNavigate(child, RP_NAVDIR_NEXT, Id(0), &out) == RP_S_OK && out.vt == RP_VT_DISPATCH);
  ((IKF_RP_ChildAccessible*)out.value.pdispVal)->lpVtbl->Release((IKF_RP_ChildAccessible*)out.value.pdispVal);
  CHECK(accessible->lpVtbl->accNavigate(accessible, RP_NAVDIR_LASTCHILD, Id(2), &out) == RP_S_OK);
  child = (IKF_RP_ChildAccessible*)out.value.pdispVal;
  CHECK(child->lpVtbl->GetChildId(child, &id) == RP_S_OK && id == 7);
  child->lpVtbl->Release(child);

  /* A child kept by the client, asked everything, with its own and wrong arguments. */
  CHECK(accessible->lpVtbl->get_accChild(accessible, Id(3), &any) == RP_S_OK && any != NULL);
  child = (IKF_RP_ChildAccessible*)any;
  CHECK(child->lpVtbl->QueryInterface(child, &RP_IID_IKF_RP_Accessible, &any) == RP_E_NOINTERFACE);
  CHECK(child->lpVtbl->get_accName(child, Id(0), &text) == RP_S_OK && TakeText(text, "label"));
  CHECK(child->lpVtbl->get_accName(child, Id(1), &text) == RP_E_INVALIDARG);
  CHECK(child->lpVtbl->get_accRole(child, empty, &out) == RP_E_INVALIDARG);
  CHECK(child->lpVtbl->get_accParent(child, &any) == RP_S_OK && any == accessible);
  accessible->lpVtbl->Release(accessible);
  CHECK(AskAll((RPAccessible*)child, Id(0)) == 0);
  CHECK(AskAll((RPAccessible*)child, empty) == 0);
  CHECK(AskAll((RPAccessible*)accessible, Id(0)) == 0);
  CHECK(AskAll((RPAccessible*)accessible, Id(5)) == 0);
  CHECK(AskAll((RPAccessible*)accessible, Id(-1)) == 0);
  CHECK(AskAll(frame, Id(0)) == 0);

  /* Inserting a row lays the children out again. */
  rpScriptText(context, Text("third", units, 64), &value);
  CHECK(rpScriptSetPath(context, root, Text("label[3]", units, 64), &value, error, 128) == 0);
  rpScriptValueFree(context, &value);
  CHECK(accessible->lpVtbl->get_accChildCount(accessible, &count) == RP_S_OK && count == 1 + 3 * 3);

  /* The control freed: what the client keeps answers E_FAIL and is still released cleanly. */
  rpScriptRootFree(root);
  rpFree(object);
  rpwDestroyWindow(parent);
  CHECK(accessible->lpVtbl->get_accChildCount(accessible, &count) == RP_E_FAIL);
  CHECK(child->lpVtbl->get_accName(child, Id(0), &text) == RP_E_FAIL && text == NULL);
  CHECK(child->lpVtbl->IsCell(child, 0, 2) == 1);
  CHECK(AskAll((RPAccessible*)child, Id(0)) > 0);
  /* The frame kept past its window answers E_FAIL too. */
  CHECK(frame->lpVtbl->get_accRole(frame, Id(0), &out) == RP_E_FAIL);
  CHECK(AskAll(frame, Id(0)) > 0);
  CHECK(frame->lpVtbl->Release(frame) == 1); /* the control's object lets go of the last */
  CHECK(accessible->lpVtbl->Release(accessible) == 0);
  CHECK(child->lpVtbl->Release(child) == 0);
  CHECK(created == destroyed);
  CHECK(rpwUnhookWinEvent(hook) == 1 && rpwUnhookWinEvent(hook) == 0);
  rpScriptContextFree(context);
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
  }
  return failures == 0 ? 0 : 1;
}
