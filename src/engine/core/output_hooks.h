#pragma once
// What the outputs lend the rooms below them: saving the rows as a file (files/), starting the graph's defaults
// (graph/) and the crosstab definition dialog (crosstab/). The functions that the model and the control declare
// for them (rpSaveAs, rpStartGraphDefaults, RPRecordpaneCtrl::CrosstabDialog) answer through these; the exported
// interface installs them as the library is loaded (engine/api/exports.cpp). Until then a save fails, the graph's
// defaults are read on their first use and the dialog does not run.

#include <cstdint>

#include "engine/core/hook_table.h"

namespace rp {

struct RPInstance;
struct RPSaveAsRequest;

struct RPOutputHooks {
  // rpSaveAs (engine/core/save_as_request.h).
  std::int32_t (*saveAs)(RPInstance& instance, RPSaveAsRequest& request) = nullptr;
  // rpStartGraphDefaults (engine/control/engine_startup.h).
  void (*startGraphDefaults)() = nullptr;
  // RPRecordpaneCtrl::CrosstabDialog for the control's instance (engine/control/recordpane_ctrl.h).
  std::int32_t (*crosstabDialog)(RPInstance* instance) = nullptr;
};

// Installs the hooks, replacing any installed before.
inline void rpSetOutputHooks(const RPOutputHooks& hooks) {
  rpHookTable<RPOutputHooks>() = hooks;
}
// The hooks installed (each null until then).
inline const RPOutputHooks& rpOutputHooks() {
  return rpHookTable<RPOutputHooks>();
}

}  // namespace rp
