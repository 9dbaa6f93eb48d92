#pragma once
// The host's script context behind the C face: the script machine, and the values it has handed to the host.

#include <map>
#include <memory>
#include <string>

#include "recordpane/types.h"
#include "runtime/script/script_context.h"
#include "runtime/script/script_value.h"

// A value handed to the host: the engine's value, which the host's record points into.
struct RPScriptBox {
  rp::runtime::ScriptValue value;
};

struct RPScriptContext final : rp::runtime::ScriptContext {
  void* HostFace() override { return this; }

  std::map<const RPScriptBox*, std::unique_ptr<RPScriptBox>> boxes;  // the values the host has not freed yet
  ~RPScriptContext() override;                                       // releases the references among the boxes
};

namespace rp {

inline runtime::ScriptContext* ScriptContextOf(RPScriptContext* context) {
  return context;
}

}  // namespace rp
