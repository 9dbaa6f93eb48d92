#pragma once
// The web-service retrieve driver: calls one method of a service through the table's retrieval connection, with
// the retrieval arguments as its parameters, and turns its result into rows of the Primary buffer.
//
// The result is the method's return value (`resultsetparm` -1) or one of its out parameters: a single value (one
// row, column 1, null included), an array of values (a row each, column 1), one structure (one row, field k in
// column k + 1) or an array of structures (a row each). A structure is read as such only into a table of two
// columns or more; into one column it is read as values. Failures are reported through rpWSReportError; the rows
// that the table held stay as they were.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/data/column_type.h"
#include "engine/data/described_columns.h"
#include "engine/data/retrieve_driver.h"
#include "runtime/ws/ws_value.h"

namespace rp {

struct RPWebServiceSettings;
class RPWSConnection;

// The web-service driver's answer after a failure that it reported (a web-service error): the rows stay as they
// were.
inline constexpr int kWebServiceFailureReported = -17;

class RPRetrieveWS : public RPRetrieveBase {
 public:
  // Copies the settings: a change of the source makes a new driver.
  RPRetrieveWS(RPInstance& instance, RPTableRecord& table, const RPWebServiceSettings& settings);

  void CloseCursor(RPInstance& instance) override;
  // Attaches the table's retrieval connection (made on first use) to the service: 0, or the failure (-17 for a
  // source that names no service description).
  int Connect(RPInstance& instance) override;
  int Disconnect(RPInstance& instance) override;
  // 1 done; -17 after a reported failure, the rows unchanged; 0 stopped (a cancel or WM_QUIT) before the call.
  // With DiscardRowsOnSuccess set, the rows go once the call has succeeded and before its rows are stored.
  int Retrieve(RPInstance& instance, const RPRetrieveArgValues* arguments, bool refresh, bool interactive,
               bool crosstabPass) override;
  RetrieveDriverKind GetKind() const override { return RetrieveDriverKind::WebService; }
  // Appends the rows of the held result after the Primary buffer's rows, all of them whatever `maxRows` says, and
  // lets go of the result. 0, or -1 when a row could not be stored.
  int FetchRows(RPInstance& instance, std::int32_t maxRows, bool refresh, bool interactive) override;
  // Shows the connection's last error text in the engine's message box. 0.
  int ReportError(int messageId) override;
  // Web services have no cursor: -1.
  int FetchMore(RPInstance& instance, bool allRows) override;

  // The next Retrieve discards the table's rows when its call has succeeded (retrieve start answered 0).
  void DiscardRowsOnSuccess(bool discard) { discardRows_ = discard; }

  const std::u16string& Assembly() const { return assembly_; }
  const std::u16string& Method() const { return method_; }

 private:
  // Calls the method with the argument values and holds its result: 0, or -17 after a reported failure.
  int CallMethod(RPInstance& instance, const RPRetrieveArgValues& arguments);
  // Sets the parameters from the argument values: 0, or -5 after a reported failure.
  int BindArguments(RPInstance& instance, const RPRetrieveArgValues& arguments);
  // Finds the result's type once, and before each call hands an in-out array result an empty array: 0 or -17.
  int PrepareResultParameter();
  // The source columns of a crosstab: one per field of the structure definition; nothing when the definition has
  // no fields or a field's type has no column.
  std::optional<std::vector<RPDescribedColumn>> DescribeStructure() const;
  std::int32_t Report(RPInstance& instance, std::u16string_view operation);
  void DropResult();

  std::u16string assembly_, nameSpace_, className_, method_, methodDefinition_, inputParameters_, structureName_, wsdl_;
  std::int32_t resultSetParameter_ = -1;
  bool discardRows_ = false;

  // The result description, found once.
  std::optional<std::u16string> resultTypeName_;
  ColumnType resultColumn_ = ColumnType::Char;
  bool resultIsStructure_ = false;
  bool resultIsArray_ = false;
  bool resultIsInOut_ = false;

  // The held result.
  std::vector<runtime::ws::WSStructure> structureRows_;
  std::vector<runtime::ws::WSVariant> values_;  // an array of values, or the fields of one structure
  enum class Held { None, Structures, Values, Fields, Single } held_ = Held::None;
  runtime::ws::WSVariant single_ = runtime::ws::WSVariant::Null();

  RPWSConnection* connection_ = nullptr;
};

}  // namespace rp
