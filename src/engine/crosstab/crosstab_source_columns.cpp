// The columns of a crosstab's retrieve statement, described by the database without fetching a row: what the
// crosstab dialog offers as the source columns of a definition.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane_variants.h"
#include "engine/data/default_arguments.h"
#include "engine/data/described_columns.h"
#include "engine/data/host_database.h"
#include "engine/data/retrieve_clause_edit.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/table.h"
#include "engine/gobs/crosstab_gob.h"
#include "runtime/db/db_transaction.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// The type code of an argument as the default-argument builder reads it: the single and the list form of each type.
int DefaultArgumentType(const RPRetrieveArg& argument) {
  int single = 0;
  switch (argument.type) {
    case ArgumentType::String:
      single = 3;
      break;
    case ArgumentType::Number:
      single = 1;
      break;
    case ArgumentType::DateTime:
      single = 5;
      break;
    case ArgumentType::Date:
      single = 7;
      break;
    case ArgumentType::Time:
      single = 9;
      break;
    case ArgumentType::Decimal:
      single = 11;
      break;
  }
  return argument.isList ? single + 1 : single;
}

}  // namespace

std::unique_ptr<RPTableRecord> RPCrosstabRP::DescribeCrosstabSource() {
  RPInstance& instance = Instance();
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->hostTransaction == nullptr || table->hostTransaction->db == nullptr) return nullptr;
  runtime::DbTransaction& db = table->hostTransaction->Db();
  const std::optional<std::u16string> expanded =
      table->table != nullptr ? table->table->ExpandRetrieveText() : std::nullopt;
  std::u16string statement = expanded.value_or(table->retrieveStatement);
  if (rpIsStructuredSelect(statement)) {
    std::optional<std::u16string> sql = db.KfSelectToSql(statement);
    if (!sql) return nullptr;
    statement = std::move(*sql);
  }
  // The line breaks stay: a "--" comment ends at its line and takes nothing after it along.
  std::vector<RPDefaultArgument> arguments;
  for (const RPRetrieveArg& argument : table->retrieveArgs) {
    arguments.push_back({argument.name.substr(0, 128), DefaultArgumentType(argument)});
  }
  const RPDefaultedStatement defaulted =
      rpDefaultArgs(statement, db.Dialect(), arguments.empty() ? nullptr : &arguments);
  if (!defaulted.text) return nullptr;
  std::u16string_view text = *defaulted.text;
  // A statement that the retrieve runs as a procedure call is described as one.
  const bool procedure = table->sourceKind == SourceKind::Procedure || runtime::shStartsWithKeyword(text, u"execute") ||
                         runtime::shStartsWithKeyword(text, u"exec ") ||
                         (!text.empty() && text.front() >= u'0' && text.front() <= u'9');
  std::unique_ptr<runtime::DbWork> work = db.OpenCursor();
  bool prepared = false;
  if (procedure) {
    // The call as the retrieve makes it: the result-set number and the "execute" word go, and the result set the
    // retrieve reads is described.
    const std::optional<RPProcedureCall> call = rpProcedureCall(text);
    prepared = call && work->PrepareProcedure(call->call, call->resultSet);
  } else {
    prepared = work->Prepare(text);
  }
  if (!prepared || !work->Describe()) return nullptr;
  const std::vector<RPDescribedColumn> described = rpDescribedColumns(work->Columns());
  work->Reset();
  const std::optional<std::vector<std::u16string>> names = rpCrosstabSourceNames(instance);
  return rpTableFromDescription(table, &instance, described, procedure ? 1 : 0, names ? &*names : nullptr);
}

}  // namespace rp
