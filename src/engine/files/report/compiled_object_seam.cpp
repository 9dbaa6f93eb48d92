#include "engine/files/report/compiled_object_seam.h"

#include "engine/core/instance.h"

namespace rp {

std::optional<std::vector<std::uint8_t>> rpCompiledObjectBytes(RPInstance& /*instance*/) {
  // TODO: the writer of the compiled form (rpBinWriteInstance and the block stream); until it is connected no
  // "object" stream can be written, and saving a whole Recordpane fails.
  return std::nullopt;
}

std::unique_ptr<RPInstance> rpInstanceFromCompiledObject(std::span<const std::uint8_t> /*bytes*/,
                                                         runtime::ScriptContext* /*script*/) {
  // TODO: the checked reader of the compiled form (rpReadCompiledBlocks and rpBinReadInstance); until it is
  // connected every file is loaded from its "source" stream.
  return nullptr;
}

}  // namespace rp
