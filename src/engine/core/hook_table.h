#pragma once
// The one table of each kind of hooks that a room above lends the rooms below it (RPLayoutHooks, RPPaintHooks and
// the others): installed as the library is loaded, read by the functions that answer through them.

namespace rp {

// The installed hooks of kind `Hooks`: each null until its owner installs them.
template <class Hooks>
Hooks& rpHookTable() {
  static Hooks hooks;
  return hooks;
}

}  // namespace rp
