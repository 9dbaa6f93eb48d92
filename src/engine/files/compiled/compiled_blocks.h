#pragma once
// An instance and the blocks of its compiled form, in both directions, for the container writers and readers
// (library entries, memory images, report-file streams).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/compiled/block_stream.h"

namespace rp {

struct RPInstance;
namespace runtime {
class ScriptContext;
}  // namespace runtime

// The blocks of the instance's compiled form, block 1 (the instance) first; nothing when a record does not fit
// its block.
std::optional<std::vector<std::string>> rpWriteInstanceBlocks(const RPInstance& instance);

// The working instance rebuilt from `blocks`, with the data blocks that travel beside them (`companion`, may be
// empty); null, with nothing left behind, when any block does not fit its layout.
std::unique_ptr<RPInstance> rpReadInstanceBlocks(RPCompiledBlocks blocks, std::string companion,
                                                 runtime::ScriptContext* script);

}  // namespace rp
