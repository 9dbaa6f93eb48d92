#pragma once
// What the outputs lend the rooms below them: saving the rows as a file (files/) and starting the graph's defaults
// (graph/). The functions that the model and the control declare for them (rpSaveAs, rpStartGraphDefaults) answer
// through these; the exported interface installs them as the library is loaded (engine/api/exports.cpp). Until
// then a save fails and the graph's defaults are read on their first use.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPSaveAsRequest;

struct RPOutputHooks {
  // rpSaveAs (engine/core/save_as_request.h).
  std::int32_t (*saveAs)(RPInstance& instance, RPSaveAsRequest& request) = nullptr;
  // rpStartGraphDefaults (engine/control/engine_startup.h).
  void (*startGraphDefaults)() = nullptr;
};

// Installs the hooks, replacing any installed before.
void rpSetOutputHooks(const RPOutputHooks& hooks);
// The hooks installed (each null until then).
const RPOutputHooks& rpOutputHooks();

}  // namespace rp
