#include "engine/data/query_mode.h"

#include "engine/core/instance.h"

namespace rp {

int rpSetQueryMode(RPInstance& instance, bool on) {
  if (instance.state.Has(State::QueryMode) == on) {
    return 0;
  }
  // TODO: swap the criteria rows and the data rows of the Primary buffer (under the mode-switch mark) once
  // query-mode editing keeps its criteria rows; until then the mode cannot be switched.
  return -1;
}

RPQueryModeOff::RPQueryModeOff(RPInstance& instance) : instance_(instance) {
  wasOn_ = instance.state.Has(State::QueryMode);
  ok_ = !wasOn_ || rpSetQueryMode(instance, false) == 0;
}

RPQueryModeOff::~RPQueryModeOff() {
  if (wasOn_ && ok_) {
    rpSetQueryMode(instance_, true);
  }
}

}  // namespace rp
