#pragma once
// The object libraries of a library list, and plain files read from them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

// The bytes of the entry `name` (a plain file name) in the first library of `libraryList` that holds it. None when
// no library holds it, the name is no valid entry name, or the entry is larger than `limit` bytes.
std::optional<std::vector<std::uint8_t>> rpReadLibraryFile(std::u16string_view libraryList, std::u16string_view name,
                                                           std::size_t limit);

// The libraries of a library list text: its names separated by ";" or ",", blanks around each name dropped.
std::vector<std::u16string> rpSplitLibraryList(std::u16string_view list);

}  // namespace rp
