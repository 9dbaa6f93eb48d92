#pragma once
// What the control object lends the model: making the windows of query mode. The model's rpCreateQueryModeWindows
// answers through it; the control installs it as the library is loaded (engine/control/recordpane_ctrl.cpp).
// Until then no query-mode window can be made.

#include "engine/core/hook_table.h"

namespace rp {

class RPRecordpaneCtrl;

struct RPControlHooks {
  // Makes the criteria editor, the sort text and its list of orders (RPRecordpaneCtrl::CreateQuerySortControls):
  // whether all three were made.
  bool (*createQuerySortControls)(RPRecordpaneCtrl& control) = nullptr;
};

// Installs the hooks, replacing any installed before.
inline void rpSetControlHooks(const RPControlHooks& hooks) {
  rpHookTable<RPControlHooks>() = hooks;
}
// The hooks installed (each null until then).
inline const RPControlHooks& rpControlHooks() {
  return rpHookTable<RPControlHooks>();
}

}  // namespace rp
