// The export of the chart library bridge.

#include "engine/api/export_support.h"
#include "engine/graph/chart_bridge.h"
#include "recordpane/graph.h"

RP_API std::int32_t BGR_ResetDirectXInstaller(std::intptr_t /*unused*/) {
  return rp::Guarded(std::int32_t{-1}, [] {
    rp::bgrResetDirectXInstaller();
    return std::int32_t{0};
  });
}
