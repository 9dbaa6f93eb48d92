/*
 * Writes a text report of the blocks an instance holds for its host, such as "blocks held for the
 * host: 2, 30 bytes" followed by a line for each; an instance without a call-in record reports 0.
 */
#include "engine/api/host_blocks.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace rp {

std::string rpHostBlocksReport(const RPInstance& instance) {
  std::vector<const RPHostBlock*> blocks;
  if (const RPHostCallIn* callIn = rpFindHostCallIn(instance)) {
    for (const auto& [address, block] : callIn->blocks) blocks.push_back(&block);
  }
  // The container is keyed by address, so the order of handing out has to be restored from the
  // sequence numbers.
  std::sort(blocks.begin(), blocks.end(),
            [](const RPHostBlock* a, const RPHostBlock* b) { return a->sequence < b->sequence; });
  std::size_t bytes = 0;
  for (const RPHostBlock* block : blocks) bytes += block->size;
  std::string report = fmt::format("blocks held for the host: {}, {} bytes\n", blocks.size(), bytes);
  for (const RPHostBlock* block : blocks) report += fmt::format("block {}: {} bytes\n", block->sequence, block->size);
  return report;
}

}  // namespace rp
