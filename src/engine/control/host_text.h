#pragma once
// Texts crossing the C interface: a text copied into a host's buffer, and texts the engine hands out until the host
// frees them. A host's own texts are read with HostText (export_support.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rp {

// A copy of the text handed to the host, terminated; only FreeHandedText frees it.
std::uint16_t* HandOutText(std::u16string_view text);
// The same for a text the engine gives up: handed out where it stands, without a copy (a whole page).
std::uint16_t* HandOutText(std::u16string&& text);
// Frees a text that HandOutText made; any other pointer (null included) is ignored. True when one was freed.
bool FreeHandedText(std::uint16_t* text);
// Copies at most `capacity` characters; a terminator follows when the text is shorter than the capacity, so a
// caller passes length + 1. Nothing is written for a null buffer or a capacity below 1.
void CopyToHost(std::u16string_view text, std::uint16_t* buffer, std::int64_t capacity);

}  // namespace rp
