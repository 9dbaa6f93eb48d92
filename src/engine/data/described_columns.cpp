/*
 * Turns the column descriptions of a database result into a table record with buffers, and works
 * out how a table's columns are bound for a fetch. Descriptions are first normalised by
 * rpDescribedColumns, which stores each length one larger; rpTableFromDescription takes that one
 * off again, so the two must change together. It also maps the type codes and settles the names.
 * rpColumnBindings works on any table record and relies on the same layout, in which slot 0
 * belongs to the row and real columns start at 1.
 */
#include "engine/data/described_columns.h"

#include <string>
#include <unordered_set>

#include "engine/core/name_generation.h"
#include "engine/data/data_buffer.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

struct BindShape {
  std::int16_t bindType;
  std::int32_t bytes;
};

// How a column of the type is bound; bytes 0 for a string (its own length).
std::optional<BindShape> ShapeOf(ColumnType type) {
  // Each bind code leads back to the same column type in rpColumnTypeFromDbType: Long is bound as
  // 22, and 22 is read as Long. A type added here needs its code there too.
  switch (type) {
    case ColumnType::Char:
      return BindShape{1, 0};
    case ColumnType::Number:
      return BindShape{3, 80};
    case ColumnType::Real:
      return BindShape{21, 80};
    case ColumnType::Long:
      return BindShape{22, 80};
    case ColumnType::ULong:
      return BindShape{20, 80};
    case ColumnType::Decimal:
      return BindShape{4, 160};
    case ColumnType::Date:
      return BindShape{7, 80};
    case ColumnType::Time:
      return BindShape{8, 80};
    case ColumnType::DateTime:
      return BindShape{9, 80};
    case ColumnType::Timestamp:
      return BindShape{18, 64};
    default:
      return std::nullopt;
  }
}

// The name of described column `number` (1-based) by the name generator: the part after the last dot, or with
// name mode 2 and above the table's part, "_" and that part; "column_<number>" when the description gives no name
// that can be made one.
std::u16string MadeName(const RPDescribedColumn& column, std::int16_t nameMode, std::int16_t number) {
  RPSelectColumn select;
  if (!column.name.empty()) {
    select.name = column.name;
    // Without a dot rfind gives npos, and npos + 1 wraps to 0, so the qualifier is empty and no
    // table name is set. For "dbo.orders.id" the qualifier is "dbo.orders.", the owner
    // "dbo.orders" and the table name "orders".
    const std::u16string_view qualifier = std::u16string_view(column.name).substr(0, column.name.rfind(u'.') + 1);
    if (!qualifier.empty()) {
      const std::u16string_view owner = qualifier.substr(0, qualifier.size() - 1);
      select.tableName = std::u16string(owner.substr(owner.rfind(u'.') + 1));
    }
  }
  if (auto made = rpGenTableName(false, -1, 1, select, nameMode, number)) {
    return std::move(*made);
  }
  // The second attempt goes without the described name, so that the generator falls back on the
  // column number; the plain word is left for when that fails as well.
  select.name.reset();
  return rpGenTableName(false, -1, 1, select, nameMode, number).value_or(u"column");
}

}  // namespace

std::vector<RPDescribedColumn> rpDescribedColumns(const std::vector<runtime::ColumnDescription>& columns) {
  constexpr int kUndeclaredLength = 32766;
  std::vector<RPDescribedColumn> described;
  described.reserve(columns.size());
  for (const runtime::ColumnDescription& column : columns) {
    // Only character columns get the substitute length. One described with length 0 is stored as
    // 32767 and ends up with size 32766 in the table.
    const int length = column.type == runtime::DbType::Char && column.length <= 0 ? kUndeclaredLength : column.length;
    described.push_back({column.name, length + 1, static_cast<std::int16_t>(column.type),
                         static_cast<std::int16_t>(column.scale), column.type == runtime::DbType::Binary});
  }
  return described;
}

// The blob flag is tested between the two switches, and that order decides: code 1 with the flag
// set is still Char, while code 3 with the flag set is Blob and not Number.
ColumnType rpColumnTypeFromDbType(std::int16_t dbType, bool isBlob) {
  switch (dbType) {
    case 1:
    case 2:
    case 14:
      return ColumnType::Char;
    default:
      break;
  }
  if (isBlob) {
    return ColumnType::Blob;
  }
  switch (dbType) {
    case 3:
    case 16:
      return ColumnType::Number;
    case 21:
      return ColumnType::Real;
    case 5:
    case 6:
    case 11:
    case 22:
      return ColumnType::Long;
    case 19:
    case 20:
      return ColumnType::ULong;
    case 4:
    case 17:
    case 23:
    case 25:
      return ColumnType::Decimal;
    case 7:
      return ColumnType::Date;
    case 8:
      return ColumnType::Time;
    case 9:
      return ColumnType::DateTime;
    case 18:
      return ColumnType::Timestamp;
    default:
      return ColumnType::Blob;
  }
}

