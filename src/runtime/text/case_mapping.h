#pragma once
// Case mapping by the Unicode character database, the same under every locale (no Turkish dotted I, no Lithuanian
// accents): what users of any LANG get alike.
//
// The single-character forms map one code unit to one code unit and leave a unit unchanged when its mapping is not a
// single unit (surrogates, "ß" to upper case). The text forms apply the full mappings and may change the length
// ("ß" becomes "SS"); unpaired surrogates pass through unchanged.

#include <string>
#include <string_view>

namespace rp::runtime {

char16_t shUpperChar(char16_t c);
char16_t shLowerChar(char16_t c);
// Simple case folding, for comparisons that ignore case ("K" and the Kelvin sign both fold to "k").
char16_t shFoldChar(char16_t c);

// Whether `text` begins with `prefix`, case ignored character by character (simple folding).
bool shStartsWithNoCase(std::u16string_view text, std::u16string_view prefix);
// Whether `a` and `b` are the same text, case ignored character by character (simple folding): equal lengths, so
// "Straße" and "STRASSE" differ.
bool shEqualsNoCase(std::u16string_view a, std::u16string_view b);

std::u16string shUpperText(std::u16string_view text);
std::u16string shLowerText(std::u16string_view text);
// Full case folding ("Straße" and "STRASSE" fold alike).
std::u16string shFoldText(std::u16string_view text);

}  // namespace rp::runtime
