/*
 * Passes a save request to the saveAs output hook, answering -1 when none is set.
 */
#include "engine/core/save_as_request.h"

#include "engine/core/output_hooks.h"

namespace rp {

std::int32_t rpSaveAs(RPInstance& instance, RPSaveAsRequest& request) {
  return rpOutputHooks().saveAs != nullptr ? rpOutputHooks().saveAs(instance, request) : -1;
}

}  // namespace rp
