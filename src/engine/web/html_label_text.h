#pragma once
// Texts made ready for a page: labels with accelerator marks and the blanks of positioned texts. Both results are
// markup: the callers write them as they stand, so every character that markup would read ("<", ">", "&" and '"')
// leaves here as its entity.

#include <cstddef>
#include <string>
#include <string_view>

namespace rp {

// Appends a label as markup text: "&&" gives one "&" (the second "&" is then read again by itself), "&nbsp;" stays,
// any other "&" is an accelerator mark and is dropped; "<", ">" and '"' become their entities. With `keepSpaces`,
// a blank between two blanks becomes "&nbsp;", so that a run of blanks keeps its width.
void rpLabelToMarkup(std::u16string& buffer, std::u16string_view label, bool keepSpaces);
// The label with its accelerator marks dropped by the same rules, as plain text (for attribute values and text
// nodes, which the writers escape): its "&nbsp;" is the hard blank it stands for (U+00A0).
std::u16string rpLabelToPlainText(std::u16string_view label);

// At most `count` characters of `text` as markup, blanks as "&nbsp;", into `destination` (emptied first). With a
// `limit` other than 0 the result and its terminator stay within `limit` characters: a character whose markup no
// longer fits is left out and copying goes on with the next one.
void rpSpacesToNbsp(std::u16string& destination, std::u16string_view text, std::size_t count, std::size_t limit);
// At most `count` characters of `text` as plain text for a text node, each blank as a hard blank (U+00A0), so
// that a positioned text keeps its runs of blanks.
std::u16string rpSpacesToHardBlanks(std::u16string_view text, std::size_t count);

}  // namespace rp
