// A statement of the ODBC driver. Text travels as UTF-16 (SQLWCHAR is 16 bits with unixODBC), result texts from a
// server that sends UTF-8 as their bytes, values are bound by type, and long values are read in pieces so that
// nothing is cut. Results come a block of rows at a time into columns bound by type: one driver call per block
// instead of one per item. Its parts: preparing, executing and fetching (odbc_statement.cpp), the binding of
// parameters (odbc_binding.cpp), the description of the result (odbc_description.cpp), the values read item by item
// (odbc_values.cpp) and the block reader (odbc_block_reader.cpp).
#pragma once

#include <sql.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/db/db_driver.h"
#include "runtime/db/odbc_binding.h"
#include "runtime/db/odbc_block_reader.h"

namespace rp::runtime::db_detail {

class OdbcStatement;

// The statements of one connection that may read ahead on a thread of their own. The connection's handles are used
// by one thread at a time: before any other call on the connection, every reader is paused.
struct ReadAheads {
  std::vector<OdbcStatement*> statements;
  void PauseAll();
  void ReadAllToEnd();
};

class OdbcStatement final : public DriverStatement {
  friend struct ReadAheads;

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
  BlockBuffers SpareBuffers();
  void GiveBack(BlockBuffers&& buffers);
  Block ReadBlock(const std::vector<ColumnDescription>& columns);
  void TakeValue(std::size_t row, std::size_t i, const ColumnDescription& column, DbValue& slot);
  Block NextBlock(const std::vector<ColumnDescription>& columns);
  void ReadAhead();
  void PauseReading();
  void ReadToEnd();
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
  // every other call pauses it first (PauseReaders, PauseReading).
  std::vector<BoundColumn> bound_;
  std::unique_ptr<SQLUSMALLINT[]> rowStatus_;
  SQLULEN blockRows_ = 0;
  SQLULEN fetched_ = 0;
  SQLULEN next_ = 0;
  bool blockReady_ = false;
  bool ended_ = false;  // the last block or a failure was read
  DbFailure rowFailure_;
  std::vector<ColumnDescription> readerColumns_;

  // The caller's side: the block whose rows Fetch takes, and the reader thread.
  Block block_;
  std::size_t taken_ = 0;
  std::size_t readAt_ = 0;  // the next of the block's values read from the driver
  int blocksRead_ = 0;
  std::thread reader_;

  // Shared by the two sides. readerMutex_ guards the fields marked so while the reader thread runs (without a
  // thread the caller uses them alone); readerChanged_ tells each side of the other's change.
  std::mutex readerMutex_;
  std::condition_variable readerChanged_;
  std::deque<Block> ahead_;          // guarded by readerMutex_
  std::vector<BlockBuffers> spare_;  // guarded by readerMutex_: buffers given back, for later blocks
  bool stopReader_ = false;          // guarded by readerMutex_
  bool readerDone_ = false;          // guarded by readerMutex_

  std::vector<Param> params_;
  bool prepared_ = false;
  bool open_ = false;
  bool executed_ = false;
  int resultSet_ = 1;           // the result set of a procedure that is read, from 1
  bool ranToDescribe_ = false;  // the procedure ran to describe a later result set; its execution is done
  std::int64_t changes_ = 0;
};

}  // namespace rp::runtime::db_detail
