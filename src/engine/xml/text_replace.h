#pragma once
// In-place search and replace on generated text, with which the XSL-FO, HTML and XHTML writers patch what they
// have already written (page counts, fresh-page markers).

#include <string>
#include <string_view>

namespace rp {

// Replaces every occurrence of `find` in `text` by `replacement`, from the front; text that a replacement put in
// is not searched again. Answers 0, with the text unchanged, when it holds no occurrence (or `find` is empty),
// else 1.
int rpStrReplace(std::u16string& text, std::u16string_view find, std::u16string_view replacement);

}  // namespace rp
