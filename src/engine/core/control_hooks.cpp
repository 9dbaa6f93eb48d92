/*
 * Holds the one hook table in a function-local static, which is built on first use.
 */
#include "engine/core/control_hooks.h"

namespace rp {

namespace {

RPControlHooks& Hooks() {
  static RPControlHooks hooks;
  return hooks;
}

}  // namespace

void rpSetControlHooks(const RPControlHooks& hooks) {
  Hooks() = hooks;
}

const RPControlHooks& rpControlHooks() {
  return Hooks();
}

}  // namespace rp
