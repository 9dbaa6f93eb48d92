#include "engine/core/band_background_reader.h"

namespace rp {

int rpParseBandBackground(RPCompileContext& /*context*/, RPBandBackground& /*background*/,
                          std::u16string_view /*prefix*/) {
  // TODO: the background attribute tables arrive with the presentation objects' background attributes. Until
  // then no attribute is taken, so a band clause that gives one fails at it.
  return -1;
}

}  // namespace rp
