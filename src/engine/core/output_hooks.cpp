#include "engine/core/output_hooks.h"

namespace rp {

namespace {

RPOutputHooks& Hooks() {
  static RPOutputHooks hooks;
  return hooks;
}

}  // namespace

void rpSetOutputHooks(const RPOutputHooks& hooks) {
  Hooks() = hooks;
}

const RPOutputHooks& rpOutputHooks() {
  return Hooks();
}

}  // namespace rp
