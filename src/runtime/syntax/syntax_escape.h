#pragma once
// The one escaper of texts that are written between double quotes in the object syntax (rpSyntaxEscape).

#include <string>
#include <string_view>

namespace rp::runtime {

// The text with "~" written before every double quote, backslash and tilde; every other character, line breaks,
// tabs, NULs and lone surrogates included, stands as it is. Reading `"` + the result + `"` with the tokenizer
// gives back exactly the text.
std::u16string EscapeSyntaxText(std::u16string_view text);

}  // namespace rp::runtime
