/*
 * Holds the one installed clock, created as a steady clock on first use, through which the tick
 * count is read.
 */
#include "platform/window/clock.h"

#include <chrono>
#include <thread>

namespace rp::platform {
namespace {

class SteadyClock : public Clock {
 public:
  std::uint32_t Now() override {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }
  void WaitUntil(std::uint32_t deadline) override {
    // The signed difference survives the wrap: deadline 0x10 at time 0xFFFFFFF0 gives 32 ms to
    // wait, and a deadline already past gives a negative number.
    const auto wait = static_cast<std::int32_t>(deadline - Now());
    if (wait > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::shared_ptr<Clock>& Installed() {
  static std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
  return clock;
}

}  // namespace

void SetClock(std::shared_ptr<Clock> clock) {
  Installed() = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

// SetClock gives up the old clock, so do not keep this reference across it.
Clock& CurrentClock() {
  return *Installed();
}

std::uint32_t GetTickCount() {
  return Installed()->Now();
}

}  // namespace rp::platform
