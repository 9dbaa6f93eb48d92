/*
 * Turns the texts that describe a web-service call into column types, engine type codes, parameter
 * positions and date-times. The functions keep no state: they cut views out of the caller's text,
 * so parts returned as views last as long as that text does. Entries splits the lists for the
 * parameter and structure readers, and the type names found there go through rpWSTypeLookup, which
 * searches kTypes. What cannot be read is answered with nothing, a default value or the null
 * date-time.
 */
#include "engine/data/ws_descriptors.h"

#include <algorithm>
#include <array>

#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

// An array and its element type share the column and the code, so a caller learns elsewhere, from
// rpWSDescriptorIsArray, whether a parameter is an array.
struct TypeRow {
  std::u16string_view name;  // without array brackets
  bool array;                // the name is listed with "[]" too
  ColumnType column;
  WSTypeCode code;
};

// System.Byte and System.SByte have no array form here, so "System.Byte[]" is not found and
// rpWSStructureFields rejects a structure with such a field.
constexpr std::array<TypeRow, 16> kTypes = {{
    {u"System.Boolean", true, ColumnType::Long, WSTypeCode::Boolean},
    {u"System.Byte", false, ColumnType::Long, WSTypeCode::Byte},
    {u"System.Char", true, ColumnType::Char, WSTypeCode::Char},
    {u"System.DateTime", true, ColumnType::DateTime, WSTypeCode::DateTime},
    {u"System.Decimal", true, ColumnType::Decimal, WSTypeCode::Decimal},
    {u"System.Double", true, ColumnType::Number, WSTypeCode::Double},
    {u"System.Int16", true, ColumnType::Long, WSTypeCode::Int16},
    {u"System.Int32", true, ColumnType::Long, WSTypeCode::Int32},
    {u"System.Int64", true, ColumnType::Decimal, WSTypeCode::Int64},
    {u"System.SByte", false, ColumnType::ULong, WSTypeCode::SByte},
    {u"System.Single", true, ColumnType::Real, WSTypeCode::Single},
    {u"System.String", true, ColumnType::Char, WSTypeCode::String},
    {u"System.TimeSpan", true, ColumnType::Number, WSTypeCode::Double},
    {u"System.UInt16", true, ColumnType::ULong, WSTypeCode::UInt16},
    {u"System.UInt32", true, ColumnType::ULong, WSTypeCode::UInt32},
    // UInt64 has its own setter: values above the signed range must not go through the signed one.
    {u"System.UInt64", true, ColumnType::Decimal, WSTypeCode::UInt64},
}};

constexpr std::u16string_view kNullableOpen = u"System.Nullable`1[";
constexpr std::u16string_view kArrayBrackets = u"[]";

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The entries of a comma-separated list, the last running to the end.
std::vector<std::u16string_view> Entries(std::u16string_view list) {
  // There is at least one entry: an empty list gives one empty entry, and "a," gives "a" and an
  // empty one.
  std::vector<std::u16string_view> entries;
  for (;;) {
    const std::size_t comma = list.find(u',');
    entries.push_back(list.substr(0, comma));
    if (comma == std::u16string_view::npos) return entries;
    list.remove_prefix(comma + 1);
  }
}

// Reads exactly `count` decimal digits. `ok` is cleared on failure and left alone on success, so a
// caller can chain several reads and test it once at the end.
int Digits(std::u16string_view text, std::size_t at, std::size_t count, bool& ok) {
  if (at + count > text.size()) {
    ok = false;
    return 0;
  }
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') {
      ok = false;
      return 0;
    }
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

