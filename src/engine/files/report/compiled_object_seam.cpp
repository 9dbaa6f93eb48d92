#include "engine/files/report/compiled_object_seam.h"

#include "engine/core/instance.h"

namespace rp {

std::optional<std::vector<std::uint8_t>> rpCompiledObjectBytes(RPInstance& /*instance*/) {
  // TODO: the compiled form's writer (rpWriteCompiledObject, as the block stream of a library entry); until it is
  // connected no "object" stream can be written, and saving a whole Recordpane fails.
  return std::nullopt;
}

std::unique_ptr<RPInstance> rpInstanceFromCompiledObject(std::span<const std::uint8_t> /*bytes*/,
                                                         runtime::ScriptContext* /*script*/) {
  // TODO: the compiled form's checked reader (rpReadCompiledObject); until it is connected every file is loaded
  // from its "source" stream.
  return nullptr;
}

}  // namespace rp
