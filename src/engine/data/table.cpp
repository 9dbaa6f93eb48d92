#include "engine/data/table.h"

#include "engine/core/instance.h"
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

int RPTable::Describe(RPSyntaxOutput& /*output*/, std::u16string_view /*attribute*/) {
  // TODO: describe of the "table." properties arrives with the table's describe and modify.
  return -1;
}

int RPTable::Modify(RPModifyContext& /*context*/, std::u16string_view /*attribute*/) {
  // TODO: modify of the "table." properties arrives with the table's describe and modify.
  return -1;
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

bool rpTableObjectOf(const RPTableRecord* record, RPTable*& table) {
  table = record != nullptr ? record->table : nullptr;
  return record != nullptr;
}

void rpFreeTableRecord(RPTable* table, RPInstance& instance, std::unique_ptr<RPTableRecord> record) {
  record.reset();
  if (table != nullptr && instance.table) {
    instance.table->table = table;
  }
}

}  // namespace rp
