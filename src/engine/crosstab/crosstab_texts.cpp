// The texts of a crosstab build and the text operations of its result columns.

#include "engine/crosstab/crosstab_texts.h"

#include <algorithm>
#include <string>

#include "engine/data/table_record.h"
#include "platform/text/line_breaker.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// A value as a data text holds it: the tab separates the values, so it becomes a blank.
std::u16string DataValue(std::u16string_view value) {
  std::u16string out(value);
  std::replace(out.begin(), out.end(), u'\t', u' ');
  return out;
}

// The header value of an entry at field k: the innermost field's is the entry's value text.
std::u16string_view HeaderValue(const RPCrosstabEntry& entry, std::size_t k, std::size_t F) {
  if (k + 1 == F && entry.hasText) return entry.valueText;
  // A level for which the entry has no item reads as empty, so a header list keeps its full length
  // and the later levels their positions.
  return k < entry.items.size() ? std::u16string_view(entry.items[k].text) : std::u16string_view();
}

std::size_t FieldCount(const RPCrosstabBuild& build) {
  return rpCrosstabListsOf(build).columns.size();
}

}  // namespace

std::vector<std::u16string> rpCrosstabDataTexts(const RPCrosstabBuild& build) {
  // At least one text is made even without column fields, because texts[0] is written
  // unconditionally below.
  const std::size_t F = std::max<std::size_t>(FieldCount(build), 1);
  // A negative first value entry is taken as 0 before the change to an unsigned index.
  const auto first = static_cast<std::size_t>(std::max(build.firstValueEntry, 0));
  std::vector<std::u16string> texts(F);
  for (std::size_t e = first; e < build.entries.size(); ++e) {
    // The separator depends on the position and not on whether the text is empty: an empty first
    // value must still be followed by its tab, or all later values would move one place forward.
    if (e > first) texts[0] += u'\t';
    texts[0] += DataValue(HeaderValue(build.entries[e], F - 1, F));
  }
  for (std::size_t k = 1; k < F; ++k) {
    std::u16string& text = texts[k];
    std::int32_t skipped = 0;
    for (std::size_t e = first; e < build.entries.size(); ++e) {
      const RPCrosstabEntry& entry = build.entries[e];
      if (entry.groupEnds >= 1 && entry.groupEnds >= static_cast<std::int32_t>(k) - 1) {
        // Testing for an empty text is enough here, since an element always ends in a blank and a
        // number and so is never empty.
        if (!text.empty()) text += u'\t';
        text += DataValue(HeaderValue(entry, F - 1 - k, F));
        text += u' ';
        // The span counts the entries passed over since the last element plus the closing one: two
        // skipped entries and then a closing one give 3.
        const std::string span = std::to_string(skipped + 1);
        text.append(span.begin(), span.end());
        skipped = 0;
      } else {
        ++skipped;
      }
    }
  }
  return texts;
}

std::vector<std::u16string> rpCrosstabHeaderValues(const RPCrosstabBuild& build, const RPCrosstabEntry& entry) {
  const std::size_t F = FieldCount(build);
  std::vector<std::u16string> values;
  values.reserve(F);
  for (std::size_t k = 0; k < F; ++k) values.push_back(DataValue(HeaderValue(entry, k, F)));
  return values;
}

void rpCrosstabSetDataTexts(RPTableRecord& table, const RPCrosstabBuild& build) {
  table.crosstabData = rpCrosstabDataTexts(build);
  const auto first = static_cast<std::size_t>(std::max(build.firstValueEntry, 0));
  // Table columns count from 1 and build entries from 0, so column c takes entry c - 1: with two
  // row entries, column 3 gets entry 2.
  for (std::size_t c = first + 1; c < table.columns.size(); ++c) {
    std::vector<std::u16string>& values = table.columns[c].headerValues;
    // Cleared first, so a column beyond the build's entries ends up with no header values instead
    // of keeping old ones.
    values.clear();
    if (c - 1 < build.entries.size()) values = rpCrosstabHeaderValues(build, build.entries[c - 1]);
  }
}

void rpCrosstabWriteSortText(RPCrosstabBuild& build, const std::vector<std::u16string>& rowColumns) {
  build.text += u" recordpane.table.sort = \"";
  for (const std::u16string& name : rowColumns) build.text += name + u" A";
  build.text += u'"';
}

