#pragma once
// The expression compiler's and evaluator's view (RPExprObjectNames) of an object name table that maps lower-cased
// object names to object records: the compile's table while a compile runs, the presentation's afterwards.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/expr/expr_context.h"

namespace rp {

struct RPObjectRecord;

class RPObjectNameLookup final : public RPExprObjectNames {
 public:
  using Table = std::unordered_map<std::u16string, RPObjectRecord*>;

  // Reads `names` as it stands at each lookup; the table must outlive the lookup.
  explicit RPObjectNameLookup(const Table& names) : names_(names) {}

  // The column number of a column object (kind 1); 0 for another kind or no object.
  int ColumnOfObject(std::u16string_view lowerName) const override;
  // The value of a computed field (kind 2), placeholder or compiled; null for another kind or no object.
  const RPAttrValue* ComputedField(std::u16string_view lowerName) const override;

 private:
  const RPObjectRecord* Find(std::u16string_view lowerName) const;

  const Table& names_;
};

// Points the instance's live name lookup at `lookup` for the life of the scope, then restores the one before.
class RPObjectNamesInUse {
 public:
  RPObjectNamesInUse(RPInstance& instance, const RPExprObjectNames& lookup);
  RPObjectNamesInUse(const RPObjectNamesInUse&) = delete;
  RPObjectNamesInUse& operator=(const RPObjectNamesInUse&) = delete;
  ~RPObjectNamesInUse();

 private:
  RPInstance& instance_;
  const RPExprObjectNames& lookup_;
  const RPExprObjectNames* previous_;
};

}  // namespace rp