// Reads "hh:mm:ss[.fraction]" at `at` into the record; false when it is not there.
bool ReadTime(std::u16string_view text, std::size_t at, runtime::DateTime& value) {
  bool ok = true;
  const int hour = Digits(text, at, 2, ok);
  const int minute = Digits(text, at + 3, 2, ok);
  const int second = Digits(text, at + 6, 2, ok);
  // `ok` must be tested first: it proves that the text reaches at + 7, which keeps the looks at
  // the two colons inside it. Second 60, a leap second, is let through and stored as 59.
  if (!ok || text[at + 2] != u':' || text[at + 5] != u':' || hour > 23 || minute > 59 || second > 60) return false;
  value.hour = static_cast<std::uint8_t>(hour);
  value.minute = static_cast<std::uint8_t>(minute);
  value.second = static_cast<std::uint8_t>(std::min(second, 59));
  value.microseconds = 0;
  std::size_t i = at + 8;
  if (i < text.size() && text[i] == u'.') {
    // A short fraction is scaled up and digits past the sixth are counted but dropped: ".5" gives
    // 5, then 500000; ".1234567" gives 123456.
    std::uint32_t micro = 0;
    int digits = 0;
    for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
      if (digits < 6) micro = micro * 10 + static_cast<std::uint32_t>(text[i] - u'0');
    }
    for (int d = digits; d < 6; ++d) micro *= 10;
    value.microseconds = micro;
  }
  return true;
}

}  // namespace

std::optional<RPWSType> rpWSTypeLookup(std::u16string_view name) {
  bool nullable = false;
  if (name.size() > kNullableOpen.size() && runtime::shStartsWithNoCase(name, kNullableOpen)) {
    name.remove_prefix(kNullableOpen.size());
    nullable = true;
  }
  // The order matters: "System.Nullable`1[System.Int32][]" is "System.Int32][]" by now, then
  // "System.Int32]", then "System.Int32". Taking the nullable's bracket first would cut into the
  // array mark.
  const bool array = EndsWith(name, kArrayBrackets);
  if (array) name.remove_suffix(kArrayBrackets.size());
  if (nullable) {
    if (!EndsWith(name, u"]")) return std::nullopt;
    name.remove_suffix(1);
  }
  for (const TypeRow& row : kTypes) {
    if ((!array || row.array) && runtime::shEqualsNoCase(name, row.name)) return RPWSType{row.column, row.code};
  }
  return std::nullopt;
}

int rpWSTypeColumnType(std::u16string_view name) {
  const std::optional<RPWSType> type = rpWSTypeLookup(name);
  return type ? static_cast<int>(type->column) : 0;
}

WSTypeCode rpWSTypeEngineCode(std::u16string_view name) {
  const std::optional<RPWSType> type = rpWSTypeLookup(name);
  return type ? type->code : WSTypeCode::Byte;
}

std::vector<RPWSParameter> rpWSParameters(std::u16string_view list) {
  std::vector<RPWSParameter> parameters;
  for (const std::u16string_view entry : Entries(list)) {
    const std::size_t colon = entry.find(u':');
    // Stopping instead of skipping keeps an index into the result equal to the position in the
    // list.
    if (colon == std::u16string_view::npos) break;
    parameters.push_back({entry.substr(0, colon), entry.substr(colon + 1)});
  }
  return parameters;
}

int rpWSParmCount(std::u16string_view list) {
  return static_cast<int>(std::count(list.begin(), list.end(), u',')) + 1;
}

int rpWSParmIndex(std::u16string_view name, std::u16string_view list) {
  if (list.find(u':') == std::u16string_view::npos) return 0;
  const std::vector<std::u16string_view> entries = Entries(list);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t colon = entries[i].find(u':');
    // Entries without a colon are passed over but still counted. The name must match exactly, case
    // and blanks included.
    if (colon != std::u16string_view::npos && entries[i].substr(colon + 1) == name) return static_cast<int>(i);
  }
  // One past the last position, equal to rpWSParmCount, so a caller has to compare before using it
  // as an index.
  return static_cast<int>(entries.size());
}

std::optional<WSTypeCode> rpWSParmEngineCode(std::u16string_view name, std::u16string_view list) {
  for (const std::u16string_view entry : Entries(list)) {
    const std::size_t colon = entry.find(u':');
    if (colon != std::u16string_view::npos && entry.substr(colon + 1) == name) {
      // A found entry with an unknown type gives Byte; nothing is kept for a name that is not in
      // the list.
      return rpWSTypeEngineCode(entry.substr(0, colon));
    }
  }
  return std::nullopt;
}

