#pragma once
// Text between the terminal and files (UTF-8, or UTF-16 with a byte-order mark) and the engine (UTF-16).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace recordpane_cli {

// UTF-8 to UTF-16; nothing for malformed UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The same, appended to `out`.
void AppendUtf8(std::string& out, std::u16string_view text);
// The UTF-8 of a long text, handed to `each` in pieces of at most 64 Ki units' worth, so that a whole page is
// never held twice; a surrogate pair is never cut.
void ForEachUtf8Piece(std::u16string_view text, const std::function<void(std::string_view)>& each);
// A definition file's bytes: UTF-16 (either byte order) after its byte-order mark, else UTF-8 (a mark skipped).
// Nothing for bytes that are neither.
std::optional<std::u16string> DecodeDefinition(std::string_view bytes);

}  // namespace recordpane_cli
