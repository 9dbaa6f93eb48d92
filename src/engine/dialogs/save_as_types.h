#pragma once
// The file types that the save-rows-as dialog offers, and how a save request's type and header row map to the
// dialog's 1-based filter index and back. The full list has 31 entries; the short list twelve of them, in the
// order of the full list. Only the text types take an encoding.

#include <cstdint>
#include <string>
#include <string_view>

namespace rp {

// Bits of the flag word of a save-as choice.
inline constexpr std::uint32_t kSaveAsHeaderRow = 0x1;
inline constexpr std::uint32_t kSaveAsBinarySpreadsheet = 0x4;  // the Excel5 and Excel8 types

inline constexpr int kSaveAsFullListSize = 31;
inline constexpr int kSaveAsShortListSize = 12;

struct RPSaveAsTypeChoice {
  std::int32_t type = 2;
  std::uint32_t flags = kSaveAsHeaderRow;
  friend bool operator==(const RPSaveAsTypeChoice&, const RPSaveAsTypeChoice&) = default;
};

// The filter of the dialog: names and patterns, each followed by "|", from the string table.
std::u16string rpSaveAsFilterText(bool shortList);

// The 1-based filter index that a request of `type` (with `headerRow`) opens on, in the short list when
// `shortList` (an entry the short list lacks keeps its full-list index). `binarySpreadsheet` becomes whether the
// type is Excel5 or Excel8.
int rpSaveAsFilterIndex(std::int32_t type, bool headerRow, bool shortList, bool& binarySpreadsheet);

// The type and flag word of a chosen 1-based filter index; any index outside the list gives text with a header row.
RPSaveAsTypeChoice rpSaveAsTypeOfIndex(int index, bool shortList);

// The full-list index of a short-list index and back; an index with no counterpart is answered unchanged.
int rpSaveAsFullIndex(int shortIndex);
int rpSaveAsShortIndex(int fullIndex);

// Whether the entry of the 1-based full-list index is written as text in a chosen encoding.
bool rpSaveAsTypeTakesEncoding(int fullIndex);

// The folder the dialog starts in: the proposed name up to its last "/" (without it, unless it is the root's); a
// name without one as it is.
std::u16string rpSaveAsInitialFolder(std::u16string_view proposed);

}  // namespace rp
