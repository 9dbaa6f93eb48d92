#pragma once
// The screen context that text is laid out against while printing. With the print switch
// "KF_ForcePrintLineBreakSame" set, a print or print-preview run takes the screen's context (the control window's,
// or a measuring context at the screen's resolution for an object without a window) and keeps it in the instance
// until the run's output is done: text measured and painted in printer pixels then breaks its lines where the
// screen breaks them.

#include "runtime/settings/environment_switches.h"

namespace rp {

namespace platform {
class DeviceContext;
}

struct RPInstance;

// Releases the cached screen context, if any, and caches a fresh one.
void rpRetakeScreenContext(RPInstance& instance);
// Releases the cached screen context; nothing without one.
void rpReleaseScreenContext(RPInstance& instance);
// The context whose metrics decide the line breaks of text the instance measures or paints: the cached screen
// context while printing or in print preview (for a nested child, its parents'), else null (text breaks where the
// device it is drawn on breaks it).
const platform::DeviceContext* rpLineBreakContext(const RPInstance& instance);
// That context when a zoomed print preview's scope (below) cached it: the painter selects into it the font each
// text is laid out with at no preview zoom. Null in any other case.
platform::DeviceContext* rpPreviewReferenceContext(const RPInstance& instance);

// Around one paint of a zoomed print preview, while the print switch asks for the screen's line breaks and no
// screen context is cached: caches one that stands for the unzoomed screen (a measuring context at the screen's
// resolution divided by the zoom), so that the zoomed page breaks its text where its pagination, measured against
// the screen, broke it. Released when the scope ends; nothing in any other case.
class RPPreviewReferenceScope {
 public:
  // `lineBreakSwitch`: the print switch's value.
  explicit RPPreviewReferenceScope(RPInstance& instance, int lineBreakSwitch = runtime::ForcePrintLineBreakSame());
  ~RPPreviewReferenceScope();
  RPPreviewReferenceScope(const RPPreviewReferenceScope&) = delete;
  RPPreviewReferenceScope& operator=(const RPPreviewReferenceScope&) = delete;

 private:
  RPInstance* instance_ = nullptr;  // set when this scope cached the context
};
// Whether the print switch asks for the screen's line breaks for a run in device output or print preview that
// is not unpaged.
bool rpForcesScreenLineBreaks(const RPInstance& instance);

}  // namespace rp
