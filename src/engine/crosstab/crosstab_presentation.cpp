// The crosstab presentation's hooks: its column tests, the table teardown and swap, the "@" placeholders of
// copied expressions and the progress events of a calculation.

#include <string>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane_variants.h"
#include "engine/crosstab/crosstab_attributes.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/crosstab/crosstab_texts.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table.h"
#include "engine/expr/aggregate_list.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// The column descriptor of `column` (from 1) of the instance's table; null when there is none.
const RPColumnDef* ColumnOf(const RPInstance& instance, std::int32_t column) {
  if (instance.table == nullptr || column < 1 || column >= instance.table->ColumnCount()) return nullptr;
  return &instance.table->columns[static_cast<std::size_t>(column)];
}

}  // namespace

RPCrosstabRP::~RPCrosstabRP() {
  rpFreeCrosstabSource(Instance());
}

bool RPCrosstabRP::IsCrosstabColumnKind(std::int32_t column, std::int32_t valueNumber) const {
  if (column == 0 || valueNumber == 0) return false;
  const RPColumnDef* def = ColumnOf(Instance(), column);
  return def != nullptr && def->crosstabValue == valueNumber;
}

bool RPCrosstabRP::MatchColumnValueText(std::int32_t column, std::int32_t valueNumber, std::int32_t levels,
                                        std::u16string_view text) const {
  const RPInstance& instance = Instance();
  return instance.table != nullptr &&
         rpCrosstabMatchColumnValueText(*instance.table, column, valueNumber, levels, text);
}

void RPCrosstabRP::FreeResultRows() {
  RPInstance& instance = Instance();
  if (instance.table == nullptr || instance.table->primary == nullptr) return;
  RPTableRecord& table = *instance.table;
  table.primary->FreeAllRows();
  table.primary->Reset();
  table.flags.Clear(TableFlag::CancelRequested);
}

void RPCrosstabRP::FreeCrosstabTable() {
  RPInstance& instance = Instance();
  if (instance.table == nullptr) return;
  FreeResultRows();
  instance.table.reset();
}

RPTableRecord* RPCrosstabRP::SwapTable(std::unique_ptr<RPTableRecord>& table, bool back) {
  RPInstance& instance = Instance();
  if (instance.table != nullptr) instance.table->currentEntry = kNoCurrentEntry;
  if (back) {
    FreeCrosstabTable();
    rpInstallTableRecord(instance, std::move(table));
    return instance.table.get();
  }
  const bool existed = instance.crosstabSourceData != nullptr;
  RPCrosstabSourceData& data = rpCrosstabSourceData(instance);
  if (existed) {
    instance.state2.Set(State2::CrosstabTableSwap, instance.crosstabSource != nullptr && data.flag == 0);
  }
  data.flag = 0;
  if (instance.table != nullptr) {
    instance.table->aggregates.reset();
    // The source rows go aside, into the private storage or, when it fails, into memory.
    rpCrosstabKeepSourceRows(instance, rpCrosstabSourceStreamName(instance));
  }
  FreeResultRows();
  data.sourceTable = rpInstallTableRecord(instance, std::move(table));
  return instance.table.get();
}

std::optional<std::u16string> RPCrosstabRP::SubstitutePlaceholder(std::u16string_view replacement,
                                                                  std::u16string_view text) const {
  return rpCrosstabSubstitutePlaceholders(replacement, text);
}

void RPCrosstabRP::ModifyCrosstabGob(RPObjectRecord& result, RPObjectRecord& source, RPObjectRecord* /*reference*/) {
  // Every result is made from the template itself, so a first result to take the values from adds nothing.
  rpCrosstabModifyResult(Instance(), result, source);
}

void RPCrosstabRP::NotifyProgress(std::int32_t id) {
  RPInstance& instance = Instance();
  if (!Enabled(instance, FirstMaskBit::CrosstabProgress)) return;
  const std::optional<std::u16string_view> found = runtime::StringTableText(id);
  // The text lives for the event only: the host reads it from the first argument while the event runs, and the
  // argument is cleared again when the event returns.
  const std::u16string text(found.value_or(u""));
  NotifyHost(instance, HostEvent::CrosstabProgress, {reinterpret_cast<std::intptr_t>(text.c_str())});
}

}  // namespace rp
