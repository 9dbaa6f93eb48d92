// What the files of the paginator share: the height of an unpaged page, page y narrowed to 32 bits, and whether a
// band holds nested reports.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/band_record.h"
#include "engine/gobs/object_record.h"

namespace rp::paginator_measures {

inline constexpr std::int32_t kUnpagedHeight = 0x7FFFFFFF;

inline std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

inline bool HoldsReports(const RPBandRecord& band) {
  return std::any_of(band.objects.begin(), band.objects.end(),
                     [](const auto& object) { return object != nullptr && object->kind == ObjectKind::Report; });
}

}  // namespace rp::paginator_measures
