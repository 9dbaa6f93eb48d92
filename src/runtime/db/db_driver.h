#pragma once
// The contract between the database work records and a driver. Drivers report a failure by throwing DbFailure;
// the work record turns it into its error code and text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/column_description.h"
#include "runtime/db/db_value.h"
#include "runtime/db/sql_dialect.h"

namespace rp::runtime::db_detail {

struct DbFailure {
  std::int32_t nativeCode = 0;
  std::u16string text;
};

// One statement handle: prepared, bound, executed and fetched in that order.
class DriverStatement {
 public:
  virtual ~DriverStatement() = default;
  virtual void Prepare(std::u16string_view sql) = 0;
  // Prepares a call of a stored procedure: `call` is "name arguments" as a host writes it. Its result set number
  // `resultSet` (from 1) is the one that Describe and Fetch read; for one after the first the call runs when it is
  // described or executed, whichever comes first, and runs once.
  virtual void PrepareProcedure(std::u16string_view call, int resultSet) = 0;
  // Values for the statement's "?" placeholders, in order.
  virtual void Bind(const std::vector<DbValue>& values) = 0;
  // Calls a stored procedure with one placeholder per argument and stores the output arguments' values.
  virtual void CallProcedure(std::u16string_view name, std::vector<DbArgument>& arguments) = 0;
  virtual std::vector<ColumnDescription> Describe() = 0;
  virtual void Execute() = 0;
  // Fills the row with one value per described column, typed as described; false after the last row.
  virtual bool Fetch(const std::vector<ColumnDescription>& columns, std::vector<DbValue>& row) = 0;
  virtual std::int64_t RowsAffected() = 0;
  // Ends the result; the prepared statement stays for another execution.
  virtual void Reset() = 0;
};

class DriverConnection {
 public:
  virtual ~DriverConnection() = default;
  virtual std::unique_ptr<DriverStatement> NewStatement() = 0;
  virtual const SqlDialect& Dialect() const = 0;
  virtual std::int32_t Capability(int code) const = 0;
  // On: every statement commits itself. Off (the default): changes wait for Commit.
  virtual void SetAutoCommit(bool on) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // The columns of the table's primary key in key order.
  virtual std::vector<std::u16string> PrimaryKey(std::u16string_view table) = 0;
  // Whether a table or view of that name ("owner.name" or "name") exists.
  virtual bool HasTable(std::u16string_view table) = 0;
  // The value the database gave the identity column of the row inserted last on this connection.
  virtual DbValue IdentityValue(std::u16string_view table, std::u16string_view column) = 0;
  // How a column of a table keeps a decimal number written to it; Exact when the database cannot tell.
  virtual DecimalStorage ColumnDecimalStorage(std::u16string_view table, std::u16string_view column) = 0;
  // The DBMS name, for messages.
  virtual std::u16string ServerName() const = 0;
};

std::unique_ptr<DriverConnection> OpenSqliteFile(const std::string& path);
// A private in-memory database into which the script (UTF-8 SQL) has been run.
std::unique_ptr<DriverConnection> OpenSqliteScript(std::string_view script);
std::unique_ptr<DriverConnection> OpenOdbc(std::u16string_view connectionString);

}  // namespace rp::runtime::db_detail
