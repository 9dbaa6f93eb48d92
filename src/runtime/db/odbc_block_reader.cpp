// The block reader of an ODBC statement: the columns bound by type, a block of rows per driver call, and a reader
// thread that reads the blocks of a long result ahead while the caller takes the rows of earlier ones.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <utility>

#include "runtime/db/odbc_block_reader.h"
#include "runtime/db/odbc_diagnostics.h"
#include "runtime/db/odbc_statement.h"
#include "runtime/db/odbc_values.h"

namespace rp::runtime::db_detail {
namespace {

constexpr int kBoundTextLength = 2000;
constexpr SQLULEN kFirstBlockRows = 16;
constexpr SQLULEN kBlockGrowth = 8;
constexpr SQLULEN kMaxBlockRows = 1024;
constexpr SQLULEN kBlockBytes = 1 << 20;

// Whether a date the driver put into a date or timestamp structure may stand for a value that no structure holds:
// a date the calendar does not have (the year 0 of an infinite or a too early one), or one of the days the fetch
// ran on, which a driver gives for a date it cannot read (an infinite one, a year after 9999).
bool DoubtfulDate(int year, unsigned month, unsigned day, const FetchDays& days) {
  if (!IsValidDate(year, static_cast<int>(month), static_cast<int>(day))) return true;
  return std::any_of(days.begin(), days.end(),
                     [&](const SQL_DATE_STRUCT& d) { return d.year == year && d.month == month && d.day == day; });
}

// Whether an item of a bound column holds its value: not when it is longer than its room, a text whose bytes are
// no UTF-8, or a doubtful date; such a value is read from the driver, a date as its text.
bool HoldsValue(SQLSMALLINT cType, SQLLEN width, const unsigned char* data, SQLLEN indicator,
                const ColumnDescription& column, const FetchDays& days) {
  if (indicator == SQL_NULL_DATA) {
    return true;
  }
  switch (cType) {
    case SQL_C_SBIGINT:
    case SQL_C_DOUBLE:
      return true;
    case SQL_C_TYPE_DATE: {
      SQL_DATE_STRUCT date;
      std::memcpy(&date, data, sizeof date);
      return !DoubtfulDate(date.year, date.month, date.day, days);
    }
    case SQL_C_TYPE_TIMESTAMP: {
      SQL_TIMESTAMP_STRUCT stamp;
      std::memcpy(&stamp, data, sizeof stamp);
      return column.type == DbType::Timestamp || !DoubtfulDate(stamp.year, stamp.month, stamp.day, days);
    }
    case SQL_C_CHAR:
      return indicator != SQL_NO_TOTAL && indicator < width &&
             (column.type != DbType::Char ||
              IsUtf8(std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(indicator))));
    case SQL_C_WCHAR:
      return indicator != SQL_NO_TOTAL && indicator < width - static_cast<SQLLEN>(sizeof(char16_t));
    default:
      return false;
  }
}

// Puts the value of an item of a bound column that holds it (HoldsValue) into the slot, reusing the slot's text
// buffer; null when it does not hold it.
void PutValue(SQLSMALLINT cType, SQLLEN width, const unsigned char* data, SQLLEN indicator,
              const ColumnDescription& column, DbValue& slot) {
  const bool cut = indicator == SQL_NO_TOTAL ||
                   indicator >= width - (cType == SQL_C_WCHAR ? static_cast<SQLLEN>(sizeof(char16_t)) : 0);
  if (indicator == SQL_NULL_DATA || ((cType == SQL_C_CHAR || cType == SQL_C_WCHAR) && cut)) {
    slot = std::monostate{};
    return;
  }
  switch (cType) {
    case SQL_C_SBIGINT: {
      std::int64_t value;
      std::memcpy(&value, data, sizeof value);
      slot = value;
      return;
    }
    case SQL_C_DOUBLE: {
      double value;
      std::memcpy(&value, data, sizeof value);
      slot = value;
      return;
    }
    case SQL_C_TYPE_DATE: {
      SQL_DATE_STRUCT date;
      std::memcpy(&date, data, sizeof date);
      slot = FromDate(date);
      return;
    }
    case SQL_C_TYPE_TIMESTAMP: {
      SQL_TIMESTAMP_STRUCT stamp;
      std::memcpy(&stamp, data, sizeof stamp);
      slot = FromTimestamp(stamp);
      return;
    }
    case SQL_C_CHAR: {
      std::string_view text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(indicator));
      if (column.type != DbType::Char) {
        slot = FromText(text, column);
      } else if (!DecodeText(text, slot)) {
        slot = std::monostate{};
      }
      return;
    }
    case SQL_C_WCHAR:
      PutText(std::u16string_view(reinterpret_cast<const char16_t*>(data),
                                  static_cast<std::size_t>(indicator) / sizeof(char16_t)),
              slot);
      return;
    default:
      slot = std::monostate{};
      return;
  }
}

}  // namespace

