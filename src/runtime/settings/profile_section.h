#pragma once
// Writing one section of a separate settings file (see settings.h): the section is replaced or removed and every
// other line of the file stays as it was. The file is written beside itself and renamed over, so a failed write
// leaves the old file whole.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rp::runtime {

using ProfileValues = std::vector<std::pair<std::u16string, std::u16string>>;

// Replaces every "[section]" of the file (names compare as the reader compares them) by one section holding
// `values` in order, written at the place of the first one, or at the end. A value is written between double
// quotes, so the reader gives it back with its blanks and quotes. Keys and values holding a line break, and keys
// holding "=" or starting with "[", ";" or "#", cannot be read back and are left out. False when the file could
// not be written, or when the section name holds "]" or a line break.
bool shWritePrivateProfileSection(std::string_view file, std::u16string_view section, const ProfileValues& values);
// Removes every "[section]" of the file with its settings; a missing file stays missing. False when the file could
// not be written.
bool shDeletePrivateProfileSection(std::string_view file, std::u16string_view section);

}  // namespace rp::runtime
