#pragma once
// Objects read from object libraries: an entry NAME is the compiled form NAME.rpo or the definition NAME.rps.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// The bytes of the entry `name` (a plain file name) in the first library of `libraryList` that holds it. None when
// no library holds it, the name is no valid entry name, or the entry is larger than `limit` bytes.
std::optional<std::vector<std::uint8_t>> rpReadLibraryFile(std::u16string_view libraryList, std::u16string_view name,
                                                           std::size_t limit);

// The libraries of a library list text: its names separated by ";" or ",", blanks around each name dropped.
std::vector<std::u16string> rpSplitLibraryList(std::u16string_view list);

}  // namespace rp