void rpCrosstabWriteSparseText(RPCrosstabBuild& build, const std::vector<std::u16string>& rowColumns) {
  if (rowColumns.size() < 2) return;
  build.text += u" recordpane.sparse = \"";
  // Stops before the last name: row columns a, b and c give a and b with a tab between them.
  for (std::size_t i = 0; i + 1 < rowColumns.size(); ++i) {
    if (i > 0) build.text += u'\t';
    build.text += rowColumns[i];
  }
  build.text += u'"';
}

std::optional<std::u16string> rpCrosstabColumnValueText(const RPTableRecord& table, std::int32_t column,
                                                        std::int32_t levels) {
  if (column <= 0 || column >= table.ColumnCount() || levels <= 0) return std::nullopt;
  const std::vector<std::u16string>& values = table.columns[static_cast<std::size_t>(column)].headerValues;
  const auto L = static_cast<std::int32_t>(values.size());
  if (L == 0 || levels > L) return std::nullopt;
  // Index of the wanted level from the outside. With two header values, 1 level gives index 1, the
  // innermost, and 2 levels give index 0.
  const std::int32_t d = L - levels;
  // Short lists compare one value alone. From three values on the outer ones are joined in front:
  // with values A, B, C and 2 levels, d is 1 and the text is AB.
  if (L < 3) return values[static_cast<std::size_t>(d)];
  std::u16string joined;
  for (std::int32_t i = 0; i <= d; ++i) joined += values[static_cast<std::size_t>(i)];
  return joined;
}

bool rpCrosstabMatchColumnValueText(const RPTableRecord& table, std::int32_t column, std::int32_t valueNumber,
                                    std::int32_t levels, std::u16string_view text) {
  // Value number 0 is refused, because a column that carries no value also holds 0 and would
  // otherwise compare equal.
  if (column <= 0 || column >= table.ColumnCount() || valueNumber == 0 || levels <= 0) return false;
  // The value number is compared before any header text is built, which rules out columns of the
  // other values cheaply.
  if (table.columns[static_cast<std::size_t>(column)].crosstabValue != valueNumber) return false;
  const std::vector<std::u16string>& values = table.columns[static_cast<std::size_t>(column)].headerValues;
  if (values.empty()) return false;
  const auto L = static_cast<std::int32_t>(values.size());
  const std::int32_t d = L - levels;
  if (L < 3) return d >= 0 && values[static_cast<std::size_t>(d)] == text;
  std::u16string joined;
  for (std::int32_t i = 0; i <= d; ++i) joined += values[static_cast<std::size_t>(i)];
  return joined == text;
}

std::u16string rpCrosstabEscapeExprText(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  // Each marked character gets its own tilde, so it~'s would come from it's, and a tilde already
  // in the value is doubled. Escaping a text twice therefore changes it again.
  for (const char16_t c : value) {
    if (c == u'"' || c == u'\'' || c == u'~') out += u'~';
    out += c;
  }
  return out;
}

std::u16string rpCrosstabSubstitutePlaceholders(std::u16string_view replacement, std::u16string_view text) {
  // A text without a placeholder comes back unchanged; escaping applies to the inserted value and
  // not to the surrounding text.
  if (text.find(u'@') == std::u16string_view::npos) return std::u16string(text);
  const std::u16string escaped = rpCrosstabEscapeExprText(replacement);
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != u'@') {
      out += text[i++];
      continue;
    }
    // The value goes in once and the whole word is then skipped, while the blank that ends it is
    // copied by the next pass: with O'Neil, a = @name or b becomes a = O~'Neil or b.
    out += escaped;
    while (i < text.size() && text[i] != u' ') ++i;
  }
  return out;
}

std::u16string rpCrosstabHeaderText(std::u16string_view header, std::u16string_view value) {
  const std::u16string escaped = rpCrosstabEscapeExprText(value);
  std::u16string out;
  for (std::size_t i = 0; i < header.size();) {
    if (header[i] != u'@') {
      out += header[i++];
      continue;
    }
    // Skipping steps over a tilde and its partner together, so an escaped quote inside the
    // placeholder does not end it. The jump by two may pass the end of the header, which is why
    // both loops test with less-than.
    out += escaped;
    while (i < header.size() && header[i] != u'"') i += header[i] == u'~' ? 2 : 1;
  }
  return out;
}

