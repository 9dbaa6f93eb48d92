#include "platform/controls/controls.h"

#include "platform/controls/edit_control.h"

namespace rp::platform {

bool RegisterControlClasses() {
  bool ok = RegisterEditClass();
  return ok;
}

}  // namespace rp::platform
