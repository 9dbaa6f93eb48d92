#include "engine/data/table.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/expr/expr_context.h"

namespace rp {

RPTable::RPTable(RPInstance& instance, RPTableRecord* record) : instance_(instance), record_(record) {
  if (record_ != nullptr) {
    record_->table = this;
  }
  ReplaceDriver();
}

void RPTable::ReplaceDriver() {
  driver_.reset();
  if (record_ != nullptr) {
    driver_ = rpMakeRetrieveDriver(instance_, *record_);
  }
}

RPTable::~RPTable() {
  if (record_ != nullptr && record_->table == this) {
    record_->table = nullptr;
  }
}

std::optional<std::u16string> RPTable::ExpandRetrieveText() const {
  if (record_ == nullptr || record_->retrieveStatement.empty()) {
    return std::nullopt;
  }
  std::u16string expanded;
  std::size_t next = 0;
  for (char16_t c : record_->retrieveStatement) {
    if (c == u'\x01' && next < record_->placeholders.size()) {
      expanded += record_->placeholders[next++].name;
    } else {
      expanded.push_back(c);
    }
  }
  return expanded;
}

std::optional<std::u16string> RPTable::DescribeWebService(const RPWebServiceSettings* settings) {
  if (settings == nullptr || settings->assembly.empty()) {
    return std::nullopt;
  }
  std::u16string name = settings->nameSpace;
  name += u'.';
  name += settings->className;
  name += u"\\t";
  name += settings->method;
  return name;
}

bool rpTableObjectOf(const RPTableRecord* record, RPTable*& table) {
  table = record != nullptr ? record->table : nullptr;
  return record != nullptr;
}

void RPTable::Repoint(RPTableRecord& record) {
  record_ = &record;
  record.table = this;
  record.instance = &instance_;
  if (driver_ != nullptr) driver_->SetTable(record);
}

std::unique_ptr<RPTableRecord> rpInstallTableRecord(RPInstance& instance, std::unique_ptr<RPTableRecord> record) {
  std::unique_ptr<RPTableRecord> previous = std::move(instance.table);
  // The record put aside no longer has the table object standing over it.
  if (previous != nullptr && instance.presentation != nullptr && previous->table == instance.presentation->Table()) {
    previous->table = nullptr;
  }
  instance.table = std::move(record);
  if (instance.table != nullptr) {
    instance.table->instance = &instance;
    if (instance.presentation != nullptr && instance.presentation->Table() != nullptr) {
      instance.presentation->Table()->Repoint(*instance.table);
    }
  }
  return previous;
}

void rpFreeTableRecord(RPTable* table, RPInstance& instance, std::unique_ptr<RPTableRecord> record) {
  record.reset();
  if (table != nullptr && instance.table) {
    instance.table->table = table;
  }
}

std::int16_t rpTableColumnCount(const RPInstance& instance) {
  if (!instance.table) {
    return 0;
  }
  const auto& columns = instance.table->columns;
  return static_cast<std::int16_t>(std::count_if(columns.begin() + (columns.empty() ? 0 : 1), columns.end(),
                                                 [](const RPColumnDef& column) { return !column.IsDropped(); }));
}

std::int32_t rpTableRowCount(const RPInstance& instance) {
  if (!instance.table || !instance.table->primary) {
    return 0;
  }
  return instance.table->primary->RowCount();
}

}  // namespace rp
