/*
 * Checks how windows are created, owned, focused, activated and destroyed, mostly by comparing the
 * exact order of messages in the fixture's log. A test usually builds a small tree with Make,
 * clears the creation messages with Take, acts, and then compares Names with the expected list.
 * Other tests let handlers destroy their own window, throw, send to themselves or pump messages,
 * to show that the system stays usable in the midst of a dispatch. The last ones cover window
 * words, atoms, properties and subclassing, then popups and the moves of the focus.
 */
#include <stdexcept>

#include "platform/window/window_system.h"
#include "window_test_fixture.h"

namespace rp::platform::testing {
namespace {

using Tree = WindowTest;

// A filter for Names. Paint, hit-test and similar messages are left out, so the expected lists
// hold only what creation, showing, focus and destruction send.
const std::vector<unsigned> kLifecycle = {WM_NCCREATE, WM_CREATE,   WM_SIZE,      WM_MOVE,    WM_SHOWWINDOW,
                                          WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY};

TEST_F(Tree, CreateShowAndFocusArriveInOrderWithTheirArguments) {
  LParam seenParam = 0;
  Rect seenSize;
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_BORDER, {10, 20, 210, 120});
  ASSERT_TRUE(IsWindow(top));
  // The window is created without WS_VISIBLE, so no show, activation or focus message belongs to
  // its creation.
  EXPECT_EQ(Names(kLifecycle), (std::vector<std::string>{"top:NCCREATE", "top:CREATE", "top:SIZE", "top:MOVE"}));

  // The creation parameter reaches WM_NCCREATE and WM_CREATE; WM_SIZE carries the client size.
  const Hwnd probe = CreateWindowEx(0, u"probe", u"", WS_CHILD, 5, 6, 50, 40, top, 9, 77);
  EXPECT_TRUE(probe.IsNull());  // no such class
  WindowClass probeClass{u"probe", [&](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
                           if (m == WM_CREATE) {
                             // For WM_CREATE, lParam is the address of the creation data; the
                             // value is copied out during the message.
                             seenParam = reinterpret_cast<const CreateStruct*>(l)->createParam;
                           }
                           if (m == WM_SIZE) {
                             seenSize = {0, 0, static_cast<int>(LoWord(l)), static_cast<int>(HiWord(l))};
                           }
                           return DefWindowProc(h, m, w, l);
                         }};
  ASSERT_TRUE(RegisterClass(probeClass));
  // 9 is the control id and 77 the creation parameter, the same arguments that failed above while
  // the class was unknown.
  const Hwnd child = CreateWindowEx(0, u"probe", u"", WS_CHILD | WS_BORDER, 5, 6, 50, 40, top, 9, 77);
  EXPECT_EQ(seenParam, 77);
  // One pixel of border on each side is taken off: 50 - 2 = 48 and 40 - 2 = 38.
  EXPECT_EQ(seenSize, (Rect{0, 0, 48, 38}));
  EXPECT_EQ(GetDlgCtrlID(child), 9);
  EXPECT_EQ(GetDlgItem(top, 9), child);
  EXPECT_EQ(GetParent(child), top);
  // Window position and border add up at each level, first the top window's and then the child's,
  // which gives (17, 28).
  EXPECT_EQ(ClientToScreen(child, {0, 0}), (Point{10 + 1 + 5 + 1, 20 + 1 + 6 + 1}));

  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(Names(kLifecycle), (std::vector<std::string>{"top:SHOW", "top:ACTIVATE", "top:SETFOCUS"}));
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);

