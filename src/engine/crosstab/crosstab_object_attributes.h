#pragma once
// The attributes of a crosstab definition's objects that a generated crosstab takes over: the look of its first
// column object and its first header text (the description's settings), and the attributes of the column object
// that stood in a result column's place (a description entry's source attributes). The texts are the attributes'
// source texts, as the definition gives them.

#include "engine/generate/generation_context.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The source attributes of a column object, edit settings included.
RPGenSourceAttributes rpCrosstabColumnAttributes(const RPObjectRecord& column);
// What a computed field shares with a column object: geometry, display format, font, background, colour,
// alignment and border (no edit settings).
RPGenSourceAttributes rpCrosstabComputeAttributes(const RPObjectRecord& column);

// The description settings from the first text object of `instance`'s first header band and the column object of
// its first table column that has one; the header text's border only when `withTextBorder`.
void rpCrosstabFillSettings(RPGenDescSettings& settings, const RPInstance& instance, bool withTextBorder);

}  // namespace rp
