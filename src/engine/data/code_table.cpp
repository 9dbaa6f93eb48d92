/*
 * Builds a column's code table from its values text and converts between shown texts and data
 * texts with it. rpColumnCodeTable hands out the table kept with the column or has
 * rpParseCodeTable make one, which ends by calling Reindex. The two conversion functions take that
 * pointer, null included, and search through FindDisplay and FindValue. Both maps hold positions
 * in the entries vector, so a change to the entries needs another Reindex before the next lookup.
 */
#include "engine/data/code_table.h"

#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "runtime/format/display_format.h"
#include "runtime/format/format_calls.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/date_time.h"

namespace rp {

namespace {

constexpr std::uint32_t kEditCodeTable = edit_options::kEditCodeTable;
constexpr std::uint32_t kEditMaskCodeTable = edit_options::kMaskCodeTable;

void Cut(std::u16string& part) {
  if (part.size() > kCodeTablePartLimit) {
    part.resize(kCodeTablePartLimit);
  }
}

// The midnight a data text names, when it reads as a date-time (the ISO form first, then the regional one).
std::optional<runtime::DateTime> MidnightOf(std::u16string_view text) {
  runtime::DateTime when;
  if (runtime::shParseDateTime(when, text, runtime::DateTimeKind::DateTime) != 0 &&
      runtime::shParseDateTimeAlt(when, text, runtime::DateTimeKind::DateTime) != 0) {
    return std::nullopt;
  }
  // A date without a time counts as midnight; a time without a date does not, and neither does
  // 2024-03-05 08:30.
  const bool midnight =
      when.HasDate() &&
      (!when.HasTime() || (when.hour == 0 && when.minute == 0 && when.second == 0 && when.microseconds == 0));
  if (!midnight) {
    return std::nullopt;
  }
  when.hour = 0;
  return when;
}

std::u16string WriteDate(const runtime::DateTime& when, const std::shared_ptr<const runtime::DisplayFormat>& format,
                         std::u16string_view fallback) {
  std::u16string text;
  if (format) {
    runtime::shFormatDateTime(text, 1 << 20, *format, when, 0);
  } else if (auto prepared = runtime::DisplayFormat::Prepare(fallback, runtime::FormatKind::DateTime)) {
    runtime::shFormatDateTime(text, 1 << 20, *prepared, when, 0);
  }
  return text;
}

}  // namespace

void RPCodeTable::Reindex() {
  byDisplay.clear();
  byValue.clear();
  byDisplay.reserve(entries.size() + entries.size() / 4);
  byValue.reserve(entries.size() + entries.size() / 4);
  // try_emplace leaves a text that is already a key alone, so with the entries walked upwards the
  // lowest position wins.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    byDisplay.try_emplace(entries[i].display, i);
    byValue.try_emplace(DataOf(entries[i]), i);
  }
}

const RPCodeTableEntry* RPCodeTable::FindDisplay(std::u16string_view display) const {
  if (entries.empty()) {
    return nullptr;
  }
  const auto found = byDisplay.find(std::u16string(display));
  return found != byDisplay.end() ? &entries[found->second] : nullptr;
}

const RPCodeTableEntry* RPCodeTable::FindValue(std::u16string_view value) const {
  if (entries.empty()) {
    return nullptr;
  }
  const auto found = byValue.find(std::u16string(value));
  return found != byValue.end() ? &entries[found->second] : nullptr;
}

// With the entries A=1, B=1, A=2 only index 0 passes: index 1 repeats the data text 1 and index 2
// the display text A.
bool RPCodeTable::IsFirstOfItsTexts(std::size_t index) const {
  if (index >= entries.size()) {
    return false;
  }
  const auto display = byDisplay.find(entries[index].display);
  const auto value = byValue.find(DataOf(entries[index]));
  return display != byDisplay.end() && display->second == index && value != byValue.end() && value->second == index;
}

