#pragma once
// Objects read from object libraries: an entry NAME is the compiled form NAME.rpo or the definition NAME.rps.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

namespace runtime {
class ScriptContext;
}
struct RPInstance;

// The instance of entry `entry` from the first of `libraries` (directories, opened by the names given) that holds
// it; the compiled form wins over the definition. Null when no library holds it, the name is not a valid entry
// name, or the entry does not compile.
std::unique_ptr<RPInstance> rpLoadFromLibraries(const std::vector<std::u16string>& libraries, std::u16string_view entry,
                                                runtime::ScriptContext* script);

}  // namespace rp