std::optional<std::u16string_view> rpWSDescriptorElement(std::u16string_view descriptor, int index) {
  const std::u16string_view opening = index < 0 ? u"<return name='" : u"<param name='";
  std::size_t at = descriptor.find(opening);
  // Searching from one past the last hit finds the next element: index 2 takes the first find and
  // two more. For a negative index the loop does not run, which leaves the first return element.
  for (int i = 0; i < index && at != std::u16string_view::npos; ++i) at = descriptor.find(opening, at + 1);
  if (at == std::u16string_view::npos) return std::nullopt;
  const std::size_t end = descriptor.find(u'>', at);
  if (end == std::u16string_view::npos) return std::nullopt;
  return descriptor.substr(at, end - at + 1);
}

bool rpWSDescriptorIsArray(std::u16string_view element) {
  constexpr std::u16string_view mark = u"ArrayDim='";
  const std::size_t at = element.find(mark);
  return at != std::u16string_view::npos && element.substr(at + mark.size()).starts_with(u'1');
}

bool rpWSDescriptorIsInOut(std::u16string_view element) {
  constexpr std::u16string_view mark = u"dir='";
  const std::size_t at = element.find(mark);
  return at != std::u16string_view::npos && element.substr(at + mark.size()).starts_with(u"inout");
}

std::optional<std::vector<RPWSField>> rpWSStructureFields(std::u16string_view definition) {
  const std::size_t open = definition.find(u'(');
  if (open == std::u16string_view::npos) return std::nullopt;
  std::vector<RPWSField> fields;
  // "T(System.Int32 id,System.String name" gives two fields. One unknown type voids the whole
  // definition, so a caller gets no partial list; "T(" fails too, as its one empty entry names no
  // type.
  for (const std::u16string_view entry : Entries(definition.substr(open + 1))) {
    const std::size_t blank = entry.find(u' ');
    const std::u16string_view type = entry.substr(0, blank);
    const std::optional<RPWSType> found = rpWSTypeLookup(type);
    if (!found) return std::nullopt;
    fields.push_back(
        {type, blank == std::u16string_view::npos ? std::u16string_view() : entry.substr(blank + 1), found->column});
  }
  return fields;
}

runtime::DateTime rpWSParseDateTime(std::u16string_view text) {
  runtime::DateTime value = runtime::DateTime::Null();
  // A colon at position 2 cannot occur in a text that starts with a four-digit year, so it tells a
  // time from a date. The date part stays as DateTime::Null left it.
  if (text.size() >= 8 && text[2] == u':') {
    // A time alone.
    return ReadTime(text, 0, value) ? value : runtime::DateTime::Null();
  }
  bool ok = true;
  const int year = Digits(text, 0, 4, ok);
  const int month = Digits(text, 5, 2, ok);
  const int day = Digits(text, 8, 2, ok);
  // With `ok` still set the text has at least ten characters, so positions 4 and 7 exist. The date
  // is checked before it is narrowed into the small fields.
  if (!ok || text[4] != u'-' || text[7] != u'-' || !runtime::IsValidDate(year, month, day)) {
    return runtime::DateTime::Null();
  }
  // Years count from 1900 and months from 0: "2024-03-15" is stored as 124, 2, 15.
  value.year = static_cast<std::int16_t>(year - 1900);
  value.month = static_cast<std::uint8_t>(month - 1);
  value.day = static_cast<std::uint8_t>(day);
  value.hour = 0;
  value.minute = 0;
  value.second = 0;
  value.microseconds = 0;
  // A "T" must be followed by a full time, or the whole text counts as null. Another character
  // after the date leaves midnight, and what follows the time is ignored.
  if (text.size() > 10 && text[10] == u'T' && !ReadTime(text, 11, value)) return runtime::DateTime::Null();
  return value;
}

}  // namespace rp
