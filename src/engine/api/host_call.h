#pragma once
// The doors of the exports: a recovery point of the instance, with the control window caught up first or not.

#include <utility>

#include "engine/control/control_catch_up.h"
#include "engine/core/recovery.h"

namespace rp {

// The door of an export: as RunAtRecoveryPoint, with the control caught up first, so that the host's call finds
// the control as a message would.
template <class Work>
auto RunHostCall(RPInstance& instance, Work&& work, decltype(work()) abandoned) -> decltype(work()) {
  return RunAtRecoveryPoint(
      instance,
      [&]() -> decltype(work()) {
        rpCatchUpControl(instance);
        return std::forward<Work>(work)();
      },
      abandoned);
}

// What an export does, for its door: one that neither reads the rows on screen nor moves them (RunLeavingRows), or
// any other (RunHostCall).
enum class HostCall { Any, LeavesRows };

// The door of an export that neither reads the rows on screen nor moves them (a store of an item, a question about
// the definition): as RunAtRecoveryPoint, without the catch-up. What the control left for its next caller (the rows
// after inserts or deletes by message) waits for the next caller that reads it, so that a burst of inserts and
// stores costs one layout; the objects that a store redraws cover the whole window meanwhile (rpRedrawObject).
template <class Work>
auto RunLeavingRows(RPInstance& instance, Work&& work, decltype(work()) abandoned) -> decltype(work()) {
  return RunAtRecoveryPoint(instance, std::forward<Work>(work), abandoned);
}

}  // namespace rp
