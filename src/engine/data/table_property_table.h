#pragma once
// The words of the "table(" clause ("recordpane.table." paths), one row each: the keyword, the word it stands for,
// whether an index in parentheses follows it, the rules that describe, modify and the clause reader call for it,
// the update method it belongs to and the field of the clause that keeps its text. A word with two spellings has a
// row for each, with the same rules. The table's describe and modify, the clause reader and the attribute-name
// listing all walk these rows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/answer.h"
#include "engine/core/keyword_table.h"
#include "engine/data/storage_mode.h"
#include "engine/data/table_keywords.h"
#include "engine/data/table_record.h"

namespace rp {

class RPTable;
struct RPCompileContext;
struct RPInstance;
struct RPModifyContext;
struct RPSyntaxOutput;

// What a describe or a modify of a word works on: the table object, its record and instance, the word, and the
// index that followed it (0 when none).
struct RPTablePropertyTarget {
  RPTable& table;
  RPTableRecord& record;
  RPInstance& instance;
  TableWord word;
  std::int32_t index = 0;
};

// The settings of one update method as the clause reads them.
struct RPUpdateMethodParts {
  std::optional<int> type;
  std::optional<RPWebServiceSettings> service;
  std::optional<std::u16string> name;
  std::optional<std::vector<RPUpdateArg>> arguments;
};

// Everything the clause read, kept apart until it is complete.
struct RPTableClauseParts {
  std::vector<RPColumnDef> columns;
  std::vector<std::u16string> crosstabData;
  StorageMode storage = StorageMode::Memory;
  std::optional<std::u16string> filter, procedure, retrieve, unbound, sort, sortSequence, updateTable, language;
  std::optional<RPWebServiceSettings> service;
  std::optional<std::vector<RPRetrieveArg>> arguments;
  RPUpdateMethodParts insertMethod, deleteMethod, updateMethod;
  bool retrieveAsNeeded = false;
  bool updateKeyInPlace = false;
  std::int16_t updateWhere = 0;
};

// Writes the answer of a describe.
using RPTableDescribeRule = RPAnswer (*)(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
// Reads the value after the "=" and applies it.
using RPTableModifyRule = RPAnswer (*)(const RPTablePropertyTarget& target, RPModifyContext& context);
// Reads the value after the "=" into the clause's parts; false on an error, which fails the clause.
using RPTableReadRule = bool (*)(RPCompileContext& context, TableWord word, std::int32_t index,
                                 RPTableClauseParts& parts);

// The update method that a word sets or answers.
enum class RPTableMethod : std::uint8_t { None, Insert, Delete, Update };

struct RPTableProperty {
  std::u16string_view keyword;
  TableWord word;
  bool indexed = false;                    // "(" index ")" may follow the keyword
  RPTableDescribeRule describe = nullptr;  // null: a describe of it is refused
  RPTableModifyRule modify = nullptr;      // null: a modify of it is refused
  RPTableReadRule read = nullptr;          // null: the clause fails on it
  RPTableMethod method = RPTableMethod::None;
  // A word whose value is one quoted text: the field of the clause's parts that keeps it.
  std::optional<std::u16string> RPTableClauseParts::*text = nullptr;
};

// Every row.
std::span<const RPTableProperty> rpTableProperties();
// The row of a keyword (in any case), or null.
const RPTableProperty* rpFindTableProperty(std::u16string_view keyword);
// The keywords, for the attribute-name listing.
std::span<const RPKeywordEntry> rpTablePropertyKeywords();
// The first row of a word (every spelling of a word has the same rules, method and field).
const RPTableProperty& rpTablePropertyOf(TableWord word);

// Describe rules (table_properties.cpp).
RPAnswer rpDescribeTableArguments(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableColumns(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableCrosstabData(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableDataStorage(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableFilter(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableProcedure(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableMethod(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableMethodArguments(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableMethodType(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableGridColumns(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableLanguage(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableSelect(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableSelectAttribute(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableSort(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableUpdateTable(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableUpdateWhere(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableUpdateKeyInPlace(const RPTablePropertyTarget& target, RPSyntaxOutput& output);
RPAnswer rpDescribeTableWebService(const RPTablePropertyTarget& target, RPSyntaxOutput& output);

// Modify rules (table_properties.cpp).
RPAnswer rpModifyTableCrosstabData(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableDataStorage(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableFilter(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableSort(const RPTablePropertyTarget& target, RPModifyContext& context);
// PROCEDURE and SELECT: the retrieve source.
RPAnswer rpModifyTableSource(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableMethod(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableMethodArguments(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableMethodType(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableLanguage(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableUpdateTable(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableUpdateWhere(const RPTablePropertyTarget& target, RPModifyContext& context);
RPAnswer rpModifyTableUpdateKeyInPlace(const RPTablePropertyTarget& target, RPModifyContext& context);

// Clause rules (table_clause.cpp).
bool rpReadTableArguments(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
// COLUMN and WORKCOLUMN; a work column is read and then fails the clause.
bool rpReadTableColumn(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
bool rpReadTableCrosstabData(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
// DATA: a quoted text, kept nowhere.
bool rpReadTableData(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
bool rpReadTableDataStorage(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
// The words whose value is one quoted text kept in a field of the parts.
bool rpReadTableText(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
// RETRIEVE.ASNEEDED and UPDATEKEYINPLACE.
bool rpReadTableYesNo(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
bool rpReadTableUpdateWhere(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
bool rpReadTableWebService(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
bool rpReadTableMethod(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
bool rpReadTableMethodArguments(RPCompileContext& context, TableWord word, std::int32_t index,
                                RPTableClauseParts& parts);
bool rpReadTableMethodType(RPCompileContext& context, TableWord word, std::int32_t index, RPTableClauseParts& parts);
bool rpReadTableMethodWebService(RPCompileContext& context, TableWord word, std::int32_t index,
                                 RPTableClauseParts& parts);

}  // namespace rp
