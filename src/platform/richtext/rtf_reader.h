#pragma once
// Reads the rich-text format that stored values hold (written down in docs/rich-text-format.md). Nothing read is
// trusted: group depth, table sizes, numbers and pictures are bounded, and damaged input still gives the readable
// text it holds. Reading never fails.

#include <cstddef>
#include <limits>
#include <string_view>

#include "platform/richtext/rich_document.h"

namespace rp::platform::richtext {

// Whether a stored value is rich text: it begins with "{\rtf".
bool IsRichText(std::u16string_view text);

// No bound on the paragraphs read.
inline constexpr std::size_t kAllParagraphs = std::numeric_limits<std::size_t>::max();

// The document of a rich text. Characters above 127 that stand in the text as they are keep their value. Reading
// ends after `paragraphs` paragraphs: what a view that shows only the top of a long text needs of it.
RichDocument ReadRtf(std::u16string_view text, std::size_t paragraphs = kAllParagraphs);

// The document of a stored value: rich text when it is one, else its plain text; at most `paragraphs` of them.
RichDocument ReadStoredText(std::u16string_view text, std::size_t paragraphs = kAllParagraphs);

// The readable text of a stored value (the plain text of its document; plain text as it stands). Rich text is read
// for its plain text alone, never made into a document: the memory is that of the text answered.
std::u16string StoredPlainText(std::u16string_view text);

// The plain text of a stored value's document, PlainText(ReadStoredText(text)), made the same way: rich text as
// StoredPlainText reads it, plain text with every line end (CR LF, CR or LF) as CR LF. The length of that text, and
// the text written into `out`, at most `capacity` units (out may be null when capacity is 0), unterminated; the answer
// is the whole text's length, which may exceed the capacity.
std::size_t DocumentPlainTextLength(std::u16string_view text);
std::size_t WriteDocumentPlainText(std::u16string_view text, char16_t* out, std::size_t capacity);

}  // namespace rp::platform::richtext
