#pragma once
// The window system's clock: message times, timers and double clicks read it. Tests install a manual clock and
// move time themselves.

#include <cstdint>
#include <memory>

namespace rp::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps around like a 32-bit tick count.
  virtual std::uint32_t Now() = 0;
  // Blocks until Now() reaches `deadline` (a manual clock jumps there at once).
  virtual void WaitUntil(std::uint32_t deadline) = 0;
};

// Time that moves only when told.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::uint32_t start = 1000) : now_(start) {}
  std::uint32_t Now() override { return now_; }
  void WaitUntil(std::uint32_t deadline) override {
    if (static_cast<std::int32_t>(deadline - now_) > 0) {
      now_ = deadline;
    }
  }
  void Advance(std::uint32_t ms) { now_ += ms; }

 private:
  std::uint32_t now_;
};

// Installs a clock; none puts the steady system clock back.
void SetClock(std::shared_ptr<Clock> clock);
Clock& CurrentClock();
std::uint32_t GetTickCount();

}  // namespace rp::platform
