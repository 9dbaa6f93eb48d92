#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/band_walk.h"
#include "engine/core/compile_context.h"
#include "engine/core/grid_column_order.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/modify_context.h"
#include "engine/core/name_generation.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/retrieve_clause_edit.h"
#include "engine/data/sort_filter.h"
#include "engine/data/storage_mode.h"
#include "engine/data/table.h"
#include "engine/data/table_clause.h"
#include "engine/data/table_keywords.h"
#include "engine/data/table_property_table.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/attr_expr.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

// The describe and modify of the table's properties ("recordpane.table." paths) and the replacement of the whole
// table definition at run time.

namespace rp {

using runtime::TokenKind;

namespace {

// Crosstab texts are numbered by 16-bit indexes.
constexpr std::int32_t kMaxCrosstabIndex = 0x7FFF;

std::u16string_view ArgumentTypeWord(const RPRetrieveArg& argument) {
  switch (argument.type) {
    case ArgumentType::Number:
      return argument.isList ? u"numberlist" : u"number";
    case ArgumentType::DateTime:
      return argument.isList ? u"datetimelist" : u"datetime";
    case ArgumentType::Date:
      return argument.isList ? u"datelist" : u"date";
    case ArgumentType::Time:
      return argument.isList ? u"timelist" : u"time";
    case ArgumentType::Decimal:
      return argument.isList ? u"decimallist" : u"decimal";
    default:
      return argument.isList ? u"stringlist" : u"string";
  }
}

std::unique_ptr<RPUpdateMethod>& MethodSlot(RPTableRecord& record, TableWord word) {
  switch (rpTablePropertyOf(word).method) {
    case RPTableMethod::Delete:
      return record.deleteMethod;
    case RPTableMethod::Insert:
      return record.insertMethod;
    default:
      return record.updateMethod;
  }
}

RPUpdateMethod* MethodOf(RPTableRecord& record, TableWord word) {
  return MethodSlot(record, word).get();
}

// "(" index ")" behind CROSSTABDATA; nothing when the index is missing, negative or beyond 16 bits.
std::optional<std::int32_t> ReadCrosstabIndex(RPSyntaxInput& input, bool signedForm) {
  std::int32_t index = 0;
  const bool read = signedForm ? RPObject::ReadCoordinate(input, index) : rpSyntaxModifyReadLong(input, index);
  if (!read || index < 0 || index > kMaxCrosstabIndex || !input.tokenizer->Accept(TokenKind::CloseParen)) {
    return std::nullopt;
  }
  return index;
}

}  // namespace

namespace {

void WriteOrMissing(RPSyntaxOutput& output, const std::u16string& text, std::u16string_view missing) {
  rpSyntaxWriteText(output, text.empty() ? std::u16string(missing) : rpSyntaxEscape(text));
}

}  // namespace

RPAnswer rpDescribeTableArguments(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPTableRecord& record = target.record;
  if (record.retrieveArgs.empty()) {
    rpSyntaxWriteText(output, u"?");
    return RPAnswer::Done;
  }
  std::u16string lines;
  for (const RPRetrieveArg& argument : record.retrieveArgs) {
    if (!lines.empty()) {
      lines.push_back(u'\n');
    }
    lines += argument.name + u"\t" + std::u16string(ArgumentTypeWord(argument));
  }
  rpSyntaxWriteText(output, lines);
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableColumns(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  RPTableRecord& record = target.record;
  // A column without a name is given one first.
  std::u16string names;
  for (int i = 1; i < record.ColumnCount(); ++i) {
    const RPColumnDef& column = record.columns[static_cast<std::size_t>(i)];
    if (column.IsDropped()) {
      continue;
    }
    const bool named = output.instance != nullptr && output.instance->table.get() == &record;
    const std::u16string& name = named ? rpEnsureColumnName(*output.instance, i) : column.name;
    if (name.empty()) {
      continue;
    }
    if (!names.empty()) {
      names.push_back(u'\t');
    }
    names += name;
  }
  rpSyntaxWriteText(output, names);
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableCrosstabData(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPTableRecord& record = target.record;
  const auto index = static_cast<std::size_t>(target.index);
  if (record.crosstabData.empty() || index >= record.crosstabData.size()) {
    rpSyntaxWriteText(output, u"?");
  } else {
    rpSyntaxWriteText(output, record.crosstabData[index]);
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableDataStorage(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  rpSyntaxWriteText(output, target.record.storageMode == StorageMode::Disk ? u"disk" : u"memory");
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableFilter(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPTableRecord& record = target.record;
  const RPAttrValue* filter = record.filter ? record.filter->filter.get() : nullptr;
  WriteOrMissing(output, filter != nullptr ? filter->source : std::u16string(), u"?");
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableProcedure(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  if (target.record.sourceKind != SourceKind::Procedure) {
    rpSyntaxWriteText(output, u"!");
  } else {
    rpSyntaxWriteText(output, rpSyntaxEscape(target.table.ExpandRetrieveText().value_or(std::u16string())));
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableMethod(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPUpdateMethod* method = MethodOf(target.record, target.word);
  if (method == nullptr || method->procedure.empty()) {
    rpSyntaxWriteText(output, u"!");
  } else {
    rpSyntaxWriteText(output, u"\"" + rpSyntaxEscape(method->procedure) + u"\"");
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableMethodArguments(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPUpdateMethod* method = MethodOf(target.record, target.word);
  if (method == nullptr || !method->hasArguments) {
    rpSyntaxWriteText(output, u"!");
  } else {
    rpSyntaxWriteText(output, rpDescribeUpdateArgs(method->arguments));
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableMethodType(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPUpdateMethod* method = MethodOf(target.record, target.word);
  const UpdateMethodType type = method != nullptr ? method->type : UpdateMethodType::Sql;
  rpSyntaxWriteText(output, type == UpdateMethodType::Procedure    ? u"SP"
                            : type == UpdateMethodType::WebService ? u"WS"
                                                                   : u"SQL");
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableGridColumns(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const std::optional<std::vector<const RPObjectRecord*>> leading = rpGridLeadingObjects(target.instance);
  if (!leading) {
    rpSyntaxWriteText(output, u"?");
    return RPAnswer::Done;
  }
  // Each grid column's leading object by its number: a column object's column, a compute object's field id.
  std::string numbers;
  for (const RPObjectRecord* object : *leading) {
    if (object == nullptr || object->part == nullptr) continue;
    int number = 0;
    if (object->kind == ObjectKind::Column) {
      number = static_cast<const RPColumnPart&>(*object->part).column;
    } else if (object->kind == ObjectKind::Compute) {
      number = static_cast<const RPComputePart&>(*object->part).sequence;
    } else {
      continue;
    }
    numbers += (numbers.empty() ? "" : "\t") + std::to_string(number);
  }
  rpSyntaxWriteText(output, std::u16string(numbers.begin(), numbers.end()));
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableLanguage(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  WriteOrMissing(output, target.record.language, u"?");
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableSelect(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPTableRecord& record = target.record;
  if (record.sourceKind != SourceKind::Sql || record.retrieveStatement.empty()) {
    rpSyntaxWriteText(output, u"!");
  } else {
    // A structured statement answers as the SQL of the table's transaction, when it has one.
    std::u16string text = target.table.ExpandRetrieveText().value_or(std::u16string());
    const RPTransaction* transaction = record.hostTransaction;
    if (transaction != nullptr && transaction->db != nullptr && rpIsStructuredSelect(text)) {
      if (std::optional<std::u16string> sql = transaction->db->KfSelectToSql(text)) text = std::move(*sql);
    }
    rpSyntaxWriteText(output, rpSyntaxEscape(text));
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableSelectAttribute(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPTableRecord& record = target.record;
  if (record.sourceKind == SourceKind::Sql) {
    rpSyntaxWriteText(output, target.table.ExpandRetrieveText().value_or(std::u16string()));
  } else {
    rpSyntaxWriteText(output, record.sourceKind == SourceKind::Unbound ? u"?" : u"!");
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableSort(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  std::u16string keys;
  for (const RPSortKey& key : target.record.sortKeys) {
    if (!key.key) {
      continue;
    }
    if (!keys.empty()) {
      keys.push_back(u',');
    }
    keys += key.key->source;
    if (!key.key->flags.Has(ExprNodeFlag::LiteralPlaceholder)) {
      const bool descending =
          key.direction == SortDirection::Descending || key.direction == SortDirection::DescendingBinary;
      keys += descending ? u" D" : u" A";
    }
  }
  rpSyntaxWriteText(output, keys.empty() ? std::u16string(u"?") : keys);
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableUpdateTable(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPTableRecord& record = target.record;
  if (!record.updateTable.empty()) {
    rpSyntaxWriteText(output, rpSyntaxEscape(record.updateTable));
  } else {
    const bool webMethod = record.updateMethod && record.updateMethod->type == UpdateMethodType::WebService;
    rpSyntaxWriteText(output, webMethod ? u"Method" : u"?");
  }
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableUpdateWhere(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  rpSyntaxWriteLong(output, static_cast<std::int32_t>(target.record.updateWhere));
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableUpdateKeyInPlace(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  rpSyntaxWriteYesNo(output, target.record.flags.Has(TableFlag::UpdateKeyInPlace));
  return RPAnswer::Done;
}

RPAnswer rpDescribeTableWebService(const RPTablePropertyTarget& target, RPSyntaxOutput& output) {
  const RPTableRecord& record = target.record;
  if (!record.webService) {
    rpSyntaxWriteText(output, u"!");
    return RPAnswer::Done;
  }
  // The source's name; settings that name no assembly give none, and the answer cannot be given.
  if (std::optional<std::u16string> name = RPTable::DescribeWebService(record.webService.get())) {
    rpSyntaxWriteText(output, *name);
    return RPAnswer::Done;
  }
  return RPAnswer::Refused;
}

RPAnswer RPTable::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  const RPTableProperty* row = rpFindTableProperty(attribute);
  if (row == nullptr) {
    return RPAnswer::NotMine;
  }
  if (record_ == nullptr) {
    rpSyntaxWriteText(output, u"?");
    return RPAnswer::Done;
  }
  RPTablePropertyTarget target{*this, *record_, instance_, row->word};
  if (row->indexed && output.tokenizer != nullptr && output.tokenizer->Accept(TokenKind::OpenParen)) {
    RPSyntaxInput input{output.tokenizer, output.instance};
    const auto index = ReadCrosstabIndex(input, false);
    if (!index) {
      return RPAnswer::Refused;
    }
    target.index = *index;
  }
  return row->describe != nullptr ? row->describe(target, output) : RPAnswer::Refused;
}

namespace {

// Replaces the retrieve statement of `record` with `text` as source `kind`; false (and the old statement and
// placeholders kept) when a placeholder names no retrieval argument.
bool ModifyRetrieveSource(RPTableRecord& record, const std::u16string& text, SourceKind kind) {
  std::u16string oldStatement = record.retrieveStatement;
  std::vector<RPPlaceholder> oldPlaceholders = std::move(record.placeholders);
  record.placeholders.clear();
  record.retrieveStatement = rpConvertRetrieveText(record, text);
  if (!rpMatchPlaceholders(record)) {
    record.retrieveStatement = std::move(oldStatement);
    record.placeholders = std::move(oldPlaceholders);
    return false;
  }
  record.sourceKind = kind;
  // The source rows a crosstab kept came from the old source.
  if (record.instance != nullptr) record.instance->crosstabSourceData.reset();
  return true;
}

}  // namespace

RPAnswer rpModifyTableCrosstabData(const RPTablePropertyTarget& target, RPModifyContext& context) {
  auto text = rpSyntaxModifyReadString(context);
  if (!text || context.crosstabOwner != nullptr) {
    return RPAnswer::Refused;
  }
  rpReadCrosstabData(static_cast<std::size_t>(target.index), std::move(*text), target.record.crosstabData);
  // The crosstab is laid out again, with its visible rows and scroll bars.
  context.after.relayout = true;
  context.after.scrollBars = true;
  return RPAnswer::Done;
}

RPAnswer rpModifyTableDataStorage(const RPTablePropertyTarget& target, RPModifyContext& context) {
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    text = rpSyntaxReadWord(context);
  }
  if (!text) {
    return RPAnswer::Refused;
  }
  StorageMode mode;
  if (runtime::shCompareKeyword(*text, u"memory") == 0) {
    mode = StorageMode::Memory;
  } else if (runtime::shCompareKeyword(*text, u"disk") == 0) {
    mode = StorageMode::Disk;
  } else {
    return RPAnswer::Refused;
  }
  return rpSetStorageMode(target.record, mode) ? RPAnswer::Done : RPAnswer::Refused;
}

RPAnswer rpModifyTableFilter(const RPTablePropertyTarget& target, RPModifyContext& context) {
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    return RPAnswer::Refused;
  }
  return rpSetFilterText(target.instance, *text) >= 0 ? RPAnswer::Done : RPAnswer::Refused;
}

RPAnswer rpModifyTableSort(const RPTablePropertyTarget& target, RPModifyContext& context) {
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    return RPAnswer::Refused;
  }
  RPInstance& instance = target.instance;
  RPExprContext& expressions = instance.exprContext ? *instance.exprContext : rpBuildExprContext(instance);
  // A list with an element that does not compile, or cannot be sorted on, keeps the old keys.
  return rpParseColumnList(instance, expressions, *text, target.record.sortKeys, true) == 1 ? RPAnswer::Done
                                                                                            : RPAnswer::Refused;
}

RPAnswer rpModifyTableSource(const RPTablePropertyTarget& target, RPModifyContext& context) {
  RPTableRecord& record = target.record;
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    return RPAnswer::Refused;  // a source without its quoted statement changes nothing, and that is an error
  }
  const SourceKind kind = target.word == TableWord::Select ? SourceKind::Sql : SourceKind::Procedure;
  if (!ModifyRetrieveSource(record, *text, kind)) {
    return RPAnswer::Refused;
  }
  // The source's own driver retrieves from now on. A driver of that kind stays, with the arguments of its last
  // retrieve; one that is fetching rows (the host changes the source from a row event) is not destroyed under
  // its own feet: it is of the same family and serves until the next retrieve.
  const RetrieveDriverKind wanted = kind == SourceKind::Sql ? RetrieveDriverKind::Sql : RetrieveDriverKind::Procedure;
  RPRetrieveBase* driver = target.table.Driver();
  if ((driver == nullptr || driver->GetKind() != wanted) && !record.flags.Has(TableFlag::RetrievingMore)) {
    if (driver != nullptr && record.flags.Has(TableFlag::Retrieving)) {
      driver->CloseCursor(target.instance);
    }
    target.table.ReplaceDriver();
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyTableMethod(const RPTablePropertyTarget& target, RPModifyContext& context) {
  RPUpdateMethod* method = MethodOf(target.record, target.word);
  auto text = rpSyntaxModifyReadString(context);
  if (method == nullptr || !text) {
    return RPAnswer::Refused;
  }
  method->procedure = std::move(*text);
  return RPAnswer::Done;
}

RPAnswer rpModifyTableMethodArguments(const RPTablePropertyTarget& target, RPModifyContext& context) {
  RPUpdateMethod* method = MethodOf(target.record, target.word);
  if (method == nullptr) {
    return RPAnswer::Refused;
  }
  auto arguments = rpReadUpdateArgs(context.compile);
  if (!arguments) {
    return RPAnswer::Refused;
  }
  rpResolveUpdateArgColumns(target.record, *arguments);
  method->arguments = std::move(*arguments);
  method->hasArguments = true;
  return RPAnswer::Done;
}

RPAnswer rpModifyTableMethodType(const RPTablePropertyTarget& target, RPModifyContext& context) {
  RPTableRecord& record = target.record;
  // This system has no host virtual-machine context whose flag would forbid the change: it is allowed.
  const int type = rpReadMethodType(context.compile);
  if (type < 0) {
    return RPAnswer::Refused;
  }
  if (!record.deleteMethod && !record.insertMethod && !record.updateMethod) {
    record.deleteMethod = std::make_unique<RPUpdateMethod>();
    record.insertMethod = std::make_unique<RPUpdateMethod>();
    record.updateMethod = std::make_unique<RPUpdateMethod>();
  }
  auto& slot = MethodSlot(record, target.word);
  if (!slot) {
    slot = std::make_unique<RPUpdateMethod>();
  }
  slot->type = static_cast<UpdateMethodType>(type);
  return RPAnswer::Done;
}

RPAnswer rpModifyTableLanguage(const RPTablePropertyTarget& target, RPModifyContext& context) {
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    return RPAnswer::Refused;
  }
  target.record.language = std::move(*text);
  return RPAnswer::Done;
}

RPAnswer rpModifyTableUpdateTable(const RPTablePropertyTarget& target, RPModifyContext& context) {
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    return RPAnswer::Refused;
  }
  target.record.updateTable = std::move(*text);
  return RPAnswer::Done;
}

RPAnswer rpModifyTableUpdateWhere(const RPTablePropertyTarget& target, RPModifyContext& context) {
  std::int32_t value = 0;
  if (!rpSyntaxModifyReadLong(context, value) || value < 0 || value > 2) {
    return RPAnswer::Refused;
  }
  target.record.updateWhere = static_cast<UpdateWhere>(value);
  return RPAnswer::Done;
}

RPAnswer rpModifyTableUpdateKeyInPlace(const RPTablePropertyTarget& target, RPModifyContext& context) {
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return RPAnswer::Refused;
  }
  target.record.flags.Set(TableFlag::UpdateKeyInPlace, on);
  return RPAnswer::Done;
}

RPAnswer RPTable::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const RPTableProperty* row = rpFindTableProperty(attribute);
  if (row == nullptr) {
    return RPAnswer::NotMine;
  }
  if (record_ == nullptr) {
    return RPAnswer::Refused;
  }
  RPTablePropertyTarget target{*this, *record_, instance_, row->word};
  if (row->indexed && context.tokenizer->Accept(TokenKind::OpenParen)) {
    const auto index = ReadCrosstabIndex(context, true);
    if (!index) {
      return RPAnswer::Refused;
    }
    target.index = *index;
  }
  if (!rpSyntaxSkipEquals(context)) {
    return RPAnswer::Refused;
  }
  return row->modify != nullptr ? row->modify(target, context) : RPAnswer::Refused;
}

RPAnswer RPTable::ModifyDefinition(RPModifyContext& context) {
  RPInstance& instance = instance_;
  runtime::Tokenizer& lexer = *context.tokenizer;
  if (!lexer.Accept(TokenKind::OpenParen)) {
    return RPAnswer::Refused;
  }
  // The definition changes under the data rows: query mode is left meanwhile, and comes back only when the old
  // record stays.
  const RPQueryModeOff dataRows(instance);
  // The reader replaces the instance's record only when the whole clause read; the old record is held aside so
  // that a failing clause, or a missing ")", leaves the instance on it.
  std::unique_ptr<RPTableRecord> old = std::move(instance.table);
  auto restoreOld = [&] {
    instance.table = std::move(old);
    instance.table->table = this;
    rpBuildExprContext(instance);
    context.exprContext = instance.exprContext.get();
    context.compile.exprContext = context.exprContext;
  };
  context.compile.exprContext = nullptr;
  // A clause that read gives the instance its new record; without one the old record stays too.
  if (rpReadTableClause(context.compile) != 0 || instance.table == nullptr) {
    instance.table.reset();
    restoreOld();
    instance.table->currentEntry = 65535;
    return RPAnswer::Refused;
  }
  if (!lexer.Accept(TokenKind::CloseParen)) {
    restoreOld();
    return RPAnswer::Refused;
  }
  // The editors were made for the old columns: each column gets its editor again when it is next edited.
  for (RPColumnDef& column : old->columns) {
    if (column.columnObject != nullptr && column.columnObject->kind == ObjectKind::Column &&
        column.columnObject->part != nullptr) {
      column.columnObject->KindPart<RPColumnPart>().editRecord = -1;
    }
  }
  if (instance.presentation) instance.presentation->ReleaseEditControls();
  RPTableRecord& fresh = *instance.table;
  fresh.instance = &instance;
  fresh.table = this;
  record_ = &fresh;
  // The old driver read the old source: the new record gets the driver of its own source kind.
  ReplaceDriver();

  // Columns of the same name keep their objects; the objects of columns that are gone are destroyed.
  std::vector<RPObjectRecord*> orphans;
  for (RPColumnDef& column : old->columns) {
    column.number = 0;
  }
  for (int i = 1; i < fresh.ColumnCount(); ++i) {
    RPColumnDef& column = fresh.columns[static_cast<std::size_t>(i)];
    if (column.name.empty()) {
      continue;
    }
    for (RPColumnDef& previous : old->columns) {
      if (previous.columnObject != nullptr && previous.name == column.name) {
        column.columnObject = previous.columnObject;
        previous.columnObject = nullptr;
        previous.number = i;
        // The object shows the column at its new place.
        if (column.columnObject->kind == ObjectKind::Column && column.columnObject->part != nullptr) {
          column.columnObject->KindPart<RPColumnPart>().column = static_cast<std::int16_t>(i);
        }
        break;
      }
    }
  }
  for (RPColumnDef& previous : old->columns) {
    if (previous.columnObject != nullptr) {
      orphans.push_back(previous.columnObject);
    }
  }
  // In a grid-like presentation the other objects of a removed column's grid column (its heading, its summary) go
  // too, unless they show a column that stays.
  if (IsGridStyle(instance.presentationStyle)) {
    const std::size_t removed = orphans.size();
    for (std::size_t k = 0; k < removed; ++k) {
      for (RPObjectRecord* companion : rpGridColumnCompanions(instance, orphans[k])) {
        const bool kept = std::any_of(fresh.columns.begin(), fresh.columns.end(),
                                      [&](const RPColumnDef& column) { return column.columnObject == companion; });
        if (!kept && std::find(orphans.begin(), orphans.end(), companion) == orphans.end()) {
          orphans.push_back(companion);
        }
      }
    }
  }
  for (RPObjectRecord* record : orphans) {
    if (instance.presentation) {
      instance.presentation->DestroyObject(record, context);
    }
  }
  if (IsGridStyle(instance.presentationStyle) && instance.gridLayout) {
    context.after.rebuildGridLayout = true;
    instance.gridLayout.reset();
  }

  // The transaction and the connection belong to the host's session, not to the definition.
  fresh.hostTransaction = std::exchange(old->hostTransaction, nullptr);
  fresh.connection = std::exchange(old->connection, RPConnectionSettings{});

  // The criteria of the columns that stay go with them into a set of the new record, which comes back into query
  // mode (when it was on) with them.
  std::unique_ptr<RPQueryCriteria> criteria;
  if (old->queryCriteria != nullptr) {
    criteria = std::make_unique<RPQueryCriteria>(fresh.ColumnCount());
    for (int j = 1; j < old->ColumnCount(); ++j) {
      const int number = old->columns[static_cast<std::size_t>(j)].number;
      if (number > 0) criteria->MoveColumn(*old->queryCriteria, j, number);
    }
    old->queryCriteria.reset();
  }

  old->table = nullptr;
  old.reset();
  rpBuildExprContext(instance);
  context.exprContext = instance.exprContext.get();
  context.compile.exprContext = context.exprContext;
  instance.edit.currentRecord = -1;
  instance.edit.currentEditor = {};
  fresh.currentColumn = 0;
  // The request's catch-up recomputes the aggregates, lays the rows out again, updates the scroll bars and repaints.
  context.after.recomputeAggregates = true;
  context.after.relayout = true;
  // The groups' by-expressions were compiled against the old columns' numbers: they are compiled again from their
  // texts, and one that no longer compiles (it names a column that is gone) leaves its group.
  for (const auto& group : instance.groups) {
    std::erase_if(group->by, [&](RPGroupBy& by) {
      if (!by.expression) return false;
      rpAttrExprRecompile(*instance.exprContext, by.expression, false);
      return !by.expression;
    });
  }
  // So were the groups' sort keys: a kept sort text is read as a column list now, compiled keys are compiled again
  // (a key that names a column that is gone is passed over by the sort), and their aggregates are bound.
  for (const auto& group : instance.groups) {
    RPSortList& keys = group->sortKeys;
    if (keys.size() == 1 && keys.front().key && keys.front().key->flags.Has(ExprNodeFlag::LiteralPlaceholder)) {
      const std::u16string text = keys.front().key->source;
      rpParseColumnList(instance, *instance.exprContext, text, keys, true);
    } else {
      for (RPSortKey& key : keys) {
        rpAttrExprRecompile(*instance.exprContext, key.key, false);
      }
    }
    for (RPSortKey& key : keys) {
      if (key.key && key.key->expression) {
        rpExprRebind(instance, key.key->expression);
      }
    }
  }
  if (instance.presentation) {
    // The objects' values were compiled against the old columns' numbers. Compiled again, their aggregates are bound
    // as a compile binds them: the computed fields' values first, then every other value.
    instance.presentation->RebindObjectExpressions();
    // A computed field whose expression names what the new columns no longer hold cannot be kept.
    std::vector<RPObjectRecord*> lost;
    rpForEachBandRecord(instance, [&](RPBandRecord& band) {
      for (const auto& record : band.objects) {
        if (record->kind == ObjectKind::Compute && record->part != nullptr &&
            !record->KindPart<RPComputePart>().expression) {
          lost.push_back(record.get());
        }
      }
    });
    for (RPObjectRecord* record : lost) {
      instance.presentation->DestroyObject(record, context);
    }
    // A graph's values list and an OLE object's targets bind after the object's other values and record the
    // entries they took.
    for (const AggregateBinding which : {AggregateBinding::ComputedValue, AggregateBinding::Attributes}) {
      rpForEachBandRecord(instance, [&](RPBandRecord& band) {
        for (const auto& record : band.objects) {
          rpBindObjectAggregates(instance, *record, which);
          if (which == AggregateBinding::Attributes) {
            rpBindGraphValueAggregates(instance, *record);
            rpBindOleTargetAggregates(instance, *record);
          }
        }
      });
    }
    // The graphs were built from the old record's rows.
    rpDestroyGraphs(instance);
    instance.presentation->Rebuild();
  }
  rpQueryAdoptCriteria(instance, std::move(criteria));
  return RPAnswer::Done;
}

}  // namespace rp
