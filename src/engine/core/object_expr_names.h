#pragma once
// The names that expressions find among the objects of a presentation: a column object stands for the table column
// it shows, a computed field for its value. The presentation object answers them for its instance while it lives.

#include <string_view>

#include "engine/expr/expr_context.h"

namespace rp {

class RPRecordpane;

class RPPresentationExprNames final : public RPExprObjectNames {
 public:
  explicit RPPresentationExprNames(const RPRecordpane& presentation) : presentation_(presentation) {}

  int ColumnOfObject(std::u16string_view lowerName) const override;
  const RPAttrValue* ComputedField(std::u16string_view lowerName) const override;

 private:
  const RPRecordpane& presentation_;
};

}  // namespace rp
