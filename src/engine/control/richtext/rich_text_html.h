#pragma once
// Rich-text values in web pages: the whole page that the rich-text writer saves, cut down to a fragment that stands
// inside a cell.

#include <string>
#include <string_view>

namespace rp {

// Appends the fragment of a saved HTML page: its body becomes a <div> with the body's attributes, every paragraph
// loses its margins, and what stands before the body and from "</body>" on is dropped. A page without a body gives
// an empty "<div></div>".
void rpAppendRichTextFragment(std::u16string& out, std::u16string_view savedHtml);

}  // namespace rp
