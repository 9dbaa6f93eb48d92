// The fuzz targets linked into the replay program: each one's name and its entry point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rp::fuzz {

struct ReplayTarget {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayTarget kReplayTargets[];
extern const std::size_t kReplayTargetCount;

}  // namespace rp::fuzz
