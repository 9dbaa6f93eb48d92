#include "engine/control/recordpane_ctrl.h"

#include "engine/core/instance.h"

void std::default_delete<rp::RPRecordpaneCtrl>::operator()(rp::RPRecordpaneCtrl* control) const noexcept {
  delete control;
}
