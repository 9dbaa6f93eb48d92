// The buffers of the block reader of an ODBC statement: results come a block of rows at a time into columns bound
// by type, one driver call per block instead of one per item.
#pragma once

#include <sql.h>

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/db/db_driver.h"

namespace rp::runtime::db_detail {

// How a result column is bound for block reads: its C type and the bytes each row takes. Binary values and texts
// of no known length stay unbound and are read in pieces, row by row.
struct BoundColumn {
  SQLSMALLINT cType = 0;  // 0: not bound
  SQLLEN width = 0;

  bool operator==(const BoundColumn& other) const = default;
};

// The days a block was fetched on: the local and the universal day, before and after the driver's call.
using FetchDays = std::array<SQL_DATE_STRUCT, 4>;

// A column of a block: the buffer and indicators of its rows as the driver filled them; nothing when the column
// is not bound.
struct BlockColumn {
  SQLSMALLINT cType = 0;
  SQLLEN width = 0;
  std::unique_ptr<unsigned char[]> data;
  std::unique_ptr<SQLLEN[]> indicators;
};

// The buffers into which the driver reads a block, with room for `rows` rows. Each block is read into buffers of
// its own, which go with it to Fetch and come back for a later block once its rows are taken: the driver's work
// on one block and the caller's on another never share memory, and nothing is copied between them.
struct BlockBuffers {
  std::vector<BlockColumn> columns;
  SQLULEN rows = 0;
};

// A block of rows and how it ends: the last one says there are no more rows; a failure comes after the rows that
// were read before it. The values are made by the caller of Fetch from the bound buffers (so that the reader
// thread does no more than the driver's work); the values that had to be read from the driver, because their
// column is not bound or they are longer than its room, come ready, in the order of their rows and columns.
struct Block {
  BlockBuffers bound;
  std::vector<std::pair<std::size_t, DbValue>> read;  // the item's place (row * columns + column) and its value
  std::size_t columns = 0;
  std::size_t rows = 0;
  bool last = false;
  std::exception_ptr failure;

  bool Ends() const { return last || failure != nullptr; }
};

}  // namespace rp::runtime::db_detail
