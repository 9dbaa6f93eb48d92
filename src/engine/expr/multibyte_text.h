#pragma once
// Texts in the engine's 8-bit code page, code page 1252 (the one its 8-bit text files use), for the byte-counting
// functions (LENA, FILLA, POSA and the others). The result never depends on the process's locale.

#include <optional>
#include <string>
#include <string_view>

namespace rp {

// The text in code page 1252, one byte a character; nothing when a character has no byte there.
std::optional<std::string> rpToMultibyte(std::u16string_view text);
// Bytes of code page 1252 back to UTF-16: every byte is one character.
std::optional<std::u16string> rpFromMultibyte(std::string_view bytes);

}  // namespace rp
