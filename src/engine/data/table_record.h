#pragma once
// The table record of an instance: the columns with their types and update rules, where rows come from, how changes
// go back and how rows are stored, and the three row buffers. Everything that reads or changes data goes through it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/data/column_type.h"
#include "engine/data/row.h"
#include "engine/data/stored_rows.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
class RPTable;
class RPDataBuffer;
class RPDeleteBuffer;
class RPFilterBuffer;
class RPSwapFile;
class RPWSRuntime;
struct RPQueryCriteria;
struct RPCodeTable;
struct RPAggregateList;
struct RPTransaction;  // a transaction of the database layer that a host attached

// Where the rows come from.
enum class SourceKind : std::uint8_t { None = 1, Sql = 2, Procedure = 3, Unbound = 4, WebService = 5 };

enum class StorageMode : std::uint16_t { Memory = 0, Disk = 1 };

// Which columns the update's WHERE clause compares.
enum class UpdateWhere : std::int16_t { KeyOnly = 0, KeyAndUpdatable = 1, KeyAndModified = 2 };

enum class TableFlag : std::uint32_t {
  SelectionAggregates = 0x80000000,  // aggregates depend on which rows are selected
  UpdateKeyInPlace = 0x40000000,
  RowSelected = 0x20000000,  // some row was selected
  CancelRequested = 0x10000000,
  RetrieveAsNeeded = 0x08000000,
  Retrieving = 0x04000000,
  Interactive = 0x02000000,  // the running retrieve redraws the display and raises row events
  RetrievingMore = 0x01000000,
  RowStatesChanged = 0x00400000,
  UnboundStartingRow = 0x00200000,
};

enum class ColumnFlagA : std::uint8_t { BinaryHex = 0x80 };
enum class ColumnFlagB : std::uint8_t {
  Key = 0x80,
  Updatable = 0x40,
  FreeSlot = 0x20,  // a dropped column; its descriptor is reused by the next added column
  NotInWhere = 0x08,
  CriteriaDialog = 0x04,
  Identity = 0x02,
};

// Sort directions: locale order, or code-point order.
enum class SortDirection : std::uint8_t { Ascending = 0, Descending = 1, AscendingBinary = 2, DescendingBinary = 3 };

struct RPSortKey {
  AttrRef key;
  SortDirection direction = SortDirection::Ascending;
};
using RPSortList = std::vector<RPSortKey>;

enum class ArgumentType : std::int16_t { String = 1, Number = 2, DateTime = 3, Date = 4, Time = 5, Decimal = 10 };

struct RPRetrieveArg {
  std::u16string name;
  std::u16string extra;  // written back as the third element; empty when none
  bool hasExtra = false;
  ArgumentType type = ArgumentType::String;
  bool isList = false;  // the list forms of the type words take several values
};

struct RPPlaceholder {
  std::u16string name;        // with its leading ":"
  std::int16_t argument = 0;  // 0-based index of the matching retrieval argument
};

enum class UpdateArgKind : std::uint8_t { Column = 1, Compute = 2, Expression = 3, Unused = 6 };
enum class UpdateArgDirection : std::uint8_t { In = 1, Out = 2, InOut = 3 };
enum class UpdateArgVersion : std::int16_t { Original = 4, New = 5 };

struct RPUpdateArg {
  UpdateArgKind kind = UpdateArgKind::Column;
  UpdateArgDirection direction = UpdateArgDirection::In;
  std::int16_t column = 0;  // resolved from the name; 0 when none
  UpdateArgVersion version = UpdateArgVersion::New;
  std::u16string name;       // column or compute name
  std::u16string parameter;  // parameter name
  AttrRef expression;        // kind Expression only
};

struct RPWebServiceSettings {
  std::u16string assembly, nameSpace, className, method, methodDefinition, structureName, inputParameters, wsdl;
  std::int32_t resultSetParameter = -1;
};

enum class UpdateMethodType : std::int16_t { Sql = 0, Procedure = 1, WebService = 3 };

struct RPUpdateMethod {
  UpdateMethodType type = UpdateMethodType::Sql;
  std::u16string procedure;                       // Procedure
  std::unique_ptr<RPWebServiceSettings> service;  // WebService
  std::vector<RPUpdateArg> arguments;
  bool hasArguments = false;
};

// The table's own connection settings.
struct RPConnectionSettings {
  std::u16string dbms, logId, logPassword, server, database, userId, databasePassword, dbParameter;
};

// One column; column 0 is the row pseudo-column (type Row, size 26).
struct RPColumnDef {
  RPObjectRecord* columnObject = nullptr;  // the column or table-blob object bound to it
  std::u16string name;                     // lower-cased
  std::u16string dbName;
  std::u16string dbAlias;
  AttrRef compute;
  std::u16string initial;
  bool hasInitial = false;
  std::u16string values;  // the code table's source text
  std::shared_ptr<RPCodeTable> codeTable;
  AttrRef validation;
  AttrRef validationMessage;
  std::int32_t number = 0;  // 1-based position; renumbered when the clause is written
  std::int32_t size = 0;    // bytes of a fixed value; char(n): n + 1
  std::int16_t retrievalValue = 0;
  ColumnType type = ColumnType::Char;
  std::uint8_t decimals = 0;  // at most 30
  FlagWord<ColumnFlagA, std::uint8_t> flagsA;
  FlagWord<ColumnFlagB, std::uint8_t> flagsB;
  // Chains kept with the column for the compiled form.
  std::vector<RPObjectRecord*> objectChain;
  std::vector<std::pair<std::int16_t, std::int16_t>> pairChain;
  // Crosstab result columns: the value number (1 .. value count) of a value column, 0 for any other column, and
  // its header values, item 0 for the outermost column field, the last for the innermost.
  std::int16_t crosstabValue = 0;
  std::vector<std::u16string> headerValues;

