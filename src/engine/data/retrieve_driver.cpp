/*
 * Makes the retrieve driver that fits a table's source kind and hands its ownership to the caller;
 * the answer is null for a table without a source.
 */
#include "engine/data/retrieve_driver.h"

#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/retrieve_ws.h"
#include "engine/data/table_record.h"

namespace rp {

std::unique_ptr<RPRetrieveBase> rpMakeRetrieveDriver(RPInstance& instance, RPTableRecord& table) {
  switch (table.sourceKind) {
    case SourceKind::Sql:
    case SourceKind::Unbound:
      return std::make_unique<RPRetrieveDbiSql>(instance, table);
    case SourceKind::Procedure:
      return std::make_unique<RPRetrieveDbiSP>(instance, table);
    case SourceKind::WebService:
      // A table without web-service settings still gets its driver, built on default settings.
      return std::make_unique<RPRetrieveWS>(instance, table,
                                            table.webService ? *table.webService : RPWebServiceSettings{});
    case SourceKind::None:
      break;
  }
  return nullptr;
}

}  // namespace rp