std::optional<std::vector<RPColumnBinding>> rpColumnBindings(const RPTableRecord& table, int first, int end) {
  std::vector<RPColumnBinding> bindings;
  // The range is clipped to the real columns: a `first` of 0 starts at 1, and an `end` past the
  // table stops at its last column.
  for (int c = std::max(first, 1); c < end && c < table.ColumnCount(); ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    // A blob of the second kind has no binding: the walk ends there.
    if (column.type == ColumnType::Blob2 && column.compute == nullptr && !column.IsDropped()) {
      return std::nullopt;
    }
    // Dropped columns stay out of the fetch as they stay out of the table clause; blobs are read apart.
    if (column.compute != nullptr || IsBlobType(column.type) || column.IsDropped()) {
      continue;
    }
    const std::optional<BindShape> shape = ShapeOf(column.type);
    if (!shape) {
      // Bindings collected so far are dropped too. An empty list is a different answer: it means
      // that no column in the range needed one.
      return std::nullopt;
    }
    // The column number is kept because skipped columns make positions differ: with a blob in
    // column 2, the second binding can belong to column 3. A shape of 0 bytes takes the column's
    // own size, and only decimals carry a scale.
    bindings.push_back({static_cast<std::int16_t>(c), shape->bindType, shape->bytes != 0 ? shape->bytes : column.size,
                        column.type == ColumnType::Decimal ? column.decimals : std::uint8_t{0}});
  }
  return bindings;
}

std::unique_ptr<RPTableRecord> rpTableFromDescription(const RPTableRecord* current, RPInstance* instance,
                                                      std::span<const RPDescribedColumn> described,
                                                      std::int16_t nameMode,
                                                      const std::vector<std::u16string>* sourceNames) {
  auto table = std::make_unique<RPTableRecord>();
  table->instance = instance;
  if (current != nullptr) {
    table->hostTransaction = current->hostTransaction;
    table->activeTransaction = current->activeTransaction;
    table->retrievalTransaction = current->retrievalTransaction;
    table->retrieveArgs = current->retrieveArgs;
    table->placeholders = current->placeholders;
    table->retrieveStatement = current->retrieveStatement;
    if (current->webService != nullptr) {
      // The settings are copied into an object of the new table's own, so a later change to one
      // table's settings does not reach the other's.
      table->webService = std::make_unique<RPWebServiceSettings>(*current->webService);
    }
  }
  table->currentEntry = 65535;
  table->columns.resize(described.size() + 1);
  table->columns[0].type = ColumnType::Row;
  table->columns[0].size = 26;
  // Source names are used for all columns or for none: a list of the wrong length is ignored as a
  // whole. When used, they are taken as they stand, without the clash handling below.
  const bool useSourceNames = sourceNames != nullptr && sourceNames->size() == described.size();
  std::unordered_set<std::u16string> madeNames;
  int clashes = 0;
  for (std::size_t k = 0; k < described.size(); ++k) {
    const RPDescribedColumn& from = described[k];
    RPColumnDef& column = table->columns[k + 1];
    if (useSourceNames) {
      column.name = (*sourceNames)[k];
    } else {
      std::u16string name = MadeName(from, nameMode, static_cast<std::int16_t>(k + 1));
      if (madeNames.contains(name)) {
        name.push_back(u'_');
        // One counter serves the whole table, not one per name: "id", "id", "name", "name" become
        // "id", "id_1", "name", "name_2".
        runtime::shAppendNumber(name, ++clashes);
      }
      madeNames.insert(name);
      column.name = std::move(name);
    }
    column.number = static_cast<std::int32_t>(k + 1);
    column.dbName = from.name;
    column.size = from.length - 1;
    column.type = rpColumnTypeFromDbType(from.dbType, from.isBlob);
    if (column.type == ColumnType::Decimal) {
      // Clamping comes before the narrowing, since a negative scale would wrap in the unsigned
      // byte: -127 would turn into 129 but is stored as 0, and 38 is stored as 30.
      column.decimals = static_cast<std::uint8_t>(std::clamp<int>(from.scale, 0, 30));
    }
    if (IsBlobType(column.type)) {
      ++table->blobColumns;
    }
    // Columns made from a description start out as not updatable.
    column.flagsB.Clear(ColumnFlagB::Updatable);
  }
  // Buffers are made last, when every column has its type and size.
  rpMakeBuffers(*table);
  return table;
}

}  // namespace rp
