#pragma once
// Recovery points. An engine operation that finds its instance destroyed behind its back (a host event or a message
// pump ran the host's code, and the host destroyed the control) abandons the operation by throwing RPAbandon; the
// innermost recovery point catches it. A recovery point is a `try` block: the control's window procedure opens one
// per message, long operations (retrieve, update) open their own. No exception leaves an export or a window
// procedure.

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/instance.h"
#include "platform/window/window_types.h"

namespace rp {

// The one internal exception: carries the value of the abandonment (the event code of the notification whose
// control vanished, 1536 after a message pump).
class RPAbandon : public std::exception {
 public:
  explicit RPAbandon(std::int32_t value) : value_(value) {}
  std::int32_t Value() const { return value_; }
  const char* what() const noexcept override { return "engine operation abandoned"; }

 private:
  std::int32_t value_;
};

// Marks a recovery point as open on the instance for the life of the scope. Hold an InstanceEntry that outlives it.
class RecoveryScope {
 public:
  explicit RecoveryScope(RPInstance& instance) : instance_(instance) { ++instance_.recoveryDepth; }
  RecoveryScope(const RecoveryScope&) = delete;
  RecoveryScope& operator=(const RecoveryScope&) = delete;
  ~RecoveryScope() { --instance_.recoveryDepth; }

 private:
  RPInstance& instance_;
};

// Whether an RPAbandon thrown now would be caught by a recovery point of the instance.
inline bool HasRecoveryPoint(const RPInstance& instance) {
  return instance.recoveryDepth > 0;
}

// Runs `work` under a recovery point of the instance. Answers its result, or `abandoned` when the work was abandoned.
template <class Work>
auto RunAtRecoveryPoint(RPInstance& instance, Work&& work, decltype(work()) abandoned) -> decltype(work()) {
  RecoveryScope scope(instance);
  try {
    return std::forward<Work>(work)();
  } catch (const RPAbandon&) {
    return abandoned;
  }
}

// rpValidateInstance: the instance is live, and a windowed instance (or a window-less one that has a window) has
// `window` alive. The window tested is the argument; callers pass the instance's own.
bool InstanceAlive(const RPInstance* instance, platform::Hwnd window);

// rpEnterInstance: after the host's code ran (a message pump, a message box), goes on only when the instance is
// still alive; otherwise abandons the operation with `value`.
void EnsureInstanceAlive(const RPInstance& instance, std::int32_t value);

// The value an operation is abandoned with when its instance died while messages were pumped.
inline constexpr std::int32_t kAbandonedInPump = 1536;

// Dispatches the messages waiting in the queue (a WM_QUIT among them is posted again afterwards), then goes on only
// when the instance survived them; otherwise abandons the operation with kAbandonedInPump.
void rpPumpMessages(RPInstance& instance);

}  // namespace rp
