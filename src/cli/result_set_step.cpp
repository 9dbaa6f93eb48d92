/*
 * Takes the rows of one buffer of an object through the engine's semantic functions, either to
 * rebuild the control from them or to send them to the application server. Both ways translate the
 * buffer's name first, so an unknown name fails before anything is created. Each then creates its
 * own functions object and releases it on every path, before the outcome is turned into a message.
 */
#include "result_set_step.h"

#include <string>

#include "recordpane/callin.h"
#include "recordpane/database.h"
#include "recordpane/resultset.h"

namespace recordpane_cli {

namespace {

// The buffer code of a buffer's name; false with `error` set for an unknown name.
bool BufferCode(const std::string& buffer, int16_t& selector, std::string& error) {
  // The match is exact, so "Primary" is refused.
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
  return true;
}

}  // namespace

bool RebuildFromResultSet(RPHwnd control, RPObject& object, const std::string& buffer, std::string& error) {
  int16_t selector = 0;
  if (!BufferCode(buffer, selector, error)) return false;
  IKF_RP_SemanticFunctions* functions = CreateSemanticFunctions();
  void* resultSet = nullptr;
  // Starting at a failure value means that a call which leaves it unset is not taken for a
  // success.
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
  // The result set is released only after the rebuild has read it, and before the functions object
  // it came from.
  rows->table->Release(rows);
  functions->table->Release(functions);
  // The caller's handle is switched before the result is checked, so it names the new object even
  // when this function then returns false.
  if (rebuilt != nullptr) object = rebuilt;
  if (result != 0) {
    error = "the control could not be rebuilt from the result set";
    return false;
  }
  return true;
}

bool SendResultSet(RPObject object, const std::string& buffer, std::string& error) {
  int16_t selector = 0;
  if (!BufferCode(buffer, selector, error)) return false;
  IKF_RP_SemanticFunctions* functions = CreateSemanticFunctions();
  int32_t result = -1;
  const int32_t handled = functions->table->SendResultSetToServer(functions, object, selector, &result);
  functions->table->Release(functions);
  // Both answers must agree: the call was handled and its result is not negative. Zero and
  // positive results count as success.
  if (handled == 1 && result >= 0) return true;
  switch (result) {
    case -10:
      error =
          "no application server: libvdispatch.so is missing, the program does not run inside the server, or a "
          "decimal could not be converted through libvcs.so";
      break;
    case -11:
      error = "libvdispatch.so lacks one of its entries";
      break;
    case -12:
      error = "the application server refused a call";
      break;
    case -1:
      error = "there is not memory enough for the send";
      break;
    default:
      // A code without a text of its own stays visible in the message: -7 reads "the rows could
      // not be sent (-7)".
      error = "the rows could not be sent (" + std::to_string(result) + ")";
      break;
  }
  return false;
}

}  // namespace recordpane_cli
