#pragma once
// The criteria grid as a property page that a host puts into a property sheet (the record: recordpane/criteria.h).

#include "platform/window/window_types.h"

namespace rp {

// The page's procedure. The page answers 0 to every message once the record's control window is gone or holds no
// object.
platform::LResult rpCriteriaPageProc(platform::Hwnd page, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam);

}  // namespace rp
