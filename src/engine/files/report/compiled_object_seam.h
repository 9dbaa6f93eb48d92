#pragma once
// What report files need of the compiled form: the "object" stream of a saved Recordpane holds its compiled form
// (docs/compiled-form.md), beside the "source" stream that holds its definition as text.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace rp {

struct RPInstance;
namespace runtime {
class ScriptContext;
}

// The compiled form of the instance, as the bytes of the "object" stream: its header and its blocks. Nothing when
// it cannot be written.
std::optional<std::vector<std::uint8_t>> rpCompiledObjectBytes(RPInstance& instance);

// An instance rebuilt from the bytes of an "object" stream; null when they hold no valid compiled form of the
// current version, and the loader then compiles the "source" stream.
std::unique_ptr<RPInstance> rpInstanceFromCompiledObject(std::span<const std::uint8_t> bytes,
                                                         runtime::ScriptContext* script);

}  // namespace rp
