#include "engine/core/paint_hooks.h"

namespace rp {

namespace {

RPPaintHooks& Hooks() {
  static RPPaintHooks hooks;
  return hooks;
}

}  // namespace

void rpSetPaintHooks(const RPPaintHooks& hooks) {
  Hooks() = hooks;
}

const RPPaintHooks& rpPaintHooks() {
  return Hooks();
}

}  // namespace rp
