#include "engine/paint/screen_context.h"

#include <memory>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/paint/paint_state.h"
#include "platform/draw/device_context.h"
#include "platform/window/paint.h"
#include "runtime/settings/environment_switches.h"

namespace rp {

RPScreenContext::~RPScreenContext() {
  Release();
}

void RPScreenContext::Release() {
  if (windowDc_ != nullptr) platform::ReleaseDC(window_, windowDc_);
  windowDc_ = nullptr;
  window_ = {};
  measure_.reset();
}

void RPScreenContext::Take(platform::Hwnd window, int screenDpi) {
  Release();
  if (window) {
    windowDc_ = platform::GetDC(window);
    if (windowDc_ != nullptr) window_ = window;
  }
  if (windowDc_ == nullptr) measure_ = platform::DeviceContext::CreateMeasure(screenDpi > 0 ? screenDpi : 96);
}

const platform::DeviceContext* RPScreenContext::Get() const {
  return windowDc_ != nullptr ? windowDc_ : measure_.get();
}

void rpRetakeScreenContext(RPInstance& instance) {
  rpPaintState(instance).screenContext.Take(instance.window, instance.resolution.screenDpiY);
}

void rpReleaseScreenContext(RPInstance& instance) {
  if (instance.paintState) instance.paintState->screenContext.Release();
}

const platform::DeviceContext* rpLineBreakContext(const RPInstance& instance) {
  if (!instance.state.Has(State::Printing)) return nullptr;
  // A nested child prints within its parents' job: the context is the one the outermost run took.
  constexpr int kMaxNesting = 64;
  const RPInstance* level = &instance;
  for (int depth = 0; level != nullptr && depth < kMaxNesting; ++depth) {
    if (level->paintState) {
      if (const platform::DeviceContext* dc = level->paintState->screenContext.Get()) return dc;
    }
    level = level->nestedLink != nullptr ? level->nestedLink->parent : nullptr;
  }
  return nullptr;
}

bool rpForcesScreenLineBreaks(const RPInstance& instance) {
  const bool output = instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview);
  return output && !instance.state2.Has(State2::OwnResolution) && runtime::ForcePrintLineBreakSame() != 0;
}

}  // namespace rp
