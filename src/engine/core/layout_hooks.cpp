/*
 * Keeps the installed hooks in a function-local static, constructed when a caller first needs it.
 */
#include "engine/core/layout_hooks.h"

namespace rp {

namespace {

RPLayoutHooks& Hooks() {
  static RPLayoutHooks hooks;
  return hooks;
}

}  // namespace

void rpSetLayoutHooks(const RPLayoutHooks& hooks) {
  Hooks() = hooks;
}

const RPLayoutHooks& rpLayoutHooks() {
  return Hooks();
}

}  // namespace rp
