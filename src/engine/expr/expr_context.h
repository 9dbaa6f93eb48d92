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
struct RPObjectRecord;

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

// One column as the compiler sees it; index 0 is the row pseudo-column.
struct RPExprColumn {
  std::u16string name;  // as the column descriptor has it
  ColumnType type = ColumnType::Char;
  std::int32_t number = 0;
  std::int16_t retrievalValue = 0;
  bool referenced = false;  // set by the compiler when an expression refers to the column
  bool usable = true;       // false for a dropped slot
  std::int32_t width = 0;   // display width in characters
};

struct RPExprContext {
  RPInstance* instance = nullptr;            // whose live tables names are looked up in; may be null
  runtime::ScriptContext* script = nullptr;  // user-defined global functions; null: none are looked up
  // The text the next compile reads, set by the caller; nothing: there is no text.
  std::optional<std::u16string> currentText;
  std::int32_t resultWidth = 0;              // maximum display width of the last compiled text
  ColumnType resultType = ColumnType::Char;  // column type of the last compiled text (Char also for boolean)

  std::vector<RPExprColumn> columns;  // column 0 first
  std::int32_t columnCount = 1;       // the table columns that expressions see (computed and blob columns not)
  std::unordered_map<std::u16string, std::int32_t> columnNames;  // lower-cased name to column number
  const std::vector<RPRetrieveArg>* retrieveArgs = nullptr;
  std::int16_t groupCount = 0;  // group levels, checked by "for group n"
  // The object name table of a running compile; null otherwise (names are then looked up in the instance's).
  const std::unordered_map<std::u16string, RPObjectRecord*>* objectNames = nullptr;
  // Without an instance (a context built for a column list alone) this stands in for the instance's live name
  // table; may be null.
  const RPExprObjectNames* objectLookup = nullptr;

  // The column number of a lower-cased name; 0 when none.
  int FindColumn(std::u16string_view lowerName) const;
  // The column number of the column object named `lowerName`, from the compile's name table or the instance's
  // live one; 0 when none.
  int FindColumnObject(std::u16string_view lowerName) const;
  // The expression holder of the computed field named `lowerName`; null when none.
  const RPAttrValue* FindComputedField(std::u16string_view lowerName) const;
  // The table's retrieval arguments as they are now; null when there are none.
  const std::vector<RPRetrieveArg>* RetrieveArgs() const;
};

// Fills a context from a column list (column 0 first, as the table record keeps it). Names are found without regard
// to case; the descriptors keep the names as the definition wrote them. Dropped and computed columns get no name in
// the context, and the count that expressions see leaves out the dropped, computed and blob columns.
void rpFillExprContext(RPExprContext& context, const std::vector<RPColumnDef>& columns);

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