  const Hwnd a = Make("a", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  const Hwnd b = Make("b", WS_CHILD | WS_VISIBLE, {20, 0, 30, 10}, top);
  Take();
  SetFocus(a);
  SetFocus(b);
  const auto log = Take();
  // Uses the unfiltered log, so the two focus changes may leave these four logged messages and
  // nothing else.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].window + MessageName(log[0].message), "topKILLFOCUS");
  // WM_KILLFOCUS names the window that gains the focus, and WM_SETFOCUS the one that loses it.
  EXPECT_EQ(Hwnd::FromParam(log[0].wParam), a);
  EXPECT_EQ(log[1].window + MessageName(log[1].message), "aSETFOCUS");
  EXPECT_EQ(Hwnd::FromParam(log[1].wParam), top);
  EXPECT_EQ(log[2].window + MessageName(log[2].message), "aKILLFOCUS");
  EXPECT_EQ(Hwnd::FromParam(log[2].wParam), b);
  EXPECT_EQ(log[3].window + MessageName(log[3].message), "bSETFOCUS");
  EXPECT_EQ(Hwnd::FromParam(log[3].wParam), a);
}

TEST_F(Tree, DestroyTakesOwnedPopupsFirstThenChildrenTopDownAndBottomUp) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 300, 200});
  const Hwnd child = Make("child", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top);
  const Hwnd grandchild = Make("grandchild", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, child);
  const Hwnd popup = Make("popup", WS_POPUP, {400, 400, 500, 500}, child);  // owned by child's top-level
  // A popup cannot be owned by a child window: the owner becomes the top-level window above it,
  // which is why destroying `top` takes the popup along.
  EXPECT_EQ(GetParent(popup), top);
  SetFocus(grandchild);
  Take();

  EXPECT_TRUE(DestroyWindow(top));
  // The popup is gone completely before its owner starts. The focus is taken away next, while the
  // tree is still whole. WM_DESTROY then runs from parent to child, so a handler can still reach
  // its children, and WM_NCDESTROY runs back from the innermost window outwards.
  EXPECT_EQ(Names({WM_DESTROY, WM_NCDESTROY, WM_KILLFOCUS}),
            (std::vector<std::string>{"popup:DESTROY", "popup:NCDESTROY", "grandchild:KILLFOCUS", "top:DESTROY",
                                      "child:DESTROY", "grandchild:DESTROY", "grandchild:NCDESTROY", "child:NCDESTROY",
                                      "top:NCDESTROY"}));
  for (Hwnd h : {top, child, grandchild, popup}) {
    EXPECT_FALSE(IsWindow(h));
  }
  EXPECT_TRUE(GetFocus().IsNull());
  // Destroying a dead handle fails quietly instead of throwing.
  EXPECT_FALSE(DestroyWindow(top));

  // A slot is reused with a new generation: the old handle stays dead.
  const Hwnd fresh = Make("fresh", WS_OVERLAPPED, {0, 0, 10, 10});
  EXPECT_TRUE(IsWindow(fresh));
  EXPECT_FALSE(IsWindow(popup));
  // Old handles remain harmless to use: a message to one answers 0, and setting its text reports
  // failure.
  EXPECT_EQ(SendMessage(top, WM_USER), 0);
  EXPECT_FALSE(SetWindowText(grandchild, u"x"));
}

TEST_F(Tree, AWindowMayDestroyItselfInsideItsOwnHandler) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 300, 200});
  const Hwnd child = Make("child", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top);
  bool aliveAfter = true;
  On(child, WM_USER, [&](Hwnd h, WParam, LParam) -> std::optional<LResult> {
    DestroyWindow(h);
    aliveAfter = IsWindow(h);
    SendMessage(h, WM_USER + 1);  // to a dead window: nothing happens
    // Answering a value matters here, as std::nullopt would pass the dead handle on to
    // DefWindowProc.
    return 5;
  });
  PostMessage(child, WM_USER);
  PostMessage(child, WM_USER + 1);  // dropped with the window
  // Clears the creation messages only: posted messages are logged when they are dispatched, not
  // when they are queued.
  Take();
  PumpMessages();
  EXPECT_FALSE(aliveAfter);
  EXPECT_FALSE(IsWindow(child));
  // WM_USER + 1 was sent once from inside the handler and posted once, and neither reached the
  // destroyed window.
  EXPECT_EQ(Names({WM_USER, WM_USER + 1, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::string>{"child:USER", "child:DESTROY", "child:NCDESTROY"}));
  EXPECT_EQ(GetWindow(top, GW_CHILD), Hwnd());

  // Refusing creation: WM_CREATE answering -1 destroys the window and CreateWindowEx fails.
  WindowClass refusing{u"refusing", [](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
                         return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
                       }};
  ASSERT_TRUE(RegisterClass(refusing));
  EXPECT_TRUE(CreateWindowEx(0, u"refusing", u"", WS_CHILD, 0, 0, 5, 5, top).IsNull());
  EXPECT_EQ(GetWindow(top, GW_CHILD), Hwnd());
  // Class names are compared without regard to case; the class was registered as "refusing".
  EXPECT_TRUE(UnregisterClass(u"REFUSING"));
}

