/*
 * Sends the pending row changes of one table to web-service methods, one call per row.
 * rpUpdateTableWS builds an UpdateWS for a single run, which goes through the deleted rows, then
 * the primary and then the filter buffer. For a row to send, Connect hands out the slot's ready
 * connection, and Call passes the arguments, invokes the method and stores the outputs back into
 * the row. A row is counted and marked Written only after that whole chain succeeded. A failure
 * answers false or null up to Run, which then saves the rows marked so far.
 */
#include "engine/data/update_ws.h"

#include <optional>
#include <string>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/data/update_argument_value.h"
#include "engine/data/update_driver.h"
#include "engine/data/ws_connection.h"
#include "engine/data/ws_descriptors.h"
#include "engine/data/ws_values.h"

namespace rp {
namespace {

constexpr std::int32_t kFailed = -17;

// An empty pointer means that the operation has no method, so callers need not test for it first.
bool IsWebService(const std::unique_ptr<RPUpdateMethod>& method) {
  return method && method->type == UpdateMethodType::WebService;
}

// The method of an operation when it can be called: a web-service method with a method definition.
const RPUpdateMethod* Callable(const std::unique_ptr<RPUpdateMethod>& method) {
  // A method without a definition counts as no method: its rows are skipped and the update still
  // succeeds.
  if (!IsWebService(method) || !method->service || method->service->methodDefinition.empty()) return nullptr;
  return method.get();
}

// Holds the state of a single run. A new object per update attaches each slot again at its first
// use, although the connections themselves live on in the table's runtime.
class UpdateWS {
 public:
  UpdateWS(RPInstance& instance, RPTableRecord& table) : instance_(instance), table_(table) {}

  std::int32_t Run(bool keepStatus, RPUpdateCounts& counts);

 private:
  // This pass and WriteRows answer true when there was nothing to send; false means that a row
  // failed and no later row was tried.
  bool DeleteRows(RPDataBuffer& buffer);
  bool WriteRows(RPDataBuffer& buffer);
  // Attaches the slot's connection to the method's service at its first use in the update: null after a reported
  // failure.
  RPWSConnection* Connect(int slot, const RPUpdateMethod& method, const RPDataBuffer& buffer);
  // Sets the arguments, calls the method and stores its outputs: false after a reported failure.
  bool Call(const RPUpdateMethod& method, RPWSConnection& connection, RPDataBuffer& buffer, std::int32_t row,
            std::u16string_view operation);
  bool SetArguments(const RPUpdateMethod& method, RPWSConnection& connection, RPDataBuffer& buffer, std::int32_t row);
  bool StoreOutputs(const RPUpdateMethod& method, RPWSConnection& connection, RPDataBuffer& buffer, std::int32_t row);
  // `row` is the number shown to the host, from 1, or 0 when no row is concerned; the other steps
  // count rows from 0.
  void Report(std::u16string_view operation, std::int32_t row, const RPDataBuffer& buffer,
              const RPWebServiceSettings& settings, const RPWSConnection* connection);

