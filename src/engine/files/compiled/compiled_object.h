#pragma once
// The compiled object of an instance as one byte block: the block stream that libraries keep as an entry, that
// report files keep as their "object" stream and that rpLoadMemory reads (docs/compiled-form.md).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;
namespace runtime {
class ScriptContext;
}  // namespace runtime

// The block stream of the instance's compiled form. Nothing when the instance cannot be written (a record too
// large for its block).
std::optional<std::string> rpWriteCompiledObject(const RPInstance& instance);

// A working instance rebuilt from a block stream, with its presentation object, or null when the bytes are not a
// whole, consistent block stream of version 1150 or later. Every block number, length, count and text is checked;
// a refused stream leaves nothing behind.
std::unique_ptr<RPInstance> rpReadCompiledObject(std::string_view bytes, runtime::ScriptContext* script);

}  // namespace rp
