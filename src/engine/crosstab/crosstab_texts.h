#pragma once
// The texts a crosstab build writes: the crosstab data texts and header values of the result columns, the sort and
// sparse texts of the generated row columns, the comparison texts of the column tests and the "@" placeholders of
// copied expressions and header texts.
//
// Data texts and header values are data: they are set directly on the table, never passed through modify text, and
// a tab in a value (the separator of the data texts) becomes a blank. A value that replaces a placeholder in an
// expression is escaped for the expression language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/crosstab/crosstab_build.h"

namespace rp {

struct RPTableRecord;

// The crosstab data texts of the build, one per column-field level. Text 0 holds the innermost field's value of
// every value entry, separated by tabs; text k (k = 1 .. F - 1) holds one "value span" element per group of the
// field F - 1 - k, separated by tabs, span being the number of value columns the value heads.
std::vector<std::u16string> rpCrosstabDataTexts(const RPCrosstabBuild& build);

// The header values of value entry `entry`, item 0 for the outermost of the build's column fields, as a result
// column stores them and as the fill looks them up.
std::vector<std::u16string> rpCrosstabHeaderValues(const RPCrosstabBuild& build, const RPCrosstabEntry& entry);

// Gives the result table the build's data texts and every value column (first value entry + 1 onwards, one per
// value entry) its header values, item 0 for the outermost column field.
void rpCrosstabSetDataTexts(RPTableRecord& table, const RPCrosstabBuild& build);

// Appends the sort text of the row columns (each named column ascending) to the build's text.
void rpCrosstabWriteSortText(RPCrosstabBuild& build, const std::vector<std::u16string>& rowColumns);
// Appends the sparse text (every row column but the last) to the build's text; nothing with fewer than two.
void rpCrosstabWriteSparseText(RPCrosstabBuild& build, const std::vector<std::u16string>& rowColumns);

// The header values of `column` (from 1) for the innermost `levels` levels as the crosstab functions compare them:
// with fewer than three header values the one of level `levels` counted from the innermost, else the values from
// the outermost to that one joined with nothing between them. Nothing for column 0, a column without header
// values, a level count of 0 or one beyond the values.
std::optional<std::u16string> rpCrosstabColumnValueText(const RPTableRecord& table, std::int32_t column,
                                                        std::int32_t levels);
// Whether `column` carries `valueNumber` and its header values of `levels` levels read `text`.
bool rpCrosstabMatchColumnValueText(const RPTableRecord& table, std::int32_t column, std::int32_t valueNumber,
                                    std::int32_t levels, std::u16string_view text);

// A value made safe inside a quoted string of the expression language: a tilde before every quote and tilde.
std::u16string rpCrosstabEscapeExprText(std::u16string_view value);

// `text` with every "@" word (up to the next blank, or the end) replaced by `replacement`, escaped for the
// expression language.
std::u16string rpCrosstabSubstitutePlaceholders(std::u16string_view replacement, std::u16string_view text);
// `header` with every "@" placeholder (up to the next double quote, a tilde taking the character after it along)
// replaced by `value`, escaped for the expression language; the closing quote stays.
std::u16string rpCrosstabHeaderText(std::u16string_view header, std::u16string_view value);

// The column field (0 the outermost of `fields`, the column fields' texts) that a placeholder word names: the field
// with that text, else the field of header level `level` (1 the outermost), else the innermost.
std::size_t rpCrosstabPlaceholderField(std::u16string_view word, std::int32_t level,
                                       const std::vector<std::u16string>& fields);
// The end of the placeholder word that begins at `at` (an "@"): the next blank, quote, tab or the end.
std::size_t rpCrosstabPlaceholderEnd(std::u16string_view text, std::size_t at);
// An attribute value's text with each "@" word replaced by the header value, for result column `column` of
// `table`, of the column field it names (rpCrosstabPlaceholderField): in a constant part with its "&" doubled, so
// that it shows as it stands, escaped for the expression language in an expression part (after a tab).
std::u16string rpCrosstabFillHeaderValues(std::u16string_view source, const RPTableRecord& table, std::int32_t column,
                                          std::int32_t level, const std::vector<std::u16string>& fields);

// `text` (an expression) with every name of a value column of the first column group, outside quotes, replaced by
// the name of the same value's column in group `group` of `result`; `model` names the first group's columns, the
// value columns of a group being columns rowColumns + 1 .. rowColumns + values. A name equal to `leading.first`
// becomes `leading.second` (the copy of a computed field that objects stacked under it name).
std::u16string rpCrosstabRenameValueColumns(std::u16string_view text, const RPTableRecord& model,
                                            const RPTableRecord& result, std::int32_t rowColumns, std::int32_t values,
                                            std::int32_t group,
                                            const std::pair<std::u16string, std::u16string>& leading = {});

}  // namespace rp
