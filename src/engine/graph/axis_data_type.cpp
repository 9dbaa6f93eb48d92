/*
 * Puts the graph's own checks in front of an axis' type change. The two fit tests refuse types the
 * graph cannot take, accept the axis' current type, and otherwise try the change through
 * bgrSetAxisDataType, so merely asking whether a type fits can alter the axis and clear its data.
 */
#include "engine/graph/axis_data_type.h"

#include <optional>

#include "engine/graph/axis.h"
#include "engine/graph/graph.h"
#include "engine/graph/text.h"

namespace rp {

int bgrSetAxisDataType(BGRGraph& graph, std::int32_t selector, std::int32_t type) {
  if (graph.allowDataTypeChange == 0) return -1;
  BGRAxis* axis = graph.Axis(selector);
  if (axis == nullptr) return -2;
  if (type == static_cast<std::int32_t>(axis->dataType)) return 1;
  // 0 asks for the kind's default type; a number that names no type is refused.
  if (type == 0) return axis->SetDataType(std::nullopt);
  const std::optional<BGRDataType> named = bgrDataTypeOf(type);
  return named ? axis->SetDataType(*named) : -1;
}

bool bgrCategoryTypeFits(BGRGraph& graph, std::int32_t type) {
  if (graph.IsScatter() && type == static_cast<std::int32_t>(BGRDataType::String)) return false;
  if (type == static_cast<std::int32_t>(graph.categoryAxis->dataType)) return true;
  return bgrSetAxisDataType(graph, 1, type) == 0;
}
bool bgrValueTypeFits(BGRGraph& graph, std::int32_t type) {
  if (type == static_cast<std::int32_t>(BGRDataType::String)) return false;
  // Tested before the current type, so a stacked graph refuses dates even if its axis already
  // holds them.
  if ((graph.IsPie() || graph.stacked != 0) && type != static_cast<std::int32_t>(BGRDataType::Number)) {
    return false;
  }
  if (type == static_cast<std::int32_t>(graph.valueAxis->dataType)) return true;
  // Only 0 counts as a fit: a refusal (-1) or a missing axis (-2) gives false.
  return bgrSetAxisDataType(graph, 2, type) == 0;
}

std::int32_t bgrValidItemDataType(BGRGraph& graph, std::int32_t axis, std::int32_t type) {
  switch (axis) {
    case 0:
      return type == static_cast<std::int32_t>(BGRDataType::String) ? 1 : 0;
    case 1:
      return bgrCategoryTypeFits(graph, type) ? 1 : 0;
    case 2:
      return bgrValueTypeFits(graph, type) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace rp