std::size_t rpCrosstabPlaceholderField(std::u16string_view word, std::int32_t level,
                                       const std::vector<std::u16string>& fields) {
  // An exact text match goes before the level. With fields region and year, the word year gives 1
  // at whatever level it stands, and an unknown word at level 1 gives 0.
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (fields[f] == word) return f;
  }
  if (level >= 1 && static_cast<std::size_t>(level) <= fields.size()) return static_cast<std::size_t>(level - 1);
  // Index 0 is also the answer for an empty field list, so a caller must check it against its own
  // list before use.
  return fields.empty() ? 0 : fields.size() - 1;
}

std::size_t rpCrosstabPlaceholderEnd(std::u16string_view text, std::size_t at) {
  // Starts behind the "@", so the end is at least at + 1 even for a lone "@", and a loop that
  // jumps to it always advances.
  std::size_t end = at + 1;
  while (end < text.size() && text[end] != u' ' && text[end] != u'"' && text[end] != u'\'' && text[end] != u'\t') {
    ++end;
  }
  return end;
}

std::u16string rpCrosstabFillHeaderValues(std::u16string_view source, const RPTableRecord& table, std::int32_t column,
                                          std::int32_t level, const std::vector<std::u16string>& fields) {
  // A column outside the table has no header values, and its placeholders are replaced by nothing.
  const std::vector<std::u16string>* values = column >= 1 && column < table.ColumnCount()
                                                  ? &table.columns[static_cast<std::size_t>(column)].headerValues
                                                  : nullptr;
  std::u16string out;
  const std::size_t tab = source.find(u'\t');
  for (std::size_t i = 0; i < source.size();) {
    if (source[i] != u'@') {
      out += source[i++];
      continue;
    }
    // The first tab divides the constant part from the expression; without a tab the whole source
    // is constant. The test is made per placeholder, since one source may hold some on both sides.
    const bool inExpression = tab != std::u16string_view::npos && i > tab;
    const std::size_t end = rpCrosstabPlaceholderEnd(source, i);
    const std::size_t field = rpCrosstabPlaceholderField(source.substr(i + 1, end - i - 1), level, fields);
    // The field index comes from the field list while the values belong to the column, so a column
    // with fewer values than fields yields an empty text.
    const std::u16string value = values != nullptr && field < values->size() ? (*values)[field] : std::u16string();
    out += inExpression ? rpCrosstabEscapeExprText(value) : platform::EscapePrefixes(value);
    i = end;
  }
  return out;
}

std::u16string rpCrosstabRenameValueColumns(std::u16string_view text, const RPTableRecord& model,
                                            const RPTableRecord& result, std::int32_t rowColumns, std::int32_t values,
                                            std::int32_t group,
                                            const std::pair<std::u16string, std::u16string>& leading) {
  // Digits and the signs $, # and % count as parts of a name, so words are compared whole: sales
  // is not replaced inside sales_2.
  const auto isName = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
           c == u'#' || c == u'%';
  };
  std::u16string out;
  char16_t quote = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (quote != 0) {
      out += c;
      // Inside quotes a tilde takes the next character along, so an escaped quote does not close
      // the string and the text after it is not mistaken for names.
      if (c == u'~' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == quote) {
        quote = 0;
      }
      ++i;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      out += c;
      ++i;
      continue;
    }
    if (!isName(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isName(text[end])) ++end;
    std::u16string word(text.substr(i, end - i));
    // Only the word is lowered, so names in the model table and leading.first must be in lower
    // case to match. A word that matches nothing is written back in its own case.
    const std::u16string lower = runtime::shLowerKeyword(word);
    // A value column found below overrides this replacement, since the loop compares the original
    // word and not the replaced one.
    if (!leading.first.empty() && lower == leading.first) word = leading.second;
    for (std::int32_t s = rowColumns + 1; s <= rowColumns + values && s < model.ColumnCount() && group > 0; ++s) {
      // Groups lie one after another with no columns between them: with one row column, two values
      // and group 3, the first value moves from column 2 to column 2 + 3 * 2 = 8. Group 0 is the
      // first group itself, so the loop does not run for it.
      const std::size_t at = static_cast<std::size_t>(s + group * values);
      if (model.columns[static_cast<std::size_t>(s)].name == lower && at < result.columns.size()) {
        word = result.columns[at].name;
        break;
      }
    }
    out += word;
    i = end;
  }
  return out;
}

}  // namespace rp
