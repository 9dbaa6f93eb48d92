// The attribute values a crosstab result object shares with its template.

#include "engine/crosstab/crosstab_attributes.h"

#include <vector>

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/object_record.h"

namespace rp {

namespace {

// The number of row columns of the crosstab's result table: the columns before the first value column.
int RowColumns(const RPInstance& crosstab) {
  if (crosstab.table == nullptr) return 0;
  const auto& columns = crosstab.table->columns;
  for (std::size_t c = 1; c < columns.size(); ++c) {
    if (columns[c].crosstabValue != 0) return static_cast<int>(c) - 1;
  }
  return static_cast<int>(columns.size()) - 1;
}

bool ReadsValueColumn(const RPAttrValue& holder, int rowColumns) {
  if (!holder.expression) return false;
  std::vector<const RPExprNode*> refs;
  rpExprCollectColumnRefs(refs, holder.expression.get());
  for (const RPExprNode* ref : refs) {
    if (ref->column > rowColumns) return true;
  }
  return false;
}

// A value the result object keeps of its own.
bool KeepsOwn(const AttrRef& template_, int rowColumns) {
  if (!template_) return false;
  if (template_->unitKind != UnitKind::None) return true;  // a position or size
  if (template_->source.find(u'@') != std::u16string::npos) return true;
  return ReadsValueColumn(*template_, rowColumns);
}

}  // namespace

void rpCrosstabShareAttributes(RPInstance& crosstab, RPObjectRecord& result, RPObjectRecord& source) {
  if (result.kind != source.kind || result.part == nullptr || source.part == nullptr) return;
  std::vector<AttrRef*> from, to;
  rpForEachAttributeSlot(source, [&](AttrRef& slot) { from.push_back(&slot); });
  rpForEachAttributeSlot(result, [&](AttrRef& slot) { to.push_back(&slot); });
  if (from.size() != to.size()) return;
  const int rowColumns = RowColumns(crosstab);
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (KeepsOwn(*from[i], rowColumns) || KeepsOwn(*to[i], rowColumns)) continue;
    *to[i] = *from[i];
  }
}

}  // namespace rp
