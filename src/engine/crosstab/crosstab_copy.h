// What the files of the crosstab rebuild share: the band records of the definition copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"

namespace rp::crosstab_copy {

// A band record of the definition copy as the crosstab holds it: its height, pointer and background, each value
// compiled against the crosstab's columns; no objects.
std::unique_ptr<RPBandRecord> CopyBandRecord(RPInstance& instance, const RPBandRecord& model);

}  // namespace rp::crosstab_copy
