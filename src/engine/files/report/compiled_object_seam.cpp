/*
 * Passes compiled objects between report streams, which use unsigned bytes, and the compiled-form
 * writer and reader, which use char strings.
 */
#include "engine/files/report/compiled_object_seam.h"

#include <string_view>

#include "engine/core/instance.h"
#include "engine/files/compiled/compiled_object.h"

namespace rp {

std::optional<std::vector<std::uint8_t>> rpCompiledObjectBytes(RPInstance& instance) {
  const std::optional<std::string> bytes = rpWriteCompiledObject(instance);
  if (!bytes) return std::nullopt;
  // Each char converts modulo 256, so a char of -1 becomes 255 with its bits unchanged.
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::unique_ptr<RPInstance> rpInstanceFromCompiledObject(std::span<const std::uint8_t> bytes,
                                                         runtime::ScriptContext* script) {
  // The view borrows the caller's bytes without copying, so they must stay alive during the call.
  return rpReadCompiledObject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), script);
}

}  // namespace rp
