#pragma once
// The retrieve drivers: they move the rows of a data source into the Primary buffer of one instance. A table owns
// at most one, chosen by its source kind: RPRetrieveDbiSql for a RETRIEVE statement (and UNBOUND), RPRetrieveDbiSP
// for a PROCEDURE, RPRetrieveWS for a web service.
//
// All database calls of one retrieve go to one work record: the cursor opened for retrieve-as-needed when there is
// one, otherwise the transaction. Its error code is tested after every call: 0 success, 1 end of data or a stop
// (which counts as success), anything else a failure reported as "Select Error: %s".

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/host_database.h"
#include "engine/data/item_value.h"
#include "engine/data/retrieve_statement.h"
#include "engine/data/table_record.h"

namespace rp {

struct RPInstance;

// The record shared by retrieval and the error report: the instance, the transaction, the retrieve-as-needed
// cursor and the statement that runs.
struct RPDbContext {
  RPInstance* instance = nullptr;
  RPTransaction* transaction = nullptr;
  runtime::DbWork* cursor = nullptr;
  std::u16string statement;
};

// Host events of retrieval.
inline constexpr std::uint16_t kEventRetrieveStart = 768;
inline constexpr std::uint16_t kEventRetrieveEnd = 769;
inline constexpr std::uint16_t kEventRowRetrieved = 770;
inline constexpr std::uint16_t kEventDatabaseError = 1536;
inline constexpr std::uint16_t kEventSqlPreview = 2319;
// Their enable bits: the first three and the error in the first mask, the preview in the second.
inline constexpr std::uint32_t kMaskRetrieveStart = 0x1;
inline constexpr std::uint32_t kMaskRowRetrieved = 0x2;
inline constexpr std::uint32_t kMaskRetrieveEnd = 0x4;
inline constexpr std::uint32_t kMaskDatabaseError = 0x20000000;
inline constexpr std::uint32_t kMaskSqlPreview = 0x20000000;  // second mask

// The table flag of a retrieve that redraws the display (the caller's interactive flag).
inline constexpr std::uint32_t kTableInteractive = 0x02000000;

class RPRetrieveBase {
 public:
  explicit RPRetrieveBase(RPInstance& instance, RPTableRecord& table) : instance_(&instance), table_(&table) {}
  RPRetrieveBase(const RPRetrieveBase&) = delete;
  RPRetrieveBase& operator=(const RPRetrieveBase&) = delete;
  virtual ~RPRetrieveBase();

  // Ends a retrieve left open by retrieve-as-needed; raises retrieve end unless rows are being fetched.
  virtual void CloseCursor(RPInstance& instance) = 0;
  // Fills the DB context with the table's transaction (the host's, or one of the table's own settings). 0.
  virtual int Connect(RPInstance& instance) = 0;
  // Drops the table's transaction in use; releases an own transaction. 0.
  virtual int Disconnect(RPInstance& instance) = 0;
  // 1 rows retrieved (or a cursor left open), 0 failure or nothing done, any other value the statement-preview
  // answer that stopped it.
  virtual int Retrieve(RPInstance& instance, const RPArgValues* values, bool refresh, bool interactive) = 0;
  // 0 SQL, 1 stored procedure, 2 web service.
  virtual int GetKind() const = 0;
  // Fetches at most `maximumRows` rows into the Primary buffer; the outcome is the work record's error code.
  virtual std::int32_t FetchRows(RPInstance& instance, std::int32_t maximumRows, bool refresh, bool interactive) = 0;
  // Reports a database error (message id) with the DB context; 0.
  virtual int ReportError(int messageId) = 0;
  // Retrieve-as-needed: the next screenful, or every remaining row with `all`. 1 normally, 0 without an open
  // cursor, the error report's result on failure.
  virtual int FetchMore(RPInstance& instance, bool all) = 0;

  // Checks and keeps the caller's argument values; false (with the message reported) when refused.
  bool SetRetrieveArgs(RPInstance& instance, const RPArgValues& values);
  const RPArgValues& RetrieveArgs() const { return arguments_; }

  RPTableRecord& Table() const { return *table_; }
  void SetTable(RPTableRecord& table) { table_ = &table; }
  RPInstance& Instance() const { return *instance_; }
  const RPDbContext& Context() const { return context_; }

