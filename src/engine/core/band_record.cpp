/*
 * Defines these members where RPObjectRecord is complete, as destroying the owned objects
 * requires.
 */
#include "engine/core/band_record.h"

#include "engine/gobs/object_record.h"

namespace rp {

RPBandRecord::RPBandRecord() = default;
RPBandRecord::~RPBandRecord() = default;

}  // namespace rp
