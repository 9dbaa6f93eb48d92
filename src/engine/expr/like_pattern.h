#pragma once
// The LIKE pattern: "%" and "_" with an optional escape character, compiled into a string of units and matched by
// a scan that retries only the most recent "%". Its limits are part of the language: two "%" in a row, or an
// escape character that ends the pattern, make the pattern invalid; a segment is placed at its first fitting
// position ('ab' LIKE '%_' is false).

#include <optional>
#include <string>
#include <string_view>

namespace rp {

// Token units of a compiled pattern; every other unit is a literal character (a literal 1 to 4 put in through
// the escape character is not told apart from a token).
inline constexpr char16_t kLikeAnyOne = 1, kLikeSegmentStart = 2, kLikeSegmentEnd = 3, kLikeAnyRest = 4;

// Compiles a pattern; the escape character is the first of `escape`, none when it is nothing or empty. Nothing for
// an invalid pattern.
std::optional<std::u16string> rpLikeCompile(std::u16string_view pattern, std::optional<std::u16string_view> escape);
bool rpLikeMatch(std::u16string_view compiled, std::u16string_view text);

// The compiled form of a pattern, kept while it is asked for again: a constant pattern is compiled once.
const std::optional<std::u16string>& rpLikeCompileCached(std::u16string_view pattern,
                                                         std::optional<std::u16string_view> escape);

}  // namespace rp
