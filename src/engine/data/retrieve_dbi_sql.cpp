#include "engine/data/retrieve_dbi_sql.h"

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {

RPRetrieveDbiSql::RPRetrieveDbiSql(RPInstance& instance, RPTableRecord& table) : RPRetrieveBase(instance, table) {
  db_.instance = &instance;
}

void RPRetrieveDbiSql::CloseCursor(RPInstance& /*instance*/) {
  Table().flags.Clear(TableFlag::Retrieving);
  // TODO: the cursor state of the work record in use is reset once the database layer's work records exist.
}

int RPRetrieveDbiSql::Connect(RPInstance& /*instance*/) {
  RPTableRecord& table = Table();
  if (table.hostTransaction == nullptr) {
    ReportError(runtime::string_id::kTransactionNotAvailable);
    return -1;
  }
  db_.transaction = table.hostTransaction;
  table.activeTransaction = table.hostTransaction;
  return 0;
}

int RPRetrieveDbiSql::Disconnect(RPInstance& /*instance*/) {
  RPTableRecord& table = Table();
  table.activeTransaction = nullptr;
  db_.transaction = nullptr;
  db_.cursor = nullptr;
  // TODO: without a host transaction the open statement is released once the database layer's statements exist.
  return 0;
}

int RPRetrieveDbiSql::Retrieve(RPInstance& /*instance*/, const RPRetrieveArgValues* /*arguments*/, bool /*refresh*/,
                               bool /*interactive*/, bool /*crosstabPass*/) {
  // TODO: the retrieval runs once the database layer and the row buffers exist; until then nothing is retrieved.
  return 0;
}

int RPRetrieveDbiSql::FetchRows(RPInstance& /*instance*/, std::int32_t /*maxRows*/, bool /*refresh*/,
                                bool /*interactive*/) {
  // TODO: rows are fetched into the Primary buffer once the row buffers and the database layer exist.
  return -1;
}

int RPRetrieveDbiSql::ReportError(int messageId) {
  RPTableRecord& table = Table();
  table.lastDbErrorCode = -1;
  table.lastDbErrorText = runtime::MessageText(static_cast<std::uint16_t>(messageId)).value_or(u"");
  // TODO: the database error box and the host's database-error event report it once they exist.
  return 0;
}

int RPRetrieveDbiSql::FetchMore(RPInstance& /*instance*/, bool /*allRows*/) {
  if (!Table().flags.Has(TableFlag::Retrieving)) {
    return 0;
  }
  // TODO: further rows are fetched from the open cursor once the database layer exists.
  return -1;
}

}  // namespace rp