// How a column is bound: fixed types as themselves, decimals and times as their text (which keeps every digit and
// the fraction of a second), dates kept in a text column as that text (a driver that cannot convert such a text
// gives some other date and no error), texts of a declared length with room for that many characters in UTF-16, or in
// UTF-8 where the driver gives texts as UTF-8 and the engine decodes them.
BoundColumn OdbcStatement::Binding(const ColumnDescription& column) const {
  BoundColumn bound;
  switch (column.type) {
    case DbType::Long:
    case DbType::ULong:
      return {SQL_C_SBIGINT, sizeof(std::int64_t)};
    case DbType::Number:
    case DbType::Real:
      return {SQL_C_DOUBLE, sizeof(double)};
    case DbType::Date:
      if (column.textual) return {SQL_C_CHAR, kNumberTextRoom};
      return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)};
    case DbType::DateTime:
      if (column.textual) return {SQL_C_CHAR, kNumberTextRoom};
      return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
    case DbType::Timestamp:
      return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
    case DbType::Decimal:
      return {SQL_C_CHAR, kNumberTextRoom};
    case DbType::Time:
      return {SQL_C_CHAR, kNumberTextRoom};
    case DbType::Char:
      if (column.length > 0 && column.length <= kBoundTextLength && textsAsUtf8_) {
        // A character may take four bytes; one more for the terminator.
        return {SQL_C_CHAR, static_cast<SQLLEN>(4 * column.length + 1)};
      }
      if (column.length > 0 && column.length <= kBoundTextLength) {
        // A character may take two UTF-16 units; one more for the terminator.
        return {SQL_C_WCHAR, static_cast<SQLLEN>((2 * column.length + 1) * sizeof(char16_t))};
      }
      return bound;
    case DbType::Binary:
      return bound;
  }
  return bound;
}

// Reads the next block of rows into `buffers`, bound for it; false after the last row. The first block is small,
// so that a query of a few rows takes little memory; later ones grow up to a bounded size.
bool OdbcStatement::FetchBlock(const std::vector<ColumnDescription>& columns, BlockBuffers& buffers) {
  if (!blockReady_) {
    std::vector<BoundColumn> layout;
    layout.reserve(columns.size());
    for (const ColumnDescription& column : columns) {
      layout.push_back(Binding(column));
    }
    if (layout != bound_) {
      SQLFreeStmt(stmt_, SQL_UNBIND);
      bound_ = std::move(layout);
    }
    if (!rowStatus_) {
      rowStatus_ = std::make_unique_for_overwrite<SQLUSMALLINT[]>(kMaxBlockRows);
    }
    Check(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.get(), 0), SQL_HANDLE_STMT, stmt_);
    Check(SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), SQL_HANDLE_STMT, stmt_);
    blockRows_ = kFirstBlockRows;
    blockReady_ = true;
  } else if (fetched_ == blockRows_ && blockRows_ < MaxBlockRows()) {
    blockRows_ = std::min(blockRows_ * kBlockGrowth, MaxBlockRows());
  }
  MakeRoom(buffers, blockRows_);
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    BlockColumn& column = buffers.columns[i];
    if (column.cType != 0) {
      Check(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), column.cType, column.data.get(), column.width,
                       column.indicators.get()),
            SQL_HANDLE_STMT, stmt_);
    }
  }
  Check(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0), SQL_HANDLE_STMT,
        stmt_);
  next_ = 0;
  fetched_ = 0;
  // The days the fetch runs on, here and in universal time, before and after it (it may span a midnight).
  const auto noteDays = [this](std::size_t at) {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    for (const bool local : {true, false}) {
      if ((local ? localtime_r(&now, &fields) : gmtime_r(&now, &fields)) == nullptr) fields = {};
      fetchDays_[at++] = {static_cast<SQLSMALLINT>(fields.tm_year + 1900), static_cast<SQLUSMALLINT>(fields.tm_mon + 1),
                          static_cast<SQLUSMALLINT>(fields.tm_mday)};
    }
  };
  noteDays(0);
  SQLRETURN rc = SQLFetch(stmt_);
  noteDays(2);
  if (rc == SQL_NO_DATA) {
    return false;
  }
  Check(rc, SQL_HANDLE_STMT, stmt_);
  if (rc == SQL_SUCCESS_WITH_INFO) {
    // A row the driver could not convert fails when it is reached; the rows before it are still good.
    for (SQLULEN r = 0; r < fetched_; ++r) {
      if (rowStatus_[r] == SQL_ROW_ERROR) {
        rowFailure_.text = Diagnostics(SQL_HANDLE_STMT, stmt_, rowFailure_.nativeCode);
        break;
      }
    }
  }
  return fetched_ > 0;
}

SQLULEN OdbcStatement::MaxBlockRows() const {
  SQLLEN width = sizeof(SQLUSMALLINT);
  for (const BoundColumn& column : bound_) {
    width += column.width + static_cast<SQLLEN>(sizeof(SQLLEN));
  }
  return std::clamp<SQLULEN>(kBlockBytes / static_cast<SQLULEN>(width), kFirstBlockRows, kMaxBlockRows);
}

