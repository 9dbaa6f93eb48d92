#pragma once
// Retrieval arguments given as texts, as a person types them into the arguments dialog or a host passes them:
// each text is read as its argument's type, a list argument's text as several items.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/retrieve_statement.h"

namespace rp {

// The items of a list text. Blanks between items are skipped; "'" starts a quoted item that runs to the next "'"
// (or the end), quotes excluded; any other character starts an unquoted item that runs to the next blank or ",".
// A "," right behind an item (after the blanks that follow it) only separates; a "," where an item would start is an
// empty item (null). With "," as the decimal separator commas neither separate nor make items.
std::vector<std::optional<std::u16string>> rpArgSplitList(std::u16string_view text, char16_t decimalSeparator);

// One text read as a value of `type`: a string as it stands; a number or decimal in the regional notation (the
// whole text must be the number); a date, time or date-time in its ISO form, else in the regional form. An empty
// text of another type than string is a null value. Nothing when the text is no valid value of the type.
std::optional<runtime::DbValue> rpArgTextToValue(std::u16string_view text, ArgumentType type,
                                                 char16_t decimalSeparator);

// The value of `definition` for a text (nothing: a null value; for a list, no items). Nothing when a text or an
// item does not read as the argument's type.
std::optional<RPArgValue> rpArgConvert(const RPRetrieveArg& definition, const std::optional<std::u16string>& text,
                                       char16_t decimalSeparator);

// Values for all of the table's arguments from one text each, in definition order. Nothing when `texts` is empty,
// holds another number of texts than the table has arguments, or one of them does not convert.
std::optional<RPRetrieveArgValues> rpArgsConvertTexts(const RPTableRecord& table,
                                                      const std::vector<std::optional<std::u16string>>& texts,
                                                      char16_t decimalSeparator);

// Replaces value `index` of `values` by the text read as a list of the argument's type (the values are extended
// with null values up to it). False, with `values` unchanged, for an index outside the table's arguments or a
// text that does not convert.
bool rpArgsConvertListText(const RPTableRecord& table, RPRetrieveArgValues& values, std::size_t index,
                           std::u16string_view text, char16_t decimalSeparator);

}  // namespace rp
