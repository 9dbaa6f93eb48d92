// The door of the update: resolve the object, run the update at a recovery point on its transaction.

#include "engine/api/recovery.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/host_database.h"
#include "engine/data/table_record.h"
#include "engine/data/update_driver.h"
#include "recordpane/update.h"

namespace rp {
namespace {

constexpr std::int32_t kNoInstance = -5;

std::int32_t UpdateOnItsTransaction(RPTableRecord& table, bool keepStatus) {
  if (table.hostTransaction != nullptr && table.hostTransaction->db != nullptr) {
    return rpUpdateTable(table, table.hostTransaction->Db(), UpdateTransaction::Host, keepStatus);
  }
  const runtime::DbConnectionSettings settings{table.connection.dbms,
                                               table.connection.logId,
                                               table.connection.logPassword,
                                               table.connection.server,
                                               table.connection.database,
                                               table.connection.userId,
                                               table.connection.databasePassword,
                                               table.connection.dbParameter};
  auto own = runtime::DbTransaction::Connect(settings);
  return rpUpdateTable(table, *own, UpdateTransaction::Own, keepStatus);
}

}  // namespace
}  // namespace rp

extern "C" {

RP_API int32_t rpUpdateRows(RPObject object, int keepStatus) {
  using namespace rp;
  try {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return kNoInstance;
    if (instance->table == nullptr) return -1;
    return RunAtRecoveryPoint(
        *instance, [&] { return UpdateOnItsTransaction(*instance->table, keepStatus != 0); }, std::int32_t{-1});
  } catch (...) {
    return -1;
  }
}

}  // extern "C"
