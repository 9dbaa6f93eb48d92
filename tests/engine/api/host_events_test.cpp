/*
 * The tests play the host of a record pane: a lambda in onEvent handles whatever NotifyHost or one
 * of the Fire functions sends, and the fixture's events list shows what arrived. Inside the
 * handler the host reads the arguments with rpGetNotifyArgs and answers with rpSetRC; afterwards
 * the test checks the value that came back to the engine. What is read during an event must be
 * copied there, because arguments, answer and pending object reference are cleared when the event
 * ends. The later tests destroy the control or free the instance in the middle of an event.
 */
#include "engine/core/host_events.h"

#include "engine/api/engine_fixture.h"
#include "engine/control/object_ref.h"
#include "engine/control/win_proc.h"
#include "engine/core/recovery.h"
#include "engine/data/table_record.h"

namespace rp::testing {
namespace {

using HostEvents = EngineFixture;

constexpr std::uint16_t kOuter = 2050;
constexpr std::uint16_t kInner = 2048;

// Copies the eight argument slots, so a result taken inside a handler can still be compared after
// the event has cleared them. A null pointer gives an empty vector, which differs from eight
// zeros.
std::vector<std::intptr_t> Args(RPHwnd window) {
  const intptr_t* args = rpGetNotifyArgs(window, nullptr);
  return args == nullptr ? std::vector<std::intptr_t>() : std::vector<std::intptr_t>(args, args + 8);
}

TEST_F(HostEvents, AnEventReachesTheParentAsCommandWithItsArgumentsAndAnswer) {
  RPInstance& instance = NewInstance();
  const platform::Hwnd control = NewControl(instance);
  std::vector<std::intptr_t> seen;
  // The handler stores its copy in seen while the event is running; a read after NotifyHost
  // returns would find zeros, as the second Args call below shows.
  onEvent = [&](unsigned) {
    seen = Args(H(control));
    rpSetRC(H(control), 1, nullptr);
  };
  EXPECT_EQ(NotifyHost(instance, kOuter, RPEventArgs{4, 3}), 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].controlId, 7u);
  EXPECT_EQ(events[0].code, kOuter);
  EXPECT_EQ(events[0].control, control);
  EXPECT_EQ(seen, (std::vector<std::intptr_t>{4, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Args(H(control)), std::vector<std::intptr_t>(8, 0)) << "the arguments are cleared after the event";
  // The answer 1 has been handed back by NotifyHost and must not linger, or the next event would
  // start out refused.
  EXPECT_EQ(instance.events.answer, 0);
}

TEST_F(HostEvents, ANestedEventKeepsTheOuterEventsArgumentsAndAnswer) {
  RPInstance& instance = NewInstance();
  const platform::Hwnd control = NewControl(instance);
  std::vector<std::intptr_t> innerSeen, outerAfter;
  // A value neither handler sets, so a nested NotifyHost that did not run cannot pass for one that
  // answered.
  std::int32_t innerResult = -99;
  onEvent = [&](unsigned code) {
    if (code == kOuter) {
      rpSetRC(H(control), 1, nullptr);  // the outer event is refused before the nested one runs
      innerResult = NotifyHost(instance, kInner, RPEventArgs{9});
      // Read after the nested event has returned: the slots must hold 4 and 3 again, not the
      // nested 9 and not the zeros of a finished event.
      outerAfter = Args(H(control));
    } else {
      innerSeen = Args(H(control));
      rpSetRC(H(control), 5, nullptr);
    }
  };
  // Both events answer through the same control. The nested one sets 5 after the outer one has set
  // 1, and still the outer call returns 1 and the nested call 5.
  EXPECT_EQ(NotifyHost(instance, kOuter, RPEventArgs{4, 3}), 1);
  EXPECT_EQ(innerResult, 5);
  EXPECT_EQ(innerSeen, (std::vector<std::intptr_t>{9, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(outerAfter, (std::vector<std::intptr_t>{4, 3, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HostEvents, WithoutTargetNothingIsSentAndTheAnswerIs0) {
  RPInstance& instance = NewInstance();
  // A windowless instance with no callback registered has nobody to notify.
  instance.style.Set(InstanceStyle::Windowless);
  EXPECT_EQ(NotifyHost(instance, kOuter, RPEventArgs{1}), 0);

  RPInstance& quiet = NewInstance();
  NewControl(quiet);
  // This instance does have a control; the flag alone keeps the event from the parent.
  quiet.events.noParentNotification = true;
  EXPECT_EQ(NotifyHost(quiet, kOuter, RPEventArgs{1}), 0);
  EXPECT_TRUE(events.empty());
}

// What the callback received last. window and lParam start at 99 because the test expects 0 in
// both, so an untouched record cannot pass.
struct CallbackRecord {
  std::uint64_t window = 99;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 99;
  std::uintptr_t hostObject = 0;
  int calls = 0;
};
// Global because the callback is a plain function pointer and cannot capture a test's locals; the
// test resets it before use.
CallbackRecord g_callback;

void RecordCallback(std::uint64_t window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam, void*,
                    std::uintptr_t hostObject) {
  EXPECT_EQ(message, platform::WM_COMMAND);
  // The new record is built before it is assigned, so calls + 1 still reads the old count: 0
  // becomes 1 on the first call.
  g_callback = {window, wParam, lParam, hostObject, g_callback.calls + 1};
  rpSetRC(0, 3, nullptr);  // no window and no object: refused
}

TEST_F(HostEvents, AWindowlessInstanceNotifiesItsCallbackWithNoWindowAndIdOne) {
  InstanceHandle handle = 0;
  RPInstance& instance = NewInstance(&handle);
  instance.style.Set(InstanceStyle::Windowless);
  instance.events.hostObject = 42;
  // With no window there is no parent to send to, so the function registered here is the
  // instance's one way to report an event.
  ASSERT_EQ(DS_SetNotifyFunc(O(handle), reinterpret_cast<RPNotifyFunc>(&RecordCallback)), 0);
  g_callback = {};
  // The callback tried to answer 3 through rpSetRC without naming a window or object. That reached
  // no instance, so the answer stays 0.
  EXPECT_EQ(NotifyHost(instance, kOuter, RPEventArgs{}), 0);
  EXPECT_EQ(g_callback.calls, 1);
  EXPECT_EQ(g_callback.window, 0u);
  EXPECT_EQ(g_callback.lParam, 0);
  // A windowless instance has no control id, so 1 stands in the low word, with the event code 2050
  // in the high word.
  EXPECT_EQ(g_callback.wParam, platform::MakeWParam(1, kOuter));
  EXPECT_EQ(g_callback.hostObject, 42u);
}

TEST_F(HostEvents, ClearedMasksLetRefusableActionsGoAhead) {
  InstanceHandle handle = 0;
  RPInstance& instance = NewInstance(&handle);
  const platform::Hwnd control = NewControl(instance);
  // This handler refuses every event and stays installed, so an action that goes ahead later can
  // do so just because the host was not asked.
  onEvent = [&](unsigned) { rpSetRC(H(control), 1, nullptr); };
  EXPECT_FALSE(FireRowFocusChanging(instance, 2, 1)) << "refused through rpSetRC";
  EXPECT_FALSE(FireTreeNodeExpanding(instance, 2, 1));
  // Taken before the masks are cleared; an equal count at the end proves that none of the three
  // later calls sent an event.
  const std::size_t sent = events.size();
  ASSERT_EQ(rpSetEventFlags(H(control), 0, 0, nullptr), 0);
  EXPECT_TRUE(FireRowFocusChanging(instance, 2, 1));
  EXPECT_TRUE(FireTreeNodeExpanding(instance, 2, 1));
  FireTreeNodeExpanded(instance, 2, 1);
  EXPECT_EQ(events.size(), sent);
}

TEST_F(HostEvents, ItemFocusNamesTheCurrentItem) {
  RPInstance& instance = NewInstance();
  instance.script = reinterpret_cast<runtime::ScriptContext*>(0x1);  // never dereferenced
  const platform::Hwnd control = NewControl(instance);
  instance.table = std::make_unique<RPTableRecord>();
  instance.table->columns.resize(4);
  // The current column is given by number, and the slot at index 3 carries the same number.
  instance.table->columns[3].number = 3;
  // Without a current column the event names the first row on screen, counted from one: 10 becomes
  // 11.
  instance.table->firstRowOnScreen = 10;
  std::vector<std::intptr_t> seen;
  std::u16string referenceName;
  onEvent = [&](unsigned) {
    seen = Args(H(control));
    // The handle in the second argument has to be resolved in here, since the reference lives no
    // longer than the event.
    const RPObjectRef* record = ObjectRefRecord(static_cast<ScriptObjectHandle>(seen[1]));
    referenceName = record != nullptr ? record->name : u"";
  };
  rpFireAccessibleEvent(instance);
  EXPECT_EQ(seen, (std::vector<std::intptr_t>{11, 0, 0, 0, 0, 0, 0, 0})) << "no current column";
  instance.table->currentColumn = 3;
  // Rows are stored from zero and reported from one, so row 4 arrives as 5, while column number 3
  // arrives unchanged.
  instance.table->currentRow = 4;
  rpFireAccessibleEvent(instance);
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0], 5);
  EXPECT_EQ(seen[2], 3);
  EXPECT_EQ(referenceName, u"#3");
  EXPECT_EQ(ObjectRefRecord(static_cast<ScriptObjectHandle>(seen[1])), nullptr) << "released after the event";
  const std::size_t sent = events.size();
  rpSetEventFlags(H(control), 0, 0, nullptr);
  rpFireAccessibleEvent(instance);
  EXPECT_EQ(events.size(), sent);
  instance.table.reset();
}

TEST_F(HostEvents, RowFocusChangingCountsRowsFromOne) {
  RPInstance& instance = NewInstance();
  const platform::Hwnd control = NewControl(instance);
  std::vector<std::intptr_t> seen;
  onEvent = [&](unsigned) { seen = Args(H(control)); };
  // Row 4 arrives as 5 and row 0 as 1. The handler sets no answer, so the change is allowed.
  EXPECT_TRUE(FireRowFocusChanging(instance, 4, 0));
  EXPECT_EQ(seen, (std::vector<std::intptr_t>{5, 1, 0, 0, 0, 0, 0, 0}));
}

// The host destroys the control, or frees the object, while it handles the hit-test event of WM_NCHITTEST: the
// message ends through the window procedure's recovery point, and the instance is freed once the message has
// returned. The sanitizers watch every step.
TEST_F(HostEvents, DestroyingTheControlInsideAnEventEndsTheMessageCleanly) {
  for (const bool byFree : {false, true}) {
    SCOPED_TRACE(byFree ? "rpFree" : "DestroyWindow");
    InstanceHandle handle = 0;
    RPInstance& instance = NewInstance(&handle);
    const platform::Hwnd control = NewControl(instance);
    ASSERT_TRUE(control);
    onEvent = [&](unsigned code) {
      // Other events may reach this handler too, for example while the window goes down, and they
      // must not trigger a second destruction.
      if (code == static_cast<unsigned>(HostEvent::HitTest)) {
        if (byFree) {
          rpFree(O(handle));
        } else {
          platform::DestroyWindow(control);
        }
      }
    };
    EXPECT_EQ(platform::SendMessage(control, platform::WM_NCHITTEST, 0, 0), -1);
    EXPECT_EQ(ResolveInstance(handle), nullptr);
    EXPECT_EQ(InstanceCount(), instancesBefore) << "freed when the message returned";
    EXPECT_EQ(rpWindowInstance(control), nullptr);
    if (byFree) {
      // The window lives on without instance and answers by default.
      EXPECT_TRUE(platform::IsWindow(control));
      EXPECT_EQ(platform::SendMessage(control, platform::WM_GETDLGCODE, 0, 0), 0);
      platform::DestroyWindow(control);
    }
    // The lambda holds references to byFree, handle and control, which end with this pass of the
    // loop, so it must not outlive them.
    onEvent = nullptr;
  }
}

TEST_F(HostEvents, WithoutARecoveryPointAVanishedControlAnswersMinusOne) {
  RPInstance& instance = NewInstance();
  const platform::Hwnd control = NewControl(instance);
  onEvent = [&](unsigned) { platform::DestroyWindow(control); };
  InstanceEntry entry(&instance);  // the caller's own entry keeps the memory readable for the check
  // NotifyHost is called directly, not from a window message, so there is no recovery point to
  // leave through; it returns -1 to its caller instead.
  EXPECT_EQ(NotifyHost(instance, kOuter, RPEventArgs{}), -1);
}

TEST_F(HostEvents, ThePendingReferenceIsReleasedAfterTheEventOnEveryPath) {
  runtime::ScriptContext* script = reinterpret_cast<runtime::ScriptContext*>(0x1);  // never dereferenced
  RPInstance& instance = NewInstance();
  instance.script = script;
  const platform::Hwnd control = NewControl(instance);
  ScriptObjectHandle reference = rpNewObjectRef(instance, nullptr, 5);
  // From here on the event owns the reference: NotifyHost releases it and sets the field back to
  // 0.
  instance.events.pendingObjectRef = reference;
  bool alive = false;
  onEvent = [&](unsigned) { alive = ObjectRefRecord(reference) != nullptr; };
  NotifyHost(instance, kOuter, RPEventArgs{});
  EXPECT_TRUE(alive) << "held while the host handles the event";
  EXPECT_EQ(ObjectRefRecord(reference), nullptr) << "released afterwards";
  EXPECT_EQ(instance.events.pendingObjectRef, 0u);

  // With no target at all, the reference is still released.
  instance.events.noParentNotification = true;
  reference = rpNewObjectRef(instance, nullptr, 0);
  instance.events.pendingObjectRef = reference;
  EXPECT_EQ(NotifyHost(instance, kOuter, RPEventArgs{}), 0);
  EXPECT_EQ(ObjectRefRecord(reference), nullptr);
  (void)control;
}

}  // namespace
}  // namespace rp::testing
