#pragma once
// The readers of the object syntax. Readers never raise: a missing or unexpected token is reported by the result
// or by the caller's error flag, and a token of the wrong kind stays in the input.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/syntax_input.h"

namespace rp {

struct RPCompileContext;

// Compile path.

// An optional "(", an optional punctuation token ("-" negates; any other symbol is dropped, so "+5" reads 5), a
// whole number, and ")" when "(" was read (its absence is no error). True with the value in `out`; false when no
// number follows.
[[nodiscard]] bool rpSyntaxReadLong(RPSyntaxInput& input, std::int32_t& out);
// The text of the next quoted string, or nothing.
std::optional<std::u16string> rpSyntaxReadString(RPSyntaxInput& input);
// A word of the yes/no table ("yes", "no", "true", "false", any case). Sets `error` and returns false when no word
// follows or the word is not in the table.
bool rpSyntaxReadBool(RPSyntaxInput& input, bool& error);
// The next word lower-cased, with `error` cleared; `error` set and an empty text when no word follows.
std::u16string rpSyntaxReadWordLower(RPSyntaxInput& input, bool& error);
// True when "=" (or ",") follows; it is consumed. Another punctuation token is handed back.
bool rpSyntaxExpectEquals(RPSyntaxInput& input);
bool rpSyntaxExpectComma(RPSyntaxInput& input);
// The next token when it is a word, or nothing.
std::optional<std::u16string> rpSyntaxReadWord(RPSyntaxInput& input);

// Modify path.

// A whole number without sign: true and the value, or false when none follows.
[[nodiscard]] bool rpSyntaxModifyReadLong(RPSyntaxInput& input, std::int32_t& out);
std::optional<std::u16string> rpSyntaxModifyReadString(RPSyntaxInput& input);
// A quoted string holding an optionally signed whole number: true and the value; false when the text holds
// anything else. The token is consumed either way; an empty text or a lone sign gives 0.
bool rpSyntaxReadQuotedLong(RPSyntaxInput& input, std::int32_t& out);
// A word or, failing that, a quoted string, looked up in the yes/no table.
bool rpSyntaxReadBoolWord(RPSyntaxInput& input, bool& error);
bool rpSyntaxSkipEquals(RPSyntaxInput& input);

// A whole number's text as a signed 32-bit value (the low 32 bits of a longer value).
std::int32_t rpSyntaxWholeNumber(std::u16string_view digits);

// Stores the first syntax error of the compile: message 93 with the tokenizer's line and column. A compile that
// already has an error text keeps it.
void rpSyntaxReportError(RPCompileContext& context);
// Records, unless an error is recorded already, message 93 with the place it names (where the fault is written)
// and a sentence of `detail` after it that says what is wrong there.
void rpSyntaxReportErrorAt(RPCompileContext& context, std::int32_t line, std::int32_t column,
                           std::u16string_view detail);

}  // namespace rp