 protected:
  // The work record in use: the cursor when one is open, otherwise the transaction; null without a connection.
  runtime::DbWork* Work() const;
  bool CursorOpen() const { return table_->flags.Has(TableFlag::Retrieving); }
  void SetCursorOpen(bool on) { table_->flags.Set(TableFlag::Retrieving, on); }
  bool Fetching() const { return table_->flags.Has(TableFlag::RetrievingMore); }
  void SetFetching(bool on) { table_->flags.Set(TableFlag::RetrievingMore, on); }
  bool CancelRequested() const { return table_->flags.Has(TableFlag::CancelRequested); }
  void ClearCancel() { table_->flags.Set(TableFlag::CancelRequested, false); }

  RPDbContext context_;
  std::unique_ptr<RPTransaction> ownTransaction_;  // made from the table's own connection settings
  std::unique_ptr<runtime::DbWork> cursor_;        // the retrieve-as-needed cursor
  RPArgValues arguments_;
  bool interactive_ = false;

 private:
  RPInstance* instance_;
  RPTableRecord* table_;
};

class RPRetrieveDbiSql : public RPRetrieveBase {
 public:
  using RPRetrieveBase::RPRetrieveBase;
  ~RPRetrieveDbiSql() override;

  void CloseCursor(RPInstance& instance) override;
  int Connect(RPInstance& instance) override;
  int Disconnect(RPInstance& instance) override;
  int Retrieve(RPInstance& instance, const RPArgValues* values, bool refresh, bool interactive) override;
  int GetKind() const override { return 0; }
  std::int32_t FetchRows(RPInstance& instance, std::int32_t maximumRows, bool refresh, bool interactive) override;
  int ReportError(int messageId) override;
  int FetchMore(RPInstance& instance, bool all) override;

  // Builds the statement the retrieve sends: the stored statement expanded with the argument values.
  RPExpandedStatement PrepareStatement(const RPArgValues& values, runtime::DbTransaction& transaction,
                                       std::int32_t bindCapability) const;

 private:
  // Pairs the described result columns with the table's bound columns; false when they do not fit.
  bool BindResultColumns(const std::vector<runtime::ColumnDescription>& result);
  void EndOfRetrieve();

  std::vector<int> boundColumns_;  // table columns that take result columns, in order
  std::vector<runtime::DbValue> fetched_;
  bool mismatch_ = false;  // a fetched value that its column cannot hold
};

class RPRetrieveDbiSP : public RPRetrieveDbiSql {
 public:
  using RPRetrieveDbiSql::RPRetrieveDbiSql;
  ~RPRetrieveDbiSP() override;
  int GetKind() const override { return 1; }
};

// The web-service driver.
class RPRetrieveWS : public RPRetrieveBase {
 public:
  using RPRetrieveBase::RPRetrieveBase;
  ~RPRetrieveWS() override;
  void CloseCursor(RPInstance& instance) override;
  int Connect(RPInstance& instance) override;
  int Disconnect(RPInstance& instance) override;
  int Retrieve(RPInstance& instance, const RPArgValues* values, bool refresh, bool interactive) override;
  int GetKind() const override { return 2; }
  std::int32_t FetchRows(RPInstance& instance, std::int32_t maximumRows, bool refresh, bool interactive) override;
  int ReportError(int messageId) override;
  int FetchMore(RPInstance& instance, bool all) override;
};

// The driver for the table's source kind; null for a table without a data source.
std::unique_ptr<RPRetrieveBase> rpMakeRetrieveDriver(RPInstance& instance, RPTableRecord& table);

// Converts a fetched value to an item of the column type; nothing when the value cannot be held by the type.
std::optional<RPItemValue> rpItemFromDbValue(const runtime::DbValue& value, ColumnType type);

// The row count of the first fetch of retrieve-as-needed: all rows (0x7FFFFFFF) when the table must see every row
// at once (sort criteria, filter, aggregates), else one screenful plus one row.
std::int32_t rpRowsForFirstFetch(RPInstance& instance, RPTableRecord& table);

// The table's retrieve: raises retrieve start, runs the driver, raises retrieve end. The Primary row count; -1 on
// failure; -9 when the host refused at retrieve start. `values` may be null (the table's defined arguments are
// then incomplete unless it defines none).
std::int32_t rpTableRetrieve(RPInstance& instance, bool redraw, const RPArgValues* values);
// Retrieve-as-needed: fetches more rows of the open retrieve. 0 without one.
int rpRetrieveFetchMore(RPInstance& instance, bool all);
// Attaches a host transaction to the instance's table (null detaches).
int rpSetTableTransaction(RPInstance& instance, RPTransaction* transaction);

}  // namespace rp
