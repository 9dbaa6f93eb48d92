#pragma once
// Engine messages built from the string table with their placeholders filled in (rpMessageText).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rp::runtime {

// One argument of a message: a number for "%d" and "%ld", a text for "%s".
using MessageArgument = std::variant<std::int32_t, std::u16string_view>;

// The text of message `id` with its placeholders filled from `arguments`, in order, one argument each:
//   "%d"  the low 16 bits of a number, as a signed decimal (70000 gives 4464);
//   "%ld" a signed 32-bit number in decimal;
//   "%s"  a text, whole.
// A "%" and the character after it, and "%l" and any character but "d" after it, stand as written and are not
// read again ("%%d" stays "%%d"). A number given for "%s" is written in decimal and a text given for "%d" or
// "%ld" is written as it is; a placeholder left without an argument stands as written.
// Message 1 gives nothing. An id without a text gives "Message %d not in resource file." with the id, taken as
// a signed 16-bit number.
std::optional<std::u16string> MessageText(int id, std::initializer_list<MessageArgument> arguments = {});

// The same formatting over a text given directly.
std::u16string FormatMessage(std::u16string_view format, std::initializer_list<MessageArgument> arguments = {});

}  // namespace rp::runtime
