/*
 * Forwards the host's transaction operations to the runtime transaction that the record owns, and
 * describes a table's columns as typed result columns. The operations answer false, or 0 for a
 * capability, when the record holds no runtime transaction. Describing columns runs nothing on the
 * database: it reads the table definition and the bindings that rpColumnBindings gives for the
 * range.
 */
#include "engine/data/host_database.h"

#include <algorithm>

#include "engine/data/described_columns.h"
#include "engine/data/table_record.h"

namespace rp {

std::unique_ptr<RPTransaction> rpOpenHostTransaction(std::u16string_view target) {
  auto transaction = std::make_unique<RPTransaction>();
  transaction->db = runtime::DbTransaction::Open(target);
  return transaction;
}

std::int32_t rpDbCapability(const RPTransaction& transaction, runtime::DbCapability question) {
  return transaction.db == nullptr ? 0 : transaction.db->Capability(question);
}

bool rpDbCommitChanges(RPTransaction& transaction) {
  return transaction.db != nullptr && transaction.db->Commit();
}

bool rpDbRollbackChanges(RPTransaction& transaction) {
  return transaction.db != nullptr && transaction.db->Rollback();
}

bool rpDbBeginUpdate(RPTransaction& transaction) {
  return transaction.db != nullptr && transaction.db->Begin();
}

bool rpDbExecSql(RPTransaction& transaction, std::u16string_view sql) {
  return transaction.db != nullptr && transaction.db->ExecSql(sql);
}

std::optional<std::vector<runtime::ColumnDescription>> rpBindResultColumns(const RPTableRecord& table, int first,
                                                                           int end) {
  using runtime::DbType;
  const std::optional<std::vector<RPColumnBinding>> bindings = rpColumnBindings(table, first, end);
  if (!bindings) return std::nullopt;
  std::vector<runtime::ColumnDescription> columns;
  columns.reserve(bindings->size());
  for (const RPColumnBinding& binding : *bindings) {
    // The binding carries the table's column number, which differs from the position in the result
    // once a column is skipped: bindings for columns 1 and 3 become descriptions 0 and 1.
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(binding.column)];
    runtime::ColumnDescription described;
    described.name = column.name;
    switch (column.type) {
      case ColumnType::Char:
        described.type = DbType::Char;
        // The defined size is one more than the text length: size 11 gives length 10, and size 0
        // gives 0, not -1.
        described.length = std::max(column.size - 1, 0);
        break;
      case ColumnType::Number:
        described.type = DbType::Number;
        break;
      case ColumnType::DateTime:
        described.type = DbType::DateTime;
        break;
      case ColumnType::Date:
        described.type = DbType::Date;
        break;
      case ColumnType::Time:
        described.type = DbType::Time;
        break;
      case ColumnType::Timestamp:
        described.type = DbType::Timestamp;
        break;
      case ColumnType::Decimal:
        described.type = DbType::Decimal;
        // The places come from the binding, not from the column definition.
        described.scale = binding.scale;
        break;
      case ColumnType::Real:
        described.type = DbType::Real;
        break;
      case ColumnType::Long:
        described.type = DbType::Long;
        break;
      case ColumnType::ULong:
        described.type = DbType::ULong;
        break;
      default:
        // One such column discards the descriptions already made, so a caller never gets a partial
        // list.
        return std::nullopt;
    }
    columns.push_back(std::move(described));
  }
  return columns;
}

}  // namespace rp