  bool IsDropped() const { return flagsB.Has(ColumnFlagB::FreeSlot); }
};

// The statement that an update or a reselect is about to send while the host previews it (event 2319): the text,
// which the host may replace, and the buffer and 1-based row being written.
struct RPStatementSlot {
  std::u16string sql;
  BufferId buffer = BufferId::Primary;
  std::int32_t row = 0;
};

// The current entry of a table without a current cell.
inline constexpr std::uint16_t kNoCurrentEntry = 65535;

struct RPTableRecord {
  RPTableRecord();
  RPTableRecord(const RPTableRecord&) = delete;
  RPTableRecord& operator=(const RPTableRecord&) = delete;
  ~RPTableRecord();  // defined beside the buffers, which it owns

  RPTransaction* hostTransaction = nullptr;
  // Set only while a statement is being processed; null outside statement processing.
  RPStatementSlot* statementSlot = nullptr;
  RPSortList sortKeys;
  bool hasSortKeys = false;
  std::vector<RPPlaceholder> placeholders;
  std::vector<RPRetrieveArg> retrieveArgs;
  std::vector<std::int16_t> keyColumns;
  std::u16string updateTable;
  std::unique_ptr<RPUpdateMethod> deleteMethod, insertMethod, updateMethod;
  RPTransaction* activeTransaction = nullptr;
  RPTransaction* retrievalTransaction = nullptr;
  bool retrieveRunning = false;    // a retrieve is under way; another one started meanwhile is refused
  std::int32_t nestedFetches = 0;  // nested children of this table's rows fetching their rows now
  std::int32_t lastDbErrorCode = 0;
  std::u16string lastDbErrorText;
  StorageMode storageMode = StorageMode::Memory;
  StorageMode storageModeBeforeSharing = StorageMode::Memory;  // a client's own mode, given back when it leaves
  std::unique_ptr<RPSwapFile> swapFile;
  std::vector<RPObjectRecord*> objectReferences;
  std::unique_ptr<RPQueryCriteria> queryCriteria;
  RPInstance* instance = nullptr;
  RPTable* table = nullptr;
  std::u16string retrieveStatement;  // placeholders replaced by the character code 1
  RPConnectionSettings connection;
  std::u16string language;
  AttrRef findExpression;
  std::unique_ptr<RPAggregateList> aggregates;  // the table-wide aggregates (range "for all")
  std::u16string sortSequence;
  std::u16string oleClientClass;
  std::u16string oleClientName;
  std::int32_t currentRow = 0;  // 0-based Primary row with the focus
  std::int32_t firstRowOnScreen = 0;
  std::int32_t lastRowOnScreen = 0;
  std::int32_t largestColumnSize = 0;
  std::vector<RPObjectRecord*> tabOrder;  // column objects in tab order
  std::int16_t tabOrderedCount = 0;
  std::vector<std::u16string> crosstabData;
  std::vector<RPInstance*> sharingClients;
  RPInstance* shareMaster = nullptr;
  // The tables behind sharingClients, in the same order (view slots 1 .. n), and behind shareMaster. The share
  // operations keep both lists together; the rows are reached through the tables, so window-less views share too.
  std::vector<RPTableRecord*> clientTables;
  RPTableRecord* masterTable = nullptr;
  std::uint16_t nextViewNumber = 1;              // the view count: 1 + number of sharing clients
  std::uint16_t viewNumber = 0;                  // this table's own view slot: 0 for the master
  std::uint16_t currentEntry = kNoCurrentEntry;  // index in tabOrder
  std::int16_t currentColumn = 0;
  std::int16_t computedColumns = 0;
  std::int16_t blobColumns = 0;
  std::int16_t freeColumnSlots = 0;
  UpdateWhere updateWhere = UpdateWhere::KeyOnly;
  FlagWord<TableFlag> flags;
  std::uint32_t nextRowId = 0;  // the row-id counter; ids start at 1 and restart after a reset
  std::unique_ptr<RPDeleteBuffer> deleted;
  std::unique_ptr<RPFilterBuffer> filter;
  std::unique_ptr<RPDataBuffer> primary;
  RPRowLayout rowLayout;  // where each column's item lies in a row; rebuilt while the table has no rows
  std::unique_ptr<RPWebServiceSettings> webService;
  std::unique_ptr<RPWSRuntime> wsRuntime;  // the web-service connections, made on first use
  SourceKind sourceKind = SourceKind::None;
  std::vector<RPColumnDef> columns;  // column 0 first
  // The definition's own rows, as the "data(" clause gives them; each row holds ColumnCount() items.
  std::vector<RPStoredRow> storedRows;
  // The definition's own rows once they went into the Primary buffer: the compiled form still carries them.
  std::vector<RPStoredRow> definitionRows;

  // Columns 1 .. ColumnCount() - 1 are table columns.
  int ColumnCount() const { return static_cast<int>(columns.size()); }
};

// Puts a statement into the table's slot for the life of the scope (a host previewing it may replace its text), and
// puts back the slot that was there before.
class RPStatementSlotScope {
 public:
  RPStatementSlotScope(RPTableRecord& table, RPStatementSlot& slot) : table_(table), previous_(table.statementSlot) {
    table_.statementSlot = &slot;
  }
  RPStatementSlotScope(const RPStatementSlotScope&) = delete;
  RPStatementSlotScope& operator=(const RPStatementSlotScope&) = delete;
  ~RPStatementSlotScope() { table_.statementSlot = previous_; }

 private:
  RPTableRecord& table_;
  RPStatementSlot* previous_;
};

}  // namespace rp