RPCodeTable rpParseCodeTable(std::u16string_view values, bool dateTimeColumn, const RPInstance* instance) {
  RPCodeTable table;
  table.source = std::u16string(values);
  std::size_t at = 0;
  if (!values.empty() && values[0] == u'/') {
    ++at;
  }
  RPCodeTableEntry entry;
  std::u16string part;
  bool tabSeen = false;
  // Closes the current part as an entry, then resets entry, part and tabSeen, because the
  // moved-from strings have no dependable content for the next part.
  auto finish = [&] {
    Cut(part);
    if (tabSeen) {
      entry.value = std::move(part);
      entry.hasValue = true;
    } else {
      entry.display = std::move(part);
    }
    if (dateTimeColumn && entry.hasValue) {
      if (const auto midnight = MidnightOf(entry.value)) {
        const std::shared_ptr<const runtime::DisplayFormat> none;
        std::u16string again = WriteDate(*midnight, instance != nullptr ? instance->dateFormat : none, u"[SHORTDATE]");
        if (again == entry.value) {
          again = WriteDate(*midnight, instance != nullptr ? instance->dateTimeFormat : none, u"[SHORTDATE] [TIME]");
        }
        // The entry is copied here, not moved, because its display text is needed again for the
        // second entry. With a date format that writes 05.03.2024, the data text 2024-03-05 yields
        // both forms under one display text.
        table.entries.push_back(entry);
        entry.value = std::move(again);
      }
    }
    table.entries.push_back(std::move(entry));
    entry = {};
    part.clear();
    tabSeen = false;
  };
  while (at < values.size()) {
    const char16_t c = values[at];
    // A doubled slash has to be caught before the separator test: a//b/c gives the parts a/b and
    // c.
    if (c == u'/' && at + 1 < values.size() && values[at + 1] == u'/') {
      part.push_back(u'/');
      at += 2;
      continue;
    }
    ++at;
    if (c == u'\t' && !tabSeen) {
      Cut(part);
      entry.display = std::move(part);
      part.clear();
      tabSeen = true;
    } else if (c == u'/') {
      finish();
    } else {
      part.push_back(c);
    }
  }
  // A closing slash adds no empty entry, but a last part that ends in its TAB still counts, with
  // an empty data text.
  if (!part.empty() || tabSeen) {
    finish();
  }
  table.Reindex();
  return table;
}

const RPCodeTable* rpColumnCodeTable(RPInstance& instance, int column) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || column < 1 || column >= table->ColumnCount()) {
    return nullptr;
  }
  RPColumnDef& def = table->columns[static_cast<std::size_t>(column)];
  // With a values text the kept table is reused only while its source still equals that text;
  // otherwise it is replaced below, so a pointer from an earlier call should not be held on to.
  if (def.codeTable && (def.values.empty() || def.codeTable->source == def.values)) {
    return def.codeTable.get();
  }
  if (def.values.empty()) {
    if (def.columnObject != nullptr && def.columnObject->kind == ObjectKind::Column) {
      const auto& part = def.columnObject->KindPart<RPColumnPart>();
      if ((part.HasStyle(EditStyle::Edit) && (part.editStyle & kEditCodeTable) == 0) ||
          (part.HasStyle(EditStyle::EditMask) && (part.editStyle & kEditMaskCodeTable) == 0)) {
        return nullptr;
      }
    }
    // The empty table is kept, so later calls answer it at the first test; the null answer above
    // is not remembered and the styles are checked again each time.
    def.codeTable = std::make_shared<RPCodeTable>();
    return def.codeTable.get();
  }
  def.codeTable =
      std::make_shared<RPCodeTable>(rpParseCodeTable(def.values, def.type == ColumnType::DateTime, &instance));
  return def.codeTable.get();
}

std::optional<std::u16string> rpCodeTableDisplayToData(const RPCodeTable* table, std::u16string_view display) {
  const RPCodeTableEntry* entry = table != nullptr ? table->FindDisplay(display) : nullptr;
  if (entry == nullptr) {
    return std::u16string(display);
  }
  const std::u16string& data = table->DataOf(*entry);
  // Only an entry's data text can mean null: a display text null! that no entry shows has already
  // gone back unchanged.
  if (runtime::shCompareKeyword(data, kNullCodeValue) == 0) {
    return std::nullopt;
  }
  return data;
}

std::optional<std::u16string> rpCodeTableDataToDisplay(const RPCodeTable* table, std::u16string_view value) {
  const RPCodeTableEntry* entry = table != nullptr ? table->FindValue(value) : nullptr;
  if (entry == nullptr) {
    return std::nullopt;
  }
  return entry->display;
}

}  // namespace rp
