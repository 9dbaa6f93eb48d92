// Import of data files by type, and rows handed over as a table of typed values.

#include <cstdint>
#include <fstream>
#include <memory>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_text.h"
#include "engine/data/new_row.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table_record.h"
#include "engine/files/import/import_readers.h"
#include "recordpane/import.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

// The test is whether the file opens for reading, so a file that exists but cannot be opened
// counts as absent, and ImportFile then tries the name with an extension.
bool FileExists(std::u16string_view name) {
  std::ifstream file(runtime::Utf16ToUtf8(name), std::ios::binary);
  return static_cast<bool>(file);
}

}  // namespace

// Works in three steps: settle the request (the caller's, or one built from the dialog), reduce
// its type word to a kind, then copy its fields into a spec and let the reader chosen by that kind
// do the import. The return value is the reader's own unless a step before it ends the call.
std::int32_t RPRecordpane::ImportFile(RPInstance& instance, RPImportRequest* request) {
  // Without a request the user chooses the file: its kind comes from its extension, all of it is imported.
  RPImportRequest asked{};
  // Declared at function scope because asked.source points into its buffer until the spec takes
  // its own copy of the name further down.
  std::u16string chosen;
  const bool askOnly = request != nullptr && (request->type & 0x8000u) != 0;
  if (request == nullptr || askOnly) {
    std::optional<std::u16string> file =
        instance.presentation ? instance.presentation->ImportDialog() : std::optional<std::u16string>();
    // A cancelled dialog and an instance without a presentation both end here, with the caller's
    // request untouched.
    if (!file) return 0;
    chosen = std::move(*file);
    asked.type = RP_IMPORT_BY_EXTENSION;
    asked.startRow = 1;
    asked.endRow = 0;
    asked.startColumn = 1;
    asked.endColumn = 0;
    asked.destinationColumn = 1;
    if (askOnly) {
      // The answer goes back in the caller's request; its name lives with the instance (the caller's text is
      // not written to: its room is not known).
      instance.chosenImportFile = std::move(chosen);
      *request = asked;
      // Must follow the whole-struct assignment, as asked.source is still null at that point. The
      // pointer holds only while chosenImportFile is left unchanged.
      request->source = reinterpret_cast<const RPChar*>(instance.chosenImportFile.c_str());
      return 1;
    }
    asked.source = reinterpret_cast<const RPChar*>(chosen.c_str());
    request = &asked;
  }
  const std::uint16_t type = request->type;
  const std::uint16_t high = type >> 8;
  std::uint16_t kind = type;
  // The high byte picks the kind and the first match wins: 0x0208 has high byte 0x02 and gives
  // 512, while 0x0500 has both 0x01 and 0x04 and gives 256. With none of these four bits set, the
  // whole type word is the kind.
  if (high & 0x01) {
    kind = 256;
  } else if (high & 0x04) {
    kind = 1024;
  } else if (high & 0x02) {
    kind = 512;
  } else if (high & 0x08) {
    kind = 2048;
  }
  RPImportSpec spec;
  // The spec holds its own copy of the name, so an extension can be appended below without writing
  // to the caller's text. A null source becomes an empty optional.
  spec.source = request->source != nullptr
                    ? std::optional<std::u16string>(reinterpret_cast<const char16_t*>(request->source))
                    : std::nullopt;
  // The full type word is passed on, not the reduced kind, so the reader also sees the low-byte
  // bits.
  spec.flags = type;
  spec.startRow = request->startRow;
  spec.endRow = request->endRow;
  spec.startColumn = request->startColumn;
  spec.endColumn = request->endColumn;
  spec.destinationColumn = request->destinationColumn;
  // A file named without an extension that does not exist as named is looked for with the kind's extension.
  if ((type & 0x08) != 0 && kind != 4 && spec.source &&
      rpLastPathComponent(*spec.source).find(u'.') == std::u16string_view::npos && !FileExists(*spec.source)) {
    // With type 0x0408 and source "rows", kind is 1024 and the name becomes "rows.xml". Kind 8
    // passes the test above but has no entry here, so its name stays as given. The extended name
    // is not checked again.
    static constexpr std::pair<std::uint16_t, std::u16string_view> kExtensions[] = {
        {1024, u".xml"}, {256, u".txt"}, {512, u".dbf"}, {2048, u".csv"}};
    for (const auto& [code, extension] : kExtensions) {
      if (code == kind) {
        *spec.source += extension;
      }
    }
  }
  std::unique_ptr<RPImportData> reader;
  switch (kind) {
    case 512:
      reader = std::make_unique<RPImportDataDBF>(&instance, spec);
      break;
    case 1024:
      reader = std::make_unique<RPImportDataXML>(&instance, spec);
      break;
    case 2048:
    case 256:
    case 1:
    case 2:
    case 8:
      reader = std::make_unique<RPImportDataTXT>(&instance, spec);
      break;
    case 4: {
      const std::uint16_t byExtension = spec.source ? rpImportKindOfExtension(*spec.source) : 0;
      if (byExtension == 0) {
        // Returned before the request is written to, so the caller's type word keeps its value.
        return -8;
      }
      // Tells the caller which kind was found. When the user chose the file, request points to the
      // local one and the write ends with this call.
      request->type = byExtension;
      spec.flags = byExtension;
      if (byExtension == 0x0208) {
        reader = std::make_unique<RPImportDataDBF>(&instance, spec);
      } else if (byExtension == 0x0408) {
        reader = std::make_unique<RPImportDataXML>(&instance, spec);
      } else {
        reader = std::make_unique<RPImportDataTXT>(&instance, spec);
      }
      break;
    }
    // Kinds match as whole numbers, so combined low bits without a high-byte kind, such as 4 | 8 =
    // 12, are refused here.
    default:
      return import_code::kBadRequest;
  }
  return reader->ImportRows();
}

}  // namespace rp

