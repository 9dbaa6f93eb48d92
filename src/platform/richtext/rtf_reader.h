#pragma once
// Reads the rich-text format that stored values hold (written down in docs/rich-text-format.md). Nothing read is
// trusted: group depth, table sizes, numbers and pictures are bounded, and damaged input still gives the readable
// text it holds. Reading never fails.

#include <string_view>

#include "platform/richtext/rich_document.h"

namespace rp::platform::richtext {

// Whether a stored value is rich text: it begins with "{\rtf".
bool IsRichText(std::u16string_view text);

// The document of a rich text. Characters above 127 that stand in the text as they are keep their value.
RichDocument ReadRtf(std::u16string_view text);

// The document of a stored value: rich text when it is one, else its plain text.
RichDocument ReadStoredText(std::u16string_view text);

// The readable text of a stored value (the plain text of its document; plain text as it stands).
std::u16string StoredPlainText(std::u16string_view text);

}  // namespace rp::platform::richtext
