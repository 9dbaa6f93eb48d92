// The table record of a scan: sort keys, retrieval arguments, statements, stored rows and the update actions'
// methods.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/info_scan_state.h"
#include "engine/core/syntax_output.h"
#include "engine/data/data_syntax_writer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/table_record.h"
#include "recordpane/info.h"

using namespace rp;
using namespace rp::info;

namespace {

// The byte of a retrieval argument's type in its entry.
std::uint8_t ArgumentTypeByte(const RPRetrieveArg& argument) {
  std::uint8_t code = 0;
  switch (argument.type) {
    case ArgumentType::String:
      code = 3;
      break;
    case ArgumentType::Number:
      code = 1;
      break;
    case ArgumentType::DateTime:
      code = 5;
      break;
    case ArgumentType::Date:
      code = 7;
      break;
    case ArgumentType::Time:
      code = 9;
      break;
    case ArgumentType::Decimal:
      code = 11;
      break;
  }
  return code != 0 && argument.isList ? static_cast<std::uint8_t>(code + 1) : code;
}

// Writes at most `units` - `keep` units of `text` into the entry at `offset`, little-endian, NUL-padded.
void PutUnits(RPInfoArgument& entry, std::size_t offset, std::u16string_view text, std::size_t units,
              std::size_t keep) {
  const std::size_t count = std::min(text.size(), units - keep);
  for (std::size_t i = 0; i < count; ++i) {
    entry.bytes[offset + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
    entry.bytes[offset + 2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
}

const RPInfoSortKeys* SortBlock(ScanState& state, const RPSortList& keys) {
  std::vector<RPInfoSortKey>& entries = state.sortKeys.emplace_back();
  for (const RPSortKey& key : keys) {
    const bool descending =
        key.direction == SortDirection::Descending || key.direction == SortDirection::DescendingBinary;
    entries.push_back({key.key != nullptr ? state.Text(key.key->source) : nullptr, descending ? 'd' : 'a'});
  }
  return &state.sorts.emplace_back(RPInfoSortKeys{static_cast<int32_t>(entries.size()), entries.data()});
}

// A web service's settings as plain texts.
RPInfoWebService WebServiceTexts(TextKeeper& keeper, const RPWebServiceSettings& service) {
  return {keeper.Plain(service.assembly),
          keeper.Plain(service.nameSpace),
          keeper.Plain(service.className),
          keeper.Plain(service.method),
          keeper.Plain(service.methodDefinition),
          keeper.Plain(service.structureName),
          keeper.Plain(service.inputParameters),
          keeper.Plain(service.wsdl),
          service.resultSetParameter};
}

// The block of an update action's method; null for an action that writes SQL.
const RPInfoUpdateMethod* MethodBlock(InstanceRecords& records, const RPUpdateMethod* method) {
  if (method == nullptr || method->type == UpdateMethodType::Sql) return nullptr;
  RPInfoUpdateMethod& block = records.methods.emplace_back();
  block.kind = static_cast<int16_t>(method->type);
  if (method->type == UpdateMethodType::Procedure) block.procedure = records.Plain(method->procedure);
  if (method->type == UpdateMethodType::WebService && method->service != nullptr) {
    block.webService = &records.services.emplace_back(WebServiceTexts(records, *method->service));
  }
  std::vector<RPInfoUpdateArgument>& arguments = records.arguments.emplace_back();
  for (const RPUpdateArg& argument : method->arguments) {
    const bool expression = argument.kind == UpdateArgKind::Expression;
    arguments.push_back({static_cast<int32_t>(argument.kind), static_cast<int32_t>(argument.direction),
                         expression ? records.Source(argument.expression) : records.Plain(argument.name),
                         argument.column, static_cast<int16_t>(argument.version),
                         argument.version == UpdateArgVersion::Original ? 1 : 0});
  }
  block.argumentCount = static_cast<int16_t>(arguments.size());
  block.arguments = arguments.empty() ? nullptr : arguments.data();
  return &block;
}

}  // namespace

extern "C" {

RP_API void rpInfoTable(RPInfoScan* scan, RPInfoTableRecord* record) {
  Guarded(0, [&] {
    if (record == nullptr) return 0;
    *record = RPInfoTableRecord{};
    ScanState* state = StateOf(scan);
    if (state == nullptr || state->described->table == nullptr) return 0;
    const RPTableRecord& table = *state->described->table;
    if (table.hasSortKeys) record->sort = SortBlock(*state, table.sortKeys);
    if (!table.retrieveArgs.empty()) {
      std::vector<RPInfoArgument>& entries = state->argumentEntries.emplace_back(table.retrieveArgs.size());
      for (std::size_t i = 0; i < table.retrieveArgs.size(); ++i) {
        const RPRetrieveArg& argument = table.retrieveArgs[i];
        RPInfoArgument& entry = entries[i];
        std::memset(entry.bytes, 0, sizeof entry.bytes);
        PutUnits(entry, RP_INFO_ARGUMENT_NAME, argument.name, 128, 0);
        entry.bytes[RP_INFO_ARGUMENT_TYPE] = ArgumentTypeByte(argument);
        if (argument.hasExtra) PutUnits(entry, RP_INFO_ARGUMENT_EXTRA, argument.extra, 100, 1);
      }
      record->arguments =
          &state->arguments.emplace_back(RPInfoArguments{static_cast<int32_t>(entries.size()), entries.data()});
    }
    record->retrieve = state->Plain(table.retrieveStatement);
    if (table.filter != nullptr) record->filter = state->Source(table.filter->filter);
    if (table.sourceKind != SourceKind::None && table.sourceKind != SourceKind::WebService &&
        !table.retrieveStatement.empty()) {
      std::u16string statement;
      std::size_t next = 0;
      for (const char16_t unit : table.retrieveStatement) {
        if (unit == 1 && next < table.placeholders.size()) {
          statement += table.placeholders[next++].name;
        } else {
          statement += unit;
        }
      }
      record->statement = state->Text(statement);
    }
    record->language = state->Plain(table.language);
    const std::vector<RPStoredRow>& rows = !table.definitionRows.empty() ? table.definitionRows : table.storedRows;
    if (!rows.empty()) {
      RPSyntaxOutput output;
      output.instance = state->described;
      rpWriteDataClause(output, table, rows);
      record->storedRows = state->Text(output.text);
    }
    record->columnCount = static_cast<int16_t>(table.columns.size() - 1);
    const auto kind = static_cast<int16_t>(table.sourceKind);
    record->sourceKind = kind >= 2 && kind <= 5 ? kind : int16_t{1};
    record->updateWhere = static_cast<int16_t>(table.updateWhere);
    record->updateKeyInPlace = table.flags.Has(TableFlag::UpdateKeyInPlace) ? 1 : 0;
    record->hasUpdateTable = table.updateTable.empty() ? 0 : 1;
    record->retrieveAsNeeded = table.flags.Has(TableFlag::RetrieveAsNeeded) ? 1 : 0;
    record->inMemory = table.storageMode == StorageMode::Disk ? 0 : 1;
    if (!table.crosstabData.empty()) record->crosstabData = state->List(table.crosstabData);
    InstanceRecords& kept = InstanceRecordsOf(*state->described);
    if (!kept.methodsMade) {
      kept.methodsMade = true;
      kept.insertMethod = MethodBlock(kept, table.insertMethod.get());
      kept.deleteMethod = MethodBlock(kept, table.deleteMethod.get());
      kept.updateMethod = MethodBlock(kept, table.updateMethod.get());
    }
    record->insertMethod = kept.insertMethod;
    record->deleteMethod = kept.deleteMethod;
    record->updateMethod = kept.updateMethod;
    if (table.sourceKind == SourceKind::WebService && table.webService != nullptr) {
      record->webService = WebServiceTexts(*state, *table.webService);
    }
    return 0;
  });
}

}  // extern "C"
