// The export of the chart library bridge.

#include "engine/graph/chart_bridge.h"
#include "recordpane/graph.h"

RP_API std::int32_t BGR_ResetDirectXInstaller(std::intptr_t /*unused*/) {
  rp::bgrResetDirectXInstaller();
  return 0;
}
