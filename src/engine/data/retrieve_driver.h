#pragma once
// The retrieve drivers: how a table's rows come from its source. A table owns one driver, chosen by its source
// kind when the table object is made (rpMakeRetrieveDriver) and replaced when the source changes.
//
// The virtual operations keep one order in every class: destructor, CloseCursor, Connect, Disconnect, Retrieve,
// GetKind, FetchRows, ReportError, FetchMore.

#include <cstdint>
#include <memory>

#include "engine/data/retrieve_statement.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPTransaction;

// What a driver answers to GetKind.
enum class RetrieveDriverKind : std::int16_t { Sql = 0, Procedure = 1, WebService = 2 };

class RPRetrieveBase {
 public:
  RPRetrieveBase(RPInstance& instance, RPTableRecord& table) : table_(&table), instance_(&instance) {}
  RPRetrieveBase(const RPRetrieveBase&) = delete;
  RPRetrieveBase& operator=(const RPRetrieveBase&) = delete;
  virtual ~RPRetrieveBase() = default;

  // Ends a retrieval that retrieve-as-needed left open.
  virtual void CloseCursor(RPInstance& instance) = 0;
  // Makes the source ready for a retrieval: 0, or a negative code when it cannot be.
  [[nodiscard]] virtual int Connect(RPInstance& instance) = 0;
  // Lets go of what Connect took: 0.
  virtual int Disconnect(RPInstance& instance) = 0;
  // 1 when rows were retrieved (or a cursor was left open); 0 on failure or when nothing was done; another value
  // is the answer of the statement-preview event that stopped it.
  [[nodiscard]] virtual int Retrieve(RPInstance& instance, const RPRetrieveArgValues* arguments, bool refresh,
                                     bool interactive, bool crosstabPass) = 0;
  virtual RetrieveDriverKind GetKind() const = 0;
  // Fetches up to `maxRows` rows into the Primary buffer: the outcome code of the source (0 success, 1 end of
  // data, anything else a failure).
  virtual int FetchRows(RPInstance& instance, std::int32_t maxRows, bool refresh, bool interactive) = 0;
  // Reports a database error of message `messageId` to the host.
  virtual int ReportError(int messageId) = 0;
  // Retrieve-as-needed: fetches the next screenful (every remaining row with `allRows`). 1 normally, 0 when no
  // cursor is open, a negative code on failure.
  virtual int FetchMore(RPInstance& instance, bool allRows) = 0;

  RPTableRecord& Table() const { return *table_; }
  RPInstance& Instance() const { return *instance_; }
  // Points the driver at another table record (a crosstab build fills its own).
  void SetTable(RPTableRecord& table) { table_ = &table; }

  // Checks the caller's argument values against the table's definitions and keeps the checked copy: true when
  // accepted; false when refused, with the message in the table's last database error.
  [[nodiscard]] bool SetRetrieveArgs(RPInstance& instance, const RPRetrieveArgValues& arguments);
  // The values of the last accepted call; empty when none were given.
  const RPRetrieveArgValues& RetrieveArgs() const { return arguments_; }
  // Puts back values accepted before (a nested child's, kept with the parent row they were retrieved for).
  void KeepRetrieveArgs(const RPRetrieveArgValues& arguments) { arguments_ = arguments; }

 private:
  RPRetrieveArgValues arguments_;
  RPTableRecord* table_;
  RPInstance* instance_;
};

// The driver for the table's source kind: SQL for SQL and unbound sources, the procedure driver for stored
// procedures, the web-service driver for web services; none for a table without a source.
std::unique_ptr<RPRetrieveBase> rpMakeRetrieveDriver(RPInstance& instance, RPTableRecord& table);

}  // namespace rp
