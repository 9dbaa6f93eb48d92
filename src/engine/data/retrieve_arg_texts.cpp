/*
 * Turns argument texts into typed values in layers: a splitter cuts a list text into items, a
 * reader converts one text by type, and the functions above them build one argument or a whole
 * set. The caller's decimal separator passes through every layer, because it decides both how
 * numbers read and whether commas split a list. An empty outer optional means the conversion
 * failed, whereas a null value travels as a monostate element. The first text that fails abandons
 * the whole conversion, so no partial result is returned.
 */
#include "engine/data/retrieve_arg_texts.h"

#include <charconv>

#include "runtime/settings/regional_settings.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number_text.h"

namespace rp {

std::vector<std::optional<std::u16string>> rpArgSplitList(std::u16string_view text, char16_t decimalSeparator) {
  const bool commaSeparates = decimalSeparator != u',';
  std::vector<std::optional<std::u16string>> items;
  std::size_t at = 0;
  const std::size_t end = text.size();
  while (at < end) {
    const char16_t c = text[at];
    if (c == u' ') {
      ++at;
      continue;
    }
    if (c == u',' && commaSeparates) {
      // With "." as decimal separator, "a,,b" gives a, null, b: the first comma is consumed with
      // "a", and the second arrives here. A trailing comma adds nothing, so "a," is one item.
      items.emplace_back(std::nullopt);  // no item before it: an empty one
      ++at;
      continue;
    }
    std::u16string item;
    bool endedByComma = false;
    if (c == u'\'') {
      const std::size_t close = text.find(u'\'', at + 1);
      const std::size_t stop = close == std::u16string_view::npos ? end : close;
      // A quote cannot be escaped: 'a''b' yields two items, a and b. The pair '' yields an empty
      // text, which is not the null item that a lone comma makes.
      item.assign(text.substr(at + 1, stop - at - 1));
      at = stop == end ? end : stop + 1;
    } else {
      std::size_t stop = at;
      while (stop < end && text[stop] != u' ' && !(commaSeparates && text[stop] == u',')) {
        ++stop;
      }
      item.assign(text.substr(at, stop - at));
      endedByComma = stop < end && text[stop] == u',';
      at = stop == end ? end : stop + 1;
    }
    items.emplace_back(std::move(item));
    // An unquoted item that stopped at a comma has already consumed it. Looking for another here
    // would swallow the second comma of "a,,b" and lose its null item.
    if (!endedByComma && commaSeparates) {
      // The comma that follows an item, behind its blanks, separates it from the next one.
      std::size_t next = at;
      while (next < end && text[next] == u' ') ++next;
      if (next < end && text[next] == u',') at = next + 1;
    }
  }
  return items;
}

std::optional<runtime::DbValue> rpArgTextToValue(std::u16string_view text, ArgumentType type,
                                                 char16_t decimalSeparator) {
  // Strings leave before the blank check, so a text of blanks stays a string instead of becoming
  // null.
  if (type == ArgumentType::String) {
    return runtime::DbValue(std::u16string(text));
  }
  if (text.find_first_not_of(u' ') == std::u16string_view::npos) {
    return runtime::DbValue(std::monostate{});
  }
  switch (type) {
    case ArgumentType::Number:
    case ArgumentType::Decimal: {
      char16_t thousands = runtime::CurrentRegionalSettings().thousandSeparator;
      // The decimal separator comes from the caller and the thousands separator from the regional
      // settings, so the two can coincide. Grouping is then switched off, as one character cannot
      // serve as both.
      if (thousands == decimalSeparator) thousands = runtime::kNoGrouping;
      const std::u16string canonical = runtime::shNormalizeNumberText(text, decimalSeparator, thousands);
      if (canonical.empty()) return std::nullopt;
      if (type == ArgumentType::Decimal) {
        runtime::Decimal number;
        if (runtime::shDecFromText(number, canonical) != 0) return std::nullopt;
        return runtime::DbValue(number);
      }
      std::string ascii(canonical.begin(), canonical.end());  // the reading form holds ASCII only
      double number = 0;
      const char* last = ascii.data() + ascii.size();
      const auto [stop, error] = std::from_chars(ascii.data(), last, number);
      // from_chars accepts a valid prefix, so the end pointer must be compared too; a number
      // outside the range of double also fails here.
      if (error != std::errc{} || stop != last) return std::nullopt;
      return runtime::DbValue(number);
    }
    case ArgumentType::DateTime:
    case ArgumentType::Date:
    case ArgumentType::Time: {
      const runtime::DateTimeKind kind = type == ArgumentType::Date   ? runtime::DateTimeKind::Date
                                         : type == ArgumentType::Time ? runtime::DateTimeKind::Time
                                                                      : runtime::DateTimeKind::DateTime;
      runtime::DateTime moment;
      // Zero means success, so the second parser runs only when the first has rejected the text.
      if (runtime::shParseDateTime(moment, text, kind) != 0 && runtime::shParseDateTimeAlt(moment, text, kind) != 0) {
        return std::nullopt;
      }
      return runtime::DbValue(moment);
    }
    case ArgumentType::String:
      break;
  }
  return std::nullopt;
}

std::optional<RPArgValue> rpArgConvert(const RPRetrieveArg& definition, const std::optional<std::u16string>& text,
                                       char16_t decimalSeparator) {
  RPArgValue value{definition.type, definition.isList, {}};
  if (!definition.isList) {
    if (!text) {
      value.elements.emplace_back(std::monostate{});
      return value;
    }
    std::optional<runtime::DbValue> one = rpArgTextToValue(*text, definition.type, decimalSeparator);
    if (!one) return std::nullopt;
    value.elements.push_back(std::move(*one));
    return value;
  }
  // A missing list text gives zero elements, unlike the single null element of a missing scalar.
  if (!text) return value;
  for (const std::optional<std::u16string>& item : rpArgSplitList(*text, decimalSeparator)) {
    if (!item) {
      value.elements.emplace_back(std::monostate{});
      continue;
    }
    std::optional<runtime::DbValue> element = rpArgTextToValue(*item, definition.type, decimalSeparator);
    if (!element) return std::nullopt;
    value.elements.push_back(std::move(*element));
  }
  return value;
}

std::optional<RPRetrieveArgValues> rpArgsConvertTexts(const RPTableRecord& table,
                                                      const std::vector<std::optional<std::u16string>>& texts,
                                                      char16_t decimalSeparator) {
  // Empty `texts` fails even for a table without arguments. The equal sizes also keep the indexing
  // of both vectors by `i` in range.
  if (texts.empty() || texts.size() != table.retrieveArgs.size()) return std::nullopt;
  RPRetrieveArgValues values;
  values.values.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::optional<RPArgValue> value = rpArgConvert(table.retrieveArgs[i], texts[i], decimalSeparator);
    if (!value) return std::nullopt;
    values.values.push_back(std::move(*value));
  }
  return values;
}

bool rpArgsConvertListText(const RPTableRecord& table, RPRetrieveArgValues& values, std::size_t index,
                           std::u16string_view text, char16_t decimalSeparator) {
  if (index >= table.retrieveArgs.size()) return false;
  // Works on a copy, so the table's own definition keeps its list flag.
  RPRetrieveArg asList = table.retrieveArgs[index];
  asList.isList = true;
  std::optional<RPArgValue> value = rpArgConvert(asList, std::u16string(text), decimalSeparator);
  if (!value) return false;
  // Runs only after the conversion succeeded, which keeps `values` untouched on failure. With one
  // value present and index 3, it appends entries 1, 2 and 3, and the assignment below then
  // replaces entry 3. The size stays at or below `index` inside the loop, so the definition lookup
  // is in range.
  while (values.values.size() <= index) {
    const RPRetrieveArg& definition = table.retrieveArgs[values.values.size()];
    values.values.push_back(RPArgValue{definition.type, definition.isList, {std::monostate{}}});
  }
  values.values[index] = std::move(*value);
  return true;
}

}  // namespace rp
