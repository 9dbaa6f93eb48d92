#pragma once
// The code table of a column: display texts and the data values they stand for (the "values=" attribute), with an
// index by display text and one by data text. Both indexes name the first entry of a text, so a duplicated text
// finds the entry written first.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rp {

struct RPInstance;

struct RPCodeTableEntry {
  std::u16string display;
  std::u16string value;
  bool hasValue = false;  // without a data value the display text stands for itself
};

struct RPCodeTable {
  std::vector<RPCodeTableEntry> entries;
  std::u16string source;  // the values text the entries were read from
  std::unordered_map<std::u16string, std::size_t> byDisplay;
  std::unordered_map<std::u16string, std::size_t> byValue;

  // The data text of an entry: its value, or its display text when it has none.
  const std::u16string& DataOf(const RPCodeTableEntry& entry) const {
    return entry.hasValue ? entry.value : entry.display;
  }
  // Makes both indexes anew from the entries.
  void Reindex();
  // The first entry with the display text or with the data text; null when there is none.
  const RPCodeTableEntry* FindDisplay(std::u16string_view display) const;
  const RPCodeTableEntry* FindValue(std::u16string_view value) const;
  // Whether entry `index` is the first of its display text and of its data text (what a list shows once).
  bool IsFirstOfItsTexts(std::size_t index) const;
};

// The data text that stands for a null item.
inline constexpr std::u16string_view kNullCodeValue = u"null!";

// Each part of a values text is cut at this many characters.
inline constexpr std::size_t kCodeTablePartLimit = 511;

// Reads a values text: one entry per "/"-separated part (one leading "/" is skipped, "//" is a "/" of the text),
// the display text before a TAB and the data text after it; a part without a TAB is the display text alone. For a
// date-time column an entry whose data text reads as a midnight also stands for that value written with the
// instance's default date format (or, when that writes it as it stands, the default date-time format), so both
// forms find the display text. `instance` may be null (the "[SHORTDATE]" and "[SHORTDATE] [TIME]" defaults).
RPCodeTable rpParseCodeTable(std::u16string_view values, bool dateTimeColumn, const RPInstance* instance);

// The code table of table column `column` (1-based), built from its values text on first use and kept with the
// column. Without values text a plain edit or edit mask without the code-table option has none (null); any other
// column an empty one. Null for a column that does not exist.
const RPCodeTable* rpColumnCodeTable(RPInstance& instance, int column);

// The data text of a display text (a shown value chosen by the user): nothing for the data text "null!" (in any
// case), the entry's data text, or the display text itself when no entry shows it.
std::optional<std::u16string> rpCodeTableDisplayToData(const RPCodeTable* table, std::u16string_view display);
// The display text of a data text (a formatted item); nothing when no entry has it.
std::optional<std::u16string> rpCodeTableDataToDisplay(const RPCodeTable* table, std::u16string_view value);

}  // namespace rp
