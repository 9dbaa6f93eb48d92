#include "result_set_step.h"

#include "recordpane/callin.h"
#include "recordpane/database.h"
#include "recordpane/resultset.h"

namespace recordpane_cli {

bool RebuildFromResultSet(RPHwnd control, RPObject& object, const std::string& buffer, std::string& error) {
  int16_t selector = 0;
  if (buffer == "primary") {
    selector = RP_BUFFER_PRIMARY;
  } else if (buffer == "deleted") {
    selector = RP_BUFFER_DELETED;
  } else if (buffer == "filter") {
    selector = RP_BUFFER_FILTERED;
  } else {
    error = "unknown buffer \"" + buffer + "\": primary, deleted or filter";
    return false;
  }
  IKF_RP_SemanticFunctions* functions = CreateSemanticFunctions();
  void* resultSet = nullptr;
  int32_t made = -1;
  if (functions->table->GetResultSet(functions, object, selector, &resultSet, &made) != 1 || made != 0 ||
      resultSet == nullptr) {
    functions->table->Release(functions);
    error = "the object gives no result set of its " + buffer + " rows";
    return false;
  }
  auto* rows = static_cast<IKF_ResultSet*>(resultSet);
  RPObject rebuilt = nullptr;
  int32_t result = -1;
  functions->table->CreateFromResultSet(functions, control, object, rows, &rebuilt, &result);
  rows->table->Release(rows);
  functions->table->Release(functions);
  if (rebuilt != nullptr) object = rebuilt;
  if (result != 0) {
    error = "the control could not be rebuilt from the result set";
    return false;
  }
  return true;
}

}  // namespace recordpane_cli
