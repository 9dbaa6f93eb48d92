#pragma once
// The device contexts that the window doors hand to hosts.

#include "platform/draw/device_context.h"
#include "recordpane/window.h"

namespace rp {

// The context behind a handle of rpwBeginPaint or rpwGetDC that has not been given back; null for any other.
platform::DeviceContext* rpResolveHostDc(RPHdc dc);

}  // namespace rp