  // Neither the instance nor the table is owned: both must outlive the run.
  RPInstance& instance_;
  RPTableRecord& table_;
  // Indexed by runtime slot: true once the slot's connection has its method and options in the
  // current pass.
  bool connected_[4] = {false, false, false, false};
  RPUpdateCounts counts_;
};

void UpdateWS::Report(std::u16string_view operation, std::int32_t row, const RPDataBuffer& buffer,
                      const RPWebServiceSettings& settings, const RPWSConnection* connection) {
  // A service without a WSDL location is reported by its assembly, and a null connection gives an
  // empty error text.
  rpWSReportError(rpEventInstance(instance_),
                  {.operation = operation,
                   .row = row,
                   .buffer = buffer.Name(),
                   .source = settings.wsdl.empty() ? settings.assembly : settings.wsdl,
                   .method = settings.method,
                   .error = connection != nullptr ? std::u16string_view(connection->ErrorText()) : u""});
}

RPWSConnection* UpdateWS::Connect(int slot, const RPUpdateMethod& method, const RPDataBuffer& buffer) {
  RPWSRuntime& runtime = rpWSRuntimeOf(table_);
  RPWSConnection* connection = runtime.GetConnection(slot);
  // A connection left from an earlier update is reused, and the texts it remembers spare loading
  // the same description again.
  if (connection == nullptr) connection = runtime.NewConnection(slot);
  if (connection == nullptr) return nullptr;
  // From the second row on the work ends here: 100 deleted rows attach the delete slot once and
  // call it 100 times.
  if (connected_[slot]) return connection;
  connection->SetTable(table_);
  const RPWebServiceSettings& settings = *method.service;
  // Attach comes first because the method is chosen on the class it creates; when it fails, the
  // definition is not sent.
  if (connection->Attach(settings) != 0 || connection->SetMethodDefinition(settings.methodDefinition) != 0) {
    Report(u"Connect", 0, buffer, settings, connection);
    return nullptr;
  }
  // The update methods share the options given for retrieval. Copying them at each attach picks up
  // changes made since the last update; without a retrieval connection the slot keeps its own.
  if (const RPWSConnection* retrieval = runtime.GetConnection(RPWSRuntime::kRetrieveSlot)) {
    connection->CopyOptions(*retrieval);
  }
  if (connection->ApplyOptions() != 0) {
    // The options are the source's: they are reported with it.
    const RPWebServiceSettings& source = table_.webService ? *table_.webService : settings;
    Report(u"Connect", 0, *table_.primary, source, connection);
    return nullptr;
  }
  // Set last, so that a slot counts as connected only with its options applied.
  connected_[slot] = true;
  return connection;
}

bool UpdateWS::SetArguments(const RPUpdateMethod& method, RPWSConnection& connection, RPDataBuffer& buffer,
                            std::int32_t row) {
  runtime::ws::IWSEngine* engine = connection.Engine();
  const std::u16string& parameters = method.service->inputParameters;
  for (const RPUpdateArg& argument : method.arguments) {
    if (argument.direction == UpdateArgDirection::Out || argument.kind == UpdateArgKind::Unused) continue;
    // Type and index are looked up by parameter name, so the arguments need not stand in the order
    // of the parameters.
    const std::optional<WSTypeCode> code = rpWSParmEngineCode(argument.parameter, parameters);
    if (!code || engine == nullptr) {
      connection.SetErrorText(u"The argument " + argument.parameter + u" names no parameter of the method.");
      return false;
    }
    const int index = rpWSParmIndex(argument.parameter, parameters);
    std::optional<RPWSInput> value;
    bool nullString = false;
    if (argument.kind == UpdateArgKind::Column) {
      // Column numbers start at 1 and ColumnCount() itself is out of range: with a count of 5,
      // columns 1 to 4 pass.
      if (argument.column <= 0 || argument.column >= table_.ColumnCount()) {
        connection.SetErrorText(u"The argument " + argument.parameter + u" names no column.");
        return false;
      }
      RPItemValue item;
      // The argument's version chooses between the original and the current item, so a key can be
      // sent as it was before an edit.
      buffer.GetItemOrOriginal(row, argument.column, argument.version == UpdateArgVersion::Original, item);
      value = rpWSInputFromItem(item);
    } else {
      const std::optional<runtime::DbValue> evaluated = rpEvaluateUpdateArgument(argument, table_, buffer, row);
      if (evaluated) value = rpWSInputFromDbValue(*evaluated);
      // Set only for a null expression whose parameter is text; a null column item never sets it
      // and so leaves its parameter unset.
      nullString = evaluated && std::holds_alternative<std::monostate>(*evaluated) &&
                   (*code == WSTypeCode::String || *code == WSTypeCode::Char);
    }
    // A missing value is an error, unlike a null one, which is present and holds monostate.
    if (!value) {
      connection.SetErrorText(u"The value of the argument " + argument.parameter + u" cannot be sent.");
      return false;
    }
    int result = 0;
    if (std::holds_alternative<std::monostate>(*value)) {
      // A null expression passes a null text; another null value leaves the parameter unset.
      if (nullString) result = engine->SetStringParameter(index, std::nullopt);
    } else {
      result = rpWSSetParameter(*engine, index, *code, *value);
      if (result == kWSNoConversion) {
        connection.SetErrorText(u"The value " + rpWSInputText(*value) + u" of the argument " + argument.parameter +
                                u" does not fit the type of its parameter.");
        return false;
      }
    }
    // What remains here is an engine failure, so its text is fetched; the branches above wrote
    // their own.
    if (result != 0) {
      connection.FetchErrorText();
      return false;
    }
  }
  return true;
}

bool UpdateWS::StoreOutputs(const RPUpdateMethod& method, RPWSConnection& connection, RPDataBuffer& buffer,
                            std::int32_t row) {
  // The engine exists at this point: Call comes here only after a successful Invoke, which fails
  // without one.
  const runtime::ws::IWSEngine& engine = *connection.Engine();
  for (const RPUpdateArg& argument : method.arguments) {
    // An output bound to no valid column is skipped without an error, whereas SetArguments refuses
    // an input with such a column.
    if (argument.direction == UpdateArgDirection::In || argument.kind != UpdateArgKind::Column ||
        argument.column <= 0 || argument.column >= table_.ColumnCount()) {
      continue;
    }
    const int index = rpWSParmIndex(argument.parameter, method.service->inputParameters);
    const RPColumnDef& column = table_.columns[static_cast<std::size_t>(argument.column)];
    if (buffer.PutItem(row, argument.column, rpWSItemFromVariant(engine.GetResultValue(index), column)) !=
        ItemAccess::Done) {
      connection.SetErrorText(u"The output " + argument.parameter + u" cannot be stored in column " + column.name +
                              u".");
      return false;
    }
  }
  return true;
}

// On failure the method definition goes straight to the engine, because
// RPWSConnection::SetMethodDefinition skips a text it has already sent and would clear nothing.
bool UpdateWS::Call(const RPUpdateMethod& method, RPWSConnection& connection, RPDataBuffer& buffer, std::int32_t row,
                    std::u16string_view operation) {
  // The host's handlers (the web-service error among them) read the buffer and the row being written.
  RPStatementSlot slot{u"", buffer.Id(), row + 1};
  // The scope lasts until this method returns, so it still covers the Report call after a failure.
  const RPStatementSlotScope written(table_, slot);
  // The order of the conditions matters: nothing is invoked with incomplete arguments, and outputs
  // are read only after the call answered 0.
  if (SetArguments(method, connection, buffer, row) && connection.Invoke() == 0 &&
      StoreOutputs(method, connection, buffer, row)) {
    return true;
  }
  // Parameters set before a failed set must not go with the next call: a new method choice clears them.
  if (runtime::ws::IWSEngine* engine = connection.Engine())
    engine->SetMethodDefinition(method.service->methodDefinition);
  Report(operation, row + 1, buffer, *method.service, &connection);
  return false;
}

bool UpdateWS::DeleteRows(RPDataBuffer& buffer) {
  const RPUpdateMethod* method = Callable(table_.deleteMethod);
  if (method == nullptr) return true;
  for (std::int32_t r = 0; r < buffer.RowCount(); ++r) {
    RPRowRecord* record = buffer.Row(r);
    // A row that was new when it was deleted never reached the service, so there is nothing to
    // delete there.
    if (record == nullptr || record->header.status.Has(RowStatus::New)) continue;
    RPWSConnection* connection = Connect(RPWSRuntime::kDeleteSlot, *method, buffer);
    if (connection == nullptr || !Call(*method, *connection, buffer, r, u"Delete")) return false;
    ++counts_.deleted;
    // The mark is what lets rpSaveWrittenRows in Run tell the sent rows from the rest.
    record->header.status.Set(RowStatus::Written);
  }
  return true;
}

bool UpdateWS::WriteRows(RPDataBuffer& buffer) {
  const RPUpdateMethod* insert = Callable(table_.insertMethod);
  const RPUpdateMethod* update = Callable(table_.updateMethod);
  // Each pass attaches its connections again at their first use.
  connected_[RPWSRuntime::kInsertSlot] = connected_[RPWSRuntime::kUpdateSlot] = false;
  for (std::int32_t r = 0; r < buffer.RowCount(); ++r) {
    RPRowRecord* record = buffer.Row(r);
    // A row never changed, a new one among them, has nothing to send.
    if (record == nullptr || !record->header.status.Has(RowStatus::Modified)) continue;
    const bool isNew = record->header.status.Has(RowStatus::New);
    // New and Modified together choose the insert method, Modified alone the update method.
    const RPUpdateMethod* method = isNew ? insert : update;
    if (method == nullptr) continue;
    RPWSConnection* connection = Connect(isNew ? RPWSRuntime::kInsertSlot : RPWSRuntime::kUpdateSlot, *method, buffer);
    if (connection == nullptr || !Call(*method, *connection, buffer, r, isNew ? u"Insert" : u"Update")) return false;
    ++(isNew ? counts_.inserted : counts_.updated);
    record->header.status.Set(RowStatus::Written);
  }
  return true;
}

std::int32_t UpdateWS::Run(bool keepStatus, RPUpdateCounts& counts) {
  rpMakeBuffers(table_);
  bool ok = true;
  // Each pass runs only if the one before it succeeded. With the deletes first, an insert can
  // reuse the key of a row deleted in the same update.
  if (table_.deleted->RowCount() > 0) ok = DeleteRows(*table_.deleted);
  if (ok && table_.primary->RowCount() > 0) ok = WriteRows(*table_.primary);
  if (ok && table_.filter->RowCount() > 0) ok = WriteRows(*table_.filter);
  // Copied out after a failure too, so the caller learns how many rows went through before it.
  counts = counts_;
  // What reached the service is saved, so that a retry does not send it again; after a failure the rest stays
  // as it was.
  if (!ok || !keepStatus) rpSaveWrittenRows(rpRowOwner(table_));
  return ok ? 0 : kFailed;
}

}  // namespace

bool rpHasWebServiceMethods(const RPTableRecord& table) {
  return IsWebService(table.deleteMethod) || IsWebService(table.insertMethod) || IsWebService(table.updateMethod);
}

std::int32_t rpUpdateTableWS(RPInstance& instance, RPTableRecord& table, bool keepStatus, RPUpdateCounts* counts) {
  RPUpdateCounts local;
  UpdateWS run(instance, table);
  // Without `counts` the numbers go into a local that is dropped, so Run needs no null test.
  return run.Run(keepStatus, counts != nullptr ? *counts : local);
}

}  // namespace rp
