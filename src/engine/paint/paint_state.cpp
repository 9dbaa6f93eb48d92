/*
 * Creates an instance's paint state on first access and keeps each band's clip regions in it,
 * keyed by record address.
 */
#include "engine/paint/paint_state.h"

#include "engine/core/instance.h"

void std::default_delete<rp::RPPaintState>::operator()(rp::RPPaintState* state) const noexcept {
  delete state;
}

namespace rp {

RPPaintState& rpPaintState(RPInstance& instance) {
  if (!instance.paintState) {
    instance.paintState.reset(new RPPaintState);
  }
  return *instance.paintState;
}

const RPBandClip& rpBandClip(RPInstance& instance, const RPBandRecord* band) {
  // Shared empty result: a lookup with find adds no map entry for an unknown band.
  static const RPBandClip kNone;
  RPPaintState& state = rpPaintState(instance);
  const auto found = state.bandClips.find(band);
  return found == state.bandClips.end() ? kNone : found->second;
}

void rpSetBandClip(RPInstance& instance, const RPBandRecord* band, RPBandClip clip) {
  // Overwrites in place, so a reference from rpBandClip to this band's stored entry then shows the
  // new regions.
  rpPaintState(instance).bandClips[band] = std::move(clip);
}

}  // namespace rp
