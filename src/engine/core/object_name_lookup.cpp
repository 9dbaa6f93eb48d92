#include "engine/core/object_name_lookup.h"

#include "engine/core/instance.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

const RPObjectRecord* RPObjectNameLookup::Find(std::u16string_view lowerName) const {
  if (lowerName.empty()) {
    return nullptr;
  }
  const auto found = names_.find(std::u16string(lowerName));
  return found != names_.end() ? found->second : nullptr;
}

int RPObjectNameLookup::ColumnOfObject(std::u16string_view lowerName) const {
  const RPObjectRecord* record = Find(lowerName);
  if (record == nullptr || record->kind != ObjectKind::Column) {
    return 0;
  }
  const auto* part = dynamic_cast<const RPColumnPart*>(record->part.get());
  return part != nullptr ? part->column : 0;
}

const RPAttrValue* RPObjectNameLookup::ComputedField(std::u16string_view lowerName) const {
  const RPObjectRecord* record = Find(lowerName);
  if (record == nullptr || record->kind != ObjectKind::Compute) {
    return nullptr;
  }
  const auto* part = dynamic_cast<const RPComputePart*>(record->part.get());
  return part != nullptr ? part->expression.get() : nullptr;
}

RPObjectNamesInUse::RPObjectNamesInUse(RPInstance& instance, const RPExprObjectNames& lookup)
    : instance_(instance), lookup_(lookup), previous_(instance.exprObjectNames) {
  instance_.exprObjectNames = &lookup_;
}

RPObjectNamesInUse::~RPObjectNamesInUse() {
  // A lookup set in between (the presentation's, made by the compile) stays.
  if (instance_.exprObjectNames == &lookup_) {
    instance_.exprObjectNames = previous_;
  }
}

}  // namespace rp
