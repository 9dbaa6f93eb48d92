// The door of the update: resolve the object, run the update at a recovery point on its transaction.

#include "engine/api/recovery.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/host_database.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/table_record.h"
#include "engine/data/update_driver.h"
#include "recordpane/update.h"

namespace rp {
namespace {

constexpr std::int32_t kNoInstance = -5;

// The statement code of the preview event: 1 procedure call, 2 insert, 3 delete, 4 update.
std::intptr_t PreviewCode(char16_t kind) {
  switch (kind) {
    case u'S':
      return 1;
    case u'I':
      return 2;
    case u'D':
      return 3;
    default:
      return 4;
  }
}

// The host's part in the update: the statement preview (event 2319, when enabled) before each statement. The
// answer decides: 0 sends it, 1 stops the update, 2 skips the statement.
RPUpdateHooks HostHooks(RPInstance& instance) {
  RPUpdateHooks hooks;
  hooks.preview = [&instance](char16_t kind, std::u16string& sql, BufferId buffer, std::int32_t row) -> int {
    if ((instance.events.secondMask & kMaskSqlPreview) == 0) {
      return 0;
    }
    const std::int32_t answer = NotifyHost(
        instance, HostEvent::SqlPreview,
        {3, PreviewCode(kind), reinterpret_cast<std::intptr_t>(sql.c_str()), static_cast<std::intptr_t>(buffer), row});
    return answer == 1 || answer == 2 ? answer : 0;
  };
  // TODO: the update start, database error and update end events and the wait cursor arrive with the update door.
  return hooks;
}

std::int32_t UpdateOnItsTransaction(RPInstance& instance, RPTableRecord& table, bool keepStatus) {
  const RPUpdateHooks hooks = HostHooks(instance);
  if (table.hostTransaction != nullptr && table.hostTransaction->db != nullptr) {
    return rpUpdateTable(table, table.hostTransaction->Db(), UpdateTransaction::Host, keepStatus, hooks);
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
  return rpUpdateTable(table, *own, UpdateTransaction::Own, keepStatus, hooks);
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
        *instance, [&] { return UpdateOnItsTransaction(*instance, *instance->table, keepStatus != 0); },
        std::int32_t{-1});
  } catch (...) {
    return -1;
  }
}

}  // extern "C"