TEST_F(Tree, AnExceptionPassesThroughDispatchAndLeavesTheSystemWhole) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 300, 200});
  const Hwnd a = Make("a", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  On(a, WM_USER, [&](Hwnd, WParam, LParam) -> std::optional<LResult> {
    // Done before the throw, so that the check of GetFocus can show that this change is kept and
    // not rolled back.
    SetFocus(a);
    throw std::runtime_error("handler failed");
  });
  PostMessage(a, WM_USER);
  PostMessage(a, WM_USER + 1);
  // The exception leaves the pump with WM_USER already taken from the queue and WM_USER + 1 still
  // waiting, so the next pump starts with the latter and does not repeat the failed message.
  EXPECT_THROW(PumpMessages(), std::runtime_error);
  EXPECT_EQ(GetFocus(), a);
  Take();
  PumpMessages();  // the queue goes on where it stopped
  EXPECT_EQ(Names({WM_USER + 1}), (std::vector<std::string>{"a:USER+1"}));
  EXPECT_THROW(SendMessage(a, WM_USER), std::runtime_error);

  // A throwing WM_DESTROY or WM_CREATE still takes its window away.
  On(a, WM_DESTROY, [](Hwnd, WParam, LParam) -> std::optional<LResult> { throw std::runtime_error("destroy"); });
  // The handler throws in the middle of destroying the tree. The caller still gets the exception,
  // but only after both the child and its parent have been removed.
  EXPECT_THROW(DestroyWindow(top), std::runtime_error);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(top));
  WindowClass failing{u"failing", [](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
                        if (m == WM_CREATE) {
                          throw std::runtime_error("create");
                        }
                        return DefWindowProc(h, m, w, l);
                      }};
  ASSERT_TRUE(RegisterClass(failing));
  EXPECT_THROW(CreateWindowEx(0, u"failing", u"", WS_OVERLAPPED, 0, 0, 5, 5, {}), std::runtime_error);
  // With `top` destroyed and the failed window removed, the new window has no sibling after it.
  EXPECT_EQ(GetWindow(Make("probe", WS_OVERLAPPED, {0, 0, 5, 5}), GW_HWNDNEXT), Hwnd());  // the only window
  EXPECT_TRUE(UnregisterClass(u"failing"));
}

TEST_F(Tree, SendIsReentrantAndNestedPumpsDispatch) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 300, 200});
  int depth = 0, deepest = 0;
  On(top, WM_USER, [&](Hwnd h, WParam w, LParam) -> std::optional<LResult> {
    ++depth;
    deepest = std::max(deepest, depth);
    // Each level sends to the same window before it returns: 4 leads to 3, 2, 1 and 0, which makes
    // five nested calls. The innermost answers 0 + 1 and each outer one adds 1, hence the 5
    // expected below.
    const LResult inner = w > 0 ? SendMessage(h, WM_USER, w - 1) : 0;
    --depth;
    return inner + 1;
  });
  EXPECT_EQ(SendMessage(top, WM_USER, 4), 5);
  EXPECT_EQ(deepest, 5);

  std::vector<std::string> order;
  On(top, WM_USER + 1, [&](Hwnd h, WParam w, LParam) -> std::optional<LResult> {
    order.push_back("outer " + std::to_string(w));
    if (w == 0) {
      PostMessage(h, WM_USER + 1, 1);
      PostMessage(h, WM_USER + 1, 2);
      PumpMessages();  // a nested loop takes what was posted meanwhile
    }
    order.push_back("end " + std::to_string(w));
    return 0;
  });
  PostMessage(top, WM_USER + 1, 0);
  PumpMessages();
  // The nested pump finishes messages 1 and 2 while message 0 is still in its handler, so "end 0"
  // comes last and the outer pump finds nothing more to do.
  EXPECT_EQ(order, (std::vector<std::string>{"outer 0", "outer 1", "end 1", "outer 2", "end 2", "end 0"}));
}

