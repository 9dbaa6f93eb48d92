#include "engine/data/host_database.h"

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

}  // namespace rp
