#pragma once
// RPAttributeObject: an attribute object over one part of its owner's record, answering describe, modify and
// syntax writing from its attribute table. It owns no values.

#include <span>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/syntax_output.h"
#include "engine/gobs/attribute_table.h"

namespace rp {

struct RPObjectRecord;

template <class Part>
class RPAttributeObject : public RPObject {
 public:
  RPAttributeObject(RPObjectRecord* owner, Part* part, std::span<const AttributeRow<Part>> rows)
      : owner_(owner), part_(owner != nullptr ? part : nullptr), rows_(rows) {}

  // Done, or NotMine for an attribute not its own.
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override {
    return rpDescribeAttributeGroup(output, static_cast<const Part*>(part_), rows_, attribute);
  }
  // Done, Refused for an unreadable value, NotMine for an attribute not its own.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override {
    if (owner_ == nullptr) {
      return RPAnswer::NotMine;
    }
    const RPAnswer done = rpModifyAttributeGroup(context, part_, rows_, attribute);
    if (done == RPAnswer::Done) {
      rpAttributeValueChanged(context, *owner_);
    }
    return done;
  }
  void WriteSyntax(RPSyntaxOutput& output) override {
    if (part_ != nullptr) {
      rpWriteAttributeGroup(output, *part_, rows_);
    }
  }
  // Releases the compiled expressions of the part's values; their source texts stay.
  void FreeExpressions() {
    if (part_ != nullptr) {
      for (const auto& row : rows_) {
        rpReleaseExpression(part_->*(row.slot));
      }
    }
  }

  bool Owns(std::u16string_view attribute) const { return rpAttributeRowOf(rows_, attribute) >= 0; }

 protected:
  RPObjectRecord* owner_;
  Part* part_;
  std::span<const AttributeRow<Part>> rows_;
};

}  // namespace rp