// Gives the buffers room for `rows` rows of every column as the columns are bound now.
void OdbcStatement::MakeRoom(BlockBuffers& buffers, SQLULEN rows) const {
  bool fits = buffers.rows >= rows && buffers.columns.size() == bound_.size();
  for (std::size_t i = 0; fits && i < bound_.size(); ++i) {
    fits = buffers.columns[i].cType == bound_[i].cType && buffers.columns[i].width == bound_[i].width;
  }
  if (fits) {
    return;
  }
  buffers.columns.clear();
  buffers.columns.resize(bound_.size());
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    BlockColumn& column = buffers.columns[i];
    column.cType = bound_[i].cType;
    column.width = bound_[i].width;
    if (column.cType == 0) {
      continue;
    }
    column.data = std::make_unique_for_overwrite<unsigned char[]>(rows * static_cast<SQLULEN>(column.width));
    column.indicators = std::make_unique_for_overwrite<SQLLEN[]>(rows);
  }
  buffers.rows = rows;
}

// Reads the next block of rows from the driver: the bound buffers are handed over with the block, and the values
// that are not in them are read whole, with the cursor on their row.
Block OdbcStatement::ReadBlock(const std::vector<ColumnDescription>& columns) {
  Block block;
  block.columns = columns.size();
  try {
    block.bound = reading_.Spare();
    if (!FetchBlock(columns, block.bound)) {
      block.last = true;
      return block;
    }
    const std::vector<BlockColumn>& bound = block.bound.columns;
    for (SQLULEN at = 0; at < fetched_; ++at) {
      if (rowStatus_[at] == SQL_ROW_ERROR) {
        block.failure = std::make_exception_ptr(rowFailure_);
        break;
      }
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const BlockColumn& column = bound[i];
        if (column.cType != 0 &&
            HoldsValue(column.cType, column.width, column.data.get() + at * static_cast<SQLULEN>(column.width),
                       column.indicators[at], columns[i], fetchDays_)) {
          continue;
        }
        if (fetched_ > 1 || blockRows_ > 1) {
          Check(SQLSetPos(stmt_, static_cast<SQLSETPOSIROW>(at + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE), SQL_HANDLE_STMT,
                stmt_);
        }
        block.read.emplace_back(at * columns.size() + i, Read(static_cast<SQLUSMALLINT>(i + 1), columns[i]));
      }
      ++block.rows;
    }
  } catch (...) {
    block.failure = std::current_exception();
  }
  return block;
}

// Puts the value of column `i` of row `row` of the current block into the slot.
void OdbcStatement::TakeValue(std::size_t row, std::size_t i, const ColumnDescription& column, DbValue& slot) {
  const std::size_t place = row * block_.columns + i;
  if (readAt_ < block_.read.size() && block_.read[readAt_].first == place) {
    slot = std::move(block_.read[readAt_++].second);
    return;
  }
  const BlockColumn& bound = block_.bound.columns[i];
  if (bound.cType == 0) {
    slot = std::monostate{};
    return;
  }
  PutValue(bound.cType, bound.width, bound.data.get() + row * static_cast<SQLULEN>(bound.width), bound.indicators[row],
           column, slot);
}

// The next block for Fetch. A long result is read ahead by a reader thread, a few blocks at most, so that the
// driver's work on the next rows overlaps the caller's work on these; a short one is read here.
Block OdbcStatement::NextBlock(const std::vector<ColumnDescription>& columns) {
  if (!reading_.Begun()) {
    readerColumns_ = columns;
  }
  return reading_.Next([this] { return ReadBlock(readerColumns_); },
                       [this] {
                         if (readers_) {
                           readers_->PauseAll();
                         }
                       });
}

void OdbcStatement::PauseReading() {
  reading_.Pause();
}

// Reads the rest of a result whose blocks have begun; the blocks wait for Fetch.
void OdbcStatement::ReadToEnd() {
  reading_.Pause();
  if (!open_ || !blockReady_) {
    return;
  }
  reading_.ReadToEnd([this] { return ReadBlock(readerColumns_); });
}

// Ends the reads of a result: the reader stops and what it read ahead is dropped.
void OdbcStatement::EndResult() {
  reading_.End();
  block_ = {};
  taken_ = 0;
  readAt_ = 0;
  EndBlock();
}

// Ends the block reads of a result; the layout of the bindings stays for the next execution of the same statement.
// The columns stay bound to the buffers of the last block read, which may be gone: every fetch binds them first.
void OdbcStatement::EndBlock() {
  blockReady_ = false;
  next_ = 0;
  fetched_ = 0;
  rowFailure_ = {};
}

// Drops the bindings, for a statement whose result may have other columns.
void OdbcStatement::Unbind() {
  EndBlock();
  if (!bound_.empty()) {
    SQLFreeStmt(stmt_, SQL_UNBIND);
    bound_.clear();
  }
  reading_.DropSpare();
}

}  // namespace rp::runtime::db_detail
