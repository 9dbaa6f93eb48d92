#pragma once
// The frame of the property objects of the export, import and web-generation clauses (RPSettingsObject). The
// object owns nothing: it finds its settings record in the instance each time, so it answers for a record that
// is made after it. Without a record a describe answers "?", a modify is refused and nothing is written.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "engine/core/settings_table.h"
#include "engine/core/template_lists.h"
#include "engine/expr/attr_expr.h"
#include "engine/expr/expr_tree.h"

namespace rp {

template <class Record>
class RPSettingsObject : public RPObject {
 public:
  RPSettingsObject(RPInstance& instance, std::span<const SettingRow<Record>> rows,
                   std::span<const RPKeywordEntry> keywords)
      : instance_(instance), rows_(rows), keywords_(keywords) {}

  // Done when answered; Refused when there is no answer; NotMine for a name that the table does not hold.
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override {
    const std::int16_t code = rpKeywordLookup(attribute, keywords_);
    if (code < 0) {
      return RPAnswer::NotMine;
    }
    const Record* record = RecordOf();
    if (record == nullptr) {
      rpSyntaxWriteText(output, u"?");
      return RPAnswer::Done;
    }
    const SettingRow<Record>& row = rows_[static_cast<std::size_t>(code)];
    if (row.slot != nullptr) {
      rpDescribeSettingValue(output, record->*(row.slot));
      return RPAnswer::Done;
    }
    return DescribeOwn(output, *record, code);
  }

  // Done when applied; Refused with nothing changed; NotMine for a name that the table does not hold.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override {
    const std::int16_t code = rpKeywordLookup(attribute, keywords_);
    if (code < 0) {
      return RPAnswer::NotMine;
    }
    Record* record = RecordOf();
    if (record == nullptr || !rpSyntaxSkipEquals(context)) {
      return RPAnswer::Refused;
    }
    const SettingRow<Record>& row = rows_[static_cast<std::size_t>(code)];
    if (row.slot != nullptr) {
      if (!rpModifySettingValue(context, record->*(row.slot), row.modifyKind)) {
        return RPAnswer::Refused;
      }
      if (row.crosstabCopy) {
        CopyToSecondInstance(context, row.slot, record->*(row.slot));
      }
      ValueModified(context, *record, code);
      return RPAnswer::Done;
    }
    return ModifyOwn(context, *record, code);
  }

 protected:
  // The record the object stands for in `instance`, or null while it has none.
  virtual Record* RecordIn(RPInstance& instance) const = 0;
  Record* RecordOf() const { return RecordIn(instance_); }
  // For a crosstab whose modify carries a second instance: the record of the second instance, else null.
  Record* SecondRecord(const RPModifyContext& context) const {
    if (instance_.presentationStyle != PresentationStyle::Crosstab || context.crosstabSecond == nullptr) {
      return nullptr;
    }
    return RecordIn(*context.crosstabSecond);
  }
  // Gives the second instance of a crosstab its own copy of `value` in the same field.
  void CopyToSecondInstance(RPModifyContext& context, AttrRef Record::*slot, const AttrRef& value) const {
    if (Record* second = SecondRecord(context)) {
      rpAttrExprFree(second->*slot);
      second->*slot = value ? rpExprCopyHolder(*value) : nullptr;
    }
  }
  // The rows without a record field.
  virtual RPAnswer DescribeOwn(RPSyntaxOutput& /*output*/, const Record& /*record*/, std::int16_t /*code*/) {
    return RPAnswer::Refused;
  }
  virtual RPAnswer ModifyOwn(RPModifyContext& /*context*/, Record& /*record*/, std::int16_t /*code*/) {
    return RPAnswer::Refused;
  }
  // After a value row took a new value.
  virtual void ValueModified(RPModifyContext& /*context*/, Record& /*record*/, std::int16_t /*code*/) {}

  RPInstance& Instance() const { return instance_; }
  std::span<const SettingRow<Record>> Rows() const { return rows_; }

 private:
  RPInstance& instance_;
  std::span<const SettingRow<Record>> rows_;
  std::span<const RPKeywordEntry> keywords_;
};

// The generation records of `instance`, made empty when it has none.
RPGeneratorSettings& rpGeneratorSettingsOf(RPInstance& instance);
// The export and import lists of `instance`, made empty when it has none.
RPTemplateLists& rpTemplateListsOf(RPInstance& instance);
// The instance's export-data chain, made (empty) when it has none.
RPExportDataChain& rpExportChainOf(RPInstance& instance);

}  // namespace rp
