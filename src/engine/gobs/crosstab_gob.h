#pragma once
// The crosstab definition (kind 10, clause "crosstab") of a Recordpane in the crosstab presentation style: the
// expression lists of the crosstab's columns, rows and values, the source column names and whether only the
// crosstab is shown. It is never drawn and has no position; of the common attributes it has only the band.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/gobs/gob.h"

namespace rp {

struct RPCrosstabPart final : RPGobKindPart {
  AttrRef columns, rows, values;  // expression lists
  std::u16string sourceNames;
  // The nest numbers taken around the re-binding of the values list to the table.
  std::int32_t nestBefore = 0, nestAfter = 0;
  std::int32_t crosstabOnly = 0;
  bool dynamic = false;  // the crosstab-dynamic setting of the "recordpane(" clause when the clause was read
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {}; }
};

extern const GobKindTable kCrosstabKind;

// The crosstab definition of an instance: the crosstab object of its foreground band; null when there is none.
RPObjectRecord* rpFindCrosstabRecord(const RPInstance& instance);
// The crosstab object that a crosstab pivots by: the first crosstab object of the foreground band that is marked
// crosstab-only; null when there is none (a crosstab clause that is not marked only defines one for generation).
RPObjectRecord* rpCrosstabDefinition(const RPInstance& instance);
// The crosstab object an instance's crosstab goes by: the one it pivots by (rpCrosstabDefinition), else, when no
// object is marked crosstab-only, its first crosstab object (a definition made for generation).
RPObjectRecord* rpCrosstabObjectOf(const RPInstance& instance);
// The source names of a crosstab object, split at commas, blanks after a comma skipped. Nothing without source
// names, or when one of the names cannot name a column: it must begin with a letter, hold only letters, digits, "_"
// and "$", have at most 391 characters, be none of the words column, recordpane and data, and not repeat an earlier
// name (case aside).
std::optional<std::vector<std::u16string>> rpCrosstabSourceNames(const RPObjectRecord& record);
// The source names of the instance's crosstab object (rpCrosstabObjectOf).
std::optional<std::vector<std::u16string>> rpCrosstabSourceNames(const RPInstance& instance);
// A crosstab object that is not marked crosstab-only binds its values to the instance's table: its nest numbers
// are the count of the instance's object aggregates before and after the values list is bound. Nothing for any
// other object.
void rpBindCrosstabValues(RPInstance& instance, RPObjectRecord& record);

class RPCrosstabGob final : public RPGob {
 public:
  explicit RPCrosstabGob(RPObjectRecord* record) : RPGob(record, kCrosstabKind) {}
  // Nothing of the definition is modified this way: Refused for every attribute.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  // No position: the rectangle is left as it is.
  std::int32_t GetRect(RPInstance& instance, std::int32_t out[4]) override;
};

}  // namespace rp
