#pragma once
// Mnemonics: the character after a single "&" in a label ("&&" is a literal ampersand; the last one wins), and
// the keyboard jump to the column or button object whose label or accelerator carries it.
//
// Characters are compared whole, upper-cased as UTF-16 code units: a mnemonic outside Latin-1 matches only its own
// key, never another character that shares its low byte.

#include <string_view>

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPColumnPart;

// The mnemonic of a label; 0 when it has none.
char16_t rpMnemonicOf(std::u16string_view text);
// Whether the label's mnemonic is `key`, compared upper-cased.
bool rpMatchMnemonic(std::u16string_view text, char16_t key);
// Whether an object answers `key` (already upper-cased): a column by its accelerator character, else a check box by
// the mnemonic of its first code-table text (with two entries or more), radio buttons by that of any of theirs; a
// button by the mnemonic of its text for the evaluation row.
bool rpGobMatchesMnemonic(RPInstance& instance, RPObjectRecord& object, char16_t key);
// The index of the first radio button (code-table entry) of a column whose text's mnemonic is `key`; -1 when none.
int rpRadioButtonOfMnemonic(RPInstance& instance, const RPColumnPart& column, char16_t key);

}  // namespace rp
