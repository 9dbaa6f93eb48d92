#pragma once
// Texts in the run-time library's current multibyte code page, for the byte-counting functions (LENA, FILLA, POSA
// and the others). The engine never sets the locale: the host's process does.

#include <optional>
#include <string>
#include <string_view>

namespace rp {

// The text in the current code page; nothing when a character cannot be represented.
std::optional<std::string> rpToMultibyte(std::u16string_view text);
// Bytes of the current code page back to UTF-16; nothing when they do not form whole characters.
std::optional<std::u16string> rpFromMultibyte(std::string_view bytes);

}  // namespace rp
