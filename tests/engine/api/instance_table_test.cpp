/*
 * Checks how instance handles are issued, resolved, retired and forgotten, and how pumping
 * messages treats an instance that dies meanwhile. Tests take instances from the fixture's
 * NewInstance, which returns a reference and can also fill in the handle a host would pass. They
 * then compare what the exports say about that handle with what the instance table says. Retiring
 * ends the handle at once, while an InstanceEntry still in scope keeps the memory readable. The
 * pump tests add a recovery point, which turns an abandoned operation into a fallback result.
 */
#include "engine/core/instance_table.h"

#include "engine/api/engine_fixture.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recovery.h"
#include "platform/window/message_queue.h"

namespace rp::testing {
namespace {

using InstanceTable = EngineFixture;

// The refusals differ by export: 0 from rpFree and rpValidateInstance, -5 from the setters, null
// from rpGetNotifyArgs and a zero window from rpCreateWindow.
TEST_F(InstanceTable, FreedHandleIsRefusedByEveryExport) {
  InstanceHandle handle = 0;
  NewInstance(&handle);
  ASSERT_EQ(rpFree(O(handle)), 1);
  // Under the address sanitizer, any read of the freed instance fails the test.
  EXPECT_EQ(rpFree(O(handle)), 0);
  EXPECT_EQ(rpValidateInstance(O(handle), 0), 0);
  EXPECT_EQ(rpSetLibrary(O(handle), nullptr), -5);
  EXPECT_EQ(DS_SetNotifyFunc(O(handle), nullptr), -5);
  EXPECT_EQ(rpSetRC(0, 1, O(handle)), -5);
  EXPECT_EQ(rpGetNotifyArgs(0, O(handle)), nullptr);
  EXPECT_EQ(rpSetEventFlags(0, 0, 0, O(handle)), -5);
  EXPECT_EQ(rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 10, 10, H(parent), 1, nullptr, O(handle)), 0u);
}

TEST_F(InstanceTable, HandlesThatNeverWereAreRefused) {
  // The last value is 0x1234567800000000: its low half is zero, so a handle with nothing but high
  // bits set must be refused as well.
  for (const InstanceHandle bogus : {InstanceHandle{0}, InstanceHandle{1}, InstanceHandle{0xFFFFFFFF},
                                     ~InstanceHandle{0}, InstanceHandle{0x12345678} << 32}) {
    EXPECT_EQ(ResolveInstance(bogus), nullptr) << bogus;
    EXPECT_EQ(rpFree(O(bogus)), 0) << bogus;
  }
}

// The second instance is made right after the first is freed, so the table may reuse what the
// first left. The handles must differ even then, or a host's old copy would reach the new
// instance.
TEST_F(InstanceTable, AReusedSlotDoesNotReviveAnOldHandle) {
  InstanceHandle first = 0;
  NewInstance(&first);
  ASSERT_EQ(rpFree(O(first)), 1);
  InstanceHandle second = 0;
  RPInstance& instance = NewInstance(&second);
  EXPECT_NE(first, second);
  EXPECT_EQ(ResolveInstance(first), nullptr);
  EXPECT_EQ(ResolveInstance(second), &instance);
  EXPECT_EQ(HandleOfInstance(&instance), second);
}

TEST_F(InstanceTable, AnInstanceRetiredWhileEnteredIsFreedWhenTheOutermostEntryLeaves) {
  InstanceHandle handle = 0;
  RPInstance& instance = NewInstance(&handle);
  {
    InstanceEntry outer(&instance);
    {
      InstanceEntry inner(&instance);
      // The free reports success although two entries are open. The handle dies here, but the
      // deletion waits until outer is destroyed.
      EXPECT_EQ(rpFree(O(handle)), 1);
      EXPECT_FALSE(inner.Live());
      EXPECT_EQ(ResolveInstance(handle), nullptr);
      InstanceEntry late(&instance);
      EXPECT_EQ(late.Instance(), nullptr) << "a retired instance cannot be entered again";
    }
    // Still readable: the outer entry holds it.
    EXPECT_EQ(instance.recoveryDepth, 0);
    // A retired instance still counts while an entry holds it, so the count drops only after the
    // outer block closes.
    EXPECT_EQ(InstanceCount(), instancesBefore + 1);
  }
  EXPECT_EQ(InstanceCount(), instancesBefore);
}

TEST_F(InstanceTable, EveryInstanceIsInTheOneTableWhileItExists) {
  const RPInstance* gone = nullptr;
  {
    // Not adopted (a compile in progress): live, but no host holds a handle to it.
    auto made = std::make_unique<RPInstance>();
    // The address is kept for comparison only. After the block it points to freed memory, so
    // IsLiveInstance may use it as a key but not read through it.
    gone = made.get();
    EXPECT_TRUE(IsLiveInstance(made.get()));
    EXPECT_EQ(HandleOfInstance(made.get()), 0u);
    EXPECT_EQ(InstanceCount(), instancesBefore + 1);
    // Retired by its window's destruction while its owner still holds it: no longer live, and not freed here.
    EXPECT_TRUE(RetireInstance(made.get()));
    EXPECT_FALSE(IsLiveInstance(made.get()));
    InstanceEntry entry(made.get());
    EXPECT_EQ(entry.Instance(), nullptr);
  }
  EXPECT_FALSE(IsLiveInstance(gone)) << "destroyed: the table forgot it without reading it";
  EXPECT_EQ(InstanceCount(), instancesBefore);
  // A window word that names a destroyed instance is refused.
  InstanceHandle handle = 0;
  RPInstance& instance = NewInstance(&handle);
  const platform::Hwnd control = NewControl(instance);
  ASSERT_EQ(rpWindowInstance(control), &instance);
  ASSERT_EQ(rpFree(O(handle)), 1);
  // Puts the freed address into the window's word, so that rpWindowInstance has a stale pointer to
  // judge.
  platform::SetWindowLongPtr(control, 0, reinterpret_cast<std::intptr_t>(&instance));
  EXPECT_EQ(rpWindowInstance(control), nullptr);
}

// Without the windowless style, a live instance is not enough: the window argument must name an
// existing window. Zero fails, and so does the control once it is destroyed.
TEST_F(InstanceTable, ValidationFollowsTheWindowOfAWindowedInstance) {
  InstanceHandle handle = 0;
  RPInstance& instance = NewInstance(&handle);
  const platform::Hwnd control = NewControl(instance);
  ASSERT_TRUE(control);
  EXPECT_EQ(rpValidateInstance(O(handle), H(control)), 1);
  EXPECT_EQ(rpValidateInstance(O(handle), H(parent)), 1) << "the window tested is the argument";
  EXPECT_EQ(rpValidateInstance(O(handle), 0), 0);
  ASSERT_TRUE(platform::DestroyWindow(control));
  EXPECT_EQ(rpValidateInstance(O(handle), H(control)), 0);
}

TEST_F(InstanceTable, AWindowlessInstanceWithoutWindowIsValidWhileLive) {
  InstanceHandle handle = 0;
  RPInstance& instance = NewInstance(&handle);
  instance.style.Set(InstanceStyle::Windowless);
  EXPECT_EQ(rpValidateInstance(O(handle), 0), 1);
  EXPECT_NO_THROW(EnsureInstanceAlive(instance, 1536));
  // Keeps the memory readable past rpFree, so the reference handed to EnsureInstanceAlive below
  // still names a retired object and not a deleted one.
  InstanceEntry entry(&instance);
  rpFree(O(handle));
  try {
    EnsureInstanceAlive(instance, 1536);
    ADD_FAILURE() << "a dead instance must abandon the operation";
  } catch (const RPAbandon& abandon) {
    EXPECT_EQ(abandon.Value(), 1536);
  }
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

using MessagePump = EngineFixture;

TEST_F(MessagePump, AControlDestroyedWhileMessagesRunAbandonsTheOperation) {
  InstanceHandle handle = 0;
  RPInstance& instance = NewInstance(&handle);
  const platform::Hwnd control = NewControl(instance);
  constexpr unsigned kDestroyIt = platform::WM_USER + 9;
  platform::SetWindowProc(parent,
                          [control](platform::Hwnd window, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) -> platform::LResult {
                            if (message == kDestroyIt) {
                              platform::DestroyWindow(control);
                              return 0;
                            }
                            return platform::DefWindowProc(window, message, wParam, lParam);
                          });
  // Destroying the control retires the instance in mid-operation. This entry lets the recovery
  // code, and the depth check at the end, still read it.
  InstanceEntry entry(&instance);
  int outerDepth = -1;
  // The lambda would return 0 and the fallback is -1, so the result tells a finished operation
  // from an abandoned one.
  const int result = RunAtRecoveryPoint(
      instance,
      [&] {
        outerDepth = instance.recoveryDepth;
        // A long operation: nothing goes wrong while the queue holds harmless messages.
        platform::PostMessage(parent, platform::WM_NULL);
        rpPumpMessages(instance);
        // Posting only queues the message. The control dies inside the next pump, which must then
        // leave the lambda instead of returning to it.
        platform::PostMessage(parent, kDestroyIt);
        rpPumpMessages(instance);
        ADD_FAILURE() << "the operation goes on after its control died";
        return 0;
      },
      -1);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(outerDepth, 1);
  EXPECT_EQ(instance.recoveryDepth, 0) << "the recovery point is closed again";
  EXPECT_EQ(ResolveInstance(handle), nullptr);
}

TEST_F(MessagePump, AQuitMessageIsKeptForTheHostsLoop) {
  RPInstance& instance = NewInstance();
  // No control is made here, so this style is what lets the instance count as alive without a
  // window.
  instance.style.Set(InstanceStyle::Windowless);
  platform::PostQuitMessage(3);
  EXPECT_NO_THROW(rpPumpMessages(instance));
  platform::Msg msg;
  // PeekMessage returns at once, so a quit message swallowed by the pump fails the test instead of
  // blocking it.
  ASSERT_TRUE(platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
  EXPECT_EQ(msg.message, platform::WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
}  // namespace rp::testing
