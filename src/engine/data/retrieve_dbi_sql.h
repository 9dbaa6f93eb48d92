#pragma once
// The SQL retrieve driver (SQL and unbound sources) over the database interface.

#include <cstdint>
#include <string>

#include "engine/data/retrieve_driver.h"

namespace rp {

// The database context of a retrieval, shared with the error box and the connect operations.
struct RPDbContext {
  RPInstance* instance = nullptr;
  RPTransaction* transaction = nullptr;  // the host's work record the retrieval runs on
  RPTransaction* cursor = nullptr;       // a second work record opened for retrieve-as-needed; null when none
  std::u16string statement;              // the statement that runs

  // The work record in use: the cursor when one is open, else the transaction.
  RPTransaction* WorkRecord() const { return cursor != nullptr ? cursor : transaction; }
};

class RPRetrieveDbiSql : public RPRetrieveBase {
 public:
  RPRetrieveDbiSql(RPInstance& instance, RPTableRecord& table);

  void CloseCursor(RPInstance& instance) override;
  // Takes the table's host transaction; without one reports the database error and answers -1.
  int Connect(RPInstance& instance) override;
  int Disconnect(RPInstance& instance) override;
  int Retrieve(RPInstance& instance, const RPRetrieveArgValues* arguments, bool refresh, bool interactive,
               bool crosstabPass) override;
  RetrieveDriverKind GetKind() const override { return RetrieveDriverKind::Sql; }
  int FetchRows(RPInstance& instance, std::int32_t maxRows, bool refresh, bool interactive) override;
  int ReportError(int messageId) override;
  int FetchMore(RPInstance& instance, bool allRows) override;

  const RPDbContext& DbContext() const { return db_; }

 protected:
  RPDbContext db_;
};

// The stored-procedure driver: every operation is the SQL driver's.
class RPRetrieveDbiSP : public RPRetrieveDbiSql {
 public:
  using RPRetrieveDbiSql::RPRetrieveDbiSql;
  RetrieveDriverKind GetKind() const override { return RetrieveDriverKind::Procedure; }
};

}  // namespace rp
