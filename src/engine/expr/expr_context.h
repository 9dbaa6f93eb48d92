#pragma once
// The expression compile context of an instance (RPExprContext): what the compiler needs to know of the columns,
// the named objects, the retrieval arguments and the groups, and what the last compile reported (result type and
// display width). One per instance, rebuilt whenever the table's columns change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/column_type.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;

namespace runtime {
class ScriptContext;
}

// The instance's object name table as the compiler sees it. The owner of that table implements this over the live
// table, so every lookup sees the objects as they are at the time of the compile.
class RPExprObjectNames {
 public:
  virtual ~RPExprObjectNames() = default;
  // The column number of the column object (kind 1) named `lowerName`; 0 when there is none.
  virtual int ColumnOfObject(std::u16string_view lowerName) const = 0;
  // The expression holder of the computed field (kind 2) named `lowerName`; null when there is none.
  virtual const RPAttrValue* ComputedField(std::u16string_view lowerName) const = 0;
};

// One column as the compiler sees it (columns 1 to count - 1).
struct RPExprColumn {
  ColumnType type = ColumnType::Char;
  bool referenced = false;  // set by the compiler when an expression refers to the column
  std::u16string name;      // lower-cased
  int number = 0;
  int width = 0;
};

struct RPExprContext {
  RPInstance* instance = nullptr;
  runtime::ScriptContext* script = nullptr;  // user-defined global functions; null: none are looked up
  // The text the next compile reads, set by the caller; nothing: there is no text.
  std::optional<std::u16string> currentText;
  std::int32_t resultWidth = 0;                         // maximum display width of the last compiled text
  std::int16_t columnCount = 1;                         // columns 1 to count - 1 exist
  std::int16_t groupLevelCount = 0;                     // checked by "for group n"
  ColumnType resultType = ColumnType::Char;             // column type of the last compiled text (Char also for boolean)
  std::vector<RPExprColumn> columns;                    // index 0 is unused (the row pseudo-column)
  std::unordered_map<std::u16string, int> columnNames;  // lower-cased name -> column number
  // Without an instance (a context built for a column list alone) these stand in for the instance's name table and
  // its table's retrieval arguments; may be null.
  const RPExprObjectNames* objectNames = nullptr;
  const std::vector<RPRetrieveArg>* retrieveArgs = nullptr;

  // The column number of a lower-cased name; 0 when none.
  int FindColumn(std::u16string_view lowerName) const;
  // The instance's object name table and retrieval arguments as they are now; null when there are none.
  const RPExprObjectNames* ObjectNames() const;
  const std::vector<RPRetrieveArg>* RetrieveArgs() const;
};

// Fills a context from a column list (column 0 first, as the table record keeps it). Column names are lower-cased
// in place, as the table record then holds them.
void rpFillExprContext(RPExprContext& context, std::vector<RPColumnDef>& columns);

// Replaces the instance's context by a new one built from its table record, group count, retrieval arguments,
// object name table and script context. Returns it.
RPExprContext& rpBuildExprContext(RPInstance& instance);

// A value holder without expression for the context's current text, as the syntax layer makes one for a text it
// cannot compile yet; sets the context's result type and width by the opcode (175 makes the untyped holder 247).
AttrRef rpExprNewConstant(RPExprContext& context, std::int16_t opcode);

// A holder over a reference to column `column` (original flag and row offset 0), for places that name a column by
// number. Its text is the column's name when that begins with a letter, else "#n". Null for a column that does not
// exist or whose type cannot be referenced (timestamps and blobs).
AttrRef rpExprNewColumnRef(const RPExprContext& context, int column);

}  // namespace rp
