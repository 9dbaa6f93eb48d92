/*
 * Calls a web-service method and turns what it returns into table rows, first holding the whole
 * result in members and then storing it. Retrieve drives the sequence: Connect finds or makes the
 * connection, CallMethod sets the parameters, invokes and reads the result, and FetchRows appends
 * it to the Primary buffer. held_ passes between the last two steps and says which member holds
 * the result and how it maps to rows. Connect has to succeed before the other steps, because they
 * use connection_ without testing it. Error texts travel on the connection, from where Report
 * hands them on.
 */
#include "engine/data/retrieve_ws.h"

#include <limits>
#include <span>

#include "engine/core/database_error_box.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/crosstab_source_fill.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table_record.h"
#include "engine/data/ws_connection.h"
#include "engine/data/ws_descriptors.h"
#include "engine/data/ws_values.h"
#include "engine/gobs/crosstab_gob.h"

namespace rp {
namespace {

using runtime::ws::WSTypeCode;
using runtime::ws::WSVariant;

constexpr std::int32_t kAllRows = 0x7FFFFFFF;
// Connect and PrepareResultParameter return this before anything has been reported, and Retrieve
// and CallMethod then make the report. When CallMethod returns it, the report has been made and
// Retrieve adds none.
constexpr int kReported = kWebServiceFailureReported;

bool CancelRequested(const RPTableRecord& table) {
  return table.flags.Has(TableFlag::CancelRequested);
}

}  // namespace

// Makes no connection: connection_ stays null until Connect runs, which is why Report and
// ReportError test it. The type of the result is also left open until the first call.
RPRetrieveWS::RPRetrieveWS(RPInstance& instance, RPTableRecord& table, const RPWebServiceSettings& settings)
    : RPRetrieveBase(instance, table),
      assembly_(settings.assembly),
      nameSpace_(settings.nameSpace),
      className_(settings.className),
      method_(settings.method),
      methodDefinition_(settings.methodDefinition),
      inputParameters_(settings.inputParameters),
      structureName_(settings.structureName),
      wsdl_(settings.wsdl),
      resultSetParameter_(settings.resultSetParameter) {}

// Has nothing to close, because CallMethod reads the complete result into members and no cursor
// stays open between calls.
void RPRetrieveWS::CloseCursor(RPInstance& /*instance*/) {}

// Reuses the connection in the table's retrieve slot when there is one, so repeated retrieves
// share it. Failures here are left for the caller to report.
int RPRetrieveWS::Connect(RPInstance& /*instance*/) {
  RPTableRecord& table = Table();
  RPWSRuntime& runtime = rpWSRuntimeOf(table);
  RPWSConnection* connection = runtime.GetConnection(RPWSRuntime::kRetrieveSlot);
  if (connection == nullptr) connection = runtime.NewConnection(RPWSRuntime::kRetrieveSlot);
  if (connection == nullptr) return kReported;
  connection->SetTable(table);
  // Set before the assembly check, so that Report finds the error text written just below.
  connection_ = connection;
  if (assembly_.empty()) {
    connection->SetErrorText(u"The web-service source names no service description (assembly).");
    return kReported;
  }
  // Names just the service. The method and its parameters follow in CallMethod, once the
  // connection is attached.
  RPWebServiceSettings settings;
  settings.assembly = assembly_;
  settings.nameSpace = nameSpace_;
  settings.className = className_;
  return connection->Attach(settings);
}

// Leaves the connection in its slot and connection_ set. Retrieve relies on this when it writes an
// error text after disconnecting, and the next Connect picks the same connection up again.
int RPRetrieveWS::Disconnect(RPInstance& /*instance*/) {
  return 0;
}

// Builds the report from the connection's current error text, so that text must be set or fetched
// beforehand. The buffer name falls back to "Primary" while the table has no primary buffer yet.
std::int32_t RPRetrieveWS::Report(RPInstance& instance, std::u16string_view operation) {
  const RPTableRecord& table = Table();
  const std::u16string_view buffer = table.primary ? table.primary->Name() : std::u16string_view(u"Primary");
  return rpWSReportError(rpEventInstance(instance),
                         {.operation = operation,
                          .row = 0,
                          .buffer = buffer,
                          .source = wsdl_.empty() ? assembly_ : wsdl_,
                          .method = method_,
                          .error = connection_ != nullptr ? std::u16string_view(connection_->ErrorText()) : u""});
}

// Empties all three holders together with held_, so that held_ never names a holder whose content
// is gone.
void RPRetrieveWS::DropResult() {
  structureRows_.clear();
  values_.clear();
  single_ = WSVariant::Null();
  held_ = Held::None;
}

// Works on the structure definition alone, without a call, so a crosstab's source table can be set
// up before the service is asked for anything. It is all or nothing: one field without a mapping
// refuses the whole structure.
std::optional<std::vector<RPDescribedColumn>> RPRetrieveWS::DescribeStructure() const {
  const std::optional<std::vector<RPWSField>> fields = rpWSStructureFields(structureName_);
  if (!fields || fields->empty()) return std::nullopt;
  std::vector<RPDescribedColumn> described;
  described.reserve(fields->size());
  for (const RPWSField& field : *fields) {
    // Database type code, declared length and decimals, as a database would describe such a column.
    std::int16_t type = 0, scale = 0;
    // Stands for the types below that set no length of their own.
    std::int32_t length = 80;
    switch (field.column) {
      case ColumnType::Char:
        type = 1;
        length = 64;
        break;
      case ColumnType::Number:
        type = 3;
        break;
      case ColumnType::DateTime:
        type = 9;
        break;
      case ColumnType::Date:
        type = 7;
        break;
      case ColumnType::Time:
        type = 8;
        break;
      case ColumnType::Timestamp:
        type = 18;
        length = 64;
        break;
      case ColumnType::Decimal:
        type = 4;
        length = 160;
        scale = 2;
        break;
      case ColumnType::Real:
        type = 21;
        break;
      case ColumnType::Long:
        type = 22;
        break;
      case ColumnType::ULong:
        type = 20;
        break;
      default:
        return std::nullopt;
    }
    // The length goes in one higher than chosen above: a Char field is described as type 1 with
    // length 65, a Number field as type 3 with length 81, a Decimal field as type 4 with length
    // 161 and scale 2.
    described.push_back({std::u16string(field.name), length + 1, type, scale, false});
  }
  return described;
}

int RPRetrieveWS::Retrieve(RPInstance& instance, const RPRetrieveArgValues* arguments, bool refresh, bool interactive,
                           bool crosstabPass) {
  // Declared first, so that a crosstab's result table is back before anything else of the retrieve ends.
  RPCrosstabSourceFill crosstab;
  // A pointer and not a reference, because a crosstab changes which table the driver stands over
  // in the middle of this method.
  RPTableRecord* table = &Table();
  // The request is taken and cleared at once, so it counts for this retrieve alone. If the call
  // fails, the rows stay and a later retrieve does not discard them unasked.
  const bool discard = discardRows_;
  discardRows_ = false;
  if (table->flags.Has(TableFlag::Retrieving)) {
    CloseCursor(instance);
    table->flags.Set(TableFlag::Interactive, interactive);
  }
  // A cancel left over from earlier would otherwise stop this retrieve at the first check below.
  table->flags.Clear(TableFlag::CancelRequested);
  if (Connect(instance) != 0) {
    Report(instance, u"Connect");
    Disconnect(instance);
    return kReported;
  }
  RPInstance& events = rpEventInstance(instance);
  // Handling host messages can itself raise the cancel flag, so the flag is read after the pump.
  // Nothing has been called or discarded at this point, hence the answer 0.
  if (interactive && (rpPumpHostMessages(events) || CancelRequested(*table))) return 0;
  if (instance.presentationStyle == PresentationStyle::Crosstab && rpCrosstabDefinition(instance) != nullptr &&
      !crosstabPass) {
    // A crosstab's source rows are the structure's fields: they fill a table of their own, which the crosstab
    // pivots into its result once every row is in.
    const std::optional<std::vector<RPDescribedColumn>> described = DescribeStructure();
    if (!described) {
      connection_->SetErrorText(u"The structure definition " + structureName_ +
                                u" does not describe the crosstab's source columns.");
      Report(instance, u"Retrieve");
      Disconnect(instance);
      return kReported;
    }
    crosstab.Begin(instance, *table, *described, 0);
    // Begin has put the source table in place, so the pointer is read again. FetchRows also goes
    // through Table() and therefore fills the source table, not the crosstab's result.
    table = &Table();
  }
  // Without arguments from the caller, those that the driver already keeps are used.
  if (CallMethod(instance, arguments != nullptr ? *arguments : RetrieveArgs()) != 0) {
    Disconnect(instance);
    return kReported;
  }
  // The call succeeded: the rows that the retrieve discards go now, also when it is stopped here and adds none.
  // A crosstab's source table is new: the rows that go are those of its result.
  if (discard) rpResetRows(crosstab.Active() ? *crosstab.Result() : *table);
  // A stop here answers 1 and not 0, since the call has taken place and the old rows may already
  // be gone. The held result is dropped because FetchRows will not run to release it.
  if (interactive && (rpPumpHostMessages(events) || (events.table != nullptr && CancelRequested(*events.table)))) {
    DropResult();
    Disconnect(instance);
    return 1;
  }
  const bool asNeeded = table->flags.Has(TableFlag::RetrieveAsNeeded) && rpNestedParent(instance) == nullptr;
  const std::int32_t limit = asNeeded ? rpRowsForFirstFetch(instance, *table) : kAllRows;
  const int fetched = FetchRows(instance, limit, refresh, interactive);
  // Both flags are cleared before the outcome is looked at, so a failure to store leaves the table
  // no longer marked as retrieving.
  table->flags.Clear(TableFlag::CancelRequested);
  table->flags.Clear(TableFlag::Retrieving);
  Disconnect(instance);
  if (fetched != 0) {
    connection_->SetErrorText(u"The result of the web-service call cannot be stored in the rows.");
    Report(instance, u"Retrieve");
    return kReported;
  }
  // Every row is in: the crosstab's result becomes the table the driver stands over.
  crosstab.Calculate();
  return 1;
}

// Pairs arguments with parameters by position, passing over the result parameter. With three
// parameters and the result at index 1, the first argument goes to parameter 0 and the second to
// parameter 2; with the result at -1 no parameter is passed over. Missing arguments leave the
// remaining parameters unset, and surplus arguments are ignored.
int RPRetrieveWS::BindArguments(RPInstance& instance, const RPRetrieveArgValues& arguments) {
  runtime::ws::IWSEngine* engine = connection_->Engine();
  const std::vector<RPWSParameter> parameters = rpWSParameters(inputParameters_);
  std::size_t argument = 0;
  for (std::size_t index = 0; index < parameters.size() && argument < arguments.size(); ++index) {
    // The result parameter takes no argument.
    if (static_cast<std::int32_t>(index) == resultSetParameter_) continue;
    const RPWSParameter& parameter = parameters[index];
    const WSTypeCode code = rpWSTypeEngineCode(parameter.type);
    const RPArgValue& value = arguments.values[argument++];
    // The engine is given the position in the full parameter list, which runs ahead of the
    // argument count once the result parameter has been passed over.
    const int at = static_cast<int>(index);
    int result = 0;
    bool converted = true;
    // A list goes over as one array, so a single element that cannot be converted refuses the
    // whole argument.
    if (value.isList) {
      std::vector<WSVariant> elements;
      elements.reserve(value.elements.size());
      for (const runtime::DbValue& element : value.elements) {
        const std::optional<RPWSInput> input = rpWSInputFromDbValue(element);
        std::optional<WSVariant> v = input ? rpWSVariantFor(code, *input) : std::nullopt;
        if (!v) {
          converted = false;
          break;
        }
        elements.push_back(std::move(*v));
      }
      if (converted) result = engine != nullptr ? engine->SetArrayParameter(at, elements, code) : -1;
    } else {
      const std::optional<RPWSInput> input =
          value.elements.empty() ? RPWSInput{} : rpWSInputFromDbValue(value.elements.front());
      if (!input) {
        converted = false;
      } else if (std::holds_alternative<std::monostate>(*input)) {
        // A null string is sent as such; another null leaves the parameter unset.
        if (value.type == ArgumentType::String) {
          result = engine != nullptr ? engine->SetStringParameter(at, std::nullopt) : -1;
        }
      } else {
        result = engine != nullptr ? rpWSSetParameter(*engine, at, code, *input) : -1;
        // Separates a value that does not fit the parameter's type from an error of the engine.
        // The first gets a text written here that names parameter and type; for the second the
        // engine's own text is fetched.
        converted = result != kWSNoConversion;
      }
    }
    if (!converted) {
      connection_->SetErrorText(u"The retrieval argument for the parameter " + std::u16string(parameter.name) +
                                u" cannot be passed as " + std::u16string(parameter.type) + u".");
      Report(instance, u"Retrieve");
      return -5;
    }
    if (result != 0) {
      connection_->FetchErrorText();
      Report(instance, u"Retrieve");
      return -5;
    }
  }
  return 0;
}

// Runs after the method definition is set, because the engine is asked for that method's types,
// and before Invoke, because it may still set a parameter.
int RPRetrieveWS::PrepareResultParameter() {
  runtime::ws::IWSEngine* engine = connection_->Engine();
  if (engine == nullptr) return kReported;
  if (!resultTypeName_) {
    std::u16string name = engine->GetParameterTypeName(resultSetParameter_);
    if (name.empty()) {
      connection_->FetchErrorText();
      if (connection_->ErrorText().empty()) connection_->SetErrorText(u"The method has no result to retrieve.");
      return kReported;
    }
    // A structure's type name is "<prefix>.<type>": the part after the first dot begins the structure definition.
    const std::size_t dot = name.find(u'.');
    // With the type name "Svc.Order" this gives "Order", and the result is a structure if the
    // definition starts with that. A name without a dot gives an empty part, which has to be ruled
    // out separately because every string starts with an empty one.
    const std::u16string_view after =
        dot == std::u16string::npos ? std::u16string_view() : std::u16string_view(name).substr(dot + 1);
    const bool structure = !after.empty() && std::u16string_view(structureName_).starts_with(after);
    if (!structure) {
      const std::optional<RPWSType> type = rpWSTypeLookup(name);
      if (!type) {
        connection_->SetErrorText(u"The result's type " + name + u" cannot be retrieved into a table.");
        return kReported;
      }
      resultColumn_ = type->column;
    }
    resultIsStructure_ = structure;
    resultIsArray_ = false;
    resultIsInOut_ = false;
    // A negative index is looked up as -1, the return value. If the definition has no matching
    // element, the result counts as a plain value that is not an array.
    if (const std::optional<std::u16string_view> element =
            rpWSDescriptorElement(methodDefinition_, resultSetParameter_ < 0 ? -1 : resultSetParameter_)) {
      resultIsArray_ = rpWSDescriptorIsArray(*element);
      resultIsInOut_ = rpWSDescriptorIsInOut(*element);
    }
    // Stored last, so an attempt that failed above leaves it unset and the next call repeats the
    // whole lookup.
    resultTypeName_ = std::move(name);
  }
  if (resultSetParameter_ < 0 || !resultIsInOut_ || !resultIsArray_) return 0;
  // An in-out array result goes in empty, as an array of its own element type: of every element type, whole
  // numbers, truth values and singles among them, since a service that is given no array finds its in-out
  // parameter missing.
  const WSTypeCode code = resultIsStructure_ ? WSTypeCode::Structure : rpWSTypeEngineCode(*resultTypeName_);
  const int result = engine->SetArrayParameter(resultSetParameter_, {}, code);
  if (result != 0) {
    connection_->FetchErrorText();
    return kReported;
  }
  return 0;
}

// Keeps a fixed order: choose the method, apply the options, bind the arguments, prepare the
// result parameter, invoke, read. Each step depends on the ones before it, and the first failure
// ends the call with a report.
int RPRetrieveWS::CallMethod(RPInstance& instance, const RPRetrieveArgValues& arguments) {
  if (connection_->SetMethodDefinition(methodDefinition_) != 0 || connection_->ApplyOptions() != 0) {
    Report(instance, u"Connect");
    return kReported;
  }
  if (BindArguments(instance, arguments) != 0) {
    // The bind reported the parameter that failed; the call reports that it did not take place. The parameters
    // set before the failure must not go with the next call: choosing the method again clears them.
    if (runtime::ws::IWSEngine* engine = connection_->Engine()) engine->SetMethodDefinition(methodDefinition_);
    Report(instance, u"Retrieve");
    return kReported;
  }
  // Invoke is skipped when the result parameter could not be prepared.
  if (PrepareResultParameter() != 0 || connection_->Invoke() != 0) {
    Report(instance, u"Retrieve");
    return kReported;
  }
  DropResult();
  // The engine exists here, since PrepareResultParameter fails without one.
  const runtime::ws::IWSEngine& engine = *connection_->Engine();
  const int index = resultSetParameter_;
  // ColumnCount() is one more than the number of columns, which are numbered from 1. A count of 3
  // means two columns and allows structures; a count of 2 means one column, and the result is read
  // as values.
  const bool structure = resultIsStructure_ && Table().ColumnCount() - 1 >= 2;
  int count = 0;
  if (structure && resultIsArray_) {
    count = engine.GetStructureArray(index, structureRows_);
    held_ = Held::Structures;
  } else if (structure || resultIsArray_) {
    // The same read serves two shapes, and held_ keeps them apart: three values held as Fields
    // become one row with three columns, held as Values they become three rows.
    count = engine.GetResultValues(index, values_);
    held_ = structure ? Held::Fields : Held::Values;
  } else {
    single_ = engine.GetResultValue(index);
    held_ = Held::Single;
  }
  // held_ is already set by now, so the result is dropped to keep a failed read from being stored
  // as rows. A single value leaves the count at 0 and does not come this way.
  if (count < 0) {
    DropResult();
    connection_->FetchErrorText();
    Report(instance, u"Retrieve");
    return kReported;
  }
  return 0;
}

int RPRetrieveWS::FetchRows(RPInstance& /*instance*/, std::int32_t /*maxRows*/, bool /*refresh*/,
                            bool /*interactive*/) {
  RPTableRecord& table = Table();
  rpMakeBuffers(table);
  RPDataBuffer& primary = *table.primary;
  const int columns = table.ColumnCount() - 1;
  // Field k goes to column k + 1; blob and dropped columns take none.
  std::vector<int> numbers;
  // Keeps the table's numbering when columns are left out: with a blob as column 2 of 3, the list
  // is 1 and 3. Field 0 then goes to column 1, field 2 to column 3, and field 1 is dropped, not
  // moved up.
  for (int c = 1; c <= columns; ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    if (!column.IsDropped() && !IsBlobType(column.type)) numbers.push_back(c);
  }
  // Shared by all rows; appendRow overwrites every slot each time, so no value carries over from
  // the row before.
  std::vector<RPItemValue> items(numbers.size());
  const WSVariant none = WSVariant::Null();
  // One row of the fields (null past the last field).
  const auto appendRow = [&](std::span<const WSVariant> fields) {
    // When blobs and dropped columns leave nothing to fill, each result row still adds a new row,
    // so the row count matches the result.
    if (numbers.empty()) return primary.AppendNewRow() >= 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const std::size_t k = static_cast<std::size_t>(numbers[i] - 1);
      items[i] = rpWSItemFromVariant(k < fields.size() ? fields[k] : none,
                                     table.columns[static_cast<std::size_t>(numbers[i])]);
    }
    return primary.AppendRowWith(numbers, items) == ItemAccess::Done;
  };
  bool stored = true;
  switch (held_) {
    case Held::Structures:
      for (const runtime::ws::WSStructure& row : structureRows_) {
        if (!(stored = appendRow(row))) break;
      }
      break;
    case Held::Values:
      for (const WSVariant& value : values_) {
        // Passed as a row with a single field, so columns after the first are filled from null.
        if (!(stored = appendRow(std::span<const WSVariant>(&value, 1)))) break;
      }
      break;
    case Held::Fields:
      stored = appendRow(values_);
      break;
    case Held::Single:
      stored = appendRow(std::span<const WSVariant>(&single_, 1));
      break;
    // With no held result there is nothing to append, and this counts as success.
    case Held::None:
      break;
  }
  // Released whether or not the rows were stored, so a second call cannot append the same result
  // again.
  DropResult();
  // Done after the last append, so that tables sharing these rows are brought in line once and not
  // for each row.
  if (!table.clientTables.empty()) rpSyncShareClients(table);
  return stored ? 0 : -1;
}

// Works before any connection exists too; the box then gets an empty text. The message number is
// not used.
int RPRetrieveWS::ReportError(int /*messageId*/) {
  const std::u16string text = connection_ != nullptr ? connection_->ErrorText() : std::u16string();
  rpShowDatabaseErrorBox(Instance(), 0, text);
  return 0;
}

// FetchRows stores the entire result at once, so no rows are left to ask for.
int RPRetrieveWS::FetchMore(RPInstance& /*instance*/, bool /*allRows*/) {
  return -1;
}

}  // namespace rp
