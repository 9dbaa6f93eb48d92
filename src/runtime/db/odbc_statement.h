// A statement of the ODBC driver. Text travels as UTF-16 (SQLWCHAR is 16 bits with unixODBC), result texts from a
// server that sends UTF-8 as their bytes, values are bound by type, and long values are read in pieces so that
// nothing is cut. Results come a block of rows at a time into columns bound by type: one driver call per block
// instead of one per item. Its parts: preparing, executing and fetching (odbc_statement.cpp), the binding of
// parameters (odbc_binding.cpp), the description of the result (odbc_description.cpp), the values read item by item
// (odbc_values.cpp) and the block reader (odbc_block_reader.cpp).
#pragma once

#include <sql.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/db_driver.h"
#include "runtime/db/odbc_binding.h"
#include "runtime/db/odbc_block_reader.h"
#include "runtime/db/read_aheads.h"
#include "runtime/threads/read_ahead.h"

namespace rp::runtime::db_detail {

class OdbcStatement final : public DriverStatement, public ReadsAhead {
 public:
  OdbcStatement(SQLHDBC dbc, bool textHoldsNul, std::shared_ptr<ReadAheads> readers = nullptr, bool textsAsUtf8 = false,
                bool inCursors = false);
  ~OdbcStatement() override;

  void Prepare(std::u16string_view sql) override;
  void PrepareProcedure(std::u16string_view call, int resultSet) override;
  void Bind(const std::vector<DbValue>& values) override;
  void CallProcedure(std::u16string_view name, std::vector<DbArgument>& arguments) override;
  std::vector<ColumnDescription> Describe() override;
  void Execute() override;
  bool Fetch(const std::vector<ColumnDescription>& columns, std::vector<DbValue>& row) override;
  std::int64_t RowsAffected() override { return changes_; }
  void Reset() override;

  // Runs a query that gives one value, for the connection's own questions.
  DbValue QueryValue(std::u16string_view sql, const std::vector<DbValue>& values, DbType type);

  SQLHSTMT Handle() const { return stmt_; }

  void PauseReading() override;
  // For a connection whose transaction is about to end and, with it, the server's cursor from which the driver
  // fetches the result in portions.
  void ReadToEnd() override;

 private:
  std::u16string TextAttribute(SQLUSMALLINT i, SQLUSMALLINT field);

  template <class Unit>
  std::optional<std::basic_string<Unit>> ReadPieces(SQLUSMALLINT i, SQLSMALLINT cType);
  template <class T>
  std::optional<T> ReadFixed(SQLUSMALLINT i, SQLSMALLINT cType);
  DbValue Read(SQLUSMALLINT i, const ColumnDescription& column);

  BoundColumn Binding(const ColumnDescription& column) const;
  bool FetchBlock(const std::vector<ColumnDescription>& columns, BlockBuffers& buffers);
  SQLULEN MaxBlockRows() const;
  void MakeRoom(BlockBuffers& buffers, SQLULEN rows) const;
  Block ReadBlock(const std::vector<ColumnDescription>& columns);
  void TakeValue(std::size_t row, std::size_t i, const ColumnDescription& column, DbValue& slot);
  Block NextBlock(const std::vector<ColumnDescription>& columns);
  void PauseReaders();
  void EndResult();
  void EndBlock();
  void Unbind();

  void Need() const;

  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  bool textHoldsNul_ = false;
  bool readsBlocks_ = false;
  bool textsAsUtf8_ = false;
  bool inCursors_ = false;
  std::shared_ptr<ReadAheads> readers_;

  // The block reader's side. While the reader thread runs, it alone uses the statement handle and these fields;
  // every other call pauses it first (PauseReaders, PauseReading). The spare buffers are the reading's.
  alignas(kCacheLineBytes) std::vector<BoundColumn> bound_;
  std::unique_ptr<SQLUSMALLINT[]> rowStatus_;
  SQLULEN blockRows_ = 0;
  SQLULEN fetched_ = 0;
  SQLULEN next_ = 0;
  bool blockReady_ = false;
  DbFailure rowFailure_;
  FetchDays fetchDays_{};
  std::vector<ColumnDescription> readerColumns_;

  // The caller's side: the block whose rows Fetch takes, and the blocks read ahead.
  alignas(kCacheLineBytes) Block block_;
  std::size_t taken_ = 0;
  std::size_t readAt_ = 0;  // the next of the block's values read from the driver
  // Blocks read ahead: enough that the reader, which does the driver's work and is the slower of the two, seldom
  // waits for the caller to take a block while the caller stores rows or grows its arrays.
  static constexpr std::size_t kBlocksAhead = 8;
  alignas(kCacheLineBytes) ReadAhead<Block, BlockBuffers> reading_{kBlocksAhead, kBlocksBeforeThread, true};

  std::vector<Param> params_;
  bool prepared_ = false;
  bool open_ = false;
  bool executed_ = false;
  int resultSet_ = 1;           // the result set of a procedure that is read, from 1
  bool ranToDescribe_ = false;  // the procedure ran to describe a later result set; its execution is done
  std::int64_t changes_ = 0;
};

}  // namespace rp::runtime::db_detail
