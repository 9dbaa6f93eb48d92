#pragma once
// The basic types of the in-process window system: window handles, message parameters and window procedures.

#include <cstdint>
#include <functional>

#include "platform/draw/geometry.h"

namespace rp::platform {

// Message parameters, results and window words are pointer-sized.
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// An opaque window handle: a slot of the window table and the generation of the window that held it. A handle
// outlives its window harmlessly: IsWindow answers false and every call on it fails, even after the slot is reused.
class Hwnd {
 public:
  constexpr Hwnd() = default;
  constexpr bool IsNull() const { return value_ == 0; }
  constexpr explicit operator bool() const { return value_ != 0; }
  // The handle as a message parameter (WM_SETFOCUS, WM_COMMAND ...) and back.
  constexpr WParam ToParam() const { return static_cast<WParam>(value_); }
  static constexpr Hwnd FromParam(std::uintptr_t param) { return Hwnd(static_cast<std::uint64_t>(param)); }
  friend constexpr bool operator==(Hwnd, Hwnd) = default;
  friend constexpr auto operator<=>(Hwnd, Hwnd) = default;

  // For the window table only.
  static constexpr Hwnd Make(std::uint32_t slot, std::uint32_t generation) {
    return Hwnd((static_cast<std::uint64_t>(generation) << 32) | (slot + 1));
  }
  constexpr std::uint32_t Slot() const { return static_cast<std::uint32_t>(value_ & 0xFFFFFFFFu) - 1; }
  constexpr std::uint32_t Generation() const { return static_cast<std::uint32_t>(value_ >> 32); }

 private:
  constexpr explicit Hwnd(std::uint64_t value) : value_(value) {}
  std::uint64_t value_ = 0;
};

// A window procedure: (window, message, wParam, lParam) -> result.
using WindowProc = std::function<LResult(Hwnd, unsigned, WParam, LParam)>;

// A message as the queue hands it out.
struct Msg {
  Hwnd hwnd;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  std::uint32_t time = 0;  // milliseconds of the window-system clock when it was made
  Point pt;                // the cursor in screen coordinates when it was made
};

// Word helpers with their classic meaning: the low and high 16 bits, and signed coordinates packed in an lParam.
constexpr unsigned LoWord(std::uintptr_t v) {
  return static_cast<unsigned>(v & 0xFFFF);
}
constexpr unsigned HiWord(std::uintptr_t v) {
  return static_cast<unsigned>((v >> 16) & 0xFFFF);
}
constexpr LParam MakeLParam(int low, int high) {
  return static_cast<LParam>(static_cast<std::int32_t>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                                                       ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16)));
}
constexpr WParam MakeWParam(unsigned low, unsigned high) {
  return static_cast<WParam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
constexpr Point PointFromLParam(LParam l) {
  return {static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(l))),
          static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(l)))};
}
constexpr LParam PointToLParam(Point p) {
  return MakeLParam(p.x, p.y);
}

}  // namespace rp::platform
