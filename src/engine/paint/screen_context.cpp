/*
 * Holds the screen-side device context that text is measured against during a print or preview
 * run. A holder has either a window's context or a measuring context of its own, and each new take
 * releases the previous one first. Readers reach it through HeldScreenContext, which climbs from a
 * nested child to its parents until it finds a cached one. RPPreviewReferenceScope installs a
 * temporary context for a zoomed preview and releases it on leaving.
 */
#include "engine/paint/screen_context.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/paint/paint_state.h"
#include "platform/draw/device_context.h"
#include "platform/window/paint.h"
#include "runtime/settings/environment_switches.h"

namespace rp {

RPScreenContext::~RPScreenContext() {
  Release();
}

// A window context goes back together with the window it came from, so both are kept until here.
// Clearing every member makes a second call, such as the destructor's after an explicit release,
// do nothing.
void RPScreenContext::Release() {
  if (windowDc_ != nullptr) platform::ReleaseDC(window_, windowDc_);
  windowDc_ = nullptr;
  window_ = {};
  measure_.reset();
  previewReference_ = false;
}

void RPScreenContext::Take(platform::Hwnd window, int screenDpi) {
  Release();
  if (window) {
    windowDc_ = platform::GetDC(window);
    if (windowDc_ != nullptr) window_ = window;
  }
  // Reached without a window and also when the window yields no context, so a measuring context
  // stands in either way; a resolution of 0 or less becomes 96.
  if (windowDc_ == nullptr) measure_ = platform::DeviceContext::CreateMeasure(screenDpi > 0 ? screenDpi : 96);
}

void RPScreenContext::TakeMeasure(int dpi) {
  Release();
  measure_ = platform::DeviceContext::CreateMeasure(dpi > 0 ? dpi : 96);
  previewReference_ = true;
}

const platform::DeviceContext* RPScreenContext::Get() const {
  return windowDc_ != nullptr ? windowDc_ : measure_.get();
}

// Only a context made by TakeMeasure is handed out for this use; one cached by Take gives null
// even when it is a measuring context.
platform::DeviceContext* RPScreenContext::PreviewReference() {
  return previewReference_ ? measure_.get() : nullptr;
}

void rpRetakeScreenContext(RPInstance& instance) {
  rpPaintState(instance).screenContext.Take(instance.window, instance.resolution.screenDpiY);
}

void rpReleaseScreenContext(RPInstance& instance) {
  if (instance.paintState) instance.paintState->screenContext.Release();
}

namespace {

// The screen context that decides the line breaks of the instance's text: its own, or for a nested child (which
// prints within its parents' job) the one the outermost run took; null when none is cached.
RPScreenContext* HeldScreenContext(const RPInstance& instance) {
  if (!instance.state.Has(State::Printing) && !instance.state.Has(State::PrintPreview)) return nullptr;
  // Bounds the climb, so that a parent chain that loops back on itself still ends, with null as
  // the answer.
  constexpr int kMaxNesting = 64;
  const RPInstance* level = &instance;
  for (int depth = 0; level != nullptr && depth < kMaxNesting; ++depth) {
    // The nearest level with a context wins, so a child's own one hides its parents'.
    if (level->paintState && level->paintState->screenContext.Get() != nullptr)
      return &level->paintState->screenContext;
    level = level->nestedLink != nullptr ? level->nestedLink->parent : nullptr;
  }
  return nullptr;
}

}  // namespace

const platform::DeviceContext* rpLineBreakContext(const RPInstance& instance) {
  const RPScreenContext* context = HeldScreenContext(instance);
  return context != nullptr ? context->Get() : nullptr;
}

platform::DeviceContext* rpPreviewReferenceContext(const RPInstance& instance) {
  RPScreenContext* context = HeldScreenContext(instance);
  return context != nullptr ? context->PreviewReference() : nullptr;
}

RPPreviewReferenceScope::RPPreviewReferenceScope(RPInstance& instance, int lineBreakSwitch) {
  const std::int16_t zoom = instance.previewZoom;
  if (!instance.state.Has(State::PrintPreview) || zoom <= 0 || zoom == 100) return;
  if (lineBreakSwitch == 0) return;
  RPScreenContext& context = rpPaintState(instance).screenContext;
  // A context that is already cached is left in place, and since `instance_` is not set on this
  // path, the destructor does not release what this scope did not take.
  if (context.Get() != nullptr) return;
  // The page is drawn at the zoom: the unzoomed screen is the screen at its resolution divided by the zoom.
  const int screen = instance.resolution.screenDpiY > 0 ? instance.resolution.screenDpiY : 96;
  // At 96 dpi a zoom of 50 gives 192 and a zoom of 200 gives 48; the lower bound of 1 keeps
  // extreme zooms from rounding to 0.
  context.TakeMeasure(std::max(static_cast<int>(std::lround(screen * 100.0 / zoom)), 1));
  instance_ = &instance;
}

RPPreviewReferenceScope::~RPPreviewReferenceScope() {
  if (instance_ != nullptr) rpReleaseScreenContext(*instance_);
}

bool rpForcesScreenLineBreaks(const RPInstance& instance) {
  const bool output = instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview);
  return output && !instance.state2.Has(State2::OwnResolution) && runtime::ForcePrintLineBreakSame() != 0;
}

void RPRecordpane::RetakeScreenContext() {
  rpRetakeScreenContext(instance_);
}

void RPRecordpane::ReleaseScreenContext() {
  rpReleaseScreenContext(instance_);
}

}  // namespace rp