TEST_F(Tree, WordsPropertiesAtomsTextAndSubclassing) {
  const Hwnd top = Make("top", WS_OVERLAPPED, {0, 0, 300, 200});
  // The setter answers the previous value, which is 0 for a fresh window.
  EXPECT_EQ(SetWindowLongPtr(top, 0, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtr(top, 0), 0x1234);
  EXPECT_EQ(GetWindowLongPtr(top, GWL_STYLE) & 0xFFFF, 0);
  SetWindowLongPtr(top, GWL_STYLE, WS_OVERLAPPED | 0x0411);  // the low bits belong to the class
  // WS_OVERLAPPED is zero, so the style consists of just the low bits.
  EXPECT_EQ(GetWindowLongPtr(top, GWL_STYLE), 0x0411);

  const std::uint16_t atom = AddAtom(u"rpprop");
  // Atoms for strings start at 0xC000. The range below is for integer atoms such as "#42", whose
  // value is the number itself.
  EXPECT_GE(atom, 0xC000);
  EXPECT_EQ(AddAtom(u"RPPROP"), atom);
  // Lookup ignores case, but the atom keeps the spelling it was first added with.
  EXPECT_EQ(GetAtomName(atom), u"rpprop");
  EXPECT_EQ(AddAtom(u"#42"), 42);
  EXPECT_TRUE(SetProp(top, atom, 7));
  // A property set through an atom can be read through its name, in any case, as both lead to the
  // same key.
  EXPECT_EQ(GetProp(top, u"RpProp"), 7);
  EXPECT_TRUE(SetProp(top, u"Recordpane_Control_Property", -3));
  EXPECT_EQ(GetProp(top, u"Recordpane_Control_Property"), -3);
  EXPECT_EQ(RemoveProp(top, u"rpprop"), 7);
  EXPECT_EQ(GetProp(top, atom), 0);
  // A missing property reads as 0, so it cannot be told from one that was stored as 0.
  EXPECT_EQ(GetProp(top, u"never set"), 0);

  EXPECT_TRUE(SetWindowText(top, u"Caption"));
  EXPECT_EQ(GetWindowText(top), u"Caption");
  char16_t small[4];
  // The size of 4 includes the terminating zero, which leaves room for "Cap"; the answer counts
  // the characters without it.
  EXPECT_EQ(SendMessage(top, WM_GETTEXT, 4, reinterpret_cast<LParam>(small)), 3);
  EXPECT_EQ(std::u16string(small), u"Cap");

  // A subclass sees messages first and hands the rest to the procedure it replaced.
  std::vector<unsigned> seen;
  // Declared apart from the assignment because the lambda refers to it, while its value is known
  // only once SetWindowProc has returned.
  WindowProc previous;
  previous = SetWindowProc(top, [&](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
    seen.push_back(m);
    if (m == WM_USER) {
      return 99;
    }
    return CallWindowProc(previous, h, m, w, l);
  });
  EXPECT_EQ(SendMessage(top, WM_USER), 99);
  Take();
  SendMessage(top, WM_USER + 1);
  // Only messages handed on through `previous` reach the recording procedure; the WM_USER answered
  // with 99 never got there.
  EXPECT_EQ(Names({WM_USER + 1}), (std::vector<std::string>{"top:USER+1"}));
  EXPECT_EQ(seen, (std::vector<unsigned>{WM_USER, WM_USER + 1}));
  DestroyWindow(top);  // before the subclass's captures go
}

TEST_F(Tree, PopupsLiveInScreenCoordinatesAndShowWithoutTakingTheFocus) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {100, 100, 300, 200});
  const Hwnd edit = Make("edit", WS_CHILD | WS_VISIBLE, {10, 10, 60, 30}, top);
  SetFocus(edit);
  const Hwnd list = Make("list", WS_POPUP | WS_BORDER, {250, 180, 400, 400}, edit);  // reaches beyond its owner
  Take();
  ShowWindow(list, SW_SHOWNOACTIVATE);
  // No activation or focus message may appear, for the window that was created first keeps both.
  EXPECT_EQ(Names(kLifecycle), (std::vector<std::string>{"list:SHOW"}));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetWindowRect(list), (Rect{250, 180, 400, 400}));
  // The popup's position is not relative to its owner; only its own border of one pixel moves the
  // client origin to (251, 181).
  EXPECT_EQ(ScreenToClient(list, {251, 181}), (Point{0, 0}));
  // This point lies outside the owner, which ends at (300, 200), so an owned popup is not clipped
  // to it as a child would be.
  EXPECT_EQ(WindowFromPoint({350, 350}), list);
  EXPECT_EQ(GetAncestor(list, GA_ROOTOWNER), top);
  ShowWindow(list, SW_HIDE);
  EXPECT_EQ(GetFocus(), edit);

  // Activation brings a window to the top, with the windows it owns above it.
  ShowWindow(list, SW_SHOWNOACTIVATE);
  const Hwnd other = Make("other", WS_OVERLAPPED | WS_VISIBLE, {200, 150, 500, 500});
  // Creating `other` visible also activated it and put it above the popup, although both contain
  // this point.
  EXPECT_EQ(WindowFromPoint({260, 190}), other);
  SetActiveWindow(top);
  // Activating the owner raised the popup too. The next point lies in `top` and `other` but left
  // of the popup, so it shows the owner itself above `other`.
  EXPECT_EQ(WindowFromPoint({260, 190}), list);
  EXPECT_EQ(WindowFromPoint({210, 160}), top);
}

TEST_F(Tree, HidingOrDisablingTheFocusWindowMovesTheFocus) {
  const Hwnd top = Make("top", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 300, 200});
  const Hwnd a = Make("a", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  SetFocus(a);
  ShowWindow(a, SW_HIDE);
  // Hiding passes the focus to the parent, whereas disabling, further down, leaves no window with
  // the focus.
  EXPECT_EQ(GetFocus(), top);
  ShowWindow(a, SW_SHOW);
  SetFocus(a);
  Take();
  // The answer tells whether the window was disabled before the call: false here, and true when it
  // is enabled again at the end.
  EXPECT_FALSE(EnableWindow(a, false));
  EXPECT_TRUE(GetFocus().IsNull());
  // The focus goes before WM_ENABLE is sent, so a window does not learn of being disabled while it
  // still holds the focus.
  EXPECT_EQ(Names({WM_KILLFOCUS, WM_ENABLE}), (std::vector<std::string>{"a:KILLFOCUS", "a:ENABLE"}));
  EXPECT_FALSE(IsWindowEnabled(a));
  EXPECT_TRUE(EnableWindow(a, true));
}

}  // namespace
}  // namespace rp::platform::testing
