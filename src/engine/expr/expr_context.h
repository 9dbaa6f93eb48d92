#pragma once
// The expression compile context of an instance (RPExprContext): what names mean when an expression is compiled.
// The table clause makes it from the columns and the retrieval arguments.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/column_type.h"

namespace rp {

struct RPRetrieveArg;
struct RPObjectRecord;

struct RPExprColumn {
  std::u16string name;
  ColumnType type = ColumnType::Char;
  std::int32_t number = 0;
  std::int16_t retrievalValue = 0;
};

struct RPExprContext {
  std::vector<RPExprColumn> columns;  // column 0 first
  std::int32_t columnCount = 0;       // the table columns that expressions see (computed and blob columns not)
  std::unordered_map<std::u16string, std::int32_t> columnNames;  // lower-cased name to column number
  const std::vector<RPRetrieveArg>* retrieveArgs = nullptr;
  std::int16_t groupCount = 0;
  // The object name table of a running compile; null otherwise (names are then looked up in the instance's).
  const std::unordered_map<std::u16string, RPObjectRecord*>* objectNames = nullptr;
};

}  // namespace rp