namespace rp {
namespace {

// Also returned when there is no table or Primary buffer, when a row pointer is null, and when a
// row cannot be appended.
constexpr std::int16_t kKindMismatch = -10;
constexpr std::int16_t kColumnCountDiffers = -11;
constexpr std::int16_t kBadDateText = -12;

// Whether a value kind fits a column type.
bool KindFits(std::uint16_t kind, ColumnType type) {
  switch (kind) {
    // Text passes for every column type here; ConvertValue decides later, value by value, so a
    // text can still fail once rows have been appended.
    case 1:
      return true;
    case 2:
    case 6:
    case 7:
    case 8:
      // Binary numbers fit Number columns only; Decimal, Real, Long and ULong columns take their
      // values as text.
      return type == ColumnType::Number;
    case 3:
      return type == ColumnType::DateTime || type == ColumnType::Date || type == ColumnType::Time;
    case 4:
      return type == ColumnType::Date;
    case 5:
      return type == ColumnType::Time;
    default:
      return false;
  }
}

// Converts one value to its column's type; nothing with the code of the failure.
std::optional<RPItemValue> ConvertValue(const RPColumnDef& column, std::uint16_t kind, const void* value,
                                        std::int16_t& failure) {
  // Preset so that each path returning nothing already carries a code; only an unreadable date or
  // time text replaces it.
  failure = kKindMismatch;
  // A null pointer is a success whatever the kind, and gives a default-constructed value.
  if (value == nullptr) {
    return RPItemValue{};
  }
  switch (kind) {
    case 1: {
      std::u16string_view text(static_cast<const char16_t*>(value));
      if (column.type == ColumnType::Char) {
        // A text longer than the column is cut to its declared length.
        const std::size_t declared = column.size > 0 ? static_cast<std::size_t>(column.size - 1) : 0;
        return RPItemValue{TextRef(text.substr(0, std::min(text.size(), declared)))};
      }
      if (IsDateTimeType(column.type)) {
        std::optional<RPItemValue> read = rpTextToItemValue(column, text);
        if (!read) {
          failure = kBadDateText;
        }
        return read;
      }
      if (column.type == ColumnType::Number || column.type == ColumnType::Decimal || column.type == ColumnType::Real ||
          column.type == ColumnType::Long || column.type == ColumnType::ULong) {
        // Whole-number columns take the whole part of a decimal text.
        std::u16string number(text);
        if ((column.type == ColumnType::Long || column.type == ColumnType::ULong) &&
            number.find(u'.') != std::u16string::npos) {
          // Cuts without rounding: "12.75" becomes "12" and "-3.9" becomes "-3".
          number.erase(number.find(u'.'));
        }
        return rpTextToItemValue(column, number);
      }
      return std::nullopt;
    }
    case 2:
      return RPItemValue{*static_cast<const double*>(value)};
    case 3:
    case 4:
    case 5: {
      // All three kinds read the same full record, so its date and time fields must both be filled
      // in. A year of 124 becomes 2024.
      const auto& record = *static_cast<const RPValueDateTime*>(value);
      runtime::DateTime moment;
      // The record counts years from 1900, as the engine's own does, and months from 1.
      runtime::shDateTimeBuild(moment, record.year + 1900, record.month, record.day, record.hour, record.minute,
                               record.second, 0);
      return RPItemValue{moment};
    }
    case 6:
      return RPItemValue{static_cast<double>(*static_cast<const std::int16_t*>(value))};
    case 7:
    case 8:
      return RPItemValue{static_cast<double>(*static_cast<const std::int32_t*>(value))};
    default:
      return std::nullopt;
  }
}

}  // namespace

// Rows may arrive over several calls. A failure inside the row loop returns at once: rows appended
// so far stay, the current one perhaps partly filled, and the closing sort and regroup do not run.
std::int16_t RPRecordpane::LoadValueTable(RPInstance& instance, const RPValueTable& values) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->primary == nullptr) {
    return kKindMismatch;
  }
  // Table column 0 takes no value from the caller, so value column c belongs to table column c + 1
  // throughout.
  const int columns = table->ColumnCount() - 1;
  // Checked on every call, before anything is reset or appended.
  if (values.columnCount != columns || (values.rowCount > 0 && values.rows == nullptr) ||
      (columns > 0 && values.descriptors == nullptr)) {
    return kColumnCountDiffers;
  }
  for (int c = 0; c < columns; ++c) {
    if (!KindFits(values.descriptors[c].kind, table->columns[static_cast<std::size_t>(c + 1)].type)) {
      return kKindMismatch;
    }
  }
  // Done before appending, so in a load of several calls this flag belongs on the first one; on a
  // later call it would drop the rows already loaded.
  if ((values.flags & RP_VALUES_REPLACE) != 0) {
    rpResetRows(*table);
  }
  for (std::int32_t r = 0; r < values.rowCount; ++r) {
    const void* const* row = values.rows[r];
    if (row == nullptr) {
      return kKindMismatch;
    }
    const std::int32_t index = rpAppendNewRow(*table, 0);
    if (index < 0) {
      return kKindMismatch;
    }
    for (int c = 0; c < columns; ++c) {
      const RPColumnDef& column = table->columns[static_cast<std::size_t>(c + 1)];
      std::int16_t failure = 0;
      const std::optional<RPItemValue> value = ConvertValue(column, values.descriptors[c].kind, row[c], failure);
      if (!value) {
        return failure;
      }
      // The append answers a row index from 0, while the item is set by a row number from 1: index
      // 0 is row 1.
      tblSetItem(*table, 0, index + 1, c + 1, static_cast<int>(column.type), *value);
    }
  }
  // Until the call flagged as last, rows stay in the order they were appended, which spares a sort
  // and regroup per batch.
  if ((values.flags & RP_VALUES_LAST) == 0) {
    return 0;
  }
  rpSortPrimary(instance);
  rpReapplyFilterSortGroup(instance, false, false);
  rpRecomputeAggregatesDeferred(instance);
  if (!instance.groups.empty()) {
    rpRegroupNow(instance);
  }
  // Comes after sorting and grouping, so a new layout is made from the final row order.
  if (instance.presentation != nullptr) {
    instance.presentation->InvalidateLayout();
  }
  return 0;
}

}  // namespace rp
