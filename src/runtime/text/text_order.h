#pragma once
// The two orders of text: binary, by UTF-16 code unit, and linguistic, by the root collation of the Unicode
// collation algorithm at tertiary strength. The linguistic order never depends on the process's locale or LANG.
//
// In linguistic order letters sort alphabetically before case is looked at ("a" < "B" < "b"), accents count after
// the base letters ("cote" < "coté" < "côte"), and lower case sorts before upper case ("a" < "A"). Two texts that the
// collation finds equal (canonically equivalent spellings, ignorable characters) are ordered by their code units,
// so only identical texts compare equal and every sort is deterministic.

#include <string>
#include <string_view>

namespace rp::runtime {

enum class TextOrder { Binary, Linguistic };

// -1, 0 or 1 by code units (unsigned); a text sorts after its own prefixes.
int CompareBinary(std::u16string_view left, std::u16string_view right);
// -1, 0 or 1 in linguistic order; 0 only for identical texts.
int CompareLinguistic(std::u16string_view left, std::u16string_view right);
int CompareText(TextOrder order, std::u16string_view left, std::u16string_view right);

// -1, 0 or 1 by code units after simple case folding of each unit (shFoldChar): "ABC" equals "abc".
int CompareFolded(std::u16string_view left, std::u16string_view right);

// A byte string whose order under plain byte comparison (std::string's operator<, memcmp) is the linguistic order
// of the texts, tie-break included: for bulk sorting, compute each key once and compare keys.
std::string LinguisticSortKey(std::u16string_view text);
// Appends the text's LinguisticSortKey to `keys`, for many keys kept one after another in one string.
void AppendLinguisticSortKey(std::u16string_view text, std::string& keys);

}  // namespace rp::runtime
