/*
 * Translates between numeric codes and their names in the string table, and escapes quotes in
 * text. Each code list is a run of consecutive string ids matched to consecutive codes, so an
 * offset into the run converts either way: id 2702 is data type 2, id 2102 legend position 2. One
 * function scans the run for a name, the other indexes it by code.
 */
#include "engine/graph/code_names.h"

#include "runtime/text/string_table.h"

namespace rp {
namespace {

struct CodeBlock {
  int firstId;
  std::int32_t firstCode;
  std::int32_t count;  // the ids searched: the listed ones, or up to 89 that stop at the first missing id
  bool stopsAtGap;
};

CodeBlock BlockOf(BGRCodeList list) {
  switch (list) {
    case BGRCodeList::DataType:
      return {2701, 1, 5, false};
    case BGRCodeList::TextKind:
      return {4501, 1, 9, false};
    case BGRCodeList::LegendPosition:
      return {2100, 0, 5, false};
    case BGRCodeList::RoundToUnit:
      return {2800, 0, 10, false};
    case BGRCodeList::ScaleType:
      return {1900, 0, 89, true};
    case BGRCodeList::Sort:
      return {2600, 0, 3, false};
    case BGRCodeList::FontStyle:
      return {2900, 0, 4, false};
    case BGRCodeList::TicType:
      return {1800, 0, 89, true};
    case BGRCodeList::ValueType:
      return {2000, 0, 89, true};
  }
  return {0, 0, 0, false};
}

}  // namespace

std::int32_t bgrCodeFromName(BGRCodeList list, std::u16string_view name) {
  CodeBlock block = BlockOf(list);
  for (std::int32_t i = 0; i < block.count; ++i) {
    std::optional<std::u16string_view> text = runtime::StringTableText(block.firstId + i);
    // A missing id ends an open-ended list but is merely skipped in a fixed one, where later names
    // keep their codes.
    if (!text) {
      if (block.stopsAtGap) break;
      continue;
    }
    // The comparison is exact, including case, and the first match wins.
    if (*text == name) return block.firstCode + i;
  }
  return kBgrNoCode;
}

std::optional<std::u16string_view> bgrNameOfCode(BGRCodeList list, std::int32_t code) {
  CodeBlock block = BlockOf(list);
  std::int32_t i = code - block.firstCode;
  if (i < 0 || i >= block.count) return std::nullopt;
  return runtime::StringTableText(block.firstId + i);
}

// `out` is left untouched when the code is refused.
int bgrCheckDataTypeCode(std::int32_t code, std::int16_t& out) {
  if (code < 1 || code > 5) return -1;
  out = static_cast<std::int16_t>(code);
  return 0;
}

std::optional<std::u16string_view> bgrDataTypeSyntaxName(std::int32_t dataType) {
  // The string ids are not in the order of the codes.
  static constexpr int kIds[] = {runtime::string_id::kColumnTypeChar255, runtime::string_id::kColumnTypeNumber,
                                 runtime::string_id::kColumnTypeDatetime, runtime::string_id::kColumnTypeDate,
                                 runtime::string_id::kColumnTypeTime};
  if (dataType < 1 || dataType > 5) return std::nullopt;
  return runtime::StringTableText(kIds[dataType - 1]);
}

int bgrEscapeQuotes(const char16_t* source, std::u16string& destination, std::int32_t capacity) {
  destination.clear();
  if (source == nullptr) return -1;
  if (capacity < 1) return -2;
  // One unit is held back from the capacity, as for a terminator.
  std::int32_t room = capacity - 1;
  for (const char16_t* c = source; *c != 0 && static_cast<std::int32_t>(destination.size()) < room; ++c) {
    if (*c == u'"') {
      // The tilde and its quote must fit together: `ab"` fails at capacity 4, leaving `ab`, and
      // fits at 5. Ordinary text that runs out of room is cut and still answers 0.
      if (room - static_cast<std::int32_t>(destination.size()) < 2) return -3;
      destination.push_back(u'~');
    }
    destination.push_back(*c);
  }
  return 0;
}

}  // namespace rp
