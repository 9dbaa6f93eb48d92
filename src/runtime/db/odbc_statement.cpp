// An ODBC statement: prepared, executed, and its rows fetched one by one or a block at a time.
#include <fmt/format.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "runtime/db/joined_text.h"
#include "runtime/db/odbc_diagnostics.h"
#include "runtime/db/odbc_statement.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime::db_detail {

namespace {

// Drops the lines of the first `rows` rows of a block's buffers, their values and indicators as the driver
// filled them, from the caches once the block is read (see runtime::LeaveCaches).
void LeaveBlockCaches(const BlockBuffers& buffers, std::size_t rows) {
  for (const BlockColumn& column : buffers.columns) {
    if (column.data != nullptr && column.width > 0) {
      runtime::LeaveCaches(column.data.get(), static_cast<std::size_t>(column.width) * rows);
    }
    if (column.indicators != nullptr) runtime::LeaveCaches(column.indicators.get(), sizeof(SQLLEN) * rows);
  }
}

}  // namespace

OdbcStatement::OdbcStatement(SQLHDBC dbc, bool textHoldsNul, std::shared_ptr<ReadAheads> readers, bool textsAsUtf8,
                             bool inCursors)
    : textHoldsNul_(textHoldsNul),
      readsBlocks_(readers != nullptr),
      textsAsUtf8_(textsAsUtf8),
      inCursors_(inCursors),
      readers_(std::move(readers)) {
  Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc);
  if (readers_) {
    readers_->statements.push_back(this);
  }
}

OdbcStatement::~OdbcStatement() {
  EndResult();
  SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
  if (readers_) {
    std::erase(readers_->statements, this);
  }
}

void OdbcStatement::Prepare(std::u16string_view sql) {
  PauseReaders();
  EndResult();
  SQLFreeStmt(stmt_, SQL_CLOSE);
  SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
  Unbind();
  std::u16string text(sql);
  if (inCursors_ && text.find(u"--") != std::u16string::npos && !text.ends_with(u'\n')) {
    // The driver writes a query into a cursor's declaration, which a closing line comment would swallow.
    text += u'\n';
  }
  prepared_ = false;
  executed_ = false;
  open_ = false;
  resultSet_ = 1;
  ranToDescribe_ = false;
  Check(SQLPrepareW(stmt_, Wide(text), static_cast<SQLINTEGER>(text.size())), SQL_HANDLE_STMT, stmt_);
  prepared_ = true;
}

void OdbcStatement::PrepareProcedure(std::u16string_view call, int resultSet) {
  Prepare(Joined({u"{call ", call, u"}"}));
  resultSet_ = std::max(resultSet, 1);
}

void OdbcStatement::Execute() {
  Need();
  if (std::exchange(ranToDescribe_, false)) {
    return;
  }
  PauseReaders();
  EndResult();
  SQLFreeStmt(stmt_, SQL_CLOSE);
  SQLRETURN rc = SQLExecute(stmt_);
  Check(rc, SQL_HANDLE_STMT, stmt_);
  for (int set = 1; set < resultSet_; ++set) {
    rc = SQLMoreResults(stmt_);
    if (rc == SQL_NO_DATA) {
      SQLFreeStmt(stmt_, SQL_CLOSE);
      throw DbFailure{0, Utf8ToUtf16(fmt::format("The procedure gives no result set {}.", resultSet_))};
    }
    Check(rc, SQL_HANDLE_STMT, stmt_);
  }
  changes_ = 0;
  SQLLEN count = 0;
  if (rc != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(stmt_, &count)) && count > 0) {
    changes_ = count;
  }
  SQLSMALLINT columns = 0;
  SQLNumResultCols(stmt_, &columns);
  open_ = columns > 0;
  executed_ = true;
  if (open_) {
    changes_ = 0;  // the row count of a query is no change
  }
}

bool OdbcStatement::Fetch(const std::vector<ColumnDescription>& columns, std::vector<DbValue>& row) {
  Need();
  if (!executed_) {
    throw DbFailure{0, u"The statement was not executed."};
  }
  if (!open_) {
    return false;
  }
  if (!readsBlocks_) {
    PauseReaders();
    SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) {
      open_ = false;
      return false;
    }
    Check(rc, SQL_HANDLE_STMT, stmt_);
    row.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      row[i] = Read(static_cast<SQLUSMALLINT>(i + 1), columns[i]);
    }
    return true;
  }
  while (taken_ >= block_.rows) {
    if (block_.failure) {
      // The rows before the failure were given; the next call asks the driver again, as a row-by-row read would.
      std::exception_ptr failure = block_.failure;
      EndResult();
      std::rethrow_exception(failure);
    }
    if (block_.last) {
      EndResult();
      open_ = false;
      return false;
    }
    if (block_.bound.rows > 0) {
      if (reading_.Threaded()) LeaveBlockCaches(block_.bound, block_.rows);
      reading_.GiveBack(std::move(block_.bound));
    }
    block_ = NextBlock(columns);
    taken_ = 0;
    readAt_ = 0;
  }
  const std::size_t width = block_.columns;
  row.resize(width);
  for (std::size_t i = 0; i < width; ++i) {
    TakeValue(taken_, i, columns[i], row[i]);
  }
  ++taken_;
  return true;
}

void OdbcStatement::Reset() {
  PauseReaders();
  EndResult();
  SQLFreeStmt(stmt_, SQL_CLOSE);
  open_ = false;
  executed_ = false;
  ranToDescribe_ = false;
}

// Runs a query that gives one value, for the connection's own questions.
DbValue OdbcStatement::QueryValue(std::u16string_view sql, const std::vector<DbValue>& values, DbType type) {
  Prepare(sql);
  Bind(values);
  Execute();
  std::vector<ColumnDescription> columns(1);
  columns[0].type = type;
  std::vector<DbValue> row;
  if (!Fetch(columns, row)) {
    return std::monostate{};
  }
  Reset();
  return row[0];
}

void OdbcStatement::PauseReaders() {
  if (readers_) {
    readers_->PauseAll();
  }
}

void OdbcStatement::Need() const {
  if (!prepared_) {
    throw DbFailure{0, u"No statement is prepared."};
  }
}

}  // namespace rp::runtime::db_detail
