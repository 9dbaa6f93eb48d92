#pragma once
// Item values and their texts: the display text through a display format, the neutral text, and reading a text
// (an edit, an import, a host's text) as a value of a column.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/item_value.h"
#include "engine/data/table_record.h"

namespace rp {

class SharedTexts;

struct RPInstance;
namespace runtime {
class DisplayFormat;
}

// The characters that an item's or a field's display text may fill, its end included: 512, or the size of the
// table's largest column when that is more. The documents that lay out fields cut their texts to one less.
std::int32_t rpDisplayTextLimit(const RPTableRecord& table);

// The display text: the column's display format when it has one, else the instance's default format of the type,
// as long as the format makes it (nothing is cut). An empty text for null. `columnFormat` may be null; so may
// `instance` (every value then as "[GENERAL]" writes it). For a column of the edit-mask style (`editMask`) dates,
// times and datetimes are written in the neutral form instead, which the mask reads back whatever the format.
std::u16string rpFormatItemValue(const RPInstance* instance, const RPItemValue& value, ColumnType type,
                                 const runtime::DisplayFormat* columnFormat, bool editMask = false);

// How number texts are written: neutral ("." separates the places, no grouping), or the user's notation with the
// given separators (0: the regional settings' own).
struct RPNotation {
  bool neutral = true;
  char16_t decimal = 0;
  char16_t thousands = 0;
};

// Reads a text as a value of the column type: nothing when it is no valid value of the type (a number out of the
// type's range, a negative number for a ulong, a text longer than a char(n) column takes). The item of a text
// column comes from `shared` when given.
std::optional<RPItemValue> rpTextToItemValue(const RPColumnDef& column, std::u16string_view text,
                                             const RPNotation& notation = {}, SharedTexts* shared = nullptr);

// Whether a text column takes the text: no longer than a char(n) column's n.
bool rpTextFitsTextColumn(const RPColumnDef& column, std::u16string_view text);

// The neutral text of a value (empty for null).
std::u16string rpItemValueToNeutralText(const RPItemValue& value, ColumnType type);

}  // namespace rp
