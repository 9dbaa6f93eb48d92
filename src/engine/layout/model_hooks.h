#pragma once
// The layout's answers to the model's questions (engine/core/layout_hooks.h), installed with the layout's state as
// the library is loaded. Each is the model's function of the same meaning: rpLayoutRedrawObject is what
// rpRedrawObject does, rpLayoutPage what rpEvalPage answers, and so on.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/dependencies.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPEvalContext;

void rpLayoutRedrawChangedItems(RPInstance& instance, const RPDependencyList& list, std::int32_t row);
void rpLayoutRedrawObject(RPInstance& instance, RPObjectRecord* object, std::int32_t row, bool withBorder);
void rpLayoutComputeMaxObjectRight(RPInstance& instance);
std::optional<std::vector<const RPObjectRecord*>> rpLayoutGridLeadingObjects(const RPInstance& instance);
std::vector<RPObjectRecord*> rpLayoutGridColumnCompanions(const RPInstance& instance, const RPObjectRecord* leading);
double rpLayoutPage(const RPEvalContext& context, bool absolute);
double rpLayoutPageCount(const RPEvalContext& context);
double rpLayoutPageAcross(const RPEvalContext& context);
double rpLayoutPageCountAcross(const RPEvalContext& context);
double rpLayoutRowHeight(const RPEvalContext& context);

}  // namespace rp
