#pragma once
// The entry lists of an object library that the host asks for: the names of its compiled entries, and a detail
// list with each entry's modification time and comment.

#include <optional>
#include <string>
#include <string_view>

namespace rp {

// The names of the library's compiled entries (".rpo"), in library order and without the extension, separated by
// tabs. Nothing when the library does not open.
std::optional<std::u16string> rpLibraryEntryNames(std::string_view library);

// One line per compiled entry (source entries ".rps" for a library whose name ends in ".kfl", in any case),
// separated by CR LF: the name without its extension, a tab, the modification time in local time
// ("mm/dd/yyyy hh:mm:ss"), a tab, and the comment with every CR, LF and tab made a blank. Nothing when the library
// does not open.
std::optional<std::u16string> rpLibraryEntryDetails(std::string_view library);

}  // namespace rp
